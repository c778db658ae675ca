// The animal information import of a registry file taken whole, and the
// rebuild of every breed composition it ends with, run again on a data set
// of its own; the lamb notification results import of a file of the same
// size runs beside them.
//
// The file: registered animals of the member's, a short line each, born in
// weekly cohorts of 5,000, each animal after the first cohort by a ram and
// (mostly) an ewe of the cohort before, the founders of two breeds. It is
// staged, made into animals of the flock, linked to the parents and every
// composition rebuilt. VLK_BENCH_FILE_MIB sets the file's size (2 MiB unless
// given: 50 gives some 510,000 animals, 200 some 2 million), so that two
// sizes show whether the memory grows with the file.
//
// The rebuild alone: VLK_BENCH_ANIMALS animals (20,000 unless given), made
// in cohorts as above but numbered as an import numbers them, the youngest
// first, so that every parent comes after its lambs; some without a birth
// date, some whose dam is not known, a few crosses. A first rebuild writes
// the compositions; the one timed finds them standing, as a run from the menu
// after an import does; the first one's time and peak are reported beside
// (from_empty_s, from_empty_peak_rss_mib).
//
// Each benchmark reports the peak resident memory of its own run (counter
// peak_rss_mib: the process's peak since the data set and the file were
// made, read from the kernel's high-water mark after it was reset; for the
// import once its own context, whose work tables go with it, has ended, and
// import_peak_rss_mib as the import returns, before that), so that
// each may be run alone with --benchmark_filter, or all in one program. The
// import's and the rebuild's data sets are written by a process of their
// own, so that the peak of a program that runs one of them alone (its
// maximum resident set) is that run's.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <string>

#include "batch/groups/breedcomposition.h"
#include "benchdataset.h"
#include "benchfolder.h"
#include "benchsize.h"
#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "exchange/animalinformation.h"
#include "exchange/lambresults.h"
#include "runtime/bulkinsert.h"

namespace {

using namespace vlk;
using namespace vlk::dict;

std::uint64_t fileBytes()
{
    return std::uint64_t{bench::sizeAsked("VLK_BENCH_FILE_MIB", 2)} << 20;
}

// The kernel's high-water mark of the process's resident set (VmHWM), and
// its reset to what is resident now: a run's own peak, whatever ran before.
double peakResidentMiB()
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == "VmHWM:") {
            double kib = 0;
            status >> kib;
            return kib / 1024.0;
        }
    return 0;
}
void resetPeakResident()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The cohorts of both benchmarks' flocks: 5,000 animals born a week apart,
// one in 25 a ram; a lamb's sire a ram and its dam an ewe of the cohort
// before, one in ten without a dam.
constexpr std::uint32_t kCohort = 5000;
constexpr std::uint32_t kRams = kCohort / 25;

struct Parents {
    std::uint32_t sire = 0;   // index of the parent's animal (from 0), or kNoParent
    std::uint32_t dam = 0;
};
constexpr std::uint32_t kNoParent = UINT32_MAX;

Parents parentsOf(std::uint32_t index)
{
    const std::uint32_t cohort = index / kCohort;
    if (cohort == 0) return {kNoParent, kNoParent};
    const std::uint32_t at = index % kCohort;
    const std::uint32_t before = (cohort - 1) * kCohort;
    std::uint32_t dam = (at * 13 + 1) % kCohort;
    if (dam % 25 == 0) ++dam;
    return {before + 25 * ((at * 7) % kRams), at % 10 == 3 ? kNoParent : before + dam};
}
bool ram(std::uint32_t index)
{
    return index % kCohort % 25 == 0;
}
Date bornOf(std::uint32_t index)
{
    return Date::fromYmd(2000, 1, 3).addDays(static_cast<std::int32_t>(index / kCohort) * 7);
}

std::string line(std::initializer_list<std::pair<int, std::string>> fields)
{
    std::string text;
    auto f = fields.begin();
    for (int i = 1; i <= static_cast<int>(exchange::kAnimalInformationFields); ++i) {
        if (i > 1) text += ',';
        if (f != fields.end() && f->first == i) text += (f++)->second;
    }
    return text + "\r\n";
}

std::string ddmmyyyy(Date d)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", d.day(), d.month(), d.year());
    return text;
}

