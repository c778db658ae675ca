// A browse column shown as an icon for its value, on a real catalogue: the
// marked tables show the tick, the restricted ones the red mark, the others
// nothing, and no column shows the number behind its icon.
#include "ui/maintenancebrowse.h"

#include "dictionary/generated/GDATA00C.h"
#include "runtime/tablemanager.h"
#include "support/qtdataset.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/lookupdefinition.h"
#include "ui/lookupwindow.h"
#include "ui/ticklist.h"

#include <QColor>
#include <QHeaderView>
#include <QIcon>
#include <QTableView>
#include <QtTest>

#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>

using namespace vlk;
using namespace vlk::dict;
using namespace vlk::ui;

namespace {

BrowseMember tables()
{
    BrowseMember def;
    def.table = &GDATA00C::decl();
    def.procedure = "BrwTableDefinitions";
    def.caption = QStringLiteral("Browse Table Records");
    def.format = "45L(2)|M~Table Name~@s20@12L(12)|MI~TT~@n3@12L(12)|MI~Sel~@n3@";
    def.queue = {GDTAB::TABNAME, GDTAB::TABTYPE, GDTAB::TABSELECT, GDTAB::TABNUMB};
    def.orders = {BrowseOrder{QStringLiteral("Table"), GDTAB::TABNAMEK}};
    def.icons = {{GDTAB::TABTYPE, {{1, listMark(ListMark::Red)}}}, {GDTAB::TABSELECT, {{1, listMark(ListMark::Tick)}}}};
    return def;
}

// The marks of the three rows: none, the tick, the red mark.
void showsTheMarks(const BrowseModel& model, const ListDefinition& def)
{
    QCOMPARE(model.rowCount(), 3);
    const int type = def.columnOf(GDTAB::TABTYPE);
    const int select = def.columnOf(GDTAB::TABSELECT);
    const struct {
        int row;
        bool red, tick;
    } cases[] = {{0, false, false}, {1, false, true}, {2, true, false}};
    for (const auto& c : cases) {
        for (const auto& [column, shown] : {std::pair{type, c.red}, std::pair{select, c.tick}}) {
            const QModelIndex at = model.index(c.row, column);
            QCOMPARE(model.data(at, Qt::DisplayRole).toString(), QString());
            QCOMPARE(model.data(at, Qt::DecorationRole).value<QIcon>().isNull(), !shown);
        }
    }
    // The other columns keep their text.
    QCOMPARE(model.data(model.index(1, 0), Qt::DisplayRole).toString().trimmed(), QStringLiteral("BMARKED"));
}

}  // namespace

class ListIconsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::QtDataSet> set_;

