#include "ui/browsemodel.h"
#include "support/cancelonworker.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "ui/browseview.h"
#include "ui/recordsadded.h"
#include "ui/heldrowlist.h"
#include "ui/lookupdefinition.h"
#include "ui/lookupwindow.h"
#include "ui/ticklist.h"
#include "ui/windowplacement.h"

#include "dictionary/datasetdb.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/generated/WRKTAB09.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/inifile.h"
#include "runtime/listformat.h"
#include "ui/listdefinition.h"
#include "runtime/scripteduserport.h"
#include "runtime/storetable.h"
#include "runtime/tablesql.h"
#include "runtime/windowsettings.h"
#include "runtime/workerprogress.h"
#include "support/newdataset.h"
#include "support/qtdataset.h"
#include "support/tempdir.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QTableView>
#include <QSignalSpy>
#include <QtTest>


#include <memory>
#include <stdexcept>
#include <set>

using namespace vlk;
using namespace vlk::dict;
using namespace vlk::ui;

namespace {

// 20,000 rather than 100,000 keeps the test quick; the paging is the same
// (bench_browse works on 100,000).
constexpr int kAnimals = 20000;

struct DataSet : test::QtDataSet {
    DataSet() : QtDataSet("browse") {}
    std::filesystem::path settings() const { return dir.path() / "TWB_VLK_001.INI"; }

    // Work table 9 rows of the window's own copy: code, description, number.
    void addWork(const char* code, const char* desc, std::uint32_t number)
    {
        auto w = ctx->access<WRKTAB09>();
        w->clear();
        w.rec().GROUPCODE = code;
        w.rec().GROUPDESC = desc;
        w.rec().STRSORT = desc;
        w.rec().GROUPNUMB = number;
        QCOMPARE(w->insert(), 0);
    }
};

// Many animals, quickly: one statement numbers them all.
void addAnimals(Database& db, int count)
{
    if (db.onServer()) {
        QVERIFY2(db.query("INSERT INTO " + db.storeTable(dict::ADATA01A::decl(), 0).qualifiedName()
                              + " (\"ANIMNUMB\", \"HRDNUMB\", \"IDENNUMB\", \"NAME\") SELECT i, 1, 'ID' || lpad(i::text, 7, '0'), "
                                "CASE WHEN i % 2 = 1 THEN 'Ewe' ELSE 'Ram' END FROM generate_series(1, $1) AS i",
                          {std::int64_t{count}}),
                 db.errorText().c_str());
        return;
    }
    QVERIFY(db.query("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
                     "INSERT INTO ADATA01A (ANIMNUMB, HRDNUMB, IDENNUMB, NAME) "
                     "SELECT i, 1, printf('ID%07d', i), CASE WHEN i % 2 THEN 'Ewe' ELSE 'Ram' END FROM n",
                     {std::int64_t{count}}));
}

std::int64_t intAt(const BrowseModel& m, int row, int queue)
{
    return std::get<std::int64_t>(m.value(row, queue));
}

BrowseSpec animalSpec()
{
    BrowseSpec spec;
    spec.format = ListFormat::parse("[40R(2)|M~Number~@n9@60L(2)|M~Ident~@s14@]|M~Animal~80L(2)|M~Name~@s65@");
    spec.queue = {BrowseField(ADAMD::ANIMNUMB), BrowseField(ADAMD::IDENNUMB), BrowseField(ADAMD::NAME)};
    spec.orders = {BrowseOrder{"Number", ADAMD::ANIMNUMBK}, BrowseOrder{"Ident", ADAMD::IDENNUMBK}};
    return spec;
}

// The animals' list in a browse, shown.
struct AnimalBrowse {
    BrowseModel model;
    BrowseView view;
    explicit AnimalBrowse(DataSet& ds) : model(ds.ctx->manager(ADATA01A_decl), animalSpec()), view(model)
    {
        view.resize(400, 300);
        view.show();
    }
};

// Three animals changed by `set` (an SQL SET clause), listed through `spec`
// and shown; whether a cell's text stands whole in its column.
struct ChangedAnimals {
    BrowseModel model;
    BrowseView view;
    ChangedAnimals(DataSet& ds, const std::string& set, BrowseSpec spec)
        : model((prepare(ds, set), ds.ctx->manager(ADATA01A_decl)), std::move(spec)), view(model)
    {
        view.resize(800, 300);
        view.show();
    }
    static void prepare(DataSet& ds, const std::string& set)
    {
        addAnimals(*ds.db, 3);
        const std::string animals = ds.db->storeTable(dict::ADATA01A::decl(), 0).qualifiedName();
        QVERIFY2(ds.db->query("UPDATE " + animals + " SET " + set), ds.db->errorText().c_str());
    }
    bool whole(int row, int column) const
    {
        QTableView* table = view.table();
        const int margins = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
        return table->columnWidth(column) >= table->fontMetrics().horizontalAdvance(model.text(row, column)) + margins;
    }
};

BrowseSpec workSpec()
{
    BrowseSpec spec;
    spec.format = ListFormat::parse("[30L(2)|M~Code~@s8@200L(2)|M~Description~@s68@]|M~System~30R(2)|M~Priority~12C|M~Sel~");
    spec.queue = {BrowseField(WRK9::GROUPCODE), BrowseField(WRK9::GROUPDESC), BrowseField::supplied(),
                  BrowseField::supplied(), BrowseField(WRK9::GROUPNUMB)};
    spec.orders = {BrowseOrder{"Code", WRK9::GROUPCODEK}, BrowseOrder{"Description", WRK9::GROUPDESCK}};
    return spec;
}

// The same list as a tick list: the priority and the tick drawn in the columns of their fields.
TickListSetup workTicks()
{
    TickListSetup setup;
    setup.table = &WRKTAB09_decl;
    setup.format = "[30L(2)|M~Code~@s8@200L(2)|M~Description~@s68@]|M~System~30R(2)|M~Priority~12C|M~Sel~";
    setup.queue = {WRK9::GROUPCODE, WRK9::GROUPDESC, ListField::drawnFor(WRK9::SELPRIORITY),
                   ListField::drawnFor(WRK9::SELECTED), WRK9::GROUPNUMB};
    setup.orders = {BrowseOrder{"Code", WRK9::GROUPCODEK}, BrowseOrder{"Description", WRK9::GROUPDESCK}};
    setup.priorityField = WRK9::SELPRIORITY;
    setup.tickField = WRK9::SELECTED;
    return setup;
}

// The system codes within `conditions`, as they stand when a window opens.
ListDefinition codeList(const std::vector<BrowseCondition>& conditions)
{
    ListDefinition list;
    list.table = &GDATA02A_decl;
    list.procedure = "SelSystemCode";
    list.format = "[25C|FM~Code~@s3@272L(2)|FM~Description~L(97)@s68@]|FM~System Defined Code~L(103)";
    list.queue = {GDSCD::SYSCODE, GDSCD::SCDESCRIP, GDSCD::SCNUMBER};
    list.orders = {BrowseOrder{"Code", GDSCD::CATEGORYBREEDSYSCODEK, LocatorKind::Incremental, GDSCD::SYSCODE.index},
                   BrowseOrder{"Description", GDSCD::CATEGORYBREEDSCDESCRIPK, LocatorKind::Incremental,
                               GDSCD::SCDESCRIP.index}};
    list.conditions = [&conditions](const LookupContext&, TableManager&) { return conditions; };
    return list;
}

void addCode(DataContext& ctx, std::uint16_t number, const char* category, const char* code, const char* desc)
{
    auto c = ctx.access<GDATA02A>();
    c->clear();
    c.rec().SCNUMBER = number;
    c.rec().CATEGORY = category;
    c.rec().BRDCODE = "000";
    c.rec().SYSCODE = code;
    c.rec().SCDESCRIP = desc;
    QCOMPARE(c->insert(), 0);
}

}  // namespace

class BrowseTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }
    void aLargeTableIsReadInPagesAlongTheKey()
    {
        DataSet ds;
        addAnimals(*ds.db, kAnimals);
        AnimalBrowse shown(ds);
        BrowseModel& model = shown.model;
        BrowseView& view = shown.view;
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(model.rowsRead() <= 3 * model.pageSize());
        QCOMPARE(intAt(model, 0, 0), 1);

        // To the end and back up: keyed queries, in order, a few pages read.
        view.table()->setFocus();
        QTest::keyClick(view.table(), Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(intAt(model, view.currentRow(), 0), kAnimals);
        const int held = model.rowCount();
        QCOMPARE(model.fetchBefore(), model.pageSize());
        QCOMPARE(model.rowCount(), held + model.pageSize());
        for (int r = 1; r < model.rowCount(); ++r) QCOMPARE(intAt(model, r, 0), intAt(model, r - 1, 0) + 1);
        QTest::keyClick(view.table(), Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(intAt(model, view.currentRow(), 0), 1);
        QVERIFY2(model.rowsRead() < 8 * model.pageSize(), qPrintable(QString::number(model.rowsRead())));

        // A locate on the text key: one place, the rows around it.
        view.setTab(1);
        const std::int64_t before = model.rowsRead();
        QVERIFY(view.locate("id0014321"));
        QCOMPARE(std::get<std::string>(model.value(view.currentRow(), 1)), std::string("ID0014321"));
        QVERIFY(model.rowsRead() - before <= 2 * model.pageSize());
        QVERIFY(!view.locate("ZZ"));   // nothing at or after it: the list stays
        QCOMPARE(std::get<std::string>(model.value(view.currentRow(), 1)), std::string("ID0014321"));

        // Refresh keeps the record; shown through the column's picture.
        view.refresh();
        QCOMPARE(model.text(view.currentRow(), 1), QString("ID0014321"));
        QCOMPARE(model.text(view.currentRow(), 0), QString("14,321"));
    }

    // The buttons under a list act on its highlighted row, so the list never
    // shows none while a row is current: a press below the last row, and Ctrl
    // with a click or Space on the row, leave it highlighted.
    void aPressBesideTheRowsLeavesTheRowHighlighted()
    {
        DataSet ds;
        addAnimals(*ds.db, 3);
        BrowseModel model(ds.ctx->manager(ADATA01A_decl), animalSpec());
        BrowseView view(model);
        view.resize(900, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTableView* table = view.table();
        table->setFocus();
        QTest::keyClick(table, Qt::Key_Down);
        QCOMPARE(view.currentRow(), 1);
        const auto highlighted = [&] {
            const QModelIndexList rows = table->selectionModel()->selectedRows();
            return rows.size() == 1 ? rows.front().row() : -1;
        };
        QCOMPARE(highlighted(), 1);
        const int below = table->rowViewportPosition(2) + table->rowHeight(2) + 10;
        QVERIFY(below < table->viewport()->height());
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, QPoint(5, below));
        QCOMPARE(highlighted(), 1);
        QCOMPARE(view.currentRow(), 1);
        const QRect row = table->visualRect(model.index(1, 1));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier, row.center());
        QCOMPARE(highlighted(), 1);
        QTest::keyClick(table, Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(highlighted(), 1);
        // A row pressed is still highlighted as ever.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(model.index(2, 1)).center());
        QCOMPARE(highlighted(), 2);
    }

    // A list whose read fails (its table gone from under it, a server out
    // of reach, a lock held past the limit) is never shown as an empty list
    // read whole: it holds no rows, says why in their place rather than in a
    // box of its own (a window of three lists would stack three), and reads
    // again when that is pressed; nothing more is read meanwhile. Once the
    // table reads again so does the list. On a server, a session the server
    // ended (a restart) is made again as the list is next read, and the list
    // reads whole.
    // The row that the locator's entry finds stands in sight in a list that
    // shows a few rows, wherever the rows read around it put it, also when
    // the list's first column is a hidden number.
    void theRowALocatorFindsIsScrolledIntoSight()
    {
        DataSet ds;
        addAnimals(*ds.db, 2000);
        BrowseSpec spec = animalSpec();
        spec.format = ListFormat::parse("[0R(2)|M~Number~@n9@60L(2)|M~Ident~@s14@]|M~Animal~80L(2)|M~Name~@s65@");
        spec.orders[1].locator = LocatorKind::Entry;
        BrowseModel model(ds.ctx->manager(ADATA01A_decl), spec);
        BrowseView view(model);
        view.resize(400, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setTab(1);
        const auto inSight = [&] {
            const QRect cell = view.table()->visualRect(model.index(view.currentRow(), 1));
            return view.table()->viewport()->rect().contains(cell.center());
        };
        QVERIFY(view.table()->isColumnHidden(0));
        for (const char* typed : {"id0000011", "id0001500", "id0000004", "id0001999"}) {
            view.locatorEntry()->setFocus();
            view.locatorEntry()->setText(QString::fromLatin1(typed));
            QTest::keyClick(view.locatorEntry(), Qt::Key_Return);
            QCOMPARE(model.text(view.currentRow(), 1), QString::fromLatin1(typed).toUpper());
            QApplication::processEvents();
            QVERIFY2(inSight(), typed);
        }
    }

    void aReadThatFailsIsSaidInTheListsPlaceAndReadAgainWhenAsked()
    {
        DataSet ds;
        addAnimals(*ds.db, 300);
        AnimalBrowse shown(ds);
        BrowseModel& model = shown.model;
        BrowseView& view = shown.view;
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(model.rowCount() > 0);
        QVERIFY(!view.readFailure()->isVisible());
        std::string error;
        auto other = test::openDataSetAgain(ds.db->paths(), &error);
        QVERIFY2(other, error.c_str());
        const std::string schema = sqlName(other->storeSchemaName(Location::Data));
        const auto rename = [&](const char* from, const char* to) {
            QCOMPARE(other->exec("ALTER TABLE " + schema + "." + sqlName(from) + " RENAME TO " + sqlName(to)), 0);
        };
        rename("ADATA01A", "ADATA01A_AWAY");
        ds.port.clear();
        view.refresh();
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(model.readFailed());
        QVERIFY(!model.canFetchMore({}));
        QVERIFY(view.readFailure()->isVisible());
        const std::string said = view.readFailure()->text().toStdString();
        const std::string heading = "Unable to read the list (ADATA01A):\n";
        QVERIFY2(said.starts_with(heading) && said.size() > heading.size() + 30, said.c_str());
        QVERIFY2(said.ends_with("\n\nRead the list again"), said.c_str());
        QCOMPARE(view.readFailure()->geometry(), view.table()->viewport()->rect());
        // Each line within the list's width, however narrow the window, the
        // store's text (a server's runs long) wrapped rather than cut.
        const auto fitsTheList = [&] {
            const QFontMetrics metrics(view.readFailure()->font());
            for (const QString& line : view.readFailure()->text().split(QLatin1Char('\n')))
                if (metrics.horizontalAdvance(line) > view.table()->viewport()->width()) return false;
            return true;
        };
        QVERIFY2(fitsTheList(), qPrintable(view.readFailure()->text()));
        const QSize wide = view.size();
        view.resize(QFontMetrics(view.readFailure()->font()).horizontalAdvance(QStringLiteral("Unable to read the list")),
                    wide.height());
        QTRY_COMPARE(view.readFailure()->geometry(), view.table()->viewport()->rect());
        QVERIFY2(fitsTheList(), qPrintable(view.readFailure()->text()));
        const QString joined = view.readFailure()->text().simplified();
        QVERIFY2(joined.startsWith(QStringLiteral("Unable to read the list (ADATA01A):"))
                     && joined.endsWith(QStringLiteral("Read the list again")),
                 qPrintable(joined));
        view.resize(wide);
        if (test::screenshotsWanted()) QVERIFY(test::screenshot(view, "browse-read-failure.png"));
        view.setTab(1);
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(view.readFailure()->isVisible());
        QCoreApplication::processEvents();
        QVERIFY(ds.port.messages().empty());

        rename("ADATA01A_AWAY", "ADATA01A");
        QTest::mouseClick(view.readFailure(), Qt::LeftButton);
        QVERIFY(!model.readFailed());
        QVERIFY(model.rowCount() > 0);
        QVERIFY(!view.readFailure()->isVisible());
        if (ds.db->onServer()) {
            const auto pid = ds.db->query("SELECT pg_backend_pid()");
            QVERIFY(pid && pid->size() == 1);
            QVERIFY(other->query("SELECT pg_terminate_backend($1)", {pid->front().front()}));
            QTest::qWait(400);
            view.setTab(0);
            QVERIFY2(!model.readFailed(), "the session the server ended was not made again");
            QCOMPARE(intAt(model, 0, 0), 1);
        }
        QCoreApplication::processEvents();
        QVERIFY(ds.port.messages().empty());
    }

    // A window setting its list up (tab, kept sort, filter) holds reading:
    // one page is read when it lets go, of the order and conditions set last.
    void aHeldListReadsOnePageWhenReleased()
    {
        DataSet ds;
        addAnimals(*ds.db, 500);
        BrowseModel model(ds.ctx->manager(ADATA01A_decl), animalSpec(), nullptr, true);
        model.setOrder(1);
        model.setConditions({BrowseCondition(ADAMD::NAME, Compare::Equal, std::string("Ram"))});
        model.setHeaderSort(0, Qt::DescendingOrder);
        model.holdReading();
        model.releaseReading();   // still held once
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.queriesRun(), std::int64_t{0});
        model.releaseReading();
        QCOMPARE(model.queriesRun(), std::int64_t{1});
        QCOMPARE(model.rowCount(), model.pageSize());
        QCOMPARE(intAt(model, 0, 0), 500);
        QCOMPARE(intAt(model, 1, 0), 498);

        // Held again over a read list: a change drops its rows until released.
        model.holdReading();
        model.setHeaderSort(-1, Qt::AscendingOrder);
        QCOMPARE(model.rowCount(), 0);
        model.releaseReading();
        QCOMPARE(model.queriesRun(), std::int64_t{2});
        QCOMPARE(model.text(0, 1), QString("ID0000002"));

        // A read while held (a locate) leaves nothing to read at the release.
        model.holdReading();
        model.setOrder(0);
        QVERIFY(model.locate("250") >= 0);
        const std::int64_t queries = model.queriesRun();
        model.releaseReading();
        QCOMPARE(model.queriesRun(), queries);
    }

    void pagesAlongADescendingKeyHoldEveryRowOnce()
    {
        DataSet ds;
        for (const char* d : {"b", "a", "c", "b", "a", "b", "c"}) ds.addWork("X", d, 1);
        BrowseSpec spec = workSpec();
        spec.orders = {BrowseOrder{"Sort", WRK9::STRSORTDK}};
        BrowseModel model(ds.ctx->manager(WRKTAB09_decl), spec);
        model.setPageSize(2);
        model.toFirst();
        while (model.canFetchMore({})) model.fetchMore({});
        QStringList seen;
        std::set<std::int64_t> ids;
        for (int r = 0; r < model.rowCount(); ++r) {
            seen << model.text(r, 1);
            ids.insert(model.rowid(r));
        }
        QCOMPARE(seen, QStringList({"c", "c", "b", "b", "b", "a", "a"}));
        QCOMPARE(ids.size(), std::size_t{7});
        model.toLast();
        while (model.canFetchBefore()) model.fetchBefore();
        QCOMPARE(model.rowCount(), 7);
        QCOMPARE(model.text(0, 1), QString("c"));
    }

    // Rows of one key value in their thenBy fields descending, read in pages
    // either way, each row once.
    void rowsOfOneKeyValueMayRunLatestFirst()
    {
        DataSet ds;
        for (const auto& [d, n] : {std::pair{"b", 1u}, {"a", 2u}, {"b", 3u}, {"a", 4u}, {"b", 5u}}) ds.addWork("X", d, n);
        BrowseSpec spec = workSpec();
        BrowseOrder order{"Sort", WRK9::STRSORTDK};
        order.thenBy = {WRK9::GROUPNUMB.index};
        order.thenByDescending = true;
        spec.orders = {order};
        BrowseModel model(ds.ctx->manager(WRKTAB09_decl), spec);
        model.setPageSize(2);
        const auto numbers = [&] {
            QList<std::int64_t> seen;
            for (int r = 0; r < model.rowCount(); ++r) seen << intAt(model, r, 4);
            return seen;
        };
        model.toFirst();
        while (model.canFetchMore({})) model.fetchMore({});
        QCOMPARE(numbers(), (QList<std::int64_t>{5, 3, 1, 4, 2}));
        model.toLast();
        while (model.canFetchBefore()) model.fetchBefore();
        QCOMPARE(numbers(), (QList<std::int64_t>{5, 3, 1, 4, 2}));
    }

    // A list in a frame's child reads its rows again when the child is
    // activated among its siblings: a row another child changed meanwhile
    // shows as it is now, not as it was read when the list was last active.
    void aFramesChildReadsItsListAgainWhenActivated()
    {
        DataSet ds;
        ds.addWork("AA", "first", 1);
        ds.addWork("BB", "second", 2);
        BrowseModel model(ds.ctx->manager(WRKTAB09_decl), workSpec());
        QMdiArea area;
        auto* view = new BrowseView(model);
        QMdiSubWindow* listChild = area.addSubWindow(view);
        QMdiSubWindow* otherChild = area.addSubWindow(new QLineEdit);
        area.show();
        area.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&area));
        area.setActiveSubWindow(listChild);
        QCOMPARE(model.text(0, 1), QString("first"));

        area.setActiveSubWindow(otherChild);
        {
            auto w = ds.ctx->access<WRKTAB09>();
            w->clear();
            w.rec().GROUPCODE = "AA";
            QCOMPARE(w->fetch(WRK9::GROUPCODEK), 0);
            w.rec().GROUPDESC = "sold";
            QCOMPARE(w->update(), 0);
        }
        QCOMPARE(model.text(0, 1), QString("first"));   // not active: not read
        area.setActiveSubWindow(listChild);
        QCOMPARE(model.text(0, 1), QString("sold"));
    }

    void aListReadAgainStandsWhereItsRowsStand_data()
    {
        QTest::addColumn<int>("height");
        QTest::newRow("a short list") << 300;
        QTest::newRow("a list of more rows than half a page") << 700;
    }
    // Found near its end, or read again at its last row (a form opened from
    // it closed, its window activated again), a long list shows its last
    // rows with rows above them to scroll up to, the current one in sight
    // and the scroll bar's handle at the bottom; scrolled up against the
    // first row held, it reads the rows before and stands where it stood,
    // the handle no longer at the top.
    void aListReadAgainStandsWhereItsRowsStand()
    {
        QFETCH(int, height);
        DataSet ds;
        addAnimals(*ds.db, 2000);
        AnimalBrowse shown(ds);
        BrowseModel& model = shown.model;
        BrowseView& view = shown.view;
        view.resize(400, height);
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTableView& table = *view.table();
        QScrollBar& bar = *table.verticalScrollBar();
        // Found near the end from the top: rows above it to scroll up to.
        QVERIFY(view.locate("1995"));
        QCoreApplication::processEvents();
        QCOMPARE(intAt(model, view.currentRow(), 0), 1995);
        QVERIFY(bar.maximum() > 0);
        table.setFocus();
        QTest::keyClick(&table, Qt::Key_End, Qt::ControlModifier);
        view.refresh();
        QCoreApplication::processEvents();
        QCOMPARE(intAt(model, view.currentRow(), 0), 2000);
        QCOMPARE(table.rowAt(table.viewport()->height() - 1), view.currentRow());
        QVERIFY(bar.maximum() > 0);
        QCOMPARE(bar.value(), bar.maximum());

        const std::int64_t top = intAt(model, 0, 0);
        QVERIFY(model.canFetchBefore());
        const int held = model.rowCount();
        bar.setValue(0);
        QCoreApplication::processEvents();
        QCOMPARE(model.rowCount(), held + model.pageSize());
        QCOMPARE(intAt(model, table.rowAt(0), 0), top);
        QCOMPARE(bar.value(), model.pageSize());
    }

    void locatorsFindTheFirstRowAtOrAfterIgnoringCase()
    {
        DataSet ds;
        for (const char* c : {"AC", "AA", "AB", "BA"}) ds.addWork(c, c, 1);
        BrowseModel model(ds.ctx->manager(WRKTAB09_decl), workSpec());
        BrowseView view(model);
        view.show();
        view.table()->setFocus();
        QTest::keyClicks(view.table(), "ab");   // incremental
        QCOMPARE(view.searchText(), QString("ab"));
        QCOMPARE(model.text(view.currentRow(), 0), QString("AB"));
        QTest::keyClick(view.table(), Qt::Key_Backspace);
        QCOMPARE(model.text(view.currentRow(), 0), QString("AA"));
        QVERIFY(view.locate("AAZ"));
        QCOMPARE(model.text(view.currentRow(), 0), QString("AB"));

        BrowseSpec step = workSpec();
        step.orders.front().locator = LocatorKind::Step;
        BrowseModel stepModel(ds.ctx->manager(WRKTAB09_decl), step);
        BrowseView stepView(stepModel);
        stepView.show();
        stepView.table()->setFocus();
        QTest::keyClick(stepView.table(), 'a');   // AA is current and begins with a: the next one
        QCOMPARE(stepModel.text(stepView.currentRow(), 0), QString("AB"));
        QTest::keyClick(stepView.table(), 'b');
        QCOMPARE(stepModel.text(stepView.currentRow(), 0), QString("BA"));
        QTest::keyClick(stepView.table(), 'z');   // none: stays
        QCOMPARE(stepModel.text(stepView.currentRow(), 0), QString("BA"));

        BrowseSpec entry = workSpec();
        entry.orders.front().locator = LocatorKind::Entry;
        BrowseModel entryModel(ds.ctx->manager(WRKTAB09_decl), entry);
        BrowseView entryView(entryModel);
        entryView.show();
        QVERIFY(entryView.locatorEntry()->isVisible());
        entryView.locatorEntry()->setText("ac");
        QTest::keyClick(entryView.locatorEntry(), Qt::Key_Return);
        QCOMPARE(entryModel.text(entryView.currentRow(), 0), QString("AC"));
        // Left by Tab, or for a button, the entry finds what was typed first,
        // so that the button acts on that row; a window that loses its turn
        // leaves the highlight where it is.
        QPushButton button(QStringLiteral("Delete"));
        button.show();
        for (const Qt::FocusReason leaving : {Qt::TabFocusReason, Qt::MouseFocusReason, Qt::ActiveWindowFocusReason}) {
            entryView.setCurrentRow(0);
            entryView.locatorEntry()->setFocus();
            entryView.locatorEntry()->clear();
            QTest::keyClicks(entryView.locatorEntry(), "ba");
            button.setFocus(leaving);
            QFocusEvent out(QEvent::FocusOut, leaving);
            QApplication::sendEvent(entryView.locatorEntry(), &out);
            QCOMPARE(entryModel.text(entryView.currentRow(), 0),
                     QString(leaving == Qt::ActiveWindowFocusReason ? "AA" : "BA"));
        }
        // Typed in the list, the value goes to the entry, and Enter there finds
        // it and hands the list the focus back.
        entryView.setCurrentRow(0);
        entryView.locatorEntry()->setText("zz");
        QApplication::setActiveWindow(&entryView);
        entryView.table()->setFocus();
        QTRY_VERIFY(entryView.table()->hasFocus());
        for (const char c : {'b', 'a'}) QTest::keyClick(QApplication::focusWidget(), c);   // where the focus stands
        QVERIFY(entryView.locatorEntry()->hasFocus());
        QCOMPARE(entryView.locatorEntry()->text(), QString("ba"));
        QTest::keyClick(entryView.locatorEntry(), Qt::Key_Return);
        QCOMPARE(entryModel.text(entryView.currentRow(), 0), QString("BA"));
        QVERIFY(entryView.table()->hasFocus());
        // Tab goes as they stand: from the entry down to the list, and Shift+Tab back up.
        QTest::keyClick(entryView.table(), Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(entryView.locatorEntry()->hasFocus());
        QTest::keyClick(entryView.locatorEntry(), Qt::Key_Tab);
        QVERIFY(entryView.table()->hasFocus());
        // A button pressed by its access key leaves the focus in the entry:
        // the row typed is found first all the same, and the button acts on it.
        auto* edit = new QPushButton(QStringLiteral("&Edit"), &entryView);
        edit->show();
        QString pressedOn;
        connect(edit, &QPushButton::clicked, [&] { pressedOn = entryModel.text(entryView.currentRow(), 0); });
        QApplication::setActiveWindow(&entryView);
        entryView.setCurrentRow(0);
        entryView.locatorEntry()->setFocus();
        entryView.locatorEntry()->clear();
        QTest::keyClicks(entryView.locatorEntry(), "ba");
        QTest::keyClick(entryView.locatorEntry(), Qt::Key_E, Qt::AltModifier);
        QTRY_VERIFY(!pressedOn.isEmpty());
        QCOMPARE(pressedOn, QString("BA"));
    }

    // Sorted by a column's header, the entry finds by that column, and its
    // prompt says so: an identity typed under "Find by Identity" found
    // nothing once the list stood in another column's order.
    void theEntryOfAHeaderSortNamesTheColumnItFindsBy()
    {
        DataSet ds;
        ds.addWork("AA", "Zulu", 1);
        ds.addWork("BB", "Alpha", 2);
        ds.addWork("CC", "Mike", 3);
        BrowseSpec spec = workSpec();
        spec.orders.front().locator = LocatorKind::Entry;
        spec.orders.front().prompt = QStringLiteral("Find by Code .:");
        BrowseModel model(ds.ctx->manager(WRKTAB09_decl), spec);
        BrowseView view(model);
        view.show();
        QCOMPARE(view.locatorPrompt()->text(), QString("Find by Code .:"));
        view.sortByColumn(1, Qt::AscendingOrder);
        QCOMPARE(view.locatorPrompt()->text(), QString("Find by System Description .:"));
        QVERIFY(view.locate("mi"));
        QCOMPARE(model.text(view.currentRow(), 0), QString("CC"));
        view.clearHeaderSort();
        QCOMPARE(view.locatorPrompt()->text(), QString("Find by Code .:"));
        view.sortByColumn(1, Qt::DescendingOrder);
        view.setTab(0);   // the tab's own order again
        QCOMPARE(view.locatorPrompt()->text(), QString("Find by Code .:"));
    }

    // A list of many fields finds one by its first characters typed in a
    // row; a pause, or the same letter again, steps as one letter does.
    void aTypeAheadStepLocatorFindsTheRowThatBeginsWithWhatIsTyped()
    {
        DataSet ds;
        std::uint32_t n = 0;
        for (const char* d : {"Birth date", "Brand number", "Breed code", "Breeding value", "Brt mass", "Dam", "Days in lamb"}) {
            ++n;
            ds.addWork(std::to_string(n).c_str(), d, n);
        }
        BrowseSpec spec = workSpec();
        spec.orders = {BrowseOrder{"Description", WRK9::GROUPDESCK, LocatorKind::Step}};
        spec.orders.front().typeAhead = true;
        BrowseModel model(ds.ctx->manager(WRKTAB09_decl), spec);
        BrowseView view(model);
        view.show();
        view.table()->setFocus();
        const auto current = [&] { return model.text(view.currentRow(), 1); };
        const int interval = QApplication::keyboardInputInterval();
        QApplication::setKeyboardInputInterval(60000);
        QTest::keyClicks(view.table(), "bree");
        QCOMPARE(current(), QString("Breed code"));
        QTest::keyClicks(view.table(), "dI");   // case ignored
        QCOMPARE(current(), QString("Breeding value"));
        QTest::keyClick(view.table(), 'z');      // nothing begins so: it stays
        QCOMPARE(current(), QString("Breeding value"));
        QApplication::setKeyboardInputInterval(0);   // every key after a pause
        QTest::keyClick(view.table(), 'b');      // one letter: the next row that begins with it
        QCOMPARE(current(), QString("Brt mass"));
        QTest::keyClick(view.table(), 'b');
        QCOMPARE(current(), QString("Birth date"));
        QTest::keyClick(view.table(), 'd');
        QCOMPARE(current(), QString("Dam"));
        QApplication::setKeyboardInputInterval(60000);
        QTest::keyClick(view.table(), 'd');      // "dd" begins none: the same letter steps on
        QCOMPARE(current(), QString("Days in lamb"));
        // The rows read anew (another filter): what was typed starts over.
        QApplication::setKeyboardInputInterval(0);
        QTest::keyClick(view.table(), 'b');
        QApplication::setKeyboardInputInterval(60000);
        QTest::keyClicks(view.table(), "re");
        QCOMPARE(current(), QString("Breed code"));
        model.setConditions({});
        QTest::keyClicks(view.table(), "da");
        QCOMPARE(current(), QString("Dam"));
        QApplication::setKeyboardInputInterval(interval);

        // Without type-ahead a step locator takes one letter at a time, however quickly typed.
        spec.orders.front().typeAhead = false;
        BrowseModel oneModel(ds.ctx->manager(WRKTAB09_decl), spec);
        BrowseView oneView(oneModel);
        oneView.show();
        oneView.table()->setFocus();
        QTest::keyClicks(oneView.table(), "bd");
        QCOMPARE(oneModel.text(oneView.currentRow(), 1), QString("Dam"));
    }

    // On a date or a number key what is typed in quick succession builds the
    // value as the column shows it ("|" marks a pause), and the list goes to
    // the first row at or past it in the order's direction once it reads as
    // one; a value past every row, or one not yet whole, leaves the list as it is.
    void aStepLocatorOnADateOrANumberGoesToTheValueTyped_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found");
        // Lamb date ascending: A 5/3/2024, B 20/3/2024, C 1/6/2024, D 1/6/2025.
        QTest::newRow("date up, at") << 0 << "D" << "20/3/2024" << "B";
        QTest::newRow("date up, past") << 0 << "A" << "21/03/2024" << "C";
        QTest::newRow("date up, digits alone") << 0 << "A" << "01062024" << "C";
        QTest::newRow("date up, year short") << 0 << "C" << "5/3/20" << "C";
        QTest::newRow("date up, past every row") << 0 << "B" << "2/6/2025" << "B";
        QTest::newRow("date up, not a date") << 0 << "B" << "x" << "B";
        // Descending: D, C, B, A.
        QTest::newRow("date down, past") << 1 << "D" << "1/5/2024" << "B";
        QTest::newRow("date down, at") << 1 << "A" << "1/6/2024" << "C";
        QTest::newRow("date down, past every row") << 1 << "C" << "4/3/2024" << "C";
        // Lactation ascending: A 1, B 2, C 3, D 12.
        QTest::newRow("number up") << 2 << "A" << "3" << "C";
        QTest::newRow("number up, digits built") << 2 << "A" << "12" << "D";
        QTest::newRow("number up, a pause starts again") << 2 << "A" << "1|2" << "B";
        QTest::newRow("number up, past every row: stays where \"1\" went") << 2 << "B" << "13" << "A";
        QTest::newRow("number up, no digits") << 2 << "B" << "x" << "B";
        QTest::newRow("number up, beyond every value held") << 2 << "B" << "9999999999999999999999" << "D";
        // Days in lactation descending: D 200, A 100, B 50, C 10.
        QTest::newRow("number down") << 3 << "D" << "60" << "B";
        QTest::newRow("number down, past every row") << 3 << "A" << "5" << "A";
        // Sorted by the mass column's header (A 40.0, B 50.5, C 60.0, D 70.2): the clicked column's values.
        QTest::newRow("mass by its header") << 4 << "A" << "55" << "C";
        QTest::newRow("mass, more digits than it holds") << 4 << "B" << "999999999999999999" << "A";
    }
    void aStepLocatorOnADateOrANumberGoesToTheValueTyped()
    {
        QFETCH(int, order);
        QFETCH(QString, from);
        QFETCH(QString, typed);
        QFETCH(QString, found);
        DataSet ds;
        const struct {
            const char* identity;
            Date lambed;
            std::uint16_t lactation;
            std::uint16_t days;
            std::int64_t tenthsKg;
        } rows[] = {{"A", Date::fromYmd(2024, 3, 5), 1, 100, 400},
                    {"B", Date::fromYmd(2024, 3, 20), 2, 50, 505},
                    {"C", Date::fromYmd(2024, 6, 1), 3, 10, 600},
                    {"D", Date::fromYmd(2025, 6, 1), 12, 200, 702}};
        for (const auto& r : rows) {
            auto row = ds.ctx->access<WRKTAB02>();
            row->clear();
            row.rec().IDENNUMB = row.rec().STRSORT = r.identity;
            row.rec().LAMBDATE = r.lambed;
            row.rec().LACTNUMB = r.lactation;
            row.rec().DAYSLACTAT = r.days;
            row.rec().WEIGHT = Decimal::fromUnits(r.tenthsKg, 1);
            QCOMPARE(row->insert(), 0);
        }
        BrowseSpec spec;
        spec.format = ListFormat::parse("60L(2)|M~Identity~@s14@50R(2)|M~Lamb Date~@d06B@20R(2)|M~Lact~@n3@30R(2)|M~DIL~@n5@30R(2)|M~Mass~@n6.1@");
        spec.queue = {BrowseField(WRK2::IDENNUMB), BrowseField(WRK2::LAMBDATE), BrowseField(WRK2::LACTNUMB),
                      BrowseField(WRK2::DAYSLACTAT), BrowseField(WRK2::WEIGHT)};
        spec.orders = {BrowseOrder{"Lamb Date", WRK2::LAMBDATEK, LocatorKind::Step},
                       BrowseOrder{"Lamb Date (D)", WRK2::LAMBDATEIDENNUMBDK, LocatorKind::Step},
                       BrowseOrder{"Lactation", WRK2::LACTIDENNUMBK, LocatorKind::Step},
                       BrowseOrder{"Days Lact", WRK2::DLIDENNUMBDK, LocatorKind::Step}};
        BrowseModel model(ds.ctx->manager(WRKTAB02::decl()), spec);
        BrowseView view(model);
        view.show();
        if (order < 4)
            view.setTab(order);
        else
            view.sortByColumn(4, Qt::AscendingOrder);
        view.table()->setFocus();
        const auto current = [&] { return model.text(view.currentRow(), 0); };
        for (int row = 0; row < model.rowCount(); ++row)
            if (model.text(row, 0) == from) view.setCurrentRow(row);
        QCOMPARE(current(), from);
        const int interval = QApplication::keyboardInputInterval();
        for (const QString& burst : typed.split(QLatin1Char('|'))) {
            QApplication::setKeyboardInputInterval(0);   // the first key of a burst comes after a pause
            QTest::keyClick(view.table(), burst.at(0).toLatin1());
            QApplication::setKeyboardInputInterval(60000);
            QTest::keyClicks(view.table(), burst.mid(1));
        }
        QApplication::setKeyboardInputInterval(interval);
        QCOMPARE(current(), found);
    }

    void aLookupReturnsTheChosenCodeOrLeavesTheBufferAsItWas()
    {
        DataSet ds;
        addCode(*ds.ctx, 9001, "XTST", "CCC", "Third");
        addCode(*ds.ctx, 9002, "XTST", "AAA", "First");
        addCode(*ds.ctx, 9003, "XTST", "BBB", "Second");
        addCode(*ds.ctx, 9004, "XOTH", "AAB", "Other category");
        auto codes = ds.ctx->access<GDATA02A>();
        std::vector<BrowseCondition> conditions{BrowseCondition(GDSCD::CATEGORY, Compare::Equal, std::string("XTST")),
                                                BrowseCondition(GDSCD::BRDCODE, Compare::Equal, std::string("000"))};
        ListDefinition list = codeList(conditions);
        list.caption = "Test Codes";
        LookupSetup setup;
        setup.settingsFile = ds.settings();

        codes->clear();
        codes.rec().SYSCODE = "ZZZ";
        ds.ctx->GLOBALREQUEST = Request::Select;
        {
            LookupWindow lookup(codes.manager(), list, setup);
            QCOMPARE(ds.ctx->GLOBALREQUEST, Request::None);
            QCOMPARE(lookup.selectButton()->text(), QString("&Select"));
            QCOMPARE(lookup.model().rowCount(), 3);
            lookup.show();
            QVERIFY(!lookup.browse().emptyNote()->isVisible());
            lookup.browse().table()->setFocus();
            QTest::keyClicks(lookup.browse().table(), "bb");
            QTest::keyClick(lookup.browse().table(), Qt::Key_Return);   // the default button
            QVERIFY(lookup.completed());
        }
        QCOMPARE(ds.ctx->GLOBALRESPONSE, Response::Completed);
        QCOMPARE(codes.rec().SCNUMBER, std::uint16_t{9003});
        QCOMPARE(std::string(codes.rec().SCDESCRIP), std::string("Second"));

        codes.rec().SYSCODE = "ZZZ";
        codes.rec().SCNUMBER = 7;
        ds.ctx->GLOBALREQUEST = Request::Select;
        {
            LookupWindow lookup(codes.manager(), list, setup);
            lookup.show();
            lookup.browse().setCurrentRow(2);
            lookup.cancelButton()->click();
        }
        QCOMPARE(ds.ctx->GLOBALRESPONSE, Response::Cancelled);
        QCOMPARE(std::string(codes.rec().SYSCODE), std::string("ZZZ"));
        QCOMPARE(codes.rec().SCNUMBER, std::uint16_t{7});

        // Nothing to choose: the list says so, Select stays off, Enter and
        // double-click do not close.
        conditions.front().value = std::string("NONE");
        ds.ctx->GLOBALREQUEST = Request::Select;
        LookupWindow empty(codes.manager(), list, setup);
        empty.show();
        QVERIFY(empty.browse().emptyNote()->isVisible());
        QCOMPARE(empty.browse().emptyNote()->text(), QString("There are no records to choose from."));
        // Placed in the list's room as it stands, wide enough to be read.
        const QLabel* note = empty.browse().emptyNote();
        QVERIFY(empty.browse().table()->viewport()->rect().contains(note->geometry()));
        QVERIFY(note->width() >= note->fontMetrics().horizontalAdvance(note->text()));
        QVERIFY(note->height() >= note->fontMetrics().height());
        QVERIFY(!empty.selectButton()->isEnabled());
        empty.selectHighlighted();
        QVERIFY(empty.isVisible());
        empty.reject();
        QCOMPARE(ds.ctx->GLOBALRESPONSE, Response::Cancelled);

        // Once a menu item's window adds such records, the empty list names it for a new user.
        noteRecordsAddedBy(QStringLiteral("BrwTestCodes"), [] { return std::vector<const TableDecl*>{&GDATA02A::decl()}; });
        noteRecordsAddedBy(QStringLiteral("BrwOtherCodes"), [] { return std::vector<const TableDecl*>{&GDATA03A::decl()}; });
        setMenuItemOf(QStringLiteral("BrwOtherCodes"), QStringLiteral("Flock > Other Codes"));
        setMenuItemOf(QStringLiteral("BrwTestCodes"), QStringLiteral("System > Test Codes"));
        ds.ctx->GLOBALREQUEST = Request::Select;
        LookupWindow named(codes.manager(), list, setup);
        named.show();
        QVERIFY(named.browse().emptyNote()->isVisible());
        QCOMPARE(named.browse().emptyNote()->text(),
                 QString("There are no records to choose from.\nThey are added in System > Test Codes."));
        QVERIFY(named.browse().table()->viewport()->rect().contains(named.browse().emptyNote()->geometry()));
        named.reject();

        // A list over rows copied from another table names where those are added.
        list.offers = &GDATA03A::decl();
        ds.ctx->GLOBALREQUEST = Request::Select;
        LookupWindow copied(codes.manager(), list, setup);
        copied.show();
        QCOMPARE(copied.browse().emptyNote()->text(),
                 QString("There are no records to choose from.\nThey are added in Flock > Other Codes."));
        copied.reject();
    }

    void aHeaderSortIsKeptForTheNextOpening()
    {
        DataSet ds;
        addCode(*ds.ctx, 9001, "XTST", "AAA", "Zulu");
        addCode(*ds.ctx, 9002, "XTST", "BBB", "Alpha");
        addCode(*ds.ctx, 9003, "XTST", "CCC", "Mike");
        const std::vector<BrowseCondition> conditions{BrowseCondition(GDSCD::CATEGORY, Compare::Equal, std::string("XTST"))};
        const ListDefinition list = codeList(conditions);
        LookupSetup setup;
        setup.settingsFile = ds.settings();
        auto& codes = ds.ctx->manager(GDATA02A_decl);
        {
            LookupWindow lookup(codes, list, setup);
            lookup.show();
            QCOMPARE(lookup.model().text(0, 0), QString("AAA"));
            lookup.browse().sortByColumn(1, Qt::DescendingOrder);
            QCOMPARE(lookup.model().text(0, 1), QString("Zulu"));
            QCOMPARE(lookup.model().text(1, 1), QString("Mike"));
            QCOMPARE(lookup.model().data(lookup.model().index(0, 1), Qt::BackgroundRole).value<QColor>(),
                     QColor(255, 255, 192));
            QCOMPARE(lookup.model().headerData(1, Qt::Horizontal, Qt::BackgroundRole).value<QColor>(),
                     QColor(192, 255, 255));
            // The header sort's locator searches the clicked column.
            QVERIFY(lookup.browse().locate("m"));
            QCOMPARE(lookup.model().text(lookup.browse().currentRow(), 1), QString("Alpha"));
            lookup.reject();
        }
        QCOMPARE(QString::fromStdString(readIniEntry(ds.settings(), "SelSystemCode", "SortHeader_1")), QString("-2"));
        {
            LookupWindow lookup(codes, list, setup);
            QCOMPARE(lookup.model().headerSortColumn(), 1);
            QCOMPARE(lookup.model().headerSortDirection(), Qt::DescendingOrder);
            QCOMPARE(lookup.model().text(0, 1), QString("Zulu"));
            lookup.browse().setTab(1);   // another tab drops it
            QCOMPARE(lookup.model().headerSortColumn(), -1);
            QCOMPARE(lookup.model().text(0, 1), QString("Alpha"));
            lookup.reject();
        }
        LookupWindow again(codes, list, setup);
        QCOMPARE(again.model().headerSortColumn(), -1);
    }

    // A column the user widened or narrowed opens at that width next time;
    // one left at the list's own width keeps nothing, and what was saved for
    // another set of columns is not given to these.
    void theWidthsTheUserGaveTheColumnsAreKeptForTheNextOpening()
    {
        DataSet ds;
        addCode(*ds.ctx, 9001, "XTST", "AAA", "Zulu");
        const std::vector<BrowseCondition> conditions{BrowseCondition(GDSCD::CATEGORY, Compare::Equal, std::string("XTST"))};
        const ListDefinition list = codeList(conditions);
        LookupSetup setup;
        setup.settingsFile = ds.settings();
        auto& codes = ds.ctx->manager(GDATA02A_decl);
        int own = 0;
        {
            LookupWindow lookup(codes, list, setup);
            lookup.show();
            own = lookup.browse().table()->columnWidth(0);
            lookup.browse().table()->horizontalHeader()->resizeSection(0, own + 77);
            lookup.reject();
        }
        QVERIFY(!readIniEntry(ds.settings(), "SelSystemCode", "ColumnWidths_1_GDATA02A").empty());
        {
            LookupWindow lookup(codes, list, setup);
            lookup.show();
            QCOMPARE(lookup.browse().table()->columnWidth(0), own + 77);
            // Dragged back to where the list puts it: nothing is kept.
            lookup.browse().table()->horizontalHeader()->resizeSection(0, own);
            lookup.reject();
        }
        QCOMPARE(readIniEntry(ds.settings(), "SelSystemCode", "ColumnWidths_1_GDATA02A"), std::string());
        // Saved for a list of other columns (an older layout, a hand edit): left alone.
        for (const char* saved : {"99:1=300", "2:1=x", "1=300", "2:1=2"}) {
            QVERIFY(writeIniEntry(ds.settings(), "SelSystemCode", "ColumnWidths_1_GDATA02A", std::string_view(saved)));
            LookupWindow lookup(codes, list, setup);
            lookup.show();
            QVERIFY2(lookup.browse().table()->columnWidth(0) == own, saved);
            lookup.reject();
        }
    }

    // A list may sort on a header click without marking the column and
    // without keeping the sort for the next opening.
    void aHeaderSortMayMarkNothingAndBeForgotten()
    {
        DataSet ds;
        addCode(*ds.ctx, 9001, "XTST", "AAA", "Zulu");
        addCode(*ds.ctx, 9002, "XTST", "BBB", "Alpha");
        const std::vector<BrowseCondition> conditions{BrowseCondition(GDSCD::CATEGORY, Compare::Equal, std::string("XTST"))};
        ListDefinition list = codeList(conditions);
        list.sortColours = SortColours::none();
        list.headerSortKept = false;
        LookupSetup setup;
        setup.settingsFile = ds.settings();
        auto& codes = ds.ctx->manager(GDATA02A_decl);
        {
            LookupWindow lookup(codes, list, setup);
            lookup.show();
            QVERIFY(lookup.browse().table()->horizontalHeader()->sectionsClickable());
            lookup.browse().sortByColumn(1, Qt::AscendingOrder);
            QCOMPARE(lookup.model().text(0, 1), QString("Alpha"));
            QVERIFY(!lookup.model().data(lookup.model().index(0, 1), Qt::BackgroundRole).isValid());
            QVERIFY(!lookup.model().headerData(1, Qt::Horizontal, Qt::BackgroundRole).isValid());
            lookup.reject();
        }
        QCOMPARE(readIniEntry(ds.settings(), "SelSystemCode", "SortHeader_1"), std::string());
        LookupWindow again(codes, list, setup);
        QCOMPARE(again.model().headerSortColumn(), -1);
    }

    void aLookupListOffersSelectOnRightClick()
    {
        DataSet ds;
        addCode(*ds.ctx, 9001, "XTST", "AAA", "Zulu");
        addCode(*ds.ctx, 9002, "XTST", "BBB", "Alpha");
        std::vector<BrowseCondition> conditions{BrowseCondition(GDSCD::CATEGORY, Compare::Equal, std::string("XTST"))};
        const ListDefinition list = codeList(conditions);
        auto& codes = ds.ctx->manager(GDATA02A_decl);
        {
            ds.ctx->GLOBALREQUEST = Request::Select;
            LookupWindow lookup(codes, list, LookupSetup{});
            lookup.show();
            QTableView* table = lookup.browse().table();
            const QPoint second = table->visualRect(lookup.model().index(1, 0)).center();
            emit table->customContextMenuRequested(second);
            QVERIFY(lookup.rowMenu()->isVisible());
            QCOMPARE(lookup.browse().currentRow(), 1);   // the row clicked is the one taken
            QVERIFY(lookup.selectAction()->isEnabled());
            lookup.selectAction()->trigger();
            QVERIFY(lookup.completed());
            QCOMPARE(ds.ctx->access<GDATA02A>().rec().SYSCODE, std::string("BBB"));
        }
        // Nothing to select: the menu's Select does nothing.
        conditions = {BrowseCondition(GDSCD::CATEGORY, Compare::Equal, std::string("NONE"))};
        ds.ctx->GLOBALREQUEST = Request::Select;
        LookupWindow empty(codes, codeList(conditions), LookupSetup{});
        empty.show();
        QVERIFY(!empty.selectAction()->isEnabled());
        empty.selectAction()->trigger();
        QVERIFY(!empty.completed());
        empty.reject();
    }

    void theListFormatsMarksAreDrawn()
    {
        DataSet ds;
        addCode(*ds.ctx, 9001, "XTST", "AAA", "A description long enough to need the column's scroll width");
        const std::vector<BrowseCondition> conditions{BrowseCondition(GDSCD::CATEGORY, Compare::Equal, std::string("XTST"))};
        ListDefinition list = codeList(conditions);
        list.format = "25C|FM~Code~@s3@60L(2)|M~Description~S(200)@s68@[30R(2)M~Number~@n5@]|M~No~20L(2)M~Cat~@s4@";
        list.queue = {GDSCD::SYSCODE, GDSCD::SCDESCRIP, GDSCD::SCNUMBER, GDSCD::CATEGORY};
        auto& codes = ds.ctx->manager(GDATA02A_decl);
        LookupWindow lookup(codes, list, LookupSetup{});
        lookup.resize(300, 200);
        lookup.show();
        BrowseView& view = lookup.browse();

        // Borders where a column, or the group it closes, has one.
        QCOMPARE(std::vector<bool>({view.hasRightBorder(0), view.hasRightBorder(1), view.hasRightBorder(2),
                                    view.hasRightBorder(3)}),
                 std::vector<bool>({true, true, true, false}));
        QVERIFY(!view.table()->showGrid());

        // The fixed first column is drawn over the left edge and stays there when the list scrolls sideways;
        // until it does, the list's own first column stands there.
        QCOMPARE(view.fixedColumns(), 1);
        QVERIFY(!view.frozenTable());
        // Narrowed by the user once the list has widened its window for its rows.
        QApplication::processEvents();
        lookup.resize(150, 200);
        QApplication::processEvents();
        QVERIFY(view.table()->horizontalScrollBar()->maximum() > 0);
        view.table()->verticalScrollBar()->setValue(view.table()->verticalScrollBar()->maximum());
        view.table()->horizontalScrollBar()->setValue(view.table()->horizontalScrollBar()->maximum());
        QTableView* fixed = view.frozenTable();
        QVERIFY(fixed);
        QApplication::processEvents();
        QVERIFY(fixed->isVisible());
        QVERIFY(!fixed->isColumnHidden(0));
        QVERIFY(fixed->isColumnHidden(1));
        QCOMPARE(fixed->width(), view.table()->columnWidth(0));
        QCOMPARE(fixed->horizontalHeader()->height(), view.table()->horizontalHeader()->height());
        QCOMPARE(fixed->verticalScrollBar()->value(), view.table()->verticalScrollBar()->value());
        QCOMPARE(fixed->x(), view.table()->frameWidth());
        QVERIFY(view.table()->columnViewportPosition(1) < fixed->width());   // slid under the fixed column
        const int sideways = view.table()->horizontalScrollBar()->value();
        view.setCurrentRow(0);   // a row reached in the fixed column keeps the list where it was scrolled
        QCOMPARE(view.table()->horizontalScrollBar()->value(), sideways);
        QCOMPARE(fixed->selectionModel(), view.table()->selectionModel());
        // A right click on the fixed column is the list's own, at the same place of the screen.
        QPoint menuAt(-1, -1);
        const auto menu = QObject::connect(view.table(), &QWidget::customContextMenuRequested,
                                           [&menuAt](const QPoint& at) { menuAt = at; });
        const QPoint inFixed = fixed->visualRect(lookup.model().index(0, 0)).center();
        QContextMenuEvent click(QContextMenuEvent::Mouse, inFixed, fixed->viewport()->mapToGlobal(inFixed));
        QApplication::sendEvent(fixed->viewport(), &click);
        QObject::disconnect(menu);
        QCOMPARE(view.table()->viewport()->mapToGlobal(menuAt), fixed->viewport()->mapToGlobal(inFixed));
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();

        // The description shows whole; narrowed by the user, it scrolls within its 200 units, from the
        // start to its end and no further.
        view.table()->setColumnWidth(1, view.dluX(60));
        const int room = view.dluX(200) - view.table()->columnWidth(1);
        QVERIFY(room > 0);
        QVERIFY(view.scrollCell(1, 100000));
        QCOMPARE(view.cellOffset(1), room);
        QVERIFY(view.scrollCell(1, -100000));
        QCOMPARE(view.cellOffset(1), 0);
        QVERIFY(!view.scrollCell(0, 5));   // no scroll width
        view.table()->horizontalScrollBar()->setValue(0);
        const QPoint inDescription = view.table()->visualRect(lookup.model().index(0, 1)).center();
        QWheelEvent wheel(inDescription, view.table()->viewport()->mapToGlobal(inDescription), {}, QPoint(0, -120),
                          Qt::NoButton, Qt::ShiftModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.table()->viewport(), &wheel);
        QCOMPARE(view.cellOffset(1), 15);
        lookup.reject();

        // Every column fixed: nothing scrolls sideways, and no second list is needed.
        LookupWindow allFixed(codes, codeList(conditions), LookupSetup{});
        QCOMPARE(allFixed.browse().fixedColumns(), 2);
        QVERIFY(!allFixed.browse().frozenTable());
        QCOMPARE(allFixed.browse().table()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        allFixed.reject();
    }

    // A header is as high as its headings measured one by one would make
    // it, with a row as high again for the groups' headings, and keeps that
    // height as a header sort marks a column.
    void theHeaderIsAsHighAsItsRowsOfHeadings()
    {
        DataSet ds;
        addAnimals(*ds.db, 2);
        for (const auto& [format, rows] : {std::pair{"40R(2)|M~Number~@n9@60L(2)|M~Ident~@s14@80L(2)|M~Name~@s65@", 1},
                                           std::pair{"[40R(2)|M~Number~@n9@60L(2)|M~Ident~@s14@]|M~Animal~"
                                                     "80L(2)|M~Name~@s65@", 2}}) {
            BrowseSpec spec = animalSpec();
            spec.format = ListFormat::parse(format);
            BrowseModel model(ds.ctx->manager(ADATA01A_decl), spec);
            BrowseView view(model);
            QHeaderView measured(Qt::Horizontal);
            measured.setModel(&model);
            QCOMPARE(view.table()->horizontalHeader()->sizeHint().height(), rows * measured.sizeHint().height());
            view.sortByColumn(2, Qt::DescendingOrder);
            measured.setSortIndicatorShown(true);
            QCOMPARE(view.table()->horizontalHeader()->sizeHint().height(), rows * measured.sizeHint().height());
        }
    }

    // A group's heading is never cut: the last column under a heading wider
    // than its columns takes the difference.
    void aGroupIsAsWideAsItsHeading()
    {
        DataSet ds;
        addAnimals(*ds.db, 2);
        BrowseSpec spec = animalSpec();
        spec.format = ListFormat::parse("[10R(2)|M~No~@n3@]|M~A Heading Wider Than Its Column~60L(2)|M~Ident~@s14@"
                                        "80L(2)|M~Name~@s65@");
        BrowseModel model(ds.ctx->manager(ADATA01A_decl), spec);
        BrowseView view(model);
        const QFontMetrics headings = view.table()->horizontalHeader()->fontMetrics();
        QVERIFY(view.table()->columnWidth(0) >=
                headings.horizontalAdvance(QStringLiteral("A Heading Wider Than Its Column")));
    }

    // A column of identity numbers is as wide as the widest one their
    // structure allows (a four-letter mark, figures for the rest), in a
    // list of the engine and in a list of held rows alike, so that twins'
    // numbers are never cut; a name keeps its declared width.
    void identityNumbersAreShownWhole()
    {
        DataSet ds;
        addAnimals(*ds.db, 2);
        BrowseModel model(ds.ctx->manager(ADATA01A_decl), animalSpec());
        BrowseView view(model);
        HeldRowList held("[60L(2)|M~Ident~@s14@]|M~Animal~80L(2)|M~Name~@s65@");
        const struct {
            QTableView* table;
            int identity;
        } lists[] = {{view.table(), 1}, {held.table(), 0}};
        for (const auto& list : lists) {
            const QFontMetrics cells = list.table->fontMetrics();
            // The cell's own margins stand either side of the text.
            const int margins = 2 * (list.table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
            for (const QString& identity : {QStringLiteral("KARO-2026-0001"), QStringLiteral("WWMM-2026-0005"),
                                           QStringLiteral("WWWW2026000001")})
                QVERIFY2(list.table->columnWidth(list.identity) >= cells.horizontalAdvance(identity) + margins,
                         qPrintable(QStringLiteral("%1 in %2 px").arg(identity).arg(list.table->columnWidth(list.identity))));
            QVERIFY(list.table->columnWidth(list.identity + 1) < cells.horizontalAdvance(QString(65, QLatin1Char('W'))));
        }
    }

    // A name that holds a line break (pasted, or read from a file) shows on
    // its cell's one line with a blank where the break was, and so does a
    // text a cell provider gives.
    void aLineBreakInANameShowsAsOneBlank()
    {
        DataSet ds;
        {
            auto a = ds.ctx->access<ADATA01A>();
            const char* names[] = {"Mother\r\nEwe", "Mother\nEwe", "Mother\rEwe"};
            for (std::uint32_t n = 1; n <= std::size(names); ++n) {
                a->clear();
                a.rec().ANIMNUMB = n;
                a.rec().HRDNUMB = 1;
                a.rec().IDENNUMB = "A" + std::to_string(n);
                a.rec().NAME = names[n - 1];
                QCOMPARE(a->insert(), 0);
            }
        }
        AnimalBrowse shown(ds);
        BrowseModel& model = shown.model;
        QCOMPARE(model.rowCount(), 3);
        for (int r = 0; r < 3; ++r) QCOMPARE(model.data(model.index(r, 2)).toString(), QStringLiteral("Mother Ewe"));
        model.setCellProvider([](int, int column, int role) -> std::optional<QVariant> {
            if (column != 0 || role != Qt::DisplayRole) return std::nullopt;
            return QStringLiteral("Two\r\nlines");
        });
        QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("Two lines"));
    }

    // A code column (a few capitals and figures) shows its widest code
    // whole whatever width its format declares for a narrower font: the
    // first column of a group as its last, which the group's heading widens;
    // a description keeps its declared width.
    void codesAreShownWhole()
    {
        const struct {
            const char* format;
            QString code;      // in the first column
            int text;          // the description's column and its characters
            int characters;
        } cases[] = {
            {"[20L(2)|M~SA~C(0)@s3@20L(2)|M~ICAR~C(0)@s3@]|M~Breed Code~200L(2)|M~Breed Name~@s50@",
             QStringLiteral("MER"), 2, 50},
            {"[20L(2)|M~SA~C(0)@s3@20L(2)|M~ICAR~C(0)@s3@]|M~Breed Code~200L(2)|M~Breed Name~@s50@",
             QStringLiteral("WWW"), 2, 50},
            {"4L|M~R~@s1@100L(2)|M~Name~@s30@", QStringLiteral("W"), 1, 30},
            {"35L(2)|M~Opr Iden~C(0)@s6@120L(2)|M~Flock Oprerator Name~@s30@", QStringLiteral("WWWW01"), 1, 30},
            {"40L(2)|M~Grp Code~C(0)@s8@272L(2)|M~Feeding Group Description~@s68@", QStringLiteral("WWWWWWWW"), 1, 68},
        };
        for (const auto& c : cases) {
            HeldRowList held(c.format);
            QTableView* table = held.table();
            const QFontMetrics cells = table->fontMetrics();
            const int margins = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
            QVERIFY2(table->columnWidth(0) >= cells.horizontalAdvance(c.code) + margins,
                     qPrintable(QStringLiteral("%1 in %2 px").arg(c.code).arg(table->columnWidth(0))));
            QVERIFY(table->columnWidth(c.text) < cells.horizontalAdvance(QString(c.characters, QLatin1Char('W'))));
        }
    }

    // A text longer than its column's picture shows whole, and its column
    // widens to it: a number of fifteen characters under a picture of ten
    // lost its last five.
    void aTextLongerThanItsPictureIsShownWhole()
    {
        DataSet ds;
        {
            auto a = ds.ctx->access<ADATA01A>();
            a->clear();
            a.rec().ANIMNUMB = 1;
            a.rec().HRDNUMB = 1;
            a.rec().IDENNUMB = "A1";
            a.rec().NAABNUMB = "WWWWWWWWWW12345";
            QCOMPARE(a->insert(), 0);
        }
        BrowseSpec spec;
        spec.format = ListFormat::parse("60L(2)|M~Ident~@s14@45L(2)|M~NAAB No~C(0)@s10@45L(2)|M~Brand No~C(0)@s10@");
        spec.queue = {BrowseField(ADAMD::IDENNUMB), BrowseField(ADAMD::NAABNUMB), BrowseField(ADAMD::BNDNUMB)};
        spec.orders = {BrowseOrder{"Ident", ADAMD::IDENNUMBK}};
        BrowseModel model(ds.ctx->manager(ADATA01A_decl), spec);
        BrowseView view(model);
        view.resize(600, 300);
        view.show();
        QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("WWWWWWWWWW12345"));
        QTableView* table = view.table();
        const int margins = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
        QVERIFY(table->columnWidth(1) >= table->fontMetrics().horizontalAdvance(QStringLiteral("WWWWWWWWWW12345")) + margins);
    }

    // A name or a description shows whole the values the list shows: the
    // rows of its first page as it opens, those read later as the list goes
    // on, and the rows a window holds; it grows no wider than they ask.
    void namesAndDescriptionsAreShownWhole()
    {
        DataSet ds;
        addAnimals(*ds.db, 300);
        const QString first = QStringLiteral("Hillside Wonderful Merino Ewe");
        const QString later = QStringLiteral("Hillside Wonderful Merino Ewe Mother Of Many");
        const std::string animals = ds.db->storeTable(dict::ADATA01A::decl(), 0).qualifiedName();
        const std::string name = ds.db->onServer() ? "$1" : "?1";
        for (const auto& [animal, text] : {std::pair{1, first}, std::pair{290, later}})
            QVERIFY2(ds.db->query("UPDATE " + animals + " SET \"NAME\" = " + name + " WHERE \"ANIMNUMB\" = " +
                                      std::to_string(animal),
                                  {text.toStdString()}),
                     ds.db->errorText().c_str());
        BrowseModel model(ds.ctx->manager(ADATA01A_decl), animalSpec());
        model.setPageSize(20);
        BrowseView view(model);
        view.resize(400, 300);
        view.show();
        QTableView* table = view.table();
        const QFontMetrics cells = table->fontMetrics();
        const int margins = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
        QVERIFY2(table->columnWidth(2) >= cells.horizontalAdvance(first) + margins, qPrintable(first));
        QVERIFY(table->columnWidth(2) < cells.horizontalAdvance(later) + margins);
        model.toLast();
        QVERIFY2(table->columnWidth(2) >= cells.horizontalAdvance(later) + margins, qPrintable(later));

        HeldRowList held("40L(2)|M~Grp Code~C(0)@s8@80L(2)|M~Feeding Group Description~@s68@");
        held.setRows({ListRow{{QStringLiteral("FG01"), later}}});
        QVERIFY2(held.table()->columnWidth(1) >= held.table()->fontMetrics().horizontalAdvance(later) + margins,
                 qPrintable(later));
        QVERIFY(held.table()->columnWidth(1) < held.table()->fontMetrics().horizontalAdvance(QString(68, QLatin1Char('W'))));
    }

    // A list whose values widen a column once it stands, its columns just
    // fitting, grows its window to show them all rather than scroll
    // sideways: its stretching last column keeps the width it was given,
    // however little its values need.
    void aListWhoseValuesWidenGrowsItsWindowForEveryColumn()
    {
        DataSet ds;
        addAnimals(*ds.db, 300);
        const std::string animals = ds.db->storeTable(dict::ADATA01A::decl(), 0).qualifiedName();
        QVERIFY2(ds.db->query("UPDATE " + animals + " SET \"NAME\" = 'Hillside Wonderful Merino Ewe Mother' WHERE "
                              "\"ANIMNUMB\" = 290"),
                 ds.db->errorText().c_str());
        BrowseSpec spec;
        spec.format = ListFormat::parse("60L(2)|M~Ident~@s14@60L(2)|M~Name~@s65@120L(2)|M~Born~@d06B@");
        spec.queue = {BrowseField(ADAMD::IDENNUMB), BrowseField(ADAMD::NAME), BrowseField(ADAMD::BRTDATE)};
        spec.orders = {BrowseOrder{"Number", ADAMD::ANIMNUMBK}};
        BrowseModel model(ds.ctx->manager(ADATA01A_decl), std::move(spec));
        model.setPageSize(20);
        BrowseView view(model);
        view.resize(200, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTableView* table = view.table();
        const int columns = table->horizontalHeader()->length();
        view.resize(view.width() + columns - table->viewport()->width(), 300);
        QApplication::processEvents();
        QCOMPARE(table->horizontalScrollBar()->maximum(), 0);
        const int before = view.width();

        model.toLast();
        QApplication::processEvents();
        QVERIFY(view.width() > before);
        QVERIFY2(table->horizontalHeader()->length() <= table->viewport()->width(),
                 qPrintable(QStringLiteral("columns %1 in %2").arg(table->horizontalHeader()->length()).arg(table->viewport()->width())));
    }

    // A window placed where the user left it grows, within its screen, as
    // its list's columns widen past it, as it opens and for rows read later,
    // until every column shows; where the long texts widened to their values
    // cannot all show they give way, every column in sight; where even the
    // widths the format gives its columns cannot show it is as wide as its
    // screen, inside it, and the list scrolls. One left wider than its
    // columns need stays as wide.
    void aWindowPlacedAsSavedGrowsForItsListsColumns()
    {
        DataSet ds;
        addAnimals(*ds.db, 300);
        const std::string animals = ds.db->storeTable(dict::ADATA01A::decl(), 0).qualifiedName();
        for (const auto& [animal, name] : {std::pair{1, "Hillside Wonderful Merino"},
                                           std::pair{290, "Hillside Wonderful Merino Ewe Mother Of Many"}})
            QVERIFY2(ds.db->query("UPDATE " + animals + " SET \"NAME\" = '" + name + "' WHERE \"ANIMNUMB\" = " +
                                  std::to_string(animal)),
                     ds.db->errorText().c_str());
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const char* fitting = "60L(2)|M~Ident~@s14@60L(2)|M~Name~@s65@40R(2)|M~Number~@n9@";
        const char* tooWide = "60L(2)|M~Ident~@s14@60L(2)|M~Name~@s65@60L(2)|M~Again~@s65@60L(2)|M~Thrice~@s65@"
                              "60L(2)|M~Fourth~@s65@40R(2)|M~Number~@n9@";
        const char* givenTooWide = "60L(2)|M~Ident~@s14@400L(2)|M~Name~@s65@400L(2)|M~Again~@s65@40R(2)|M~Number~@n9@";
        const struct {
            const char* what;
            const char* format;
            int savedWidth;
            bool fits;
        } cases[] = {
            {"left narrow", fitting, 200, true},
            {"left wider than its columns need", fitting, screen.width() - 40, true},
            {"long texts wider than the screen", tooWide, 200, true},
            {"columns given more than the screen", givenTooWide, 200, false},
        };
        for (const auto& c : cases) {
            BrowseSpec spec;
            spec.format = ListFormat::parse(c.format);
            spec.queue = {BrowseField(ADAMD::IDENNUMB)};
            while (spec.queue.size() + 1 < spec.format.columns.size()) spec.queue.push_back(BrowseField(ADAMD::NAME));
            spec.queue.push_back(BrowseField(ADAMD::ANIMNUMB));
            spec.orders = {BrowseOrder{"Number", ADAMD::ANIMNUMBK}};
            BrowseModel model(ds.ctx->manager(ADATA01A_decl), spec);
            model.setPageSize(20);
            QVERIFY(writeWindowPlacement(ds.settings(), "Saved", {false, false, 20, 20, c.savedWidth, 300}));
            QWidget window;
            auto* layout = new QVBoxLayout(&window);
            auto* view = new BrowseView(model);
            layout->addWidget(view);
            QVERIFY(restoreWindowPlacement(window, ds.settings(), "Saved"));
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            const QTableView* table = view->table();
            const auto shown = [&] {
                return QStringLiteral("%1: %2 of %3 shown in a window %4 wide")
                    .arg(QString::fromUtf8(c.what))
                    .arg(table->viewport()->width())
                    .arg(table->horizontalHeader()->length())
                    .arg(window.width());
            };
            for (bool later : {false, true}) {
                if (later) model.toLast();
                if (c.fits) {
                    QTRY_VERIFY2(table->horizontalScrollBar()->maximum() == 0, qPrintable(shown()));
                } else {
                    QTRY_VERIFY2(window.frameGeometry().width() == screen.width(), qPrintable(shown()));
                    QVERIFY(table->horizontalScrollBar()->maximum() > 0);
                }
                QVERIFY2(screen.contains(window.frameGeometry()), qPrintable(shown()));
                QVERIFY2(window.width() >= c.savedWidth, qPrintable(shown()));
            }
            if (c.savedWidth > 200) QCOMPARE(window.width(), c.savedWidth);
        }
    }

    // A list whose rows need more room than its window gives widens the
    // window while its screen has room, until no column hides behind a
    // sideways scroll bar: also where a group's heading holds its narrow
    // last columns wider than their values ask and the rows bring a
    // scroll bar of their own.
    void theWindowWidensUntilEveryColumnShows()
    {
        DataSet ds;
        addAnimals(*ds.db, 40);
        const std::string animals = ds.db->storeTable(dict::ADATA01A::decl(), 0).qualifiedName();
        QVERIFY2(ds.db->query("UPDATE " + animals + " SET \"NAME\" = 'Hillside Wonderful Merino Ewe Mother Of Many'"),
                 ds.db->errorText().c_str());
        BrowseSpec spec;
        spec.format = ListFormat::parse("20R(2)|M~Seq~@n3@80L(2)|M~Name~@s65@24R(2)|M~Flock~@n5@"
                                        "[14C(2)|M~Fld~@n3@24R(2)|M~Width~@n5@]|M~The Sort Key of the Column~");
        spec.queue = {BrowseField(ADAMD::ANIMNUMB), BrowseField(ADAMD::NAME), BrowseField(ADAMD::HRDNUMB),
                      BrowseField(ADAMD::HRDNUMB), BrowseField(ADAMD::ANIMNUMB)};
        spec.orders = {BrowseOrder{"Number", ADAMD::ANIMNUMBK}};
        BrowseModel model(ds.ctx->manager(ADATA01A_decl), spec);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* view = new BrowseView(model);
        layout->addWidget(view);
        window.resize(200, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QTableView* table = view->table();
        QTRY_VERIFY(table->verticalScrollBar()->isVisible());
        QTRY_VERIFY2(table->horizontalScrollBar()->maximum() == 0,
                     qPrintable(QStringLiteral("%1 of %2 shown in a window %3 wide")
                                    .arg(table->viewport()->width()).arg(table->horizontalHeader()->length())
                                    .arg(window.width())));
    }

    // A list first shown narrower than its columns grows its window while
    // its screen has room, though it has no rows to widen them: the second
    // of two lists one above the other, empty, whose columns are wider than
    // the first's.
    void aListFirstShownNarrowerThanItsColumnsGrowsItsWindow()
    {
        DataSet ds;
        addAnimals(*ds.db, 5);
        BrowseSpec narrow;
        narrow.format = ListFormat::parse("40R(2)|M~Number~@n9@20L(2)|M~Fl~@n5@");
        narrow.queue = {BrowseField(ADAMD::ANIMNUMB), BrowseField(ADAMD::HRDNUMB)};
        narrow.orders = {BrowseOrder{"Number", ADAMD::ANIMNUMBK}};
        BrowseSpec wide;
        wide.format = ListFormat::parse("80L(2)|M~Ident~@s14@120L(2)|M~Name~@s65@120L(2)|M~Description~@s65@");
        wide.queue = {BrowseField(ADAMD::IDENNUMB), BrowseField(ADAMD::NAME), BrowseField(ADAMD::NAME)};
        wide.orders = {BrowseOrder{"Number", ADAMD::ANIMNUMBK}};
        BrowseModel narrowModel(ds.ctx->manager(ADATA01A_decl), narrow);
        BrowseModel wideModel(ds.ctx->manager(ADATA01A_decl), wide);
        wideModel.setConditions({BrowseCondition(ADAMD::ANIMNUMB, Compare::Equal, SqlValue(std::int64_t{0}))});
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* first = new BrowseView(narrowModel);
        auto* second = new BrowseView(wideModel);
        layout->addWidget(first);
        layout->addWidget(second);
        window.resize(first->openingSize(window, 0, 0).width(), 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(wideModel.rowCount(), 0);
        const QTableView* table = second->table();
        QTRY_VERIFY2(table->horizontalScrollBar()->maximum() == 0,
                     qPrintable(QStringLiteral("%1 of %2 shown in a window %3 wide")
                                    .arg(table->viewport()->width()).arg(table->horizontalHeader()->length())
                                    .arg(window.width())));

        // A window whose lists fit keeps its width: a stretching last column
        // fills its room without asking for more, rows or none.
        QWidget fitting;
        auto* fittingLayout = new QVBoxLayout(&fitting);
        auto* fits = new BrowseView(narrowModel);
        fittingLayout->addWidget(fits);
        fitting.resize(fits->openingSize(fitting, 0, 0).width() + 200, 400);
        const int given = fitting.width();
        fitting.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fitting));
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        QCOMPARE(fitting.width(), given);
    }

    // Two lists side by side share their row by what their columns want:
    // the list of many columns shows them whole where an equal share cut
    // it, the list of two short columns keeps its declared width, and the
    // shares follow a column that widens to its values once shown.
    void listsSideBySideShareTheirRowByTheirColumns()
    {
        DataSet ds;
        addAnimals(*ds.db, 5);
        BrowseSpec wide;
        wide.format = ListFormat::parse("60L(2)|M~Ident~@s14@60L(2)|M~Tattoo~@s14@60L(2)|M~Born~@d06B@"
                                        "60L(2)|M~Flock~@n5@80L(2)|M~Name~@s65@");
        wide.queue = {BrowseField(ADAMD::IDENNUMB), BrowseField(ADAMD::IDENNUMB), BrowseField(ADAMD::BRTDATE),
                      BrowseField(ADAMD::HRDNUMB), BrowseField(ADAMD::NAME)};
        wide.orders = {BrowseOrder{"Number", ADAMD::ANIMNUMBK}};
        BrowseSpec narrow;
        narrow.format = ListFormat::parse("40R(2)|M~Number~@n9@20L(2)|M~Fl~@n5@");
        narrow.queue = {BrowseField(ADAMD::ANIMNUMB), BrowseField(ADAMD::HRDNUMB)};
        narrow.orders = {BrowseOrder{"Number", ADAMD::ANIMNUMBK}};
        BrowseModel wideModel(ds.ctx->manager(ADATA01A_decl), wide);
        BrowseModel narrowModel(ds.ctx->manager(ADATA01A_decl), narrow);
        QWidget window;
        auto* row = new QHBoxLayout(&window);
        auto* many = new BrowseView(wideModel);
        auto* one = new BrowseView(narrowModel);
        row->addWidget(many, 1);
        row->addWidget(one, 1);
        const int whole = shareByColumns(*row, {many, one});
        QCOMPARE(whole, many->columnsWanted() + one->columnsWanted() + std::max(row->spacing(), 0));
        const QMargins margins = row->contentsMargins();
        window.resize(whole + margins.left() + margins.right(), 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(many->table()->horizontalScrollBar()->maximum(), 0);
        QCOMPARE(one->table()->horizontalScrollBar()->maximum(), 0);
        QVERIFY(one->width() < many->width());

        // A column that widens takes its share from its neighbour's spare room.
        const int before = many->width();
        one->table()->setColumnWidth(0, one->table()->columnWidth(0) + 120);
        window.resize(window.width() + 120, 300);
        QTRY_COMPARE(one->table()->horizontalScrollBar()->maximum(), 0);
        QCOMPARE(many->table()->horizontalScrollBar()->maximum(), 0);
        QVERIFY(std::abs(many->width() - before) < 8);
    }

    // A whole number wider than its column's picture shows whole, never as
    // "#", and its column widens to it as the rows are read; a decimal and
    // a number that fits keep their picture.
    void aNumberWiderThanItsPictureShowsWhole()
    {
        DataSet ds;
        BrowseSpec spec;
        spec.format = ListFormat::parse("60L(2)|M~Ident~@s14@12R(2)|M~L~@n2@80L(2)|M~Name~@s65@");
        spec.queue = {BrowseField(ADAMD::IDENNUMB), BrowseField(ADAMD::LACTNUMB), BrowseField(ADAMD::NAME)};
        spec.orders = {BrowseOrder{"Ident", ADAMD::IDENNUMBK}};
        ChangedAnimals shown(ds, "\"LACTNUMB\" = CASE WHEN \"ANIMNUMB\" = 2 THEN 65535 ELSE 3 END", std::move(spec));
        QCOMPARE(shown.model.text(0, 1), QStringLiteral("3"));
        QCOMPARE(shown.model.text(1, 1), QStringLiteral("65,535"));   // grouped as the picture groups
        QVERIFY2(shown.whole(1, 1), qPrintable(QString::number(shown.view.table()->columnWidth(1))));

        const FieldDecl& lact = dict::ADATA01A::decl().fields[static_cast<std::size_t>(ADAMD::LACTNUMB.index)];
        QCOMPARE(cellText(SqlValue{std::int64_t{65535}}, lact, Picture::parse("@n_3")), QStringLiteral("65535"));
        QCOMPARE(cellText(SqlValue{std::int64_t{12345}}, lact, Picture::parse("@n6")), QStringLiteral("12,345"));
        QCOMPARE(cellText(SqlValue{std::int64_t{0}}, lact, Picture::parse("@n2B")), QString());
    }

    // A code as long as an identity (a breeding group's fourteen characters,
    // shown through the identity's picture) widens to the code it holds.
    void aCodeOfAnIdentitysLengthShowsWhole()
    {
        DataSet ds;
        BrowseSpec spec;
        spec.format = ListFormat::parse("[60L(2)|M~Code~C(0)@s14@120L(2)|M~Group Desc~C(0)S(160)@s68@]|M~Breeding Group~"
                                        "[45R(2)|M~Start~C(0)@d06B@]|M~Breeding Period~");
        spec.queue = {BrowseField(ADAMD::IDENNUMB), BrowseField(ADAMD::NAME), BrowseField(ADAMD::BRTDATE)};
        spec.orders = {BrowseOrder{"Code", ADAMD::IDENNUMBK}};
        ChangedAnimals shown(ds, "\"IDENNUMB\" = 'WWWWWWWWWWWWW' || \"ANIMNUMB\"", std::move(spec));
        QCOMPARE(shown.model.text(0, 0), QStringLiteral("WWWWWWWWWWWWW1"));
        QVERIFY2(shown.whole(0, 0), qPrintable(QString::number(shown.view.table()->columnWidth(0))));
    }

    // A column wider than its list, and than the screen the list could grow
    // to, scrolls sideways to its end, though it is the list's only column.
    void aColumnWiderThanItsListScrollsToItsEnd()
    {
        DataSet ds;
        addCode(*ds.ctx, 9001, "XTST", "AAA", "A description of the width of its whole column, and more");
        const std::vector<BrowseCondition> conditions{BrowseCondition(GDSCD::CATEGORY, Compare::Equal, std::string("XTST"))};
        ListDefinition list = codeList(conditions);
        list.format = "2000L(2)|M~Description~@s68@";
        list.queue = {GDSCD::SCDESCRIP, GDSCD::SYSCODE};
        LookupWindow lookup(ds.ctx->manager(GDATA02A_decl), list, LookupSetup{});
        lookup.resize(200, 200);
        lookup.show();
        QApplication::processEvents();
        QTableView* table = lookup.browse().table();
        QScrollBar* sideways = table->horizontalScrollBar();
        QVERIFY(table->columnWidth(0) > table->viewport()->width());
        QVERIFY(sideways->maximum() > 0);
        sideways->setValue(sideways->maximum());
        QCOMPARE(table->columnViewportPosition(0) + table->columnWidth(0), table->viewport()->width());
        lookup.reject();
    }

    void aJoinedColumnSortsAndLocates()
    {
        DataSet ds;
        addCode(*ds.ctx, 9001, "XTST", "AAA", "Zulu");
        addCode(*ds.ctx, 9002, "XTST", "BBB", "alpha");
        addCode(*ds.ctx, 9003, "XTST", "CCC", "Mike");
        ds.addWork("W1", "one", 9001);
        ds.addWork("W2", "two", 9002);
        ds.addWork("W3", "three", 9003);
        ds.addWork("W4", "four", 4711);   // joins nothing: blank, first
        LookupDefinition def;
        def.table = &WRKTAB09_decl;
        def.procedure = "JoinedTest";
        def.format = "30L(2)|M~Work~@s8@100L(2)|M~Joined~@s68@";
        def.joins = {ListJoin{&GDATA02A_decl, GDSCD::SCNUMBERK, WRK9::GROUPNUMB}};
        def.queue = {WRK9::GROUPCODE, ListField(0, GDSCD::SCDESCRIP)};
        def.orders = {BrowseOrder{"Work", WRK9::GROUPCODEK},
                      BrowseOrder{"Joined", WRK9::SELECTEDK, LocatorKind::Step}};
        def.orders[1].thenByColumn = def.columnOf(GDSCD::SCDESCRIP, 0);
        BrowseOrder joinedFirst{"Joined first", WRK9::GROUPCODEK, LocatorKind::None};
        joinedFirst.thenByColumn = def.columnOf(GDSCD::SCDESCRIP, 0);
        joinedFirst.columnFirst = true;
        def.orders.push_back(joinedFirst);
        def.sortColours.ascendingHeader = QColor(1, 2, 3);
        ds.ctx->GLOBALREQUEST = Request::Select;
        auto w = makeLookupWindow(LookupCall{*ds.ctx, {}, ds.settings()}, def);
        w->show();
        BrowseModel& m = w->model();
        const auto joined = [&] {
            QStringList out;
            for (int r = 0; r < m.rowCount(); ++r) out << m.text(r, 0);
            return out;
        };
        QCOMPARE(joined(), QStringList({"W1", "W2", "W3", "W4"}));

        w->browse().sortByColumn(1, Qt::AscendingOrder);
        QCOMPARE(m.headerSortColumn(), 1);
        QCOMPARE(joined(), QStringList({"W4", "W2", "W3", "W1"}));   // case ignored
        QCOMPARE(m.headerData(1, Qt::Horizontal, Qt::BackgroundRole).value<QColor>(), QColor(1, 2, 3));
        // A heading given while the list stands shows at once.
        QSignalSpy headings(&m, &QAbstractItemModel::headerDataChanged);
        m.setHeading(0, "Code");
        QCOMPARE(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Code"));
        QCOMPARE(headings.count(), 1);
        QVERIFY(w->browse().locate("m"));
        QCOMPARE(m.text(w->browse().currentRow(), 0), QString("W3"));
        QVERIFY(!w->browse().locate("zz"));
        w->browse().sortByColumn(1, Qt::DescendingOrder);
        QCOMPARE(joined(), QStringList({"W1", "W3", "W2", "W4"}));
        QVERIFY(w->browse().locate("n"));   // the first at or before "n" going down
        QCOMPARE(m.text(w->browse().currentRow(), 0), QString("W3"));

        // An order that sorts on the joined column after its key; typing steps through its values.
        w->browse().setTab(1);
        QCOMPARE(joined(), QStringList({"W4", "W2", "W3", "W1"}));
        w->browse().table()->setFocus();
        QTest::keyClick(w->browse().table(), 'z');
        QCOMPARE(m.text(w->browse().currentRow(), 0), QString("W1"));
        QTest::keyClick(w->browse().table(), 'A');
        QCOMPARE(m.text(w->browse().currentRow(), 0), QString("W2"));
        // Read again (another window changed the table), the row stays the same one.
        w->browse().setCurrentRow(2);
        ds.addWork("W0", "zero", 9002);
        w->browse().refresh();
        QCOMPARE(m.text(w->browse().currentRow(), 0), QString("W3"));
        QCOMPARE(m.rowCount(), 5);
        w->selectHighlighted();
        QVERIFY(w->completed());
        QCOMPARE(ds.ctx->access<GDATA02A>().rec().SYSCODE, std::string("CCC"));

        // A header sort kept on the joined column comes back with the window.
        QVERIFY(writeIniEntry(ds.settings(), "JoinedTest", "SortHeader_1", std::string_view("-2")));
        ds.ctx->GLOBALREQUEST = Request::Select;
        auto again = makeLookupWindow(LookupCall{*ds.ctx, {}, ds.settings()}, def);
        QCOMPARE(again->model().headerSortColumn(), 1);
        QCOMPARE(again->model().text(0, 0), QString("W1"));   // Zulu first
        // An order whose joined column comes first, the key's order within each of its values.
        again->browse().setTab(2);
        QStringList joinedFirstRows;
        for (int r = 0; r < again->model().rowCount(); ++r) joinedFirstRows << again->model().text(r, 0);
        QCOMPARE(joinedFirstRows, QStringList({"W4", "W0", "W2", "W3", "W1"}));
        again->reject();
    }

    // Sorted by a joined column, by a header click or by its order, the list
    // reads page by page as along a key: it holds no more than the pages it
    // read, and scrolling down or up meets every row once, in the order.
    void aJoinedOrderHoldsOnlyThePagesRead()
    {
        DataSet ds;
        const char* descriptions[] = {"delta", "Alpha", "charlie", "Bravo", "echo", "alpha"};
        const char* codes[] = {"C0", "C1", "C2", "C3", "C4", "C5"};
        for (int c = 0; c < 6; ++c) addCode(*ds.ctx, static_cast<std::uint16_t>(9000 + c), "XTST", codes[c], descriptions[c]);
        constexpr int kRows = 150;
        // Code 9006 joins nothing: blank, before every described row.
        for (int i = 0; i < kRows; ++i)
            ds.addWork(QStringLiteral("W%1").arg(kRows - i, 3, 10, QLatin1Char('0')).toUtf8().constData(), "w",
                       static_cast<std::uint32_t>(9000 + i % 7));
        LookupDefinition def;
        def.table = &WRKTAB09_decl;
        def.procedure = "JoinedPages";
        def.format = "30L(2)|M~Work~@s8@100L(2)|M~Joined~@s68@";
        def.joins = {ListJoin{&GDATA02A_decl, GDSCD::SCNUMBERK, WRK9::GROUPNUMB}};
        def.queue = {WRK9::GROUPCODE, ListField(0, GDSCD::SCDESCRIP)};
        BrowseOrder joinedFirst{"Joined first", WRK9::GROUPCODEK, LocatorKind::None};
        joinedFirst.thenByColumn = 1;
        joinedFirst.columnFirst = true;
        def.orders = {BrowseOrder{"Work", WRK9::GROUPCODEK}, joinedFirst};
        ds.ctx->GLOBALREQUEST = Request::Select;
        auto w = makeLookupWindow(LookupCall{*ds.ctx, {}, ds.settings()}, def);
        BrowseModel& m = w->model();
        m.setPageSize(16);
        // Each row's work code in the order: by the description (case
        // ignored, blank first), then the code.
        std::vector<std::pair<std::string, QString>> rows;
        for (int i = 0; i < kRows; ++i) {
            const int c = i % 7;
            rows.emplace_back(c < 6 ? QString(descriptions[c]).toLower().toStdString() : std::string(),
                              QStringLiteral("W%1").arg(kRows - i, 3, 10, QLatin1Char('0')));
        }
        std::sort(rows.begin(), rows.end());
        QStringList ascending;
        for (const auto& [joined, code] : rows) ascending << code;
        QStringList descending;
        std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& [joined, code] : rows) descending << code;

        const auto walkDown = [&] {
            QStringList seen;
            int held = m.rowCount();
            while (true) {
                for (int r = static_cast<int>(seen.size()); r < m.rowCount(); ++r) seen << m.text(r, 0);
                if (!m.canFetchMore({})) break;
                m.fetchMore({});
                held = std::max(held, m.rowCount() - static_cast<int>(seen.size()));
            }
            return std::pair{seen, held};
        };
        const std::vector<std::tuple<const char*, std::function<void()>, QStringList>> cases = {
            {"header, ascending", [&] { m.setHeaderSort(1, Qt::AscendingOrder); }, ascending},
            {"header, descending", [&] { m.setHeaderSort(1, Qt::DescendingOrder); }, descending},
            {"order, column first", [&] { m.setOrder(1); }, ascending},
        };
        for (const auto& [name, sort, expected] : cases) {
            sort();
            QVERIFY2(m.rowCount() <= m.pageSize(), name);
            const auto [seen, page] = walkDown();
            QCOMPARE(seen, expected);
            QVERIFY2(page <= m.pageSize(), name);
            // From the end, upwards.
            const int last = m.toLast();
            QVERIFY2(m.rowCount() <= m.pageSize(), name);
            QCOMPARE(m.text(last, 0), expected.back());
            QStringList up;
            for (int r = m.rowCount(); r-- > 0;) up << m.text(r, 0);
            while (m.canFetchBefore()) {
                const int added = m.fetchBefore();
                QVERIFY2(added <= m.pageSize(), name);
                for (int r = added; r-- > 0;) up << m.text(r, 0);
            }
            std::reverse(up.begin(), up.end());
            QCOMPARE(up, expected);
        }
        QVERIFY(m.rowsRead() < 20 * kRows);
        w->reject();
    }

    void aTickListNumbersTheRowsInTheOrderTicked()
    {
        DataSet ds;
        ds.addWork("A", "Code A", 1);
        ds.addWork("B", "Code B", 2);
        ds.addWork("C", "Code C", 3);
        ds.addWork("", "No code", 0);
        TickListSetup setup = workTicks();
        setup.tickable = [](const BrowseModel& m, int row) { return !m.text(row, 0).isEmpty(); };
        TickList ticks(*ds.ctx, setup);
        ticks.show();
        BrowseModel& m = ticks.model();
        const auto rowOf = [&](const QString& code) {
            for (int r = 0; r < m.rowCount(); ++r)
                if (m.text(r, 0) == code) return r;
            return -1;
        };
        const auto priority = [&](const QString& code) {
            return m.data(m.index(rowOf(code), 2)).toString();
        };
        for (const char* code : {"C", "A", "B"}) {
            const int row = rowOf(code);
            ticks.browse().setCurrentRow(row);
            const QPoint at = ticks.browse().table()->visualRect(m.index(row, 0)).center();
            QTest::mouseClick(ticks.browse().table()->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(ticks.browse().table()->viewport(), Qt::LeftButton, {}, at);
        }
        QCOMPARE(priority("C"), QString("1"));
        QCOMPARE(priority("A"), QString("2"));
        QCOMPARE(priority("B"), QString("3"));
        QCOMPARE(ticks.countLabel()->text(), QString("3"));
        QVERIFY(!m.data(m.index(rowOf("A"), 3), Qt::DecorationRole).isNull());

        ticks.browse().setCurrentRow(rowOf("A"));
        ticks.deselectOneButton()->click();
        QCOMPARE(priority("A"), QString());
        QCOMPARE(priority("C"), QString("1"));
        QCOMPARE(priority("B"), QString("2"));
        ticks.browse().setCurrentRow(rowOf(""));   // no code: no tick
        ticks.selectOneButton()->click();
        QCOMPARE(ticks.selectedCount(), 2);

        ticks.deselectAllButton()->click();
        QCOMPARE(ticks.countLabel()->text(), QString("0"));
        ticks.browse().setCurrentRow(rowOf("C"));
        ticks.selectOneButton()->click();
        ticks.selectAllButton()->click();   // every row, numbered on in the order they were added
        QCOMPARE(priority("C"), QString("4"));
        QCOMPARE(priority("A"), QString("2"));
        ticks.browse().setCurrentRow(rowOf("B"));
        ticks.deselectOneButton()->click();
        ticks.okButton()->click();
        QCOMPARE(ticks.selection().size(), std::size_t{3});
        QCOMPARE(ds.ctx->GLOBALRESPONSE, Response::Completed);

        TickList cancelled(*ds.ctx, setup);
        cancelled.selectAll();
        cancelled.cancelButton()->click();
        QVERIFY(cancelled.selection().empty());
    }

    // A tick list's long work runs on its worker under its bar: run whole it
    // answers true with the bar gone again; Cancel pressed as it starts stops
    // it before its first step, the list left for its caller to close.
    void aTickListsWorkStopsAtItsCancel()
    {
        DataSet ds;
        ds.addWork("A", "Code A", 1);
        TickList ticks(*ds.ctx, workTicks());
        ticks.show();
        int steps = 0;
        const WorkerWork work = [&steps](DataContext&, WorkerProgress& progress) {
            progress.cycleAt(1001);
            for (int i = 0; i < 1000; ++i) {
                progress.step();
                ++steps;
            }
        };
        QVERIFY(ticks.runOnWorker(work));
        QCOMPARE(steps, 1000);
        QVERIFY(!ticks.progressBar()->isVisible());
        steps = 0;
        {
            test::CancelAsWorkStarts cancel;
            cancel.press = [&ticks] { ticks.cancelButton()->click(); };
            QVERIFY(!ticks.runOnWorker(work));
        }
        QCOMPARE(steps, 0);
        QVERIFY(ticks.isVisible());
        QVERIFY(ticks.okButton()->isEnabled());
        ticks.cancelButton()->click();
        QVERIFY(!ticks.isVisible());
        QCOMPARE(ds.ctx->GLOBALRESPONSE, Response::Cancelled);
    }

    // Return in a tick list presses its Ok, as in any other dialog, whether
    // the list holds rows or none (saying so): the ticks made so far are
    // taken and the list closes completed.
    void returnInATickListPressesItsOk()
    {
        for (const bool rows : {false, true}) {
            DataSet ds;
            if (rows) {
                ds.addWork("A", "Code A", 1);
                ds.addWork("B", "Code B", 2);
            }
            TickList ticks(*ds.ctx, workTicks());
            ticks.show();
            QVERIFY(QTest::qWaitForWindowActive(&ticks));
            // An empty list says it has nothing to choose.
            QCOMPARE(ticks.browse().emptyNote()->isVisible(), !rows);
            if (rows) ticks.selectOneButton()->click();
            QVERIFY(ticks.browse().table()->hasFocus());
            QTest::keyClick(ticks.browse().table(), Qt::Key_Return);
            QVERIFY2(!ticks.isVisible(), rows ? "with rows" : "empty");
            QCOMPARE(ticks.result(), int(QDialog::Accepted));
            QCOMPARE(ds.ctx->GLOBALRESPONSE, Response::Completed);
            QCOMPARE(ticks.selection().size(), std::size_t{rows ? 1u : 0u});
        }
    }

    // From the keyboard alone: Space turns the highlighted row's tick over,
    // as a double click does, and goes on with a search being typed, which
    // an arrow ends.
    void spaceTicksTheHighlightedRowOfATickList()
    {
        DataSet ds;
        ds.addWork("A", "Code A", 1);
        ds.addWork("B", "Code B", 2);
        ds.addWork("C", "Code C", 3);
        TickList ticks(*ds.ctx, workTicks());
        ticks.show();
        QVERIFY(QTest::qWaitForWindowActive(&ticks));
        QTableView* table = ticks.browse().table();
        QVERIFY(table->hasFocus());
        QTest::keyClick(table, Qt::Key_Down);
        QTest::keyClick(table, Qt::Key_Space);
        QCOMPARE(ticks.selectedCount(), 1);
        QVERIFY(ticks.ticks().isTicked(ticks.model().rowid(1)));
        QCOMPARE(ticks.countLabel()->text(), QStringLiteral("1"));
        QTest::keyClick(table, Qt::Key_Space);
        QCOMPARE(ticks.selectedCount(), 0);

        // Typed, the space belongs to the search; after an arrow it ticks again.
        QTest::keyClicks(table, "c");
        QCOMPARE(ticks.browse().currentRow(), 2);
        QTest::keyClick(table, Qt::Key_Space);
        QCOMPARE(ticks.selectedCount(), 0);
        QTest::keyClick(table, Qt::Key_Up);
        QTest::keyClick(table, Qt::Key_Space);
        QCOMPARE(ticks.selectedCount(), 1);
        QVERIFY(ticks.ticks().isTicked(ticks.model().rowid(1)));
        ticks.reject();
    }

    void aFieldTheListDoesNotHoldIsRefusedByName()
    {
        DataSet ds;
        TickListSetup setup = workTicks();
        setup.procedure = "SelTest";
        QCOMPARE(setup.columnOf(WRK9::SELECTED), 3);
        QCOMPARE(setup.columnOf(WRK9::GROUPDESC), 1);
        // Carried, not shown: no column, though the queue reads it.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, setup.columnOf(WRK9::GROUPNUMB));
        setup.requireQueued(WRK9::GROUPNUMB);
        // Drawn only: nothing is read for it.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, setup.requireQueued(WRK9::SELECTED));
        try {
            setup.columnOf(WRK9::ACTCODE);
            QFAIL("a field in no column was given one");
        } catch (const std::invalid_argument& e) {
            QCOMPARE(QString(e.what()), QString("SelTest: field WRKTAB09.ACTCODE is shown in no column of the list"));
        }

        // A tick list refuses a tick column it cannot find before it opens.
        setup.tickField = WRK9::ACTCODE;
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, TickList(*ds.ctx, setup));
        // And a model refuses a carried field it does not read.
        setup.tickField = WRK9::SELECTED;
        TickList ticks(*ds.ctx, setup);
        ds.addWork("A", "Code A", 7);
        ticks.model().setConditions({});
        QCOMPARE(std::get<std::int64_t>(ticks.model().value(0, WRK9::GROUPNUMB)), std::int64_t{7});
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ticks.model().value(0, WRK9::ACTDESC));
    }

    // Columns laid out in code: a group heading stands over the columns
    // after it that share it, a column without a heading is carried unseen,
    // and the queue reads their fields in order.
    void headedColumnsStandUnderTheirGroupHeadings()
    {
        const std::vector<HeadedColumn> columns = {{"", "", WRK9::GROUPNUMB, 0, "n_7"},
                                                   {"Activity", "Code", WRK9::ACTCODE, 4, "s3"},
                                                   {"Activity", "Description", WRK9::ACTDESC, 30, "s30"},
                                                   {"", "Sel", WRK9::SELECTED, 3, "n1"}};
        const ListFormat format = ListFormat::parse(groupedListFormat(columns));
        QCOMPARE(format.columns.size(), std::size_t{4});
        QCOMPARE(format.columns[0].width, 0);
        QCOMPARE(format.columns[2].header, std::string("Description"));
        QCOMPARE(format.columns[2].picture, std::string("@s30"));
        QCOMPARE(format.groups.size(), std::size_t{1});
        QCOMPARE(format.groups[0].header, std::string("Activity"));
        QCOMPARE(format.groups[0].firstColumn, 1);
        QCOMPARE(format.groups[0].columnCount, 2);
        QCOMPARE(format.columns[3].group, -1);
        const std::vector<ListField> queue = listQueueOf(columns);
        QCOMPARE(queue.size(), std::size_t{4});
        QCOMPARE(queue[2].field, WRK9::ACTDESC.index);
    }
};

VLK_QTEST_MAIN(BrowseTest)
#include "browse_test.moc"
