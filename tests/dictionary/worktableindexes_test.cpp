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
#include "dictionary/generated/WRKTAB08.h"
#include "runtime/bulkinsert.h"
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

// Every walk a list's table gives, as the rowids it meets: along each key
// forward and back, within a range holding its first component, and on from
// the record in the middle.
std::vector<std::vector<std::int64_t>> everyWalk(DataContext& ctx, const TableDecl& decl)
{
    TableManager& t = ctx.manager(decl);
    std::vector<std::vector<std::int64_t>> out;
    const auto walk = [&](int step) {
        std::vector<std::int64_t>& rowids = out.emplace_back();
        while ((step > 0 ? t.next() : t.previous()) == 0) rowids.push_back(t.currentRowid());
    };
    constexpr std::int64_t middle = 11;
    for (int k = 0; k < static_cast<int>(decl.keys.size()); ++k) {
        t.setOrder(KeyId{k});
        walk(+1);
        t.setOrder(KeyId{k});
        walk(-1);
        for (const int step : {+1, -1}) {
            EXPECT_EQ(t.fetchRowid(middle), 0);
            t.setRange(KeyId{k}, 1);
            walk(step);
            EXPECT_EQ(t.fetchRowid(middle), 0);
            t.setPosition(KeyId{k});
            walk(step);
        }
    }
    return out;
}

// Rows of two lists: identities and dates that repeat, text that differs in
// case alone, and for the optional key rows whose key holds nothing.
void addListRows(DataContext& ctx)
{
    WriteScope scope(ctx, Writes::WorkOnly);
    auto ewes = ctx.access<WRKTAB03>();
    auto lines = ctx.access<WRKTAB08>();
    for (std::uint32_t n = 1; n <= 40; ++n) {
        ewes->clear();
        ewes.rec().ANIMNUMB = n;
        ewes.rec().IDENNUMB = (n % 3 ? "e" : "E") + std::to_string(n % 7);
        ewes.rec().DAMIDEN = n % 4 ? "D" + std::to_string(n % 3) : "";
        ewes.rec().BRTDATE = n % 5 ? Date::fromYmd(2020, 1, 1).addDays(static_cast<int>(n % 4)) : Date();
        ASSERT_EQ(ewes->insert(), 0);
        lines->clear();
        lines.rec().FLKNUMB = static_cast<std::uint16_t>(n % 3);
        lines.rec().BRDCODE = n % 3 == 0 && n % 2 ? "" : (n % 2 ? "a" : "A");
        lines.rec().PDDATE = n % 9 ? Date::fromYmd(2021, 3, 1).addDays(static_cast<int>(n % 5)) : Date();
        lines.rec().STRSORT = "s" + std::to_string(n % 9);
        ASSERT_EQ(lines->insert(), 0);
    }
    ASSERT_EQ(scope.commit(), 0);
}

// A key read first after the fill, its index built then, walks as the same
// key indexed from the start: the same records in the same order, equal
// values in the order they were written, a range, a position, an optional
// key leaving out what it holds nothing of.
TEST(WorkTableOrders, AKeyFirstReadAfterTheFillWalksAsOneIndexedFromTheStart)
{
    std::vector<std::vector<std::vector<std::int64_t>>> seen;
    for (const bool ownFile : {true, false}) {
        TempDir dir{"worktab"};
        ScriptedUserPort port;
        ErrorManager errors{port};
        DatabasePaths paths{dir.path() / "data.db", dir.path() / "program.db", {}, false};
        if (ownFile) paths.work = dir.path() / "work.db";
        std::string error;
        auto db = openDataSet(paths, OpenMode::CreateData, &error);
        ASSERT_TRUE(db) << error;
        DataContext ctx(*db, errors);
        addListRows(ctx);
        for (const TableDecl* decl : {&WRKTAB03::decl(), &WRKTAB08::decl()}) {
            // In its own work file the table has no index of its orders
            // until this read; in the data set's it had them all along.
            const TableSql& sql = db->tableSql(*decl, ctx.workInstanceFor(*decl));
            const std::size_t indexes = db->query("SELECT name FROM " + sql.schema()
                                                  + ".sqlite_master WHERE type = 'index' AND tbl_name = '"
                                                  + sql.tableName() + "'")->size();
            const std::size_t unique = static_cast<std::size_t>(
                std::count_if(decl->keys.begin(), decl->keys.end(), [](const KeyDecl& k) { return k.unique(); }));
            EXPECT_EQ(indexes, ownFile ? unique : decl->keys.size()) << decl->label;
            seen.push_back(everyWalk(ctx, *decl));
            EXPECT_FALSE(seen.back().front().empty());
        }
    }
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], seen[2]) << "WRKTAB03";
    EXPECT_EQ(seen[1], seen[3]) << "WRKTAB08";
    // The optional key leaves out the lines whose flock, breed and date are all blank.
    const std::size_t optional = static_cast<std::size_t>(WRK8::FLKNUMBBRDCODEPDDATEDK.index) * 6;
    EXPECT_LT(seen[1][optional].size(), seen[1][0].size());
}

// Unique keys are there from the start: a twin is refused as it is
// written, by an insert and by a compile's sparse rows alike, however few
// of the other orders have been read; after an emptying the next list pays
// only for the orders it reads itself.
TEST_F(WorkTableIndexes, ATwinIsRefusedAtOnceAndTheNextListPaysForItsOwnOrders)
{
    fill(1, 30);
    expectByIdentity(along(WRK3::IDENNUMBK), 30);
    expectByBirthDescending(along(WRK3::BIRTHDATEIDENNUMBDK), 30);
    {
        WriteScope scope(*ctx_, Writes::WorkOnly);
        auto rows = ctx_->access<WRKTAB03>();
        rows->clear();
        rows.rec().ANIMNUMB = 12;
        rows.rec().IDENNUMB = "twin";
        EXPECT_EQ(rows->tryInsert(), ErrorCode::DuplicateKey);
        SparseInsert sparse(rows.manager());
        WRK3::Record twin;
        twin.ANIMNUMB = 7;
        EXPECT_EQ(sparse.add(&twin), ErrorCode::DuplicateKey);
        twin.ANIMNUMB = 31;
        EXPECT_EQ(sparse.add(&twin), 0);
        ASSERT_EQ(scope.commit(), 0);
    }
    EXPECT_EQ(along(WRK3::ANIMNUMBK).size(), 31u);

    empty();
    fill(100, 25);
    EXPECT_EQ(along(WRK3::DAMIDENNUMBK).size(), 25u);
    EXPECT_EQ(indexed(), (std::set<std::string>{"ANIMNUMBK", "DAMIDENNUMBK"}));
}

}  // namespace
}  // namespace vlk::test
