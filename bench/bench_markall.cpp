// The passes of a batch window over every row of its work table, on 2,000
// rows (or as many as VLK_BENCH_ANIMALS says; Mark All is measured at 2,000
// and 20,000, Search and Replace at 2,000 and 100,000), each against a twin
// making the same reads and writes by hand with plain SQLite.
//
// Mark All, every row unmarked before each run: the batch windows' command
// (markAllRows) and the notification windows' Select All (markRows), each
// against a twin that marks the rows with one UPDATE ... WHERE in one
// transaction (SELECTED <> 1; POSTED = 0 AND SELECTED <> 1), and Mark All
// against a twin that walks the rows in rowid order, their mark read, and
// marks each unmarked row by its rowid in one transaction.
//
// The sire recommendation batch's Search and Replace: four rows in five
// recommend the searched sire first; he is replaced by another DOP sire,
// whom one row in four of those recommends third already (that place is
// cleared, and the fourth moves up when the gaps are closed). For each row
// changed the pass reads the ewe's pedigree and progeny of the inbreeding
// check (the ewes have no pedigree records), and the two breeds of the
// species check once for the breed of ewe; the rows are written in blocks of
// 256, each committed on its own, then the marked rows walked again for their
// gaps. The twin walks the rows in the same orders, reads the columns the
// replace uses of them, of the breeds and of the pedigrees, and makes the
// same reads and writes through prepared statements, committing as often.
//
// Each side sets the rows back through its own connection before each of its
// runs, so that neither starts with a page cache the other's writes made stale.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "batch/frame/batchframework.h"
#include "batch/frame/reprobatch.h"
#include "batch/records/sirerecreplace.h"
#include "runtime/tickpriorities.h"
#include "batch/repro/matingbatch.h"
#include "benchdataset.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "plaincolumns.h"
#include "plainconnection.h"
#include "ratioreporter.h"

namespace {

using namespace vlk;
using namespace vlk::dict;

const std::uint32_t kRows = bench::animalsAsked(2000);

// The sires the rows recommend: the searched one, another, his replacement,
// the fourth choice of the rows that recommend both, and the first choice of
// the rows that do not recommend him.
constexpr std::uint32_t kSearched = 900001, kSecond = 900002, kReplacement = 900003, kFourth = 900004,
                        kOther = 900005;
const std::string kReplacementIdentity = "C-SIRE";

struct Batch : bench::BenchDataSet<QuietUserPort> {
    std::string work;   // the context's own copy of the work table

    Batch() : BenchDataSet("batchpasses")
    {
        DataContext& c = *ctx;
        {
            WriteScope rows(c, Writes::WorkOnly);
            auto w = c.access<WRKTAB02>();
            for (std::uint32_t n = 1; n <= kRows; ++n) {
                w->clear();
                auto& r = w.rec();
                r.INTNUMB = r.ANIMNUMB = n;
                r.IDENNUMB = r.STRSORT = "E" + std::to_string(n);
                r.NAME = "Ewe " + std::to_string(n);
                r.FLKNUMB = 1;
                r.BRDCODE = "DOP";
                r.GENDER = "001";
                r.BRTDATE = Date::fromYmd(2021, 8, 1);
                r.LACTNUMB = 2;
                w->tryInsert();
            }
            rows.commit();
        }
        // The list's order and the marks' count leave their indexes behind.
        bench::indexWorkRows(c, {WRK2::STRSORTK, WRK2::SELECTEDK, WRK2::INTNUMBK});
        work = db->tableSql(WRKTAB02_decl, ctx->workInstanceFor(WRKTAB02_decl)).qualifiedName();
    }

