// A plan made from a template for a breeding group: its activities dated
// from the start date, its elements copied, the stock-control activities
// and their stock rows worked from the group's head counts, all in the
// header's own write scope; the numbering of the stock-control activities;
// and the plan's delete.
#include <gtest/gtest.h>

#include <memory>

#include "plans/headcounts.h"
#include "plans/planelementsdelete.h"
#include "plans/planheader.h"
#include "planfixture.h"
#include "support/refusedwrite.h"
#include "support/storesql.h"

namespace vlk::test {
namespace {

using namespace vlk::plans;
using namespace vlk::dict;

const Date kStart = Date::fromYmd(2024, 3, 1);

class PlanHeaderTest : public PlanTest {
protected:
    void SetUp() override
    {
        PlanTest::SetUp();
        material(1, "LUC", "Lucerne");
        material(2, "MAIZE", "Maize meal");
        item(1, "DRN", "Drench", "2.5");
        group(1, "BG01", 200, 6);
    }
    // The header's buffer as the form leaves it for OK: plan `code` made
    // from template `tpl` for group `groupNumber`; the member that stores it.
    FormMember typed(const char* code, std::uint32_t tpl, std::uint32_t groupNumber = 1)
    {
        auto state = std::make_shared<PlanHeaderState>();
        auto h = ctx().access<GUSER20A>();
        h->clear();
        if (tpl != 0) {
            auto t = ctx().access<GUSER21A>();
            t->clear();
            t.rec().PROJNUMB = tpl;
            EXPECT_EQ(t->fetch(GUPPP::PROJNUMBK), 0);
            takeTemplate(*state, h.rec(), t.rec());
        }
        h.rec().PROJCODE = code;
        h.rec().PROJNAME = "Autumn";
        h.rec().BGRPNUMB = groupNumber;
        h.rec().STRDATE = kStart;
        return planHeaderMember(state);
    }
    int ok(const FormMember& member) { return insertRecord(ctx(), member, WindowRights(nullptr, member.rights)); }
    // Stores plan `code` made from template `tpl` for group 1, as OK does.
    int store(const char* code, std::uint32_t tpl, std::uint8_t nutDays = 14, std::uint8_t hthDays = 14)
    {
        const FormMember member = typed(code, tpl);
        auto h = ctx().access<GUSER20A>();
        h.rec().NUTORDDAYS = nutDays;
        h.rec().HTHORDDAYS = hthDays;
        return ok(member);
    }
    // Template 1: 1.00 and 2.00 a month before day 0, 3.00 on it.
    void threeActivities()
    {
        templateHeader(1, "ILS");
        templateActivity(1, "1.00", -30, 0, "Preparation of Rams");
        templateActivity(1, "2.00", -30, 0, "Preparation of Ewes");
        templateActivity(1, "3.00", 0, 1, "Put CIDR's in Ewes");
    }
    GUNSC::Record feedRow(std::uint32_t plan, const char* act, std::uint32_t mat)
    {
        auto r = ctx().access<GUSER20F>();
        r->clear();
        r.rec().PROJNUMB = plan;
        r.rec().ACTNUMB = dec(act);
        r.rec().MATNUMB = mat;
        EXPECT_EQ(r->fetch(GUNSC::PROJACTMATNUMBK), 0) << act;
        return r.rec();
    }
};

TEST(HeadCounts, LambsComeFromProgenyThenFurtherLambsThenThePercentage)
{
    EXPECT_EQ(headCounts(200, 6, 0, 0, dec("150.00")).lambs, 300u);
    EXPECT_EQ(headCounts(200, 6, 40, 90, dec("150.00")).lambs, 40u);
    EXPECT_EQ(headCounts(200, 6, 0, 90, dec("150.00")).lambs, 90u);
    EXPECT_EQ(headCounts(3, 0, 0, 0, dec("150.00")).lambs, 5u);   // 4.5 rounds up
    EXPECT_EQ(headCounts(0, 0, 0, 0, dec("150.00")).lambs, 0u);
    const HeadCounts c{200, 6, 300};
    const std::pair<const char*, std::optional<std::uint32_t>> targets[] = {
        {"1", 200u}, {"2", 6u}, {"3", 300u}, {"4", 206u}, {"5", 500u}, {"0", std::nullopt}, {"", std::nullopt}};
    for (auto [t, n] : targets) EXPECT_EQ(targetCount(c, t), n) << t;
}

TEST_F(PlanHeaderTest, TheCopyDatesTheActivitiesAndAddsTheStockControlActivityBeforeTheirOrderDate)
{
    threeActivities();
    templateNutrition(1, "3.00", 1, 250, 14, "5");
    templateHealth(1, "3.00", 1, "2.5", "2");
    templateGeneral(1, "3.00", "Check the CIDRs", "1");
    ASSERT_EQ(store("P1", 1), 0);

    EXPECT_EQ(activityNumbers(1), (std::vector<std::string>{"1.00", "2.00", "2.01", "3.00"}));
    const GUPPD::Record stock = storedActivity(1, "2.01");
    EXPECT_EQ(stock.ACTDESC, "Stock Control Activity");
    EXPECT_EQ(stock.ACTDATE, kStart.addDays(-14));
    EXPECT_EQ(stock.ACTCOMP, 2);
    EXPECT_EQ(stock.MATORDCOMP, 2);
    EXPECT_EQ(stock.DISORDCOMP, 2);   // equal order days: the same stock-control activity
    EXPECT_EQ(storedActivity(1, "1.00").ACTDATE, kStart.addDays(-30));
    const GUPPD::Record cidr = storedActivity(1, "3.00");
    EXPECT_EQ(cidr.ACTDATE, kStart);
    EXPECT_EQ(cidr.ACTTYPE, 1);
    EXPECT_EQ(cidr.ACTCOMP, 2);
    EXPECT_EQ(cidr.NUTACTCOMP, 2);
    EXPECT_EQ(cidr.HTHACTCOMP, 2);
    EXPECT_EQ(cidr.GENACTCOMP, 2);
    EXPECT_EQ(cidr.MATORDCOMP, 0);

    // 250 g x 14 days x (200 ewes + 300 lambs); 2.5 x 6 rams.
    EXPECT_EQ(feedRow(1, "2.01", 1).STOCKREQ.toString(), "1750.000");
    const auto units = rows<GUSER20G>(GUDSC::PROJACTDPENNUMBK);
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units[0].STOCKREQ.toString(), "15.0");
    const auto links = rows<GUSER20H>(GUANA::PROJACTMATASSACTNOK);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].ACTNUMB.toString(), "2.01");
    EXPECT_EQ(links[0].ASSACTNO.toString(), "3.00");
    EXPECT_EQ(rows<GUSER20I>(GUADA::PROJACTDPENASSACTNOK).size(), 1u);
    const auto general = rows<GUSER20E>(GUPPG::PROJACTNUMBK);
    ASSERT_EQ(general.size(), 1u);
    EXPECT_EQ(general[0].ACTCOMP, 2);
}

