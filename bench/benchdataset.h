// A data set of its own for one benchmark program, opened through the engine,
// with the few rows its flocks stand on; and what the plain twins need to
// read and write the same tables column by column.
#pragma once

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "benchfolder.h"
#include "benchsize.h"
#include "plainconnection.h"
#include "residentmemory.h"
#include "dictionary/datasetdb.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/WRKTAB02.h"
#include "runtime/accesscontrol.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/scripteduserport.h"
#include "runtime/tablesql.h"
#include "runtime/workerprogress.h"
#include "runtime/writescope.h"

namespace vlk::bench {

// Every table of the data set and the run's work tables into `file`, row by
// row in the order added, with the program folder's error log; the columns
// that take the clock's time or the day of the run (stamps) left out and the
// data set's own folder named FOLDER, so that two runs of the same work leave
// the same file.
inline void dumpTables(sqlite3* plain, const std::string& file, const std::string& folder)
{
    std::FILE* out = std::fopen(file.c_str(), "w");
    if (!out) return;
    const auto rows = [&](const std::string& sql, const std::function<void(sqlite3_stmt*)>& each) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(plain, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return;
        while (sqlite3_step(st) == SQLITE_ROW) each(st);
        sqlite3_finalize(st);
    };
    std::vector<std::string> tables{"prg.GDERRLOG"};
    for (const char* schema : {"main", "wrk"})
        rows(std::string("SELECT name FROM ") + schema + ".sqlite_master WHERE type = 'table' ORDER BY name",
             [&](sqlite3_stmt* st) {
                 tables.push_back(std::string(schema) + "." + reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
             });
    for (const std::string& table : tables) {
        std::fprintf(out, "%s\n", table.c_str());
        rows("SELECT * FROM " + table + " ORDER BY rowid", [&](sqlite3_stmt* st) {
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const std::string_view name = sqlite3_column_name(st, c);
                if (name.ends_with("TIME") || name.find("USERDATE") != std::string_view::npos) continue;
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                std::string value = text ? text : "";
                for (std::size_t at; (at = value.find(folder)) != std::string::npos;) value.replace(at, folder.size(), "FOLDER");
                std::fprintf(out, "%s|", value.c_str());
            }
            std::fprintf(out, "\n");
        });
    }
    std::fclose(out);
}

// A bench's data set; with VLK_BENCH_WHOLE_ROWS set in the environment the
// engine's walks read whole rows whatever they are told they read, and with
// VLK_BENCH_DUMP=FILE the tables are dumped into FILE as the program ends
// (dumpTables): a bench's engine run alone both ways leaves the same file
// when its narrowed walks read all that its pass uses.
template <class Port>
struct BenchDataSet {
    BenchFolder folder;
    DatabasePaths paths{folder.dir / "data.db", folder.dir / "program.db", folder.dir / "work.db", false};
    Port port;
    ErrorManager errors{port};
    std::unique_ptr<Database> db;
    std::unique_ptr<DataContext> ctx;

    explicit BenchDataSet(std::string_view tag) : folder(tag)
    {
        db = dict::openDataSet(paths, OpenMode::CreateData);
        db->setWalksReadWholeRows(std::getenv("VLK_BENCH_WHOLE_ROWS") != nullptr);
        ctx = std::make_unique<DataContext>(*db, errors);
    }
    ~BenchDataSet()
    {
        if (const char* file = std::getenv("VLK_BENCH_DUMP")) dumpTables(twin(), file, folder.dir.string());
        sqlite3_close_v2(twin_);
        ctx.reset();
        db.reset();
    }
    BenchDataSet(const BenchDataSet&) = delete;
    BenchDataSet& operator=(const BenchDataSet&) = delete;

    // The data set opened anew, as a program that has just logged in has it:
    // no page of it in the engine's caches (contexts made on the old
    // database go with it).
    void reopen()
    {
        ctx.reset();
        db.reset();
        db = dict::openDataSet(paths, OpenMode::Existing);
        db->setWalksReadWholeRows(std::getenv("VLK_BENCH_WHOLE_ROWS") != nullptr);
        ctx = std::make_unique<DataContext>(*db, errors);
    }

