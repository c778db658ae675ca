// What the database files are taken for before they are opened: a file that
// comes from outside (a backup) is judged by its header's first bytes.
#include "runtime/database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "runtime/tablesql.h"
#include "support/boundedmemory.h"
#include "support/rawzip.h"
#include "support/tempdir.h"

namespace vlk {
namespace {

TEST(DatabaseFile, AHeaderIsTakenOnlyWhenItsPagesComeToTheFileLength)
{
    const auto changed = [](std::string head, std::size_t at, std::string bytes) {
        return head.replace(at, bytes.size(), bytes);
    };
    const std::string good = test::databaseHeader(3);
    struct Case {
        const char* what;
        std::string head;
        std::uint64_t size;
        std::string problem;   // a piece of it; empty: taken
    };
    const Case cases[] = {
        {"three pages of 4096", good, 3 * 4096, ""},
        {"one page of 65536", test::databaseHeader(1, 65536), 65536, ""},
        {"pages short of the length", good, 3 * 4096 + 1,
         "has a database header of 3 pages of 4096 bytes, which is not its length of 12289 bytes"},
        {"zeros", std::string(100, '\0'), 3 * 4096, "does not begin with a database header"},
        {"a header cut short", good.substr(0, 99), 3 * 4096, "does not begin with a database header"},
        {"another file's magic", changed(good, 0, "SQLite format 2"), 3 * 4096, "does not begin with a database header"},
        {"page size not a power of two", changed(good, 16, std::string("\x10\x01", 2)), 3 * 4097, "no valid page size"},
        {"page size too small", changed(good, 16, std::string("\x01\x00", 2)), 3 * 256, "no valid page size"},
        {"UTF-16", changed(good, 56, std::string("\0\0\0\2", 4)), 3 * 4096, "other than UTF-8"},
        {"pages not counted", changed(good, 92, std::string("\0\0\0\7", 4)), 3 * 4096, "does not count its pages"},
        {"no pages", changed(good, 28, std::string("\0\0\0\0", 4)), 0, "does not count its pages"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string problem = databaseFileProblem(c.head, c.size);
        if (c.problem.empty())
            EXPECT_EQ(problem, "");
        else
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
}

// An import holds every page cache of its connection small for its length,
// the connection that reads apart included, even one opened during the hold;
// a hold inside it keeps the smaller, and each cache gets its size back.
// What SQLite sorts and a statement's journal go to files past the cache
// (temp_store 1) held or not.
// A data set's and a work database's page cache when no hold limits it.
constexpr std::int64_t kUsualCache = -4096;

TEST(DatabasePageCaches, AHoldKeepsEveryCacheSmallUntilItGoes)
{
    test::TempDir dir("pagecaches");
    auto db = Database::open({dir.path() / "data.db", dir.path() / "program.db", dir.path() / "work.db", false},
                             OpenMode::CreateData);
    ASSERT_TRUE(db);
    const auto size = [&db](const char* schema) {
        const auto rows = db->query(std::string("PRAGMA ") + schema + ".cache_size");
        return rows && !rows->empty() ? std::get<std::int64_t>(rows->front().front()) : 0;
    };
    const auto readerSize = [&db] {
        sqlite3_stmt* st = db->prepareRead("PRAGMA main.cache_size", Location::Data);
        const std::int64_t kib = st && sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
        if (st) sqlite3_reset(st);
        return kib;
    };
    const auto tempStore = [&db] {
        const auto rows = db->query("PRAGMA temp_store");
        return rows && !rows->empty() ? std::get<std::int64_t>(rows->front().front()) : -1;
    };
    ASSERT_EQ(size("main"), kUsualCache);
    ASSERT_EQ(size("wrk"), kUsualCache);
    ASSERT_EQ(size("prg"), -2000);
    ASSERT_EQ(tempStore(), 1);
    {
        const PageCacheHold hold = db->holdPageCaches(4096);
        EXPECT_EQ(tempStore(), 1);
        EXPECT_EQ(size("main"), -4096);
        EXPECT_EQ(size("wrk"), -4096);
        EXPECT_EQ(size("prg"), -4096);
        ASSERT_EQ(db->begin(Writes::WorkOnly), 0);
        EXPECT_EQ(readerSize(), -4096);
        {
            const PageCacheHold larger = db->holdPageCaches(8192);
            EXPECT_EQ(size("main"), -4096);
            const PageCacheHold smaller = db->holdPageCaches(1024);
            EXPECT_EQ(size("wrk"), -1024);
            EXPECT_EQ(readerSize(), -1024);
        }
        EXPECT_EQ(size("main"), -4096);
        EXPECT_EQ(readerSize(), -4096);
        EXPECT_EQ(tempStore(), 1);
        db->rollback();
    }
    EXPECT_EQ(tempStore(), 1);
    EXPECT_EQ(size("main"), kUsualCache);
    EXPECT_EQ(size("wrk"), kUsualCache);
    EXPECT_EQ(size("prg"), -2000);
    ASSERT_EQ(db->begin(Writes::WorkOnly), 0);
    EXPECT_EQ(readerSize(), kUsualCache);
    db->rollback();
}

// A hold and its end change where SQLite keeps what it sorts without
// throwing away the connection's schemas: its statements are not made again.
TEST(DatabasePageCaches, AHoldKeepsTheStatementsAsPrepared)
{
    test::TempDir dir("pagecachestatements");
    auto db = Database::open({dir.path() / "data.db", dir.path() / "program.db", dir.path() / "work.db", false},
                             OpenMode::CreateData);
    ASSERT_TRUE(db);
    ASSERT_EQ(db->exec("CREATE TABLE main.KEPT (N INTEGER)"), SQLITE_OK);
    sqlite3_stmt* st = db->prepare("SELECT COUNT(*) FROM main.KEPT");
    ASSERT_TRUE(st);
    const auto counted = [&] {
        sqlite3_stmt* again = db->prepare("SELECT COUNT(*) FROM main.KEPT");
        const bool row = again == st && sqlite3_step(st) == SQLITE_ROW;
        sqlite3_reset(st);
        return row;
    };
    ASSERT_TRUE(counted());
    for (int round = 0; round < 2; ++round) {
        {
            const PageCacheHold hold = db->holdPageCaches(4096);
            EXPECT_TRUE(counted());
        }
        EXPECT_TRUE(counted());
    }
    EXPECT_EQ(sqlite3_stmt_status(st, SQLITE_STMTSTATUS_REPREPARE, 0), 0);
}

// A window's own work table of long rows, as an import's staged lines are.
struct Staged {
    std::uint32_t numb = 0;
    std::string text;
};
constexpr FieldDecl kStagedFields[] = {
    {"NUMB", FieldType::ULONG, 4, 0, 0, 1, 1, 0, "Number", ""},
    {"TEXT", FieldType::STRING, 1000, 0, 0, 1, 1, 4, "Text", ""},
};
constexpr KeyComponent kStagedNumb[] = {{0, false}};
constexpr KeyDecl kStagedKeys[] = {{"NUMBK", "Number", KeyKind::Primary, false, false, kStagedNumb}};
void* stagedField(void* r, int field, int)
{
    auto* s = static_cast<Staged*>(r);
    return field == 0 ? static_cast<void*>(&s->numb) : static_cast<void*>(&s->text);
}
constexpr TableDecl kStaged{
    "TRWSTAGED", "TRS", Location::Work, FileArray::None, 0, 1004, true, false, nullptr,
    kStagedFields, {}, kStagedKeys, {}, {},
    [] { return static_cast<void*>(new Staged); },
    [](void* r) { delete static_cast<Staged*>(r); },
    [](void* to, const void* from) { *static_cast<Staged*>(to) = *static_cast<const Staged*>(from); },
    stagedField, nullptr,
};

// A window's own work tables may hold a whole file's rows, staged under an
// import's small caches: dropping them as the window ends reads every page,
// which takes no more than such a cache, whatever their size, and the work
// database's cache has its size back after.
TEST(DatabasePageCaches, AWindowsOwnWorkTablesAreDroppedWithinAnImportsCache)
{
    test::TempDir dir("workdrop");
    const DatabasePaths paths{dir.path() / "data.db", dir.path() / "program.db", dir.path() / "work.db", false};
    const int instance = Database::newWorkInstance();
    std::string table;
    std::string name;
    {
        auto db = Database::open(paths, OpenMode::CreateData);
        ASSERT_TRUE(db);
        TableSql& staged = db->tableSql(kStaged, instance);
        ASSERT_TRUE(staged.ensureCreated()) << db->errorText();
        table = staged.qualifiedName();
        name = staged.tableName();
        const PageCacheHold hold = db->holdPageCaches(Database::ImportPageCacheKiB);
        // 40,000 rows of a thousand characters: some 40 MiB of pages.
        ASSERT_EQ(db->exec("INSERT INTO " + table + " (NUMB, TEXT) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                           "SELECT i + 1 FROM n WHERE i < 40000) SELECT i, printf('%.1000c', 'x') FROM n"),
                  0)
            << db->errorText();
    }
    // The drop on a connection of the child's own, whose caches hold nothing yet.
    EXPECT_TRUE(test::runsWithin(std::uint64_t{24} << 20, [&] {
        auto db = Database::open(paths, OpenMode::Existing);
        if (!db || !db->tableSql(kStaged, instance).ensureCreated()) return false;
        db->dropWorkInstance(instance);
        const auto left = db->query("SELECT COUNT(*) FROM wrk.sqlite_master WHERE name = '" + name + "'");
        const auto cache = db->query("PRAGMA wrk.cache_size");
        return left && !left->empty() && std::get<std::int64_t>(left->front().front()) == 0 && cache
               && !cache->empty() && std::get<std::int64_t>(cache->front().front()) == kUsualCache;
    }));
}

}  // namespace
}  // namespace vlk

namespace vlk {
namespace {

// A database of some 12 MiB, written with plain SQLite.
std::filesystem::path bigDatabase(const std::filesystem::path& folder)
{
    const std::filesystem::path file = folder / "big.db";
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db,
                           "CREATE TABLE t (i INTEGER PRIMARY KEY, v TEXT);"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12000) "
                           "INSERT INTO t SELECT i, printf('%.1000c', 'x') FROM n;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    return file;
}



// A large copy or check tells its progress step by step and stops when told:
// the window that runs it answers meanwhile, and its Cancel takes at once.
TEST(DatabaseFile, ALongCopyAndCheckTellTheirProgressAndStopWhenTold)
{
    test::TempDir dir("copysteps");
    const std::filesystem::path source = bigDatabase(dir.path());
    const std::filesystem::path copy = dir.path() / "copy.db";

    std::vector<std::pair<std::uint64_t, std::uint64_t>> told;
    std::string error;
    ASSERT_TRUE(copyDatabaseFile(source, copy, error, [&](std::uint64_t done, std::uint64_t total) {
        told.emplace_back(done, total);
        return true;
    })) << error;
    ASSERT_GT(told.size(), 2u);
    EXPECT_EQ(told.back().first, told.back().second);
    for (std::size_t i = 1; i < told.size(); ++i) EXPECT_GT(told[i].first, told[i - 1].first);
    EXPECT_EQ(checkDatabaseFile(copy), "ok");

    std::filesystem::remove(copy);
    int steps = 0;
    EXPECT_FALSE(copyDatabaseFile(source, copy, error, [&](std::uint64_t, std::uint64_t) { return ++steps < 2; }));
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(std::filesystem::exists(copy));

    EXPECT_EQ(checkDatabaseFile(source, [](std::uint64_t, std::uint64_t) { return false; }), CheckStoppedText);
    EXPECT_EQ(checkDatabaseFile(source, [](std::uint64_t, std::uint64_t) { return true; }), "ok");
}

}  // namespace
}  // namespace vlk
