// The in-flock female list built for a flock of 20,000 ewes with about
// twenty records each (lambings, heats, matings and diagnoses, weighings,
// condition scores, ailments and their treatments), against reading once,
// with plain SQLite, the rows the builder reads: every master record, the
// pedigrees, the reproduction rows, the ailments and the condition scores,
// each in the order of the key the builder walks.
#include <benchmark/benchmark.h>

#include "ewesflock.h"
#include "inflock/inflockbuilders.h"
#include "ratioreporter.h"

namespace {

using namespace vlk;
using namespace vlk::dict;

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
BENCHMARK(BM_FemaleListBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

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
BENCHMARK(BM_FemaleListPlainRead)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    vlk::bench::RatioReporter reporter("build time / plain SQLite reading its rows once", [](const std::string& name) {
        if (name != "BM_FemaleListBuild") return std::pair<std::string, std::string>{};
        return std::pair<std::string, std::string>{"BM_FemaleListPlainRead", "female list, 20,000 ewes"};
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
