// A row's column texts, its sort key and the totals line, on the records in
// their buffers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADMED01B.h"
#include "dictionary/generated/ADMED01C.h"
#include "udr/averages.h"
#include "udr/columnvalues.h"
#include "udr/exportreport.h"
#include "udr/sortkey.h"
#include "udr/udrfixture.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;
using namespace vlk::udr;

struct Shape {
    std::string name = "ADAMD:NAME";
    char type = 'S';
    std::uint16_t width = 14;
    std::string picture = "@s14";
    std::string total = "N";
    std::string totalPicture = "@n10.2";
    std::uint16_t sortWidth = 0;
    std::string sortPicture = "@s14";
};

// A column as the loader makes it, numbered `sequence`.
ReportColumn column(const Shape& s, std::int16_t sequence = 1)
{
    GUSRD::Record stored;
    stored.PICTURE = s.picture;
    stored.PRTWIDTH = s.width;
    stored.SUMAVGFLD = s.total;
    stored.SAPICTURE = s.totalPicture;
    stored.SORTFIELD = s.sortWidth > 0;
    stored.SORTPICTURE = s.sortPicture;
    stored.SORTWIDTH = s.sortWidth;
    GDFLD::Record field;
    field.FLDTYPE = std::string(1, s.type);
    field.PREFIXFIELD = s.name;
    GDTAB::Record table;
    table.TABPREFIX = s.name.substr(0, s.name.find(':'));
    return makeColumn(stored, field, table, sequence);
}

class ColumnValues : public UdrTest {
protected:
    ReportColumn bound(const Shape& s, std::int16_t sequence = 1)
    {
        ReportColumn c = column(s, sequence);
        bind(c.own, ctx());
        return c;
    }
    void setCost(std::int64_t hundredths) { ctx().access<ADMED01B>().rec().TRTCOST = Decimal::fromUnits(hundredths, 2); }
    std::string keyOf(const std::vector<ReportColumn>& columns)
    {
        SortKey key;
        for (const ReportColumn& c : columns)
            if (c.row.SORTFIELD && key.open()) BUILDSORTFIELDSTRING(ctx(), c, false, 0, Date::today(), key);
        return rowKey(key, 1);
    }
};

TEST_F(ColumnValues, AColumnStoresItsValueByItsType)
{
    ctx().access<ADATA01A>().rec().NAME = "   LONGER THAN EIGHT";
    ctx().access<ADATA01A>().rec().BRTDATE = Date::fromYmd(2024, 3, 5);
    ReportRow row;
    ColumnTotals totals;
    ExtPrimaryTableFieldReport(bound({.width = 8}, 1), row, totals);
    ExtPrimaryTableFieldReport(bound({.name = "ADAMD:BRTDATE", .type = 'D', .width = 10, .picture = "@d06B",
                                      .total = "S"}, 2),
                               row, totals);
    ExtPrimaryTableFieldReport(bound({.width = 8}, 51), row, totals);   // no slot: nothing
    EXPECT_EQ(row.cells, (std::vector<std::string>{"LONGER T", "05/03/2024"}));
    EXPECT_TRUE(totals.sums[1].isZero());   // a date never adds, though marked
}

std::string accented(std::size_t letters)
{
    std::string out;
    for (std::size_t i = 0; i < letters; ++i) out += i % 2 ? "\u00ea" : "\u00d4";
    return out;
}

// A print width counts letters: a name with letters beyond ASCII prints and
// exports that many of them, none cut in half.
TEST_F(ColumnValues, ATextIsCutToItsWidthInLettersNotBytes)
{
    struct Case {
        std::string name;
        std::uint16_t width;
        std::string shown;
    };
    const Case cases[] = {
        {"Ch\u00e9rie \u00c5se", 6, "Ch\u00e9rie"},
        {"\u00c9\u00e9\u00e8\u00ea", 2, "\u00c9\u00e9"},
        {"D\u00e9", 2, "D\u00e9"},
        {"Z\u00fcrich, \"M\u00f8\"", 14, "Z\u00fcrich, \"M\u00f8\""},
        // A whole name of such letters passes the row's 80 bytes: it keeps every letter.
        {accented(65), 65, accented(65)},
        {accented(65), 80, accented(65)},
    };
    for (const Case& k : cases) {
        ctx().access<ADATA01A>().rec().NAME = k.name;
        const ReportColumn c = bound({.width = k.width, .picture = "@s" + std::to_string(k.width)});
        ReportRow row;
        ColumnTotals totals;
        ExtPrimaryTableFieldReport(c, row, totals);
        EXPECT_EQ(row.cells, std::vector<std::string>{k.shown}) << k.name;
        EXPECT_EQ(ExtPrimaryTableFieldExport(c), quotedField(k.shown)) << k.name;
    }
}

