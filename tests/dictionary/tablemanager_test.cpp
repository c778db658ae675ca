// What the table engine writes of a changed record, and the walk that hands
// its read-ahead rows to the record buffer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enginetest.h"
#include "runtime/writescope.h"
#include "testdict/generated/tables.h"

namespace vlk::test {
namespace {

using namespace vlk::testdict;

class TableManagerTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        auto parent = ctx().access<TST01A>();
        for (std::uint32_t n = 1; n <= 3; ++n) {
            parent->clear();
            parent.rec().NUMB = n;
            parent.rec().CODE = "P" + std::to_string(n);
            parent.rec().KIND = "A";
            parent.rec().GRPCODE = "G";
            ASSERT_EQ(parent->tryInsert(), 0);
        }
        // Each column an UPDATE names is logged: the indexes the store
        // rewrites are those of the columns it names.
        parent_ = tableName(TST01A::decl());
        if (onServer()) {
            const std::string schema = sqlName(db().storeChoice().server.schema);
            written_ = schema + ".written";
            ASSERT_EQ(db().exec("CREATE TABLE " + written_ + " (col TEXT)"), 0);
            ASSERT_EQ(db().exec("CREATE FUNCTION " + schema + ".logged() RETURNS trigger LANGUAGE plpgsql AS "
                                "$$ BEGIN INSERT INTO " + written_ + " VALUES (TG_ARGV[0]); RETURN NULL; END $$"),
                      0)
                << db().errorText();
            for (const char* col : {"CODE", "KIND", "GRID_1_1", "GRPCODE", "Notes"})
                ASSERT_EQ(db().exec(std::string("CREATE TRIGGER w_") + col + " AFTER UPDATE OF \"" + col + "\" ON "
                                    + parent_ + " FOR EACH ROW EXECUTE FUNCTION " + schema + ".logged('" + col + "')"),
                          0)
                    << db().errorText();
            ASSERT_EQ(db().exec("CREATE TRIGGER w_any AFTER UPDATE ON " + parent_ + " FOR EACH ROW EXECUTE FUNCTION "
                                + schema + ".logged('*')"),
                      0);
            return;
        }
        written_ = "written";
        ASSERT_EQ(db().exec("CREATE TABLE written (col TEXT)"), 0);
        for (const char* col : {"CODE", "KIND", "GRID_1_1", "GRPCODE", "Notes"})
            ASSERT_EQ(db().exec(std::string("CREATE TRIGGER w_") + col + " AFTER UPDATE OF \"" + col
                                + "\" ON TST01A BEGIN INSERT INTO written VALUES ('" + col + "'); END"),
                      0);
        ASSERT_EQ(db().exec("CREATE TRIGGER w_any AFTER UPDATE ON TST01A BEGIN INSERT INTO written VALUES ('*'); END"),
                  0);
    }

    std::vector<std::string> written()
    {
        std::vector<std::string> cols;
        // In byte order on either store.
        const auto rows = db().query("SELECT col FROM " + written_ + " ORDER BY col" + (onServer() ? " COLLATE \"C\"" : ""));
        for (const SqlRow& row : *rows) cols.push_back(std::get<std::string>(row.front()));
        db().exec("DELETE FROM " + written_);
        return cols;
    }

    std::string parent_;    // TST01A as SQL names it
    std::string written_;   // the columns logged
};

