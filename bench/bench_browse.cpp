// A browse over 100,000 animals: opening on a key and locating a value,
// against the bare SQLite query that finds the same row.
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
#include "runtime/scripteduserport.h"
#include "benchfolder.h"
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

// The row a locate finds, by hand: the first at or after the value along the key.
std::int64_t plainLocate(Database& db, const std::string& value)
{
    sqlite3_stmt* st = db.prepare("SELECT rowid, ANIMNUMB, IDENNUMB, NAME FROM ADATA01A WHERE IDENNUMB >= ? "
                                  "ORDER BY IDENNUMB, rowid LIMIT 1");
    sqlite3_bind_text(st, 1, value.c_str(), -1, SQLITE_TRANSIENT);
    std::int64_t rowid = 0;
    if (sqlite3_step(st) == SQLITE_ROW) rowid = sqlite3_column_int64(st, 0);
    sqlite3_reset(st);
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
        const std::int64_t expected = plainLocate(*f.db, value);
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

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
