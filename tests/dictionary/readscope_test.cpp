// Reads held together under one read lock: while the scope stands another
// station cannot commit over what it reads, and the moment it ends (or a
// write of its own ends it) that station writes at once.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/readscope.h"
#include "runtime/scripteduserport.h"
#include "runtime/tablemanager.h"
#include "runtime/tablesql.h"
#include "runtime/writescope.h"
#include "support/tempdir.h"
#include "testdict/generated/tables.h"

namespace vlk::test {
namespace {

using namespace vlk::testdict;

class ReadScopeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        paths_ = {dir_.path() / "data.db", dir_.path() / "program.db", dir_.path() / "work.db", false};
        reading_ = station(OpenMode::CreateData);
        ASSERT_TRUE(reading_);
        ASSERT_TRUE(reading_->createTables(testdict::allTables()));
        ctx_ = std::make_unique<DataContext>(*reading_, errors_);
        writing_ = station();
        other_ = std::make_unique<DataContext>(*writing_, errors_);
        ASSERT_EQ(addParent(*ctx_, 1), 0);
    }
    void TearDown() override
    {
        other_.reset();
        ctx_.reset();
    }

    // A station with its run's own work database; it waits for no lock.
    std::unique_ptr<Database> station(OpenMode mode = OpenMode::Existing)
    {
        std::string error;
        DatabasePaths own = paths_;
        own.work = dir_.path() / ("work" + std::to_string(++runs_) + ".db");
        auto db = Database::open(own, mode, &error);
        EXPECT_TRUE(db) << error;
        if (db) db->setBusyTimeout(0);
        return db;
    }

    // 0, or the write's error.
    static int addParent(DataContext& ctx, std::uint32_t numb)
    {
        auto p = ctx.access<TST01A>();
        p->clear();
        p.rec().NUMB = numb;
        p.rec().CODE = "P" + std::to_string(numb);
        p.rec().KIND = "A";
        return p->tryInsert();
    }
    int readParent(std::uint32_t numb)
    {
        auto p = ctx_->access<TST01A>();
        p->clear();
        p.rec().NUMB = numb;
        return p->fetch(TSTA::NUMBK);
    }

    TempDir dir_{"readscope"};
    DatabasePaths paths_;
    int runs_ = 0;
    ScriptedUserPort port_;
    ErrorManager errors_{port_};
    std::unique_ptr<Database> reading_, writing_;
    std::unique_ptr<DataContext> ctx_, other_;
};

TEST_F(ReadScopeTest, ItsReadsShareOneLockThatEndsWithTheScope)
{
    {
        ReadScope together(*reading_);
        ASSERT_EQ(readParent(1), 0);
        auto walk = ctx_->access<TST01A>();
        walk->clear();
        walk->setOrder(TSTA::NUMBK);
        ASSERT_EQ(walk->next(), 0);
        // Each statement done, the lock still stands: the other station
        // cannot commit, and the scope's reads see the data as it was.
        EXPECT_NE(addParent(*other_, 2), 0);
        EXPECT_EQ(readParent(2), ErrorCode::NoRecord);
    }
    EXPECT_EQ(addParent(*other_, 3), 0) << "the read lock outlived its scope";
    EXPECT_EQ(readParent(3), 0);

    // Ended early, before a message, it lets go there and then.
    ReadScope together(*reading_);
    ASSERT_EQ(readParent(1), 0);
    together.end();
    EXPECT_EQ(addParent(*other_, 4), 0);
}

// A long walk's reads a block at a time: within a block the other station
// waits, at each block's end it commits, and once ended nothing is held.
TEST_F(ReadScopeTest, BlocksOfReadsEachHoldTheLockOnlyForTheirOwn)
{
    ReadBlocks blocks(*reading_, 3);
    std::uint32_t next = 10;
    for (int block = 0; block < 2; ++block) {
        for (int read = 0; read < 2; ++read) {
            blocks.step();
            ASSERT_EQ(readParent(1), 0);
            EXPECT_NE(addParent(*other_, next++), 0) << "block " << block << ", read " << read;
        }
        blocks.step();   // the third read of the block begins the next
        EXPECT_EQ(addParent(*other_, next++), 0) << "block " << block << " held on past its end";
        ASSERT_EQ(readParent(1), 0);
    }
    blocks.end();
    EXPECT_EQ(addParent(*other_, next++), 0);
}

