// Rebuilding the breed composition of 20,000 animals (or as many as
// VLK_BENCH_ANIMALS says) from their pedigrees against reading the same
// animals and pedigree rows once with plain SQLite.
//
// The flock: ten generations of 2,000, each lamb by a sire and a dam of the
// generation before, the founders of three breeds. The rebuild reads every
// animal and pedigree and the compositions standing, and writes in one write
// scope what differs; the twin reads the animals and pedigrees through one
// statement. Two runs are timed: a recalculation over the compositions it
// made before (the usual run), and one over an emptied table, which writes
// all 50,000 rows. The ratios are printed after the table; the goal is at
// most 3. A third twin writes those rows alone with plain SQLite, into the
// emptied table in one transaction: what no rebuild from empty can go under.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "batch/groups/breedcomposition.h"
#include "benchdataset.h"
#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "plainconnection.h"
#include "ratioreporter.h"

namespace {

using namespace vlk;
using namespace vlk::dict;

constexpr std::uint32_t kGenerations = 10;
const std::uint32_t kGeneration = std::max<std::uint32_t>(1, bench::animalsAsked(20000) / kGenerations);
const std::uint32_t kAnimals = kGeneration * kGenerations;

struct Flock : bench::BenchDataSet<QuietUserPort> {
    Flock() : BenchDataSet("composition")
    {
        DataContext& c = *ctx;
        const std::uint16_t inFlock = common::GetIntSystemCodeData(c, "CANC", "000", "001");
        const char* breeds[] = {"DOP", "MER", "SAM"};
        WriteScope bulk(c);
        auto animals = c.access<ADATA01A>();
        auto pedigree = c.access<ADATA01B>();
        for (std::uint32_t n = 1; n <= kAnimals; ++n) {
            const std::uint32_t generation = (n - 1) / kGeneration;
            animals->clear();
            auto& a = animals.rec();
            a.ANIMNUMB = n;
            a.HRDNUMB = 1;
            a.IDENNUMB = "C" + std::to_string(n);
            a.STRUCTIDNO = "F";
            a.BRDCODE = breeds[n % 3];
            a.INHRDSTATUS = inFlock;
            a.BRTDATE = Date::fromYmd(2000 + static_cast<int>(generation), 9, 1);
            animals->tryInsert();
            pedigree->clear();
            pedigree.rec().ANIMNUMB = n;
            if (generation > 0) {
                const std::uint32_t before = (generation - 1) * kGeneration;
                pedigree.rec().SIRENUMB = before + 1 + (n * 7) % kGeneration;
                pedigree.rec().GDAMNUMB = before + 1 + (n * 13 + 5) % kGeneration;
            }
            pedigree->tryInsert();
        }
        bulk.commit();
        batch::rebuildBreedComposition(c);
        made = std::make_unique<bench::StoredRows>(twin(), "ADATA01D");
    }
    // The compositions a first run made, written again through the side's
    // own connection.
    void reset(const bench::Through& side) const { side.writeAgain(*made); }
    std::unique_ptr<bench::StoredRows> made;
};

Flock& flock() { return bench::shared<Flock>(); }

void BM_CompositionEngine(benchmark::State& state)
{
    Flock& f = flock();
    std::uint32_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.reset(bench::Through(*f.db));
        state.ResumeTiming();
        rows = batch::rebuildBreedComposition(*f.ctx).rows;
    }
    state.counters["rows"] = rows;
    state.SetItemsProcessed(state.iterations() * kAnimals);
}
BENCHMARK(BM_CompositionEngine)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CompositionEngineFromEmpty(benchmark::State& state)
{
    Flock& f = flock();
    for (auto _ : state) {
        state.PauseTiming();
        bench::Through(*f.db).exec("DELETE FROM ADATA01D");
        state.ResumeTiming();
        batch::rebuildBreedComposition(*f.ctx);
    }
    state.SetItemsProcessed(state.iterations() * kAnimals);
}
BENCHMARK(BM_CompositionEngineFromEmpty)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CompositionPlain(benchmark::State& state)
{
    Flock& f = flock();
    sqlite3* plain = f.twin();
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(plain,
                       "SELECT a.ANIMNUMB, a.BRTDATE, a.IDENNUMB, a.BRDCODE, p.SIRENUMB, p.GDAMNUMB FROM ADATA01A a "
                       "JOIN ADATA01B p ON p.ANIMNUMB = a.ANIMNUMB ORDER BY a.ANIMNUMB",
                       -1, &read, nullptr);
    std::uint64_t sum = 0;
    const auto readAll = [&] {
        while (sqlite3_step(read) == SQLITE_ROW) {
            sum += static_cast<std::uint64_t>(sqlite3_column_int64(read, 0) + sqlite3_column_int64(read, 1) +
                                              sqlite3_column_int64(read, 4) + sqlite3_column_int64(read, 5));
            sum += static_cast<std::uint64_t>(sqlite3_column_bytes(read, 2) + sqlite3_column_bytes(read, 3));
        }
        sqlite3_reset(read);
    };
    for (auto _ : state) {
        // The rebuild's writes leave this connection's page cache stale: it
        // reads its pages in again first, as the rebuild's reset does.
        state.PauseTiming();
        readAll();
        state.ResumeTiming();
        readAll();
    }
    benchmark::DoNotOptimize(sum);
    sqlite3_finalize(read);
    state.SetItemsProcessed(state.iterations() * kAnimals);
}
BENCHMARK(BM_CompositionPlain)->Unit(benchmark::kMillisecond)->Iterations(1);

