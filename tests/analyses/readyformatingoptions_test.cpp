// The animals ready for mating: the heat observation window from its hours,
// the verdict on each female's latest heat (window, service, heat code,
// waiting period, a maiden's age or mass), the sire she is to be served with
// and the rows of the window's own work table.
#include "analyses/readyformatingoptions.h"

#include "analyses/breedingfixture.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/ADREP03A.h"
#include "dictionary/generated/HDATA01B.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"

namespace vlk::test {
namespace {

using namespace vlk::analyses;
using namespace vlk::dict;

Time at(int h, int m) { return Time::fromHms(h, m); }

// At 10:00 on day D the default window runs from D-1 09:58 to D-1 21:59, at
// 14:00 from D-1 13:58 to D 01:59; a period of 24 hours is one day exactly,
// 23 hours one minute more, and a stop of 0 hours ends a minute before now.
TEST(HeatObservationWindow, RunsItsHoursBeforeNow)
{
    const Date d = Date::fromYmd(2024, 5, 10);
    struct Case {
        std::uint16_t period, stopped;
        Time now;
        Date startDate;
        Time startTime;
        Date endDate;
        Time endTime;
    };
    const Case cases[] = {
        {12, 12, at(10, 0), d.addDays(-1), at(9, 58), d.addDays(-1), at(21, 59)},
        {12, 12, at(14, 0), d.addDays(-1), at(13, 58), d, at(1, 59)},
        {24, 12, at(14, 0), d.addDays(-1), at(1, 59), d, at(1, 59)},
        {23, 0, at(14, 0), d.addDays(-1), at(14, 58), d, at(13, 59)},
        {48, 0, at(14, 0), d.addDays(-2), at(13, 58), d, at(13, 59)},
    };
    for (const Case& c : cases) {
        const HeatWindow w = CalcHeatObservationWindow(c.period, c.stopped, d, c.now);
        EXPECT_EQ(w.dates[0], c.startDate) << c.period << "/" << c.stopped;
        EXPECT_EQ(w.dates[1], c.endDate) << c.period << "/" << c.stopped;
        EXPECT_EQ(w.times[1], c.endTime) << c.period << "/" << c.stopped;
        EXPECT_EQ(w.times[0], c.startTime) << c.period << "/" << c.stopped;
    }

    HeatWindow w;
    w.dates = {d, d.addDays(1)};
    w.times = {at(6, 0), at(6, 0)};
    EXPECT_TRUE(inHeatWindow(w, d, at(6, 0)));
    EXPECT_TRUE(inHeatWindow(w, d.addDays(1), at(6, 0)));
    EXPECT_FALSE(inHeatWindow(w, d, Time(at(6, 0).count() - 1)));
    EXPECT_FALSE(inHeatWindow(w, d.addDays(1), Time(at(6, 0).count() + 1)));
    w.dates = {d, d};
    w.times = {at(6, 0), at(18, 0)};
    EXPECT_TRUE(inHeatWindow(w, d, at(12, 0)));
    EXPECT_FALSE(inHeatWindow(w, d, at(19, 0)));
    w.dates = {d.addDays(1), d};   // edited to end before it starts
    EXPECT_FALSE(inHeatWindow(w, d, at(12, 0)));
}

class ReadyForMatingTest : public BreedingTest {
protected:
    void SetUp() override
    {
        BreedingTest::SetUp();
        addFlock(1, "Seven Hills");
        setMatingParameters();
        o.window.dates = {today.addDays(-1), today};
        o.window.times = {at(6, 0), at(6, 0)};
        for (std::uint32_t s = 1; s <= 4; ++s) addAnimal(90 + s, "S" + std::to_string(s), "002");
    }
    // A ewe of `lactation` that lambed `daysAgo` days before the heat.
    std::uint32_t ewe(std::uint32_t n, const std::string& iden, std::uint16_t lactation, std::int32_t lambedBefore = 0)
    {
        addAnimal(n, iden, "001", Date::fromYmd(2020, 1, 1));
        changeAnimal(n, [&](ADAMD::Record& a) {
            a.LACTNUMB = lactation;
            a.FERTSTATUS = 1;
            a.LASTCALFDATE = lactation ? heatDay.addDays(-lambedBefore) : Date();
        });
        return n;
    }
    void heat(std::uint32_t ewe, std::uint16_t lactation, Date date, Time time, const std::string& dim,
              const std::string& code = "001", const std::function<void(ADOES::Record&)>& more = {})
    {
        addCycle(ewe, lactation, date, time, code, [&](ADOES::Record& r) {
            r.OESDIM = dim;
            if (more) more(r);
        });
    }
    void recommend(std::uint32_t ewe, std::uint32_t s1, std::uint32_t s2, std::uint32_t s3, std::uint32_t s4,
                   const char* type = "N")
    {
        auto r = ctx().access<ADREP03A>();
        r->clear();
        r.rec().ANIMNUMB = ewe;
        r.rec().SIRENUMB1 = s1;
        r.rec().SIRENUMB2 = s2;
        r.rec().SIRENUMB3 = s3;
        r.rec().SIRENUMB4 = s4;
        r.rec().RECODATE = Date::fromYmd(2024, 1, 1);
        r.rec().RECOTYPE = type;
        ASSERT_EQ(r->insert(), 0);
    }
    const Date today = Date::fromYmd(2024, 5, 10);
    const Date heatDay = today.addDays(-1);
    ReadyForMatingOptions o;
};

// Who is listed: the waiting period passed (or near its end, with the note),
// not served at the heat, a heat code that may be served, only the latest
// heat judged, a maiden by her age or her mass, never a female of
// fertility status 0.
TEST_F(ReadyForMatingTest, ListsTheFemalesOnHeatThatMayBeServed)
{
    heat(ewe(1, "PAST", 1, 35), 1, heatDay, at(12, 0), "  35");
    heat(ewe(2, "NEAR", 1, 25), 1, heatDay, at(12, 0), "  25", "001",
         [](ADOES::Record& r) { r.OesRemarks = "Restless  "; });
    heat(ewe(3, "EARLY", 1, 19), 1, heatDay, at(12, 0), "  19");
    heat(ewe(4, "SERVED", 1, 40), 1, heatDay, at(12, 0), "  40", "001",
         [&](ADOES::Record& r) { r.MATDATE = heatDay; });
    heat(ewe(5, "POSTPD", 1, 40), 1, heatDay, at(12, 0), "  40", "003");
    ewe(6, "OLDHEAT", 1, 40);
    heat(6, 1, heatDay, at(12, 0), "  40");
    heat(6, 1, today, at(7, 0), "  41");   // the latest, after the window
    heat(ewe(7, "INFERTILE", 1, 40), 1, heatDay, at(12, 0), "  40");
    changeAnimal(7, [](ADAMD::Record& a) { a.FERTSTATUS = 0; });
    heat(ewe(8, "OLDMAIDEN", 0), 0, heatDay, at(12, 0), "52m");
    ewe(9, "YOUNGHEAVY", 0);
    changeAnimal(9, [&](ADAMD::Record& a) { a.BRTDATE = heatDay.addDays(-150); });
    heat(9, 0, heatDay, at(12, 0), " 5m");
    {
        auto w = ctx().access<ADGRW01A>();
        w->clear();
        w.rec().ANIMNUMB = 9;
        w.rec().MEASDATE = heatDay;
        w.rec().WEIGHT = Decimal::fromUnits(450, 1);
        ASSERT_EQ(w->insert(), 0);
    }
    ewe(10, "YOUNGLIGHT", 0);
    changeAnimal(10, [&](ADAMD::Record& a) { a.BRTDATE = heatDay.addDays(-150); });
    heat(10, 0, heatDay, at(12, 0), " 5m");
    heat(ewe(11, "ATSTART", 1, 40), 1, o.window.dates[0], o.window.times[0], "  40");
    heat(ewe(12, "ATEND", 1, 40), 1, o.window.dates[1], o.window.times[1], "  40");

    const CompileOutcome done = compileReadyForMating(ctx(), o, today, progress);
    std::vector<std::string> listed;
    for (const WRK1::Record& r : work1()) listed.emplace_back(clip(r.IDENNUMB));
    EXPECT_EQ(listed, (std::vector<std::string>{"ATEND", "ATSTART", "NEAR", "OLDMAIDEN", "PAST", "YOUNGHEAVY"}));
    EXPECT_EQ(done.rows, 6u);
    EXPECT_TRUE(done.warnings.empty());
    for (const WRK1::Record& r : work1()) {
        if (clip(r.IDENNUMB) == "NEAR") {
            EXPECT_EQ(r.Remarks, "Heat Date is 5 Days Before VWP End Date (" + formatPicture(heatDay.addDays(5), "@d06")
                                     + ")\r\nRestless");
            EXPECT_EQ(r.OESDATE, heatDay);
            EXPECT_EQ(r.SYSCODE01, "001");
            EXPECT_EQ(r.DAYSLACTAT, 0);   // not lactating
        }
        if (clip(r.IDENNUMB) == "OLDMAIDEN") {
            EXPECT_EQ(r.DATEAGE.back(), 'm');
        }
        if (clip(r.IDENNUMB) == "PAST") {
            EXPECT_EQ(r.DATEAGE, formatPicture(heatDay.addDays(-35), "@d05"));
        }
    }

    // Waiting up to the whole waiting period lists the early one as well.
    o.daysBeforeEnd = 30;
    compileReadyForMating(ctx(), o, today, progress);
    EXPECT_EQ(work1().size(), 7u);

    // Edited to end before it starts, the window lists nobody.
    o.window.dates = {today, today.addDays(-1)};
    EXPECT_EQ(compileReadyForMating(ctx(), o, today, progress).rows, 0u);
}

// The sire: the heat's nominated sire (its note taken out of the remarks),
// else the latest recommendation's by the services of the lactation.
TEST_F(ReadyForMatingTest, TheNominatedOrTheRecommendedSireIsNamed)
{
    heat(ewe(1, "NOMINATED", 1, 40), 1, heatDay, at(12, 0), "  40", "001", [](ADOES::Record& r) {
        r.NSSIRENUMB = 93;
        r.OesRemarks = "Calm\r\n\"/ Nominated Service Sire:\r\nS3 - \\\"\r\n";
    });
    recommend(1, 91, 92, 0, 0);
    ewe(2, "RECOMMENDED", 1, 40);
    for (int i = 0; i < 3; ++i)
        heat(2, 1, heatDay.addDays(-20 * (i + 1)), at(12, 0), "  20", "001",
             [&](ADOES::Record& r) { r.MATDATE = r.OESDATE; });
    heat(2, 1, heatDay, at(12, 0), "  80");
    recommend(2, 91, 92, 93, 94);
    compileReadyForMating(ctx(), o, today, progress);
    const auto rows = work1();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].BULLIDEN, "S3");
    EXPECT_EQ(rows[0].Remarks, "Calm");
    EXPECT_EQ(rows[1].BULLIDEN, "S2");   // three services: the second sire
    EXPECT_EQ(rows[1].NOSERVICES, 3);
}

