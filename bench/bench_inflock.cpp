// The in-flock female list built for a flock of ewes with about twenty
// records each (lambings, heats, matings and diagnoses, weighings, condition
// scores, ailments and their treatments), against its twin: plain SQLite
// reading once the rows the builder reads (every master record, the
// pedigrees, the reproduction rows, the ailments and the condition scores,
// each in the order of the key the builder walks) and writing the list's
// rows and its potential problems as the build writes them (the tables
// emptied and every row inserted whole, in one transaction). The build and
// the list's first page along its identity order (what the list opens with)
// are measured too, and the potential-problem window that opening leads to.
//
// VLK_BENCH_EWES sets the number of ewes (20,000 unless given).
#include <benchmark/benchmark.h>

#include <string>

#include "common/selection/worktables.h"
#include "compiledrows.h"
#include "dictionary/generated/WRKTAB03.h"
#include "dictionary/generated/WRKTAB09.h"
#include "ewesflock.h"
#include "inflock/inflockbuilders.h"
#include "inflock/potentialproblemanimals.h"
#include "inflock/problemdetail.h"
#include "ratioreporter.h"
#include "residentmemory.h"

namespace {

using namespace vlk;
using namespace vlk::dict;

// The rows of a first page of the list.
constexpr int kPage = 30;

bench::EwesFlock& flock()
{
    static bench::EwesFlock f("inflock");
    return f;
}

void BM_FemaleListBuild(benchmark::State& state)
{
    bench::EwesFlock& f = flock();
    DataContext list(*f.db, f.errors);
    std::int64_t rows = 0;
    for (auto _ : state) rows = inflock::BuildInFlockFemaleBrowse(list, {}, f.today).rows;
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_FemaleListBuild)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FemaleListBuildAndOpen(benchmark::State& state)
{
    bench::EwesFlock& f = flock();
    DataContext list(*f.db, f.errors);
    for (auto _ : state) {
        inflock::BuildInFlockFemaleBrowse(list, {}, f.today);
        auto rows = list.access<WRKTAB03>();
        rows->clear();
        rows->setOrder(WRK3::IDENNUMBK);
        for (int i = 0; i < kPage && rows->next() == 0; ++i) benchmark::DoNotOptimize(rows.rec().IDENNUMB);
    }
}
BENCHMARK(BM_FemaleListBuildAndOpen)->Unit(benchmark::kMillisecond)->Iterations(1);

// Animals > In-Flock Female Animal Records as a first opening of the day
// builds it, its potential problems checked: on a connection of its own
// just opened, the whole process's rise over its resident memory just
// before (one run each at VLK_BENCH_EWES 2,000, 20,000 and 100,000).
void BM_FemaleListBuildMemory(benchmark::State& state)
{
    bench::EwesFlock& f = flock();
    double rise = 0;
    inflock::BuildResult built;
    for (auto _ : state) {
        auto db = dict::openDataSet(f.paths, OpenMode::Existing);
        DataContext list(*db, f.errors);
        bench::handBackFreed();
        bench::ResidentWatch watch;
        built = inflock::BuildInFlockFemaleBrowse(list, {}, f.today);
        rise = watch.riseMiB();
    }
    state.counters["rows"] = static_cast<double>(built.rows);
    state.counters["problems"] = static_cast<double>(built.problems);
    state.counters["rise_MiB"] = rise;
}
BENCHMARK(BM_FemaleListBuildMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// The potential-problem window of that first opening, the user answering
// Yes: the list built as above on a connection of its own just opened (not
// measured), then the window opened on its rows (the six lists counted) and
// each list's attention detail compiled into WRKTAB01 and emptied, as its
// Print of every list with the detail runs them before each report; the
// whole process's rise over its resident memory just before the opening
// (one run each at VLK_BENCH_EWES 2,000, 20,000 and 100,000).
void BM_ProblemWindowMemory(benchmark::State& state)
{
    bench::EwesFlock& f = flock();
    double opened = 0;
    double compiled = 0;
    std::int64_t problems = 0;
    std::int64_t detail = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = dict::openDataSet(f.paths, OpenMode::Existing);
        DataContext list(*db, f.errors);
        problems = inflock::BuildInFlockFemaleBrowse(list, {}, f.today).problems;
        state.ResumeTiming();
        bench::handBackFreed();
        bench::ResidentWatch watch;
        DataContext window(*db, f.errors);
        window.shareWorkTablesWith(list);
        const inflock::PotentialProblemAnimals shown(window, f.today);
        opened = watch.riseMiB();
        detail = 0;
        for (int option = 1; option <= 6; ++option) {
            detail += inflock::compileProblemDetail(window, shown.lists()[static_cast<std::size_t>(option - 1)],
                                                    option, f.today);
            common::EMPTYWORKTABLE01(window, "BrwPotentialProblemAnimals");
        }
        compiled = watch.riseMiB();
    }
    state.counters["problems"] = static_cast<double>(problems);
    state.counters["detail_rows"] = static_cast<double>(detail);
    state.counters["open_MiB"] = opened;
    state.counters["rise_MiB"] = compiled;
}
BENCHMARK(BM_ProblemWindowMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FemaleListPlain(benchmark::State& state)
{
    bench::EwesFlock& f = flock();
    static const bench::WorkRows written(
        *f.db, f.errors, f.plain, {&WRKTAB03_decl, &WRKTAB09_decl},
        [&](DataContext& list, WorkerProgress&) { inflock::BuildInFlockFemaleBrowse(list, {}, f.today); },
        bench::WorkRows::Written::InOneTransaction);
    for (auto _ : state) {
        f.readAll(ADATA01A_decl, "ANIMNUMB");
        f.readAll(ADATA01B_decl, "ANIMNUMB");
        f.readAll(ADREP02A_decl, "ANIMNUMB, LACTNUMB, OESDATE DESC, OESTIME DESC");
        f.readAll(ADMED01A_decl, "ANIMNUMB, LACTNUMB DESC, AILDATE DESC");
        f.readAll(ADGRW03A_decl, "ANIMNUMB, EVALDATE DESC");
        written.writeAgain();
    }
    state.counters["rows"] = static_cast<double>(written.rows());
}
BENCHMARK(BM_FemaleListPlain)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const std::string ewes = std::to_string(vlk::bench::kEwes) + " ewes";
    const char* heading = "build / plain SQLite reading its rows once and writing its rows";
    vlk::bench::RatioReporter reporter(heading, [&](const std::string& name) {
        using Twin = std::pair<std::string, std::string>;
        if (name == "BM_FemaleListBuild") return Twin{"BM_FemaleListPlain", "female list, " + ewes};
        if (name == "BM_FemaleListBuildAndOpen") return Twin{"BM_FemaleListPlain", "and its first page, " + ewes};
        return Twin{};
    });
    return reporter.runRounds();
}