// What writing the rows alone costs SQLite: the rows a rebuild writes into
// the emptied table, one prepared insert each, in one transaction.
void BM_CompositionPlainWrite(benchmark::State& state)
{
    Flock& f = flock();
    sqlite3* plain = f.twin();
    struct Row {
        std::int64_t animal;
        std::string breed;
        std::int64_t percentage;
    };
    std::vector<Row> rows;
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(plain, "SELECT ANIMNUMB, BRDCODE, PERCENTAGE FROM ADATA01D ORDER BY ANIMNUMB, BRDCODE", -1, &read,
                       nullptr);
    while (sqlite3_step(read) == SQLITE_ROW)
        rows.push_back({sqlite3_column_int64(read, 0), reinterpret_cast<const char*>(sqlite3_column_text(read, 1)),
                        sqlite3_column_int64(read, 2)});
    sqlite3_finalize(read);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(plain, "INSERT INTO ADATA01D (ANIMNUMB, BRDCODE, PERCENTAGE) VALUES (?, ?, ?)", -1, &insert,
                       nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3_exec(plain, "DELETE FROM ADATA01D", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        bench::PlainTransaction tx(plain);
        for (const Row& r : rows) {
            sqlite3_bind_int64(insert, 1, r.animal);
            bench::bindText(insert, 2, r.breed);
            sqlite3_bind_int64(insert, 3, r.percentage);
            bench::stepWrite(insert);
        }
        tx.commit();
    }
    sqlite3_finalize(insert);
    state.counters["rows"] = static_cast<double>(rows.size());
    state.SetItemsProcessed(state.iterations() * kAnimals);
}
BENCHMARK(BM_CompositionPlainWrite)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    // Both engine runs are held to the one read of the pedigrees.
    return vlk::bench::runAgainstTwins(argc, argv, "rebuild / reading the pedigrees once", [](const std::string& name) {
        if (name.starts_with("BM_CompositionEngineFromEmpty"))
            return std::pair<std::string, std::string>{"BM_CompositionPlain", "Composition, from empty"};
        if (name.starts_with("BM_CompositionEngine"))
            return std::pair<std::string, std::string>{"BM_CompositionPlain", "Composition, recalculated"};
        // What the rows' write alone costs against the same read.
        if (name.starts_with("BM_CompositionPlainWrite"))
            return std::pair<std::string, std::string>{"BM_CompositionPlain", "Plain write of the rows, for scale"};
        return std::pair<std::string, std::string>{};
    });
}
