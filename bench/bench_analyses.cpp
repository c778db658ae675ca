// The flock analyses over a flock of 20,000 animals (VLK_BENCH_ANIMALS sets
// another number), half of them ewes with five lactations of history: a
// lambing, two services with their PDs, a weighing and a condition score in
// each. The fertility analysis of the last year, the composition snapshot
// and the flock/breed analysis of last month, each against its twin: plain
// SQLite making the compile's scans (the columns each names, of every row, in
// the order the rows were added, or along the animal's number where the
// compile walks its tables side by side) and writing the rows the compile
// stores, as its store writes them. And the start-up compile's memory, as a
// first log-in meets it, and the PD batch fertility analysis's, as its menu
// window runs it over every PD of the year.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "analyses/breedanalysiscompile.h"
#include "analyses/compositioncompile.h"
#include "analyses/fertilitycompile.h"
#include "common/selection/worktables.h"
#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW03A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA02A.h"
#include "dictionary/generated/HDATA02B.h"
#include "dictionary/generated/HDATA02C.h"
#include "dictionary/generated/HDATA02D.h"
#include "dictionary/generated/HDATA02E.h"
#include "dictionary/generated/HDATA02F.h"
#include "dictionary/generated/HDATA02G.h"
#include "dictionary/generated/HDATA02H.h"
#include "dictionary/generated/HDATA03A.h"
#include "dictionary/generated/HDATA03D.h"
#include "dictionary/generated/HDATA11A.h"
#include "reports/analyses/pdebatchfertility.h"
#include "compiledrows.h"
#include "plaindataset.h"
#include "dictionary/datasetdb.h"
#include "ratioreporter.h"
#include "residentmemory.h"
#include "runtime/tablesql.h"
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
    void scan(const TableDecl& decl, std::initializer_list<FieldId> fields, const std::string& order = "rowid")
    {
        bench::scanRows(plain, *db, decl, fields, {}, order);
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

const analyses::FertilityChoice kFertility{1, "DOP", kToday.addDays(-365), kToday};

// A compile run again and again on a window context of its own, the rows it
// stored counted.
template <class Compile>
void compileRuns(benchmark::State& state, Compile compile)
{
    AnalysisFlock& f = flock();
    DataContext window(*f.db, f.errors);
    std::size_t stored = 0;
    for (auto _ : state) {
        WorkerProgress progress;
        stored = compile(window, progress);
    }
    state.counters["rows"] = static_cast<double>(stored);
}

// A twin: `scans`, the compile's scans by hand, then the rows the compile
// stored written again as its store writes them (every column bound, one
// transaction).
template <class Compile, class Scans>
void plainRuns(benchmark::State& state, std::initializer_list<const TableDecl*> stored, Compile compile, Scans scans)
{
    AnalysisFlock& f = flock();
    // Kept from round to round: the compile that made them runs once.
    const auto run = [&](DataContext& window, WorkerProgress& progress) { compile(window, progress); };
    static const bench::WorkRows written(*f.db, f.errors, f.plain, stored, run,
                                         bench::WorkRows::Written::InOneTransaction);
    for (auto _ : state) {
        scans(f);
        written.writeAgain();
    }
    state.counters["rows"] = static_cast<double>(written.rows());
}

// The system codes' numbers and texts, as every analysis reads them first.
void scanCodes(AnalysisFlock& f)
{
    f.scan(GDATA02A_decl, {GDSCD::SCNUMBER, GDSCD::SYSCODE});
}

void BM_FertilityAnalysis(benchmark::State& state)
{
    compileRuns(state, [](DataContext& window, WorkerProgress& progress) {
        return analyses::CompileFertilityAnalysis(window, kFertility, progress);
    });
}
BENCHMARK(BM_FertilityAnalysis)->Unit(benchmark::kMillisecond)->Iterations(1);

// The codes, the flock/breed parameters and the operators, then the
// animals, their heats and services, lambings, scores and masses, each the
// columns the compile names, read along the animal's number as a program
// that holds no flock reads them; the analysis's rows written again.
void BM_FertilityPlain(benchmark::State& state)
{
    plainRuns(
        state,
        {&HDATA02A_decl, &HDATA02B_decl, &HDATA02C_decl, &HDATA02D_decl, &HDATA02E_decl, &HDATA02F_decl,
         &HDATA02G_decl, &HDATA02H_decl},
        [](DataContext& window, WorkerProgress& progress) {
            analyses::CompileFertilityAnalysis(window, kFertility, progress);
        },
        [](AnalysisFlock& f) {
            scanCodes(f);
            f.scan(HDATA01B_decl, {HDHBT::HRDNUMB, HDHBT::BRDCODE, HDHBT::DAYSPD1, HDHBT::MINVWP});
            f.scan(GUSER06A_decl, {GUHOP::HOPRNUMB, GUHOP::HOPRIDEN});
            f.scan(ADATA01A_decl, {ADAMD::ANIMNUMB, ADAMD::IDENNUMB, ADAMD::GENDER, ADAMD::HRDNUMB, ADAMD::BRDCODE,
                                   ADAMD::INHRDSTATUS, ADAMD::BRTDATE, ADAMD::LACTNUMB, ADAMD::LASTCALFDATE,
                                   ADAMD::EXPCALFDATE, ADAMD::PREGSTATUS},
                   "ANIMNUMB");
            f.scan(ADREP02A_decl,
                   {ADOES::ANIMNUMB, ADOES::LACTNUMB, ADOES::OESDATE, ADOES::OESTIME, ADOES::OESCODE,
                    ADOES::OESHOPRNUMB, ADOES::MATDATE, ADOES::MATTIME, ADOES::IMPREGNATION, ADOES::SIRENUMB,
                    ADOES::MATHOPRNUMB, ADOES::NOSTRAWS, ADOES::PDDATE, ADOES::PDRESULT, ADOES::RECHECK},
                   "ANIMNUMB, LACTNUMB, OESDATE, OESTIME");
            f.scan(ADREP01A_decl, {ADREP::ANIMNUMB, ADREP::LACTNUMB, ADREP::CALFDATE, ADREP::BRTSTATUS},
                   "ANIMNUMB, CALFDATE");
            f.scan(ADGRW03A_decl, {ADACS::ANIMNUMB, ADACS::EVALDATE, ADACS::CONDSCORE}, "ANIMNUMB, EVALDATE");
            f.scan(ADGRW01A_decl, {ADAWS::ANIMNUMB, ADAWS::MEASDATE, ADAWS::WEIGHT}, "ANIMNUMB, MEASDATE");
        });
}
BENCHMARK(BM_FertilityPlain)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CompositionSnapshot(benchmark::State& state)
{
    compileRuns(state, [](DataContext& window, WorkerProgress& progress) {
        return analyses::CmpFlockCompositionSummary(window, kToday, progress);
    });
}
BENCHMARK(BM_CompositionSnapshot)->Unit(benchmark::kMillisecond)->Iterations(1);

// The codes and the flock/breed parameters, then the animals, their heats,
// pedigrees, weighings and lambings, each the columns the compile names,
// read along the animal's number as a program that holds no flock reads
// them; the snapshot's headers and sire rows written again.
void BM_CompositionPlain(benchmark::State& state)
{
    plainRuns(
        state, {&HDATA03A_decl, &HDATA03D_decl},
        [](DataContext& window, WorkerProgress& progress) {
            analyses::CmpFlockCompositionSummary(window, kToday, progress);
        },
        [](AnalysisFlock& f) {
            scanCodes(f);
            f.scan(HDATA01B_decl,
                   {HDHBT::HRDNUMB, HDHBT::BRDCODE, HDHBT::MINVWP, HDHBT::MINBREDAGE, HDHBT::MINBREDWGHT});
            f.scan(ADATA01A_decl,
                   {ADAMD::ANIMNUMB, ADAMD::HRDNUMB, ADAMD::BRDCODE, ADAMD::IDENNUMB, ADAMD::GENDER,
                    ADAMD::INHRDSTATUS, ADAMD::BRTDATE, ADAMD::LACTNUMB, ADAMD::LASTCALFDATE, ADAMD::PREGSTATUS,
                    ADAMD::LACTSTATUS, ADAMD::FERTSTATUS},
                   "ANIMNUMB");
            f.scan(ADREP02A_decl,
                   {ADOES::ANIMNUMB, ADOES::LACTNUMB, ADOES::OESDATE, ADOES::OESTIME, ADOES::MATDATE, ADOES::PDDATE,
                    ADOES::PDRESULT},
                   "ANIMNUMB, LACTNUMB, OESDATE, OESTIME");
            f.scan(ADATA01B_decl, {ADPED::ANIMNUMB, ADPED::SIRENUMB}, "ANIMNUMB");
            f.scan(ADGRW01A_decl, {ADAWS::ANIMNUMB, ADAWS::MEASDATE, ADAWS::WEIGHT}, "ANIMNUMB, MEASDATE");
            f.scan(ADREP01A_decl, {ADREP::ANIMNUMB, ADREP::LACTNUMB, ADREP::CALFDATE}, "ANIMNUMB, CALFDATE");
        });
}
BENCHMARK(BM_CompositionPlain)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BreedAnalysis(benchmark::State& state)
{
    compileRuns(state, [](DataContext& window, WorkerProgress& progress) {
        return analyses::CmpFlockBreedAnalysisSummary(window, kToday, progress);
    });
}
BENCHMARK(BM_BreedAnalysis)->Unit(benchmark::kMillisecond)->Iterations(1);

// The start-up compile as a first log-in meets it: the flock/breed analysis
// of each of the last six months, worked out together and stored one after
// another, on a connection of their own just opened; the whole process's
// rise over its resident memory just before (a figure at 2,000, 20,000 and
// 100,000 animals is one run each).
void BM_BreedAnalysisStartUpMemory(benchmark::State& state)
{
    AnalysisFlock& f = flock();
    double rise = 0;
    std::size_t stored = 0;
    for (auto _ : state) {
        auto db = dict::openDataSet(f.paths, OpenMode::Existing);
        DataContext window(*db, f.errors);
        stored = 0;
        bench::handBackFreed();
        bench::ResidentWatch watch;
        std::vector<Date> months;
        for (int month = 5; month >= 0; --month) months.push_back(kToday.addMonths(-month));
        WorkerProgress progress;
        auto compiled = analyses::compileBreedAnalyses(window, months, progress);
        for (std::size_t month = 0; month < months.size(); ++month) {
            analyses::storeBreedAnalysis(window, analyses::breedAnalysisDates(months[month]).last, compiled[month]);
            stored += compiled[month].size();
        }
        rise = watch.riseMiB();
    }
    state.counters["rows"] = static_cast<double>(stored);
    state.counters["rise_MiB"] = rise;
}
BENCHMARK(BM_BreedAnalysisStartUpMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// Reports > Flock Analysis > Flock Composition Summary's Compile: the
// snapshot of the flock counted and stored.
void BM_CompositionMemory(benchmark::State& state)
{
    bench::compileMemory(state, flock(), "rows", [](DataContext& window, WorkerProgress& progress) {
        return analyses::CmpFlockCompositionSummary(window, kToday, progress);
    });
}
BENCHMARK(BM_CompositionMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// Reports > Flock Analysis > Flock Fertility Analysis's Compile of every
// flock and breed over a year: the females walked and analysed, the
// analysis stored.
void BM_FlockFertilityMemory(benchmark::State& state)
{
    bench::compileMemory(state, flock(), "stored", [](DataContext& window, WorkerProgress& progress) {
        return analyses::CompileFertilityAnalysis(window, {0, "000", kToday.addDays(-366), kToday}, progress);
    });
}
BENCHMARK(BM_FlockFertilityMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// Reports > Fertility Analysis (VET Visit) over the PDs of the last year, as
// its Print runs it: the batch's rows made from the PDs, the analysis of
// them, the rows emptied again; on a connection of its own just opened, the
// whole process's rise over its resident memory just before (one run each
// at 2,000, 20,000 and 100,000 animals).
void BM_PDBatchFertilityMemory(benchmark::State& state)
{
    bench::compileMemory(state, flock(), "rows", [](DataContext& window, WorkerProgress&) {
        const std::uint32_t rows = reports::buildPDResultRows(window, kToday.addDays(-365), kToday);
        benchmark::DoNotOptimize(reports::compilePDEAnalysis(window, 0).results);
        common::EMPTYWORKTABLE02(window, "PrintPDEBatchFertilityAnalysis");
        return rows;
    });
}
BENCHMARK(BM_PDBatchFertilityMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// The culled and the dead animals by hand: the rows of each status, along
// the status's index.
void scanLeavers(AnalysisFlock& f)
{
    const TableSql& table = f.db->tableSql(ADATA01A_decl);
    const auto name = [&](FieldId field) {
        return "\"" + table.columns()[static_cast<std::size_t>(table.firstColumn(field.index))].name + "\"";
    };
    std::string sql = "SELECT rowid";
    for (const FieldId field : {ADAMD::GENDER, ADAMD::HRDNUMB, ADAMD::BRDCODE, ADAMD::BRTDATE, ADAMD::OUTDATE,
                                ADAMD::LACTNUMB})
        sql += ", " + name(field);
    sql += " FROM " + table.qualifiedName() + " WHERE " + name(ADAMD::INHRDSTATUS) + " = ? ORDER BY "
           + name(ADAMD::INHRDSTATUS) + ", rowid";
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(f.plain, sql.c_str(), -1, &st, nullptr);
    for (const char* status : {"013", "011"}) {
        sqlite3_bind_int(st, 1, f.code("CANC", status));
        while (sqlite3_step(st) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_int64(st, 1));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}

// The codes and the flock/breed parameters, then the animals' standing with
// their diagnoses' dates, and again the animals with their heats and
// services, lambings and weighings, each table read along its animal's
// number as a program that holds no flock reads them (the service periods
// come from every female's latest diagnosis before anything is counted),
// then the culled and the dead; the analysis's rows written again.
void BM_BreedAnalysisPlain(benchmark::State& state)
{
    plainRuns(
        state, {&HDATA11A_decl},
        [](DataContext& window, WorkerProgress& progress) {
            analyses::CmpFlockBreedAnalysisSummary(window, kToday, progress);
        },
        [](AnalysisFlock& f) {
            scanCodes(f);
            f.scan(HDATA01B_decl, {HDHBT::HRDNUMB, HDHBT::BRDCODE, HDHBT::MINVWP, HDHBT::DAYSPD1});
            f.scan(ADATA01A_decl,
                   {ADAMD::ANIMNUMB, ADAMD::HRDNUMB, ADAMD::BRDCODE, ADAMD::GENDER, ADAMD::INHRDSTATUS,
                    ADAMD::BRTDATE, ADAMD::OUTDATE, ADAMD::LACTNUMB},
                   "ANIMNUMB");
            f.scan(ADREP02A_decl, {ADOES::ANIMNUMB, ADOES::LACTNUMB, ADOES::PDDATE},
                   "ANIMNUMB, LACTNUMB, OESDATE, OESTIME");
            f.scan(ADATA01A_decl,
                   {ADAMD::ANIMNUMB, ADAMD::HRDNUMB, ADAMD::BRDCODE, ADAMD::GENDER, ADAMD::INHRDSTATUS,
                    ADAMD::BRTDATE, ADAMD::OUTDATE, ADAMD::LACTNUMB, ADAMD::PREGSTATUS, ADAMD::LACTSTATUS,
                    ADAMD::LASTCALFDATE, ADAMD::EXPCALFDATE},
                   "ANIMNUMB");
            f.scan(ADREP02A_decl, {ADOES::ANIMNUMB, ADOES::LACTNUMB, ADOES::PDDATE, ADOES::OESDATE, ADOES::OESTIME,
                                   ADOES::OESCODE, ADOES::MATDATE, ADOES::PDRESULT},
                   "ANIMNUMB, LACTNUMB, OESDATE, OESTIME");
            f.scan(ADREP01A_decl, {ADREP::ANIMNUMB, ADREP::CALFDATE, ADREP::BRTSTATUS, ADREP::DAMDRY,
                                   ADREP::DAMICP, ADREP::BNOTNUMB},
                   "ANIMNUMB, CALFDATE, rowid");
            f.scan(ADGRW01A_decl, {ADAWS::ANIMNUMB, ADAWS::MEASDATE, ADAWS::WEIGHT}, "ANIMNUMB, MEASDATE");
            scanLeavers(f);
        });
}
BENCHMARK(BM_BreedAnalysisPlain)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const std::string animals = std::to_string(kAnimals) + " animals";
    const char* heading = "compile / plain SQLite making its scans and writing its rows";
    vlk::bench::RatioReporter reporter(heading, [&](const std::string& name) {
        using Twin = std::pair<std::string, std::string>;
        if (name == "BM_FertilityAnalysis") return Twin{"BM_FertilityPlain", "fertility analysis, " + animals};
        if (name == "BM_CompositionSnapshot") return Twin{"BM_CompositionPlain", "composition snapshot, " + animals};
        if (name == "BM_BreedAnalysis") return Twin{"BM_BreedAnalysisPlain", "flock/breed analysis, " + animals};
        return Twin{};
    });
    return reporter.runRounds();
}
