// A list's work table in the run's own work database is filled without the
// indexes of its orders: each is built by the first read along it and
// dropped when the table is emptied, and every read finds the rows in key
// order whether its index was there or not.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dictionary/datasetdb.h"
#include "dictionary/generated/WRKTAB03.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/keysetcursor.h"
#include "runtime/scripteduserport.h"
#include "runtime/tablesql.h"
#include "runtime/writescope.h"
#include "support/tempdir.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;

class WorkTableIndexes : public ::testing::Test {
protected:
    void open(bool withWork)
    {
        DatabasePaths paths{dir_.path() / "data.db", dir_.path() / "program.db", {}, false};
        if (withWork) paths.work = dir_.path() / "work.db";
        std::string error;
        db_ = openDataSet(paths, OpenMode::CreateData, &error);
        ASSERT_TRUE(db_) << error;
        ctx_ = std::make_unique<DataContext>(*db_, errors_);
    }
    void SetUp() override { open(true); }
    void TearDown() override
    {
        ctx_.reset();
        db_.reset();
    }

    TableSql& sql() { return db_->tableSql(WRKTAB03::decl(), ctx_->workInstanceFor(WRKTAB03::decl())); }

    // The keys whose index the list's table has now.
    std::set<std::string> indexed()
    {
        TableSql& t = sql();
        const auto rows = db_->query("SELECT name FROM " + t.schema() + ".sqlite_master WHERE type = 'index' AND tbl_name = '"
                                     + t.tableName() + "'");
        std::set<std::string> keys;
        if (!rows) return keys;
        for (const SqlRow& row : *rows) keys.insert(std::get<std::string>(row.front()).substr(t.tableName().size() + 1));
        return keys;
    }

    // Ewes numbered from `first`, their identities and birth dates out of
    // order and some of them equal.
    void add(std::uint32_t first, int count)
    {
        auto rows = ctx_->access<WRKTAB03>();
        for (int i = 0; i < count; ++i) {
            const std::uint32_t n = first + static_cast<std::uint32_t>(i);
            rows->clear();
            rows.rec().ANIMNUMB = n;
            rows.rec().IDENNUMB = (n % 3 ? "e" : "E") + std::to_string((n * 7919) % 61);
            rows.rec().BRTDATE = Date::fromYmd(2020, 1, 1).addDays(static_cast<int>((n * 31) % 17));
            ASSERT_EQ(rows->insert(), 0);
        }
    }
    void fill(std::uint32_t first, int count)
    {
        WriteScope scope(*ctx_, Writes::WorkOnly);
        ASSERT_TRUE(scope.started());
        add(first, count);
        ASSERT_EQ(scope.commit(), 0);
    }
    void empty()
    {
        WriteScope scope(*ctx_, Writes::WorkOnly);
        ASSERT_EQ(ctx_->access<WRKTAB03>()->removeAll(), 0);
        ASSERT_EQ(scope.commit(), 0);
    }

    struct Row {
        std::string identity;
        Date born;
        std::uint32_t number;
    };
    std::vector<Row> along(KeyId key)
    {
        auto rows = ctx_->access<WRKTAB03>();
        rows->clear();
        rows->setOrder(key);
        std::vector<Row> out;
        while (rows->next() == 0)
            out.push_back({std::string(clip(rows.rec().IDENNUMB)), rows.rec().BRTDATE, rows.rec().ANIMNUMB});
        return out;
    }

    static std::string folded(std::string s)
    {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return s;
    }
    // Identities without regard to case, equal ones in the order they were written.
    static void expectByIdentity(const std::vector<Row>& rows, std::size_t count)
    {
        ASSERT_EQ(rows.size(), count);
        for (std::size_t i = 1; i < rows.size(); ++i) {
            const std::string a = folded(rows[i - 1].identity), b = folded(rows[i].identity);
            ASSERT_TRUE(a < b || (a == b && rows[i - 1].number < rows[i].number)) << "at row " << i;
        }
    }
    // The youngest first, then by identity.
    static void expectByBirthDescending(const std::vector<Row>& rows, std::size_t count)
    {
        ASSERT_EQ(rows.size(), count);
        for (std::size_t i = 1; i < rows.size(); ++i) {
            const Row& a = rows[i - 1];
            const Row& b = rows[i];
            ASSERT_TRUE(b.born < a.born || (a.born == b.born && folded(a.identity) <= folded(b.identity)))
                << "at row " << i;
        }
    }