TEST_F(PlanHeaderTest, OneMaterialOnOneOrderDateSharesItsRowAndAGenderOfNoneCountsNothing)
{
    templateHeader(1, "ILS");
    templateActivity(1, "1.00", 0);
    templateActivity(1, "2.00", 10);
    templateActivity(1, "3.00", 10);
    templateNutrition(1, "2.00", 1, 100, 10, "1");
    templateNutrition(1, "3.00", 1, 50, 10, "2");
    templateNutrition(1, "3.00", 2, 500, 10, "0");
    ASSERT_EQ(store("P1", 1, 0, 0), 0);   // order days 0: on the activities' own date

    EXPECT_EQ(activityNumbers(1), (std::vector<std::string>{"1.00", "1.01", "2.00", "3.00"}));
    EXPECT_EQ(storedActivity(1, "1.01").ACTDATE, kStart.addDays(10));
    EXPECT_EQ(feedRow(1, "1.01", 1).STOCKREQ.toString(), "203.000");   // 100x10x200 + 50x10x6 grams
    EXPECT_EQ(feedRow(1, "1.01", 2).STOCKREQ.toString(), "0.000");
    EXPECT_EQ(rows<GUSER20H>(GUANA::PROJACTMATASSACTNOK).size(), 3u);
}

TEST_F(PlanHeaderTest, StockControlNumbersStayFreeAndBelowTheActivityTheyServe)
{
    // (activities before, the order date's activity) -> the number taken.
    struct Case {
        std::vector<const char*> earlier;   // dated before the order date
        const char* next;                   // dated after it
        const char* taken;
    };
    const Case cases[] = {
        {{"1.00", "2.00"}, "3.00", "2.01"},
        {{"1.00", "2.99"}, "3.00", "2.49"},
        {{}, "3.00", "0.01"},
        {{"2.49", "2.99"}, "3.00", "2.50"},
        {{"2.49", "2.50", "2.98", "2.99"}, "3.00", "2.51"},
    };
    std::uint32_t plan = 0;
    for (const Case& c : cases) {
        ++plan;
        for (const char* n : c.earlier) activity(plan, n, kStart.addDays(-60));
        activity(plan, c.next, kStart);
        EXPECT_EQ(GetStockControlActivity(ctx(), plan, kStart.addDays(-14)).toString(), c.taken) << c.taken;
        // Asked again for the same date, it finds the one it added.
        EXPECT_EQ(GetStockControlActivity(ctx(), plan, kStart.addDays(-14)).toString(), c.taken);
    }
    EXPECT_EQ(GetStockControlActivity(ctx(), 99, kStart).toString(), "0.00");
}

