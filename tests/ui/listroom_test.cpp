// A window of lists side by side on a 1366x768 screen: two lists on the left
// that keep their columns whole, and beside them a list that widens to the
// long texts it shows. However long the texts, the window stands inside the
// screen and every list shows every column; a text its column cuts shows
// whole in the cell's tip.
#include "ui/filterwindow.h"

#include "dictionary/generated/WRKTAB02.h"
#include "runtime/scripteduserport.h"
#include "support/qtdataset.h"
#include "support/qtransactionguard.h"
#include "support/shownchecks.h"
#include "support/tempdir.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/listdefinition.h"
#include "ui/listpane.h"
#include "ui/lookupdefinition.h"
#include "ui/maintenancebrowse.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QToolTip>
#include <QtTest>

#include <memory>
#include <string>

using namespace vlk;
using namespace vlk::dict;
using namespace vlk::ui;

namespace listroomtest {

// Ids that tie the two halves of the test together: definition() gives one to each list cell, and
// the test finds the lists again with w.list(id).
enum : int { Tables = 1, Fields = 2, Work = 3 };

// Adds one row to the work table that all three lists read. The number n fills both INTNUMB and
// SEQNUMB, so rows sort in the order they were added; SEQNUMB is 16 bits wide, so n must stay
// within 32767. A failed insert ends the run at once, because the width checks mean nothing
// without the long texts.
void addColumn(DataContext& ctx, std::uint32_t n, const std::string& table, const std::string& field)
{
    auto row = ctx.access<WRKTAB02>();
    row->clear();
    row.rec().INTNUMB = n;
    row.rec().SEQNUMB = static_cast<std::int16_t>(n);
    row.rec().TABDESC = table;
    row.rec().FLDDESC = field;
    row.rec().PRTWIDTH = 20;
    if (row->insert() != 0) qFatal("a row of work table 2 could not be added");
}

// Builds a read-only list over the work table. The columns in format and the fields in queue pair
// up by position, so both must name the same number in the same order.
std::shared_ptr<BrowseMember> list(std::string format, std::vector<ListField> queue)
{
    auto member = std::make_shared<BrowseMember>();
    member->table = &WRKTAB02::decl();
    member->procedure = "TestListRoom";
    member->format = std::move(format);
    member->queue = std::move(queue);
    // Sorting by SEQNUMB puts the row added with n = 1 at row 0, which the check of the cut text
    // counts on.
    member->orders = {BrowseOrder{QString(), WRK2::SEQNUMBK, LocatorKind::None}};
    member->updates = false;
    return member;
}

// Lays out the window as a grid: the tables box at the top left, the fields box under it in row 1,
// and the work box in column 1 beside both. The port and the context are kept as plain pointers,
// so both must outlive any window made from the result.
FilterDefinition definition(DataContext& ctx, ScriptedUserPort& port, const std::filesystem::path& settings)
{
    FilterDefinition def;
    def.procedure = "TestListRoom";
    def.settingsFile = settings;
    def.caption = QStringLiteral("Lists Side by Side");
    def.port = &port;
    def.context = &ctx;
    FilterBox tables;
    tables.caption = QStringLiteral(" Table ");
    tables.lines.push_back({FilterCell::list(Tables, list("230L(2)|M~Database Tables~@s128@", {WRK2::TABDESC}))});
    FilterBox fields;
    fields.caption = QStringLiteral(" Field ");
    fields.row = 1;
    fields.lines.push_back({FilterCell::list(Fields, list("230L(2)|M~Table Fields~@s80@", {WRK2::FLDDESC}))});
    FilterBox work;
    work.caption = QStringLiteral(" Work ");
    work.column = 1;
    work.rowSpan = 2;
    // Only this box is marked to widen; the two on the left are not.
    work.widens = true;
    // The 120 and 130 that open the two description columns are the widths the test later holds
    // them to, through dluX, as the least they may shrink to.
    work.lines.push_back({FilterCell::list(
        Work, list("20R(2)|M~Seq~C(0)@n3@120L(2)|M~Table Description~C(0)S(300)@s128@"
                   "130L(2)|M~Field Description~C(0)S(200)@s80@24R(2)|M~Width~C(0)@n5@",
                   {WRK2::SEQNUMB, WRK2::TABDESC, WRK2::FLDDESC, WRK2::PRTWIDTH}))});
    def.boxes = {tables, fields, work};
    def.runButton = FilterButton{QStringLiteral("&Ok")};
    return def;
}

}  // namespace listroomtest

