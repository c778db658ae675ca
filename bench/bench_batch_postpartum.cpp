// Posting a post-partum batch of 2,000 examined ewes (or as many as
// VLK_BENCH_ANIMALS says) against the same reads and writes by hand with
// plain SQLite in the same transaction.
//
// Every ewe is marked clean, without treatments. The batch: every marked row
// of the work table read, the ewe and her treatment lines read, the flock's
// vet visit stamped once, a health activity and a post-partum examination
// numbered and added, the row marked posted, and the visit schedule kept, in
// one write scope. The twin makes the same reads (of every table the
// columns the posting uses) and writes, its inserts bound by position. The ratio is printed after the table.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "batch/repro/postpartumposting.h"
#include "benchdataset.h"
#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01F.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/GUSER11A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/generated/WRKTAB08.h"
#include "plaincolumns.h"
#include "plainconnection.h"
#include "ratioreporter.h"
#include "runtime/accesscontrol.h"

namespace {

using namespace vlk;
using namespace vlk::dict;

const std::uint32_t kEwes = bench::animalsAsked(2000);
constexpr std::uint32_t kActivity = 1;
const Date kExamined = Date::fromYmd(2024, 2, 20);
const Date kNextVisit = Date::fromYmd(2024, 3, 20);

struct Flock : bench::BenchDataSet<QuietUserPort> {
    std::unique_ptr<AccessControl> access;
    std::string work;
    Flock() : BenchDataSet("batchpostpartum")
    {
        access = bench::ownerLoggedIn(*db);
        DataContext& c = *ctx;
        const std::uint16_t inFlock = common::GetIntSystemCodeData(c, "CANC", "000", "001");
        const std::uint16_t female = common::GetIntSystemCodeData(c, "GENC", "000", "001");
        {
            WriteScope bulk(c);
            bench::addFlockAndBreed(c);
            auto activity = c.access<GUSER02A>();
            activity->clear();
            activity.rec().AHNUMBER = kActivity;
            activity.rec().ACTCODE = "PPE";
            activity.rec().REPUNITS = "N";
            activity->tryInsert();
            auto animals = c.access<ADATA01A>();
            for (std::uint32_t n = 1; n <= kEwes; ++n) {
                animals->clear();
                bench::fillAnimal(animals.rec(), n, "P" + std::to_string(n), female, inFlock);
                animals.rec().LACTNUMB = 1;
                animals.rec().LASTCALFDATE = Date::fromYmd(2024, 1, 5);
                animals->tryInsert();
            }
            bulk.commit();
        }
        WriteScope rows(c, Writes::WorkOnly);
        auto w = c.access<WRKTAB02>();
        for (std::uint32_t n = 1; n <= kEwes; ++n) {
            w->clear();
            w.rec().INTNUMB = w.rec().ANIMNUMB = n;
            w.rec().IDENNUMB = w.rec().STRSORT = "P" + std::to_string(n);
            w.rec().FLKNUMB = 1;
            w.rec().SELECTED = 1;
            w.rec().PPRESULT = "C";
            w.rec().EXAMTYPE = "S";
            w.rec().UTERUSSTS = 7;
            w->tryInsert();
        }
        rows.commit();
        bench::indexWorkRows(c, {WRK2::SELECTEDK});
        // The treatment lines' table stands before either run reads it,
        // whichever runs first.
        c.access<WRKTAB08>()->recordCount();
        work = db->tableSql(WRKTAB02_decl, ctx->workInstanceFor(WRKTAB02_decl)).qualifiedName();
    }
    batch::PostPartumParticulars particulars() const
    {
        batch::PostPartumParticulars p;
        p.activity = kActivity;
        p.fupType = "N";
        p.examiner = p.treater = 1;
        p.examDate = p.treatDate = kExamined;
        p.treatTime = Time::fromHms(9, 0);
        p.nextVetDate = kNextVisit;
        return p;
    }
    // The batch as it stood: nothing examined, every row marked and pending.
    void reset(const bench::Through& side) const
    {
        side.exec("BEGIN; DELETE FROM ADMED01A; DELETE FROM ADMED01F; DELETE FROM GUSER11A; UPDATE " + work +
                  " SET SELECTED = 1, POSTED = 0, Rejections = ''; COMMIT");
    }
};

Flock& flock() { return bench::shared<Flock>(); }

void BM_PostPostPartumEngine(benchmark::State& state)
{
    Flock& f = flock();
    bench::runPostings(state, kEwes, [&] {
        batch::PostPartumParticulars p = f.particulars();
        const batch::PostPartumPosting out = batch::PostPPEResults(*f.ctx, *f.access, p, true, "BENCH");
        return bench::Counted{out.posted, out.rejected};
    }, [&] { f.reset(bench::Through(*f.db)); });
}
BENCHMARK(BM_PostPostPartumEngine)->Unit(benchmark::kMillisecond)->Iterations(1);

// By hand: the marked rows walked, what the posting uses of them read, and
// for each row examined and pending its ewe and her treatment lines read, the activity and examination numbered on from the highest
// numbers read once and both inserted bound by position, the row marked posted; the flock's vet
// visit stamped once and the next visit scheduled; one transaction.
void BM_PostPostPartumPlain(benchmark::State& state)
{
    Flock& f = flock();
    sqlite3* plain = f.twin();
    // What the posting reads and writes of a row: its ewe, mark and state,
    // the examination's type, result, findings, remarks and recheck days.
    const bench::UsedColumns used{{"ANIMNUMB", "SELECTED", "POSTED", "PPRESULT", "EXAMTYPE", "UTERUSSTS", "LOVARYSTS",
                                   "ROVARYSTS", "LOFOSTS", "ROFOSTS", "LOCLSTS", "ROCLSTS", "Remarks", "PPRDAYS",
                                   "DAYSPPR", "Rejections"}};
    // The examination's findings from the row's, by the examination's names.
    const std::pair<const char*, const char*> findings[] = {
        {"UTERUSSTS", "UTERUSSTS"}, {"LOVARYSTS", "LOVARYSTS"}, {"ROVARYSTS", "ROVARYSTS"}, {"LOFOLSTS", "LOFOSTS"},
        {"ROFOLSTS", "ROFOSTS"},    {"LOCLSTS", "LOCLSTS"},     {"ROCLSTS", "ROCLSTS"}};
    bench::TypedRow workRow(used.kinds(*f.db, WRKTAB02_decl));
    // Of the shared tables, what the posting uses: the ewe's flock, breed and
    // lactation, the treatment lines' particulars, the visits' dates.
    const bench::UsedColumns eweUsed{{"ANIMNUMB", "LACTNUMB", "HRDNUMB", "BRDCODE"}};
    const bench::UsedColumns lineUsed{{"TREATLOC", "DPENNUMB", "DOSAGE", "TRTCOST", "FUPDATE", "FUPTIME", "MEATWDRAW",
                                       "Remarks"}};
    const bench::UsedColumns visitUsed{{"SCHVETDATE", "ACTVETDATE"}};
    bench::TypedRow eweRow(eweUsed.kinds(*f.db, ADATA01A_decl));
    bench::TypedRow lineRow(lineUsed.kinds(*f.db, WRKTAB08_decl));
    bench::TypedRow paramsRow({ColumnKind::Integer});
    bench::TypedRow visitRow(visitUsed.kinds(*f.db, GUSER11A_decl));
    const auto prepare = [&](const std::string& text) { return bench::preparePlain(state, plain, text); };
    const std::string lines = f.db->tableSql(WRKTAB08_decl, f.ctx->workInstanceFor(WRKTAB08_decl)).qualifiedName();
    const std::string flocks = f.db->tableSql(HDATA01B_decl).qualifiedName();
    const std::string visits = f.db->tableSql(GUSER11A_decl).qualifiedName();
    sqlite3_stmt* marked = prepare(used.select(f.work, "WHERE SELECTED = 1 ORDER BY SELECTED, rowid"));
    sqlite3_stmt* ewe = prepare(eweUsed.select("ADATA01A", "WHERE ANIMNUMB = ? LIMIT 1"));
    sqlite3_stmt* treatments = prepare(lineUsed.select(lines, "WHERE ANIMNUMB = ? ORDER BY ANIMNUMB, rowid"));
    sqlite3_stmt* params = prepare("SELECT rowid FROM " + flocks + " WHERE HRDNUMB = 1 AND BRDCODE = 'DOP' LIMIT 1");
    sqlite3_stmt* stamp = prepare("UPDATE " + flocks + " SET LASTVETDATE = ?, NEXTVETDATE = ? WHERE rowid = ?");
    sqlite3_stmt* highestActivity = prepare("SELECT AILNUMB FROM ADMED01A ORDER BY AILNUMB DESC LIMIT 1");
    sqlite3_stmt* highestExam = prepare("SELECT PPENUMB FROM ADMED01F ORDER BY PPENUMB DESC LIMIT 1");
    bench::PlainInsert activityInsert(plain, *f.db, ADMED01A_decl);
    bench::PlainInsert examInsert(plain, *f.db, ADMED01F_decl);
    sqlite3_stmt* activity = activityInsert.statement();
    sqlite3_stmt* exam = examInsert.statement();
    sqlite3_stmt* mark = prepare("UPDATE " + f.work + " SET POSTED = 1, SELECTED = 0 WHERE rowid = ?");
    sqlite3_stmt* schedule =
        prepare(visitUsed.select(visits, "WHERE SCHVETDATE BETWEEN ? AND ? ORDER BY SCHVETDATE, rowid"));
    sqlite3_stmt* next = prepare("INSERT INTO " + visits + " (SCHVETDATE, ACTVETDATE) VALUES (?, 0)");
    const auto highest = [](sqlite3_stmt* st) {
        std::int64_t n = 1;
        if (sqlite3_step(st) == SQLITE_ROW) n = sqlite3_column_int64(st, 0) + 1;
        sqlite3_reset(st);
        return n;
    };
    // A row as walked: what the examination takes of it.
    struct Examined {
        std::int64_t rowid, ewe;
        std::string type, remarks;
        std::vector<std::int64_t> findings;
    };
    std::vector<Examined> rows;
    // Where each insert binds what a row gives it, found once; the columns
    // the posting computes alike for every row bound once.
    const int activityNumberAt = activityInsert.at("AILNUMB");
    const int activityEweAt = activityInsert.at("ANIMNUMB");
    const int examNumberAt = examInsert.at("PPENUMB");
    const int examActivityAt = examInsert.at("AILNUMB");
    const int examTypeAt = examInsert.at("EXAMTYPE");
    const int examRemarksAt = examInsert.at("Remarks");
    std::vector<int> findingAt;
    for (const auto& [exam, row] : findings) findingAt.push_back(examInsert.at(exam));
    for (auto [insert, st] : {std::pair{&activityInsert, activity}, std::pair{&examInsert, exam}}) {
        bench::bindText(st, insert->at("USERNAME"), "BENCH");
        for (const char* computed : {"USERDATE", "USERTIME"}) sqlite3_bind_int(st, insert->at(computed), 1);
    }
    for (const char* computed : {"AILDATE", "LACTNUMB", "AHNUMBER"}) sqlite3_bind_int(activity, activityInsert.at(computed), 1);
    bench::bindText(activity, activityInsert.at("FUPTYPE"), "N");
    const auto insert = [&](std::int64_t number, std::int64_t ailment, const Examined& row) {
        sqlite3_bind_int64(activity, activityNumberAt, ailment);
        sqlite3_bind_int64(activity, activityEweAt, row.ewe);
        bench::stepWrite(activity);
        sqlite3_bind_int64(exam, examNumberAt, number);
        sqlite3_bind_int64(exam, examActivityAt, ailment);
        bench::bindText(exam, examTypeAt, row.type);
        bench::bindText(exam, examRemarksAt, row.remarks);
        for (std::size_t i = 0; i < findingAt.size(); ++i) sqlite3_bind_int64(exam, findingAt[i], row.findings[i]);
        bench::stepWrite(exam);
    };
    std::uint32_t posted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.reset(bench::Through(plain));
        state.ResumeTiming();
        bench::PlainTransaction tx(plain);
        rows.clear();
        while (sqlite3_step(marked) == SQLITE_ROW) {
            workRow.read(marked);
            if (workRow.integer(used.at("POSTED")) == 1 || workRow.text(used.at("PPRESULT")).empty()) continue;
            Examined e{workRow.integer(0), workRow.integer(used.at("ANIMNUMB")), workRow.text(used.at("EXAMTYPE")),
                       workRow.text(used.at("Remarks")), {}};
            for (const auto& [exam, row] : findings) e.findings.push_back(workRow.integer(used.at(row)));
            rows.push_back(std::move(e));
        }
        sqlite3_reset(marked);
        bool stamped = false;
        // The highest numbers read once, as the posting does, and counted on.
        std::int64_t nextActivity = 0;
        std::int64_t nextExam = 0;
        for (const Examined& row : rows) {
            const std::int64_t number = row.ewe;
            sqlite3_bind_int64(ewe, 1, number);
            bench::readFirst(ewe, eweRow);
            sqlite3_bind_int64(treatments, 1, number);
            while (sqlite3_step(treatments) == SQLITE_ROW) lineRow.read(treatments);
            sqlite3_reset(treatments);
            if (!stamped) {
                sqlite3_bind_int(stamp, 1, kExamined.count());
                sqlite3_bind_int(stamp, 2, kNextVisit.count());
                sqlite3_bind_int64(stamp, 3, bench::readFirst(params, paramsRow));
                bench::stepWrite(stamp);
                stamped = true;
            }
            if (nextActivity == 0) nextActivity = highest(highestActivity);
            if (nextExam == 0) nextExam = highest(highestExam);
            const std::int64_t ailment = nextActivity++;
            insert(nextExam++, ailment, row);
            sqlite3_bind_int64(mark, 1, row.rowid);
            bench::stepWrite(mark);
        }
        sqlite3_bind_int(schedule, 1, kExamined.addDays(-7).count());
        sqlite3_bind_int(schedule, 2, kNextVisit.addDays(7).count());
        while (sqlite3_step(schedule) == SQLITE_ROW) visitRow.read(schedule);
        sqlite3_reset(schedule);
        sqlite3_bind_int(next, 1, kNextVisit.count());
        bench::stepWrite(next);
        tx.commit();
        posted = static_cast<std::uint32_t>(rows.size());
    }
    for (sqlite3_stmt* st : {marked, ewe, treatments, params, stamp, highestActivity, highestExam, mark, schedule, next})
        sqlite3_finalize(st);
    state.counters["posted"] = posted;
    state.SetItemsProcessed(state.iterations() * kEwes);
}
BENCHMARK(BM_PostPostPartumPlain)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return vlk::bench::runAgainstPlain(argc, argv, "posting / the same reads and writes by hand", "PostPostPartum");
}