TEST_F(TableManagerTest, AChangeWritesOnlyTheColumnsWhoseValuesDiffer)
{
    using Rec = TSTA::Record;
    struct Case {
        const char* what;
        void (*change)(Rec&);
        std::vector<std::string> written;   // in order; "*": the row was written at all
    };
    const Case cases[] = {
        {"one number", [](Rec& r) { r.GRID[0][0] = 7; }, {"*", "GRID_1_1"}},
        {"a key text and a memo", [](Rec& r) { r.CODE = "Q1"; r.Notes = "seen"; }, {"*", "CODE", "Notes"}},
        {"the case of a text", [](Rec& r) { r.CODE = "q1"; }, {"*", "CODE"}},
        {"nothing", [](Rec&) {}, {}},
        {"blanks the field drops", [](Rec& r) { r.GRPCODE = "G  "; }, {}},
    };
    auto parent = ctx().access<TST01A>();
    for (const Case& c : cases) {
        parent->clear();
        parent.rec().NUMB = 1;
        ASSERT_EQ(parent->fetch(TSTA::NUMBK), 0) << c.what;
        c.change(parent.rec());
        Rec expected = parent.rec();
        expected.GRPCODE = "G";
        EXPECT_EQ(parent->tryUpdate(), 0) << c.what;
        EXPECT_EQ(written(), c.written) << c.what;
        parent->clear();
        parent.rec().NUMB = 1;
        ASSERT_EQ(parent->fetch(TSTA::NUMBK), 0);
        EXPECT_EQ(parent.rec().CODE, expected.CODE) << c.what;
        EXPECT_EQ(parent.rec().GRID[0][0], expected.GRID[0][0]) << c.what;
        EXPECT_EQ(parent.rec().Notes, expected.Notes) << c.what;
        EXPECT_EQ(parent.rec().GRPCODE, "G") << c.what;
    }

    // Checked against the record as read, a change still writes only what
    // it changed; a column another user changed meanwhile refuses it.
    parent->clear();
    parent.rec().NUMB = 2;
    ASSERT_EQ(parent->fetch(TSTA::NUMBK), 0);
    Rec asRead = parent.rec();
    parent.rec().KIND = "B";
    EXPECT_EQ(parent->tryUpdateIfUnchanged(&asRead), 0);
    EXPECT_EQ(written(), (std::vector<std::string>{"*", "KIND"}));
    ASSERT_EQ(db().exec("UPDATE " + parent_ + " SET \"GRPCODE\" = 'H' WHERE \"NUMB\" = 2"), 0);
    written();
    parent.rec().KIND = "A";
    EXPECT_EQ(parent->tryUpdateIfUnchanged(&asRead), ErrorCode::ChangedByOther);
    EXPECT_EQ(written(), std::vector<std::string>{});
    EXPECT_EQ(asRead.GRPCODE, "H");

    // A record deleted meanwhile is not written, changed or not.
    ASSERT_EQ(db().exec("DELETE FROM " + parent_ + " WHERE \"NUMB\" = 2"), 0);
    EXPECT_EQ(parent->tryUpdate(), ErrorCode::RecordNotAvailable);
    parent.rec().KIND = "B";
    EXPECT_EQ(parent->tryUpdate(), ErrorCode::RecordNotAvailable);
    EXPECT_EQ(count(parent_), 2);
}

// A change is made of the columns the caller changed since the record was
// read, fetched or walked to: what another user changed meanwhile in the
// others stays. Once the record as read is not known (a state restored),
// the change is what differs from the stored record.
TEST_F(TableManagerTest, AChangeKeepsWhatAnotherUserChangedInTheColumnsItLeavesAlone)
{
    std::string error;
    auto other = openAnother(&error);
    ASSERT_TRUE(other) << error;
    auto parent = ctx().access<TST01A>();
    parent->clear();
    parent.rec().NUMB = 1;
    ASSERT_EQ(parent->fetch(TSTA::NUMBK), 0);
    const TableState fetched = parent->saveState();
    parent->setOrder(TSTA::NUMBK);
    ASSERT_EQ(parent->next(), 0);
    ASSERT_EQ(parent->next(), 0);
    ASSERT_EQ(other->exec("UPDATE " + parent_ + " SET \"GRPCODE\" = 'H' WHERE \"NUMB\" IN (1, 2)"), 0);
    written();
    parent.rec().KIND = "B";
    ASSERT_EQ(parent->tryUpdate(), 0);
    EXPECT_EQ(written(), (std::vector<std::string>{"*", "KIND"}));

    parent->restoreState(fetched);
    parent.rec().KIND = "B";
    ASSERT_EQ(parent->tryUpdate(), 0);
    EXPECT_EQ(written(), (std::vector<std::string>{"*", "GRPCODE", "KIND"}));
    const auto rows = db().query("SELECT \"NUMB\", \"KIND\", \"GRPCODE\" FROM " + parent_ + " ORDER BY \"NUMB\"");
    ASSERT_TRUE(rows);
    EXPECT_EQ(std::get<std::string>((*rows)[0][2]), "G");
    EXPECT_EQ(std::get<std::string>((*rows)[1][1]), "B");
    EXPECT_EQ(std::get<std::string>((*rows)[1][2]), "H");
}

