/*
 * Checks the import that gives animals their electronic tags from a file of VID and EID columns.
 * The tests start from the fixture's flock, where the ewe has 982000111, the ram 982000222 and the
 * maiden no tag, then compare the counts, the stored tags and the error log. Refused rows in a
 * file read to its end are logged while the good rows stand. A file that fails or an import that
 * is cancelled changes neither tags nor log.
 */
#include "readerfiles/readertags.h"

#include "readerfiles/readerfixture.h"
#include "runtime/workerprogress.h"

namespace vlk::test {
namespace {

using readerfiles::importReaderTags;
using readerfiles::ReaderTagImport;

class ReaderTags : public StickReaderTest {
protected:
    ReaderTagImport tags(const std::string& text, bool clearAll = false)
    {
        // The same file is written over on each call, so a test can import several texts in turn.
        const auto file = dir_.path() / "lifetime.csv";
        std::ofstream(file, std::ios::binary) << text;
        return importReaderTags(ctx(), file, clearAll);
    }
    std::string tagOf(std::uint32_t animal) { return stored(animal).ELTNUMB; }
};

TEST_F(ReaderTags, TagsAreWrittenAndRefusedRowsLogged)
{
    // The line before the headings is passed over. Of the seven rows one is written and five are
    // refused; the ewe's own number again counts as read but as neither updated nor skipped.
    const ReaderTagImport r = tags("Lifetime\r\nVID,EID,Breed\r\n"
                                   "EWE-11,982000333,DOP\r\n"   // taken
                                   "EWE-10,982000111,DOP\r\n"   // already hers
                                   ",982000444,\r\n"
                                   "EWE-11,,\r\n"
                                   "EWE-11,982 0003,\r\n"
                                   "EWE-99,982000555,\r\n"
                                   "EWE-11,982000222,\r\n");    // the ram's
    ASSERT_TRUE(r.headingsFound);
    EXPECT_EQ(r.counts.read, 7);
    EXPECT_EQ(r.counts.updated, 1);
    EXPECT_EQ(r.counts.skipped, 5);
    EXPECT_FALSE(r.archivable());
    // The maiden keeps the tag from the first row, though three later rows name her and are
    // refused.
    EXPECT_EQ(tagOf(kMaiden), "982000333");
    EXPECT_EQ(tagOf(kRam), "982000222");
    // The log keeps the file's order. The identity is blank when no animal was found, and an
    // unknown VID is then named in the message.
    const std::vector<std::pair<std::string, std::string>> expected{
        {"", "A VID Number was Not Supplied (982000444)"},
        {"EWE-11", "A RFID Number was Not Supplied"},
        {"EWE-11", "The RFID Tag Number is not Numeric: 982 0003"},
        {"", "Cannot Locate an Animal with VID Number: EWE-99 (982000555)"},
        {"EWE-11", "Duplicate Electronic (RFID Tag) Number: 982000222 (RAM-20)"},
    };
    EXPECT_EQ(errorRows(), expected);
}

TEST_F(ReaderTags, ClearingAllFirstLetsTheFileHandTagsOn)
{
    // Without the clearing, the first row would be refused as the ewe's tag. With it the maiden
    // takes the number, and the ewe's own row comes too late. The ram is not in the file and loses
    // his tag as well.
    const ReaderTagImport r = tags("VID,EID\r\nEWE-11,982000111\r\nEWE-10,982000111\r\n", true);
    EXPECT_EQ(r.counts.updated, 1);
    EXPECT_EQ(r.counts.skipped, 1);
    EXPECT_EQ(tagOf(kMaiden), "982000111");
    EXPECT_EQ(tagOf(kEwe), "");
    EXPECT_EQ(tagOf(kRam), "");
    EXPECT_EQ(errorRows().at(0).second, "Duplicate Electronic (RFID Tag) Number: 982000111 (EWE-11)");
}

// Tags stand only with a file read to its end: a line the reader cannot
// read, even a block of rows after the rows it could take, leaves every tag
// as it was with either option, and says why.
TEST_F(ReaderTags, AFileThatFailsChangesNothing)
{
    std::string text = "VID,EID\r\nEWE-11,982000333\r\nEWE-10,982000444\r\n";
    for (int i = 0; i < 200; ++i) text += "EWE-11,982000333\r\n";
    text += "EWE-12,98\"2\r\nEWE-11,982000555\r\n";
    for (const bool clearAll : {false, true}) {
        const ReaderTagImport r = tags(text, clearAll);
        // Headings were found, so the refusal comes from the bad line. With clearAll set, that
        // makes the unchanged tags below a test of the clearing too.
        EXPECT_TRUE(r.headingsFound) << clearAll;
        EXPECT_NE(r.fileError.find("Nothing was Imported"), std::string::npos) << r.fileError;
        EXPECT_NE(r.fileError.find("line 204"), std::string::npos) << r.fileError;
        EXPECT_EQ(r.counts.read, 0u);
        EXPECT_EQ(r.counts.updated, 0u);
        EXPECT_FALSE(r.archivable());
        EXPECT_EQ(tagOf(kEwe), "982000111") << clearAll;
        EXPECT_EQ(tagOf(kRam), "982000222");
        EXPECT_EQ(tagOf(kMaiden), "") << clearAll;
        EXPECT_TRUE(errorRows().empty());
    }
}

// A cancel at any row, or after the last, leaves every tag and the log as
// they were, with either option.
TEST_F(ReaderTags, ACancelAnywhereLeavesEveryTagAsItWas)
{
    const auto file = dir_.path() / "lifetime.csv";
    {
        std::ofstream out(file, std::ios::binary);
        out << "VID,EID\r\nEWE-11,982000333\r\nEWE-10,982000444\r\n";
        // No animal has this VID, so each of these rows is refused. A late cancel therefore comes
        // after many refusals, and the log must still be empty.
        for (int i = 0; i < 300; ++i) out << "EWE-99,98200" << i << "\r\n";
    }
    // The file has 2 + 300 = 302 rows, so call 302 is at the last row and 303 comes after it.
    for (const bool clearAll : {false, true})
        for (const int at : {1, 3, 127, 128, 129, 302, 303}) {
            int calls = 0;
            EXPECT_THROW(importReaderTags(ctx(), file, clearAll,
                                          [&](int) {
                                              // Throws from inside the import at the chosen call.
                                              // The count is raised first, so finding it equal to
                                              // `at` afterwards shows that no further step was
                                              // made.
                                              if (++calls == at) throw WorkCancelled{};
                                          }),
                         WorkCancelled)
                << clearAll << " " << at;
            EXPECT_EQ(calls, at);
            EXPECT_EQ(tagOf(kEwe), "982000111") << clearAll << " " << at;
            EXPECT_EQ(tagOf(kRam), "982000222") << clearAll << " " << at;
            EXPECT_EQ(tagOf(kMaiden), "") << clearAll << " " << at;
            EXPECT_TRUE(errorRows().empty()) << clearAll << " " << at;
        }
    // The same file then goes through whole, with two tags written and 300 rows logged, so the 14
    // cancelled runs left nothing in its way.
    const ReaderTagImport r = importReaderTags(ctx(), file, false);
    EXPECT_EQ(r.counts.updated, 2u);
    EXPECT_EQ(tagOf(kMaiden), "982000333");
    EXPECT_EQ(errorRows().size(), 300u);
}

TEST_F(ReaderTags, HeadingsInCapitalsAmongTheFirstFiveOnly)
{
    // The first text has its headings in small letters, the second has them in columns six and
    // seven. Both run with clearAll set, to show that the headings are checked before a tag is
    // cleared.
    for (const char* text : {"vid,eid\r\nEWE-11,982000333\r\n", "a,b,c,d,e,VID,EID\r\n,,,,,EWE-11,982000333\r\n"}) {
        const ReaderTagImport r = tags(text, true);
        EXPECT_FALSE(r.headingsFound) << text;
        EXPECT_EQ(tagOf(kEwe), "982000111") << text;   // nothing cleared
    }
    // A row that repeats the animal's own tag is read but changes nothing, and a file with no
    // updates is not archivable.
    const ReaderTagImport again = tags("VID,EID\r\nEWE-10,982000111\r\n");
    EXPECT_EQ(again.counts.read, 1);
    EXPECT_EQ(again.counts.updated, 0);
    EXPECT_FALSE(again.archivable());
}

}  // namespace
}  // namespace vlk::test
