// Table-structure upgrades of a data set's schema on the test server: "old"
// tables written as plain SQL next to the fixture declarations, which give
// the "new" shape, in the cases the data folder's upgrade is tested with.
#include "testdict/generated/tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/narrowedtext.h"
#include "runtime/schemaupgrade.h"
#include "runtime/serverconnection.h"
#include "runtime/servertable.h"
#include "runtime/tablesql.h"
#include "support/testserver.h"

namespace vlk::testdict {
namespace {

// The fixture's tables of the data set (its program table stays out of the
// server's program schema, which other tests share).
std::vector<const TableDecl*> dataSetDecls()
{
    std::vector<const TableDecl*> out;
    // Tables declared for another location are left out here, so an upgrade in these tests neither
    // makes nor reports them. The first test expects three tables, a number that changes when the
    // fixture gains one of this location.
    for (const TableDecl* d : allTables())
        if (d->location == Location::Data) out.push_back(d);
    return out;
}

// Each test gets an empty schema of its own making and drops it at the end. A test usually writes
// old tables with sql(), runs upgrade(), looks up single entries of the report with change(), then
// reads the stored result back through rows() or value().
class ServerSchemaUpgrade : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string why;
        const auto server = test::testServer("u", &why);
        ASSERT_TRUE(server) << why;
        ServerOpenFailure failure;
        // The last argument lets the connection open although its schema does not exist yet. It
        // has to, since the schema is made only below.
        conn_ = ServerConnection::open(*server, nullptr, &failure, true);
        ASSERT_TRUE(conn_) << failure.text;
        // Dropped before it is made, so that tables left by an interrupted run cannot pass for
        // this test's own.
        conn_->exec("DROP SCHEMA IF EXISTS " + conn_->schemaSql() + " CASCADE");
        ASSERT_TRUE(conn_->createSchema()) << conn_->errorText();
        s_ = conn_->schemaSql() + ".";
    }
    void TearDown() override
    {
        // TearDown also runs when an assertion ended SetUp early, and then there may be no
        // connection.
        if (conn_) conn_->exec("DROP SCHEMA IF EXISTS " + conn_->schemaSql() + " CASCADE");
    }

    // A failed assertion here returns from sql() alone: the test is marked failed, but its next
    // line still runs.
    void sql(const std::string& text) { ASSERT_TRUE(conn_->exec(text)) << conn_->errorText() << "\n" << text; }
    // The schema's name is bound to every query, and the server refuses a bound value that the
    // statement has no place for. Queries that don't need it therefore carry "$1::text IS NOT
    // NULL", which is true for each row; the cast gives the parameter its type.
    std::vector<std::vector<std::string>> rows(const std::string& query)
    {
        const auto found = conn_->query(query, {conn_->address().schema});
        EXPECT_TRUE(found) << query << ": " << conn_->errorText();
        std::vector<std::vector<std::string>> out;
        // A failed query has been recorded as a failure above and reads as no rows, so the callers
        // need no check of their own.
        for (const SqlRow& row : found.value_or(std::vector<SqlRow>{})) {
            std::vector<std::string> texts;
            for (const SqlValue& v : row) texts.push_back(sqlText(v));
            out.push_back(texts);
        }
        return out;
    }
    // The first value of a query that may name the schema as $1.
    std::string value(const std::string& query)
    {
        const auto r = rows(query);
        return r.empty() || r[0].empty() ? "<none>" : r[0][0];
    }
    std::string indexCount(const std::string& table)
    {
        // The index behind the rowid's primary key gets a name ending in "pkey" from the server
        // and is not counted. LIKE heeds case, so a key's index such as TST01A_CODEK stays in the
        // count.
        return value("SELECT count(*) FROM pg_indexes WHERE schemaname = $1::text AND tablename = '" + table
                     + "' AND indexname NOT LIKE '%pkey'");
    }
    // Every column, index and row of the schema.
    std::string snapshot()
    {
        std::string out;
        // Columns are listed by their position, so a table rebuilt with its columns in another
        // order gives another snapshot.
        for (const auto& c : rows("SELECT table_name, column_name, data_type, is_nullable, coalesce(column_default, '') "
                                  "FROM information_schema.columns WHERE table_schema = $1::text "
                                  "ORDER BY table_name, ordinal_position"))
            out += c[0] + "." + c[1] + " " + c[2] + " " + c[3] + " " + c[4] + "\n";
        for (const auto& i : rows("SELECT indexdef FROM pg_indexes WHERE schemaname = $1::text ORDER BY indexname"))
            out += i[0] + "\n";
        // Rows are written as JSON with their column names and sorted by that text, so the order
        // in which the server happens to return them makes no difference, while a changed value or
        // rowid does.
        for (const auto& t : rows("SELECT tablename FROM pg_tables WHERE schemaname = $1::text ORDER BY tablename"))
            for (const auto& r : rows("SELECT to_jsonb(t)::text FROM " + s_ + "\"" + t[0] + "\" t "
                                      "WHERE $1::text IS NOT NULL ORDER BY 1"))
                out += r[0] + "\n";
        return out;
    }

