// The form kit's windows on a real data set: a browse of the system codes
// with its update form, driven as the user would through the modal driver.
#include "ui/maintenancebrowse.h"

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/GDATA00A.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER11A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "runtime/accesscontrol.h"
#include "runtime/database.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/procedurehalted.h"
#include "runtime/scripteduserport.h"
#include "runtime/userport.h"
#include "runtime/workerprogress.h"
#include "runtime/writescope.h"
#include "reportengine/reporthost.h"
#include "runtime/tablemanager.h"
#include "support/modaldriver.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "support/formfocus.h"
#include "support/otherstation.h"
#include "support/ownerandclerk.h"
#include "support/qtransactionguard.h"
#include "support/refusedread.h"
#include "support/screenshot.h"
#include "support/systemcodemember.h"
#include "support/newdataset.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/filterwindow.h"
#include "ui/listpane.h"
#include "ui/lookupwindow.h"
#include "ui/mainframe.h"
#include "ui/procedureregistry.h"
#include "ui/singlerecordform.h"
#include "ui/updateform.h"
#include "ui/windowplacement.h"

#include <QHBoxLayout>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QShortcut>
#include <QPushButton>
#include <QTableView>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>
#include <QProgressBar>
#include <QtTest>

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <optional>
#include <vector>
#include <chrono>
#include <thread>

using namespace vlk;
using namespace vlk::dict;
using namespace vlk::ui;

namespace {

// The texts the program shows, word for word.
const std::string kNoRightText = "Access Restricted!\r\rYou have no right to do this.";
const std::string kSetUpRefusedCaption = "Access Restricted!";
const std::string kShortDeleteQuestion = "Are you sure you want to delete the highlighted record?";

const QString kCaption = QStringLiteral("Browse System Code Records");

BrowseMember systemCodes()
{
    BrowseMember def;
    def.table = &GDATA02A::decl();
    def.procedure = "BrwSystemCodes";
    def.caption = kCaption;
    def.format = "33C|M~Category~@s4@30C|M~Brd Cde~@s3@30C|M~Sys Cde~@s3@272L(2)|M~System Code Description~@s68@";
    def.queue = {GDSCD::CATEGORY, GDSCD::BRDCODE, GDSCD::SYSCODE, GDSCD::SCDESCRIP, GDSCD::SCNUMBER};
    def.orders = {BrowseOrder{QStringLiteral("&System Code"), GDSCD::CATEGORYBREEDSYSCODEK},
                  BrowseOrder{QStringLiteral("&Code Description"), GDSCD::CATEGORYBREEDSCDESCRIPK}};
    def.insertTip = QStringLiteral("Insert a new System Code record");
    def.editTip = QStringLiteral("Edit the Highlighted System Code record");
    def.deleteTip = QStringLiteral("Delete the Highlighted System Code record");
    def.printButton = true;
    def.printTip = QStringLiteral("Print the System Codes");

    FormDefinition& form = def.form;
    form.member = test::systemCodeMember();
    form.insertCaption = QStringLiteral("Add a new System Code record");
    form.changeCaption = QStringLiteral("Edit the System Code record");
    form.batchInsert = true;

    FormField category{GDSCD::CATEGORY, QStringLiteral("Category .:"), QStringLiteral("Category")};
    category.protectedOnChange = true;
    category.check = [](FormAccess&, const QString& text) -> std::optional<std::string> {
        if (text == QLatin1String("GENC") || text == QLatin1String("GENC")) return std::nullopt;
        if (text.trimmed().isEmpty()) return std::string();
        return "The System Code Category: " + text.trimmed().toStdString() + " is not valid";
    };
    FormField breed{GDSCD::BRDCODE, QStringLiteral("Breed Code .:"), QStringLiteral("Breed code")};
    LookupDefinition breeds;
    breeds.table = &GDATA01A::decl();
    breeds.procedure = "SelBreedCode";
    breeds.caption = QStringLiteral("Select a Breed Code");
    breeds.format = "20L(2)|M~Code~@s3@200L(2)|M~Breed Name~@s50@";
    breeds.queue = {GDBRD::BRDCODE, GDBRD::BREEDNAME};
    breeds.orders = {BrowseOrder{QStringLiteral("Code"), GDBRD::BRDCODEK}};
    breeds.codeKey = GDBRD::BRDCODEK;
    breeds.description = GDBRD::BREEDNAME;
    breed.lookup = lookupThrough(breeds);
    breed.lookup->required = true;
    FormField code{GDSCD::SYSCODE, QStringLiteral("System Code .:"), QStringLiteral("The system code")};
    code.threeDigits = true;
    code.history = true;
    FormField description{GDSCD::SCDESCRIP, QStringLiteral("System Code Description .:"),
                          QStringLiteral("System code description")};
    description.history = true;
    form.fields = {category, breed, code, description};
    return def;
}

void pressRightsKey(QWidget& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F8, Qt::ControlModifier);
}

// The system codes of the category the lookup is told (breed "000"), with
// their code, description and number for a code field.
LookupDefinition systemCodeLookup()
{
    LookupDefinition codes;
    codes.table = &GDATA02A::decl();
    codes.procedure = "SelSystemCode";
    codes.format = "30L(2)|M~Code~@s3@200L(2)|M~Description~@s68@";
    codes.queue = {GDSCD::SYSCODE, GDSCD::SCDESCRIP, GDSCD::SCNUMBER};
    codes.orders = {BrowseOrder{QStringLiteral("Code"), GDSCD::CATEGORYBREEDSYSCODEK}};
    codes.conditions = [](const LookupContext& c, TableManager&) {
        return std::vector<BrowseCondition>{
            BrowseCondition(GDSCD::CATEGORY, Compare::Equal, storedText(GDATA02A::decl(), GDSCD::CATEGORY, c.category)),
            BrowseCondition(GDSCD::BRDCODE, Compare::Equal, std::string("000"))};
    };
    codes.codeKey = GDSCD::CATEGORYBREEDSYSCODEK;
    codes.description = GDSCD::SCDESCRIP;
    codes.number = GDSCD::SCNUMBER;
    codes.numberKey = GDSCD::SCNUMBERK;
    return codes;
}

void fill(UpdateForm& form, const QString& category, const QString& breed, const QString& code, const QString& text)
{
    form.editor(GDSCD::CATEGORY)->setText(category);
    form.editor(GDSCD::BRDCODE)->setText(breed);
    form.editor(GDSCD::SYSCODE)->setText(code);
    form.editor(GDSCD::SCDESCRIP)->setText(text);
}

// The frame shown with the browse of `def` as its child and a plain entry
// beside it, another window of the frame to give the focus to.
// A page laid in beside the list, "Particulars": one entry after its
// prompt, the rest of its definition (its port, its run) from `dress`.
BrowsePage particularsPage(const QString& prompt, FilterCell entry, std::function<void(FilterDefinition&)> dress = {})
{
    return BrowsePage{QStringLiteral("Particulars"), [prompt, entry, dress](MaintenanceBrowse&, QWidget* parent) {
                          FilterDefinition page;
                          page.procedure = "BrwSystemCodes";
                          page.embedded = true;
                          FilterBox box;
                          box.lines.push_back({FilterCell::label(prompt), entry});
                          page.boxes.push_back(std::move(box));
                          if (dress) dress(page);
                          auto* w = new FilterWindow(std::move(page), parent);
                          w->open();
                          return w;
                      }};
}

struct FramedBrowse {
    MainFrame frame;
    MaintenanceBrowse* w = nullptr;
    QLineEdit* other = new QLineEdit;

    FramedBrowse(DataContext& ctx, BrowseMember def)
    {
        frame.resize(1000, 700);
        frame.show();
        QApplication::setActiveWindow(&frame);
        if (!QTest::qWaitForWindowActive(&frame)) qFatal("the frame did not become active");
        w = new MaintenanceBrowse(ctx, std::move(def), nullptr, {});
        frame.openChild(w, QStringLiteral("BrwSystemCodes"));
        frame.openChild(other, QStringLiteral("Other"));
    }
};

}  // namespace

class MaintenanceBrowseTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::QtDataSet> set_;

    DataContext& ctx() { return *set_->ctx; }
    ScriptedUserPort& port() { return set_->port; }
    std::int64_t rowidOf(const char* category, const char* code, const char* breed = "000")
    {
        auto t = ctx().access<GDATA02A>();
        t->clear();
        t.rec().CATEGORY = category;
        t.rec().BRDCODE = breed;
        t.rec().SYSCODE = code;
        return t->fetch(GDSCD::CATEGORYBREEDSYSCODEK) == 0 ? t->currentRowid() : 0;
    }
    QString storedDescription(std::int64_t rowid)
    {
        auto t = ctx().access<GDATA02A>();
        if (t->fetchRowid(rowid) != 0) return {};
        return QString::fromStdString(std::string(clip(t.rec().SCDESCRIP)));
    }

