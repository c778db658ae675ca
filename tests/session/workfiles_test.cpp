/*
 * Exercises how a run gets its work files and gives them up: it takes a number through a record in
 * a log table, names its work database after that number, and loses both record and files when it
 * ends. Each test has a temporary folder with a newly created data set, so the log starts empty.
 * startRun comes first, and the number it returns is what endRun and removeLeftoversOfCrashedRuns
 * are given. Crashed runs are imitated by log records and files planted by hand. The last test
 * makes the same calls from several stations sharing one data set.
 */
#include "session/workfiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "dictionary/datasetdb.h"
#include "dictionary/generated/GDATA00B.h"
#include "dictionary/generated/HDATA01A.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/scripteduserport.h"
#include "runtime/writescope.h"
#include "support/secondstation.h"
#include "support/tempdir.h"

namespace vlk::session {
namespace {

namespace fs = std::filesystem;

// The members depend on their order: paths_ is built from dir_, errors_ from port_, and ctx_ from
// *db_ and errors_.
class StartupWorkFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The new temporary folder has no data folder yet, and data.db is to be created inside it.
        fs::create_directories(paths_.data.parent_path());
        std::string error;
        db_ = dict::openDataSet(paths_, OpenMode::CreateData, &error);
        // A fatal failure here ends SetUp before db_ is dereferenced, and the test body is then
        // not run.
        ASSERT_TRUE(db_) << error;
        ctx_ = std::make_unique<DataContext>(*db_, errors_);
    }
    void TearDown() override
    {
        // The context was built on *db_, so it goes before the database does.
        ctx_.reset();
        db_.reset();
    }

    // Plants the record of a run under a chosen number. With 5 logged, logRun(9) first inserts 6
    // and then renumbers it to 9. A failed ASSERT leaves only this helper, not the calling test.
    void logRun(std::uint32_t run)
    {
        auto log = ctx_->access<dict::GDATA00B>();
        log->clear();
        // Inserting always numbers highest + 1; a crashed run's number is set after.
        ASSERT_EQ(log->tryInsert(), 0);
        log.rec().WFNUMB = run;
        ASSERT_EQ(log->tryUpdate(), 0);
    }
    // Looks the number up by its key. Every result other than 0 counts as not logged, and the
    // lookup overwrites the context's log record.
    bool logged(std::uint32_t run)
    {
        auto log = ctx_->access<dict::GDATA00B>();
        log->clear();
        log.rec().WFNUMB = run;
        return log->fetch(dict::GDWRK::WFNUMBK) == 0;
    }
    const fs::path& folder() const { return dir_.path(); }

    test::TempDir dir_{"workfiles"};
    const DatabasePaths paths_{dir_.path() / "data" / "data.db", dir_.path() / "program.db", {}, false};
    ScriptedUserPort port_;
    ErrorManager errors_{port_};
    std::unique_ptr<Database> db_;
    std::unique_ptr<DataContext> ctx_;
};

