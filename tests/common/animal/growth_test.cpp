#include "common/animal/growth.h"

#include "common/errorhandler.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "common/flockfixture.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;
using namespace vlk::common;

Decimal kg(const char* text) { return *Decimal::parse(text); }

const Date kDay0 = Date::fromYmd(2021, 3, 1);
Date day(int n) { return kDay0.addDays(n); }

class GrowthTest : public FlockTest {
protected:
    void weigh(std::uint32_t animal, Date date, const char* mass, std::uint8_t type = 0, std::int16_t adg = 0)
    {
        auto w = ctx().access<ADGRW01A>();
        w->clear();
        w.rec().ANIMNUMB = animal;
        w.rec().MEASDATE = date;
        w.rec().WEIGHT = kg(mass);
        w.rec().WGHTYPE = type;
        w.rec().ADG = adg;
        ASSERT_EQ(w->insert(), 0);
    }
    void addParameters(const char* maleBirthMass, const char* femaleBirthMass)
    {
        auto p = ctx().access<HDATA01B>();
        p->clear();
        p.rec().BRDNUMB = 1;
        p.rec().HRDNUMB = 1;
        p.rec().BRDCODE = "DOR";
        p.rec().AVGBMASSMALES = kg(maleBirthMass);
        p.rec().AVGBMASSFEMALES = kg(femaleBirthMass);
        ASSERT_EQ(p->insert(), 0);
    }
    void addLambing(std::uint32_t bnot, std::uint32_t dam, Date date, std::uint16_t lactation)
    {
        auto l = ctx().access<ADREP01A>();
        l->clear();
        l.rec().BNOTNUMB = bnot;
        l.rec().ANIMNUMB = dam;
        l.rec().CALFDATE = date;
        l.rec().LACTNUMB = lactation;
        ASSERT_EQ(l->insert(), 0);
    }
};

TEST_F(GrowthTest, GainSinceThePreviousWeighing)
{
    weigh(1, day(0), "20.0");
    weigh(2, day(0), "20.0");
    weigh(2, day(40), "25.0");   // same date as the new weighing: not earlier
    weigh(3, day(0), "0.5");
    weigh(5, day(10), "20.0");   // another animal's only

    EXPECT_EQ(CALCADG(ctx(), 1, kg("30.0"), day(40)), 250);
    EXPECT_EQ(CALCADG(ctx(), 1, kg("19.0"), day(3)), -333);
    EXPECT_EQ(CALCADG(ctx(), 2, kg("30.0"), day(40)), 250);
    EXPECT_EQ(CALCADG(ctx(), 1, kg("30.0"), day(0)), 0);
    EXPECT_EQ(CALCADG(ctx(), 4, kg("30.0"), day(40)), 0);
    // A mistyped mass saturates instead of wrapping into a loss.
    EXPECT_EQ(CALCADG(ctx(), 3, kg("999.9"), day(1)), 32767);
}

TEST_F(GrowthTest, ReadsBesideTheCallersOwnWeighingBuffer)
{
    weigh(1, day(0), "20.0");
    weigh(1, day(10), "22.0");
    auto mine = ctx().access<ADGRW01A>();
    mine->clear();
    mine.rec().ANIMNUMB = 1;
    mine.rec().MEASDATE = day(10);
    ASSERT_EQ(mine->fetch(ADAWS::ANIMNUMBMEASDATEK), 0);
    mine.rec().WEIGHT = kg("23.5");   // being edited

    EXPECT_EQ(CALCADG(ctx(), 1, mine.rec().WEIGHT, day(10)), 350);
    Decimal mass = kg("0.0");
    EXPECT_EQ(GetMassPrevious(ctx(), 2, 1, mass), day(0));
    EXPECT_EQ(mine.rec().WEIGHT.toString(), "23.5");
    EXPECT_EQ(mine.rec().MEASDATE, day(10));
    ASSERT_EQ(mine->update(), 0);
}

