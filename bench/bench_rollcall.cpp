// The flock roll-call register of 20,000 animals (VLK_BENCH_ANIMALS sets
// how many) laid out into its page document, three to a line, against
// reading the same rows once with plain SQLite in key order.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "benchdataset.h"
#include "benchfolder.h"
#include "plainconnection.h"
#include "dictionary/datasetdb.h"
#include "dictionary/generated/WRKTAB01.h"
#include "ratioreporter.h"
#include "reportengine/headlesshost.h"
#include "reports/summaries/flockrollcall.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/scripteduserport.h"
#include "runtime/tablesql.h"
#include "runtime/writescope.h"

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

void BM_RollCallPlainRead(benchmark::State& state)
{
    Fixture& f = fixture();
    sqlite3* plain = f.plain;
    const std::string sql = "SELECT IDENNUMB, BRD_GROUP, PRODGROUP, FEEDGROUP, WISACODE FROM " + f.table +
                            " ORDER BY STRSORT, rowid";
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
}
BENCHMARK(BM_RollCallPlainRead)->Unit(benchmark::kMillisecond);

void BM_RollCallRegister(benchmark::State& state)
{
    Fixture& f = fixture();
    std::size_t pages = 0;
    for (auto _ : state) {
        reports::HeadlessReportHost host;
        reports::PrintFlockRollCallRegister(*f.ctx, host, 1);
        pages = host.previewed() ? host.previewed()->pageCount() : 0;
    }
    state.counters["pages"] = static_cast<double>(pages);
    state.SetItemsProcessed(state.iterations() * kAnimals);
}
BENCHMARK(BM_RollCallRegister)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const std::string label = "roll call, " + std::to_string(kAnimals) + " animals";
    vlk::bench::RatioReporter reporter("register time / plain SQLite reading its rows once",
                                       [&](const std::string& name) {
                                           if (name != "BM_RollCallRegister") return std::pair<std::string, std::string>{};
                                           return std::pair<std::string, std::string>{"BM_RollCallPlainRead", label};
                                       });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