// Thresholds 2, 2 and 2: no or one service the first sire, two or three the
// second, four or five the third, more the fourth; an empty choice falls back.
TEST_F(ReadyForMatingTest, TheRecommendedSireFollowsTheServices)
{
    ewe(1, "EWE", 1);
    recommend(1, 91, 92, 93, 94);
    const HDHBT::Record p = matingParameters();
    const char* expected[] = {"S1", "S1", "S2", "S2", "S3", "S3", "S4", "S4"};
    for (std::uint16_t n = 0; n < 8; ++n) EXPECT_EQ(GetRecommendedSire(ctx(), 1, "001", n, p), expected[n]) << n;
    ewe(2, "GAP", 1);
    recommend(2, 91, 0, 93, 94);
    EXPECT_EQ(GetRecommendedSire(ctx(), 2, "001", 2, p), "S1");
    EXPECT_EQ(GetRecommendedSire(ctx(), 2, "007", 2, p), "");   // a flushing heat asks for an "F" one
}

// A female whose flock and breed have no parameters is left out and named
// once after the compile.
TEST_F(ReadyForMatingTest, MissingParametersLeaveTheFemaleOutWithOneWarning)
{
    heat(ewe(1, "KNOWN", 1, 40), 1, heatDay, at(12, 0), "  40");
    for (std::uint32_t n : {2u, 3u}) {
        heat(ewe(n, "ELSEWHERE-" + std::to_string(n), 1, 40), 1, heatDay, at(12, 0), "  40");
        changeAnimal(n, [](ADAMD::Record& a) { a.BRDCODE = "MER"; });
    }
    const CompileOutcome done = compileReadyForMating(ctx(), o, today, progress);
    EXPECT_EQ(done.rows, 1u);
    ASSERT_EQ(done.warnings.size(), 1u);
    EXPECT_EQ(done.warnings[0], "Unable to Read Flock/Breed Parameters Record for: ELSEWHERE-2, ELSEWHERE-3\r"
                                "They were left out of the list.");
}

}  // namespace
}  // namespace vlk::test
