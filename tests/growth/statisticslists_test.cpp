// What the statistics browses and views decide and read on a real data set:
// the check before an insert, the rights of a pane's calls, the status
// panel's value after a form, and a list's rows with their operators.
#include "growth/statisticslists.h"

#include "dictionary/generated/ADATA01C.h"
#include "dictionary/generated/GDATA02A.h"
#include "growthfixture.h"
#include "support/ownerandclerk.h"

namespace vlk::test {
namespace {

using namespace vlk::growth;

// Sets up the flock statuses that decide whether an animal may get a new record; the animals, the
// message port and the weighings come from GrowthTest.
class StatisticsTest : public GrowthTest {
protected:
    // The animal record keeps the number of its status, not the code, so the code is first looked
    // up in category "CANC". A failed assertion here ends only this helper: the calling test runs
    // on with the animal's status unchanged.
    void inFlockStatus(std::uint32_t number, const std::string& code)
    {
        const std::uint16_t status = codeNumber("CANC", code);
        ASSERT_NE(status, 0) << code;
        animal(number, [&](dict::ADAMD::Record& r) { r.INHRDSTATUS = status; });
    }
    // A status code of the category that is no number.
    void addStatusCode(const std::string& code)
    {
        auto c = ctx().access<dict::GDATA02A>();
        c->clear();
        // The number is fixed, and the test that uses this row writes the same 9001 into the
        // animal, so the two must change together.
        c.rec().SCNUMBER = 9001;
        c.rec().CATEGORY = "CANC";
        c.rec().BRDCODE = "000";
        c.rec().SYSCODE = code;
        c.rec().SCDESCRIP = "Unknown";
        ASSERT_EQ(c->insert(), 0);
    }
};

TEST_F(StatisticsTest, OnlyAnAnimalThatIsAliveGetsANewRecord)
{
    const StatisticsBrowse& growth = growthStatisticsBrowse();
    const StatisticsBrowse& parasites = parasiteStatisticsBrowse();
    // Animal number 0 means none is chosen: the answer is to go to the identity entry, which is
    // neither a refusal nor a reason for a message.
    EXPECT_EQ(insertCheck(ctx(), growth, growth.panes[0], 0, port_), InsertCheck::FocusIdentity);
    for (const std::string code : {"000", "001"}) {
        inFlockStatus(kEwe, code);
        EXPECT_EQ(insertCheck(ctx(), growth, growth.panes[1], kEwe, port_), InsertCheck::Allowed) << code;
        EXPECT_EQ(insertCheck(ctx(), parasites, parasites.panes[3], kEwe, port_), InsertCheck::Allowed) << code;
    }
    // The port has not been cleared since the start, so this count covers the call without an
    // animal as well as the allowed ones.
    EXPECT_EQ(port_.messages().size(), 0u);
    for (const std::string code : {"002", "011", "020"}) {
        inFlockStatus(kEwe, code);
        // Cleared for each code, so the text and caption below must come from this round's refusal
        // and not from the code before.
        port_.clear();
        EXPECT_EQ(insertCheck(ctx(), growth, growth.panes[2], kEwe, port_), InsertCheck::Refused) << code;
        EXPECT_EQ(lastText(), "Only Animal's that is Alive can be measured");
        EXPECT_EQ(lastCaption(), "Warning");
        EXPECT_EQ(insertCheck(ctx(), parasites, parasites.panes[0], kEwe, port_), InsertCheck::Refused) << code;
    }
    // A code that is no number counts as 0 for the growth and ruminant
    // browses; the parasite browse takes "000" and "001" only.
    addStatusCode("ABC");
    animal(kEwe, [](dict::ADAMD::Record& r) { r.INHRDSTATUS = 9001; });
    EXPECT_EQ(insertCheck(ctx(), ruminantStatisticsBrowse(), ruminantStatisticsBrowse().panes[0], kEwe, port_),
              InsertCheck::Allowed);
    EXPECT_EQ(insertCheck(ctx(), parasites, parasites.panes[0], kEwe, port_), InsertCheck::Refused);
}

TEST_F(StatisticsTest, APanesCallNeedsItsRightAndABrowseThatIsNotAView)
{
    const StatisticsBrowse& growth = growthStatisticsBrowse();
    const RightsList rights = statisticsRights(growth);
    EXPECT_EQ(rights.window, "BrwGrowthStats");
    EXPECT_EQ(rights.controlList.size(), 337u);
    // The names are joined by bars with Access in front: 7 + 10 + 10 characters make the 27
    // compared here.
    EXPECT_EQ(rights.controlList.substr(0, 27), "Access|WghInsBtn|WghEdtBtn|");
    EXPECT_EQ(statisticsRights(ruminantStatisticsBrowse()).controlList.size(), 328u);
    EXPECT_EQ(statisticsRights(parasiteStatisticsBrowse()).controlList.size(), 256u);

    auto access = ownerAndClerk(db());
    // The only 0 is the tenth digit. With Access first and three buttons to a pane, 1 + 3 * 3 = 10
    // is the delete button of the third pane, the one call refused to the clerk below.
    ASSERT_EQ(access->setRights("BrwGrowthStats", "CLERK", "1111111110"), AccessResult::Ok);
    access->logOut();
    ASSERT_EQ(access->logIn("CLERK", ClerkPassword), AccessResult::Ok);
    // Built after the clerk has logged in, so that the answers are the clerk's and not the
    // owner's.
    const WindowRights clerk(access.get(), rights);
    const StatisticsPane& condition = growth.panes[2];
    EXPECT_TRUE(mayCallForm(growth, condition, Request::Change, clerk, false));
    EXPECT_FALSE(mayCallForm(growth, condition, Request::Delete, clerk, false));
    EXPECT_TRUE(mayCallForm(growth, growth.panes[0], Request::Delete, clerk, false));
    // The clerk holds the insert right on this pane; it is the last argument, marking the browse
    // as a view, that refuses the call.
    EXPECT_FALSE(mayCallForm(growth, growth.panes[0], Request::Insert, clerk, true));
    // The parasite panes are under no rights but the window's.
    const StatisticsBrowse& parasites = parasiteStatisticsBrowse();
    const WindowRights parasiteRights(access.get(), statisticsRights(parasites));
    EXPECT_TRUE(mayCallForm(parasites, parasites.panes[1], Request::Delete, parasiteRights, false));
}

TEST_F(StatisticsTest, AListShowsTheAnimalsRowsNewestFirstWithTheirOperators)
{
    // The lamb's weighings go in oldest first, so the newest-first order below cannot come from
    // the order of insertion. The ewe's row must stay out of the lamb's list.
    addWeighing(kLamb, lambed(), "4.0", 1);
    addWeighing(kLamb, lambed().addDays(100), "34.0");
    addWeighing(kEwe, lambed(), "61.0");
    auto w = ctx().access<dict::ADGRW01A>();
    w->clear();
    w.rec().ANIMNUMB = kLamb;
    w.rec().MEASDATE = lambed().addDays(100);
    // The row is fetched by its whole key, animal and date, before its fields are changed, because
    // the update rewrites the row just read.
    ASSERT_EQ(w->fetch(dict::ADAWS::ANIMNUMBMEASDATEK), 0);
    w.rec().ADG = -12;
    w.rec().HOPRNUMB = kWeigher;
    w.rec().Remarks = "Weaned soon";
    ASSERT_EQ(w->update(), 0);

    const auto rows = statisticsRows(ctx(), Evaluation::Mass, kLamb);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].date, lambed().addDays(100));
    EXPECT_EQ(rows[0].value, kg("34.0"));
    EXPECT_EQ(rows[0].adg, -12);
    EXPECT_EQ(rows[0].operatorIden, "WGT");
    EXPECT_EQ(rows[0].operatorName, "Operator WGT");
    EXPECT_EQ(rows[0].remarks, "Weaned soon");
    EXPECT_EQ(rows[1].weighType, 1);
    // The birth weighing, given no operator by this test, is still listed, with an empty name.
    EXPECT_EQ(rows[1].operatorName, "");
    EXPECT_TRUE(statisticsRows(ctx(), Evaluation::Mass, 0).empty());
    // The lamb has weighings but no heights, so one evaluation's rows must not show up under
    // another.
    EXPECT_TRUE(statisticsRows(ctx(), Evaluation::Height, kLamb).empty());
}

