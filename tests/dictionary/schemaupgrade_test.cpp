// Table-structure upgrades on real databases: "old" tables written as plain
// SQL next to the fixture declarations, which give the "new" shape.
#include "testdict/generated/tables.h"

#include <gtest/gtest.h>


#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "dictionary/datasetdb.h"
#include "runtime/database.h"
#include "runtime/inifile.h"
#include "dictionary/narrowedtext.h"
#include "runtime/schemaupgrade.h"
#include "runtime/tablesql.h"
#include "support/tempdir.h"

namespace vlk::testdict {
namespace {

using test::TempDir;

// Gives each test its own pair of database files, the data set as schema main and the program
// database as prg. A test writes tables in an old shape with sql(), runs upgrade(), and then
// checks both the returned report and what the databases really hold, through rows(), value() and
// snapshot().
class SchemaUpgradeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        db_ = Database::open({dir_.path() / "data.db", dir_.path() / "program.db", {}, false}, OpenMode::CreateData,
                             &error);
        // A fatal failure here makes GoogleTest skip the test body, so no test runs with a null
        // db_.
        ASSERT_TRUE(db_) << error;
    }

    // Runs one or more statements separated by semicolons. The fatal assertion leaves only this
    // helper: the calling test goes on after a failed statement unless it checks
    // HasFatalFailure().
    void sql(const std::string& text) { ASSERT_EQ(db_->exec(text), 0) << db_->errorText() << "\n" << text; }

    std::vector<std::vector<std::string>> rows(const std::string& query)
    {
        const auto found = db_->query(query);
        EXPECT_TRUE(found) << query << ": " << db_->errorText();
        std::vector<std::vector<std::string>> out;
        // A failed query has already been recorded as a non-fatal failure; it is read as an empty
        // list so that the test can go on.
        for (const SqlRow& row : found.value_or(std::vector<SqlRow>{})) {
            std::vector<std::string> texts;
            for (const SqlValue& v : row) texts.push_back(sqlText(v));
            out.push_back(texts);
        }
        return out;
    }

    std::string value(const std::string& query)
    {
        const auto r = rows(query);
        // The marker tells a missing row from a row whose first column is an empty text, which
        // would give "".
        return r.empty() ? "<none>" : r[0][0];
    }

    // Every definition and every row of both databases.
    std::string snapshot()
    {
        // The fixed order of definitions and rows makes two snapshots comparable as plain strings:
        // equal text means that neither schemas nor data changed.
        std::string out;
        for (const char* schema : {"main", "prg"}) {
            for (const auto& def : rows(std::string("SELECT type, name, sql FROM ") + schema
                                        + ".sqlite_master ORDER BY type, name")) {
                out += def[0] + " " + def[1] + " " + def[2] + "\n";
                // Indexes are listed with their definition only, as they have no rows of their own
                // to select.
                if (def[0] != "table") continue;
                // The rowid is asked for by name because SELECT * leaves it out unless a column
                // stands for it. A rebuild that renumbered its rows would otherwise go unnoticed.
                for (const auto& r : rows(std::string("SELECT rowid, * FROM ") + schema + ".\"" + def[1]
                                          + "\" ORDER BY rowid")) {
                    for (const auto& v : r) out += v + "|";
                    out += "\n";
                }
            }
        }
        return out;
    }

    // Starting from the declared shape lets a test spoil one detail and know that every reported
    // change comes from it.
    void createCurrent() { ASSERT_TRUE(db_->createTables(allTables())); }

    SchemaUpgradeReport upgrade(const SchemaUpgradeOptions& options = {})
    {
        return upgradeSchema(*db_, allTables(), options);
    }

    // Finds the first change of that kind for the table, or null. The pointer leads into
    // r.changes, so the report must be kept in a variable for as long as the result is used.
    static const TableChange* change(const SchemaUpgradeReport& r, const std::string& table, TableChange::Kind kind)
    {
        for (const TableChange& c : r.changes)
            if (c.table == table && c.kind == kind) return &c;
        return nullptr;
    }

