// The trait lists and the landscape settings opened by procedure name, as the
// frame opens them, on a real data set: insert, change and delete through
// the forms, with the checks' messages.
#include "codes/ui/codesprocedures.h"

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADGEN03B.h"
#include "dictionary/generated/GDATA04A.h"
#include "dictionary/generated/GDATA04B.h"
#include "dictionary/generated/GDATA04C.h"
#include "dictionary/generated/GDATA05A.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/accesscontrol.h"
#include "support/ownerandclerk.h"
#include "support/qtprocedurehost.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "support/modaldriver.h"
#include "support/qtdataset.h"
#include "ui/browseview.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/updateform.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <cstdlib>
#include <utility>
#include <vector>
#include <memory>

using namespace vlk;
using namespace vlk::dict;
using namespace vlk::ui;

namespace {

using Host = test::QtProcedureHost;

// Sets the editors in the order given and leaves unlisted fields as they are. It neither accepts a
// field nor presses OK; the tests do that themselves when they want the checks to run.
void fill(UpdateForm& form, const std::vector<std::pair<FieldId, QString>>& values)
{
    for (const auto& [field, text] : values) form.editor(field)->setText(text);
}

// Clips the stored value, so that a check can name the bare text, such as "B", whatever the
// field's fixed length.
std::string text(const std::string& stored)
{
    return std::string(clip(stored));
}

}  // namespace

// The tests open their windows by name from the shared registry, which is filled once, while data
// set and host are made anew for each test. Browses are worked through run(), with a lambda
// registered beforehand to act on the modal form; the settings form is opened and clicked
// directly. Results are then read back from the tables. A test therefore starts without the
// records of the one before and can count rows from a known state.
class TraitWindowsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::QtDataSet> set_;
    // Built from *set_, so it is created after the data set and must be released before it.
    std::unique_ptr<Host> host_;

    DataContext& ctx() { return *set_->ctx; }
    ScriptedUserPort& port() { return set_->port; }

    // Null means that the name is not registered or that the window is not of the type asked for,
    // so each caller verifies the pointer before using it.
    template <class Window>
    std::unique_ptr<Window> open(const char* procedure)
    {
        const auto* factory = ProcedureRegistry::instance().window(QString::fromUtf8(procedure));
        if (!factory) return nullptr;
        return std::unique_ptr<Window>(dynamic_cast<Window*>((*factory)(*host_, QString())));
    }