private slots:
    void init()
    {
        set_ = std::make_unique<test::QtDataSet>("forms");
    }
    void cleanup()
    {
        setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        set_.reset();
    }

    // A batch insert adds two codes, numbered at OK, each shown in the list
    // as it is written; a value it refuses comes back selected. The browse
    // then shows the last one written. Edit changes it; Delete (after the question) removes it.
    void insertChangeAndDeleteThroughTheBrowse()
    {
        MaintenanceBrowse browse(ctx(), systemCodes(), nullptr, {});
        QVERIFY(!browse.printButton()->isEnabled());
        std::int64_t highest = 0;
        {
            auto alias = ctx().access<GDSCDE99>();
            alias->setOrder(GDSCDZ::SCNUMBERK);
            QCOMPARE(alias->previous(), 0);
            highest = alias.rec().SCNUMBER;
        }
        int added = -1;
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a new System Code record"));
            fill(form, "GENC", "0", "7", "Speckled");
            const std::int64_t readBefore = browse.browse().model().rowsRead();
            form.okButton()->click();
            QVERIFY(form.isVisible());   // a batch insert stays open for the next
            QCOMPARE(form.editor(GDSCD::SYSCODE)->text(), QString());
            // The list behind shows the record written, highlighted, while the form stays open,
            // read around it: not the 507 codes before it.
            QVERIFY(rowidOf("GENC", "007") != 0);
            QCOMPARE(browse.browse().currentRowid(), rowidOf("GENC", "007"));
            QVERIFY2(browse.browse().model().rowsRead() - readBefore < 200,
                     qPrintable(QString::number(browse.browse().model().rowsRead() - readBefore)));
            // A record whose key is on file already takes the user to the key's field, selected.
            fill(form, "GENC", "0", "7", "Speckled again");
            form.okButton()->setFocus();
            form.okButton()->click();
            QCOMPARE(form.added(), 1);
            QCOMPARE(form.focusWidget(), form.editor(GDSCD::CATEGORY));
            QCOMPARE(form.editor(GDSCD::CATEGORY)->selectedText(), QStringLiteral("GENC"));
            // A value refused comes back selected, for the user to type over.
            form.editor(GDSCD::CATEGORY)->setText(QStringLiteral("XXXX"));
            form.okButton()->click();
            QCOMPARE(form.added(), 1);
            QCOMPARE(form.editor(GDSCD::CATEGORY)->selectedText(), QStringLiteral("XXXX"));
            // So too when it was refused as Tab left it.
            form.activateWindow();
            QTRY_VERIFY(form.isActiveWindow());
            form.editor(GDSCD::CATEGORY)->setFocus();
            QTRY_VERIFY(form.editor(GDSCD::CATEGORY)->hasFocus());
            form.editor(GDSCD::CATEGORY)->setText(QStringLiteral("YYYY"));
            QTest::keyClick(form.editor(GDSCD::CATEGORY), Qt::Key_Tab);
            QTRY_VERIFY(form.editor(GDSCD::CATEGORY)->hasFocus());
            QTRY_COMPARE(form.editor(GDSCD::CATEGORY)->selectedText(), QStringLiteral("YYYY"));
            // The history key brings back what was last written.
            form.editor(GDSCD::SCDESCRIP)->setFocus();
            QTest::keyClick(form.editor(GDSCD::SCDESCRIP), Qt::Key_Apostrophe, Qt::ControlModifier);
            QCOMPARE(form.editor(GDSCD::SCDESCRIP)->text(), QStringLiteral("Speckled"));
            fill(form, "GENC", "000", "AB", "Ash brown");
            form.okButton()->click();
            added = form.added();
            form.cancelButton()->click();
        });
        QCOMPARE(browse.run(Request::Insert), Response::Completed);
        QCOMPARE(added, 2);
        const std::int64_t speckled = rowidOf("GENC", "007");
        const std::int64_t ash = rowidOf("GENC", "AB");
        QVERIFY(speckled != 0 && ash != 0);
        auto t = ctx().access<GDATA02A>();
        QCOMPARE(t->fetchRowid(speckled), 0);
        QCOMPARE(std::int64_t{t.rec().SCNUMBER}, highest + 1);
        QCOMPARE(t->fetchRowid(ash), 0);
        QCOMPARE(std::int64_t{t.rec().SCNUMBER}, highest + 2);
        QCOMPARE(browse.browse().currentRowid(), ash);

        // Edit: the code's category is protected; the description changes.
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Edit the System Code record"));
            QLineEdit* category = form.editor(GDSCD::CATEGORY);
            QVERIFY(category->isReadOnly());
            QCOMPARE(category->focusPolicy(), Qt::NoFocus);
            QCOMPARE(category->palette().color(QPalette::Base), QColor(0x00, 0xFF, 0xFF));
            form.editor(GDSCD::SCDESCRIP)->setText(QStringLiteral("Ash grey"));
            form.okButton()->click();
        });
        QCOMPARE(browse.run(Request::Change), Response::Completed);
        QCOMPARE(storedDescription(ash), QStringLiteral("Ash grey"));
        QCOMPARE(browse.browse().currentRowid(), ash);

        // Delete with one data set: the short question; No keeps it, Yes removes it.
        port().answer(Button::No);
        QCOMPARE(browse.run(Request::Delete), Response::Cancelled);
        QCOMPARE(QString::fromStdString(port().lastMessage().text), QString::fromStdString(kShortDeleteQuestion));
        QVERIFY(rowidOf("GENC", "AB") != 0);
        port().answer(Button::Yes);
        browse.browse().setCurrentRow(browse.browse().currentRow());
        QCOMPARE(browse.run(Request::Delete), Response::Completed);
        QCOMPARE(rowidOf("GENC", "AB"), std::int64_t{0});
    }

    // A member whose hook throws ends its procedure as a halt would: once the
    // failure was reported, the form and the browse that ran it close, and
    // the other windows stay with their work.
    void aMemberThatThrowsEndsOnlyItsProcedure()
    {
        QStringList reported;
        setFailureReport([&](std::string_view procedure, std::string_view what) {
            reported << QString::fromUtf8(procedure.data(), qsizetype(procedure.size())) + QStringLiteral(": ") +
                            QString::fromUtf8(what.data(), qsizetype(what.size()));
        });
        BrowseMember throwing = systemCodes();
        throwing.form.fields[3].check = [](FormAccess&, const QString&) -> std::optional<std::string> {
            throw std::out_of_range("no such description");
        };
        MaintenanceBrowse browse(ctx(), throwing, nullptr, {});
        MaintenanceBrowse other(ctx(), systemCodes(), nullptr, {});
        browse.show();
        other.show();
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            fill(form, "GENC", "0", "7", "Speckled");
            form.okButton()->click();
            QVERIFY(!form.isVisible());
        });
        browse.insertButton()->click();
        setFailureReport({});
        QCOMPARE(reported, QStringList{QStringLiteral("UpdSystemCodes: no such description")});
        QVERIFY(!browse.isVisible());
        QVERIFY(other.isVisible());
        QCOMPARE(rowidOf("GENC", "007"), std::int64_t{0});
    }

    // Another connection saves the record while the form is open: OK says so
    // and shows their values; OK again writes over what is stored now.
    void aChangeAnotherUserSavedIsRefusedAndShown()
    {
        const std::int64_t rowid = rowidOf("GENC", "001");
        std::string error;
        auto station = test::openDataSetAgain(ctx().db().paths(), &error);
        QVERIFY2(station, error.c_str());
        ScriptedUserPort stationPort;
        ErrorManager stationErrors(stationPort);
        DataContext other(*station, stationErrors);

        ctx().GLOBALREQUEST = Request::Change;
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            auto theirs = other.access<GDATA02A>();
            QCOMPARE(theirs->fetchRowid(rowid), 0);
            theirs.rec().SCDESCRIP = "Theirs";
            QCOMPARE(theirs->update(), 0);

            form.editor(GDSCD::SCDESCRIP)->setText(QStringLiteral("Mine"));
            form.okButton()->click();
            QVERIFY(form.isVisible());
            QCOMPARE(form.editor(GDSCD::SCDESCRIP)->text(), QStringLiteral("Theirs"));
            QCOMPARE(QString::fromStdString(port().lastMessage().caption), QStringLiteral("Record Changed"));
            form.editor(GDSCD::SCDESCRIP)->setText(QStringLiteral("Mine"));
            form.okButton()->click();
        });
        QCOMPARE(runUpdateForm(ctx(), systemCodes().form, rowid, nullptr, {}, nullptr), Response::Completed);
        QCOMPARE(ctx().GLOBALRESPONSE, Response::Completed);
        QCOMPARE(ctx().GLOBALREQUEST, Request::None);
        QCOMPARE(storedDescription(rowid), QStringLiteral("Mine"));
    }

    // The reference check speaks first; the delete question is never asked.
    void aReferencedRecordIsRefused()
    {
        const std::int64_t rowid = rowidOf("GENC", "001");
        auto code = ctx().access<GDATA02A>();
        QCOMPARE(code->fetchRowid(rowid), 0);
        auto animal = ctx().access<ADATA01A>();
        animal->clear();
        animal.rec().ANIMNUMB = 1;
        animal.rec().HRDNUMB = 1;
        animal.rec().IDENNUMB = "ZA1";
        animal.rec().STRUCTIDNO = "F";
        animal.rec().BRDCODE = "DOR";
        animal.rec().GENDER = code.rec().SCNUMBER;
        QCOMPARE(animal->insert(), 0);

        MaintenanceBrowse browse(ctx(), systemCodes(), nullptr, {});
        browse.showRecord(rowid);
        QCOMPARE(browse.browse().currentRowid(), rowid);
        const auto before = port().messages().size();
        QCOMPARE(browse.run(Request::Delete), Response::Cancelled);
        QCOMPARE(port().messages().size(), before + 1);
        QCOMPARE(QString::fromStdString(port().lastMessage().text),
                 QStringLiteral("The Gender Code is Referenced in the Master Animal table...\r"
                                "The record cannot be deleted while this reference exist."));
        QVERIFY(rowidOf("GENC", "001") != 0);
    }

    // Accepting every field before OK: a category outside the list, and a
    // breed that is missing with its lookup cancelled, each stop the write.
    void acceptAllStopsAtTheFirstFieldThatRefuses()
    {
        int lookups = 0;
        QString pick;   // what the breed lookup chooses; empty: it is cancelled
        const auto answerLookup = [&](LookupWindow& lookup) {
            ++lookups;
            if (pick.isEmpty()) return;
            QVERIFY(lookup.browse().locate(pick));
            lookup.selectHighlighted();
        };
        const auto driveForm = [&](UpdateForm& form) {
            fill(form, "XXXX", "000", "NEW", "New");
            form.okButton()->click();
            QCOMPARE(QString::fromStdString(port().lastMessage().text),
                     QStringLiteral("The System Code Category: XXXX is not valid"));
            QCOMPARE(form.added(), 0);

            // A missing breed opens the lookup; cancelled, code and description are cleared.
            fill(form, "GENC", "QQQ", "NEW", "New");
            form.okButton()->click();
            QCOMPARE(lookups, 1);
            QCOMPARE(form.editor(GDSCD::BRDCODE)->text(), QString());
            QCOMPARE(form.description(GDSCD::BRDCODE)->text(), QString());
            QCOMPARE(form.added(), 0);

            // F4 opens the lookup at once; a choice fills code and description.
            pick = QStringLiteral("DOP");
            QTest::keyClick(form.editor(GDSCD::BRDCODE), Qt::Key_F4);
            QCOMPARE(lookups, 2);
            QCOMPARE(form.editor(GDSCD::BRDCODE)->text(), QStringLiteral("DOP"));
            QCOMPARE(form.description(GDSCD::BRDCODE)->text(), QStringLiteral("Dorper"));
            form.reject();
        };
        setModalDriver([&](QDialog& dialog) {
            if (auto* lookup = dynamic_cast<LookupWindow*>(&dialog)) answerLookup(*lookup);
            else if (auto* form = dynamic_cast<UpdateForm*>(&dialog)) driveForm(*form);
        });
        ctx().GLOBALREQUEST = Request::Insert;
        QCOMPARE(runUpdateForm(ctx(), systemCodes().form, 0, nullptr, {}, nullptr), Response::Cancelled);
        QCOMPARE(rowidOf("GENC", "NEW"), std::int64_t{0});
    }

    // Below level 3 the list's keys and mouse do nothing; rights hide the
    // buttons and refuse their work; a refused Access keeps the window shut.
    void levelTestAndRights()
    {
        auto owner = test::ownerAndClerk(ctx().db());
        AccessControl& access = *owner;
        BrowseMember def = systemCodes();
        def.levelTest = true;
        def.form.member.rights = {"BrwSystemCodes", paddedControlList({"Access", "InsertBtn", "EditBtn", "DeleteBtn"})};
        QCOMPARE(access.setRights("BrwSystemCodes", "CLERK", "1101"), AccessResult::Ok);
        QCOMPARE(access.logIn("CLERK", test::ClerkPassword), AccessResult::Ok);

        int forms = 0;
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            ++forms;
            form.reject();
        });
        MaintenanceBrowse browse(ctx(), def, &access, {});
        QVERIFY(browse.allowed());
        QVERIFY(!browse.insertButton()->isHidden());
        QVERIFY(browse.editButton()->isHidden());
        QCOMPARE(browse.run(Request::Change), Response::Cancelled);
        QTest::keyClick(browse.browse().table(), Qt::Key_Insert);
        emit browse.browse().rowDoubleClicked(0);
        QCOMPARE(forms, 0);
        browse.insertButton()->click();
        QCOMPARE(forms, 1);

        // The supervisor's keys work.
        QCOMPARE(access.logIn("BOSS", test::OwnerPassword), AccessResult::Ok);
        MaintenanceBrowse boss(ctx(), def, &access, {});
        QTest::keyClick(boss.browse().table(), Qt::Key_Insert);
        QCOMPARE(forms, 2);

        QCOMPARE(access.setRights("BrwSystemCodes", "CLERK", "0111"), AccessResult::Ok);
        QCOMPARE(access.logIn("CLERK", test::ClerkPassword), AccessResult::Ok);
        MaintenanceBrowse refused(ctx(), def, &access, {});
        QVERIFY(!refused.allowed());
    }

    // A right taken away on another workstation while the list stands open
    // in the frame holds as soon as the user comes back to the program: its
    // button is gone and its work refused, without the list reopened.
    void rightsReadAgainWhenTheProgramIsActivatedAgain()
    {
        auto owner = test::ownerAndClerk(ctx().db());
        AccessOptions options;
        options.opsLimit = 1;
        options.memLimit = 8192;
        AccessControl clerk(ctx().db(), "BOSS", options);
        QCOMPARE(clerk.logIn("CLERK", test::ClerkPassword), AccessResult::Ok);
        BrowseMember def = systemCodes();
        def.form.member.rights = {"BrwSystemCodes", paddedControlList({"Access", "InsertBtn", "EditBtn", "DeleteBtn"})};

        MainFrame frame;
        frame.resize(1000, 700);
        frame.show();
        QApplication::setActiveWindow(&frame);
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        auto* w = new MaintenanceBrowse(ctx(), def, &clerk, {});
        frame.openChild(w, QStringLiteral("BrwSystemCodes"));
        QApplication::processEvents();
        QVERIFY(!w->editButton()->isHidden());

        QWidget elsewhere;
        elsewhere.resize(200, 100);
        elsewhere.show();
        QApplication::setActiveWindow(&elsewhere);
        QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
        QCOMPARE(owner->setRights("BrwSystemCodes", "CLERK", "1101"), AccessResult::Ok);
        QVERIFY(!w->editButton()->isHidden());   // not read while the user is away

        QApplication::setActiveWindow(&frame);
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        QApplication::processEvents();
        QVERIFY(w->editButton()->isHidden());
        int forms = 0;
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            ++forms;
            form.reject();
        });
        QCOMPARE(w->run(Request::Change), Response::Cancelled);
        QCOMPARE(forms, 0);

        // So too when the user comes back to it from another of the frame's windows.
        QMdiSubWindow* other = frame.openChild(new QLineEdit, QStringLiteral("Other"));
        frame.mdiArea()->setActiveSubWindow(other);
        QCOMPARE(owner->setRights("BrwSystemCodes", "CLERK", "1100"), AccessResult::Ok);
        QVERIFY(!w->deleteButton()->isHidden());
        frame.mdiArea()->setActiveSubWindow(frame.children(QStringLiteral("BrwSystemCodes")).front());
        QVERIFY(w->deleteButton()->isHidden());
        QVERIFY(frame.closeChildren());
    }
    // A single-record form defaults to Cancel below the supervisor's level;
    // without the OK right its OK is gone and nothing is written.
    void singleRecordFormsAndTheOkRight()
    {
        auto owner = test::ownerAndClerk(ctx().db());
        AccessControl& access = *owner;
        FormDefinition def = systemCodes().form;
        def.singleRecord = true;
        def.member.rights = {"UpdSystemCodes", paddedControlList({"Access", "OkButton"})};
        const std::int64_t rowid = rowidOf("GENC", "001");
        {
            UpdateForm form(ctx(), def, Request::Change, rowid, &access);
            QVERIFY(form.okButton()->isDefault());
            QVERIFY(!form.okButton()->isHidden());
        }
        QCOMPARE(access.setRights("UpdSystemCodes", "CLERK", "10"), AccessResult::Ok);
        QCOMPARE(access.logIn("CLERK", test::ClerkPassword), AccessResult::Ok);
        UpdateForm form(ctx(), def, Request::Change, rowid, &access);
        QVERIFY(form.cancelButton()->isDefault());
        QVERIFY(form.okButton()->isHidden());
        form.editor(GDSCD::SCDESCRIP)->setText(QStringLiteral("Changed"));
        form.accept();
        QCOMPARE(form.response(), Response::Cancelled);
        QCOMPARE(storedDescription(rowid), QStringLiteral("Female"));
        QCOMPARE(QString::fromStdString(port().lastMessage().text), QString::fromStdString(kNoRightText));
    }

    // Ctrl+F8 in a registered browse or single-record form reaches the
    // frame's rights set-up for a supervisor; a clerk is refused before it.
    void theRightsKeyReachesTheHostForSupervisorsOnly()
    {
        auto owner = test::ownerAndClerk(ctx().db());
        AccessControl& access = *owner;
        ProcedureRegistry registry;
        registerBrowse(registry, QStringLiteral("BrwSystemCodes"), [](AccessControl*, const std::filesystem::path&) {
            BrowseMember def = systemCodes();
            def.form.member.rights = {"BrwSystemCodes", paddedControlList({"Access", "InsertBtn"})};
            return def;
        });
        const std::int64_t rowid = rowidOf("GENC", "001");
        registerSingleRecordForm(
            registry, QStringLiteral("UpdSystemCodes"),
            [] {
                FormDefinition def = systemCodes().form;
                def.singleRecord = true;
                def.member.rights = {"UpdSystemCodes", paddedControlList({"Access", "OkButton"})};
                return def;
            },
            [rowid](DataContext&) -> std::optional<std::int64_t> { return rowid; });
        QCOMPARE(access.setRights("BrwSystemCodes", "CLERK", "11"), AccessResult::Ok);
        QCOMPARE(access.setRights("UpdSystemCodes", "CLERK", "11"), AccessResult::Ok);

        struct Case {
            const char* login;
            const char* password;
            QStringList reached;
        };
        for (const Case& c : {Case{"BOSS", test::OwnerPassword, {"BrwSystemCodes", "UpdSystemCodes"}},
                              Case{"CLERK", test::ClerkPassword, {}}}) {
            QCOMPARE(access.logIn(c.login, c.password), AccessResult::Ok);
            test::QtProcedureHost host(ctx());
            host.access = &access;
            const std::size_t told = port().messages().size();
            for (const char* procedure : {"BrwSystemCodes", "UpdSystemCodes"}) {
                std::unique_ptr<QWidget> window((*registry.window(QString::fromLatin1(procedure)))(host, {}));
                QVERIFY(window);
                pressRightsKey(*window);
            }
            QCOMPARE(host.setUps, c.reached);
            // The clerk hears why, once per window.
            QCOMPARE(port().messages().size() - told, std::size_t(c.reached.isEmpty() ? 2 : 0));
            if (c.reached.isEmpty())
                QCOMPARE(port().lastMessage().caption, kSetUpRefusedCaption);
        }
    }

    // A view has no update controls, and its Run calls no form; called to
    // select, Close answers cancelled.
    void viewAndSelectRequests()
    {
        int forms = 0;
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            ++forms;
            form.reject();
        });
        MaintenanceBrowse view(ctx(), systemCodes(), nullptr, {}, Request::View);
        QVERIFY(view.insertButton()->isHidden() && view.editButton()->isHidden() && view.deleteButton()->isHidden());
        QCOMPARE(view.run(Request::Insert), Response::Cancelled);
        QCOMPARE(forms, 0);

        // A list that takes no insert has no Insert, whichever way it is asked.
        BrowseMember noInsert = systemCodes();
        noInsert.inserts = false;
        MaintenanceBrowse changesOnly(ctx(), noInsert, nullptr, {});
        QVERIFY(changesOnly.insertButton()->isHidden() && !changesOnly.editButton()->isHidden());
        QCOMPARE(changesOnly.run(Request::Insert), Response::Cancelled);
        QCOMPARE(forms, 0);
        // A list whose buttons alone run its form: its keys do nothing.
        BrowseMember buttonsOnly = systemCodes();
        buttonsOnly.keys = false;
        MaintenanceBrowse buttons(ctx(), buttonsOnly, nullptr, {});
        buttons.show();
        QTest::keyClick(buttons.browse().table(), Qt::Key_Insert);
        QTest::keyClick(buttons.browse().table(), Qt::Key_Return);
        QCOMPARE(forms, 0);
        buttons.insertButton()->click();
        QCOMPARE(forms, 1);
        forms = 0;

        MaintenanceBrowse select(ctx(), systemCodes(), nullptr, {}, Request::Select);
        select.closeButton()->click();
        QCOMPARE(select.response(), Response::Cancelled);
        QCOMPARE(select.result(), int(QDialog::Rejected));
    }

    // The member's closing runs once, whether Close, Escape, the close box or
    // a rejection ends the window, while it is still shown and its rows can
    // still be read; closing or ending it again does not run it again.
    void theClosingRunsOnceHoweverTheWindowCloses()
    {
        const std::function<void(MaintenanceBrowse&)> closeBy[] = {
            [](MaintenanceBrowse& w) { w.closeButton()->click(); },
            [](MaintenanceBrowse& w) { QTest::keyClick(&w, Qt::Key_Escape); },
            [](MaintenanceBrowse& w) { w.close(); },
            [](MaintenanceBrowse& w) { w.reject(); },
        };
        for (const auto& close : closeBy) {
            int ran = 0;
            int rows = -1;
            bool shownWhileClosing = false;
            BrowseMember member = systemCodes();
            member.closing = [&](MaintenanceBrowse& w) {
                ++ran;
                rows = w.model().rowCount();
                shownWhileClosing = w.isVisible();
            };
            MaintenanceBrowse browse(ctx(), std::move(member), nullptr, {});
            browse.show();
            const int shown = browse.model().rowCount();
            close(browse);
            QCOMPARE(ran, 1);
            QCOMPARE(rows, shown);
            QVERIFY(shownWhileClosing);
            QVERIFY(!browse.isVisible());
            browse.close();
            browse.done(QDialog::Accepted);
            browse.done(QDialog::Rejected);
            QCOMPARE(ran, 1);
        }
    }

    // A form of several tabs, dates shown and typed through their picture,
    // and a field whose right the user lacks is hidden.
    void tabsPicturesAndRightsPerControl()
    {
        auto owner = test::ownerAndClerk(ctx().db());
        AccessControl& access = *owner;
        const Date planned = Date::fromYmd(2026, 3, 12);
        {
            auto visits = ctx().access<GUSER11A>();
            visits->clear();
            visits.rec().SCHVETDATE = planned;
            QCOMPARE(visits->insert(), 0);
        }
        const std::int64_t rowid = ctx().access<GUSER11A>()->currentRowid();
        FormDefinition def;
        def.member.table = &GUSER11A::decl();
        def.member.procedure = "UpdVetVisitDates";
        def.member.rights = {"BrwScheduledDates", paddedControlList({"Access", "InsertBtn", "EditBtn", "DeleteBtn",
                                                                     "OkButton", "ActualDate"})};
        FormField scheduled{GUVET::SCHVETDATE, QStringLiteral("Scheduled .:"), QString()};
        scheduled.picture = "@d6";
        scheduled.tab = QStringLiteral("Visit");
        FormField actual{GUVET::ACTVETDATE, QStringLiteral("Visited .:"), QString()};
        actual.picture = "@d6";
        actual.tab = QStringLiteral("Done");
        actual.rightsEntry = "ActualDate";
        def.fields = {scheduled, actual};
        QCOMPARE(access.setRights("BrwScheduledDates", "CLERK", "111110"), AccessResult::Ok);
        QCOMPARE(access.logIn("CLERK", test::ClerkPassword), AccessResult::Ok);

        const Picture picture = *Picture::parse("@d6");
        UpdateForm form(ctx(), def, Request::Change, rowid, &access);
        QCOMPARE(form.tabs()->count(), 2);
        QCOMPARE(form.tabs()->tabText(0), QStringLiteral("Visit"));
        QCOMPARE(form.tabs()->tabText(1), QStringLiteral("Done"));
        QCOMPARE(form.editor(GUVET::SCHVETDATE)->text(), QString::fromStdString(picture.format(planned)));
        QVERIFY(form.editor(GUVET::ACTVETDATE)->isHidden());

        // Text the picture cannot read keeps the form open with nothing written.
        form.editor(GUVET::SCHVETDATE)->setText(QStringLiteral("not a date"));
        form.okButton()->click();
        QCOMPARE(form.response(), Response::Cancelled);
        const Date moved = Date::fromYmd(2026, 4, 2);
        form.editor(GUVET::SCHVETDATE)->setText(QString::fromStdString(picture.format(moved)));
        form.okButton()->click();
        QCOMPARE(form.response(), Response::Completed);
        auto visits = ctx().access<GUSER11A>();
        QCOMPARE(visits->fetchRowid(rowid), 0);
        QCOMPARE(visits.rec().SCHVETDATE.count(), moved.count());
    }

    // A fixed list offers code and description; the description beside the
    // field is the form's own, and Print runs the member's report on the window's host.
    void aFixedListWithItsDescriptionAndPrintThroughTheReportHost()
    {
        BrowseMember def = systemCodes();
        FormField& category = def.form.fields.front();
        category.choices = {{QStringLiteral("COLC"), QStringLiteral("Colour Codes")},
                            {QStringLiteral("GENC"), QStringLiteral("Gender Codes")}};
        category.describe = [](UpdateForm&, const QString& text) -> std::optional<QString> {
            if (text == QLatin1String("GENC")) return QStringLiteral("Gender Codes");
            return std::nullopt;
        };
        std::vector<int> printed;   // the order each print was told
        def.report = [&](DataContext&, reports::ReportHost&, int order) {
            printed.push_back(order);
            return Response::Completed;
        };
        UpdateForm form(ctx(), def.form, Request::Insert, 0, nullptr);
        QComboBox* list = form.comboBox(GDSCD::CATEGORY);
        QVERIFY(list);
        QCOMPARE(list->count(), 2);
        list->setCurrentIndex(1);
        emit list->activated(1);
        QCOMPARE(form.editor(GDSCD::CATEGORY)->text(), QStringLiteral("GENC"));
        QCOMPARE(form.description(GDSCD::CATEGORY)->text(), QStringLiteral("Gender Codes"));

        MaintenanceBrowse browse(ctx(), def, nullptr, {});
        QVERIFY(browse.printButton()->isEnabled());
        browse.printButton()->click();
        browse.model().setOrder(1);
        browse.printButton()->click();
        QCOMPARE(printed, (std::vector<int>{1, 2}));
    }

    // A fixed list typed into is checked as it is left, like any field: a
    // code outside the list is told and the focus goes back to it, a listed
    // one is described; left blank, or for Cancel, it checks nothing.
    void aFixedListTypedIntoIsCheckedAsItIsLeft()
    {
        BrowseMember def = systemCodes();
        FormField& category = def.form.fields.front();
        category.choices = {{QStringLiteral("COLC"), QStringLiteral("Colour Codes")},
                            {QStringLiteral("GENC"), QStringLiteral("Gender Codes")}};
        auto checks = std::make_shared<int>(0);
        const auto listed = category.check;
        category.check = [checks, listed](FormAccess& form, const QString& text) {
            ++*checks;
            return listed(form, text);
        };
        category.describe = [](UpdateForm&, const QString& text) -> std::optional<QString> {
            if (text == QLatin1String("GENC")) return QStringLiteral("Gender Codes");
            return std::nullopt;
        };
        UpdateForm form(ctx(), def.form, Request::Insert, 0, nullptr);
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QComboBox* list = form.comboBox(GDSCD::CATEGORY);
        QLineEdit* breed = form.editor(GDSCD::BRDCODE);
        QVERIFY(list && breed);

        // Left blank it says nothing until OK.
        port().clear();
        list->setFocus();
        QTRY_VERIFY(list->hasFocus());
        QTest::keyClick(list, Qt::Key_Tab);
        QTRY_VERIFY(breed->hasFocus());
        QVERIFY(port().messages().empty());
        list->setFocus();
        QTRY_VERIFY(list->hasFocus());
        QTest::keyClicks(list, QStringLiteral("XYZ"));
        QTest::keyClick(list, Qt::Key_Tab);
        QCOMPARE(QString::fromStdString(port().lastMessage().text),
                 QStringLiteral("The System Code Category: XYZ is not valid"));
        QCOMPARE(port().lastMessage().icon, Icon::Exclamation);
        QCOMPARE(*checks, 1);
        QTRY_VERIFY(list->hasFocus());

        port().clear();
        list->lineEdit()->selectAll();
        QTest::keyClicks(list, QStringLiteral("GENC"));
        QTest::keyClick(list, Qt::Key_Tab);
        QTRY_VERIFY(breed->hasFocus());
        QVERIFY(port().messages().empty());
        QCOMPARE(form.description(GDSCD::CATEGORY)->text(), QStringLiteral("Gender Codes"));

        const int before = *checks;
        list->setFocus();
        QTRY_VERIFY(list->hasFocus());
        list->lineEdit()->selectAll();
        QTest::keyClicks(list, QStringLiteral("XYZ"));
        QTest::mouseClick(form.cancelButton(), Qt::LeftButton);
        QCOMPARE(*checks, before);
        QVERIFY(port().messages().empty());
        QCOMPARE(form.response(), Response::Cancelled);
    }

    // Print and a button of the member's are told the order and the highlighted
    // record, read anew into its table's buffer; an empty list, no record.
    void printAndButtonsAreToldTheHighlightedRecord()
    {
        BrowseMember def = systemCodes();
        std::vector<std::pair<int, std::int64_t>> told;   // order, code number (-1: no record)
        std::vector<bool> readAnew;
        const void* buffer = nullptr;
        const auto note = [&](const Highlighted& at) {
            told.emplace_back(at.order, at.record ? static_cast<const GDSCD::Record*>(at.record)->SCNUMBER : -1);
            readAnew.push_back(!at.record || at.record == buffer);
        };
        def.report = [&](DataContext&, reports::ReportHost&, const Highlighted& at) {
            note(at);
            return Response::Completed;
        };
        MaintenanceBrowse browse(ctx(), def, nullptr, {});
        buffer = browse.context().manager(GDATA02A::decl()).record();
        QPushButton* mine = browse.addButton(0, QStringLiteral("&Mine"), QStringLiteral("The member's own"), note);
        QCOMPARE(browse.buttonRow()->indexOf(mine), 0);
        QCOMPARE(mine->statusTip(), QStringLiteral("The member's own"));
        QVERIFY(browse.model().rowCount() >= 2);
        const auto numberAt = [&](int row) { return std::get<std::int64_t>(browse.model().value(row, GDSCD::SCNUMBER)); };

        browse.browse().setCurrentRow(1);
        browse.context().manager(GDATA02A::decl()).clear();   // whatever the buffer held, the record is read anew
        browse.printButton()->click();
        mine->click();
        browse.model().setOrder(1);
        browse.browse().setCurrentRow(0);
        browse.printButton()->click();
        const std::int64_t second = numberAt(0);
        browse.model().setConditions({BrowseCondition(GDSCD::CATEGORY, Compare::Equal, std::string("NONE"))});
        mine->click();
        QCOMPARE(told.size(), std::size_t{4});
        QCOMPARE(told[0].first, 1);
        QCOMPARE(told[0].second, told[1].second);
        QVERIFY(told[0].second > 0);
        QCOMPARE(told[2], std::make_pair(2, second));
        QCOMPARE(told[3], std::make_pair(2, std::int64_t{-1}));
        QCOMPARE(readAnew, std::vector<bool>(4, true));
    }

    // `def` whose row menu, when asked for, notes the highlighted row in `asked`.
    static BrowseMember recordingItsRowMenu(BrowseMember def, std::vector<std::int64_t>& asked)
    {
        def.popup = [&asked](ListPane& pane, const QPoint&) { asked.push_back(pane.browse().currentRowid()); };
        return def;
    }
    static bool shownAt700x500(MaintenanceBrowse& browse)
    {
        browse.resize(700, 500);
        browse.show();
        return QTest::qWaitForWindowExposed(&browse);
    }

    // A right click acts on the row it is made on: that row is highlighted
    // before the menu is asked for, in the list and in the columns kept in
    // place when it scrolls sideways.
    void aRightClickHighlightsTheRowItIsMadeOn()
    {
        BrowseMember def = systemCodes();
        def.format = "33C|FM~Category~@s4@30C|M~Brd Cde~@s3@30C|M~Sys Cde~@s3@272L(2)|M~System Code Description~@s68@";
        std::vector<std::int64_t> asked;
        MaintenanceBrowse browse(ctx(), recordingItsRowMenu(def, asked), nullptr, {});
        QVERIFY(shownAt700x500(browse));
        BrowseView& view = browse.mainList().browse();
        QTableView* table = view.table();
        QVERIFY(browse.model().rowCount() >= 4);
        view.setCurrentRow(0);

        const QPoint onThird = table->visualRect(browse.model().index(2, 1)).center();
        QTest::mouseClick(table->viewport(), Qt::RightButton, {}, onThird);
        QCOMPARE(asked, std::vector<std::int64_t>{browse.model().rowid(2)});
        QCOMPARE(view.currentRowid(), browse.model().rowid(2));

        // Narrowed and scrolled sideways, the fixed column stands over the list.
        QCOMPARE(view.fixedColumns(), 1);
        browse.resize(260, 500);
        QApplication::processEvents();
        QVERIFY(table->horizontalScrollBar()->maximum() > 0);
        table->horizontalScrollBar()->setValue(table->horizontalScrollBar()->maximum());
        QApplication::processEvents();
        QTableView* fixed = view.frozenTable();
        QVERIFY(fixed);
        const QPoint inFixed = fixed->visualRect(browse.model().index(3, 0)).center();
        QTest::mousePress(fixed->viewport(), Qt::RightButton, {}, inFixed);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, inFixed, fixed->viewport()->mapToGlobal(inFixed));
        QApplication::sendEvent(fixed->viewport(), &menu);
        QTest::mouseRelease(fixed->viewport(), Qt::RightButton, {}, inFixed);
        QCOMPARE(asked.size(), std::size_t{2});
        QCOMPARE(asked.back(), browse.model().rowid(3));
    }

    // The menu key's event, as the platform sends it to the focus widget.
    static void menuKey(QWidget& focus)
    {
        QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(), focus.mapToGlobal(QPoint()));
        QApplication::sendEvent(&focus, &key);
    }

    // From the keyboard the menu key asks for the menu of the highlighted row,
    // the plain list's own menu of Insert, Edit and Delete as well.
    void theMenuKeyAsksForTheHighlightedRowsMenu()
    {
        std::vector<std::int64_t> asked;
        MaintenanceBrowse browse(ctx(), recordingItsRowMenu(systemCodes(), asked), nullptr, {});
        QVERIFY(shownAt700x500(browse));
        BrowseView& view = browse.mainList().browse();
        QVERIFY(browse.model().rowCount() >= 3);
        view.setCurrentRow(2);
        view.table()->setFocus();
        QTRY_VERIFY(view.table()->hasFocus());
        menuKey(*view.table());
        QCOMPARE(asked, std::vector<std::int64_t>{browse.model().rowid(2)});

        MaintenanceBrowse plain(ctx(), systemCodes(), nullptr, {});
        plain.resize(700, 500);
        plain.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plain));
        plain.activateWindow();
        QTableView* table = plain.mainList().browse().table();
        table->setFocus();
        QTRY_VERIFY(table->hasFocus());
        menuKey(*table);
        QMenu* menu = nullptr;
        QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
        QStringList items;
        for (QAction* a : menu->actions()) items << a->text();
        QCOMPARE(items, (QStringList{QStringLiteral("&Insert"), QStringLiteral("&Edit"), QStringLiteral("&Delete")}));
        menu->close();
    }

    // In a child of the frame Ctrl+Tab and Ctrl+Shift+Tab turn the list's
    // tabs of its orders, from the list and from its locator, the focus left
    // where it is and the frame's other child not brought forward.
    void ctrlTabTurnsTheListsTabs()
    {
        MainFrame frame;
        frame.resize(1000, 700);
        frame.show();
        QApplication::setActiveWindow(&frame);
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        frame.openChild(new QLineEdit, QStringLiteral("BrwFlocks"));
        BrowseMember def = systemCodes();
        for (BrowseOrder& order : def.orders) order.locator = LocatorKind::Entry;
        auto* browse = new MaintenanceBrowse(ctx(), def, nullptr, {});
        QMdiSubWindow* child = frame.openChild(browse, QStringLiteral("BrwSystemCodes"));
        frame.mdiArea()->setActiveSubWindow(child);
        BrowseView& view = browse->mainList().browse();
        QCOMPARE(browse->model().order(), 0);
        view.table()->setFocus();
        QTRY_VERIFY(view.table()->hasFocus());
        QTest::keyClick(view.table(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(browse->model().order(), 1);
        QVERIFY(view.table()->hasFocus());
        QCOMPARE(frame.mdiArea()->activeSubWindow(), child);
        QTest::keyClick(view.table(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(browse->model().order(), 0);

        QLineEdit* locator = view.locatorEntry();
        locator->setFocus();
        QTRY_VERIFY(locator->hasFocus());
        QTest::keyClick(locator, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(browse->model().order(), 1);
        QVERIFY(locator->hasFocus());
        QCOMPARE(frame.mdiArea()->activeSubWindow(), child);
    }

    // A button whose work needs a highlighted row is disabled while the list
    // is empty, and enabled again when rows come back.
    void aButtonNeedingARowWaitsWhileTheListIsEmpty()
    {
        MaintenanceBrowse browse(ctx(), systemCodes(), nullptr, {});
        int pressed = 0;
        QPushButton* mine =
            browse.addButton(0, QStringLiteral("&Mine"), QStringLiteral("The member's own"), [&](const Highlighted&) { ++pressed; });
        browse.needsRows(mine);
        QVERIFY(browse.model().rowCount() > 0);
        QVERIFY(mine->isEnabled());
        browse.model().setConditions({BrowseCondition(GDSCD::CATEGORY, Compare::Equal, std::string("NONE"))});
        QCOMPARE(browse.model().rowCount(), 0);
        QVERIFY(!mine->isEnabled());
        mine->click();
        QCOMPARE(pressed, 0);
        browse.model().setConditions({});
        QVERIFY(browse.model().rowCount() > 0);
        QVERIFY(mine->isEnabled());
    }

    // A member's long work runs on a worker thread with a connection of its
    // own, a bar above the row of buttons following it and every control but
    // Close still: run to its end, what it wrote stands and the window stays
    // as it was. Close, Escape or the close box while it runs stops it, what
    // it wrote rolls back, and the window closes once the work has ended,
    // its closing run once. A failure of the work is thrown again.
    void longWorkRunsOnAWorkerAndEveryWayOutStopsIt()
    {
        // The rows the work added to the window's work table.
        const auto rows = [](MaintenanceBrowse& w) { return w.context().access<WRKTAB02>()->recordCount(); };
        // Adds `count` rows, a moment apiece after the first few.
        const auto adding = [](std::uint32_t count, std::thread::id* thread) {
            return [count, thread](DataContext& worker, WorkerProgress& progress) {
                if (thread) *thread = std::this_thread::get_id();
                progress.setText("Adding the rows");
                WriteScope scope(worker, Writes::WorkOnly);
                auto row = worker.access<WRKTAB02>();
                for (std::uint32_t n = 1; n <= count; ++n) {
                    progress.step();
                    row->clear();
                    row.rec().INTNUMB = n;
                    if (row->insert() != 0) throw std::runtime_error("row not added");
                    if (n > 20) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                if (scope.commit() != 0) throw std::runtime_error("not committed");
            };
        };
        {
            MaintenanceBrowse browse(ctx(), systemCodes(), nullptr, {});
            browse.show();
            QVERIFY(QTest::qWaitForWindowExposed(&browse));
            std::thread::id thread;
            bool stillMeanwhile = false;
            QString lineMeanwhile;
            QTimer look;
            look.setInterval(5);
            connect(&look, &QTimer::timeout, &browse, [&] {
                if (!browse.working() || !browse.progressBar() || browse.progressBar()->value() == 0) return;
                stillMeanwhile = !browse.editButton()->isEnabled() && !browse.browse().table()->isEnabled() &&
                                 browse.closeButton()->isEnabled() && browse.progressBar()->isVisible();
                lineMeanwhile = browse.progressText()->text();
            });
            look.start();
            QVERIFY(browse.runOnWorker(adding(60, &thread)));
            look.stop();
            QVERIFY(thread != std::this_thread::get_id());
            QVERIFY(stillMeanwhile);
            QCOMPARE(lineMeanwhile, QStringLiteral("Adding the rows"));
            QVERIFY(browse.isVisible());
            QVERIFY(browse.editButton()->isEnabled() && browse.browse().table()->isEnabled());
            QVERIFY(!browse.progressBar()->isVisible());
            QCOMPARE(rows(browse), std::int64_t{60});
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, browse.runOnWorker([](DataContext&, WorkerProgress&) {
                throw std::runtime_error("the work failed");
            }));
            QVERIFY(browse.isVisible() && browse.editButton()->isEnabled());
        }
        // Started from a page beside the list (a batch's particulars and its
        // Post), the work brings the list's page forward, where its bar
        // stands, and the page the user was on comes back once it ran whole.
        {
            BrowseMember def = systemCodes();
            def.listTab = QStringLiteral("Codes");
            def.pages = {particularsPage(QStringLiteral("Note .:"), FilterCell::entry(1, 10))};
            MaintenanceBrowse browse(ctx(), std::move(def), nullptr, {});
            browse.show();
            QVERIFY(QTest::qWaitForWindowExposed(&browse));
            browse.sheet()->setCurrentIndex(1);
            bool barSeen = false;
            int pageWhileWorking = -1;
            QTimer look;
            look.setInterval(5);
            connect(&look, &QTimer::timeout, &browse, [&] {
                if (browse.working() && browse.progressBar() && browse.progressBar()->isVisible()) {
                    barSeen = true;
                    pageWhileWorking = browse.sheet()->currentIndex();
                }
            });
            look.start();
            QVERIFY(browse.runOnWorker(adding(60, nullptr)));
            look.stop();
            QVERIFY(barSeen);
            QCOMPARE(pageWhileWorking, 0);
            QCOMPARE(browse.sheet()->currentIndex(), 1);
        }
        const std::function<void(MaintenanceBrowse&)> leaveBy[] = {
            [](MaintenanceBrowse& w) { w.closeButton()->click(); },
            [](MaintenanceBrowse& w) { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_Escape); },
            [](MaintenanceBrowse& w) { w.close(); },
        };
        for (const auto& leave : leaveBy) {
            int closings = 0;
            BrowseMember member = systemCodes();
            member.closing = [&](MaintenanceBrowse&) { ++closings; };
            MaintenanceBrowse browse(ctx(), std::move(member), nullptr, {});
            browse.show();
            QVERIFY(QTest::qWaitForWindowExposed(&browse));
            QTimer::singleShot(120, &browse, [&] { leave(browse); });
            QVERIFY(!browse.runOnWorker(adding(100000, nullptr)));
            QCOMPARE(rows(browse), std::int64_t{0});
            QCOMPARE(closings, 0);   // not under the hook that ran the work
            QTRY_VERIFY(!browse.isVisible());
            QCOMPARE(closings, 1);
        }
    }

    // Buttons that would not fit one row stand on a row above it, in the
    // order added, each told the highlighted record like the others.
    void anUpperRowHoldsTheButtonsAboveTheRow()
    {
        MaintenanceBrowse browse(ctx(), systemCodes(), nullptr, {});
        int pressed = 0;
        QPushButton* second = browse.addUpperButton(-1, QStringLiteral("Second"), QStringLiteral("Two"),
                                                    [&](const Highlighted& at) { pressed += at.record ? 1 : 100; });
        QPushButton* first = browse.addUpperButton(0, QStringLiteral("First"), QStringLiteral("One"),
                                                   [&](const Highlighted&) {});
        QCOMPARE(browse.upperButtonRow()->indexOf(first), 0);
        QCOMPARE(browse.upperButtonRow()->indexOf(second), 1);
        QCOMPARE(browse.buttonRow()->indexOf(second), -1);
        browse.resize(800, 500);
        browse.show();
        QVERIFY(QTest::qWaitForWindowExposed(&browse));
        QVERIFY(first->isVisible());
        QVERIFY(first->mapTo(&browse, QPoint()).y() + first->height() <= browse.printButton()->mapTo(&browse, QPoint()).y());
        QVERIFY(first->mapTo(&browse, QPoint()).x() < second->mapTo(&browse, QPoint()).x());
        QVERIFY(browse.model().rowCount() > 0);
        browse.browse().setCurrentRow(0);
        second->click();
        QCOMPARE(pressed, 1);
    }

    // After every field passed, the member's record check has the last word:
    // its warning names the field, the focus goes there and nothing is written.
    // Each OK runs it once, on an insert and on a change.
    void theRecordCheckAtOkFocusesTheFieldItNames()
    {
        FormDefinition def = systemCodes().form;
        auto checks = std::make_shared<int>(0);
        def.member.recordCheck = [checks](DataContext&, void* record) -> std::optional<RecordRefusal> {
            ++*checks;
            auto& r = *static_cast<GDSCD::Record*>(record);
            if (clip(r.SYSCODE) == clip(r.SCDESCRIP))
                return RecordRefusal{GDSCD::SCDESCRIP, "The Description cannot be the Code"};
            return std::nullopt;
        };
        UpdateForm form(ctx(), def, Request::Insert, 0, nullptr);
        fill(form, "GENC", "000", "XYZ", "XYZ");
        form.editor(GDSCD::CATEGORY)->setFocus();
        form.okButton()->click();
        QCOMPARE(QString::fromStdString(port().lastMessage().text), QStringLiteral("The Description cannot be the Code"));
        QCOMPARE(form.focusWidget(), form.editor(GDSCD::SCDESCRIP));
        QCOMPARE(form.added(), 0);
        QCOMPARE(*checks, 1);
        QCOMPARE(rowidOf("GENC", "XYZ"), std::int64_t{0});
        form.editor(GDSCD::SCDESCRIP)->setText(QStringLiteral("Xylem"));
        form.okButton()->click();
        QCOMPARE(form.added(), 1);
        QCOMPARE(*checks, 2);
        QVERIFY(rowidOf("GENC", "XYZ") != 0);

        UpdateForm change(ctx(), def, Request::Change, rowidOf("GENC", "XYZ"), nullptr);
        change.editor(GDSCD::SCDESCRIP)->setText(QStringLiteral("XYZ"));
        change.okButton()->click();
        QCOMPARE(*checks, 3);
        QCOMPARE(change.focusWidget(), change.editor(GDSCD::SCDESCRIP));
        change.editor(GDSCD::SCDESCRIP)->setText(QStringLiteral("Xylems"));
        change.okButton()->click();
        QCOMPARE(*checks, 4);
        QCOMPARE(change.response(), Response::Completed);
    }

    // A form opens wide enough for its caption; one whose fields need more
    // keeps their width.
    void aFormOpensWideEnoughForItsCaption()
    {
        FormDefinition def = systemCodes().form;
        def.insertCaption = QStringLiteral("Add a System Code record whose caption runs on well past the fields it has");
        UpdateForm form(ctx(), def, Request::Insert, 0, nullptr);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY2(form.width() >= captionWidth(form),
                 qPrintable(QStringLiteral("%1 of %2").arg(form.width()).arg(captionWidth(form))));
        def.insertCaption = QStringLiteral("Add");
        UpdateForm narrow(ctx(), def, Request::Insert, 0, nullptr);
        narrow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&narrow));
        QVERIFY2(narrow.width() < captionWidth(form), qPrintable(QString::number(narrow.width())));
        QVERIFY(narrow.width() >= narrow.minimumSizeHint().width());
    }

    // A numbered lookup keeps the number it took from the code: its leave
    // hook sees that number, not the shown code stored over it.
    void aNumberedLookupKeepsItsNumberThroughItsLeaveHook()
    {
        FormDefinition def = systemCodes().form;
        // The gender codes, kept by their number.
        LookupContext genders;
        genders.category = "GENC";
        FormField number{GDSCD::SCNUMBER, QStringLiteral("Number .:"), QStringLiteral("Number")};
        number.lookup = lookupThrough(systemCodeLookup(), genders);
        number.lookup->storesNumber = true;
        auto stored = ctx().access<GDATA02A>();
        QCOMPARE(stored->fetchRowid(rowidOf("GENC", "001")), 0);
        const std::int64_t taken = stored.rec().SCNUMBER;
        auto seen = std::make_shared<std::int64_t>(-1);
        number.leave = [seen](UpdateForm& form) {
            *seen = static_cast<GDSCD::Record*>(form.record())->SCNUMBER;
            return true;
        };
        def.fields.push_back(number);
        UpdateForm form(ctx(), def, Request::Insert, 0, nullptr);
        fill(form, "GENC", "000", "NUM", "Numbered");
        form.editor(GDSCD::SCNUMBER)->setText(QStringLiteral("001"));
        form.okButton()->click();
        QCOMPARE(*seen, taken);
        QCOMPARE(form.added(), 1);
        QCOMPARE(form.added(), 1);
    }

    // Fields shown through an internal number the record holds: the code and
    // the description of the record behind it, never the number; shown only,
    // cut by their pictures, and nothing of them is stored.
    void shownFieldsTellTheRecordBehindANumber()
    {
        const auto behind = [](DataContext& ctx, const void* record) -> std::optional<GDSCD::Record> {
            auto codes = ctx.access<GDSCDE01>();
            codes->clear();
            codes.rec().SCNUMBER = static_cast<const GDSCD::Record*>(record)->SCNUMBER;
            if (codes->fetch(GDSCDA::SCNUMBERK) != 0) return std::nullopt;
            return codes.rec();
        };
        FormDefinition def = systemCodes().form;
        FormField code{GDSCD::SCNUMBER, QStringLiteral("Code .:"), QStringLiteral("The code behind the number")};
        code.shows = [behind](UpdateForm& form) {
            const auto r = behind(form.context(), form.record());
            return r ? QString::fromStdString(r->CATEGORY + " " + r->SYSCODE) : QString();
        };
        FormField text{GDSCD::SCNUMBER, QStringLiteral("Description .:"), QStringLiteral("Its description")};
        text.picture = "@s6";
        text.shows = [behind](UpdateForm& form) {
            const auto r = behind(form.context(), form.record());
            return r ? QString::fromStdString(r->SCDESCRIP) : QString();
        };
        def.fields.insert(def.fields.begin(), {code, text});

        const std::int64_t rowid = rowidOf("GENC", "001");
        auto stored = ctx().access<GDATA02A>();
        QCOMPARE(stored->fetchRowid(rowid), 0);
        const GDSCD::Record before = stored.rec();
        UpdateForm form(ctx(), def, Request::Change, rowid, nullptr);
        QLineEdit* shownCode = form.editor(QStringLiteral("Code .:"));
        QLineEdit* shownText = form.editor(QStringLiteral("Description .:"));
        QVERIFY(shownCode && shownText);
        QCOMPARE(shownCode->text(), QStringLiteral("GENC 001"));
        QCOMPARE(shownText->text(), QString::fromStdString(before.SCDESCRIP.substr(0, 6)));
        QVERIFY(shownCode->isReadOnly() && shownText->isReadOnly());
        QCOMPARE(shownCode->focusPolicy(), Qt::NoFocus);
        QVERIFY(test::screenshot(form, "shown-fields.png"));
        shownCode->setText(QStringLiteral("99"));
        form.editor(GDSCD::SCDESCRIP)->setText(QStringLiteral("Renamed"));
        form.okButton()->click();
        QCOMPARE(form.response(), Response::Completed);
        QCOMPARE(stored->fetchRowid(rowid), 0);
        QCOMPARE(stored.rec().SCNUMBER, before.SCNUMBER);
        QCOMPARE(storedDescription(rowid), QStringLiteral("Renamed"));

        // A new record's number is 0: the shown fields are blank.
        UpdateForm fresh(ctx(), def, Request::Insert, 0, nullptr);
        QCOMPARE(fresh.editor(QStringLiteral("Code .:"))->text(), QString());
        QCOMPARE(fresh.editor(QStringLiteral("Description .:"))->text(), QString());
    }

    // A code field names its lookup: a typed code is found among the records
    // the lookup lists for the context the form tells it (here the category
    // typed above), a code not there opens the lookup, and the chosen record
    // comes back as a value: the form's own record, the lookup's buffer and the
    // request protocol stay as they were.
    void aCodeFieldFindsAndChoosesThroughItsLookup()
    {
        const LookupDefinition codes = systemCodeLookup();
        FormDefinition def = systemCodes().form;
        LookupField inCategory = lookupThrough(codes);
        inCategory.context = [](UpdateForm& form) {
            LookupContext c;
            c.category = form.text(GDSCD::CATEGORY).toStdString();
            return c;
        };
        def.fields[2] = codeField(GDSCD::SYSCODE, QStringLiteral("System Code .:"), QString(), inCategory);

        const std::int64_t genc1 = rowidOf("GENC", "001");
        const QString first = storedDescription(genc1);
        UpdateForm form(ctx(), def, Request::Insert, 0, nullptr);
        fill(form, "GENC", "000", "001", "Copy");
        QVERIFY(form.acceptAll());
        QCOMPARE(form.description(GDSCD::SYSCODE)->text(), first);

        std::string toldCategory;
        int opened = 0;
        setModalDriver([&](QDialog& dialog) {
            auto* lookup = dynamic_cast<LookupWindow*>(&dialog);
            QVERIFY(lookup);
            ++opened;
            toldCategory = lookup->context().category;
            lookup->browse().setCurrentRow(2);
            lookup->selectHighlighted();
        });
        ctx().GLOBALREQUEST = Request::None;
        ctx().GLOBALRESPONSE = Response::Cancelled;
        form.editor(GDSCD::SYSCODE)->setText(QStringLiteral("ZZZ"));
        QVERIFY(form.acceptAll());
        QCOMPARE(opened, 1);
        QCOMPARE(toldCategory, std::string("GENC"));
        // The lookup read the chosen record into the form's own table: the form's record is its own again.
        const auto& record = *static_cast<const GDSCD::Record*>(form.record());
        QCOMPARE(std::string(clip(record.SYSCODE)), std::string("002"));
        QCOMPARE(record.SCNUMBER, std::uint16_t{0});
        QCOMPARE(std::string(clip(record.SCDESCRIP)), std::string());
        QCOMPARE(form.editor(GDSCD::SYSCODE)->text(), QStringLiteral("002"));
        QCOMPARE(form.description(GDSCD::SYSCODE)->text(), storedDescription(rowidOf("GENC", "002")));
        QCOMPARE(ctx().GLOBALREQUEST, Request::None);
        QCOMPARE(ctx().GLOBALRESPONSE, Response::Cancelled);

        // Read on the side: a code longer than the lookup's field names none,
        // and the number 0 names no record.
        LookupContext genders;
        genders.category = "GENC";
        QVERIFY(findCode(ctx(), codes, genders, "001"));
        QVERIFY(!findCode(ctx(), codes, genders, "0001"));
        QVERIFY(!findCode(ctx(), codes, genders, "ZZZ"));
        QVERIFY(!findNumber(ctx(), codes, 0));
        form.reject();
    }

    // A lookup whose opening refuses shows no window and reports cancelled.
    void aLookupThatRefusesToOpenReportsCancelled()
    {
        LookupDefinition none;
        none.table = &GDATA01A::decl();
        none.procedure = "SelNothing";
        none.queue = {GDBRD::BRDCODE};
        none.format = "20L(2)|M~Code~@s3@";
        none.orders = {BrowseOrder{QStringLiteral("Code"), GDBRD::BRDCODEK}};
        none.opening = [](LookupDefinition&, DataContext&, const LookupContext&) { return false; };
        bool opened = false;
        setModalDriver([&](QDialog&) { opened = true; });
        ctx().GLOBALREQUEST = Request::Select;
        QVERIFY(!runLookup(LookupCall{ctx(), {}, {}}, none));
        QCOMPARE(ctx().GLOBALREQUEST, Request::None);
        QCOMPARE(ctx().GLOBALRESPONSE, Response::Cancelled);
        QVERIFY(!chooseRecord(LookupCall{ctx(), {}, {}}, none));
        QVERIFY(!opened);
    }

    // A batch insert carries the fields its definition names into the next
    // record, and the hooks share one state object for as long as the form is open.
    void aBatchCarriesItsFieldsAndTheHooksShareTheFormState()
    {
        struct Tally {
            int codes = 0;
            QString lastCode;
        };
        FormDefinition def = systemCodes().form;
        def.carried = {GDSCD::CATEGORY, GDSCD::BRDCODE};
        def.fields[2].check = [](FormAccess& form, const QString& text) -> std::optional<std::string> {
            Tally& tally = form.state<Tally>();
            ++tally.codes;
            tally.lastCode = text;
            return std::nullopt;
        };
        // The description refuses to follow the code it followed last.
        def.fields[3].check = [](FormAccess& form, const QString& text) -> std::optional<std::string> {
            if (text == form.state<Tally>().lastCode) return std::string();
            return std::nullopt;
        };
        UpdateForm form(ctx(), def, Request::Insert, 0, nullptr);
        fill(form, "GENC", "000", "X1", "First");
        form.okButton()->click();
        QCOMPARE(form.added(), 1);
        QCOMPARE(form.editor(GDSCD::CATEGORY)->text(), QStringLiteral("GENC"));
        QCOMPARE(form.editor(GDSCD::BRDCODE)->text(), QStringLiteral("000"));
        QCOMPARE(form.editor(GDSCD::SYSCODE)->text(), QString());
        QCOMPARE(form.editor(GDSCD::SCDESCRIP)->text(), QString());
        form.editor(GDSCD::SYSCODE)->setText(QStringLiteral("X2"));
        form.editor(GDSCD::SCDESCRIP)->setText(QStringLiteral("X2"));
        form.okButton()->click();
        QCOMPARE(form.added(), 1);
        form.editor(GDSCD::SCDESCRIP)->setText(QStringLiteral("Second"));
        form.okButton()->click();
        QCOMPARE(form.added(), 2);
        QCOMPARE(form.state<Tally>().codes, 3);
        QVERIFY(rowidOf("GENC", "X2") != 0);
        form.reject();
    }

    // The texts under a list each show whole in the room the window has:
    // what one line cannot hold goes on on the next, in turn.
    void theSummariesShowTheirTextsWholeInTheirRoom()
    {
        BrowseMember def = systemCodes();
        const QString flock = QStringLiteral("1234  Hill Flock Merino Stud Of The Karoo Veld");
        const QString breed = QStringLiteral("MER  Merino Sheep Breed Of The Highlands");
        def.summaries = {{QStringLiteral("Flock Number .:"), [flock](DataContext&, const void*) { return flock; }},
                         {QStringLiteral("Breed Code .:"), [breed](DataContext&, const void*) { return breed; }},
                         {QStringLiteral("Flock Registration Status .:"),
                          [](DataContext&, const void*) { return QStringLiteral("Registered"); }}};
        MaintenanceBrowse browse(ctx(), std::move(def), nullptr, {});
        browse.resize(700, 500);
        browse.show();
        QVERIFY(QTest::qWaitForWindowExposed(&browse));
        QRect row;
        for (std::size_t i = 0; i < 3; ++i) row |= browse.summary(0, i)->parentWidget()->geometry();
        for (std::size_t i = 0; i < 3; ++i) {
            const QLabel* text = browse.summary(0, i);
            QVERIFY2(text->width() >= text->sizeHint().width(), qPrintable(text->text()));
            const QRect at(text->mapTo(&browse, QPoint(0, 0)), text->size());
            QVERIFY2(browse.rect().contains(at), qPrintable(text->text()));
            for (std::size_t j = 0; j < i; ++j) {
                const QLabel* before = browse.summary(0, j);
                QVERIFY(!at.intersects(QRect(before->mapTo(&browse, QPoint(0, 0)), before->size())));
            }
            // Nor do the lines taken stand over the list or the buttons below.
            const QWidget* list = browse.browse().table();
            QVERIFY(!at.intersects(QRect(list->mapTo(&browse, QPoint(0, 0)), list->size())));
            for (const QPushButton* b : browse.findChildren<QPushButton*>())
                if (b->isVisible())
                    QVERIFY2(!at.intersects(QRect(b->mapTo(&browse, QPoint(0, 0)), b->size())), qPrintable(b->text()));
        }
    }

    // A mark on the highlighted row is counted under the list at once,
    // though the highlight stays where it was.
    void aMarkOnTheHighlightedRowIsCountedAtOnce()
    {
        auto marked = std::make_shared<int>(0);
        BrowseMember def = systemCodes();
        def.marks = ListMarks{[marked](DataContext&, bool on) { *marked = on ? 3 : 0; },
                              [marked](DataContext&, std::int64_t, bool on) { *marked += on ? 1 : -1; },
                              [marked](DataContext&, std::int64_t) { ++*marked; },
                              {}};
        def.summaries = {{QStringLiteral("Selected .:"),
                          [marked](DataContext&, const void*) { return QString::number(*marked); }}};
        MaintenanceBrowse browse(ctx(), std::move(def), nullptr, {});
        browse.browse().setCurrentRow(0);
        const auto click = [&browse](const QString& text) {
            for (QPushButton* b : browse.findChildren<QPushButton*>())
                if (b->text() == text) return b->click();
            QFAIL("no such button");
        };
        click(QStringLiteral("Select All"));
        QCOMPARE(browse.summary(0, 0)->text(), QStringLiteral("3"));
        click(QStringLiteral("Deselect One"));
        QCOMPARE(browse.summary(0, 0)->text(), QStringLiteral("2"));
        click(QStringLiteral("Select One"));
        QCOMPARE(browse.summary(0, 0)->text(), QStringLiteral("3"));
    }

    // Each mark button hands the keys back to the list: the next row is
    // reached with the arrow and marked in turn, no mouse needed.
    void aMarkLeavesTheKeysWithTheList()
    {
        BrowseMember def = systemCodes();
        def.marks = ListMarks{[](DataContext&, bool) {}, [](DataContext&, std::int64_t, bool) {},
                              [](DataContext&, std::int64_t) {}, {}};
        MaintenanceBrowse browse(ctx(), std::move(def), nullptr, {});
        browse.show();
        QApplication::setActiveWindow(&browse);
        QVERIFY(QTest::qWaitForWindowActive(&browse));
        browse.browse().setCurrentRow(0);
        QWidget* list = browse.browse().table();
        for (const QString& text : {QStringLiteral("Select One"), QStringLiteral("Deselect One"),
                                    QStringLiteral("Select All"), QStringLiteral("Deselect All")}) {
            QPushButton* button = nullptr;
            for (QPushButton* b : browse.findChildren<QPushButton*>())
                if (b->text() == text) button = b;
            QVERIFY2(button, qPrintable(text));
            button->setFocus();
            QTRY_VERIFY(button->hasFocus());
            QTest::keyClick(button, Qt::Key_Space);
            QTRY_VERIFY2(list->hasFocus(), qPrintable(text));
        }
        const int row = browse.browse().currentRow();
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(browse.browse().currentRow(), row + 1);
    }

    // Marks that may take the whole flock run on the window's worker: Select
    // All marks every row there and the count follows; Close while it runs
    // stops it between two blocks of rows with every mark as it was, and the
    // window closes.
    void selectAllOnTheWorkerStopsWithEveryMarkAsItWas()
    {
        // The rows of the window's own work table, and those marked.
        const auto fill = [](DataContext& ctx) {
            WriteScope scope(ctx, Writes::WorkOnly);
            auto row = ctx.access<WRKTAB02>();
            for (std::uint32_t n = 1; n <= 300; ++n) {
                row->clear();
                row.rec().INTNUMB = n;
                if (row->insert() != 0) return false;
            }
            return scope.commit() == 0;
        };
        const auto marked = [](DataContext& ctx) {
            const auto rows = ctx.access<WRKTAB02>()->rowidsWhere(WRK2::SELECTEDK.index, {std::int64_t{1}});
            return rows ? static_cast<int>(rows->size()) : -1;
        };
        for (const bool stop : {true, false}) {
            std::thread::id thread;
            std::int64_t told = 0;
            BrowseMember def = systemCodes();
            def.marks = ListMarks{{}, [](DataContext&, std::int64_t, bool) {}, [](DataContext&, std::int64_t) {}, {},
                                  [&thread, &told, stop](DataContext& worker, bool on, WorkerProgress& progress) {
                                      thread = std::this_thread::get_id();
                                      WriteScope scope(worker, Writes::WorkOnly);
                                      worker.access<WRKTAB02>()->changeRows(
                                          {ColumnChange(WRK2::SELECTED, std::int64_t{on ? 1 : 0})}, {},
                                          [&](std::int64_t done, std::int64_t blocks) {
                                              told = done;
                                              progress.blocksDone(done, blocks);
                                              if (stop) std::this_thread::sleep_for(std::chrono::milliseconds(5));
                                          },
                                          1);
                                      if (scope.commit() != 0) throw std::runtime_error("not committed");
                                  }};
            def.summaries = {{QStringLiteral("Selected .:"),
                              [&marked](DataContext& ctx, const void*) { return QString::number(marked(ctx)); }}};
            MaintenanceBrowse browse(ctx(), std::move(def), nullptr, {});
            QVERIFY(fill(browse.context()));
            browse.show();
            QVERIFY(QTest::qWaitForWindowExposed(&browse));
            QPushButton* selectAll = nullptr;
            for (QPushButton* b : browse.findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("Select All")) selectAll = b;
            QVERIFY(selectAll);
            if (stop) QTimer::singleShot(150, &browse, [&] { browse.closeButton()->click(); });
            selectAll->click();
            QVERIFY(thread != std::thread::id() && thread != std::this_thread::get_id());
            if (stop) {
                QVERIFY2(told > 1 && told < 300, std::to_string(told).c_str());   // stopped part way
                QCOMPARE(marked(browse.context()), 0);
                QTRY_VERIFY(!browse.isVisible());
            } else {
                QCOMPARE(told, std::int64_t{300});
                QCOMPARE(marked(browse.context()), 300);
                QCOMPARE(browse.summary(0, 0)->text(), QStringLiteral("300"));
                QVERIFY(browse.isVisible());
            }
        }
    }

    // A mark is written on the record the list shows: one another station
    // changed since the list read it (a list compiled again hands its rowids
    // to other records) is refused as "Record Changed" and shown as stored,
    // one it deleted is told as deleted; neither is handed to the member.
    void aMarkOnARowAnotherStationChangedOrDeletedIsRefused()
    {
        test::OtherStation station(ctx().db().paths());
        QVERIFY2(station, station.error().c_str());
        DataContext& other = station.ctx();

        auto handed = std::make_shared<std::vector<std::int64_t>>();
        BrowseMember def = systemCodes();
        def.marks = ListMarks{[](DataContext&, bool) {},
                              [handed](DataContext&, std::int64_t rowid, bool) { handed->push_back(rowid); },
                              [handed](DataContext&, std::int64_t rowid) { handed->push_back(rowid); },
                              {}};
        MaintenanceBrowse browse(ctx(), std::move(def), nullptr, {});
        browse.show();
        browse.browse().setCurrentRow(0);
        const std::int64_t rowid = browse.browse().currentRowid();
        QVERIFY(rowid != 0);
        QPushButton* selectOne = nullptr;
        for (QPushButton* b : browse.findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Select One")) selectOne = b;
        QVERIFY(selectOne);
        const auto theirs = [&](const std::function<int(TableManager&)>& change) {
            auto t = other.access<GDATA02A>();
            QCOMPARE(t->fetchRowid(rowid), 0);
            QCOMPARE(change(t.manager()), 0);
        };

        for (const bool byDoubleClick : {false, true}) {
            theirs([&](TableManager& t) {
                static_cast<GDSCD::Record*>(t.record())->SCDESCRIP = byDoubleClick ? "Theirs again" : "Theirs";
                return t.update();
            });
            port().clear();
            if (byDoubleClick) emit browse.browse().rowDoubleClicked(browse.browse().currentRow());
            else selectOne->click();
            QVERIFY(handed->empty());
            QCOMPARE(QString::fromStdString(port().lastMessage().caption), QStringLiteral("Record Changed"));
            QCOMPARE(browse.browse().currentRowid(), rowid);
            QCOMPARE(browse.model().text(browse.browse().currentRow(), 3),
                     byDoubleClick ? QStringLiteral("Theirs again") : QStringLiteral("Theirs"));
            // Now the list shows it as stored, the mark goes through.
            port().clear();
            if (byDoubleClick) emit browse.browse().rowDoubleClicked(browse.browse().currentRow());
            else selectOne->click();
            QCOMPARE(*handed, std::vector<std::int64_t>{rowid});
            QVERIFY(port().messages().empty());
            handed->clear();
        }

        theirs([](TableManager& t) { return t.remove(); });
        port().clear();
        selectOne->click();
        QVERIFY(handed->empty());
        QVERIFY(port().lastMessage().text.find(std::string(RecordDeletedText)) != std::string::npos);
    }

    // Edit on a row another station deleted since the list showed it opens
    // no empty form: the deletion is told and the list shows what is stored.
    void editOnARowAnotherStationDeletedOpensNoForm()
    {
        test::OtherStation station(ctx().db().paths());
        QVERIFY2(station, station.error().c_str());
        MaintenanceBrowse browse(ctx(), systemCodes(), nullptr, {});
        browse.show();
        browse.browse().setCurrentRow(0);
        const std::int64_t rowid = browse.browse().currentRowid();
        QVERIFY(rowid != 0);
        {
            auto t = station.ctx().access<GDATA02A>();
            QCOMPARE(t->fetchRowid(rowid), 0);
            QCOMPARE(t->remove(), 0);
        }
        setModalDriver([](QDialog& form) { form.reject(); });
        port().clear();
        const std::uint64_t modals = modalsRun();
        browse.editButton()->click();
        QCOMPARE(modalsRun(), modals);
        QCOMPARE(port().messages().size(), std::size_t{1});
        QVERIFY(port().lastMessage().text.find(std::string(RecordDeletedText)) != std::string::npos);
        QVERIFY(browse.browse().currentRowid() != rowid);
    }

    // A count under the list that cannot be read is said as its read's
    // failure and ends the window; it never stands there as -1.
    void aCountUnderTheListThatCannotBeReadIsSaidNotShown()
    {
        BrowseMember def = systemCodes();
        def.marks = ListMarks{[](DataContext&, bool) {}, [](DataContext&, std::int64_t, bool) {},
                              [](DataContext&, std::int64_t) {}, {}};
        def.summaries = {{QStringLiteral("Users .:"), [](DataContext& c, const void*) {
                              return QString::number(c.access<GUSER11A>()->recordCount());
                          }}};
        auto* browse = new MaintenanceBrowse(ctx(), std::move(def), nullptr, {});
        QPointer<MaintenanceBrowse> alive(browse);
        browse->show();
        browse->browse().setCurrentRow(0);
        const QString before = browse->summary(0, 0)->text();
        QVERIFY(before != QStringLiteral("-1"));
        test::RefusedRead refused(ctx(), GUSER11A::decl());
        QVERIFY(refused.made());
        port().clear();
        for (QPushButton* b : browse->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Select All")) b->click();
        const auto said = port().messages();
        QVERIFY(std::any_of(said.begin(), said.end(), [](const auto& m) {
            return m.text.find(std::string(UnansweredReadMessage)) != std::string::npos;
        }));
        QTRY_VERIFY(!alive || !alive->isVisible());
        if (alive) QCOMPARE(alive->summary(0, 0)->text(), before);
        delete alive.data();
    }

    // A button acting on the highlighted row whose record cannot be read is
    // not handed "no record": the read's failure is said and the action ends.
    void aHighlightedRowThatCannotBeReadIsSaidNotTakenForNone()
    {
        BrowseMember def = systemCodes();
        auto* browse = new MaintenanceBrowse(ctx(), std::move(def), nullptr, {});
        QPointer<MaintenanceBrowse> alive(browse);
        std::vector<bool> handed;   // whether each press was handed a record
        QPushButton* mine = browse->addButton(0, QStringLiteral("&Mine"), QStringLiteral("The member's own"),
                                              [&](const Highlighted& at) { handed.push_back(at.record != nullptr); });
        browse->show();
        browse->browse().setCurrentRow(0);
        mine->click();
        QCOMPARE(handed, std::vector<bool>{true});
        test::RefusedRead refused(ctx(), GDATA02A::decl());
        QVERIFY(refused.made());
        port().clear();
        mine->click();
        QCOMPARE(handed, std::vector<bool>{true});
        const auto said = port().messages();
        QVERIFY(std::any_of(said.begin(), said.end(), [](const auto& m) {
            return m.text.find(std::string(UnansweredReadMessage)) != std::string::npos;
        }));
        QTRY_VERIFY(!alive || !alive->isVisible());
        delete alive.data();
    }

    // A page of the member's beside the list: the list on the first tab, the
    // page (a filter window laid in) on the next; its run button leaves both
    // open, and Escape on the page, or a halt in its hooks, closes the window
    // it stands on.
    void aPageBesideTheListRunsInPlaceAndEscapeLeavesTheWindow()
    {
        auto runs = std::make_shared<int>(0);
        BrowseMember def = systemCodes();
        def.listTab = QStringLiteral("Codes");
        def.pages = {particularsPage(QStringLiteral("Note .:"), FilterCell::entry(1, 10), [runs](FilterDefinition& page) {
            page.runButton = FilterButton{QStringLiteral("Post")};
            page.run = [runs](FilterWindow&) -> bool {
                if (*runs < 0) throw ProcedureHalted(1, "halted");
                return ++*runs > 0;
            };
        })};
        MaintenanceBrowse browse(ctx(), std::move(def), nullptr, {});
        browse.show();
        QVERIFY(browse.sheet());
        QCOMPARE(browse.sheet()->count(), 2);
        QCOMPARE(browse.sheet()->tabText(0), QStringLiteral("Codes"));
        QVERIFY(browse.sheet()->widget(0)->isAncestorOf(browse.browse().table()));
        auto* page = dynamic_cast<FilterWindow*>(browse.sheet()->widget(1));
        QVERIFY(page);
        QVERIFY(!page->isWindow());
        browse.sheet()->setCurrentIndex(1);
        QVERIFY(page->isVisible());
        QVERIFY(!page->cancelButton()->isVisible());
        page->runButton()->click();
        QCOMPARE(*runs, 1);
        QVERIFY(page->isVisible());
        QVERIFY(browse.isVisible());
        page->entry(1)->setFocus();
        QTest::keyClick(page->entry(1), Qt::Key_Escape);
        QVERIFY(!browse.isVisible());

        browse.show();
        *runs = -1;
        page->runButton()->click();
        QVERIFY(page->procedure().halted());
        QVERIFY(!browse.isVisible());
    }

    // With pages beside the list, Close, the labels the member puts outside
    // the sheet and the buttons added there stand below the sheet, seen and
    // working on every tab; the other labels stay under the list, all of
    // them counted in the member's order. Without pages they all stay with
    // the list and its row of buttons.
    void closeAndWhatStandsOutsideTheSheetAreBelowIt()
    {
        const auto text = [](const char* shown) {
            return [shown](DataContext&, const void*) { return QString::fromUtf8(shown); };
        };
        auto pressed = std::make_shared<int>(0);
        const auto post = [pressed](const Highlighted&) { ++*pressed; };
        BrowseMember def = systemCodes();
        def.listTab = QStringLiteral("Codes");
        def.summaries = {{QStringLiteral("Codes .:"), text("7")},
                         {QStringLiteral("Posted .:"), text("2"), false, true},
                         {QStringLiteral("Refused .:"), text("1")}};
        {
            MaintenanceBrowse plain(ctx(), def, nullptr, {});
            QPushButton* below = plain.addBelowSheetButton(QStringLiteral("Post"), {}, post);
            QVERIFY(!plain.sheet());
            QCOMPARE(plain.buttonRow()->indexOf(plain.closeButton()), plain.closePlace());
            QCOMPARE(plain.buttonRow()->indexOf(below), plain.closePlace() - 1);
            QVERIFY(plain.summary(0, 1)->parentWidget()->parentWidget() ==
                    plain.summary(0, 0)->parentWidget()->parentWidget());
        }
        def.pages = {BrowsePage{QStringLiteral("Particulars"), [](MaintenanceBrowse&, QWidget* parent) {
                                    return new QLabel(QStringLiteral("Particulars"), parent);
                                }}};
        MaintenanceBrowse browse(ctx(), std::move(def), nullptr, {});
        QPushButton* below = browse.addBelowSheetButton(QStringLiteral("Post"), {}, post);
        browse.resize(700, 500);
        browse.show();
        QVERIFY(QTest::qWaitForWindowExposed(&browse));
        QTabWidget* sheet = browse.sheet();
        QVERIFY(sheet);
        QCOMPARE(browse.summary(0, 0)->text(), QStringLiteral("7"));
        QCOMPARE(browse.summary(0, 1)->text(), QStringLiteral("2"));
        QCOMPARE(browse.summary(0, 2)->text(), QStringLiteral("1"));
        QVERIFY(sheet->widget(0)->isAncestorOf(browse.summary(0, 0)));
        QVERIFY(sheet->widget(0)->isAncestorOf(browse.summary(0, 2)));
        QCOMPARE(browse.buttonRow()->indexOf(browse.closeButton()), -1);
        QCOMPARE(browse.closePlace(), browse.buttonRow()->count());
        const int sheetBottom = sheet->mapTo(&browse, QPoint(0, sheet->height())).y();
        for (int tab = 0; tab < sheet->count(); ++tab) {
            sheet->setCurrentIndex(tab);
            for (QWidget* w : std::initializer_list<QWidget*>{browse.closeButton(), below, browse.summary(0, 1)}) {
                QVERIFY2(w->isVisible() && w->isEnabled(), qPrintable(sheet->tabText(tab)));
                QVERIFY(!sheet->isAncestorOf(w));
                QVERIFY(w->mapTo(&browse, QPoint(0, 0)).y() >= sheetBottom);
            }
            QVERIFY(below->mapTo(&browse, QPoint(0, 0)).x() < browse.closeButton()->mapTo(&browse, QPoint(0, 0)).x());
        }
        below->click();
        QCOMPARE(*pressed, 1);
        port().clear();
        QTest::mouseClick(browse.closeButton(), Qt::LeftButton);
        QVERIFY(!browse.isVisible());
        QVERIFY(port().entries().empty());
    }

    // The entries above the list: text the picture cannot read is told by
    // prompt and keeps the focus, a check that refuses keeps it too, one
    // that accepts lets it go; F4 runs the lookup, and Close leaves without
    // any check.
    void headerEntriesAreCheckedAsTheyAreLeftAndNeverForClose()
    {
        auto checks = std::make_shared<int>(0);
        auto lookups = std::make_shared<int>(0);
        BrowseMember def = systemCodes();
        HeaderEntry flock{1, QStringLiteral("Flock Number .:"), QStringLiteral("The Flock number"), 3, "@n3"};
        flock.describe = true;
        flock.leave = [checks](MaintenanceBrowse& w) {
            ++*checks;
            const bool known = w.headerText(1).trimmed() == QLatin1String("7");
            w.setHeaderDescription(1, known ? QStringLiteral("Seven Hills") : QString());
            return known;
        };
        HeaderEntry breed{2, QStringLiteral("Breed Code .:"), QStringLiteral("Breed Code"), 3};
        breed.capitals = true;
        // Entering proposes a code while none is typed.
        breed.enter = [](MaintenanceBrowse& w) {
            if (w.headerText(2).isEmpty()) w.setHeaderText(2, QStringLiteral("DOP"));
        };
        breed.lookup = [lookups](MaintenanceBrowse& w) {
            ++*lookups;
            w.setHeaderText(2, QStringLiteral("MER"));
        };
        // A byte behind a three-figure picture: what the picture takes beyond it is refused.
        HeaderEntry copies{3, QStringLiteral("Copies to Print .:"), QStringLiteral("Copies to Print"), 3, "@n3"};
        copies.holds = NumberRange{Decimal::fromInt(0), Decimal::fromInt(255)};
        def.header = {flock, breed, copies};
        MaintenanceBrowse w(ctx(), std::move(def), nullptr, {});
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QLineEdit* flockEntry = w.headerEntry(1);
        QLineEdit* breedEntry = w.headerEntry(2);
        QLineEdit* copiesEntry = w.headerEntry(3);
        QVERIFY(flockEntry && breedEntry && copiesEntry);
        QCOMPARE(breedEntry->maxLength(), 3);   // a text its length; a number whatever is typed

        const auto leaveFor = [](QLineEdit* from, QWidget* to) {
            from->setFocus();
            QApplication::processEvents();
            to->setFocus();
            QApplication::processEvents();
        };
        port().clear();
        flockEntry->setText(QStringLiteral("ab"));
        leaveFor(flockEntry, breedEntry);
        QCOMPARE(*checks, 0);   // the picture refused it before the check
        QVERIFY(port().lastMessage().text.find("Flock Number") != std::string::npos);
        QVERIFY(flockEntry->hasFocus());
        // A number typed past the picture's width stays as typed and is refused with the range.
        flockEntry->clear();
        QTest::keyClicks(flockEntry, QStringLiteral("1000"));
        QCOMPARE(flockEntry->text(), QStringLiteral("1000"));
        leaveFor(flockEntry, breedEntry);
        QCOMPARE(*checks, 0);
        QCOMPARE(port().lastMessage().text, std::string("Flock Number takes a whole number from 0 to 999, not \"1000\""));
        QVERIFY(flockEntry->hasFocus());

        flockEntry->setText(QStringLiteral("9"));
        leaveFor(flockEntry, breedEntry);
        QCOMPARE(*checks, 1);
        QVERIFY(flockEntry->hasFocus());
        flockEntry->setText(QStringLiteral("7"));
        leaveFor(flockEntry, breedEntry);
        QCOMPARE(*checks, 2);
        QVERIFY(breedEntry->hasFocus());
        QCOMPARE(w.headerDescription(1), QStringLiteral("Seven Hills"));
        QCOMPARE(w.headerText(2), QStringLiteral("DOP"));
        // A name stored with a line break shows on one line.
        w.setHeaderDescription(1, QStringLiteral("Seven\r\nHills"));
        QCOMPARE(w.headerDescription(1), QStringLiteral("Seven Hills"));
        w.setHeaderDescription(1, QStringLiteral("Seven Hills"));

        breedEntry->clear();
        QTest::keyClicks(breedEntry, QStringLiteral("dor"));
        QCOMPARE(w.headerText(2), QStringLiteral("DOR"));
        QTest::keyClick(breedEntry, Qt::Key_F4);
        QCOMPARE(*lookups, 1);
        QCOMPARE(w.headerText(2), QStringLiteral("MER"));

        port().clear();
        copiesEntry->setText(QStringLiteral("256"));
        leaveFor(copiesEntry, breedEntry);
        QCOMPARE(port().messages().size(), std::size_t{1});
        QCOMPARE(port().lastMessage().text,
                 std::string("Copies to Print takes a whole number from 0 to 255, not \"256\""));
        QVERIFY(copiesEntry->hasFocus());
        copiesEntry->setText(QStringLiteral("255"));
        leaveFor(copiesEntry, breedEntry);
        QCOMPARE(port().messages().size(), std::size_t{1});
        QVERIFY(breedEntry->hasFocus());

        flockEntry->setText(QStringLiteral("9"));
        flockEntry->setFocus();
        QApplication::processEvents();
        QVERIFY(!w.checkEntries());
        QCOMPARE(*checks, 3);
        w.closeButton()->setFocus();
        w.closeButton()->click();
        QApplication::processEvents();
        QCOMPARE(*checks, 3);
        QVERIFY(!w.isVisible());
    }

    // An option group on the line above the list: a box of its caption
    // with its choices side by side and their tips, the first chosen as the
    // window opens, the user's choice read by the window and one put in by
    // it; Tab from the entry before it comes to the chosen choice alone, and
    // on to the list; the entries' checks pass it by.
    void headerOptionGroupStandsOnTheLineWithTabToItsChoice()
    {
        BrowseMember def = systemCodes();
        HeaderEntry flock{1, QStringLiteral("Flock Number .:"), QStringLiteral("The Flock number"), 3, "@n3"};
        def.header = {flock, HeaderEntry::options(2, QStringLiteral(" Kind "),
                                                  {QStringLiteral(" One"), QStringLiteral(" Two"), QStringLiteral(" Three")},
                                                  {QStringLiteral("The First"), {}, QStringLiteral("The Third")})};
        MaintenanceBrowse w(ctx(), std::move(def), nullptr, {});
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(!w.headerEntry(2));
        QVERIFY(!w.headerOptions(1));
        auto* box = qobject_cast<QGroupBox*>(w.headerOptions(2));
        QVERIFY(box);
        QCOMPARE(box->title(), QStringLiteral(" Kind "));
        const QList<QRadioButton*> choices = box->findChildren<QRadioButton*>();
        QCOMPARE(choices.size(), 3);
        const QStringList texts{QStringLiteral(" One"), QStringLiteral(" Two"), QStringLiteral(" Three")};
        const QStringList tips{QStringLiteral("The First"), QString(), QStringLiteral("The Third")};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(choices[i]->text(), texts[i]);
            QCOMPARE(choices[i]->toolTip(), tips[i]);
            QVERIFY(choices[i]->isVisible());
        }
        const auto at = [&w](const QWidget* c) { return c->mapTo(&w, QPoint(0, 0)); };
        QCOMPARE(at(choices[0]).y(), at(choices[2]).y());
        QVERIFY(at(choices[0]).x() < at(choices[1]).x() && at(choices[1]).x() < at(choices[2]).x());
        QVERIFY(at(box).x() > at(w.headerEntry(1)).x());
        QVERIFY(at(box).y() + box->height() <= at(&w.browse()).y());

        QCOMPARE(w.headerChoice(2), 0);
        QTest::mouseClick(choices[2], Qt::LeftButton);
        QCOMPARE(w.headerChoice(2), 2);
        w.headerEntry(1)->setFocus();
        QTest::keyClick(w.headerEntry(1), Qt::Key_Tab);
        QVERIFY(choices[2]->hasFocus());
        QTest::keyClick(choices[2], Qt::Key_Tab);
        QVERIFY(w.browse().isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == &w.browse());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QVERIFY(choices[2]->hasFocus());

        w.setHeaderChoice(2, 1);
        QCOMPARE(w.headerChoice(2), 1);
        QVERIFY(choices[1]->isChecked() && !choices[2]->isChecked());
        w.setHeaderChoice(2, -1);
        QCOMPARE(w.headerChoice(2), -1);
        QVERIFY(std::none_of(choices.begin(), choices.end(), [](QRadioButton* c) { return c->isChecked(); }));
        QVERIFY(w.checkEntries());
    }

    // In a frame an entry typed in and left for another window is not
    // checked there; every action of the browse checks it before it runs
    // (the list's forms, its member's buttons), refusing as leaving it
    // would, the focus back on it. Passed, it is not checked again until it
    // is typed in once more.
    void headerEntriesLeftForAnotherWindowAreCheckedBeforeAnyAction()
    {
        auto checks = std::make_shared<int>(0);
        auto ran = std::make_shared<int>(0);
        BrowseMember def = systemCodes();
        HeaderEntry flock{1, QStringLiteral("Flock Number .:"), QStringLiteral("The Flock number"), 3, "@n3"};
        flock.leave = [checks](MaintenanceBrowse& w) {
            ++*checks;
            return w.headerText(1).trimmed() == QLatin1String("7");
        };
        def.header = {flock};
        def.dress = [ran](MaintenanceBrowse& w) {
            w.addButton(0, QStringLiteral("Count"), {}, [ran](const Highlighted&) { ++*ran; });
        };
        FramedBrowse shown(ctx(), std::move(def));
        MainFrame& frame = shown.frame;
        MaintenanceBrowse* w = shown.w;
        QLineEdit* other = shown.other;
        QLineEdit* entry = w->headerEntry(1);
        QPushButton* count = nullptr;
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->text() == QLatin1String("Count")) count = b;
        QVERIFY(count);
        setModalDriver([](QDialog& form) { form.reject(); });

        // Typed, then a click into the other window: nothing checks it there.
        const auto typeThenLeave = [&](const QString& text) {
            QTest::mouseClick(entry, Qt::LeftButton);
            entry->selectAll();
            QTest::keyClicks(entry, text);
            QTest::mouseClick(other, Qt::LeftButton);
            QApplication::processEvents();
        };
        typeThenLeave(QStringLiteral("ab"));
        QCOMPARE(*checks, 0);
        port().clear();
        const std::uint64_t modals = modalsRun();
        QTest::mouseClick(w->insertButton(), Qt::LeftButton);
        QCOMPARE(port().messages().size(), std::size_t{1});
        QVERIFY(port().lastMessage().text.find("Flock Number") != std::string::npos);
        QCOMPARE(modalsRun(), modals);   // no form opened
        QVERIFY(entry->hasFocus());

        typeThenLeave(QStringLiteral("9"));
        QTest::mouseClick(count, Qt::LeftButton);
        QCOMPARE(*checks, 1);
        QCOMPARE(*ran, 0);
        QVERIFY(entry->hasFocus());

        typeThenLeave(QStringLiteral("7"));
        QTest::mouseClick(count, Qt::LeftButton);
        QCOMPARE(*checks, 2);
        QCOMPARE(*ran, 1);
        QTest::mouseClick(count, Qt::LeftButton);
        QCOMPARE(*checks, 2);   // checked, and not typed in since
        QCOMPARE(*ran, 2);
        QVERIFY(frame.closeChildren());
    }

    // A page laid in is checked with the window: an entry of the page typed
    // in and left for another window is refused by the list's Insert, its
    // tab brought forward and the focus on it, before any form opens; the
    // page's own Post checks the entry above the list as well.
    void everyActionChecksTheEntriesOfThePagesAndThePagesTheWindows()
    {
        auto posts = std::make_shared<int>(0);
        BrowseMember def = systemCodes();
        def.listTab = QStringLiteral("Codes");
        HeaderEntry flock{1, QStringLiteral("Flock Number .:"), QStringLiteral("The Flock number"), 3, "@n3"};
        flock.leave = [](MaintenanceBrowse& w) { return w.headerText(1).trimmed() != QLatin1String("9"); };
        def.header = {flock};
        def.pages = {particularsPage(QStringLiteral("Start .:"), FilterCell::entry(1, 10).through("@d6"),
                                     [posts, this](FilterDefinition& page) {
                                         page.port = &port();
                                         page.runButton = FilterButton{QStringLiteral("Post")};
                                         page.run = [posts](FilterWindow&) {
                                             ++*posts;
                                             return false;
                                         };
                                     })};
        FramedBrowse shown(ctx(), std::move(def));
        MainFrame& frame = shown.frame;
        MaintenanceBrowse* w = shown.w;
        QLineEdit* other = shown.other;
        auto* page = dynamic_cast<FilterWindow*>(w->sheet()->widget(1));
        QVERIFY(page);
        setModalDriver([](QDialog& form) { form.reject(); });
        const auto typeThenLeave = [&](QLineEdit* entry, const QString& text) {
            test::showTabOf(entry);
            QTest::mouseClick(entry, Qt::LeftButton);
            entry->selectAll();
            QTest::keyClicks(entry, text);
            QTest::mouseClick(other, Qt::LeftButton);
            QApplication::processEvents();
        };

        typeThenLeave(page->entry(1), QStringLiteral("ab"));
        w->sheet()->setCurrentIndex(0);
        port().clear();
        const std::uint64_t modals = modalsRun();
        QTest::mouseClick(w->insertButton(), Qt::LeftButton);
        QCOMPARE(port().messages().size(), std::size_t{1});
        QCOMPARE(port().lastMessage().text, std::string("Start takes a date as dd/mm/yyyy from 1/01/1801 to 31/12/9999, not \"ab\""));
        QCOMPARE(modalsRun(), modals);   // no form opened
        QCOMPARE(w->sheet()->currentWidget(), page);
        QVERIFY(page->entry(1)->hasFocus());

        // The page's Post: the flock above the list is refused first, its tab in front.
        typeThenLeave(page->entry(1), QStringLiteral("01/02/2024"));
        typeThenLeave(w->headerEntry(1), QStringLiteral("9"));
        w->sheet()->setCurrentWidget(page);
        QTest::mouseClick(page->runButton(), Qt::LeftButton);
        QCOMPARE(*posts, 0);
        QCOMPARE(w->sheet()->currentIndex(), 0);
        QVERIFY(w->headerEntry(1)->hasFocus());
        typeThenLeave(w->headerEntry(1), QStringLiteral("7"));
        w->sheet()->setCurrentWidget(page);
        QTest::mouseClick(page->runButton(), Qt::LeftButton);
        QCOMPARE(*posts, 1);
        QVERIFY(frame.closeChildren());
    }

    // A page's entry refused as its tab is left for another: the window
    // stays on the page, its tab selected, the focus in the entry. Close,
    // pressed from an entry of the page typed in, checks nothing and leaves.
    void aPageRefusedOnLeavingItsTabStaysInFrontAndCloseChecksNothing()
    {
        BrowseMember def = systemCodes();
        def.listTab = QStringLiteral("Codes");
        const FilterCell startCell = FilterCell::entry(1, 10).through("@d06B").onLeave([this](FilterWindow& w) {
            if (w.date(1).value_or(Date()).year() < 2050) return;
            port().message("Start cannot be in the Future", "Warning...", Icon::Information, Button::Ok);
            w.focus(1);
        });
        def.pages = {
            particularsPage(QStringLiteral("Start .:"), startCell, [this](FilterDefinition& page) { page.port = &port(); })};
        // The page before the list, and a button below the sheet that takes
        // the focus as the page is hidden.
        def.dress = [](MaintenanceBrowse& w) {
            w.sheet()->tabBar()->moveTab(1, 0);
            w.addBelowSheetButton(QStringLiteral("Post"), {}, [](const Highlighted&) {});
        };
        FramedBrowse shown(ctx(), std::move(def));
        QPointer<MaintenanceBrowse> w = shown.w;
        QTabWidget* sheet = w->sheet();
        auto* page = dynamic_cast<FilterWindow*>(sheet->widget(0));
        QVERIFY(page);
        QLineEdit* start = page->entry(1);
        QTabBar* bar = sheet->tabBar();
        const auto typeIn = [&](const QString& text) {
            sheet->setCurrentWidget(page);
            QTest::mouseClick(start, Qt::LeftButton);
            start->selectAll();
            QTest::keyClicks(start, text);
        };
        const auto clickTab = [&](int tab) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
            QApplication::processEvents();
        };

        QTest::mouseClick(w->browse().table(), Qt::LeftButton);
        // Refused by its picture or by its check, as the list's tab is clicked.
        for (const QString& typed : {QStringLiteral("02/01/202"), QStringLiteral("02/01/2099")}) {
            typeIn(typed);
            port().clear();
            clickTab(1);
            QCOMPARE(bar->currentIndex(), sheet->currentIndex());
            QCOMPARE(sheet->currentWidget(), page);
            QCOMPARE(port().messages().size(), std::size_t{1});
            QVERIFY(page->isVisible());
            QVERIFY2(start->hasFocus(), qPrintable(typed));
            QCOMPARE(start->text(), typed);
        }
        typeIn(QStringLiteral("02/01/2024"));
        port().clear();
        clickTab(1);
        QVERIFY(port().messages().empty());
        QCOMPARE(sheet->currentIndex(), 1);
        QVERIFY(w->browse().isVisible());

        typeIn(QStringLiteral("02/01/202"));
        port().clear();
        QTest::mouseClick(w->closeButton(), Qt::LeftButton);
        QApplication::processEvents();
        QVERIFY(port().messages().empty());
        QVERIFY(!w || !w->isVisible());
        QVERIFY(shown.frame.closeChildren());
    }

    // In a frame's child a window leaves Ctrl+F8 to the frame (a key of two
    // shortcuts in one window fires neither), which hands it to the window
    // the focus is in: its own set-up, found from any of its controls; a
    // window that offers none is passed by. On its own the window takes
    // the key itself.
    void aChildOfAFrameLeavesItsRightsKeyToTheFrame()
    {
        auto owner = test::ownerAndClerk(ctx().db());
        test::QtProcedureHost host(ctx());
        host.access = owner.get();
        ProcedureRegistry registry;
        registerBrowse(registry, QStringLiteral("BrwSystemCodes"), [](AccessControl*, const std::filesystem::path&) {
            BrowseMember def = systemCodes();
            def.form.member.rights = {"BrwSystemCodes", paddedControlList({"Access", "InsertBtn"})};
            return def;
        });
        MainFrame frame;
        frame.show();
        auto* window = (*registry.window(QStringLiteral("BrwSystemCodes")))(host, {});
        QVERIFY(window);
        QVERIFY(!window->findChildren<QShortcut*>().isEmpty());   // on its own until placed
        frame.openChild(window, QStringLiteral("BrwSystemCodes"));
        QVERIFY(window->findChildren<QShortcut*>().isEmpty());
        const RightsList* offered = ProcedureWindow::of(*window)->rightsSetUp();
        QVERIFY(offered);
        QCOMPARE(offered->window, std::string("BrwSystemCodes"));
        auto* browse = static_cast<MaintenanceBrowse*>(window);
        QVERIFY(ProcedureWindow::setUpRightsAt(browse->browse().table()));
        QCOMPARE(host.setUps, QStringList{"BrwSystemCodes"});

        MaintenanceBrowse plain(ctx(), systemCodes(), nullptr, {});
        QVERIFY(!ProcedureWindow::of(plain)->rightsSetUp());
        QVERIFY(!ProcedureWindow::setUpRightsAt(plain.browse().table()));
        QCOMPARE(host.setUps.size(), 1);
        QVERIFY(frame.closeChildren());
    }

    // The browse and its form as the user sees them, saved where
    // VLK_SCREENSHOTS points.
    void screenshots()
    {
        if (!test::screenshotsWanted()) QSKIP("VLK_SCREENSHOTS not set: no picture to take");
        MaintenanceBrowse browse(ctx(), systemCodes(), nullptr, {});
        QVERIFY(test::screenshot(browse, "maintenance-browse.png"));
        UpdateForm form(ctx(), systemCodes().form, Request::Change, rowidOf("GENC", "001"), nullptr);
        QVERIFY(test::screenshot(form, "update-form.png"));
    }
};

VLK_QTEST_MAIN(MaintenanceBrowseTest)
#include "maintenancebrowse_test.moc"
