// Posting a tag batch of 2,000 marked animals (or as many as
// VLK_BENCH_ANIMALS says) against the same reads and writes by hand with
// plain SQLite in the same transaction.
//
// The batch: every marked row of the work table read, the animal read, the
// animals already carrying the row's new tag looked for, the tag written to
// the animal and the row marked posted, in one write scope. The twin makes the
// same reads (of every table the columns the posting uses) and writes. The
// ratio is printed after the table.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "batch/groups/tagbatch.h"
#include "benchdataset.h"
#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "plaincolumns.h"
#include "plainconnection.h"
#include "ratioreporter.h"
#include "runtime/accesscontrol.h"

namespace {

using namespace vlk;
using namespace vlk::dict;

const std::uint32_t kAnimals = bench::animalsAsked(2000);

std::string tagOf(std::uint32_t n) { return "98200" + std::to_string(1000000 + n); }

struct Flock : bench::BenchDataSet<QuietUserPort> {
    std::unique_ptr<AccessControl> access;
    std::string work;
    Flock() : BenchDataSet("batchtags")
    {
        access = bench::ownerLoggedIn(*db);
        DataContext& c = *ctx;
        const std::uint16_t inFlock = common::GetIntSystemCodeData(c, "CANC", "000", "001");
        const std::uint16_t female = common::GetIntSystemCodeData(c, "GENC", "000", "001");
        {
            WriteScope bulk(c);
            bench::addFlockAndBreed(c);
            auto animals = c.access<ADATA01A>();
            for (std::uint32_t n = 1; n <= kAnimals; ++n) {
                animals->clear();
                bench::fillAnimal(animals.rec(), n, "T" + std::to_string(n), female, inFlock);
                animals->tryInsert();
            }
            bulk.commit();
        }
        WriteScope rows(c, Writes::WorkOnly);
        auto w = c.access<WRKTAB02>();
        for (std::uint32_t n = 1; n <= kAnimals; ++n) {
            w->clear();
            w.rec().INTNUMB = w.rec().ANIMNUMB = n;
            w.rec().IDENNUMB = w.rec().STRSORT = "T" + std::to_string(n);
            w.rec().ELTNUMB = tagOf(n);
            w.rec().FLKNUMB = 1;
            w.rec().SELECTED = 1;
            w->tryInsert();
        }
        rows.commit();
        bench::indexWorkRows(c, {WRK2::SELECTEDK});
        work = db->tableSql(WRKTAB02_decl, ctx->workInstanceFor(WRKTAB02_decl)).qualifiedName();
    }
    // The batch as it stood: no animal tagged, every row marked and pending.
    void reset(const bench::Through& side) const
    {
        side.exec("BEGIN; UPDATE ADATA01A SET ELTNUMB = ''; UPDATE " + work +
                  " SET SELECTED = 1, POSTED = 0, Rejections = ''; COMMIT");
    }
};

Flock& flock() { return bench::shared<Flock>(); }

void BM_PostTagsEngine(benchmark::State& state)
{
    Flock& f = flock();
    bench::runPostings(state, kAnimals, [&] { return batch::postTagNumbers(*f.ctx, *f.access, "L"); },
                       [&] { f.reset(bench::Through(*f.db)); });
}
BENCHMARK(BM_PostTagsEngine)->Unit(benchmark::kMillisecond)->Iterations(1);

// By hand: the marked rows walked, what the posting uses of them read, and
// for each row its animal read, the animals carrying the new tag read, the tag written to the animal
// and the row marked posted; one transaction.
void BM_PostTagsPlain(benchmark::State& state)
{
    Flock& f = flock();
    sqlite3* plain = f.twin();
    const bench::UsedColumns used{{"ANIMNUMB", "ELTNUMB", "SELECTED", "POSTED", "Rejections"}};
    bench::TypedRow workRow(used.kinds(*f.db, WRKTAB02_decl));
    // Of the animals, what the posting uses: the animal's tag and identity,
    // and each carrier's number and identity.
    const bench::UsedColumns animalUsed{{"ANIMNUMB", "ELTNUMB", "IDENNUMB"}};
    const bench::UsedColumns carrierUsed{{"ANIMNUMB", "IDENNUMB"}};
    bench::TypedRow animalRow(animalUsed.kinds(*f.db, ADATA01A_decl));
    bench::TypedRow carrierRow(carrierUsed.kinds(*f.db, ADATA01A_decl));
    const auto prepare = [&](const std::string& text) { return bench::preparePlain(state, plain, text); };
    sqlite3_stmt* marked = prepare(used.select(f.work, "WHERE SELECTED = 1 ORDER BY SELECTED, rowid"));
    sqlite3_stmt* animal = prepare(animalUsed.select("ADATA01A", "WHERE ANIMNUMB = ? LIMIT 1"));
    sqlite3_stmt* carriers = prepare(carrierUsed.select("ADATA01A", "WHERE ELTNUMB = ? ORDER BY ELTNUMB, rowid"));
    sqlite3_stmt* tag = prepare("UPDATE ADATA01A SET ELTNUMB = ? WHERE rowid = ?");
    sqlite3_stmt* mark = prepare("UPDATE " + f.work + " SET POSTED = 1, SELECTED = 0 WHERE rowid = ?");
    std::uint32_t posted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.reset(bench::Through(plain));
        state.ResumeTiming();
        bench::PlainTransaction tx(plain);
        struct Row {
            std::int64_t rowid, animal;
            std::string tag;
        };
        std::vector<Row> rows;
        while (sqlite3_step(marked) == SQLITE_ROW) {
            workRow.read(marked);
            rows.push_back({workRow.integer(0), workRow.integer(used.at("ANIMNUMB")), workRow.text(used.at("ELTNUMB"))});
        }
        sqlite3_reset(marked);
        for (const Row& r : rows) {
            sqlite3_bind_int64(animal, 1, r.animal);
            const std::int64_t animalRowid = bench::readFirst(animal, animalRow);
            bench::bindText(carriers, 1, r.tag);
            while (sqlite3_step(carriers) == SQLITE_ROW) carrierRow.read(carriers);
            sqlite3_reset(carriers);
            bench::bindText(tag, 1, r.tag);
            sqlite3_bind_int64(tag, 2, animalRowid);
            bench::stepWrite(tag);
            sqlite3_bind_int64(mark, 1, r.rowid);
            bench::stepWrite(mark);
        }
        tx.commit();
        posted = static_cast<std::uint32_t>(rows.size());
    }
    for (sqlite3_stmt* st : {marked, animal, carriers, tag, mark}) sqlite3_finalize(st);
    state.counters["posted"] = posted;
    state.SetItemsProcessed(state.iterations() * kAnimals);
}
BENCHMARK(BM_PostTagsPlain)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return vlk::bench::runAgainstPlain(argc, argv, "posting / the same reads and writes by hand", "PostTags");
}
