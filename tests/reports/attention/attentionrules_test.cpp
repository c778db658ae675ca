// The rules the attention prints and their callers share: every member's
// titles and second heading lines, and the row texts the callers build.
#include <gtest/gtest.h>

#include "reports/attention/attentionrules.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;
using M = AttentionMember;

// The window the title cases and the line check share. The expected texts below are written out by
// hand, so a change to either date must be made in them too.
const Date kWindowFrom = Date::fromYmd(2026, 12, 1);
const Date kWindowTo = Date::fromYmd(2026, 12, 31);
// Both dates print day first, whereas the sort texts further down carry a date as year, month and
// day without separators.
const std::string kWindow = "Attention Window Period: 01/12/2026 to 31/12/2026";
// A potential problem heading names the window's first date alone, so the end date passed with
// such a case does not show.
const std::string kProblem = "Potential Problem Date: 01/12/2026";

// One call of the heading rule and what it must give: the first four fields go in, the last two
// are the expected title and second heading line.
struct TitleCase {
    M member;
    std::uint8_t number;
    std::uint8_t kind;
    // Goes in as stored, trailing blanks included; the title shows it trimmed, as with "Deworm
    // ", which ends the title as "- Deworm".
    std::string activity;
    std::string title;
    std::string line;
};

TEST(AttentionTitles, EveryMembersRuleGivesItsTitleAndLine)
{
    // Number and kind mean different things from member to member. For D21 the number counts
    // 21-day cycles, so 2 gives "42 Day Cycle", and kind 1 names theaves while 0 names ewes. NIL
    // gives the same title for numbers 0 and 9. An EDC or EDCCmb kind without a text of its own
    // still gets the activity, leaving a title such as " - CIDR".
    const TitleCase cases[] = {
        {M::HOD, 2, 3, "", "Potential Problem Animal List - Theaves Breeding Overdue", kProblem},
        {M::HOD, 2, 4, "", "Potential Problem Animal List - Ewes Breeding Overdue", kProblem},
        {M::HOD, 1, 1, "", "Theaves with Heat Overdue Attention List", kWindow},
        {M::HOD, 3, 2, "", "Ewes with Irregular Cycles or Missed Heats Attention List", kWindow},
        // a category and kind no caller asks for: no title and no line
        {M::HOD, 1, 4, "", "", ""},
        {M::PD1Condensed, 2, 5, "", "Ewe 2nd PD or Post PD Heat Examination Attention List", kWindow},
        {M::PD1Condensed, 1, 1, "", "Theave 1st PD Examination Attention List", kWindow},
        {M::PD1Shortened, 3, 2, "", "Ewe 3rd PD or Post PD Heat Examination Attention List", kWindow},
        // an unknown PD number blanks the title but keeps the window line
        {M::PD1Condensed, 4, 1, "", "", kWindow},
        {M::NIL, 0, 3, "", "Potential Problem Animal List - Theaves Not in Lamb", kProblem},
        {M::NIL, 9, 3, "", "Potential Problem Animal List - Theaves Not in Lamb", kProblem},
        {M::NIL, 0, 2, "", "Ewes Not in Lamb Warnings Attention List", kWindow},
        {M::NIL, 0, 5, "", "", ""},
        {M::D21, 2, 1, "", "Theaves Due to Show Heat (42 Day Cycle) Attention List", kWindow},
        {M::D21, 1, 0, "", "Ewes Due to Show Heat (21 Day Cycle) Attention List", kWindow},
        {M::D4B, 0, 2, "", "Ewes Due for Breeding Attention List", kWindow},
        {M::DTL, 0, 3, "", "Potential Problem Animal List - Lambing Overdue", kProblem},
        {M::DTS, 0, 3, "", "Potential Problem Animal List - Steam-Up Overdue", kProblem},
        {M::DTS, 0, 4, "", "", ""},
        {M::DTW, 0, 1, "", "Animal(s) Due to Wean Attention List", kWindow},
        {M::DTW, 0, 2, "", "Potential Problem Animal List - Wean Overdue", kProblem},
        {M::FER, 0, 2, "Deworm    ", "Inoculation Related Treatment Attention List - Deworm", kWindow},
        {M::EDC, 0, 3, "Synchro", " - Synchro", kWindow},
        {M::EDCCmb, 0, 4, "CIDR", "Endocrine System Related Treatment Attention List - CIDR", kWindow},
        {M::EDCCmb, 0, 7, "CIDR", " - CIDR", kWindow},
        {M::FUM, 0, 0, "", "Follow-Up Medical Treatment Attention List", kWindow},
        {M::MED, 0, 9, "", "Animals for Medical Examination Attention List", kWindow},
        {M::MAS, 0, 1, "", "Theaves with Mastitis Attention List", kWindow},
        {M::MAS, 0, 0, "", "Ewes with Mastitis Attention List", kWindow},
        {M::MTW, 0, 0, "", "Meat Withdrawal Attention List", kWindow},
        {M::MKW, 0, 0, "", "Milk Withdrawal Attention List", kWindow},
        {M::PGV, 0, 2, "", "Ewes Production Group Variance Attention List", kWindow},
        {M::FGV, 0, 0, "", "Feeding Group Variance Attention List", kWindow},
        {M::COM, 0, 0, "", "Comment/Black Mark Animal Attention List", kWindow},
        {M::SEM, 0, 0, "", "Low Semen Stock Attention List", kWindow},
        {M::UAR, 0, 0, "", "User Defined Attention List", ""},
    };
    // EXPECT rather than ASSERT, so one wrong title does not hide the cases after it.
    for (const TitleCase& c : cases) {
        const AttentionHeading h = attentionHeading(c.member, {c.number, c.kind, kWindowFrom, kWindowTo, c.activity});
        // The member, number and kind identify the failing case. The casts to int matter: an 8-bit
        // number would be streamed as a character, not as digits.
        EXPECT_EQ(h.title, c.title) << procedureName(c.member) << " " << int(c.number) << "/" << int(c.kind);
        EXPECT_EQ(h.line, c.line) << procedureName(c.member) << " " << int(c.number) << "/" << int(c.kind);
    }
}

