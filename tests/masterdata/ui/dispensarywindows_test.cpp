// The dispensary's windows and the health activities on a new installation's
// data set, opened by procedure name as the frame's menu items open them and
// driven as the user would.
#include "masterdata/ui/dispensarywindows.h"

#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/GUSER02C.h"
#include "dictionary/generated/GUSER02S.h"
#include "dictionary/globals.h"
#include "masterdata/dispensary.h"
#include "masterdata/ui/masterdataprocedures.h"
#include "runtime/accesscontrol.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/scripteduserport.h"
#include "runtime/tablemanager.h"
#include "support/modaldriver.h"
#include "support/ownerandclerk.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "support/qtransactionguard.h"
#include "support/storesql.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/filterwindow.h"
#include "ui/lookupwindow.h"
#include "ui/procedureregistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QRadioButton>
#include <QtTest>

#include <array>
#include <cstdlib>
#include <memory>

using namespace vlk;
using namespace vlk::dict;
using namespace vlk::ui;

namespace {

// The texts the program shows, word for word.
const std::string kFuturePurchaseDate = "The Purchase Date cannot be a date in the future";
const std::string kUnreadablePurchaseItem = "Unable to read Dispensary Item:";

// A code typed into a field and the field left as the Tab key leaves it.
void typeAndLeave(QLineEdit* field, const QString& text)
{
    field->setText(text);
    field->setModified(true);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &out);
}

}  // namespace

class DispensaryWindowsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::QtDataSet> set_;

    DataContext& ctx() { return *set_->ctx; }
    ScriptedUserPort& port() { return set_->port; }

    QWidget* open(const char* procedure, const QString& mode = {}, AccessControl* access = nullptr)
    {
        ProcedureRegistry registry;
        masterdata::registerDispensaryProcedures(registry);
        const auto* factory = registry.window(QString::fromUtf8(procedure));
        if (!factory) return nullptr;
        test::QtProcedureHost host(ctx());
        host.access = access;
        return (*factory)(host, mode);
    }
    std::unique_ptr<MaintenanceBrowse> browse(const char* procedure, AccessControl* access = nullptr)
    {
        return std::unique_ptr<MaintenanceBrowse>(dynamic_cast<MaintenanceBrowse*>(open(procedure, {}, access)));
    }

    static QPushButton* buttonTipped(QWidget& window, const QString& tip)
    {
        for (auto* b : window.findChildren<QPushButton*>())
            if (b->toolTip() == tip) return b;
        return nullptr;
    }

    // Compile pressed in the stock history browse; its list of lines (null
    // without the button or the second list).
    static BrowseView* compiledLines(MaintenanceBrowse& history)
    {
        for (auto* b : history.findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Compile")) {
                b->click();
                const QList<BrowseView*> lists = history.findChildren<BrowseView*>();
                if (lists.size() != 2) return nullptr;
                return lists[0] == &history.browse() ? lists[1] : lists[0];
            }
        return nullptr;
    }

    void addItem(std::uint32_t number, const char* code, std::int64_t units)
    {
        auto items = ctx().access<GUSER02B>();
        items->clear();
        items.rec().DPENNUMB = number;
        items.rec().DPENCODE = code;
        items.rec().DPENDESC = std::string("Item ") + code;
        items.rec().DPENUNITS = Decimal::fromUnits(units * 10, 1);
        items.rec().REPUNITS = "N";
        QCOMPARE(items->insert(), 0);
    }

    Decimal stockOf(const char* code)
    {
        auto items = ctx().access<GUDITD99>();
        items->clear();
        items.rec().DPENCODE = code;
        if (items->fetch(GUDIDZ::DPENCODEK) != 0) return Decimal::fromInt(-999999);
        return items.rec().DPENUNITS;
    }

    // The number of a health category's system code; 0 when it is not there.
    std::uint16_t categoryNumber(const char* code)
    {
        auto c = ctx().access<GDATA02A>();
        c->clear();
        c.rec().CATEGORY = "AHAC";
        c.rec().BRDCODE = "000";
        c.rec().SYSCODE = code;
        return c->fetch(GDSCD::CATEGORYBREEDSYSCODEK) == 0 ? c.rec().SCNUMBER : std::uint16_t{0};
    }

    // A purchase of 1 March 2026 typed into its form: the package count, the
    // units a package, the unit size and the total cost, the cost then left.
    static void fillPurchase(UpdateForm& form, const std::array<const char*, 4>& figures)
    {
        form.editor(GUDIP::PURDATE)->setText(QStringLiteral("01/03/2026"));
        const FieldId fields[] = {GUDIP::NUMBPACK, GUDIP::PACKUNITS, GUDIP::UNITSIZE, GUDIP::TOTCOST};
        for (std::size_t i = 0; i < figures.size(); ++i) form.editor(fields[i])->setText(QString::fromUtf8(figures[i]));
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(form.editor(GUDIP::TOTCOST), &out);
    }

    static void shoot(QWidget& window, const char* name)
    {
        const char* folder = std::getenv("VLK_SCREENSHOTS");
        if (!folder || !*folder) return;
        window.show();
        QCoreApplication::processEvents();
        QVERIFY(window.grab().save(QString::fromUtf8(folder) + QLatin1Char('/') + QString::fromUtf8(name)));
    }