private slots:
    // Runs once, before the first init(). The registry is shared by the whole process, so it is
    // emptied before the procedures are registered.
    void initTestCase()
    {
        ProcedureRegistry::instance().clear();
        codes::registerCodesProcedures(ProcedureRegistry::instance());
    }
    void init()
    {
        set_ = std::make_unique<test::QtDataSet>("traits");
        host_ = std::make_unique<Host>(*set_);
    }
    // The driver is cleared first, so that one left by a failed test cannot reach the next. The
    // host goes before the data set it was built on.
    void cleanup()
    {
        setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        host_.reset();
        set_.reset();
    }

    // RSA traits: a gender is required (no message) and chosen from its list, breed "000" is refused,
    // the number is stored with eight digits; a change is written; a trait an
    // animal of its breed carries cannot go, a free one goes after the question.
    void rsaTraitsThroughTheirBrowse()
    {
        auto browse = open<MaintenanceBrowse>("BrwRSABlupTraits");
        QVERIFY(browse);
        QCOMPARE(browse->windowTitle(), QStringLiteral("Browse RSA BLUP Trait Records"));
        // The browse has not been shown yet, so isVisible() would be false for every button.
        // isVisibleTo() tells whether the button would appear once the browse does.
        QVERIFY(browse->printButton()->isVisibleTo(browse.get()));

        // Kept outside the lambda to be checked after the form has closed. The -1 would show that
        // the lambda never got to its end, which a 0 could not.
        int added = -1;
        // A failed QCOMPARE or QVERIFY in here returns from the lambda only, not from the test
        // function.
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a new RSA BLUP Trait record"));
            // Breed "000" and no gender: leaving the fields says nothing, and
            // OK goes back to the gender first, saying it is wanted.
            fill(form, {{GDRBT::BRDCODE, "0"}, {GDRBT::TRAITNUMB, "12"}, {GDRBT::TRAITSEQNO, "1"},
                        {GDRBT::TRAITDESC, "Weaning weight"}});
            // Accepting the fields only completes them: the 0 becomes 000 and gets its
            // description. The missing gender and the forbidden breed are left for OK to refuse.
            QVERIFY(form.acceptAll());
            QCOMPARE(form.editor(GDRBT::BRDCODE)->text(), QStringLiteral("000"));
            QCOMPARE(form.description(GDRBT::BRDCODE)->text(), QStringLiteral("All Breeds"));
            form.okButton()->click();
            QCOMPARE(form.added(), 0);
            // Exactly one message in all, which also proves that acceptAll() raised none.
            QCOMPARE(port().messages().size(), std::size_t{1});
            QCOMPARE(port().lastMessage().text, std::string("A value is required for: Trait Gender"));
            QCOMPARE(form.focusWidget(), static_cast<QWidget*>(form.comboBox(GDRBT::TRAITGENDER)));

            // The gender is chosen from B, F and M, each with its description.
            QComboBox* gender = form.comboBox(GDRBT::TRAITGENDER);
            QVERIFY(gender);
            QCOMPARE(gender->count(), 3);
            // Column 1 of the list's model holds the descriptions.
            const auto* choices = gender->model();
            QCOMPARE(choices->index(0, 1).data().toString(), QStringLiteral("Bi-sexual"));
            QCOMPARE(choices->index(1, 1).data().toString(), QStringLiteral("Female"));
            QCOMPARE(choices->index(2, 1).data().toString(), QStringLiteral("Male"));
            gender->setCurrentIndex(0);
            // Qt sends activated() only when the user picks an entry, not for setCurrentIndex().
            // It is emitted by hand so that the form takes the choice over into its editor.
            emit gender->activated(0);
            QCOMPARE(form.editor(GDRBT::TRAITGENDER)->text(), QStringLiteral("B"));
            form.okButton()->click();
            QCOMPARE(form.added(), 0);
            // Breed 000 was there at the first OK as well, but the required gender was reported
            // first. Only with the gender filled does the breed check speak.
            QCOMPARE(port().lastMessage().text, std::string("The Breed Code \"000\" is not allowed"));
            QCOMPARE(port().lastMessage().caption, std::string("Warning"));

            // The other entries survived both refusals, so this one correction is enough to store
            // trait 12.
            form.editor(GDRBT::BRDCODE)->setText(QStringLiteral("ALP"));
            form.okButton()->click();
            QCOMPARE(form.added(), 1);
            // The form is still open for the next record. This time the gender is typed as its
            // code instead of being picked from the list.
            fill(form, {{GDRBT::BRDCODE, "ALP"}, {GDRBT::TRAITNUMB, "13"}, {GDRBT::TRAITSEQNO, "2"},
                        {GDRBT::TRAITGENDER, "F"}, {GDRBT::TRAITDESC, "Fleece weight"}});
            form.okButton()->click();
            added = form.added();
            form.cancelButton()->click();
        });
        QCOMPARE(browse->run(Request::Insert), Response::Completed);
        QCOMPARE(added, 2);
        // Two rows for two inserts: the table was empty at the start.
        QCOMPARE(browse->model().rowCount(), 2);

        auto t = ctx().access<GDATA04B>();
        t->clear();
        // The key field holds text, so the lookup needs all eight digits: the 13 typed in the form
        // is found as 00000013.
        t.rec().TRAITNUMB = "00000013";
        QCOMPARE(t->fetch(GDRBT::TRAITNUMBK), 0);
        // The browse stands on the record added last, trait 13; the change and the deletes that
        // follow act on it.
        QCOMPARE(browse->browse().currentRowid(), t->currentRowid());
        t->clear();
        t.rec().TRAITNUMB = "00000012";
        QCOMPARE(t->fetch(GDRBT::TRAITNUMBK), 0);
        QCOMPARE(text(t.rec().TRAITGENDER), std::string("B"));
        t->clear();
        t.rec().TRAITNUMB = "00000013";
        QCOMPARE(t->fetch(GDRBT::TRAITNUMBK), 0);

        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Edit the RSA BLUP Trait record"));
            form.editor(GDRBT::TRAITDESC)->setText(QStringLiteral("Clean fleece weight"));
            // OK closes the form after an edit, so no Cancel is needed as it is after inserts.
            form.okButton()->click();
        });
        QCOMPARE(browse->run(Request::Change), Response::Completed);
        // The buffer still has the old description, so the record is read again by its key.
        t->clear();
        t.rec().TRAITNUMB = "00000013";
        QCOMPARE(t->fetch(GDRBT::TRAITNUMBK), 0);
        QCOMPARE(text(t.rec().TRAITDESC), std::string("Clean fleece weight"));

        // An ALP ram carries trait 13: the delete is refused with the male message.
        auto animal = ctx().access<ADATA01A>();
        // The animal has the trait's own breed, ALP, and its number 1 ties the breeding value
        // below to it.
        animal->clear();
        animal.rec().ANIMNUMB = 1;
        animal.rec().BRDCODE = "ALP";
        animal.rec().IDENNUMB = "ALP-1";
        QCOMPARE(animal->insert(), 0);
        auto value = ctx().access<ADGEN03B>();
        value->clear();
        value.rec().ANIMNUMB = 1;
        // A plain number in this table, though the trait itself stores it as the text 00000013.
        // The delete check has to match the two.
        value.rec().TRAITNUMB = 13;
        QCOMPARE(value->insert(), 0);
        // Drops the earlier messages, so that the last one must come from this delete.
        port().clear();
        QCOMPARE(browse->run(Request::Delete), Response::Cancelled);
        QCOMPARE(port().lastMessage().text,
                 std::string("The RSA BLUP Trait is Referenced in the Male RSA Breeding Value table...\r"
                             "The record cannot be deleted while this reference exist."));
        QCOMPARE(browse->model().rowCount(), 2);

        // Only the breeding value is removed and the animal stays, so the delete that now succeeds
        // shows that the value was what held the trait.
        QCOMPARE(value->removeAll(), 0);
        port().answer(Button::Yes);
        QCOMPARE(browse->run(Request::Delete), Response::Completed);
        QCOMPARE(port().lastMessage().text, std::string("Are you sure you want to delete the highlighted record?"));
        QCOMPARE(browse->model().rowCount(), 1);

        // The picture is an extra at the end of the test. Without the variable it is simply left
        // out; a QSKIP here would mark the whole test as skipped although its checks have run.
        if (const char* folder = std::getenv("VLK_SCREENSHOTS"); folder && *folder) {
            browse->show();
            QCoreApplication::processEvents();
            QVERIFY(browse->grab().save(QString::fromUtf8(folder) + QStringLiteral("/rsa-blup-traits.png")));
        }
    }

    // MACE traits (a number within the breed) and linear traits (a number
    // over all breeds, "000" refused as the record's breed): insert, change, delete.
    void maceAndLinearTraitsThroughTheirBrowses()
    {
        // What differs between the two trait lists. The field ids let one sequence of steps fill
        // the form and read the record of either table.
        struct Case {
            const char* procedure;
            const TableDecl* table;
            FieldId breed, number, seq, desc;
            // Compared in full, so the blank at the end of the linear trait's title counts.
            QString insertCaption;
            bool prints;
        };
        const Case cases[] = {
            {"BrwMaceBlupTraits", &GDATA04C::decl(), GDMBT::BRDCODE, GDMBT::TRAITNUMB, GDMBT::TRAITSEQNO,
             GDMBT::TRAITDESC, QStringLiteral("Add a new MACE BLUP Trait record"), false},
            {"BrwLinearClassTraits", &GDATA04A::decl(), GDLCT::BRDCODE, GDLCT::TRAITNUMB, GDLCT::TRAITSEQNO,
             GDLCT::TRAITDESC, QStringLiteral("Add a new Linear Classification Trait "), true},
        };
        // A failed check in the loop body leaves the test function, so the linear traits are not
        // reached if the MACE ones fail.
        for (const Case& c : cases) {
            auto browse = open<MaintenanceBrowse>(c.procedure);
            QVERIFY(browse);
            QCOMPARE(browse->printButton()->isVisibleTo(browse.get()), c.prints);
            test::driveModal<UpdateForm>([&](UpdateForm& form) {
                QCOMPARE(form.windowTitle(), c.insertCaption);
                fill(form, {{c.breed, "000"}, {c.number, "5"}, {c.seq, "1"}, {c.desc, "Udder depth"}});
                form.okButton()->click();
                QCOMPARE(form.added(), 0);
                QCOMPARE(port().lastMessage().text, std::string("The Breed Code \"000\" is not allowed"));
                // Only the breed is replaced; number, sequence and description are still in the
                // form from the refused attempt.
                form.editor(c.breed)->setText(QStringLiteral("AFO"));
                form.okButton()->click();
                QCOMPARE(form.added(), 1);
                form.cancelButton()->click();
            });
            QCOMPARE(browse->run(Request::Insert), Response::Completed);
            QCOMPARE(browse->model().rowCount(), 1);
            test::driveModal<UpdateForm>([&](UpdateForm& form) {
                form.editor(c.desc)->setText(QStringLiteral("Rear udder depth"));
                form.okButton()->click();
            });
            QCOMPARE(browse->run(Request::Change), Response::Completed);
            // The table is known only at run time here, so its manager is found by declaration and
            // the field is read by id, not through a typed record.
            TableManager& t = ctx().manager(*c.table);
            // Any key would do: the table has a single record, and next() after setting the order
            // returns it.
            t.setOrder(KeyId{0});
            QCOMPARE(t.next(), 0);
            QCOMPARE(fieldText(*c.table, t.record(), c.desc), QStringLiteral("Rear udder depth"));
            port().answer(Button::Yes);
            QCOMPARE(browse->run(Request::Delete), Response::Completed);
            // Counted in the table itself, so the record is gone from the data and not just from
            // the browse.
            QCOMPARE(t.recordCount(), std::int64_t{0});
        }
    }

    // The single record is shown and written back; Cancel writes nothing.
    void landscapeSettingsForm()
    {
        // With no stored record the form has nothing to show but its starting values, the 120 and
        // 705 checked below.
        QCOMPARE(ctx().access<GDATA05A>()->removeAll(), 0);
        // This form is not run through a browse, so no modal driver is needed: the test holds it
        // and clicks its buttons itself.
        auto form = open<UpdateForm>("UpdUDRLandscapeSettings");
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QStringLiteral("Update the User Defined Report Landscape Setting"));
        QCOMPARE(form->editor(GDLSS::PRTWIDTH)->text(), QStringLiteral("120"));
        QCOMPARE(form->editor(GDLSS::FTRLINEWIDTH)->text(), QStringLiteral("705"));
        // Zero is a legal width. It must be stored as it is, and the second form must show 0 and
        // not fall back to 120.
        form->editor(GDLSS::PRTWIDTH)->setText(QStringLiteral("0"));
        form->okButton()->click();
        QCOMPARE(form->response(), Response::Completed);
        auto settings = ctx().access<GDATA05A>();
        // The single record needs no key, so the table is read in physical order. The count below
        // shows that OK added one record and no more.
        settings->setPhysicalOrder();
        QCOMPARE(settings->next(), 0);
        QCOMPARE(int{settings.rec().PRTWIDTH}, 0);
        QCOMPARE(settings->recordCount(), std::int64_t{1});

        auto again = open<UpdateForm>("UpdUDRLandscapeSettings");
        QVERIFY(again);
        QCOMPARE(again->editor(GDLSS::PRTWIDTH)->text(), QStringLiteral("0"));
        again->editor(GDLSS::PRTWIDTH)->setText(QStringLiteral("150"));
        again->cancelButton()->click();
        // Setting the order again restarts the reading; without it next() would try to go past the
        // only record. The 0 read here shows that the cancelled 150 was not written.
        settings->setPhysicalOrder();
        QCOMPARE(settings->next(), 0);
        QCOMPARE(int{settings.rec().PRTWIDTH}, 0);
    }

    // The form checks no rights and makes no level test: a clerk logged in
    // at the frame gets OK as the default button, as the supervisor does.
    void landscapeSettingsTakeTheFramesUserWithoutALevelTest()
    {
        // The access object belongs to this test and the host only gets a plain pointer to it. The
        // host lives on until cleanup(), so the pointer is set back to null at the end, before the
        // object is destroyed.
        auto access = test::ownerAndClerk(ctx().db());
        host_->access = access.get();
        // The first pass uses the level that the access object starts with, the second that of the
        // clerk.
        for (const bool clerk : {false, true}) {
            if (clerk) QCOMPARE(access->logIn("CLERK", test::ClerkPassword), AccessResult::Ok);
            // Proves that the passes really differ: the level is not below the supervisor's in the
            // first and is below it in the second. Otherwise the same buttons in both would say
            // nothing.
            QCOMPARE(access->currentLevel() < AccessControl::kSupervisorLevel, clerk);
            auto form = open<UpdateForm>("UpdUDRLandscapeSettings");
            QVERIFY(form);
            QVERIFY(form->okButton()->isDefault());
            QVERIFY(!form->cancelButton()->isDefault());
            // The form has not been shown at this point, so the check is that OK was not hidden
            // explicitly; isVisible() would be false either way.
            QVERIFY(!form->okButton()->isHidden());
            if (clerk) QVERIFY(test::screenshot(*form, "landscape-settings.png"));
        }
        host_->access = nullptr;
    }
};

// As the class with Q_OBJECT sits in a .cpp, its .moc file is included below.
VLK_QTEST_MAIN(TraitWindowsTest)
#include "traitwindows_test.moc"
