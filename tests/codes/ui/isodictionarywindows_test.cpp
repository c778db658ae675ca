// The ISO data dictionary browse on a real data set, opened from the
// procedure registry as the System menu opens it: the dictionaries, the
// lists that follow the highlighted one, their forms, the item form with its
// lookups, and the export.
#include <QCheckBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

#include <memory>

#include "codes/isoexport.h"
#include "codes/ui/codesprocedures.h"
#include "codes/ui/isodictionarywindows.h"
#include "dictionary/generated/GDATA06A.h"
#include "dictionary/generated/GDATA07A.h"
#include "dictionary/generated/GDATA07B.h"
#include "dictionary/generated/GDATA07C.h"
#include "dictionary/generated/GDATA07D.h"
#include "dictionary/generated/GDATA07F.h"
#include "dictionary/globals.h"
#include "runtime/fixedstring.h"
#include "support/exportfolder.h"
#include "support/modaldriver.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "support/qtransactionguard.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/listpane.h"
#include "ui/lookupwindow.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/updateform.h"

using namespace vlk;
using namespace vlk::codes;
using namespace vlk::dict;
using namespace vlk::ui;

namespace {

// The texts the program shows, word for word.
const std::string kItemNumberNotNumeric = "The DDI Number must be Numeric";
const std::string kNotYetAvailableTip = "Not yet available in this version of Velkora.";

// The text is compared whole, mnemonic ampersand included, so a caller passes "C&opy" for the
// button shown as Copy. Nested children are searched too, and null comes back when no text
// matches, so the callers check the result first.
QPushButton* buttonNamed(QWidget& window, const QString& text)
{
    for (auto* button : window.findChildren<QPushButton*>())
        if (button->text() == text) return button;
    return nullptr;
}

// Does nothing unless VLK_SCREENSHOTS names a folder, so an ordinary run writes no pictures.
// Showing the widget and letting the pending events run comes before the grab, so that the picture
// has the layout and the texts just set.
void saveShot(QWidget& w, const char* name)
{
    const char* folder = std::getenv("VLK_SCREENSHOTS");
    if (!folder || !*folder) return;
    w.show();
    QCoreApplication::processEvents();
    w.grab().save(QString::fromUtf8(folder) + QLatin1Char('/') + QString::fromUtf8(name));
}

}  // namespace