TEST_F(StartupWorkFiles, WorkDatabaseIsNamedAfterTheRun)
{
    // The number is padded with zeros to six digits, so 999'999 is the last one that fits the
    // name.
    EXPECT_EQ(workDatabaseName(1), "W000001.db");
    EXPECT_EQ(workDatabaseName(123), "W000123.db");
    EXPECT_EQ(workDatabaseName(999'999), "W999999.db");
    EXPECT_EQ(workDatabasePath("/p/", 123), fs::path("/p/W000123.db"));
}

TEST_F(StartupWorkFiles, RunTakesHighestLoggedNumberPlusOne)
{
    struct Case {
        std::vector<std::uint32_t> logged;
        std::uint32_t expected;
    };
    // The next number follows the highest, not the first gap: {5, 9} gives 10 although 6 is free,
    // and an empty log gives 1.
    const Case cases[] = {
        {{}, 1},
        {{5, 9}, 10},   // runs that crashed keep their numbers
        {{1, 2, 3}, 4},
        {{999'998}, 999'999},
    };
    for (const Case& c : cases) {
        // The cases share one log. Without emptying it, {1, 2, 3} would still find 10 from the
        // case before and get 11.
        ASSERT_EQ(ctx_->access<dict::GDATA00B>()->removeAll(), 0);
        for (std::uint32_t run : c.logged) logRun(run);
        const RunStart start = startRun(*ctx_, folder(), "anna", Date::fromYmd(2026, 3, 4), Time{});
        ASSERT_TRUE(start.ok()) << start.error;
        EXPECT_EQ(start.run, c.expected);
        EXPECT_EQ(start.workDatabase, folder() / workDatabaseName(c.expected));

        auto log = ctx_->access<dict::GDATA00B>();
        log->clear();
        log.rec().WFNUMB = c.expected;
        ASSERT_EQ(log->fetch(dict::GDWRK::WFNUMBK), 0);
        EXPECT_EQ(log.rec().WFUSER, "anna");
        EXPECT_EQ(log.rec().WF1NAME, workDatabaseName(c.expected));
        EXPECT_EQ(log.rec().LOGDATE, Date::fromYmd(2026, 3, 4));
    }
}

TEST_F(StartupWorkFiles, FullLogEndsStartUpWithItsMessage)
{
    logRun(999'999);
    const RunStart start = startRun(*ctx_, folder(), "anna");
    EXPECT_FALSE(start.ok());
    EXPECT_EQ(start.error, "Work File Log Number Exceed 999,999");
    EXPECT_EQ(start.message, "Clear the User Log file GDATA00B.TPS... Before the Program can continue !!!");
    EXPECT_FALSE(logged(1'000'000));
    // The one record is the planted one, so the refused start left none behind under some other
    // number either.
    EXPECT_EQ(ctx_->access<dict::GDATA00B>()->recordCount(), 1);
}

TEST_F(StartupWorkFiles, LeftoverWorkDatabaseOfTheSameNumberIsRemoved)
{
    // With an empty log the next run is number 1, so the first two files stand in its way while
    // W000002.db belongs to another number.
    test::writeFile(folder() / "W000001.db", "old run");
    test::writeFile(folder() / "W000001.db-journal", "old journal");
    test::writeFile(folder() / "W000002.db", "another run");
    const RunStart start = startRun(*ctx_, folder(), "anna");
    ASSERT_EQ(start.run, 1u);
    EXPECT_FALSE(fs::exists(folder() / "W000001.db"));
    EXPECT_FALSE(fs::exists(folder() / "W000001.db-journal"));
    EXPECT_TRUE(fs::exists(folder() / "W000002.db"));
}

TEST_F(StartupWorkFiles, ShutdownRemovesOnlyThisRunsRecordAndFiles)
{
    logRun(4);
    const RunStart start = startRun(*ctx_, folder(), "anna");
    ASSERT_EQ(start.run, 5u);
    test::writeFile(start.workDatabase, "work");
    test::writeFile(folder() / "W000004.db", "other run");

    std::string error;
    EXPECT_TRUE(endRun(*ctx_, folder(), start.run, &error)) << error;
    EXPECT_FALSE(logged(5));
    EXPECT_TRUE(logged(4));
    EXPECT_FALSE(fs::exists(start.workDatabase));
    EXPECT_TRUE(fs::exists(folder() / "W000004.db"));

    // The number comes back once the highest run has ended.
    EXPECT_EQ(startRun(*ctx_, folder(), "bert").run, 5u);
}

TEST_F(StartupWorkFiles, ShutdownWithoutRecordOrFilesSucceeds)
{
    // Neither run has a record or a file here, and having nothing to remove counts as success.
    EXPECT_TRUE(endRun(*ctx_, folder(), 7));
    EXPECT_TRUE(endRun(*ctx_, folder(), 0));
}

TEST_F(StartupWorkFiles, EndedRunsLoseTheirWorkDatabasesRunningOnesKeepThem)
{
    logRun(3);
    logRun(5);
    const std::vector<std::string> running = {"W000005.db", "W000005.db-journal"};
    // Neither 7 nor 9 is logged. Number 9 has a journal without its database, which must go as
    // well.
    const std::vector<std::string> ended = {"W000007.db", "W000007.db-journal", "W000009.db-journal"};
    // Near misses of the name: five digits, seven digits, letters for digits, another extension
    // and a plain name. No log record protects them; their names alone must.
    const std::vector<std::string> others = {"W00007.db", "W0000071.db", "WABCDEF.db", "W000007.TPS", "notes.db"};
    for (const auto* group : {&running, &ended, &others})
        for (const std::string& name : *group) test::writeFile(folder() / name, "x");

    removeEndedRunsWorkFiles(*ctx_, folder());
    for (const std::string& name : running) EXPECT_TRUE(fs::exists(folder() / name)) << name;
    for (const std::string& name : others) EXPECT_TRUE(fs::exists(folder() / name)) << name;
    for (const std::string& name : ended) EXPECT_FALSE(fs::exists(folder() / name)) << name;
    EXPECT_TRUE(fs::exists(folder() / "program.db"));
}

// Runs that crashed leave their log records, work databases and, in the
// data folder, super-journals; a start-up alone removes them all but its own.
TEST_F(StartupWorkFiles, CrashedRunsLeaveNothingBehindAStartUpAlone)
{
    logRun(4);
    logRun(6);
    const RunStart start = startRun(*ctx_, folder(), "anna");
    ASSERT_EQ(start.run, 7u);
    const fs::path data = folder() / "data";
    const std::vector<fs::path> leftovers = {folder() / "W000004.db", folder() / "W000004.db-journal",
                                             folder() / "W000006.db", folder() / "W000011.db",
                                             data / "data.db-mj1A2B3C94F", data / "data.db-mj0009F12"};
    // Three names in the data folder each miss a part of a super-journal's name: notes-mj has
    // nothing after -mj, a-mjx1 has an x there, which is no hex digit, and -mj12 has nothing in
    // front.
    const std::vector<fs::path> kept = {start.workDatabase, data / "data.db", data / "notes-mj", data / "a-mjx1",
                                        data / "-mj12", folder() / "program.db"};
    // Files that exist are left alone, since writing over data.db would destroy the database the
    // test has open.
    for (const auto* group : {&leftovers, &kept})
        for (const fs::path& file : *group)
            if (!fs::exists(file)) test::writeFile(file, "x");

    // Its own number is passed along because run 7 is logged just as 4 and 6 are, and only the
    // number tells them apart.
    removeLeftoversOfCrashedRuns(*ctx_, folder(), data, start.run);
    EXPECT_FALSE(logged(4));
    EXPECT_FALSE(logged(6));
    EXPECT_TRUE(logged(7));
    for (const fs::path& file : leftovers) EXPECT_FALSE(fs::exists(file)) << file;
    for (const fs::path& file : kept) EXPECT_TRUE(fs::exists(file)) << file;
}

// Four workstations have started their runs; while another holds a posting
// open for ten seconds, each writes a flock record of the data set outside
// any scope and ends its run, which removes its log record outside any scope
// too. Each single write waits its turn behind the posting however long it
// takes: none is refused and none is lost.
TEST_F(StartupWorkFiles, SingleWritesWaitBehindALongPostingInsteadOfBeingRefused)
{
    constexpr int kStations = 4;
    const auto flock = [](DataContext& ctx, std::uint16_t number) {
        auto f = ctx.access<dict::HDATA01A>();
        f->clear();
        f.rec().HRDNUMB = number;
        return f;
    };
    // Held by pointer so that each Meeting keeps its address as the vector grows; the station
    // bodies refer to them.
    std::vector<std::unique_ptr<test::Meeting>> meetings;
    std::vector<std::unique_ptr<test::SecondStation<>>> stations;
    for (int s = 0; s < kStations; ++s) {
        const auto number = static_cast<std::uint16_t>(10 + s);
        test::Meeting& meeting = *meetings.emplace_back(std::make_unique<test::Meeting>());
        ASSERT_TRUE(meeting.made());
        // The number is captured by value because it ends with each turn of the loop. The codes 10
        // to 13 tell which step failed when wait() returns them.
        stations.push_back(std::make_unique<test::SecondStation<>>(paths_, [&, number](DataContext& ctx, UserPort&) {
            const RunStart start = startRun(ctx, folder(), "user");
            // Ready, then on once the posting holds the data set.
            if (!start.ok() || !meeting.meetThere() || !meeting.meetThere()) return 10;
            auto f = flock(ctx, number);
            f.rec().HERDNAME = "Added";
            if (f->tryInsert() != 0) return 11;
            f.rec().HERDNAME = "Changed";
            if (f->tryUpdate() != 0) return 12;
            return endRun(ctx, folder(), start.run) ? 0 : 13;
        }, "station" + std::to_string(s) + ".db"));
        ASSERT_TRUE(stations.back()->started());
        ASSERT_TRUE(meeting.meetHere());
    }
    EXPECT_EQ(ctx_->access<dict::GDATA00B>()->recordCount(), kStations);

    test::Meeting posting;
    ASSERT_TRUE(posting.made());
    // The holder meets only after its insert, with the scope still open, so the data set is
    // already held when the test goes on.
    test::SecondStation<> holder(paths_, [&](DataContext& ctx, UserPort&) {
        WriteScope scope(ctx);
        auto f = flock(ctx, 1);
        f.rec().HERDNAME = "Posted";
        if (!scope.started() || f->tryInsert() != 0 || !posting.meetThere()) return 1;
        std::this_thread::sleep_for(std::chrono::seconds(10));
        return scope.commit() == 0 ? 0 : 3;
    }, "holder.db");
    ASSERT_TRUE(holder.started());
    // The posting is awaited before the stations are let go; the other way round they could write
    // before it began and wait for nothing.
    ASSERT_TRUE(posting.meetHere());
    for (auto& meeting : meetings) ASSERT_TRUE(meeting->meetHere());

    for (auto& station : stations) EXPECT_EQ(station->wait(), 0) << "a single write was refused";
    EXPECT_EQ(holder.wait(), 0);
    EXPECT_EQ(ctx_->access<dict::GDATA00B>()->recordCount(), 0) << "a run's log record stayed behind";
    for (int s = 0; s < kStations; ++s) {
        auto f = flock(*ctx_, static_cast<std::uint16_t>(10 + s));
        ASSERT_EQ(f->fetch(dict::HDHBS::FLKNUMBK), 0);
        EXPECT_EQ(clip(f.rec().HERDNAME), "Changed");
    }
    // The four stations' flocks 10 to 13 and the holder's flock 1 make five.
    EXPECT_EQ(ctx_->access<dict::HDATA01A>()->recordCount(), kStations + 1);
}

}  // namespace
}  // namespace vlk::session
