// The report design windows on a real data set, opened from the procedure
// registry as the Report Writer menu opens them: a new user makes a
// selection of category 018 with two conditions and a layout of five
// columns, opens both again and finds them as saved.
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QHeaderView>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QtTest>

#include <memory>
#include <string>
#include <vector>

#include "dictionary/generated/GDATA00C.h"
#include "dictionary/generated/GDATA00D.h"
#include "dictionary/generated/GUSER07A.h"
#include "dictionary/generated/GUSER07B.h"
#include "dictionary/generated/GUSER08A.h"
#include "dictionary/generated/GUSER08B.h"
#include "dictionary/generated/WRKTAB06.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "support/formfocus.h"
#include "support/modaldriver.h"
#include "support/otherstation.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "support/qtransactionguard.h"
#include "udr/ui/udrwindow.h"
#include "support/screenshot.h"
#include "support/tempdir.h"
#include "udr/ui/udrwindows.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/listpane.h"
#include "ui/lookupwindow.h"
#include "ui/mainframe.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/updateform.h"

using namespace vlk;
using namespace vlk::dict;
using namespace vlk::udr;

namespace {

using Host = test::QtProcedureHost;

// Puts the highlight of `list` on the row whose field `field` shows `text`.
bool highlight(ui::ListPane& list, FieldId field, const QString& text)
{
    // The model loads its rows in portions, so they are fetched until none are left; otherwise a
    // row further down would be reported as missing. Texts are compared without surrounding blanks
    // and the first match wins. When nothing matches, the highlight stays where it was and the
    // result is false.
    ui::BrowseModel& model = list.model();
    while (model.canFetchMore({})) model.fetchMore({});
    const int column = list.member().columnOf(field);
    for (int row = 0; row < model.rowCount(); ++row)
        if (model.text(row, column).trimmed() == text) {
            list.browse().setCurrentRow(row);
            return true;
        }
    return false;
}

// The numeric values the condition list shows, row by row.
QStringList numbersOf(ui::ListPane& conditions)
{
    // Reads the rows loaded so far and fetches no further portions, which is enough for the two or
    // three conditions the tests store. The values are the display texts from the model's data(),
    // so they show the picture applied to a number and not the number as stored.
    ui::BrowseModel& model = conditions.model();
    const int column = conditions.member().columnOf(GURSD::NUMVALUE);
    QStringList shown;
    for (int row = 0; row < model.rowCount(); ++row) shown << model.data(model.index(row, column)).toString();
    return shown;
}

}  // namespace

// Each test opens a browse, installs a handler for the form that is about to appear, and then
// calls run() with a request. The handler works the form while run() is in progress, so it has to
// be installed first; how it leaves the form decides whether run() answers Completed or Cancelled.
// Afterwards the tests compare the lists, the stored records and the messages with what was
// entered.
class DesignWindowsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::QtDataSet> set_;
    // Valid between init() and cleanup() only, as set_ is empty outside them.
    DataContext& ctx() { return *set_->ctx; }

    std::unique_ptr<ui::MaintenanceBrowse> open(const char* procedure, Host& host)
    {
        // The caller owns the browse. The result is checked with QVERIFY after every call, before
        // anything is done with it.
        return test::openUdrWindow<ui::MaintenanceBrowse>(host, procedure);
    }

    // The condition form's field of table `table` chosen, its operator and value.
    static void condition(ConditionWindow& w, const QString& table, const QString& field, int op, const QString& value,
                          bool stop)
    {
        // The order matters: the highlighted table decides which fields the second list holds, and
        // takeField() takes over the highlighted field. Operator and value come last, because a
        // change of field clears and resets them. A failing QVERIFY returns from this helper only:
        // the test is marked as failed, but its caller runs on.
        QVERIFY(highlight(*w.list(ConditionTables), WRK5::TABDESC, table));
        QVERIFY(highlight(*w.list(ConditionFields), WRK6::DESCRIPTION, field));
        w.takeField();
        // Operators are numbered from 1 and choices from 0. Operator 6 is therefore choice 5,
        // which is stored as CONDOPER 6 and shown as choice 5 again when the condition is edited.
        w.setChoice(ConditionOperator, op - 1);
        w.setText(ConditionNumber, value);
        // Choice 0 is "And", stored as BOOLOPER 1, and another condition follows. Choice 1 is
        // "Stop", stored as 3, and ends the selection's conditions.
        w.setChoice(ConditionNext, stop ? 1 : 0);
    }

    // The selection "HEAVY" of category 018 through its header form.
    static void addHeavySelection(ui::MaintenanceBrowse& browse)
    {
        // Installed ahead of run() at the end of this helper, which opens the form. The accept()
        // in the handler is what lets that run() answer Completed.
        test::driveModal<ui::UpdateForm>([](ui::UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a new Selection Criteria Header"));
            // Typed in small letters, while the tests look the record up as "HEAVY": the identity
            // has to become capitals between the typing and the stored record.
            QTest::keyClicks(form.editor(GURSH::SELIDEN), QStringLiteral("heavy"));
            // Each word of the description begins with a capital as it is typed.
            QTest::keyClicks(form.editor(GURSH::SELDESC), QStringLiteral("heavy weaners"));
            QCOMPARE(form.editor(GURSH::SELDESC)->text(), QStringLiteral("Heavy Weaners"));
            // The short code is enough: the form shows it as "018" when the saved header is opened
            // again.
            form.editor(GURSH::SELCATEG)->setText(QStringLiteral("18"));
            QVERIFY(test::screenshot(form, "selectionheader.png"));
            form.accept();
        });
        QCOMPARE(browse.run(Request::Insert), Response::Completed);
    }

