// The potential-problem window's lists, captions and next visit, and its
// print options, on the rows a female list built.
#include "inflock/potentialproblemanimals.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dictionary/generated/GUSER11A.h"
#include "dictionary/generated/WRKTAB09.h"
#include "inflock/inflockbuilders.h"
#include "inflock/potentialproblems.h"
#include "inflockfixture.h"
#include "runtime/fixedstring.h"
#include "runtime/writescope.h"

namespace vlk::test {
namespace {

using namespace vlk::inflock;

// Builds the rows of a female list, or writes them straight to the work table, then reads them
// back through PotentialProblemAnimals and walkProblemAnimals. List indexes run from 0 and print
// options from 1, so the list at index 5 is option 6 and holds group F.
class ProblemWindow : public InFlockTest {
protected:
    // An assertion in a void helper leaves just the helper, so a failed insert is reported while
    // the calling test runs on.
    void addVisit(Date on)
    {
        auto v = ctx().access<dict::GUSER11A>();
        v->clear();
        v.rec().SCHVETDATE = on;
        ASSERT_EQ(v->insert(), 0);
    }
    // Keeps the walk's own order, which the callers compare. A failed walk is reported here, and
    // the animals met so far are still returned.
    std::vector<ProblemAnimal> animals(DataContext& window, const ProblemList& list)
    {
        std::vector<ProblemAnimal> out;
        EXPECT_EQ(walkProblemAnimals(window, list.group, [&](const ProblemAnimal& a) { out.push_back(a); }), 0);
        return out;
    }
    std::vector<std::string> identities(DataContext& window, const ProblemList& list)
    {
        std::vector<std::string> out;
        for (const ProblemAnimal& a : animals(window, list)) out.push_back(a.identity);
        return out;
    }
};

TEST_F(ProblemWindow, TheListsHoldTheirGroupsRowsByDueDateThenIdentity)
{
    // E-B goes in before E-A so that neither animal number nor insertion order can pass for
    // identity order on their shared due date.
    addEwe(1, "E-B", daysAgo(900), daysAgo(200));   // D and F, due on the same days as E-A
    addEwe(2, "E-A", daysAgo(900), daysAgo(200));
    addEwe(3, "E-C", daysAgo(900), daysAgo(300));   // due earlier
    addEwe(4, "P-1", daysAgo(900), daysAgo(20), [&](auto& r) {
        r.PREGSTATUS = 1;
        r.EXPCALFDATE = daysAgo(2);
    });
    DataContext list(db(), errors_);
    BuildInFlockFemaleBrowse(list, {}, today);
    DataContext window(db(), errors_);
    // The rows were built through the context list, so window gets the same work tables before
    // anything is read or counted through it.
    window.shareWorkTablesWith(list);
    const PotentialProblemAnimals problems(window, today);

    const auto& lists = problems.lists();
    EXPECT_EQ(identities(window, lists[0]), (std::vector<std::string>{"P-1"}));
    EXPECT_EQ(identities(window, lists[3]), (std::vector<std::string>{"E-C", "E-A", "E-B"}));
    EXPECT_EQ(identities(window, lists[5]), (std::vector<std::string>{"E-C", "E-A", "E-B"}));
    // Index 1 is E-A, animal 2; E-C lambed 100 days earlier and so comes first. The due date is
    // the lambing date plus kEweNotBred days.
    EXPECT_EQ(animals(window, lists[3])[1].due, daysAgo(200).addDays(kEweNotBred));
    EXPECT_EQ(animals(window, lists[3])[1].animal, 2u);
    EXPECT_EQ(lists[0].shownCaption(), "Lambing Overdue (1)");
    // A list without animals shows its title with no number.
    EXPECT_EQ(lists[1].shownCaption(), "Wean Overdue");
    EXPECT_EQ(lists[5].shownCaption(), "Ewe Not in Lamb (3)");
    EXPECT_EQ(problems.counts(), (std::array<std::int64_t, 6>{1, 0, 0, 3, 0, 3}));
}

// A list past 65,535 animals is counted whole, so its caption agrees with
// its rows and its print box can be ticked; its walk goes through every
// page in order, ties on the due date by identity.
TEST_F(ProblemWindow, AListPast65535AnimalsIsCountedAndWalkedWhole)
{
    // One more than a 16-bit number can hold: a count cut to that width would come out as 0 and
    // leave option 6 disabled.
    constexpr std::uint32_t kRows = 65536;
    {
        WriteScope scope(ctx());
        auto rows = ctx().access<dict::WRKTAB09>();
        for (std::uint32_t n = 1; n <= kRows; ++n) {
            dict::ADAMD::Record ewe{};
            ewe.ANIMNUMB = n;
            // Identities fall as the numbers rise, from E65535 for animal 1 to E0 for the last, so
            // a walk in insertion order would fail the check below.
            ewe.IDENNUMB = "E" + std::to_string(kRows - n);
            // There are seven due dates, from today to 6 days ago, so over 9,000 rows tie on each
            // and the identity has to order them.
            fillProblemRow(rows.rec(), ewe, {'F', daysAgo(static_cast<int>(n % 7)), 0});
            ASSERT_EQ(rows->insert(), 0);
        }
        ASSERT_EQ(scope.commit(), 0);
    }
    const PotentialProblemAnimals problems(ctx(), today);
    EXPECT_EQ(problems.counts(), (std::array<std::int64_t, 6>{0, 0, 0, 0, 0, kRows}));
    EXPECT_EQ(problems.lists()[5].shownCaption(), "Ewe Not in Lamb (65536)");
    EXPECT_TRUE(PrintOptions(problems.counts()).enabled(6));

    std::int64_t walked = 0;
    std::optional<ProblemAnimal> last;
    bool ordered = true;
    walkProblemAnimals(ctx(), 'F', [&](const ProblemAnimal& a) {
        ++walked;
        // Identities order as text, E10 before E9, so they are compared with compareKeyText and
        // not as numbers.
        if (last && (a.due < last->due || (a.due == last->due && compareKeyText(a.identity, last->identity) < 0)))
            ordered = false;
        last = a;
    });
    EXPECT_EQ(walked, kRows);
    EXPECT_TRUE(ordered);
}

TEST_F(ProblemWindow, TheNextVisitIsShadedByHowSoonItComes)
{
    // Makes a new window object on each call, so that a visit added just before is taken into
    // account.
    auto shade = [&] { return PotentialProblemAnimals(ctx(), today).visitShade(); };
    EXPECT_EQ(shade(), VisitShade::Normal);
    addVisit(daysAgo(1));   // never shown
    EXPECT_TRUE(PotentialProblemAnimals(ctx(), today).nextVetVisit().isNull());
    addVisit(today.addDays(8));
    EXPECT_EQ(PotentialProblemAnimals(ctx(), today).nextVetVisit(), today.addDays(8));
    EXPECT_EQ(shade(), VisitShade::Normal);
    // Each visit added is nearer than the last one ahead: 8 days is still Normal, while 7 days
    // already counts as this week.
    addVisit(today.addDays(7));
    EXPECT_EQ(shade(), VisitShade::ThisWeek);
    addVisit(today);
    EXPECT_EQ(shade(), VisitShade::Today);
}

TEST_F(ProblemWindow, PrintOptionsOfferOnlyListsWithAnimalsAndStartAtTheDetail)
{
    PrintOptions options({1, 0, 0, 3, 0, 3});
    EXPECT_TRUE(options.enabled(1));
    EXPECT_FALSE(options.enabled(2));
    EXPECT_EQ(options.reportType(), "A");
    options.tick(2, true);   // disabled: stays clear
    options.tick(4, true);
    options.tick(6, true);
    // The nines and the question mark would survive if ok left an entry or the type unwritten.
    std::array<std::uint8_t, 6> choices{9, 9, 9, 9, 9, 9};
    std::string type = "?";
    EXPECT_EQ(options.ok(choices, type), 1);
    EXPECT_EQ(choices, (std::array<std::uint8_t, 6>{0, 0, 0, 1, 0, 1}));
    EXPECT_EQ(type, "A");

    PrintOptions none({0, 0, 0, 0, 0, 0});
    for (int i = 1; i <= 6; ++i) EXPECT_FALSE(none.enabled(i));
    // OK with nothing ticked still returns 1 and clears the choices of the earlier call, which
    // leaves no report to print.
    EXPECT_EQ(none.ok(choices, type), 1);
    EXPECT_EQ(choices, (std::array<std::uint8_t, 6>{}));
    EXPECT_TRUE(problemPrints(choices, type).empty());
}

TEST_F(ProblemWindow, TheChosenListsPrintInOptionOrder)
{
    const std::array<std::uint8_t, 6> chosen{1, 0, 1, 1, 0, 1};
    const auto detail = problemPrints(chosen, "A");
    ASSERT_EQ(detail.size(), 4u);
    EXPECT_EQ(detail[0].report, "PrintAttentionsDTL");
    EXPECT_EQ(detail[1].report, "PrintAttentionsHOD");
    // The report group is not the option number: options 3 and 4 carry 3 and 4, but option 6
    // carries 4 as well.
    EXPECT_EQ(detail[1].reportGroup, 3);
    EXPECT_EQ(detail[2].reportGroup, 4);
    EXPECT_EQ(detail[3].report, "PrintAttentionsNIL");
    EXPECT_EQ(detail[3].reportGroup, 4);
    const auto identities = problemPrints(chosen, "O");
    ASSERT_EQ(identities.size(), 4u);
    EXPECT_EQ(identities[2].report, "PrintPotentialProblemAnimals");
    EXPECT_EQ(identities[2].group, 'D');
}

}  // namespace
}  // namespace vlk::test