    TempDir dir_{"worktab"};
    ScriptedUserPort port_;
    ErrorManager errors_{port_};
    std::unique_ptr<Database> db_;
    std::unique_ptr<DataContext> ctx_;
};

const std::set<std::string> kPrimaryOnly{"ANIMNUMBK"};

TEST_F(WorkTableIndexes, FillsWithItsUniqueKeyAloneAndIndexesAnOrderAtItsFirstRead)
{
    fill(1, 120);
    EXPECT_EQ(indexed(), kPrimaryOnly);

    expectByIdentity(along(WRK3::IDENNUMBK), 120);
    EXPECT_EQ(indexed(), (std::set<std::string>{"ANIMNUMBK", "IDENNUMBK"}));
    expectByBirthDescending(along(WRK3::BIRTHDATEIDENNUMBDK), 120);
    EXPECT_EQ(indexed().size(), 3u);

    // Emptied for the next compile: its orders go with the rows.
    empty();
    EXPECT_EQ(indexed(), kPrimaryOnly);
    fill(500, 80);
    EXPECT_EQ(indexed(), kPrimaryOnly);
    expectByIdentity(along(WRK3::IDENNUMBK), 80);

    // A fetch along an order and a list's page by keyset build it as well.
    empty();
    fill(1, 40);
    auto rows = ctx_->access<WRKTAB03>();
    rows->clear();
    rows.rec().ELTNUMB = "";
    EXPECT_EQ(rows->fetch(WRK3::ELTNUMBK), 0);
    KeysetCursor page(*db_, sql());
    page.setColumns({sql().firstColumn(WRK3::DAMIDEN.index), sql().firstColumn(WRK3::IDENNUMB.index)});
    page.setOrder({{sql().firstColumn(WRK3::DAMIDEN.index), false}, {sql().firstColumn(WRK3::IDENNUMB.index), false}},
                  WRK3::DAMIDENNUMBK.index);
    EXPECT_EQ(page.page(true, KeysetCursor::Position::Start, {}, 30).size(), 30u);
    EXPECT_EQ(indexed(), (std::set<std::string>{"ANIMNUMBK", "ELTNUMBK", "DAMIDENNUMBK"}));
}

TEST_F(WorkTableIndexes, ReadsStayInOrderAcrossWritesAndUndoneScopes)
{
    empty();
    EXPECT_EQ(indexed(), kPrimaryOnly);
    {
        // Read while being filled, then filled further: the index is kept in step.
        WriteScope scope(*ctx_, Writes::WorkOnly);
        add(1, 50);
        expectByIdentity(along(WRK3::IDENNUMBK), 50);
        add(51, 50);
        expectByIdentity(along(WRK3::IDENNUMBK), 100);
        // Undone, the index built inside it goes too, and the next read builds it again.
        scope.rollback();
    }
    EXPECT_EQ(indexed(), kPrimaryOnly);
    fill(1, 60);
    expectByIdentity(along(WRK3::IDENNUMBK), 60);
    EXPECT_EQ(indexed().count("IDENNUMBK"), 1u);

    {
        // An emptying undone brings back the rows and their index ...
        WriteScope scope(*ctx_, Writes::WorkOnly);
        ASSERT_EQ(ctx_->access<WRKTAB03>()->removeAll(), 0);
        EXPECT_EQ(indexed(), kPrimaryOnly);
        scope.rollback();
    }
    EXPECT_EQ(indexed().count("IDENNUMBK"), 1u);
    fill(61, 20);
    expectByIdentity(along(WRK3::IDENNUMBK), 80);
    // ... and the next emptying still takes the index away.
    empty();
    EXPECT_EQ(indexed(), kPrimaryOnly);
}

TEST_F(WorkTableIndexes, AWorkTableInTheDataSetsDatabaseKeepsEveryIndex)
{
    // Building one there later would write the data set from a read.
    TearDown();
    open(false);
    fill(1, 10);
    EXPECT_EQ(indexed().size(), WRKTAB03::decl().keys.size());
    empty();
    EXPECT_EQ(indexed().size(), WRKTAB03::decl().keys.size());
}

}  // namespace
}  // namespace vlk::test
