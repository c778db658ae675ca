// The barren-animal list: a block per animal with up to three culling
// reasons, the number printed, and the culling-reason summary its caller
// counted, with the totals after a line.
#include <gtest/gtest.h>

#include "dictionary/generated/WRKTAB01.h"
#include "dictionary/generated/WRKTAB02.h"
#include "reports/attention/barrenlist.h"
#include "runtime/tablemanager.h"
#include "reports/reportfixture.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;

// Passed to the print as its current date, so the result does not hang on the day the test runs.
const Date kBarrenListToday = Date::fromYmd(2026, 12, 17);
const Date kBarrenFrom = Date::fromYmd(2026, 12, 1);
const Date kBarrenTo = Date::fromYmd(2026, 12, 31);
// Opens the reasons section inside the remarks; the bracketed codes follow it and a backslash with
// a quote closes it. The tests append both themselves.
const std::string kTag = "\"/ Reason(s) for marking an Animal Barren:";

// Plays the caller's part: barren() fills the work table the list prints from and counts the
// reasons, and the test then has the summary written before it prints.
class BarrenList : public ReportTest {
protected:
    // A barren animal as the attention list's caller adds it, and counted.
    void barren(const std::string& iden, std::uint16_t lactation, const std::string& remarks)
    {
        const std::vector<CullingReason> reasons = cullingReasons(ctx(), remarks);
        // All reasons are counted here, before the loop below cuts them to the three the row has
        // room for.
        summary_.count(reasons, lactation);
        auto w = ctx().access<dict::WRKTAB01>();
        w->clear();
        w.rec().STRSORT = iden;
        w.rec().IDENNUMB = iden;
        w.rec().LACTNUMB = lactation;
        // The row holds its reasons in numbered fields, not an array; the pointers let one index
        // fill a code and its description together.
        std::string* codes[] = {&w.rec().SYSCODE04, &w.rec().SYSCODE05, &w.rec().SYSCODE06};
        std::string* texts[] = {&w.rec().SCDESC04, &w.rec().SCDESC05, &w.rec().SCDESC06};
        for (std::size_t i = 0; i < reasons.size() && i < 3; ++i) {
            *codes[i] = reasons[i].code;
            *texts[i] = reasons[i].description;
        }
        w.rec().Remarks = remarksWithoutCullingReasons(remarks);
        // A failed ASSERT leaves only this helper, and the calling test runs on.
        ASSERT_EQ(w->insert(), 0);
    }
    // Each test gets a fresh fixture, so the counts start at zero.
    CullingSummary summary_;
};

TEST_F(BarrenList, FourReasonsShowThreeAndCountFourWithTheTotalsLast)
{
    // Four valid codes in one animal, added before ZB1 although its sort text comes later.
    barren("ZB2", 0, "Thin.\r\n" + kTag + " [001] [002] [004] [005]\\\"");
    // Only [002] counts: [XYZ] is not on file and [003] stands after the closing mark. With the
    // four of ZB2 that makes the total of 5 checked below.
    barren("ZB1", 3, kTag + " [002] [XYZ]\\\" [003]");
    barren("ZB3", 5, "No reasons given");
    summary_.write(ctx());

    EXPECT_EQ(PrintAttentionsBAR(ctx(), host_, kBarrenFrom, kBarrenTo, 0, kBarrenListToday), Response::Completed);
    const PageDocument& doc = previewed();
    ASSERT_EQ(doc.pageCount(), 1u);
    const Page& page = doc.pages[0];
    EXPECT_NE(findText(page, "Barren Animal Attention List"), nullptr);
    EXPECT_NE(findText(page, "Attention Window Period: 01/12/2026 to 31/12/2026"), nullptr);
    // The block shows three reasons, the fourth only counts.
    EXPECT_NE(findText(page, "Old age, worn or broken teeth"), nullptr);
    ASSERT_NE(findText(page, "004"), nullptr);
    // The block's left edge at 10 plus the column's own 172.
    EXPECT_EQ(findText(page, "004")->x, 10 + 172.0);   // the third reason's code at the right
    EXPECT_EQ(findText(page, "005"), nullptr);
    EXPECT_NE(findText(page, "Thin."), nullptr);
    // The row got its remarks without the reasons section, so "Thin." prints but no text may still
    // carry the section's opening words.
    for (const TextItem* t : textsOf(page)) EXPECT_EQ(t->text.find("Reason(s) for"), std::string::npos);
    const TextItem* count = findText(page, "Records Printed .:");
    ASSERT_NE(count, nullptr);

    // The summary: each reason once, by description, the totals last after a line.
    ASSERT_NE(findText(page, "SUMMARY OF CULLING REASONS FOR MARKING ANIMALS BARREN"), nullptr);
    // Collects the summary's first column by position: texts at x 11 below the "Culling Reason"
    // heading, in the order they print.
    std::vector<std::string> reasons;
    for (const TextItem* t : textsOf(page))
        if (t->x == 11 && t->y > findText(page, "Culling Reason")->y) reasons.push_back(t->text);
    EXPECT_EQ(reasons, (std::vector<std::string>{"Failed to conceive (infertile)", "Old age, worn or broken teeth",
                                                 "Poor mothering ability", "Udder problems (mastitis, lumps, lost half)", "Totals"}))
        << "a code not on file and one after the section count nothing";
    const TextItem* totals = findText(page, "Totals");
    // "Failed to conceive" once among the theaves and once in the third lactation.
    auto row = ctx().access<dict::WRKTAB02>();
    // Reads the summary rows back in sort order, which must place "Totals" after the descriptions.
    // Code 002 occurs in both ZB2 and ZB1, hence its 2.
    row->clear();
    row->setOrder(dict::WRK2::STRSORTK);
    std::vector<std::pair<std::string, int>> tot;
    while (row->next() == 0) tot.emplace_back(std::string(row.rec().GRPBREAK), row.rec().NUMTOT);
    ASSERT_EQ(tot.size(), 5u);
    EXPECT_EQ(tot.front(), (std::pair<std::string, int>{"Failed to conceive (infertile)", 2}));
    EXPECT_EQ(tot.back(), (std::pair<std::string, int>{"Totals", 5}));
    // Read after the loop's last next() has failed, so this relies on the record still holding the
    // "Totals" row. No animal here is in lactation 1, which fits the 0 on the next line.
    EXPECT_EQ(row.rec().PERTHVE, 100);
    EXPECT_EQ(row.rec().PER1ST, 0);
    EXPECT_GT(totals->y, findText(page, "Poor mothering ability")->y);
    EXPECT_NE(findText(page, "This summary is relevant only to the barren animals listed on this report and with "
                             "culling reasons in the remarks field of the animal record."),
              nullptr);
}

