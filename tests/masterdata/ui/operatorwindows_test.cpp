// The scheduled visit dates, the RFID reader registry and the flock operators
// opened from their procedure names on a real data set: inserting, changing
// and deleting as the user would, with the forms' checks and messages, the
// operators' responsibilities and their batch allocation, and the rights.
#include "masterdata/ui/operatorwindows.h"

#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GDATA09A.h"
#include "dictionary/generated/GDATA09B.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/GUSER06B.h"
#include "dictionary/generated/GUSER11A.h"
#include "dictionary/generated/WRKTAB09.h"
#include "masterdata/operators.h"
#include "masterdata/readers.h"
#include "masterdata/scheduleddates.h"
#include "masterdata/ui/masterdataprocedures.h"
#include "runtime/accesscontrol.h"
#include "runtime/fixedstring.h"
#include "runtime/inifile.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "masterdata/responsibilityrows.h"
#include "support/formfocus.h"
#include "support/modaldriver.h"
#include "support/ownerandclerk.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "support/qtransactionguard.h"
#include "support/refusedread.h"
#include "support/storesql.h"
#include "ui/browseview.h"
#include "ui/listpane.h"
#include "ui/maintenancebrowse.h"
#include "ui/lookupwindow.h"
#include "ui/procedureregistry.h"
#include "ui/ticklist.h"

#include <QHeaderView>
#include <QTableView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

#include <cstdlib>
#include <memory>
#include <set>

using namespace vlk;
using namespace vlk::dict;
using namespace vlk::ui;

namespace {

// The texts the program shows, word for word.
const std::string kLocationNotNumericWarning = "The Tag Reader Location must be a Numeric Number";
// The tests compare these texts with the whole message, so a changed word or capital in a form's
// warning makes them fail.
const std::string kOperatorIdenBlankWarning = "The Flock Operator Iden cannot be blank";
const std::string kResponsibilityBlankWarning = "The Responsibility Code cannot be blank";
const std::string kOperatorNameBlankWarning = "The Flock Operator Name cannot be blank";
const std::string kPastVisitDateWarning = "A Scheduled or Planned Veterinary Surgeon Visit Date cannot be a Date in the Past";
const std::string kReaderNotNumericWarning = "The Tag Reader Sequence Number must be Numeric";
const std::string kReaderTooLargeWarning = "The Tag Reader Sequence Number must be < 274,877,906,944";
const std::string kReaderTooSmallWarning = "The Tag Reader Sequence Number must be > 100,000,000,000";

// Writes a date through a picture, in the form the tests type into the date entry, so no test has
// to spell out the format.
QString dateText(Date date)
{
    return QString::fromStdString(Picture::parse("@d06B")->format(date));
}

// Saves a picture of the window if VLK_SCREENSHOTS names a folder and otherwise leaves the window
// alone. A failed save is recorded as a failure of the test, though the caller goes on.
void shoot(QWidget& w, const char* name)
{
    const char* folder = std::getenv("VLK_SCREENSHOTS");
    if (!folder || !*folder) return;
    w.show();
    QVERIFY(w.grab().save(QString::fromUtf8(folder) + QLatin1Char('/') + QLatin1String(name)));
}

}  // namespace