TEST(AttentionTitles, AZeroDateShowsAsNothingInTheWindowLine)
{
    // The blank between "Period:" and "to" stays on each side of the missing date, hence the two
    // spaces in a row.
    EXPECT_EQ(attentionWindowLine(Date(), kWindowTo), "Attention Window Period:  to 31/12/2026");
    EXPECT_EQ(attentionHeading(M::MTW, {0, 0, Date(), kWindowTo, ""}).line, "Attention Window Period:  to 31/12/2026");
}

TEST(AttentionTitles, TheEweCardAndProblemListTitles)
{
    // The card's title for number 2 is the PD list's title without the leading "Ewe". A number
    // with no title, here 12 or 0, gives an empty text and no fallback.
    EXPECT_EQ(eweCardTitle(2), "2nd PD or Post PD Heat Examination Attention List");
    EXPECT_EQ(eweCardTitle(11), "Ewe Card");
    EXPECT_EQ(eweCardTitle(12), "");
    EXPECT_EQ(eweCardTitle(0), "");
    EXPECT_EQ(problemListTitle("B"), "Potential Problem Animal List - Wean Overdue (DTW)");
    // The trailing blank of a stored code is ignored, while a letter without a list, such as G,
    // gives an empty title.
    EXPECT_EQ(problemListTitle("F "), "Potential Problem Animal List - Ewes Not in Lamb");
    EXPECT_EQ(problemListTitle("G"), "");
    EXPECT_EQ(problemListTitle(""), "");
}

TEST(AttentionRows, KindSortAndTexts)
{
    // Kinds 1 and 2 split the numbers between them: 1 takes 0 and refuses 1, 2 takes 3 and refuses
    // 0. Kind 0 takes both.
    EXPECT_TRUE(kindTakes(1, 0));
    EXPECT_FALSE(kindTakes(1, 1));
    EXPECT_TRUE(kindTakes(2, 3));
    EXPECT_FALSE(kindTakes(2, 0));
    EXPECT_TRUE(kindTakes(0, 0));
    EXPECT_TRUE(kindTakes(0, 4));

    const Date d = Date::fromYmd(2026, 3, 7);
    // The date key carries the identity's whole fourteen characters, as stored.
    EXPECT_EQ(attentionSortText(AttentionSort::DateIdentity, d, "ZA 12  "), "20260307-ZA 12         ");
    // Eight digits, a dash and fourteen characters make 23 in all; an identity that fills its
    // field gets no padding.
    EXPECT_EQ(attentionSortText(AttentionSort::DateIdentity, d, "ZA1234567890AB"), "20260307-ZA1234567890AB");
    // Unlike the date key, this one trims group and identity on both sides and joins them with a
    // single space.
    EXPECT_EQ(attentionSortText(AttentionSort::GroupIdentity, d, " ZA 12 ", "  MILK1  "), "MILK1 ZA 12");
    EXPECT_EQ(attentionSortText(AttentionSort::Identity, d, "ZA 12   "), "ZA 12");

    EXPECT_EQ(udderHalfLetter('A'), 'H');
    EXPECT_EQ(udderHalfLetter('M'), 'M');
    // The count goes in parentheses after the letter, and a count of 0 is left out altogether.
    EXPECT_EQ(udderHalfText('M', 2), "M (2)");
    EXPECT_EQ(udderHalfText('H', 0), "H");

    EXPECT_EQ(percentOf(1u, 3u), 33u);
    // Rounded to the nearest whole percent: 66.67 becomes 67, while 33.33 above stays 33.
    EXPECT_EQ(percentOf(2u, 3u), 67u);
    EXPECT_EQ(percentOf(1u, 8u), 13u);   // 12.5 rounds up
    EXPECT_EQ(percentOf(4u, 4u), 100u);
    EXPECT_EQ(percentOf(0u, 4u), 0u);
    // A total of zero gives 0, so a caller need not check for an empty group before dividing.
    EXPECT_EQ(percentOf(3u, 0u), 0u);

    EXPECT_EQ(herdBookSectionText("051"), "Pure Bred");
    EXPECT_EQ(herdBookSectionText("011"), "App-B");
    // A section code not known reads "Unknown", where the title rules above give an empty text.
    EXPECT_EQ(herdBookSectionText("999"), "Unknown");
    EXPECT_EQ(herdBookSectionText(""), "Unknown");
}

}  // namespace
}  // namespace vlk::test
