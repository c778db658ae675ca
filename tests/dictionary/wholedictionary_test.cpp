// The program's dictionary as a whole: nothing dropped, and a data set's
// database built from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "dictionary/catalogue.h"
#include "dictionary/datasetdb.h"
#include "runtime/recordio.h"
#include "support/tempdir.h"

namespace vlk::test {
namespace {

// What the dictionary declares; a change here must be a deliberate one.
constexpr int kExpectedTables = 187;
constexpr int kExpectedAliases = 194;
constexpr int kExpectedKeys = 921;
constexpr int kExpectedRelations = 293;
constexpr int kExpectedChecks = 330;

struct Counts {
    int tables = 0;
    int aliases = 0;
    int keys = 0;
    int relations = 0;
    int checks = 0;
    int stored = 0;       // tables kept in the databases (not outside files)
    int storedKeys = 0;
};

// Sorts each declaration into table or alias. Keys and checks are added up for tables alone,
// relations for aliases too, so the expected totals hold only with this same split.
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
            // Import and export tables still count as tables with their keys, but they get no
            // table or index in the databases and so stay out of both stored totals.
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
    EXPECT_EQ(dict::allTables().size(), 381u);   // the whole system
}

TEST(WholeDictionary, EveryReferenceResolves)
{
    const auto tables = dict::allTables();
    // Compares addresses, not labels: a relation must point at the very object in the list, and a
    // null pointer is refused before it is dereferenced.
    auto declared = [&](const TableDecl* d) {
        for (const TableDecl* t : tables)
            if (t == d) return true;
        return false;
    };
    std::vector<int> userEntries;
    for (const TableDecl* d : tables) {
        SCOPED_TRACE(std::string(d->label));
        for (const RelationDecl& r : d->relations) {
            // These are ASSERTs because the next lines index through `r.child` and its key; a
            // failure ends the whole test instead of reading out of bounds.
            ASSERT_TRUE(declared(r.child));
            ASSERT_LT(r.childKey, r.child->keys.size());
            const KeyDecl& key = r.child->keys[r.childKey];
            // A relation may link fewer fields than the key has components, say two of three, but
            // not more, since `key.components[i]` is read for each link.
            ASSERT_LE(r.links.size(), key.components.size());
            for (std::size_t i = 0; i < r.links.size(); ++i) {
                EXPECT_LT(r.links[i].parentField, d->fields.size());
                EXPECT_EQ(r.links[i].childField, key.components[i].field);   // the leading components, in order
            }
        }
        for (const CheckDecl& c : d->checks) {
            EXPECT_LT(c.field, d->fields.size());
            // Only an Exists check looks into another table, so `other`, `otherKey` and `links`
            // are examined for that kind alone.
            if (c.kind != CheckKind::Exists) continue;
            ASSERT_TRUE(declared(c.other));
            ASSERT_LT(c.otherKey, c.other->keys.size());
            for (const CheckLink& l : c.links) EXPECT_LT(l.component, c.other->keys[c.otherKey].components.size());
        }
        // Each user table, aliases aside, names an entry from 1 to 43 of the same file array. Gaps
        // are allowed, a shared entry is not.
        if (!d->isAlias() && d->location == Location::User) {
            EXPECT_EQ(d->fileArray, FileArray::GUTPSTABLE);
            EXPECT_GE(d->fileEntry, 1);
            EXPECT_LE(d->fileEntry, 43);
            userEntries.push_back(d->fileEntry);
        }
    }
    // Sorting brings equal entries together, which `adjacent_find` needs: 7, 3, 7 becomes 3, 7, 7
    // and the search stops at the first 7.
    std::sort(userEntries.begin(), userEntries.end());
    EXPECT_EQ(std::adjacent_find(userEntries.begin(), userEntries.end()), userEntries.end());   // one table an entry
}

// Every table, index and its SQL, as the database holds them.
std::vector<std::string> schemaOf(Database& db)
{
    std::vector<std::string> rows;
    for (const char* schema : {"main", "prg"}) {
        // The fixed order by type and name makes two snapshots comparable element by element,
        // however the database happens to store its rows.
        const auto found = db.query(std::string("SELECT type, name, sql FROM ") + schema
                                    + ".sqlite_master ORDER BY type, name");
        for (const SqlRow& values : found.value_or(std::vector<SqlRow>{})) {
            std::string row = schema;
            for (const SqlValue& v : values) row += "|" + sqlText(v);
            rows.push_back(row);
        }
    }
    return rows;
}

// The user-defined reports name a field of a group as PREFIX:GROUP:FIELD.
TEST(WholeDictionary, FieldsOfAGroupAreFoundByTheGroupsName)
{
    // Names match in either case and may omit the table's prefix, as `arr:brdfilval` shows, but a
    // prefix or group that is given must belong to this very table.
    const struct {
        const char* table;
        const char* name;
        const char* field;   // the field found, or nullptr for none
    } cases[] = {
        {"SDATA01A", "SDFLT:ARR:SELFILCAT", "SELFILCAT"},
        {"SDATA01A", "arr:brdfilval", "BRDFILVAL"},
        {"SDATA01A", "SDFLT:SYSFILNUM", "SYSFILNUM"},   // the group may be left out
        {"WRKTAB02", "WRK2:A:LFIDNUM", "LFIDNUM"},
        {"WRKTAB02", "WRK2:A:RRODIAG", "RRODIAG"},
        {"WRK02TAB", "WRK2Z:A:RRODNUM", "RRODNUM"},   // through an alias, under its prefix
        {"SDATA01A", "SDFLT:ARR:FILUSER", nullptr},   // not in the group
        {"SDATA01A", "SDFLT:A:SELFILCAT", nullptr},   // another table's group name
        {"WRKTAB02", "SDFLT:A:LFIDNUM", nullptr},     // another table's prefix
        {"WRKTAB02", "WRK2:A:", nullptr},
    };
    for (const auto& c : cases) {
        const TableDecl* decl = dict::findTable(c.table);
        ASSERT_NE(decl, nullptr) << c.table;
        const int found = findField(*decl, c.name);
        if (!c.field) {
            EXPECT_EQ(found, -1) << c.name;
            continue;
        }
        // -1 would turn into a huge index in the cast below, so a missing field must end the test
        // here.
        ASSERT_GE(found, 0) << c.name;
        EXPECT_EQ(decl->fields[static_cast<std::size_t>(found)].name, c.field) << c.name;
    }
}

// What a check before a write takes a number field to hold is what the
// field itself takes, at both ends of every field's range and one unit past.
TEST(WholeDictionary, EveryNumberFieldHoldsItsRangeAndNoMore)
{
    int checked = 0;
    for (const TableDecl* d : dict::allTables()) {
        std::unique_ptr<void, void (*)(void*)> record(d->newRecord(), d->deleteRecord);
        for (std::size_t i = 0; i < d->fields.size(); ++i) {
            const auto range = heldRange(d->fields[i]);
            if (!range) continue;
            SCOPED_TRACE(std::string(d->label) + ":" + std::string(d->fields[i].name));
            const FieldId id{static_cast<int>(i)};
            const bool decimal = d->fields[i].type == FieldType::DECIMAL;
            // Writes the value the way the field's type wants it: a Decimal as it is, other
            // numbers as the truncated whole value.
            const auto taken = [&](const Decimal& v) {
                return decimal ? setFieldValue(*d, record.get(), id.index, 0, FieldValue(v))
                               : setFieldValue(*d, record.get(), id.index, 0, FieldValue(v.truncated()));
            };
            // The smallest step at the range's own decimal places: an upper end of 99.9 gives 0.1,
            // a whole number gives 1, so the values past the ends miss by the least possible
            // amount.
            const Decimal oneUnit = Decimal::fromUnits(1, range->high.places());
            for (const Decimal& end : {range->low, range->high}) {
                EXPECT_TRUE(fieldHolds(*d, id, end)) << end.toString();
                EXPECT_TRUE(taken(end)) << end.toString();
            }
            for (const Decimal& past : {range->low - oneUnit, range->high + oneUnit}) {
                EXPECT_FALSE(fieldHolds(*d, id, past)) << past.toString();
                EXPECT_FALSE(taken(past)) << past.toString();
            }
            ++checked;
        }
    }
    // Without this floor the test would pass with nothing tested if `heldRange` gave no range for
    // any field.
    EXPECT_GT(checked, 2000);
}

TEST(WholeDictionary, AFreshDataSetHoldsEveryTableAndIndexAndReopeningChangesNothing)
{
    TempDir dir("dataset");
    const DatabasePaths paths{dir.path() / "data.db", dir.path() / "program.db", {}, false};
    std::string error;
    // This has to come before the creating open, while the directory is still empty.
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
    // SQLite lists the indexes it makes itself for UNIQUE constraints as well, so one of those
    // would raise this number above the declared keys.
    EXPECT_EQ(indexes, c.storedKeys);
    // Closes the first connection, so the second open starts from what is in the files.
    db.reset();

    auto again = dict::openDataSet(paths, OpenMode::Existing, &error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(schemaOf(*again), first);
}

}  // namespace
}  // namespace vlk::test
