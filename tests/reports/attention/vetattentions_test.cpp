// The vet-visit prints of the attention list: the condensed list counting
// each animal once, and the combined list counting its rows per category.
#include <gtest/gtest.h>

#include "reports/captionvalues.h"
#include "reports/reportfixture.h"
#include "reports/attention/vetattentions.h"
#include "runtime/procedurehalted.h"
#include "runtime/storetable.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;

// Fills the work tables, runs one of two prints over a fixed date window, and checks the previewed
// page by column or by the value beside a caption. The two differ when there is nothing to print:
// the condensed list cancels with a message, while the combined one completes with a summary of
// zeros. Rows stay in the table between prints of the same test, so a later print there sees the
// earlier rows as well.
const Date kVetAttentionsToday = Date::fromYmd(2026, 12, 19);
const Date kVetFrom = Date::fromYmd(2026, 12, 1);
const Date kVetTo = Date::fromYmd(2026, 12, 31);

class VetAttentions : public ReportTest {
protected:
    void addVet(const std::string& iden, const std::string& category, Decimal weight = Decimal(), std::int16_t adg = 0)
    {
        auto w = ctx().access<dict::WRKTAB01>();
        w->clear();
        // Identity comes first in the key, so the combined list runs by animal and then by
        // category, as "A1NIC" before "A2NIL".
        w.rec().STRSORT = iden + category;
        w.rec().IDENNUMB = iden;
        w.rec().ATTCATEG = category;
        w.rec().WEIGHT = weight;
        w.rec().ADG = adg;
        ASSERT_EQ(w->insert(), 0);
    }
};

TEST_F(VetAttentions, TheCondensedListPrintsEveryEntryAndCountsEachAnimalOnce)
{
    addWork1("1", "EWE-1", "", 11);
    // Only this entry has a remark; it prints in the identity column beneath its own entry,
    // between the second and third "EWE-1".
    addWork1("2", "EWE-1", "recheck in a week", 11);
    addWork1("3", "EWE-1", "", 11);
    EXPECT_EQ(PrintAttentionsPPE(ctx(), host_, kVetFrom, kVetTo, 0, 1, kVetAttentionsToday), Response::Completed);
    {
        const Page& page = previewed().pages.at(0);
        // The landscape footer's date stands in the same column.
        EXPECT_EQ(columnAt(page, 11),
                  (std::vector<std::string>{"EWE-1", "EWE-1", "recheck in a week", "EWE-1", "19/12/2026"}));
        // Three entries are printed but they belong to one animal, so the count is 1 and not 3.
        EXPECT_EQ(valueAfter(page, "Records Printed .:"), "1");
        EXPECT_NE(findText(page, "Post Partum (Speculum) Examination Attention List"), nullptr);
        EXPECT_NE(findText(page, "Attention Window Period: 01/12/2026 to 31/12/2026"), nullptr);
    }
    // A second animal joins the three stored entries, so four entries now give a count of 2.
    addWork1("4", "EWE-2", "", 12);
    HeadlessReportHost host;
    PrintAttentionsPPE(ctx(), host, kVetFrom, kVetTo, 9, 1, kVetAttentionsToday);
    // The preview is an optional that is dereferenced next, so the test has to stop here if
    // nothing was previewed.
    ASSERT_TRUE(host.previewed());
    EXPECT_EQ(valueAfter(host.previewed()->pages.at(0), "Records Printed .:"), "2");
}

TEST_F(VetAttentions, TheCondensedListsKindChoosesItsTitle)
{
    addWork1("1", "EWE-1", "", 11);
    // Kind 3 stands for a kind without a title: the page still prints, with the window line alone
    // at its top.
    const std::pair<std::uint8_t, const char*> cases[] = {
        {1, "Post Partum (Speculum) Examination Attention List"},
        {2, "Fertility Recheck Examination Attention List"},
        {3, nullptr},
    };
    for (const auto& [kind, title] : cases) {
        HeadlessReportHost host;
        // The empty start date prints as nothing, which leaves two spaces before "to" in the
        // expected window line.
        PrintAttentionsPPE(ctx(), host, Date(), kVetTo, 0, kind, kVetAttentionsToday);
        ASSERT_TRUE(host.previewed());
        const Page& page = host.previewed()->pages.at(0);
        std::vector<std::string> top;
        for (const TextItem* t : textsOf(page))
            if (t->y < 20) top.push_back(t->text);
        std::vector<std::string> expected{"Attention Window Period:  to 31/12/2026"};
        if (title) expected.insert(expected.begin(), title);
        // The cast makes a failure show the kind as a number; an 8-bit integer would be streamed
        // as a character.
        EXPECT_EQ(top, expected) << int(kind);
    }
}

