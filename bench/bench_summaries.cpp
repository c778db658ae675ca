// The summaries over a flock of 100,000 animals (VLK_BENCH_ANIMALS sets
// another number) in twenty production groups, half of them ewes, the first
// 20,000 lambs with eight weighings each: the production group summary of
// every group, against reading once with plain SQLite the rows it reads; the
// roll call's compile of every animal and the growth analysis of mass, which
// write a row an animal into their window's work table, against those reads
// and the same rows written again as the compile writes them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "analyses/flockrollcall.h"
#include "analyses/groupsummaries.h"
#include "analyses/growthanalysis.h"
#include "common/codes/codes.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA06A.h"
#include "compiledrows.h"
#include "plaindataset.h"
#include "ratioreporter.h"
#include "runtime/workerprogress.h"

namespace {

using namespace vlk;
using namespace vlk::dict;

const std::uint32_t kAnimals = bench::animalsAsked(100000);
const std::uint32_t kLambs = kAnimals / 5;   // 20,000 of 100,000
constexpr std::uint32_t kGroups = 20;
const Date kToday = Date::fromYmd(2024, 6, 30);

struct SummaryFlock : bench::PlainDataSet<QuietUserPort> {
    SummaryFlock() : PlainDataSet("summaries")
    {
        fill();
        openTwin();
    }

