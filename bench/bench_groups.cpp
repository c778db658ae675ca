// Posting a breeding group's matings against writing the same mating rows
// with plain SQLite.
//
// A breeding group of 2,000 nominated ewes in 20 sub-groups of 100, each with
// one sire: the posting (every ewe's master record and latest mating read, her
// mating added and her nomination written, one write scope per sub-group)
// against inserting the same 2,000 mating rows through one prepared statement
// in one transaction. The ratio is printed after the table; the goal is at
// most 3.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "benchfolder.h"
#include "common/codes/codes.h"
#include "dictionary/datasetdb.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA04A.h"
#include "dictionary/generated/HDATA04B.h"
#include "dictionary/generated/HDATA04C.h"
#include "dictionary/generated/HDATA04D.h"
#include "ratioreporter.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/scripteduserport.h"
#include "runtime/writescope.h"
#include "settings/groupmatings.h"

namespace {

using namespace vlk;
using namespace vlk::dict;

constexpr int kSubGroups = 20;
constexpr int kEwesPerSubGroup = 100;
constexpr int kEwes = kSubGroups * kEwesPerSubGroup;

struct Flock {
    bench::BenchFolder folder{"groups"};
    DatabasePaths paths{folder.dir / "data.db", folder.dir / "program.db", folder.dir / "work.db", false};
    ScriptedUserPort port;
    ErrorManager errors{port};
    std::unique_ptr<Database> db;
    std::unique_ptr<DataContext> ctx;