TEST_F(ReadScopeTest, AWriteOfItsOwnEndsTheReadFirst)
{
    struct Case {
        const char* what;
        bool workTable;   // a work row changed on its own; else a write scope
    };
    auto row = ctx_->access<TST05A>();
    row->clear();
    ASSERT_EQ(row->tryInsert(), 0);
    for (const Case c : {Case{"a write scope", false}, Case{"a work row", true}}) {
        ReadScope together(*reading_);
        ASSERT_EQ(readParent(1), 0) << c.what;
        if (c.workTable) {
            row->clear();
            row.rec().ID = 1;
            ASSERT_EQ(row->fetch(TSTE::IDK), 0);
            row.rec().TOTAL = Decimal::fromUnits(5, 0);
            ASSERT_EQ(row->tryUpdate(), 0) << c.what;
        } else {
            WriteScope scope(*ctx_);
            ASSERT_TRUE(scope.started()) << c.what;
            ASSERT_EQ(addParent(*ctx_, 10), 0);
            ASSERT_EQ(scope.commit(), 0) << c.what;
        }
        // The scope still stands, but holds nothing now.
        EXPECT_EQ(addParent(*other_, c.workTable ? 11 : 12), 0) << c.what;
    }
    const std::string rows = reading_->tableSql(TST05A::decl(), ctx_->workInstanceFor(TST05A::decl())).qualifiedName();
    EXPECT_EQ(reading_->query("SELECT COUNT(*) FROM " + rows)->front().front(), SqlValue(std::int64_t{1}));
}

TEST_F(ReadScopeTest, InsideATransactionItLeavesTheTransactionAlone)
{
    WriteScope scope(*ctx_);
    ASSERT_TRUE(scope.started());
    {
        ReadScope together(*reading_);
        ASSERT_EQ(readParent(1), 0);
        ASSERT_EQ(addParent(*ctx_, 20), 0);
    }
    EXPECT_EQ(reading_->transactionDepth(), 1);
    ASSERT_EQ(scope.commit(), 0);
    EXPECT_EQ(readParent(20), 0);
}

// A work-only transaction reads the data set on a second connection, each
// read a transaction of its own there: a scope inside it holds its reads of
// the data set under one lock of that connection, while the transaction's
// work rows are written, until the scope or the transaction ends.
TEST_F(ReadScopeTest, InsideAWorkOnlyTransactionItHoldsTheReadsOfTheDataSetTogether)
{
    auto row = ctx_->access<TST05A>();
    for (const bool endedByTransaction : {false, true}) {
        SCOPED_TRACE(endedByTransaction);
        const std::uint32_t next = endedByTransaction ? 40 : 30;
        auto scope = std::make_unique<WriteScope>(*ctx_, Writes::WorkOnly);
        ASSERT_TRUE(scope->started());
        std::optional<ReadScope> together(std::in_place, *reading_);
        ASSERT_EQ(readParent(1), 0);
        row->clear();
        ASSERT_EQ(row->tryInsert(), 0);
        EXPECT_NE(addParent(*other_, next), 0);
        EXPECT_EQ(readParent(next + 1), ErrorCode::NoRecord);
        if (!endedByTransaction) together.reset();
        else ASSERT_EQ(scope->commit(), 0);
        EXPECT_EQ(addParent(*other_, next + 1), 0) << "the read lock outlived its scope";
        EXPECT_EQ(readParent(next + 1), 0);
        together.reset();
        scope.reset();
    }
}