// Runs the windows against a data set that init() builds anew for each test. A form or lookup
// blocks the call that opens it, so a test installs its modal driver first, then runs the request,
// and the driver fills in and closes the dialog from inside that call. What the driver learns goes
// into captured locals that the test checks once the request has returned.
class IsoDictionaryWindowsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::QtDataSet> set_;
    DataContext& ctx() { return *set_->ctx; }
    // Stands in for the user: a test queues its answer to a question before the action that asks
    // it, and reads the messages shown afterwards.
    ScriptedUserPort& port() { return set_->port; }

    std::unique_ptr<MaintenanceBrowse> open()
    {
        // The factory comes out of this local registry, so the window has to be made before the
        // function returns. The registry is separate from ProcedureRegistry::instance(), which
        // exportAndCopyButtons asks about the copy window.
        ProcedureRegistry registry;
        codes::registerIsoDictionaryProcedures(registry);
        const auto* factory = registry.window(QStringLiteral("BrwISODataDictionary"));
        if (!factory) return nullptr;
        test::QtProcedureHost host(*set_);
        // A window of another type gives null here, as an unregistered name does above, so a test
        // verifies the result before it uses it.
        return std::unique_ptr<MaintenanceBrowse>(dynamic_cast<MaintenanceBrowse*>((*factory)(host, {})));
    }
    // The lists that follow the highlighted dictionary, in the window's order.
    enum List { Senders, Items, TableGroups, Units, FieldTypes, UserTables };
    // The enumerator is used as the index, Senders 0 to UserTables 5, so the enum has to keep the
    // order in which the window declares its lists. A list put in between would shift those after
    // it.
    static ListPane& list(MaintenanceBrowse& browse, List which) { return browse.following(which); }
    // Adds a dictionary through the header form.
    void addDictionary(MaintenanceBrowse& browse, const QString& code, const QString& description)
    {
        // The driver is installed before the request because run() returns after the form has
        // closed. A check that fails in the lambda leaves the lambda, not the test. The version is
        // fixed at 1, which the export test relies on for its file name.
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a Data Dictionary Header record"));
            form.editor(GDDIC::DICTCODE)->setText(code);
            form.editor(GDDIC::DICTVER)->setText(QStringLiteral("1"));
            form.editor(GDDIC::DICTDESC)->setText(description);
            form.okButton()->click();
        });
        QCOMPARE(browse.run(Request::Insert), Response::Completed);
    }
    // Looks through the whole table, not one dictionary, and takes the first match, so a test
    // gives its units different codes. The comparison is exact as to case. 0 means no such unit,
    // in line with the stored links, where 0 stands for none.
    std::uint16_t unitNumber(const char* code)
    {
        auto u = ctx().access<GDATA07D>();
        u->clear();
        u->setPhysicalOrder();
        while (u->next() == 0)
            if (clip(u.rec().UNITCODE) == code) return u.rec().DDUDNUMB;
        return 0;
    }
    // Stores a row without going through a form and returns the result of insert(), 0 when it
    // worked. The callers give the record as a braced list in field order: {1, 3, "kg", "x/1000"}
    // is unit 3 of dictionary 1.
    template <typename Table>
    int addRow(typename Table::Record record)
    {
        auto t = ctx().access<Table>();
        t->clear();
        t.rec() = std::move(record);
        return t->insert();
    }
    // The stored item of `dictionary` with that item number; 0 when there is none.
    std::int64_t itemRowid(std::uint32_t dictionary, const char* number)
    {
        // Both key fields are filled before the fetch, the number in its stored form with the
        // zeros: item 1 is asked for as "00000001". The row id is what runItemForm needs for a
        // change.
        auto items = ctx().access<GDATA07B>();
        items->clear();
        items.rec().DICTNUMB = dictionary;
        items.rec().DDINUMB = number;
        return items->fetch(GDITM::DICTDDINUMBK) == 0 ? items->currentRowid() : 0;
    }
    // Finds the item by its stored eight digits in whatever dictionary holds it, so it suits tests
    // whose numbers are not repeated. The record comes back as a copy: after a change a test calls
    // this again to see the new values.
    std::optional<GDITM::Record> item(const char* number)
    {
        auto i = ctx().access<GDATA07B>();
        i->clear();
        i->setPhysicalOrder();
        while (i->next() == 0)
            if (clip(i.rec().DDINUMB) == number) return i.rec();
        return std::nullopt;
    }