    Flock()
    {
        db = openDataSet(paths, OpenMode::CreateData);
        ctx = std::make_unique<DataContext>(*db, errors);
        DataContext& c = *ctx;
        const std::uint16_t inFlock = common::GetIntSystemCodeData(c, "CANC", "000", "001");
        const std::uint16_t female = common::GetIntSystemCodeData(c, "GENC", "000", "001");
        const std::uint16_t male = common::GetIntSystemCodeData(c, "GENC", "000", "002");
        WriteScope bulk(c);
        auto flock = c.access<HDATA01A>();
        flock->clear();
        flock.rec().HRDNUMB = 1;
        flock.rec().HERDNAME = "Bench";
        flock->tryInsert();
        auto breed = c.access<HDATA01B>();
        breed->clear();
        breed.rec().BRDNUMB = 1;
        breed.rec().HRDNUMB = 1;
        breed.rec().BRDCODE = "DOP";
        breed->tryInsert();
        auto group = c.access<HDATA04A>();
        group->clear();
        group.rec().GROUPNUMB = 1;
        group.rec().GROUPCODE = "BENCH";
        group.rec().STRDATE = Date::fromYmd(2024, 3, 1);
        group.rec().ENDDATE = Date::fromYmd(2024, 4, 30);
        group.rec().NOSIRES = kSubGroups;
        group.rec().NOEWES = kEwes;
        group->tryInsert();
        auto animals = c.access<ADATA01A>();
        const auto addAnimal = [&](std::uint32_t n, std::uint16_t gender) {
            animals->clear();
            auto& a = animals.rec();
            a.ANIMNUMB = n;
            a.HRDNUMB = 1;
            a.IDENNUMB = "B" + std::to_string(n);
            a.STRUCTIDNO = "F";
            a.BRDCODE = "DOP";
            a.GENDER = gender;
            a.INHRDSTATUS = inFlock;
            a.BRTDATE = Date::fromYmd(2021, 8, 1);
            a.LASTCALFDATE = Date::fromYmd(2023, 9, 1);
            a.LACTNUMB = 2;
            animals->tryInsert();
        };
        auto subs = c.access<HDATA04B>();
        auto sires = c.access<HDATA04C>();
        auto ewes = c.access<HDATA04D>();
        std::uint32_t next = 1;
        for (int s = 1; s <= kSubGroups; ++s) {
            subs->clear();
            subs.rec().SUBGRPNUM = static_cast<std::uint32_t>(s);
            subs.rec().GROUPNUMB = 1;
            subs.rec().SUBGRPCDE = "SUB-" + std::to_string(s);
            subs.rec().NOSIRES = 1;
            subs.rec().NOEWES = kEwesPerSubGroup;
            subs->tryInsert();
            const std::uint32_t sire = next++;
            addAnimal(sire, male);
            sires->clear();
            sires.rec().SUBGRPNUM = static_cast<std::uint32_t>(s);
            sires.rec().ANIMNUMB = sire;
            sires->tryInsert();
            for (int e = 0; e < kEwesPerSubGroup; ++e) {
                const std::uint32_t ewe = next++;
                addAnimal(ewe, female);
                ewes->clear();
                ewes.rec().SUBGRPNUM = static_cast<std::uint32_t>(s);
                ewes.rec().ANIMNUMB = ewe;
                ewes->tryInsert();
            }
        }
        bulk.commit();
    }
};

Flock& flock()
{
    static Flock f;
    return f;
}

void BM_PostGroupMatingsEngine(benchmark::State& state)
{
    Flock& f = flock();
    const settings::PostingChoices choices{};
    const settings::Poster poster{"BENCH"};
    std::uint32_t created = 0;
    for (auto _ : state) {
        created = settings::postGroupMatings(*f.ctx, 1, choices, poster).created;
        state.PauseTiming();
        for (int s = 1; s <= kSubGroups; ++s) settings::UnPostSubGroupMatings(*f.ctx, static_cast<std::uint32_t>(s));
        f.port.clear();
        state.ResumeTiming();
    }
    state.counters["matings"] = created;
    state.SetItemsProcessed(state.iterations() * kEwes);
}
BENCHMARK(BM_PostGroupMatingsEngine)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same rows, every column bound, through one statement in one transaction.
void BM_PostGroupMatingsPlain(benchmark::State& state)
{
    Flock& f = flock();
    sqlite3* plain = nullptr;
    sqlite3_open(f.paths.data.c_str(), &plain);
    sqlite3_busy_timeout(plain, 5000);
    std::vector<std::string> columns;
    {
        sqlite3_stmt* info = nullptr;
        sqlite3_prepare_v2(plain, "SELECT name FROM pragma_table_info('ADREP02A')", -1, &info, nullptr);
        while (sqlite3_step(info) == SQLITE_ROW) columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(info, 0)));
        sqlite3_finalize(info);
    }
    std::string sql = "INSERT INTO ADREP02A (";
    std::string values = ") VALUES (";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        sql += (i ? "," : "") + columns[i];
        values += i ? ",?" : "?";
    }
    sql += values + ")";
    const auto bindRow = [&](sqlite3_stmt* st, int i) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const std::string& name = columns[c];
            const int at = static_cast<int>(c + 1);
            if (name == "OESNUMB") sqlite3_bind_int64(st, at, 100000 + i);
            else if (name == "ANIMNUMB") sqlite3_bind_int64(st, at, 2 + i + i / kEwesPerSubGroup);
            else if (name == "LACTNUMB") sqlite3_bind_int(st, at, 2);
            else if (name == "OESDATE") sqlite3_bind_int(st, at, Date::fromYmd(2024, 3, 30).count());
            else if (name == "MATDATE") sqlite3_bind_int(st, at, Date::fromYmd(2024, 3, 31).count());
            else if (name == "OESDIM") sqlite3_bind_text(st, at, "211", -1, SQLITE_STATIC);
            else if (name == "OESUSERNAME" || name == "MATUSERNAME" || name == "PDUSERNAME" || name == "BATNUMB")
                sqlite3_bind_text(st, at, "BENCH", -1, SQLITE_STATIC);
            else sqlite3_bind_int(st, at, 1);
        }
    };
    for (auto _ : state) {
        sqlite3_exec(plain, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(plain, sql.c_str(), -1, &st, nullptr);
        for (int i = 0; i < kEwes; ++i) {
            bindRow(st, i);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(plain, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        sqlite3_exec(plain, "DELETE FROM ADREP02A WHERE OESNUMB >= 100000", nullptr, nullptr, nullptr);
        state.ResumeTiming();
    }
    sqlite3_close_v2(plain);
    state.SetItemsProcessed(state.iterations() * kEwes);
}
BENCHMARK(BM_PostGroupMatingsPlain)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    vlk::bench::RatioReporter reporter("posting / plain SQLite inserting the same rows", [](const std::string& name) {
        const auto at = name.find("Engine");
        if (at == std::string::npos) return std::pair<std::string, std::string>{};
        std::string twin = name;
        twin.replace(at, 6, "Plain");
        return std::pair{twin, std::string("PostGroupMatings")};
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