// Templates whose stock-control activities find no number between the
// activities they come before (a first activity 0.01; activities dated out
// of the order of their numbers) take the nearest free number above, never
// one taken nor one a later template activity has: every plan is made.
TEST_F(PlanHeaderTest, EveryTemplateMakesItsPlanWithDistinctNumbers)
{
    struct Act {
        const char* number;
        std::int16_t days;
        bool nutrition, health, general;
    };
    struct Case {
        const char* name;
        std::vector<Act> acts;
        std::vector<std::string> numbers;   // the plan's activities
    };
    const Case cases[] = {
        {"0.01 feeds, 0.02 after it", {{"0.01", 0, true, false, false}, {"0.02", 0, false, false, false}},
         {"0.01", "0.02", "0.03"}},
        {"0.01 doses", {{"0.01", 0, false, true, false}}, {"0.01", "0.02"}},
        {"days 0, -1", {{"1.00", 0, true, true, true}, {"2.00", -1, true, true, true}}, {"0.01", "0.02", "1.00", "2.00"}},
        {"days -10, -20", {{"1.00", -10, true, true, true}, {"2.00", -20, true, true, true}},
         {"0.01", "0.02", "1.00", "2.00"}},
        {"days 0, -14", {{"1.00", 0, true, true, true}, {"2.00", -14, true, true, true}},
         {"0.01", "0.02", "1.00", "2.00"}},
        {"days 5, 0, -5", {{"1.00", 5, true, true, true}, {"2.00", 0, true, true, true}, {"3.00", -5, true, true, true}},
         {"0.01", "0.02", "0.03", "1.00", "2.00", "3.00"}},
        // Numbered as the activities are dated: as before.
        {"in date order", {{"1.00", -30, false, false, false}, {"2.00", -30, false, false, false},
                           {"3.00", 0, true, true, true}},
         {"1.00", "2.00", "2.01", "3.00"}},
    };
    std::uint32_t tpl = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++tpl;
        templateHeader(tpl, ("T" + std::to_string(tpl)).c_str());
        for (const Act& a : c.acts) {
            templateActivity(tpl, a.number, a.days);
            if (a.nutrition) templateNutrition(tpl, a.number, 1, 250, 14, "1");
            if (a.health) templateHealth(tpl, a.number, 1, "2.5", "2");
            if (a.general) templateGeneral(tpl, a.number, "Check");
        }
        int rc = -1;
        EXPECT_NO_THROW(rc = store(("P" + std::to_string(tpl)).c_str(), tpl));
        EXPECT_EQ(rc, 0) << "the plan was refused";
        if (rc != 0) continue;
        const std::uint32_t plan = ctx().access<GUSER20A>().rec().PROJNUMB;
        EXPECT_EQ(activityNumbers(plan), c.numbers);
        // Each stock row stands on a stock-control activity dated 14 days
        // before an activity it serves.
        for (const auto& link : rows<GUSER20H>(GUANA::PROJACTMATASSACTNOK)) {
            if (link.PROJNUMB != plan) continue;
            const GUPPD::Record stock = storedActivity(plan, link.ACTNUMB.toString().c_str());
            EXPECT_EQ(stock.ACTDESC, StockControlDescription);
            EXPECT_EQ(stock.ACTDATE, storedActivity(plan, link.ASSACTNO.toString().c_str()).ACTDATE.addDays(-14));
        }
        for (const auto& link : rows<GUSER20I>(GUADA::PROJACTDPENASSACTNOK)) {
            if (link.PROJNUMB != plan) continue;
            EXPECT_EQ(storedActivity(plan, link.ACTNUMB.toString().c_str()).ACTDESC, StockControlDescription);
        }
    }
}