private slots:
    void init() { set_ = std::make_unique<test::QtDataSet>("dispensarywindows"); }
    void cleanup()
    {
        setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        set_.reset();
    }

    // An item typed in the form: daily repeats want their number, None locks
    // them; then a purchase of 2 boxes of 10 units of size 50 for 150.00
    // raises the stock by 1000 at 0.1500 a unit, and editing it warns first.
    void itemsAndTheirPurchases()
    {
        auto items = browse("BrwDispensaryItems");
        QVERIFY(items);
        QCOMPARE(items->windowTitle(), QStringLiteral("Browse Dispensary Item Records"));

        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a new Dispensary Item"));
            QVERIFY(form.editor(GUDID::REPINTER)->isReadOnly());
            form.editor(GUDID::DPENCODE)->setText(QStringLiteral("OXY"));
            form.editor(GUDID::DPENDESC)->setText(QStringLiteral("Oxytetracycline"));
            form.editor(GUDID::DPENUNITS)->setText(QStringLiteral("5.0"));
            form.editor(GUDID::REPUNITS)->setText(QStringLiteral("D"));
            // The remarks on their own tab, kept while OK is refused.
            QCOMPARE(form.tabs()->tabText(1), QStringLiteral("Remarks"));
            QPlainTextEdit* remarks = form.memoEditor(GUDID::Remarks);
            QVERIFY(remarks);
            QCOMPARE(remarks->toolTip(), QStringLiteral("Any remarks related to the dispensary item"));
            remarks->setPlainText(QStringLiteral("Keep below 25 C"));
            form.okButton()->click();
            QVERIFY(!form.editor(GUDID::REPINTER)->isReadOnly());
            QCOMPARE(form.added(), 0);
            QCOMPARE(remarks->toPlainText(), QStringLiteral("Keep below 25 C"));
            form.editor(GUDID::NOREPEATS)->setText(QStringLiteral("3"));
            form.editor(GUDID::REPINTER)->setText(QStringLiteral("2"));
            form.tabs()->setCurrentIndex(1);
            shoot(form, "dispensary-item-remarks.png");
            form.okButton()->click();
            QCOMPARE(form.added(), 1);
            // The next item of the batch starts without remarks, its repeats locked again.
            QVERIFY(remarks->toPlainText().isEmpty());
            QVERIFY(form.editor(GUDID::REPINTER)->isReadOnly());
            form.cancelButton()->click();
        });
        QCOMPARE(items->run(Request::Insert), Response::Completed);
        QCOMPARE(items->model().rowCount(), 1);
        QCOMPARE(stockOf("OXY"), Decimal::fromInt(5));
        QCOMPARE(items->memoBox(GUDID::Remarks)->toPlainText(), QStringLiteral("Keep below 25 C"));
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("View Record"));
            QCOMPARE(form.memoEditor(GUDID::Remarks)->toPlainText(), QStringLiteral("Keep below 25 C"));
            QVERIFY(form.memoEditor(GUDID::Remarks)->isReadOnly());
            form.cancelButton()->click();
        });
        items->run(Request::View);

        QPushButton* buy = buttonTipped(*items, QStringLiteral("Add a new Dispensary Item Purchase record"));
        QPushButton* change = buttonTipped(*items, QStringLiteral("Edit the Highlighted Dispensary Item Purchase record"));
        QVERIFY(buy && change);
        QVERIFY(buy->isEnabled());
        QVERIFY(!change->isEnabled());
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a new Dispensary Purchase"));
            // The item's code, not its number, with its description beside it.
            QCOMPARE(form.editor(GUDIP::DPENNUMB)->text(), QStringLiteral("OXY"));
            QCOMPARE(form.description(GUDIP::DPENNUMB)->text(), QStringLiteral("Oxytetracycline"));
            // A date in the future is told and rubbed out.
            QLineEdit* date = form.editor(GUDIP::PURDATE);
            date->setFocus();
            typeAndLeave(date, QString::fromStdString(formatPicture(Date::today().addDays(1), "@d06B")));
            QCOMPARE(QString::fromStdString(port().lastMessage().text),
                     QString::fromStdString(kFuturePurchaseDate));
            QCOMPARE(QString::fromStdString(port().lastMessage().caption), QStringLiteral("Warning"));
            QCOMPARE(date->text(), QString());
            QCOMPARE(form.focusWidget(), static_cast<QWidget*>(date));
            // Leaving the total cost shows the unit price.
            fillPurchase(form, {"2", "10", "50", "150.00"});
            QCOMPARE(form.editor(GUDIP::UNITPRICE)->text(), QStringLiteral("0.1500"));
            shoot(form, "purchase-form.png");
            form.okButton()->click();
        });
        buy->click();
        QCOMPARE(stockOf("OXY"), Decimal::fromInt(1005));
        {
            auto purchases = ctx().access<GUSER02C>();
            purchases->setOrder(GUDIP::DPENNUMBPURDATEK);
            QCOMPARE(purchases->next(), 0);
            QCOMPARE(purchases.rec().UNITPRICE, Decimal::fromUnits(1500, 4));
        }
        QVERIFY(change->isEnabled());

        // Editing a purchase warns and leaves the stock alone.
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            form.editor(GUDIP::NUMBPACK)->setText(QStringLiteral("20"));
            form.okButton()->click();
        });
        change->click();
        QCOMPARE(QString::fromStdString(port().messages().back().caption), QStringLiteral("Warning"));
        QVERIFY(QString::fromStdString(port().messages().back().text).startsWith(QStringLiteral("Editing a Dispensary")));
        QCOMPARE(stockOf("OXY"), Decimal::fromInt(1005));
        shoot(*items, "dispensaryitems.png");

        // The item deleted by another user since the list showed it: the
        // purchase form says so and does not open.
        QCOMPARE(ctx().db().exec(test::onStore(ctx(), "DELETE FROM GUSER02C; DELETE FROM GUSER02B")), 0);
        QVERIFY(buy->isEnabled());
        bool opened = false;
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            opened = true;
            form.reject();
        });
        buy->click();
        QVERIFY(!opened);
        QCOMPARE(QString::fromStdString(port().lastMessage().caption), QStringLiteral("Warning"));
        QVERIFY2(QString::fromStdString(port().lastMessage().text)
                     .startsWith(QString::fromStdString(kUnreadablePurchaseItem) + QLatin1Char('\r')),
                 port().lastMessage().text.c_str());
    }

    // Packaging figures of a thousand or more stand on the form with their
    // separators ("1,200"), as the form shows them once left: a purchase of
    // them is stored, and a change of it is stored again.
    void packagingFiguresOfAThousandOrMoreAreTakenAsShown()
    {
        addItem(7, "BIG", 5);
        auto items = browse("BrwDispensaryItems");
        QVERIFY(items);
        QPushButton* buy = buttonTipped(*items, QStringLiteral("Add a new Dispensary Item Purchase record"));
        QPushButton* change = buttonTipped(*items, QStringLiteral("Edit the Highlighted Dispensary Item Purchase record"));
        QVERIFY(buy && change);
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            fillPurchase(form, {"1,200", "1", "1", "2,400.00"});
            QCOMPARE(form.editor(GUDIP::UNITPRICE)->text(), QStringLiteral("2.0000"));
            form.okButton()->click();
            if (form.isVisible()) form.reject();
        });
        buy->click();
        QCOMPARE(stockOf("BIG"), Decimal::fromInt(1205));
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.editor(GUDIP::NUMBPACK)->text().trimmed(), QStringLiteral("1,200"));
            form.editor(GUDIP::UNITSIZE)->setText(QStringLiteral("1,000"));
            form.okButton()->click();
            if (form.isVisible()) form.reject();
        });
        change->click();
        auto purchases = ctx().access<GUSER02C>();
        purchases->setOrder(GUDIP::DPENNUMBPURDATEK);
        QCOMPARE(purchases->next(), 0);
        QCOMPARE(purchases.rec().NUMBPACK, 1200);
        QCOMPARE(purchases.rec().PACKUNITS, 1);
        QCOMPARE(purchases.rec().UNITSIZE, 1000);
    }

    // The filter opens with both filters off and their fields locked; a
    // start date after the end date becomes the end date; Print hands the
    // choices over as the purchases print reads them.
    // An item whose stock has gone below 0 shows its units in white on
    // magenta, and in white on red while its row is highlighted.
    void unitsBelowZeroStandOutHighlightedOrNot()
    {
        addItem(1, "NEG", -3);
        addItem(2, "POS", 4);
        auto items = browse("BrwDispensaryItems");
        QVERIFY(items);
        const BrowseModel& model = items->model();
        QCOMPARE(model.rowCount(), 2);
        int units = -1;
        for (int c = 0; c < model.columnCount(); ++c)
            if (model.data(model.index(0, c)).toString().trimmed() == QStringLiteral("-3.0")) units = c;
        QVERIFY(units >= 0);
        const QModelIndex below = model.index(0, units);
        QCOMPARE(model.data(below, Qt::BackgroundRole).value<QColor>(), QColor(0xFF, 0x00, 0xFF));
        QCOMPARE(model.data(below, Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
        QCOMPARE(model.data(below, ui::SelectedBackgroundRole).value<QColor>(), QColor(0xFF, 0x00, 0x00));
        QCOMPARE(model.data(below, ui::SelectedForegroundRole).value<QColor>(), QColor(Qt::white));
        for (const int role : {int(Qt::ForegroundRole), ui::SelectedBackgroundRole, ui::SelectedForegroundRole})
            QVERIFY(!model.data(model.index(1, units), role).isValid());
    }

    // The purchase filter: its ticks open their entries, a date left is
    // checked, F4 and an unknown code choose through the item lookup, and
    // Print hands the print its texts.
    void purchaseFilter()
    {
        enum : int { kDates = 1, kStart, kEnd, kItemTick, kItem, kItemName };
        addItem(1, "OXY", 4);
        addItem(2, "VAC", 0);
        reports::PurchaseFilterTexts filter;
        int lookups = 0;
        setModalDriver([&](QDialog& window) {
            if (auto* lookup = dynamic_cast<LookupWindow*>(&window)) {
                ++lookups;
                QVERIFY(lookup->browse().locate(QStringLiteral("VAC")));
                lookup->selectHighlighted();
                return;
            }
            auto* filterWindow = dynamic_cast<FilterWindow*>(&window);
            QVERIFY(filterWindow);
            FilterWindow& w = *filterWindow;
            QApplication::setActiveWindow(&w);
            QCOMPARE(w.windowTitle(), QStringLiteral("Filter Options for Dispensary Purchases"));
            QVERIFY(w.entry(kStart)->isReadOnly() && w.entry(kItem)->isReadOnly());
            QTest::mouseClick(w.tick(kDates), Qt::LeftButton);
            QVERIFY(!w.entry(kStart)->isReadOnly());
            w.entry(kEnd)->setFocus();
            QTest::keyClicks(w.entry(kEnd), QStringLiteral("01/05/2026"));
            QCoreApplication::processEvents();
            w.entry(kStart)->setFocus();
            QCoreApplication::processEvents();
            QTest::keyClicks(w.entry(kStart), QStringLiteral("01/06/2026"));
            w.entry(kEnd)->setFocus();
            QCoreApplication::processEvents();
            QCOMPARE(QString::fromStdString(port().lastMessage().text),
                     QStringLiteral("The Start Date Cannot be After the End Date"));
            QCOMPARE(w.entry(kStart)->text(), QStringLiteral("01/05/2026"));
            QTest::mouseClick(w.tick(kItemTick), Qt::LeftButton);
            // F4 opens the item lookup; the item chosen fills code and description.
            w.entry(kItem)->setFocus();
            QTest::keyClick(w.entry(kItem), Qt::Key_F4);
            QCOMPARE(w.text(kItem), QStringLiteral("VAC"));
            QCOMPARE(lookups, 1);
            w.entry(kItem)->clear();
            QTest::keyClicks(w.entry(kItem), QStringLiteral("oxy"));
            QTest::mouseClick(w.runButton(), Qt::LeftButton);
        });
        QVERIFY(masterdata::FilterDispensaryPurchases(ctx(), filter));
        QCOMPARE(lookups, 1);
        QCOMPARE(filter.filters[0], std::uint8_t{1});
        QCOMPARE(filter.filters[1], std::uint8_t{1});
        QCOMPARE(filter.first[0], std::string("01/05/2026"));
        QCOMPARE(filter.second[0], std::string("01/05/2026"));
        QCOMPARE(filter.first[1], std::string("OXY"));
        QCOMPARE(filter.second[1], std::string("Item OXY"));
    }

    // Cancel leaves without checking what was typed: a date in the future
    // is not told, an unknown code opens no lookup. A date the picture
    // cannot read is told, and Print stays refused while it stands.
    void purchaseFilterCancelChecksNothingAndABadDateIsTold()
    {
        enum : int { kDates = 1, kStart, kEnd, kItemTick, kItem, kItemName };
        addItem(1, "OXY", 4);
        reports::PurchaseFilterTexts filter;
        const QString tomorrow = QString::fromStdString(formatPicture(Date::today().addDays(1), "@d06"));
        for (const bool future : {true, false}) {
            const std::size_t told = port().messages().size();
            int lookups = 0;
            setModalDriver([&](QDialog& window) {
                if (dynamic_cast<LookupWindow*>(&window)) {
                    ++lookups;
                    window.reject();
                    return;
                }
                auto* w = dynamic_cast<FilterWindow*>(&window);
                QVERIFY(w);
                QApplication::setActiveWindow(w);
                QTest::mouseClick(w->tick(future ? kDates : kItemTick), Qt::LeftButton);
                if (future) {
                    w->entry(kStart)->setFocus();
                    QTest::keyClicks(w->entry(kStart), tomorrow);
                } else {
                    w->entry(kItem)->setFocus();
                    QTest::keyClicks(w->entry(kItem), QStringLiteral("ZZZ"));
                }
                QTest::mouseClick(w->cancelButton(), Qt::LeftButton);
            });
            QVERIFY(!masterdata::FilterDispensaryPurchases(ctx(), filter));
            QCOMPARE(port().messages().size(), told);
            QCOMPARE(lookups, 0);
        }

        bool stayed = false;
        setModalDriver([&](QDialog& window) {
            auto* w = dynamic_cast<FilterWindow*>(&window);
            QVERIFY(w);
            QApplication::setActiveWindow(w);
            QTest::mouseClick(w->tick(kDates), Qt::LeftButton);
            w->entry(kStart)->setFocus();
            QTest::keyClicks(w->entry(kStart), QStringLiteral("31/02/2026"));
            const std::size_t told = port().messages().size();
            QTest::mouseClick(w->runButton(), Qt::LeftButton);
            QVERIFY(port().messages().size() > told);
            stayed = w->isVisible();
            w->reject();
        });
        QVERIFY(!masterdata::FilterDispensaryPurchases(ctx(), filter));
        QVERIFY(stayed);
    }

    // The browse's control list hides the buttons of the entries refused;
    // the item form's hides nothing but makes the stock units read-only.
    void rightsOfTheBrowseAndTheItemForm()
    {
        addItem(1, "OXY", 4);
        auto owner = test::ownerAndClerk(ctx().db());
        AccessControl& access = *owner;
        QCOMPARE(access.setRights("BrwDispensaryItems", "CLERK", "1011011"), AccessResult::Ok);
        QCOMPARE(access.setRights("UpdDispensaryItems", "CLERK", "10"), AccessResult::Ok);
        QCOMPARE(access.logIn("CLERK", test::ClerkPassword), AccessResult::Ok);
        auto items = browse("BrwDispensaryItems", &access);
        QVERIFY(items);
        QVERIFY(items->insertButton()->isHidden());
        QVERIFY(!items->editButton()->isHidden());
        QVERIFY(buttonTipped(*items, QStringLiteral("Add a new Dispensary Item Purchase record"))->isHidden());
        QCOMPARE(items->run(Request::Insert), Response::Cancelled);

        bool readOnly = false;
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            readOnly = form.editor(GUDID::DPENUNITS)->isReadOnly();
            form.reject();
        });
        items->run(Request::Change);
        QVERIFY(readOnly);
    }

    // Compile takes today's snapshot of the items with stock; Delete takes
    // it with its lines; the monthly mode compiles without a window.
    void stockHistoryCompileDeleteAndTheMonthlyMode()
    {
        addItem(1, "AAA", 7);
        addItem(2, "BBB", 0);
        addItem(3, "CCC", -4);
        auto history = browse("BrwDispensaryStockHistory");
        QVERIFY(history);
        QCOMPARE(history->windowTitle(), QStringLiteral("Browse Dispensary Item Stock History"));
        QCOMPARE(history->model().rowCount(), 0);
        BrowseView* lines = compiledLines(*history);
        QVERIFY(lines);
        QCOMPARE(history->model().rowCount(), 1);
        QCOMPARE(lines->model().rowCount(), 2);
        QCOMPARE(lines->model().data(lines->model().index(0, 0)).toString(), QStringLiteral("AAA"));
        shoot(*history, "stockhistory.png");
        // As it first opens, every column of the lines stands in view, "Total Value" the last.
        history->show();
        QCoreApplication::processEvents();
        QCOMPARE(lines->table()->horizontalScrollBar()->maximum(), 0);

        port().answer(Button::Yes);
        QCOMPARE(history->run(Request::Delete), Response::Completed);
        QCOMPARE(history->model().rowCount(), 0);
        QCOMPARE(lines->model().rowCount(), 0);

        GBL.AUTOCOMPDISP = 1;
        QCOMPARE(open("BrwDispensaryStockHistory", QStringLiteral("AutoComp")), nullptr);
        QCOMPARE(GBL.AUTOCOMPDISP, std::uint8_t{0});
        QCOMPARE(ctx().access<GUSER02S>()->recordCount(), std::int64_t{1});
    }

    // An item stored at 999,999.9 units before entries were refused at such a
    // value, its latest purchase at 15.259: the compile keeps the line's
    // value as 0, and the list shows it whole from the line's units and price.
    void stockHistoryShowsAValueTooLargeForItsLineWhole()
    {
        addItem(1, "BIG", 0);
        {
            auto items = ctx().access<GUSER02B>();
            items->clear();
            items.rec().DPENNUMB = 1;
            QCOMPARE(items->fetch(GUDID::DPENNUMBK), 0);
            items.rec().DPENUNITS = *Decimal::parse("999999.9");
            QCOMPARE(items->update(), 0);
            auto purchases = ctx().access<GUSER02C>();
            purchases->clear();
            purchases.rec().DPENNUMB = 1;
            purchases.rec().PURDATE = Date::fromYmd(2026, 3, 1);
            purchases.rec().NUMBPACK = purchases.rec().PACKUNITS = purchases.rec().UNITSIZE = 1;
            purchases.rec().UNITPRICE = *Decimal::parse("15.2590");
            QCOMPARE(purchases->insert(), 0);
        }
        auto history = browse("BrwDispensaryStockHistory");
        QVERIFY(history);
        BrowseView* lines = compiledLines(*history);
        QVERIFY(lines);
        QCOMPARE(lines->model().rowCount(), 1);
        const int last = lines->model().columnCount() - 1;
        QCOMPARE(lines->model().data(lines->model().index(0, last)).toString().trimmed(),
                 QStringLiteral("15,258,998.47"));
    }

    // A new activity: the female category locks its criteria neutral, the
    // '091' group is refused for it, and a fertility activity of group 091
    // with neutral limits is stored with the next number.
    void healthActivityCriteriaAndOk()
    {
        auto activities = browse("BrwAnimalHealthActivities");
        QVERIFY(activities);
        QCOMPARE(activities->windowTitle(), QStringLiteral("Browse Animal Health Activity Records"));
            test::driveModal<UpdateForm>([&](UpdateForm& form) {
            auto& ruled = dynamic_cast<masterdata::RuledForm&>(form);
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a new Animal Health Activity"));
            // The category and the group are typed as codes; the record keeps their numbers.
            QLineEdit* category = form.editor(GUAHA::AHACODE);
            QLineEdit* group = form.editor(GUAHA::TREATGROUP);
            QVERIFY(category && group);
            // The options show their texts; the limits their tips.
            QCOMPARE(form.optionButton(GUAHA::SPECIES, QStringLiteral("4"))->text(),
                     QStringLiteral(" Sheep/Goat Breeds (4)"));
            QCOMPARE(form.optionButton(GUAHA::REPCATEG, QStringLiteral("L"))->text(),
                     QStringLiteral(" Lifetime Based (L)"));
            QVERIFY(form.optionButton(GUAHA::AGEUNIT, QStringLiteral("N"))->isChecked());
            QVERIFY(form.editor(GUAHA::MAXLACTNUMB)->toolTip().endsWith(
                QStringLiteral("If the Maximum Lactation Number is '99' then the Maximum Lactation Number of the "
                               "animal is not evaluated.")));
            typeAndLeave(category, QStringLiteral("PPE"));
            QVERIFY(static_cast<const GUAHA::Record*>(form.record())->AHACODE != 0);
            QVERIFY(ruled.locked(GUAHA::MINLACTLEN));
            QVERIFY(ruled.locked(GUAHA::REPUNITS));
            QVERIFY(!form.optionButton(GUAHA::REPUNITS, QStringLiteral("W"))->isEnabled());
            QCOMPARE(form.editor(GUAHA::MAXLACTLEN)->text().trimmed(), QStringLiteral("999"));
            form.editor(GUAHA::ACTCODE)->setText(QStringLiteral("PP1"));
            form.editor(GUAHA::ACTDESC)->setText(QStringLiteral("Post partum check"));
            typeAndLeave(group, QStringLiteral("91"));
            QCOMPARE(group->text(), QStringLiteral("091"));
            shoot(form, "healthactivity-form.png");
            form.okButton()->click();
            QCOMPARE(form.added(), 0);
            QCOMPARE(QString::fromStdString(port().lastMessage().text),
                     QStringLiteral("The Treatment Group Code '091' is not Allowed\rfor Female Related Category "
                                    "Transactions"));

            typeAndLeave(category, QStringLiteral("FER"));
            QVERIFY(!ruled.locked(GUAHA::MINLACTLEN));
            // A month the table refuses is told as it is left; the focus stays on it.
            QLineEdit* month = form.editor(GUAHA::MAXMONTHINC);
            month->setFocus();
            port().clear();
            typeAndLeave(month, QStringLiteral("13"));
            QCOMPARE(port().messages().size(), std::size_t{1});
            QCOMPARE(form.focusWidget(), static_cast<QWidget*>(month));
            typeAndLeave(month, QStringLiteral("0"));
            QCOMPARE(port().messages().size(), std::size_t{1});
            // Choosing an option runs its rule.
            QRadioButton* weekly = form.optionButton(GUAHA::REPUNITS, QStringLiteral("W"));
            QVERIFY(weekly->isEnabled());
            weekly->click();
            QCOMPARE(form.editor(GUAHA::REPCATEG)->text(), QStringLiteral("L"));
            QVERIFY(form.optionButton(GUAHA::REPCATEG, QStringLiteral("L"))->isChecked());
            form.editor(GUAHA::NOREPEATS)->setText(QStringLiteral("2"));
            form.editor(GUAHA::REPINTER)->setText(QStringLiteral("4"));
            QCOMPARE(form.tabs()->tabText(1), QStringLiteral("Remarks"));
            form.memoEditor(GUAHA::Remarks)->setPlainText(QStringLiteral("Before mating"));
            form.okButton()->click();
            QCOMPARE(form.added(), 1);
            QVERIFY(form.memoEditor(GUAHA::Remarks)->toPlainText().isEmpty());
            form.cancelButton()->click();
        });
        QCOMPARE(activities->run(Request::Insert), Response::Completed);
        auto stored = ctx().access<GUSER02A>();
        stored->setOrder(GUAHA::AHNUMBERK);
        QCOMPARE(stored->next(), 0);
        QCOMPARE(stored.rec().AHNUMBER, 1u);
        QCOMPARE(std::string(clip(stored.rec().REPCATEG)), std::string("L"));
        QCOMPARE(stored.rec().NOREPEATS, std::uint16_t{2});
        QCOMPARE(activities->model().rowCount(), 1);
        QCOMPARE(activities->model().data(activities->model().index(0, 0)).toString(), QStringLiteral("FER"));
        QCOMPARE(activities->memoBox(GUAHA::Remarks)->toPlainText(), QStringLiteral("Before mating"));
        shoot(*activities, "healthactivities.png");
    }

    // Leaving the category runs its rule even when it stands as it was: an
    // activity of a category without criteria that holds some from an older
    // data set (no repeat units, which the locked options cannot set, and a
    // lactation limit) gets the neutral ones as its category is left, and
    // then saves.
    void leavingTheCategoryAsItStandsResetsItsCriteria()
    {
        const std::uint16_t mastitis = categoryNumber("MAS");
        QVERIFY(mastitis != 0);
        QCOMPARE(ctx().db().exec(test::onStore(
                     ctx(), "INSERT INTO GUSER02A (AHNUMBER, AHACODE, ACTCODE, REPUNITS, REPCATEG, AGEUNIT, MAXLACTLEN) "
                            "VALUES (1, " + std::to_string(mastitis) + ", 'MAS1', '', 'N', 'N', 300)")),
                 0);
        auto activities = browse("BrwAnimalHealthActivities");
        QVERIFY(activities);
        QCOMPARE(activities->model().rowCount(), 1);
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.editor(GUAHA::MAXLACTLEN)->text().trimmed(), QStringLiteral("300"));
            typeAndLeave(form.editor(GUAHA::AHACODE), QStringLiteral("MAS"));
            QCOMPARE(form.editor(GUAHA::MAXLACTLEN)->text().trimmed(), QStringLiteral("999"));
            QVERIFY(form.optionButton(GUAHA::REPUNITS, QStringLiteral("N"))->isChecked());
            typeAndLeave(form.editor(GUAHA::TREATGROUP), QStringLiteral("000"));
            form.okButton()->click();
        });
        QCOMPARE(activities->run(Request::Change), Response::Completed);
        auto stored = ctx().access<GUSER02A>();
        stored->setOrder(GUAHA::AHNUMBERK);
        QCOMPARE(stored->next(), 0);
        QCOMPARE(std::string(clip(stored.rec().REPUNITS)), std::string("N"));
        QCOMPARE(stored.rec().MAXLACTLEN, std::uint16_t{999});
    }

    // The Category tab lists the activities by their category's code and,
    // within a category, by the activity code.
    void healthActivitiesByCategoryThenCode()
    {
        const struct {
            int number;
            const char* category;
            const char* code;
        } added[] = {{1, "INO", "A1"}, {2, "FER", "Z9"}, {3, "FER", "B2"}};
        for (const auto& a : added) {
            QVERIFY(categoryNumber(a.category) != 0);
            QCOMPARE(ctx().db().exec(test::onStore(
                         ctx(), "INSERT INTO GUSER02A (AHNUMBER, AHACODE, ACTCODE, REPUNITS, REPCATEG, AGEUNIT) "
                                "VALUES (" + std::to_string(a.number) + ", " + std::to_string(categoryNumber(a.category))
                                    + ", '" + a.code + "', 'N', 'N', 'N')")),
                     0);
        }
        auto activities = browse("BrwAnimalHealthActivities");
        QVERIFY(activities);
        QStringList rows;
        for (int r = 0; r < activities->model().rowCount(); ++r)
            rows << activities->model().data(activities->model().index(r, 0)).toString() + QLatin1Char(' ') +
                        activities->model().text(r, 1);
        QCOMPARE(rows, QStringList({"FER B2", "FER Z9", "INO A1"}));
    }

    // F4 in the category opens the system codes of "AHAC" at once: the chosen
    // code fills the code, its description and the number, and its rules
    // run; a cancelled lookup in the group leaves the group as it was.
    void healthActivityCodesLookUpOnF4()
    {
        auto activities = browse("BrwAnimalHealthActivities");
        QVERIFY(activities);
        std::string lookedIn;
        bool choose = true;
        std::uint16_t category = 0;
        ui::setModalDriver([&](QDialog& dialog) {
            if (auto* lookup = dynamic_cast<LookupWindow*>(&dialog)) {
                lookedIn = lookup->context().category + "/" + lookup->context().breed;
                if (!choose) {
                    lookup->cancelButton()->click();
                    return;
                }
                QVERIFY(lookup->browse().locate(QStringLiteral("FER")));
                lookup->selectHighlighted();
                return;
            }
            auto* form = dynamic_cast<UpdateForm*>(&dialog);
            if (!form) return;
            auto& ruled = dynamic_cast<masterdata::RuledForm&>(*form);
            QLineEdit* code = form->editor(GUAHA::AHACODE);
            QLineEdit* group = form->editor(GUAHA::TREATGROUP);
            QVERIFY(code && group);
            form->show();
            QTest::keyClick(code, Qt::Key_F4);
            QCOMPARE(lookedIn, std::string("AHAC/000"));
            QCOMPARE(code->text(), QStringLiteral("FER"));
            category = static_cast<const GUAHA::Record*>(form->record())->AHACODE;
            QVERIFY(!ruled.locked(GUAHA::MINLACTLEN));
            group->setText(QStringLiteral("010"));
            choose = false;
            QTest::keyClick(group, Qt::Key_F4);
            QCOMPARE(lookedIn, std::string("TRGC/000"));
            QCOMPARE(group->text(), QStringLiteral("010"));
            form->cancelButton()->click();
        });
        QCOMPARE(activities->run(Request::Insert), Response::Cancelled);
        auto codes = ctx().access<GDATA02A>();
        codes->clear();
        codes.rec().SCNUMBER = category;
        QCOMPARE(codes->fetch(GDSCD::SCNUMBERK), 0);
        QCOMPARE(std::string(clip(codes.rec().CATEGORY)), std::string("AHAC"));
        QCOMPARE(std::string(clip(codes.rec().SYSCODE)), std::string("FER"));
    }
};

VLK_QTEST_MAIN(DispensaryWindowsTest)
#include "dispensarywindows_test.moc"
