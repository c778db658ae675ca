/*
 * Checks that a text file gives the same UTF-8 lines whether it is read whole or a buffer at a
 * time, and that a written file takes the old one's place only on commit. The tests put exact
 * bytes into a temporary folder and compare what comes back, so the expected values show both the
 * split into lines and the change of encoding. Both readers are driven alike: give them their
 * input, call next() until it returns false, then look at the line number or the error. The
 * whole-file reader is the measure for the streaming one. A writer goes through open, writeLine
 * and commit, in that order.
 */
#include "runtime/textlinefile.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// Collects the lines from where the reader stands to its end. The one string is filled anew by
// each next() and copied into the result, so what it holds after the last call does not matter.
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
    // A line ends at LF, with a CR just before it dropped, and a line end at the end of the file
    // starts no further line: the second case has three lines, not four. The bytes E9 and 80 are
    // not valid UTF-8 where they stand, so that text is read as Windows-1252 and comes out as the
    // UTF-8 for é and €.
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
        // The next() that returns false does not count: the number stays at the last line given,
        // and at 0 for the empty file.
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

// A file read a buffer at a time gives the lines the whole file gives, with
// buffers so small that line ends, a byte-order mark and characters fall
// across their edges, and whether the file is UTF-8 is the whole file's say.
TEST(TextLineStream, GivesTheLinesOfTheWholeFile)
{
    TempDir dir("lines");
    // Longer than the largest buffer below, 65536, so that the E9 which decides the encoding lies
    // past the first buffer at each size.
    const std::string late(70000, 'x');
    const std::string cases[] = {
        "a\r\nb\nc",
        "a  \r\n\r\n  \r\n",
        "",
        "\n",
        "a\rb\r\n\r",
        "\xEF\xBB\xBFn\xC3\xA9\r\n\xF0\x9F\x90\x91\r\n",
        "\xEF\xBB\xBF",
        "\xEF\xBB",
        "\xEF\xBB\xBFn\xE9\r\n",
        "n\xE9\r\n\x80",
        // UTF-8 at first, a Windows-1252 byte far on: all of it is Windows-1252.
        "n\xC3\xA9\r\n" + late + "\r\nend \xE9",
        // A character cut by the end of the file.
        "n\xC3\xA9\r\n\xE2\x82",
    };
    int n = 0;
    for (const std::string& bytes : cases) {
        SCOPED_TRACE("case " + std::to_string(n));
        const fs::path file = dir.path() / ("f" + std::to_string(n++) + ".txt");
        writeFile(file, bytes);
        TextLineReader whole;
        ASSERT_TRUE(whole.open(file));
        const Lines expected = readAll(whole);
        // 4 bytes just hold the longest UTF-8 character, 5 and 7 put the edges elsewhere, and
        // 65536 takes all but the long case in one piece.
        for (const std::size_t buffer : {4, 5, 7, 65536}) {
            SCOPED_TRACE("buffer " + std::to_string(buffer));
            TextLineStream stream(buffer);
            ASSERT_TRUE(stream.open(file)) << stream.error();
            // The bytes read follow the lines given, their ends included, to the file's size.
            EXPECT_EQ(stream.size(), bytes.size());
            // open() itself reads past a byte-order mark, so 3 bytes count before the first line.
            // The case with only EF BB has no whole mark and starts at 0.
            EXPECT_EQ(stream.bytesRead(), bytes.starts_with("\xEF\xBB\xBF") ? 3u : 0u);
            Lines lines;
            std::string line;
            std::size_t through = 0;
            while (stream.next(line)) {
                // Works out from the bytes alone where the line just given ends: past the mark for
                // the first line, then one past the next LF, or the file's size if there is none.
                // For "a\r\nb\nc" that is 3, 5 and 6.
                through += (lines.empty() && bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0);
                through = std::min(bytes.size(), bytes.find('\n', through) == std::string::npos
                                                     ? bytes.size()
                                                     : bytes.find('\n', through) + 1);
                EXPECT_EQ(stream.bytesRead(), through) << "after line " << lines.size() + 1;
                lines.push_back(line);
            }
            EXPECT_TRUE(stream.error().empty()) << stream.error();
            EXPECT_EQ(lines, expected);
            EXPECT_EQ(stream.lineNumber(), static_cast<int>(expected.size()));
            EXPECT_EQ(stream.bytesRead(), bytes.size());
        }
    }
}