// The procedures share one weighings alias: whatever animal's range another
// left it walking, each reads its own animal's weighings.
TEST_F(GrowthTest, EachReadsItsOwnAnimalWhateverRangeTheAliasWasLeftIn)
{
    weigh(1, day(0), "20.0");
    weigh(1, day(10), "22.0");
    weigh(2, day(0), "30.0");
    weigh(2, day(5), "31.0", 4);
    Decimal mass = kg("0.0");
    EXPECT_EQ(GetMassPrevious(ctx(), 5, 1, mass), day(0));   // walks animal 1's range to its end
    EXPECT_EQ(CALCADG(ctx(), 2, kg("32.0"), day(10)), 200);
    EXPECT_EQ(GetMassPrevious(ctx(), 1, 1, mass), day(10));
    EXPECT_EQ(GetMassAsonDateSupplied(ctx(), 2, day(1), mass), day(0));
    EXPECT_EQ(mass.toString(), "30.0");
    EXPECT_EQ(GetMassPrevious(ctx(), 1, 1, mass), day(10));
    EXPECT_EQ(GetMassLastType(ctx(), 4, 2, mass), day(5));
}

TEST_F(GrowthTest, GainSinceBirthStopsAtTheAgeLimit)
{
    addParameters("4.5", "0.0");
    const Date born = day(0);
    addAnimal(1, "RAM1", "002", born);
    addAnimal(2, "RAM2", "002", born);
    addAnimal(3, "EWE1", "001", born);
    addAnimal(4, "EWE2", "003", born);
    addAnimal(5, "EWE3", "001", born);
    addAnimal(6, "NONE", "000", born);
    weigh(1, born, "4.0");
    weigh(3, born, "4.0");
    weigh(4, born, "4.0");
    addLambing(1, 3, day(400), 1);
    addLambing(2, 3, day(700), 2);
    addLambing(3, 4, day(500), 2);   // the first lambing on record is not lactation 1
    const auto gender = [&](const char* code) { return codeNumber("GENC", code); };

    const struct {
        std::uint32_t animal;
        std::uint16_t lactation;
        const char* gender;
        int age;
        const char* mass;
        std::int16_t expected;
    } cases[] = {
        {1, 0, "002", 852, "89.2", 100},   // (89.2 - 4.0) kg over 852 days
        {1, 0, "002", 853, "89.2", 0},
        {1, 0, "002", 0, "4.0", 0},         // not after birth
        {2, 0, "002", 100, "14.5", 100},    // no birth weighing: the default birth mass
        {6, 0, "000", 100, "14.5", 100},    // no gender determined counts with the males
        {3, 0, "001", 2000, "204.0", 100},  // before lactation 1 there is no limit
        {3, 2, "001", 400, "44.0", 100},    // up to and including the first lambing
        {3, 2, "001", 401, "44.1", 0},
        {4, 2, "003", 852, "89.2", 100},    // no first-lactation record: 28 months
        {4, 2, "003", 853, "89.3", 0},
        {5, 0, "001", 100, "14.0", 0},      // no birth weighing and a default of 0
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CalcADA(ctx(), c.animal, c.lactation, gender(c.gender), born, kg(c.mass), day(c.age)), c.expected)
            << c.animal << " at " << c.age;
    }
    // An unrecorded gender is no code at all, not a missing code record.
    EXPECT_EQ(CalcADA(ctx(), 2, 0, 0, born, kg("14.5"), day(100)), 100);
    EXPECT_TRUE(port_.messages().empty());
}

TEST_F(GrowthTest, GainSinceBirthEndsWithoutItsAnimalOrFlockBreed)
{
    addAnimal(1, "RAM1", "002", day(0));
    const std::uint16_t male = codeNumber("GENC", "002");
    EXPECT_THROW(CalcADA(ctx(), 1, 0, male, day(0), kg("20.0"), day(100)), ProcedureHalted);
    EXPECT_NE(port_.lastMessage().text.find("Unable to Read Flock/Breed record"), std::string::npos);
    addParameters("4.5", "4.0");
    EXPECT_THROW(CalcADA(ctx(), 9, 0, male, day(0), kg("20.0"), day(100)), ProcedureHalted);
    EXPECT_NE(port_.lastMessage().text.find("Unable to Read Master Animal record"), std::string::npos);
}

