// The animal information import of a registry file of 200 MB that is taken
// whole: some 90,000 registered ewes of the member's, each line carrying a
// long remark the import passes over, staged, made into animals of the flock
// and linked. The import reads the file and its staged rows a row at a time,
// so its memory stays small whatever the file's size: the program's peak
// resident memory is reported beside the time (counter peak_rss_mib, and
// import_rss_mib for what the import added to the peak). The import holds
// its connection's page caches small for its length, so that they do not grow
// to the size a browse is given; VLK_BENCH_FILE_MIB sets the file's size (200
// unless given), so that two sizes show the memory does not grow with the
// file. The lamb notification results import of a 200 MB file runs beside it:
// every row read, looked up and logged as one the flock did not send.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "benchdataset.h"
#include "dictionary/generated/ADATA01A.h"
#include "exchange/animalinformation.h"
#include "exchange/lambresults.h"

namespace {

using namespace vlk;

std::uint64_t fileBytes()
{
    return std::uint64_t{bench::sizeAsked("VLK_BENCH_FILE_MIB", 200)} << 20;
}

double peakResidentMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

std::string line(const std::map<int, std::string>& fields)
{
    std::string text;
    for (int i = 1; i <= static_cast<int>(exchange::kAnimalInformationFields); ++i) {
        if (i > 1) text += ",";
        if (const auto f = fields.find(i); f != fields.end()) text += "\"" + f->second + "\"";
    }
    return text + "\r\n";
}

struct Registry : bench::BenchDataSet<ScriptedUserPort> {
    std::filesystem::path file = folder.dir / "ANIMALS.CSV";
    std::uint32_t lines = 0;

    Registry() : BenchDataSet("animalinformation")
    {
        bench::addFlockAndBreed(*ctx, [](auto& breed) {
            breed.BRDCODE = "MER";
            breed.MEMNUMB = "12345";
        });
        std::ofstream out(file, std::ios::binary);
        const std::string heading = line({{1, "GENERASIE"}, {2, "Animal_Number"}, {3, "BREED"}});
        out << heading;
        std::uint64_t written = heading.size();
        const std::string remark(2000, 'r');
        const std::uint64_t bytes = fileBytes();
        while (written < bytes) {
            ++lines;
            const std::string row = line({{1, "1"}, {2, std::to_string(100000 + lines)}, {3, "MER"}, {4, "F"},
                                          {11, "12345"}, {12, "12345"}, {17, "07/03/2020"}, {23, "SP"},
                                          {31, "REG"}, {50, remark}});
            out << row;
            written += row.size();
        }
    }
};

void BM_AcceptedAnimalInformationFile(benchmark::State& state)
{
    Registry registry;
    const double before = peakResidentMiB();
    exchange::AnimalImportOutcome outcome;
    for (auto _ : state) outcome = exchange::importAnimalInformation(*registry.ctx, registry.file, 1);
    state.counters["lines"] = registry.lines;
    state.counters["added"] = outcome.added;
    state.counters["file_mib"] = static_cast<double>(std::filesystem::file_size(registry.file)) / (1 << 20);
    state.counters["peak_rss_mib"] = peakResidentMiB();
    state.counters["import_rss_mib"] = peakResidentMiB() - before;
    if (!outcome.refusal.empty() || outcome.added != registry.lines) state.SkipWithError("not imported whole");
}
BENCHMARK(BM_AcceptedAnimalInformationFile)->Iterations(1)->Unit(benchmark::kSecond);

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
    const double before = peakResidentMiB();
    exchange::ResultImportOutcome outcome;
    for (auto _ : state) outcome = exchange::importLambResults(*results.ctx, file);
    state.counters["rows"] = rows;
    state.counters["file_mib"] = static_cast<double>(std::filesystem::file_size(file)) / (1 << 20);
    state.counters["peak_rss_mib"] = peakResidentMiB();
    state.counters["import_rss_mib"] = peakResidentMiB() - before;
    if (!outcome.refusal.empty() || outcome.received != rows || outcome.errors.size() != rows)
        state.SkipWithError("not read whole");
}
BENCHMARK(BM_LambResultFile)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