private slots:
    // Runs before every test function. With a data set of its own, a test can count on number 1
    // for the first selection or layout it adds, and on finding no records of another test.
    void init() { set_ = std::make_unique<test::QtDataSet>("designwindows"); }
    void cleanup()
    {
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        // A check that fails returns from the test at once and may leave its handler installed.
        // Handlers can refer to local variables of the test that has ended, so none may survive
        // into the next one.
        ui::setModalDriver({});
        set_.reset();
    }

    void aNewUserMakesASelectionAndFindsItAsSaved()
    {
        Host host(*set_);
        auto browse = open("BrwGenUserDefSelections", host);
        QVERIFY(browse);
        QCOMPARE(browse->windowTitle(), QStringLiteral("Browse Selection Criteria Records"));

        addHeavySelection(*browse);
        // Fetches the header by its identity to learn the number the insert gave it. That number
        // then limits the condition rows read further down.
        auto header = ctx().access<GUSER08A>();
        header->clear();
        header.rec().SELIDEN = "HEAVY";
        QCOMPARE(header->fetch(GURSH::SELIDENK), 0);
        const std::uint32_t selection = header.rec().SELNUMB;
        QCOMPARE(selection, 1u);

        test::driveModal<ConditionWindow>([](ConditionWindow& w) {
            // The form gives the sequence itself: 1 in a selection without conditions, and 2 once
            // the first condition has been saved.
            QCOMPARE(w.text(ConditionSequence), QStringLiteral("1"));
            condition(w, QStringLiteral("The weighings"), QStringLiteral("Mass of the animal (kg)"), 6, QStringLiteral("40"), false);
            // A number opens its value and the six comparisons, not the substring.
            QVERIFY(!w.entry(ConditionNumber)->isReadOnly());
            QVERIFY(w.entry(ConditionText)->isReadOnly());
            // The list holds the buttons in the order of the operators, from index 0. Index 6 is
            // thus operator 7, the substring, and index 5 is operator 6, the one just chosen.
            const auto operators = w.control(ConditionOperator)->findChildren<QRadioButton*>();
            QVERIFY(!operators[6]->isEnabled());
            QVERIFY(operators[5]->isEnabled());
            QVERIFY(!w.runPressed());   // saved; "And" keeps the form open for the next
            QCOMPARE(w.text(ConditionSequence), QStringLiteral("2"));
            condition(w, QStringLiteral("Calculated Report Fields"), QStringLiteral("Age in Days"), 3,
                      QStringLiteral("30"), true);
            QVERIFY(test::screenshot(w, "conditionform.png"));
            QVERIFY(w.runPressed());
        });
        // Conditions are added to the highlighted selection, so HEAVY has to be the current row
        // before the dependent list runs its insert.
        QVERIFY(highlight(browse->mainList(), GURSH::SELIDEN, QStringLiteral("HEAVY")));
        QCOMPARE(browse->following(0).run(Request::Insert), Response::Completed);

        // Opened again: the two conditions as saved, the last one "Stop".
        ui::ListPane& conditions = browse->following(0);
        conditions.browse().refresh();
        QCOMPARE(conditions.model().rowCount(), 2);
        auto rows = ctx().access<GUSER08B>();
        rows->clear();
        rows.rec().SELNUMB = selection;
        // One key part is held fixed, the selection number. next() then walks this selection's
        // rows in the order of their sequence and ends after the last of them.
        rows->setRange(GURSD::SELSEQNUMBK, 1);
        std::vector<std::string> saved;
        while (rows->next() == 0)
            saved.push_back(std::to_string(rows.rec().SEQNUMB) + " " + std::to_string(rows.rec().CONDOPER) + " " +
                            rows.rec().NUMVALUE.toString() + " " + std::to_string(rows.rec().BOOLOPER));
        // Each text is sequence, operator, value and link. "1 6 40.0000 1" is the first condition
        // with operator 6 and the value 40 in its four stored places, with another to follow; "2 3
        // 30.0000 3" is the second, and its link 3 ends the list.
        QCOMPARE(saved, (std::vector<std::string>{"1 6 40.0000 1", "2 3 30.0000 3"}));
        // Each value as its field's own picture shows it.
        QCOMPARE(numbersOf(conditions), (QStringList{QStringLiteral("40.0"), QStringLiteral("30")}));
        conditions.browse().setCurrentRow(0);
        test::driveModal<ConditionWindow>([](ConditionWindow& w) {
            QCOMPARE(w.windowTitle(), QStringLiteral("Edit the Selection Criteria Record"));
            QCOMPARE(w.text(ConditionField), QStringLiteral("Mass of the animal (kg)"));
            // It opens on its field, in its table.
            ui::ListPane& tables = *w.list(ConditionTables);
            QCOMPARE(tables.model().text(tables.browse().currentRow(), tables.member().columnOf(WRK5::TABDESC)).trimmed(),
                     QStringLiteral("The weighings"));
            ui::ListPane& fields = *w.list(ConditionFields);
            QCOMPARE(fields.model().text(fields.browse().currentRow(), fields.member().columnOf(WRK6::DESCRIPTION)).trimmed(),
                     QStringLiteral("Mass of the animal (kg)"));
            QCOMPARE(w.choice(ConditionOperator), 5);
            // The record holds 40.0000; the form shows the single decimal of the field's picture,
            // as the list does.
            QCOMPARE(w.text(ConditionNumber), QStringLiteral("40.0"));
            w.reject();
        });
        // The handler left by reject(), so the request ends as Cancelled although every field had
        // been filled from the record.
        QCOMPARE(conditions.run(Request::Change), Response::Cancelled);
        test::driveModal<ui::UpdateForm>([](ui::UpdateForm& form) {
            QCOMPARE(form.editor(GURSH::SELCATEG)->text(), QStringLiteral("018"));
            form.reject();
        });
        QCOMPARE(browse->run(Request::Change), Response::Cancelled);
    }

    // A condition another user saved while its form was open: "Record
    // Changed" names the field the user chose and the value typed, not the
    // values the form cleared and reset as the field changed.
    void aConditionChangedMeanwhileNamesWhatWasTyped()
    {
        Host host(*set_);
        auto browse = open("BrwGenUserDefSelections", host);
        QVERIFY(browse);
        addHeavySelection(*browse);
        QVERIFY(highlight(browse->mainList(), GURSH::SELIDEN, QStringLiteral("HEAVY")));
        test::driveModal<ConditionWindow>([](ConditionWindow& w) {
            condition(w, QStringLiteral("The weighings"), QStringLiteral("Mass of the animal (kg)"), 6,
                      QStringLiteral("40"), true);
            QVERIFY(w.runPressed());
        });
        ui::ListPane& conditions = browse->following(0);
        QCOMPARE(conditions.run(Request::Insert), Response::Completed);
        conditions.browse().refresh();
        conditions.browse().setCurrentRow(0);
        // A second station on the same data files plays the other user. It has a context of its
        // own, so its update reaches the open form through the stored record only.
        test::OtherStation other(ctx().db().paths());
        QVERIFY2(other, other.error().c_str());
        test::driveModal<ConditionWindow>([&](ConditionWindow& w) {
            // The update has to happen in here, while the form is open. The form has already read
            // the value 40, so its own save will meet a record that no longer matches what it
            // read.
            auto row = other.ctx().access<GUSER08B>();
            row->clear();
            row.rec().SELNUMB = 1;
            row->setRange(GURSD::SELSEQNUMBK, 1);
            QCOMPARE(row->next(), 0);
            // 500000 units of four places are 50.0000, the value the form shows as "50.0" once its
            // save has been refused.
            row.rec().NUMVALUE = Decimal::fromUnits(500000, 4);
            QCOMPARE(row->update(), 0);
            QVERIFY(highlight(*w.list(ConditionTables), WRK5::TABDESC, QStringLiteral("Calculated Report Fields")));
            QVERIFY(highlight(*w.list(ConditionFields), WRK6::DESCRIPTION, QStringLiteral("Age in Days")));
            w.takeField();
            test::typeInto(w.entry(ConditionNumber), QStringLiteral("30"));
            // Earlier messages are dropped, so that lastMessage() below can only be one raised by
            // this save.
            set_->port.clear();
            // False means that the save was refused and the form is still open, which the checks
            // after it depend on.
            QVERIFY(!w.runPressed());
            QCOMPARE(set_->port.lastMessage().caption, std::string("Record Changed"));
            const std::string& told = set_->port.lastMessage().text;
            // The lines of the message are separated by "\r". The value is expected as it was
            // typed, "30", with no decimals added.
            QVERIFY2(told.find("What you had typed:\rField Description: Age in Days\rNumeric Field Value: 30") !=
                         std::string::npos,
                     told.c_str());
            for (const char* cleared : {"Conditional Operator:", "String Field Value:", "Date Field Value:"})
                QVERIFY2(told.find(cleared) == std::string::npos, told.c_str());
            // After the refusal the form holds the other user's value and not the 30 typed. What
            // was typed survives in the message alone.
            QCOMPARE(w.text(ConditionNumber), QStringLiteral("50.0"));
            w.reject();
        });
        QCOMPARE(conditions.run(Request::Change), Response::Cancelled);
    }

    // A condition on a flock shows its number whole, in the list and in the
    // form, as the flock field's picture does; a value its field's picture
    // cannot give back keeps its decimals.
    void aConditionsValueShowsInItsFieldsPicture()
    {
        auto field = ctx().access<GDATA00D>();
        field->clear();
        // The field's number is looked up by table and name instead of being written into the
        // test, and the description confirms that it is the flock number.
        field.rec().TABNUMB = 1;
        field.rec().FLDNAME = "HRDNUMB";
        QCOMPARE(field->fetch(GDFLD::TABNUMBFLDNAMEK), 0);
        QCOMPARE(std::string(clip(field.rec().DESCRIPTION)), std::string("Flock number of the animal"));
        const std::uint32_t flock = field.rec().FLDNUMB;
        auto header = ctx().access<GUSER08A>();
        header->clear();
        header.rec().SELNUMB = 1;
        header.rec().SELIDEN = "FLOCK";
        header.rec().SELCATEG = 1;
        header.rec().SELDESC = "Flock 1234";
        // The header and its conditions are written straight into the tables. The form thus has no
        // part in how the values are stored, and the test concerns only how they are shown.
        QCOMPARE(header->insert(), 0);
        auto rows = ctx().access<GUSER08B>();
        const struct {
            const char* value;
            std::uint8_t next;
        } values[] = {{"1234", 1}, {"54321", 1}, {"12.5", 3}};
        // The link is 1 while another condition follows and 3 on the last, as the form itself
        // stores them.
        std::uint8_t sequence = 0;
        for (const auto& v : values) {
            rows->clear();
            rows.rec().SELNUMB = 1;
            // Raised before it is used, so the three rows get the sequences 1, 2 and 3.
            rows.rec().SEQNUMB = ++sequence;
            rows.rec().FLDNUMB = flock;
            rows.rec().CONDOPER = 1;
            // Brings the number to the four places of the stored value: "1234" becomes 1234.0000
            // and "12.5" becomes 12.5000. The result of parse() is used without a check, so a
            // value added to the list above has to be a valid number.
            rows.rec().NUMVALUE = Decimal::parse(v.value)->fitted(DecimalSpec{13, 4});
            rows.rec().BOOLOPER = v.next;
            QCOMPARE(rows->insert(), 0);
        }

        Host host(*set_);
        auto browse = open("BrwGenUserDefSelections", host);
        QVERIFY(browse);
        QVERIFY(highlight(browse->mainList(), GURSH::SELIDEN, QStringLiteral("FLOCK")));
        ui::ListPane& conditions = browse->following(0);
        conditions.browse().refresh();
        // 1234.0000 and 54321.0000 lose nothing when shown whole. 12.5000 would lose its half, so
        // it appears with all four stored decimals instead.
        QCOMPARE(numbersOf(conditions),
                 (QStringList{QStringLiteral("1234"), QStringLiteral("54321"), QStringLiteral("12.5000")}));
        QVERIFY(test::screenshot(*browse, "selection-flock-conditions.png"));
        conditions.browse().setCurrentRow(0);
        test::driveModal<ConditionWindow>([](ConditionWindow& w) {
            QCOMPARE(w.text(ConditionNumber), QStringLiteral("1234"));
            w.reject();
        });
        QCOMPARE(conditions.run(Request::Change), Response::Cancelled);
    }

    void aNewUserMakesALayoutOfFiveColumnsAndFindsItAsSaved()
    {
        Host host(*set_);
        auto browse = open("BrwGenUserDefReports", host);
        QVERIFY(browse);
        test::driveModal<LayoutWindow>([](LayoutWindow& w) {
            QCOMPARE(w.windowTitle(), QStringLiteral("Add a new User Defined Report"));
            w.setText(LayoutIdentity, QStringLiteral("WGHT2024"));
            w.setText(LayoutDescription, QStringLiteral("Weights of 2024"));
            w.setText(LayoutCode, QStringLiteral("18"));
            // Called by hand once the code is set. It completes "18" to "018" and brings the
            // category's name, and the tables are picked only after it.
            w.categoryLeft();
            QCOMPARE(w.text(LayoutCode), QStringLiteral("018"));
            QCOMPARE(w.text(LayoutCodeName), QStringLiteral("Mass"));
            // The table is highlighted first because the field list follows it. include() then
            // adds the highlighted field to the work list, so the columns stand in the order of
            // the calls.
            const auto include = [&w](const char* table, const char* field) {
                QVERIFY(highlight(*w.list(LayoutTables), WRK5::TABDESC, QString::fromLatin1(table)));
                QVERIFY(highlight(*w.list(LayoutFields), WRK6::DESCRIPTION, QString::fromLatin1(field)));
                w.include();
            };
            include("The animal master table", "Identity number");
            include("The animal master table", "Animal's name");
            include("The animal master table", "Birth date");
            include("The weighings", "Date on which the animal was weighed");
            include("The weighings", "Mass of the animal (kg)");
            QCOMPARE(w.list(LayoutWork)->model().rowCount(), 5);
            QCOMPARE(w.text(LayoutWidth), QStringLiteral("110"));   // 14 + 65 + 10 + 10 + 7 and four spaces
            QVERIFY(test::screenshot(w, "layoutform.png"));
            QVERIFY(w.runPressed());
        });
        QCOMPARE(browse->run(Request::Insert), Response::Completed);
        QCOMPARE(browse->model().rowCount(), 1);

        // Its columns as stored, and the layout opened again holds them.
        ui::ListPane& columns = browse->following(0);
        QCOMPARE(columns.model().rowCount(), 5);
        // The second handler opens the saved layout by way of the edit request. Five rows in its
        // work list show that the form read the stored columns back and did not start empty.
        test::driveModal<LayoutWindow>([](LayoutWindow& w) {
            QCOMPARE(w.windowTitle(), QStringLiteral("Edit the User Defined Report"));
            QCOMPARE(w.text(LayoutIdentity), QStringLiteral("WGHT2024"));
            QCOMPARE(w.text(LayoutCode), QStringLiteral("018"));
            QCOMPARE(w.list(LayoutWork)->model().rowCount(), 5);
            w.reject();
        });
        QCOMPARE(browse->run(Request::Change), Response::Cancelled);

        // Rows count from 0, so this is the fifth column, the mass of the animal. It is the record
        // read back below with SEQNUMB 5.
        columns.browse().setCurrentRow(4);
        test::driveModal<ui::UpdateForm>([](ui::UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Edit the User Defined Report Detail Rec"));
            // With "S" chosen, the picture of the total is open for entry. The test types none,
            // yet the stored SAPICTURE equals the column's own PICTURE, so that is what the form
            // has to supply.
            form.optionButton(GUSRD::SUMAVGFLD, QStringLiteral("S"))->click();
            QVERIFY(!form.editor(GUSRD::SAPICTURE)->isReadOnly());
            // One click turns the sort on. The test enters no sort width, so the 17 found in the
            // record afterwards is the one the form supplies.
            form.checkBox(GUSRD::SORTFIELD)->click();
            QVERIFY(test::screenshot(form, "columnform.png"));
            form.accept();
        });
        QCOMPARE(columns.run(Request::Change), Response::Completed);
        auto column = ctx().access<GUSER07B>();
        column->clear();
        // Number 1 is right because this is the first layout in a data set made for this test
        // alone.
        column.rec().REPNUMB = 1;
        column.rec().SEQNUMB = 5;
        QCOMPARE(column->fetch(GUSRD::REPSEQNUMBK), 0);
        QCOMPARE(clip(column.rec().SUMAVGFLD), std::string_view("S"));
        QCOMPARE(clip(column.rec().SAPICTURE), clip(column.rec().PICTURE));
        QCOMPARE(column.rec().SORTWIDTH, 17);
        QVERIFY(test::screenshot(*browse, "layoutbrowse.png"));
    }

    // A layout wider than the landscape page: OK says how many characters it
    // prints and how many the page holds, as a warning, and keeps it.
    void okTellsOfALayoutWiderThanTheLandscapePageAndKeepsIt()
    {
        Host host(*set_);
        auto browse = open("BrwGenUserDefReports", host);
        QVERIFY(browse);
        // This driver stays installed until it is replaced by an empty one. It is handed dialogs
        // of any kind, hence the cast and the early return for one that is not the layout form.
        ui::setModalDriver([&](QDialog& dialog) {
            auto* w = dynamic_cast<LayoutWindow*>(&dialog);
            if (!w) return;
            w->setText(LayoutIdentity, QStringLiteral("WIDE"));
            w->setText(LayoutCode, QStringLiteral("1"));
            w->categoryLeft();
            for (const char* field : {"Animal's name", "Gender of the animal - Description",
                                      "Registration status - Description", "Colour of the animal - Description",
                                      "Section - Description"}) {
                QVERIFY(highlight(*w->list(LayoutTables), WRK5::TABDESC, QStringLiteral("The animal master table")));
                QVERIFY(highlight(*w->list(LayoutFields), WRK6::DESCRIPTION, QString::fromLatin1(field)));
                w->include();
            }
            QCOMPARE(w->text(LayoutWidth), QStringLiteral("341"));   // 65 + 4 x 68 and four spaces
            // True in spite of the warning: the save went through and the form closed. This and
            // the Completed below are what tell a warning from a refusal.
            QVERIFY(w->runPressed());
        });
        QCOMPARE(browse->run(Request::Insert), Response::Completed);
        ui::setModalDriver({});
        const auto told = set_->port.messages();
        QCOMPARE(told.size(), std::size_t{1});
        QCOMPARE(told[0].caption, std::string("Warning"));
        QCOMPARE(told[0].icon, Icon::Exclamation);
        QVERIFY2(told[0].text.find("341 characters") != std::string::npos
                     && told[0].text.find("holds 175") != std::string::npos,
                 told[0].text.c_str());
        QCOMPARE(browse->model().rowCount(), 1);
        // All five columns are stored, so nothing is cut off to make the layout fit the page.
        QCOMPARE(browse->following(0).model().rowCount(), 5);
    }

    // Edit on a layout another station deleted since the list showed it says
    // so and opens no form; it never ends the window as a failed read.
    void editOfALayoutAnotherStationDeletedIsTold()
    {
        auto l = ctx().access<GUSER07A>();
        l->clear();
        l.rec().REPNUMB = 1;
        l.rec().REPIDEN = "GONE";
        l.rec().REPCATEG = 1;
        l.rec().REPSORTSEQ = "A";
        QCOMPARE(l->insert(), 0);
        Host host(*set_);
        auto browse = open("BrwGenUserDefReports", host);
        QVERIFY(browse);
        browse->browse().setCurrentRow(0);
        // The row id is taken while the record still exists. The other station uses it to delete
        // exactly the record the list has highlighted, so it is checked before it is relied on.
        const std::int64_t rowid = browse->browse().currentRowid();
        QVERIFY(rowid != 0);
        test::OtherStation other(ctx().db().paths());
        QVERIFY2(other, other.error().c_str());
        {
            // The block ends the other station's access to the table before the browse tries to
            // edit the record.
            auto theirs = other.ctx().access<GUSER07A>();
            QCOMPARE(theirs->fetchRowid(rowid), 0);
            QCOMPARE(theirs->remove(), 0);
        }
        bool opened = false;
        ui::setModalDriver([&](QDialog& dialog) {
            // Any dialog that does appear is rejected, so the test ends instead of waiting on it.
            // The flag records whether one of them was the layout form and keeps that even if
            // another dialog follows.
            opened = opened || dynamic_cast<LayoutWindow*>(&dialog) != nullptr;
            dialog.reject();
        });
        // Cleared here so that the count of one below covers the edit alone.
        set_->port.clear();
        QCOMPARE(browse->run(Request::Change), Response::Cancelled);
        ui::setModalDriver({});
        QVERIFY(!opened);
        QCOMPARE(set_->port.messages().size(), std::size_t{1});
        QVERIFY2(set_->port.lastMessage().text.find(std::string(RecordDeletedText)) != std::string::npos,
                 set_->port.lastMessage().text.c_str());
        // The test calls no refresh(): the edit that found the record gone also has to take its
        // row out of the list.
        QCOMPARE(browse->model().rowCount(), 0);
    }

    // At 1366x768 the layout form opens, and grows as fields are included,
    // as wide as its work list's columns need: none hides behind a sideways
    // scroll bar while the screen has room for it.
    void theLayoutFormIsAsWideAsItsWorkListNeeds()
    {
        Host host(*set_);
        auto browse = open("BrwGenUserDefReports", host);
        QVERIFY(browse);
        // A scroll bar whose maximum is 0 has nothing to scroll to, so all the columns fit the
        // view. Pending events are handled first, and the check is repeated for a while, because a
        // change of window size takes effect only as its events arrive.
        const auto showsEveryColumn = [](LayoutWindow& w) {
            QCoreApplication::processEvents();
            const QTableView* work = w.list(LayoutWork)->browse().table();
            // A window manager answers the window's growth with an event of its own.
            QTRY_VERIFY2(work->horizontalScrollBar()->maximum() == 0,
                     qPrintable(QStringLiteral("%1 of %2 shown").arg(work->viewport()->width())
                                    .arg(work->horizontalHeader()->length())));
            // Growing past the edge of the screen would satisfy the scroll bar check and still
            // hide columns. frameGeometry() counts the window's borders as well.
            QVERIFY(w.screen()->availableGeometry().contains(w.frameGeometry()));
        };
        const auto include = [](LayoutWindow& w, const char* table, const char* field) {
            QVERIFY(highlight(*w.list(LayoutTables), WRK5::TABDESC, QString::fromLatin1(table)));
            QVERIFY(highlight(*w.list(LayoutFields), WRK6::DESCRIPTION, QString::fromLatin1(field)));
            w.include();
        };
        test::driveModal<LayoutWindow>([&](LayoutWindow& w) {
            // The size is checked because the whole test rests on it: on a larger screen the
            // columns could fit without showing that the form uses the room well.
            QCOMPARE(w.screen()->availableGeometry().size(), QSize(1366, 768));
            w.setText(LayoutIdentity, QStringLiteral("LAMB2024"));
            w.setText(LayoutCode, QStringLiteral("15"));
            w.categoryLeft();
            include(w, "One record per lambing of a dam", "Flock operator who weighed the dam - Operator Name");
            include(w, "The animal master table", "Animal's name");
            showsEveryColumn(w);
            QVERIFY(w.runPressed());
        });
        QCOMPARE(browse->run(Request::Insert), Response::Completed);
        // The first form grew while fields were included. This one opens with both columns already
        // in its work list, so it has to find the same width on opening.
        test::driveModal<LayoutWindow>([&](LayoutWindow& w) {
            QCOMPARE(w.list(LayoutWork)->model().rowCount(), 2);
            showsEveryColumn(w);
            QVERIFY(test::screenshot(w, "layoutform-wide.png"));
            w.reject();
        });
        QCOMPARE(browse->run(Request::Change), Response::Cancelled);
    }

    // At 1366x768 the field list shows each field's description whole, the
    // longest of a reproduction event's fields among them, with no sideways
    // scroll bar.
    void theFieldListShowsEveryFieldsDescriptionWhole()
    {
        Host host(*set_);
        auto browse = open("BrwGenUserDefReports", host);
        QVERIFY(browse);
        test::driveModal<LayoutWindow>([](LayoutWindow& w) {
            QCOMPARE(w.screen()->availableGeometry().size(), QSize(1366, 768));
            // No identity is entered, since this form is rejected in the end and never saved.
            w.setText(LayoutCode, QStringLiteral("16"));
            w.categoryLeft();
            ui::ListPane& tables = *w.list(LayoutTables);
            ui::ListPane& fields = *w.list(LayoutFields);
            for (const char* table : {"The reproduction events of a ewe, one record per heat", "The animal master table"}) {
                QVERIFY(highlight(tables, WRK5::TABDESC, QString::fromLatin1(table)));
                // Called directly after the highlight moves, so that the field list belongs to the
                // new table before its rows are loaded and measured.
                w.tableMoved();
                // Loaded to the end, as the loop over the descriptions would otherwise pass over
                // the rows not yet fetched.
                ui::BrowseModel& model = fields.model();
                while (model.canFetchMore({})) model.fetchMore({});
                // Guards against a hollow success: on an empty list the loop below would have
                // nothing to compare.
                QVERIFY(model.rowCount() > 20);
                fields.browse().setCurrentRow(model.rowCount() - 1);
                QCoreApplication::processEvents();
                const QTableView* list = fields.browse().table();
                QTRY_VERIFY2(list->horizontalScrollBar()->maximum() == 0,
                             qPrintable(QStringLiteral("%1: %2 of %3 shown").arg(QString::fromLatin1(table))
                                            .arg(list->viewport()->width()).arg(list->horizontalHeader()->length())));
                const int column = fields.member().columnOf(WRK6::DESCRIPTION);
                for (int row = 0; row < model.rowCount(); ++row) {
                    const QString text = model.text(row, column).trimmed();
                    // The scroll bar alone does not prove this. A table view shortens a text that
                    // is too long for its column and shows no scroll bar for it, so each
                    // description is measured in the list's own font against the column's width.
                    QVERIFY2(list->fontMetrics().horizontalAdvance(text) <= list->columnWidth(column), qPrintable(text));
                }
                QVERIFY(w.screen()->availableGeometry().contains(w.frameGeometry()));
            }
            QVERIFY(test::screenshot(w, "layoutform-fields.png"));
            w.reject();
        });
        QCOMPARE(browse->run(Request::Insert), Response::Cancelled);
    }

    // At 1366x768 the layout form shows every table a category prints and
    // gives the rest of its height to the field list; typing a field's first
    // words finds it, a lambing's operators among them.
    void theFieldListTakesTheHeightAndFindsAFieldByItsFirstWords()
    {
        Host host(*set_);
        auto browse = open("BrwGenUserDefReports", host);
        QVERIFY(browse);
        test::driveModal<LayoutWindow>([](LayoutWindow& w) {
            // Opened as high as the screen's room, then placed as a 1366x768 screen lets it be.
            QVERIFY(w.frameGeometry().height() >= w.screen()->availableGeometry().height() - 40);
            // The opening height is checked before this; from here on the size is fixed, so that
            // the row counts below do not depend on what the form chose for itself.
            w.resize(1366, 738);
            QCoreApplication::processEvents();
            w.setText(LayoutCode, QStringLiteral("1"));
            w.categoryLeft();
            // The division drops the remainder, so a row shown only in part does not count: a view
            // 250 high with rows of 24 gives 10. It takes every row to have the header's default
            // height.
            const auto rowsShown = [](ui::ListPane& list) {
                QTableView* view = list.browse().table();
                return view->viewport()->height() / view->verticalHeader()->defaultSectionSize();
            };
            ui::ListPane& tables = *w.list(LayoutTables);
            ui::ListPane& fields = *w.list(LayoutFields);
            // Seven is also the number of tables the table flag test expects for printing in
            // category 001.
            QCOMPARE(tables.model().rowCount(), 7);
            QVERIFY(rowsShown(tables) >= 7);
            QCOMPARE(tables.browse().table()->verticalScrollBar()->maximum(), 0);
            QVERIFY(highlight(tables, WRK5::TABDESC, QStringLiteral("The animal master table")));
            QVERIFY(fields.model().rowCount() > 60);
            QVERIFY2(rowsShown(fields) >= 12, qPrintable(QString::number(rowsShown(fields))));
            QVERIFY(rowsShown(fields) > rowsShown(tables));

            // Reads the current row anew at each call, so one helper serves both searches below,
            // even though the field list has changed tables in between.
            const auto current = [&fields] {
                return fields.model().text(fields.browse().currentRow(), fields.member().columnOf(WRK6::DESCRIPTION)).trimmed();
            };
            // The focus is given to the list first, as a user would do before typing. The small
            // letters "bir" have to find "Birth date", so the search cannot depend on capitals.
            fields.browse().table()->setFocus();
            QTest::keyClicks(fields.browse().table(), QStringLiteral("bir"));
            QCOMPARE(current(), QStringLiteral("Birth date"));
            QVERIFY(test::screenshot(w, "layoutfields.png"));

            w.setText(LayoutCode, QStringLiteral("15"));
            w.categoryLeft();
            QVERIFY(highlight(tables, WRK5::TABDESC, QStringLiteral("One record per lambing of a dam")));
            fields.browse().table()->setFocus();
            // A long beginning, with blanks and a hyphen in it, has to be gathered as one search
            // text. Were the search begun anew at some key, another row would be likely to end up
            // highlighted.
            QTest::keyClicks(fields.browse().table(), QStringLiteral("Flock operator who weighed the dam - Operator N"));
            QCOMPARE(current(), QStringLiteral("Flock operator who weighed the dam - Operator Name"));
            // Shows that the row found by typing is truly the current one: the include takes it
            // with no further highlighting.
            w.include();
            QCOMPARE(w.list(LayoutWork)->model().rowCount(), 1);
            w.reject();
        });
        QCOMPARE(browse->run(Request::Insert), Response::Cancelled);
    }

    // OK pressed straight from a category code the system does not know
    // opens its look-up once: left unchosen, the layout is not stored and
    // the form waits in the code with no second look-up on the same press.
    void okAsksOnceForAnUnknownCategory()
    {
        Host host(*set_);
        auto browse = open("BrwGenUserDefReports", host);
        QVERIFY(browse);
        int lookups = 0;
        // Set to -1, which no count can be. If the layout form never opened, this would stay -1
        // and stayed would stay false, and the checks at the end would fail.
        int lookupsAtOk = -1;
        bool stayed = false;
        ui::setModalDriver([&](QDialog& dialog) {
            // Entered from within the click on OK below, while the branch for the layout form is
            // still running. That is why the count is taken straight after the click.
            if (dynamic_cast<ui::LookupWindow*>(&dialog)) {
                ++lookups;
                return;   // left unchosen
            }
            auto* w = dynamic_cast<LayoutWindow*>(&dialog);
            if (!w) return;
            w->setText(LayoutIdentity, QStringLiteral("NOCAT"));
            // Typed as keys, with no call of categoryLeft(): the code is still unchecked when OK
            // is pressed, and that press is what has to bring up the look-up.
            test::typeKeys(w->entry(LayoutCode), QStringLiteral("99"));
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("OKBTN")), Qt::LeftButton);
            lookupsAtOk = lookups;
            stayed = w->isVisible();
            // focusWidget() names the widget that holds the focus inside this window, so the check
            // does not need the window to be the active one.
            QCOMPARE(w->focusWidget(), static_cast<QWidget*>(w->entry(LayoutCode)));
            w->reject();
        });
        QCOMPARE(browse->run(Request::Insert), Response::Cancelled);
        QCOMPARE(lookupsAtOk, 1);
        QVERIFY(stayed);
        // Neither the press on OK nor the rejection after it has stored a layout.
        QCOMPARE(ctx().access<GUSER07A>()->recordCount(), 0);
    }

    // In the frame, a new layout of long field names: the browse's column
    // list shows them and every column after them, the window widening for
    // them while the frame has room, no column behind a sideways scroll bar.
    void theColumnListWidensTheBrowseForANewLayoutsLongFieldNames()
    {
        struct FrameHost : test::QtProcedureHost {
            using QtProcedureHost::QtProcedureHost;
            // Has to be set before a window is opened through this host, as windowSettingsFile()
            // reads through it.
            ui::MainFrame* frame = nullptr;
            std::filesystem::path windowSettingsFile() const override { return frame->windowSettingsFile(); }
            QWidget* hostWidget() override { return frame; }
        };
        test::TempDir dir("designwindows");
        ui::MainFrame frame;
        // The settings go to a file in a temporary directory, so window sizes kept from elsewhere
        // play no part in the widths measured here.
        frame.setWindowSettingsFile(dir.path() / "TWB_VLK_001.INI");
        frame.resize(1366, 738);
        frame.show();
        // Widths mean little before a window is on the screen, so the test waits until the frame
        // is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        FrameHost host(*set_);
        host.frame = &frame;
        using Field = std::pair<const char*, const char*>;
        // Gives back a handler for the layout form. The handler copies the list of fields, since
        // it runs after this call has returned; the texts behind the pointers are literals and
        // remain valid.
        const auto layout = [](const char* identity, const char* code, std::vector<Field> fields) {
            return [=](LayoutWindow& w) {
                w.setText(LayoutIdentity, QString::fromLatin1(identity));
                w.setText(LayoutCode, QString::fromLatin1(code));
                w.categoryLeft();
                for (const auto& [table, field] : fields) {
                    QVERIFY(highlight(*w.list(LayoutTables), WRK5::TABDESC, QString::fromLatin1(table)));
                    QVERIFY(highlight(*w.list(LayoutFields), WRK6::DESCRIPTION, QString::fromLatin1(field)));
                    w.include();
                }
                QVERIFY(w.runPressed());
            };
        };
        auto owned = open("BrwGenUserDefReports", host);
        QVERIFY(owned);
        // The plain pointer is kept before release() hands the browse over to the frame. After
        // that owned is empty, and the test reaches the browse through this pointer.
        auto* browse = owned.get();
        QMdiSubWindow* child = frame.openChild(owned.release(), QStringLiteral("BrwGenUserDefReports"));
        QCoreApplication::processEvents();
        // A layout of two columns comes first, so that the browse already has a settled width when
        // the long one is added.
        test::driveModal<LayoutWindow>(
            layout("EWES", "1", {{"The animal master table", "Flock number of the animal"},
                                 {"The animal master table", "Identity number"}}));
        QCOMPARE(browse->run(Request::Insert), Response::Completed);
        QCoreApplication::processEvents();
        // Kept for the failure text, which sets it beside the width after the long layout.
        const int before = child->width();
        const char* master = "The animal master table";
        const char* weighings = "The weighings";
        test::driveModal<LayoutWindow>(layout("WEIGHINGS", "18",
                                              {{master, "Identity number"}, {master, "Animal's name"},
                                               {master, "Birth date"}, {weighings, "Date on which the animal was weighed"},
                                               {weighings, "Mass of the animal (kg)"},
                                               {weighings, "Average daily gain since the previous weighing (g/day)"},
                                               {weighings, "Weigh Type/Category"},
                                               {weighings, "Flock operator who weighed - Operator Name"},
                                               {"Calculated Report Fields", "Age in Days"}}));
        QCOMPARE(browse->run(Request::Insert), Response::Completed);
        ui::ListPane& columns = browse->following(0);
        // The column list may follow the newly added layout only after run() has returned, so its
        // nine rows are waited for before its width is judged.
        QTRY_COMPARE(columns.model().rowCount(), 9);
        const QTableView* table = columns.browse().table();
        QTRY_VERIFY2(table->horizontalScrollBar()->maximum() == 0,
                     qPrintable(QStringLiteral("%1 of %2 shown in a window %3 wide, %4 before")
                                    .arg(table->viewport()->width()).arg(table->horizontalHeader()->length())
                                    .arg(child->width()).arg(before)));
    }
};

// A class with Q_OBJECT in a .cpp needs its generated moc file included after the declaration, as
// the line below does; without it the program would not link.
VLK_QTEST_MAIN(DesignWindowsTest)
#include "designwindows_test.moc"
