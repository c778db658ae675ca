// Posting a mating batch and a PD mating batch of 2,000 selected ewes (or as
// many as VLK_BENCH_ANIMALS says) against the same reads and writes by hand
// with plain SQLite in one transaction.
//
// The mating batch: every selected row of the work table read, the ewe's
// master record, her flock/breed parameters and her latest heat read, her
// heat and mating added, her pregnancy cleared and her row marked posted, all
// in one write scope. The PD mating batch reads her latest diagnosis and
// counts her services of the lactation besides, and writes the diagnosis with
// the mating and the ewe pregnant. The twins do the same through prepared
// statements, reading every table in the columns the posting uses, their
// inserts bound by position. The ratios are printed after the table.
//
// Each side sets the batch back through its own connection before each of
// its runs, so that neither starts with a page cache the other's writes made
// stale: every ewe pregnant, no heats, every row selected and pending.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "batch/repro/matingbatch.h"
#include "batch/repro/pdmatingbatch.h"
#include "batch/frame/reprobatch.h"
#include "benchdataset.h"
#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/WRKTAB02.h"
#include "plaincolumns.h"
#include "plainconnection.h"
#include "ratioreporter.h"

namespace {

using namespace vlk;
using namespace vlk::dict;

const std::uint32_t kEwes = bench::animalsAsked(2000);
const Date kDiagnosis = Date::fromYmd(2024, 6, 2);

struct Flock : bench::BenchDataSet<QuietUserPort> {
    Flock() : BenchDataSet("batchmatings")
    {
        DataContext& c = *ctx;
        const std::uint16_t inFlock = common::GetIntSystemCodeData(c, "CANC", "000", "001");
        const std::uint16_t female = common::GetIntSystemCodeData(c, "GENC", "000", "001");
        {
            WriteScope bulk(c);
            bench::addFlockAndBreed(c, [](auto& breed) {
                breed.MINVWP = 40;
                breed.ABOGESTATION = 100;
            });
            auto animals = c.access<ADATA01A>();
            for (std::uint32_t n = 1; n <= kEwes; ++n) {
                animals->clear();
                auto& a = animals.rec();
                bench::fillAnimal(a, n, "B" + std::to_string(n), female, inFlock);
                a.LASTCALFDATE = Date::fromYmd(2023, 9, 1);
                a.LACTNUMB = 2;
                a.PREGSTATUS = 1;
                animals->tryInsert();
            }
            bulk.commit();
        }
        bench::addSelectedWorkRows(c, kEwes, "B");
    }
    batch::MatingParticulars particulars() const
    {
        batch::MatingParticulars p;
        p.matingDate = Date::fromYmd(2024, 3, 31);
        p.matingTime = Time::fromHms(8, 0);
        const auto heat = batch::proposeHeat(p.matingDate, p.matingTime);
        p.heatDate = heat.date;
        p.heatTime = heat.time;
        return p;
    }
    batch::PDMatingParticulars pdParticulars() const
    {
        batch::PDMatingParticulars p;
        batch::resetPDParticulars(*ctx, p);
        p.pdDate = kDiagnosis;
        p.daysInLamb = 30;
        p.inspector = 1;
        batch::deriveMating(p);
        return p;
    }
    // The batch as it stood: no matings, every ewe pregnant and every row
    // selected and pending.
    std::string reset() const
    {
        return "BEGIN; DELETE FROM ADREP02A; UPDATE ADATA01A SET PREGSTATUS = 1; UPDATE " + work() +
               " SET SELECTED = 1, POSTED = 0; COMMIT";
    }
    // Through the engine's own connection, which is told its tables were written.
    void resetForEngine() { bench::Through(*db).exec(reset()); }
    // Through the twin's.
    void resetForTwin(sqlite3* plain) const { bench::Through(plain).exec(reset()); }
    // The context's own copy of the work table, under the engine's name for it.
    std::string work() const { return db->tableSql(WRKTAB02_decl, ctx->workInstanceFor(WRKTAB02_decl)).qualifiedName(); }
};

Flock& flock() { return bench::shared<Flock>(); }

// An engine posting's runs, each after the batch is set back through the
// engine's connection; the last run's posted and refused rows are the
// benchmark's counters.
template <class Post>
void postThroughEngine(benchmark::State& state, Post post)
{
    Flock& f = flock();
    batch::PostingResult last;
    for (auto _ : state) {
        state.PauseTiming();
        f.resetForEngine();
        state.ResumeTiming();
        last = post(f);
    }
    state.counters["posted"] = last.posted;
    state.counters["refused"] = last.rejected;
    state.SetItemsProcessed(state.iterations() * kEwes);
}

void BM_PostMatingsEngine(benchmark::State& state)
{
    postThroughEngine(state, [](Flock& f) {
        batch::MatingParticulars p = f.particulars();
        std::vector<std::string> notices;
        return batch::postMatings(*f.ctx, p, "BENCH", notices);
    });
}
BENCHMARK(BM_PostMatingsEngine)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PostPDMatingsEngine(benchmark::State& state)
{
    postThroughEngine(state, [](Flock& f) {
        batch::PDMatingParticulars p = f.pdParticulars();
        std::vector<std::string> notices;
        return batch::postPDMatings(*f.ctx, p, "BENCH", notices);
    });
}
BENCHMARK(BM_PostPDMatingsEngine)->Unit(benchmark::kMillisecond)->Iterations(1);

// By hand: the selected rows walked, what the posting uses of them read, and
// for each ewe her master record and latest heat read with every column by
// its type, her heat and mating
// inserted with every column bound, her pregnancy cleared and her row marked
// posted; one transaction. As the posting does, the flock/breed parameters
// are read once for the flock and the highest heat number once for the
// batch, the heats added numbered on from it. With `pd` her latest
// diagnosis and her services of the lactation are read besides, and she is
// left pregnant.
void postByHand(benchmark::State& state, bool pd)
{
    Flock& f = flock();
    sqlite3* plain = f.twin();
    // What the posting reads and writes of her row.
    const bench::UsedColumns used{{"ANIMNUMB", "SELECTED", "POSTED", "PREGSTATUS", "MATDATE", "DAYSINLAMB",
                                   "PRJWEANDATE", "EXPLAMBDATE", "Rejections"}};
    bench::TypedRow workRow(used.kinds(*f.db, WRKTAB02_decl));
    std::uint32_t posted = 0;
    // Of the shared tables, what the posting uses: the ewe's flock, breed,
    // lactation, dates and pregnancy; the breed's gestation and breeding
    // limits; the newest heat's times and code; a diagnosis's date; the
    // services' dates and codes.
    const bench::UsedColumns eweUsed{{"ANIMNUMB", "BRDCODE", "BRTDATE", "HRDNUMB", "LACTNUMB", "LASTCALFDATE",
                                      "PREGSTATUS", "PROJDRYDATE", "EXPCALFDATE"}};
    const bench::UsedColumns paramsUsed{{"ABOGESTATION", "MINVWP", "PUBERTYFEM", "MINBREDAGE", "MINBREDWGHT",
                                         "AVGGESTATION"}};
    const bench::UsedColumns heatUsed{{"OESNUMB", "OESDATE", "OESTIME", "OESCODE", "MATDATE", "MATTIME"}};
    const bench::UsedColumns diagnosisUsed{{"PDDATE"}};
    const bench::UsedColumns serviceUsed{{"MATDATE", "IMPREGNATION"}};
    bench::TypedRow eweRow(eweUsed.kinds(*f.db, ADATA01A_decl));
    bench::TypedRow paramsRow(paramsUsed.kinds(*f.db, HDATA01B_decl));
    bench::TypedRow heatRow(heatUsed.kinds(*f.db, ADREP02A_decl));
    bench::TypedRow diagnosisRow(diagnosisUsed.kinds(*f.db, ADREP02A_decl));
    bench::TypedRow serviceRow(serviceUsed.kinds(*f.db, ADREP02A_decl));
    const std::size_t animalColumn = used.at("ANIMNUMB");
    const auto prepare = [&](const std::string& text) { return bench::preparePlain(state, plain, text); };
    const std::string work = f.work();
    sqlite3_stmt* selected = prepare(used.select(work, "WHERE SELECTED = 1 ORDER BY SELECTED, rowid"));
    sqlite3_stmt* ewe = prepare(eweUsed.select("ADATA01A", "WHERE ANIMNUMB = ? LIMIT 1"));
    sqlite3_stmt* params = prepare(paramsUsed.select("HDATA01B", "WHERE HRDNUMB = ? AND BRDCODE = ? LIMIT 1"));
    sqlite3_stmt* latest = prepare(heatUsed.select("ADREP02A", "WHERE ANIMNUMB = ? AND LACTNUMB = ? "
                                                               "ORDER BY OESDATE DESC, OESTIME DESC, rowid DESC LIMIT 1"));
    sqlite3_stmt* highest = prepare("SELECT rowid, OESNUMB FROM ADREP02A ORDER BY OESNUMB DESC LIMIT 1");
    bench::PlainInsert matingInsert(plain, *f.db, ADREP02A_decl);
    sqlite3_stmt* insert = matingInsert.statement();
    sqlite3_stmt* clear = prepare(pd ? "UPDATE ADATA01A SET PREGSTATUS = 1, EXPCALFDATE = ? WHERE rowid = ?"
                                     : "UPDATE ADATA01A SET PREGSTATUS = 0, PROJDRYDATE = 0, EXPCALFDATE = ? WHERE rowid = ?");
    sqlite3_stmt* mark = prepare("UPDATE " + work + " SET POSTED = 1, SELECTED = 0, PREGSTATUS = ?, MATDATE = ?, "
                                 "DAYSINLAMB = ? WHERE rowid = ?");
    sqlite3_stmt* diagnosis = prepare(diagnosisUsed.select("ADREP02A", "WHERE ANIMNUMB = ? AND LACTNUMB = ? "
                                                                       "ORDER BY PDDATE1 DESC, rowid LIMIT 1"));
    sqlite3_stmt* services = prepare(serviceUsed.select("ADREP02A", "WHERE ANIMNUMB = ? AND LACTNUMB = ? AND "
                                                                    "MATDATE <= ? ORDER BY MATDATE DESC, MATTIME DESC, rowid"));
    // The columns every mating takes alike bound once; its number and ewe
    // each row, where they are bound found once.
    const int numberAt = matingInsert.at("OESNUMB");
    const int eweAt = matingInsert.at("ANIMNUMB");
    sqlite3_bind_int(insert, matingInsert.at("LACTNUMB"), 2);
    sqlite3_bind_int(insert, matingInsert.at("OESDATE"), Date::fromYmd(2024, 3, 30).count());
    sqlite3_bind_int(insert, matingInsert.at("MATDATE"), Date::fromYmd(2024, 3, 31).count());
    bench::bindText(insert, matingInsert.at("OESDIM"), " 212");
    for (const char* user : {"OESUSERNAME", "MATUSERNAME"}) bench::bindText(insert, matingInsert.at(user), "BENCH");
    for (const char* computed : {"OESTIME", "OESCODE", "OESUSERDATE", "OESUSERTIME", "MATTIME", "IMPREGNATION",
                                 "SIRENUMB", "MATUSERDATE", "MATUSERTIME"})
        sqlite3_bind_int(insert, matingInsert.at(computed), 1);
    if (pd) {
        sqlite3_bind_int(insert, matingInsert.at("PDDATE"), kDiagnosis.count());
        bench::bindText(insert, matingInsert.at("PDUSERNAME"), "BENCH");
        for (const char* computed : {"PDRESULT", "NOSERVICES", "DAYSCIC", "PDUSERDATE", "PDUSERTIME"})
            sqlite3_bind_int(insert, matingInsert.at(computed), 1);
    }
    const auto bindMating = [&](std::int64_t number, std::int64_t animal) {
        sqlite3_bind_int64(insert, numberAt, number);
        sqlite3_bind_int64(insert, eweAt, animal);
    };
    for (auto _ : state) {
        state.PauseTiming();
        f.resetForTwin(plain);
        state.ResumeTiming();
        bench::PlainTransaction tx(plain);
        std::vector<std::pair<std::int64_t, std::int64_t>> rows;  // rowid, animal
        bool paramsRead = false;
        std::int64_t nextNumber = 0;
        while (sqlite3_step(selected) == SQLITE_ROW) {
            workRow.read(selected);
            rows.emplace_back(workRow.integer(0), workRow.integer(animalColumn));
        }
        sqlite3_reset(selected);
        for (const auto& [rowid, animal] : rows) {
            sqlite3_bind_int64(ewe, 1, animal);
            std::int64_t eweRowid = 0;
            if (sqlite3_step(ewe) == SQLITE_ROW) {
                eweRow.read(ewe);
                eweRowid = sqlite3_column_int64(ewe, 0);
            }
            sqlite3_reset(ewe);
            if (!paramsRead) {
                sqlite3_bind_int(params, 1, 1);
                bench::bindText(params, 2, "DOP");
                if (sqlite3_step(params) == SQLITE_ROW) paramsRow.read(params);
                sqlite3_reset(params);
                paramsRead = true;
            }
            if (pd) {
                sqlite3_bind_int64(diagnosis, 1, animal);
                sqlite3_bind_int(diagnosis, 2, 2);
                bench::readFirst(diagnosis, diagnosisRow);
            }
            sqlite3_bind_int64(latest, 1, animal);
            sqlite3_bind_int(latest, 2, 2);
            bench::readFirst(latest, heatRow);
            if (pd) {
                sqlite3_bind_int64(services, 1, animal);
                sqlite3_bind_int(services, 2, 2);
                sqlite3_bind_int(services, 3, kDiagnosis.count());
                while (sqlite3_step(services) == SQLITE_ROW) serviceRow.read(services);
                sqlite3_reset(services);
            }
            if (nextNumber == 0) {
                nextNumber = 1;
                if (sqlite3_step(highest) == SQLITE_ROW) nextNumber = sqlite3_column_int64(highest, 1) + 1;
                sqlite3_reset(highest);
            }
            bindMating(nextNumber++, animal);
            sqlite3_step(insert);
            sqlite3_reset(insert);
            sqlite3_bind_int(clear, 1, pd ? kDiagnosis.addDays(117).count() : 0);
            sqlite3_bind_int64(clear, 2, eweRowid);
            bench::stepWrite(clear);
            sqlite3_bind_int(mark, 1, pd ? 1 : 0);
            sqlite3_bind_int(mark, 2, Date::fromYmd(2024, 3, 31).count());
            sqlite3_bind_int(mark, 3, pd ? 30 : 0);
            sqlite3_bind_int64(mark, 4, rowid);
            bench::stepWrite(mark);
        }
        tx.commit();
        posted = static_cast<std::uint32_t>(rows.size());
    }
    for (sqlite3_stmt* st : {selected, ewe, params, latest, highest, clear, mark, diagnosis, services})
        sqlite3_finalize(st);
    state.counters["posted"] = posted;
    state.SetItemsProcessed(state.iterations() * kEwes);
}

void BM_PostMatingsPlain(benchmark::State& state) { postByHand(state, false); }
BENCHMARK(BM_PostMatingsPlain)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PostPDMatingsPlain(benchmark::State& state) { postByHand(state, true); }
BENCHMARK(BM_PostPDMatingsPlain)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return vlk::bench::runAgainstTwins(argc, argv, "posting / the same reads and writes by hand",
                                       [](const std::string& name) {
                                           const bool pd = name.find("PDMatings") != std::string::npos;
                                           return vlk::bench::engineAgainstPlain(pd ? "PostPDMatings" : "PostMatings")(name);
                                       });
}
