// The table engine against plain SQLite on 100,000 animal records.
//
// Each engine benchmark has a twin that does the same work with hand-written
// statements on the same schema; the ratio of the two is the engine's
// overhead (record buffers, key handling, read-ahead along a walk).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "dictionary/generated/ADATA01A.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/scripteduserport.h"
#include "runtime/writescope.h"
#include "benchfolder.h"

namespace {

using namespace vlk;
using namespace vlk::dict;

constexpr int kAnimals = 100000;

struct Fixture {
    bench::BenchFolder folder{""};
    std::filesystem::path dir = folder.dir;
    ScriptedUserPort port;
    ErrorManager errors{port};
    std::unique_ptr<Database> db;
    std::unique_ptr<DataContext> ctx;
    sqlite3* plain = nullptr;   // the same file through SQLite alone, to compare with

    Fixture()
    {
        db = Database::open({dir / "data.db", {}, {}, false}, OpenMode::CreateData);
        ctx = std::make_unique<DataContext>(*db, errors);
        sqlite3_open((dir / "data.db").c_str(), &plain);
    }
    ~Fixture()
    {
        sqlite3_close_v2(plain);
        ctx.reset();
        db.reset();
    }
};

std::string iden(int i)
{
    return "ZA" + std::to_string(1000000 + i);
}

void fillWithEngine(Fixture& f)
{
    auto a = f.ctx->access<ADATA01A>();
    WriteScope tx(*f.db);
    for (int i = 1; i <= kAnimals; ++i) {
        a->clear();
        a.rec().ANIMNUMB = static_cast<std::uint32_t>(i);
        a.rec().HRDNUMB = static_cast<std::uint16_t>(i % 7);
        a.rec().IDENNUMB = iden(i);
        a.rec().STRUCTIDNO = "F";
        a.rec().BRTDATE = Date(80000 + i % 3000);
        a->tryInsert();
    }
    tx.commit();
}

// The same rows through one prepared INSERT of every column.
void fillPlain(Fixture& f)
{
    f.ctx->access<ADATA01A>()->setOrder(ADAMD::ANIMNUMBK);   // creates the table and indexes
    f.ctx->access<ADATA01A>()->next();
    std::string cols;
    std::string params;
    for (const FieldDecl& fd : ADATA01A_decl.fields) {
        const int n = fd.elements();
        for (int e = 0; e < n; ++e) {
            cols += (cols.empty() ? "\"" : ", \"") + std::string(fd.name)
                    + (n > 1 ? "_" + std::to_string(e + 1) : std::string()) + "\"";
            params += params.empty() ? "?" : ", ?";
        }
    }
    cols += ", \"Remarks\"";
    params += ", ?";
    sqlite3* db = f.plain;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, ("INSERT INTO ADATA01A (" + cols + ") VALUES (" + params + ")").c_str(), -1, &st, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    const int columns = sqlite3_bind_parameter_count(st);
    for (int i = 1; i <= kAnimals; ++i) {
        for (int c = 1; c <= columns; ++c) sqlite3_bind_int(st, c, 0);
        sqlite3_bind_int(st, 1, i);
        sqlite3_bind_int(st, 2, i % 7);
        const std::string id = iden(i);
        sqlite3_bind_text(st, 3, "F", 1, SQLITE_STATIC);
        sqlite3_bind_text(st, 4, id.c_str(), static_cast<int>(id.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(st);
}

void BM_InsertEngine(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Fixture f;
        state.ResumeTiming();
        fillWithEngine(f);
    }
    state.SetItemsProcessed(state.iterations() * kAnimals);
}
BENCHMARK(BM_InsertEngine)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_InsertPlain(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Fixture f;
        state.ResumeTiming();
        fillPlain(f);
    }
    state.SetItemsProcessed(state.iterations() * kAnimals);
}
BENCHMARK(BM_InsertPlain)->Unit(benchmark::kMillisecond)->Iterations(2);

Fixture& filled()
{
    static Fixture f;
    static bool done = false;
    if (!done) {
        fillWithEngine(f);
        done = true;
    }
    return f;
}

void BM_FetchByKeyEngine(benchmark::State& state)
{
    Fixture& f = filled();
    auto a = f.ctx->access<ADATA01A>();
    std::mt19937 rng(7);
    for (auto _ : state) {
        const int i = static_cast<int>(rng() % kAnimals) + 1;
        a.rec().HRDNUMB = static_cast<std::uint16_t>(i % 7);
        a.rec().IDENNUMB = iden(i);
        benchmark::DoNotOptimize(a->fetch(ADAMD::FLKIDENNUMBK));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FetchByKeyEngine);

void BM_FetchByKeyPlain(benchmark::State& state)
{
    Fixture& f = filled();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(f.plain, "SELECT rowid, * FROM ADATA01A WHERE HRDNUMB = ? AND IDENNUMB = ? LIMIT 1", -1,
                       &st, nullptr);
    std::mt19937 rng(7);
    for (auto _ : state) {
        const int i = static_cast<int>(rng() % kAnimals) + 1;
        const std::string id = iden(i);
        sqlite3_bind_int(st, 1, i % 7);
        sqlite3_bind_text(st, 2, id.c_str(), static_cast<int>(id.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) {
            // Read every column, as a record buffer would be filled.
            const int n = sqlite3_column_count(st);
            for (int c = 0; c < n; ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
        }
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FetchByKeyPlain);

// The walks compared (argument 0): along the unique flock and ident key, and
// along the flock number alone, which a seventh of the animals share each, so
// that every batch after the first starts inside a run of equal values.
struct Walk {
    KeyId key;
    const char* plain;
};
const Walk kWalks[] = {
    {ADAMD::FLKIDENNUMBK, "SELECT rowid, * FROM ADATA01A ORDER BY HRDNUMB, IDENNUMB, rowid"},
    {ADAMD::FLKNUMBK, "SELECT rowid, * FROM ADATA01A ORDER BY HRDNUMB, rowid"},
};

void BM_WalkEngine(benchmark::State& state)
{
    Fixture& f = filled();
    auto a = f.ctx->access<ADATA01A>();
    for (auto _ : state) {
        a->setOrder(kWalks[state.range(0)].key);
        int n = 0;
        while (a->next() == 0) ++n;
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * kAnimals);
}
BENCHMARK(BM_WalkEngine)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_WalkPlain(benchmark::State& state)
{
    Fixture& f = filled();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(f.plain, kWalks[state.range(0)].plain, -1, &st, nullptr);
    for (auto _ : state) {
        int n = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const int cols = sqlite3_column_count(st);
            for (int c = 0; c < cols; ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
            ++n;
        }
        sqlite3_reset(st);
        benchmark::DoNotOptimize(n);
    }
    sqlite3_finalize(st);
    state.SetItemsProcessed(state.iterations() * kAnimals);
}
BENCHMARK(BM_WalkPlain)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Prints, after the usual table, each engine benchmark's time as a ratio to
// its plain twin.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nengine time / plain SQLite time:\n");
        for (const auto& [name, time] : times_) {
            const auto at = name.find("Engine");
            if (at == std::string::npos) continue;
            std::string plain = name;
            plain.replace(at, 6, "Plain");
            const auto it = times_.find(plain);
            if (it != times_.end() && it->second > 0)
                std::printf("  %-28s %.2f\n", name.substr(3, at - 3).c_str(), time / it->second);
        }
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
