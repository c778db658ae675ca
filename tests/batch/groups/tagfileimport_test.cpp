// The reader's tag file read into the tag batch's rows from real files: the
// lines taken, skipped and logged with their reasons, every character of a
// tag checked, and a long file committed in blocks.
#include "batch/groups/tagfileimport.h"

#include "batch/batchrowsfixture.h"
#include "dictionary/generated/WRKTAB01.h"
#include "runtime/workerprogress.h"
#include "support/tempdir.h"

namespace vlk::test {
namespace {

using namespace vlk::batch;

class TagFileImportTest : public BatchRowsTest {
protected:
    void SetUp() override
    {
        BatchRowsTest::SetUp();
        addAnimal(1, "EWE-1", "001");
        addAnimal(2, "EWE-2", "001");
        addAnimal(3, "EWE-3", "001");
        changeAnimal(1, [](auto& a) { a.ELTNUMB = "111"; });
        changeAnimal(3, [this](auto& a) { a.INHRDSTATUS = codeNumber("CANC", "003"); });
    }
    // The log's lines in the order its print reads them.
    std::vector<std::pair<std::string, std::string>> logged()
    {
        std::vector<std::pair<std::string, std::string>> out;
        auto l = ctx().access<dict::WRKTAB01>();
        l->clear();
        l->setOrder(dict::WRK1::STRSORTK);
        while (l->next() == 0) out.emplace_back(std::string(clip(l.rec().IDENNUMB)), std::string(clip(l.rec().ERRORMSG)));
        return out;
    }
    TagImport import(const std::string& lines)
    {
        const auto file = dir_.path() / "tags.csv";
        writeFile(file, lines);
        return ImportAgridentAPR600CSVFile(ctx(), file);
    }
};

TEST_F(TagFileImportTest, ATagIsAllFiguresOnceItsBlanksAreGone)
{
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"98200 0123", "982000123"},
        {"982000123456789", "982000123456789"},
        // A letter past the fifteenth character refuses the tag too.
        {"9820001234567890A", std::nullopt},
        {"98A", std::nullopt},
        {"   ", std::nullopt},
        {"1234567890123456789012345", std::nullopt},  // more than a tag number holds
    };
    for (const auto& [tag, stored] : cases) EXPECT_EQ(importedTag(tag), stored) << tag;
}

TEST_F(TagFileImportTest, EachLineIsTakenSkippedOrLoggedWithItsReason)
{
    const TagImport done = import(
        "Task,Date,Time,EID,VID,a,b,c\n"
        "1,,,98200 0123,EWE-1,,,\n"
        "2,,,,EWE-2,,,\n"                       // no tag: skipped, not logged
        "3,,,982000999,EWE-3,,,\n"              // out of the flock
        "4,,,9820001234567890A,EWE-2,,,\n"
        "5,,,982000555,NOBODY,,,\n");
    EXPECT_EQ(done.received, 6u);
    EXPECT_EQ(done.recorded, 1u);
    EXPECT_EQ(done.rejected, 4u);
    const auto log = logged();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].first, "EWE-2");
    EXPECT_EQ(log[0].second, "The RFID Tag Number for this Animal is not Numeric (9820001234567890A)");
    EXPECT_EQ(log[1].first, "EWE-3");
    EXPECT_TRUE(log[1].second.starts_with("This Animal is not an Active Animal in the Flock ("));
    EXPECT_EQ(log[2].second, "There is not a Master Animal Record for this Identity Number");  // NOBODY
    EXPECT_EQ(log[3].first, "VID");  // the titles' line
    const dict::WRK2::Record r = row(1);
    EXPECT_EQ(r.SELECTED, 1);
    EXPECT_EQ(clip(r.ELTNUMB), "982000123");
    EXPECT_EQ(clip(r.ELTNUMB_ORIG), "111");
    EXPECT_EQ(animal(1).ELTNUMB, std::string("111"));  // nothing of the animal is written
}

// A tag of figures only, more of them than a tag number holds, is logged as
// too long: "not Numeric" would send the user looking for a letter.
TEST_F(TagFileImportTest, ATagOfTooManyFiguresIsLoggedAsTooLong)
{
    const TagImport done = import("1,,,98200 01234567890123456789,EWE-1,,,\n"
                                  "2,,,1234567890123456789012345A,EWE-2,,,\n");
    EXPECT_EQ(done.recorded, 0u);
    const auto log = logged();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].second,
              "The RFID Tag Number for this Animal is longer than 24 Figures (98200 01234567890123456789)");
    EXPECT_EQ(log[1].second, "The RFID Tag Number for this Animal is not Numeric (1234567890123456789012345A)");
}