    std::string unmarked() const { return "UPDATE " + work + " SET SELECTED = 0"; }
    // The rows' recommendations as compiled, none marked.
    std::string recommended() const
    {
        const auto slot = [](int s, const std::string& when, std::uint32_t sire, const std::string& identity,
                             std::uint32_t otherwise, const std::string& otherIdentity) {
            const std::string n = std::to_string(s);
            return "SIRENUMB" + n + " = CASE WHEN " + when + " THEN " + std::to_string(sire) + " ELSE " +
                   std::to_string(otherwise) + " END, SIREIDEN" + n + " = CASE WHEN " + when + " THEN '" + identity +
                   "' ELSE '" + otherIdentity + "' END, ";
        };
        const std::string both = "INTNUMB % 5 <> 0 AND INTNUMB % 4 = 0";
        return "UPDATE " + work + " SET " + slot(1, "INTNUMB % 5 <> 0", kSearched, "A-SIRE", kOther, "O-SIRE") +
               slot(2, "1", kSecond, "B-SIRE", 0, "") + slot(3, both, kReplacement, kReplacementIdentity, 0, "") +
               slot(4, both, kFourth, "D-SIRE", 0, "") + "SELECTED = 0, POSTED = 0, WARNERR = 0";
    }
    // `sql` through the engine's connection, which is told its tables were written.
    void setBackForEngine(const std::string& sql) { bench::Through(*db).exec(sql); }
    // Through the twin's.
    void setBackForTwin(const std::string& sql) { bench::Through(twin()).exec(sql); }
    // What the replace leaves, one number for the counters of both sides:
    // each row's choices weighed by their places, and the marks.
    std::string outcome() const
    {
        return "SELECT total(SIRENUMB1 * 1 + SIRENUMB2 * 3 + SIRENUMB3 * 7 + SIRENUMB4 * 11 + length(SIREIDEN1) + "
               "length(SIREIDEN2) * 3 + length(SIREIDEN3) * 7 + length(SIREIDEN4) * 11 + SELECTED * 13) FROM " + work;
    }
    double outcomeForEngine()
    {
        const auto rows = db->query(outcome());
        return rows && !rows->empty() ? std::get<double>(rows->front().front()) : -1;
    }
    double outcomeForTwin()
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(twin(), outcome().c_str(), -1, &st, nullptr);
        const double total = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_double(st, 0) : -1;
        sqlite3_finalize(st);
        return total;
    }
    batch::SireReplacement replacement() const
    {
        batch::SireReplacement r;
        r.search = {kSearched, "A-SIRE", "Searched", "DOP"};
        r.replacement = {kReplacement, kReplacementIdentity, "Replacement", "DOP"};
        return r;
    }
};

Batch& batchRows() { return bench::shared<Batch>(); }

template <class Mark>
void markAll(benchmark::State& state, Mark mark)
{
    Batch& f = batchRows();
    std::uint32_t marked = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.setBackForEngine(f.unmarked());
        state.ResumeTiming();
        mark(f);
        state.PauseTiming();
        marked = batch::countSelected(*f.ctx, batch::MatingProcedure);
        state.ResumeTiming();
    }
    state.counters["marked"] = marked;
    if (marked != kRows) state.SkipWithError("not every row was marked");
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_MarkAllEngine(benchmark::State& state)
{
    markAll(state, [](Batch& f) { batch::markAllRows(*f.ctx, true, batch::MatingProcedure); });
}
BENCHMARK(BM_MarkAllEngine)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SelectAllEngine(benchmark::State& state)
{
    markAll(state, [](Batch& f) {
        batch::markRows(*f.ctx, "BatchUpdateNotificationTransactions", batch::MarkCommand::SelectAll);
    });
}
BENCHMARK(BM_SelectAllEngine)->Unit(benchmark::kMillisecond)->Iterations(1);

// As the batch windows mark on their worker: a block of rowids at a time,
// each block told to the bar.
void BM_MarkAllEngineInBlocks(benchmark::State& state)
{
    markAll(state, [](Batch& f) {
        batch::markAllRows(*f.ctx, true, batch::MatingProcedure, batch::BatchMarkSteps,
                           [](std::int64_t, std::int64_t) {});
    });
}
BENCHMARK(BM_MarkAllEngineInBlocks)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SelectAllEngineInBlocks(benchmark::State& state)
{
    markAll(state, [](Batch& f) {
        batch::markRows(*f.ctx, "BatchUpdateNotificationTransactions", batch::MarkCommand::SelectAll, {},
                        [](std::int64_t, std::int64_t) {});
    });
}
BENCHMARK(BM_SelectAllEngineInBlocks)->Unit(benchmark::kMillisecond)->Iterations(1);

