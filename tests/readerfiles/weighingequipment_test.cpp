/*
 * Checks that a scale and weigh date written into a mode string parse back unchanged, and that a
 * weigh date is refused when it lies after today.
 */
#include "readerfiles/weighingequipment.h"

#include <gtest/gtest.h>

namespace vlk::readerfiles {
namespace {

TEST(WeighingEquipment, TheCallReachesTheBrowseWhole)
{
    for (const MassBrowseCall& call : {MassBrowseCall{Scale::Rudd, Date::fromYmd(2026, 3, 20)},
                                       MassBrowseCall{Scale::Lmi, Date()}}) {
        const auto back = parseMassBrowseMode(massBrowseMode(call));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->scale, call.scale);
        EXPECT_EQ(back->weighDate, call.weighDate);
    }
    for (const char* bad : {"", "3 100", "1", "1 x", "2 -5", "1 99999999"}) EXPECT_FALSE(parseMassBrowseMode(bad)) << bad;
}

TEST(WeighingEquipment, OnlyAFutureWeighDateIsRefused)
{
    const Date today = Date::fromYmd(2026, 4, 1);
    EXPECT_EQ(weighDateRefusal(today.addDays(1), today), "The Weigh Date cannot be a Date in the Future");
    EXPECT_FALSE(weighDateRefusal(today, today));
    // An empty date is not refused here; the window test expects its own "A value is required"
    // warning for that case.
    EXPECT_FALSE(weighDateRefusal(Date(), today));
}

}  // namespace
}  // namespace vlk::readerfiles