// With every number of the plan taken there is none for a stock-control
// activity: the plan is refused naming the activity, nothing is stored, the
// form keeps what was typed, and a later OK, once numbers are free, makes it.
TEST_F(PlanHeaderTest, APlanWithNoNumberLeftIsRefusedWithNothingStored)
{
    templateHeader(1, "ILS");
    templateActivity(1, "1.00", 0, 0, "Put CIDR's in Ewes");
    templateNutrition(1, "1.00", 1, 250, 14, "1");
    // Plan 1 (the number the new header gets) already holds every other
    // number, dated after the template's activity.
    ASSERT_EQ(db().exec(onStore(ctx(), "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 99999) "
                                       "INSERT INTO GUSER20B (PROJNUMB, ACTNUMB, ACTDESC, ACTDATE, ACTCOMP) SELECT 1, i, "
                                       "'Taken', " + std::to_string(kStart.addDays(100).count()) +
                                       ", 2 FROM n WHERE i <> 100")),
              0);
    const std::int64_t taken = ctx().manager(GUSER20B::decl()).recordCount();
    ASSERT_EQ(taken, 99998);

    const FormMember member = typed("FULL", 1);
    auto h = ctx().access<GUSER20A>();
    EXPECT_NE(ok(member), 0);
    EXPECT_EQ(port_.lastMessage().caption, NumbersUsedUpCaption);
    EXPECT_EQ(port_.lastMessage().icon, Icon::Exclamation);
    EXPECT_NE(port_.lastMessage().text.find("Activity 1 (Put CIDR's in Ewes)"), std::string::npos)
        << port_.lastMessage().text;
    EXPECT_EQ(h.rec().PROJNUMB, 0u);
    EXPECT_EQ(h.rec().PROJCODE, "FULL");
    EXPECT_EQ(h->recordCount(), 0);
    EXPECT_EQ(ctx().manager(GUSER20B::decl()).recordCount(), taken);
    EXPECT_TRUE(rows<GUSER20C>(GUPPN::PROJACTNUMBK).empty());

    ASSERT_EQ(db().exec(onStore(ctx(), "DELETE FROM GUSER20B WHERE ACTNUMB < 50")), 0);
    ASSERT_EQ(ok(member), 0) << port_.lastMessage().text;
    EXPECT_EQ(storedActivity(1, "0.49").ACTDESC, StockControlDescription);   // 0.50 below 0.99
    EXPECT_EQ(h->recordCount(), 1);
}