// Inside a scope a walk that goes on past its first page steps one
// statement from row to row. Wherever the scope ends, the walk lets go of
// it there and then, and goes on by pages from the row it stands on.
TEST_F(ReadScopeTest, AWalkGoingOnInsideItHandsEachRowOnceWhereverItEndsAndHoldsNothingAfter)
{
    for (std::uint32_t n = 2; n <= 40; ++n) ASSERT_EQ(addParent(*ctx_, n), 0);
    std::vector<std::uint32_t> stored;
    for (std::uint32_t n = 1; n <= 40; ++n) stored.push_back(n);
    std::uint32_t added = 100;
    // The rows read inside the scope; past the last, the walk came to its
    // end there. The other station then adds a row after them all.
    for (const std::uint32_t inside : {3u, 12u, 39u, 40u, 41u, 60u}) {
        SCOPED_TRACE(inside);
        TableManager walk(*ctx_, TST01A::decl());
        TableManager beside(*ctx_, TST01A::decl());
        std::vector<std::uint32_t> seen, besideSeen;
        const auto& rec = *static_cast<const TST01A::Record*>(walk.record());
        const auto& besideRec = *static_cast<const TST01A::Record*>(beside.record());
        bool ended = false;
        {
            ReadScope together(*reading_);
            walk.setOrder(TSTA::NUMBK);
            beside.setOrder(TSTA::NUMBK);
            for (std::uint32_t i = 0; i < inside && !ended; ++i) {
                ended = walk.next() != 0;
                if (!ended) seen.push_back(rec.NUMB);
                // A second walk along the same key, row for row beside it.
                if (beside.next() == 0) besideSeen.push_back(besideRec.NUMB);
            }
        }
        ASSERT_EQ(addParent(*other_, ++added), 0) << "the walk held the read lock past its scope";
        while (walk.next() == 0) seen.push_back(rec.NUMB);
        while (beside.next() == 0) besideSeen.push_back(besideRec.NUMB);
        // A walk that came to its end stays there.
        if (!ended) stored.push_back(added);
        EXPECT_EQ(seen, stored);
        if (ended) stored.push_back(added);
        // Whether the walk beside, read by pages, meets the row added after
        // depends on where its pages end; every row before is read once.
        ASSERT_GE(besideSeen.size(), stored.size() - 1);
        EXPECT_EQ(std::vector(besideSeen.begin(), besideSeen.begin() + static_cast<std::ptrdiff_t>(stored.size() - 1)),
                  std::vector(stored.begin(), stored.end() - 1));
        // From its end the walk turns back at its last row.
        ASSERT_EQ(walk.previous(), 0);
        EXPECT_EQ(rec.NUMB, seen[seen.size() - 2]);
    }
}

// The row a held walk stands on is the record as read, whether the scope
// ended on it or the walk came to its end: a change of it keeps what
// another station changed meanwhile in the fields it leaves alone.
TEST_F(ReadScopeTest, AChangeOfTheRowAHeldWalkStoodOnKeepsAnotherStationsChangeOfOtherFields)
{
    constexpr std::uint32_t kRows = 30;
    for (std::uint32_t n = 2; n <= kRows; ++n) ASSERT_EQ(addParent(*ctx_, n), 0);
    for (const std::uint32_t at : {20u, kRows}) {
        TableManager walk(*ctx_, TST01A::decl());
        auto& rec = *static_cast<TST01A::Record*>(walk.record());
        {
            ReadScope together(*reading_);
            walk.setOrder(TSTA::NUMBK);
            while (walk.next() == 0 && rec.NUMB != at) {
            }
            ASSERT_EQ(rec.NUMB, at);
            // At the last row, the walk reads on to its end.
            if (at == kRows) {
                EXPECT_EQ(walk.next(), ErrorCode::NoRecord);
            }
        }
        auto theirs = other_->access<TST01A>();
        theirs->clear();
        theirs.rec().NUMB = at;
        ASSERT_EQ(theirs->fetch(TSTA::NUMBK), 0);
        theirs.rec().CODE = "THEIRS" + std::to_string(at);
        ASSERT_EQ(theirs->tryUpdate(), 0);
        rec.KIND = "B";
        ASSERT_EQ(walk.tryUpdate(), 0) << at;
        ASSERT_EQ(readParent(at), 0);
        const auto& stored = ctx_->access<TST01A>().rec();
        EXPECT_EQ(stored.CODE, "THEIRS" + std::to_string(at)) << at;
        EXPECT_EQ(stored.KIND, "B") << at;
    }
}

}  // namespace
}  // namespace vlk::test