TEST_F(BarrenList, WithoutCountedReasonsTheSummaryIsLeftOut)
{
    barren("ZB1", 1, "No reasons given");
    barren("ZB2", 2, "");
    // Called although nothing was counted: it must add no rows, not even "Totals", and the print
    // then omits the heading too.
    summary_.write(ctx());
    PrintAttentionsBAR(ctx(), host_, kBarrenFrom, kBarrenTo, 0, kBarrenListToday);
    const Page& page = previewed().pages.at(0);
    EXPECT_EQ(ctx().manager(dict::WRKTAB02_decl).recordCount(), 0);
    EXPECT_EQ(findText(page, "SUMMARY OF CULLING REASONS FOR MARKING ANIMALS BARREN"), nullptr);
    const TextItem* count = findText(page, "Records Printed .:");
    ASSERT_NE(count, nullptr);
    bool two = false;
    // A bare "2" could stand elsewhere on the page, as the second animal's lactation does, so the
    // number must share the label's line.
    for (const TextItem* t : textsOf(page)) two |= t->text == "2" && t->y == count->y;
    EXPECT_TRUE(two);
}

// An identity of fourteen capitals and a group code of eight print whole,
// each inside its column.
TEST_F(BarrenList, CapitalCodesPrintWholeInTheirColumns)
{
    barren(std::string(14, 'W'), 2, "");
    {
        // barren() sets no group code, so the one row is read back and updated. The inner braces
        // release the table access before the print starts.
        auto w = ctx().access<dict::WRKTAB01>();
        w->clear();
        w->setOrder(dict::WRK1::STRSORTK);
        ASSERT_EQ(w->next(), 0);
        w.rec().PRODGROUP = std::string(8, 'M');
        ASSERT_EQ(w->update(), 0);
    }
    ASSERT_EQ(PrintAttentionsBAR(ctx(), host_, kBarrenFrom, kBarrenTo, 0, kBarrenListToday), Response::Completed);
    const Page& page = previewed().pages.at(0);
    // Each text is paired with the width its column leaves it. W and M are among the widest
    // capitals, so narrower codes of the same length fit as well.
    for (const auto& [text, room] : {std::pair{std::string(14, 'W'), 24.5}, std::pair{std::string(8, 'M'), 13.5}}) {
        const TextItem* t = findText(page, text);
        ASSERT_NE(t, nullptr) << text;
        // Measured with the font the item was printed in; the 0.01 only absorbs floating-point
        // rounding.
        EXPECT_LE(host_.measure().width(t->text, t->font), room + 0.01) << text;
    }
}

}  // namespace
}  // namespace vlk::test