    // Declared before db_ because members are destroyed in reverse order: the database object goes
    // first, then the folder that holds its files.
    TempDir dir_{"schemaupgrade"};
    std::unique_ptr<Database> db_;
};

std::string report(const SchemaUpgradeReport& r)
{
    std::string out;
    for (const std::string& line : r.lines()) out += line + "\n";
    return out;
}

TEST_F(SchemaUpgradeTest, EmptyDatabasesGetEveryStoredTableAndASecondRunDoesNothing)
{
    const SchemaUpgradeReport first = upgrade();
    ASSERT_TRUE(first.ok) << report(first);
    for (const char* table : {"TST01A", "TST02A", "TST03A", "TST04A"})
        EXPECT_TRUE(change(first, table, TableChange::Kind::Created)) << table;
    // The exact count matters as much as the four names: allTables() also declares tables that
    // must not be created here, and one of them would make a fifth change.
    EXPECT_EQ(first.changes.size(), 4u) << "work and import tables are not kept here\n" << report(first);
    // TST04A belongs to the program database, so it must appear in prg and, by the next check, not
    // in main.
    EXPECT_EQ(value("SELECT count(*) FROM prg.sqlite_master WHERE name = 'TST04A'"), "1");
    EXPECT_EQ(value("SELECT count(*) FROM main.sqlite_master WHERE name = 'TST04A'"), "0");
    EXPECT_EQ(value("SELECT count(*) FROM main.sqlite_master WHERE type = 'index' AND tbl_name = 'TST01A'"), "4");

    // The report alone could claim that nothing was done; comparing snapshots proves that the
    // second run left definitions and rows alone.
    const std::string before = snapshot();
    const SchemaUpgradeReport second = upgrade();
    EXPECT_TRUE(second.nothingToDo()) << report(second);
    EXPECT_EQ(snapshot(), before);
}

