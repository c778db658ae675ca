// A browse over 100,000 animals (VLK_BENCH_ANIMALS sets another number):
// opening on a key and locating a value, against bare SQLite finding the same
// row and reading the rows shown around it; and a page deep in the list
// against the first page, on unique keys of one part and of two and on the
// flock number, which 20,000 animals share each.
//
// The master animal browse itself over 100,000 animals of its own (the
// window as a user opens it, its 29 columns and 15 joined tables): opening
// it, switching to each of its 14 tabs, a locate on each tab that has a
// locator, and opening it with a filter of three conditions in force; each
// operation's rows read from the animal table, and its time beside the bare
// statement that reads the page the list then shows, its joins included. The
// window's opening is also held to a plain table window: a dialog with one
// table view of the same 29 columns over that page, read by the bare statement.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "dictionary/catalogue.h"
#include "dictionary/datasetdb.h"
#include "dictionary/generated/ADATA01A.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/keysetcursor.h"
#include "runtime/serverconnection.h"
#include "runtime/storechoice.h"
#include "runtime/storecopy.h"
#include "runtime/tablesql.h"
#include "runtime/scripteduserport.h"
#include "benchfolder.h"
#include "benchhost.h"
#include "benchsize.h"
#include "ratioreporter.h"
#include "animals/ui/animalwindows.h"
#include "common/selection/animalfilter.h"
#include "dictionary/generated/ADATA01C.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/HDATA04A.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/HDATA07A.h"
#include "dictionary/globals.h"
#include "runtime/tablemanager.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/listdefinition.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"

namespace {

using namespace vlk;
using namespace vlk::dict;
using Clock = std::chrono::steady_clock;

const int kAnimals = static_cast<int>(bench::animalsAsked(100000));

std::string iden(int i)
{
    char text[32];
    std::snprintf(text, sizeof text, "ZA%07d", i);
    return text;
}

struct Fixture {
    bench::BenchFolder folder{"browse-"};
    std::filesystem::path dir = folder.dir;
    ScriptedUserPort port;
    ErrorManager errors{port};
    std::unique_ptr<Database> db;
    std::unique_ptr<DataContext> ctx;