// By hand: every row walked in rowid order, its mark read, the unmarked ones
// marked by their rowids; one transaction.
void BM_MarkAllPlain(benchmark::State& state)
{
    Batch& f = batchRows();
    sqlite3* plain = f.twin();
    const bench::UsedColumns used{{"SELECTED"}};
    bench::TypedRow row(used.kinds(*f.db, WRKTAB02_decl));
    const std::size_t selectedColumn = used.at("SELECTED");
    sqlite3_stmt* walk = bench::preparePlain(state, plain, used.select(f.work, "ORDER BY rowid"));
    sqlite3_stmt* mark = bench::preparePlain(state, plain, "UPDATE " + f.work + " SET SELECTED = 1 WHERE rowid = ?");
    std::uint32_t marked = 0;
    std::vector<std::int64_t> unmarked;
    for (auto _ : state) {
        state.PauseTiming();
        f.setBackForTwin(f.unmarked());
        state.ResumeTiming();
        bench::PlainTransaction tx(plain);
        unmarked.clear();
        while (sqlite3_step(walk) == SQLITE_ROW) {
            row.read(walk);
            if (row.integer(selectedColumn) != 1) unmarked.push_back(row.integer(0));
        }
        sqlite3_reset(walk);
        for (const std::int64_t rowid : unmarked) {
            sqlite3_bind_int64(mark, 1, rowid);
            bench::stepWrite(mark);
        }
        tx.commit();
        marked = static_cast<std::uint32_t>(unmarked.size());
    }
    sqlite3_finalize(walk);
    sqlite3_finalize(mark);
    state.counters["marked"] = marked;
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_MarkAllPlain)->Unit(benchmark::kMillisecond)->Iterations(1);

// By hand, as one statement over the rows whose mark it changes, in one
// transaction: `where` the batch windows' Mark All (every row not marked) or
// the notification windows' Select All (every pending row not marked).
void markByStatement(benchmark::State& state, const std::string& where)
{
    Batch& f = batchRows();
    sqlite3* plain = f.twin();
    sqlite3_stmt* mark =
        bench::preparePlain(state, plain, "UPDATE " + f.work + " SET SELECTED = 1 WHERE " + where);
    std::uint32_t marked = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.setBackForTwin(f.unmarked());
        state.ResumeTiming();
        bench::PlainTransaction tx(plain);
        bench::stepWrite(mark);
        marked = static_cast<std::uint32_t>(sqlite3_changes(plain));
        tx.commit();
    }
    sqlite3_finalize(mark);
    state.counters["marked"] = marked;
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_MarkAllStatement(benchmark::State& state) { markByStatement(state, "SELECTED <> 1"); }
BENCHMARK(BM_MarkAllStatement)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SelectAllStatement(benchmark::State& state) { markByStatement(state, "POSTED = 0 AND SELECTED <> 1"); }
BENCHMARK(BM_SelectAllStatement)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ReplaceSireEngine(benchmark::State& state)
{
    Batch& f = batchRows();
    std::uint32_t changed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.setBackForEngine(f.recommended());
        state.ResumeTiming();
        changed = batch::replaceRecommendedSire(*f.ctx, f.replacement());
    }
    state.counters["changed"] = changed;
    state.counters["outcome"] = f.outcomeForEngine();
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ReplaceSireEngine)->Unit(benchmark::kMillisecond)->Iterations(1);

// A row's four choices as the twin holds them: each sire's number and identity.
struct Choices {
    std::array<std::int64_t, 4> sire{};
    std::array<std::string, 4> identity;
};

