// Posting the stick reader's condition scores of 2,000 animals (or as many as
// VLK_BENCH_ANIMALS says) against the same reads and writes by hand with
// plain SQLite in the same transaction.
//
// Every animal is in flock 1 with one earlier score. The posting: in one
// write scope the rows selected for condition walked, for each the animal and
// its flock/breed parameters read, its latest score looked at, the new score
// added and the row marked posted. The twin makes the same reads (of every
// table the columns the posting uses, the parameters once a flock) and
// writes (texts bound as copies, by position). The ratio is printed after the
// table.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "benchdataset.h"
#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADGRW03A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/WRKTAB02.h"
#include "plaincolumns.h"
#include "plainconnection.h"
#include "ratioreporter.h"
#include "readerfiles/stickreaderposting.h"

namespace {

using namespace vlk;
using namespace vlk::dict;

const std::uint32_t kAnimals = bench::animalsAsked(2000);
const Date kScored = Date::fromYmd(2026, 3, 20);

struct Flock : bench::BenchDataSet<QuietUserPort> {
    std::string work;
    Flock() : BenchDataSet("stickreader")
    {
        DataContext& c = *ctx;
        const std::uint16_t inFlock = common::GetIntSystemCodeData(c, "CANC", "000", "001");
        const std::uint16_t female = common::GetIntSystemCodeData(c, "GENC", "000", "001");
        {
            WriteScope bulk(c);
            bench::addFlockAndBreed(c);
            auto animals = c.access<ADATA01A>();
            auto scores = c.access<ADGRW03A>();
            for (std::uint32_t n = 1; n <= kAnimals; ++n) {
                animals->clear();
                bench::fillAnimal(animals.rec(), n, "R" + std::to_string(n), female, inFlock);
                animals->tryInsert();
                scores->clear();
                scores.rec().ANIMNUMB = n;
                scores.rec().EVALDATE = Date::fromYmd(2025, 9, 1);
                scores.rec().CONDSCORE = Decimal::fromUnits(30, 1);
                scores->tryInsert();
            }
            bulk.commit();
        }
        {
            WriteScope rowsScope(c, Writes::WorkOnly);
            auto rows = c.access<WRKTAB02>();
            for (std::uint32_t n = 1; n <= kAnimals; ++n) {
                rows->clear();
                rows.rec().INTNUMB = rows.rec().ANIMNUMB = n;
                rows.rec().IDENNUMB = rows.rec().STRSORT = "R" + std::to_string(n);
                rows.rec().EVALDATE = kScored;
                rows.rec().CONDSCORE = Decimal::fromUnits(20 + n % 30, 1);
                rows.rec().BCS_SELECT = 1;
                rows->tryInsert();
            }
            rowsScope.commit();
        }
        work = db->tableSql(WRKTAB02_decl, ctx->workInstanceFor(WRKTAB02_decl)).qualifiedName();
    }
    // The day's scores as they stood: none posted, every row selected.
    void reset(const bench::Through& side) const
    {
        side.exec("BEGIN; DELETE FROM ADGRW03A WHERE EVALDATE = " + std::to_string(kScored.count()) + "; UPDATE " +
                  work + " SET BCS_SELECT = 1, BCS_POSTED = 0, BCSWARNERR = 0; COMMIT");
    }
};

Flock& flock() { return bench::shared<Flock>(); }

void BM_StickConditionEngine(benchmark::State& state)
{
    Flock& f = flock();
    readerfiles::ReaderOperators ops;
    ops.conditionScorer = 1;
    const readerfiles::PostingStamp stamp{"BENCH", kScored, Time::fromHms(9, 0)};
    std::uint32_t posted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.reset(bench::Through(*f.db));
        state.ResumeTiming();
        posted = readerfiles::postReaderCategory(*f.ctx, readerfiles::ReaderCategory::Condition, ops, stamp).posted;
    }
    state.counters["posted"] = posted;
    state.SetItemsProcessed(state.iterations() * kAnimals);
}
BENCHMARK(BM_StickConditionEngine)->Unit(benchmark::kMillisecond)->Iterations(1);

