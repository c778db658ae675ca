// Import and export files on the fixture tables TST06A (comma-separated:
// NAME STRING(20), COUNT LONG, WEIGHT DECIMAL(7,2); may be created) and
// TST07A (text lines: LINE STRING(80); must exist).
#include "runtime/interchangefile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../support/tempdir.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "testdict/generated/tables.h"

namespace vlk::testdict {
namespace {

namespace fs = std::filesystem;
using Mode = InterchangeFile::Mode;
using test::readFile;
using test::TempDir;
using test::writeFile;

TEST(InterchangeFile, KindFollowsTheShapeOfTheDeclaration)
{
    // TST06A has three columns and TST07A a single text column, which is what separates the two
    // kinds.
    EXPECT_EQ(InterchangeFile::kindOf(TST06A::decl()), InterchangeFile::Kind::Csv);
    EXPECT_EQ(InterchangeFile::kindOf(TST07A::decl()), InterchangeFile::Kind::TextLine);
    // A text field among others is a column like any other.
    EXPECT_EQ(InterchangeFile::kindOf(TST01A::decl()), InterchangeFile::Kind::Csv);
}

TEST(InterchangeFile, ReadsColumnsIntoFieldsInRecordOrder)
{
    TempDir dir("interchange");
    const fs::path path = dir.path() / "in.csv";
    // Mixes the line forms a reader must take: CRLF, a bare LF, an empty line, and a last line
    // with no ending. The byte \xC9 is É in a single-byte code page, and the record must hold it
    // as UTF-8, \xC3\x89.
    writeFile(path, "\"Bella\",12,3.5\r\n"
                    "\"Short\"\r\n"
                    "\r\n"
                    "\"\xC9va\", ,-0.25\n"
                    "Bare,-7");
    InterchangeFile file;
    ASSERT_EQ(file.open(TST06A::decl(), path, Mode::Read), 0) << file.error();

    struct Row {
        const char* name;
        std::int32_t count;
        std::int64_t weightUnits;
        int line;
    };
    const Row rows[] = {
        {"Bella", 12, 350, 1},
        {"Short", 0, 0, 2},   // what is missing is cleared, not left from the line before
        {"\xC3\x89va", 0, -25, 4},
        {"Bare", -7, 0, 5},
    };
    // One record serves all the reads, so a value left over from an earlier line would show.
    TSTF::Record rec;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_EQ(file.read(&rec), 0) << file.error();
        EXPECT_EQ(rec.NAME, r.name);
        EXPECT_EQ(rec.COUNT, r.count);
        EXPECT_EQ(rec.WEIGHT, Decimal::fromUnits(r.weightUnits, 2));
        EXPECT_EQ(file.lineNumber(), r.line);
    }
    EXPECT_EQ(file.read(&rec), ErrorCode::NoRecord);
}

TEST(InterchangeFile, RefusesARecordNamingItsLineAndColumn)
{
    struct Case {
        std::string badLine;
        int code;
        std::string error;
        bool goesOn;   // the next line is still read
    };
    // The count 99999999999 is past what a 32-bit integer holds, and 123456.78 needs six digits
    // before the point where DECIMAL(7,2) has five. Errors give the line and, where one column is
    // at fault, its position counted from 1.
    const Case cases[] = {
        {"\"a\",12x,1", ErrorCode::InvalidValue, "line 2: column 2 (COUNT): \"12x\" is not a number", true},
        {"\"a\",99999999999,1", ErrorCode::InvalidValue, "line 2: column 2 (COUNT): 99999999999 does not fit the field",
         true},
        {"\"a\",1,123456.78", ErrorCode::InvalidValue, "line 2: column 3 (WEIGHT): 123456.78 does not fit the field",
         true},
        {"\"a\",1,2,3", ErrorCode::DataError, "line 2: 4 columns where TST06A has 3", true},
        {"a\"b\",1,2", ErrorCode::DataError, "line 2: column 1: a quote inside unquoted text", false},
    };
    TempDir dir("interchange");
    const fs::path path = dir.path() / "in.csv";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.badLine);
        // The bad line sits between two good ones: the first fills the record, so the checks for
        // an emptied record mean something, and the last shows whether reading goes on.
        writeFile(path, "\"ok\",1,1\r\n" + c.badLine + "\r\n\"next\",3,3\r\n");
        InterchangeFile file;
        ASSERT_EQ(file.open(TST06A::decl(), path, Mode::Read), 0);
        TSTF::Record rec;
        ASSERT_EQ(file.read(&rec), 0);
        EXPECT_EQ(file.read(&rec), c.code);
        EXPECT_EQ(file.error(), c.error);
        // Nothing of the refused line is left in the record.
        EXPECT_EQ(rec.NAME, "");
        EXPECT_EQ(rec.COUNT, 0);
        if (c.goesOn) {
            ASSERT_EQ(file.read(&rec), 0);
            EXPECT_EQ(rec.NAME, "next");
            EXPECT_EQ(file.read(&rec), ErrorCode::NoRecord);
        } else {
            // After the stray quote the reader stays stopped: a further read repeats the same code
            // and does not move on to the next line.
            EXPECT_EQ(file.read(&rec), c.code);
        }
    }
}