TEST_F(GrowthTest, MassOnADate)
{
    weigh(1, day(-20), "20.0");
    weigh(1, day(10), "25.0");
    weigh(1, day(100), "40.0");
    weigh(2, day(-10), "30.0");
    weigh(2, day(0), "31.0");
    weigh(2, day(10), "32.0");
    weigh(3, day(-5), "10.0");
    weigh(3, day(5), "11.0");

    Decimal mass = Decimal::fromUnits(0, 2);   // the caller's places stay
    EXPECT_EQ(GetMassAsonDateSupplied(ctx(), 1, day(0), mass, 30), day(10));
    EXPECT_EQ(mass.toString(), "25.00");
    EXPECT_EQ(GetMassAsonDateSupplied(ctx(), 2, day(0), mass, 30), day(0));
    EXPECT_EQ(mass.toString(), "31.00");
    // Equally far either side: the mass already reached.
    EXPECT_EQ(GetMassAsonDateSupplied(ctx(), 3, day(0), mass, 5), day(-5));
    EXPECT_EQ(GetMassAsonDateSupplied(ctx(), 1, day(50), mass, 30), Date());
    EXPECT_TRUE(mass.isZero());
    // Without a window: the latest on or before the date.
    EXPECT_EQ(GetMassAsonDateSupplied(ctx(), 1, day(50), mass), day(10));
    EXPECT_EQ(mass.toString(), "25.00");
    EXPECT_EQ(GetMassAsonDateSupplied(ctx(), 1, day(-21), mass), Date());
    // Animal 0 touches nothing.
    mass = kg("7.5");
    EXPECT_EQ(GetMassAsonDateSupplied(ctx(), 0, day(0), mass, 30), Date());
    EXPECT_EQ(mass.toString(), "7.5");
}

TEST_F(GrowthTest, EarlierWeighings)
{
    weigh(1, day(0), "20.0", 1, 0);
    weigh(1, day(30), "26.0", 0, 200);
    weigh(1, day(45), "30.5", 0, 300);
    weigh(2, day(5), "15.0", 1, 0);

    Decimal mass = kg("0.0");
    std::int16_t adg = -1;
    std::uint32_t days = 99;
    EXPECT_EQ(GetMassPrevious(ctx(), 1, 1, mass, &adg, Date(), &days), day(45));
    EXPECT_EQ(mass.toString(), "30.5");
    EXPECT_EQ(adg, 300);
    EXPECT_EQ(days, 0u);
    EXPECT_EQ(GetMassPrevious(ctx(), 0, 1, mass), day(45));
    EXPECT_EQ(GetMassPrevious(ctx(), 2, 1, mass, &adg, Date(), &days), day(30));
    EXPECT_EQ(days, 15u);
    EXPECT_EQ(adg, 200);
    // Fewer than n: the oldest.
    EXPECT_EQ(GetMassPrevious(ctx(), 2, 2, mass), day(5));
    EXPECT_EQ(mass.toString(), "15.0");
    EXPECT_EQ(GetMassPrevious(ctx(), 5, 1, mass, nullptr, day(30)), day(30));
    EXPECT_EQ(GetMassPrevious(ctx(), 1, 1, mass, nullptr, day(46)), Date());
    EXPECT_TRUE(mass.isZero());
    EXPECT_EQ(GetMassPrevious(ctx(), 1, 3, mass, &adg), Date());
    EXPECT_EQ(adg, 0);
}

TEST_F(GrowthTest, LatestWeighingOfAType)
{
    weigh(1, day(0), "4.0", 1);
    weigh(1, day(90), "30.0", 3, 290);
    weigh(1, day(95), "31.0", 3, 200);
    weigh(1, day(100), "32.0", 0, 200);
    weigh(2, day(10), "5.0", 5);

    Decimal mass = kg("0.0");
    std::int16_t adg = 0;
    EXPECT_EQ(GetMassLastType(ctx(), 3, 1, mass, &adg), day(95));
    EXPECT_EQ(mass.toString(), "31.0");
    EXPECT_EQ(adg, 200);
    EXPECT_EQ(GetMassLastType(ctx(), 1, 1, mass), day(0));
    EXPECT_EQ(GetMassLastType(ctx(), 5, 1, mass, &adg), Date());
    EXPECT_TRUE(mass.isZero());
    EXPECT_EQ(adg, 0);
}