    void fill()
    {
        const std::uint16_t female = code("GENC", "001"), male = code("GENC", "002"), alive = code("CANC", "000");
        WriteScope scope(*ctx);
        bench::addFlockAndBreed(*ctx);
        auto group = ctx->access<HDATA06A>();
        for (std::uint32_t g = 1; g <= kGroups; ++g) {
            group->clear();
            group.rec().GROUPNUMB = g;
            group.rec().GROUPCODE = "P" + std::to_string(g);
            group->insert();
        }
        auto animal = ctx->access<ADATA01A>();
        auto pedigree = ctx->access<ADATA01B>();
        auto mass = ctx->access<ADGRW01A>();
        for (std::uint32_t n = 1; n <= kAnimals; ++n) {
            const bool ewe = n % 2 == 0;
            const bool lamb = n <= kLambs;
            animal->clear();
            bench::fillAnimal(animal.rec(), n, "A" + std::to_string(100000 + n), ewe ? female : male, alive);
            animal.rec().PRODNUMB = 1 + n % kGroups;
            animal.rec().ELTNUMB = "982" + std::to_string(1000000000 + n);
            if (lamb) animal.rec().BRTDATE = kToday.addDays(-200);
            if (ewe && !lamb) {
                animal.rec().LACTNUMB = 2;
                animal.rec().LACTSTATUS = 1;
                animal.rec().LASTCALFDATE = kToday.addDays(-60);
            }
            animal->insert();
            pedigree->clear();
            pedigree.rec().ANIMNUMB = n;
            pedigree.rec().SIRENUMB = n > 100 ? 1 + n % 100 : 0;
            // A dam among the ewes past the lambs, spread over them.
            const std::uint32_t ewes = (kAnimals - kLambs) / 2;
            if (n > 100 && ewes > 1) pedigree.rec().GDAMNUMB = kLambs + 2 * (1 + (n * 7919u) % (ewes - 1));
            pedigree->insert();
            const int weighings = lamb ? 8 : 1;
            for (int w = 0; w < weighings; ++w) {
                mass->clear();
                mass.rec().ANIMNUMB = n;
                mass.rec().MEASDATE = kToday.addDays(-200 + 25 * w);
                mass.rec().WEIGHT = Decimal::fromUnits(40 + 30 * w + n % 7, 1);
                mass.rec().WGHTYPE = w == 0 ? 1 : 0;
                mass.rec().ADG = static_cast<std::int16_t>(100 + w);
                mass->insert();
            }
        }
        scope.commit();
    }
};

SummaryFlock& flock()
{
    return bench::shared<SummaryFlock>();
}

void BM_ProductionGroupSummary(benchmark::State& state)
{
    SummaryFlock& f = flock();
    DataContext window(*f.db, f.errors);
    std::vector<std::uint32_t> groups;
    for (std::uint32_t g = 1; g <= kGroups; ++g) groups.push_back(g);
    std::uint32_t number = 0;
    for (auto _ : state) {
        WorkerProgress progress;
        const analyses::SummaryCompiled c =
            analyses::CmpGroupSummary(window, analyses::SummaryKind::Production, groups, number, kToday, progress);
        number = c.number;   // each run replaces the last
    }
    state.counters["summary"] = number;
}
BENCHMARK(BM_ProductionGroupSummary)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same summary on a connection of its own just opened
// (bench::compileMemory; VLK_BENCH_ANIMALS 2,000, 20,000 and 100,000). Each
// run stores a summary of its own: the rise is the compile's and its store's.
void BM_ProductionGroupSummaryMemory(benchmark::State& state)
{
    std::vector<std::uint32_t> groups;
    for (std::uint32_t g = 1; g <= kGroups; ++g) groups.push_back(g);
    bench::compileMemory(state, flock(), "summary", [&](DataContext& window, WorkerProgress& progress) {
        return analyses::CmpGroupSummary(window, analyses::SummaryKind::Production, groups, 0, kToday, progress)
            .number;
    });
}
BENCHMARK(BM_ProductionGroupSummaryMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// The animals by group, their weighings, and the groups and codes, once each.
void BM_GroupSummaryPlainRead(benchmark::State& state)
{
    SummaryFlock& f = flock();
    for (auto _ : state) {
        f.readAll(GDATA02A_decl, "SCNUMBER");
        f.readAll(HDATA06A_decl, "GROUPNUMB");
        f.readAll(ADATA01A_decl, "PRODNUMB, ANIMNUMB");
        f.readAll(ADGRW01A_decl, "ANIMNUMB, MEASDATE");
    }
}
BENCHMARK(BM_GroupSummaryPlainRead)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RollCallCompile(benchmark::State& state)
{
    SummaryFlock& f = flock();
    DataContext window(*f.db, f.errors);
    std::uint32_t rows = 0;
    for (auto _ : state) {
        WorkerProgress progress;
        rows = analyses::compileFlockRollCall(window, {}, kToday, progress).rows;
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_RollCallCompile)->Unit(benchmark::kMillisecond)->Iterations(1);

// The roll call's Compile of every animal on a connection of its own just
// opened (bench::compileMemory; VLK_BENCH_ANIMALS 2,000, 20,000 and 100,000).
void BM_RollCallCompileMemory(benchmark::State& state)
{
    bench::compileMemory(state, flock(), "rows", [](DataContext& window, WorkerProgress& progress) {
        return analyses::compileFlockRollCall(window, {}, kToday, progress).rows;
    });
}
BENCHMARK(BM_RollCallCompileMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// Every animal, its pedigree, its reproduction records, and the groups and
// codes, once each; the identities of the parents that each block of 256
// pedigrees names.
void rollCallReads(SummaryFlock& f)
{
    f.readAll(GDATA02A_decl, "SCNUMBER");
    f.readAll(HDATA06A_decl, "GROUPNUMB");
    f.readAll(ADATA01A_decl, "ANIMNUMB");
    static bench::PlainRead pedigrees(f.plain, *f.db, ADATA01B_decl, "ORDER BY ANIMNUMB");
    static bench::PlainNamed parents(f.plain, *f.db, ADATA01A_decl, ADAMD::ANIMNUMB, {ADAMD::ANIMNUMB, ADAMD::IDENNUMB});
    static const int sire = bench::columnAfterRowid(*f.db, ADATA01B_decl, "SIRENUMB");
    static const int dam = bench::columnAfterRowid(*f.db, ADATA01B_decl, "GDAMNUMB");
    int held = 0;
    pedigrees.run([&](sqlite3_stmt* st) {
        parents.want(sqlite3_column_int64(st, sire));
        parents.want(sqlite3_column_int64(st, dam));
        if (++held % 256 == 0) parents.read();
    });
    parents.read();
    f.readAll(ADREP02A_decl, "ANIMNUMB, LACTNUMB, OESDATE, OESTIME");
}

void BM_RollCallPlainRead(benchmark::State& state)
{
    SummaryFlock& f = flock();
    for (auto _ : state) rollCallReads(f);
}
BENCHMARK(BM_RollCallPlainRead)->Unit(benchmark::kMillisecond)->Iterations(1);

// A compile's reads made with plain SQLite, and the rows the compile leaves
// in its window's WRKTAB02 (a row an animal) written again as it writes them.
template <class Reads, class Compile>
void readsAndWrites(benchmark::State& state, Reads reads, Compile compile)
{
    SummaryFlock& f = flock();
    const bench::WorkRows written(*f.db, f.errors, f.plain, {&WRKTAB02_decl}, compile);
    for (auto _ : state) {
        reads(f);
        written.writeAgain();
    }
    state.counters["rows"] = static_cast<double>(written.rows());
}

void BM_RollCallPlainReadWrite(benchmark::State& state)
{
    readsAndWrites(state, rollCallReads, [](DataContext& window, WorkerProgress& progress) {
        analyses::compileFlockRollCall(window, {}, kToday, progress);
    });
}
BENCHMARK(BM_RollCallPlainReadWrite)->Unit(benchmark::kMillisecond)->Iterations(1);

// Every animal's latest and previous weighing; the lambs carry eight each.
// The floor of the two compiles that write a row an animal: as many rows
// written into WRKTAB02 (with its sixty-odd keys) and nothing read.
void BM_WorkRowsAlone(benchmark::State& state)
{
    SummaryFlock& f = flock();
    DataContext window(*f.db, f.errors);
    for (auto _ : state) {
        common::EMPTYWORKTABLE02(window, "bench");
        WorkerProgress progress;
        analyses::CompileRows rows(window, "bench", 1, "WRKTAB02", progress);
        auto row = window.access<WRKTAB02>();
        for (std::uint32_t n = 1; n <= kAnimals; ++n) {
            WRK2::Record& r = rows.next(row, 2);
            r.INTNUMB = r.ANIMNUMB = n;
            r.IDENNUMB = r.STRSORT = "A" + std::to_string(100000 + n);
        }
        rows.commit();
    }
}
BENCHMARK(BM_WorkRowsAlone)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_GrowthAnalysisMass(benchmark::State& state)
{
    SummaryFlock& f = flock();
    DataContext window(*f.db, f.errors);
    analyses::GrowthOptions o;
    std::uint32_t rows = 0;
    for (auto _ : state) {
        WorkerProgress progress;
        rows = analyses::compileGrowthAnalysisMass(window, o, kToday, progress).rows;
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_GrowthAnalysisMass)->Unit(benchmark::kMillisecond)->Iterations(1);

void growthReads(SummaryFlock& f)
{
    f.readAll(GDATA02A_decl, "SCNUMBER");
    f.readAll(HDATA01B_decl, "HRDNUMB, BRDCODE");
    f.readAll(HDATA06A_decl, "GROUPNUMB");
    f.readAll(ADATA01A_decl, "IDENNUMB");
    f.readAll(ADATA01B_decl, "ANIMNUMB");
    f.readAll(ADGRW01A_decl, "ANIMNUMB, MEASDATE");
}

void BM_GrowthPlainRead(benchmark::State& state)
{
    SummaryFlock& f = flock();
    for (auto _ : state) growthReads(f);
}
BENCHMARK(BM_GrowthPlainRead)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_GrowthPlainReadWrite(benchmark::State& state)
{
    const analyses::GrowthOptions o;
    readsAndWrites(state, growthReads, [&](DataContext& window, WorkerProgress& progress) {
        analyses::compileGrowthAnalysisMass(window, o, kToday, progress);
    });
}
BENCHMARK(BM_GrowthPlainReadWrite)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const std::string animals = std::to_string(kAnimals) + " animals";
    vlk::bench::RatioReporter reporter("compile time / plain SQLite reading its rows once", [&](const std::string& name) {
        using Twin = std::pair<std::string, std::string>;
        if (name == "BM_ProductionGroupSummary")
            return Twin{"BM_GroupSummaryPlainRead", "production group summary, " + animals};
        const std::string lambs = std::to_string(kLambs) + " lambs x 8";
        // The compiles that write a row an animal against the twins that
        // write those rows too; what the writes weigh beside the reads alone.
        if (name == "BM_RollCallCompile") return Twin{"BM_RollCallPlainReadWrite", "roll call compile, " + animals};
        if (name == "BM_RollCallPlainReadWrite")
            return Twin{"BM_RollCallPlainRead", "  its twin's writes and reads / reads"};
        if (name == "BM_WorkRowsAlone") return Twin{"BM_RollCallPlainRead", "its rows written alone / reads"};
        if (name == "BM_GrowthAnalysisMass")
            return Twin{"BM_GrowthPlainReadWrite", "growth analysis of mass, " + lambs};
        if (name == "BM_GrowthPlainReadWrite")
            return Twin{"BM_GrowthPlainRead", "  its twin's writes and reads / reads"};
        return Twin{};
    });
    return reporter.runRounds();
}