// By hand: every row walked along its number, what the replace uses of it
// read (the ewe, her breed, the slots, the mark and the state); a row that
// recommends the searched sire gets the replacement in his place (and loses
// him where it recommended him already), after the inbreeding check's
// pedigree and progeny of the ewe are read, and is marked; the species
// check's two breeds read once for the breed of ewe; blocks of 256 rows each
// committed. Then the marked rows walked, their slots read, those with a gap
// written with the gap closed.
void BM_ReplaceSirePlain(benchmark::State& state)
{
    Batch& f = batchRows();
    sqlite3* plain = f.twin();
    const auto prepare = [&](const std::string& text) { return bench::preparePlain(state, plain, text); };
    std::vector<std::string> slots;
    for (int s = 1; s <= 4; ++s) {
        slots.push_back("SIRENUMB" + std::to_string(s));
        slots.push_back("SIREIDEN" + std::to_string(s));
    }
    bench::UsedColumns changing{slots};
    for (const char* name : {"ANIMNUMB", "IDENNUMB", "BRDCODE", "SELECTED", "POSTED", "WARNERR", "Rejections"})
        changing.names.push_back(name);
    const bench::UsedColumns gaps{slots};
    bench::TypedRow changingRow(changing.kinds(*f.db, WRKTAB02_decl));
    bench::TypedRow gapRow(gaps.kinds(*f.db, WRKTAB02_decl));
    // Of the breeds the species check uses the species, of the pedigrees
    // the inbreeding check the parents (and of a progeny record its animal).
    const bench::UsedColumns species{{"SPECIECODE"}};
    const bench::UsedColumns parents{{"SIRENUMB", "GDAMNUMB"}};
    const bench::UsedColumns offspring{{"ANIMNUMB", "SIRENUMB", "GDAMNUMB"}};
    bench::TypedRow breedRow(species.kinds(*f.db, GDATA01A_decl));
    bench::TypedRow pedigreeRow(parents.kinds(*f.db, ADATA01B_decl));
    bench::TypedRow progenyRow(offspring.kinds(*f.db, ADATA01B_decl));
    const std::string breeds = f.db->tableSql(GDATA01A_decl).qualifiedName();
    const std::string pedigrees = f.db->tableSql(ADATA01B_decl).qualifiedName();
    sqlite3_stmt* byNumber = prepare(changing.select(f.work, "ORDER BY INTNUMB, rowid"));
    sqlite3_stmt* marked = prepare(gaps.select(f.work, "WHERE SELECTED = 1 ORDER BY SELECTED, rowid"));
    sqlite3_stmt* breed = prepare(species.select(breeds, "WHERE BRDCODE = ? LIMIT 1"));
    sqlite3_stmt* pedigree = prepare(parents.select(pedigrees, "WHERE ANIMNUMB = ? LIMIT 1"));
    sqlite3_stmt* progeny = prepare(offspring.select(pedigrees, "WHERE GDAMNUMB = ? ORDER BY GDAMNUMB, rowid"));
    std::string set = "UPDATE " + f.work + " SET ";
    for (int s = 1; s <= 4; ++s) set += "SIRENUMB" + std::to_string(s) + " = ?, SIREIDEN" + std::to_string(s) + " = ?, ";
    sqlite3_stmt* replace = prepare(set + "SELECTED = 1 WHERE rowid = ?");
    sqlite3_stmt* close = prepare(set.substr(0, set.size() - 2) + " WHERE rowid = ?");
    // The slots of a row as read by `columns` into `row`.
    const auto choicesOf = [](const bench::UsedColumns& columns, const bench::TypedRow& row) {
        Choices c;
        for (int s = 0; s < 4; ++s) {
            c.sire[s] = row.integer(columns.at("SIRENUMB" + std::to_string(s + 1)));
            c.identity[s] = row.text(columns.at("SIREIDEN" + std::to_string(s + 1)));
        }
        return c;
    };
    const auto write = [&](sqlite3_stmt* st, const Choices& c, std::int64_t rowid) {
        for (int s = 0; s < 4; ++s) {
            sqlite3_bind_int64(st, 2 * s + 1, c.sire[s]);
            bench::bindText(st, 2 * s + 2, c.identity[s]);
        }
        sqlite3_bind_int64(st, 9, rowid);
        bench::stepWrite(st);
    };
    struct Walked {
        std::int64_t rowid, animal;
        std::string breed;
        Choices choices;
    };
    // Blocks of 256 rows, as the pass commits them.
    const auto inBlocks = [&](sqlite3_stmt* walk, const bench::UsedColumns& columns, bench::TypedRow& row,
                              const auto& each) {
        auto tx = std::make_unique<bench::PlainTransaction>(plain);
        int count = 0;
        std::vector<Walked> rows;
        const bool withEwe = &columns == &changing;
        while (sqlite3_step(walk) == SQLITE_ROW) {
            row.read(walk);
            rows.push_back({row.integer(0), withEwe ? row.integer(columns.at("ANIMNUMB")) : 0,
                            withEwe ? row.text(columns.at("BRDCODE")) : std::string(), choicesOf(columns, row)});
        }
        sqlite3_reset(walk);
        for (Walked& w : rows) {
            if (++count == 256) {
                tx->commit();
                tx = std::make_unique<bench::PlainTransaction>(plain);
                count = 0;
            }
            each(w);
        }
        tx->commit();
    };
    std::uint32_t changed = 0;
    std::vector<std::string> crossed;   // the breeds of ewe the replacement's species was read for
    for (auto _ : state) {
        state.PauseTiming();
        f.setBackForTwin(f.recommended());
        state.ResumeTiming();
        changed = 0;
        crossed.clear();
        inBlocks(byNumber, changing, changingRow, [&](Walked& w) {
            Choices& c = w.choices;
            bool matched = false;
            for (int s = 0; s < 4; ++s) {
                if (c.sire[s] != kSearched) continue;
                matched = true;
                c.sire[s] = kReplacement;
                c.identity[s] = kReplacementIdentity;
                for (int o = 0; o < 4; ++o)
                    if (o != s && c.sire[o] == kReplacement) {
                        c.sire[o] = 0;
                        c.identity[o].clear();
                        break;
                    }
            }
            if (!matched) return;
            if (std::find(crossed.begin(), crossed.end(), w.breed) == crossed.end()) {
                for (const std::string& code : {std::string("DOP"), w.breed}) {
                    bench::bindText(breed, 1, code);
                    bench::readFirst(breed, breedRow);
                }
                crossed.push_back(w.breed);
            }
            sqlite3_bind_int64(pedigree, 1, w.animal);
            bench::readFirst(pedigree, pedigreeRow);
            sqlite3_bind_int64(progeny, 1, w.animal);
            while (sqlite3_step(progeny) == SQLITE_ROW) progenyRow.read(progeny);
            sqlite3_reset(progeny);
            write(replace, c, w.rowid);
            ++changed;
        });
        inBlocks(marked, gaps, gapRow, [&](Walked& w) {
            Choices& c = w.choices;
            const auto empty = [&](int s) { return c.sire[s] == 0 && c.identity[s].empty(); };
            bool moved = false;
            const auto moveUp = [&](int into) {
                for (int s = into; s < 3; ++s) {
                    c.sire[s] = c.sire[s + 1];
                    c.identity[s] = c.identity[s + 1];
                }
                c.sire[3] = 0;
                c.identity[3].clear();
                moved = true;
            };
            if (!empty(3) && empty(2)) moveUp(2);
            if (!empty(2) && empty(1)) moveUp(1);
            if (!empty(1) && empty(0)) moveUp(0);
            if (moved) write(close, c, w.rowid);
        });
    }
    for (sqlite3_stmt* st : {byNumber, marked, breed, pedigree, progeny, replace, close}) sqlite3_finalize(st);
    state.counters["changed"] = changed;
    state.counters["outcome"] = f.outcomeForTwin();
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ReplaceSirePlain)->Unit(benchmark::kMillisecond)->Iterations(1);

