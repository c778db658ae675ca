// A new template: numbered inside its write, seeded with its 23 or 34
// default activities in the same scope, so that a refused header or a
// failed seed leaves nothing; the resting period by plan type; the
// activity-type warning; and the template delete.
#include <gtest/gtest.h>

#include "plans/activitytypecheck.h"
#include "plans/templatedelete.h"
#include "plans/templateheader.h"
#include "planfixture.h"
#include "support/refusedwrite.h"

namespace vlk::test {
namespace {

using namespace vlk::plans;
using namespace vlk::dict;

// store() goes through the same insert as the form, so numbering and seeding take part in the
// test. The templateHeader() and templateActivity() helpers of the fixture are used instead where
// a test needs a template with chosen rows.
class TemplateHeaderTest : public PlanTest {
protected:
    // Stores a new template through the member, as OK does.
    int store(const char* code, std::uint8_t followUp)
    {
        auto h = ctx().access<GUSER21A>();
        h->clear();
        // Priming comes before the fields are set, since it fills in defaults of its own, FUP_RAMS
        // among them, which would otherwise replace the caller's value.
        primeTemplateHeader(h.rec());
        h.rec().PROJCODE = code;
        h.rec().PROJNAME = std::string("Cycle ") + code;
        h.rec().FUP_RAMS = followUp;
        const FormMember member = templateHeaderMember();
        // The insert is handed the context and the member but no record; the values set through h
        // reach it by way of the context. Zero means stored, anything else refused.
        return insertRecord(ctx(), member, WindowRights(nullptr, member.rights));
    }
    std::vector<GUPAD::Record> activitiesOf(std::uint32_t tpl)
    {
        std::vector<GUPAD::Record> out;
        // Reads the table in key order and keeps one template's rows, so the index in the result
        // follows the activity number: index 14 is 15.00 in a new template.
        for (const auto& a : rows<GUSER21B>(GUPAD::PROJACTNUMBK))
            if (a.PROJNUMB == tpl) out.push_back(a);
        return out;
    }
    std::uint32_t numberOf(const char* code)
    {
        auto h = ctx().access<GUSER21A>();
        h->clear();
        h.rec().PROJCODE = code;
        // Returns 0 when no template has the code; stored templates are numbered from 1, so 0
        // cannot be mistaken for one.
        return h->fetch(GUPPP::PROJCODEK) == 0 ? h.rec().PROJNUMB : 0;
    }
};

TEST_F(TemplateHeaderTest, ANewTemplateHasItsDefaultActivitiesExactlyAndPassesTheTypeCheck)
{
    // The second argument is FUP_RAMS: 1 seeds the 23 activities without follow-up rams, 2 the 34
    // with them.
    ASSERT_EQ(store("ILS1", 1), 0);
    ASSERT_EQ(store("ILS2", 2), 0);
    EXPECT_EQ(numberOf("ILS1"), 1u);
    EXPECT_EQ(numberOf("ILS2"), 2u);

    const auto without = activitiesOf(1);
    ASSERT_EQ(without.size(), 23u);
    for (std::size_t i = 0; i < without.size(); ++i)
        EXPECT_EQ(without[i].ACTNUMB.toString(), std::to_string(i + 1) + ".00");
    EXPECT_EQ(without[14].ACTDESC, "Lambing Starts");
    EXPECT_EQ(without[14].ACTDAYS, 161);
    EXPECT_EQ(without[14].ACTTYPE, 3);
    // Days count from the start of the plan and may be negative: the first activity falls 30 days
    // before it.
    EXPECT_EQ(without[0].ACTDAYS, -30);
    EXPECT_EQ(without[16].Remarks, "Lambs:- 4 Weeks Old");
    EXPECT_EQ(without[0].Remarks, "");

    const auto with = activitiesOf(2);
    ASSERT_EQ(with.size(), 34u);
    EXPECT_EQ(with.back().ACTNUMB.toString(), "34.00");
    EXPECT_EQ(with[18].ACTDESC, "Lambing Starts from Follow-up Rams (2nd Service)");
    EXPECT_EQ(with[33].ACTDAYS, 290);

    // The seeded sets must satisfy the check themselves, or a new template would open with a
    // warning.
    EXPECT_FALSE(templateActivityTypeWarning(ctx(), 1));
    EXPECT_FALSE(templateActivityTypeWarning(ctx(), 2));
}

TEST_F(TemplateHeaderTest, NumbersFollowTheHighestStoredAfterADeleteInTheMiddle)
{
    ASSERT_EQ(store("A", 1), 0);
    ASSERT_EQ(store("B", 1), 0);
    ASSERT_EQ(store("C", 1), 0);
    port_.answer(Button::Yes);
    ASSERT_EQ(BatchDeleteProjectPlanTemplate(ctx(), 2), 0);
    ASSERT_EQ(store("D", 1), 0);
    // With 1 and 3 left, the next number is the highest plus one. Neither the gap at 2 nor the
    // count of rows may decide it, since a count of 2 would give 3, which is taken.
    EXPECT_EQ(numberOf("D"), 4u);
}

TEST_F(TemplateHeaderTest, ADuplicateCodeLeavesNoActivitiesAndACorrectedCodeStoresOnce)
{
    ASSERT_EQ(store("ILS", 1), 0);
    EXPECT_NE(store("ILS", 1), 0);
    EXPECT_EQ(rows<GUSER21A>(GUPPP::PROJNUMBK).size(), 1u);
    // Still 23 and not 46: the refused header has left no activities of its own behind.
    EXPECT_EQ(rows<GUSER21B>(GUPAD::PROJACTNUMBK).size(), 23u);
    ASSERT_EQ(store("ILS-B", 1), 0);
    EXPECT_EQ(activitiesOf(numberOf("ILS-B")).size(), 23u);
}

TEST_F(TemplateHeaderTest, AFailedSeedLeavesNeitherHeaderNorActivities)
{
    // The refusal strikes one activity from the middle of the default set, 15.00, so that the
    // header and the other activities have to be undone with it.
    RefusedWrite refused(db(), "INSERT", "GUSER21B", "NEW.ACTDESC = 'Lambing Starts'");
    ASSERT_TRUE(refused.made());
    EXPECT_THROW(store("ILS", 1), ProcedureHalted);
    EXPECT_TRUE(rows<GUSER21A>(GUPPP::PROJNUMBK).empty());
    EXPECT_TRUE(rows<GUSER21B>(GUPAD::PROJACTNUMBK).empty());
}

TEST(TemplateDefaults, PlanTypeSetsTheRestingPeriodAndOrderDays)
{
    // Pairs of plan type and the resting period it sets. Type 0 is listed too: it clears the
    // period to 0 instead of leaving the 500 put in below.
    const std::pair<std::uint8_t, std::uint16_t> table[] = {{1, 2}, {2, 17}, {3, 47}, {4, 78}, {5, 108}, {0, 0}};
    for (auto [type, rest] : table) {
        GUPPP::Record h;
        h.PLANTYPE = type;
        h.NUTORDDAYS = 3;
        h.HTHORDDAYS = 9;
        // Starting values that match no expected result, so each check shows that the field was
        // really set.
        h.RESTPERIOD = 500;
        acceptPlanType(h);
        // The type is an 8-bit number, which a stream would print as a character; hence the cast.
        EXPECT_EQ(h.RESTPERIOD, rest) << int(type);
        EXPECT_EQ(h.NUTORDDAYS, 14);
        EXPECT_EQ(h.HTHORDDAYS, 14);
    }
    GUPPP::Record fresh;
    primeTemplateHeader(fresh);
    EXPECT_EQ(fresh.PLANTYPE, 2);
    EXPECT_EQ(fresh.FUP_RAMS, 1);
    EXPECT_EQ(fresh.RESTPERIOD, 17);
}

TEST_F(TemplateHeaderTest, TheActivityTypeWarningNamesTheCountsOfEachType)
{
    templateHeader(5, "T5  ", 1);
    // Two of type 1 (mating) and one each of 2, 3 and 4. The row of type 0 belongs to no type and
    // must not appear in the counts.
    const std::uint8_t types[] = {1, 1, 2, 3, 4, 0};
    int n = 0;
    for (std::uint8_t t : types) templateActivity(5, (std::to_string(++n) + ".00").c_str(), 0, t);
    const auto w = templateActivityTypeWarning(ctx(), 5);
    ASSERT_TRUE(w);
    // The code was stored as "T5" with two blanks, which the caption leaves out.
    EXPECT_EQ(w->caption, "Warning for Project Plan Template: T5...");
    EXPECT_EQ(w->text, "There should be \"1\" Each of the \"Mating\", \"PD Examination\",\r\"Lambing\" and \"Weaning\" "
                       "Activity Type Records...\r\rNumber of \"Mating\" Type Records\t\t = 2\rNumber of \"PD "
                       "Examination\" Type Records\t = 1\rNumber of \"Lambing\" Type Records\t = 1\rNumber of "
                       "\"Weaning\" Type Records\t = 1");

    templateHeader(6, "T6", 2);
    // With follow-up rams, two each of mating, lambing and weaning are right, while one PD
    // examination is enough.
    const std::uint8_t with[] = {1, 1, 2, 3, 3, 4, 4};
    n = 0;
    for (std::uint8_t t : with) templateActivity(6, (std::to_string(++n) + ".00").c_str(), 0, t);
    EXPECT_FALSE(templateActivityTypeWarning(ctx(), 6));
    auto acts = ctx().access<GUSER21B>();
    acts.rec().PROJNUMB = 6;
    // 7.00 is the second weaning activity; without it the weaning count falls to 1 and the warning
    // is due.
    acts.rec().ACTNUMB = dec("7.00");
    ASSERT_EQ(acts->fetch(GUPAD::PROJACTNUMBK), 0);
    ASSERT_EQ(acts->remove(), 0);
    // The other function only returns the warning; this one shows it, which is why the messages
    // are counted here.
    checkTemplateActivityTypes(ctx(), 6);
    ASSERT_EQ(port_.messages().size(), 1u);
    EXPECT_EQ(port_.messages()[0].caption, "Warning for Project Plan Template: T6...");
    EXPECT_NE(port_.messages()[0].text.find("\"2\" Each\rof the"), std::string::npos);
    EXPECT_TRUE(port_.messages()[0].text.ends_with("Lambing\" Type Records\t = 2\rNumber of \"Weaning\" Type "
                                                   "Records\t = 1"));
    // No template, no message: the count stays at the one shown before.
    checkTemplateActivityTypes(ctx(), 0);
    EXPECT_EQ(port_.messages().size(), 1u);
}

TEST_F(TemplateHeaderTest, TheDeleteTakesEverythingOfItsTemplateOrNothing)
{
    material(1, "LUC", "Lucerne");
    item(1, "DRN", "Drench");
    for (std::uint32_t tpl : {1u, 2u}) {
        templateHeader(tpl, tpl == 1 ? "ONE" : "TWO");
        templateActivity(tpl, "1.00", 0);
        templateActivity(tpl, "2.00", 5);
        templateNutrition(tpl, "1.00", 1, 250, 14, "1");
        templateHealth(tpl, "2.00", 1, "2.5", "2");
        // Two identical rows on one activity: the key allows duplicates, and the delete has to
        // take both and not just the first.
        templateGeneral(tpl, "2.00", "Move camp");
        templateGeneral(tpl, "2.00", "Move camp");
    }
    port_.answer(Button::No);
    // An answer of No returns 3 and leaves all four general rows, two of each template.
    EXPECT_EQ(BatchDeleteProjectPlanTemplate(ctx(), 1), 3);
    EXPECT_EQ(rows<GUSER21E>(GUPGA::PROJACTNUMBK).size(), 4u);
    EXPECT_EQ(port_.lastMessage().caption, "Confirm Delete...");
    // Template 0 and template 9, which has no header, return the same 3 as a refused confirmation;
    // for 9 the message says that the header could not be read.
    EXPECT_EQ(BatchDeleteProjectPlanTemplate(ctx(), 0), 3);
    EXPECT_EQ(BatchDeleteProjectPlanTemplate(ctx(), 9), 3);
    EXPECT_TRUE(port_.lastMessage().text.starts_with("Unable to Read Project Plan Template Header: 9 record:\r"));

    port_.answer(Button::Yes);
    EXPECT_EQ(BatchDeleteProjectPlanTemplate(ctx(), 1), 0);
    const auto headers = rows<GUSER21A>(GUPPP::PROJNUMBK);
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(headers[0].PROJNUMB, 2u);
    for (const auto& a : rows<GUSER21B>(GUPAD::PROJACTNUMBK)) EXPECT_EQ(a.PROJNUMB, 2u);
    // What is left is one template's share of each table: two activities, one nutrition, one
    // health and two general rows.
    EXPECT_EQ(rows<GUSER21B>(GUPAD::PROJACTNUMBK).size(), 2u);
    EXPECT_EQ(rows<GUSER21C>(GUPNR::PROJACTNUMBK).size(), 1u);
    EXPECT_EQ(rows<GUSER21D>(GUPHR::PROJACTNUMBK).size(), 1u);
    EXPECT_EQ(rows<GUSER21E>(GUPGA::PROJACTNUMBK).size(), 2u);
}

TEST_F(TemplateHeaderTest, AFailedDeleteLeavesTheTemplateWhole)
{
    templateHeader(1, "ONE");
    templateActivity(1, "1.00", 0);
    templateActivity(1, "2.00", 0);
    templateGeneral(1, "2.00", "Move camp");
    // Only the general elements refuse to be deleted. The header and the activities, which could
    // have gone, must be there again after the halt.
    RefusedWrite refused(db(), "DELETE", "GUSER21E");
    ASSERT_TRUE(refused.made());
    port_.answer(Button::Yes);
    EXPECT_THROW(BatchDeleteProjectPlanTemplate(ctx(), 1), ProcedureHalted);
    EXPECT_EQ(rows<GUSER21A>(GUPPP::PROJNUMBK).size(), 1u);
    EXPECT_EQ(rows<GUSER21B>(GUPAD::PROJACTNUMBK).size(), 2u);
    EXPECT_EQ(rows<GUSER21E>(GUPGA::PROJACTNUMBK).size(), 1u);
}

}  // namespace
}  // namespace vlk::test
