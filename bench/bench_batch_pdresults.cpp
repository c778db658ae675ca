// Posting a PD results batch of 2,000 ewes diagnosed pregnant (or as many as
// VLK_BENCH_ANIMALS says) against the same reads and writes by hand with
// plain SQLite in the same transaction.
//
// Every ewe has one mating of her lactation, a natural service, and is marked
// pregnant on the attention list. The batch: every row along the marks' key
// read, the ewe and her mating read, her lactation's newest diagnosis and
// services counted, the ewe made pregnant, the diagnosis written into the
// mating, the row marked posted, the flock's vet visit stamped once and the
// visit schedule kept, in one write scope. The twin makes the same reads
// (of every table the columns the posting uses) and writes. The ratio is
// printed after the table.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "batch/repro/pdresultscompile.h"
#include "batch/repro/pdresultsposting.h"
#include "benchdataset.h"
#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER11A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/WRKTAB02.h"
#include "plaincolumns.h"
#include "plainconnection.h"
#include "ratioreporter.h"
#include "runtime/accesscontrol.h"

namespace {

using namespace vlk;
using namespace vlk::dict;

const std::uint32_t kEwes = bench::animalsAsked(2000);
const Date kMated = Date::fromYmd(2024, 4, 21);
const Date kDiagnosed = Date::fromYmd(2024, 6, 2);
const Date kNextVisit = Date::fromYmd(2024, 7, 1);

struct Flock : bench::BenchDataSet<QuietUserPort> {
    std::unique_ptr<AccessControl> access;
    std::string work;
    std::uint16_t natural = 0;
    Flock() : BenchDataSet("batchpdresults")
    {
        access = bench::ownerLoggedIn(*db);
        DataContext& c = *ctx;
        const std::uint16_t inFlock = common::GetIntSystemCodeData(c, "CANC", "000", "001");
        const std::uint16_t female = common::GetIntSystemCodeData(c, "GENC", "000", "001");
        natural = common::GetIntSystemCodeData(c, "IMPC", "000", "001");
        {
            WriteScope bulk(c);
            bench::addFlockAndBreed(c);
            auto animals = c.access<ADATA01A>();
            auto matings = c.access<ADREP02A>();
            for (std::uint32_t n = 1; n <= kEwes; ++n) {
                animals->clear();
                bench::fillAnimal(animals.rec(), n, "D" + std::to_string(n), female, inFlock);
                animals.rec().LACTNUMB = 1;
                animals.rec().LASTCALFDATE = Date::fromYmd(2023, 9, 1);
                animals->tryInsert();
                matings->clear();
                ADOES::Record& m = matings.rec();
                m.OESNUMB = m.ANIMNUMB = n;
                m.LACTNUMB = 1;
                m.OESDATE = kMated.addDays(-1);
                m.OESTIME = Time::fromHms(8, 0);
                m.MATDATE = kMated;
                m.MATTIME = Time::fromHms(9, 0);
                m.IMPREGNATION = natural;
                matings->tryInsert();
            }
            bulk.commit();
        }
        WriteScope rows(c, Writes::WorkOnly);
        auto w = c.access<WRKTAB02>();
        for (std::uint32_t n = 1; n <= kEwes; ++n) {
            w->clear();
            w.rec().INTNUMB = w.rec().ANIMNUMB = w.rec().OESNUMB = n;
            w.rec().IDENNUMB = w.rec().STRSORT = "D" + std::to_string(n);
            w.rec().FLKNUMB = 1;
            w.rec().ATTCODE = "1PD";
            w.rec().SELECTED = batch::Pregnant;
            w.rec().MULTPROG = 1;
            w.rec().DAYSINLAMB = 43;
            w->tryInsert();
        }
        rows.commit();
        bench::indexWorkRows(c, {WRK2::SELECTEDK});
        work = db->tableSql(WRKTAB02_decl, ctx->workInstanceFor(WRKTAB02_decl)).qualifiedName();
    }
    batch::PDParticulars particulars() const
    {
        batch::PDParticulars p = batch::openPDParticulars(*ctx, kDiagnosed);
        p.gathering = "A";
        p.pdDate = p.treatDate = kDiagnosed;
        p.treatTime = Time::fromHms(10, 0);
        p.nextVetDate = kNextVisit;
        p.examiner = p.treater = 1;
        p.fupType = "N";
        return p;
    }
    // The batch as it stood: nothing diagnosed, no visit made, every row
    // marked and pending.
    void reset(const bench::Through& side) const
    {
        side.exec("BEGIN; DELETE FROM GUSER11A; UPDATE " + db->tableSql(HDATA01B_decl).qualifiedName() +
                  " SET LASTVETDATE = 0, NEXTVETDATE = 0; UPDATE ADATA01A SET PREGSTATUS = 0, EXPCALFDATE = 0; "
                  "UPDATE ADREP02A SET PDDATE = 0, PDDATE1 = 0, PDRESULT = 0, PDRESULT1 = 0, PDHOPRNUMB = 0, "
                  "NOSERVICES = 0, DAYSCIC = 0, MULTPROG = 0, PDUSERNAME = '', PDUSERDATE = 0, PDUSERTIME = 0; "
                  "UPDATE " + work + " SET POSTED = 0, PDDATE = 0, SEQNUMB = 0, Rejections = ''; COMMIT");
    }
};

Flock& flock() { return bench::shared<Flock>(); }

void BM_PostPDResultsEngine(benchmark::State& state)
{
    Flock& f = flock();
    bench::runPostings(state, kEwes, [&] {
        batch::PDParticulars p = f.particulars();
        const batch::PDPosting out = batch::PostPDResults(*f.ctx, *f.access, p, true, "BENCH");
        return bench::Counted{out.posted, out.rejected};
    }, [&] { f.reset(bench::Through(*f.db)); });
}
BENCHMARK(BM_PostPDResultsEngine)->Unit(benchmark::kMillisecond)->Iterations(1);

// By hand: the rows walked along the marks' key, what the posting uses of
// them read, and for each row diagnosed pregnant and pending its ewe and
// mating read, her lactation's matings read newest diagnosis first and
// newest service first, the mating's impregnation code read, the ewe and the
// mating updated and the row marked posted; the flock's parameters read and
// stamped once and the next visit scheduled; one transaction.
void BM_PostPDResultsPlain(benchmark::State& state)
{
    Flock& f = flock();
    sqlite3* plain = f.twin();
    // What the posting reads and writes of a row diagnosed pregnant.
    const bench::UsedColumns used{{"ANIMNUMB", "SELECTED", "POSTED", "OESNUMB", "ATTCODE", "DAYSINLAMB", "MULTPROG",
                                   "Remarks", "PDDATE", "SEQNUMB", "Rejections"}};
    bench::TypedRow workRow(used.kinds(*f.db, WRKTAB02_decl));
    // Of the shared tables, what the posting uses: the ewe's flock, breed,
    // lactation, groups and pregnancy; the mating's heat, service and
    // diagnosis; the lactation's diagnoses and services; the flock's
    // gestation and groups; the code; the visits' dates.
    const bench::UsedColumns eweUsed{{"ANIMNUMB", "LACTNUMB", "HRDNUMB", "BRDCODE", "PRODNUMB", "PGDATE", "FEEDNUMB",
                                      "FGDATE", "PREGSTATUS", "EXPCALFDATE", "PROJDRYDATE"}};
    const bench::UsedColumns matingUsed{{"OESNUMB", "SIRENUMB", "MATDATE", "OESDATE", "OESCODE", "OESINTER",
                                         "IMPREGNATION", "EMBNUMB", "PDDATE", "PDRESULT", "PDHOPRNUMB", "NOSERVICES",
                                         "DAYSCIC", "MULTPROG", "RECHECK", "PDRemarks", "PDDATE1", "PDRESULT1",
                                         "PDDATE2", "PDRESULT2", "PDDATE3", "PDRESULT3", "PDUSERNAME", "PDUSERDATE",
                                         "PDUSERTIME"}};
    const bench::UsedColumns diagnosisUsed{{"PDDATE"}};
    const bench::UsedColumns serviceUsed{{"MATDATE", "IMPREGNATION"}};
    const bench::UsedColumns paramsUsed{{"AVGGESTATION", "RESGESTATION", "PHPGNUMB", "PHFGNUMB"}};
    const bench::UsedColumns codeUsed{{"SYSCODE"}};
    const bench::UsedColumns visitUsed{{"SCHVETDATE", "ACTVETDATE"}};
    bench::TypedRow eweRow(eweUsed.kinds(*f.db, ADATA01A_decl));
    bench::TypedRow matingRow(matingUsed.kinds(*f.db, ADREP02A_decl));
    bench::TypedRow diagnosisRow(diagnosisUsed.kinds(*f.db, ADREP02A_decl));
    bench::TypedRow serviceRow(serviceUsed.kinds(*f.db, ADREP02A_decl));
    bench::TypedRow paramsRow(paramsUsed.kinds(*f.db, HDATA01B_decl));
    bench::TypedRow codeRow(codeUsed.kinds(*f.db, GDSCDE99_decl));
    bench::TypedRow visitRow(visitUsed.kinds(*f.db, GUSER11A_decl));
    const auto prepare = [&](const std::string& text) { return bench::preparePlain(state, plain, text); };
    const std::string flocks = f.db->tableSql(HDATA01B_decl).qualifiedName();
    const std::string visits = f.db->tableSql(GUSER11A_decl).qualifiedName();
    const std::string codes = f.db->tableSql(GDSCDE99_decl).qualifiedName();
    sqlite3_stmt* rows = prepare(used.select(f.work, "ORDER BY SELECTED, rowid"));
    sqlite3_stmt* ewe = prepare(eweUsed.select("ADATA01A", "WHERE ANIMNUMB = ? LIMIT 1"));
    sqlite3_stmt* params = prepare(paramsUsed.select(flocks, "WHERE HRDNUMB = 1 AND BRDCODE = 'DOP' LIMIT 1"));
    sqlite3_stmt* stamp = prepare("UPDATE " + flocks + " SET LASTVETDATE = ?, NEXTVETDATE = ? WHERE rowid = ?");
    sqlite3_stmt* mating = prepare(matingUsed.select("ADREP02A", "WHERE OESNUMB = ? LIMIT 1"));
    sqlite3_stmt* diagnoses = prepare(diagnosisUsed.select("ADREP02A", "WHERE ANIMNUMB = ? AND LACTNUMB = ? "
                                                                       "ORDER BY PDDATE DESC, rowid"));
    sqlite3_stmt* services = prepare(serviceUsed.select("ADREP02A", "WHERE ANIMNUMB = ? AND LACTNUMB = ? AND "
                                                                    "MATDATE <= ? ORDER BY MATDATE DESC, MATTIME DESC, rowid"));
    sqlite3_stmt* code = prepare(codeUsed.select(codes, "WHERE SCNUMBER = ? LIMIT 1"));
    sqlite3_stmt* pregnant = prepare("UPDATE ADATA01A SET PREGSTATUS = 1, EXPCALFDATE = ? WHERE rowid = ?");
    // The diagnosis into the slot of the row's examination, "1PD" to "3PD".
    std::vector<sqlite3_stmt*> diagnosisInto;
    for (const char* slot : {"1", "2", "3"})
        diagnosisInto.push_back(prepare("UPDATE ADREP02A SET PDDATE = ?, PDDATE" + std::string(slot) + " = ?, PDRESULT = 1, "
                                        "PDRESULT" + slot + " = 1, PDHOPRNUMB = 1, NOSERVICES = ?, DAYSCIC = ?, "
                                        "MULTPROG = ?, PDUSERNAME = ?, PDUSERDATE = ?, PDUSERTIME = ? WHERE rowid = ?"));
    sqlite3_stmt* mark = prepare("UPDATE " + f.work + " SET POSTED = 1, PDDATE = ?, SEQNUMB = ? WHERE rowid = ?");
    struct Diagnosed {
        std::int64_t rowid, ewe, mating, days, progeny, slot;
    };
    std::vector<Diagnosed> walked;
    sqlite3_stmt* schedule =
        prepare(visitUsed.select(visits, "WHERE SCHVETDATE BETWEEN ? AND ? ORDER BY SCHVETDATE, rowid"));
    sqlite3_stmt* next = prepare("INSERT INTO " + visits + " (SCHVETDATE, ACTVETDATE) VALUES (?, 0)");
    const auto readAll = [](sqlite3_stmt* st, bench::TypedRow& into) {
        int n = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            into.read(st);
            ++n;
        }
        sqlite3_reset(st);
        return n;
    };
    std::uint32_t posted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.reset(bench::Through(plain));
        state.ResumeTiming();
        bench::PlainTransaction tx(plain);
        walked.clear();
        while (sqlite3_step(rows) == SQLITE_ROW) {
            workRow.read(rows);
            if (workRow.integer(used.at("SELECTED")) != batch::Pregnant || workRow.integer(used.at("POSTED")) != 0)
                continue;
            const std::string& code = workRow.text(used.at("ATTCODE"));
            walked.push_back({workRow.integer(0), workRow.integer(used.at("ANIMNUMB")),
                              workRow.integer(used.at("OESNUMB")), workRow.integer(used.at("DAYSINLAMB")),
                              workRow.integer(used.at("MULTPROG")),
                              code == "1PD" ? 1 : code == "2PD" ? 2 : code == "3PD" ? 3 : 0});
        }
        sqlite3_reset(rows);
        bool stamped = false;
        for (const Diagnosed& d : walked) {
            const std::int64_t number = d.ewe;
            sqlite3_stmt* diagnosis = diagnosisInto[static_cast<std::size_t>(d.slot > 0 ? d.slot - 1 : 0)];
            sqlite3_bind_int64(ewe, 1, number);
            const std::int64_t eweRowid = bench::readFirst(ewe, eweRow);
            if (!stamped) {
                sqlite3_bind_int(stamp, 1, kDiagnosed.count());
                sqlite3_bind_int(stamp, 2, kNextVisit.count());
                sqlite3_bind_int64(stamp, 3, bench::readFirst(params, paramsRow));
                bench::stepWrite(stamp);
                stamped = true;
            }
            sqlite3_bind_int64(mating, 1, d.mating);
            const std::int64_t matingRowid = bench::readFirst(mating, matingRow);
            sqlite3_bind_int64(diagnoses, 1, number);
            sqlite3_bind_int(diagnoses, 2, 1);
            readAll(diagnoses, diagnosisRow);
            sqlite3_bind_int64(code, 1, f.natural);
            bench::readFirst(code, codeRow);
            sqlite3_bind_int64(services, 1, number);
            sqlite3_bind_int(services, 2, 1);
            sqlite3_bind_int(services, 3, kDiagnosed.count());
            const int served = readAll(services, serviceRow);
            sqlite3_bind_int(pregnant, 1, kMated.addDays(-1).addDays(147).count());
            sqlite3_bind_int64(pregnant, 2, eweRowid);
            bench::stepWrite(pregnant);
            sqlite3_bind_int(diagnosis, 1, kDiagnosed.count());
            sqlite3_bind_int(diagnosis, 2, kDiagnosed.count());
            sqlite3_bind_int(diagnosis, 3, served);
            sqlite3_bind_int64(diagnosis, 4, d.days);
            sqlite3_bind_int64(diagnosis, 5, d.progeny);
            bench::bindText(diagnosis, 6, "BENCH");
            sqlite3_bind_int(diagnosis, 7, Date::today().count());
            sqlite3_bind_int(diagnosis, 8, Time::now().count());
            sqlite3_bind_int64(diagnosis, 9, matingRowid);
            bench::stepWrite(diagnosis);
            sqlite3_bind_int(mark, 1, kDiagnosed.count());
            sqlite3_bind_int64(mark, 2, d.slot);
            sqlite3_bind_int64(mark, 3, d.rowid);
            bench::stepWrite(mark);
        }
        sqlite3_bind_int(schedule, 1, kDiagnosed.addDays(-7).count());
        sqlite3_bind_int(schedule, 2, kNextVisit.addDays(7).count());
        readAll(schedule, visitRow);
        sqlite3_bind_int(next, 1, kNextVisit.count());
        bench::stepWrite(next);
        tx.commit();
        posted = static_cast<std::uint32_t>(walked.size());
    }
    for (sqlite3_stmt* st : {rows, ewe, params, stamp, mating, diagnoses, services, code, pregnant, mark, schedule, next})
        sqlite3_finalize(st);
    for (sqlite3_stmt* st : diagnosisInto) sqlite3_finalize(st);
    state.counters["posted"] = posted;
    state.SetItemsProcessed(state.iterations() * kEwes);
}
BENCHMARK(BM_PostPDResultsPlain)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return vlk::bench::runAgainstPlain(argc, argv, "posting / the same reads and writes by hand", "PostPDResults");
}
