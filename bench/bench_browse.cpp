// A browse over 100,000 animals: opening on a key and locating a value,
// against bare SQLite finding the same row and reading the rows shown around
// it; and a page deep in the list against the first page, on unique keys of
// one part and of two and on the flock number, which 20,000 animals share
// each.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "dictionary/datasetdb.h"
#include "dictionary/generated/ADATA01A.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/keysetcursor.h"
#include "runtime/tablesql.h"
#include "runtime/scripteduserport.h"
#include "benchfolder.h"
#include "ratioreporter.h"
#include "ui/browsemodel.h"

namespace {

using namespace vlk;
using namespace vlk::dict;
using Clock = std::chrono::steady_clock;

constexpr int kAnimals = 100000;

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
    const std::int64_t depth = state.range(1);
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

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // A deep page against the first page of its order.
    const char* orders[] = {"ident", "number", "flock number", "flock number and ident"};
    vlk::bench::RatioReporter reporter("page after row 51,200 / first page", [&](const std::string& name) {
        const std::string deep = "/51200";
        if (!name.starts_with("BM_BrowsePage/") || !name.ends_with(deep)) return std::pair<std::string, std::string>{};
        const std::string order = name.substr(14, name.size() - 14 - deep.size());
        return std::pair{name.substr(0, name.size() - deep.size()) + "/0",
                         std::string(orders[std::stoi(order)])};
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
