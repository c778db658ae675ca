// Laying out a work-table report against reading its rows.
//
// 20,000 rows of the report work table (VLK_BENCH_ANIMALS sets another
// number), two columns each and a remark on
// every tenth: the report (read through the table engine, laid out into its
// page document) against reading the same rows from SQLite alone in key
// order, and the layout alone on rows already in memory. The dispensary
// usage summary over twice as many treatments of as many animals, and the
// process's rise in memory as it prints.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "benchfolder.h"
#include "benchsize.h"
#include "plainconnection.h"
#include "reports/common/haltingreads.h"
#include "reports/summaries/dispensaryusage.h"
#include "residentmemory.h"
#include "dictionary/generated/WRKTAB01.h"
#include "reportengine/headlesshost.h"
#include "reportengine/reportwriter.h"
#include "reportengine/textmetrics.h"
#include "reportengine/viewreport.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/scripteduserport.h"
#include "runtime/tablesql.h"
#include "runtime/writescope.h"

namespace {

using namespace vlk;
using namespace vlk::reports;

const int kRows = static_cast<int>(bench::animalsAsked(20000));

std::string remarkOf(int i)
{
    return i % 10 == 0 ? "Treated for foot rot on the 3rd; weigh again before she joins the ewes of the "
                         "second lambing group, and check the udder then."
                       : std::string();
}

ReportLayout benchLayout()
{
    ReportLayout l = ReportLayout::a4("BenchReport");
    l.variables = {"LOC:HEAD00"};
    l.bands = {
        {BandKind::PageHeader, 20, {field(0, 0, "LOC:HEAD00", "s80", 185).centred(), line(0, 19, 185, 19)}},
        {BandKind::Detail,
         4,
         {field(1, 0, "WRK1:STRSORT", "s20", 40), field(45, 0, "WRK1:IDENNUMB", "s14", 30),
          field(1, 4, "WRK1:Remarks", "", 183).growing()}},
        {BandKind::Detail, 2, {line(0, 1, 185, 1)}},
        {BandKind::ClosingFooter, 5, {text(136, 0, "Records Printed .:", 24), countTotal(160, 0, "n13", 25)}},
        workTablePageFooter(),
    };
    return l;
}

// A data set of its own in a bench folder of `name`, its connection open.
struct WorkDataSet {
    explicit WorkDataSet(const char* name) : folder(name)
    {
        db = Database::open(paths, OpenMode::CreateData);
        ctx = std::make_unique<DataContext>(*db, errors);
    }
    bench::BenchFolder folder;
    ScriptedUserPort port;
    ErrorManager errors{port};
    DatabasePaths paths{folder.dir / "data.db", {}, folder.dir / "work.db", false};
    std::unique_ptr<Database> db;
    std::unique_ptr<DataContext> ctx;
};

struct Fixture : WorkDataSet {
    std::string table;   // the work table's name, with its schema
    // The twin's connection, open as long as the engine's: each reads
    // through a cache as warm as the other's.
    sqlite3* plain = nullptr;

