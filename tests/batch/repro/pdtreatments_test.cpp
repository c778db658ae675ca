// What a batch's treatment line takes as it is made: its follow-up, cost and
// location; and the recheck a result asks for.
#include "batch/repro/pdtreatments.h"

#include "batch/examinationbatchfixture.h"

namespace vlk::test {
namespace {

using namespace vlk::batch;

// The units N, D, W, M and H each work out their own moment, while an unknown one hands back the
// moment passed in, which is why every case passes the same recognisable value.
TEST(BatchFollowUp, EachRepeatUnitGivesItsDateAndHoursAddUpExactly)
{
    const Date d = Date::fromYmd(2024, 6, 2);
    const FollowUpMoment kept{Date::fromYmd(2000, 1, 1), Time::fromHms(1, 0)};
    struct Case {
        const char* units;
        std::uint16_t interval;
        Time at;
        FollowUpMoment expected;
    };
    // Two months from 2 June is 2 August, 28 + 31 + 2 = 61 days, so months follow the calendar and
    // are not 30 days each. Hours carry into the date: 22:00 plus 6 is 04:00 the next day, and
    // 10:00 plus 36 is one day and 12 hours later. N gives an empty moment.
    for (const Case& c : {
             Case{"N", 5, Time::fromHms(10, 0), {}},
             Case{"D", 3, Time::fromHms(10, 0), {d.addDays(3), Time::fromHms(10, 0)}},
             Case{"W", 2, Time::fromHms(10, 0), {d.addDays(14), Time::fromHms(10, 0)}},
             Case{"M", 2, Time::fromHms(10, 0), {d.addDays(61), Time::fromHms(10, 0)}},
             Case{"H", 6, Time::fromHms(22, 0), {d.addDays(1), Time::fromHms(4, 0)}},
             Case{"H", 24, Time::fromHms(10, 0), {d.addDays(1), Time::fromHms(10, 0)}},
             Case{"H", 36, Time::fromHms(10, 0), {d.addDays(1), Time::fromHms(22, 0)}},
             Case{"Y", 1, Time::fromHms(10, 0), kept},
         }) {
        SCOPED_TRACE(std::string(c.units) + std::to_string(c.interval));
        EXPECT_EQ(CalcFollowUpDateTime(c.units, c.interval, d, c.at, kept), c.expected);
    }
}

TEST(BatchRecheck, TheChosenOptionGivesItsDays)
{
    dict::WRK2::Record row;
    row.PPRDAYS1 = 14;
    row.PPRDAYS2 = 21;
    // PPRDAYS stays at 2 for all three results, so the zero for R and C shows that the result
    // decides whether a period applies.
    row.PPRDAYS = 2;
    for (const auto& [result, days] : std::vector<std::pair<const char*, int>>{{"2", 21}, {"R", 0}, {"C", 0}}) {
        row.PPRESULT = result;
        EXPECT_EQ(recheckDays(row), days) << result;
        // R asks for a recheck although it gives 0 days, so a zero from recheckDays does not mean
        // that no recheck is wanted.
        EXPECT_EQ(asksRecheck(result), std::string(result) != "C") << result;
    }
    row.PPRESULT = "2";
    EXPECT_FALSE(recheckRefusal(row));
    // 256 is the first value past what a byte holds.
    row.PPRDAYS2 = 256;
    EXPECT_EQ(recheckRefusal(row), "The Recheck Period of 256 Days is longer than the 255 Days that can be Recorded");
}

class BatchTreatmentLineTest : public ExaminationBatchTest {};

TEST_F(BatchTreatmentLineTest, TheCostComesFromTheLatestPurchaseByThen)
{
    addItem(60, "OXY", Decimal::fromInt(10));
    // The cost is 1.25 a unit in May and 9.90 in July. On 2 June the May purchase counts: 2.5 x
    // 1.25 = 3.125, rounded up to 3.13. On 2 April nothing has been bought yet, and the cost is
    // zero.
    addPurchase(60, day(2024, 5, 1), Decimal::fromUnits(12500, 4));
    addPurchase(60, day(2024, 7, 1), Decimal::fromUnits(99000, 4));
    EXPECT_EQ(CalcTreatmentCost(ctx(), 60, day(2024, 6, 2), Decimal::fromUnits(25, 1)), Decimal::fromUnits(313, 2));
    EXPECT_EQ(CalcTreatmentCost(ctx(), 60, day(2024, 4, 2), Decimal::fromUnits(25, 1)), Decimal::fromUnits(0, 2));
}

TEST_F(BatchTreatmentLineTest, TheUdderCategoriesLeaveTheLocationOpen)
{
    const std::uint16_t quarter = codeNumber("UQTC", "999");
    // With a zero number the comparison below could pass without a real code behind it, so the
    // test stops here first.
    ASSERT_NE(quarter, 0);
    EXPECT_EQ(GetTreatmentLocation(ctx(), "OVA"), (TreatmentLocation{"999", quarter}));
    EXPECT_EQ(GetTreatmentLocation(ctx(), "MAS"), TreatmentLocation{});
    EXPECT_EQ(GetTreatmentLocation(ctx(), "UDD"), TreatmentLocation{});
}

}  // namespace
}  // namespace vlk::test