// A selection list's Select All: every row of the list ticked in its order,
// against a twin that numbers the rows into a map by hand.
void BM_TickListSelectAll(benchmark::State& state)
{
    std::vector<std::int64_t> ids(kRows);
    for (std::uint32_t i = 0; i < kRows; ++i) ids[i] = static_cast<std::int64_t>(i) + 1;
    for (auto _ : state) {
        TickPriorities ticks;
        ticks.tickAll(ids);
        benchmark::DoNotOptimize(ticks.count());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_TickListSelectAll)->Unit(benchmark::kMillisecond);

void BM_TickListSelectAllPlain(benchmark::State& state)
{
    std::vector<std::int64_t> ids(kRows);
    for (std::uint32_t i = 0; i < kRows; ++i) ids[i] = static_cast<std::int64_t>(i) + 1;
    for (auto _ : state) {
        std::map<std::int64_t, int> ticks;
        int next = 1;
        for (const std::int64_t id : ids) ticks[id] = next++;
        benchmark::DoNotOptimize(ticks.size());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_TickListSelectAllPlain)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    vlk::bench::RatioReporter reporter("batch pass / the same reads and writes by hand", [](const std::string& name) {
        using Twin = std::pair<std::string, std::string>;
        if (name == "BM_MarkAllEngine") return Twin{"BM_MarkAllStatement", "Mark All / one UPDATE"};
        if (name == "BM_SelectAllEngine") return Twin{"BM_SelectAllStatement", "Select All (notifications) / one UPDATE"};
        if (name == "BM_ReplaceSireEngine") return Twin{"BM_ReplaceSirePlain", "Search and Replace a sire"};
        if (name == "BM_TickListSelectAll") return Twin{"BM_TickListSelectAllPlain", "a selection list's Select All"};
        return Twin{};
    });
    reporter.alsoAgainst("BM_MarkAllEngine", "BM_MarkAllPlain", "Mark All / a walk marking each row");
    reporter.alsoAgainst("BM_MarkAllEngineInBlocks", "BM_MarkAllStatement", "Mark All in blocks / one UPDATE");
    reporter.alsoAgainst("BM_SelectAllEngineInBlocks", "BM_SelectAllStatement",
                         "Select All in blocks / one UPDATE");
    return reporter.runRounds();
}