TEST_F(GrowthTest, TwoWeekAveragesAndShortTermGains)
{
    // A weighing on the date itself is day 1.
    const Date today = day(100);
    weigh(1, today, "50.0", 0, 1000);
    weigh(1, day(99), "49.0", 0, 1000);
    weigh(1, day(97), "48.0", 0, 1000);   // day 4
    weigh(1, day(96), "47.0", 0, 1000);   // day 5
    weigh(1, day(93), "40.0", 0, 2000);   // day 8
    weigh(1, day(87), "41.0", 0, 2000);   // day 14
    weigh(1, day(86), "99.0", 0, 2000);   // day 15: beyond both windows
    weigh(1, day(101), "99.0", 0, 2000);  // after the date: passed over

    Decimal avg = kg("0.0"), prev = kg("0.0");
    std::int16_t g3 = -1, g4 = -1, g5 = -1;
    Get7DayMassAverages(ctx(), 1, today, avg, prev, std::nullopt, std::nullopt, &g3, &g4, &g5);
    EXPECT_EQ(avg.toString(), "48.5");
    EXPECT_EQ(prev.toString(), "40.5");
    EXPECT_EQ(g3, 2);
    EXPECT_EQ(g4, 3);
    EXPECT_EQ(g5, 4);

    // A weighing being entered (not yet stored) is day 0: both windows and the
    // gain days close a day earlier.
    const Date entry = day(200);
    weigh(2, day(199), "50.0", 0, 1000);   // day 1
    weigh(2, day(198), "49.0", 0, 1000);
    weigh(2, day(197), "48.0", 0, 1000);   // day 3: counts for 4 days
    weigh(2, day(196), "47.0", 0, 1000);   // day 4: counts for 5 days
    weigh(2, day(194), "45.0", 0, 1000);   // day 6
    weigh(2, day(193), "40.0", 0, 1000);   // day 7: the previous window
    weigh(2, day(187), "42.0", 0, 1000);   // day 13
    weigh(2, day(186), "99.0", 0, 1000);   // day 14: beyond
    Get7DayMassAverages(ctx(), 2, entry, avg, prev, kg("51.0"), std::int16_t{1000}, &g3, &g4, &g5);
    EXPECT_EQ(avg.toString(), "48.3");   // 290 kg over 6
    EXPECT_EQ(prev.toString(), "41.0");
    EXPECT_EQ(g3, 3);
    EXPECT_EQ(g4, 4);
    EXPECT_EQ(g5, 5);

    // The 5-day figure stands on its own without a weighing on day 4.
    weigh(3, entry, "30.0", 0, 1000);
    weigh(3, day(196), "29.0", 0, 2000);   // day 5
    Get7DayMassAverages(ctx(), 3, entry, avg, prev, std::nullopt, std::nullopt, &g3, &g4, &g5);
    EXPECT_EQ(g3, 1);
    EXPECT_EQ(g4, 0);
    EXPECT_EQ(g5, 3);

    // Last weighed 300 days ago, or no animal: nothing.
    weigh(4, day(-200), "30.0", 0, 1000);
    for (std::uint32_t animal : {4u, 0u}) {
        Get7DayMassAverages(ctx(), animal, today, avg, prev, std::nullopt, std::nullopt, &g3, &g4, &g5);
        EXPECT_TRUE(avg.isZero() && prev.isZero()) << animal;
        EXPECT_EQ(g3 + g4 + g5, 0) << animal;
    }
}

TEST(WeighTypes, ExportCodes)
{
    const char* expected[] = {"RW", "BW", "LW", "WL", "WE", "MW", "", ""};
    for (std::uint8_t t = 0; t < 8; ++t) EXPECT_EQ(ReturnExtWeighType(t), expected[t]) << int(t);
    EXPECT_EQ(ReturnExtWeighType(255), "");
}

}  // namespace
}  // namespace vlk::test
