// The flock roll-call register of 20,000 animals (VLK_BENCH_ANIMALS sets
// how many) laid out into its page document, three to a line, against a
// print written by hand: the same rows read once with plain SQLite in key
// order and laid out on as many pages of the same lines (its ratio is the
// one held to the goal), and against the read alone.
//
// The register in the preview (page 1 after the run, then the last page)
// and saved as a PDF show what the user waits for and the memory the print
// takes: each benchmark gives its process's peak resident memory, so that
// one run alone (--benchmark_filter) gives the print's own memory against
// that of the read alone.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "reportmeasure.h"
#include "residentmemory.h"
#include "benchdataset.h"
#include "benchfolder.h"
#include "plainconnection.h"
#include "plainpages.h"
#include "dictionary/datasetdb.h"
#include "dictionary/generated/WRKTAB01.h"
#include "ratioreporter.h"
#include "reportengine/headlesshost.h"
#include "reports/common/columnpager.h"
#include "reports/summaries/flockrollcall.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/scripteduserport.h"
#include "runtime/tablesql.h"
#include "runtime/writescope.h"
#include "ui/qtreporthost.h"
#include "ui/reportfonts.h"
#include "ui/reportpainter.h"
#include "ui/reportpreview.h"

namespace {

using namespace vlk;

const int kAnimals = static_cast<int>(bench::animalsAsked(20000));

struct Fixture {
    bench::BenchFolder folder{"rollcall"};
    QuietUserPort port;
    ErrorManager errors{port};
    std::unique_ptr<Database> db;
    std::unique_ptr<DataContext> ctx;
    DatabasePaths paths{folder.dir / "data.db", folder.dir / "program.db", folder.dir / "work.db", false};
    std::string table;   // the work table's name, with its schema
    // The twin's connection, open as long as the engine's: each reads
    // through a cache as warm as the other's.
    sqlite3* plain = nullptr;

    Fixture()
    {
        db = dict::openDataSet(paths, OpenMode::CreateData);
        ctx = std::make_unique<DataContext>(*db, errors);
        auto w = ctx->access<dict::WRKTAB01>();
        WriteScope scope(*ctx, Writes::WorkOnly);
        for (int i = 0; i < kAnimals; ++i) {
            // Added out of key order, so that the read follows the key.
            const int n = (i * 7919) % kAnimals;
            w->clear();
            w.rec().IDENNUMB = "ZA" + std::to_string(1000000 + n);
            w.rec().BRD_GROUP = "BG" + std::to_string(n % 12);
            w.rec().PRODGROUP = "PG" + std::to_string(n % 7);
            w.rec().FEEDGROUP = "FG" + std::to_string(n % 5);
            w.rec().WISACODE = "C" + std::to_string(n % 3);
            w.rec().STRSORT = w.rec().BRD_GROUP + "-" + w.rec().IDENNUMB;
            w->insert();
        }
        scope.commit();
        const std::string qualified =
            db->tableSql(dict::WRKTAB01::decl(), ctx->workInstanceFor(dict::WRKTAB01::decl())).qualifiedName();
        table = qualified;
        plain = bench::openPlain(paths);
    }
    ~Fixture() { sqlite3_close_v2(plain); }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

using bench::peakResidentMiB;
using bench::ResidentWatch;
using bench::countPages;

void BM_RollCallPlainRead(benchmark::State& state)
{
    Fixture& f = fixture();
    sqlite3* plain = f.plain;
    const std::string sql = "SELECT IDENNUMB, BRD_GROUP, PRODGROUP, FEEDGROUP, WISACODE FROM " + f.table +
                            " ORDER BY STRSORT, rowid";
    ResidentWatch watch;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(plain, sql.c_str(), -1, &st, nullptr);
        std::size_t bytes = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < 5; ++c) {
                const unsigned char* t = sqlite3_column_text(st, c);
                bytes += std::string(t ? reinterpret_cast<const char*>(t) : "").size();
            }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * kAnimals);
    state.counters["riseMiB"] = watch.riseMiB();
    state.counters["peakMiB"] = peakResidentMiB();
}
BENCHMARK(BM_RollCallPlainRead)->Unit(benchmark::kMillisecond);

