// The version upgrade program without its windows: its start in the program
// folder, the tail's place for the user tables, the leftover files, its run
// of the seventeen steps, its exit status and its close-down, which leaves
// other runs' work-file log records alone.
#include "maintenance/versionupgrade.h"

#include <gtest/gtest.h>

#include <fstream>

#include "dictionary/datasetdb.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/GDATA00B.h"
#include "dictionary/generated/GDERRLOG.h"
#include "dictionary/generated/GUSER01A.h"
#include "session/programrun.h"
#include "session/startupsettings.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/filesoundness.h"
#include "runtime/fixedstring.h"
#include "runtime/scripteduserport.h"
#include "runtime/tablemanager.h"
#include "support/tempdir.h"

namespace vlk::maintenance {
namespace {

namespace fs = std::filesystem;
using namespace vlk::dict;

class VersionUpgradeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(data());
        ASSERT_TRUE(session::recordCurrentDataSet(prog(), "North", data(), 1));
        ASSERT_TRUE(dict::openDataSet(paths(false), OpenMode::CreateData));
        ASSERT_TRUE(dict::openDataSet(paths(true), OpenMode::Existing));   // the user tables of both places
    }
    fs::path prog() const { return dir_.path() / "prog"; }
    fs::path data() const { return prog() / "DATA001"; }
    DatabasePaths paths(bool userTablesInData) const
    {
        return {data() / session::DataSetDatabaseName, prog() / session::ProgramDatabaseName, {}, userTablesInData};
    }
    // Works on the data set as another program would, meanwhile.
    void with(bool userTablesInData, const std::function<void(DataContext&)>& work)
    {
        auto db = Database::open(paths(userTablesInData), OpenMode::Existing);
        ASSERT_TRUE(db);
        ErrorManager errors(port_);
        DataContext ctx(*db, errors);
        work(ctx);
    }
    std::int64_t userCodes(bool inData)
    {
        std::int64_t n = -1;
        with(inData, [&](DataContext& ctx) { n = ctx.access<GUSER01A>()->recordCount(); });
        return n;
    }
    int run(std::string_view tail)
    {
        VersionUpgrade program(prog(), port_);
        SilentProgress progress;
        return runVersionUpgrade(program, tail, progress);
    }

    test::TempDir dir_{"krn"};
    ScriptedUserPort port_;
};

// A few bytes over the header of the file's last page, one of its tables.
void damage(const fs::path& file)
{
    std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
    out.seekp(static_cast<std::streamoff>(fs::file_size(file) - 4096));
    out.write("\xff\xff\xff\xff\xff\xff\xff\xff", 8);
}

TEST_F(VersionUpgradeTest, TheTailPlacesTheUserTablesAndACleanRunEndsWithStatusZero)
{
    for (const char* leftover : {"HDATA08A", "HDATA08B", "HDATA08A.TPS"}) test::writeFile(data() / leftover, "old");
    EXPECT_EQ(run("  /b"), 0);
    EXPECT_GT(userCodes(true), 0);
    EXPECT_EQ(userCodes(false), 0);
    EXPECT_FALSE(fs::exists(data() / "HDATA08A"));
    EXPECT_FALSE(fs::exists(data() / "HDATA08B"));
    EXPECT_TRUE(fs::exists(data() / "HDATA08A.TPS"));   // only the names exactly

    for (const char* tail : {"/N", "/S", "", "x/B"}) {
        EXPECT_EQ(run(tail), 0) << tail;
        EXPECT_GT(userCodes(false), 0) << tail;
    }
    EXPECT_TRUE(port_.messages().empty());
    // Left sound, as noted for the program that opens the data set next.
    EXPECT_TRUE(databaseFileAsMarkedSound(paths(false).data));
    EXPECT_TRUE(databaseFileAsMarkedSound(paths(false).program));
}

TEST_F(VersionUpgradeTest, ClosingDownRemovesOnlyItsOwnRunAndAFailedStepEndsNonZero)
{
    // Another program's run is live while the upgrade runs.
    std::uint32_t other = 0;
    with(false, [&](DataContext& ctx) {
        auto log = ctx.access<GDATA00B>();
        log->clear();
        log.rec().WFUSER = "BOSS";
        ASSERT_EQ(log->insert(), 0);   // numbered by the log
        other = log.rec().WFNUMB;
    });
    VersionUpgrade program(prog(), port_);
    ASSERT_TRUE(program.start("/N"));
    EXPECT_EQ(program.runNumber(), other + 1);
    EXPECT_EQ(program.caption(), "VLK Utility - [North - " + data().string() + "]");
    program.finish();
    std::vector<std::uint32_t> runs;
    with(false, [&](DataContext& ctx) {
        auto log = ctx.access<GDATA00B>();
        log->setPhysicalOrder();
        while (log->next() == 0) runs.push_back(log.rec().WFNUMB);
    });
    EXPECT_EQ(runs, std::vector<std::uint32_t>{other});

    // An animal whose gender has no system code stops the run in step 13.
    with(false, [](DataContext& ctx) {
        auto a = ctx.access<ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = 1;
        a.rec().IDENNUMB = "EWE1";
        a.rec().GENDER = 9999;
        ASSERT_EQ(a->insert(), 0);
    });
    fs::remove(paths(false).data.string() + "-sound");
    EXPECT_EQ(run("/N"), 1);
    EXPECT_FALSE(databaseFileAsMarkedSound(paths(false).data)) << "a run that stopped leaves no note";
    ASSERT_GE(port_.messages().size(), 1u);
    EXPECT_EQ(port_.messages().front().caption, "Fatal Data Access Error...");
    with(false, [](DataContext& ctx) {
        auto log = ctx.access<GDERRLOG>();
        log->setPhysicalOrder();
        ASSERT_EQ(log->next(), 0);
        EXPECT_EQ(clip(log.rec().SYSUSER), "KRN.EXE");
        EXPECT_EQ(clip(log.rec().MODULE), "Main");
        EXPECT_EQ(log.rec().POSITION, 99);
    });
}

TEST_F(VersionUpgradeTest, ADamagedDataSetIsToldAndNothingIsWrittenOverIt)
{
    const DatabasePaths files = paths(false);
    damage(files.data);
    const std::string data = test::readFile(files.data), program = test::readFile(files.program);
    EXPECT_EQ(run("/N"), 1);
    ASSERT_EQ(port_.messages().size(), 1u);
    EXPECT_EQ(port_.lastMessage().icon, Icon::Exclamation);
    EXPECT_EQ(port_.lastMessage().text.rfind("The data set cannot be opened.\r" + files.data.string() + " is damaged: ", 0),
              0u)
        << port_.lastMessage().text;
    EXPECT_EQ(test::readFile(files.data), data);
    EXPECT_EQ(test::readFile(files.program), program) << "not even this run's work-file record";
}

TEST_F(VersionUpgradeTest, AMissingDataSetStopsBeforeAnyStep)
{
    ASSERT_TRUE(session::recordCurrentDataSet(prog(), "South", prog() / "DATA002", 2));
    port_.answer(Button::No);
    EXPECT_EQ(run("/N"), 1);
    EXPECT_EQ(port_.lastMessage().text, "You must Create and Select a Data Folder");
}

}  // namespace
}  // namespace vlk::maintenance