// By hand: in one transaction the rows selected for condition walked, what
// the posting uses of them read, and for each pending row its animal, the
// flock/breed parameters (once) and the latest score read in the columns
// the score uses, the row's score inserted bound by position and the row's
// flags updated.
void BM_StickConditionPlain(benchmark::State& state)
{
    Flock& f = flock();
    sqlite3* plain = f.twin();
    const bench::UsedColumns used{{"ANIMNUMB", "CONDSCORE", "EVALDATE", "BCS_SELECT", "BCS_POSTED", "BCSWARNERR",
                                   "Rejections"}};
    bench::TypedRow workRow(used.kinds(*f.db, WRKTAB02_decl));
    // Of the shared tables, what the condition score uses: the animal's birth
    // date, flock and breed, and the latest score's date.
    const bench::UsedColumns animalUsed{{"ANIMNUMB", "BRTDATE", "HRDNUMB", "BRDCODE"}};
    const bench::UsedColumns scoreUsed{{"EVALDATE"}};
    bench::TypedRow animalRow(animalUsed.kinds(*f.db, ADATA01A_decl));
    bench::TypedRow paramsRow({ColumnKind::Integer});
    bench::TypedRow scoreRow(scoreUsed.kinds(*f.db, ADGRW03A_decl));
    const auto prepare = [&](const std::string& text) { return bench::preparePlain(state, plain, text); };
    sqlite3_stmt* selected = prepare(used.select(f.work, "WHERE BCS_SELECT = 1 ORDER BY BCS_SELECT, rowid"));
    sqlite3_stmt* animal = prepare(animalUsed.select("ADATA01A", "WHERE ANIMNUMB = ? LIMIT 1"));
    sqlite3_stmt* params = prepare("SELECT rowid FROM HDATA01B WHERE HRDNUMB = ? AND BRDCODE = ? LIMIT 1");
    sqlite3_stmt* latest = prepare(scoreUsed.select("ADGRW03A", "WHERE ANIMNUMB = ? ORDER BY EVALDATE DESC LIMIT 1"));
    sqlite3_stmt* mark = prepare("UPDATE " + f.work +
                                 " SET BCS_POSTED = 1, BCS_SELECT = 0, BCSWARNERR = 0, Rejections = ? WHERE rowid = ?");
    bench::PlainInsert scoreInsert(plain, *f.db, ADGRW03A_decl);
    sqlite3_stmt* insert = scoreInsert.statement();
    const int animalAt = scoreInsert.at("ANIMNUMB");
    const int dateAt = scoreInsert.at("EVALDATE");
    const int scoreAt = scoreInsert.at("CONDSCORE");
    sqlite3_bind_int(insert, scoreInsert.at("USERDATE"), kScored.count());
    bench::bindText(insert, scoreInsert.at("USERNAME"), "BENCH");
    for (const char* computed : {"HOPRNUMB", "USERTIME"}) sqlite3_bind_int(insert, scoreInsert.at(computed), 1);
    struct Scored {
        std::int64_t rowid, animal, score, date;
    };
    std::vector<Scored> rows;
    std::uint32_t posted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.reset(bench::Through(plain));
        state.ResumeTiming();
        bench::PlainTransaction tx(plain);
        rows.clear();
        while (sqlite3_step(selected) == SQLITE_ROW) {
            workRow.read(selected);
            if (workRow.integer(used.at("BCS_POSTED")) == 1) continue;
            rows.push_back({workRow.integer(0), workRow.integer(used.at("ANIMNUMB")),
                            workRow.integer(used.at("CONDSCORE")), workRow.integer(used.at("EVALDATE"))});
        }
        sqlite3_reset(selected);
        // The flock's parameters read once, as the posting does for each
        // flock and breed.
        sqlite3_bind_int(params, 1, 1);
        bench::bindText(params, 2, "DOP");
        if (sqlite3_step(params) == SQLITE_ROW) paramsRow.read(params);
        sqlite3_reset(params);
        for (const Scored& r : rows) {
            sqlite3_bind_int64(animal, 1, r.animal);
            if (sqlite3_step(animal) == SQLITE_ROW) animalRow.read(animal);
            sqlite3_reset(animal);
            sqlite3_bind_int64(latest, 1, r.animal);
            if (sqlite3_step(latest) == SQLITE_ROW) scoreRow.read(latest);
            sqlite3_reset(latest);
            sqlite3_bind_int64(insert, animalAt, r.animal);
            sqlite3_bind_int64(insert, dateAt, r.date);
            sqlite3_bind_int64(insert, scoreAt, r.score);
            bench::stepWrite(insert);
            bench::bindText(mark, 1, "");
            sqlite3_bind_int64(mark, 2, r.rowid);
            bench::stepWrite(mark);
        }
        tx.commit();
        posted = static_cast<std::uint32_t>(rows.size());
    }
    for (sqlite3_stmt* st : {selected, animal, params, latest, mark}) sqlite3_finalize(st);
    state.counters["posted"] = posted;
    state.SetItemsProcessed(state.iterations() * kAnimals);
}
BENCHMARK(BM_StickConditionPlain)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return vlk::bench::runAgainstPlain(argc, argv, "posting / the same reads and writes by hand", "StickCondition");
}