private slots:
    void init()
    {
        set_ = std::make_unique<test::QtDataSet>("listicons");
        auto t = set_->ctx->access<GDATA00C>();
        QCOMPARE(t->removeAll(), 0);
        const struct {
            const char* name;
            int type, select;
        } rows[] = {{"AFREE", 0, 0}, {"BMARKED", 0, 1}, {"CRESTRICTED", 1, 0}};
        std::uint32_t number = 0;
        for (const auto& r : rows) {
            t->clear();
            t.rec().TABNUMB = ++number;
            t.rec().TABNAME = r.name;
            t.rec().TABPREFIX = r.name;
            t.rec().TABTYPE = static_cast<std::uint8_t>(r.type);
            t.rec().TABSELECT = static_cast<std::uint8_t>(r.select);
            QCOMPARE(t->insert(), 0);
        }
    }
    void cleanup()
    {
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        set_.reset();
    }

    void aColumnShowsTheIconOfItsValue()
    {
        MaintenanceBrowse browse(*set_->ctx, tables(), nullptr, {});
        showsTheMarks(browse.model(), tables());
        QVERIFY(test::screenshot(browse, "list-icons.png"));
    }

    // A lookup and a tick list over the same list show the same icons.
    void lookupsAndTickListsShowTheirIconColumnsToo()
    {
        LookupDefinition lookup;
        static_cast<ListDefinition&>(lookup) = tables();
        const auto window = makeLookupWindow(LookupCall{*set_->ctx, {}, {}}, lookup);
        showsTheMarks(window->model(), lookup);

        TickListSetup ticks;
        static_cast<ListDefinition&>(ticks) = tables();
        TickList list(*set_->ctx, ticks);
        showsTheMarks(list.model(), ticks);
    }

    // A browse's cells worked out from several fields of the row: its own
    // icon where a table is both marked and free, its text elsewhere.
    void aMembersOwnCellsComeFirst()
    {
        BrowseMember def = tables();
        def.icons.clear();
        const int select = def.columnOf(GDTAB::TABSELECT);
        def.cells = [select](const BrowseModel& m, int row, int column, int role) -> std::optional<QVariant> {
            if (column != select) return std::nullopt;
            if (role == Qt::DisplayRole) return QVariant(QString());
            if (role != Qt::DecorationRole) return std::nullopt;
            const bool marked = std::get<std::int64_t>(m.value(row, GDTAB::TABSELECT)) == 1;
            const bool free = std::get<std::int64_t>(m.value(row, GDTAB::TABTYPE)) == 0;
            return marked && free ? QVariant(listMark(ListMark::Tick)) : QVariant();
        };
        MaintenanceBrowse browse(*set_->ctx, def, nullptr, {});
        const BrowseModel& model = browse.model();
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(model.data(model.index(row, select), Qt::DisplayRole).toString(), QString());
            QCOMPARE(model.data(model.index(row, select), Qt::DecorationRole).value<QIcon>().isNull(), row != 1);
        }
        // The other columns keep their text.
        QCOMPARE(model.data(model.index(2, 0), Qt::DisplayRole).toString().trimmed(), QStringLiteral("CRESTRICTED"));
    }

    // Rows are as high as the font needs, not the style's padding, and the
    // icons fit them: a list of its declared size shows the rows it was made
    // for, and opens wide enough for its columns in this font.
    void aListOpensWithRoomForItsRowsAndColumns()
    {
        BrowseMember def = tables();
        def.heightDlu = 160;   // twenty lines of the font
        def.widthDlu = 40;     // narrower than its columns
        MaintenanceBrowse browse(*set_->ctx, def, nullptr, {});
        QTableView* list = browse.browse().table();
        const int line = list->fontMetrics().height();
        QCOMPARE(list->verticalHeader()->defaultSectionSize(), line + 2);
        QCOMPARE(list->rowHeight(1), line + 2);
        QVERIFY(list->iconSize().height() <= line);
        browse.show();
        QVERIFY(QTest::qWaitForWindowExposed(&browse));
        int columns = 0;
        for (int c = 0; c < browse.model().columnCount(); ++c) columns += list->columnWidth(c);
        QVERIFY(list->viewport()->width() >= columns);
    }

    // A joined table's field shows its icon too: each table's mark read
    // through the list's join to the catalogue.
    void aJoinedFieldShowsItsIcon()
    {
        BrowseMember def = tables();
        def.joins = {ListJoin{&GDATA00C::decl(), GDTAB::TABNAMEK, GDTAB::TABNAME}};
        def.queue[2] = ListField(0, GDTAB::TABSELECT);
        def.icons = {ListIcon{GDTAB::TABTYPE, {{1, listMark(ListMark::Red)}}},
                     ListIcon{GDTAB::TABSELECT, {{1, listMark(ListMark::Tick)}}, 0, {}, 0}};
        MaintenanceBrowse browse(*set_->ctx, def, nullptr, {});
        const BrowseModel& model = browse.model();
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(model.data(model.index(row, 2), Qt::DisplayRole).toString(), QString());
            QCOMPARE(model.data(model.index(row, 2), Qt::DecorationRole).value<QIcon>().isNull(), row != 1);
        }
    }

    // A text's values have icons of their own: the table's name shows the
    // tick for "BMARKED" alone.
    void aTextColumnShowsTheIconOfItsValue()
    {
        BrowseMember def = tables();
        def.icons = {ListIcon{GDTAB::TABNAME, {}, 0, {{QStringLiteral("BMARKED"), listMark(ListMark::Tick)}}}};
        MaintenanceBrowse browse(*set_->ctx, def, nullptr, {});
        const BrowseModel& model = browse.model();
        for (int row = 0; row < 3; ++row)
            QCOMPARE(model.data(model.index(row, 0), Qt::DecorationRole).value<QIcon>().isNull(), row != 1);
    }

    // A column's own colours stand over the list's: the highlighted row's
    // mark stays on white, its name on the highlight. A cell's own colours
    // for a highlighted row stand over both.
    void aColumnsOrACellsOwnColoursStandOverTheHighlight()
    {
        const auto ownRed = [](const BrowseModel&, int row, int column, int role) -> std::optional<QVariant> {
            if (row != 0 || column != 2) return std::nullopt;
            if (role == SelectedBackgroundRole) return QVariant(QColor(0xFF, 0x00, 0x00));
            if (role == SelectedForegroundRole) return QVariant(QColor(Qt::white));
            return std::nullopt;
        };
        const struct {
            bool cellsOwn;
            QColor mark;
        } cases[] = {{false, QColor(Qt::white)}, {true, QColor(0xFF, 0x00, 0x00)}};
        for (const auto& c : cases) {
            BrowseMember def = tables();
            def.format = "45L(2)|M~Table Name~@s20@12L(12)|MI~TT~@n3@24L(12)|MI~Sel~@n3@E(,,,0FFFFFFH)";
            if (c.cellsOwn) {
                def.icons.clear();
                def.cells = ownRed;
            }
            MaintenanceBrowse browse(*set_->ctx, def, nullptr, {});
            browse.show();
            QVERIFY(QTest::qWaitForWindowExposed(&browse));
            QTableView* list = browse.browse().table();
            list->setCurrentIndex(browse.model().index(0, 0));
            list->selectRow(0);
            const QImage shot = list->viewport()->grab().toImage();
            const auto colourAt = [&](int column) {
                const QRect cell = list->visualRect(browse.model().index(0, column));
                return QColor(shot.pixel(cell.right() - 3, cell.center().y()));
            };
            // The style shades its highlight a little: near the palette's, far from white.
            const QColor highlight = list->palette().color(QPalette::Active, QPalette::Highlight);
            const auto near = [](const QColor& a, const QColor& b) {
                return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 24;
            };
            QCOMPARE(colourAt(2), c.mark);
            QVERIFY(near(colourAt(0), highlight));
            QVERIFY(!near(colourAt(0), QColor(Qt::white)));
        }
    }

    void anIconForAFieldTheListDoesNotShowIsRefused()
    {
        BrowseMember def = tables();
        def.icons.push_back({GDTAB::TABNUMB, {{1, listMark(ListMark::Tick)}}});
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, MaintenanceBrowse(*set_->ctx, def, nullptr, {}));
    }
};

VLK_QTEST_MAIN(ListIconsTest)
#include "listicons_test.moc"
