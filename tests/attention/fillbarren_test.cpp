// The barren animals' list and its summary of culling reasons.
#include "attention/fillbarren.h"

#include <gtest/gtest.h>

#include "printfixture.h"
#include "common/codes/codes.h"
#include "dictionary/generated/WRKTAB01.h"
#include "dictionary/generated/WRKTAB02.h"
#include "reportengine/headlesshost.h"

namespace vlk::test {
namespace {

class FillBarrenTest : public PrintTest {
protected:
    void addBarren(std::uint32_t animal, const std::string& reasons)
    {
        // The remark is free text followed by a marker sentence and the bracketed codes. The list
        // has to split the two, so the wording of the marker matters here.
        addEntry(animal, "BAR", 0, [&](dict::ADATT::Record& e) {
            e.Remarks = "Open twice\r\n\"/ Reason(s) for marking an Animal Barren: " + reasons + " \\\"";
        });
    }
    // Expected texts come from the code table, so the tests do not depend on the wording of a
    // description.
    std::string reason(const std::string& code) { return common::FindSystemCode(ctx(), "CULC", "000", code).description; }
    std::vector<dict::WRK2::Record> summary()
    {
        std::vector<dict::WRK2::Record> rows;
        auto w = ctx().access<dict::WRKTAB02>();
        // The order is set before the first read because the tests index the rows: reasons come
        // first and the totals last.
        w->setOrder(dict::WRK2::STRSORTK);
        while (w->next() == 0) rows.push_back(w.rec());
        return rows;
    }
};

TEST_F(FillBarrenTest, CullSummaryCountsByLactationWithShares)
{
    for (std::uint32_t n : {10u, 11u}) {
        addEwe(n);
        animal(n, [](dict::ADAMD::Record& a) { a.LACTNUMB = 2; });
    }
    addEwe(12, Date());   // a maiden
    // All three share one reason, so its row and the totals row carry the same figures and one
    // loop can check both.
    addBarren(10, "[001]");
    addBarren(11, "[001]");
    addBarren(12, "[001]");
    attention::PrintChoices print;
    reports::HeadlessReportHost host;
    attention::FillRun run{ctx(), print, host};
    EXPECT_EQ(attention::FillAttentionsBAR(run, codeNumber("ATTC", "BAR"), attention::LactationClass::All), 3u);
    const auto rows = summary();
    ASSERT_EQ(rows.size(), 2u);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.GRPBREAK);
        EXPECT_EQ(r.NUMTHVE, 1);
        EXPECT_EQ(r.NUM2ND, 2);
        EXPECT_EQ(r.NUMTOT, 3);
        // Shares are taken within a lactation column, not of all animals: 1 of 1 maiden and 2 of 2
        // second-lactation ewes are both 100, where shares of the three would be about 33 and 67.
        // A column without animals gives 0 rather than dividing by zero.
        EXPECT_EQ(r.PERTHVE, 100);
        EXPECT_EQ(r.PER2ND, 100);
        EXPECT_EQ(r.PERTOT, 100);
        EXPECT_EQ(r.NUM1ST, 0);
        EXPECT_EQ(r.PER1ST, 0);
    }
    EXPECT_EQ(rows[0].GRPBREAK, reason("001"));
    EXPECT_EQ(rows[1].GRPBREAK, "Totals");
    ASSERT_TRUE(host.previewed());
}

TEST_F(FillBarrenTest, RowShowsTheFirstThreeKnownReasonsAndCountsThemAll)
{
    addEwe(10);
    // Five codes for three places: the unknown one uses up the first, so 003 and 004 are not shown
    // in the row but still reach the summary.
    addBarren(10, "[XYZ] [001] [002] [003] [004]");
    attention::PrintChoices print;
    reports::HeadlessReportHost host;
    attention::FillRun run{ctx(), print, host};
    attention::FillAttentionsBAR(run, codeNumber("ATTC", "BAR"), attention::LactationClass::All);
    const auto rows = workRows();
    ASSERT_EQ(rows.size(), 1u);
    // An unknown code keeps its place: the first of the three stays blank.
    EXPECT_EQ(rows[0].SYSCODE04, "");
    EXPECT_EQ(rows[0].SYSCODE05, "001");
    EXPECT_EQ(rows[0].SYSCODE06, "002");
    // Only the free text remains, including its line break; the marker sentence and codes are cut
    // off.
    EXPECT_EQ(rows[0].Remarks, "Open twice\r\n");
    EXPECT_EQ(summary().size(), 5u);   // four reasons and the totals
}

}  // namespace
}  // namespace vlk::test