// All cases share one database. The first upgrade also creates the other tables, so later cases
// find only TST01A out of date.
TEST_F(SchemaUpgradeTest, RebuildsKeepEveryRowByColumnName)
{
    struct Case {
        const char* name;
        const char* oldTable;   // the old TST01A with rows 5 and 9
        // Compared as whole vectors, so the order of the names counts too.
        std::vector<std::string> added, dropped, retyped;
        const char* codeOf9;
    };
    // Rowids 5 and 9 would become 1 and 2 in a copy that renumbers. LEGACY stands between NUMB and
    // CODE, so a copy by position would shift the values. The last column is written Notes or
    // NOTES, yet is never reported as added or dropped: names match without regard to case.
    const std::vector<Case> cases = {
        {"added columns", R"(CREATE TABLE TST01A (NUMB INTEGER, CODE TEXT, Notes TEXT);
             INSERT INTO TST01A (rowid, NUMB, CODE, Notes) VALUES (5, 1, 'one', 'n1'), (9, 2, 'two', 'n2'))",
         {"KIND", "PRICE", "GRID_1_1", "GRID_1_2", "GRID_2_1", "GRID_2_2", "GRID_3_1", "GRID_3_2", "STAMP", "GRPCODE"},
         {}, {}, "two"},
        {"dropped column", R"(CREATE TABLE TST01A (NUMB INTEGER NOT NULL DEFAULT 0, LEGACY TEXT, CODE TEXT,
                 KIND TEXT, PRICE INTEGER, GRID_1_1 INTEGER, GRID_1_2 INTEGER, GRID_2_1 INTEGER, GRID_2_2 INTEGER,
                 GRID_3_1 INTEGER, GRID_3_2 INTEGER, STAMP INTEGER, GRPCODE TEXT, NOTES TEXT);
             INSERT INTO TST01A (rowid, NUMB, LEGACY, CODE, NOTES) VALUES (5, 1, 'x', 'one', 'n1'), (9, 2, 'y', 'two', 'n2'))",
         {}, {"LEGACY"}, {}, "two"},
        {"column of another kind", R"(CREATE TABLE TST01A (NUMB TEXT, CODE INTEGER, Notes TEXT);
             INSERT INTO TST01A (rowid, NUMB, CODE, Notes) VALUES (5, '1', 11, 'n1'), (9, '2', NULL, 'n2'))",
         {"KIND", "PRICE", "GRID_1_1", "GRID_1_2", "GRID_2_1", "GRID_2_2", "GRID_3_1", "GRID_3_2", "STAMP", "GRPCODE"},
         {}, {"NUMB", "CODE"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Dropping the table takes its indexes with it, so each case starts without any for
        // TST01A; IF EXISTS serves the first pass, when there is no table yet.
        sql("DROP TABLE IF EXISTS main.TST01A");
        sql(c.oldTable);
        const SchemaUpgradeReport r = upgrade();
        ASSERT_TRUE(r.ok) << report(r);
        const TableChange* rebuilt = change(r, "TST01A", TableChange::Kind::Rebuilt);
        ASSERT_TRUE(rebuilt) << report(r);
        EXPECT_EQ(rebuilt->rowsCopied, 2);
        EXPECT_EQ(rebuilt->addedColumns, c.added);
        EXPECT_EQ(rebuilt->droppedColumns, c.dropped);
        EXPECT_EQ(rebuilt->retypedColumns, c.retyped);
        // typeof shows that the third case's text '1' was stored as the integer 1, not just
        // printed alike. The second case has a PRICE column in its old table but leaves it NULL,
        // and it must come out as 0 just like a PRICE newly added.
        EXPECT_EQ(rows("SELECT rowid, NUMB, typeof(NUMB), Notes, KIND, PRICE FROM TST01A ORDER BY rowid"),
                  (std::vector<std::vector<std::string>>{{"5", "1", "integer", "n1", "", "0"},
                                                         {"9", "2", "integer", "n2", "", "0"}}));
        EXPECT_EQ(value("SELECT CODE FROM TST01A WHERE rowid = 9"), c.codeOf9);
        // The old table's indexes do not survive a rebuild, so all four must have been made again.
        EXPECT_EQ(value("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'TST01A'"), "4");
        // No object with "upgrading" in its name may be left behind by a rebuild.
        EXPECT_EQ(value("SELECT count(*) FROM sqlite_master WHERE name LIKE '%upgrading%'"), "0");
        // A rebuilt table must compare equal to its declaration, or each later run would rebuild
        // it again.
        const SchemaUpgradeReport again = upgrade();
        EXPECT_TRUE(again.nothingToDo()) << report(again);
    }
}

TEST_F(SchemaUpgradeTest, IndexesFollowTheKeys)
{
    createCurrent();
    sql("CREATE INDEX main.TST01A_FORMER ON TST01A (STAMP)");
    sql("DROP INDEX main.TST01A_NUMBK");
    sql("DROP INDEX main.TST01A_CODEK");
    sql("CREATE INDEX main.TST01A_CODEK ON TST01A (CODE)");   // no longer unique
    const SchemaUpgradeReport r = upgrade();
    ASSERT_TRUE(r.ok) << report(r);
    const TableChange* c = change(r, "TST01A", TableChange::Kind::IndexesChanged);
    ASSERT_TRUE(c) << report(r);
    // Dropped are TST01A_FORMER, which no key declares, and the TST01A_CODEK that is not unique.
    // Created are the missing TST01A_NUMBK and a unique TST01A_CODEK, so the replaced index counts
    // on both sides.
    EXPECT_EQ(c->indexesDropped, 2);
    EXPECT_EQ(c->indexesCreated, 2);
    EXPECT_EQ(value("SELECT count(*) FROM sqlite_master WHERE name = 'TST01A_FORMER'"), "0");
    // An index of the right name is not enough: the stored definition must say UNIQUE again. LIKE
    // gives 1 when it matches.
    EXPECT_EQ(value("SELECT sql LIKE 'CREATE UNIQUE%' FROM sqlite_master WHERE name = 'TST01A_CODEK'"), "1");
    EXPECT_TRUE(upgrade().nothingToDo());
}

