// The in-flock female list built for a flock of ewes with about twenty
// records each (lambings, heats, matings and diagnoses, weighings, condition
// scores, ailments and their treatments), against reading once, with plain
// SQLite, the rows the builder reads: every master record, the pedigrees,
// the reproduction rows, the ailments and the condition scores, each in the
// order of the key the builder walks. The build and the list's first page
// along its identity order (what the list opens with) are measured too.
//
// VLK_BENCH_EWES sets the number of ewes (20,000 unless given).
#include <benchmark/benchmark.h>

#include <string>

#include "dictionary/generated/WRKTAB03.h"
#include "ewesflock.h"
#include "inflock/inflockbuilders.h"
#include "ratioreporter.h"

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
BENCHMARK(BM_FemaleListBuild)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_FemaleListBuildAndOpen)->Unit(benchmark::kMillisecond);

void BM_FemaleListPlainRead(benchmark::State& state)
{
    bench::EwesFlock& f = flock();
    for (auto _ : state) {
        f.readAll(ADATA01A_decl, "ANIMNUMB");
        f.readAll(ADATA01B_decl, "ANIMNUMB");
        f.readAll(ADREP02A_decl, "ANIMNUMB, LACTNUMB, OESDATE DESC, OESTIME DESC");
        f.readAll(ADMED01A_decl, "ANIMNUMB, LACTNUMB DESC, AILDATE DESC");
        f.readAll(ADGRW03A_decl, "ANIMNUMB, EVALDATE DESC");
    }
}
BENCHMARK(BM_FemaleListPlainRead)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const std::string ewes = std::to_string(vlk::bench::kEwes) + " ewes";
    vlk::bench::RatioReporter reporter("build time / plain SQLite reading its rows once", [&](const std::string& name) {
        using Twin = std::pair<std::string, std::string>;
        if (name == "BM_FemaleListBuild") return Twin{"BM_FemaleListPlainRead", "female list, " + ewes};
        if (name == "BM_FemaleListBuildAndOpen") return Twin{"BM_FemaleListPlainRead", "and its first page, " + ewes};
        return Twin{};
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