    Fixture() : WorkDataSet("reports")
    {
        auto w = ctx->access<dict::WRKTAB01>();
        {
            WriteScope scope(*ctx, Writes::WorkOnly);
            for (int i = 0; i < kRows; ++i) {
                w->clear();
                // Added out of key order, so that the read follows the key.
                const int n = (i * 7919) % kRows;
                w.rec().STRSORT = "S" + std::to_string(100000 + n);
                w.rec().IDENNUMB = "ZA" + std::to_string(1000000 + n);
                w.rec().Remarks = remarkOf(n);
                w->insert();
            }
            scope.commit();
        }
        const std::string qualified = db->tableSql(dict::WRKTAB01::decl(), ctx->workInstanceFor(dict::WRKTAB01::decl()))
                                          .qualifiedName();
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

// The rows straight from SQLite, in key order: the floor of any report.
void BM_ReadRowsSqlite(benchmark::State& state)
{
    Fixture& f = fixture();
    sqlite3* plain = f.plain;
    const std::string sql = "SELECT STRSORT, IDENNUMB, Remarks FROM " + f.table + " ORDER BY STRSORT, rowid";
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(plain, sql.c_str(), -1, &st, nullptr);
        std::size_t bytes = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::string a(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            std::string b(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
            const unsigned char* r = sqlite3_column_text(st, 2);
            std::string c(r ? reinterpret_cast<const char*>(r) : "");
            bytes += a.size() + b.size() + c.size();
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ReadRowsSqlite)->Unit(benchmark::kMillisecond);

// The whole report: rows read through the table engine, laid out, handed to
// the preview.
void BM_WorkTableReport(benchmark::State& state)
{
    Fixture& f = fixture();
    const ReportLayout layout = benchLayout();
    std::size_t pages = 0;
    for (auto _ : state) {
        HeadlessReportHost host;
        ViewDefinition view;
        view.table = &dict::WRKTAB01::decl();
        view.orders = {dict::WRK1::STRSORTK};
        ViewProcessReport report(layout, view, haltingReads());
        report.variables().set("LOC:HEAD00", "Bench Report");
        report.run(*f.ctx, host);
        pages = host.previewed() ? host.previewed()->pageCount() : 0;
    }
    state.counters["pages"] = static_cast<double>(pages);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_WorkTableReport)->Unit(benchmark::kMillisecond);

// The layout alone, on rows already in memory.
void BM_LayoutOnly(benchmark::State& state)
{
    const ReportLayout layout = benchLayout();
    std::vector<std::string> remarks;
    for (int i = 0; i < kRows; ++i) remarks.push_back(remarkOf(i));
    for (auto _ : state) {
        ReportVariables vars;
        vars.set("LOC:HEAD00", "Bench Report");
        ReportLayout rowLayout = layout;
        for (auto& band : rowLayout.bands)
            for (auto& c : band.controls)
                if (c.text.rfind("WRK1:", 0) == 0) c.text = "LOC:" + c.text.substr(5);
        ReportWriter writer(rowLayout, standardTextMeasure(), {&vars});
        for (int i = 0; i < kRows; ++i) {
            vars.set("LOC:STRSORT", "S" + std::to_string(100000 + i));
            vars.set("LOC:IDENNUMB", "ZA" + std::to_string(1000000 + i));
            vars.set("LOC:Remarks", remarks[static_cast<std::size_t>(i)]);
            writer.row();
        }
        benchmark::DoNotOptimize(writer.finish());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_LayoutOnly)->Unit(benchmark::kMillisecond);

// The dispensary usage summary of two treatments an animal over as many
// animals as the report's rows, of five items, printed to its preview: the
// process's rise as it counts the animals treated, in all and by item.
struct TreatmentsFixture : WorkDataSet {
    TreatmentsFixture() : WorkDataSet("dispensaryusage")
    {
        auto w = ctx->access<dict::WRKTAB01>();
        WriteScope scope(*ctx, Writes::WorkOnly);
        for (int i = 0; i < 2 * kRows; ++i) {
            w->clear();
            const std::string item = "ITEM" + std::to_string(i % 5);
            w.rec().DPENCODE = item;
            w.rec().PRODGROUP = item;
            w.rec().DPENDESC = "Item " + item;
            w.rec().TREATDATE = Date::fromYmd(2026, 11, 1 + i % 28);
            w.rec().IDENNUMB = "ZA" + std::to_string(1000000 + i / 2);
            w.rec().DOSAGE = Decimal::fromUnits(15, 1);
            w->insert();
        }
        scope.commit();
    }
};

void BM_DispensaryUsageSummaryMemory(benchmark::State& state)
{
    static TreatmentsFixture f;
    double rise = 0;
    std::size_t pages = 0;
    for (auto _ : state) {
        bench::handBackFreed();
        bench::ResidentWatch watch;
        HeadlessReportHost host;
        PrintDispensaryUsage(*f.ctx, host, Date::fromYmd(2026, 11, 1), Date::fromYmd(2026, 11, 30), "S", "C", {},
                             Date::fromYmd(2026, 12, 1));
        pages = host.previewed() ? host.previewed()->pageCount() : 0;
        rise = watch.riseMiB();
    }
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["rise_MiB"] = rise;
}
BENCHMARK(BM_DispensaryUsageSummaryMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
