// The table engine against plain SQLite on 100,000 animal records (or as
// many as VLK_BENCH_ANIMALS says).
//
// Each engine benchmark has a twin that does the same work with hand-written
// statements on the same schema: on a connection of its own set up as the
// engine's (its page cache above all), reading every column by its type and
// copying the texts out, as a record buffer is filled. The ratio of the two, printed after the table, is
// the engine's overhead (record buffers, key handling, read-ahead along a
// walk).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "dictionary/generated/ADATA01A.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/scripteduserport.h"
#include "runtime/tablemanager.h"
#include "runtime/tablesql.h"
#include "runtime/readscope.h"
#include "runtime/writescope.h"
#include "animalfill.h"
#include "benchfolder.h"
#include "plaincolumns.h"
#include "plainconnection.h"
#include "ratioreporter.h"

namespace {

using namespace vlk;
using namespace vlk::dict;

const int kAnimals = bench::kAnimalRecords;

struct Fixture {
    bench::BenchFolder folder{""};
    std::filesystem::path dir = folder.dir;
    ScriptedUserPort port;
    ErrorManager errors{port};
    std::unique_ptr<Database> db;
    std::unique_ptr<DataContext> ctx;
    sqlite3* plain = nullptr;   // the same file through SQLite alone, to compare with
    std::vector<ColumnKind> kinds;   // of rowid and every column, as the engine reads them
    std::unique_ptr<bench::TypedRow> row;   // where the twins read them to

    Fixture()
    {
        db = Database::open({dir / "data.db", {}, {}, false}, OpenMode::CreateData);
        ctx = std::make_unique<DataContext>(*db, errors);
        plain = bench::openPlain({dir / "data.db", {}, {}, false});
        kinds.push_back(ColumnKind::Integer);
        for (const Column& c : db->tableSql(ADATA01A_decl).columns()) kinds.push_back(c.kind);
        row = std::make_unique<bench::TypedRow>(kinds);
    }
    ~Fixture()
    {
        sqlite3_close_v2(plain);
        ctx.reset();
        db.reset();
    }

    // Every column of the row, each read by its type, texts copied out.
    void readTyped(sqlite3_stmt* st) const { row->read(st); }
};

std::string iden(int i)
{
    return bench::animalIden(i);
}

void fillWithEngine(Fixture& f)
{
    bench::fillAnimalRecords(*f.db, *f.ctx);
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
        bench::bindText(st, 3, "F");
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
BENCHMARK(BM_InsertEngine)->Unit(benchmark::kMillisecond)->Iterations(1);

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
BENCHMARK(BM_InsertPlain)->Unit(benchmark::kMillisecond)->Iterations(1);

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
    bench::fetchRandomAnimals(state, *filled().ctx);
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
        if (sqlite3_step(st) == SQLITE_ROW) f.readTyped(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FetchByKeyPlain);

// The walks compared: along the animal number (unique, one part), along the
// unique flock and ident key (two parts), and along the flock number alone,
// which a seventh of the animals share each, so that every batch after the
// first starts inside a run of equal values.
struct Walk {
    KeyId key;
    const char* plain;
};
const Walk kWalks[] = {
    {ADAMD::ANIMNUMBK, "SELECT rowid, * FROM ADATA01A ORDER BY ANIMNUMB, rowid"},
    {ADAMD::FLKIDENNUMBK, "SELECT rowid, * FROM ADATA01A ORDER BY HRDNUMB, IDENNUMB, rowid"},
    {ADAMD::FLKNUMBK, "SELECT rowid, * FROM ADATA01A ORDER BY HRDNUMB, rowid"},
};

void BM_WalkEngine(benchmark::State& state, int walk)
{
    Fixture& f = filled();
    auto a = f.ctx->access<ADATA01A>();
    for (auto _ : state) {
        a->setOrder(kWalks[walk].key);
        int n = 0;
        while (a->next() == 0) ++n;
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * kAnimals);
}
BENCHMARK_CAPTURE(BM_WalkEngine, number, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WalkEngine, flock_ident, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WalkEngine, flock, 2)->Unit(benchmark::kMillisecond);

// One statement read from the first row to the last: a typed cursor.
void BM_WalkPlain(benchmark::State& state, int walk)
{
    Fixture& f = filled();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(f.plain, kWalks[walk].plain, -1, &st, nullptr);
    for (auto _ : state) {
        int n = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            f.readTyped(st);
            ++n;
        }
        sqlite3_reset(st);
        benchmark::DoNotOptimize(n);
    }
    sqlite3_finalize(st);
    state.SetItemsProcessed(state.iterations() * kAnimals);
}
BENCHMARK_CAPTURE(BM_WalkPlain, number, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WalkPlain, flock_ident, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WalkPlain, flock, 2)->Unit(benchmark::kMillisecond);

// A walk along the animal number told the fields its job reads (the flock,
// identity and pregnancy status) against one statement selecting those
// columns, read by their type. The walk runs inside a read scope, as a
// compile's or a report's walks do and as the twin's one statement holds
// its read: it goes on past its first page on one statement of its own.
void walkNarrow(benchmark::State& state, bool scoped)
{
    Fixture& f = filled();
    TableManager a(*f.ctx, ADATA01A_decl);
    a.readsOnly({ADAMD::HRDNUMB, ADAMD::IDENNUMB, ADAMD::PREGSTATUS});
    for (auto _ : state) {
        std::optional<ReadScope> scope;
        if (scoped) scope.emplace(*f.db);
        a.setOrder(ADAMD::ANIMNUMBK);
        int n = 0;
        while (a.next() == 0) ++n;
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * kAnimals);
}

void BM_WalkNarrowEngine(benchmark::State& state)
{
    walkNarrow(state, true);
}
BENCHMARK(BM_WalkNarrowEngine)->Unit(benchmark::kMillisecond);

// The same walk outside any scope: a page at a time, each page's read lock
// let go before the next, so that another station may write in between.
void BM_WalkNarrowByPages(benchmark::State& state)
{
    walkNarrow(state, false);
}
BENCHMARK(BM_WalkNarrowByPages)->Unit(benchmark::kMillisecond);

void BM_WalkNarrowPlain(benchmark::State& state)
{
    Fixture& f = filled();
    const bench::UsedColumns used{{"ANIMNUMB", "HRDNUMB", "IDENNUMB", "PREGSTATUS"}};
    bench::TypedRow row(used.kinds(*f.db, ADATA01A_decl));
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(f.plain, used.select("ADATA01A", "ORDER BY ANIMNUMB, rowid").c_str(), -1, &st, nullptr);
    for (auto _ : state) {
        int n = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            row.read(st);
            ++n;
        }
        sqlite3_reset(st);
        benchmark::DoNotOptimize(n);
    }
    sqlite3_finalize(st);
    state.SetItemsProcessed(state.iterations() * kAnimals);
}
BENCHMARK(BM_WalkNarrowPlain)->Unit(benchmark::kMillisecond);