// The catalogue's pictures group a number with commas within the digits its
// type holds: a value the commas push past them prints without, never as
// "#"; one too wide for the digits a user's own picture gives it stays "#".
TEST_F(ColumnValues, ANumberItsCommasWouldOverflowPrintsWithoutThem)
{
    struct Case {
        std::string name;
        std::uint16_t width;
        std::string picture;
        std::uint32_t value;
        std::string shown;
    };
    const Case cases[] = {
        {"ADMAS:UDDSCC", 5, "@n5", 65535, "65535"},              // the largest cell count an examination holds
        {"ADMAS:UDDSCC", 5, "@n5", 1234, "1,234"},               // one that fits keeps its commas
        {"ADMAS:AILNUMB", 10, "@n10", 4294967295u, "4294967295"},
        {"ADMAS:UDDSCC", 3, "@n3", 65535, "###"},
    };
    for (const Case& k : cases) {
        auto& exam = ctx().access<ADMED01C>().rec();
        exam.UDDSCC = static_cast<std::uint16_t>(k.value);
        exam.AILNUMB = k.value;
        ReportRow row;
        ColumnTotals totals;
        ExtPrimaryTableFieldReport(bound({.name = k.name, .type = 'N', .width = k.width, .picture = k.picture}), row,
                                   totals);
        EXPECT_EQ(row.cells, std::vector<std::string>{k.shown}) << k.name << " " << k.picture << " " << k.value;
    }
}

TEST_F(ColumnValues, TotalsSumAndAverageEveryPrintedRow)
{
    const ReportColumn sum = bound({.name = "ADMTS:TRTCOST", .type = 'N', .picture = "@n8.2", .total = "S"}, 1);
    const ReportColumn avg = bound({.name = "ADMTS:TRTCOST", .type = 'N', .picture = "@n8.2", .total = "A"}, 2);
    const ReportColumn date = bound({.name = "ADAMD:BRTDATE", .type = 'D', .picture = "@d06B", .total = "S"}, 3);
    ColumnTotals totals;
    for (const std::int64_t cost : {150, 200, 250}) {
        setCost(cost);
        ReportRow row;
        for (const ReportColumn* c : {&sum, &avg, &date}) ExtPrimaryTableFieldReport(*c, row, totals);
    }
    TotalStrings strings;
    AverageNumericFields(ctx(), {sum, avg, date}, 3, totals, strings);
    EXPECT_EQ(strings[0], "      6.00");
    EXPECT_EQ(strings[1], "      2.00");
    EXPECT_EQ(strings[2], "");
    EXPECT_EQ(totals.sums[1], Decimal::fromUnits(20000, 4));
}

// The total picture a new total takes is the column's own, made for one
// value: a sum that outgrows it prints whole; a total that fits keeps its
// picture's room.
TEST_F(ColumnValues, ASumTooLargeForItsPicturePrintsWhole)
{
    const ReportColumn sum = bound({.name = "ADMTS:TRTCOST", .type = 'N', .picture = "@n-7.1", .total = "S",
                                    .totalPicture = "@n-7.1"}, 1);
    const ReportColumn avg = bound({.name = "ADMTS:TRTCOST", .type = 'N', .picture = "@n-7.1", .total = "A",
                                    .totalPicture = "@n-12.1"}, 2);
    ColumnTotals totals;
    for (const std::int64_t cost : {7190, 7300, 7250}) {
        setCost(cost * 1000);
        ReportRow row;
        for (const ReportColumn* c : {&sum, &avg}) ExtPrimaryTableFieldReport(*c, row, totals);
    }
    TotalStrings strings;
    AverageNumericFields(ctx(), {sum, avg}, 3, totals, strings);
    EXPECT_EQ(strings[0], "217,400.0");
    EXPECT_EQ(strings[1].size(), 12u);
    EXPECT_EQ(strings[1].substr(strings[1].find_first_not_of(' ')), "72,466.7");
}