TEST_F(VetAttentions, AnEmptyCondensedListSaysSoWithoutPreview)
{
    EXPECT_EQ(PrintAttentionsPPE(ctx(), host_, kVetFrom, kVetTo, 0, 1, kVetAttentionsToday), Response::Cancelled);
    EXPECT_FALSE(host_.previewed());
    EXPECT_EQ(port_.lastMessage().caption, "No Records");
}

TEST_F(VetAttentions, TheCombinedListCountsOnlyTheTenCodesAsTheyAreWritten)
{
    addVet("A1", "NIC");
    addVet("A2", "NIL");
    // The lower-case code is a row like the others: it is listed and is part of the total of 5.
    addVet("A3", "nic");
    addVet("A4", "1PD");
    addVet("A5", "MED");
    EXPECT_EQ(PrintAttentionsVET(ctx(), host_, kVetFrom, kVetTo, kVetAttentionsToday), Response::Completed);
    const PageDocument& doc = previewed();
    ASSERT_EQ(doc.pageCount(), 1u);
    const Page& page = doc.pages[0];
    EXPECT_NE(findText(page, "Combined VET Visit Animal Attention List"), nullptr);
    EXPECT_EQ(valueAfter(page, "Not in Lamb (NiL) Records Printed .:"), "1");
    EXPECT_EQ(valueAfter(page, "1st PD (1PD) Records Printed .:"), "1");
    EXPECT_EQ(valueAfter(page, "Medical Examination (MED) Records Printed .:"), "1");
    // A category without rows keeps its line in the summary and shows 0.
    EXPECT_EQ(valueAfter(page, "Post Partum (PPE) Records Printed .:"), "0");
    EXPECT_EQ(valueAfter(page, "Total Records Printed .:"), "5");
    EXPECT_EQ(columnAt(page, 11), (std::vector<std::string>{"A1", "A2", "A3", "A4", "A5"}));
}

TEST_F(VetAttentions, TheCombinedListShowsNoZeroMassAndANegativeGainWithItsSign)
{
    // The two rows are opposites: A1 has no weight and a loss, A2 a weight of 655 tenths, printed
    // as 65.5, and no gain.
    addVet("A1", "BOD", Decimal(), -12);
    addVet("A2", "BOD", Decimal::fromUnits(655, 1), 0);
    PrintAttentionsVET(ctx(), host_, kVetFrom, kVetTo, kVetAttentionsToday);
    const Page& page = previewed().pages.at(0);
    // The nearest text to the right of the identity is its category, so nothing may be printed
    // between the two.
    EXPECT_EQ(valueAfter(page, "A1"), "BOD");
    EXPECT_NE(findText(page, "-12"), nullptr);
    EXPECT_NE(findText(page, "65.5"), nullptr);
    // The search is for a whole text, so "0.0" would be found only if A1's missing weight were
    // printed as a figure.
    EXPECT_EQ(findText(page, "0.0"), nullptr);
}

TEST_F(VetAttentions, AnEmptyCombinedListStillPrintsItsZeroSummary)
{
    // No row is added here, and the print still has to complete and preview its page.
    EXPECT_EQ(PrintAttentionsVET(ctx(), host_, kVetFrom, kVetTo, kVetAttentionsToday), Response::Completed);
    const Page& page = previewed().pages.at(0);
    EXPECT_EQ(valueAfter(page, "Total Records Printed .:"), "0");
    EXPECT_EQ(valueAfter(page, "Heat Overdue (HOD) Records Printed .:"), "0");
}

TEST_F(VetAttentions, AFailedReadEndsTheCombinedListRatherThanCountingAShortOne)
{
    addVet("A1", "NIC");
    const TableDecl& work = dict::WRKTAB01::decl();
    // The table is dropped after the insert, under the name it has for this context's work
    // instance, so the print meets a read error and not an empty table. The two must stay
    // distinct, since an empty table gives a valid summary of zeros.
    ASSERT_EQ(db().exec("DROP TABLE " + db().storeTable(work, ctx().workInstanceFor(work)).qualifiedName()), 0);
    EXPECT_THROW(PrintAttentionsVET(ctx(), host_, kVetFrom, kVetTo, kVetAttentionsToday), ProcedureHalted);
    // The exception has to leave before the preview, so that no partly counted list is shown.
    EXPECT_FALSE(host_.previewed().has_value());
}

}  // namespace
}  // namespace vlk::test
