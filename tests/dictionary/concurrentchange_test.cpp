// A record read earlier is written back only while nobody else changed it:
// two connections to the same files, as two users on one data set.
#include <atomic>
#include <functional>
#include <set>
#include <thread>
#include <vector>

#include "dictionary/generated/GDATA00A.h"
#include "enginetest.h"
#include "runtime/readscope.h"
#include "runtime/relationmanager.h"
#include "runtime/writescope.h"
#include "testdict/generated/tables.h"

namespace vlk::test {
namespace {

using namespace vlk::testdict;

class ConcurrentChangeTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        std::string error;
        otherDb_ = openAnother(&error);
        ASSERT_TRUE(otherDb_) << error;
        other_ = std::make_unique<DataContext>(*otherDb_, otherErrors_);
        auto p = ctx().access<TST01A>();
        p->clear();
        p.rec().NUMB = 1;
        p.rec().CODE = "one";
        p.rec().KIND = "A";
        p.rec().Notes = "first notes";
        ASSERT_EQ(p->insert(), 0);
    }
    void TearDown() override
    {
        other_.reset();
        otherDb_.reset();
        EngineTest::TearDown();
    }

    // Reads parent 1 into `ctx`'s buffer and gives a copy of it as read.
    static TSTA::Record readParent(DataContext& ctx)
    {
        auto p = ctx.access<TST01A>();
        p->clear();
        p.rec().NUMB = 1;
        EXPECT_EQ(p->fetch(TSTA::NUMBK), 0);
        return p.rec();
    }
    // The other user reads parent 1, changes it and saves it.
    void otherChanges(const std::function<void(TSTA::Record&)>& change)
    {
        readParent(*other_);
        auto p = other_->access<TST01A>();
        change(p.rec());
        ASSERT_EQ(p->update(), 0);
    }
    TSTA::Record stored()
    {
        auto scratch = otherContext();
        return readParent(*scratch);
    }

    // Runs `work` on `count` stations at once, each a thread with a
    // connection (from `open`, given the station's number) and a data
    // context of its own; the count of stations or steps that failed.
    static int atOnce(int count, const std::function<std::unique_ptr<Database>(int station)>& open,
                      const std::function<bool(int station, DataContext& ctx, ScriptedUserPort& port)>& work)
    {
        std::atomic<int> failed{0};
        std::vector<std::thread> threads;
        for (int w = 0; w < count; ++w) {
            threads.emplace_back([&, w] {
                auto conn = open(w);
                if (!conn) {
                    ++failed;
                    return;
                }
                ScriptedUserPort port;
                ErrorManager errors(port);
                DataContext ctx(*conn, errors);
                if (!work(w, ctx, port)) ++failed;
            });
        }
        for (std::thread& t : threads) t.join();
        return failed;
    }

    ScriptedUserPort otherPort_;
    ErrorManager otherErrors_{otherPort_};
    std::unique_ptr<Database> otherDb_;
    std::unique_ptr<DataContext> other_;
};

TEST_F(ConcurrentChangeTest, AnUnchangedRecordIsWrittenAndBecomesTheNewBase)
{
    TSTA::Record asRead = readParent(ctx());
    auto p = ctx().access<TST01A>();
    p.rec().CODE = "uno";
    ASSERT_EQ(p->updateIfUnchanged(&asRead), 0);
    EXPECT_EQ(stored().CODE, "uno");
    EXPECT_EQ(asRead.CODE, "uno");
    // The form saves again from what it wrote, without reading anew.
    p.rec().KIND = "B";
    ASSERT_EQ(p->updateIfUnchanged(&asRead), 0);
    EXPECT_EQ(stored().KIND, "B");
    EXPECT_EQ(stored().CODE, "uno");
    EXPECT_TRUE(port_.messages().empty());
}

