// The daily potential-problem checks, rule by rule: each case is a female as
// her records stand, and the groups her checks give today.
#include "inflock/potentialproblems.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "inflock/inflockcodes.h"
#include "inflockfixture.h"
#include "runtime/picture.h"

namespace vlk::test {
namespace {

using namespace vlk::inflock;

// Stores a ewe with the fixture's helpers, reads her back and runs potentialProblems on her, so
// each case goes through the stored record. Seven of the tests compare the group letters alone;
// the last two look at due dates, texts and step numbers.
class PotentialProblems : public InFlockTest {
protected:
    // The ewe must already be stored. Her heats are fetched for the lactation number on her
    // record, and the latest weighing goes in as a callback, so it is queried when a rule asks for
    // it.
    std::vector<Problem> problemsOf(std::uint32_t ewe)
    {
        const dict::ADAMD::Record animal = stored(ewe);
        return potentialProblems(animal, params(), heatsOf(ewe, animal.LACTNUMB), code(), code(),
                                 [&] { return latestWeighing(ctx(), ewe); }, today);
    }
    // The letters come in the order the problems are returned, so expecting "CE" also fixes that
    // order. An empty string means no problem today.
    std::string groupsOf(std::uint32_t ewe)
    {
        std::string groups;
        for (const Problem& p : problemsOf(ewe)) groups += p.group;
        return groups;
    }

    struct Case {
        const char* what;
        // Has to store a ewe under the number it is given, since check reads that number back
        // straight afterwards.
        std::function<void(std::uint32_t ewe)> make;
        std::string groups;
    };
    // Numbers start at 101 and rise by one for each case, so the cases of one test share the
    // tables without sharing an animal. The case's text is printed when its comparison fails.
    void check(const std::vector<Case>& cases)
    {
        std::uint32_t ewe = 100;
        for (const Case& c : cases) {
            ++ewe;
            c.make(ewe);
            EXPECT_EQ(groupsOf(ewe), c.groups) << c.what;
        }
    }

