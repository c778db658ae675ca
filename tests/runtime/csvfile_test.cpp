/*
 * Checks the CSV reader and writer on bytes in memory and on files in a temporary folder. The
 * reader tests feed the same bytes through setData and through open with tiny blocks, and expect
 * the same records, line numbers and errors from both. The writer tests compare the committed file
 * byte for byte, or read it back with the reader. A writer is used in the order open, add fields,
 * end the record, commit, and the target is replaced only by the commit. Expected text is UTF-8 on
 * the reader's side, whatever encoding the file has.
 */
#include "runtime/csvfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../support/boundedmemory.h"
#include "../support/tempdir.h"

namespace vlk {
namespace {

namespace fs = std::filesystem;
using Records = std::vector<std::vector<std::string>>;
using test::readFile;
using test::TempDir;
using test::writeFile;

// next returns false both at the end and at a fault, so the result holds the records before a
// fault as well, and callers ask failed() or error() to tell the two apart. The line number is
// taken straight after each record, as it belongs to the last one read.
Records readAll(CsvReader& reader, std::vector<int>* lines = nullptr)
{
    Records out;
    std::vector<std::string> fields;
    while (reader.next(fields)) {
        out.push_back(fields);
        if (lines) lines->push_back(reader.lineNumber());
    }
    return out;
}

// The order is whatever the file system gives. That is enough here, since the callers compare with
// a single name or look only at the size.
std::vector<fs::path> entries(const fs::path& dir)
{
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
    return out;
}

TEST(CsvReader, ReadsQuotingLineEndsAndEncodings)
{
    struct Case {
        const char* name;
        char separator;
        std::string bytes;
        Records records;
    };
    // A separator at the end of a line adds an empty last field, so ",x," gives three. A line of
    // spaces and tabs counts as blank, unless the tab is the separator: then one tab makes two
    // empty fields. In the last case 0xE9 followed by a comma is not valid UTF-8, so the bytes are
    // taken as Windows-1252.
    const Case cases[] = {
        {"CRLF, empty fields", ',', "a,,c\r\n,x,\r\n", {{"a", "", "c"}, {"", "x", ""}}},
        {"LF, last line without line end", ',', "a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
        {"CR before the end of the data", ',', "a,b\r", {{"a", "b"}}},
        {"unquoted kept as written", ',', " a , b\r\n", {{" a ", " b"}}},
        {"doubled quotes", ',', "\"a \"\"b\"\" c\",\"\"\"\"\r\n", {{"a \"b\" c", "\""}}},
        {"separator and line breaks inside quotes", ',', "\"x,y\",\"1\r\n2\n3\"\r\nz",
         {{"x,y", "1\r\n2\n3"}, {"z"}}},
        {"empty quoted fields", ',', "\"\"\r\n\"\",\"\"", {{""}, {"", ""}}},
        {"quoted field ends the data", ',', "a,\"b\"", {{"a", "b"}}},
        {"blank lines skipped", ',', "\r\n\na\r\n  \t \r\n\nb\n\n", {{"a"}, {"b"}}},
        {"other separator", ';', "a;\"b;c\";d,e;\r\n", {{"a", "b;c", "d,e", ""}}},
        {"tab separator keeps a line of tabs", '\t', "\t\r\n", {{"", ""}}},
        {"UTF-8 with byte-order mark", ',', "\xEF\xBB\xBFn\xC3\xA9,\"\xE2\x82\xAC\"\r\n", {{"n\xC3\xA9", "\xE2\x82\xAC"}}},
        {"Windows-1252", ',', "n\xE9,\"\x80\"\r\n", {{"n\xC3\xA9", "\xE2\x82\xAC"}}},
    };
    TempDir dir("csv");
    const fs::path path = dir.path() / "case.csv";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CsvReader reader(c.separator);
        reader.setData(c.bytes);
        EXPECT_EQ(readAll(reader), c.records);
        EXPECT_FALSE(reader.failed()) << reader.error();
        // A file reads alike however its blocks cut records, quotes and characters.
        writeFile(path, c.bytes);
        // A block of 1 cuts every CRLF, doubled quote and multi-byte character apart, the other
        // small sizes cut at shifting places, and 64 takes each case whole.
        for (std::size_t block : {1, 2, 3, 5, 7, 64}) {
            SCOPED_TRACE(block);
            CsvReader file(c.separator, block);
            ASSERT_TRUE(file.open(path)) << file.error();
            EXPECT_EQ(readAll(file), c.records);
            EXPECT_FALSE(file.failed()) << file.error();
        }
    }
}

// The encoding is the whole file's: a Windows-1252 byte far into the file
// makes every earlier byte Windows-1252 too, as when it is read at once.
TEST(CsvReader, AFileInBlocksIsDecodedAsAWhole)
{
    TempDir dir("csv");
    const fs::path path = dir.path() / "late.csv";
    // The first two bytes are a valid UTF-8 character on their own, but the lone 0xE9 near the end
    // is not, so they too must be read as two Windows-1252 characters.
    const std::string bytes = "\xC3\xA9,a\r\n" + std::string(50, 'x') + ",\xE9\r\n";
    writeFile(path, bytes);
    CsvReader whole;
    whole.setData(bytes);
    // With blocks of 4 the deciding byte, at offset 57, comes in the fifteenth block, long after
    // the first record could have been handed out.
    CsvReader file(',', 4);
    ASSERT_TRUE(file.open(path));
    EXPECT_EQ(readAll(file), readAll(whole));
}

TEST(CsvReader, NumbersEachRecordByItsFirstLine)
{
    CsvReader reader;
    reader.setData("a\r\n\"x\ny\",b\r\n\r\nc\n\"\n\n\"\nd");
    std::vector<int> lines;
    EXPECT_EQ(readAll(reader, &lines), (Records{{"a"}, {"x\ny", "b"}, {"c"}, {"\n\n"}, {"d"}}));
    EXPECT_EQ(lines, (std::vector<int>{1, 2, 5, 6, 9}));

    TempDir dir("csv");
    writeFile(dir.path() / "lines.csv", "a\r\n\"x\ny\",b\r\n\r\nc\n\"\n\n\"\nd");
    // Blocks of 2 cut the first CRLF between its two characters, which must not count as two
    // lines.
    CsvReader file(',', 2);
    ASSERT_TRUE(file.open(dir.path() / "lines.csv"));
    std::vector<int> fileLines;
    EXPECT_EQ(readAll(file, &fileLines), (Records{{"a"}, {"x\ny", "b"}, {"c"}, {"\n\n"}, {"d"}}));
    EXPECT_EQ(fileLines, lines);
}

// The blank lines it skips are counted before each record and at the end,
// in blocks as small as a byte as well, a quoted line break none of them.
TEST(CsvReader, CountsTheBlankLinesItSkips)
{
    // Two blank lines stand before "a", one before the quoted record and none before "b". After it
    // come an empty line and one of spaces with no line end, and both count.
    const std::string bytes = "\r\n\na\r\n  \t \r\n\"\n\n\"\r\nb\n\n   ";
    TempDir dir("csv");
    writeFile(dir.path() / "blanks.csv", bytes);
    CsvReader whole;
    whole.setData(bytes);
    CsvReader file(',', 1);
    ASSERT_TRUE(file.open(dir.path() / "blanks.csv"));
    for (CsvReader* reader : {&whole, &file}) {
        std::vector<std::string> fields;
        std::vector<int> blanks;
        while (reader->next(fields)) blanks.push_back(reader->blankLinesBefore());
        // After next has returned false, the count is that of the blank lines at the end of the
        // data.
        blanks.push_back(reader->blankLinesBefore());
        EXPECT_EQ(blanks, (std::vector<int>{2, 1, 0, 2}));
    }
}

TEST(CsvReader, StopsAtAMalformedRecordNamingItsLine)
{
    struct Case {
        std::string bytes;
        Records before;
        std::string error;
    };
    const Case cases[] = {
        {"a,b\r\nc\"d,e\r\nf\r\n", {{"a", "b"}}, "line 2: column 1: a quote inside unquoted text"},
        {"x\r\ny,\"ab\"c\r\nf\r\n", {{"x"}}, "line 2: column 2: text after the closing quote"},
        {"\"a\nb\" ,c\r\nf\r\n", {}, "line 2: column 1: text after the closing quote"},
        {"x\r\ny,\"open\r\nmore\r\n", {{"x"}}, "line 2: column 2: the quoted text is not closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        CsvReader reader;
        reader.setData(c.bytes);
        EXPECT_EQ(readAll(reader), c.before);
        EXPECT_EQ(reader.error(), c.error);
        // Nothing after the fault is read, and no half record is handed out.
        std::vector<std::string> fields{"stale"};
        EXPECT_FALSE(reader.next(fields));
        EXPECT_TRUE(fields.empty());
        // The same from a file read in small blocks.
        TempDir dir("csv");
        writeFile(dir.path() / "bad.csv", c.bytes);
        CsvReader file(',', 3);
        ASSERT_TRUE(file.open(dir.path() / "bad.csv"));
        EXPECT_EQ(readAll(file), c.before);
        EXPECT_EQ(file.error(), c.error);
    }
}

// A record longer than the longest one a reader takes stops the reading
// rather than fill the memory.
TEST(CsvReader, ARecordPastTheLongestStopsTheReading)
{
    TempDir dir("csv");
    const fs::path path = dir.path() / "long.csv";
    // The record before the long one must still be handed out, and the one after it must not. The
    // excess of 10 bytes puts the long one just past the limit.
    writeFile(path, "a,b\r\n" + std::string(kLongestCsvRecord + 10, 'x') + "\r\nc\r\n");
    CsvReader file;
    ASSERT_TRUE(file.open(path));
    EXPECT_EQ(readAll(file), (Records{{"a", "b"}}));
    EXPECT_EQ(file.error(), "line 2: column 1: a record longer than 4 MiB");
}

TEST(CsvReader, ReadsAFileAndNamesOneItCannotRead)
{
    TempDir dir("csv");
    const fs::path path = dir.path() / "in.csv";
    writeFile(path, "\"n\xE9\",1\r\n");
    CsvReader reader;
    ASSERT_TRUE(reader.open(path));
    EXPECT_EQ(readAll(reader), (Records{{"n\xC3\xA9", "1"}}));

    // The same reader has just read a file to its end. A failed open must replace that state with
    // an error naming the new path, and must give no records.
    EXPECT_FALSE(reader.open(dir.path() / "missing.csv"));
    EXPECT_NE(reader.error().find("missing.csv"), std::string::npos) << reader.error();
    std::vector<std::string> fields;
    EXPECT_FALSE(reader.next(fields));
}

// A 200 MB file is read record by record within 64 MiB.
TEST(CsvReader, ALargeFileIsReadInBoundedMemory)
{
    TempDir dir("csv");
    const fs::path path = dir.path() / "large.csv";
    // A record is 995 bytes, so the division gives 210769 of them. The reader must return one
    // more, for the heading line.
    const std::string record = std::string(40, 'a') + ",\"" + std::string(950, 'b') + "\"\r\n";
    const std::size_t records = (std::size_t{200} << 20) / record.size();
    test::writeRepeated(path.string(), "ID,TEXT\r\n", record, records);
    // The body reports through its return value: a failed open, a reading fault or a wrong record
    // count all give false.
    EXPECT_TRUE(test::runsWithin(std::uint64_t{64} << 20, [&] {
        CsvReader reader;
        if (!reader.open(path)) return false;
        std::vector<std::string> fields;
        std::size_t read = 0;
        while (reader.next(fields)) ++read;
        return !reader.failed() && read == records + 1;
    }));
    fs::remove(path);
}

TEST(CsvReader, RefusesASeparatorItCouldNotRead)
{
    // A quote or a line end as separator would make the format ambiguous, and 0xE9 alone is not a
    // whole character in UTF-8. Reader and writer must refuse the same ones.
    for (char c : {'"', '\n', '\r', '\xE9'}) {
        EXPECT_THROW(CsvReader{c}, std::invalid_argument);
        EXPECT_THROW(CsvWriter{CsvWriteOptions{.separator = c}}, std::invalid_argument);
    }
}

TEST(CsvWriter, WritesTextQuotedAndNumbersBareInWindows1252WithCrlf)
{
    TempDir dir("csv");
    const fs::path path = dir.path() / "out.csv";
    CsvWriter w;
    ASSERT_TRUE(w.open(path)) << w.error();
    w.addText("N\xC3\xA9 \"Bo\"");
    w.addNumber("12.50");
    // Empty text is written as a pair of quotes and an empty number as nothing, so the expected
    // line has "" followed by a bare gap.
    w.addText("");
    w.addNumber("");
    w.addNumber("1,5");   // bare would split it in two
    ASSERT_TRUE(w.endRecord());
    w.addText("\xE2\x82\xAC \xE2\x9C\x93");   // the check mark has no Windows-1252 byte
    w.addNumber("-3");
    ASSERT_TRUE(w.endRecord());
    w.addNumber("");   // alone it would be a blank line, which reads as nothing
    // The last record was not ended by hand; commit ends it, and its line end is in the expected
    // bytes.
    ASSERT_TRUE(w.commit()) << w.error();
    EXPECT_EQ(readFile(path), "\"N\xE9 \"\"Bo\"\"\",12.50,\"\",,\"1,5\"\r\n\"\x80 ?\",-3\r\n\"\"\r\n");
}

TEST(CsvWriter, OptionsQuoteEveryFieldAndChangeSeparatorLineEndAndEncoding)
{
    TempDir dir("csv");
    const fs::path path = dir.path() / "out.csv";
    CsvWriter w({.separator = ';', .quoteAll = true, .lineEnd = "\n", .encoding = FileEncoding::Utf8});
    ASSERT_TRUE(w.open(path));
    w.addNumber("");
    w.addNumber("7");
    w.addText("\xC3\xA9;x");
    ASSERT_TRUE(w.commit());
    // Numbers are quoted here too, the accented letter keeps its two UTF-8 bytes, and no
    // byte-order mark comes first.
    EXPECT_EQ(readFile(path), "\"\";\"7\";\"\xC3\xA9;x\"\n");
}

TEST(CsvWriter, BareFieldsAreQuotedOnlyWhereTheyHoldACommaAQuoteOrALineBreak)
{
    TempDir dir("csv");
    const fs::path path = dir.path() / "out.csv";
    CsvWriter w;
    ASSERT_TRUE(w.open(path));
    // With false a field stays bare unless it would be misread. Spaces at the ends need no quotes
    // because the reader keeps them, and a semicolon needs none while the separator is a comma.
    for (const char* text : {"HEAD", "", " spaced ", "a,b", "say \"hi\"", "two\nlines", "cr\r", "semi;colon", "N\xC3\xA9"})
        w.addField(text, false);
    w.addNumber("-40");
    w.addNumber("1,5");
    ASSERT_TRUE(w.commit());
    EXPECT_EQ(readFile(path),
              "HEAD,, spaced ,\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\",\"cr\r\",semi;colon,N\xE9,-40,\"1,5\"\r\n");
}

TEST(CsvWriter, WhatIsWrittenReadsBack)
{
    // The accented letter and the euro sign both exist in Windows-1252, so they survive the ways
    // that write it; a character without a byte there would come back as "?". The last record, a
    // single empty field, would vanish as a blank line if it were not quoted.
    const Records records = {
        {"a,b", "say \"hi\"", "two\r\nlines", "", " spaced ", "\xC3\xA9\xE2\x82\xAC"},
        {"\"", "x;y"},
        {""},
    };
    // Text fields quoted, all quoted, and bare fields quoted only where needed.
    struct Way {
        CsvWriteOptions options;
        bool bare;
    };
    const Way ways[] = {
        {{}, false},
        {{.separator = ';', .quoteAll = true, .lineEnd = "\n", .encoding = FileEncoding::Utf8}, false},
        {{}, true},
    };
    TempDir dir("csv");
    const fs::path path = dir.path() / "round.csv";
    for (const auto& [options, bare] : ways) {
        SCOPED_TRACE(testing::Message() << options.separator << (bare ? " bare" : ""));
        CsvWriter w(options);
        ASSERT_TRUE(w.open(path));
        for (const auto& r : records) {
            if (!bare) {
                // writeRecord ends the record itself, while fields added one at a time need
                // endRecord after them.
                ASSERT_TRUE(w.writeRecord(r));
                continue;
            }
            for (const std::string& f : r) w.addField(f, false);
            ASSERT_TRUE(w.endRecord());
        }
        ASSERT_TRUE(w.commit());
        // The reader is given the separator but not the encoding, which it has to work out from
        // the bytes.
        CsvReader reader(options.separator);
        ASSERT_TRUE(reader.open(path));
        EXPECT_EQ(readAll(reader), records);
        EXPECT_FALSE(reader.failed()) << reader.error();
    }
}

TEST(CsvWriter, ReplacesTheFileOnlyOnCommitAndLeavesNoTemporaryFile)
{
    TempDir dir("csv");
    const fs::path path = dir.path() / "out.csv";
    writeFile(path, "old\r\n");

    {
        // The inner scope destroys this writer without a commit, which must remove its temporary
        // file and leave the target as it was.
        CsvWriter abandoned;
        ASSERT_TRUE(abandoned.open(path));
        ASSERT_TRUE(abandoned.writeRecord({"new"}));
        EXPECT_EQ(entries(dir.path()).size(), 2u);   // the target and the temporary file
    }
    EXPECT_EQ(entries(dir.path()), std::vector<fs::path>{"out.csv"});
    EXPECT_EQ(readFile(path), "old\r\n");

    CsvWriter w;
    ASSERT_TRUE(w.open(path));
    ASSERT_TRUE(w.writeRecord({"new"}));
    // Ending a record is not enough to touch the target; until the commit a reader of the file
    // still sees the old contents.
    EXPECT_EQ(readFile(path), "old\r\n");
    ASSERT_TRUE(w.commit());
    EXPECT_EQ(entries(dir.path()), std::vector<fs::path>{"out.csv"});
    EXPECT_EQ(readFile(path), "\"new\"\r\n");
}

TEST(CsvWriter, AFailedWriteLeavesNothingBehind)
{
    TempDir dir("csv");
    CsvWriter w;
    EXPECT_FALSE(w.open(dir.path() / "no-such-folder" / "out.csv"));
    EXPECT_NE(w.error().find("no-such-folder"), std::string::npos) << w.error();

    // A folder put where the file should go makes the rename fail.
    const fs::path path = dir.path() / "out.csv";
    // The same writer is used again after its failed open, so an earlier error must not block a
    // new start.
    ASSERT_TRUE(w.open(path));
    ASSERT_TRUE(w.writeRecord({"x"}));
    // Made after the open, so that opening and writing succeed and only the final step of the
    // commit can fail.
    fs::create_directory(path);
    EXPECT_FALSE(w.commit());
    EXPECT_NE(w.error().find("out.csv"), std::string::npos) << w.error();
    // The one entry left is the folder itself: the temporary file is gone although the rename
    // never took place.
    EXPECT_EQ(entries(dir.path()), std::vector<fs::path>{"out.csv"});
    EXPECT_TRUE(fs::is_directory(path));
}

}  // namespace
}  // namespace vlk
