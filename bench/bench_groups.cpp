// Posting a breeding group's matings against the same reads and writes by
// hand with plain SQLite.
//
// A breeding group of 2,000 nominated ewes (or as many as VLK_BENCH_ANIMALS
// says) in 20 sub-groups of 100, each with one sire: the posting (every ewe's master record and latest mating read, her
// mating added and her nomination written, one write scope per sub-group)
// against the same reads and writes through prepared statements in as many
// transactions. The ratio is printed after the table, and each side's syncs
// per commit beside its time: a commit of the data set alone needs no
// super-journal.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "benchdataset.h"
#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/HDATA04A.h"
#include "dictionary/generated/HDATA04B.h"
#include "dictionary/generated/HDATA04C.h"
#include "dictionary/generated/HDATA04D.h"
#include "plaincolumns.h"
#include "plainconnection.h"
#include "ratioreporter.h"
#include "runtime/syncwatch.h"
#include "settings/groupmatings.h"

namespace {

using namespace vlk;
using namespace vlk::dict;

constexpr int kSubGroups = 20;
// Integer division rounds the request down to whole sub-groups: 2000 gives 100 ewes each, 50 gives
// 2. A request under 20 divides to 0, which the maximum raises to 1, so no sub-group is left
// without ewes.
const int kEwesPerSubGroup = std::max(1, static_cast<int>(bench::animalsAsked(2000)) / kSubGroups);
// The count really loaded, which can differ from the one asked for: 50 asked gives 40, and 10
// gives 20. The item rates below use this figure.
const int kEwes = kSubGroups * kEwesPerSubGroup;

// A base of its own, so that the watch stands before any connection is opened.
struct Watched {
    SyncWatch watch;
};

// Base classes are constructed in the order listed, so Watched has to stay ahead of BenchDataSet.
// The constructor loads the group once; reset() then undoes what a posting wrote, so the rows need
// not be loaded again.
struct Flock : Watched, bench::BenchDataSet<ScriptedUserPort> {
    Flock() : BenchDataSet("groups")
    {
        DataContext& c = *ctx;
        const std::uint16_t inFlock = common::GetIntSystemCodeData(c, "CANC", "000", "001");
        const std::uint16_t female = common::GetIntSystemCodeData(c, "GENC", "000", "001");
        const std::uint16_t male = common::GetIntSystemCodeData(c, "GENC", "000", "002");
        // Spans the whole load and is committed after the last sub-group.
        WriteScope bulk(c);
        bench::addFlockAndBreed(c);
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
        // One accessor serves every animal, so the record is cleared before each fill to keep
        // values of the previous animal out of the next.
        const auto addAnimal = [&](std::uint32_t n, std::uint16_t gender) {
            animals->clear();
            auto& a = animals.rec();
            bench::fillAnimal(a, n, "B" + std::to_string(n), gender, inFlock);
            a.LASTCALFDATE = Date::fromYmd(2023, 9, 1);
            // The plain benchmark binds this same 2 as a literal, both when it looks for the
            // latest mating and when it inserts one, so the two must change together.
            a.LACTNUMB = 2;
            animals->tryInsert();
        };
        auto subs = c.access<HDATA04B>();
        auto sires = c.access<HDATA04C>();
        auto ewes = c.access<HDATA04D>();
        // Sires and ewes draw from one run of numbers. With 100 ewes a sub-group, the first has
        // sire 1 and ewes 2 to 101, the second sire 102 and ewes 103 to 202.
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
    // Nothing posted: no mating, no nomination given its mating, no
    // sub-group marked posted.
    void reset(const bench::Through& side) const
    {
        // Takes either side's connection, so both start from the same state. The updates have no
        // WHERE because the tables hold just this one group.
        side.exec("BEGIN; DELETE FROM ADREP02A; UPDATE HDATA04D SET OESNUMB = 0; UPDATE HDATA04B SET MATPOST = 0; "
                  "COMMIT");
    }
};

Flock& flock() { return bench::shared<Flock>(); }

// Times one call of postGroupMatings for group 1. Clearing the data and the port happens while the
// clock is stopped, and the counters report the last pass.
void BM_PostGroupMatingsEngine(benchmark::State& state)
{
    Flock& f = flock();
    const settings::PostingChoices choices{};
    const settings::Poster poster{"BENCH"};
    std::uint32_t created = 0;
    int syncs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.reset(bench::Through(*f.db));
        f.port.clear();
        state.ResumeTiming();
        // Reset after the clean-up, whose own commit would otherwise be counted among the
        // posting's syncs.
        f.watch.reset();
        created = settings::postGroupMatings(*f.ctx, 1, choices, poster).created;
        state.PauseTiming();
        syncs = f.watch.syncs();
        state.ResumeTiming();
    }
    state.counters["matings"] = created;
    // Divided by the sub-groups because each is one commit: 40 syncs would show as 2.
    state.counters["syncs/commit"] = static_cast<double>(syncs) / kSubGroups;
    state.SetItemsProcessed(state.iterations() * kEwes);
}
// A fixed single iteration means one whole posting is measured, instead of the library choosing a
// repeat count.
BENCHMARK(BM_PostGroupMatingsEngine)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same reads and writes by hand, a transaction a sub-group as the
// posting's: the sub-group's nominations walked, the highest mating number
// read, and for each ewe her master record and latest mating read (every
// column by its type, texts copied out), her mating inserted with every
// column bound and her nomination given its mating number; then the
// sub-group marked posted.
void BM_PostGroupMatingsPlain(benchmark::State& state)
{
    Flock& f = flock();
    sqlite3* plain = f.twin();
    // Lists the column names in table order. The table name is joined into the SQL text, so pass
    // literals only.
    const auto columnsOf = [&](const char* table) {
        std::vector<std::string> names;
        sqlite3_stmt* info = nullptr;
        sqlite3_prepare_v2(plain, (std::string("SELECT name FROM pragma_table_info('") + table + "')").c_str(), -1,
                           &info, nullptr);
        while (sqlite3_step(info) == SQLITE_ROW) names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(info, 0)));
        sqlite3_finalize(info);
        return names;
    };
    // The rows are described with the rowid first, to match the "SELECT rowid, *" statements:
    // index 0 is the rowid and the table's own columns start at 1.
    bench::TypedRow nominationRow(bench::rowidAndKinds(*f.db, HDATA04D_decl));
    bench::TypedRow eweRow(bench::rowidAndKinds(*f.db, ADATA01A_decl));
    bench::TypedRow matingRow(bench::rowidAndKinds(*f.db, ADREP02A_decl));
    const std::vector<std::string> columns = columnsOf("ADREP02A");
    const std::string sql = bench::insertEveryColumn("ADREP02A", columns);
    const auto prepare = [&](const std::string& text) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(plain, text.c_str(), -1, &st, nullptr);
        return st;
    };
    sqlite3_stmt* nominations = prepare("SELECT rowid, * FROM HDATA04D WHERE SUBGRPNUM = ? ORDER BY SUBGRPNUM, rowid");
    sqlite3_stmt* highest = prepare("SELECT rowid, * FROM ADREP02A ORDER BY OESNUMB DESC LIMIT 1");
    sqlite3_stmt* ewe = prepare("SELECT rowid, * FROM ADATA01A WHERE ANIMNUMB = ? LIMIT 1");
    // Date, time and then rowid settle which mating is the latest. After a reset no ewe has one
    // yet and each is nominated once, so here the lookup finds no row.
    sqlite3_stmt* latest = prepare("SELECT rowid, * FROM ADREP02A WHERE ANIMNUMB = ? AND LACTNUMB = ? "
                                   "ORDER BY MATDATE DESC, MATTIME DESC, rowid DESC LIMIT 1");
    sqlite3_stmt* insert = prepare(sql);
    sqlite3_stmt* nominate = prepare("UPDATE HDATA04D SET OESNUMB = ? WHERE rowid = ?");
    sqlite3_stmt* posted = prepare("UPDATE HDATA04B SET MATPOST = 1 WHERE SUBGRPNUM = ?");
    // Parameter numbers follow the order of the column names, counted from 1, so the first name
    // binds parameter 1. Every parameter is bound on each call, as sqlite3_reset keeps old
    // bindings.
    const auto bindMating = [&](std::int64_t number, std::int64_t animal) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const std::string& name = columns[c];
            const int at = static_cast<int>(c + 1);
            if (name == "OESNUMB") sqlite3_bind_int64(insert, at, number);
            else if (name == "ANIMNUMB") sqlite3_bind_int64(insert, at, animal);
            else if (name == "LACTNUMB") sqlite3_bind_int(insert, at, 2);
            else if (name == "OESDATE") sqlite3_bind_int(insert, at, Date::fromYmd(2024, 3, 30).count());
            else if (name == "MATDATE") sqlite3_bind_int(insert, at, Date::fromYmd(2024, 3, 31).count());
            else if (name == "OESDIM") bench::bindText(insert, at, "211");
            else if (name == "OESUSERNAME" || name == "MATUSERNAME" || name == "PDUSERNAME" || name == "BATNUMB")
                bench::bindText(insert, at, "BENCH");
            else sqlite3_bind_int(insert, at, 1);
        }
    };
    SyncWatch& watch = f.watch;
    int syncs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.reset(bench::Through(plain));
        state.ResumeTiming();
        watch.reset();
        for (int s = 1; s <= kSubGroups; ++s) {
            bench::PlainTransaction tx(plain);
            // Stands when the mating table is empty. With 100 ewes, the first sub-group takes 1 to
            // 100; the second reads 100 as the highest and starts at 101.
            std::int64_t number = 1;
            if (sqlite3_step(highest) == SQLITE_ROW) {
                matingRow.read(highest);
                // Index 1 is the first table column after the rowid, so this relies on OESNUMB
                // leading ADREP02A.
                number = sqlite3_column_int64(highest, 1) + 1;
            }
            // The statement was stepped just once and still stands on its row. Without the reset,
            // the next sub-group's step would report the end and numbering would restart at 1.
            sqlite3_reset(highest);
            // Collected in full first, so the nominations are not updated while a query is still
            // walking them.
            std::vector<std::pair<std::int64_t, std::int64_t>> ewes;   // rowid, animal
            sqlite3_bind_int(nominations, 1, s);
            while (sqlite3_step(nominations) == SQLITE_ROW) {
                nominationRow.read(nominations);
                ewes.emplace_back(sqlite3_column_int64(nominations, 0), nominationRow.integer(2));
            }
            sqlite3_reset(nominations);
            for (const auto& [rowid, animal] : ewes) {
                sqlite3_bind_int64(ewe, 1, animal);
                if (sqlite3_step(ewe) == SQLITE_ROW) eweRow.read(ewe);
                // A statement must be reset before it can be bound again; binding one in mid-step
                // fails with SQLITE_MISUSE.
                sqlite3_reset(ewe);
                sqlite3_bind_int64(latest, 1, animal);
                sqlite3_bind_int(latest, 2, 2);
                if (sqlite3_step(latest) == SQLITE_ROW) matingRow.read(latest);
                sqlite3_reset(latest);
                bindMating(number, animal);
                sqlite3_step(insert);
                sqlite3_reset(insert);
                sqlite3_bind_int64(nominate, 1, number);
                sqlite3_bind_int64(nominate, 2, rowid);
                sqlite3_step(nominate);
                sqlite3_reset(nominate);
                ++number;
            }
            // Marked within the same transaction as the matings, so both are committed together.
            sqlite3_bind_int(posted, 1, s);
            sqlite3_step(posted);
            sqlite3_reset(posted);
            tx.commit();
        }
        state.PauseTiming();
        syncs = watch.syncs();
        state.ResumeTiming();
    }
    // Prepared once and reused across all sub-groups, so preparation stays outside the timed loop.
    for (sqlite3_stmt* st : {nominations, highest, ewe, latest, insert, nominate, posted}) sqlite3_finalize(st);
    state.counters["syncs/commit"] = static_cast<double>(syncs) / kSubGroups;
    state.SetItemsProcessed(state.iterations() * kEwes);
}
BENCHMARK(BM_PostGroupMatingsPlain)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

// The last argument is the part the two benchmark names share before Engine and Plain, so renaming
// either benchmark means checking it too.
int main(int argc, char** argv)
{
    return vlk::bench::runAgainstPlain(argc, argv, "posting / the same reads and writes by hand",
                                       "PostGroupMatings");
}