TEST_F(PlanHeaderTest, AFailureDuringTheCopyLeavesNoPlan)
{
    threeActivities();
    templateGeneral(1, "3.00", "Check the CIDRs");
    RefusedWrite refused(db(), "INSERT", "GUSER20E");
    ASSERT_TRUE(refused.made());
    EXPECT_THROW(store("P1", 1), ProcedureHalted);
    EXPECT_TRUE(rows<GUSER20A>(GUPPH::PROJNUMBK).empty());
    EXPECT_TRUE(rows<GUSER20B>(GUPPD::PROJACTNUMBK).empty());
}

TEST_F(PlanHeaderTest, RefusedHeadersCopyNothingUntilOKStoresThemOnce)
{
    threeActivities();
    EXPECT_NE(store("P1", 0), 0);
    EXPECT_EQ(port_.lastMessage().text, NoTemplateText);
    EXPECT_EQ(port_.lastMessage().caption, "Warning...");
    ASSERT_EQ(store("P1", 1), 0);
    EXPECT_NE(store("P1", 1), 0);   // the code is taken
    EXPECT_EQ(rows<GUSER20A>(GUPPH::PROJNUMBK).size(), 1u);
    ASSERT_EQ(store("P2", 1), 0);
    EXPECT_EQ(activityNumbers(2).size(), 3u);
    EXPECT_EQ(rows<GUSER20B>(GUPPD::PROJACTNUMBK).size(), 6u);
}

TEST_F(PlanHeaderTest, AQuantityMoreThanItsRowHoldsIsRefusedAndNothingStored)
{
    group(2, "BIG", 65535, 65535);
    threeActivities();
    templateNutrition(1, "3.00", 1, 65535, 65535, "4");
    const FormMember member = typed("BIG", 1, 2);
    auto h = ctx().access<GUSER20A>();
    EXPECT_NE(ok(member), 0);
    EXPECT_EQ(port_.lastMessage().caption, QuantityRefusedCaption);
    EXPECT_NE(port_.lastMessage().text.find("Feeding Material LUC on Activity 2.01"), std::string::npos);
    EXPECT_EQ(h.rec().PROJNUMB, 0u);   // the form keeps what was typed
    EXPECT_EQ(h.rec().PROJCODE, "BIG");
    EXPECT_TRUE(rows<GUSER20A>(GUPPH::PROJNUMBK).empty());
    EXPECT_TRUE(rows<GUSER20F>(GUNSC::PROJACTMATNUMBK).empty());
}

// Start dates at the ends of the days a date holds: an activity or order
// date that would pass them refuses the plan naming the activity, with
// nothing stored; one that lands on the first or last day is stored.
TEST_F(PlanHeaderTest, AStartDateThatPutsAnActivityPastTheDaysADateHoldsIsRefused)
{
    templateHeader(1, "ILS");
    templateActivity(1, "1.00", -30, 0, "Preparation of Ewes");
    templateActivity(1, "2.00", 30, 0, "Weaning");
    templateNutrition(1, "2.00", 1, 250, 14, "1");
    struct Case {
        Date start;
        const char* refusal;   // nullptr: stored
    };
    const Case cases[] = {
        {Date::fromYmd(1801, 1, 30), "Activity 1 (Preparation of Ewes) would fall before 01/01/1801"},
        {Date::fromYmd(9999, 12, 2), "Activity 2 (Weaning) would fall after 31/12/9999"},
        {Date::fromYmd(1801, 1, 31), nullptr},
        {Date::fromYmd(9999, 12, 1), nullptr},
    };
    // The order days reach before the first day from an activity on it.
    templateHeader(2, "EARLY");
    templateActivity(2, "1.00", 0, 0, "Put CIDR's in Ewes");
    templateNutrition(2, "1.00", 1, 250, 14, "1");
    int made = 0;
    for (const Case& c : cases) {
        const FormMember member = typed(c.refusal ? "BAD" : ("OK" + std::to_string(made)).c_str(), 1);
        auto h = ctx().access<GUSER20A>();
        h.rec().STRDATE = c.start;
        const int rc = ok(member);
        if (!c.refusal) {
            ASSERT_EQ(rc, 0) << port_.lastMessage().text;
            ++made;
            const std::uint32_t plan = h.rec().PROJNUMB;
            EXPECT_EQ(storedActivity(plan, "1.00").ACTDATE, c.start.addDays(-30));
            EXPECT_EQ(storedActivity(plan, "2.00").ACTDATE, c.start.addDays(30));
            continue;
        }
        EXPECT_NE(rc, 0);
        EXPECT_EQ(port_.lastMessage().caption, DateOutOfRangeCaption);
        EXPECT_EQ(port_.lastMessage().icon, Icon::Exclamation);
        EXPECT_NE(port_.lastMessage().text.find(c.refusal), std::string::npos) << port_.lastMessage().text;
        EXPECT_EQ(h.rec().PROJNUMB, 0u);
    }
    const FormMember early = typed("EARLY", 2);
    ctx().access<GUSER20A>().rec().STRDATE = Date::fromYmd(1801, 1, 10);
    EXPECT_NE(ok(early), 0);
    EXPECT_NE(port_.lastMessage().text.find("The feed order of Activity 1 (Put CIDR's in Ewes) would fall before"),
              std::string::npos)
        << port_.lastMessage().text;
    EXPECT_EQ(rows<GUSER20A>(GUPPH::PROJNUMBK).size(), 2u);
    EXPECT_EQ(ctx().manager(GUSER20B::decl()).recordCount(), 6);   // two plans of two activities and a stock control
}