TEST(InterchangeFile, AMissingFileFailsUnlessTheTableMayCreateIt)
{
    TempDir dir("interchange");
    const fs::path path = dir.path() / "missing.txt";
    InterchangeFile file;
    EXPECT_EQ(file.open(TST07A::decl(), path, Mode::Read), ErrorCode::NoFile);
    EXPECT_NE(file.error().find("missing.txt"), std::string::npos) << file.error();
    EXPECT_FALSE(file.isOpen());

    // The same object is used again after the failed open, which must not block a later one. The
    // path is still missing, but this table may create its file, so it opens as an empty one.
    ASSERT_EQ(file.open(TST06A::decl(), path, Mode::Read), 0) << file.error();
    TSTF::Record rec;
    EXPECT_EQ(file.read(&rec), ErrorCode::NoRecord);
    // Opening for reading leaves the disk untouched, even where the table may create the file.
    EXPECT_FALSE(fs::exists(path));
}

TEST(InterchangeFile, WritesWhatItReadsBackByteExact)
{
    TempDir dir("interchange");
    const fs::path csv = dir.path() / "out.csv";
    const fs::path txt = dir.path() / "out.txt";
    InterchangeFile file;

    ASSERT_EQ(file.open(TST06A::decl(), csv, Mode::Write), 0) << file.error();
    TSTF::Record rec;
    rec.NAME = "Ann \"A\" \xC3\xA9  ";
    rec.COUNT = -5;
    // This is 12.5 held with one decimal place; the file gets it with the column's two places, as
    // 12.50.
    rec.WEIGHT = Decimal::fromUnits(125, 1);
    ASSERT_EQ(file.write(&rec), 0);
    rec.WEIGHT = Decimal::fromUnits(100000, 0);   // more than DECIMAL(7,2) holds
    EXPECT_EQ(file.write(&rec), ErrorCode::InvalidValue);
    EXPECT_EQ(file.error(), "column 3 (WEIGHT): 100000 does not fit the field");
    // Nothing appears under the final name until commit().
    EXPECT_FALSE(fs::exists(csv));
    // The refused record does not spoil the file: the commit succeeds and holds only the record
    // before it.
    ASSERT_EQ(file.commit(), 0) << file.error();
    // Inner quotes are doubled, the two trailing blanks of the name are dropped, é becomes the
    // single byte \xE9, and numbers stand without quotes.
    EXPECT_EQ(readFile(csv), "\"Ann \"\"A\"\" \xE9\",-5,12.50\r\n");

    ASSERT_EQ(file.open(TST06A::decl(), csv, Mode::Read), 0);
    TSTF::Record back;
    ASSERT_EQ(file.read(&back), 0);
    EXPECT_EQ(back.NAME, "Ann \"A\" \xC3\xA9");
    EXPECT_EQ(back.COUNT, -5);
    EXPECT_EQ(back.WEIGHT, Decimal::fromUnits(1250, 2));

    // A text-line record is written as the caller laid it out, padding included.
    ASSERT_EQ(file.open(TST07A::decl(), txt, Mode::Write), 0);
    TSTG::Record line;
    // Gives "AB    12  ", ten characters. The two blanks at the end must reach the file, unlike
    // those of the name in the comma-separated file.
    line.LINE = padded("AB", 6) + padded("12", 4);
    ASSERT_EQ(file.write(&line), 0);
    // A line break inside the text would turn one record into two lines when read back, so the
    // write is refused.
    line.LINE = "a\r\nb";
    EXPECT_EQ(file.write(&line), ErrorCode::InvalidValue);
    ASSERT_EQ(file.commit(), 0);
    EXPECT_EQ(readFile(txt), "AB    12  \r\n");

    ASSERT_EQ(file.open(TST07A::decl(), txt, Mode::Read), 0);
    ASSERT_EQ(file.read(&line), 0);
    EXPECT_EQ(line.LINE, "AB    12");   // as a STRING field keeps it
    // Only one line was written; the refused one left no trace.
    EXPECT_EQ(file.read(&line), ErrorCode::NoRecord);
}

}  // namespace
}  // namespace vlk::testdict