// A one-field change of an animal (her pregnancy status, which one of the
// table's forty indexes holds) against the bare one-column UPDATE of the same row:
// a thousand changes a transaction on either side; once with the animal read
// whole, as a form holds her, and once read in that field alone.
constexpr int kChangesPerCommit = 1000;

void changeOneField(benchmark::State& state, TableManager& a)
{
    Fixture& f = filled();
    auto& r = *static_cast<ADAMD::Record*>(a.record());
    a.clear();
    r.ANIMNUMB = kAnimals / 2;
    if (a.fetch(ADAMD::ANIMNUMBK) != 0) state.SkipWithError("no animal");
    std::uint8_t status = 0;
    for (auto _ : state) {
        WriteScope tx(*f.db);
        for (int i = 0; i < kChangesPerCommit; ++i) {
            status = static_cast<std::uint8_t>(1 - status);
            r.PREGSTATUS = status;
            if (a.tryUpdate() != 0) state.SkipWithError("update refused");
        }
        tx.commit();
    }
    state.SetItemsProcessed(state.iterations() * kChangesPerCommit);
}

void BM_ChangeOneFieldEngine(benchmark::State& state)
{
    changeOneField(state, filled().ctx->manager(ADATA01A_decl));
}
BENCHMARK(BM_ChangeOneFieldEngine)->Unit(benchmark::kMillisecond);

void BM_ChangeOneFieldNarrowEngine(benchmark::State& state)
{
    TableManager a(*filled().ctx, ADATA01A_decl);
    a.readsOnly({ADAMD::PREGSTATUS});
    changeOneField(state, a);
}
BENCHMARK(BM_ChangeOneFieldNarrowEngine)->Unit(benchmark::kMillisecond);

void BM_ChangeOneFieldPlain(benchmark::State& state)
{
    Fixture& f = filled();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(f.plain, "UPDATE ADATA01A SET PREGSTATUS = ? WHERE rowid = ?", -1, &st, nullptr);
    const auto rowid = f.db->query("SELECT rowid FROM ADATA01A WHERE ANIMNUMB = " + std::to_string(kAnimals / 2));
    const std::int64_t at = std::get<std::int64_t>(rowid->front().front());
    int status = 0;
    for (auto _ : state) {
        sqlite3_exec(f.plain, "BEGIN", nullptr, nullptr, nullptr);
        for (int i = 0; i < kChangesPerCommit; ++i) {
            status ^= 1;
            sqlite3_bind_int(st, 1, status);
            sqlite3_bind_int64(st, 2, at);
            if (sqlite3_step(st) != SQLITE_DONE) state.SkipWithError("update refused");
            sqlite3_reset(st);
        }
        sqlite3_exec(f.plain, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(st);
    state.SetItemsProcessed(state.iterations() * kChangesPerCommit);
}
BENCHMARK(BM_ChangeOneFieldPlain)->Unit(benchmark::kMillisecond);

void BM_ChangeOneFieldNarrowPlain(benchmark::State& state)
{
    BM_ChangeOneFieldPlain(state);
}
BENCHMARK(BM_ChangeOneFieldNarrowPlain)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    vlk::bench::RatioReporter reporter("engine time / plain SQLite time", [](const std::string& name) {
        const auto at = name.find("Engine");
        if (at == std::string::npos) return std::pair<std::string, std::string>{};
        std::string twin = name;
        twin.replace(at, 6, "Plain");
        std::string label = name.substr(3);
        label.erase(at - 3, 6);
        return std::pair{twin, label};
    });
    return reporter.runRounds();
}