TEST_F(SchemaUpgradeTest, TextLongerThanItsFieldIsCountedAndRefusedUnlessCutIsAsked)
{
    createCurrent();
    // CODE is STRING(10), TEXT is CSTRING(8): 7 characters.
    sql("INSERT INTO TST01A (NUMB, CODE) VALUES (1, 'ABCDEFGHIJ'), (2, 'ABCDEFGHI KL'), (3, 'ÄBCDEFGHIJK')");
    sql("INSERT INTO TST03A (NUMB, TEXT) VALUES (1, '1234567'), (2, '12345678')");
    // A second, unrelated difference: the unchanged snapshot after the refusal then shows that the
    // upgrade held back its index work as well.
    sql("CREATE INDEX main.TST01A_FORMER ON TST01A (STAMP)");
    const std::string before = snapshot();

    const SchemaUpgradeReport refused = upgrade();
    expectNarrowingsRefused(refused);
    // A fatal assertion inside a helper returns only from that helper, so the test has to stop
    // itself before it goes on to cut the texts.
    if (HasFatalFailure()) return;
    EXPECT_EQ(snapshot(), before);

    SchemaUpgradeOptions cut;
    cut.narrowedText = NarrowedText::Cut;
    const SchemaUpgradeReport done = upgrade(cut);
    ASSERT_TRUE(done.ok) << report(done);
    // Three values are too long, two in CODE and one in TEXT, but there are two entries: one for
    // each column, not for each value.
    EXPECT_EQ(done.narrowings.size(), 2u);
    // The first code has exactly 10 characters and stays. 'ABCDEFGHI KL' is cut to 10, which ends
    // in a blank, and the blank is dropped, leaving 9. 'ÄBCDEFGHIJK' keeps 10 characters, not 10
    // bytes: Ä takes two bytes in UTF-8 but counts once.
    EXPECT_EQ(rows("SELECT CODE FROM TST01A ORDER BY NUMB"),
              (std::vector<std::vector<std::string>>{{"ABCDEFGHIJ"}, {"ABCDEFGHI"}, {"ÄBCDEFGHIJ"}}));
    EXPECT_EQ(value("SELECT TEXT FROM TST03A WHERE NUMB = 2"), "1234567");
    EXPECT_TRUE(upgrade().nothingToDo());
}

TEST_F(SchemaUpgradeTest, AFailureMidwayLeavesTheDatabaseAsItWas)
{
    // TST01A is rebuilt first; TST02A's old rows then break its primary key.
    sql(R"(CREATE TABLE TST01A (NUMB INTEGER, CODE TEXT, EXTRA TEXT);
           INSERT INTO TST01A VALUES (1, 'a', 'x'), (2, 'b', 'y');
           CREATE TABLE TST02A (NUMB INTEGER, SEQ INTEGER, AMOUNT INTEGER);
           INSERT INTO TST02A VALUES (1, 1, 10), (1, 1, 20);
           CREATE TABLE prg.TST04A (GRPCODE TEXT))");
    const std::string before = snapshot();
    const SchemaUpgradeReport r = upgrade();
    EXPECT_FALSE(r.ok);
    // The two rows (1, 1) in TST02A collide in the new key, and SQLite's own message must reach
    // the report.
    EXPECT_NE(r.error.find("UNIQUE"), std::string::npos) << r.error;
    // The rebuild of TST01A was undone with the rest, so the report must not list it as a change.
    EXPECT_TRUE(r.changes.empty()) << report(r);
    EXPECT_EQ(snapshot(), before) << "the program database is not touched after the data set's failed";
}

