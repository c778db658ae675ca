/*
 * Checks that an imported reader file is moved into the archive folder, or stays put with a
 * warning, using real files on disk. The fixture makes a temporary folder with an import file
 * holding "new" and an empty archive folder beside it. The tests call moveToArchive and compare
 * its moved flag and warnings with what is then on the disk. After a move the archive holds the
 * file's text; after a refusal the source must still be there.
 */
#include "readerfiles/archivemove.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/tempdir.h"

namespace vlk::readerfiles {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kNoArchive =
    "No Archive Folder is set in the Folder Paths\r\rThe Imported File was therefore not moved to an Archive Folder";

class ArchiveMoveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(dir_.path() / "import");
        fs::create_directories(dir_.path() / "archive");
        write(source(), "new");
    }
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // next call looks at the file. Text already there is replaced.
    static void write(const fs::path& p, const char* text) { std::ofstream(p) << text; }
    static std::string read(const fs::path& p)
    {
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path source() const { return dir_.path() / "import" / "reader.csv"; }
    std::string archive() const { return (dir_.path() / "archive").string(); }
    test::TempDir dir_;
};

TEST_F(ArchiveMoveTest, FileReplacesAnOlderOneInTheArchive)
{
    write(dir_.path() / "archive" / "reader.csv", "old");
    // The folder is given without and with a closing slash, and both must lead to the same file.
    // The first round replaces "old", the second the file that the first one moved.
    for (const std::string& folder : {archive(), archive() + "/"}) {
        const ArchiveMove m = moveToArchive(source(), folder);
        EXPECT_TRUE(m.moved) << folder;
        EXPECT_TRUE(m.warnings.empty()) << folder;
        EXPECT_FALSE(fs::exists(source()));
        EXPECT_EQ(read(dir_.path() / "archive" / "reader.csv"), "new");
        // The move took the source away, so it is written again for the next round.
        write(source(), "new");
    }
}

// An archive folder on another disk (a USB stick, a network share) takes the
// file as one on the same disk does, in place of its older file.
TEST_F(ArchiveMoveTest, AnArchiveFolderOnAnotherDiskTakesTheFile)
{
    // A plain rename cannot cross file systems, so this move has to carry the contents over and
    // remove the source.
    const auto other = test::otherFileSystemThan(dir_.path());
    if (!other) GTEST_SKIP() << "no second file system on this machine";
    const test::TempDir there("archive", *other);
    write(there.path() / "reader.csv", "old");
    const ArchiveMove m = moveToArchive(source(), there.path().string());
    EXPECT_TRUE(m.moved);
    EXPECT_TRUE(m.warnings.empty()) << (m.warnings.empty() ? "" : m.warnings[0]);
    EXPECT_FALSE(fs::exists(source()));
    EXPECT_EQ(read(there.path() / "reader.csv"), "new");
}

// A folder in other capitals than the import folder is another folder here,
// and the file keeps its name's case where it lands.
TEST_F(ArchiveMoveTest, AFolderInOtherCapitalsIsAnotherFolder)
{
    const fs::path mixed = dir_.path() / "Import";
    fs::create_directories(mixed);
    const fs::path file = mixed / "Reader-Day.CSV";
    write(file, "mixed");
    const ArchiveMove m = moveToArchive(file, (dir_.path() / "import").string());
    EXPECT_TRUE(m.moved);
    EXPECT_TRUE(m.warnings.empty());
    EXPECT_EQ(read(dir_.path() / "import" / "Reader-Day.CSV"), "mixed");
}

TEST_F(ArchiveMoveTest, FileStaysWhereNoMoveIsPossible)
{
    struct Case {
        std::string folder;
        std::size_t limit;
        std::string warning;
    };
    // A folder of blanks counts as none set. The limit of 10 is already used up by "reader.csv"
    // alone, so with a folder in front the path is too long; the warning still says 255, whatever
    // limit was passed.
    const Case cases[] = {
        // No archive folder set: the user is told that the file stays.
        {"", 255, std::string(kNoArchive)},
        {"   ", 255, std::string(kNoArchive)},
        {(dir_.path() / "import").string(), 255,
         "The Archive Folder is the same as the Import Folder.\r\rThe Imported file was NOT Moved to the Archive Folder."},
        {archive(), 10,
         "The Destination Folder + File Name is more than 255 Characters\r\rThe Imported File was therefore not moved "
         "to the Archive Folder"},
    };
    for (const Case& c : cases) {
        const ArchiveMove m = moveToArchive(source(), c.folder, c.limit);
        EXPECT_FALSE(m.moved) << c.folder;
        // The whole list is compared, so a second warning would fail the test too.
        EXPECT_EQ(m.warnings, c.warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.warning});
        EXPECT_TRUE(fs::exists(source()));
    }
    // What follows "Error: " depends on the system, so only the start of the warning is compared:
    // rfind with position 0 gives 0 just when the text begins with it.
    const ArchiveMove missing = moveToArchive(source(), (dir_.path() / "nowhere").string());
    EXPECT_FALSE(missing.moved);
    ASSERT_EQ(missing.warnings.size(), 1u);
    EXPECT_EQ(missing.warnings[0].rfind("Unable to Move the Imported File to an Archive Folder:\rError: ", 0), 0u);
}

}  // namespace
}  // namespace vlk::readerfiles
