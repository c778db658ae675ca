/*
 * Checks the flock file written for the stick reader. The helper exports to the test's folder and
 * hands back the file's exact bytes, in which the tests look for headings, padded numbers, quoted
 * groups and animals left out. The EID form and the dictionary check are called directly, without
 * a file. One test runs the export with a progress object, to show how it counts and what a cancel
 * leaves on disk.
 */
#include "readerfiles/readerflockfile.h"

#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "dictionary/generated/ADATA01A.h"
#include "readerfiles/readerfixture.h"
#include "runtime/workerprogress.h"

namespace vlk::test {
namespace {

using readerfiles::exportReaderFlockFile;
using readerfiles::ReaderFlockFilter;

class ReaderFlockFile : public StickReaderTest {
protected:
    std::string exported(const ReaderFlockFilter& filter = {})
    {
        const auto file = dir_.path() / std::string(readerfiles::kReaderFlockFileName);
        const auto r = exportReaderFlockFile(ctx(), file, filter, Date::fromYmd(2026, 4, 1));
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns a string. The bytes are read in binary so the tests can look for
        // "\r\n".
        EXPECT_TRUE(r.error.empty()) << r.error;
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(ReaderFlockFile, HeadingAndOneLinePerTaggedAnimalEndingInAComma)
{
    animal(kEwe, [](dict::ADAMD::Record& r) {
        r.ELTNUMB = "1234";
        r.PREGSTATUS = 1;
        r.EXPCALFDATE = Date::fromYmd(2026, 7, 26);
    });
    // The tag of zeros replaces the ram's real one. He still counts as tagged and gets a line, but
    // his EID column stays empty.
    animal(kRam, [](dict::ADAMD::Record& r) {
        r.ELTNUMB = "0000";
        r.BRTDATE = Date();
    });
    const std::string file = exported();
    const std::string heading = std::string(readerfiles::kReaderFlockHeading) + "\r\n";
    // Stops the test on a wrong heading, since the ewe's line is cut out by the heading's length.
    ASSERT_EQ(file.substr(0, heading.size()), heading);
    const std::string ewe = file.substr(heading.size(), file.find("\r\n", heading.size()) - heading.size());
    // The 33 characters are the name and comma (7), the padded EID and comma (16), "DOP," (4) and
    // the day and month (6); the year is left out.
    EXPECT_EQ(ewe.substr(0, 33), "EWE-10,000000000001234,DOP,01/04/");
    EXPECT_EQ(ewe.back(), ',');
    EXPECT_NE(ewe.find(",26/07/2026,"), std::string::npos) << ewe;
    EXPECT_NE(file.find("RAM-20,,DOP,,"), std::string::npos) << file;   // no EID, no birth date
    EXPECT_EQ(file.find("EWE-11"), std::string::npos);                 // no tag: never exported
    // Heading, ewe and ram make three, so the last line is closed by a line end too.
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 3);
}

TEST_F(ReaderFlockFile, EidsAsTheReaderTakesThem)
{
    // Zeros in front are dropped before the figures are counted: 21 characters with six leading
    // zeros leave 15 and pass. "0" and "000" leave no figures, and "98A" is no number, so all
    // three give an empty text.
    const std::pair<const char*, const char*> cases[] = {
        {"1234", "000000000001234"},
        {"982000123456789", "982000123456789"},
        // A number stored with more zeros before it keeps its value.
        {"000000000000000000000001", "000000000000001"},
        {"000000982000123456789", "982000123456789"},
        // More than 15 figures of its own: no 15-figure form, so none rather
        // than the first 15, which would name another tag.
        {"982000123456789012345678", ""},
        {"0", ""}, {"000", ""}, {"", ""}, {"98A", ""}};
    for (const auto& [stored, written] : cases) EXPECT_EQ(readerfiles::readerEid(stored), written) << stored;
}

TEST_F(ReaderFlockFile, GroupWithACommaStaysInItsColumn)
{
    auto g = ctx().access<dict::HDATA04A>();
    g->clear();
    g.rec().GROUPNUMB = 7;
    g.rec().GROUPCODE = "A,B";
    ASSERT_EQ(g->insert(), 0);
    // The animal holds the group's number while the file shows its code. The code needs quotes, or
    // its comma would start another column and shift those after it.
    animal(kEwe, [](dict::ADAMD::Record& r) { r.BRDGNUMB = 7; });
    ReaderFlockFilter only;
    // The ram has a tag from the fixture, so it is the filter alone that keeps him out.
    only.breedingGroups = std::set<std::uint32_t>{7};
    const std::string file = exported(only);
    EXPECT_NE(file.find(",\"A,B\","), std::string::npos) << file;
    EXPECT_EQ(file.find("RAM-20"), std::string::npos);   // not in the group
}

TEST_F(ReaderFlockFile, TheWriteStepsEveryAnimalAndACancelLeavesTheOldFileWhole)
{
    animal(kEwe, [](dict::ADAMD::Record& r) { r.ELTNUMB = "1234"; });
    animal(kRam, [](dict::ADAMD::Record& r) { r.ELTNUMB = "5678"; });
    // A folder of its own, so the listing at the end shows what the export left and nothing from
    // the fixture.
    const auto folder = dir_.path() / "export";
    std::filesystem::create_directory(folder);
    const auto file = folder / std::string(readerfiles::kReaderFlockFileName);
    WorkerProgress progress;
    ASSERT_TRUE(exportReaderFlockFile(ctx(), file, {}, Date::fromYmd(2026, 4, 1), &progress).error.empty());
    EXPECT_EQ(progress.text(), readerfiles::kReaderFlockProgressText);
    // The value steps once for each animal, tagged or not, and wraps at 256: 300 animals would end
    // at 44.
    EXPECT_EQ(progress.value(), static_cast<int>(ctx().access<dict::ADATA01A>()->recordCount() % 256));

    { std::ofstream(file, std::ios::binary | std::ios::trunc) << "the last whole export\r\n"; }
    WorkerProgress cancelled;
    // Cancelled before the export starts. The full export above used the same arguments, so the
    // throw comes from the cancel.
    cancelled.cancel();
    EXPECT_THROW(exportReaderFlockFile(ctx(), file, {}, Date::fromYmd(2026, 4, 1), &cancelled), WorkCancelled);
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the last whole export\r\n");
    // Nothing half-written lies beside it either.
    std::vector<std::filesystem::path> there;
    for (const auto& e : std::filesystem::directory_iterator(folder)) there.push_back(e.path());
    EXPECT_EQ(there, std::vector<std::filesystem::path>{file});
}

TEST_F(ReaderFlockFile, OnlyTheStickReadersDictionaryIsWritten)
{
    // An empty text means accepted. The name is judged first: an unknown dictionary is refused
    // without its version, and a known one with the wrong version is refused with both.
    EXPECT_EQ(readerfiles::readerDictionaryRefusal("TRU_TEST", "XRS2"), "");
    EXPECT_EQ(readerfiles::readerDictionaryRefusal("OTHER", "XRS2"), "The Dictionary: OTHER is not supported by this function");
    EXPECT_EQ(readerfiles::readerDictionaryRefusal("TRU_TEST", "XRS1"),
              "The Dictionary: TRU_TEST Version: XRS1 is not supported by this function");
}

}  // namespace
}  // namespace vlk::test