    // The twins' connection, opened as the engine opens its own when first
    // asked and kept while the data set is: its page cache lasts from run to
    // run as the engine's does.
    sqlite3* twin()
    {
        if (!twin_) twin_ = openPlain(paths);
        return twin_;
    }

private:
    sqlite3* twin_ = nullptr;
};

// One side's own connection, for the statements that set a benchmark's data
// back before that side's run: the twin's, or the engine's (which is then
// told its tables were written). Each side resets through its own, so that
// neither starts a run with a page cache the other's writes made stale.
class Through {
public:
    explicit Through(sqlite3* plain) : connection_(plain) {}
    explicit Through(Database& engine) : connection_(sqlite3_db_handle(engine.prepare("SELECT 1"))), engine_(&engine) {}
    sqlite3* connection() const { return connection_; }
    bool engine() const { return engine_ != nullptr; }
    // A reset that fails ends the program: the runs after it would measure
    // other data.
    void exec(const std::string& sql) const
    {
        if (sqlite3_exec(connection_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "a benchmark's reset failed: %s\n%s\n", sqlite3_errmsg(connection_), sql.c_str());
            std::exit(1);
        }
        written();
    }
    // After writes made on connection() by other means.
    void written() const
    {
        if (engine_) engine_->noteWrite();
    }
    // `rows` written again (their table emptied first), in a transaction.
    void writeAgain(const StoredRows& rows) const
    {
        PlainTransaction tx(connection_);
        rows.writeAgain(connection_);
        tx.commit();
        written();
    }

private:
    sqlite3* connection_;
    Database* engine_ = nullptr;
};

// A posting asks the logged-in user's rights: the data set's owner, logged
// in, posts (with a password hash cheap enough for a benchmark).
inline std::unique_ptr<AccessControl> ownerLoggedIn(Database& db)
{
    AccessOptions cheap;
    cheap.opsLimit = 1;
    cheap.memLimit = 8192;
    auto access = std::make_unique<AccessControl>(db, "BOSS", cheap);
    access->createFirstUser("BOSS", "Owner", "bench password");
    access->logIn("BOSS", "bench password");
    return access;
}

// What a posting whose own outcome names them otherwise posted and refused.
struct Counted {
    std::uint32_t posted = 0;
    std::uint32_t refused = 0;
};

// An engine posting's runs: `reset` untimed before each (through the
// engine's own connection), then `post` timed; the last run's posted and
// refused rows are the benchmark's counters.
template <class Post, class Reset>
void runPostings(benchmark::State& state, std::uint32_t rows, Post post, Reset reset)
{
    std::uint32_t posted = 0;
    std::uint32_t refused = 0;
    for (auto _ : state) {
        state.PauseTiming();
        reset();
        state.ResumeTiming();
        const auto outcome = post();
        posted = outcome.posted;
        refused = outcome.refused;
    }
    state.counters["posted"] = posted;
    state.counters["refused"] = refused;
    state.SetItemsProcessed(state.iterations() * rows);
}

// The same with `reset` given a plain connection of the data set after
// each run: the form a bench keeps until it resets through each side's own
// connection (the one above).
template <class Post, class Reset>
void runPostings(benchmark::State& state, sqlite3* plain, std::uint32_t rows, Post post, Reset reset)
{
    std::uint32_t posted = 0;
    std::uint32_t refused = 0;
    for (auto _ : state) {
        const auto outcome = post();
        posted = outcome.posted;
        refused = outcome.refused;
        state.PauseTiming();
        reset(plain);
        state.ResumeTiming();
    }
    state.counters["posted"] = posted;
    state.counters["refused"] = refused;
    state.SetItemsProcessed(state.iterations() * rows);
}

// One program-wide fixture, made when the first benchmark asks for it.
template <class Fixture>
Fixture& shared()
{
    static Fixture f;
    return f;
}

// Flock 1 and its breed DOP; `fillBreed` sets what a benchmark's posting reads
// of the breed's parameters.
inline void addFlockAndBreed(DataContext& c, const auto& fillBreed)
{
    auto flock = c.access<dict::HDATA01A>();
    flock->clear();
    flock.rec().HRDNUMB = 1;
    flock.rec().HERDNAME = "Bench";
    flock->tryInsert();
    auto breed = c.access<dict::HDATA01B>();
    breed->clear();
    breed.rec().BRDNUMB = 1;
    breed.rec().HRDNUMB = 1;
    breed.rec().BRDCODE = "DOP";
    fillBreed(breed.rec());
    breed->tryInsert();
}
inline void addFlockAndBreed(DataContext& c)
{
    addFlockAndBreed(c, [](auto&) {});
}

// An in-flock DOP animal of flock 1 born 1 August 2021, into the cleared
// record `a`; the caller adds what its benchmark needs and inserts it.
inline void fillAnimal(auto& a, std::uint32_t number, std::string ident, std::uint16_t gender, std::uint16_t inFlock)
{
    a.ANIMNUMB = number;
    a.HRDNUMB = 1;
    a.IDENNUMB = std::move(ident);
    a.STRUCTIDNO = "F";
    a.BRDCODE = "DOP";
    a.GENDER = gender;
    a.INHRDSTATUS = inFlock;
    a.BRTDATE = Date::fromYmd(2021, 8, 1);
}

// The indexes a list's reads leave on its work table along `keys`, built
// before any run: the posting walks them as the window left them, and its
// twin reads along them too, so neither pays for the building nor goes
// without them in the run that happens to come first.
inline void indexWorkRows(DataContext& c, std::initializer_list<KeyId> keys)
{
    auto rows = c.access<dict::WRKTAB02>();
    for (const KeyId key : keys) rows->rowidsWhere(key.index, {});
}

// A batch's work table: animals 1 to `count`, identified `prefix` and their
// number, every row selected; in a write scope of the work alone.
inline void addSelectedWorkRows(DataContext& c, std::uint32_t count, const std::string& prefix)
{
    WriteScope work(c, Writes::WorkOnly);
    auto rows = c.access<dict::WRKTAB02>();
    for (std::uint32_t n = 1; n <= count; ++n) {
        rows->clear();
        rows.rec().INTNUMB = rows.rec().ANIMNUMB = n;
        rows.rec().IDENNUMB = rows.rec().STRSORT = prefix + std::to_string(n);
        rows.rec().FLKNUMB = 1;
        rows.rec().SELECTED = 1;
        rows->tryInsert();
    }
    work.commit();
    indexWorkRows(c, {dict::WRK2::SELECTEDK});
}

// The kinds of a `SELECT rowid, *` of the table: the rowid, then its columns.
inline std::vector<ColumnKind> rowidAndKinds(Database& db, const TableDecl& decl)
{
    std::vector<ColumnKind> kinds{ColumnKind::Integer};
    for (const Column& c : db.tableSql(decl).columns()) kinds.push_back(c.kind);
    return kinds;
}

// Where `name` stands in a `SELECT rowid, *` of the table.
inline int columnAfterRowid(Database& db, const TableDecl& decl, const std::string& name)
{
    int at = 0;
    for (const Column& c : db.tableSql(decl).columns()) {
        ++at;
        if (c.name == name) break;
    }
    return at;
}

inline std::vector<std::string> columnNames(Database& db, const TableDecl& decl)
{
    std::vector<std::string> names;
    for (const Column& c : db.tableSql(decl).columns()) names.push_back(c.name);
    return names;
}

// An insert into `table` that binds every one of `columns`, in their order.
inline std::string insertEveryColumn(const std::string& table, const std::vector<std::string>& columns)
{
    std::string sql = "INSERT INTO " + table + " (";
    std::string values = ") VALUES (";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        sql += (i ? "," : "") + columns[i];
        values += i ? ",?" : "?";
    }
    return sql + values + ")";
}

// A statement of the twin's; a benchmark that cannot prepare one is skipped.
inline sqlite3_stmt* preparePlain(benchmark::State& state, sqlite3* plain, const std::string& text)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(plain, text.c_str(), -1, &st, nullptr) != SQLITE_OK) state.SkipWithError(sqlite3_errmsg(plain));
    return st;
}

// A compile on a connection of its own just opened, as a menu window runs
// it: the whole process's rise over its resident memory just before, and
// what the compile gave (`counted`), as the benchmark's counters (a memory
// figure at 2,000, 20,000 and 100,000 is one run each).
template <class DataSet, class Compile>
void compileMemory(benchmark::State& state, DataSet& f, const char* counted, Compile compile)
{
    double rise = 0;
    double given = 0;
    for (auto _ : state) {
        auto db = dict::openDataSet(f.paths, OpenMode::Existing);
        DataContext window(*db, f.errors);
        handBackFreed();
        ResidentWatch watch;
        WorkerProgress progress;
        given = static_cast<double>(compile(window, progress));
        rise = watch.riseMiB();
    }
    state.counters[counted] = given;
    state.counters["rise_MiB"] = rise;
}

}  // namespace vlk::bench
