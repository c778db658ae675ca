// The start every window gives an attention row: the animal's fields, the
// window and the sort text of the chosen order.
#include <gtest/gtest.h>

#include "reports/attention/attentionrow.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;

TEST(AttentionRow, StartsWithTheAnimalTheWindowAndTheSortText)
{
    dict::ADAMD::Record a;
    a.ANIMNUMB = 12;
    a.IDENNUMB = "ZA 0012";
    a.BRTDATE = Date::fromYmd(2023, 4, 5);
    a.BRDCODE = "DOP";
    a.LACTNUMB = 2;
    a.LASTCALFDATE = Date::fromYmd(2026, 8, 1);
    const Date from = Date::fromYmd(2026, 12, 1), to = Date::fromYmd(2026, 12, 31), due = Date::fromYmd(2026, 12, 9);
    const std::pair<AttentionSort, std::string> orders[] = {
        {AttentionSort::DateIdentity, "20261209-ZA 0012       "},   // the identity's whole 14 characters
        {AttentionSort::GroupIdentity, "MILK1 ZA 0012"},
        {AttentionSort::Identity, "ZA 0012"},
    };
    for (const auto& [sort, text] : orders) {
        dict::WRK1::Record row;
        row.Remarks = "left from the last row";
        startAttentionRow(row, a, {3, from, to, sort, due, "MILK1   "});
        EXPECT_EQ(row.STRSORT, text);
        EXPECT_EQ(row.INTNUMB, 3u);
        EXPECT_EQ(row.ANIMNUMB, 12u);
        EXPECT_EQ(row.IDENNUMB, "ZA 0012");
        EXPECT_EQ(row.ICARBRDCODE, "DOP");
        EXPECT_EQ(row.LACTNUMB, 2);
        EXPECT_EQ(row.LAMBDATE, a.LASTCALFDATE);
        EXPECT_EQ(row.STRDATE, from);
        EXPECT_EQ(row.ENDDATE, to);
        EXPECT_TRUE(row.Remarks.empty());
    }
}

}  // namespace
}  // namespace vlk::test