// Runs the side-by-side window through two openings that share one settings file, measuring the
// real widgets once they are laid out.
class ListRoomTest : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test function, when that function's window and data set are already gone.
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }

    // The data set, folder and port are declared before the loop, so they outlive the window built
    // in each pass.
    void listsBesideEachOtherKeepEveryColumnInSightOnTheScreen()
    {
        using namespace listroomtest;
        test::QtDataSet ds("listroom");
        const std::string table = "The reproduction events of a ewe, one record per heat or mating";
        const std::string field = "Flock operator who performed the mating or insemination - Operator Name";
        // Each field text ends in its row's number, so the tip can be matched to one row: n = 1
        // gives a text ending in "Operator Name 1".
        for (std::uint32_t n = 1; n <= 6; ++n)
            addColumn(*ds.ctx, n, table, field + " " + std::to_string(n));
        test::TempDir dir{"listroom"};
        ScriptedUserPort port;
        int opened = 0;
        // Opened twice: the second time as the first left its settings.
        for (int time = 0; time < 2; ++time) {
            FilterWindow w(definition(*ds.ctx, port, dir.path() / "TWB_VLK_001.INI"));
            w.open();
            w.show();
            QApplication::setActiveWindow(&w);
            QVERIFY(QTest::qWaitForWindowActive(&w));
            // The widths below are only meaningful on a screen of this size, so any other fails
            // here first.
            QCOMPARE(w.screen()->availableGeometry().size(), QSize(1366, 768));
            QCoreApplication::processEvents();
            for (const int id : {Tables, Fields, Work}) {
                const QTableView& view = *w.list(id)->browse().table();
                // A horizontal scroll bar with a maximum of 0 has nothing to scroll to, so all
                // columns fit. The check is retried because the layout may still be settling.
                QTRY_VERIFY2(view.horizontalScrollBar()->maximum() == 0,
                             qPrintable(QStringLiteral("list %1: %2 of %3 shown")
                                            .arg(id).arg(view.viewport()->width()).arg(view.horizontalHeader()->length())));
            }
            QVERIFY(w.screen()->availableGeometry().contains(w.frameGeometry()));
            QVERIFY2(test::valuesCut(w).isEmpty(), qPrintable(test::valuesCut(w).join(QLatin1Char('\n'))));

            // The descriptions give way, no narrower than the format gives
            // them; the width after them stays in sight.
            BrowseView& work = w.list(Work)->browse();
            QTableView& view = *work.table();
            const QHeaderView& header = *view.horizontalHeader();
            // Section 3 is the last column, so its right edge inside the viewport means the
            // columns before it fit too.
            QVERIFY(header.sectionViewportPosition(3) + header.sectionSize(3) <= view.viewport()->width());
            QVERIFY(view.columnWidth(1) >= work.dluX(120) && view.columnWidth(2) >= work.dluX(130));
            const QModelIndex cell = work.model().index(0, 2);
            const QString whole = QString::fromStdString(field + " 1");
            // Makes sure the column really cuts this text; if it fitted, the tip checks below
            // would prove nothing.
            QVERIFY2(view.fontMetrics().horizontalAdvance(whole) > view.columnWidth(2),
                     qPrintable(QStringLiteral("not cut in %1 px").arg(view.columnWidth(2))));
            QCOMPARE(work.cutValue(cell), whole);
            // A value that fits, like the sequence number, gives an empty string.
            QCOMPARE(work.cutValue(work.model().index(0, 0)), QString());
            // Its tip shows it whole.
            const QPoint at = view.visualRect(cell).center();
            // The event goes to the viewport, whose coordinates visualRect uses, and carries the
            // same point in screen coordinates as well.
            QHelpEvent help(QEvent::ToolTip, at, view.viewport()->mapToGlobal(at));
            QCoreApplication::sendEvent(view.viewport(), &help);
            QTRY_COMPARE(QToolTip::text(), whole);
            // The tip belongs to the whole application, not to this window, so it is dismissed
            // before the next pass.
            QToolTip::hideText();

            // Opened again, the window is no wider than it closed.
            if (time == 0)
                opened = w.width();
            else
                QVERIFY2(w.width() <= opened, qPrintable(QStringLiteral("%1 after %2").arg(w.width()).arg(opened)));
            w.close();
        }
    }
};

VLK_QTEST_MAIN(ListRoomTest)
#include "listroom_test.moc"
