// A scale's mass file of 20,000 rows (or as many as VLK_BENCH_ANIMALS says)
// imported and checked against the same reads and inserts with plain SQLite.
//
// 20,000 tagged, in-flock animals each with one earlier weighing: the import
// (every row matched by its tag, checked for the flock, a duplicate and a
// later weighing, its previous weighings, gains, pregnancy status and variance
// worked out, the row added, a savepoint every 256 rows of the run's one
// transaction, so that a cancel keeps nothing) against the file's lines split
// by hand and the same reads and inserts made with plain SQLite, in one
// transaction with a savepoint of 256 rows. The ratio is printed after the
// table.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "benchdataset.h"
#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW01B.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/WRKTAB01.h"
#include "plaincolumns.h"
#include "plainconnection.h"
#include "ratioreporter.h"
#include "readerfiles/scalemassimport.h"

namespace {

using namespace vlk;
using namespace vlk::dict;

const int kRows = static_cast<int>(bench::animalsAsked(20000));
const Date kWeighDay = Date::fromYmd(2026, 3, 20);

std::string tagOf(int n) { return "98200" + std::to_string(1000000 + n); }

struct Flock : bench::BenchDataSet<ScriptedUserPort> {
    std::filesystem::path file = folder.dir / "mass.csv";

    Flock() : BenchDataSet("scaleimport")
    {
        DataContext& c = *ctx;
        const std::uint16_t inFlock = common::GetIntSystemCodeData(c, "CANC", "000", "001");
        const std::uint16_t male = common::GetIntSystemCodeData(c, "GENC", "000", "002");
        WriteScope bulk(c);
        bench::addFlockAndBreed(c, [](auto& breed) { breed.MAXMASSVAR = Decimal::fromUnits(100, 1); });
        auto animals = c.access<ADATA01A>();
        auto weighings = c.access<ADGRW01A>();
        std::ofstream out(file, std::ios::binary);
        out << "ELECTRONIC TAG,ANIMAL NUMBER,MASS,FLOCK\r\n";
        for (int n = 1; n <= kRows; ++n) {
            animals->clear();
            auto& a = animals.rec();
            bench::fillAnimal(a, static_cast<std::uint32_t>(n), "S" + std::to_string(n), male, inFlock);
            a.ELTNUMB = tagOf(n);
            a.BRTDATE = Date::fromYmd(2025, 9, 1);
            animals->tryInsert();
            weighings->clear();
            weighings.rec().ANIMNUMB = static_cast<std::uint32_t>(n);
            weighings.rec().MEASDATE = Date::fromYmd(2026, 2, 1);
            weighings.rec().WEIGHT = Decimal::fromUnits(300, 1);
            weighings->tryInsert();
            out << tagOf(n) << ",S" << n << "," << 30 + n % 10 << "." << n % 10 << ",BENCH\r\n";
        }
        bulk.commit();
        out.close();
        importOnce();
        imported = std::make_unique<bench::StoredRows>(twin(), "ADGRW01B");
    }
    readerfiles::ScaleImport importOnce()
    {
        return readerfiles::importScaleMasses(*ctx, readerfiles::Scale::Rudd, file, kWeighDay,
                                              Date::fromYmd(2026, 4, 1));
    }
    // The rows an import leaves, as every import finds them: the last one's,
    // written again through the side's own connection.
    void reset(const bench::Through& side) const { side.writeAgain(*imported); }
    std::unique_ptr<bench::StoredRows> imported;
};

Flock& flock() { return bench::shared<Flock>(); }

void BM_ScaleImportEngine(benchmark::State& state)
{
    Flock& f = flock();
    std::uint32_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.reset(bench::Through(*f.db));
        state.ResumeTiming();
        rows = f.importOnce().rows;
    }
    state.counters["rows"] = rows;
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ScaleImportEngine)->Unit(benchmark::kMillisecond)->Iterations(1);