TEST_F(SchemaUpgradeTest, ATransactionThatCannotBeginIsToldWithItsReason)
{
    sql("CREATE TABLE TST01A (NUMB INTEGER, CODE TEXT)");
    const std::string before = snapshot();
    // Another connection writes the data set meanwhile.
    auto other = Database::open({dir_.path() / "data.db", {}, {}, false}, OpenMode::Existing);
    ASSERT_TRUE(other);
    // BEGIN IMMEDIATE takes the write lock at once, without writing anything, and holds it until
    // the ROLLBACK below.
    ASSERT_EQ(other->exec("BEGIN IMMEDIATE"), 0) << other->errorText();
    // Without a waiting time the upgrade meets the lock and fails immediately.
    db_->setBusyTimeout(0);
    const SchemaUpgradeReport r = upgrade();
    EXPECT_FALSE(r.ok);
    // Searching backwards from position 0 can match only at the start, so this checks the
    // beginning of the message.
    EXPECT_EQ(r.error.rfind("cannot begin a transaction on main: ", 0), 0u) << r.error;
    EXPECT_NE(r.error.find("locked"), std::string::npos) << r.error;
    ASSERT_EQ(other->exec("ROLLBACK"), 0);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(SchemaUpgradeTest, RenamesApplyOnlyWhenTheNewLabelIsFree)
{
    static constexpr TableRename renames[] = {{"OLD02A", "TST02A"}};
    SchemaUpgradeOptions options;
    options.renames = renames;
    struct Case {
        const char* name;
        bool newPresent;
        bool renamed;
    };
    for (const Case& c : {Case{"new label free", false, true}, Case{"new label taken", true, false}}) {
        SCOPED_TRACE(c.name);
        TempDir dir("rename");
        std::string error;
        // Replaces the database SetUp opened, so that sql(), value() and upgrade() work on this
        // case's own files.
        db_ = Database::open({dir.path() / "d.db", dir.path() / "p.db", {}, false}, OpenMode::CreateData, &error);
        ASSERT_TRUE(db_) << error;
        sql("CREATE TABLE OLD02A (NUMB INTEGER, SEQ INTEGER, AMOUNT INTEGER)");
        // The index carries the old label in its name; after the upgrade TST02A must still end up
        // with exactly its two declared indexes.
        sql("CREATE INDEX OLD02A_NUMBSEQK ON OLD02A (NUMB, SEQ)");
        sql("INSERT INTO OLD02A (rowid, NUMB, SEQ, AMOUNT) VALUES (7, 1, 2, 3)");
        // The new table is created empty, so row 7 exists only in OLD02A and shows which table the
        // data is in.
        if (c.newPresent) {
            ASSERT_TRUE(db_->tableSql(TST02A::decl()).ensureCreated());
        }
        const SchemaUpgradeReport r = upgrade(options);
        ASSERT_TRUE(r.ok) << report(r);
        EXPECT_EQ(change(r, "TST02A", TableChange::Kind::Renamed) != nullptr, c.renamed) << report(r);
        EXPECT_EQ(value("SELECT count(*) FROM sqlite_master WHERE name = 'OLD02A'"), c.renamed ? "0" : "1");
        EXPECT_EQ(value("SELECT count(*) FROM sqlite_master WHERE tbl_name = 'TST02A' AND type = 'index'"), "2");
        // With the label free, row 7 arrives with its rowid and AMOUNT 3. With it taken, the old
        // rows are not merged in: OLD02A keeps them and TST02A has no row 7.
        EXPECT_EQ(value("SELECT AMOUNT FROM TST02A WHERE rowid = 7"), c.renamed ? "3" : "<none>");
        // The same renames are passed again: they must count as done, also where OLD02A still
        // stands beside TST02A.
        EXPECT_TRUE(upgrade(options).nothingToDo());
        // db_ outlives the loop's local folder, so the database is closed before that folder goes
        // out of scope.
        db_.reset();
    }
}

// The program itself, run as a process on prepared folders.
class SchemaUpgradeProgram : public ::testing::Test {
protected:
    int run(const std::filesystem::path& programFolder, const std::string& args = "/N")
    {
        // VLK00 must be a string literal, as it is joined to its neighbours by the preprocessor.
        // The single quotes keep blanks in paths together, but a path must not contain a single
        // quote. Each run overwrites out.txt, which takes both output streams.
        const std::string command = "VELKORA_PROGRAM_DIR='" + programFolder.string() + "' '" VLK00 "' " + args
                                    + " >'" + (dir_.path() / "out.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        // std::system gives a wait status, not the exit code itself. A shell that did not exit
        // normally yields -1, which no caller can take for success.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string output() { return test::readFile(dir_.path() / "out.txt"); }

    TempDir dir_{"vlk00"};
};

TEST_F(SchemaUpgradeProgram, UpgradesAPreparedDataSetAndRenamesTheGroupTables)
{
    const auto program = dir_.path() / "program";
    const auto data = dir_.path() / "flock";
    std::filesystem::create_directories(program);
    std::filesystem::create_directories(data);
    ASSERT_TRUE(writeIniEntry(program / "VLK_PRG.INI", "DATASET", "DataPath", data.string()));
    {
        // The block closes this connection before the program opens the same files in its own
        // process.
        std::string error;
        auto db = dict::openDataSet({data / "velkora-data.db", program / "velkora-program.db", {}, false},
                                    OpenMode::CreateData, &error);
        ASSERT_TRUE(db) << error;
        // Turns a current data set into an older one: with HDATA04D gone its label is free, rows
        // 11 and 22 mark which table is which, and the dropped index leaves another difference to
        // repair.
        ASSERT_EQ(db->exec("DROP TABLE main.HDATA04D; "
                           "INSERT INTO main.HDATA04C (rowid) VALUES (11); "
                           "INSERT INTO main.HDATA04B (rowid) VALUES (22); "
                           "DROP INDEX main.ADATA01A_ANIMNUMBK"),
                  0)
            << db->errorText();
    }
    ASSERT_EQ(run(program), 0) << output();
    EXPECT_NE(output().find("renamed from HDATA04C"), std::string::npos) << output();
    {
        std::string error;
        auto db = Database::open({data / "velkora-data.db", program / "velkora-program.db", {}, false},
                                 OpenMode::Existing, &error);
        ASSERT_TRUE(db) << error;
        // group_concat gives one row even for an empty table, holding NULL, which is expected to
        // read as an empty string.
        auto rowidOf = [&](const std::string& table) {
            const auto rows = db->query("SELECT group_concat(rowid) FROM main." + table);
            return rows && !rows->empty() ? sqlText(rows->front().front()) : std::string();
        };
        // The tables moved along by one: 04C with row 11 became 04D, then 04B with row 22 became
        // 04C, and a new empty 04B was made. The order matters, since a rename needs its new label
        // free: 04C has to move away before 04B can take its place.
        EXPECT_EQ(rowidOf("HDATA04D"), "11");
        EXPECT_EQ(rowidOf("HDATA04C"), "22");
        EXPECT_EQ(rowidOf("HDATA04B"), "");
    }
    // The switch is given in lower case this time, so both spellings must be accepted.
    ASSERT_EQ(run(program, "/n"), 0) << output();
    EXPECT_NE(output().find("nothing to do"), std::string::npos) << output();
}

TEST_F(SchemaUpgradeProgram, FailsWithoutADataSet)
{
    const auto program = dir_.path() / "program";
    std::filesystem::create_directories(program);
    test::writeFile(program / "velkora-program.db", "");   // an empty database: only the data set is missing
    struct Case {
        const char* name;
        const char* dataPath;   // relative to the temporary folder
    };
    for (const Case& c : {Case{"no data folder", "missing"}, Case{"data folder without a database", "empty"}}) {
        SCOPED_TRACE(c.name);
        // Only "empty" is created, never "missing". Repeating this in the second pass does no
        // harm, as an existing folder is no error.
        std::filesystem::create_directories(dir_.path() / "empty");
        ASSERT_TRUE(writeIniEntry(program / "VLK_PRG.INI", "DATASET", "DataPath", (dir_.path() / c.dataPath).string()));
        EXPECT_NE(run(program), 0) << output();
        // Failing is not enough: the run must not leave a newly created data set in the folder,
        // which a later run would take for a real one.
        EXPECT_FALSE(std::filesystem::exists(dir_.path() / "empty" / "velkora-data.db"));
    }
}

}  // namespace
}  // namespace vlk::testdict