// A card's reads in one read scope see the data as it stood at the first of
// them, whatever another user commits meanwhile; a write of this user ends
// the read first (it is never refused as a read-only one) and later reads
// see what is committed.
TEST_F(ConcurrentChangeTest, AReadScopeOnTheServerSeesOneSnapshotAndAWriteEndsItFirst)
{
    if (!onServer())
        GTEST_SKIP() << "server only: on the data folder's store a writer elsewhere waits for the read to end, "
                        "which ReadScopeTest covers";
    ReadScope read(db());
    EXPECT_EQ(readParent(ctx()).CODE, "one");
    otherChanges([](TSTA::Record& r) { r.CODE = "uno"; });
    EXPECT_EQ(readParent(ctx()).CODE, "one");
    auto p = ctx().access<TST01A>();
    p->clear();
    p.rec().NUMB = 2;
    p.rec().CODE = "two";
    ASSERT_EQ(p->insert(), 0) << (port_.messages().empty() ? std::string() : port_.lastMessage().text);
    EXPECT_EQ(readParent(ctx()).CODE, "uno");
    EXPECT_EQ(count("TST01A"), 2);
    read.end();
    EXPECT_EQ(readParent(ctx()).CODE, "uno");
}

// Whatever the other user changed, even a field this user never touched, a
// memo or only the case of a text, the whole row counts.
TEST_F(ConcurrentChangeTest, AChangeByAnotherUserIsRefusedWithTheCurrentValues)
{
    struct Case {
        const char* what;
        std::function<void(TSTA::Record&)> change;
        std::function<bool(const TSTA::Record&)> seen;
    };
    const std::vector<Case> cases = {
        {"an untouched field", [](TSTA::Record& r) { r.GRPCODE = "G1"; },
         [](const TSTA::Record& r) { return r.GRPCODE == "G1"; }},
        {"the case of a text", [](TSTA::Record& r) { r.CODE = "ONE"; },
         [](const TSTA::Record& r) { return r.CODE == "ONE"; }},
        {"a memo", [](TSTA::Record& r) { r.Notes = "first notes, and more"; },
         [](const TSTA::Record& r) { return r.Notes == "first notes, and more"; }},
        {"an array element", [](TSTA::Record& r) { r.GRID[2][1] = 7; },
         [](const TSTA::Record& r) { return r.GRID[2][1] == 7; }},
        {"a decimal", [](TSTA::Record& r) { r.PRICE = *Decimal::parse("1.25"); },
         [](const TSTA::Record& r) { return r.PRICE == *Decimal::parse("1.25"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TSTA::Record asRead = readParent(ctx());
        otherChanges(c.change);
        auto p = ctx().access<TST01A>();
        p.rec().KIND = "B";
        port_.clear();
        EXPECT_EQ(p->updateIfUnchanged(&asRead), ErrorCode::ChangedByOther);
        // Nothing of this user's was written; the other user's change stays.
        EXPECT_EQ(stored().KIND, "A");
        EXPECT_TRUE(c.seen(stored()));
        EXPECT_TRUE(c.seen(asRead));
        ASSERT_EQ(port_.messages().size(), 1u);
        EXPECT_EQ(port_.lastMessage().caption, "Record Changed");
        EXPECT_NE(port_.lastMessage().text.find("Another user has changed this record in TST01A"), std::string::npos);
        // Made again on the values now stored, the change goes through.
        p->copyRecordFrom(&asRead);
        p.rec().KIND = "B";
        EXPECT_EQ(p->tryUpdateIfUnchanged(&asRead), 0);
        EXPECT_EQ(stored().KIND, "B");
        EXPECT_TRUE(c.seen(stored()));
        otherChanges([](TSTA::Record& r) { r.KIND = "A"; });
    }
}

// A walk that changes each record as it reaches it compares each change with
// the record as the walk read it, read ahead before another user changed the
// one it stands on and one it has not reached: a change writes only what it
// changed, so the other user's change stays, and a change made only if
// unchanged is refused on both, the walk going on in order.
TEST_F(ConcurrentChangeTest, AWalkWritingEachRecordAsItGoesNeverOverwritesAnotherUsersChange)
{
    {
        auto p = ctx().access<TST01A>();
        for (std::uint32_t n = 2; n <= 5; ++n) {
            p->clear();
            p.rec().NUMB = n;
            p.rec().CODE = "c" + std::to_string(n);
            p.rec().KIND = "A";
            ASSERT_EQ(p->insert(), 0);
        }
    }
    const auto otherSets = [&](std::uint32_t numb, const std::function<void(TSTA::Record&)>& change) {
        auto o = other_->access<TST01A>();
        o->clear();
        o.rec().NUMB = numb;
        ASSERT_EQ(o->fetch(TSTA::NUMBK), 0);
        change(o.rec());
        ASSERT_EQ(o->update(), 0);
    };
    const auto storedOf = [&](std::uint32_t numb) {
        auto scratch = otherContext();
        auto o = scratch->access<TST01A>();
        o->clear();
        o.rec().NUMB = numb;
        EXPECT_EQ(o->fetch(TSTA::NUMBK), 0);
        return o.rec();
    };
    auto p = ctx().access<TST01A>();

    // Changes compared with the record as walked.
    std::string order;
    p->clear();
    p->walkForUpdate(TSTA::NUMBK, 0);
    while (p->next() == 0) {
        order += std::to_string(p.rec().NUMB);
        if (p.rec().NUMB == 1) {
            otherSets(1, [](TSTA::Record& r) { r.CODE = "theirs1"; });
            otherSets(3, [](TSTA::Record& r) { r.CODE = "theirs3"; });
        }
        p.rec().KIND = "B";
        ASSERT_EQ(p->update(), 0);
    }
    EXPECT_EQ(order, "12345");
    EXPECT_EQ(storedOf(1).CODE, "theirs1");
    EXPECT_EQ(storedOf(3).CODE, "theirs3");
    EXPECT_EQ(storedOf(2).CODE, "c2");
    for (std::uint32_t n = 1; n <= 5; ++n) EXPECT_EQ(storedOf(n).KIND, "B") << n;

    // Changes made only if the record is unchanged since the walk read it: on
    // a record read ahead before the other user changed it (nothing written
    // since), and on the one the walk stands on.
    order.clear();
    std::vector<int> refused;
    p->clear();
    p->walkForUpdate(TSTA::NUMBK, 0);
    while (p->next() == 0) {
        const std::uint32_t numb = p.rec().NUMB;
        order += std::to_string(numb);
        if (numb == 1) otherSets(3, [](TSTA::Record& r) { r.GRPCODE = "G3"; });
        if (numb == 4) otherSets(4, [](TSTA::Record& r) { r.GRPCODE = "G4"; });
        if (numb < 3) continue;
        TSTA::Record asWalked = p.rec();
        EXPECT_EQ(asWalked.GRPCODE, "") << numb;
        p.rec().CODE = "mine" + std::to_string(numb);
        const int rc = p->tryUpdateIfUnchanged(&asWalked);
        if (rc == ErrorCode::ChangedByOther) refused.push_back(static_cast<int>(numb));
        else EXPECT_EQ(rc, 0) << numb;
    }
    EXPECT_EQ(order, "12345");
    EXPECT_EQ(refused, (std::vector<int>{3, 4}));
    EXPECT_EQ(storedOf(3).CODE, "theirs3");
    EXPECT_EQ(storedOf(3).GRPCODE, "G3");
    EXPECT_EQ(storedOf(4).CODE, "c4");
    EXPECT_EQ(storedOf(4).GRPCODE, "G4");
    EXPECT_EQ(storedOf(5).CODE, "mine5");
}

// The same walk in the order the records were added in, which no change
// moves: each record once in that order even as its key changes, another
// user's change of a record read ahead kept.
TEST_F(ConcurrentChangeTest, AWalkInTheOrderRecordsWereAddedTakesEachOnceWhateverItsChangeMoves)
{
    {
        auto p = ctx().access<TST01A>();
        for (const std::uint32_t n : {5u, 3u, 2u, 4u}) {
            p->clear();
            p.rec().NUMB = n;
            p.rec().CODE = "c" + std::to_string(n);
            ASSERT_EQ(p->insert(), 0);
        }
    }
    auto p = ctx().access<TST01A>();
    std::string order;
    p->clear();
    p->walkPhysicalOrderForUpdate();
    while (p->next() == 0) {
        order += std::to_string(p.rec().NUMB);
        if (p.rec().NUMB == 1) {
            auto o = other_->access<TST01A>();
            o->clear();
            o.rec().NUMB = 3;
            ASSERT_EQ(o->fetch(TSTA::NUMBK), 0);
            o.rec().CODE = "theirs3";
            ASSERT_EQ(o->update(), 0);
        }
        p.rec().NUMB += 10;
        p.rec().KIND = "B";
        ASSERT_EQ(p->update(), 0);
    }
    EXPECT_EQ(order, "15324");
    auto scratch = otherContext();
    auto s = scratch->access<TST01A>();
    for (const std::uint32_t n : {11u, 12u, 13u, 14u, 15u}) {
        s->clear();
        s.rec().NUMB = n;
        ASSERT_EQ(s->fetch(TSTA::NUMBK), 0) << n;
        EXPECT_EQ(s.rec().KIND, "B") << n;
        EXPECT_EQ(s.rec().CODE, n == 13 ? "theirs3" : n == 11 ? "one" : "c" + std::to_string(n - 10)) << n;
    }
}

TEST_F(ConcurrentChangeTest, ARecordDeletedMeanwhileIsNotRecreated)
{
    TSTA::Record asRead = readParent(ctx());
    readParent(*other_);
    ASSERT_EQ(other_->access<TST01A>()->remove(), 0);
    auto p = ctx().access<TST01A>();
    p.rec().KIND = "B";
    EXPECT_EQ(p->tryUpdateIfUnchanged(&asRead), ErrorCode::RecordNotAvailable);
    EXPECT_EQ(count(tableName(TST01A::decl())), 0);
    EXPECT_TRUE(port_.messages().empty());
}

// The reason stands in the message wherever the change is told: by the
// table manager, by a form that finds its record gone before it writes, or
// by a caller that gives the reason as its message.
TEST_F(ConcurrentChangeTest, ARecordDeletedMeanwhileIsToldWithItsReason)
{
    const std::string told =
        "Error: (The record has been deleted by another user) attempting to change a record in TST01A.";
    TSTA::Record asRead = readParent(ctx());
    readParent(*other_);
    ASSERT_EQ(other_->access<TST01A>()->remove(), 0);
    auto p = ctx().access<TST01A>();
    p.rec().KIND = "B";
    EXPECT_EQ(p->updateIfUnchanged(&asRead), ErrorCode::RecordNotAvailable);
    ASSERT_EQ(port_.messages().size(), 1u);
    EXPECT_EQ(port_.lastMessage().text, told);
    EXPECT_EQ(port_.lastMessage().caption, "Record Update Error");

    EXPECT_EQ(errors_.recordDeleted("TST01A"), ErrorCode::RecordNotAvailable);
    EXPECT_EQ(port_.lastMessage().text, told);
    MessageArgs args;
    args.file = "TST01A";
    args.message = RecordDeletedText;
    EXPECT_EQ(ErrorManager::text(Msg::PutError, args), told);

    // A read of a record gone meanwhile changes nothing and says so.
    EXPECT_EQ(errors_.recordGone("TST01A"), ErrorCode::RecordNotAvailable);
    EXPECT_EQ(port_.lastMessage().text, "Error: (The record has been deleted by another user) accessing TST01A.");
    EXPECT_EQ(port_.lastMessage().caption, "Data Access Error");
}

// Said inside an open action, the refusal waits until the action has ended
// (the transaction guard fails the test otherwise), and the action's other
// writes stay the caller's to commit or roll back.
TEST_F(ConcurrentChangeTest, TheRefusalInsideAnActionIsToldAfterItEnds)
{
    TSTA::Record asRead = readParent(ctx());
    otherChanges([](TSTA::Record& r) { r.GRPCODE = "G2"; });
    {
        WriteScope action(ctx());
        ASSERT_TRUE(action.started());
        auto p = ctx().access<TST01A>();
        p.rec().KIND = "B";
        EXPECT_EQ(p->updateIfUnchanged(&asRead), ErrorCode::ChangedByOther);
        EXPECT_TRUE(port_.messages().empty());
    }
    ASSERT_EQ(port_.messages().size(), 1u);
    EXPECT_EQ(port_.lastMessage().openTransactions, 0);
    EXPECT_EQ(stored().GRPCODE, "G2");
}

TEST_F(ConcurrentChangeTest, TheRelationsUpdateIsRefusedBeforeItCascades)
{
    auto child = ctx().access<TST02A>();
    child->clear();
    child.rec().NUMB = 1;
    child.rec().SEQ = 1;
    ASSERT_EQ(child->insert(), 0);

    TSTA::Record asRead = readParent(ctx());
    otherChanges([](TSTA::Record& r) { r.Notes = "changed"; });
    auto p = ctx().access<TST01A>();
    p.rec().NUMB = 2;
    EXPECT_EQ(ctx().relate<TST01A>().updateIfUnchanged(&asRead), ErrorCode::ChangedByOther);
    EXPECT_EQ(db().query("SELECT \"NUMB\" FROM " + tableName(TST02A::decl()))->front().front(), SqlValue(std::int64_t{1}));
    EXPECT_EQ(asRead.Notes, "changed");

    p.rec().NUMB = 2;
    ASSERT_EQ(ctx().relate<TST01A>().updateIfUnchanged(&asRead), 0);
    EXPECT_EQ(db().query("SELECT \"NUMB\" FROM " + tableName(TST02A::decl()))->front().front(), SqlValue(std::int64_t{2}));
    EXPECT_EQ(asRead.NUMB, 2u);
}

// Users who each read the record, change it and save it, trying again on
// a refusal: every change lands, none overwrites another.
TEST_F(ConcurrentChangeTest, NoChangeIsLostAmongSeveralWriters)
{
    constexpr int kChanges = 50;
    for (const int writers : {2, 4}) {
        SCOPED_TRACE(writers);
        otherChanges([](TSTA::Record& r) { r.GRID[0][0] = 0; });
        const auto open = [&](int) {
            std::string why;
            return openAnother(&why);
        };
        const int failed = atOnce(writers, open, [&](int w, DataContext& ctx, ScriptedUserPort& port) {
            auto p = ctx.access<TST01A>();
            for (int i = 0; i < kChanges; ++i) {
                p->clear();
                p.rec().NUMB = 1;
                int read;
                while ((read = p->fetch(TSTA::NUMBK)) == ErrorCode::IsLocked) {}
                if (read != 0) return false;
                TSTA::Record asRead = p.rec();
                for (;;) {
                    p.rec().GRID[0][0] = static_cast<std::uint16_t>(asRead.GRID[0][0] + 1);
                    p.rec().GRID[1][w % 2] = static_cast<std::uint16_t>(i);
                    const int rc = p->tryUpdateIfUnchanged(&asRead);
                    if (rc == 0) break;
                    if (rc == ErrorCode::ChangedByOther)
                        p->copyRecordFrom(&asRead);
                    else if (rc != ErrorCode::IsLocked)
                        return false;
                }
            }
            return port.messages().empty();
        });
        EXPECT_EQ(failed, 0);
        EXPECT_EQ(stored().GRID[0][0], writers * kChanges);
    }
}

// Users of one data set, and a user of another that shares its program
// tables, each numbering records of a program table at the same time: every
// number is drawn once and no insert is refused.
TEST_F(ConcurrentChangeTest, WritersOfOneDataSetAndOfAnotherDrawDistinctNumbers)
{
    using vlk::dict::GDATA00A;
    std::string error;
    ASSERT_TRUE(openSecondDataSet(&error)) << error;
    constexpr int kEach = 20;
    constexpr int kWriters = 3;
    const auto open = [&](int station) {
        std::string why;
        return station == kWriters - 1 ? openSecondDataSet(&why) : openAnother(&why);
    };
    const int failed = atOnce(kWriters, open, [&](int station, DataContext& ctx, ScriptedUserPort&) {
        auto sets = ctx.access<GDATA00A>();
        for (int i = 0; i < kEach; ++i) {
            sets->clear();
            sets.rec().DSNAME = "writer " + std::to_string(station);
            if (sets->tryInsert() != 0) return false;
        }
        return true;
    });
    EXPECT_EQ(failed, 0);
    auto sets = ctx().access<GDATA00A>();
    std::set<std::uint32_t> numbers;
    sets->setOrder(vlk::dict::GDSET::DSNUMBERK);
    while (sets->next() == 0) numbers.insert(sets.rec().DSNUMBER);
    ASSERT_EQ(numbers.size(), static_cast<std::size_t>(kEach * kWriters));
    EXPECT_EQ(*numbers.begin(), 1u);
    EXPECT_EQ(*numbers.rbegin(), static_cast<std::uint32_t>(kEach * kWriters));
}

}  // namespace
}  // namespace vlk::test
