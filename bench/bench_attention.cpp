// The attention list compiled with all 29 codes for a flock of 20,000 ewes
// with about twenty records each, against reading once, with plain SQLite,
// the rows the rules read: the master records, the heats and matings, the
// health records and treatments, the weighings and the condition scores, each
// in the order of the key the rules walk.
#include <benchmark/benchmark.h>

#include "attention/attentioncodes.h"
#include "attention/compile.h"
#include "dictionary/generated/ADATT01A.h"
#include "ewesflock.h"
#include "ratioreporter.h"

namespace {

using namespace vlk;
using namespace vlk::dict;

bench::EwesFlock& flock()
{
    static bench::EwesFlock f("attention");
    return f;
}

void BM_AttentionCompile(benchmark::State& state)
{
    bench::EwesFlock& f = flock();
    attention::CompileChoices choices;
    choices.start = f.today;
    choices.end = f.today.addDays(30);
    choices.today = f.today;
    for (const auto& code : attention::kAttentionCodes) choices.tick(code.code);
    choices.fertility = choices.inoculation = choices.management = choices.endocrine = {1, 2};
    choices.followUpActivities = {1, 2};
    choices.followUpItems = {1};
    choices.blackMarks = {1};
    attention::CompileHooks hooks;
    hooks.ask = [](std::string_view, std::string_view) { return true; };
    hooks.warn = [](std::string_view) {};
    DataContext run(*f.db, f.errors);
    std::int64_t entries = 0;
    for (auto _ : state) {
        attention::compileAttentionList(run, choices, hooks);
        entries = run.access<ADATT01A>()->recordCount();
    }
    state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_AttentionCompile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AttentionPlainRead(benchmark::State& state)
{
    bench::EwesFlock& f = flock();
    for (auto _ : state) {
        f.readAll(ADATA01A_decl, "ANIMNUMB");
        f.readAll(ADREP02A_decl, "ANIMNUMB, LACTNUMB, OESDATE DESC, OESTIME DESC");
        f.readAll(ADMED01A_decl, "ANIMNUMB, LACTNUMB DESC, AILDATE DESC");
        f.readAll(ADMED01B_decl, "AILNUMB, TREATDATE DESC, TREATTIME DESC");
        f.readAll(ADGRW01A_decl, "ANIMNUMB, MEASDATE DESC");
        f.readAll(ADGRW03A_decl, "ANIMNUMB, EVALDATE DESC");
    }
}
BENCHMARK(BM_AttentionPlainRead)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    vlk::bench::RatioReporter reporter("compile time / plain SQLite reading its rows once", [](const std::string& name) {
        if (name != "BM_AttentionCompile") return std::pair<std::string, std::string>{};
        return std::pair<std::string, std::string>{"BM_AttentionPlainRead", "29 codes, 20,000 ewes"};
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
