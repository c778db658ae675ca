// Posting a growth batch of 2,000 weighed animals (or as many as
// VLK_BENCH_ANIMALS says) against the same reads and writes by hand with
// plain SQLite in the same transaction.
//
// Every animal has one earlier weighing. The batch, mass alone ticked: every
// row of the work table in the list's order, the animal and its weighings
// read, the gains since the last weighing and since birth worked out, the
// weighing added and the row marked posted, in one write scope. The twin
// makes the same reads (of the work rows the animal, the state and the
// weight it posts; of the shared tables the columns its job uses; the
// gender code and the flock/breed's birth masses once a batch) and writes.
// The ratio is printed after the table.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "batch/growth/growthbatch.h"
#include "benchdataset.h"
#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/WRKTAB02.h"
#include "plaincolumns.h"
#include "plainconnection.h"
#include "ratioreporter.h"

namespace {

using namespace vlk;
using namespace vlk::dict;

const std::uint32_t kAnimals = bench::animalsAsked(2000);
const Date kBorn = Date::fromYmd(2025, 9, 1);
const Date kEarlier = Date::fromYmd(2026, 1, 15);
const Date kWeighDay = Date::fromYmd(2026, 3, 20);

struct Flock : bench::BenchDataSet<QuietUserPort> {
    std::string work;
    batch::GrowthCapture capture;
    Flock() : BenchDataSet("batchgrowth")
    {
        DataContext& c = *ctx;
        const std::uint16_t inFlock = common::GetIntSystemCodeData(c, "CANC", "000", "001");
        const std::uint16_t male = common::GetIntSystemCodeData(c, "GENC", "000", "002");
        {
            WriteScope bulk(c);
            bench::addFlockAndBreed(c, [](auto& breed) { breed.AVGBMASSMALES = Decimal::fromUnits(45, 1); });
            auto animals = c.access<ADATA01A>();
            auto weighings = c.access<ADGRW01A>();
            for (std::uint32_t n = 1; n <= kAnimals; ++n) {
                animals->clear();
                bench::fillAnimal(animals.rec(), n, "W" + std::to_string(n), male, inFlock);
                animals.rec().BRTDATE = kBorn;
                animals->tryInsert();
                weighings->clear();
                weighings.rec().ANIMNUMB = n;
                weighings.rec().MEASDATE = kEarlier;
                weighings.rec().WEIGHT = Decimal::fromUnits(250, 1);
                weighings->tryInsert();
            }
            bulk.commit();
        }
        WriteScope rows(c, Writes::WorkOnly);
        auto w = c.access<WRKTAB02>();
        for (std::uint32_t n = 1; n <= kAnimals; ++n) {
            w->clear();
            w.rec().INTNUMB = w.rec().ANIMNUMB = n;
            w.rec().IDENNUMB = w.rec().STRSORT = "W" + std::to_string(n);
            w.rec().FLKNUMB = 1;
            w.rec().WEIGHT = Decimal::fromUnits(300 + n % 50, 1);
            w->tryInsert();
        }
        rows.commit();
        bench::indexWorkRows(c, {WRK2::STRSORTK});
        work = db->tableSql(WRKTAB02_decl, ctx->workInstanceFor(WRKTAB02_decl)).qualifiedName();
        capture.measDate = kWeighDay;
        batch::setKind(capture, batch::GrowthKind::Mass, true);
        capture.operators[static_cast<std::size_t>(batch::GrowthKind::Mass)].number = 1;
    }
    // The batch as it stood: nothing weighed that day, every row pending.
    void reset(const bench::Through& side) const
    {
        side.exec("BEGIN; DELETE FROM ADGRW01A WHERE MEASDATE = " + std::to_string(kWeighDay.count()) +
                  "; UPDATE " + work + " SET POSTED = 0, Rejections = ''; COMMIT");
    }
};

Flock& flock() { return bench::shared<Flock>(); }

void BM_PostGrowthEngine(benchmark::State& state)
{
    Flock& f = flock();
    bench::runPostings(state, kAnimals, [&] { return batch::postGrowth(*f.ctx, f.capture, "BENCH"); },
                       [&] { f.reset(bench::Through(*f.db)); });
}
BENCHMARK(BM_PostGrowthEngine)->Unit(benchmark::kMillisecond)->Iterations(1);

// By hand: the rows walked in the list's order, their animal, state and
// weight read; for each pending row the columns of its animal the mass and
// its gains use and the dates, weights and gains of the animal's weighings
// newest first read, the row's weight inserted (bound by position, the
// columns it leaves alone bound once) and the row marked posted; the gender
// code and the flock/breed's birth masses read once; one transaction.
void BM_PostGrowthPlain(benchmark::State& state)
{
    Flock& f = flock();
    sqlite3* plain = f.twin();
    const bench::UsedColumns used{{"ANIMNUMB", "POSTED", "WEIGHT", "Rejections"}};
    const bench::UsedColumns animalUsed{{"ANIMNUMB", "BRTDATE", "LACTNUMB", "HRDNUMB", "BRDCODE", "GENDER"}};
    const bench::UsedColumns weighingUsed{{"MEASDATE", "WEIGHT", "ADG"}};
    const bench::UsedColumns paramsUsed{{"AVGBMASSMALES", "AVGBMASSFEMALES"}};
    const bench::UsedColumns codeUsed{{"SYSCODE"}};
    bench::TypedRow workRow(used.kinds(*f.db, WRKTAB02_decl));
    bench::TypedRow animalRow(animalUsed.kinds(*f.db, ADATA01A_decl));
    bench::TypedRow weighingRow(weighingUsed.kinds(*f.db, ADGRW01A_decl));
    bench::TypedRow onceRow(paramsUsed.kinds(*f.db, HDATA01B_decl));
    bench::TypedRow codeRow(codeUsed.kinds(*f.db, GDSCDE99_decl));
    const std::size_t gender = animalUsed.at("GENDER");
    const std::size_t lactation = animalUsed.at("LACTNUMB");
    const auto prepare = [&](const std::string& text) { return bench::preparePlain(state, plain, text); };
    sqlite3_stmt* rows = prepare(used.select(f.work, "ORDER BY STRSORT, rowid"));
    sqlite3_stmt* animal = prepare(animalUsed.select("ADATA01A", "WHERE ANIMNUMB = ? LIMIT 1"));
    sqlite3_stmt* weighings = prepare(weighingUsed.select("ADGRW01A", "WHERE ANIMNUMB = ? ORDER BY MEASDATE DESC, rowid"));
    sqlite3_stmt* params = prepare(paramsUsed.select(f.db->tableSql(HDATA01B_decl).qualifiedName(),
                                                     "WHERE HRDNUMB = 1 AND BRDCODE = 'DOP' LIMIT 1"));
    sqlite3_stmt* code = prepare(codeUsed.select(f.db->tableSql(GDSCDE99_decl).qualifiedName(), "WHERE SCNUMBER = ? LIMIT 1"));
    bench::PlainInsert insert(plain, *f.db, ADGRW01A_decl);
    sqlite3_stmt* add = insert.statement();
    const int animalAt = insert.at("ANIMNUMB");
    const int weightAt = insert.at("WEIGHT");
    // A reweigh, whatever the animal's lactations.
    sqlite3_bind_int(add, insert.at("WGHTYPE"), 0);
    sqlite3_bind_int(add, insert.at("MEASDATE"), kWeighDay.count());
    bench::bindText(add, insert.at("USERNAME"), "BENCH");
    for (const char* computed : {"ADG", "ADA", "HOPRNUMB", "USERDATE", "USERTIME"})
        sqlite3_bind_int(add, insert.at(computed), 1);
    sqlite3_stmt* mark = prepare("UPDATE " + f.work + " SET POSTED = 1, Rejections = '' WHERE rowid = ?");
    struct Pending {
        std::int64_t rowid, animal, weight;
    };
    std::vector<Pending> pending;
    std::uint32_t posted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.reset(bench::Through(plain));
        state.ResumeTiming();
        bench::PlainTransaction tx(plain);
        pending.clear();
        while (sqlite3_step(rows) == SQLITE_ROW) {
            workRow.read(rows);
            if (workRow.integer(used.at("POSTED")) != 0) continue;
            pending.push_back({workRow.integer(0), workRow.integer(used.at("ANIMNUMB")),
                               workRow.integer(used.at("WEIGHT"))});
        }
        sqlite3_reset(rows);
        bench::readFirst(params, onceRow);
        bool codeRead = false;
        for (const Pending& p : pending) {
            sqlite3_bind_int64(animal, 1, p.animal);
            if (sqlite3_step(animal) == SQLITE_ROW) {
                animalRow.read(animal);
                benchmark::DoNotOptimize(animalRow.integer(lactation));
                if (!codeRead) {
                    sqlite3_bind_int64(code, 1, animalRow.integer(gender));
                    bench::readFirst(code, codeRow);
                    codeRead = true;
                }
            }
            sqlite3_reset(animal);
            sqlite3_bind_int64(weighings, 1, p.animal);
            while (sqlite3_step(weighings) == SQLITE_ROW) weighingRow.read(weighings);
            sqlite3_reset(weighings);
            sqlite3_bind_int64(add, animalAt, p.animal);
            sqlite3_bind_int64(add, weightAt, p.weight);
            bench::stepWrite(add);
            sqlite3_bind_int64(mark, 1, p.rowid);
            bench::stepWrite(mark);
        }
        tx.commit();
        posted = static_cast<std::uint32_t>(pending.size());
    }
    for (sqlite3_stmt* st : {rows, animal, weighings, params, code, mark}) sqlite3_finalize(st);
    state.counters["posted"] = posted;
    state.SetItemsProcessed(state.iterations() * kAnimals);
}
BENCHMARK(BM_PostGrowthPlain)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return vlk::bench::runAgainstPlain(argc, argv, "posting / the same reads and writes by hand", "PostGrowth");
}
