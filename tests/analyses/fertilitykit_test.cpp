// The fertility engine on females written out as records: the calendar,
// the rules of one female's figures as a table of cases, and the groups'
// heat-cycle average.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "analyses/fertilitycompile.h"
#include "analyses/fertilitykit.h"
#include "runtime/workerprogress.h"

namespace vlk::analyses {
namespace {

// Runs the fertility engine on histories built in memory, with no database. Small builders make
// heats, matings and ewes, and a table of cases pairs each history with the figures it must give.
// The calendar is tested by itself first, since the engine takes its period from it. The later
// tests follow the figures onward: into the dissections, which are filled female by female and
// then completed, and into the group rows of a whole flock.
Date ymd(int y, int m, int day) { return Date::fromYmd(y, m, day); }

// Makes names from the numbers alone, so a dissection row can be found by a known key such as
// SIRE-9; number 0 gives a blank name.
struct Names : ServiceNames {
    std::string sireIdentity(std::uint32_t sire) const override { return sire ? "SIRE-" + std::to_string(sire) : ""; }
    std::string operatorCode(std::uint16_t n) const override { return n ? "OP" + std::to_string(n) : ""; }
};

// A heat with a mating on the same day. The pregnant flag is set independently of pd, so a case
// that wants a confirmed conception passes both as true.
HeatRecord mating(std::uint16_t lactation, Date date, bool pd = false, bool pregnant = false,
                  std::string impregnation = "", std::uint32_t sire = 7)
{
    HeatRecord r;
    r.lactation = lactation;
    r.heatDate = date;
    r.heatCode = "001";
    r.matingDate = date;
    r.impregnation = std::move(impregnation);
    r.sire = sire;
    // Without pd the date stays blank, which means no PD was done; with it the PD falls 40 days
    // after the mating.
    if (pd) r.pdDate = date.addDays(40);
    r.pregnant = pregnant;
    return r;
}

// A heat without a mating: the mating date and sire keep their defaults, and a PD, if asked for,
// falls on the day of the heat itself.
HeatRecord heat(std::uint16_t lactation, Date date, std::string code, bool pd = false, bool pregnant = false)
{
    HeatRecord r;
    r.lactation = lactation;
    r.heatDate = date;
    r.heatCode = std::move(code);
    if (pd) r.pdDate = date;
    r.pregnant = pregnant;
    return r;
}

// The lambing list is left empty and only lastLambing is set; cases that need an earlier
// lactation's lambing fill the list themselves.
FemaleHistory ewe(std::uint16_t lactation, Date lastLambing)
{
    FemaleHistory f;
    f.animal = 1;
    f.identity = "EWE-1";
    f.birth = ymd(2020, 6, 1);
    f.lactation = lactation;
    f.lastLambing = lastLambing;
    return f;
}

TEST(FertilityCalendar, MonthsAndServicePeriodsOfAYearFromMidJanuary)
{
    // A year that starts in mid-month touches 13 calendar months, so January appears twice: from
    // the 15th in slot 0 and up to the 14th in slot 12.
    const FertilityCalendar cal(ymd(2023, 1, 15), ymd(2024, 1, 14));
    const auto& m = cal.months();
    EXPECT_EQ(m[0].name, "Jan 2023");
    EXPECT_EQ(m[0].sortKey, "202301");
    EXPECT_EQ(m[0].start, ymd(2023, 1, 15));
    EXPECT_EQ(m[0].end, ymd(2023, 1, 31));
    EXPECT_EQ(m[1].name, "Feb 2023");
    EXPECT_EQ(m[1].end, ymd(2023, 2, 28));
    EXPECT_EQ(m[12].name, "Jan 2024");
    EXPECT_EQ(m[12].start, ymd(2024, 1, 1));
    EXPECT_EQ(m[12].end, ymd(2024, 1, 14));
    ASSERT_EQ(cal.periods().size(), 17u);
    // Both ends belong to the period, so a difference of 21 covers 22 dates: January 15 to
    // February 5, then the next from February 6. Sixteen periods would end on January 1, 2024, so
    // a seventeenth is needed, and it runs past the calendar's end instead of being cut.
    for (const ServicePeriod& p : cal.periods()) EXPECT_EQ(p.end - p.start, 21);
    EXPECT_GT(cal.periods().back().end, cal.end());
    // Dates outside the calendar are drawn to the nearest period: one before the start gives 0,
    // one after the last gives 16. The forecast months below differ, as a date after the end finds
    // none.
    const std::pair<Date, std::size_t> periods[] = {
        {ymd(2022, 12, 1), 0}, {ymd(2023, 2, 5), 0}, {ymd(2023, 2, 6), 1}, {ymd(2023, 3, 1), 2}, {ymd(2025, 1, 1), 16}};
    for (const auto& [date, period] : periods) EXPECT_EQ(cal.FindServicePeriod(date), period) << date.count();
    EXPECT_EQ(cal.FindForecastMonth(ymd(2023, 12, 31)), 11u);
    EXPECT_FALSE(cal.FindForecastMonth(ymd(2024, 1, 15)));
}

TEST(FertilityCalendar, DecemberStartRollsIntoTheNextYear)
{
    const FertilityCalendar cal(ymd(2022, 12, 10), ymd(2023, 6, 30));
    EXPECT_EQ(cal.months()[0].name, "Dec 2022");
    EXPECT_EQ(cal.months()[1].sortKey, "202301");
    // The months run on to slot 12 although the analysis ends in June, so all 13 slots are filled
    // whatever the end.
    EXPECT_EQ(cal.months()[12].sortKey, "202312");
}

// One female's rules, each a case: her records, and the figures they give.
struct FemaleCase {
    const char* what;
    FemaleHistory female;
    // Holds just the figures the case is about; a figure not named here is not compared.
    std::map<std::string, std::int64_t> figures;
};

// Looks a figure up by the name used in the case table. A name missing from this map throws in
// at(), so a misspelt case fails instead of passing unnoticed.
std::int64_t figure(const FemaleFigures& ff, const std::string& name)
{
    const std::map<std::string, std::int64_t> all = {
        {"services", ff.services},       {"conceptions", ff.conceptions},   {"theaveServices", ff.theaveServices},
        {"postPd", ff.postPd},           {"resorptions", ff.resorptions},   {"heatAbortions", ff.heatAbortions},
        {"ltsd", ff.ltsd},               {"ltcd", ff.ltcd},                 {"icp", ff.icp},
        {"stcd", ff.stcd},               {"conc1st", ff.conc1st},           {"conc2nd", ff.conc2nd},
        {"pregnantBefore100", ff.pregnantBefore100}, {"openAfter200", ff.openAfter200},
        {"servedBefore80", ff.servedBefore80},       {"notConceived", ff.notConceived},
        {"cycleIntervals", ff.cycleIntervals},       {"cycleDays", ff.cycleDays},
        {"theaveConc1st", ff.theaveConc1st},         {"currentServices", ff.currentServices}};
    return all.at(name);
}

// Each push_back copies the history as it stands, so a block can go on changing f for its next
// case without touching the one already stored.
std::vector<FemaleCase> femaleCases()
{
    std::vector<FemaleCase> cases;
    {
        // The PD is due 30 days after the service: one 20 days before the
        // end is no service yet, but it is still her first of the period.
        FemaleHistory f = ewe(1, ymd(2023, 1, 1));
        f.heats = {mating(1, ymd(2023, 12, 11))};
        cases.push_back({"service after the cut-off", f, {{"services", 0}}});
        // The list is now out of date order. The services count takes only November 1, whose 30
        // days end within the year, and ltsd is the 304 days from January 1 to that day.
        f.heats.push_back(mating(1, ymd(2023, 11, 1)));
        cases.push_back({"an earlier service of the period is counted", f, {{"services", 1}, {"ltsd", 304}}});
    }
    {
        FemaleHistory f = ewe(1, ymd(2023, 1, 1));
        // Impregnation 007 marks the flushing. It is left out of services, yet ltsd runs to it:
        // January 1 to March 1 is 59 days.
        f.heats = {mating(1, ymd(2023, 3, 1), false, false, "007"), mating(1, ymd(2023, 3, 22))};
        cases.push_back({"a flushing is no service but can be the first", f, {{"services", 1}, {"ltsd", 59}}});
    }
    {
        FemaleHistory f = ewe(1, ymd(2023, 1, 1));
        // The two resorptions fit the 004 heat and the May 003 heat, whose PD found her not
        // pregnant; a 003 heat without a PD counts as post-PD. The 005 heat of 2022 lies before
        // the period and adds no abortion.
        f.heats = {mating(1, ymd(2023, 3, 1)), heat(1, ymd(2023, 5, 1), "003", true, false),
                   heat(1, ymd(2023, 6, 1), "003"), heat(1, ymd(2023, 7, 1), "004"), heat(1, ymd(2023, 8, 1), "005"),
                   heat(1, ymd(2022, 8, 1), "005")};
        cases.push_back({"post-PD heats, resorptions, abortions", f,
                         {{"services", 1}, {"resorptions", 2}, {"postPd", 1}, {"heatAbortions", 1}}});
    }
    {
        FemaleHistory f = ewe(1, ymd(2023, 1, 1));
        f.heats = {heat(1, ymd(2023, 5, 1), "003"), heat(1, ymd(2023, 6, 1), "005")};
        cases.push_back({"heats only: no service", f, {{"services", 0}, {"postPd", 1}}});
    }
    {
        // Served in lactation 1 during the period, before she lambed again:
        // the conception is day-tested against her first lambing.
        FemaleHistory f = ewe(2, ymd(2023, 9, 1));
        f.lambings = {{1, ymd(2022, 12, 20), "001"}, {2, ymd(2023, 9, 1), "001"}};
        // January 20 is 31 days after the lambing of December 20, so it counts as before 100 days.
        // Measured from lastLambing, September 1, it would come out negative.
        f.heats = {mating(1, ymd(2023, 1, 20), true, true), mating(2, ymd(2023, 10, 1))};
        cases.push_back({"an earlier lactation's conception", f,
                         {{"services", 2}, {"conceptions", 1}, {"pregnantBefore100", 1}, {"openAfter200", 0}}});
    }
    {
        FemaleHistory f = ewe(1, ymd(2023, 1, 1));
        f.pregnant = true;
        f.expectedLambing = ymd(2023, 10, 1);
        // Worked from the lambing on January 1: first service after 40 days, conception on March 3
        // after 61, next lambing due after 273. The 21 days of stcd are from February 10 to March
        // 3.
        f.heats = {mating(1, ymd(2023, 2, 10), true, false), mating(1, ymd(2023, 3, 3), true, true)};
        cases.push_back({"a conception at the second service", f,
                         {{"services", 2}, {"conceptions", 1}, {"notConceived", 1}, {"ltcd", 61}, {"icp", 273},
                          {"stcd", 21}, {"conc2nd", 1}, {"ltsd", 40}, {"servedBefore80", 1}}});
        f.heats.insert(f.heats.begin(), mating(1, ymd(2022, 12, 1)));
        cases.push_back({"an older mating before the period changes nothing", f, {{"ltsd", 40}, {"conc2nd", 1}}});
        // Replaces the whole list, while f.pregnant stays set from above: a pregnant ewe still
        // gives no figures when her newest mating is before the period.
        f.heats = {mating(1, ymd(2022, 12, 1), true, true)};
        cases.push_back({"a newest mating before the period ends the analysis", f, {{"services", 0}, {"ltsd", 0}}});
    }
    {
        FemaleHistory f = ewe(1, ymd(2023, 1, 1));
        f.heats = {heat(1, ymd(2023, 3, 1), "001"), heat(1, ymd(2023, 3, 22), "003"), heat(1, ymd(2023, 4, 12), "001"),
                   mating(1, ymd(2023, 5, 1))};
        // mating() sets code 001; with it blanked, the 19 days from April 12 to May 1 are not
        // counted as an interval. The 003 heat in the middle cuts off the 21 days on either side
        // of it.
        f.heats.back().heatCode = "";
        cases.push_back({"a post-PD heat breaks the chain", f, {{"cycleIntervals", 0}}});
    }
    {
        // Lactation 0 and no lambing make her a theave. Her ltsd counts from birth, 457 days from
        // March 1, 2022 to June 1, 2023, and her service goes to theaveServices instead of
        // services.
        FemaleHistory f;
        f.birth = ymd(2022, 3, 1);
        f.pregnant = true;
        f.expectedLambing = ymd(2023, 11, 1);
        f.heats = {mating(0, ymd(2023, 6, 1), true, true)};
        cases.push_back({"a theave", f, {{"theaveServices", 1}, {"services", 0}, {"ltsd", 457}, {"theaveConc1st", 1},
                                         {"currentServices", 1}}});
    }
    return cases;
}

TEST(FemaleFertility, FiguresOfEachCase)
{
    const FertilityCalendar cal(ymd(2023, 1, 1), ymd(2023, 12, 31));
    // The first value is the days a PD needs after a service, on which the cut-off case rests.
    const FemaleParameters p{30, 40};
    for (const FemaleCase& c : femaleCases()) {
        // New for each case, so that no female's rows carry over into the next.
        FertilityDissections diss;
        const FemaleFigures ff = AnalyseFemaleFertility(cal, c.female, p, Names{}, diss);
        for (const auto& [name, value] : c.figures) EXPECT_EQ(figure(ff, name), value) << c.what << ": " << name;
    }
}

TEST(FemaleFertility, NearestScoreAndMass)
{
    FemaleHistory f = ewe(1, ymd(2023, 1, 1));
    // February 24 and March 6 are both five days from March 1, which makes the tie the two
    // functions settle differently.
    f.scores = {{ymd(2023, 3, 6), Decimal::fromUnits(35, 1)}, {ymd(2023, 2, 24), Decimal::fromUnits(30, 1)},
                {ymd(2023, 5, 1), Decimal::fromUnits(20, 1)}};
    f.weighings = {{ymd(2023, 2, 24), Decimal::fromUnits(600, 1)}, {ymd(2023, 3, 6), Decimal::fromUnits(620, 1)}};
    EXPECT_EQ(GetNearestConditionScore(f, ymd(2023, 3, 1)).toString(), "3.0");   // of equals, the earlier
    EXPECT_EQ(massNearest(f, ymd(2023, 3, 1)).toString(), "62.0");               // of equals, the later
    // The closest score, May 1, is 92 days away; that is too far to be used, and the result is
    // zero rather than the old score.
    EXPECT_EQ(GetNearestConditionScore(f, ymd(2023, 8, 1)).toString(), "0.0");
    f.lambings = {{1, ymd(2022, 12, 20), "001"}};
    EXPECT_EQ(GetLactationLambingDate(f, 1), ymd(2022, 12, 20));
    EXPECT_TRUE(GetLactationLambingDate(f, 2).isNull());
}

TEST(FemaleFertility, TheaveOnlySireAndLambingMonthTotal)
{
    const FertilityCalendar cal(ymd(2023, 1, 1), ymd(2023, 12, 31));
    FertilityDissections diss;
    FemaleHistory f;
    f.birth = ymd(2022, 3, 1);
    f.heats = {mating(0, ymd(2023, 6, 1), true, true, "", 9)};
    FemaleFigures ff = AnalyseFemaleFertility(cal, f, {30, 40}, Names{}, diss);
    // Shares and totals are worked out here, after the females' rows are in. It is called again
    // below once a lambing has been added.
    diss.complete();
    const reports::ServiceDissection& sire = diss.sires.at("SIRE-9");
    EXPECT_EQ(sire.theaveServiceShare.toString(), "100.00");
    // With no ewe service to divide by, the ewe figures must come out as zero.
    for (const Decimal& v : {sire.eweServiceShare, sire.eweConceptionShare, sire.eweTspc, sire.eweStpc, sire.eweConRate})
        EXPECT_TRUE(v.isZero());
    EXPECT_TRUE(diss.lambingMonths.empty());   // nobody lambed: no total row

    FemaleHistory lambed = ewe(1, ymd(2023, 2, 10));
    lambed.lambings = {{1, ymd(2023, 2, 10), "011"}};
    // Also updates the figures passed in: the lambing with code 011 adds the abortion checked at
    // the end, and still counts as a lambing of February.
    AddLambingMonthRow(cal, lambed, ff, diss);
    diss.complete();
    // The total's key is all nines, so as text it sorts after every year-month key such as 202302.
    ASSERT_EQ(diss.lambingMonths.count("999999"), 1u);
    EXPECT_EQ(diss.lambingMonths.at("999999").period, "Tot Flock");
    EXPECT_EQ(diss.lambingMonths.at("202302").lambings, 1u);
    EXPECT_EQ(ff.lambAbortions, 1);
}

TEST(FemaleFertility, HeatIntervalsAverageTwentyOneDays)
{
    FemaleHistory f = ewe(1, ymd(2023, 1, 1));
    // Codes 001, 006 and 999 all keep the chain whole, unlike 003 in the case table: March 1,
    // March 22 and April 12 give two intervals, 42 days / 2 = 21.
    f.heats = {heat(1, ymd(2023, 3, 1), "001"), heat(1, ymd(2023, 3, 22), "006"), heat(1, ymd(2023, 4, 12), "999"),
               mating(1, ymd(2023, 5, 1))};
    f.heats.back().heatCode = "";
    std::vector<FemaleHistory> females{f};
    WorkerProgress progress;
    const FertilityChoice choice{1, "DOR", ymd(2023, 1, 1), ymd(2023, 12, 31)};
    // The females and their parameters are separate lists, here with one entry each.
    const FertilityAnalysis b = analyseFlock(choice, females, {FemaleParameters{30, 40}}, Names{}, progress);
    ASSERT_EQ(b.groups.size(), 2u);
    EXPECT_EQ(b.groups[0].name, "Ewes");
    EXPECT_EQ(b.groups[1].name, "Total Flock");
    EXPECT_EQ(b.groups[0].cntCycle, 2u);
    EXPECT_EQ(b.groups[0].cycleInterval, 21u);
    EXPECT_EQ(b.groups[1].cycleInterval, 21u);
    EXPECT_TRUE(b.groups[1].srm1.isZero());   // the Total Flock row has no rates
}

}  // namespace
}  // namespace vlk::analyses
