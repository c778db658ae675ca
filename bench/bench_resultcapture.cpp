// Posting the breed society's answers to 2,000 transmitted lamb notifications
// (or as many as VLK_BENCH_ANIMALS says) against the same reads and writes by
// hand with plain SQLite in the same transaction.
//
// Half the lambs are to be recorded as commercial and half neither, every one
// accepted by the marking buttons. The posting: every work row walked by its
// key, its lambing read, a commercial lamb's master record, section and
// status read and the lamb given its section and status, the lambing's
// notification flag set and the row marked posted, in one write scope. The
// twin makes the same reads (of the work rows the columns the posting uses,
// of the shared tables every column by its type) and writes. The ratio
// is printed after the table.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "benchdataset.h"
#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "exchange/resultcapture.h"
#include "plaincolumns.h"
#include "plainconnection.h"
#include "ratioreporter.h"
#include "runtime/accesscontrol.h"

namespace {

using namespace vlk;
using namespace vlk::dict;

const std::uint32_t kLambs = bench::animalsAsked(2000);
constexpr std::uint32_t kDam = 1;

struct Flock : bench::BenchDataSet<QuietUserPort> {
    std::unique_ptr<AccessControl> access;
    std::string work;
    Flock() : BenchDataSet("resultcapture")
    {
        access = bench::ownerLoggedIn(*db);
        DataContext& c = *ctx;
        const std::uint16_t inFlock = common::GetIntSystemCodeData(c, "CANC", "000", "001");
        const std::uint16_t female = common::GetIntSystemCodeData(c, "GENC", "000", "001");
        const std::uint16_t commercial = common::GetIntSystemCodeData(c, "REQC", "000", "002");
        const std::uint16_t neither = common::GetIntSystemCodeData(c, "REQC", "000", "003");
        WriteScope bulk(c);
        bench::addFlockAndBreed(c, [](auto& breed) { breed.BRDCODE = "MER"; });
        auto animals = c.access<ADATA01A>();
        animals->clear();
        bench::fillAnimal(animals.rec(), kDam, "DAM", female, inFlock);
        animals.rec().BRDCODE = "MER";
        animals->tryInsert();
        auto lambings = c.access<ADREP01A>();
        for (std::uint32_t n = 1; n <= kLambs; ++n) {
            animals->clear();
            bench::fillAnimal(animals.rec(), kDam + n, "L" + std::to_string(n), female, inFlock);
            animals.rec().BRDCODE = "MER";
            animals.rec().BRTDATE = Date::fromYmd(2024, 2, 20);
            animals->tryInsert();
            lambings->clear();
            ADREP::Record& l = lambings.rec();
            l.BNOTNUMB = n;
            l.ANIMNUMB = l.GDAMNUMB = kDam;
            l.PROGNUMB = kDam + n;
            l.PROGIDEN = "L" + std::to_string(n);
            l.PROGHRDNUMB = 1;
            l.CALFDATE = Date::fromYmd(2024, 2, 20);
            l.BRDCODE = l.DAMBRDCODE = "MER";
            l.REQREGSTS = n % 2 ? commercial : neither;
            l.BNOTFLAG = "T";
            l.BNOTTYPE = "E";
            lambings->tryInsert();
        }
        bulk.commit();
        // The list compiled once here, so that its work table stands before
        // either run prepares its statements, whichever runs first.
        exchange::compileNotificationResults(c, 1, "MER");
        work = db->tableSql(WRKTAB02_decl, ctx->workInstanceFor(WRKTAB02_decl)).qualifiedName();
        answer(bench::Through(*db));
        answered = std::make_unique<bench::StoredRows>(twin(), work);
    }
    // The answers as the user leaves them: every lamb listed and accepted.
    // The engine compiles and marks the list again; the twin writes the rows
    // that made again, each through its own connection.
    void answer(const bench::Through& side)
    {
        side.exec("UPDATE ADREP01A SET BNOTFLAG = 'T'");
        if (side.engine()) {
            exchange::compileNotificationResults(*ctx, 1, "MER");
            exchange::markResults(*ctx, exchange::ResultMark::CommercialLambs);
            exchange::markResults(*ctx, exchange::ResultMark::Lambs);
            return;
        }
        side.writeAgain(*answered);
    }
    std::unique_ptr<bench::StoredRows> answered;   // the list compiled and marked
};

Flock& flock() { return bench::shared<Flock>(); }

void BM_PostResultsEngine(benchmark::State& state)
{
    Flock& f = flock();
    batch::PassOutcome outcome;
    for (auto _ : state) {
        state.PauseTiming();
        f.answer(bench::Through(*f.db));
        state.ResumeTiming();
        outcome = exchange::postNotificationResults(*f.ctx, *f.access, "MER");
    }
    state.counters["posted"] = outcome.posted;
    state.counters["refused"] = outcome.refused;
    state.SetItemsProcessed(state.iterations() * kLambs);
}
BENCHMARK(BM_PostResultsEngine)->Unit(benchmark::kMillisecond)->Iterations(1);

// By hand: the work rows walked by their key, what the posting uses of them
// read; for each answered row its lambing read by its number, a lamb to be
// recorded as commercial its master record and section read and the lamb
// updated, the lambing's flag and the row updated; one transaction. The
// commercial status is read once, as the batch's.
void BM_PostResultsPlain(benchmark::State& state)
{
    Flock& f = flock();
    sqlite3* plain = f.twin();
    const bench::UsedColumns used{{"INTNUMB", "PRODGROUP", "ACCEPTED", "SYSCODE01", "SYSCODE02", "REGNUMB", "POSTED",
                                   "BNOTFLAG", "Rejections"}};
    bench::TypedRow workRow(used.kinds(*f.db, WRKTAB02_decl));
    bench::TypedRow lambingRow(bench::rowidAndKinds(*f.db, ADREP01A_decl));
    bench::TypedRow animalRow(bench::rowidAndKinds(*f.db, ADATA01A_decl));
    bench::TypedRow codeRow(bench::rowidAndKinds(*f.db, GDSCDE99_decl));
    const int lambColumn = bench::columnAfterRowid(*f.db, ADREP01A_decl, "PROGNUMB");
    const auto prepare = [&](const std::string& text) { return bench::preparePlain(state, plain, text); };
    const std::string codes = f.db->tableSql(GDSCDE99_decl).qualifiedName();
    sqlite3_stmt* rows = prepare(used.select(f.work, "ORDER BY INTNUMB, rowid"));
    sqlite3_stmt* lambing = prepare("SELECT rowid, * FROM ADREP01A WHERE BNOTNUMB = ? LIMIT 1");
    sqlite3_stmt* animal = prepare("SELECT rowid, * FROM ADATA01A WHERE ANIMNUMB = ? LIMIT 1");
    sqlite3_stmt* code = prepare("SELECT rowid, * FROM " + codes +
                                 " WHERE CATEGORY = ? AND BRDCODE = ? AND SYSCODE = ? LIMIT 1");
    sqlite3_stmt* lamb = prepare("UPDATE ADATA01A SET REGNUMB = ?, REGSTATUS = ?, HBSECTION = ? WHERE rowid = ?");
    sqlite3_stmt* flag = prepare("UPDATE ADREP01A SET BNOTFLAG = ? WHERE rowid = ?");
    sqlite3_stmt* mark = prepare("UPDATE " + f.work + " SET BNOTFLAG = ?, POSTED = 1, Rejections = ? WHERE rowid = ?");
    const auto readCode = [&](const char* category, const char* breed, const std::string& value) {
        bench::bindText(code, 1, category);
        bench::bindText(code, 2, breed);
        bench::bindText(code, 3, value);
        std::int64_t number = 0;
        if (sqlite3_step(code) == SQLITE_ROW) {
            codeRow.read(code);
            number = sqlite3_column_int64(code, bench::columnAfterRowid(*f.db, GDSCDE99_decl, "SCNUMBER"));
        }
        sqlite3_reset(code);
        return number;
    };
    const auto column = [&](const char* name) -> const std::string& { return workRow.text(used.at(name)); };
    std::uint32_t posted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.answer(bench::Through(plain));
        state.ResumeTiming();
        bench::PlainTransaction tx(plain);
        std::int64_t commercialStatus = 0;
        posted = 0;
        while (sqlite3_step(rows) == SQLITE_ROW) {
            workRow.read(rows);
            if (workRow.integer(used.at("POSTED")) == 1) continue;
            // Answered, and for an accepted lamb of a status the registry answers for.
            const std::string& answer = column("ACCEPTED");
            const std::string& required = column("SYSCODE01");
            const bool isLamb = column("PRODGROUP") == "LNT";
            if (answer != "A" && answer != "R") continue;
            if (isLamb && answer == "A" && required != "001" && required != "002" && required != "003") continue;
            const std::int64_t rowid = workRow.integer(0);
            sqlite3_bind_int64(lambing, 1, workRow.integer(used.at("INTNUMB")));
            if (sqlite3_step(lambing) != SQLITE_ROW) {
                sqlite3_reset(lambing);
                continue;
            }
            lambingRow.read(lambing);
            const std::int64_t lambingRowid = sqlite3_column_int64(lambing, 0);
            const std::int64_t lambNumber = sqlite3_column_int64(lambing, lambColumn);
            sqlite3_reset(lambing);
            if (isLamb && answer == "A" && required == "002") {
                sqlite3_bind_int64(animal, 1, lambNumber);
                std::int64_t lambRowid = 0;
                if (sqlite3_step(animal) == SQLITE_ROW) {
                    animalRow.read(animal);
                    lambRowid = sqlite3_column_int64(animal, 0);
                }
                sqlite3_reset(animal);
                const std::int64_t section = readCode("SECC", "MER", column("SYSCODE02"));
                if (commercialStatus == 0) commercialStatus = readCode("REGC", "000", "004");
                bench::bindText(lamb, 1, column("REGNUMB"));
                sqlite3_bind_int64(lamb, 2, commercialStatus);
                sqlite3_bind_int64(lamb, 3, section);
                sqlite3_bind_int64(lamb, 4, lambRowid);
                bench::stepWrite(lamb);
            }
            bench::bindText(flag, 1, answer);
            sqlite3_bind_int64(flag, 2, lambingRowid);
            bench::stepWrite(flag);
            bench::bindText(mark, 1, answer);
            bench::bindText(mark, 2, "");
            sqlite3_bind_int64(mark, 3, rowid);
            bench::stepWrite(mark);
            ++posted;
        }
        sqlite3_reset(rows);
        tx.commit();
    }
    for (sqlite3_stmt* st : {rows, lambing, animal, code, lamb, flag, mark}) sqlite3_finalize(st);
    state.counters["posted"] = posted;
    state.SetItemsProcessed(state.iterations() * kLambs);
}
BENCHMARK(BM_PostResultsPlain)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return vlk::bench::runAgainstPlain(argc, argv, "posting / the same reads and writes by hand", "PostResults");
}
