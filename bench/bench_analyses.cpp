// The flock analyses over a flock of 20,000 animals (VLK_BENCH_ANIMALS sets
// another number), half of them ewes with five lactations of history: a
// lambing, two services with their PDs, a weighing and a condition score in
// each. The fertility analysis of the last year, the composition snapshot
// and the flock/breed analysis of last month, each against reading once with
// plain SQLite the rows it reads.
#include <benchmark/benchmark.h>

#include <string>

#include "analyses/breedanalysiscompile.h"
#include "analyses/compositioncompile.h"
#include "analyses/fertilitycompile.h"
#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW03A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/HDATA01B.h"
#include "plaindataset.h"
#include "ratioreporter.h"
#include "runtime/workerprogress.h"

namespace {

using namespace vlk;
using namespace vlk::dict;

const std::uint32_t kAnimals = bench::animalsAsked(20000);
constexpr std::uint32_t kSires = 100;
const Date kToday = Date::fromYmd(2024, 6, 30);

struct AnalysisFlock : bench::PlainDataSet<QuietUserPort> {
    std::uint32_t heats = 0, lambings = 0;

    AnalysisFlock() : PlainDataSet("analyses")
    {
        fill();
        openTwin();
    }

    // Her five lactations, a year apart, the last lambing eight months ago.
    void history(std::uint32_t ewe, std::uint16_t heatCode)
    {
        auto lambing = ctx->access<ADREP01A>();
        auto heat = ctx->access<ADREP02A>();
        auto mass = ctx->access<ADGRW01A>();
        auto score = ctx->access<ADGRW03A>();
        for (std::uint16_t lact = 1; lact <= 5; ++lact) {
            const Date lambed = kToday.addDays(-240 - 365 * (5 - lact));
            lambing->clear();
            lambing.rec().BNOTNUMB = ++lambings;
            lambing.rec().ANIMNUMB = ewe;
            lambing.rec().CALFDATE = lambed;
            lambing.rec().LACTNUMB = lact;
            lambing.rec().PROGIDEN = "L" + std::to_string(lambings);
            lambing.rec().PROGHRDNUMB = 1;
            lambing.rec().BRDCODE = "DOP";
            lambing->insert();
            for (int s = 0; s < 2; ++s) {
                const Date served = lambed.addDays(60 + 21 * s);
                heat->clear();
                heat.rec().OESNUMB = ++heats;
                heat.rec().ANIMNUMB = ewe;
                heat.rec().LACTNUMB = lact;
                heat.rec().OESDATE = served;
                heat.rec().OESCODE = heatCode;
                heat.rec().MATDATE = served;
                heat.rec().SIRENUMB = 1 + ewe % kSires;
                heat.rec().PDDATE = served.addDays(35);
                heat.rec().PDRESULT = s == 1 ? 1 : 0;
                heat->insert();
            }
            mass->clear();
            mass.rec().ANIMNUMB = ewe;
            mass.rec().MEASDATE = lambed.addDays(62);
            mass.rec().WEIGHT = Decimal::fromUnits(650, 1);
            mass->insert();
            score->clear();
            score.rec().ANIMNUMB = ewe;
            score.rec().EVALDATE = lambed.addDays(58);
            score.rec().CONDSCORE = Decimal::fromUnits(30, 1);
            score->insert();
        }
    }

