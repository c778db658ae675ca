// The attention list compiled with all 29 codes for a flock of 20,000 ewes
// with about twenty records each, against reading once, with plain SQLite,
// the rows the rules read: the master records, the heats and matings, the
// health records and treatments, the weighings and the condition scores, each
// in the order of the key the rules walk; and against those reads with the
// compile's writes. And the compile with its first list filled and printed
// (the pregnancy list, condensed), the list's first preview page as the user
// meets it, against the compile alone, with the print's own share of it.
//
// And the memory the window's steps take as the user meets them: the whole
// process's resident memory at its highest during the compile, then while
// the list's browse opens and each of its orders is shown, over where it
// stood just before (a figure at 2,000, 20,000 and 100,000 ewes is one run
// each).
//
// VLK_BENCH_EWES sets the number of ewes (20,000 unless given).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <sqlite3.h>
#include <QWidget>

#include <chrono>
#include <memory>
#include <string>
#include <utility>

#include "attention/attentionbrowse.h"
#include "attention/attentioncodes.h"
#include "attention/compile.h"
#include "attention/fillrun.h"
#include "attention/printdispatch.h"
#include "dictionary/generated/ADATT01A.h"
#include "ewesflock.h"
#include "benchhost.h"
#include "attention/ui/attentionwindows.h"
#include "ratioreporter.h"
#include "reportengine/headlesshost.h"
#include "residentmemory.h"
#include "ui/browsemodel.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"