// A data set of its own, what the benchmark stands on written into it by a
// process of its own: what writing it took stays out of this one's peak.
template <class Port>
struct MadeApart {
    bench::BenchFolder folder;
    DatabasePaths paths{folder.dir / "data.db", folder.dir / "program.db", folder.dir / "work.db", false};
    Port port;
    ErrorManager errors{port};
    std::unique_ptr<Database> db;
    std::unique_ptr<DataContext> ctx;
    bool made = false;

    MadeApart(std::string_view tag, const std::function<void(DataContext&)>& fill) : folder(tag)
    {
        const pid_t child = fork();
        if (child == 0) {
            {
                const std::unique_ptr<Database> writer = dict::openDataSet(paths, OpenMode::CreateData);
                DataContext c(*writer, errors);
                fill(c);
            }
            _exit(0);
        }
        int status = 1;
        made = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        db = dict::openDataSet(paths, OpenMode::Existing);
        ctx = std::make_unique<DataContext>(*db, errors);
    }
};

void addBreeds(DataContext& c)
{
    bench::addFlockAndBreed(c, [](auto& breed) {
        breed.BRDCODE = "MER";
        breed.MEMNUMB = "12345";
    });
    auto breed = c.access<HDATA01B>();
    breed->clear();
    breed.rec().BRDNUMB = 2;
    breed.rec().HRDNUMB = 1;
    breed.rec().BRDCODE = "DOM";
    breed.rec().MEMNUMB = "12345";
    breed->tryInsert();
}

struct Registry : MadeApart<ScriptedUserPort> {
    std::filesystem::path file = folder.dir / "ANIMALS.CSV";
    std::uint32_t lines = 0;

    Registry() : MadeApart("animalinformation", addBreeds)
    {
        std::ofstream out(file, std::ios::binary);
        const std::string heading = "GENERASIE,Animal_Number,BREED" + std::string(51, ',') + "\r\n";
        out << heading;
        std::uint64_t written = heading.size();
        const std::uint64_t bytes = fileBytes();
        const auto number = [](std::uint32_t index) { return std::to_string(100001 + index); };
        for (std::uint32_t i = 0; written < bytes; ++i) {
            const Parents p = parentsOf(i);
            const char* breed = i < kCohort ? (i % 2 ? "DOM" : "MER") : "MER";
            const std::string row =
                line({{1, "1"}, {2, number(i)}, {3, breed}, {4, ram(i) ? "M" : "F"}, {11, "12345"}, {12, "12345"},
                      {17, ddmmyyyy(bornOf(i))}, {23, "SP"}, {26, p.sire == kNoParent ? "" : number(p.sire)},
                      {29, p.dam == kNoParent ? "" : number(p.dam)}, {31, "REG"}});
            out << row;
            written += row.size();
            ++lines;
        }
    }
};

void BM_AcceptedAnimalInformationFile(benchmark::State& state)
{
    Registry registry;
    if (!registry.made) {
        state.SkipWithError("the data set could not be made");
        return;
    }
    const auto access = bench::ownerLoggedIn(registry.ctx->db());
    exchange::AnimalImportOutcome outcome;
    double importPeak = 0;
    resetPeakResident();
    for (auto _ : state) {
        // A context of the import's own, as the window gives it: its work
        // tables, the staged rows among them, are dropped as it ends, and
        // that drop counts in the run's peak.
        DataContext own(registry.ctx->db(), registry.ctx->errors());
        outcome = exchange::importAnimalInformation(own, *access, registry.file, 1);
        importPeak = peakResidentMiB();
    }
    state.counters["peak_rss_mib"] = peakResidentMiB();
    state.counters["import_peak_rss_mib"] = importPeak;
    state.counters["lines"] = registry.lines;
    state.counters["added"] = outcome.added;
    state.counters["file_mib"] = static_cast<double>(std::filesystem::file_size(registry.file)) / (1 << 20);
    if (!outcome.refusal.empty() || outcome.added != registry.lines || !outcome.errors.empty())
        state.SkipWithError("not imported whole");
}
BENCHMARK(BM_AcceptedAnimalInformationFile)->Iterations(1)->Unit(benchmark::kSecond);

// The animals of the rebuild's flock, written through the engine a block of
// rows to a statement, committed every 50,000.
struct Pedigrees : MadeApart<QuietUserPort> {
    static inline const std::uint32_t animals = bench::animalsAsked(20000);