// A change that was rolled back, with its scope or on its own failed
// commit, is written in full when tried again: the record as last written
// is never taken for what is stored.
TEST_F(TableManagerTest, AChangeRolledBackIsWrittenWhenTriedAgain)
{
    auto parent = ctx().access<TST01A>();
    parent->clear();
    parent.rec().NUMB = 3;
    ASSERT_EQ(parent->fetch(TSTA::NUMBK), 0);
    parent.rec().CODE = "R3";
    {
        WriteScope refused(ctx());
        ASSERT_TRUE(refused.started());
        ASSERT_EQ(parent->tryUpdate(), 0);
    }
    EXPECT_EQ(written(), (std::vector<std::string>{}));
    EXPECT_EQ(parent.rec().CODE, "R3");
    ASSERT_EQ(parent->tryUpdate(), 0);
    EXPECT_EQ(written(), (std::vector<std::string>{"*", "CODE"}));
    const auto rows = db().query("SELECT \"CODE\" FROM " + parent_ + " WHERE \"NUMB\" = 3");
    EXPECT_EQ(std::get<std::string>(rows->front().front()), "R3");
}

// The buffer is the caller's to change between reads: a walk goes on from
// the record it read, whatever the caller did to the buffer, either way.
TEST_F(TableManagerTest, AWalkGoesOnFromTheRecordReadWhateverTheBufferWasGiven)
{
    auto parent = ctx().access<TST01A>();
    for (const bool forward : {true, false}) {
        parent->setOrder(TSTA::CODEK);
        std::vector<std::string> seen;
        while ((forward ? parent->next() : parent->previous()) == 0) {
            seen.push_back(parent.rec().CODE);
            parent.rec().CODE = "ZZZ";
            parent.rec().NUMB = 99;
            parent.rec().Notes = "overwritten";
        }
        const std::vector<std::string> expected =
            forward ? std::vector<std::string>{"P1", "P2", "P3"} : std::vector<std::string>{"P3", "P2", "P1"};
        EXPECT_EQ(seen, expected);
    }
    // A record read after others still has its own values only.
    parent->setOrder(TSTA::NUMBK);
    ASSERT_EQ(parent->next(), 0);
    parent.rec().Notes = "left in the buffer";
    ASSERT_EQ(parent->next(), 0);
    EXPECT_EQ(parent.rec().NUMB, 2u);
    EXPECT_EQ(parent.rec().Notes, "");
}

// The rows a walk read ahead stand for its table until the table is written,
// through whichever buffer of whichever window, or a rollback takes a write
// back; a write of another table leaves them, and the walk goes on in order.
TEST_F(TableManagerTest, AWalkReadsAgainWhatItsTableHadWrittenOrRolledBackMeanwhile)
{
    auto walk = ctx().access<TST01A>();
    auto window = otherContext();
    auto elsewhere = window->access<TST01A>();
    const auto change = [&](std::uint32_t numb, const char* code) {
        elsewhere->clear();
        elsewhere.rec().NUMB = numb;
        ASSERT_EQ(elsewhere->fetch(TSTA::NUMBK), 0);
        elsewhere.rec().CODE = code;
        ASSERT_EQ(elsewhere->tryUpdate(), 0);
    };
    walk->setOrder(TSTA::NUMBK);
    ASSERT_EQ(walk->next(), 0);
    auto child = ctx().access<TST02A>();
    child->clear();
    child.rec().NUMB = 1;
    child.rec().SEQ = 1;
    ASSERT_EQ(child->insert(), 0);
    change(2, "Q2");
    ASSERT_EQ(walk->next(), 0);
    EXPECT_EQ(walk.rec().NUMB, 2u);
    EXPECT_EQ(walk.rec().CODE, "Q2");
    // Read ahead after a change that is then rolled back: read again.
    {
        WriteScope scope(ctx());
        ASSERT_TRUE(scope.started());
        change(3, "Q3");
        walk->setOrder(TSTA::NUMBK);
        ASSERT_EQ(walk->next(), 0);
        EXPECT_EQ(walk.rec().NUMB, 1u);
    }
    ASSERT_EQ(walk->next(), 0);
    ASSERT_EQ(walk->next(), 0);
    EXPECT_EQ(walk.rec().NUMB, 3u);
    EXPECT_EQ(walk.rec().CODE, "P3");
    // The record as read still counts after other tables were written: a
    // change writes only its own column.
    written();
    child.rec().SEQ = 2;
    ASSERT_EQ(child->insert(), 0);
    walk.rec().KIND = "B";
    ASSERT_EQ(walk->tryUpdate(), 0);
    EXPECT_EQ(written(), (std::vector<std::string>{"*", "KIND"}));
    EXPECT_EQ(walk->next(), ErrorCode::NoRecord);
}

}  // namespace
}  // namespace vlk::test