TEST_F(PlanHeaderTest, TheDeleteTakesThePlanWithEverythingUnderItOrNothing)
{
    threeActivities();
    templateNutrition(1, "3.00", 1, 250, 14, "5");
    templateHealth(1, "3.00", 1, "2.5", "2");
    templateGeneral(1, "3.00", "Check");
    ASSERT_EQ(store("P1", 1), 0);
    ASSERT_EQ(store("P2", 1), 0);

    port_.answer(Button::No);
    EXPECT_EQ(BatchDeleteProjectPlanElements(ctx(), 1), 3);
    EXPECT_EQ(rows<GUSER20A>(GUPPH::PROJNUMBK).size(), 2u);
    EXPECT_EQ(BatchDeleteProjectPlanElements(ctx(), 0), 3);

    // A clerk without the right is refused before anything is asked.
    AccessControl& access = users();
    ASSERT_EQ(access.setRights("BrwProjectPlan", "CLERK", "1110"), AccessResult::Ok);
    ASSERT_EQ(access.logIn("CLERK", ClerkPassword), AccessResult::Ok);
    const std::size_t told = port_.messages().size();
    EXPECT_EQ(deleteProjectPlan(ctx(), &access, 1), 3);
    EXPECT_EQ(port_.messages().size(), told + 1);
    EXPECT_EQ(rows<GUSER20A>(GUPPH::PROJNUMBK).size(), 2u);

    port_.answer(Button::Yes);
    EXPECT_EQ(BatchDeleteProjectPlanElements(ctx(), 1), 0);
    for (const auto& h : rows<GUSER20A>(GUPPH::PROJNUMBK)) EXPECT_EQ(h.PROJNUMB, 2u);
    EXPECT_EQ(rows<GUSER20B>(GUPPD::PROJACTNUMBK).size(), 4u);
    for (const auto& r : rows<GUSER20C>(GUPPN::PROJACTNUMBK)) EXPECT_EQ(r.PROJNUMB, 2u);
    for (const auto& r : rows<GUSER20F>(GUNSC::PROJACTNUMBK)) EXPECT_EQ(r.PROJNUMB, 2u);
    for (const auto& r : rows<GUSER20H>(GUANA::PROJACTMATNUMBK)) EXPECT_EQ(r.PROJNUMB, 2u);
    for (const auto& r : rows<GUSER20I>(GUADA::PROJACTDPENNUMBK)) EXPECT_EQ(r.PROJNUMB, 2u);
    EXPECT_EQ(rows<GUSER20E>(GUPPG::PROJACTNUMBK).size(), 1u);
    EXPECT_EQ(rows<GUSER20D>(GUPPV::PROJACTNUMBK).size(), 1u);
}

}  // namespace
}  // namespace vlk::test