// The file read and split by hand, the error log's work table emptied in a
// transaction of its own (as the import empties it before its first block),
// the earlier rows deleted, and for each row
// the reads the import makes: the animal by its tag, the mass rows already
// imported for it and its weighings newest first (every column by its type);
// the status and gender codes and the flock/breed parameters once an import.
// The row inserted with every column bound, 256 rows a savepoint.
void BM_ScaleImportPlain(benchmark::State& state)
{
    Flock& f = flock();
    sqlite3* plain = f.twin();
    bench::TypedRow animal(bench::rowidAndKinds(*f.db, ADATA01A_decl));
    bench::TypedRow imported(bench::rowidAndKinds(*f.db, ADGRW01B_decl));
    bench::TypedRow weighing(bench::rowidAndKinds(*f.db, ADGRW01A_decl));
    bench::TypedRow once(bench::rowidAndKinds(*f.db, HDATA01B_decl));
    bench::TypedRow code(bench::rowidAndKinds(*f.db, GDSCDE99_decl));
    const std::vector<std::string> columns = bench::columnNames(*f.db, ADGRW01B_decl);
    const auto prepare = [&](const std::string& text) { return bench::preparePlain(state, plain, text); };
    sqlite3_stmt* byTag = prepare("SELECT rowid, * FROM ADATA01A WHERE ELTNUMB = ? LIMIT 1");
    sqlite3_stmt* earlier = prepare("SELECT rowid, * FROM ADGRW01B WHERE ANIMNUMB = ? ORDER BY NEWMEASDATE, rowid LIMIT 1");
    sqlite3_stmt* weighings = prepare("SELECT rowid, * FROM ADGRW01A WHERE ANIMNUMB = ? ORDER BY MEASDATE DESC, rowid");
    sqlite3_stmt* params = prepare("SELECT rowid, * FROM " + f.db->tableSql(HDATA01B_decl).qualifiedName() +
                                   " WHERE HRDNUMB = 1 AND BRDCODE = 'DOP' LIMIT 1");
    sqlite3_stmt* codeOf = prepare("SELECT rowid, * FROM " + f.db->tableSql(GDSCDE99_decl).qualifiedName() +
                                   " WHERE SCNUMBER = ? LIMIT 1");
    sqlite3_stmt* insert = prepare(bench::insertEveryColumn("ADGRW01B", columns));
    const std::string emptyLog =
        "DELETE FROM " + f.db->tableSql(WRKTAB01_decl, f.ctx->workInstanceFor(WRKTAB01_decl)).qualifiedName();
    const int statusColumn = bench::columnAfterRowid(*f.db, ADATA01A_decl, "INHRDSTATUS");
    const int genderColumn = bench::columnAfterRowid(*f.db, ADATA01A_decl, "GENDER");
    const auto readOnce = [](sqlite3_stmt* st, bench::TypedRow& into) {
        if (sqlite3_step(st) == SQLITE_ROW) into.read(st);
        sqlite3_reset(st);
    };
    for (auto _ : state) {
        state.PauseTiming();
        f.reset(bench::Through(plain));
        state.ResumeTiming();
        std::ifstream in(f.file, std::ios::binary);
        std::string line;
        std::getline(in, line);
        sqlite3_exec(plain, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_exec(plain, emptyLog.c_str(), nullptr, nullptr, nullptr);
        sqlite3_exec(plain, "DELETE FROM ADGRW01B; SAVEPOINT block", nullptr, nullptr, nullptr);
        bool codesRead = false;
        readOnce(params, once);
        int block = 0;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::vector<std::string> fields;
            std::stringstream split(line);
            for (std::string field; std::getline(split, field, ',');) fields.push_back(field);
            if (++block == 256) {
                sqlite3_exec(plain, "RELEASE block; SAVEPOINT block", nullptr, nullptr, nullptr);
                block = 0;
            }
            sqlite3_bind_text(byTag, 1, fields[0].c_str(), -1, SQLITE_TRANSIENT);
            const bool found = sqlite3_step(byTag) == SQLITE_ROW;
            if (found) animal.read(byTag);
            const std::int64_t number = found ? sqlite3_column_int64(byTag, 1) : 0;
            if (found && !codesRead) {
                for (const int column : {statusColumn, genderColumn}) {
                    sqlite3_bind_int64(codeOf, 1, sqlite3_column_int64(byTag, column));
                    readOnce(codeOf, code);
                }
                codesRead = true;
            }
            sqlite3_reset(byTag);
            if (!found) continue;
            sqlite3_bind_int64(earlier, 1, number);
            readOnce(earlier, imported);
            sqlite3_bind_int64(weighings, 1, number);
            while (sqlite3_step(weighings) == SQLITE_ROW) weighing.read(weighings);
            sqlite3_reset(weighings);
            for (std::size_t c = 0; c < columns.size(); ++c) {
                const int at = static_cast<int>(c + 1);
                if (columns[c] == "ANIMNUMB") sqlite3_bind_int64(insert, at, number);
                else if (columns[c] == "IDENNUMB") sqlite3_bind_text(insert, at, fields[1].c_str(), -1, SQLITE_TRANSIENT);
                else if (columns[c] == "NEWMEASDATE") sqlite3_bind_int(insert, at, kWeighDay.count());
                else if (columns[c] == "NEWMASS") sqlite3_bind_text(insert, at, fields[2].c_str(), -1, SQLITE_TRANSIENT);
                else sqlite3_bind_int(insert, at, 0);
            }
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_exec(plain, "RELEASE block; COMMIT", nullptr, nullptr, nullptr);
    }
    for (sqlite3_stmt* st : {byTag, earlier, weighings, params, codeOf, insert}) sqlite3_finalize(st);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ScaleImportPlain)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return vlk::bench::runAgainstPlain(argc, argv, "import / the same reads and inserts by hand",
                                       "ScaleImport");
}
