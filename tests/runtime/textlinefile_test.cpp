#include "runtime/textlinefile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../support/tempdir.h"
#include "runtime/fixedstring.h"

namespace vlk {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using test::readFile;
using test::TempDir;
using test::writeFile;

Lines readAll(TextLineReader& reader)
{
    Lines out;
    std::string line;
    while (reader.next(line)) out.push_back(line);
    return out;
}

TEST(TextLineReader, SplitsLinesAsTheyStand)
{
    struct Case {
        const char* name;
        std::string bytes;
        Lines lines;
    };
    const Case cases[] = {
        {"CRLF, LF, last line without line end", "a\r\nb\nc", {"a", "b", "c"}},
        {"blank lines and trailing blanks kept", "a  \r\n\r\n  \r\n", {"a  ", "", "  "}},
        {"empty file", "", {}},
        {"a lone CR is text", "a\rb\r\n", {"a\rb"}},
        {"UTF-8 with byte-order mark", "\xEF\xBB\xBFn\xC3\xA9\r\n", {"n\xC3\xA9"}},
        {"Windows-1252", "n\xE9\r\n\x80", {"n\xC3\xA9", "\xE2\x82\xAC"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextLineReader reader;
        reader.setData(c.bytes);
        EXPECT_EQ(readAll(reader), c.lines);
        EXPECT_EQ(reader.lineNumber(), static_cast<int>(c.lines.size()));
    }
}

TEST(TextLineReader, NamesAFileItCannotRead)
{
    TempDir dir("lines");
    TextLineReader reader;
    EXPECT_FALSE(reader.open(dir.path() / "missing.txt"));
    EXPECT_NE(reader.error().find("missing.txt"), std::string::npos) << reader.error();
    EXPECT_FALSE(reader.open(dir.path()));   // a folder
}

TEST(TextLineWriter, FixedWidthRecordsKeepTheirWidthsInWindows1252)
{
    TempDir dir("lines");
    const fs::path path = dir.path() / "out.txt";
    TextLineWriter w;
    ASSERT_TRUE(w.open(path));
    // Each character is one byte, the ones without a byte too.
    ASSERT_TRUE(w.writeLine(padded("N\xC3\xA9", 6) + padded("12", 4)));
    ASSERT_TRUE(w.writeLine(padded("\xE2\x9C\x93\xE2\x82\xAC", 6) + padded("7", 4)));
    ASSERT_TRUE(w.writeLine(""));
    ASSERT_TRUE(w.commit()) << w.error();
    EXPECT_EQ(readFile(path), "N\xE9    12  \r\n?\x80    7   \r\n\r\n");

    TextLineReader reader;
    ASSERT_TRUE(reader.open(path));
    EXPECT_EQ(readAll(reader), (Lines{"N\xC3\xA9    12  ", "?\xE2\x82\xAC    7   ", ""}));
}

TEST(TextLineWriter, RefusesALineBreakAndKeepsTheOldFileUntilCommit)
{
    TempDir dir("lines");
    const fs::path path = dir.path() / "out.txt";
    writeFile(path, "old\r\n");
    {
        TextLineWriter w({.encoding = FileEncoding::Utf8, .lineEnd = "\n"});
        ASSERT_TRUE(w.open(path));
        EXPECT_FALSE(w.writeLine("a\nb"));
        EXPECT_FALSE(w.writeLine("a\rb"));
        ASSERT_TRUE(w.writeLine("n\xC3\xA9"));
        EXPECT_EQ(readFile(path), "old\r\n");
    }
    EXPECT_EQ(readFile(path), "old\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);

    TextLineWriter w({.encoding = FileEncoding::Utf8, .lineEnd = "\n"});
    ASSERT_TRUE(w.open(path));
    ASSERT_TRUE(w.writeLine("n\xC3\xA9"));
    ASSERT_TRUE(w.commit());
    EXPECT_EQ(readFile(path), "n\xC3\xA9\n");
}

TEST(TextLineWriter, AValuePutOnOneLineHasABlankForEachLineBreak)
{
    EXPECT_EQ(oneLine("two\r\nlines"), "two lines");
    EXPECT_EQ(oneLine("a\nb\rc\r\n\r\nd"), "a b c  d");
    EXPECT_EQ(oneLine("end\r"), "end ");
    EXPECT_EQ(oneLine("plain"), "plain");
}

TEST(TextLineWriter, NamesTheFolderThatIsMissing)
{
    TempDir dir("lines");
    const fs::path folder = dir.path() / "GEN" / "EXPORT";
    TextLineWriter w;
    EXPECT_FALSE(w.open(folder / "out.txt"));
    EXPECT_EQ(w.error(), "cannot write " + (folder / "out.txt").string() + ": the folder " + folder.string() +
                             " does not exist");
    EXPECT_FALSE(fs::exists(dir.path() / "GEN"));
}

}  // namespace
}  // namespace vlk
