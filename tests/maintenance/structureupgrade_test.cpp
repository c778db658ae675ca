/*
 * Runs the structure upgrade against a scratch program folder and data folder and checks its exit
 * code, the messages it puts to the user and the files it leaves behind. A test first records a
 * current data set in the program folder, because that record is how the upgrade finds its data
 * folder. It then queues answers on the scripted port, calls the upgrade through the fixture and
 * reads back port, streams and disk. Several tests compare the disk before and after, since
 * leaving data alone matters as much as the upgrade itself.
 */
#include "maintenance/structureupgrade.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "dictionary/datasetdb.h"
#include "runtime/database.h"
#include "session/startupsettings.h"
#include "runtime/inifile.h"
#include "runtime/scripteduserport.h"
#include "support/tempdir.h"

namespace vlk::maintenance {
namespace {

namespace fs = std::filesystem;

class StructureUpgradeTest : public ::testing::Test {
protected:
    // Only the program folder is made here; the data folder stays absent so that a test can choose
    // between a missing, blocked or existing one.
    void SetUp() override { fs::create_directories(prog()); }
    fs::path prog() const { return dir_.path() / "prog"; }
    fs::path data() const { return dir_.path() / "farm" / "DATA002"; }
    // Both streams are emptied first, so text checked afterwards comes from the latest run. The
    // port keeps its messages, so a test that runs twice clears it itself.
    int run(std::string_view tail = "/N")
    {
        out_.str({});
        err_.str({});
        return runStructureUpgrade(port_, prog(), tail, out_, err_);
    }
    std::vector<std::string> shown() const
    {
        std::vector<std::string> texts;
        for (const auto& m : port_.messages()) texts.push_back(m.caption + ": " + m.text);
        return texts;
    }

