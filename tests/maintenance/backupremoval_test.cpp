/*
 * Checks the removal of old backup archives in its two steps: listOldBackups picks the files, and
 * removeOldBackups asks, deletes and reports. The tests fill a temporary backup folder with files
 * whose write dates are set by hand, since the age of an archive is taken from the file and not
 * from the date in its name. The second step works from the list it is handed, so the tests also
 * give it lists that no longer fit the folder.
 */
#include "maintenance/backupremoval.h"

#include <gtest/gtest.h>
#include <time.h>

#include <chrono>

#include "runtime/scripteduserport.h"
#include "support/tempdir.h"

namespace vlk::maintenance {
namespace {

namespace fs = std::filesystem;

// Noon local time of a day, so the file's local date is that day.
void writtenOn(const fs::path& file, Date day)
{
    // struct tm counts years from 1900 and months from 0: 1 March 2024 becomes 124, 2 and 1. The
    // -1 for tm_isdst leaves it to mktime to find out whether summer time applies.
    std::tm local{};
    local.tm_year = day.year() - 1900;
    local.tm_mon = day.month() - 1;
    local.tm_mday = day.day();
    local.tm_hour = 12;
    local.tm_isdst = -1;
    const auto when = std::chrono::system_clock::from_time_t(::mktime(&local));
    fs::last_write_time(file, std::chrono::file_clock::from_sys(when));
}

class RemovalTest : public ::testing::Test {
protected:
    // Writes the file's own name as its content, so its size is known to be the length of the
    // name. The date is set last, because writing the file would set it to the present.
    fs::path add(const std::string& name, Date day, bool folder = false)
    {
        const fs::path path = dir_.path() / "bup" / name;
        fs::create_directories(path.parent_path());
        if (folder)
            fs::create_directories(path);
        else
            test::writeFile(path, name);
        writtenOn(path, day);
        return path;
    }
    fs::path folder() const { return dir_.path() / "bup"; }

    test::TempDir dir_{"removal"};
    ScriptedUserPort port_;
    Date before_ = Date::fromYmd(2024, 3, 1);
};

// Two of the eight entries qualify. The small-letter name dates from 29 February 2024, one day
// before the limit, and comes first; the other dates from 21 January, 40 days before, although its
// name says the 5th.
TEST_F(RemovalTest, ListsOnlyThisProgramsArchivesWrittenBeforeTheDayNewestFirst)
{
    add("SF-VLK-DATA001-2024-01-05-01.ZIP", before_.addDays(-40));
    add("sf-vlk-data001-2024-01-20-01.zip", before_.addDays(-1));
    add("SF-VLK-DATA001-2024-03-01-01.ZIP", before_);             // on the day: kept
    add("MV-VLK-DATA001-2024-01-05-01.ZIP.001", before_.addDays(-40));
    add("MV-VLK-DATA001-2024-01-05-01.ZIP", before_.addDays(-40));
    add("OTHER.ZIP", before_.addDays(-40));
    add("notes.txt", before_.addDays(-40));
    add("SF-VLK-FOLDER.ZIP", before_.addDays(-40), true);

    const auto list = listOldBackups(folder(), before_);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "sf-vlk-data001-2024-01-20-01.zip");
    EXPECT_EQ(list[0].date, before_.addDays(-1));
    EXPECT_EQ(list[0].time.hours(), 12);
    EXPECT_EQ(list[0].size, list[0].name.size());
    EXPECT_EQ(list[1].name, "SF-VLK-DATA001-2024-01-05-01.ZIP");

    // An empty date or a folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(listOldBackups(folder(), Date()).empty());
    EXPECT_TRUE(listOldBackups(dir_.path() / "none", before_).empty());
}

TEST_F(RemovalTest, DeletesExactlyTheListedArchivesAfterYes)
{
    add("SF-VLK-A-2024-01-05-01.ZIP", before_.addDays(-40));
    add("SF-VLK-B-2024-01-06-01.ZIP", before_.addDays(-30));
    add("SF-VLK-C-2024-01-07-01.ZIP", before_.addDays(-20));
    add("keep.txt", before_.addDays(-40));
    // Lies one level above the backup folder, where the name "../SF-VLK-OUT.ZIP" in the list would
    // lead.
    const fs::path outside = dir_.path() / "SF-VLK-OUT.ZIP";
    test::writeFile(outside, "x");
    auto list = listOldBackups(folder(), before_);
    ASSERT_EQ(list.size(), 3u);
    // Gone since the list was made; and names no listing ever gives.
    fs::remove(folder() / "SF-VLK-B-2024-01-06-01.ZIP");
    list.push_back({"../SF-VLK-OUT.ZIP", before_.addDays(-50), Time(), 1});
    list.push_back({"keep.txt", before_.addDays(-50), Time(), 1});
    add("SF-VLK-NEW.ZIP", before_.addDays(-50));   // written after the list: not listed

    port_.answer(Button::Yes);
    // Of five listed names, A and C are deleted, which makes 2. B is gone already and brings a
    // warning; the path with "../" and keep.txt are passed over without a message. Question,
    // warning and closing report make the three messages.
    EXPECT_EQ(removeOldBackups(port_, folder(), list, before_), 2);
    const auto messages = port_.messages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].text, "There is 5 Backup Files Created Before 01/03/2024.\r"
                                "Continue to Remove these Backup Files?");
    EXPECT_EQ(messages[0].caption, "Question");
    EXPECT_EQ(messages[1].caption, "Warning");
    // rfind with position 0 matches only at the start of the text, so whatever follows the file
    // name is left open.
    EXPECT_EQ(messages[1].text.rfind("Unable to Remove the File: " + (folder() / "SF-VLK-B-2024-01-06-01.ZIP").string() +
                                         "\r",
                                     0),
              0u);
    EXPECT_EQ(messages[2].text, "2 Backup Files was Removed from the Backup Folder:\r" + folder().string());
    EXPECT_EQ(messages[2].caption, "Information...");
    EXPECT_FALSE(fs::exists(folder() / "SF-VLK-A-2024-01-05-01.ZIP"));
    EXPECT_FALSE(fs::exists(folder() / "SF-VLK-C-2024-01-07-01.ZIP"));
    EXPECT_TRUE(fs::exists(folder() / "keep.txt"));
    EXPECT_TRUE(fs::exists(folder() / "SF-VLK-NEW.ZIP"));
    EXPECT_TRUE(fs::exists(outside));
}

TEST_F(RemovalTest, NothingListedOrNoDeletesNothing)
{
    // An empty list brings a warning and no question, so no answer is queued for this call.
    EXPECT_EQ(removeOldBackups(port_, folder(), {}, before_), 0);
    EXPECT_EQ(port_.lastMessage().text, "There is noy any Backup Files Created Before 01/03/2024");
    EXPECT_EQ(port_.lastMessage().caption, "Warning");

    const fs::path old = add("SF-VLK-A-2024-01-05-01.ZIP", before_.addDays(-40));
    // Forgets the warning above, so that the single message counted below is the question: after
    // No there is no closing report.
    port_.clear();
    port_.answer(Button::No);
    EXPECT_EQ(removeOldBackups(port_, folder(), listOldBackups(folder(), before_), before_), 0);
    EXPECT_EQ(port_.messages().size(), 1u);
    EXPECT_TRUE(fs::exists(old));
}

}  // namespace
}  // namespace vlk::maintenance