TEST_F(ColumnValues, SortSlicesLieSideBySideUpTo255)
{
    ctx().access<ADATA01A>().rec().NAME = "  ALPHA";
    std::vector<ReportColumn> wide;
    for (std::int16_t i = 1; i <= 4; ++i) wide.push_back(bound({.sortWidth = 100, .sortPicture = "@s100"}, i));
    SortKey key;
    std::vector<std::pair<int, int>> slices;
    for (const ReportColumn& c : wide)
        if (key.open()) {
            BUILDSORTFIELDSTRING(ctx(), c, false, 0, Date::today(), key);
            slices.push_back({key.next, key.last});
        }
    EXPECT_EQ(slices, (std::vector<std::pair<int, int>>{{101, 100}, {201, 200}, {255, 255}}));
    EXPECT_EQ(key.text.substr(0, 6), "ALPHA ");
    EXPECT_EQ(key.text.substr(200, 6), "ALPHA ");

    // A width of 0 writes nothing and moves nothing; no slice keys the row by its number.
    SortKey none;
    BUILDSORTFIELDSTRING(ctx(), bound({.sortWidth = 0}), false, 0, Date::today(), none);
    EXPECT_EQ(none.next, 1);
    EXPECT_EQ(rowKey(none, 1), "0000000000001");
    EXPECT_EQ(rowKey(none, 2), "0000000000002");

    // A slice written of blanks alone keys it by its number as well.
    ctx().access<ADATA01A>().rec().NAME = "";
    SortKey blanks;
    BUILDSORTFIELDSTRING(ctx(), bound({.sortWidth = 6, .sortPicture = "@s6"}), false, 0, Date::today(), blanks);
    EXPECT_EQ(blanks.next, 7);
    EXPECT_EQ(rowKey(blanks, 3), "0000000000003");
}

// A slice holds its width in letters: names beyond ASCII that differ only in
// their last letter sort apart, and the next slice starts after them.
TEST_F(ColumnValues, ASortSliceHoldsItsWidthInLetters)
{
    const std::vector<ReportColumn> columns{bound({.sortWidth = 3, .sortPicture = "@s3"}, 1),
                                            bound({.name = "ADAMD:IDENNUMB", .sortWidth = 2, .sortPicture = "@s2"}, 2)};
    std::vector<std::string> keys;
    for (const char* name : {"\u00c9\u00e9b", "\u00c9\u00e9a"}) {
        ctx().access<ADATA01A>().rec().NAME = name;
        ctx().access<ADATA01A>().rec().IDENNUMB = "Z1";
        keys.push_back(keyOf(columns));
    }
    EXPECT_EQ(keys[1].substr(0, 7), "\u00c9\u00e9aZ1");
    EXPECT_LT(keys[1], keys[0]);
}

TEST_F(ColumnValues, NumbersSortByTheirValueAndNegativesBelowPositives)
{
    const std::vector<ReportColumn> cost{
        bound({.name = "ADMTS:TRTCOST", .type = 'N', .sortWidth = 17, .sortPicture = "@n017.4"})};
    std::vector<std::string> keys;
    for (const std::int64_t hundredths : {-500, 0, 500, -25, 1200}) {
        setCost(hundredths);
        keys.push_back(keyOf(cost));
    }
    EXPECT_EQ(keys[0].substr(0, 17), "000999999994.9999");
    EXPECT_EQ(keys[1].substr(0, 17), "000999999999.9999");
    EXPECT_LT(keys[0], keys[3]);
    EXPECT_LT(keys[3], keys[1]);
    EXPECT_LT(keys[1], keys[2]);
    EXPECT_LT(keys[2], keys[4]);
}

TEST_F(ColumnValues, TheCellPictureIsItsWidthUpToEighty)
{
    for (const auto& [width, picture] : std::vector<std::pair<std::uint16_t, std::string>>{
             {1, "@s1"}, {8, "@s8"}, {80, "@s80"}, {0, "@s80"}, {81, "@s80"}})
        EXPECT_EQ(GetStringFieldPicture(width), picture) << width;
}

}  // namespace
}  // namespace vlk::test