    Pedigrees() : MadeApart("pedigrees", fill) {}

    static void fill(DataContext& c)
    {
        const std::uint16_t inFlock = common::GetIntSystemCodeData(c, "CANC", "000", "001");
        const char* founders[] = {"MER", "DOM", "DOP", "SAM"};
        auto a = c.access<ADATA01A>();
        auto p = c.access<ADATA01B>();
        // The youngest animal is number 1, as an import numbers them: each
        // added as it is numbered.
        const auto number = [&](std::uint32_t index) { return animals - index; };
        for (std::uint32_t first = 1; first <= animals; first += 50000) {
            WriteScope scope(c);
            BulkInsert bulkAnimals(a.manager());
            BulkInsert bulkPedigrees(p.manager());
            for (std::uint32_t n = first; n <= animals && n < first + 50000; ++n) {
                const std::uint32_t i = animals - n;
                a->clear();
                bench::fillAnimal(a.rec(), number(i), "P" + std::to_string(number(i)), 0, inFlock);
                a.rec().BRDCODE = i < kCohort ? founders[i % 4] : i % 40 == 7 ? "SXS" : "MER";
                a.rec().BRTDATE = i % 97 == 5 ? Date() : bornOf(i);
                bulkAnimals.add();
                const Parents parents = parentsOf(i);
                p->clear();
                p.rec().ANIMNUMB = number(i);
                p.rec().SIRENUMB = parents.sire == kNoParent || parents.sire >= animals ? 0 : number(parents.sire);
                p.rec().GDAMNUMB = parents.dam == kNoParent || parents.dam >= animals ? 0 : number(parents.dam);
                bulkPedigrees.add();
            }
            bulkAnimals.finish();
            bulkPedigrees.finish();
            scope.commit();
        }
    }
};

void BM_RecalculatedComposition(benchmark::State& state)
{
    Pedigrees flock;
    if (!flock.made) {
        state.SkipWithError("the flock could not be made");
        return;
    }
    // The first rebuild writes every row: its time and peak beside the
    // usual run's.
    resetPeakResident();
    const auto started = std::chrono::steady_clock::now();
    batch::rebuildBreedComposition(*flock.ctx);
    const std::chrono::duration<double> first = std::chrono::steady_clock::now() - started;
    state.counters["from_empty_s"] = first.count();
    state.counters["from_empty_peak_rss_mib"] = peakResidentMiB();
    batch::CompositionRebuilt done;
    resetPeakResident();
    for (auto _ : state) done = batch::rebuildBreedComposition(*flock.ctx);
    state.counters["peak_rss_mib"] = peakResidentMiB();
    state.counters["animals"] = done.animals;
    state.counters["rows"] = done.rows;
    if (done.animals != flock.animals) state.SkipWithError("not every animal rebuilt");
}
BENCHMARK(BM_RecalculatedComposition)->Iterations(1)->Unit(benchmark::kSecond);

void BM_LambResultFile(benchmark::State& state)
{
    bench::BenchDataSet<ScriptedUserPort> results("lambresults");
    bench::addFlockAndBreed(*results.ctx, [](auto&) {});
    const std::filesystem::path file = results.folder.dir / "RESULTS.CSV";
    std::uint32_t rows = 0;
    {
        std::ofstream out(file, std::ios::binary);
        out << "BATCHNO,REFERENCE,REGNUMB,PROGIDEN,M_SECTION\r\n";
        const std::string remark(950, 'r');
        for (std::uint64_t written = 0; written < fileBytes(); ++rows) {
            const std::string row = "AMER0012345D012," + std::to_string(100000 + rows) + ",," + remark + ",SP\r\n";
            out << row;
            written += row.size();
        }
    }
    exchange::ResultImportOutcome outcome;
    resetPeakResident();
    for (auto _ : state) outcome = exchange::importLambResults(*results.ctx, file);
    state.counters["peak_rss_mib"] = peakResidentMiB();
    state.counters["rows"] = rows;
    state.counters["file_mib"] = static_cast<double>(std::filesystem::file_size(file)) / (1 << 20);
    if (!outcome.refusal.empty() || outcome.received != rows || outcome.errors.size() != rows)
        state.SkipWithError("not read whole");
}
BENCHMARK(BM_LambResultFile)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
