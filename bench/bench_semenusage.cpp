// The semen usage recalculation over 2,000 inseminated ewes (or as many as
// VLK_BENCH_ANIMALS says), twenty to a sire with a semen stock header,
// against the same reads and writes by hand with plain SQLite in the same
// transaction.
//
// Every header's figures are stale. The recalculation: every header in sire
// order, the sire's matings read along the sire key, the impregnation codes
// read once, the header's five figures written, in one write scope. The twin
// makes the same reads (every column by its type) and writes. The ratio is
// printed after the table.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "batch/groups/semenusage.h"
#include "benchdataset.h"
#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADCSS01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GDATA02A.h"
#include "plaincolumns.h"
#include "plainconnection.h"
#include "ratioreporter.h"

namespace {

using namespace vlk;
using namespace vlk::dict;

const std::uint32_t kEwes = bench::animalsAsked(2000);
constexpr std::uint32_t kEwesASire = 20;
const std::uint32_t kSires = (kEwes + kEwesASire - 1) / kEwesASire;

struct Flock : bench::BenchDataSet<ScriptedUserPort> {
    Flock() : BenchDataSet("semenusage")
    {
        DataContext& c = *ctx;
        const std::uint16_t inFlock = common::GetIntSystemCodeData(c, "CANC", "000", "001");
        const std::uint16_t female = common::GetIntSystemCodeData(c, "GENC", "000", "001");
        const std::uint16_t male = common::GetIntSystemCodeData(c, "GENC", "000", "002");
        const std::uint16_t insemination = common::GetIntSystemCodeData(c, "IMPC", "000", "003");
        WriteScope bulk(c);
        bench::addFlockAndBreed(c);
        auto animals = c.access<ADATA01A>();
        auto headers = c.access<ADCSS01A>();
        for (std::uint32_t s = 1; s <= kSires; ++s) {
            animals->clear();
            bench::fillAnimal(animals.rec(), s, "S" + std::to_string(s), male, inFlock);
            animals->tryInsert();
            headers->clear();
            headers.rec().ANIMNUMB = s;
            headers.rec().SEMSTOCK = Decimal::fromUnits(100000, 2);
            headers->tryInsert();
        }
        auto matings = c.access<ADREP02A>();
        for (std::uint32_t n = 1; n <= kEwes; ++n) {
            const std::uint32_t ewe = kSires + n;
            animals->clear();
            bench::fillAnimal(animals.rec(), ewe, "E" + std::to_string(n), female, inFlock);
            animals->tryInsert();
            matings->clear();
            matings.rec().OESNUMB = n;
            matings.rec().ANIMNUMB = ewe;
            matings.rec().SIRENUMB = (n - 1) / kEwesASire + 1;
            matings.rec().MATDATE = Date::fromYmd(2026, 3, 1);
            matings.rec().IMPREGNATION = insemination;
            matings.rec().NOSTRAWS = Decimal::fromUnits(100, 2);
            matings.rec().PDDATE = Date::fromYmd(2026, 4, 15);
            matings.rec().PDRESULT = n % 2;
            matings->tryInsert();
        }
        bulk.commit();
    }
    // Every header's figures stale again, and the question answered Yes.
    void reset(const bench::Through& side)
    {
        side.exec("UPDATE ADCSS01A SET SEMUSED = 0, POSCONAI = 0");
        port.answer(Button::Yes);
    }
};

Flock& flock() { return bench::shared<Flock>(); }

void BM_SemenUsageEngine(benchmark::State& state)
{
    Flock& f = flock();
    std::uint32_t written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.reset(bench::Through(*f.db));
        state.ResumeTiming();
        written = batch::ReCalculateSemenUsedStatistics(*f.ctx).written;
    }
    state.counters["written"] = written;
    state.SetItemsProcessed(state.iterations() * kEwes);
}
BENCHMARK(BM_SemenUsageEngine)->Unit(benchmark::kMillisecond)->Iterations(1);

// By hand: the headers walked in sire order, and for each the sire's matings
// read along the sire key, the codes read once and the header's figures
// written; one transaction.
void BM_SemenUsagePlain(benchmark::State& state)
{
    Flock& f = flock();
    sqlite3* plain = f.twin();
    bench::TypedRow headerRow(bench::rowidAndKinds(*f.db, ADCSS01A_decl));
    bench::TypedRow matingRow(bench::rowidAndKinds(*f.db, ADREP02A_decl));
    bench::TypedRow codeRow(bench::rowidAndKinds(*f.db, GDSCDE99_decl));
    const int sireColumn = bench::columnAfterRowid(*f.db, ADCSS01A_decl, "ANIMNUMB");
    const int impregnationColumn = bench::columnAfterRowid(*f.db, ADREP02A_decl, "IMPREGNATION");
    const auto prepare = [&](const std::string& text) { return bench::preparePlain(state, plain, text); };
    sqlite3_stmt* headers = prepare("SELECT rowid, * FROM ADCSS01A ORDER BY ANIMNUMB, rowid");
    sqlite3_stmt* matings = prepare("SELECT rowid, * FROM ADREP02A WHERE SIRENUMB = ? ORDER BY SIRENUMB, rowid");
    sqlite3_stmt* code = prepare("SELECT rowid, * FROM " + f.db->tableSql(GDSCDE99_decl).qualifiedName() +
                                 " WHERE SCNUMBER = ? LIMIT 1");
    sqlite3_stmt* figures = prepare("UPDATE ADCSS01A SET SEMUSED = ?, SEMUSEDEF = 0, EMBRYOTRP = 0, POSCONAI = ?, "
                                    "POSCONET = 0 WHERE rowid = ?");
    std::uint32_t written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.reset(bench::Through(plain));
        state.ResumeTiming();
        bench::PlainTransaction tx(plain);
        const auto sires = bench::walkKeeping(headers, headerRow, sireColumn);  // rowid, sire
        bool codeRead = false;
        for (const auto& [rowid, sire] : sires) {
            sqlite3_bind_int64(matings, 1, sire);
            std::int64_t used = 0;
            std::int64_t conceived = 0;
            while (sqlite3_step(matings) == SQLITE_ROW) {
                matingRow.read(matings);
                if (!codeRead) {
                    sqlite3_bind_int64(code, 1, sqlite3_column_int64(matings, impregnationColumn));
                    bench::readFirst(code, codeRow);
                    codeRead = true;
                }
                used += 100;
                ++conceived;
            }
            sqlite3_reset(matings);
            sqlite3_bind_int64(figures, 1, used);
            sqlite3_bind_int64(figures, 2, conceived / 2);
            sqlite3_bind_int64(figures, 3, rowid);
            bench::stepWrite(figures);
        }
        tx.commit();
        written = static_cast<std::uint32_t>(sires.size());
    }
    for (sqlite3_stmt* st : {headers, matings, code, figures}) sqlite3_finalize(st);
    state.counters["written"] = written;
    state.SetItemsProcessed(state.iterations() * kEwes);
}
BENCHMARK(BM_SemenUsagePlain)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return vlk::bench::runAgainstPlain(argc, argv, "recalculation / the same reads and writes by hand", "SemenUsage");
}