    Fixture()
    {
        db = openDataSet({dir / "data.db", dir / "program.db", {}, false}, OpenMode::CreateData);
        ctx = std::make_unique<DataContext>(*db, errors);
        db->begin();
        sqlite3_stmt* st = db->prepare("INSERT INTO ADATA01A (ANIMNUMB, HRDNUMB, IDENNUMB, NAME) VALUES (?, ?, ?, ?)");
        for (int i = 1; i <= kAnimals; ++i) {
            const std::string id = iden((i * 7919) % kAnimals + 1);   // not in number order
            sqlite3_bind_int64(st, 1, i);
            sqlite3_bind_int(st, 2, 1 + i % 5);
            sqlite3_bind_text(st, 3, id.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 4, "Bella", -1, SQLITE_STATIC);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        db->commit();
    }
    ~Fixture()
    {
        ctx.reset();
        db.reset();
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

ui::BrowseSpec spec()
{
    ui::BrowseSpec s;
    s.format = ListFormat::parse("40R(2)|M~Number~@n9@60L(2)|M~Ident~@s14@80L(2)|M~Name~@s65@");
    s.queue = {ui::BrowseField(ADAMD::ANIMNUMB), ui::BrowseField(ADAMD::IDENNUMB), ui::BrowseField(ADAMD::NAME)};
    s.orders = {ui::BrowseOrder{"Ident", ADAMD::IDENNUMBK}, ui::BrowseOrder{"Number", ADAMD::ANIMNUMBK}};
    return s;
}

// What a locate reads, by hand: the first row at or after the value along
// the key, and the rows the list then shows around it (a page from it, half
// a page before it), their shown columns read by their types. The benchmark's
// idents are all different, so the value alone places both pages.
std::int64_t plainLocate(Database& db, const std::string& value, int page)
{
    sqlite3_stmt* find = db.prepare("SELECT rowid FROM ADATA01A WHERE IDENNUMB >= ? ORDER BY IDENNUMB, rowid LIMIT 1");
    sqlite3_bind_text(find, 1, value.c_str(), -1, SQLITE_TRANSIENT);
    std::int64_t rowid = 0;
    if (sqlite3_step(find) == SQLITE_ROW) rowid = sqlite3_column_int64(find, 0);
    sqlite3_reset(find);
    for (const char* sql : {"SELECT rowid, ANIMNUMB, IDENNUMB, NAME FROM ADATA01A WHERE IDENNUMB >= ?1 "
                            "ORDER BY IDENNUMB, rowid LIMIT ?2",
                            "SELECT rowid, ANIMNUMB, IDENNUMB, NAME FROM ADATA01A WHERE IDENNUMB < ?1 "
                            "ORDER BY IDENNUMB DESC, rowid DESC LIMIT ?2"}) {
        sqlite3_stmt* st = db.prepare(sql);
        sqlite3_bind_text(st, 1, value.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 2, page);
        page /= 2;
        while (sqlite3_step(st) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_int64(st, 0));
            benchmark::DoNotOptimize(sqlite3_column_int64(st, 1));
            benchmark::DoNotOptimize(sqlite3_column_text(st, 2));
            benchmark::DoNotOptimize(sqlite3_column_text(st, 3));
        }
        sqlite3_reset(st);
    }
    return rowid;
}

void BM_BrowseOpen(benchmark::State& state)
{
    Fixture& f = fixture();
    auto& animals = f.ctx->manager(ADATA01A_decl);
    std::int64_t read = 0;
    for (auto _ : state) {
        ui::BrowseModel model(animals, spec());
        benchmark::DoNotOptimize(model.rowCount());
        read = model.rowsRead();
    }
    state.counters["rows_read"] = static_cast<double>(read);
}
BENCHMARK(BM_BrowseOpen)->Unit(benchmark::kMicrosecond);

void BM_BrowseLocate(benchmark::State& state)
{
    Fixture& f = fixture();
    auto& animals = f.ctx->manager(ADATA01A_decl);
    ui::BrowseModel model(animals, spec());
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(1, kAnimals);
    double browseSeconds = 0;
    double plainSeconds = 0;
    std::int64_t mismatches = 0;
    for (auto _ : state) {
        const std::string value = iden(pick(random));
        const QString typed = QString::fromStdString(value).toLower();
        const auto t0 = Clock::now();
        const int row = model.locate(typed);
        const auto t1 = Clock::now();
        const std::int64_t expected = plainLocate(*f.db, value, model.pageSize());
        const auto t2 = Clock::now();
        browseSeconds += std::chrono::duration<double>(t1 - t0).count();
        plainSeconds += std::chrono::duration<double>(t2 - t1).count();
        if (row < 0 || model.rowid(row) != expected) ++mismatches;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["browse_us"] = browseSeconds / n * 1e6;
    state.counters["sqlite_us"] = plainSeconds / n * 1e6;
    state.counters["ratio"] = plainSeconds > 0 ? browseSeconds / plainSeconds : 0;
    state.counters["rows_per_locate"] = static_cast<double>(model.rowsRead()) / n;
    state.counters["mismatches"] = static_cast<double>(mismatches);
}
BENCHMARK(BM_BrowseLocate)->Unit(benchmark::kMicrosecond);

// The orders a page is read along: the key, its components' columns.
struct PageOrder {
    KeyId key;
    const char* sql;   // the same order for the plain query that finds the deep row
};

const PageOrder kPageOrders[] = {
    {ADAMD::IDENNUMBK, "IDENNUMB, rowid"},
    {ADAMD::ANIMNUMBK, "ANIMNUMB, rowid"},
    {ADAMD::FLKNUMBK, "HRDNUMB, rowid"},
    {ADAMD::FLKIDENNUMBK, "HRDNUMB, IDENNUMB, rowid"},
};

// A page of 64 rows along an order (argument 0: ident, 1: number, 2: flock
// number, 3: flock number and ident), after the first row (argument 1 = 0) or after row 51,200.
void BM_BrowsePage(benchmark::State& state)
{
    Fixture& f = fixture();
    const PageOrder& order = kPageOrders[state.range(0)];
    // Row 51,200, or half-way along a smaller table.
    const std::int64_t depth = std::min<std::int64_t>(state.range(1), kAnimals / 2);
    TableSql& sql = f.db->tableSql(ADATA01A_decl);
    KeysetCursor cursor(*f.db, sql);
    const KeyDecl& key = ADATA01A_decl.keys[static_cast<std::size_t>(order.key.index)];
    std::vector<int> columns;
    std::vector<CursorTerm> terms;
    for (const KeyComponent& kc : key.components) {
        columns.push_back(sql.firstColumn(kc.field));
        terms.push_back({sql.firstColumn(kc.field), kc.descending});
    }
    columns.push_back(sql.firstColumn(ADAMD::NAME.index));
    cursor.setColumns(columns);
    cursor.setOrder(terms, order.key.index);

    // The place of the row the page starts after, found by plain SQLite.
    std::string find = "SELECT rowid";
    for (const KeyComponent& kc : key.components) find += ", " + sqlName(ADATA01A_decl.fields[static_cast<std::size_t>(kc.field)].name);
    find += std::string(" FROM ADATA01A ORDER BY ") + order.sql + " LIMIT 1 OFFSET ?";
    sqlite3_stmt* st = f.db->prepare(find);
    sqlite3_bind_int64(st, 1, depth);
    std::vector<SqlValue> at;
    if (sqlite3_step(st) == SQLITE_ROW) {
        for (std::size_t i = 0; i < key.components.size(); ++i) {
            if (sqlite3_column_type(st, static_cast<int>(i) + 1) == SQLITE_TEXT)
                at.emplace_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, static_cast<int>(i) + 1))));
            else
                at.emplace_back(std::int64_t{sqlite3_column_int64(st, static_cast<int>(i) + 1)});
        }
        at.emplace_back(std::int64_t{sqlite3_column_int64(st, 0)});
    }
    sqlite3_reset(st);