TEST_F(TagFileImportTest, ALongFileIsCommittedInBlocksAndRecordedWhole)
{
    std::string lines;
    for (int n = 0; n < 250; ++n) lines += "1,,,98200" + std::to_string(1000 + n) + ",EWE-" + std::to_string(1 + n % 2) + "\n";
    const TagImport done = import(lines);
    EXPECT_EQ(done.received, 250u);
    EXPECT_EQ(done.recorded, 250u);
    EXPECT_EQ(done.rejected, 0u);
    EXPECT_TRUE(logged().empty());
    EXPECT_EQ(ctx().access<dict::WRKTAB02>()->recordCount(), 250);
}

// Cancelled part way, past blocks already committed, the import lists no
// row and logs no line; the bar comes round every hundred lines.
TEST_F(TagFileImportTest, ACancelledImportLeavesNoRowAndNoLogLine)
{
    std::string lines;
    for (int n = 0; n < 250; ++n) lines += "1,,,98200" + std::to_string(1000 + n) + ",EWE-" + std::to_string(1 + n % 3) + "\n";
    const auto file = dir_.path() / "tags.csv";
    writeFile(file, lines);
    WorkerProgress progress;
    progress.cancelAfter(230);
    EXPECT_THROW(ImportAgridentAPR600CSVFile(ctx(), file, &progress), WorkCancelled);
    EXPECT_EQ(progress.cycle(), 100);
    EXPECT_EQ(ctx().access<dict::WRKTAB02>()->recordCount(), 0);
    EXPECT_TRUE(logged().empty());
}

// A file that cannot be read to its end, even after a block of good lines,
// puts none of its tags in the list and says the line at fault.
TEST_F(TagFileImportTest, AFileThatFailsHalfWayRecordsNothing)
{
    std::string lines;
    for (int n = 0; n < 150; ++n) lines += "1,,,98200" + std::to_string(1000 + n) + ",EWE-2\n";
    lines += "1,,,98\"2,EWE-2\n1,,,982009999,EWE-2\n";
    const TagImport done = import(lines);
    EXPECT_NE(done.fileError.find("line 151"), std::string::npos) << done.fileError;
    EXPECT_EQ(done.recorded, 0u);
    EXPECT_EQ(ctx().access<dict::WRKTAB02>()->recordCount(), 0);
}

// The imported file goes to the archive folder on Yes, replacing a file of
// its name there; it is not offered where there is no archive folder apart.
TEST_F(TagFileImportTest, TheImportedFileMovesToTheArchiveFolderOnYes)
{
    namespace fs = std::filesystem;
    const fs::path in = dir_.path() / "in";
    const fs::path archive = dir_.path() / "archive";
    fs::create_directories(in);
    fs::create_directories(archive);
    writeFile(in / "tags.csv", "new");
    writeFile(archive / "tags.csv", "old");
    EXPECT_FALSE(offerArchiveMove(port_, in / "tags.csv", in, {}));
    EXPECT_FALSE(offerArchiveMove(port_, in / "tags.csv", in, in));
    port_.answer(Button::No);
    EXPECT_FALSE(offerArchiveMove(port_, in / "tags.csv", in, archive));
    EXPECT_TRUE(fs::exists(in / "tags.csv"));
    port_.answer(Button::Yes);
    EXPECT_TRUE(offerArchiveMove(port_, in / "tags.csv", in, archive));
    EXPECT_FALSE(fs::exists(in / "tags.csv"));
    EXPECT_EQ(readFile(archive / "tags.csv"), "new");

    writeFile(in / "tags.csv", "again");
    port_.answer(Button::Yes);
    EXPECT_FALSE(offerArchiveMove(port_, in / "tags.csv", in, fs::path(std::string(250, 'a'))));
    EXPECT_TRUE(port_.lastMessage().text.starts_with("The Destination Folder + File Name is more than 255 Characters"));
    EXPECT_TRUE(fs::exists(in / "tags.csv"));
}

// An archive folder on another disk takes the file in place of its older one.
TEST_F(TagFileImportTest, AnArchiveFolderOnAnotherDiskTakesTheFile)
{
    namespace fs = std::filesystem;
    const auto other = test::otherFileSystemThan(dir_.path());
    if (!other) GTEST_SKIP() << "no second file system on this machine";
    const test::TempDir there("archive", *other);
    const fs::path in = dir_.path() / "in";
    fs::create_directories(in);
    writeFile(in / "tags.csv", "new");
    writeFile(there.path() / "tags.csv", "old");
    port_.answer(Button::Yes);
    EXPECT_TRUE(offerArchiveMove(port_, in / "tags.csv", in, there.path()));
    EXPECT_FALSE(fs::exists(in / "tags.csv"));
    EXPECT_EQ(readFile(there.path() / "tags.csv"), "new");
}

}  // namespace
}  // namespace vlk::test