namespace {

using namespace vlk;
using namespace vlk::dict;

bench::EwesFlock& flock()
{
    static bench::EwesFlock f("attention");
    return f;
}

attention::CompileChoices everyCode(const bench::EwesFlock& f)
{
    attention::CompileChoices choices;
    choices.start = f.today;
    choices.end = f.today.addDays(30);
    choices.today = f.today;
    for (const auto& code : attention::kAttentionCodes) choices.tick(code.code);
    choices.fertility = choices.inoculation = choices.management = choices.endocrine = {1, 2};
    choices.followUpActivities = {1, 2};
    choices.followUpItems = {1};
    choices.blackMarks = {1};
    return choices;
}

attention::CompileHooks quietHooks()
{
    attention::CompileHooks hooks;
    hooks.ask = [](std::string_view, std::string_view) { return true; };
    hooks.warn = [](std::string_view) {};
    return hooks;
}

void BM_AttentionCompile(benchmark::State& state)
{
    bench::EwesFlock& f = flock();
    const attention::CompileChoices choices = everyCode(f);
    const attention::CompileHooks hooks = quietHooks();
    DataContext run(*f.db, f.errors);
    std::int64_t entries = 0;
    for (auto _ : state) {
        attention::compileAttentionList(run, choices, hooks);
        entries = run.access<ADATT01A>()->recordCount();
    }
    state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_AttentionCompile)->Unit(benchmark::kMillisecond)->Iterations(1);

// Keeps how long the first report shown took from its progress window's
// opening to its preview: the print of the list the fill built.
class TimedHost : public reports::HeadlessReportHost {
public:
    void openProgress(reports::ProgressKind kind, const std::string& procedure) override
    {
        if (!shown_) opened_ = std::chrono::steady_clock::now();
        HeadlessReportHost::openProgress(kind, procedure);
    }
    void preview(reports::PageDocument document, const std::string& procedure) override
    {
        if (!shown_) printing_ = std::chrono::steady_clock::now() - opened_;
        shown_ = true;
        HeadlessReportHost::preview(std::move(document), procedure);
    }
    double printSeconds() const { return std::chrono::duration<double>(printing_).count(); }

private:
    bool shown_ = false;
    std::chrono::steady_clock::time_point opened_;
    std::chrono::steady_clock::duration printing_{};
};

void BM_AttentionCompileAndFirstList(benchmark::State& state)
{
    bench::EwesFlock& f = flock();
    const attention::CompileChoices choices = everyCode(f);
    const attention::CompileHooks hooks = quietHooks();
    DataContext run(*f.db, f.errors);
    attention::PrintChoices print = attention::openingPrintChoices(run);
    print.reportType = 'C';
    print.selected[0] = true;
    std::size_t pages = 0;
    double printing = 0;
    for (auto _ : state) {
        attention::compileAttentionList(run, choices, hooks);
        TimedHost host;
        attention::runPrintDispatch(run, print, host);
        pages = host.previewed() ? host.previewed()->pageCount() : 0;
        printing += host.printSeconds();
    }
    state.counters["pages"] = static_cast<double>(pages);
    // Of each run, the print alone (the rest is the compile and the fill).
    state.counters["print_ms"] = benchmark::Counter(printing * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AttentionCompileAndFirstList)->Unit(benchmark::kMillisecond)->Iterations(1);

using bench::BenchHost;

// The compile as Compile runs it, then Reports > Attention List: the browse
// opened on its first order, and each of its three orders shown in turn,
// their first screen drawn; the rise of each step over the memory just
// before it, and the most rows the list held.
void BM_AttentionCompileThenBrowseMemory(benchmark::State& state)
{
    bench::EwesFlock& f = flock();
    const attention::CompileChoices choices = everyCode(f);
    const attention::CompileHooks hooks = quietHooks();
    ui::ProcedureRegistry registry;
    attention::registerAttentionProcedures(registry);
    const ui::ProcedureRegistry::WindowFactory* open =
        registry.window(QString::fromUtf8(attention::kBrowseProcedure.data(),
                                          static_cast<qsizetype>(attention::kBrowseProcedure.size())));
    if (!open) {
        state.SkipWithError("the attention list's browse is not registered");
        return;
    }
    double compileRise = 0;
    double browseRise = 0;
    double browseSeconds = 0;
    int held = 0;
    std::int64_t entries = 0;
    for (auto _ : state) {
        // Each step in a program that has just logged in.
        f.reopen();
        {
            DataContext run(*f.db, f.errors);
            bench::handBackFreed();
            bench::ResidentWatch watch;
            const auto sqliteBefore = sqlite3_memory_used();
            sqlite3_memory_highwater(1);
            attention::compileAttentionList(run, choices, hooks);
            compileRise = watch.riseMiB();
            state.counters["sqlite_high_MiB"] = static_cast<double>(sqlite3_memory_highwater(0) - sqliteBefore) / (1 << 20);
            entries = run.access<ADATT01A>()->recordCount();
        }
        f.reopen();
        DataContext fresh(*f.db, f.errors);
        bench::handBackFreed();
        bench::ResidentWatch watch;
        const auto opened = std::chrono::steady_clock::now();
        BenchHost host(fresh);
        std::unique_ptr<QWidget> window((*open)(host, QString()));
        auto* browse = dynamic_cast<ui::MaintenanceBrowse*>(window.get());
        if (!browse) {
            state.SkipWithError("the attention list's browse did not open");
            return;
        }
        browse->resize(1366, 700);
        browse->show();
        QApplication::processEvents();
        for (int order = 0; order < static_cast<int>(browse->model().spec().orders.size()); ++order) {
            browse->model().setOrder(order);
            QApplication::processEvents();
            held = std::max(held, browse->model().rowCount());
        }
        browseSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - opened).count();
        window.reset();
        QApplication::processEvents();
        browseRise = watch.riseMiB();
    }
    state.counters["entries"] = static_cast<double>(entries);
    state.counters["compile_rise_MiB"] = compileRise;
    state.counters["browse_rise_MiB"] = browseRise;
    state.counters["rows_held"] = held;
    // Opening the browse and showing its three orders, each a first screen.
    state.counters["browse_ms"] = browseSeconds * 1000;
}
BENCHMARK(BM_AttentionCompileThenBrowseMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// The rows the rules read, each table once along the key they walk.
void readRulesRows(bench::EwesFlock& f)
{
    f.readAll(ADATA01A_decl, "ANIMNUMB");
    f.readAll(ADREP02A_decl, "ANIMNUMB, LACTNUMB, OESDATE DESC, OESTIME DESC");
    f.readAll(ADMED01A_decl, "ANIMNUMB, LACTNUMB DESC, AILDATE DESC");
    f.readAll(ADMED01B_decl, "AILNUMB, TREATDATE DESC, TREATTIME DESC");
    f.readAll(ADGRW01A_decl, "ANIMNUMB, MEASDATE DESC");
    f.readAll(ADGRW03A_decl, "ANIMNUMB, EVALDATE DESC");
}

void BM_AttentionPlainRead(benchmark::State& state)
{
    bench::EwesFlock& f = flock();
    for (auto _ : state) readRulesRows(f);
}
BENCHMARK(BM_AttentionPlainRead)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same reads, and in one transaction the compile's writes: the entries
// it left deleted and every one inserted again, every column bound.
void BM_AttentionPlainReadAndWrite(benchmark::State& state)
{
    bench::EwesFlock& f = flock();
    DataContext run(*f.db, f.errors);
    if (run.access<ADATT01A>()->recordCount() == 0) attention::compileAttentionList(run, everyCode(f), quietHooks());
    const bench::StoredRows entries(f.plain, f.db->tableSql(ADATT01A_decl).qualifiedName());
    for (auto _ : state) {
        readRulesRows(f);
        bench::PlainTransaction writes(f.plain);
        entries.writeAgain(f.plain);
        writes.commit();
    }
    state.counters["entries"] = static_cast<double>(entries.rows());
}
BENCHMARK(BM_AttentionPlainReadAndWrite)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    // The attention list's browse is a window: drawn nowhere.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const std::string ewes = std::to_string(vlk::bench::kEwes) + " ewes";
    vlk::bench::RatioReporter reporter("compile time / plain SQLite reading its rows once", [&](const std::string& name) {
        using Twin = std::pair<std::string, std::string>;
        if (name == "BM_AttentionCompile") return Twin{"BM_AttentionPlainRead", "29 codes, " + ewes};
        if (name == "BM_AttentionCompileAndFirstList")
            return Twin{"BM_AttentionCompile", "first list's preview / compile, " + ewes};
        return Twin{};
    });
    reporter.alsoAgainst("BM_AttentionCompile", "BM_AttentionPlainReadAndWrite", "against reads and writes, " + ewes);
    return reporter.runRounds();
}