    test::TempDir dir_{"vlk00"};
    ScriptedUserPort port_;
    std::ostringstream out_, err_;
};

TEST_F(StructureUpgradeTest, AMissingDataFolderIsAskedForAndCreatedOnlyOnTheUsersWord)
{
    // The name is recorded with two trailing blanks; the INI file written later must hold it
    // without them.
    ASSERT_TRUE(session::recordCurrentDataSet(prog(), "North  ", data(), 2));
    const std::string asked =
        "Warning!: The Last Used Folder: \r" + data().string() + "\rDo not Exist... Do you wish to create the Folder?";

    port_.answer(Button::No);
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(shown(), (std::vector<std::string>{asked, "Velkora: You must Create and Select a Data Folder"}));
    EXPECT_FALSE(fs::exists(data()));

    // Created, the folder has no data set yet: nothing is upgraded, and
    // nothing is made up in its place.
    port_.clear();
    port_.answer(Button::Yes);
    EXPECT_EQ(run(), 1);
    // Exactly one message: after Yes there is no second one, and the lack of a data set goes to
    // the error stream instead.
    EXPECT_EQ(shown(), std::vector<std::string>{asked});
    EXPECT_TRUE(fs::is_directory(data()));
    EXPECT_EQ(readIniEntry(data() / "VLK-DATA.INI", "PROGRAM", "ProgPath"), prog().string());
    EXPECT_EQ(readIniEntry(data() / "VLK-DATA.INI", "PROGRAM", "Flock"), "North");
    EXPECT_NE(err_.str().find("no data set"), std::string::npos) << err_.str();
    EXPECT_FALSE(fs::exists(data() / "velkora-data.db"));
}

TEST_F(StructureUpgradeTest, AFolderThatCannotBeCreatedEndsTheProgram)
{
    // A plain file named "farm" makes creating "farm/DATA002" fail whatever rights the test runs
    // with.
    test::writeFile(dir_.path() / "farm", "a file where the folder's parent should be");
    ASSERT_TRUE(session::recordCurrentDataSet(prog(), "North", data(), 2));
    port_.answer(Button::Yes);
    EXPECT_EQ(run(), 1);
    const auto messages = port_.messages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[1].caption, "Error Creating Folder");
    // Only the part before the first carriage return is compared; the rest of the text is left
    // open.
    EXPECT_EQ(messages[1].text.substr(0, messages[1].text.find('\r')), "Unable to Create Folder: " + data().string());
    EXPECT_EQ(messages[2].text, "An Accessible Data Folder is not Available!");
}

TEST_F(StructureUpgradeTest, AnExistingDataSetIsUpgradedWithoutAQuestion)
{
    fs::create_directories(data());
    ASSERT_TRUE(session::recordCurrentDataSet(prog(), "North", data(), 2));
    // The returned handle is a temporary, gone before the upgrade runs on the same file.
    ASSERT_TRUE(dict::openDataSet({data() / "velkora-data.db", prog() / "velkora-program.db", {}, false},
                                  OpenMode::CreateData));
    EXPECT_EQ(run(), 0) << err_.str();
    EXPECT_NE(out_.str().find("nothing to do"), std::string::npos) << out_.str();
    EXPECT_TRUE(port_.messages().empty());
}

TEST_F(StructureUpgradeTest, ADamagedDataSetIsToldAndNothingIsWrittenOverIt)
{
    fs::create_directories(data());
    ASSERT_TRUE(session::recordCurrentDataSet(prog(), "North", data(), 2));
    const fs::path file = data() / "velkora-data.db";
    {
        // The inner scope lets go of the database before its file is changed byte by byte.
        auto db = dict::openDataSet({file, prog() / "velkora-program.db", {}, false}, OpenMode::CreateData);
        ASSERT_TRUE(db);
        // An older shape, which the upgrade would make good; packed, so
        // that the last page is one of a table's.
        ASSERT_EQ(db->exec("DROP TABLE main.HDATA04D; VACUUM main"), 0) << db->errorText();
    }
    {
        // A few bytes over the header of the file's last page, one of its tables.
        std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
        // With pages of 4096 bytes this is where the last page starts: in a file of 40960 bytes,
        // offset 36864. Opening for both input and output keeps the rest of the file, where output
        // alone would empty it.
        out.seekp(static_cast<std::streamoff>(fs::file_size(file) - 4096));
        out.write("\xff\xff\xff\xff\xff\xff\xff\xff", 8);
    }
    // Taken after the damage, so the comparison at the end shows what the upgrade did and not what
    // the test did.
    const std::string before = test::readFile(file);
    EXPECT_EQ(run(), 1);
    EXPECT_NE(err_.str().find("vlk00: " + file.string() + " is damaged: "), std::string::npos) << err_.str();
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(test::readFile(file), before);
}

TEST_F(StructureUpgradeTest, ADataSetKeptOnAServerIsUpgradedThereNeverInTheFolder)
{
    fs::create_directories(data());
    ASSERT_TRUE(session::recordCurrentDataSet(prog(), "North", data(), 2));
    {
        auto db = dict::openDataSet({data() / "velkora-data.db", prog() / "velkora-program.db", {}, false},
                                    OpenMode::CreateData);
        ASSERT_TRUE(db);
        // The dropped table marks the local file: an upgrade run on it by mistake would bring the
        // table back.
        ASSERT_EQ(db->exec("DROP TABLE main.HDATA04D"), 0) << db->errorText();
    }
    // A server nobody runs: its socket folder is empty.
    fs::create_directories(dir_.path() / "no-server");
    test::writeFile(data() / "VLK-DATA.INI", "[Store]\nStore=Server\nHost=" + (dir_.path() / "no-server").string()
                                                 + "\nDatabase=velkora\nSchema=north\n");
    EXPECT_EQ(run(), 1);
    EXPECT_NE(err_.str().find("vlk00: Unable to reach the server " + (dir_.path() / "no-server").string()),
              std::string::npos)
        << err_.str();
    // An unreachable server is told on the error stream alone, while the bad section further down
    // is told as a message.
    EXPECT_TRUE(port_.messages().empty());
    // The file left in the folder is not the data set: nothing was made there.
    auto db = Database::open({data() / "velkora-data.db", {}, {}, false}, OpenMode::Existing);
    ASSERT_TRUE(db);
    // No columns means the table is still missing, so the local file was left as it was.
    EXPECT_TRUE(db->tableColumns("main", "HDATA04D").empty());

    // A [Store] section that is not as it should be is told.
    port_.clear();
    test::writeFile(data() / "VLK-DATA.INI", "[Store]\nStore=Cloud\n");
    EXPECT_EQ(run(), 1);
    // Asserted, not just expected, because the next line reads the first message.
    ASSERT_EQ(port_.messages().size(), 1u);
    EXPECT_NE(port_.messages()[0].text.find("names the store \"Cloud\""), std::string::npos);
}

}  // namespace
}  // namespace vlk::maintenance
