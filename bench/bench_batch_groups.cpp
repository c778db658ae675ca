// Posting a production group batch of 2,000 marked animals (or as many as
// VLK_BENCH_ANIMALS says) against the same reads and writes by hand with
// plain SQLite in the same transaction.
//
// Every animal has one earlier move in its production group history. The
// batch: every marked row of the work table read, the animal and its latest
// move read, the animal given the new group and date, the move added to its
// history and the row marked posted with the group, in one write scope. The
// twin makes the same reads (of every table the columns the posting uses)
// and writes, its insert bound by position. The ratio is printed after the
// table.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "batch/groups/groupbatch.h"
#include "benchdataset.h"
#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01E.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "plaincolumns.h"
#include "plainconnection.h"
#include "ratioreporter.h"
#include "runtime/accesscontrol.h"

namespace {

using namespace vlk;
using namespace vlk::dict;

const std::uint32_t kAnimals = bench::animalsAsked(2000);
const Date kEarlier = Date::fromYmd(2023, 5, 1);
const Date kMove = Date::fromYmd(2024, 6, 1);
constexpr std::uint32_t kGroup = 2;

struct Flock : bench::BenchDataSet<QuietUserPort> {
    std::unique_ptr<AccessControl> access;
    std::string work;
    batch::GroupPosting posting;
    Flock() : BenchDataSet("batchgroups")
    {
        access = bench::ownerLoggedIn(*db);
        DataContext& c = *ctx;
        const std::uint16_t inFlock = common::GetIntSystemCodeData(c, "CANC", "000", "001");
        const std::uint16_t female = common::GetIntSystemCodeData(c, "GENC", "000", "001");
        {
            WriteScope bulk(c);
            bench::addFlockAndBreed(c);
            auto groups = c.access<HDATA06A>();
            for (std::uint32_t n : {1U, kGroup}) {
                groups->clear();
                groups.rec().GROUPNUMB = n;
                groups.rec().GROUPCODE = "PG" + std::to_string(n);
                groups.rec().GROUPDESC = "Group " + std::to_string(n);
                groups->tryInsert();
            }
            auto animals = c.access<ADATA01A>();
            auto history = c.access<ADATA01E>();
            for (std::uint32_t n = 1; n <= kAnimals; ++n) {
                animals->clear();
                bench::fillAnimal(animals.rec(), n, "G" + std::to_string(n), female, inFlock);
                animals.rec().PRODNUMB = 1;
                animals.rec().PGDATE = kEarlier;
                animals->tryInsert();
                history->clear();
                history.rec().ANIMNUMB = n;
                history.rec().PRODNUMB = 1;
                history.rec().PGDATE = kEarlier;
                history->tryInsert();
            }
            bulk.commit();
        }
        bench::addSelectedWorkRows(c, kAnimals, "G");
        work = db->tableSql(WRKTAB02_decl, ctx->workInstanceFor(WRKTAB02_decl)).qualifiedName();
        posting.value = *batch::findGroupCode(c, batch::GroupKind::Production, "PG2");
        posting.date = kMove;
    }
    // The batch as it stood: every animal in group 1, every row marked and pending.
    void reset(const bench::Through& side) const
    {
        const std::string date = std::to_string(kEarlier.count());
        side.exec("BEGIN; DELETE FROM ADATA01E WHERE PRODNUMB = " + std::to_string(kGroup) +
                  "; UPDATE ADATA01A SET PRODNUMB = 1, PGDATE = " + date + "; UPDATE " + work +
                  " SET SELECTED = 1, POSTED = 0, Rejections = '', PRODGROUP = '', PGDESC = '', PRODDATE = 0; "
                  "COMMIT");
    }
};

Flock& flock() { return bench::shared<Flock>(); }

void BM_PostGroupsEngine(benchmark::State& state)
{
    Flock& f = flock();
    const batch::GroupMember& member = batch::groupMember(batch::GroupKind::Production);
    bench::runPostings(state, kAnimals, [&] { return batch::postGroupChanges(*f.ctx, *f.access, member, f.posting); },
                       [&] { f.reset(bench::Through(*f.db)); });
}
BENCHMARK(BM_PostGroupsEngine)->Unit(benchmark::kMillisecond)->Iterations(1);

// By hand: the marked rows walked, what the posting uses of them read, and
// for each row its animal and the animal's latest move read, the animal's group and date written, the move
// inserted (bound by position) and the row marked posted with the group;
// one transaction.
void BM_PostGroupsPlain(benchmark::State& state)
{
    Flock& f = flock();
    sqlite3* plain = f.twin();
    const bench::UsedColumns used{{"ANIMNUMB", "SELECTED", "POSTED", "Rejections", "PRODGROUP", "PGDESC", "PRODDATE"}};
    bench::TypedRow workRow(used.kinds(*f.db, WRKTAB02_decl));
    // Of the shared tables, what the posting uses: the animal's birth date,
    // lactation and group, the latest move's date.
    const bench::UsedColumns animalUsed{{"ANIMNUMB", "LACTNUMB", "BRTDATE", "PRODNUMB", "PGDATE"}};
    const bench::UsedColumns moveUsed{{"PGDATE"}};
    bench::TypedRow animalRow(animalUsed.kinds(*f.db, ADATA01A_decl));
    bench::TypedRow moveRow(moveUsed.kinds(*f.db, ADATA01E_decl));
    const int animalColumn = static_cast<int>(used.at("ANIMNUMB"));
    const auto prepare = [&](const std::string& text) { return bench::preparePlain(state, plain, text); };
    sqlite3_stmt* marked = prepare(used.select(f.work, "WHERE SELECTED = 1 ORDER BY SELECTED, rowid"));
    sqlite3_stmt* animal = prepare(animalUsed.select("ADATA01A", "WHERE ANIMNUMB = ? LIMIT 1"));
    sqlite3_stmt* latest =
        prepare(moveUsed.select("ADATA01E", "WHERE ANIMNUMB = ? ORDER BY ANIMNUMB, PGDATE DESC, PGTIME DESC, rowid LIMIT 1"));
    sqlite3_stmt* move = prepare("UPDATE ADATA01A SET PRODNUMB = ?, PGDATE = ? WHERE rowid = ?");
    bench::PlainInsert historyInsert(plain, *f.db, ADATA01E_decl);
    sqlite3_stmt* history = historyInsert.statement();
    const int historyAnimalAt = historyInsert.at("ANIMNUMB");
    sqlite3_bind_int64(history, historyInsert.at("PRODNUMB"), kGroup);
    sqlite3_bind_int(history, historyInsert.at("PGDATE"), kMove.count());
    sqlite3_stmt* mark = prepare("UPDATE " + f.work + " SET POSTED = 1, SELECTED = 0, PRODGROUP = ?, PGDESC = ?, "
                                 "PRODDATE = ? WHERE rowid = ?");
    std::uint32_t posted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.reset(bench::Through(plain));
        state.ResumeTiming();
        bench::PlainTransaction tx(plain);
        const auto rows = bench::walkKeeping(marked, workRow, animalColumn);  // rowid, animal
        for (const auto& [rowid, number] : rows) {
            sqlite3_bind_int64(animal, 1, number);
            const std::int64_t animalRowid = bench::readFirst(animal, animalRow);
            sqlite3_bind_int64(latest, 1, number);
            bench::readFirst(latest, moveRow);
            sqlite3_bind_int64(move, 1, kGroup);
            sqlite3_bind_int(move, 2, kMove.count());
            sqlite3_bind_int64(move, 3, animalRowid);
            bench::stepWrite(move);
            sqlite3_bind_int64(history, historyAnimalAt, number);
            bench::stepWrite(history);
            bench::bindText(mark, 1, f.posting.value.code);
            bench::bindText(mark, 2, f.posting.value.description);
            sqlite3_bind_int(mark, 3, kMove.count());
            sqlite3_bind_int64(mark, 4, rowid);
            bench::stepWrite(mark);
        }
        tx.commit();
        posted = static_cast<std::uint32_t>(rows.size());
    }
    for (sqlite3_stmt* st : {marked, animal, latest, move, mark}) sqlite3_finalize(st);
    state.counters["posted"] = posted;
    state.SetItemsProcessed(state.iterations() * kAnimals);
}
BENCHMARK(BM_PostGroupsPlain)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return vlk::bench::runAgainstPlain(argc, argv, "posting / the same reads and writes by hand", "PostGroups");
}
