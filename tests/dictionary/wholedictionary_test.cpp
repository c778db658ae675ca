// The program's dictionary as a whole: nothing dropped, and a data set's
// database built from it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "dictionary/catalogue.h"
#include "dictionary/datasetdb.h"
#include "support/tempdir.h"

namespace vlk::test {
namespace {

// What the dictionary declares; a change here must be a deliberate one.
constexpr int kExpectedTables = 124;
constexpr int kExpectedAliases = 157;
constexpr int kExpectedKeys = 613;
constexpr int kExpectedRelations = 241;
constexpr int kExpectedChecks = 236;

struct Counts {
    int tables = 0;
    int aliases = 0;
    int keys = 0;
    int relations = 0;
    int checks = 0;
    int stored = 0;       // tables kept in the databases (not outside files)
    int storedKeys = 0;
};

Counts countDictionary()
{
    Counts c;
    for (const TableDecl* d : dict::allTables()) {
        if (d->isAlias()) {
            ++c.aliases;
        } else {
            ++c.tables;
            c.keys += static_cast<int>(d->keys.size());
            c.checks += static_cast<int>(d->checks.size());
            if (d->location != Location::Import && d->location != Location::Export) {
                ++c.stored;
                c.storedKeys += static_cast<int>(d->keys.size());
            }
        }
        c.relations += static_cast<int>(d->relations.size());
    }
    return c;
}

TEST(WholeDictionary, NothingIsDropped)
{
    const Counts c = countDictionary();
    EXPECT_EQ(c.tables, kExpectedTables);
    EXPECT_EQ(c.aliases, kExpectedAliases);
    EXPECT_EQ(c.keys, kExpectedKeys);
    EXPECT_EQ(c.relations, kExpectedRelations);
    EXPECT_EQ(c.checks, kExpectedChecks);
}

// Every table, index and its SQL, as the database holds them.
std::vector<std::string> schemaOf(Database& db)
{
    std::vector<std::string> rows;
    for (const char* schema : {"main", "prg"}) {
        sqlite3_stmt* st = db.prepare(std::string("SELECT type, name, sql FROM ") + schema
                                      + ".sqlite_master ORDER BY type, name");
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::string row = schema;
            for (int c = 0; c < 3; ++c) {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                row += "|" + std::string(t ? t : "");
            }
            rows.push_back(row);
        }
        sqlite3_reset(st);
    }
    return rows;
}

TEST(WholeDictionary, AFreshDataSetHoldsEveryTableAndIndexAndReopeningChangesNothing)
{
    TempDir dir("dataset");
    const DatabasePaths paths{dir.path() / "data.db", dir.path() / "program.db", {}, false};
    std::string error;
    EXPECT_FALSE(dict::openDataSet(paths, OpenMode::Existing, &error));   // never a silent new flock
    auto db = dict::openDataSet(paths, OpenMode::CreateData, &error);
    ASSERT_TRUE(db) << error;
    const std::vector<std::string> first = schemaOf(*db);

    int tables = 0;
    int indexes = 0;
    for (const std::string& row : first) {
        if (row.find("|table|") != std::string::npos) ++tables;
        if (row.find("|index|") != std::string::npos) ++indexes;
    }
    const Counts c = countDictionary();
    EXPECT_EQ(tables, c.stored);
    EXPECT_EQ(indexes, c.storedKeys);
    db.reset();

    auto again = dict::openDataSet(paths, OpenMode::Existing, &error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(schemaOf(*again), first);
}

}  // namespace
}  // namespace vlk::test