// Each test starts from a fresh data set, a host on it and a newly filled registry. The small
// helpers read the tables by key behind the windows' backs, so a result is checked in the store
// and not just in the list that shows it.
class OperatorWindowsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::QtDataSet> set_;
    // Built on the data set, so it is declared after it and destroyed before it.
    std::unique_ptr<test::QtProcedureHost> host_;
    // A registry of the test's own, so filling and clearing it does not touch the shared instance.
    ProcedureRegistry registry_;

    DataContext& ctx() { return *set_->ctx; }
    ScriptedUserPort& port() { return set_->port; }
    // The text of the latest message as a QString, to be compared with the literals; it is meant
    // for use after a step that has shown one.
    QString lastText() { return QString::fromStdString(port().lastMessage().text); }

    // The factory's window belongs to the caller. Null stands for an unknown procedure name and
    // also for a window of another kind, so tests verify the result first.
    std::unique_ptr<MaintenanceBrowse> open(const char* procedure)
    {
        const auto* factory = registry_.window(QString::fromLatin1(procedure));
        if (!factory) return nullptr;
        return std::unique_ptr<MaintenanceBrowse>(dynamic_cast<MaintenanceBrowse*>((*factory)(*host_, {})));
    }
    // Finds a visit by its exact date and gives 0 if there is none. An empty Date() is a search
    // value like any other here, and finds the visit saved without a date.
    std::int64_t visitRowid(Date date)
    {
        auto v = ctx().access<GUSER11A>();
        v->clear();
        v.rec().SCHVETDATE = date;
        return v->fetch(GUVET::SCHVETDATEK) == 0 ? v->currentRowid() : 0;
    }
    // The code has to be given as stored, with its leading zero: "07" finds the location typed as
    // "7".
    std::int64_t locationRowid(const char* code)
    {
        auto l = ctx().access<GDATA09A>();
        l->clear();
        l.rec().READLOC = code;
        return l->fetch(GDTRL::READLOCK) == 0 ? l->currentRowid() : 0;
    }
    // Location and number together form the key, since one reader number may stand at two
    // locations.
    std::int64_t readerRowid(const char* location, const char* number)
    {
        auto r = ctx().access<GDATA09B>();
        r->clear();
        r.rec().READLOC = location;
        r.rec().READNUM = number;
        return r->fetch(GDTRN::READLOCNUMK) == 0 ? r->currentRowid() : 0;
    }
    // Gives 0 for an operator that is not on file, which the tests use to show that one is gone or
    // was not created.
    std::int64_t operatorRowid(std::uint16_t number)
    {
        auto o = ctx().access<GUSER06A>();
        o->clear();
        o.rec().HOPRNUMB = number;
        return o->fetch(GUHOP::HOPRNUMBK) == 0 ? o->currentRowid() : 0;
    }
    // Gives back a copy of the record, so it can be read after the table access has ended. The
    // tests ask for numbers they have just stored.
    GUHOP::Record flockOperator(std::uint16_t number)
    {
        auto o = ctx().access<GUSER06A>();
        o->clear();
        o.rec().HOPRNUMB = number;
        o->fetch(GUHOP::HOPRNUMBK);
        return o.rec();
    }
    // The responsibility numbers an operator has, as a set, so the checks do not depend on the
    // order of the rows.
    std::set<std::uint16_t> held(std::uint16_t flockOperator) { return test::heldResponsibilities(ctx(), flockOperator); }
    // A responsibility code as a new installation has it.
    std::uint16_t responsibility(const char* code)
    {
        // Translates a code such as "005" into the number under which an operator's row stores it.
        // The key needs category, breed and code together; 0 means the code was not found.
        auto c = ctx().access<GDSCDE99>();
        c.rec().CATEGORY = "RSPC";
        c.rec().BRDCODE = "000";
        c.rec().SYSCODE = code;
        return c->fetch(GDSCDZ::CATEGORYBREEDSYSCODEK) == 0 ? c.rec().SCNUMBER : 0;
    }
    // Every responsibility code, of any breed, as the batch lists them.
    std::set<std::uint16_t> everyResponsibility()
    {
        auto c = ctx().access<GDATA02A>();
        c->clear();
        c.rec().CATEGORY = "RSPC";
        // Just the category is fixed, so the range runs through the breeds and their codes.
        c->setRange(GDSCD::CATEGORYBREEDSYSCODEK, 1);
        std::set<std::uint16_t> codes;
        while (c->next() == 0) codes.insert(c.rec().SCNUMBER);
        return codes;
    }
    // Enters text by key presses, as a user would, so the field's key handling takes part, which
    // setText() would pass by. The old text is selected and removed first; typing an empty text
    // therefore clears the field.
    static void type(QLineEdit* edit, const QString& text)
    {
        edit->selectAll();
        // Backspace is sent if there is something to delete, so an empty field does not receive a
        // stray key.
        if (!edit->text().isEmpty()) QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }

private slots:
    void init()
    {
        set_ = std::make_unique<test::QtDataSet>("operators");
        host_ = std::make_unique<test::QtProcedureHost>(*set_);
        // The registry lives as long as the test object, so it is emptied before the procedures
        // are entered again.
        registry_.clear();
        masterdata::registerOperatorProcedures(registry_);
    }
    void cleanup()
    {
        // Several drivers hold references to locals of their test. The driver is dropped first, so
        // that none is called once those locals are gone.
        setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        host_.reset();
        set_.reset();
    }

    // A batch of visits: yesterday refused with its message, today and a
    // blank date saved, today again refused by the unique date. The list
    // shows the latest first; a change may move a visit into the past; a
    // delete asks and goes.
    void scheduledDatesInsertChangeAndDelete()
    {
        auto browse = open("BrwScheduledDates");
        QVERIFY(browse);
        QCOMPARE(browse->windowTitle(), QStringLiteral("Browse Scheduled and/or Planned Dates..."));
        QVERIFY(browse->printButton()->isHidden());
        // Read once, so that the offsets below are counted from the same day.
        const Date today = Date::today();

        int added = 0;
        test::driveModal<masterdata::UpdVetVisitDates>([&](masterdata::UpdVetVisitDates& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a new VET Visit Date"));
            // The refusal leaves the form open with nothing added, so the next date is typed over
            // the refused one in the same batch.
            type(form.dateEdit(), dateText(today.addDays(-1)));
            form.okButton()->click();
            QCOMPARE(lastText(), QString::fromStdString(kPastVisitDateWarning));
            QCOMPARE(form.added(), 0);
            type(form.dateEdit(), dateText(today));
            form.okButton()->click();
            QCOMPARE(form.added(), 1);
            QCOMPARE(form.dateEdit()->text().trimmed(), QString());
            form.okButton()->click();   // blank: a visit without a date
            QCOMPARE(form.added(), 2);
            // For the repeated date it is enough that a new message appears, so the messages are
            // counted before and after and the wording is left open.
            const auto before = port().messages().size();
            type(form.dateEdit(), dateText(today));
            form.okButton()->click();
            QCOMPARE(form.added(), 2);
            QVERIFY(port().messages().size() > before);
            added = form.added();
            shoot(form, "scheduled-date-form.png");
            form.cancelButton()->click();
        });
        // Two visits were saved before Cancel, so the insert counts as completed.
        QCOMPARE(browse->run(Request::Insert), Response::Completed);
        QCOMPARE(added, 2);
        QVERIFY(visitRowid(today) != 0);
        QVERIFY(visitRowid(Date()) != 0);
        QVERIFY(visitRowid(today.addDays(-1)) == 0);
        {
            // This visit is stored directly in the table, past the browse, which is why the list
            // has to be refreshed before its rows are checked.
            auto v = ctx().access<GUSER11A>();
            v->clear();
            v.rec().SCHVETDATE = today.addDays(10);
            v.rec().ACTVETDATE = today.addDays(11);
            QCOMPARE(v->insert(), 0);
        }
        browse->browse().refresh();
        // Three visits are listed now: ten days ahead, today and the one without a date. With the
        // latest first, the blank date comes last.
        QCOMPARE(browse->model().rowid(0), visitRowid(today.addDays(10)));
        QCOMPARE(browse->model().rowid(browse->model().rowCount() - 1), visitRowid(Date()));

        test::driveModal<masterdata::UpdVetVisitDates>([&](masterdata::UpdVetVisitDates& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Edit the VET Visit Date"));
            // Thirty days back would be refused on an insert, as yesterday was, but is accepted on
            // a change.
            type(form.dateEdit(), dateText(today.addDays(-30)));
            form.okButton()->click();
        });
        browse->showRecord(visitRowid(today));
        QCOMPARE(browse->run(Request::Change), Response::Completed);
        QVERIFY(visitRowid(today.addDays(-30)) != 0);
        shoot(*browse, "scheduled-dates.png");

        browse->showRecord(visitRowid(today.addDays(-30)));
        // The answer is queued before the delete, because the question is asked inside run().
        port().answer(Button::Yes);
        QCOMPARE(browse->run(Request::Delete), Response::Completed);
        QCOMPARE(lastText(), QStringLiteral("Are you sure you want to delete the highlighted record?"));
        QCOMPARE(visitRowid(today.addDays(-30)), std::int64_t{0});
    }

    // Locations: a code of one digit gets its leading zero, a letter is
    // refused; the code is protected on a change. Readers: the serial
    // number's range, the location typed or chosen with F4, one number at two
    // locations. A location with readers stays until they are gone.
    void readersInsertChangeAndDelete()
    {
        auto locations = open("BrwRFIDTagReaderLocation");
        QVERIFY(locations);
        QCOMPARE(locations->windowTitle(), QStringLiteral("Browse RFID Tag Reader Location Records..."));
        test::driveModal<masterdata::UpdRFIDTagReaderLocation>([&](masterdata::UpdRFIDTagReaderLocation& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a new RFID Tag Reader Location"));
            // A refused location code stays in its field to be corrected, unlike a refused reader
            // number with a letter in it, which is rubbed out further down.
            type(form.codeEdit(), QStringLiteral("A1"));
            form.editor(GDTRL::READDESC)->setText(QStringLiteral("Shed"));
            form.okButton()->click();
            QCOMPARE(lastText(), QString::fromStdString(kLocationNotNumericWarning));
            QCOMPARE(QString::fromStdString(port().lastMessage().caption), QStringLiteral("Warning..."));
            QCOMPARE(form.codeEdit()->text(), QStringLiteral("A1"));
            QCOMPARE(form.added(), 0);
            // The stored form is checked after the insert: "7" is found as "07" and "8" as "08".
            type(form.codeEdit(), QStringLiteral("7"));
            form.okButton()->click();
            QCOMPARE(form.added(), 1);
            type(form.codeEdit(), QStringLiteral("8"));
            form.editor(GDTRL::READDESC)->setText(QStringLiteral("Crush"));
            form.okButton()->click();
            QCOMPARE(form.added(), 2);
            form.cancelButton()->click();
        });
        QCOMPARE(locations->run(Request::Insert), Response::Completed);
        QVERIFY(locationRowid("07") != 0);
        QVERIFY(locationRowid("08") != 0);

        test::driveModal<masterdata::UpdRFIDTagReaderLocation>([&](masterdata::UpdRFIDTagReaderLocation& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Edit the RFID Tag Reader Location"));
            QVERIFY(form.codeEdit()->isReadOnly());
            form.editor(GDTRL::READDESC)->setText(QStringLiteral("Weighing Shed"));
            form.okButton()->click();
        });
        locations->showRecord(locationRowid("07"));
        QCOMPARE(locations->run(Request::Change), Response::Completed);
        shoot(*locations, "reader-locations.png");

        // A header click sorts the locations while the list is open; no column
        // is coloured, and a sort kept in the settings file is not taken up.
        {
            // The setting is written before the browse opens, so it is there to be read. The
            // checks that follow show it has no effect: no header column is sorted and "07" still
            // stands first.
            const auto settings = set_->dir.path() / "TWB_VLK_001.INI";
            QVERIFY(writeIniEntry(settings, "BrwRFIDTagReaderLocation", "SortHeader_1", std::string_view("-2")));
            // Opened directly and not through the registry, so that the settings file can be
            // handed in.
            std::unique_ptr<MaintenanceBrowse> sorted(
                openMaintenanceBrowse(ctx(), masterdata::BrwRFIDTagReaderLocation(nullptr), nullptr, settings));
            QVERIFY(sorted);
            QCOMPARE(sorted->model().headerSortColumn(), -1);
            QCOMPARE(sorted->model().text(0, 0), QStringLiteral("07"));
            QVERIFY(sorted->browse().table()->horizontalHeader()->sectionsClickable());
            // By description, "Crush" comes before "Weighing Shed", so location 08 moves to the
            // top, where 07 stood in the order of the codes.
            sorted->browse().sortByColumn(1, Qt::AscendingOrder);
            QCOMPARE(sorted->model().text(0, 1), QStringLiteral("Crush"));
            // An invalid value for the background role means that the model asks for no colour,
            // neither for the cell nor for its header.
            QVERIFY(!sorted->model().data(sorted->model().index(0, 1), Qt::BackgroundRole).isValid());
            QVERIFY(!sorted->model().headerData(1, Qt::Horizontal, Qt::BackgroundRole).isValid());
        }

        auto numbers = open("BrwRFIDTagReaderNumbers");
        QVERIFY(numbers);
        QCOMPARE(numbers->windowTitle(), QStringLiteral("Browse Tag Reader Number Records..."));
        int lookups = 0;
        bool cancelLookup = false;
        // One driver serves both dialogs. F4 opens the lookup while the form's own steps are still
        // running, so the driver is entered a second time from inside the first. The lookup is
        // therefore recognised first, and the counters live outside.
        setModalDriver([&](QDialog& dialog) {
            if (auto* lookup = dynamic_cast<LookupWindow*>(&dialog)) {
                ++lookups;
                if (cancelLookup) {
                    dialog.reject();
                    return;
                }
                // The row has to be found and highlighted before it is selected, as the selection
                // takes whatever is highlighted.
                QVERIFY(lookup->browse().locate(QStringLiteral("08")));
                lookup->selectHighlighted();
                return;
            }
            auto* form = dynamic_cast<masterdata::UpdRFIDTagReaderNumbers*>(&dialog);
            if (!form) return;
            QCOMPARE(form->windowTitle(), QStringLiteral("Add a new RFID Tag Reader Number Record"));
            // Both limits are themselves out of range: 100000000000 is refused as too small and
            // 274877906944 as too large. The third has a letter at the end and fails as not
            // numeric.
            const std::pair<const char*, std::string_view> refused[] = {
                {"100000000000", kReaderTooSmallWarning},
                {"274877906944", kReaderTooLargeWarning},
                {"12345678901X", kReaderNotNumericWarning},
            };
            type(form->locationEdit(), QStringLiteral("7"));
            for (const auto& [typed, warning] : refused) {
                type(form->numberEdit(), QString::fromLatin1(typed));
                form->okButton()->click();
                QCOMPARE(lastText(), QString::fromUtf8(warning));
                QCOMPARE(form->added(), 0);
            }
            QCOMPARE(form->numberEdit()->text(), QString());   // not numeric: rubbed out
            type(form->numberEdit(), QStringLiteral("123456789012"));
            type(form->locationEdit(), QStringLiteral("7"));
            form->okButton()->click();
            QCOMPARE(form->added(), 1);
            // A saved record leaves the location empty, so it is entered again for the next
            // reader.
            QCOMPARE(form->locationEdit()->text(), QString());
            // A location with a letter is refused with the readers' warning.
            type(form->numberEdit(), QStringLiteral("123456789012"));
            // A letter brings the warning and not the lookup, which the count of 0 lookups
            // confirms.
            type(form->locationEdit(), QStringLiteral("A"));
            form->okButton()->click();
            QCOMPARE(lastText(), QString::fromStdString(kLocationNotNumericWarning));
            QCOMPARE(QString::fromStdString(port().lastMessage().caption), QStringLiteral("Warning..."));
            QCOMPARE(form->added(), 1);
            QCOMPARE(lookups, 0);
            // The same number at the location chosen with F4; F4 cancelled keeps it.
            type(form->numberEdit(), QStringLiteral("123456789012"));
            // The key press returns after the lookup has closed, so its result can be checked on
            // the next line.
            QTest::keyClick(form->locationEdit(), Qt::Key_F4);
            QCOMPARE(lookups, 1);
            QCOMPARE(form->locationEdit()->text(), QStringLiteral("08"));
            QCOMPARE(form->locationDescription()->text(), QStringLiteral("Crush"));
            // The flag makes the driver cancel the one lookup opened in between. Code and
            // description must both still be those of 08.
            cancelLookup = true;
            QTest::keyClick(form->locationEdit(), Qt::Key_F4);
            cancelLookup = false;
            QCOMPARE(lookups, 2);
            QCOMPARE(form->locationEdit()->text(), QStringLiteral("08"));
            QCOMPARE(form->locationDescription()->text(), QStringLiteral("Crush"));
            // The number 123456789012 is already at 07. At 08 it makes a new pair with its
            // location, so it is accepted.
            form->okButton()->click();
            QCOMPARE(form->added(), 2);
            // Twice at one location: refused by the key.
            type(form->numberEdit(), QStringLiteral("123456789012"));
            // The pair of 08 and this number is on file since the record before, so the count
            // stays at 2.
            type(form->locationEdit(), QStringLiteral("08"));
            form->okButton()->click();
            QCOMPARE(form->added(), 2);
            shoot(*form, "reader-number-form.png");
            form->cancelButton()->click();
        });
        QCOMPARE(numbers->run(Request::Insert), Response::Completed);
        QVERIFY(readerRowid("07", "123456789012") != 0);
        QVERIFY(readerRowid("08", "123456789012") != 0);
        numbers->browse().refresh();
        QCOMPARE(numbers->model().rowCount(), 2);
        shoot(*numbers, "reader-numbers.png");

        // A location with a reader stays; once its reader is gone it goes.
        locations->showRecord(locationRowid("07"));
        // A Yes is queued, so the Cancelled result is owed to the reader still at 07 and not to a
        // No.
        port().answer(Button::Yes);
        QCOMPARE(locations->run(Request::Delete), Response::Cancelled);
        QVERIFY(locationRowid("07") != 0);
        // The reader has to go before its location. The same number at 08 does not hold 07 back.
        numbers->showRecord(readerRowid("07", "123456789012"));
        port().answer(Button::Yes);
        QCOMPARE(numbers->run(Request::Delete), Response::Completed);
        QCOMPARE(readerRowid("07", "123456789012"), std::int64_t{0});
        locations->showRecord(locationRowid("07"));
        port().answer(Button::Yes);
        QCOMPARE(locations->run(Request::Delete), Response::Completed);
        QCOMPARE(locationRowid("07"), std::int64_t{0});
    }

    // A location of 45 wide capitals chosen with F4: the form shows its
    // description whole and keeps its prompts whole beside it.
    void theReaderFormShowsALongLocationWhole()
    {
        auto l = ctx().access<GDATA09A>();
        l->clear();
        l.rec().READLOC = "07";
        // W is among the widest letters, so 45 of them make a demanding width for the form.
        l.rec().READDESC = std::string(45, 'W');
        QCOMPARE(l->insert(), 0);
        auto numbers = open("BrwRFIDTagReaderNumbers");
        QVERIFY(numbers);
        bool seen = false;
        setModalDriver([&](QDialog& dialog) {
            if (auto* lookup = dynamic_cast<LookupWindow*>(&dialog)) {
                // There is one location on file, so the highlighted row is the one wanted.
                lookup->selectHighlighted();
                return;
            }
            auto* form = dynamic_cast<masterdata::UpdRFIDTagReaderNumbers*>(&dialog);
            if (!form) return;
            // Widths mean something once the window is on the screen and laid out, so the test
            // waits for that.
            QVERIFY(QTest::qWaitForWindowExposed(form));
            QTest::keyClick(form->locationEdit(), Qt::Key_F4);
            QCOMPARE(form->locationDescription()->text(), QString(45, QLatin1Char('W')));
            // A label narrower than its size hint would cut its text. Hidden and empty labels are
            // passed over, and the check is retried because the layout may settle after the
            // description has arrived.
            for (QLabel* label : form->findChildren<QLabel*>())
                if (label->isVisible() && !label->text().isEmpty())
                    QTRY_VERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
            // Reached if the checks above have passed. A failed one returns from the callback
            // early and leaves this false, and the test then fails after run() as well.
            seen = true;
            form->cancelButton()->click();
        });
        numbers->run(Request::Insert);
        QVERIFY(seen);
    }

    // A location code or a reader number half typed that its form refuses:
    // each way out leaves at the first press, without the form's warning.
    void theReaderFormsLeaveWithAFieldHalfTyped()
    {
        auto locations = open("BrwRFIDTagReaderLocation");
        auto numbers = open("BrwRFIDTagReaderNumbers");
        QVERIFY(locations && numbers);
        // Both forms are tried with each way out, and the count starts again at 0 for each.
        for (const QString& way : test::kWaysOut) {
            int left = 0;
            setModalDriver([&](QDialog& dialog) {
                QLineEdit* field = nullptr;
                if (auto* location = dynamic_cast<masterdata::UpdRFIDTagReaderLocation*>(&dialog))
                    field = location->codeEdit();
                else if (auto* number = dynamic_cast<masterdata::UpdRFIDTagReaderNumbers*>(&dialog))
                    field = number->numberEdit();
                // The field is found by the kind of form; a dialog of another kind is left alone.
                if (!field) return;
                auto& form = static_cast<UpdateForm&>(dialog);
                // The form is made the active window before typing, since focus and key handling
                // depend on it.
                form.activateWindow();
                test::typeKeys(field, QStringLiteral("A1"));
                test::leaveBy(form, field, form.cancelButton(), way);
                // The form must be closed after a single attempt. Both forms together bring the
                // count to 2, and a form that held on to its field would leave it lower.
                if (!form.isVisible()) ++left;
            });
            // Nothing was saved, so the insert is reported as Cancelled, unlike a batch left with
            // Cancel after records were added.
            QCOMPARE(locations->run(Request::Insert), Response::Cancelled);
            QCOMPARE(numbers->run(Request::Insert), Response::Cancelled);
            QVERIFY2(left == 2, qPrintable(way));
        }
        // Looked at after the last way out, so a warning from one of the earlier rounds would show
        // here too.
        QVERIFY(port().messages().empty());
    }

    // Operators numbered from 1 with their remarks; responsibilities entered
    // by code ("5" is "005") and allocated in a batch; a referenced operator
    // refused with the search's text, a free one deleted with his rows.
    void operatorsInsertChangeDeleteAndAllocate()
    {
        // The numbers behind the codes are fetched first, because an operator's rows hold these
        // numbers and not the texts.
        const std::uint16_t five = responsibility("005");
        const std::uint16_t six = responsibility("006");
        QVERIFY(five != 0 && six != 0);
        const std::set<std::uint16_t> every = everyResponsibility();
        // The test gives the operator two responsibilities by hand, so there must be more than two
        // for the batch to add something.
        QVERIFY(every.size() > 2);
        auto browse = open("BrwFlockOperators");
        QVERIFY(browse);
        QCOMPARE(browse->windowTitle(), QStringLiteral("Browse Flock Operator Records"));
        // The responsibilities are the one list below the operators, and they show the rows of the
        // highlighted operator.
        QCOMPARE(browse->followingCount(), std::size_t{1});
        ListPane& lower = browse->following(0);
        auto* batch = browse->findChild<QPushButton*>("batchAllocate");
        QVERIFY(batch);
        // With no operator on file the button is disabled; it is checked again as enabled once
        // there are operators.
        QVERIFY(!batch->isEnabled());
        // Calls the button's work directly, so it can be tried while the button is disabled, with
        // the access control the host has at that moment.
        const auto batchAllocate = [&] { return masterdata::batchAllocate(*browse, host_->accessControl()); };
        // No operator to allocate to: nothing opens.
        QCOMPARE(batchAllocate(), Response::Cancelled);

        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a new Flock Operator"));
            // OK on the empty form: told, nothing stored, the identifier to fill.
            form.okButton()->click();
            QCOMPARE(lastText(), QString::fromStdString(kOperatorIdenBlankWarning));
            QCOMPARE(form.added(), 0);
            QVERIFY(form.isVisible());
            QCOMPARE(form.focusWidget(), static_cast<QWidget*>(form.editor(GUHOP::HOPRIDEN)));
            // With the identifier filled in, the missing name is the next to be reported. On the
            // empty form the identifier was reported first.
            form.editor(GUHOP::HOPRIDEN)->setText(QStringLiteral("JS"));
            form.okButton()->click();
            QCOMPARE(lastText(), QString::fromStdString(kOperatorNameBlankWarning));
            QCOMPARE(form.added(), 0);
            form.editor(GUHOP::HOPRIDEN)->setText(QStringLiteral("JS"));
            form.editor(GUHOP::HOPRNAME)->setText(QStringLiteral("John Smith"));
            form.memoEditor(GUHOP::Remarks)->setPlainText(QStringLiteral("Weighs on Mondays"));
            form.okButton()->click();
            QCOMPARE(form.added(), 1);
            // The remarks are cleared with the other entries, so those of John Smith do not end up
            // with Anna Botha.
            QCOMPARE(form.memoEditor(GUHOP::Remarks)->toPlainText(), QString());
            form.editor(GUHOP::HOPRIDEN)->setText(QStringLiteral("AB"));
            form.editor(GUHOP::HOPRNAME)->setText(QStringLiteral("Anna Botha"));
            form.okButton()->click();
            QCOMPARE(form.added(), 2);
            // An identifier another operator has: refused by its key.
            form.editor(GUHOP::HOPRIDEN)->setText(QStringLiteral("JS"));
            form.editor(GUHOP::HOPRNAME)->setText(QStringLiteral("Someone Else"));
            form.okButton()->click();
            // The count stays at 2, and the form stays open to be cancelled.
            QCOMPARE(form.added(), 2);
            shoot(form, "operator-form.png");
            form.cancelButton()->click();
        });
        QCOMPARE(browse->run(Request::Insert), Response::Completed);
        // The operators got the numbers 1 and 2 in the order in which they were entered.
        QCOMPARE(std::string(clip(flockOperator(1).HOPRIDEN)), std::string("JS"));
        QCOMPARE(flockOperator(1).Remarks, std::string("Weighs on Mondays"));
        QCOMPARE(std::string(clip(flockOperator(2).HOPRIDEN)), std::string("AB"));

        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Edit the Flock Operator"));
            QCOMPARE(form.memoEditor(GUHOP::Remarks)->toPlainText(), QStringLiteral("Weighs on Mondays"));
            form.editor(GUHOP::HOPRNAME)->setText(QStringLiteral("John Smit"));
            form.okButton()->click();
        });
        browse->showRecord(operatorRowid(1));
        QCOMPARE(browse->run(Request::Change), Response::Completed);
        QCOMPARE(std::string(clip(flockOperator(1).HOPRNAME)), std::string("John Smit"));
        QCOMPARE(browse->memoBox(GUHOP::Remarks)->toPlainText(), QStringLiteral("Weighs on Mondays"));

        // Responsibilities of operator 1: "5" is "005"; a code that is no
        // responsibility opens the lookup, and cancelling it refuses.
        int lookups = 0;
        // The lookup opens from inside the form's steps and comes through this same driver, which
        // rejects it and counts it.
        setModalDriver([&](QDialog& dialog) {
            if (dynamic_cast<LookupWindow*>(&dialog)) {
                ++lookups;
                dialog.reject();
                return;
            }
            auto* form = dynamic_cast<UpdateForm*>(&dialog);
            if (!form) return;
            QCOMPARE(form->windowTitle(), QStringLiteral("Add a new Responsibility"));
            QLineEdit* code = form->editor(GUHOR::RESPCODE);
            // "5" is saved as the number of "005", which the set of held responsibilities confirms
            // after the insert.
            type(code, QStringLiteral("5"));
            form->okButton()->click();
            QCOMPARE(form->added(), 1);
            // "XYZ" is no responsibility, so the lookup opens once. After it is cancelled the code
            // and its description are empty and the count is still 1.
            type(code, QStringLiteral("XYZ"));
            form->okButton()->click();
            QCOMPARE(lookups, 1);
            QCOMPARE(form->added(), 1);
            QCOMPARE(code->text(), QString());
            QCOMPARE(form->description(GUHOR::RESPCODE)->text(), QString());
            // OK with the code left empty: told, no row without a responsibility.
            form->okButton()->click();
            QCOMPARE(lastText(), QString::fromStdString(kResponsibilityBlankWarning));
            QCOMPARE(form->added(), 1);
            QVERIFY(form->isVisible());
            type(code, QStringLiteral("6"));
            form->okButton()->click();
            QCOMPARE(form->added(), 2);
            QCOMPARE(form->description(GUHOR::RESPCODE)->text(), QString());
            form->cancelButton()->click();
        });
        // The operator is highlighted before the insert below, since new rows are written for him.
        browse->showRecord(operatorRowid(1));
        QCOMPARE(lower.run(Request::Insert), Response::Completed);
        QCOMPARE(held(1), (std::set<std::uint16_t>{five, six}));
        QCOMPARE(lower.model().rowCount(), 2);

        // A change shows the stored number as its code; left blank it keeps it.
        setModalDriver([&](QDialog& dialog) {
            auto* form = dynamic_cast<UpdateForm*>(&dialog);
            if (!form) return;
            QCOMPARE(form->windowTitle(), QStringLiteral("Edit the Responsibility"));
            QCOMPARE(form->editor(GUHOR::RESPCODE)->text(), QStringLiteral("005"));
            QVERIFY(!form->description(GUHOR::RESPCODE)->text().isEmpty());
            shoot(*form, "responsibility-form.png");
            // Typing an empty text clears the field, and OK then keeps the number already stored:
            // the held set afterwards is the same two.
            type(form->editor(GUHOR::RESPCODE), QString());
            form->okButton()->click();
        });
        // The first row is the one with "005", the code the form is expected to show.
        lower.browse().setCurrentRow(0);
        QCOMPARE(lower.run(Request::Change), Response::Completed);
        QCOMPARE(held(1), (std::set<std::uint16_t>{five, six}));
        QVERIFY(batch->isEnabled());
        shoot(*browse, "flock-operators.png");

        // The batch: ticked as held; select all and post.
        setModalDriver([&](QDialog& dialog) {
            auto* ticks = dynamic_cast<TickList*>(&dialog);
            if (!ticks) return;
            QCOMPARE(ticks->windowTitle(), QStringLiteral("Select Multiple Responsibility records"));
            // The list opens with two ticks, for the two responsibilities entered by hand above.
            QCOMPARE(ticks->selectedCount(), 2);
            QCOMPARE(ticks->okButton()->text(), QStringLiteral("P&ost"));
            shoot(*ticks, "batch-responsibilities.png");
            ticks->selectAll();
            ticks->okButton()->click();
        });
        QCOMPARE(batchAllocate(), Response::Completed);
        QCOMPARE(held(1), every);
        // The lower list shows the new rows without a refresh by the test.
        QCOMPARE(lower.model().rowCount(), static_cast<int>(every.size()));
        // Close writes nothing.
        setModalDriver([&](QDialog& dialog) {
            if (auto* ticks = dynamic_cast<TickList*>(&dialog)) {
                // The ticks are removed before closing, so the unchanged rows afterwards show that
                // ticks count when they are posted and not before.
                ticks->deselectAll();
                ticks->cancelButton()->click();
            }
        });
        QCOMPARE(batchAllocate(), Response::Cancelled);
        QCOMPARE(held(1), every);
        // A list that cannot be read is no list with nothing ticked: Post
        // stores and posts nothing and ends with the read's failure.
        setModalDriver([&](QDialog& dialog) {
            if (auto* ticks = dynamic_cast<TickList*>(&dialog)) {
                // The refusal is held by a local object around the click on OK, so it applies
                // while the ticks are posted. made() confirms that it is in force; otherwise the
                // test would prove nothing.
                test::RefusedRead refused(ticks->model().table().context(), WRKTAB09::decl());
                QVERIFY(refused.made());
                ticks->okButton()->click();
            }
        });
        QCOMPARE(batchAllocate(), Response::Cancelled);
        QCOMPARE(QString::fromStdString(port().lastMessage().caption), QString("Fatal Data Access Error..."));
        QVERIFY(QString::fromStdString(port().lastMessage().text).startsWith("Table: WRKTAB09\r"));
        // The messages are searched as a whole, because the text about the work table need not be
        // the last one shown; the last one is the data access error.
        bool told = false;
        for (const auto& m : port().messages())
            told = told || QString::fromStdString(m.text).contains("Unable to Read Work Table record");
        QVERIFY(told);
        // The failed read has cost the operator none of his responsibilities.
        QCOMPARE(held(1), every);

        // A responsibility deleted alone.
        lower.browse().setCurrentRow(0);
        port().answer(Button::Yes);
        QCOMPARE(lower.run(Request::Delete), Response::Completed);
        // Just the size is compared, since it does not matter here which responsibility stood in
        // the first row.
        QCOMPARE(held(1).size(), every.size() - 1);

        // Operator 1 weighed an animal: refused with the search's text.
        QCOMPARE(ctx().db().exec(test::onStore(ctx(), "INSERT INTO ADGRW01A (ANIMNUMB, HOPRNUMB) VALUES (1, 1)")), 0);
        // The record is highlighted anew before the delete, as the steps in between worked in the
        // lower list.
        browse->showRecord(operatorRowid(1));
        QCOMPARE(browse->run(Request::Delete), Response::Cancelled);
        QCOMPARE(lastText(), QStringLiteral("The Flock Operator is Referenced in the Animal Mass table...\r"
                                            "The record cannot be deleted while this reference exist."));
        QVERIFY(operatorRowid(1) != 0);
        // The weighing is taken out again by SQL, so the same operator can be deleted next and the
        // reference is shown to be what held him.
        QCOMPARE(ctx().db().exec(test::onStore(ctx(), "DELETE FROM ADGRW01A")), 0);

        // Free now: the question, and he goes with his responsibilities.
        browse->showRecord(operatorRowid(1));
        port().answer(Button::Yes);
        // One Yes covers the operator and his responsibilities together.
        QCOMPARE(browse->run(Request::Delete), Response::Completed);
        QCOMPARE(lastText(), QStringLiteral("Are you sure you want to delete the highlighted record?"));
        QCOMPARE(operatorRowid(1), std::int64_t{0});
        QVERIFY(held(1).empty());
    }

    // The browses' own entries: a refused button is hidden (the readers'
    // also disabled) and its work is not done either.
    // The operators and their responsibilities open showing their columns
    // whole: a responsibility's description needs no sideways scrolling.
    void theListsShowTheirColumnsWhole()
    {
        // The rows are stored directly and before the browse opens, so it has them to show from
        // the start.
        auto o = ctx().access<GUSER06A>();
        o->clear();
        o.rec().HOPRNUMB = 1;
        o.rec().HOPRIDEN = "JS";
        o.rec().HOPRNAME = "John Smith";
        QCOMPARE(o->insert(), 0);
        auto r = ctx().access<GUSER06B>();
        for (const char* code : {"005", "006"}) {
            r->clear();
            r.rec().HOPRNUMB = 1;
            // The row stores the number of the code, and responsibility() looks it up.
            r.rec().RESPCODE = responsibility(code);
            QCOMPARE(r->insert(), 0);
        }
        auto browse = open("BrwFlockOperators");
        QVERIFY(browse);
        // The lists get their real widths once the window is on the screen, and the scroll ranges
        // are worked out from those.
        browse->show();
        QVERIFY(QTest::qWaitForWindowExposed(browse.get()));
        QCOMPARE(browse->following(0).browse().model().rowCount(), 2);
        // A scroll bar with a maximum of 0 has nothing to scroll to, so the columns fit. The
        // comparison is retried while the layout settles.
        QTRY_COMPARE(browse->browse().table()->horizontalScrollBar()->maximum(), 0);
        QTRY_COMPARE(browse->following(0).browse().table()->horizontalScrollBar()->maximum(), 0);
    }

    // Judges three browses under one clerk's rights. Visible buttons are checked beside the hidden
    // ones, so a browse that hid everything would fail too, and the refused work is then called
    // directly.
    void refusedButtonsAreHiddenAndDoNothing()
    {
        auto access = test::ownerAndClerk(ctx().db());
        host_->access = access.get();
        // The two zeros take away Insert on the operators, Delete on the responsibilities and the
        // batch, while Edit above and Insert below remain.
        QCOMPARE(access->setRights("BrwFlockOperators", "CLERK", "1011110"), AccessResult::Ok);
        // With the third of four flags at 0, the locations lose Edit and keep Insert.
        QCOMPARE(access->setRights("BrwRFIDTagReaderLocation", "CLERK", "1101"), AccessResult::Ok);
        QCOMPARE(access->setRights("BrwScheduledDates", "CLERK", "1110"), AccessResult::Ok);
        QCOMPARE(access->logIn("CLERK", test::ClerkPassword), AccessResult::Ok);

        auto operators = open("BrwFlockOperators");
        QVERIFY(operators);
        QVERIFY(operators->insertButton()->isHidden());
        QVERIFY(!operators->editButton()->isHidden());
        ListPane& lower = operators->following(0);
        QVERIFY(lower.deleteButton()->isHidden());
        QVERIFY(!lower.insertButton()->isHidden());
        QVERIFY(operators->findChild<QPushButton*>("batchAllocate")->isHidden());
        // Asks for the insert without the button. It is cancelled, and the lookup of operator 1
        // below confirms that nothing was stored.
        QCOMPARE(operators->run(Request::Insert), Response::Cancelled);
        // The batch is given the access control directly and has to refuse by it, without the help
        // of its hidden button.
        QCOMPARE(masterdata::batchAllocate(*operators, access.get()), Response::Cancelled);
        QCOMPARE(operatorRowid(1), std::int64_t{0});

        auto locations = open("BrwRFIDTagReaderLocation");
        QVERIFY(locations);
        QVERIFY(locations->editButton()->isHidden());
        QVERIFY(!locations->editButton()->isEnabled());
        QVERIFY(!locations->insertButton()->isHidden());

        auto dates = open("BrwScheduledDates");
        QVERIFY(dates);
        QVERIFY(dates->deleteButton()->isHidden());
        QVERIFY(!dates->insertButton()->isHidden());
        QCOMPARE(dates->run(Request::Delete), Response::Cancelled);
        // The host held a plain pointer to this test's access control, so it is cleared before
        // that object is destroyed at the end of the test.
        host_->access = nullptr;
    }
};

VLK_QTEST_MAIN(OperatorWindowsTest)

#include "operatorwindows_test.moc"
