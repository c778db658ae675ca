// Posting a veterinary batch of 2,000 marked animals, one health activity
// with two treatments each, against inserting the same rows by hand with
// plain SQLite in one transaction.
//
// The batch: every marked row of the work table read, the animal read, its
// records of the activity that day and the items' applications looked for,
// the activity and both treatments numbered and added, both items' stock
// lowered and the row marked posted, in one write scope. The twin reads the
// marked rows, each animal, its records of the activity and the items' stock
// in the columns the posting uses, and writes the same rows through prepared
// statements bound by position. The ratio is printed after the table; the goal is at most 3.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "batch/records/vetbatch.h"
#include "benchdataset.h"
#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01B.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/WRKTAB02.h"
#include "runtime/accesscontrol.h"
#include "plaincolumns.h"
#include "plainconnection.h"
#include "ratioreporter.h"

namespace {

using namespace vlk;
using namespace vlk::dict;

const std::uint32_t kAnimals = bench::animalsAsked(2000);
constexpr std::uint32_t kActivity = 1;
const Date kOn = Date::fromYmd(2024, 3, 1);
// Each item's stock before a posting: a posting takes a dose of 2 of each
// item for every animal, and leaves 100,000 units however many there are.
const Decimal kStock = Decimal::fromInt(100000 + 2 * static_cast<std::int64_t>(kAnimals)).rounded(1);

struct Flock : bench::BenchDataSet<QuietUserPort> {
    std::unique_ptr<AccessControl> access;
    Flock() : BenchDataSet("batchvet")
    {
        access = bench::ownerLoggedIn(*db);
        DataContext& c = *ctx;
        const std::uint16_t inFlock = common::GetIntSystemCodeData(c, "CANC", "000", "001");
        const std::uint16_t male = common::GetIntSystemCodeData(c, "GENC", "000", "002");
        {
            WriteScope bulk(c);
            auto act = c.access<GUSER02A>();
            act->clear();
            act.rec().AHNUMBER = kActivity;
            act.rec().AHACODE = common::GetIntSystemCodeData(c, "AHAC", "000", "INO");
            act.rec().ACTCODE = "VAC";
            act.rec().TREATGROUP = common::GetIntSystemCodeData(c, "TRGC", "000", "000");
            act.rec().REPUNITS = "N";
            act->tryInsert();
            auto items = c.access<GUSER02B>();
            for (std::uint32_t n : {1U, 2U}) {
                items->clear();
                items.rec().DPENNUMB = n;
                items.rec().DPENCODE = "ITEM" + std::to_string(n);
                items.rec().DOSAGE = Decimal::fromInt(2).rounded(1);
                items.rec().DPENUNITS = kStock;
                items.rec().REPUNITS = "N";
                items->tryInsert();
            }
            auto animals = c.access<ADATA01A>();
            for (std::uint32_t n = 1; n <= kAnimals; ++n) {
                animals->clear();
                bench::fillAnimal(animals.rec(), n, "V" + std::to_string(n), male, inFlock);
                animals->tryInsert();
            }
            bulk.commit();
        }
        bench::addSelectedWorkRows(c, kAnimals, "V");
        work = db->tableSql(WRKTAB02_decl, ctx->workInstanceFor(WRKTAB02_decl)).qualifiedName();
        items = db->tableSql(GUSER02B_decl).qualifiedName();
        // The stock as the table keeps it (a count of the field's units), for
        // the resets.
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(bench::Through(*db).connection(), ("SELECT DPENUNITS FROM " + items + " WHERE DPENNUMB = 1").c_str(),
                           -1, &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW) storedStock = std::to_string(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
    }
    batch::VetHeader header()
    {
        batch::VetHeader h;
        h.activityDate = kOn;
        batch::takeActivity(h, *batch::readActivity(*ctx, kActivity));
        batch::tickAddTreatment(*ctx, h, true);
        h.treatmentDate = kOn;
        h.treatmentTime = Time::fromHms(9, 0);
        batch::replaceTreatmentLines(*ctx, h, {1, 2});
        return h;
    }
    // The batch as it stood: nothing recorded, both items' stock as it was,
    // every row marked.
    void reset(const bench::Through& side) const
    {
        side.exec("BEGIN; DELETE FROM ADMED01B; DELETE FROM ADMED01A; UPDATE " + items + " SET DPENUNITS = " +
                  storedStock + " WHERE DPENNUMB IN (1, 2); UPDATE " + work + " SET SELECTED = 1; COMMIT");
    }
    std::string work;
    std::string items;
    std::string storedStock = "0";
};

Flock& flock() { return bench::shared<Flock>(); }

void BM_PostVetEngine(benchmark::State& state)
{
    Flock& f = flock();
    std::uint32_t posted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.reset(bench::Through(*f.db));
        batch::VetHeader h = f.header();
        state.ResumeTiming();
        posted = batch::postVeterinary(*f.ctx, *f.access, h, "BENCH").posted;
    }
    state.counters["posted"] = posted;
    state.SetItemsProcessed(state.iterations() * kAnimals);
}
BENCHMARK(BM_PostVetEngine)->Unit(benchmark::kMillisecond)->Iterations(1);

// By hand: the marked rows walked, their animal, mark, state and reasons
// read, and for each animal the number and lactation of its master record
// and the dates and numbers of its records of the activity read, the
// activity and two treatments inserted (bound by position, the columns they
// leave alone bound once) and numbered on from the highest number read once,
// both items' stock read and written lowered and the row marked posted; one
// transaction.
void BM_PostVetPlain(benchmark::State& state)
{
    Flock& f = flock();
    sqlite3* plain = f.twin();
    const bench::UsedColumns used{{"ANIMNUMB", "SELECTED", "POSTED", "Rejections"}};
    const bench::UsedColumns animalUsed{{"ANIMNUMB", "LACTNUMB"}};
    const bench::UsedColumns activityUsed{{"AILDATE", "AILNUMB"}};
    const bench::UsedColumns itemUsed{{"DPENUNITS"}};
    bench::TypedRow workRow(used.kinds(*f.db, WRKTAB02_decl));
    bench::TypedRow animalRow(animalUsed.kinds(*f.db, ADATA01A_decl));
    bench::TypedRow activityRow(activityUsed.kinds(*f.db, ADMED01A_decl));
    bench::TypedRow itemRow(itemUsed.kinds(*f.db, GUSER02B_decl));
    const std::size_t animalColumn = used.at("ANIMNUMB");
    const std::size_t lactationColumn = animalUsed.at("LACTNUMB");
    const auto prepare = [&](const std::string& text) { return bench::preparePlain(state, plain, text); };
    const std::string& work = f.work;
    const std::string items = f.db->tableSql(GUSER02B_decl).qualifiedName();
    sqlite3_stmt* marked = prepare(used.select(work, "WHERE SELECTED = 1 ORDER BY SELECTED, rowid"));
    sqlite3_stmt* animal = prepare(animalUsed.select("ADATA01A", "WHERE ANIMNUMB = ? LIMIT 1"));
    sqlite3_stmt* activities =
        prepare(activityUsed.select("ADMED01A", "WHERE ANIMNUMB = ? AND AHNUMBER = ? ORDER BY AILDATE DESC, rowid"));
    sqlite3_stmt* item = prepare(itemUsed.select(items, "WHERE DPENNUMB = ? LIMIT 1"));
    sqlite3_stmt* highestAil = prepare("SELECT AILNUMB FROM ADMED01A ORDER BY AILNUMB DESC LIMIT 1");
    sqlite3_stmt* highestTrt = prepare("SELECT TRTNUMB FROM ADMED01B ORDER BY TRTNUMB DESC LIMIT 1");
    sqlite3_stmt* stock = prepare("UPDATE " + items + " SET DPENUNITS = ? WHERE rowid = ?");
    sqlite3_stmt* mark = prepare("UPDATE " + work + " SET POSTED = 1, SELECTED = 0 WHERE rowid = ?");
    bench::PlainInsert ailment(plain, *f.db, ADMED01A_decl);
    bench::PlainInsert treatment(plain, *f.db, ADMED01B_decl);
    sqlite3_stmt* addAil = ailment.statement();
    sqlite3_stmt* addTrt = treatment.statement();
    const int ailAt = ailment.at("AILNUMB");
    const int ailAnimalAt = ailment.at("ANIMNUMB");
    const int ailLactationAt = ailment.at("LACTNUMB");
    sqlite3_bind_int(addAil, ailment.at("AILDATE"), kOn.count());
    sqlite3_bind_int64(addAil, ailment.at("AHNUMBER"), kActivity);
    bench::bindText(addAil, ailment.at("FUPTYPE"), "N");
    bench::bindText(addAil, ailment.at("USERNAME"), "BENCH");
    for (const char* computed : {"USERDATE", "USERTIME"}) sqlite3_bind_int(addAil, ailment.at(computed), 1);
    const int trtAt = treatment.at("TRTNUMB");
    const int trtAilAt = treatment.at("AILNUMB");
    const int trtItemAt = treatment.at("DPENNUMB");
    bench::bindText(addTrt, treatment.at("USERNAME"), "BENCH");
    for (const char* computed : {"TREATDATE", "TREATTIME", "DOSAGE", "USERDATE", "USERTIME"})
        sqlite3_bind_int(addTrt, treatment.at(computed), 1);
    const auto highest = [](sqlite3_stmt* st) {
        std::int64_t n = 1;
        if (sqlite3_step(st) == SQLITE_ROW) n = sqlite3_column_int64(st, 0) + 1;
        sqlite3_reset(st);
        return n;
    };
    std::uint32_t posted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.reset(bench::Through(plain));
        state.ResumeTiming();
        bench::PlainTransaction tx(plain);
        // The highest numbers read once, as the posting does, and counted on.
        std::int64_t nextAil = 0;
        std::int64_t nextTrt = 0;
        std::vector<std::pair<std::int64_t, std::int64_t>> rows;  // rowid, animal
        while (sqlite3_step(marked) == SQLITE_ROW) {
            workRow.read(marked);
            rows.emplace_back(workRow.integer(0), workRow.integer(animalColumn));
        }
        sqlite3_reset(marked);
        for (const auto& [rowid, number] : rows) {
            std::int64_t lactation = 0;
            sqlite3_bind_int64(animal, 1, number);
            if (sqlite3_step(animal) == SQLITE_ROW) {
                animalRow.read(animal);
                lactation = animalRow.integer(lactationColumn);
            }
            sqlite3_reset(animal);
            sqlite3_bind_int64(activities, 1, number);
            sqlite3_bind_int64(activities, 2, kActivity);
            while (sqlite3_step(activities) == SQLITE_ROW) activityRow.read(activities);
            sqlite3_reset(activities);
            if (nextAil == 0) nextAil = highest(highestAil);
            const std::int64_t ail = nextAil++;
            sqlite3_bind_int64(addAil, ailAt, ail);
            sqlite3_bind_int64(addAil, ailAnimalAt, number);
            sqlite3_bind_int64(addAil, ailLactationAt, lactation);
            bench::stepWrite(addAil);
            for (std::int64_t line : {1, 2}) {
                if (nextTrt == 0) nextTrt = highest(highestTrt);
                sqlite3_bind_int64(addTrt, trtAt, nextTrt++);
                sqlite3_bind_int64(addTrt, trtAilAt, ail);
                sqlite3_bind_int64(addTrt, trtItemAt, line);
                bench::stepWrite(addTrt);
                sqlite3_bind_int64(item, 1, line);
                if (sqlite3_step(item) == SQLITE_ROW) {
                    itemRow.read(item);
                    sqlite3_bind_int64(stock, 1, itemRow.integer(1) - 20);
                    sqlite3_bind_int64(stock, 2, itemRow.integer(0));
                }
                sqlite3_reset(item);
                bench::stepWrite(stock);
            }
            sqlite3_bind_int64(mark, 1, rowid);
            bench::stepWrite(mark);
        }
        tx.commit();
        posted = static_cast<std::uint32_t>(rows.size());
    }
    for (sqlite3_stmt* st : {marked, animal, activities, item, highestAil, highestTrt, stock, mark}) sqlite3_finalize(st);
    state.counters["posted"] = posted;
    state.SetItemsProcessed(state.iterations() * kAnimals);
}
BENCHMARK(BM_PostVetPlain)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return vlk::bench::runAgainstPlain(argc, argv, "posting / the same rows by hand", "PostVet");
}