// A line longer than the limit is given cut at a whole character, the rest
// of it read past; the next line is whole.
TEST(TextLineStream, CutsALongLineAtItsLimit)
{
    TempDir dir("lines");
    const fs::path utf8 = dir.path() / "utf8.txt";
    writeFile(utf8, std::string(5000, 'a') + "\xC3\xA9\xC3\xA9\r\nnext\r\n\xC3\xA9\xC3\xA9\xC3\xA9\r\n");
    const fs::path latin = dir.path() / "latin.txt";
    writeFile(latin, "\xE9\xE9\xE9\xE9\xE9\r\n" + std::string(9000, 'b') + "\n");
    TextLineStream stream(7);
    // The limit counts characters, not bytes: a line of three é is cut to two, which are four
    // bytes of UTF-8. The first line, over 5000 bytes, is read past through many 7-byte buffers.
    stream.limitLines(2);
    std::string line;
    ASSERT_TRUE(stream.open(utf8));
    for (const std::string expected : {"aa", "ne", "\xC3\xA9\xC3\xA9"}) {
        ASSERT_TRUE(stream.next(line));
        EXPECT_EQ(line, expected);
    }
    EXPECT_FALSE(stream.next(line));
    // Opening another file on the same stream keeps the limit but starts the line count again, so
    // it ends at 2 and not at 5.
    ASSERT_TRUE(stream.open(latin));
    for (const std::string expected : {"\xC3\xA9\xC3\xA9", "bb"}) {
        ASSERT_TRUE(stream.next(line));
        EXPECT_EQ(line, expected);
    }
    EXPECT_FALSE(stream.next(line));
    EXPECT_EQ(stream.lineNumber(), 2);
}

TEST(TextLineStream, NamesAFileItCannotRead)
{
    TempDir dir("lines");
    TextLineStream stream;
    EXPECT_FALSE(stream.open(dir.path() / "missing.txt"));
    EXPECT_NE(stream.error().find("missing.txt"), std::string::npos) << stream.error();
    EXPECT_FALSE(stream.open(dir.path()));   // a folder
    EXPECT_FALSE(stream.error().empty());
    std::string line;
    // After a failed open next() simply returns false, so a reading loop ends at once.
    EXPECT_FALSE(stream.next(line));
}

TEST(TextLineWriter, FixedWidthRecordsKeepTheirWidthsInWindows1252)
{
    TempDir dir("lines");
    const fs::path path = dir.path() / "out.txt";
    TextLineWriter w;
    ASSERT_TRUE(w.open(path));
    // Each character is one byte, the ones without a byte too.
    ASSERT_TRUE(w.writeLine(padded("N\xC3\xA9", 6) + padded("12", 4)));
    // padded counts characters: the check mark and the euro sign are six bytes of UTF-8 but two
    // characters, so four blanks follow. In the file they are ? and 80, one byte each, and the
    // record keeps its width of 10.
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
        // A break inside a line would make two records of one. The refusal does not spoil the
        // writer: the next good line is taken.
        EXPECT_FALSE(w.writeLine("a\nb"));
        EXPECT_FALSE(w.writeLine("a\rb"));
        ASSERT_TRUE(w.writeLine("n\xC3\xA9"));
        EXPECT_EQ(readFile(path), "old\r\n");
    }
    // The first writer went out of scope without commit(), so the old text must still be there,
    // and the count of one entry shows that no working file was left in the folder.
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
    // A CRLF pair is one break and gives one blank, so two pairs in a row give two; a lone CR or
    // LF gives one each.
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
    // The folder named is the file's own, although GEN above it is missing too, and open() creates
    // neither.
    EXPECT_EQ(w.error(), "cannot write " + (folder / "out.txt").string() + ": the folder " + folder.string() +
                             " does not exist");
    EXPECT_FALSE(fs::exists(dir.path() / "GEN"));
}

}  // namespace
}  // namespace vlk