TEST_F(StatisticsTest, AViewOpensOnItsAnimalAndNamesItsFamily)
{
    EXPECT_FALSE(openStatisticsView(ctx(), 0, port_));
    EXPECT_EQ(port_.messages().size(), 0u);
    // No animal has number 99: unlike 0, which opens nothing silently, a number that cannot be
    // read is reported.
    EXPECT_FALSE(openStatisticsView(ctx(), 99, port_));
    EXPECT_EQ(lastText(), "Unable to read Animal record:\rRecord Not Found");
    auto family = ctx().access<dict::ADATA01C>();
    family->clear();
    family.rec().CFAMNUMB = 3;
    family.rec().HRDNUMB = 1;
    family.rec().FAMILY = "Rooi";
    ASSERT_EQ(family->insert(), 0);
    animal(kEwe, [](dict::ADAMD::Record& r) { r.FAMILY = 3; });
    // Opened only once the ewe has her family number, since the caption is made from the record
    // returned here.
    const auto ewe = openStatisticsView(ctx(), kEwe, port_);
    ASSERT_TRUE(ewe);
    EXPECT_EQ(statisticsCaption(ctx(), growthStatisticsView().captionPrefix, *ewe),
              "View Growth Statistics for: EWE-10 - Bella - Rooi");
    // The ram's caption ends at his identity, with no dangling dash where the ewe's goes on to
    // name and family.
    EXPECT_EQ(statisticsCaption(ctx(), parasiteStatisticsBrowse().captionPrefix, stored(kRam)),
              "Update Internal Parasite Statistics for: RAM-20");
}

}  // namespace
}  // namespace vlk::test
