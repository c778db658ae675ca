// The posted historical transactions: a page per cancellation reason, each
// under its own heading and with its own columns.
#include <gtest/gtest.h>

#include "reports/reportfixture.h"
#include "reports/registers/historicaltransactions.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;

// Fills the work table with transactions, prints them and reads each page back by the line on
// which an identity stands. The sort key sets the order of the rows and the reason code decides
// both where a page begins and which columns it has. The tests cover one page per reason, a reason
// that returns later, texts too long for one line and an empty table.
const Date kHistoricalTransactionsToday = Date::fromYmd(2026, 12, 19);

class HistoricalTransactions : public ReportTest {
protected:
    // Every row gets a mortality category, a buyer and a culling reason, whatever its cancellation
    // reason. The columns found on a page therefore show the report's choice, not gaps in the
    // data.
    void add(const std::string& sort, const std::string& reason, const std::string& iden,
             const std::string& mortality = "", const std::string& buyer = "Karoo Traders")
    {
        auto w = ctx().access<dict::WRKTAB01>();
        w->clear();
        auto& r = w.rec();
        r.STRSORT = sort;
        r.SYSCODE01 = reason;
        r.SCDESC01 = "Reason " + reason;
        r.IDENNUMB = iden;
        r.ENDDATE = Date::fromYmd(2026, 5, 4);
        r.SYSCODE02 = "M01";
        r.SCDESC02 = "Predators";
        r.SYSCODE04 = "T01";
        r.BUYERCODE = "B1";
        r.SCDESC03 = mortality;
        r.BUYERNAME = buyer;
        r.SYSCODE05 = "C01";
        r.SCDESC05 = "Old age";
        ASSERT_EQ(w->insert(), 0);
    }
    // Returns the whole line including `first` itself, or an empty list when `first` is not on the
    // page.
    static std::vector<std::string> lineOf(const Page& page, const std::string& first)
    {
        const TextItem* f = findText(page, first);
        std::vector<std::string> out;
        if (!f) return out;
        for (const TextItem* t : textsOf(page))
            if (std::abs(t->y - f->y) < 0.01) out.push_back(t->text);
        return out;
    }
};

TEST_F(HistoricalTransactions, EachReasonHasItsOwnPageHeadingAndColumns)
{
    add("011-A", "011", "DEAD-1");
    add("012-A", "012", "SOLD-1");
    add("013-A", "013", "CULL-1");
    add("099-A", "099", "GONE-1");
    EXPECT_EQ(PrintHistoricalTransactions(ctx(), host_, kHistoricalTransactionsToday), Response::Completed);
    const PageDocument& doc = previewed();
    // Asserted, not just expected, because the checks below index pages 0 to 3.
    ASSERT_EQ(doc.pageCount(), 4u);
    // The mortality description is left empty by default, so it adds no text and the line ends at
    // "Predators".
    EXPECT_EQ(lineOf(doc.pages[0], "DEAD-1"), (std::vector<std::string>{"DEAD-1", "04/05/2026", "M01", "Predators"}));
    EXPECT_NE(findText(doc.pages[0], "Mortality Category"), nullptr);
    EXPECT_EQ(lineOf(doc.pages[1], "SOLD-1"),
              (std::vector<std::string>{"SOLD-1", "04/05/2026", "T01", "B1", "Karoo Traders"}));
    EXPECT_NE(findText(doc.pages[1], "Buyer"), nullptr);
    EXPECT_EQ(lineOf(doc.pages[2], "CULL-1"), (std::vector<std::string>{"CULL-1", "04/05/2026", "C01", "Old age"}));
    // Reason 099 has no columns of its own, so only identity and date remain although the row
    // holds the other fields.
    EXPECT_EQ(lineOf(doc.pages[3], "GONE-1"), (std::vector<std::string>{"GONE-1", "04/05/2026"}));
    EXPECT_EQ(lineOf(doc.pages[3], "Iden Numb"), (std::vector<std::string>{"Iden Numb", "Cancel Date"}));
    for (std::size_t p = 0; p < doc.pageCount(); ++p)
        EXPECT_NE(findText(doc.pages[p], "Posted Historical Transactions"), nullptr) << p;
    EXPECT_EQ(countText(doc, "Cancellation Reason .:"), 4);
    // The heading's rule under the title and under the reason, the page
    // footer's, and a rule closing every reason that another follows.
    EXPECT_EQ(lineCount(doc.pages[0]), 4u);
    // One rule fewer than the first page: no reason follows the last one, so the closing rule is
    // absent.
    EXPECT_EQ(lineCount(doc.pages[3]), 3u);
}

TEST_F(HistoricalTransactions, InterleavedReasonsStartAPageAtEveryChange)
{
    // The keys place 011 on either side of 013. Pages follow changes of reason, not distinct
    // reasons, so there are three and the mortality heading appears on two.
    add("A", "011", "DEAD-1");
    add("B", "013", "CULL-1");
    add("C", "011", "DEAD-2");
    PrintHistoricalTransactions(ctx(), host_, kHistoricalTransactionsToday);
    EXPECT_EQ(previewed().pageCount(), 3u);
    EXPECT_EQ(countText(previewed(), "Mortality Category"), 2);
}

TEST_F(HistoricalTransactions, LongDescriptionsAndBuyerNamesPrintWhole)
{
    const std::string reason = "Infectious Disease (Bacterial) - Pulpy kidney (enterotoxaemia) kind";
    const std::string buyer = "Karoo Feedlot and Livestock Traders Ltd.";
    add("011-A", "011", "DEAD-1", reason, buyer);
    add("012-A", "012", "SOLD-1", reason, buyer);
    PrintHistoricalTransactions(ctx(), host_, kHistoricalTransactionsToday);
    const PageDocument& doc = previewed();
    ASSERT_EQ(doc.pageCount(), 2u);
    for (std::size_t p = 0; p < doc.pageCount(); ++p) {
        // A long text may be split into several items, so they are joined with blanks and searched
        // as one string. Each phrase sought is the end of its text, which a cut would lose.
        std::string all;
        for (const TextItem* t : textsOf(doc.pages[p])) all += t->text + " ";
        EXPECT_NE(all.find(p == 0 ? "(enterotoxaemia) kind" : "Traders Ltd."), std::string::npos) << all;
    }
}

TEST_F(HistoricalTransactions, AnEmptyTableStillOpensThePreview)
{
    // No rows still means Completed and a preview to read, only without a reason heading.
    EXPECT_EQ(PrintHistoricalTransactions(ctx(), host_, kHistoricalTransactionsToday), Response::Completed);
    EXPECT_EQ(countText(previewed(), "Cancellation Reason .:"), 0);
}

}  // namespace
}  // namespace vlk::test
