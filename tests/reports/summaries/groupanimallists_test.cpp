// The group animal lists: a block per group on its own pages under the
// group's header, each closed by its number of animals.
#include <gtest/gtest.h>

#include "reports/captionvalues.h"
#include "dictionary/generated/WRKTAB02.h"
#include "reports/reportfixture.h"
#include "reports/summaries/groupanimallists.h"
#include "runtime/procedurehalted.h"
#include "runtime/storetable.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;

// Work-table rows go in through addEwe for the female lists and addRam for the ram lists, which
// read different work tables. Each test then prints one list on a headless host and checks its
// page breaks, group headers and closing counts. Grouping follows the break field rather than the
// group code, so the helpers take the two separately. A read error must halt the print before any
// document is previewed.
const Date kGroupAnimalListsToday = Date::fromYmd(2026, 12, 19);

class GroupAnimalLists : public ReportTest {
protected:
    // The group fills the sort key, the code and the description, while breakOn alone fills the
    // break field. Both day counts default to 0, and the fixed production date lets a test check
    // how dates are printed.
    void addEwe(const std::string& group, const std::string& iden, const std::string& breakOn,
                std::uint16_t daysLactating = 0, std::uint16_t daysInLamb = 0)
    {
        auto w = ctx().access<dict::WRKTAB02>();
        w->clear();
        auto& r = w.rec();
        r.STRSORT = group + "-" + iden;
        r.GRPBREAK = breakOn;
        r.PRODGROUP = group;
        r.PGDESC = "Group " + group;
        r.IDENNUMB = iden;
        r.PRODDATE = Date::fromYmd(2026, 3, 4);
        r.DAYSLACTAT = daysLactating;
        r.DAYSINLAMB = daysInLamb;
        ASSERT_EQ(w->insert(), 0);
    }
    // The subgroup serves as the break value, but the key sorts by group first. Rows of different
    // groups can thus follow one another with the same break value.
    void addRam(const std::string& group, const std::string& sub, const std::string& iden)
    {
        auto w = ctx().access<dict::WRKTAB01>();
        w->clear();
        auto& r = w.rec();
        r.STRSORT = group + "-" + sub + "-" + iden;
        r.GRPBREAK = sub;
        r.BRD_GROUP = group;
        r.SUBGRPCDE = sub;
        r.IDENNUMB = iden;
        ASSERT_EQ(w->insert(), 0);
    }
};

TEST_F(GroupAnimalLists, EachGroupStartsAPageUnderItsHeaderAndEndsWithItsCount)
{
    addEwe("PG1", "E1", "PG1");
    addEwe("PG1", "E2", "PG1");
    addEwe("PG2", "E3", "PG2");
    EXPECT_EQ(PrintProductionGroup_Ewe_List(ctx(), host_, kGroupAnimalListsToday), Response::Completed);
    const PageDocument& doc = previewed();
    ASSERT_EQ(doc.pageCount(), 2u);
    EXPECT_NE(findText(doc.pages[0], "Production Group Animal List"), nullptr);
    EXPECT_NE(findText(doc.pages[0], "Female Production Group Animals"), nullptr);
    // The female header shows the group's description, not its bare code: PG1 reads as Group PG1.
    EXPECT_EQ(valueAfter(doc.pages[0], "Production Group .:"), "Group PG1");
    EXPECT_EQ(valueAfter(doc.pages[1], "Production Group .:"), "Group PG2");
    EXPECT_EQ(valueAfter(doc.pages[0], "Number of Animals .:"), "2");
    EXPECT_EQ(valueAfter(doc.pages[1], "Number of Animals .:"), "1");
    EXPECT_NE(findText(doc.pages[0], "04/03/26"), nullptr);   // the female lists' short year
}

// A ewe never dried off and a service never diagnosed print their thousand
// days whole, never as "###".
TEST_F(GroupAnimalLists, AThousandDaysLactatingAndInLambPrintWhole)
{
    // Both figures need four digits, one more than a three-digit picture holds.
    addEwe("PG1", "E1", "PG1", 1015, 1100);
    EXPECT_EQ(PrintProductionGroup_Ewe_List(ctx(), host_, kGroupAnimalListsToday), Response::Completed);
    const Page& page = previewed().pages.at(0);
    EXPECT_NE(findText(page, "1015"), nullptr);
    EXPECT_NE(findText(page, "1100"), nullptr);
    EXPECT_EQ(countText(previewed(), "###"), 0);
}

TEST_F(GroupAnimalLists, SubGroupsSharingACodeInTurnPrintAsOneGroup)
{
    // The keys sort as BG1-S1-R1, BG2-S1-R2, BG3-S2-R3. The break value stays S1 over the first
    // two rows, so they share a page and a count of 2 under BG1, the first row's group. S2 then
    // opens the second page, which makes two headers for three breeding groups.
    addRam("BG1", "S1", "R1");
    addRam("BG2", "S1", "R2");
    addRam("BG3", "S2", "R3");
    PrintBreedingGroup_Ram_List(ctx(), host_, kGroupAnimalListsToday);
    const PageDocument& doc = previewed();
    ASSERT_EQ(doc.pageCount(), 2u);
    EXPECT_EQ(countText(doc, "Breeding Group .:"), 2);
    EXPECT_EQ(valueAfter(doc.pages[0], "Breeding Group .:"), "BG1");
    EXPECT_EQ(valueAfter(doc.pages[0], "Number of Animals .:"), "2");
    EXPECT_NE(findText(doc.pages[0], "Nominated Ram Breeding Group Animals"), nullptr);
}

TEST_F(GroupAnimalLists, RowsWithoutAGroupHaveNoHeaderAndAnEmptyListCountsNone)
{
    // An empty break value must suppress the header but not the count: the row is still listed and
    // counted as 1.
    addEwe("", "E1", "");
    PrintFeedingGroup_Ewe_List(ctx(), host_, kGroupAnimalListsToday);
    EXPECT_EQ(countText(previewed(), "Feeding Group .:"), 0);
    EXPECT_EQ(valueAfter(previewed().pages.at(0), "Number of Animals .:"), "1");

    // A host of its own keeps this run apart from the document already previewed on host_. No ram
    // rows were added, so one page with a count of 0 is still expected.
    HeadlessReportHost host;
    EXPECT_EQ(PrintFeedingGroup_Ram_List(ctx(), host, kGroupAnimalListsToday), Response::Completed);
    ASSERT_TRUE(host.previewed());
    ASSERT_EQ(host.previewed()->pageCount(), 1u);
    EXPECT_EQ(valueAfter(host.previewed()->pages[0], "Number of Animals .:"), "0");
}

// A read that fails ends the list: its count never passes for the group's.
TEST_F(GroupAnimalLists, AFailedReadEndsTheListRatherThanCountingAShortGroup)
{
    addRam("BG1", "S1", "R1");
    const TableDecl& work = dict::WRKTAB01::decl();
    // The name is resolved for this context's own instance of the work table, the one the list
    // will read. Asserting that the drop succeeded ensures the print meets a missing table and not
    // merely an empty one, which would complete with a count of 0.
    ASSERT_EQ(db().exec("DROP TABLE " + db().storeTable(work, ctx().workInstanceFor(work)).qualifiedName()), 0);
    EXPECT_THROW(PrintBreedingGroup_Ram_List(ctx(), host_, kGroupAnimalListsToday), ProcedureHalted);
    // The halt must come before the preview, so that not even a partial list reaches the host.
    EXPECT_FALSE(host_.previewed().has_value());
}

}  // namespace
}  // namespace vlk::test
