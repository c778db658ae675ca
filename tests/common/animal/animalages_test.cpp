/*
 * Checks how ages come out as text from two dates or from a day count, and how a minimum breeding
 * date is built from a birth date. The first three tests are plain tables run row by row without a
 * fixture. The last two store flock and breed parameters through FlockTest first, because that
 * calculation reads a record and ends with ProcedureHalted when there is none. The expected values
 * rest on months of 30.4375 days, a twelfth of 365.25.
 */
#include "common/animal/animalages.h"

#include "common/errorhandler.h"
#include "dictionary/generated/HDATA01B.h"
#include "common/flockfixture.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;
using namespace vlk::common;

Date d(int y, int m, int day) { return Date::fromYmd(y, m, day); }

struct AgeCase {
    Date birth;
    Date asOf;
    std::uint8_t yearsAndMonths;
    std::uint8_t decimals;
    std::string expected;
};

TEST(AnimalAges, AgeOnADate)
{
    const AgeCase cases[] = {
        // The birthday later in the year: 236 days are 7.75 months.
        {d(2020, 5, 10), d(2021, 1, 1), 1, 0, "0:08"},
        // 11.96 months carry into a whole year.
        {d(2019, 3, 15), d(2021, 3, 14), 1, 0, "2:00"},
        {d(2019, 1, 1), d(2021, 6, 5), 1, 0, "2:05"},
        {d(2008, 1, 1), d(2021, 1, 1), 1, 0, "13:00"},
        {d(2021, 1, 1), d(2021, 1, 1), 1, 0, "0:00"},
        {d(2021, 1, 1), d(2021, 1, 1), 0, 0, "0"},
        // 30 days are 0.99 months.
        {d(2021, 1, 1), d(2021, 1, 31), 0, 0, "1"},
        {d(2021, 1, 1), d(2021, 1, 31), 0, 1, "1.0"},
        {d(2021, 1, 1), d(2021, 1, 31), 0, 2, "0.99"},
        {d(2020, 1, 1), d(2021, 6, 4), 0, 2, "17.08"},
        {d(2020, 1, 1), d(2021, 6, 4), 0, 3, ""},
        // Born after the date, or a date missing: no age.
        {d(2021, 2, 1), d(2021, 1, 31), 1, 0, ""},
        {d(2021, 2, 1), d(2021, 1, 31), 0, 2, ""},
        {Date(), d(2021, 1, 31), 1, 0, ""},
        {Date(), d(2021, 1, 31), 0, 0, ""},
        {d(2021, 1, 1), Date(), 0, 0, ""},
        // A 29 February birthday comes on 28 February in other years.
        {d(2020, 2, 29), d(2021, 2, 28), 1, 0, "1:00"},
        {d(2020, 2, 29), d(2021, 2, 1), 1, 0, "0:11"},
        {d(2020, 2, 29), d(2024, 2, 29), 1, 0, "4:00"},
    };
    for (const AgeCase& c : cases) {
        // The uint8_t values are cast to int because a stream would print them as characters.
        EXPECT_EQ(CALCANIMALSAGE(c.yearsAndMonths, c.birth, c.asOf, c.decimals), c.expected)
            << c.birth.count() << " " << c.asOf.count() << " " << int(c.yearsAndMonths) << " " << int(c.decimals);
    }
}

// A list's five places keep the "m": whole months once the decimal would
// push it out, and nothing at all without an age.
TEST(AnimalAges, MonthsInAListColumnKeepTheirMark)
{
    const Date today = d(2026, 4, 1);
    // 3044 days are 100.01 months; with one decimal "100.0m" takes six places, so width 5 yields
    // "100m". With two decimals and width 6 the text also falls back to whole months, not to one
    // decimal. A count of -1 puts the birth a day after today.
    const struct {
        std::int32_t days;
        std::uint8_t decimals;
        std::size_t width;
        std::string expected;
    } cases[] = {
        {228, 1, 5, "7.5m"},
        {3013, 1, 5, "99.0m"},
        {3044, 1, 5, "100m"},
        {3053, 1, 5, "100m"},
        {3053, 0, 5, "100m"},
        {3053, 1, 6, "100.3m"},
        {3044, 2, 6, "100m"},
        {30440, 1, 5, "1000m"},
        {-1, 1, 5, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(monthsAgeText(today.addDays(-c.days), today, c.decimals, c.width), c.expected) << c.days;
    EXPECT_EQ(monthsAgeText(Date(), today, 1), "");
}

TEST(AnimalAges, AgeOfADayCount)
{
    // 400 days are one year of 365.25 plus 34.75 days, or 1.14 months, hence 1:01; as months alone
    // they are 13.14. For 745 days the 14.5 left over two years are 0.48 months and round down to
    // 2:00.
    const struct {
        std::uint32_t days;
        std::uint8_t yearsAndMonths;
        std::string expected;
    } cases[] = {
        {400, 1, "1:01"}, {400, 0, "13"}, {0, 1, "0:00"}, {0, 0, "0"},
        // 365 days are not yet a year of 365.25, but 11.99 months carry.
        {365, 1, "1:00"}, {366, 1, "1:00"}, {3653, 1, "10:00"}, {745, 1, "2:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CONVERTDATES_CCYYMM(c.yearsAndMonths, c.days), c.expected) << c.days << " " << int(c.yearsAndMonths);
}

class MinBreedingDateTest : public FlockTest {
protected:
    // BRDNUMB comes from the flock alone, so two breeds added for one flock would share the
    // number.
    void addParameters(std::uint16_t flock, const std::string& breed, std::uint16_t months)
    {
        auto p = ctx().access<HDATA01B>();
        p->clear();
        p.rec().BRDNUMB = flock * 100u + 1;
        p.rec().HRDNUMB = flock;
        p.rec().BRDCODE = breed;
        p.rec().MINBREDAGE = months;
        ASSERT_EQ(p->insert(), 0);
    }
};

TEST_F(MinBreedingDateTest, AddsTheFlockBreedMinimumAge)
{
    addParameters(1, "DOR", 8);
    addParameters(2, "DOR", 0);
    const Date born = d(2020, 5, 10);
    // 8 months are 243.5 days.
    EXPECT_EQ(CalcMinBreedingDate(ctx(), "DOR", 1, born), born.addDays(244));
    // A minimum age of 0 months leaves the birth date as it is.
    EXPECT_EQ(CalcMinBreedingDate(ctx(), "DOR", 2, born), born);
    EXPECT_TRUE(CalcMinBreedingDate(ctx(), "DOR", 1, Date()).isNull());
}

// The flock has a record, but for another breed, so the lookup must match both.
TEST_F(MinBreedingDateTest, AMissingParameterRecordEndsTheProcedure)
{
    addParameters(1, "DOR", 8);
    EXPECT_THROW(CalcMinBreedingDate(ctx(), "MER", 1, d(2020, 5, 10)), ProcedureHalted);
    ASSERT_FALSE(port_.messages().empty());
    EXPECT_NE(port_.messages().front().text.find("Unable to Read Flock/Breed Parameter record"), std::string::npos);
}

}  // namespace
}  // namespace vlk::test