    std::size_t rows = 0;
    for (auto _ : state) {
        const auto page = cursor.page(true, KeysetCursor::Position::After, at, 64);
        rows = page.size();
        benchmark::DoNotOptimize(page.data());
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["rows_read_per_page"] = static_cast<double>(cursor.rowsRead()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BrowsePage)->ArgsProduct({{0, 1, 2, 3}, {0, 51200}})->Unit(benchmark::kMicrosecond);

// The master animal browse's own data set: 100,000 animals whose every
// tab's key orders them differently, with the groups, codes and families
// their columns join.
struct MasterFixture {
    bench::BenchFolder folder{"masterbrowse-"};
    ScriptedUserPort port;
    ErrorManager errors{port};
    std::unique_ptr<Database> db;
    std::unique_ptr<DataContext> ctx;
    std::uint16_t ewe = 0;

    std::uint16_t code(const char* category, const char* value)
    {
        auto c = ctx->access<GDATA02A>();
        c->clear();
        c.rec().CATEGORY = category;
        c.rec().BRDCODE = "000";
        c.rec().SYSCODE = value;
        return c->fetch(GDSCD::CATEGORYBREEDSYSCODEK) == 0 ? c.rec().SCNUMBER : 0;
    }

    MasterFixture()
    {
        const std::filesystem::path dir = folder.dir;
        db = openDataSet({dir / "data.db", dir / "program.db", {}, false}, OpenMode::CreateData);
        ctx = std::make_unique<DataContext>(*db, errors);
        ewe = code("GENC", "001");
        const std::uint16_t ram = code("GENC", "002");
        const std::uint16_t alive = code("CANC", "000");
        // Forty keys of scattered values: the fill wants its indexes in memory.
        db->exec("PRAGMA " + std::string(db->schemaFor(Location::Data)) + ".cache_size = -524288");
        db->begin();
        for (const char* table : {"HDATA04A", "HDATA06A", "HDATA07A"}) {
            sqlite3_stmt* g = db->prepare(std::string("INSERT INTO ") + table +
                                          " (GROUPNUMB, GROUPCODE, GROUPDESC) VALUES (?, ?, ?)");
            for (int n = 1; n <= 50; ++n) {
                const std::string code = "G" + std::to_string(n);
                sqlite3_bind_int(g, 1, n);
                sqlite3_bind_text(g, 2, code.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(g, 3, code.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_step(g);
                sqlite3_reset(g);
            }
        }
        sqlite3_stmt* f = db->prepare("INSERT INTO ADATA01C (CFAMNUMB, HRDNUMB, FAMILY) VALUES (?, 1, ?)");
        for (int n = 1; n <= 100; ++n) {
            const std::string name = "Family " + std::to_string(n);
            sqlite3_bind_int(f, 1, n);
            sqlite3_bind_text(f, 2, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(f);
            sqlite3_reset(f);
        }
        sqlite3_stmt* st = db->prepare(
            "INSERT INTO ADATA01A (ANIMNUMB, HRDNUMB, IDENNUMB, NAME, BRDCODE, GENDER, INHRDSTATUS, BRDGNUMB, "
            "PRODNUMB, FEEDNUMB, WISA, REGNUMB, TATNUMB, BNDNUMB, INTNUMB, NAABNUMB, ELTNUMB, BLDNUMB, FAMILY, "
            "STRUCTIDNO) VALUES (?1, ?2, ?3, ?4, 'DOP', ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, "
            "?18, 'F')");
        char text[32];
        for (int i = 1; i <= kAnimals; ++i) {
            // Each field in an order of its own, none in the number's.
            const auto scattered = [i](std::int64_t prime) { return static_cast<int>(i * prime % kAnimals + 1); };
            const auto bindText = [&](int at, const char* pattern, int value) {
                std::snprintf(text, sizeof text, pattern, value);
                sqlite3_bind_text(st, at, text, -1, SQLITE_TRANSIENT);
            };
            sqlite3_bind_int(st, 1, i);
            sqlite3_bind_int(st, 2, 1 + i % 5);
            bindText(3, "DP-%06d", scattered(7919));
            bindText(4, "Animal %06d", scattered(104729));
            sqlite3_bind_int(st, 5, i % 2 ? ewe : ram);
            sqlite3_bind_int(st, 6, alive);
            sqlite3_bind_int(st, 7, 1 + i % 50);
            sqlite3_bind_int(st, 8, 1 + i % 47);
            sqlite3_bind_int(st, 9, 1 + i % 43);
            sqlite3_bind_int(st, 10, 0);
            bindText(11, "R%07d", scattered(15485863));
            bindText(12, "T%06d", scattered(32452843));
            bindText(13, "B%06d", scattered(49979687));
            bindText(14, "I%07d", scattered(67867967));
            bindText(15, "N%06d", scattered(86028121));
            bindText(16, "982000%07d", scattered(104395301));
            bindText(17, "D%07d", scattered(122949823));
            sqlite3_bind_int(st, 18, 1 + i % 100);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        db->commit();
    }
};

MasterFixture& masterFixture()
{
    static MasterFixture f;
    return f;
}

using bench::BenchHost;

// The rows a list of its declared size shows, and the rows of the page the
// list reads (a locate reads a page from the row found and half a page
// before it); the bare twins read the same pages, their joins included.
constexpr int kShownRows = 20;
constexpr int kPageRows = 64;

// What drawing the list reads: every column of the rows shown from `from`,
// the joined ones among them.
void draw(ui::BrowseModel& model, int from)
{
    const int last = std::min(model.rowCount(), std::max(from, 0) + kShownRows);
    for (int r = std::max(from, 0); r < last; ++r)
        for (int c = 0; c < model.columnCount(); ++c) benchmark::DoNotOptimize(model.data(model.index(r, c)));
}

// The list's columns and those of its joined tables, one LEFT JOIN each,
// the list's rows from `from`, the joined tables as `named` names them on
// their store.
std::string selectWithJoins(const ui::BrowseMember& def, const std::string& from,
                            const std::function<std::string(const TableDecl&)>& named)
{
    std::string columns = "a.rowid";
    for (const ui::ListField& f : def.queue) {
        if (f.drawn) continue;
        if (f.join < 0) {
            columns += ", a." + sqlName(def.table->fields[static_cast<std::size_t>(f.field)].name);
            continue;
        }
        const TableDecl& joined = *def.joins[static_cast<std::size_t>(f.join)].table;
        columns += ", j" + std::to_string(f.join) + "." + sqlName(joined.fields[static_cast<std::size_t>(f.field)].name);
    }
    std::string joins;
    for (std::size_t j = 0; j < def.joins.size(); ++j) {
        const ui::ListJoin& join = def.joins[j];
        const TableDecl& main = join.table->aliasOf ? *join.table->aliasOf : *join.table;
        const KeyDecl& k = join.table->keys[static_cast<std::size_t>(join.key.index)];
        const std::string alias = "j" + std::to_string(j);
        joins += " LEFT JOIN " + named(main) + " " + alias + " ON " + alias + "." +
                sqlName(join.table->fields[k.components.front().field].name) + " = a." +
                sqlName(def.table->fields[static_cast<std::size_t>(join.link.index)].name);
    }
    return "SELECT " + columns + " FROM " + from + " a" + joins;
}

// The bare statement reading what the list shows: the page's rows along the
// key with the list's columns and those of its joined tables where `where` holds.
std::string barePage(Database& db, const ui::BrowseMember& def, KeyId key, const std::string& where, bool descending)
{
    const auto named = [&](const TableDecl& t) { return std::string(db.schemaFor(t.location)) + "." + std::string(t.label); };
    std::string order;
    for (const KeyComponent& kc : ADATA01A_decl.keys[static_cast<std::size_t>(key.index)].components)
        order += "a." + sqlName(ADATA01A_decl.fields[kc.field].name) + (descending ? " DESC, " : ", ");
    order += descending ? "a.rowid DESC" : "a.rowid";
    return selectWithJoins(def, "ADATA01A", named) + (where.empty() ? "" : " WHERE " + where) + " ORDER BY " + order +
           " LIMIT ?";
}

// A bare statement with `values` bound, then its limit of `rows`.
sqlite3_stmt* bareStatement(Database& db, const std::string& sql, const std::vector<SqlValue>& values, int rows)
{
    sqlite3_stmt* st = db.prepare(sql);
    int at = 1;
    for (const SqlValue& v : values) {
        if (const auto* t = std::get_if<std::string>(&v))
            sqlite3_bind_text(st, at++, t->c_str(), -1, SQLITE_TRANSIENT);
        else
            sqlite3_bind_int64(st, at++, std::get<std::int64_t>(v));
    }
    sqlite3_bind_int(st, at, rows);
    return st;
}

// Runs a bare statement, reading each column of each row by its type, a
// text copied out as a record's field holds it.
void runBare(Database& db, const std::string& sql, const std::vector<SqlValue>& values, int rows)
{
    sqlite3_stmt* st = bareStatement(db, sql, values, rows);
    std::string text;
    text.reserve(256);
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            if (sqlite3_column_type(st, c) == SQLITE_TEXT) {
                text.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                            static_cast<std::size_t>(sqlite3_column_bytes(st, c)));
                benchmark::DoNotOptimize(text.data());
            } else {
                benchmark::DoNotOptimize(sqlite3_column_int64(st, c));
            }
        }
    sqlite3_reset(st);
}

// The plain window's model: the page's cells, read by their types, text
// copied as a record holds it.
class PlainPage : public QAbstractTableModel {
public:
    PlainPage(Database& db, const std::string& sql, const std::vector<SqlValue>& values, int rows,
              std::vector<QString> headings)
        : headings_(std::move(headings))
    {
        sqlite3_stmt* st = bareStatement(db, sql, values, rows);
        // The statement's first column is the rowid; the shown ones follow.
        const int columns = static_cast<int>(headings_.size());
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::vector<QVariant> row;
            row.reserve(static_cast<std::size_t>(columns));
            for (int c = 1; c <= columns && c < sqlite3_column_count(st); ++c) {
                if (sqlite3_column_type(st, c) == SQLITE_TEXT)
                    row.emplace_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                                       sqlite3_column_bytes(st, c)).trimmed());
                else
                    row.emplace_back(QString::number(sqlite3_column_int64(st, c)));
            }
            row.resize(static_cast<std::size_t>(columns));
            cells_.push_back(std::move(row));
        }
        sqlite3_reset(st);
    }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(cells_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(headings_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid()) return {};
        return cells_[static_cast<std::size_t>(index.row())][static_cast<std::size_t>(index.column())];
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
        return headings_[static_cast<std::size_t>(section)];
    }

private:
    std::vector<QString> headings_;
    std::vector<std::vector<QVariant>> cells_;
};

// The list's headings, one per column of the bare statement after its rowid.
std::vector<QString> plainHeadings(const ui::BrowseMember& def)
{
    const ListFormat format = ListFormat::parse(def.format);
    std::vector<QString> headings;
    for (const ListColumn& c : format.columns) headings.push_back(QString::fromStdString(c.header));
    return headings;
}

// The plain table window: opened at the browse's size, its first page drawn, closed.
void plainWindow(Database& db, const std::string& sql, const std::vector<SqlValue>& values,
                 const std::vector<QString>& headings, QSize size)
{
    QDialog window;
    auto* layout = new QVBoxLayout(&window);
    auto* table = new QTableView(&window);
    PlainPage page(db, sql, values, kPageRows, headings);
    table->setModel(&page);
    table->verticalHeader()->hide();
    layout->addWidget(table);
    window.resize(size);
    const int last = std::min(page.rowCount(), kShownRows);
    for (int r = 0; r < last; ++r)
        for (int c = 0; c < page.columnCount(); ++c) benchmark::DoNotOptimize(page.data(page.index(r, c), Qt::DisplayRole));
    benchmark::DoNotOptimize(layout->totalMinimumSize());
    table->setModel(nullptr);
}

struct Timing {
    double browse = 0;
    double bare = 0;
    std::int64_t rows = 0;
    std::int64_t runs = 0;
    void report(benchmark::State& state) const
    {
        const double n = static_cast<double>(std::max<std::int64_t>(runs, 1));
        state.counters["browse_us"] = browse / n * 1e6;
        state.counters["bare_us"] = bare / n * 1e6;
        state.counters["ratio"] = bare > 0 ? browse / bare : 0;
        state.counters["rows_read"] = static_cast<double>(rows) / n;
    }
};

template <class F>
double seconds(F&& work)
{
    const auto t0 = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

ui::BrowseMember masterMember(BenchHost& host)
{
    return animals::BrwMasterAnimalRecords(host);
}

// Opening the browse as the user does: the window, its first page drawn;
// the bare twin reads that page with `values` bound, and the plain window
// shows it (plain_ratio: the browse's time to the plain window's).
void timeOpening(benchmark::State& state, const ui::BrowseMember& def, const std::string& bare,
                 const std::vector<SqlValue>& values)
{
    MasterFixture& f = masterFixture();
    const std::vector<QString> headings = plainHeadings(def);
    Timing t;
    double plain = 0;
    std::int64_t held = 0;
    QSize size;
    for (auto _ : state) {
        std::int64_t rows = 0;
        t.browse += seconds([&] {
            ui::MaintenanceBrowse browse(*f.ctx, def, nullptr, {});
            draw(browse.model(), 0);
            rows = browse.model().rowsRead();
            held = browse.model().rowCount();
            size = browse.size();
        });
        t.bare += seconds([&] { runBare(*f.db, bare, values, kPageRows); });
        plain += seconds([&] { plainWindow(*f.db, bare, values, headings, size); });
        t.rows += rows;
        ++t.runs;
    }
    t.report(state);
    const double n = static_cast<double>(std::max<std::int64_t>(t.runs, 1));
    state.counters["plain_us"] = plain / n * 1e6;
    state.counters["plain_ratio"] = plain > 0 ? t.browse / plain : 0;
    state.counters["rows_held"] = static_cast<double>(held);
}

// The list alone as the window opens it, without the window: its model
// over the member's definition, the joined columns, the first page drawn.
void BM_MasterBrowseOpenList(benchmark::State& state)
{
    MasterFixture& f = masterFixture();
    BenchHost host(*f.ctx);
    const ui::BrowseMember def = masterMember(host);
    const std::string bare = barePage(*f.db, def, ADAMD::IDENNUMBK, "", false);
    Timing t;
    for (auto _ : state) {
        std::int64_t rows = 0;
        t.browse += seconds([&] {
            ui::BrowseModel model(f.ctx->manager(ADATA01A_decl), ui::listSpec(def));
            ui::installJoinedCells(*f.ctx, model, def);
            draw(model, 0);
            rows = model.rowsRead();
        });
        t.bare += seconds([&] { runBare(*f.db, bare, {}, kPageRows); });
        t.rows += rows;
        ++t.runs;
    }
    t.report(state);
}
BENCHMARK(BM_MasterBrowseOpenList)->Unit(benchmark::kMicrosecond);

void BM_MasterBrowseOpen(benchmark::State& state)
{
    MasterFixture& f = masterFixture();
    BenchHost host(*f.ctx);
    const ui::BrowseMember def = masterMember(host);
    timeOpening(state, def, barePage(*f.db, def, ADAMD::IDENNUMBK, "", false), {});
}
BENCHMARK(BM_MasterBrowseOpen)->Unit(benchmark::kMicrosecond);

// The browse open on the benchmark's tab, `range(0)`.
struct OpenBrowse {
    MasterFixture& f = masterFixture();
    BenchHost host{*f.ctx};
    const ui::BrowseMember def = masterMember(host);
    ui::MaintenanceBrowse browse{*f.ctx, def, nullptr, {}};
    const int tab;
    const ui::BrowseOrder& order;
    explicit OpenBrowse(benchmark::State& state)
        : tab(static_cast<int>(state.range(0))), order(def.orders[static_cast<std::size_t>(tab)])
    {
        state.SetLabel(order.tab.toStdString());
    }
};

// Switching to tab `range(0)` (from the one after it) and drawing its first page.
void BM_MasterBrowseTab(benchmark::State& state)
{
    OpenBrowse open(state);
    MasterFixture& f = open.f;
    const ui::BrowseMember& def = open.def;
    ui::MaintenanceBrowse& browse = open.browse;
    const int tab = open.tab;
    const ui::BrowseOrder& order = open.order;
    const std::string bare = barePage(*f.db, def, order.key, "", false);
    Timing t;
    for (auto _ : state) {
        browse.browse().setTab((tab + 1) % static_cast<int>(def.orders.size()));
        const std::int64_t before = browse.model().rowsRead();
        t.browse += seconds([&] {
            browse.browse().setTab(tab);
            draw(browse.model(), 0);
        });
        t.bare += seconds([&] { runBare(*f.db, bare, {}, kPageRows); });
        t.rows += browse.model().rowsRead() - before;
        ++t.runs;
    }
    t.report(state);
}
BENCHMARK(BM_MasterBrowseTab)->DenseRange(0, 13)->Unit(benchmark::kMicrosecond);

// A locate on tab `range(0)` (none on the ewe family's, which has no
// locator): a stored animal's value of the tab's field, the rows around it
// drawn; the bare twin finds the row and reads the pages around it.
void BM_MasterBrowseLocate(benchmark::State& state)
{
    OpenBrowse open(state);
    MasterFixture& f = open.f;
    const ui::BrowseMember& def = open.def;
    ui::MaintenanceBrowse& browse = open.browse;
    const ui::BrowseOrder& order = open.order;
    browse.browse().setTab(open.tab);
    const KeyDecl& key = ADATA01A_decl.keys[static_cast<std::size_t>(order.key.index)];
    const std::string column = "a." + sqlName(ADATA01A_decl.fields[key.components.front().field].name);
    const std::string forward = barePage(*f.db, def, order.key, column + " >= ?", false);
    const std::string back = barePage(*f.db, def, order.key, column + " < ?", true);
    const std::string find = "SELECT rowid FROM ADATA01A a WHERE " + column + " >= ? ORDER BY " + column +
                             ", rowid LIMIT 1";
    auto animal = f.ctx->access<ADATA01A>();
    std::mt19937 random(11);
    std::uniform_int_distribution<int> pick(1, kAnimals);
    Timing t;
    std::int64_t missed = 0;
    for (auto _ : state) {
        animal->clear();
        animal.rec().ANIMNUMB = static_cast<std::uint32_t>(pick(random));
        animal->fetch(ADAMD::ANIMNUMBK);
        const SqlValue value = elementSqlValue(ADATA01A_decl, animal.manager().record(), key.components.front().field, 0);
        const QString typed = std::holds_alternative<std::string>(value)
                                  ? QString::fromStdString(std::get<std::string>(value))
                                  : QString::number(std::get<std::int64_t>(value));
        const std::int64_t before = browse.model().rowsRead();
        t.browse += seconds([&] {
            if (!browse.browse().locate(typed)) ++missed;
            draw(browse.model(), browse.browse().currentRow() - kShownRows / 2);
        });
        t.bare += seconds([&] {
            runBare(*f.db, find, {value}, 1);
            runBare(*f.db, forward, {value}, kPageRows);
            runBare(*f.db, back, {value}, kPageRows / 2);
        });
        t.rows += browse.model().rowsRead() - before;
        ++t.runs;
    }
    t.report(state);
    state.counters["missed"] = static_cast<double>(missed);
}
BENCHMARK(BM_MasterBrowseLocate)->DenseRange(0, 11)->Arg(13)->Unit(benchmark::kMicrosecond);

// Opening the browse with the user's filter of three conditions in force
// (flock, gender and ewe family: 1,000 animals), its first page drawn.
void BM_MasterBrowseFilter(benchmark::State& state)
{
    MasterFixture& f = masterFixture();
    BenchHost host(*f.ctx);
    common::AnimalFilter filter;
    filter.SELFILCAT[0] = 1;
    filter.SYSFILNUM[0] = 3;
    filter.SELFILCAT[4] = 1;
    filter.SYSFILNUM[4] = f.ewe;
    filter.SELFILCAT[22] = 1;
    filter.SYSFILNUM[22] = 8;
    GBL.CURRENTLOGIN = "BENCH";
    common::saveFilter(*f.ctx, "BENCH", "G", filter, "BrwMasterAnimalRecords");
    const ui::BrowseMember def = masterMember(host);
    timeOpening(state, def,
                barePage(*f.db, def, ADAMD::IDENNUMBK, "a.HRDNUMB = ? AND a.GENDER = ? AND a.FAMILY = ?", false),
                {std::int64_t{3}, std::int64_t{f.ewe}, std::int64_t{8}});
    common::saveFilter(*f.ctx, "BENCH", "G", common::AnimalFilter{}, "BrwMasterAnimalRecords");
}
BENCHMARK(BM_MasterBrowseFilter)->Unit(benchmark::kMicrosecond);

// The master browse on a data set kept on a database server (the tests'
// private one, as bench_serverstore finds it through VLK_TEST_SERVER): the
// same animals, groups, families and codes copied there, the window opened
// on that data set, beside the bare page read with a plain libpq prepared
// statement (the server's names, its case-folded order), and the same window
// on the data folder's database. Run only where VLK_TEST_SERVER names a
// server; one it names that cannot be used fails it.
struct ServerMasterFixture {
    ScriptedUserPort port;
    ErrorManager errors{port};
    ServerAddress address;
    std::unique_ptr<Database> db;
    std::unique_ptr<DataContext> ctx;
    PGconn* plain = nullptr;
    std::string skipped;

    ServerMasterFixture()
    {
        const char* file = std::getenv("VLK_TEST_SERVER");
        if (!file) {
            skipped = "VLK_TEST_SERVER names no server (see bench_serverstore.cpp)";
            return;
        }
        std::string error;
        const auto choice = readStoreChoice(std::filesystem::path(file), &error);
        if (!choice || choice->kind != StoreKind::Server) {
            skipped = file + std::string(" names no server: ") + error;
            return;
        }
        address = choice->server;
        address.schema = "benchbrowse_" + std::to_string(::getpid());
        MasterFixture& local = masterFixture();
        ServerOpenFailure failure;
        auto admin = ServerConnection::open(address, nullptr, &failure, true);
        if (admin) admin->setRun(0, false);
        if (!admin || !admin->createSchema() || !admin->ensureProgramAndWorkSchemas()) {
            skipped = admin ? admin->errorText() : failure.text;
            return;
        }
        // The data set's tables, and the program's codes the columns show
        // (the server's program schema emptied of an earlier run's first).
        std::vector<const TableDecl*> tables;
        for (const TableDecl* t : dict::allTables())
            if (!t->isAlias() && t->location == Location::Data) tables.push_back(t);
        for (const TableDecl* program : {&GDATA02A_decl, &GUSER01A_decl}) {
            tables.push_back(program);
            admin->exec("DROP TABLE IF EXISTS " + admin->schemaFor(Location::Program) + "." + sqlName(program->label));
        }
        std::vector<CopiedTable> copied;
        if (!copyToServer(*local.db, *admin, tables, &copied, &error)) {
            skipped = error;
            return;
        }
        admin->exec("ANALYZE");
        StoreChoice server;
        server.kind = StoreKind::Server;
        server.server = address;
        db = Database::open(local.db->paths(), server, nullptr, OpenMode::Existing, &error,
                            static_cast<std::uint32_t>(::getpid()));
        if (!db) {
            skipped = error;
            return;
        }
        ctx = std::make_unique<DataContext>(*db, errors);
        const std::string portText = std::to_string(address.port);
        const char* keys[] = {"host", "port", "dbname", "user", nullptr};
        const char* values[] = {address.host.c_str(), portText.c_str(), address.database.c_str(), address.user.c_str(),
                                nullptr};
        plain = PQconnectdbParams(keys, values, 0);
        if (PQstatus(plain) != CONNECTION_OK) skipped = PQerrorMessage(plain);
    }
    ~ServerMasterFixture()
    {
        if (plain) PQfinish(plain);
        ctx.reset();
        db.reset();
        ServerOpenFailure failure;
        if (auto admin = ServerConnection::open(address, nullptr, &failure))
            admin->exec("DROP SCHEMA " + admin->schemaSql() + " CASCADE");
    }
};

ServerMasterFixture& serverMasterFixture()
{
    static ServerMasterFixture f;
    return f;
}

// barePage's statement as one writes it for the server: the page of the
// list's rows first (the server does not carry a limit through fifteen outer
// joins), then its joins; the tables in their schemas, a text key's
// components folded as the key's index has them.
std::string serverBarePage(ServerConnection& conn, const ui::BrowseMember& def, KeyId key)
{
    const auto named = [&](const TableDecl& t) { return conn.schemaFor(t.location) + "." + sqlName(t.label); };
    // The order within the page, and over its rows through their alias.
    const auto order = [&](const std::string& alias) {
        std::string terms;
        for (const KeyComponent& kc : ADATA01A_decl.keys[static_cast<std::size_t>(key.index)].components) {
            const FieldDecl& field = ADATA01A_decl.fields[kc.field];
            const std::string column = alias + sqlName(field.name);
            terms += (columnKind(field.type) == ColumnKind::Text ? "lower(" + column + " COLLATE \"C\")" : column) + ", ";
        }
        return terms + alias + "\"rowid\"";
    };
    // The page's size written in, so that the one plan made knows it.
    const std::string page = "(SELECT * FROM " + named(ADATA01A_decl) + " ORDER BY " + order("") + " LIMIT "
                             + std::to_string(kPageRows) + ")";
    const std::string outer = order("a.");
    return selectWithJoins(def, page, named) + " ORDER BY " + outer;
}

// The bare page on the plain connection, each column read by its type, a
// text copied out as a record's field holds it; false when it fails.
bool runPlainPage(PGconn* plain)
{
    PGresult* r = PQexecPrepared(plain, "page", 0, nullptr, nullptr, nullptr, 0);
    const bool read = PQresultStatus(r) == PGRES_TUPLES_OK;
    std::string text;
    for (int i = 0, n = PQntuples(r); i < n; ++i)
        for (int c = 0; c < PQnfields(r); ++c) {
            if (PQftype(r, c) == 25) {
                text.assign(PQgetvalue(r, i, c), static_cast<std::size_t>(PQgetlength(r, i, c)));
                benchmark::DoNotOptimize(text.data());
            } else {
                benchmark::DoNotOptimize(std::strtoll(PQgetvalue(r, i, c), nullptr, 10));
            }
        }
    PQclear(r);
    return read;
}

// Opening the master browse on the server's data set, its first page drawn
// (range(0) = 1: the window; 0: its list alone, without the window), against
// the bare page read by plain libpq (ratio), and the same on the data
// folder's database (sqlite_us).
void BM_MasterBrowseOpenServer(benchmark::State& state)
{
    ServerMasterFixture& f = serverMasterFixture();
    if (!f.skipped.empty()) {
        state.SkipWithError(f.skipped.c_str());
        return;
    }
    const bool window = state.range(0) != 0;
    state.SetLabel(window ? "window" : "list");
    MasterFixture& local = masterFixture();
    BenchHost host(*f.ctx);
    const ui::BrowseMember def = masterMember(host);
    BenchHost localHost(*local.ctx);
    const ui::BrowseMember localDef = masterMember(localHost);
    ServerOpenFailure failure;
    auto names = ServerConnection::open(f.address, nullptr, &failure);
    const std::string bare = serverBarePage(*names, def, ADAMD::IDENNUMBK);
    PQclear(PQexec(f.plain, "DEALLOCATE ALL"));
    // Planned once, as a prepared statement is on the data folder's database:
    // a join of sixteen tables would otherwise be planned again at each run.
    PQclear(PQexec(f.plain, "SET plan_cache_mode = force_generic_plan"));
    PGresult* prepared = PQprepare(f.plain, "page", bare.c_str(), 0, nullptr);
    const bool ready = PQresultStatus(prepared) == PGRES_COMMAND_OK;
    const std::string why = ready ? "" : PQresultErrorMessage(prepared) + ("in " + bare);
    PQclear(prepared);
    if (!ready) {
        state.SkipWithError(why.c_str());
        return;
    }
    const auto open = [&](DataContext& ctx, const ui::BrowseMember& member, std::int64_t* read) {
        if (window) {
            ui::MaintenanceBrowse browse(ctx, member, nullptr, {});
            draw(browse.model(), 0);
            *read = browse.model().rowsRead();
            return;
        }
        ui::BrowseModel model(ctx.manager(ADATA01A_decl), ui::listSpec(member));
        ui::installJoinedCells(ctx, model, member);
        draw(model, 0);
        *read = model.rowsRead();
    };
    Timing t;
    double sqlite = 0;
    for (auto _ : state) {
        std::int64_t read = 0;
        t.browse += seconds([&] { open(*f.ctx, def, &read); });
        t.bare += seconds([&] {
            if (!runPlainPage(f.plain)) state.SkipWithError("the bare page could not be read");
        });
        std::int64_t ignored = 0;
        sqlite += seconds([&] { open(*local.ctx, localDef, &ignored); });
        t.rows += read;
        ++t.runs;
    }
    t.report(state);
    state.counters["sqlite_us"] = sqlite / static_cast<double>(std::max<std::int64_t>(t.runs, 1)) * 1e6;
}
// Registered only where a server is named (main()).

}  // namespace

int main(int argc, char** argv)
{
    // The master browse is a window: drawn nowhere.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (std::getenv("VLK_TEST_SERVER"))
        benchmark::RegisterBenchmark("BM_MasterBrowseOpenServer", BM_MasterBrowseOpenServer)
            ->Arg(0)
            ->Arg(1)
            ->Unit(benchmark::kMicrosecond);
    // A deep page against the first page of its order.
    const char* orders[] = {"ident", "number", "flock number", "flock number and ident"};
    vlk::bench::RatioReporter reporter("page after row 51,200 / first page", [&](const std::string& name) {
        const std::string deep = "/51200";
        if (!name.starts_with("BM_BrowsePage/") || !name.ends_with(deep)) return std::pair<std::string, std::string>{};
        const std::string order = name.substr(14, name.size() - 14 - deep.size());
        return std::pair{name.substr(0, name.size() - deep.size()) + "/0",
                         std::string(orders[std::stoi(order)])};
    });
    return reporter.runRounds();
}