    // With the default options no table is renamed and text too long for its field stops the
    // upgrade.
    SchemaUpgradeReport upgrade(const SchemaUpgradeOptions& options = {})
    {
        return upgradeSchema(*conn_, dataSetDecls(), options);
    }
    static const TableChange* change(const SchemaUpgradeReport& r, const std::string& table, TableChange::Kind kind)
    {
        // The pointer leads into the report's own list, so the report must outlive it; callers
        // keep theirs in a named variable. Null means that no such change was made.
        for (const TableChange& c : r.changes)
            if (c.table == table && c.kind == kind) return &c;
        return nullptr;
    }
    static std::string report(const SchemaUpgradeReport& r)
    {
        std::string out;
        for (const std::string& line : r.lines()) out += line + "\n";
        return out;
    }

    std::unique_ptr<ServerConnection> conn_;
    std::string s_;   // the schema, quoted, and a point
};

TEST_F(ServerSchemaUpgrade, AnEmptySchemaGetsEveryTableAndASecondRunDoesNothing)
{
    const SchemaUpgradeReport first = upgrade();
    ASSERT_TRUE(first.ok) << report(first);
    for (const char* table : {"TST01A", "TST02A", "TST03A"})
        EXPECT_TRUE(change(first, table, TableChange::Kind::Created)) << table;
    // Along with the three lookups above, this rules out further entries, such as a separate index
    // change for a table just created.
    EXPECT_EQ(first.changes.size(), 3u) << report(first);
    EXPECT_EQ(indexCount("TST01A"), "4");
    sql("INSERT INTO " + s_ + "\"TST01A\" (\"NUMB\", \"CODE\") VALUES (1, 'One')");

    // Taken after a row was added, so a second run that rebuilt the table and lost or renumbered
    // the row would show.
    const std::string before = snapshot();
    const SchemaUpgradeReport second = upgrade();
    EXPECT_TRUE(second.nothingToDo()) << report(second);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ServerSchemaUpgrade, AlteredTablesKeepEveryRowByColumnName)
{
    // In the order the report is expected to give them, as the vectors are compared element by
    // element. The memo is missing here because each old table already has it, in one case or
    // another.
    const std::vector<std::string> allAdded{"KIND",     "PRICE",    "GRID_1_1", "GRID_1_2", "GRID_2_1",
                                            "GRID_2_2", "GRID_3_1", "GRID_3_2", "STAMP",    "GRPCODE"};
    struct Case {
        const char* name;
        std::string oldTable;   // the old TST01A with rows 5 and 9
        std::vector<std::string> added, dropped, retyped;
        const char* codeOf9;
    };
    // BY DEFAULT lets the inserts below state their rowids. 5 and 9 leave gaps, so rows numbered
    // afresh during an upgrade would be noticed.
    const std::string rowid = "\"rowid\" BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, ";
    const std::string table = s_ + "\"TST01A\"";
    // In the last case both columns change kind: NUMB ' 1' becomes 1 and '2.7e0' becomes 2, its
    // fraction dropped, while the NULL in CODE becomes an empty text.
    const std::vector<Case> cases = {
        {"added columns",
         "CREATE TABLE " + table + " (" + rowid + "\"NUMB\" BIGINT, \"CODE\" TEXT, \"Notes\" TEXT); INSERT INTO " + table
             + " (\"rowid\", \"NUMB\", \"CODE\", \"Notes\") VALUES (5, 1, 'one', 'n1'), (9, 2, 'two', 'n2')",
         allAdded, {}, {}, "two"},
        {"dropped column, and names in another case",
         "CREATE TABLE " + table + " (" + rowid
             + "\"NUMB\" BIGINT NOT NULL DEFAULT 0, \"LEGACY\" TEXT, \"code\" TEXT, \"KIND\" TEXT, \"PRICE\" BIGINT, "
               "\"GRID_1_1\" BIGINT, \"GRID_1_2\" BIGINT, \"GRID_2_1\" BIGINT, \"GRID_2_2\" BIGINT, \"GRID_3_1\" "
               "BIGINT, \"GRID_3_2\" BIGINT, \"STAMP\" BIGINT, \"GRPCODE\" TEXT, \"NOTES\" TEXT); INSERT INTO "
             + table
             + " (\"rowid\", \"NUMB\", \"LEGACY\", \"code\", \"NOTES\") VALUES (5, 1, 'x', 'one', 'n1'), (9, 2, 'y', "
               "'two', 'n2')",
         {}, {"LEGACY"}, {}, "two"},
        {"column of another kind",
         "CREATE TABLE " + table + " (" + rowid + "\"NUMB\" TEXT, \"CODE\" BIGINT, \"Notes\" TEXT); INSERT INTO " + table
             + " (\"rowid\", \"NUMB\", \"CODE\", \"Notes\") VALUES (5, ' 1', 11, 'n1'), (9, '2.7e0', NULL, 'n2')",
         allAdded, {}, {"NUMB", "CODE"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only TST01A starts afresh in each case. The other tables are created by the first case's
        // upgrade and stay, which is why the change is looked up by its label and the entries are
        // not counted.
        sql("DROP TABLE IF EXISTS " + table);
        sql(c.oldTable);
        const SchemaUpgradeReport r = upgrade();
        ASSERT_TRUE(r.ok) << report(r);
        const TableChange* altered = change(r, "TST01A", TableChange::Kind::Altered);
        ASSERT_TRUE(altered) << report(r);
        EXPECT_EQ(altered->addedColumns, c.added);
        EXPECT_EQ(altered->droppedColumns, c.dropped);
        EXPECT_EQ(altered->retypedColumns, c.retyped);
        // Quoted names are matched exactly by the server, so this also shows that the second
        // case's "NOTES" is now called "Notes", as the declaration spells it. KIND and PRICE held
        // nothing or were missing, and read as empty and 0.
        EXPECT_EQ(rows("SELECT \"rowid\", \"NUMB\", pg_typeof(\"NUMB\")::text, \"Notes\", \"KIND\", \"PRICE\" FROM "
                       + table + " WHERE $1::text IS NOT NULL ORDER BY \"rowid\""),
                  (std::vector<std::vector<std::string>>{{"5", "1", "bigint", "n1", "", "0"},
                                                         {"9", "2", "bigint", "n2", "", "0"}}));
        EXPECT_EQ(value("SELECT \"CODE\" FROM " + table + " WHERE \"rowid\" = 9 AND $1::text IS NOT NULL"), c.codeOf9);
        // The old tables had no index but the rowid's, so all four come from the upgrade.
        EXPECT_EQ(indexCount("TST01A"), "4");
        // Every column as the table's SQL makes it: a record written with a
        // few values takes the defaults of the rest.
        EXPECT_EQ(value("SELECT count(*) FROM information_schema.columns WHERE table_schema = $1::text AND "
                        "(is_nullable = 'YES' OR column_default IS NULL) AND column_name <> 'rowid'"),
                  "0");
        sql("INSERT INTO " + table + " (\"NUMB\", \"CODE\") VALUES (3, 'three')");
        // A run that finds nothing left to do shows that the altered table matches its
        // declaration, column kinds and defaults included.
        const SchemaUpgradeReport again = upgrade();
        EXPECT_TRUE(again.nothingToDo()) << report(again);
    }
}

TEST_F(ServerSchemaUpgrade, AConvertedColumnReadsItsValuesAsTheDataFoldersCastReadsThem)
{
    // TST02A: AMOUNT a whole number, RATE a real.
    sql("CREATE TABLE " + s_ + "\"TST02A\" (\"rowid\" BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, "
        "\"NUMB\" BIGINT, \"SEQ\" BIGINT, \"AMOUNT\" DOUBLE PRECISION, \"RATE\" TEXT)");
    // The server's own casts would round 7.9 to 8 and refuse 'abc'. Expected here instead: 7.9
    // gives 7 and -7.9 gives -7, ' 2.5e1x' is read up to the x as 25, and 'abc' and NULL give 0.
    sql("INSERT INTO " + s_ + "\"TST02A\" (\"rowid\", \"NUMB\", \"SEQ\", \"AMOUNT\", \"RATE\") VALUES "
        "(1, 1, 1, 7.9, ' 2.5e1x'), (2, 1, 2, -7.9, 'abc'), (3, 1, 3, NULL, '.5'), (4, 1, 4, 0, '-3')");
    const SchemaUpgradeReport r = upgrade();
    ASSERT_TRUE(r.ok) << report(r);
    const TableChange* c = change(r, "TST02A", TableChange::Kind::Altered);
    ASSERT_TRUE(c) << report(r);
    EXPECT_EQ(c->retypedColumns, (std::vector<std::string>{"AMOUNT", "RATE"}));
    EXPECT_EQ(rows("SELECT \"AMOUNT\", \"RATE\", pg_typeof(\"AMOUNT\")::text, pg_typeof(\"RATE\")::text FROM " + s_
                   + "\"TST02A\" WHERE $1::text IS NOT NULL ORDER BY \"rowid\""),
              (std::vector<std::vector<std::string>>{{"7", "25.0", "bigint", "double precision"},
                                                     {"-7", "0.0", "bigint", "double precision"},
                                                     {"0", "0.5", "bigint", "double precision"},
                                                     {"0", "-3.0", "bigint", "double precision"}}));
    EXPECT_TRUE(upgrade().nothingToDo());
}

TEST_F(ServerSchemaUpgrade, IndexesFollowTheKeys)
{
    ASSERT_TRUE(upgrade().ok);
    // No key declares this index, so the upgrade has to drop it.
    sql("CREATE INDEX \"TST01A_FORMER\" ON " + s_ + "\"TST01A\" (\"STAMP\")");
    sql("DROP INDEX " + s_ + "\"TST01A_NUMBK\"");
    // Made again below under the same name but with another definition, so comparing names alone
    // would miss the difference.
    sql("DROP INDEX " + s_ + "\"TST01A_CODEK\"");
    sql("CREATE INDEX \"TST01A_CODEK\" ON " + s_ + "\"TST01A\" (\"CODE\")");   // no longer unique, nor folded
    sql("DROP INDEX " + s_ + "\"TST01A_KINDSTAMPK\"");
    // The optional key's records without the condition that leaves blank ones out.
    sql("CREATE INDEX \"TST01A_KINDSTAMPK\" ON " + s_ + "\"TST01A\" (lower(\"KIND\" COLLATE \"C\"), \"STAMP\" DESC, \"rowid\")");
    const SchemaUpgradeReport r = upgrade();
    ASSERT_TRUE(r.ok) << report(r);
    const TableChange* c = change(r, "TST01A", TableChange::Kind::IndexesChanged);
    ASSERT_TRUE(c) << report(r);
    // Dropped are FORMER, CODEK and KINDSTAMPK. Created are CODEK and KINDSTAMPK again, and NUMBK,
    // which was already gone and so counts only here.
    EXPECT_EQ(c->indexesDropped, 3);
    EXPECT_EQ(c->indexesCreated, 3);
    EXPECT_EQ(value("SELECT count(*) FROM pg_indexes WHERE schemaname = $1::text AND indexname = 'TST01A_FORMER'"), "0");
    // The pattern asks for a unique index over the lower-cased code; a true answer arrives as the
    // text "1".
    EXPECT_EQ(value("SELECT indexdef LIKE 'CREATE UNIQUE%lower%' FROM pg_indexes WHERE schemaname = $1::text AND "
                    "indexname = 'TST01A_CODEK'"),
              "1");
    EXPECT_EQ(value("SELECT indexdef LIKE '%WHERE%' FROM pg_indexes WHERE schemaname = $1::text AND "
                    "indexname = 'TST01A_KINDSTAMPK'"),
              "1");
    EXPECT_TRUE(upgrade().nothingToDo());
}

TEST_F(ServerSchemaUpgrade, TextLongerThanItsFieldIsCountedAndRefusedUnlessCutIsAsked)
{
    ASSERT_TRUE(upgrade().ok);
    // CODE is STRING(10), TEXT is CSTRING(8): 7 characters.
    sql("INSERT INTO " + s_ + "\"TST01A\" (\"NUMB\", \"CODE\") VALUES (1, 'ABCDEFGHIJ'), (2, 'ABCDEFGHI KL'), "
        "(3, 'ÄBCDEFGHIJK')");
    sql("INSERT INTO " + s_ + "\"TST03A\" (\"NUMB\", \"TEXT\") VALUES (1, '1234567'), (2, '12345678')");
    // Gives the refused run something else to do, so the snapshot would tell if it had dropped the
    // index before it met the long texts.
    sql("CREATE INDEX \"TST01A_FORMER\" ON " + s_ + "\"TST01A\" (\"STAMP\")");
    const std::string before = snapshot();

    const SchemaUpgradeReport refused = upgrade();
    expectNarrowingsRefused(refused);
    // A fatal assertion inside the helper returns only from the helper, so the test has to stop
    // itself.
    if (HasFatalFailure()) return;
    EXPECT_EQ(snapshot(), before);

    SchemaUpgradeOptions cut;
    cut.narrowedText = NarrowedText::Cut;
    const SchemaUpgradeReport done = upgrade(cut);
    ASSERT_TRUE(done.ok) << report(done);
    // One entry for each column, not for each value: CODE has two texts too long, TEXT has one.
    EXPECT_EQ(done.narrowings.size(), 2u);
    // The cut counts characters, not bytes: 'ÄBCDEFGHIJK' keeps ten letters although Ä takes two
    // bytes. 'ABCDEFGHI KL' cut to ten would end in a blank, which goes too, leaving nine.
    EXPECT_EQ(rows("SELECT \"CODE\" FROM " + s_ + "\"TST01A\" WHERE $1::text IS NOT NULL ORDER BY \"NUMB\""),
              (std::vector<std::vector<std::string>>{{"ABCDEFGHIJ"}, {"ABCDEFGHI"}, {"ÄBCDEFGHIJ"}}));
    EXPECT_EQ(value("SELECT \"TEXT\" FROM " + s_ + "\"TST03A\" WHERE \"NUMB\" = 2 AND $1::text IS NOT NULL"), "1234567");
    EXPECT_TRUE(upgrade().nothingToDo());
}

TEST_F(ServerSchemaUpgrade, AFailureMidwayLeavesTheSchemaAsItWas)
{
    // TST01A is altered first; TST02A's old rows then break its primary key.
    sql("CREATE TABLE " + s_ + "\"TST01A\" (\"rowid\" BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, "
        "\"NUMB\" BIGINT, \"CODE\" TEXT, \"EXTRA\" TEXT)");
    sql("INSERT INTO " + s_ + "\"TST01A\" (\"NUMB\", \"CODE\", \"EXTRA\") VALUES (1, 'a', 'x'), (2, 'b', 'y')");
    sql("CREATE TABLE " + s_ + "\"TST02A\" (\"rowid\" BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, "
        "\"NUMB\" BIGINT, \"SEQ\" BIGINT, \"AMOUNT\" BIGINT)");
    // Both rows hold 1 and 1 in NUMB and SEQ. The old table has no unique index, so they are
    // accepted here and clash only when the upgrade builds one.
    sql("INSERT INTO " + s_ + "\"TST02A\" (\"NUMB\", \"SEQ\", \"AMOUNT\") VALUES (1, 1, 10), (1, 1, 20)");
    const std::string before = snapshot();
    const SchemaUpgradeReport r = upgrade();
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("could not create unique index"), std::string::npos) << r.error;
    // The report must not claim the change to TST01A, which was undone together with the rest.
    EXPECT_TRUE(r.changes.empty()) << report(r);
    EXPECT_EQ(snapshot(), before);
    // A transaction left open would draw later statements on this connection into it.
    EXPECT_EQ(conn_->transactionDepth(), 0);
}

TEST_F(ServerSchemaUpgrade, RenamesApplyOnlyWhenTheNewLabelIsFree)
{
    static constexpr TableRename renames[] = {{"OLD02A", "TST02A"}};
    SchemaUpgradeOptions options;
    options.renames = renames;
    for (const bool newPresent : {false, true}) {
        SCOPED_TRACE(newPresent ? "new label taken" : "new label free");
        // The second pass would otherwise meet the TST02A that the first one renamed or made.
        sql("DROP TABLE IF EXISTS " + s_ + "\"OLD02A\", " + s_ + "\"TST02A\"");
        sql("CREATE TABLE " + s_ + "\"OLD02A\" (\"rowid\" BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, "
            "\"NUMB\" BIGINT, \"SEQ\" BIGINT, \"AMOUNT\" BIGINT)");
        // Named after the old label and not unique. The count of two below shows that it does not
        // stay on beside the renamed table's own indexes.
        sql("CREATE INDEX \"OLD02A_NUMBSEQK\" ON " + s_ + "\"OLD02A\" (\"NUMB\", \"SEQ\")");
        sql("INSERT INTO " + s_ + "\"OLD02A\" (\"rowid\", \"NUMB\", \"SEQ\", \"AMOUNT\") VALUES (7, 1, 2, 3)");
        if (newPresent) {
            // An empty table of the declared shape takes the new label, so the rename has to be
            // left undone.
            ASSERT_TRUE(conn_->table(TST02A::decl()).create()) << conn_->errorText();
        }
        const SchemaUpgradeReport r = upgrade(options);
        ASSERT_TRUE(r.ok) << report(r);
        EXPECT_EQ(change(r, "TST02A", TableChange::Kind::Renamed) != nullptr, !newPresent) << report(r);
        EXPECT_EQ(value("SELECT count(*) FROM pg_tables WHERE schemaname = $1::text AND tablename = 'OLD02A'"),
                  newPresent ? "1" : "0");
        EXPECT_EQ(indexCount("TST02A"), "2");
        // Row 7 comes along with the rename. Otherwise it stays in OLD02A, and the empty TST02A
        // has no such row.
        EXPECT_EQ(value("SELECT \"AMOUNT\" FROM " + s_ + "\"TST02A\" WHERE \"rowid\" = 7 AND $1::text IS NOT NULL"),
                  newPresent ? "<none>" : "3");
        // Holds on the second pass as well, where OLD02A is still there: a rename that cannot be
        // applied does not count as work to do.
        EXPECT_TRUE(upgrade(options).nothingToDo());
    }
}

}  // namespace
}  // namespace vlk::testdict
