// The breed, GS1 species and application species windows opened from their
// procedure names on a real data set, inserting, changing and deleting as the
// user would, with the forms' checks and messages.
#include "codes/ui/breedwindows.h"

#include "codes/breedcodes.h"
#include "codes/ui/codesprocedures.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/GDATA01B.h"
#include "dictionary/generated/GDATA01C.h"
#include "dictionary/generated/GDATA02A.h"
#include "runtime/accesscontrol.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "support/formfocus.h"
#include "support/qtprocedurehost.h"
#include "support/modaldriver.h"
#include "support/ownerandclerk.h"
#include "support/qtdataset.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "ui/browseview.h"
#include "ui/lookupwindow.h"
#include "ui/procedureregistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <cstdlib>
#include <memory>

using namespace vlk;
using namespace vlk::dict;
using namespace vlk::ui;

namespace {

using Host = test::QtProcedureHost;

}  // namespace

// Each slot opens a browse with open(), installs a modal driver that plays the user inside the
// form, and then calls run(), which opens the form and gives back its response. Drivers and
// scripted answers have to be in place before run(), because the form and its questions come up
// while that call is still going on. What was saved is then read back through new table accesses
// on ctx(), not from the widgets. init() and cleanup() give every slot its own data set and host,
// so no slot can count on records another one added.
class BreedWindowsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::QtDataSet> set_;
    // Built on *set_ and therefore declared after it: members are destroyed in reverse order, so
    // the host goes before the data it stands on.
    std::unique_ptr<Host> host_;
    ProcedureRegistry registry_;

    // Dereferences set_, so it and port() can be used between init() and cleanup() but not outside
    // them.
    DataContext& ctx() { return *set_->ctx; }
    ScriptedUserPort& port() { return set_->port; }

    // Opens the procedure's window as the frame does.
    std::unique_ptr<MaintenanceBrowse> open(const char* procedure)
    {
        // An unknown procedure name gives no factory, and the caller gets null; the slots check
        // this with QVERIFY before using the window.
        const auto* factory = registry_.window(QString::fromLatin1(procedure));
        if (!factory) return nullptr;
        // The caller owns the window. The cast turns a null, or a window of another class, into
        // null, and the rights test counts on that for a window the user is refused.
        return std::unique_ptr<MaintenanceBrowse>(dynamic_cast<MaintenanceBrowse*>((*factory)(*host_, {})));
    }
    // Looks the code up by key and gives 0 when there is no such breed, which the tests use to
    // prove that a record was deleted or is still there.
    std::int64_t breedRowid(const char* code)
    {
        auto b = ctx().access<GDATA01A>();
        b->clear();
        b.rec().BRDCODE = code;
        return b->fetch(GDBRD::BRDCODEK) == 0 ? b->currentRowid() : 0;
    }
    // For codes known to exist: the fetch result is not looked at, so a missing breed is not told
    // apart from a found one. Use breedRowid() to ask whether a breed is there.
    GDBRD::Record breed(const char* code)
    {
        auto b = ctx().access<GDATA01A>();
        b->clear();
        b.rec().BRDCODE = code;
        b->fetch(GDBRD::BRDCODEK);
        return b.rec();
    }
    // The key has three parts, and all are set before the fetch: species stand under category
    // "SPEC" with breed code "000". The link test inserts its species through GDATA02A and reads
    // their numbers back here, so both accesses are expected to reach the same rows.
    std::uint16_t specieNumber(const char* code)
    {
        auto c = ctx().access<GDSCDE99>();
        c.rec().CATEGORY = "SPEC";
        c.rec().BRDCODE = "000";
        c.rec().SYSCODE = code;
        return c->fetch(GDSCDZ::CATEGORYBREEDSYSCODEK) == 0 ? c.rec().SCNUMBER : 0;
    }
    // Links are keyed by the species' number, not its code, so callers chain the two lookups, as
    // in linkRowid(specieNumber("041")). 0 means no link.
    std::int64_t linkRowid(std::uint16_t number)
    {
        auto l = ctx().access<GDATA01C>();
        l->clear();
        l.rec().SPECDENUM = number;
        return l->fetch(GDSPL::SPECDENUMK) == 0 ? l->currentRowid() : 0;
    }
    // As the user types: what was there is rubbed out first.
    static void type(QLineEdit* edit, const QString& text)
    {
        // Real key events are sent because setText() would pass by the entry's handling of typed
        // keys. With an empty text just the Backspace is sent, which leaves the entry empty.
        edit->selectAll();
        if (!edit->text().isEmpty()) QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }

private slots:
    void init()
    {
        set_ = std::make_unique<test::QtDataSet>("breeds");
        host_ = std::make_unique<Host>(*set_);
        // The registry is a plain member that lives through all the slots, unlike the set and the
        // host, so it is emptied before the procedures are registered again.
        registry_.clear();
        codes::registerBreedProcedures(registry_);
    }
    void cleanup()
    {
        // A driver may hold references to locals of the slot that has just ended, so it is dropped
        // before anything else can open a dialog.
        setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        // Same order as the members' destruction: the host first, then the data set it was built
        // on.
        host_.reset();
        set_.reset();
    }

    // A batch of breeds: the species entry refuses text, an empty entry is
    // every species, "2"-style codes get three digits, and the next breed
    // keeps the species of the last. Then a change, and the delete path:
    // a breed in use is refused with its message, a free one deleted.
    void breedCodesInsertChangeAndDelete()
    {
        auto browse = open("BrwBreedCodes");
        QVERIFY(browse);
        QCOMPARE(browse->windowTitle(), QStringLiteral("Browse Breed Codes"));
        QVERIFY(!browse->printButton()->isHidden() && browse->printButton()->isEnabled());

        // Filled inside the driver, since the form is not at hand once run() has returned.
        int added = 0;
        test::driveModal<codes::UpdBreedCodes>([&](codes::UpdBreedCodes& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a new Breed Code record"));
            // The form proposes "002" before anything was saved; after the first save it proposes
            // that record's species instead, "021" below.
            QCOMPARE(form.specieEdit()->text(), QStringLiteral("002"));
            form.editor(GDBRD::BRDCODE)->setText(QStringLiteral("7"));
            form.editor(GDBRD::ICARBRDCODE)->setText(QStringLiteral("SV7"));
            form.editor(GDBRD::BREEDNAME)->setText(QStringLiteral("Seven"));
            // Typed text that is no number is refused when OK is pressed: the warning quotes "2B",
            // the entry is emptied and the count of added records stays 0.
            type(form.specieEdit(), QStringLiteral("2B"));
            form.okButton()->click();
            QCOMPARE(QString::fromStdString(port().lastMessage().text),
                     QStringLiteral("The Specie Code: 2B is not numeric"));
            QCOMPARE(form.specieEdit()->text(), QString());
            QCOMPARE(form.added(), 0);

            // The code, ICAR code and name survived the refusal, so the species alone is typed
            // again. The save turns "7" into "007" and "21" into "021", which the lookups after
            // run() confirm.
            type(form.specieEdit(), QStringLiteral("21"));
            form.okButton()->click();
            QCOMPARE(form.added(), 1);
            // The next breed starts with the species of this one, described.
            QCOMPARE(form.specieEdit()->text(), QStringLiteral("021"));
            QCOMPARE(form.description(GDBRD::SPECIECODE)->text(), QStringLiteral("Sheep"));
            QVERIFY(test::screenshot(form, "breed-form.png"));

            // Three digits are for numbers: "A7" is stored as it stands, and is found again below
            // under that code.
            form.editor(GDBRD::BRDCODE)->setText(QStringLiteral("A7"));
            form.editor(GDBRD::BREEDNAME)->setText(QStringLiteral("Ay seven"));
            type(form.specieEdit(), QString());
            form.okButton()->click();
            // Read before Cancel closes the form; it counts both saved breeds.
            added = form.added();
            form.cancelButton()->click();
        });
        // Completed although the form was left by Cancel, because records had been saved by then.
        // The lookup test leaves without a save and gets Cancelled.
        QCOMPARE(browse->run(Request::Insert), Response::Completed);
        QCOMPARE(added, 2);
        QCOMPARE(std::string(clip(breed("007").SPECIECODE)), std::string("021"));
        QCOMPARE(std::string(clip(breed("007").ICARBRDCODE)), std::string("SV7"));
        QCOMPARE(std::string(clip(breed("A7").SPECIECODE)), std::string("000"));
        // After a batch the highlight stands on the breed added last.
        QCOMPARE(browse->browse().currentRowid(), breedRowid("A7"));

        // A change shows the code protected; a stored species that is no
        // species code shows empty and is saved so.
        {
            // Written straight to the table, past the form's own check on the species. The record
            // is fetched first so that update() changes the species and leaves the rest as stored.
            auto b = ctx().access<GDATA01A>();
            QCOMPARE(b->fetchRowid(breedRowid("A7")), 0);
            b.rec().SPECIECODE = "999";
            QCOMPARE(b->update(), 0);
        }
        test::driveModal<codes::UpdBreedCodes>([&](codes::UpdBreedCodes& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Edit the Breed Code record"));
            QVERIFY(form.editor(GDBRD::BRDCODE)->isReadOnly());
            QCOMPARE(form.editor(GDBRD::BRDCODE)->palette().color(QPalette::Base), QColor(0x00, 0xFF, 0xFF));
            QCOMPARE(form.specieEdit()->text(), QString());
            form.editor(GDBRD::BREEDNAME)->setText(QStringLiteral("Ay seven changed"));
            form.okButton()->click();
        });
        // Change and Delete work on the highlighted record, so the highlight is moved before
        // run().
        browse->showRecord(breedRowid("A7"));
        QCOMPARE(browse->run(Request::Change), Response::Completed);
        QCOMPARE(std::string(clip(breed("A7").BREEDNAME)), std::string("Ay seven changed"));
        QCOMPARE(std::string(clip(breed("A7").SPECIECODE)), std::string());

        // A breed an animal carries stays, with the warning; a free one goes.
        {
            auto a = ctx().access<ADATA01A>();
            a->clear();
            a.rec().ANIMNUMB = 1;
            a.rec().HRDNUMB = 1;
            a.rec().IDENNUMB = "ZA1";
            a.rec().STRUCTIDNO = "F";
            // This is the reference that blocks the delete: the code has to be the stored "007",
            // not the "7" that was typed.
            a.rec().BRDCODE = "007";
            QCOMPARE(a->insert(), 0);
        }
        browse->showRecord(breedRowid("007"));
        // No Yes is scripted here: the delete ends in the refusal, which is the last message, and
        // the record stays.
        QCOMPARE(browse->run(Request::Delete), Response::Cancelled);
        QCOMPARE(QString::fromStdString(port().lastMessage().text),
                 QStringLiteral("The Breed Code is Referenced in the Master Animal table...\r"
                                "The record cannot be deleted while this reference exist."));
        QVERIFY(breedRowid("007") != 0);
        browse->showRecord(breedRowid("A7"));
        // Queued ahead of time, because the question is asked inside run().
        port().answer(Button::Yes);
        QCOMPARE(browse->run(Request::Delete), Response::Completed);
        QCOMPARE(breedRowid("A7"), std::int64_t{0});
    }

    // F4 in the species entry opens the species lookup; a choice fills code and description.
    void breedSpecieLookup()
    {
        int lookups = 0;
        // One driver serves both dialogs, since the lookup opens while the form's own call is
        // still running. F4 enters this function a second time with the lookup, and when
        // keyClick() returns the choice is already in the form. That is why the count and both
        // texts can be checked on the very next lines.
        setModalDriver([&](QDialog& dialog) {
            if (auto* lookup = dynamic_cast<LookupWindow*>(&dialog)) {
                ++lookups;
                QVERIFY(lookup->browse().locate(QStringLiteral("031")));
                lookup->selectHighlighted();
            } else if (auto* form = dynamic_cast<codes::UpdBreedCodes*>(&dialog)) {
                QTest::keyClick(form->specieEdit(), Qt::Key_F4);
                QCOMPARE(lookups, 1);
                QCOMPARE(form->specieEdit()->text(), QStringLiteral("031"));
                QCOMPARE(form->description(GDBRD::SPECIECODE)->text(), QStringLiteral("Goats"));
                // Leaves without saving, so run() answers Cancelled and the data set gains no
                // breed.
                form->reject();
            }
        });
        auto browse = open("BrwBreedCodes");
        QCOMPARE(browse->run(Request::Insert), Response::Cancelled);
        QCOMPARE(lookups, 1);
    }

    // A species half typed that is no number: each way out leaves the form
    // at the first press, without the species' warning.
    void aBreedFormLeavesWithTextInTheSpecies()
    {
        auto browse = open("BrwBreedCodes");
        for (const QString& way : test::kWaysOut) {
            bool left = false;
            test::driveModal<codes::UpdBreedCodes>([&](codes::UpdBreedCodes& form) {
                // The window is activated first so that the keys and focus changes that follow act
                // on it as they would for a user.
                form.activateWindow();
                test::typeKeys(form.specieEdit(), QStringLiteral("2B"));
                test::leaveBy(form, form.specieEdit(), form.cancelButton(), way);
                // Looked at straight after the one attempt to leave: a form that merely swallowed
                // the first press would still be visible here.
                left = !form.isVisible();
            });
            QCOMPARE(browse->run(Request::Insert), Response::Cancelled);
            // Names the way that failed, which the loop would otherwise hide.
            QVERIFY2(left, qPrintable(way));
        }
        QVERIFY(port().messages().empty());
    }

    // Takes code 5 through insert, change and delete. There is no showRecord() between the steps:
    // the new record stays highlighted, so the later runs act on it.
    void gs1SpecieCodesInsertChangeAndDelete()
    {
        auto browse = open("BrwGS1SpecieCodes");
        QVERIFY(browse);
        QCOMPARE(browse->windowTitle(), QStringLiteral("Browse GS1 Specie Code Records"));
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a new GS1 Specie Code Record"));
            QLineEdit* code = form.editor(GDSPC::GS1SPECDE);
            // The "x" has to arrive as a key press for the entry to turn it down; the "5" after it
            // is taken.
            type(code, QStringLiteral("x5"));   // a digit only
            QCOMPARE(code->text(), QStringLiteral("5"));
            form.editor(GDSPC::SPECDEDESC)->setText(QStringLiteral("Pigs"));
            form.okButton()->click();
            QCOMPARE(form.added(), 1);
            // Ctrl+H brings back the description last saved.
            QTest::keyClick(form.editor(GDSPC::SPECDEDESC), Qt::Key_H, Qt::ControlModifier);
            QCOMPARE(form.editor(GDSPC::SPECDEDESC)->text(), QStringLiteral("Pigs"));
            form.cancelButton()->click();
        });
        QCOMPARE(browse->run(Request::Insert), Response::Completed);
        // Tested before the next line dereferences the result, which is empty for a code that does
        // not exist.
        QVERIFY(codes::findGs1SpecieCode(ctx(), 5));
        QCOMPARE(*codes::findGs1SpecieCode(ctx(), 5), std::string("Pigs"));

        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Edit the GS1 Specie Code Record"));
            QVERIFY(form.editor(GDSPC::GS1SPECDE)->isReadOnly());
            form.editor(GDSPC::SPECDEDESC)->setText(QStringLiteral("Swine"));
            form.okButton()->click();
        });
        QCOMPARE(browse->run(Request::Change), Response::Completed);
        QCOMPARE(*codes::findGs1SpecieCode(ctx(), 5), std::string("Swine"));

        port().answer(Button::Yes);
        QCOMPARE(browse->run(Request::Delete), Response::Completed);
        // The confirmation is the last message, so no warning followed the Yes.
        QCOMPARE(QString::fromStdString(port().lastMessage().text),
                 QStringLiteral("Are you sure you want to delete the highlighted record?"));
        QVERIFY(!codes::findGs1SpecieCode(ctx(), 5));
    }

    // Application code "000" and GS1 code 0 only go together; a batch
    // proposes the GS1 code of the link last saved.
    void appSpecieLinksInsertChangeAndDelete()
    {
        // Two species codes without a link yet.
        for (const auto& [number, code, text] : {std::tuple{60001, "041", "Cattle"}, std::tuple{60002, "042", "Buffalo"}}) {
            auto c = ctx().access<GDATA02A>();
            c->clear();
            // The tuple holds plain ints, hence the cast. 60001 and 60002 fit the unsigned 16-bit
            // field, whose limit is 65535, but would not fit a signed one.
            c.rec().SCNUMBER = static_cast<std::uint16_t>(number);
            c.rec().CATEGORY = "SPEC";
            c.rec().BRDCODE = "000";
            c.rec().SYSCODE = code;
            c.rec().SCDESCRIP = text;
            QCOMPARE(c->insert(), 0);
        }
        auto browse = open("BrwAppSpecieCodes");
        QVERIFY(browse);
        QCOMPARE(browse->windowTitle(), QStringLiteral("Browse Application Specie Codes..."));
        test::driveModal<codes::UpdAppSpecieCodes>([&](codes::UpdAppSpecieCodes& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a new Application Specie Code"));
            // The same entry is used across several saves, because the form stays open for the
            // next link.
            QLineEdit* gs1 = form.editor(GDSPL::GS1SPECDE);
            QCOMPARE(gs1->text(), QStringLiteral("0"));
            QCOMPARE(form.description(GDSPL::GS1SPECDE)->text(), QStringLiteral("All the Species"));
            // The code is padded and described even though the save is refused: "41" becomes "041"
            // with "Cattle", while GS1 code 0 keeps the link from being added.
            form.applicationEdit()->setText(QStringLiteral("41"));
            form.okButton()->click();
            QCOMPARE(QString::fromStdString(port().lastMessage().text),
                     QStringLiteral("The GS1 Specie Code \"0\" can only be used in conjuction with the "
                                    "Application \"000 - All the Species\" Code"));
            QCOMPARE(QString::fromStdString(port().lastMessage().caption), QStringLiteral("Warning..."));
            QCOMPARE(form.added(), 0);
            QCOMPARE(form.applicationEdit()->text(), QStringLiteral("041"));
            QCOMPARE(form.applicationDescription()->text(), QStringLiteral("Cattle"));
            QVERIFY(test::screenshot(form, "appspecie-form.png"));

            // Only the GS1 code is put right; "041" is still in the other entry and is saved with
            // it.
            gs1->setText(QStringLiteral("2"));
            form.okButton()->click();
            QCOMPARE(form.added(), 1);
            // After a save the application code is emptied and the GS1 code stays, so the second
            // link needs nothing but "042" to be stored with GS1 code 2.
            QCOMPARE(form.applicationEdit()->text(), QString());
            QCOMPARE(gs1->text(), QStringLiteral("2"));
            QCOMPARE(form.description(GDSPL::GS1SPECDE)->text(), QStringLiteral("Sheep"));

            form.applicationEdit()->setText(QStringLiteral("042"));
            form.okButton()->click();
            QCOMPARE(form.added(), 2);
            form.cancelButton()->click();
        });
        QCOMPARE(browse->run(Request::Insert), Response::Completed);
        // Kept for the change and the delete below, which both have to find this same row.
        const std::int64_t cattle = linkRowid(specieNumber("041"));
        QVERIFY(cattle != 0);
        QVERIFY(linkRowid(specieNumber("042")) != 0);

        test::driveModal<codes::UpdAppSpecieCodes>([&](codes::UpdAppSpecieCodes& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Edit the Application Specie Code"));
            QVERIFY(form.applicationEdit()->isReadOnly());
            QCOMPARE(form.applicationEdit()->text(), QStringLiteral("041"));
            form.editor(GDSPL::GS1SPECDE)->setText(QStringLiteral("3"));
            form.okButton()->click();
        });
        browse->showRecord(cattle);
        QCOMPARE(browse->run(Request::Change), Response::Completed);
        {
            // Read by the row id taken before the change, which shows that the link was altered in
            // place and not replaced by a new one.
            auto l = ctx().access<GDATA01C>();
            QCOMPARE(l->fetchRowid(cattle), 0);
            QCOMPARE(int(l.rec().GS1SPECDE), 3);
        }
        // "000" refuses any GS1 code but 0.
        test::driveModal<codes::UpdAppSpecieCodes>([&](codes::UpdAppSpecieCodes& form) {
            QCOMPARE(form.applicationEdit()->text(), QStringLiteral("000"));
            form.editor(GDSPL::GS1SPECDE)->setText(QStringLiteral("2"));
            form.okButton()->click();
            QCOMPARE(QString::fromStdString(port().lastMessage().text),
                     QStringLiteral("When the Application Specie Code \"000\" is used the GS1 Specie Code must be "
                                    "\"0 - All the Species\""));
            form.cancelButton()->click();
        });
        // This test adds no link for "000"; it has to be in the data set from the start. The
        // refused save followed by Cancel makes the run Cancelled.
        browse->showRecord(linkRowid(specieNumber("000")));
        QCOMPARE(browse->run(Request::Change), Response::Cancelled);

        browse->showRecord(cattle);
        port().answer(Button::Yes);
        QCOMPARE(browse->run(Request::Delete), Response::Completed);
        QCOMPARE(linkRowid(specieNumber("041")), std::int64_t{0});
    }

    // The species browses take the logged-in user's rights from the frame: a
    // clerk refused the window is told and nothing opens; with Access, the
    // buttons the rights refuse are gone.
    void speciesBrowsesTakeTheUsersRights()
    {
        auto access = test::ownerAndClerk(ctx().db());
        // The host gets a plain pointer while the local keeps ownership, so it is set back to null
        // at the end of the slot, before the local goes.
        host_->access = access.get();
        // One digit per control, in the order of the control list checked below: Access, Insert,
        // Edit, Delete. "0111" refuses the window itself; "1101" further down opens it but refuses
        // Edit.
        QCOMPARE(access->setRights("BrwGS1SpecieCodes", "CLERK", "0111"), AccessResult::Ok);
        QCOMPARE(access->logIn("CLERK", test::ClerkPassword), AccessResult::Ok);
        // Emptied so that the count of one below is the refusal alone.
        port().clear();
        QVERIFY(!open("BrwGS1SpecieCodes"));
        QCOMPARE(port().messages().size(), std::size_t{1});
        QVERIFY(QString::fromStdString(port().lastMessage().text).startsWith(QStringLiteral("AccessRestricted")));
        QCOMPARE(ctx().GLOBALRESPONSE, Response::Cancelled);

        // The owner logs in to change the rights, then the clerk logs in again before the window
        // is opened under the new ones.
        QCOMPARE(access->logIn("BOSS", test::OwnerPassword), AccessResult::Ok);
        QCOMPARE(access->setRights("BrwGS1SpecieCodes", "CLERK", "1101"), AccessResult::Ok);
        QCOMPARE(access->logIn("CLERK", test::ClerkPassword), AccessResult::Ok);
        auto browse = open("BrwGS1SpecieCodes");
        QVERIFY(browse);
        QVERIFY(!browse->insertButton()->isHidden());
        QVERIFY(browse->editButton()->isHidden());
        QVERIFY(!browse->editButton()->isEnabled());
        // Asking for the change directly is refused too, so the right does not rest on the hidden
        // button alone.
        QCOMPARE(browse->run(Request::Change), Response::Cancelled);

        // Both species browses name their buttons as the rights editor shows
        // them; what was stored by position keeps governing the same button.
        for (const char* name : {"BrwGS1SpecieCodes", "BrwAppSpecieCodes"}) {
            auto species = open(name);
            QVERIFY(species);
            // A reference into the window's own data, good for as long as species lives.
            const std::string& list = species->member().form.member.rights.controlList;
            // The exact length guards the rest of the list, which the check of its beginning does
            // not cover.
            QCOMPARE(list.size(), std::size_t{293});
            QVERIFY(list.starts_with("Access|Insert Button|Edit Button|Delete Button||"));
            QCOMPARE(species->member().form.member.rights.entries.edit, std::string("Edit Button"));
        }
        host_->access = nullptr;
    }

    // The breed list as the user sees it, where VLK_SCREENSHOTS points.
    void breedBrowseScreenshot()
    {
        const char* folder = std::getenv("VLK_SCREENSHOTS");
        // Unset and empty are treated alike, and the slot is reported as skipped, not failed.
        if (!folder || !*folder) QSKIP("VLK_SCREENSHOTS not set");
        auto browse = open("BrwBreedCodes");
        browse->show();
        // Lets the pending layout and paint events run, so that the picture shows the finished
        // window.
        QCoreApplication::processEvents();
        QVERIFY(browse->grab().save(QString::fromUtf8(folder) + QStringLiteral("/breed-codes.png")));
    }
};

// Supplies main() for this class. The class with Q_OBJECT is defined in a .cpp file, so its moc
// output is included below, where the full definition is known.
VLK_QTEST_MAIN(BreedWindowsTest)
#include "breedwindows_test.moc"