    void fill()
    {
        const std::uint16_t female = code("GENC", "001"), male = code("GENC", "002");
        const std::uint16_t alive = code("CANC", "000"), heatCode = code("OESC", "001");
        WriteScope scope(*ctx);
        bench::addFlockAndBreed(*ctx, [](HDHBT::Record& b) {
            b.DAYSPD1 = 35;
            b.MINVWP = 40;
        });
        auto animal = ctx->access<ADATA01A>();
        auto pedigree = ctx->access<ADATA01B>();
        for (std::uint32_t n = 1; n <= kAnimals; ++n) {
            const bool ewe = n > kSires && n % 2 == 0;
            animal->clear();
            bench::fillAnimal(animal.rec(), n, "A" + std::to_string(100000 + n), ewe ? female : male, alive);
            if (ewe) {
                animal.rec().BRTDATE = kToday.addDays(-365 * 7);
                animal.rec().LACTNUMB = 5;
                animal.rec().LASTCALFDATE = kToday.addDays(-240);
                animal.rec().PREGSTATUS = 1;
                animal.rec().LACTSTATUS = 1;
                animal.rec().FERTSTATUS = 1;
                animal.rec().EXPCALFDATE = kToday.addDays(-240 + 81 + 150);
            }
            animal->insert();
            pedigree->clear();
            pedigree.rec().ANIMNUMB = n;
            pedigree.rec().SIRENUMB = n > kSires ? 1 + n % kSires : 0;
            pedigree->insert();
            if (ewe) history(n, heatCode);
        }
        scope.commit();
    }
};

AnalysisFlock& flock()
{
    return bench::shared<AnalysisFlock>();
}

void BM_FertilityAnalysis(benchmark::State& state)
{
    AnalysisFlock& f = flock();
    DataContext window(*f.db, f.errors);
    const analyses::FertilityChoice choice{1, "DOP", kToday.addDays(-365), kToday};
    std::uint32_t stored = 0;
    for (auto _ : state) {
        WorkerProgress progress;
        stored = analyses::CompileFertilityAnalysis(window, choice, progress);
    }
    state.counters["analysis"] = stored;
}
BENCHMARK(BM_FertilityAnalysis)->Unit(benchmark::kMillisecond);

// The females, their heats and services, lambings, masses and scores, the
// codes and the flock/breed parameters, once each.
void BM_FertilityPlainRead(benchmark::State& state)
{
    AnalysisFlock& f = flock();
    for (auto _ : state) {
        f.readAll(GDATA02A_decl, "SCNUMBER");
        f.readAll(HDATA01B_decl, "HRDNUMB, BRDCODE");
        f.readAll(ADATA01A_decl, "GENDER, ANIMNUMB");
        f.readAll(ADREP02A_decl, "ANIMNUMB, LACTNUMB, OESDATE, OESTIME");
        f.readAll(ADREP01A_decl, "ANIMNUMB, CALFDATE");
        f.readAll(ADGRW03A_decl, "ANIMNUMB, EVALDATE");
        f.readAll(ADGRW01A_decl, "ANIMNUMB, MEASDATE");
    }
}
BENCHMARK(BM_FertilityPlainRead)->Unit(benchmark::kMillisecond);

void BM_CompositionSnapshot(benchmark::State& state)
{
    AnalysisFlock& f = flock();
    DataContext window(*f.db, f.errors);
    std::size_t rows = 0;
    for (auto _ : state) {
        WorkerProgress progress;
        rows = analyses::CmpFlockCompositionSummary(window, kToday, progress);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_CompositionSnapshot)->Unit(benchmark::kMillisecond);

// Every animal, its pedigree, heats, weighings and lambings, the codes and
// the parameters, once each.
void BM_CompositionPlainRead(benchmark::State& state)
{
    AnalysisFlock& f = flock();
    for (auto _ : state) {
        f.readAll(GDATA02A_decl, "SCNUMBER");
        f.readAll(HDATA01B_decl, "HRDNUMB, BRDCODE");
        f.readAll(ADATA01A_decl, "ANIMNUMB");
        f.readAll(ADATA01B_decl, "ANIMNUMB");
        f.readAll(ADREP02A_decl, "ANIMNUMB, LACTNUMB, PDDATE");
        f.readAll(ADGRW01A_decl, "ANIMNUMB, MEASDATE");
        f.readAll(ADREP01A_decl, "ANIMNUMB, CALFDATE");
    }
}
BENCHMARK(BM_CompositionPlainRead)->Unit(benchmark::kMillisecond);

void BM_BreedAnalysis(benchmark::State& state)
{
    AnalysisFlock& f = flock();
    DataContext window(*f.db, f.errors);
    std::size_t rows = 0;
    for (auto _ : state) {
        WorkerProgress progress;
        rows = analyses::CmpFlockBreedAnalysisSummary(window, kToday, progress);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_BreedAnalysis)->Unit(benchmark::kMillisecond);

// Every animal, the heats and services, weighings and lambings, the codes
// and the parameters, once each.
void BM_BreedAnalysisPlainRead(benchmark::State& state)
{
    AnalysisFlock& f = flock();
    for (auto _ : state) {
        f.readAll(GDATA02A_decl, "SCNUMBER");
        f.readAll(HDATA01B_decl, "HRDNUMB, BRDCODE");
        f.readAll(ADATA01A_decl, "ANIMNUMB");
        f.readAll(ADREP02A_decl, "ANIMNUMB, LACTNUMB, OESDATE, OESTIME");
        f.readAll(ADGRW01A_decl, "ANIMNUMB, MEASDATE");
        f.readAll(ADREP01A_decl, "ANIMNUMB, CALFDATE");
    }
}
BENCHMARK(BM_BreedAnalysisPlainRead)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const std::string animals = std::to_string(kAnimals) + " animals";
    vlk::bench::RatioReporter reporter("compile time / plain SQLite reading its rows once", [&](const std::string& name) {
        using Twin = std::pair<std::string, std::string>;
        if (name == "BM_FertilityAnalysis") return Twin{"BM_FertilityPlainRead", "fertility analysis, " + animals};
        if (name == "BM_CompositionSnapshot")
            return Twin{"BM_CompositionPlainRead", "composition snapshot, " + animals};
        if (name == "BM_BreedAnalysis") return Twin{"BM_BreedAnalysisPlainRead", "flock/breed analysis, " + animals};
        return Twin{};
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
