// The time arithmetic and derived values every reproduction form shares, and
// the choice of a recommended sire, as tables of cases.
#include "reproduction/reproductioncycle.h"

#include <gtest/gtest.h>

namespace vlk::test {
namespace {

using namespace vlk::reproduction;

// Checks the reproduction arithmetic with plain values and no database: each test lists inputs
// beside the expected results, calls the functions under test and compares. The first three tests
// move between mating, heat and diagnosis in half-day and whole-day steps, the fourth covers day
// counts and their shades, and the last covers the choice of sire. The shade and sire tests fill a
// parameter record by hand, so the limits behind each expected value stand next to the cases.
Moment at(int y, int m, int d, int hh, int mm)
{
    return {Date::fromYmd(y, m, d), Time::fromHms(hh, mm)};
}

// The heat is the expected result; the code decides whether it lies twelve hours before the mating
// or at the same moment.
struct HeatCase {
    const char* code;
    Moment mating;
    Moment heat;
};

TEST(ReproductionCycle, TheHeatOfAMatingIsTwelveHoursEarlierUnlessNaturalService)
{
    // A time counts hundredths of a second from 1 at midnight, because an empty Time is no time at
    // all. Noon is HalfDay + 1, so taking off HalfDay leaves Time(1) on the same day.
    // Time(HalfDay) would leave 0, so it has to become 2 * HalfDay on the day before.
    const HeatCase cases[] = {
        {"003", at(2024, 3, 10, 8, 0), at(2024, 3, 9, 20, 0)},
        {"003", at(2024, 3, 10, 12, 0), {Date::fromYmd(2024, 3, 10), Time(1)}},  // midnight
        {"006", at(2024, 3, 1, 6, 30), at(2024, 2, 29, 18, 30)},                // leap day
        {"008", at(2024, 1, 1, 0, 0), at(2023, 12, 31, 12, 0)},                 // across the year
        {"007", at(2024, 5, 1, 23, 59), at(2024, 5, 1, 11, 59)},
        {"001", at(2024, 3, 10, 8, 0), at(2024, 3, 10, 8, 0)},
        {"002", at(2024, 3, 10, 8, 0), at(2024, 3, 10, 8, 0)},
        {"005", at(2024, 3, 10, 8, 0), at(2024, 3, 10, 8, 0)},
        // The last hundredth before noon stays a real time the day before.
        {"003", {Date::fromYmd(2024, 3, 10), Time(HalfDay)}, {Date::fromYmd(2024, 3, 9), Time(2 * HalfDay)}},
    };
    for (const HeatCase& c : cases)
        EXPECT_EQ(heatOfMating(c.code, c.mating.date, c.mating.time), c.heat)
            << c.code << " " << messageDate(c.mating.date) << " " << messageTime(c.mating.time);
    // A mating without a time derives no heat.
    EXPECT_EQ(heatOfMating("003", Date::fromYmd(2024, 3, 10), Time()), Moment{});
}

TEST(ReproductionCycle, TheFirstMatingOfAHeatIsProposedTwelveHoursLater)
{
    // Each pair is a heat and its proposed mating. Time(HalfDay) plus HalfDay is 2 * HalfDay, the
    // last time that still fits in the same day; anything later moves to the next date, as 12:30
    // on 31 December does.
    const std::pair<Moment, Moment> cases[] = {
        {at(2024, 3, 10, 20, 0), at(2024, 3, 11, 8, 0)},
        {at(2024, 3, 10, 6, 0), at(2024, 3, 10, 18, 0)},
        {at(2024, 2, 28, 23, 0), at(2024, 2, 29, 11, 0)},
        {at(2023, 2, 28, 23, 0), at(2023, 3, 1, 11, 0)},
        {at(2024, 12, 31, 12, 30), at(2025, 1, 1, 0, 30)},
        {{Date::fromYmd(2024, 3, 10), Time(HalfDay)}, {Date::fromYmd(2024, 3, 10), Time(2 * HalfDay)}},
    };
    for (const auto& [heat, mating] : cases)
        EXPECT_EQ(matingAfterHeat(heat.date, heat.time), mating) << messageDate(heat.date) << messageTime(heat.time);
}

TEST(ReproductionCycle, ADiagnosisImpliesItsMatingAndHeat)
{
    // Counting 61 days back from 1 May 2024 gives 1 March. The expected mating time is 06:00, so
    // the heat falls on 29 February at 18:00.
    const ImpliedMating ai = matingOfDiagnosis("003", Date::fromYmd(2024, 5, 1), 61);
    EXPECT_EQ(ai.mating, at(2024, 3, 1, 6, 0));
    EXPECT_EQ(ai.heat, at(2024, 2, 29, 18, 0));
    // Code "001" has no twelve-hour shift, so both moments coincide.
    const ImpliedMating natural = matingOfDiagnosis("001", Date::fromYmd(2024, 5, 1), 61);
    EXPECT_EQ(natural.heat, natural.mating);
}

TEST(ReproductionCycle, DaysInMilkAndTheHeatInterval)
{
    // The count is right-aligned in four characters, so 45 days carry two leading spaces.
    EXPECT_EQ(daysInMilk(Date::fromYmd(2024, 1, 1), Date(), Date::fromYmd(2024, 2, 15)), "  45");
    EXPECT_EQ(daysInMilk(Date::fromYmd(2023, 1, 1), Date(), Date::fromYmd(2024, 1, 1)), " 365");
    // A maiden ewe: her age in whole months of 30.4375 days, and "m".
    EXPECT_EQ(daysInMilk(Date(), Date::fromYmd(2022, 9, 1), Date::fromYmd(2024, 3, 1)), "18m");
    // An empty earlier date gives 0, which intervalShade then leaves without a shade.
    EXPECT_EQ(heatInterval(Date::fromYmd(2024, 1, 31), Date::fromYmd(2024, 2, 17)), 17);
    EXPECT_EQ(heatInterval(Date(), Date::fromYmd(2024, 2, 17)), 0);

    // Only the limits that the three shade functions are tested against here are filled in.
    dict::HDHBT::Record p;
    p.MINVWP = 40;
    p.MINCYCLE = 14;
    p.MAXCYCLE = 20;
    p.AIS1STBULL = 2;
    p.AIS2NDBULL = 1;
    // The days as the row holds them: a heat of an earlier lactation is not
    // measured against the ewe's newer lambing.
    const std::pair<const char*, Shade> daysLactating[] = {
        {"  39", Shade::Red}, {"  40", Shade::Green}, {"1010", Shade::Green}, {"18m", Shade::None}, {"", Shade::None}};
    // The shade is read from the displayed text: 39 is below MINVWP, 40 already meets it, and a
    // text in months or an empty one gets no shade.
    for (const auto& [shown, shade] : daysLactating) EXPECT_EQ(daysInMilkShade(shown, p), shade) << shown;
    // Both limits belong to the green range, so 14 and 20 pass while 13 and 21 are red.
    const std::pair<std::uint16_t, Shade> intervals[] = {
        {0, Shade::None}, {13, Shade::Red}, {14, Shade::Green}, {20, Shade::Green}, {21, Shade::Red}};
    for (const auto& [days, shade] : intervals) EXPECT_EQ(intervalShade(days, p), shade) << days;
    // Green lasts up to AIS1STBULL, here 2, and fuchsia up to the sum with AIS2NDBULL, here 3; a
    // fourth mating is red.
    const std::pair<std::uint16_t, Shade> matings[] = {
        {0, Shade::None}, {2, Shade::Green}, {3, Shade::Fuchsia}, {4, Shade::Red}};
    for (const auto& [n, shade] : matings) EXPECT_EQ(matingsShade(n, p), shade) << n;
}

TEST(ReproductionCycle, TheRecommendedSireFollowsTheServicesOfEachBull)
{
    // With 2, 2 and 1 services per bull, counts 0 and 1 give the first sire, 2 and 3 the second, 4
    // the third, and 5 or more the fourth.
    dict::HDHBT::Record p;
    p.AIS1STBULL = 2;
    p.AIS2NDBULL = 2;
    p.AIS3RDBULL = 1;
    dict::ADRES::Record all;
    all.SIRENUMB1 = 11, all.RECOCODE1 = 1;
    all.SIRENUMB2 = 12, all.RECOCODE2 = 2;
    all.SIRENUMB3 = 13, all.RECOCODE3 = 3;
    all.SIRENUMB4 = 14, all.RECOCODE4 = 4;
    // The gaps in this record test the fallback: an empty choice yields the nearest filled one
    // before it, so 2 matings give sire 11 and 5 give sire 13.
    dict::ADRES::Record firstAndThird;
    firstAndThird.SIRENUMB1 = 11, firstAndThird.RECOCODE1 = 1;
    firstAndThird.SIRENUMB3 = 13, firstAndThird.RECOCODE3 = 3;
    dict::ADRES::Record firstOnly;
    firstOnly.SIRENUMB1 = 11, firstOnly.RECOCODE1 = 1;

    struct Case {
        const dict::ADRES::Record* recommendation;
        std::uint16_t matings;
        // When false, the choice stops at the third sire however many matings there are, as the
        // cases with 9 show.
        bool fourth;
        RecommendedSire sire;
    };
    const Case cases[] = {
        {&all, 0, true, {11, 1}},           {&all, 1, true, {11, 1}},
        {&all, 2, true, {12, 2}},           {&all, 3, true, {12, 2}},
        {&all, 4, true, {13, 3}},           {&all, 5, true, {14, 4}},
        {&all, 9, false, {13, 3}},          {&firstOnly, 2, true, {11, 1}},
        {&firstAndThird, 2, true, {11, 1}}, {&firstAndThird, 5, true, {13, 3}},
        {&firstAndThird, 9, false, {13, 3}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(recommendedSire(*c.recommendation, c.matings, p, c.fourth), c.sire)
            << c.matings << " fourth " << c.fourth;
}

}  // namespace
}  // namespace vlk::test
