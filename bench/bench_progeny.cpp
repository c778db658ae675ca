// The progeny list of a ram that sired half the flock (VLK_BENCH_EWES ewes,
// 20,000 unless given, of about twenty records each): built into the
// window's work table as Animals > Progeny Information shows it, against its
// twin: plain SQLite walking the ram's pedigrees along their key and reading
// for each the progeny's master record, its dam's and its own lambing by
// number, then writing the list's rows again as the build writes them (the
// table emptied and every row inserted whole, in one transaction). The
// build's rise over the process's resident memory is measured too: the list
// stands in the work table, so the rise is the databases' page caches
// filling, not the rows, whatever his progeny (at VLK_BENCH_EWES 20,000 and
// 100,000: 4.9 and 8.9 MiB, under the caches' 4 MiB a database).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

#include "compiledrows.h"
#include "dictionary/generated/WRKTAB09.h"
#include "ewesflock.h"
#include "lambing/progenybrowse.h"
#include "plaincolumns.h"
#include "ratioreporter.h"
#include "residentmemory.h"

namespace {

using namespace vlk;
using namespace vlk::dict;

const std::uint32_t kSire = bench::kEwes + 1;

// The flock with its first half of ewes given to one ram.
bench::EwesFlock& flock()
{
    static bench::EwesFlock* f = [] {
        auto* made = new bench::EwesFlock("progeny");
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(made->plain, "UPDATE ADATA01B SET SIRENUMB = ? WHERE ANIMNUMB <= ?", -1, &st, nullptr);
        sqlite3_bind_int64(st, 1, kSire);
        sqlite3_bind_int64(st, 2, bench::kEwes / 2);
        sqlite3_step(st);
        sqlite3_finalize(st);
        return made;
    }();
    return *f;
}

void BM_ProgenyListBuild(benchmark::State& state)
{
    bench::EwesFlock& f = flock();
    DataContext list(*f.db, f.errors);
    lambing::ProgenyTotals totals;
    for (auto _ : state) totals = lambing::fillProgenyList(list, kSire, false);
    state.counters["rows"] = static_cast<double>(totals.progeny);
}
BENCHMARK(BM_ProgenyListBuild)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ProgenyListBuildMemory(benchmark::State& state)
{
    bench::EwesFlock& f = flock();
    double rise = 0;
    lambing::ProgenyTotals totals;
    for (auto _ : state) {
        auto db = dict::openDataSet(f.paths, OpenMode::Existing);
        DataContext list(*db, f.errors);
        bench::handBackFreed();
        bench::ResidentWatch watch;
        totals = lambing::fillProgenyList(list, kSire, false);
        rise = watch.riseMiB();
    }
    state.counters["rows"] = static_cast<double>(totals.progeny);
    state.counters["rise_MiB"] = rise;
}
BENCHMARK(BM_ProgenyListBuildMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

std::vector<ColumnKind> kindsOf(Database& db, const TableDecl& decl)
{
    std::vector<ColumnKind> kinds;
    for (const Column& c : db.tableSql(decl).columns()) kinds.push_back(c.kind);
    return kinds;
}

// One row of a statement bound to a number, each column read by its type.
void readOne(sqlite3_stmt* st, std::int64_t number, const std::vector<ColumnKind>& kinds)
{
    sqlite3_bind_int64(st, 1, number);
    if (sqlite3_step(st) == SQLITE_ROW) bench::readTyped(st, kinds);
    sqlite3_reset(st);
}

void BM_ProgenyListPlain(benchmark::State& state)
{
    bench::EwesFlock& f = flock();
    static const bench::WorkRows written(
        *f.db, f.errors, f.plain, {&WRKTAB09_decl},
        [&](DataContext& list, WorkerProgress&) { lambing::fillProgenyList(list, kSire, false); },
        bench::WorkRows::Written::InOneTransaction);
    const auto pedigreeKinds = kindsOf(*f.db, ADATA01B_decl);
    const auto masterKinds = kindsOf(*f.db, ADATA01A_decl);
    const auto lambingKinds = kindsOf(*f.db, ADREP01A_decl);
    for (auto _ : state) {
        sqlite3_stmt *pedigrees = nullptr, *master = nullptr, *lambing = nullptr;
        sqlite3_prepare_v2(f.plain, "SELECT * FROM ADATA01B WHERE SIRENUMB = ? ORDER BY SIRENUMB", -1, &pedigrees,
                           nullptr);
        sqlite3_prepare_v2(f.plain, "SELECT * FROM ADATA01A WHERE ANIMNUMB = ?", -1, &master, nullptr);
        sqlite3_prepare_v2(f.plain, "SELECT * FROM ADREP01A WHERE PROGNUMB = ? ORDER BY PROGNUMB LIMIT 1", -1,
                           &lambing, nullptr);
        sqlite3_bind_int64(pedigrees, 1, kSire);
        while (sqlite3_step(pedigrees) == SQLITE_ROW) {
            bench::readTyped(pedigrees, pedigreeKinds);
            const std::int64_t animal = sqlite3_column_int64(pedigrees, 0);
            readOne(master, animal, masterKinds);
            readOne(master, sqlite3_column_int64(pedigrees, 2), masterKinds);
            readOne(lambing, animal, lambingKinds);
        }
        sqlite3_finalize(pedigrees);
        sqlite3_finalize(master);
        sqlite3_finalize(lambing);
        written.writeAgain();
    }
    state.counters["rows"] = static_cast<double>(written.rows());
}
BENCHMARK(BM_ProgenyListPlain)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const std::string progeny = std::to_string(vlk::bench::kEwes / 2) + " progeny";
    const char* heading = "build / plain SQLite reading its rows once and writing its rows";
    vlk::bench::RatioReporter reporter(heading, [&](const std::string& name) {
        using Twin = std::pair<std::string, std::string>;
        if (name == "BM_ProgenyListBuild") return Twin{"BM_ProgenyListPlain", "progeny list, " + progeny};
        return Twin{};
    });
    return reporter.runRounds();
}