private slots:
    // Qt Test calls this before each test function and cleanup() after it, also when the test has
    // failed, so no record passes from one test to the next.
    void init() { set_ = std::make_unique<test::QtDataSet>("isodict"); }
    void cleanup()
    {
        // A test that stopped at a failed check may leave its driver installed, and that driver
        // refers to locals which are gone by now. Clearing it keeps it from being called for a
        // later dialog.
        setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        set_.reset();
    }

    // The dictionaries' lists follow the highlighted one: a unit added to the
    // second dictionary is listed under it only, and numbered across both.
    void dictionariesAndTheirSupportingTables()
    {
        auto browse = open();
        QVERIFY(browse);
        QCOMPARE(browse->windowTitle(), QStringLiteral("Browse ISO Data Dictionary Records"));
        QCOMPARE(browse->followingCount(), std::size_t{6});
        // The senders are in name order within the dictionary, located on its number.
        const BrowseOrder& senders = browse->member().following[Senders].member.orders.front();
        QCOMPARE(senders.locatorField, GDSEN::DICTNUMB.index);
        QCOMPARE(senders.thenBy, std::vector<int>{GDSEN::SENDNAME.index});
        QTabWidget* tabs = browse->listTabs();
        QVERIFY(tabs);
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->tabText(0), QStringLiteral("Main DD Tables"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Supporting DD Tables"));
        ListPane* units = &list(*browse, Units);
        // No dictionary yet: no form opens.
        bool opened = false;
        // Whatever dialog comes is noted and rejected, so a form that opened by mistake would show
        // up as a failed check instead of holding up the run.
        setModalDriver([&](QDialog& dialog) {
            opened = true;
            dialog.reject();
        });
        QCOMPARE(units->run(Request::Insert), Response::Cancelled);
        QVERIFY(!opened);
        setModalDriver({});
        addDictionary(*browse, QStringLiteral("ABC"), QStringLiteral("First"));
        QVERIFY(units->insertButton()->isEnabled());
        QVERIFY(!units->editButton()->isEnabled());

        // The unit form stays open for the next unit until Cancel.
        int added = 0;
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a DD Unit Definition record"));
            // The dictionary above the unit's fields: its code and its description, never its number.
            QCOMPARE(form.editor(QStringLiteral("Dictionary Code .:"))->text(), QStringLiteral("ABC"));
            QCOMPARE(form.editor(QStringLiteral("Dictionary Description .:"))->text(), QStringLiteral("First"));
            QVERIFY(form.editor(QStringLiteral("Dictionary Code .:"))->isReadOnly());
            QVERIFY(!form.editor(QStringLiteral("Dictionary .:")));
            saveShot(form, "isodictionary-unitform.png");
            for (const char* code : {"kg", "g"}) {
                form.editor(GDUNT::UNITCODE)->setText(QString::fromUtf8(code));
                form.editor(GDUNT::UNITFORM)->setText(QStringLiteral("x"));
                form.okButton()->click();
                // Counts the times the form is still open after OK, 2 for the two codes. A refused
                // unit would leave it open as well, so the row count of 2 below is what proves
                // that both were stored.
                added += form.isVisible() ? 1 : 0;
            }
            form.cancelButton()->click();
        });
        // Ending with Cancel still gives Completed, because units were added before it; the
        // request without a dictionary above gave Cancelled.
        QCOMPARE(units->run(Request::Insert), Response::Completed);
        QCOMPARE(added, 2);
        QCOMPARE(units->model().rowCount(), 2);
        QVERIFY(units->editButton()->isEnabled());

        // A code of the whole ten characters shows whole above the form.
        addDictionary(*browse, QStringLiteral("XYZ4567890"), QStringLiteral("Second"));
        QCOMPARE(units->model().rowCount(), 0);
        QVERIFY(!units->deleteButton()->isEnabled());
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.editor(QStringLiteral("Dictionary Code .:"))->text(), QStringLiteral("XYZ4567890"));
            form.editor(GDUNT::UNITCODE)->setText(QStringLiteral("lb"));
            form.okButton()->click();
            form.cancelButton()->click();
        });
        QCOMPARE(units->run(Request::Insert), Response::Completed);
        // kg and g were stored first, so lb is the third unit of the table. Numbering that began
        // again in each dictionary would have given it 1.
        QCOMPARE(unitNumber("lb"), 3);

        // A dictionary that has records is kept; the user table code takes its zeros.
        browse->browse().setCurrentRow(0);
        QCOMPARE(units->model().rowCount(), 2);
        // The question is answered Yes, so it is the dictionary's units and not the user that stop
        // the delete. Both dictionaries are still counted afterwards.
        port().answer(Button::Yes);
        QCOMPARE(browse->run(Request::Delete), Response::Cancelled);
        QCOMPARE(ctx().access<GDATA07A>()->recordCount(), 2);
        ListPane* userTables = &list(*browse, UserTables);
        // Starts at -1 so that the check for 0 below also fails when the driver has not run.
        int addedWithLetters = -1;
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            // The code takes digits only.
            form.editor(GDUSR::UTCODE)->setText(QStringLiteral("A7"));
            form.editor(GDUSR::UTDESC)->setText(QStringLiteral("Colours"));
            form.okButton()->click();
            addedWithLetters = form.added();
            QCOMPARE(form.focusWidget(), static_cast<QWidget*>(form.editor(GDUSR::UTCODE)));
            form.editor(GDUSR::UTCODE)->setText(QStringLiteral("7"));
            form.okButton()->click();
            form.cancelButton()->click();
        });
        QCOMPARE(userTables->run(Request::Insert), Response::Completed);
        QCOMPARE(addedWithLetters, 0);
        QCOMPARE(userTables->model().rowCount(), 1);
        QCOMPARE(std::get<std::string>(userTables->model().value(0, GDUSR::UTCODE)), std::string("000007"));
        tabs->setCurrentIndex(1);
        saveShot(*browse, "isodictionary-supporting.png");
    }

    // The item form: the number takes its zeros or is refused, the unit is
    // found in this dictionary or chosen in its lookup, the next item starts
    // with the last one's read-only flag and texts; a change and a delete.
    void itemsAreInsertedChangedAndDeleted()
    {
        auto browse = open();
        QVERIFY(browse);
        addDictionary(*browse, QStringLiteral("ABC"), QStringLiteral("First"));
        ListPane* units = &list(*browse, Units);
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            form.editor(GDUNT::UNITCODE)->setText(QStringLiteral("kg"));
            form.editor(GDUNT::UNITFORM)->setText(QStringLiteral("x/1000"));
            form.okButton()->click();
            form.cancelButton()->click();
        });
        QCOMPARE(units->run(Request::Insert), Response::Completed);
        const std::uint16_t kg = unitNumber("kg");

        ListPane* items = &list(*browse, Items);
        bool refused = false, keptTexts = false, lookupOpened = false;
        // Called for two kinds of dialog. An unknown unit makes the item form open its lookup from
        // inside acceptAll(), so this runs a second time, nested in the first call, and the type
        // decides the branch. The lookup has to be closed there, or the first call would not get
        // on.
        setModalDriver([&](QDialog& dialog) {
            if (auto* lookup = dynamic_cast<LookupWindow*>(&dialog)) {
                // The unit that is not there: this dictionary's units, cancelled.
                lookupOpened = lookup->windowTitle() == QStringLiteral("Select DD Unit Definition record");
                lookup->reject();
                return;
            }
            auto* form = dynamic_cast<UpdateForm*>(&dialog);
            if (!form) return;
            QCOMPARE(form->windowTitle(), QStringLiteral("Add a DD Item/Element record"));
            QCOMPARE(form->editor(QStringLiteral("Dictionary Code .:"))->text(), QStringLiteral("ABC"));
            QCOMPARE(form->editor(QStringLiteral("Dictionary Description .:"))->text(), QStringLiteral("First"));
            QLineEdit* unit = form->editor(GDITM::DDUDNUMB);
            form->editor(GDITM::DDINUMB)->setText(QStringLiteral("12x"));
            form->okButton()->click();
            refused = form->isVisible() && port().lastMessage().text == kItemNumberNotNumeric;
            form->editor(GDITM::DDINUMB)->setText(QStringLiteral("123"));
            form->editor(GDITM::DDIDESC)->setText(QStringLiteral("Birth weight"));
            form->editor(GDITM::DDIMIN)->setText(QStringLiteral("-40"));
            // KG is matched to the stored kg without regard to case, and the field then shows the
            // stored spelling, which keptTexts checks below.
            unit->setText(QStringLiteral("KG"));
            form->checkBox(GDITM::DDIRO)->setChecked(true);
            saveShot(*form, "isodictionary-itemform.png");
            form->okButton()->click();
            QVERIFY(form->isVisible());
            // After OK the form is ready for the next item. The flag and the unit with its
            // description are carried over, while the number is emptied so that it has to be typed
            // anew.
            keptTexts = form->checkBox(GDITM::DDIRO)->isChecked() && unit->text() == QStringLiteral("kg") &&
                        form->description(GDITM::DDUDNUMB)->text() == QStringLiteral("x/1000") &&
                        form->editor(GDITM::DDINUMB)->text().isEmpty();
            // The history key brings back the last item's description.
            QTest::keyClick(form->editor(GDITM::DDIDESC), Qt::Key_Apostrophe, Qt::ControlModifier);
            QCOMPARE(form->editor(GDITM::DDIDESC)->text(), QStringLiteral("Birth weight"));
            // A length the field cannot hold is refused with its warning.
            form->editor(GDITM::DDINUMB)->setText(QStringLiteral("7"));
            // The highest value the field takes is 65535, so 70000 does not fit. acceptAll() runs
            // the field checks without storing the item.
            form->editor(GDITM::DDILEN)->setText(QStringLiteral("70000"));
            QVERIFY(!form->acceptAll());
            QCOMPARE(port().lastMessage().text,
                     std::string("DD Item Length takes a whole number from 0 to 65535, not \"70000\""));
            // The refused length has to go first, otherwise the next refusal would not show
            // anything about the unit.
            form->editor(GDITM::DDILEN)->setText(QStringLiteral("0"));
            // A unit this dictionary does not have opens the lookup; Cancel leaves no unit.
            unit->setText(QStringLiteral("lb"));
            QVERIFY(!form->acceptAll());
            QVERIFY(unit->text().isEmpty());
            QVERIFY(form->description(GDITM::DDUDNUMB)->text().isEmpty());
            // The tick was carried over from item 123, so it is taken off here to give the list
            // one read-only item and one that is not.
            form->checkBox(GDITM::DDIRO)->setChecked(false);
            form->okButton()->click();
            form->cancelButton()->click();
        });
        QCOMPARE(items->run(Request::Insert), Response::Completed);
        QVERIFY(refused);
        QVERIFY(keptTexts);
        QVERIFY(lookupOpened);
        const auto first = item("00000123");
        QVERIFY(first);
        QCOMPARE(first->DDUDNUMB, kg);
        QCOMPARE(first->DDIMIN, -40);
        QCOMPARE(first->DDIRO, std::uint8_t{1});
        const auto second = item("00000007");
        QVERIFY(second);
        QCOMPARE(second->DDUDNUMB, std::uint16_t{0});
        QCOMPARE(items->model().rowCount(), 2);
        // The read-only item shows the tick, the other none.
        const int readOnlyColumn = items->member().columnOf(GDITM::DDIRO);
        for (int row = 0; row < 2; ++row) {
            // The model hands the flag out as a 64-bit integer, hence the type asked for.
            // Comparing the icon with it covers both cases, since one of the two rows is
            // read-only.
            const bool readOnly = std::get<std::int64_t>(items->model().value(row, GDITM::DDIRO)) != 0;
            const QVariant icon = items->model().data(items->model().index(row, readOnlyColumn), Qt::DecorationRole);
            QCOMPARE(icon.isValid() && !icon.value<QIcon>().isNull(), readOnly);
        }
        // Insert on the item list opens the item form for the dictionary.
        bool itemFormOpened = false;
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            itemFormOpened = form.windowTitle() == QStringLiteral("Add a DD Item/Element record");
            form.cancelButton()->click();
        });
        QTest::keyClick(items->browse().table(), Qt::Key_Insert);
        QVERIFY(itemFormOpened);

        // The unit in use is kept; the item is changed, then deleted, and the unit with it.
        port().answer(Button::Yes);
        QCOMPARE(units->run(Request::Delete), Response::Cancelled);
        QCOMPARE(unitNumber("kg"), kg);
        // Items are listed by number: 00000007 is row 0 and 00000123, the one to edit, is row 1.
        items->browse().setCurrentRow(1);
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Edit the DD Item/Element record"));
            QCOMPARE(form.editor(GDITM::DDUDNUMB)->text(), QStringLiteral("kg"));
            QCOMPARE(form.description(GDITM::DDUDNUMB)->text(), QStringLiteral("x/1000"));
            form.editor(GDITM::DDIDESC)->setText(QStringLiteral("Weight at birth"));
            form.okButton()->click();
        });
        saveShot(*browse, "isodictionary-items.png");
        QCOMPARE(items->run(Request::Change), Response::Completed);
        QCOMPARE(std::string(clip(item("00000123")->DDIDESC)), std::string("Weight at birth"));
        port().answer(Button::Yes);
        QCOMPARE(items->run(Request::Delete), Response::Completed);
        QVERIFY(!item("00000123"));
        // Item 7 has no unit, so with item 123 gone nothing refers to kg, and the delete that was
        // refused before goes through.
        port().answer(Button::Yes);
        QCOMPARE(units->run(Request::Delete), Response::Completed);
        QCOMPARE(unitNumber("kg"), std::uint16_t{0});
    }

    // The links are typed as this dictionary's codes and stored as the
    // records' numbers: a user table typed 7 is 000007 and 0 is none, a group
    // only the other dictionary has opens the lookup on this one's groups, a
    // fresh item keeps the unit, and a unit cleared on a change is gone.
    void linksAreTypedAsCodesAndStoredAsNumbers()
    {
        // The records are stored directly with numbers chosen here, so the links can be checked
        // against exact values: group 6, unit 3 and user table 9 belong to dictionary 1, group 5
        // to dictionary 2. No two of these four numbers are alike, so a link stored in the wrong
        // field would be seen.
        for (const auto& [number, code] : {std::pair{1u, "ABC"}, std::pair{2u, "XYZ"}}) {
            auto d = ctx().access<GDATA07A>();
            d->clear();
            d.rec().DICTNUMB = number;
            d.rec().DICTCODE = code;
            d.rec().DICTVER = "1";
            QCOMPARE(d->insert(), 0);
        }
        QCOMPARE(addRow<GDATA07C>({1, 6, "Animal"}), 0);
        QCOMPARE(addRow<GDATA07C>({2, 5, "Header"}), 0);
        QCOMPARE(addRow<GDATA07D>({1, 3, "kg", "x/1000"}), 0);
        QCOMPARE(addRow<GDATA07F>({1, 9, "000007", "Colours"}), 0);

        QStringList lookups;
        int listed = -1;
        setModalDriver([&](QDialog& dialog) {
            if (auto* lookup = dynamic_cast<LookupWindow*>(&dialog)) {
                lookups << lookup->windowTitle();
                // Dictionary 1 has the single group Animal, so the lookup has to list 1 row; 2
                // would mean that it also shows the other dictionary's Header.
                listed = lookup->model().rowCount();
                lookup->reject();
                return;
            }
            auto* form = dynamic_cast<UpdateForm*>(&dialog);
            if (!form) return;
            form->editor(GDITM::DDINUMB)->setText(QStringLiteral("1"));
            form->editor(GDITM::DDTGNUMB)->setText(QStringLiteral("Header"));
            // Header exists in dictionary 2 alone, so it is not accepted, and the cancelled lookup
            // empties the field.
            QVERIFY(!form->acceptAll());
            QVERIFY(form->editor(GDITM::DDTGNUMB)->text().isEmpty());
            form->editor(GDITM::DDUDNUMB)->setText(QStringLiteral("kg"));
            form->editor(GDITM::DDUTNUMB)->setText(QStringLiteral("7"));
            // Accepting already rewrites the fields before the item is stored: the 7 becomes
            // 000007 and the description Colours appears with it.
            QVERIFY(form->acceptAll());
            QCOMPARE(form->editor(GDITM::DDUTNUMB)->text(), QStringLiteral("000007"));
            QCOMPARE(form->description(GDITM::DDUTNUMB)->text(), QStringLiteral("Colours"));
            saveShot(*form, "isodictionary-itemform-links.png");
            form->okButton()->click();
            QCOMPARE(form->editor(GDITM::DDUDNUMB)->text(), QStringLiteral("kg"));
            QVERIFY(form->editor(GDITM::DDUTNUMB)->text().isEmpty());
            form->editor(GDITM::DDINUMB)->setText(QStringLiteral("2"));
            form->editor(GDITM::DDUTNUMB)->setText(QStringLiteral("0"));
            form->okButton()->click();
            form->cancelButton()->click();
        });
        QCOMPARE(runItemForm(ctx(), 1, Request::Insert, 0, {}, nullptr, nullptr), Response::Completed);
        QCOMPARE(lookups, QStringList{QStringLiteral("Select DD Table Group record")});
        QCOMPARE(listed, 1);
        const auto first = item("00000001");
        QVERIFY(first);
        QCOMPARE(first->DDTGNUMB, std::uint16_t{0});
        QCOMPARE(first->DDUDNUMB, std::uint16_t{3});
        // The code 000007 led to the user table whose own number is 9, and that number is what the
        // item holds.
        QCOMPARE(first->DDUTNUMB, 9u);
        const auto second = item("00000002");
        QVERIFY(second);
        QCOMPARE(second->DDUDNUMB, std::uint16_t{3});
        QCOMPARE(second->DDUTNUMB, 0u);

        const std::int64_t rowid = itemRowid(1, "00000001");
        QVERIFY(rowid != 0);
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.editor(QStringLiteral("Dictionary Code .:"))->text(), QStringLiteral("ABC"));
            QCOMPARE(form.editor(GDITM::DDUTNUMB)->text(), QStringLiteral("000007"));
            form.editor(GDITM::DDUDNUMB)->clear();
            form.okButton()->click();
        });
        QCOMPARE(runItemForm(ctx(), 1, Request::Change, rowid, {}, nullptr, nullptr), Response::Completed);
        QCOMPARE(item("00000001")->DDUDNUMB, std::uint16_t{0});
        QCOMPARE(item("00000001")->DDUTNUMB, 9u);
    }

    // The notes are typed on the item's own page, saved with it, restored by
    // the history key on the next item and shown again on a change.
    void itemNotesAreSavedAndReadBack()
    {
        {
            auto d = ctx().access<GDATA07A>();
            d->clear();
            d.rec().DICTNUMB = 1;
            d.rec().DICTCODE = "ABC";
            d.rec().DICTVER = "1";
            QCOMPARE(d->insert(), 0);
        }
        // The text has a line break, so the comparisons below also show that the notes keep their
        // lines on the way to the record and back.
        const QString notes = QStringLiteral("Weighed within 24 hours,\nin kilograms");
        setModalDriver([&](QDialog& dialog) {
            auto* form = dynamic_cast<UpdateForm*>(&dialog);
            if (!form) return;
            QPlainTextEdit* box = form->memoEditor(GDITM::DDINotes);
            QVERIFY(box);
            QCOMPARE(box->toolTip(), QStringLiteral("DD Item Notes"));
            QCOMPARE(form->tabs()->count(), 1);
            QVERIFY(form->tabs()->widget(0)->isAncestorOf(box));
            form->editor(GDITM::DDINUMB)->setText(QStringLiteral("1"));
            box->setPlainText(notes);
            saveShot(*form, "isodictionary-itemform-notes.png");
            form->okButton()->click();
            // OK stores the item and empties the box, so the text that follows the key press below
            // has to come from the history.
            QVERIFY(box->toPlainText().isEmpty());
            form->editor(GDITM::DDINUMB)->setText(QStringLiteral("2"));
            QTest::keyClick(box, Qt::Key_Apostrophe, Qt::ControlModifier);
            QCOMPARE(box->toPlainText(), notes);
            form->okButton()->click();
            form->cancelButton()->click();
        });
        QCOMPARE(runItemForm(ctx(), 1, Request::Insert, 0, {}, nullptr, nullptr), Response::Completed);
        QCOMPARE(QString::fromStdString(item("00000001")->DDINotes), notes);
        QCOMPARE(QString::fromStdString(item("00000002")->DDINotes), notes);

        const std::int64_t rowid = itemRowid(1, "00000002");
        QVERIFY(rowid != 0);
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.memoEditor(GDITM::DDINotes)->toPlainText(), notes);
            form.memoEditor(GDITM::DDINotes)->setPlainText(QStringLiteral("Birth weight"));
            form.okButton()->click();
        });
        QCOMPARE(runItemForm(ctx(), 1, Request::Change, rowid, {}, nullptr, nullptr), Response::Completed);
        QCOMPARE(item("00000002")->DDINotes, std::string("Birth weight"));
        QCOMPARE(QString::fromStdString(item("00000001")->DDINotes), notes);
    }

    // The lookups open only for a dictionary; the item form only with one.
    void withoutADictionaryNothingOpens()
    {
        bool opened = false;
        setModalDriver([&](QDialog&) { opened = true; });
        // A dictionary number of 0 stands for no dictionary. Both the lookups and the form turn
        // back before a dialog is shown, which the driver would have noted in opened.
        for (ItemLink link : {ItemLink::TableGroup, ItemLink::Unit, ItemLink::FieldType, ItemLink::UserTable})
            QVERIFY(!ui::runLookup(ui::LookupCall{ctx(), {}, {}}, SelDictionaryLink(link, 0)));
        QCOMPARE(runItemForm(ctx(), 0, Request::Insert, 0, {}, nullptr, nullptr), Response::Cancelled);
        QVERIFY(!opened);
        QCOMPARE(ctx().GLOBALRESPONSE, Response::Cancelled);
    }

    // Export writes the highlighted dictionary into the general export folder
    // and says what it wrote; Copy waits for its window.
    void exportAndCopyButtons()
    {
        const std::filesystem::path folder = set_->dir.path() / "export";
        std::filesystem::create_directories(folder);
        QVERIFY(test::setGeneralExportFolder(ctx(), folder.string()));
        auto browse = open();
        QVERIFY(browse);
        QPushButton* copy = buttonNamed(*browse, QStringLiteral("C&opy"));
        QVERIFY(copy);
        // Asked of the shared registry. Where the copy window is registered there, the button's
        // state is left unchecked.
        if (!ProcedureRegistry::instance().hasWindow(QStringLiteral("CopyDataDictionaryInformation"))) {
            QVERIFY(!copy->isEnabled());
            QCOMPARE(copy->toolTip(), QString::fromStdString(kNotYetAvailableTip));
        }
        QPushButton* exporting = buttonNamed(*browse, QStringLiteral("E&xport"));
        QVERIFY(exporting);
        exporting->click();   // no dictionary: nothing happens
        QVERIFY(port().messages().empty());

        addDictionary(*browse, QStringLiteral("ABC"), QStringLiteral("First"));
        exporting->click();
        // The name is made of the dictionary's code and version, ABC and 1.
        QVERIFY(std::filesystem::exists(folder / "DD_ABC_1.CSV"));
        QCOMPARE(QString::fromStdString(port().lastMessage().caption), QStringLiteral("Information..."));
        QVERIFY(QString::fromStdString(port().lastMessage().text).startsWith(QStringLiteral("The ISO Data Dictionary: ABC")));
        saveShot(*browse, "isodictionary.png");
    }
};

// Supplies main(). The class with Q_OBJECT is declared in this .cpp, so the moc output has to be
// included here, after the class.
VLK_QTEST_MAIN(IsoDictionaryWindowsTest)
#include "isodictionarywindows_test.moc"
