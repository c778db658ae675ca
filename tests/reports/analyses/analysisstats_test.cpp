// The analyses' shared pieces: filter line, age text, group statistics,
// weighted gains and percentages.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "reports/analyses/analysisstats.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;

// Dereferences the parse result without a check, so the text must be a valid decimal.
Decimal statsDecimal(const char* text)
{
    return *Decimal::parse(text);
}

TEST(AnalysisFilterLine, SetFlagsInOrderAfterTheColonThenSemicolons)
{
    // Each part brings its own leading blank, which becomes the gap after the colon or semicolon
    // in the finished line.
    const std::vector<std::string> parts{" Flock Number (12)", " Breed Code (DOR)", " Lact Number (1-3)",
                                         " Gender (F)"};
    // Flags pair with parts by position and any non-zero value counts as set: {1, 0, 3, 0} picks
    // the first and third parts. With no flag set, `none` chooses between the word None and a bare
    // colon.
    const struct {
        std::vector<std::uint8_t> flags;
        bool none;
        std::string line;
    } cases[] = {
        {{1, 0, 3, 0}, true, "Filter Options: Flock Number (12); Lact Number (1-3)"},
        {{0, 0, 0, 0}, true, "Filter Options: None"},
        {{}, true, "Filter Options: None"},
        {{0, 0, 0, 0}, false, "Filter Options:"},
        {{0, 1}, true, "Filter Options: Breed Code (DOR)"},
        // A flag past the parts the analysis knows adds nothing, yet it was set.
        {{0, 0, 0, 0, 1}, true, "Filter Options:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(analysisFilterLine(c.flags, parts, c.none), c.line);
    }
    // Trailing blanks of the value are dropped before the bracket closes, while the label's
    // leading blank stays.
    EXPECT_EQ(bracketedPart(" Brd Grp", "A,B,C  "), " Brd Grp (A,B,C)");
}

TEST(AgeText, MonthsUnderAYearElseYearsAndMonths)
{
    // The cases fit days rounded to the nearest average month of about 30.44 days: 350 days is
    // 11.499 months and stays 11m, 351 is 11.53 and becomes 12 months, shown as 1:00.
    const std::pair<std::int64_t, const char*> cases[] = {
        {351, "1:00"}, {350, "11m"}, {213, "7m"}, {0, "0m"}, {700, "1:11"}, {761, "2:01"}, {7305, "20:00"},
    };
    for (const auto& [days, text] : cases) EXPECT_EQ(ageText(days), text) << days;
}

TEST(GroupStatistics, MinimumMaximumAndAverageOfTheValuesTaken)
{
    GroupStatistics birth(1);
    // A minimum that started from 0 would stay there, so the first value taken has to set it. The
    // average is 11.3 / 3 = 3.77, kept to one decimal as 3.8.
    for (const char* v : {"4.5", "3.6", "3.2"}) birth.take(statsDecimal(v));
    EXPECT_EQ(birth.minimum(), statsDecimal("3.2"));
    EXPECT_EQ(birth.maximum(), statsDecimal("4.5"));
    EXPECT_EQ(birth.average().toString(), "3.8");

    GroupStatistics variation(1);
    variation.take(statsDecimal("-2.5"));
    variation.take(statsDecimal("1.5"));
    EXPECT_EQ(variation.minimum(), statsDecimal("-2.5"));
    EXPECT_EQ(variation.maximum(), statsDecimal("1.5"));
    EXPECT_EQ(variation.average().toString(), "-0.5");

    // Nothing taken: all zero, so that a blank-when-zero picture prints blank.
    birth.reset();
    EXPECT_EQ(birth.count(), 0);
    EXPECT_TRUE(birth.minimum().isZero() && birth.maximum().isZero() && birth.average().isZero());
}

TEST(WeightedGain, GramsOverAllTheDays)
{
    WeightedGain gain;
    GroupStatistics daily;
    // Gains go in as kilograms and come out as grams a day: 3.0 kg over 30 days is the 100 given
    // to `daily`, 1.0 kg over 20 days the 50.
    gain.take(statsDecimal("3.0"), 30);
    daily.take(100);
    gain.take(statsDecimal("1.0"), 20);
    daily.take(50);
    EXPECT_EQ(gain.average(), Decimal::fromInt(80));   // 4000 g / 50 days, not the mean 75
    EXPECT_EQ(daily.minimum(), Decimal::fromInt(50));
    EXPECT_EQ(daily.maximum(), Decimal::fromInt(100));
    EXPECT_TRUE(WeightedGain().average().isZero());
}

TEST(PercentOf, ShareOfItsBaseRoundedHalfUp)
{
    EXPECT_EQ(percentOf(std::int64_t{3}, 4), Decimal::fromInt(75));
    EXPECT_EQ(percentOf(std::int64_t{10}, 40), Decimal::fromInt(25));
    EXPECT_EQ(percentOf(std::int64_t{1}, 8), Decimal::fromInt(13));   // 12.5
    // The third argument gives the decimals kept; without it the share is whole.
    EXPECT_EQ(percentOf(1, 3, 1).toString(), "33.3");
    EXPECT_TRUE(percentOf(std::int64_t{5}, 0).isZero());
}

}  // namespace
}  // namespace vlk::test