    std::string iden(std::uint32_t ewe) { return "EWE-" + std::to_string(ewe); }
    // The null lambing date is what makes her a theave to the rules; her age counts back from
    // today.
    void theave(std::uint32_t ewe, int ageDays, const std::function<void(dict::ADAMD::Record&)>& change = {})
    {
        addEwe(ewe, iden(ewe), daysAgo(ageDays), Date(), change);
    }
    // The birth date is fixed at 1500 days ago, so the days since lambing are what varies between
    // cases.
    void lambed(std::uint32_t ewe, int daysSince, const std::function<void(dict::ADAMD::Record&)>& change = {})
    {
        addEwe(ewe, iden(ewe), daysAgo(1500), daysAgo(daysSince), change);
    }
    // Service records hold a code's number, not its text. The category IMPC keeps these codes
    // apart from heat codes with the same digits.
    std::uint16_t impregnation(const std::string& code) { return codeNumber("IMPC", code); }
    // Static, so that it can be handed over by name as a change. A barren female drops out of the
    // breeding rules, which keeps their letters out of cases about something else.
    static void barren(dict::ADAMD::Record& r) { r.FERTSTATUS = 0; }
};

TEST_F(PotentialProblems, LambingAndWeaningOverdueCountTheDueDayItself)
{
    check({
        {"pregnant, due today", [&](std::uint32_t e) { lambed(e, 200, [&](auto& r) {
             // An expected date of today is already overdue; the next case, one day later, is not.
             r.PREGSTATUS = 1;
             r.EXPCALFDATE = today;
         }); }, "A"},
        {"pregnant, due tomorrow", [&](std::uint32_t e) { lambed(e, 200, [&](auto& r) {
             r.PREGSTATUS = 1;
             r.EXPCALFDATE = today.addDays(1);
         }); }, ""},
        {"an expected date left on a ewe no longer pregnant", [&](std::uint32_t e) { lambed(e, 10, [&](auto& r) {
             // Without PREGSTATUS the past expected date is ignored, and 10 days after lambing is
             // too soon for the breeding rules.
             r.EXPCALFDATE = daysAgo(5);
         }); }, ""},
        {"lactating past her wean date", [&](std::uint32_t e) { lambed(e, 100, [&](auto& r) {
             // She is made barren because a fertile ewe 100 days after lambing with no heat would
             // bring a D beside the B.
             barren(r);
             r.LACTSTATUS = 1;
             r.PROJDRYDATE = daysAgo(1);
         }); }, "B"},
        {"lactating, weaning tomorrow", [&](std::uint32_t e) { lambed(e, 100, [&](auto& r) {
             barren(r);
             r.LACTSTATUS = 1;
             r.PROJDRYDATE = today.addDays(1);
         }); }, ""},
        {"dry past a wean date", [&](std::uint32_t e) { lambed(e, 100, [&](auto& r) {
             barren(r);
             r.PROJDRYDATE = daysAgo(1);
         }); }, ""},
    });
}

TEST_F(PotentialProblems, OnlyAFertileFemaleNotInLambIsJudgedForBreeding)
{
    check({
        {"barren theave", [&](std::uint32_t e) { theave(e, 900, barren); }, ""},
        {"pregnant theave", [&](std::uint32_t e) { theave(e, 900, [&](auto& r) {
             r.PREGSTATUS = 1;
             // Due in 30 days, so she is not overdue for lambing, and being in lamb keeps her out
             // of the breeding groups.
             r.EXPCALFDATE = today.addDays(30);
         }); }, ""},
        {"barren ewe", [&](std::uint32_t e) { lambed(e, 300, barren); }, ""},
    });
}

// C is a theave not bred, E one not in lamb. Age alone brings C past kTheaveNotBred; a theave past
// puberty gets it sooner, once her latest weighing reaches the breeding mass. Masses are in
// tenths, so 450 is 45.0 and 399 is 39.9. A missing birth date counts as past both ages.
TEST_F(PotentialProblems, TheavesByAgeAndMass)
{
    check({
        {"past the not-bred age", [&](std::uint32_t e) { theave(e, kTheaveNotBred + 50); }, "C"},
        {"past the not-in-lamb age", [&](std::uint32_t e) { theave(e, kTheaveNotInLamb + 100); }, "CE"},
        {"just short of the not-bred age", [&](std::uint32_t e) { theave(e, kTheaveNotBred - 1); }, ""},
        {"past puberty at the breeding mass", [&](std::uint32_t e) {
             theave(e, 300);
             addWeighing(e, daysAgo(3), 450);
         }, "C"},
        {"past puberty below the breeding mass", [&](std::uint32_t e) {
             theave(e, 300);
             addWeighing(e, daysAgo(3), 399);
         }, ""},
        {"the breeding mass only in an older weighing", [&](std::uint32_t e) {
             // The newer weighing of 38.0 decides, even though she weighed 45.0 a month ago.
             theave(e, 300);
             addWeighing(e, daysAgo(30), 450);
             addWeighing(e, daysAgo(3), 380);
         }, ""},
        {"before puberty at the breeding mass", [&](std::uint32_t e) {
             theave(e, 200);
             addWeighing(e, daysAgo(3), 500);
         }, ""},
        {"no birth date", [&](std::uint32_t e) { addEwe(e, iden(e), Date()); }, "CE"},
    });
}

// D starts on the day kEweNotBred itself. The cases follow the constants if a limit changes, as
// long as kEweNotBred + 10 stays short of kEweNotInLamb; otherwise the first case would give DF.
TEST_F(PotentialProblems, EwesByDaysSinceLambing)
{
    check({
        {"past the not-bred days", [&](std::uint32_t e) { lambed(e, kEweNotBred + 10); }, "D"},
        {"within the not-bred days", [&](std::uint32_t e) { lambed(e, kEweNotBred - 10); }, ""},
        {"on the not-bred day", [&](std::uint32_t e) { lambed(e, kEweNotBred); }, "D"},
        {"past the not-in-lamb days", [&](std::uint32_t e) { lambed(e, kEweNotInLamb + 10); }, "DF"},
    });
}

// These ewes lambed 70 days ago, late enough for a D. A recent programme heat holds it back: 10
// days after a synchronisation heat she is left alone, after 11 she is listed. An observed heat
// gives no such delay.
TEST_F(PotentialProblems, HeatsWithoutAServiceInTheLactation)
{
    check({
        {"a synchronisation heat 10 days ago", [&](std::uint32_t e) {
             lambed(e, 70);
             addCycle(e, 1, daysAgo(10), "007");
         }, ""},
        {"a synchronisation heat 11 days ago", [&](std::uint32_t e) {
             lambed(e, 70);
             addCycle(e, 1, daysAgo(11), "007");
         }, "D"},
        {"an embryo-transfer programme heat 4 days ago", [&](std::uint32_t e) {
             lambed(e, 70);
             addCycle(e, 1, daysAgo(4), "008");
         }, ""},
        {"an observed heat yesterday", [&](std::uint32_t e) {
             lambed(e, 70);
             addCycle(e, 1, daysAgo(1), "001");
         }, "D"},
        {"heats of an earlier lactation only", [&](std::uint32_t e) {
             lambed(e, 70);
             // Heat and service belong to lactation 0, before the lambing 70 days ago, so they do
             // not hold the D back.
             addCycle(e, 0, daysAgo(300), "001", mated(daysAgo(300), impregnation("001")));
         }, "D"},
    });
}

TEST_F(PotentialProblems, ServicesAndTheirDiagnoses)
{
    const Date served = daysAgo(40);
    // Builds the change for a service 40 days ago that was diagnosed 5 days ago. The flags are
    // copied into the inner function because it runs after this call has returned, and the
    // diagnosis is written on top of what mated sets.
    auto diagnosed = [&](std::uint8_t pregnant, std::uint8_t recheck) {
        return [=, this](dict::ADOES::Record& r) {
            mated(served, impregnation("003"))(r);
            r.PDDATE = daysAgo(5);
            r.PDRESULT = pregnant;
            r.RECHECK = recheck;
        };
    };
    // Past both limits, so a ewe with nothing in her favour gives DF and each case shows which
    // letters her cycles take away.
    const int long_ = kEweNotInLamb + 10;
    check({
        {"empty, a re-check due", [&](std::uint32_t e) {
             lambed(e, long_);
             addCycle(e, 1, served, "001", diagnosed(0, 1));
         }, ""},
        {"empty, no re-check, no heat since", [&](std::uint32_t e) {
             lambed(e, long_);
             addCycle(e, 1, served, "001", diagnosed(0, 0));
         }, "DF"},
        {"empty, a synchronisation heat 5 days ago", [&](std::uint32_t e) {
             lambed(e, long_);
             addCycle(e, 1, served, "001", diagnosed(0, 0));
             // The fresh synchronisation heat takes away the D, but she was found empty, so F
             // stays.
             addCycle(e, 1, daysAgo(5), "007");
         }, "F"},
        {"in lamb by the diagnosis, a post-PD heat since", [&](std::uint32_t e) {
             lambed(e, long_);
             addCycle(e, 1, served, "001", diagnosed(1, 0));
             // A post-PD heat does not undo the positive diagnosis. The observed heat of the next
             // case does, and brings both letters back.
             addCycle(e, 1, daysAgo(2), "003");
         }, ""},
        {"in lamb by the diagnosis, an observed heat since", [&](std::uint32_t e) {
             lambed(e, long_);
             addCycle(e, 1, served, "001", diagnosed(1, 0));
             addCycle(e, 1, daysAgo(2), "001");
         }, "DF"},
        {"in lamb by the diagnosis of a service without a heat of its own, a post-PD heat before it",
         [&](std::uint32_t e) {
             lambed(e, long_);
             addCycle(e, 1, daysAgo(60), "003");
             // This cycle has a null heat date. The times are blanked last, so that nothing set
             // through diagnosed remains in them.
             addCycle(e, 1, Date(), "001", [&](auto& r) {
                 diagnosed(1, 0)(r);
                 r.OESTIME = Time();
                 r.MATTIME = Time();
             });
         }, "D"},
        {"a flushing donor inseminated 20 days ago", [&](std::uint32_t e) {
             lambed(e, long_);
             // Here 007 is an impregnation code, not the synchronisation heat with the same
             // digits. The donor is left alone 8 days after the service and listed for breeding
             // again by day 20, with no F in either case.
             addCycle(e, 1, daysAgo(20), "001", mated(daysAgo(20), impregnation("007")));
         }, "D"},
        {"a flushing donor inseminated 8 days ago", [&](std::uint32_t e) {
             lambed(e, long_);
             addCycle(e, 1, daysAgo(8), "001", mated(daysAgo(8), impregnation("007")));
         }, ""},
        {"inseminated, awaiting the diagnosis", [&](std::uint32_t e) {
             lambed(e, long_);
             addCycle(e, 1, served, "001", mated(served, impregnation("003")));
         }, ""},
        {"inseminated, no diagnosis, an observed heat since", [&](std::uint32_t e) {
             lambed(e, long_);
             addCycle(e, 1, served, "001", mated(served, impregnation("003")));
             // With no diagnosis, a heat seen after the service is enough for F, while the service
             // still keeps D away.
             addCycle(e, 1, daysAgo(3), "001");
         }, "F"},
    });
}

TEST_F(PotentialProblems, ALactatingEwePastWeaningAndNotInLambHasBothRows)
{
    lambed(1, kEweNotInLamb + 10, [&](auto& r) {
        r.LACTSTATUS = 1;
        r.PROJDRYDATE = daysAgo(2);
    });
    // Served 50 days ago and in heat again 20 days later: the service keeps D away and the heat
    // brings F, while B comes from the passed wean date.
    addCycle(1, 1, daysAgo(50), "001", mated(daysAgo(50), impregnation("003")));
    addCycle(1, 1, daysAgo(30), "001");
    EXPECT_EQ(groupsOf(1), "BF");
}

TEST_F(PotentialProblems, RowsCarryTheGroupTheDueDateAndTheText)
{
    theave(1, 300);   // past puberty, at the breeding mass: due at the not-bred age
    addWeighing(1, daysAgo(3), 450);
    lambed(2, 200, [&](auto& r) {
        r.PREGSTATUS = 1;
        r.EXPCALFDATE = daysAgo(4);
    });
    const std::vector<Problem> theaves = problemsOf(1);
    ASSERT_EQ(theaves.size(), 1u);
    // The due date is kTheaveNotBred days after birth and still lies ahead. She is listed early on
    // her mass, so a future due date is valid for group C.
    const Date due = daysAgo(300).addDays(kTheaveNotBred);
    EXPECT_EQ(theaves[0], (Problem{'C', due, 13}));
    EXPECT_GT(due, today);

    dict::WRK9::Record row;
    fillProblemRow(row, stored(1), theaves[0]);
    EXPECT_EQ(row.INTNUMB, 1u);
    // The group letter, a hyphen and the identity, which is EWE-1 and brings a hyphen of its own.
    EXPECT_EQ(row.STRSORT, "C-EWE-1");
    EXPECT_EQ(row.GROUPCODE, "C");
    EXPECT_EQ(row.GRPBREAK, "C");
    EXPECT_EQ(row.DUEDATE, due);
    EXPECT_EQ(row.GROUPDESC, "Theave Breeding Overdue as at: " + formatPicture(due, "@d06"));

    const std::vector<Problem> lambing = problemsOf(2);
    ASSERT_EQ(lambing.size(), 1u);
    // The same row is filled again without being cleared, so fillProblemRow has to replace the
    // theave's text.
    fillProblemRow(row, stored(2), lambing[0]);
    EXPECT_EQ(row.GROUPDESC, "Expected Lamb Date: " + formatPicture(daysAgo(4), "@d06B"));
}

TEST_F(PotentialProblems, TheAllAnimalBuilderNumbersItsStepsOneLower)
{
    lambed(1, kEweNotInLamb + 10);
    const dict::ADAMD::Record animal = stored(1);
    const auto female = potentialProblems(animal, params(), {}, code(), code(), {}, today);
    // The last argument shifts the step numbers: 14 becomes 13 and 37 becomes 36. No heats and no
    // weighing are passed, as both rows follow from the days since lambing.
    const auto all = potentialProblems(animal, params(), {}, code(), code(), {}, today, -1);
    ASSERT_EQ(female.size(), 2u);
    EXPECT_EQ(female[0].addStep, 14);   // "D" without a heat
    EXPECT_EQ(female[1].addStep, 37);   // "F"
    EXPECT_EQ(all[0].addStep, 13);
    EXPECT_EQ(all[1].addStep, 36);
}

}  // namespace
}  // namespace vlk::test