// The hand-written print: the rows counted for the heading, read a page at
// a time, and each page laid out down its three columns.
void BM_RollCallPlainPrint(benchmark::State& state)
{
    Fixture& f = fixture();
    const reports::ReportLayout& layout = reports::flockRollCallLayout();
    const std::size_t lines = static_cast<std::size_t>(reports::rollCallLines(*f.ctx));
    const reports::Band& band = *layout.band(lines > 32 ? "tight" : "wide");
    const reports::Band& pageHeader = *layout.band(reports::BandKind::PageHeader);
    // Each field of the line: its column (0 to 2) and its value (0 to 4).
    const std::array<std::string, 5> stems = {"IDENNUMB", "BRDGRP", "PRDGRP", "FEEDGRP", "WIA"};
    std::vector<std::pair<std::size_t, std::size_t>> cell(band.controls.size());
    for (std::size_t i = 0; i < band.controls.size(); ++i) {
        const std::string& name = band.controls[i].text;
        for (std::size_t n = 0; n < stems.size(); ++n)
            for (std::size_t c = 0; c < 3; ++c)
                if (name == reports::columnVariable(stems[n].c_str(), reports::kColumnLetters[c])) cell[i] = {c, n};
    }
    const std::string sql = "SELECT IDENNUMB, BRD_GROUP, PRODGROUP, FEEDGROUP, WISACODE FROM " + f.table +
                            " ORDER BY STRSORT, rowid";
    const std::string count = "SELECT COUNT(*) FROM " + f.table;
    std::size_t items = 0, pages = 0;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(f.plain, count.c_str(), -1, &st, nullptr);
        const std::int64_t rows = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
        sqlite3_finalize(st);
        const std::array<std::string, 3> heading = {"Flock Roll Call Register", "All the Compiled Animals",
                                                    "Animals on List = " + std::to_string(rows)};
        const auto header = [&](std::size_t i) {
            const std::string& name = pageHeader.controls[i].text;
            return name.size() == 10 && name.starts_with("LOC:HEAD0") ? heading[static_cast<std::size_t>(name[9] - '0')]
                                                                     : std::string();
        };
        bench::PlainPages out(layout);
        std::vector<std::array<std::string, 5>> page;
        page.reserve(3 * lines);
        const auto flush = [&] {
            for (std::size_t line = 0; line < std::min(page.size(), lines); ++line)
                out.print(
                    band,
                    [&](std::size_t i) {
                        const std::size_t at = line + cell[i].first * lines;
                        return at < page.size() ? std::move(page[at][cell[i].second]) : std::string();
                    },
                    header);
            out.endPage();
            page.clear();
        };
        sqlite3_prepare_v2(f.plain, sql.c_str(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            auto& row = page.emplace_back();
            for (int c = 0; c < 5; ++c) {
                const unsigned char* t = sqlite3_column_text(st, c);
                row[static_cast<std::size_t>(c)] = t ? reinterpret_cast<const char*>(t) : "";
            }
            if (page.size() == 3 * lines) flush();
        }
        sqlite3_finalize(st);
        if (!page.empty()) flush();
        items = out.items();
        pages = out.document().pageCount();
    }
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["items"] = static_cast<double>(items);
    state.SetItemsProcessed(state.iterations() * kAnimals);
}
BENCHMARK(BM_RollCallPlainPrint)->Unit(benchmark::kMillisecond);

void BM_RollCallRegister(benchmark::State& state)
{
    Fixture& f = fixture();
    ResidentWatch watch;
    for (auto _ : state) {
        reports::HeadlessReportHost host;
        reports::PrintFlockRollCallRegister(*f.ctx, host, 1);
        countPages(state, host.previewed() ? &*host.previewed() : nullptr);
    }
    state.SetItemsProcessed(state.iterations() * kAnimals);
    state.counters["riseMiB"] = watch.riseMiB();
}
BENCHMARK(BM_RollCallRegister)->Unit(benchmark::kMillisecond);

// The register run as the program runs it, the preview its end: page 1,
// then paging to the last page.
void BM_RollCallPreview(benchmark::State& state)
{
    Fixture& f = fixture();
    bench::measurePreview(state, f.port, INT_MAX,
                          [&](reports::ReportHost& host) { reports::PrintFlockRollCallRegister(*f.ctx, host, 1); });
}
BENCHMARK(BM_RollCallPreview)->Unit(benchmark::kMillisecond)->Iterations(1);

// The register saved as a PDF from the document the run made, page by page.
void BM_RollCallPdf(benchmark::State& state)
{
    Fixture& f = fixture();
    bench::measurePdf(state, f.folder.dir / "rollcall.pdf",
                      [&](reports::ReportHost& host) { reports::PrintFlockRollCallRegister(*f.ctx, host, 1); });
}
BENCHMARK(BM_RollCallPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    // The preview is a window and the PDF is drawn with its fonts: drawn nowhere.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const std::string label = "roll call, " + std::to_string(kAnimals) + " animals";
    vlk::bench::RatioReporter reporter("register time / a print by hand, plain SQLite reading and laying out its rows",
                                       [&](const std::string& name) {
                                           if (name != "BM_RollCallRegister") return std::pair<std::string, std::string>{};
                                           return std::pair<std::string, std::string>{"BM_RollCallPlainPrint", label};
                                       });
    reporter.alsoAgainst("BM_RollCallRegister", "BM_RollCallPlainRead", "against the read alone, " + label);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
