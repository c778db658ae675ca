/*
 * Reads comma separated text whose heading row may stand below other lines and hold its columns in
 * any order. A test loads the text with setData, lets findHeadings locate the row and steps
 * through the data with next, after which values are asked for by heading. The last tests cover
 * readWhole and readAmount, which turn the text of a value into a number.
 */
#include "readerfiles/headedcsv.h"

#include <gtest/gtest.h>

namespace vlk::readerfiles {
namespace {

// The first list holds headings that must all be present, the second those that may be missing.
// The rest says that case is ignored, that the first 10 columns are searched and that values are
// cut to 80 characters.
HeadingSearch stickSearch()
{
    return {{"EID", "VID"}, {"DATE", "PD RESULT", "W-MASS"}, true, 10, 80};
}

TEST(HeadedCsv, HeadingRowFoundAfterTitleLinesWithColumnsInAnyOrder)
{
    HeadedCsvFile f;
    // The title, the empty line and the line of bare commas are passed over. The headings then put
    // VID in the first column, PD RESULT in the fourth and EID in the seventh, and the data row is
    // read by those places.
    f.setData("Session export\r\n\r\n,,\r\nvid ,Date,x,\"pd result\",y,z,eid\r\n"
              "\"AB 12\",01/03/2026,,12,,,\"982 000\"\r\n");
    ASSERT_TRUE(f.findHeadings(stickSearch()));
    EXPECT_TRUE(f.has("PD RESULT"));
    EXPECT_FALSE(f.has("W-MASS"));
    ASSERT_TRUE(f.next());
    EXPECT_EQ(f.value("VID", 14), "AB 12");
    EXPECT_EQ(f.value("EID", 24), "982 000");
    EXPECT_EQ(f.value("PD RESULT", 1), "1");   // cut to its width
    EXPECT_EQ(f.value("W-MASS", 7), "");       // no such column
    EXPECT_FALSE(f.next());
    EXPECT_FALSE(f.failed());
}

TEST(HeadedCsv, HeadingMustBeAWholeValueWithinTheSearchedColumns)
{
    struct Case {
        const char* data;
        HeadingSearch search;
        bool found;
    };
    const HeadingSearch exactFive{{"VID", "EID"}, {}, false, 5, 80};
    // In the third case a to j fill the ten searched columns, which leaves EID in the eleventh.
    const Case cases[] = {
        {"EID NO,VID\r\n", stickSearch(), false},                  // a further word
        {"EID\r\n", stickSearch(), false},                         // VID missing
        {"a,b,c,d,e,f,g,h,i,j,EID,VID\r\n", stickSearch(), false}, // past the tenth column
        {"vid,eid\r\n", exactFive, false},                         // case counts
        {"VID,EID\r\n", exactFive, true},
        {"a,b,c,d,VID,EID\r\n", exactFive, false},                 // EID is the sixth column
        {"\"VID  \",EID\r\n", exactFive, true},                    // trailing blanks cut
    };
    for (const Case& c : cases) {
        HeadedCsvFile f;
        f.setData(c.data);
        EXPECT_EQ(f.findHeadings(c.search), c.found) << c.data;
    }
}

TEST(HeadedCsv, QuotedCommaKeptAndHeadingTakenAtFirstColumn)
{
    HeadedCsvFile f;
    // VID stands twice and the first column wins, so the value is X and not Y. Blanks are cut
    // inside the quotes as well.
    f.setData("EID,VID,VID\n\"1,2\",\" X \",Y\n");
    ASSERT_TRUE(f.findHeadings(stickSearch()));
    ASSERT_TRUE(f.next());
    EXPECT_EQ(f.value("EID", 24), "1,2");
    EXPECT_EQ(f.value("VID", 14), "X");
}

TEST(HeadedCsv, FieldsCutAsTheInterchangeFieldsHoldThem)
{
    HeadedCsvFile f;
    f.setData("EID,VID\n" + std::string(90, '7') + ",A\n");
    ASSERT_TRUE(f.findHeadings(stickSearch()));
    ASSERT_TRUE(f.next());
    // The value has 90 digits and 200 are asked for, but the search's 80 still limits it. A column
    // past the end of the row gives empty text.
    EXPECT_EQ(f.column(0, 200).size(), 80u);
    EXPECT_EQ(f.column(5, 10), "");
}

TEST(HeadedCsv, MalformedLineStopsWithItsLine)
{
    HeadedCsvFile f;
    f.setData("EID,VID\n1,A\n2,B\"x\n3,C\n");
    ASSERT_TRUE(f.findHeadings(stickSearch()));
    ASSERT_TRUE(f.next());
    EXPECT_FALSE(f.next());
    EXPECT_TRUE(f.failed());
    EXPECT_NE(f.error().find("line 3"), std::string::npos) << f.error();
}

TEST(HeadedCsv, MissingFileIsRefusedWithItsReason)
{
    HeadedCsvFile f;
    EXPECT_FALSE(f.open("/nonexistent/reader.csv"));
    EXPECT_FALSE(f.error().empty());
    EXPECT_FALSE(f.findHeadings(stickSearch()));
}

TEST(HeadedCsv, WholeNumbers)
{
    // Empty text counts as 0, while text that is no whole number gives no value. 9999999999 has
    // digits only but does not fit in 32 bits.
    EXPECT_EQ(readWhole(""), 0);
    EXPECT_EQ(readWhole(" 9 "), 9);
    EXPECT_EQ(readWhole("07"), 7);
    for (const char* bad : {"x", "-1", "1.5", "1 2", "9999999999"}) EXPECT_FALSE(readWhole(bad)) << bad;
}

TEST(HeadedCsv, AmountsKeepNonNumbersZeroAndValidApart)
{
    using K = Amount::Kind;
    struct Case {
        const char* text;
        K kind;
        const char* value;
    };
    // Amounts are rounded to one decimal, so 44.05 becomes 44.1, and 0.04 becomes 0.0 and counts
    // as not positive. A number with letters behind it is not read in part.
    const Case cases[] = {
        {"44.04", K::Valid, "44.0"}, {" 44.05 ", K::Valid, "44.1"}, {"0", K::NotPositive, "0.0"},
        {"", K::NotPositive, "0.0"}, {"-3", K::NotPositive, "0.0"},  {"0.04", K::NotPositive, "0.0"},
        {"4x", K::NotNumber, "0.0"}, {"kg", K::NotNumber, "0.0"},
    };
    for (const Case& c : cases) {
        const Amount a = readAmount(c.text, 1);
        EXPECT_EQ(a.kind, c.kind) << c.text;
        EXPECT_EQ(a.value.toString(), c.value) << c.text;
    }
}

}  // namespace
}  // namespace vlk::readerfiles
