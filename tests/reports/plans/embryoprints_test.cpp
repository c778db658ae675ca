// The embryo prints: the stock registers in the browse's orders with each
// embryo's own record, codes and transfer operator joined, their filter line,
// and the flushing statistics with the sums of their counts.
#include <gtest/gtest.h>

#include <array>

#include "dictionary/generated/ADREP04B.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/generated/WRKTAB10.h"
#include "reports/captionvalues.h"
#include "reports/reportfixture.h"
#include "reports/plans/embryoprints.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;

const Date kEmbryoPrintsToday = Date::fromYmd(2026, 12, 19);

// The text placed at (x, y) of the paper, "" when none.
std::string textAt(const Page& page, double x, double y)
{
    // Positions are compared within 0.01 because they are sums of floating point numbers. The
    // first text that fits is returned, and "" means only that no text stands at that exact spot,
    // so a moved column needs its x changed in the checks for "" as well.
    for (const auto* t : textsOf(page))
        if (std::abs(t->x - x) < 0.01 && std::abs(t->y - y) < 0.01) return t->text;
    return {};
}

// An embryo's data lies in two tables: listed writes its row in the work table the registers list,
// stored writes its own record, and the two meet on the embryo number. The flushing statistics
// read a third table, which their tests fill themselves.
class EmbryoPrints : public ReportTest {
protected:
    // The tests fill this by position, so a field added or moved changes the meaning of each
    // braced list. An empty date stands for an embryo not transferred.
    struct Embryo {
        std::uint32_t number;
        std::string bdam, sdam, flask, canister, cane;
        Date flushed, transferred;
    };
    void listed(const Embryo& e, const std::string& remark = {})
    {
        auto w = ctx().access<dict::WRKTAB10>();
        // The record is emptied first, so a field not set below goes in blank.
        w->clear();
        w.rec().EMBNUMB = e.number;
        w.rec().BDAMIDEN = e.bdam;
        w.rec().SDAMIDEN = e.sdam;
        w.rec().FLASK = e.flask;
        w.rec().CANISTER = e.canister;
        w.rec().CANE = e.cane;
        w.rec().FLUSHDATE = e.flushed;
        w.rec().TRPDATE = e.transferred;
        w.rec().EMBQUALITY = "EXGR1";
        w.rec().Remark = remark;
        w.rec().REMFLAG = remark.empty() ? "" : "R";
        // A failed ASSERT leaves only this helper; the test that called it goes on and then fails
        // on its own checks too.
        ASSERT_EQ(w->insert(), 0);
    }
    // The operator number must be one given to addOperator for a name to print; 0 stands for no
    // operator.
    void stored(std::uint32_t number, std::uint16_t operatorNumber, Decimal price, Date on, Time at, std::uint8_t sync)
    {
        auto r = ctx().access<dict::ADREP04B>();
        r->clear();
        r.rec().EMBNUMB = number;
        r.rec().FLUSHNUMB = number;
        // The record holds the numbers of the codes, while the register prints the codes
        // themselves, so the print has to look them up again.
        r.rec().EMBSTATUS = codeNumber("EMSC", "001");
        r.rec().EMBPRESMETH = codeNumber("EPMC", "F");
        r.rec().PLUGCOLOUR = "Blue";
        r.rec().THOPRNUMB = operatorNumber;
        r.rec().PRICE = price;
        r.rec().TRPDATE = on;
        r.rec().TRPTIME = at;
        r.rec().SYNCPERIOD = sync;
        r.rec().CLSTATUS = "Good";
        ASSERT_EQ(r->insert(), 0);
    }
    std::vector<std::string> embryosInOrder(std::uint8_t order)
    {
        const std::array<std::uint8_t, 11> none{};
        // EXPECT and not ASSERT, since an ASSERT may only stand in a function that returns void.
        EXPECT_EQ(PrintEmbryoStockFlask(ctx(), host_, order, 0, none, kEmbryoPrintsToday), Response::Completed);
        // The embryo numbers, below the page header (15 mm) and above the
        // count's caption in the same column.
        std::vector<std::string> numbers;
        // Only the first page is read, and the bound at 190 keeps the page footer out. A list long
        // enough to run to a second page would come back short.
        for (const auto* t : textsOf(previewed().pages.at(0)))
            if (std::abs(t->x - 11) < 0.01 && t->y >= 25 && t->text != "Embryo Records Printed .:" && t->y < 190)
                numbers.push_back(t->text);
        return numbers;
    }
};

TEST_F(EmbryoPrints, TransferRegisterJoinsEachEmbryosRecordCodesAndOperator)
{
    addOperator(4, "TOP", {});
    listed({11, "DAM-A", "SUR-1", "F1", "C1", "K1", Date::fromYmd(2026, 3, 1), Date::fromYmd(2026, 4, 2)}, "Split");
    listed({12, "DAM-B", "", "F1", "C2", "K2", Date::fromYmd(2026, 5, 1), {}});
    // 12550 units with two decimals make the 125.50 checked below.
    stored(11, 4, Decimal::fromUnits(12550, 2), Date::fromYmd(2026, 4, 2), Time::fromHms(9, 30, 0), 6);
    // Embryo 12 has a record of its own, but with no operator, price, transfer date or time.
    stored(12, 0, Decimal(), {}, Time(), 0);
    std::array<std::uint8_t, 11> flags{};
    flags[1] = flags[10] = 1;
    // The first 2 is the order, by flushing date; the second is the count of criteria, without
    // which the flags would name nothing.
    EXPECT_EQ(PrintEmbryoStockTransfered(ctx(), host_, 2, 2, flags, kEmbryoPrintsToday), Response::Completed);
    const Page& page = previewed().pages.at(0);
    EXPECT_NE(findText(page, "Report Sorted on Flushing Date"), nullptr);
    // Newest flushing first.
    EXPECT_EQ(columnAt(page, 40), (std::vector<std::string>{"DAM-B", "DAM-A", "SUR-1"}));
    const double first = findText(page, "DAM-A")->y;
    EXPECT_EQ(textAt(page, 226, first), "001");   // ES: the status's code
    EXPECT_EQ(textAt(page, 233, first), "F");     // PM: the preserving method's
    EXPECT_EQ(textAt(page, 242, first), "125.50");
    EXPECT_EQ(textAt(page, 215, first), "");      // no flushing-to-freezing time
    EXPECT_EQ(textAt(page, 66, first + 3), "TOP");
    EXPECT_EQ(textAt(page, 84, first + 3), "02/04/2026");
    EXPECT_EQ(textAt(page, 104, first + 3), "09:30");
    EXPECT_EQ(textAt(page, 197, first + 3), "Split");
    const double second = findText(page, "DAM-B")->y;
    // Both lines are joined into one text, so it is "" only when neither line has anything at that
    // x. Zero values must print as blanks, not as 0 or 00:00.
    for (double x : {66.0, 104.0, 118.0, 242.0}) EXPECT_EQ(textAt(page, x, second + 3) + textAt(page, x, second), "") << x;
    EXPECT_EQ(valueAfter(page, "Embryo Records Printed .:"), "2");
    EXPECT_NE(findText(page, "(Filtered Report; Surrogate Dam; Transfer Date)"), nullptr);
}

// A cane, a flask and a canister of their widest characters print whole on
// both registers, each clear of the column after it.
TEST_F(EmbryoPrints, ACaneFlaskAndCanisterOfTheirWidestCharactersPrintWhole)
{
    // No record of its own is stored for embryo 11, and the registers must still print its row
    // from the work table alone.
    listed({11, "DAM-A", "", "WWWWWWWWWW", "MMM", "MMMMMMMM", Date::fromYmd(2026, 3, 1), {}});
    const std::array<std::uint8_t, 11> none{};
    for (const bool transferred : {true, false}) {
        EXPECT_EQ(transferred ? PrintEmbryoStockTransfered(ctx(), host_, 2, 0, none, kEmbryoPrintsToday)
                              : PrintEmbryoStockFlask(ctx(), host_, 2, 0, none, kEmbryoPrintsToday),
                  Response::Completed);
        const Page& page = previewed().pages.at(0);
        // A text's right edge is its x plus its width in its own font, as the host measures it;
        // the number of characters would say little, since W and M are far wider than most
        // letters.
        const auto endOf = [this](const TextItem& t) { return t.x + host_.measure().width(t.text, t.font); };
        const TextItem* cane = findText(page, "MMMMMMMM");
        const TextItem* dam = findText(page, "DAM-A");
        const TextItem* flask = findText(page, "WWWWWWWWWW");
        const TextItem* canister = findText(page, "MMM");
        ASSERT_TRUE(cane && dam && flask && canister) << transferred;
        EXPECT_LT(endOf(*cane), dam->x) << transferred;
        EXPECT_LT(endOf(*flask), canister->x) << transferred;
        // The plug colour's column follows the canister's, 7 mm on.
        EXPECT_LE(endOf(*canister), canister->x + 7) << transferred;
    }
}

// Every text of an embryo and of its transfer, in all its characters and
// those its widest ones, prints whole on both registers, clear of the
// column after it: the plug and straw colours' twenty, the surrogate's
// fourteen, the transfer operator's six and the corpus luteum status's twenty.
TEST_F(EmbryoPrints, AnEmbryosAndItsTransfersTextsOfTheirWidestCharactersPrintWhole)
{
    // Each text has the full length of its field. Different letters and lengths keep them apart
    // when they are looked up on the page.
    const std::string plug(20, 'W'), straw(20, 'M'), surrogate(14, 'W'), status(20, 'D'), pregnancy(12, 'M');
    addOperator(4, "WWWWWW", {});
    listed({11, "DAM-A", surrogate, "F1", "C1", "K1", Date::fromYmd(2026, 3, 1), Date::fromYmd(2026, 4, 2)}, "Split");
    {
        auto w = ctx().access<dict::WRKTAB10>();
        w->clear();
        // The key is set and the row fetched before the update, so that what listed wrote stays
        // and only the two fields below change.
        w.rec().EMBNUMB = 11;
        ASSERT_EQ(w->fetch(dict::WRKA::EMBNUMBK), 0);
        w.rec().FFOPRIDEN = "FOP";
        w.rec().PREGSTAT = pregnancy;
        ASSERT_EQ(w->update(), 0);
    }
    stored(11, 4, Decimal(), Date::fromYmd(2026, 4, 2), Time::fromHms(9, 30, 0), 6);
    {
        auto r = ctx().access<dict::ADREP04B>();
        r->clear();
        r.rec().EMBNUMB = 11;
        ASSERT_EQ(r->fetch(dict::ADFLD::EMBNUMBK), 0);
        // The straw colour and the transfer status are not written by stored; the plug colour and
        // the corpus luteum status replace its short "Blue" and "Good".
        r.rec().PLUGCOLOUR = plug;
        r.rec().STRAWCOLOUR = straw;
        r.rec().CLSTATUS = status;
        r.rec().TRPSTATUS = "WWW";
        ASSERT_EQ(r->update(), 0);
    }
    const std::array<std::uint8_t, 11> none{};
    const auto endOf = [this](const TextItem& t) { return t.x + host_.measure().width(t.text, t.font); };
    for (const bool transferred : {true, false}) {
        SCOPED_TRACE(transferred ? "transferred" : "flask");
        EXPECT_EQ(transferred ? PrintEmbryoStockTransfered(ctx(), host_, 1, 0, none, kEmbryoPrintsToday)
                              : PrintEmbryoStockFlask(ctx(), host_, 1, 0, none, kEmbryoPrintsToday),
                  Response::Completed);
        const Page& page = previewed().pages.at(0);
        // Each text and the one that follows it on its line.
        std::vector<std::pair<std::string, std::string>> pairs = {{plug, straw}, {straw, "FOP"}};
        // The transfer's texts are looked for on the transfer register only. Each pair's second
        // text is the next pair's first where the columns adjoin, so the chain shows that no text
        // runs into its neighbour.
        if (transferred)
            for (const auto& p : std::vector<std::pair<std::string, std::string>>{
                     {surrogate, "WWWWWW"}, {"WWWWWW", "02/04/2026"}, {status, "WWW"}, {"WWW", pregnancy},
                     {pregnancy, "Split"}})
                pairs.push_back(p);
        for (const auto& [shown, next] : pairs) {
            const TextItem* a = findText(page, shown);
            const TextItem* b = findText(page, next);
            ASSERT_TRUE(a && b) << shown << " / " << next;
            // The two must share a line first, since comparing their x says nothing about texts on
            // different lines.
            EXPECT_DOUBLE_EQ(a->y, b->y) << shown;
            EXPECT_LT(endOf(*a), b->x) << shown;
        }
    }
}

// The flushing statistics print each identity in its fourteen characters,
// those of its widest ones too, clear of the identity beside it.
TEST_F(EmbryoPrints, FlushingStatisticsPrintEachIdentityWhole)
{
    // Each identity has fourteen characters. The first letters differ so that each can be found on
    // its own.
    const std::string dam(14, 'W'), sire = "M" + std::string(13, 'W'), maternalDam = "D" + std::string(13, 'W'),
                      maternalSire = "S" + std::string(13, 'W');
    auto w = ctx().access<dict::WRKTAB02>();
    w->clear();
    w.rec().STRSORT = "1";
    w.rec().BDAMIDENNUMB = dam;
    w.rec().SIREIDENNUMB = sire;
    w.rec().MATDAMIDENNUMB = maternalDam;
    w.rec().MATSIREIDENNUMB = maternalSire;
    w.rec().NAME = "Family";
    ASSERT_EQ(w->insert(), 0);
    EXPECT_EQ(PrintEmbryoFlushing(ctx(), host_, 1, std::array<std::uint8_t, 4>{}, kEmbryoPrintsToday),
              Response::Completed);
    const Page& page = previewed().pages.at(0);
    const std::string row[] = {dam, sire, maternalDam, maternalSire, "Family"};
    // Each text is compared with the next, so five texts give four pairs; the name closes the row
    // and has nothing to be measured against.
    for (std::size_t i = 0; i + 1 < std::size(row); ++i) {
        const TextItem* a = findText(page, row[i]);
        const TextItem* b = findText(page, row[i + 1]);
        ASSERT_TRUE(a && b) << row[i];
        EXPECT_LT(a->x + host_.measure().width(a->text, a->font), b->x) << row[i];
    }
}

TEST_F(EmbryoPrints, TheNineOrdersReadTheirKeysTheDatesNewestFirst)
{
    // The rows go in as 3, 1, 2, an order that none of the cases expects, so a print that merely
    // kept the order of entry would fail each of them.
    listed({3, "DAM-C", "SUR-A", "F2", "C1", "K1", Date::fromYmd(2026, 1, 1), Date::fromYmd(2026, 6, 1)});
    listed({1, "DAM-A", "SUR-C", "F1", "C2", "K1", Date::fromYmd(2026, 3, 1), Date::fromYmd(2026, 2, 1)});
    listed({2, "DAM-B", "SUR-B", "F1", "C1", "K9", Date::fromYmd(2026, 2, 1), Date::fromYmd(2026, 9, 1)});
    // Order 2 takes the flushings of March, February and January: 1, 2, 3. Order 8 takes flask,
    // then canister: F1/C1, F1/C2, F2/C1 give 2, 1, 3. Order 9 takes the transfers of September,
    // June and February: 2, 3, 1. Orders 0 and 10 list the embryos as order 1 does.
    const std::pair<std::uint8_t, std::vector<std::string>> cases[] = {
        {1, {"1", "2", "3"}}, {2, {"1", "2", "3"}}, {3, {"3", "2", "1"}}, {4, {"1", "2", "3"}},
        {8, {"2", "1", "3"}}, {9, {"2", "3", "1"}}, {0, {"1", "2", "3"}}, {10, {"1", "2", "3"}},
    };
    for (const auto& [order, expected] : cases) EXPECT_EQ(embryosInOrder(order), expected) << int(order);
    // This and the next check read the last preview of the loop, so the case of order 10 must stay
    // last in the table.
    EXPECT_NE(findText(previewed().pages.at(0), "Embryo Stock Register"), nullptr);
    EXPECT_EQ(findText(previewed().pages.at(0), "Report Sorted on Embryo Number"), nullptr);   // order 10
}

TEST(EmbryoStockFilterLine, NamesTheSetFlagsInTheirOrderOnlyWhenCriteriaAreCounted)
{
    std::array<std::uint8_t, 12> flags{};
    EXPECT_EQ(embryoStockFilterLine(0, flags), "");
    // The count decides whether there is a line at all and the flags only what it names: a count
    // of 1 with no flag set gives the bare words, and flags with a count of 0 give nothing.
    EXPECT_EQ(embryoStockFilterLine(1, flags), "(Filtered Report)");
    // Flag 11 has no name in the line, so setting it adds nothing. Nor must the count equal the
    // number of flags set: here three are set and two counted.
    flags[10] = flags[1] = flags[11] = 1;
    EXPECT_EQ(embryoStockFilterLine(0, flags), "");
    EXPECT_EQ(embryoStockFilterLine(2, flags), "(Filtered Report; Surrogate Dam; Transfer Date)");
    // Flags 0 and 8 are set last but take their places by index, before and between the two
    // already set.
    flags[0] = flags[8] = 1;
    EXPECT_EQ(embryoStockFilterLine(3, flags),
              "(Filtered Report; Embryo Locality; Surrogate Dam; Flask/Canister; Transfer Date)");
}

TEST_F(EmbryoPrints, FlushingStatisticsSumEveryCountOnTwoStaggeredLines)
{
    auto add = [&](const std::string& sort, const std::string& dam, std::uint8_t degenerated, std::uint8_t unfertilised,
                   std::uint8_t stock) {
        auto w = ctx().access<dict::WRKTAB02>();
        w->clear();
        w.rec().STRSORT = sort;
        w.rec().BDAMIDENNUMB = dam;
        w.rec().NAME = "A ewe family of a long name";
        w.rec().NODEGEMB = degenerated;
        w.rec().NOUFOVUMS = unfertilised;
        w.rec().EMBSTOCK = stock;
        w.rec().FLUSHDATE = Date::fromYmd(2026, 7, 8);
        ASSERT_EQ(w->insert(), 0);
    };
    // The rows go in against their sort keys, so DAM-1 before DAM-2 on the page shows that the key
    // was followed.
    add("2", "DAM-2", 3, 0, 4);
    add("1", "DAM-1", 2, 0, 0);
    // The statistics take four flags and no count of criteria; the first names the biological dam,
    // the last the flushing date.
    const std::array<std::uint8_t, 4> flags{1, 0, 0, 1};
    EXPECT_EQ(PrintEmbryoFlushing(ctx(), host_, 3, flags, kEmbryoPrintsToday), Response::Completed);
    const Page& page = previewed().pages.at(0);
    const auto dams = columnAt(page, 11);
    // The column may hold more texts below the dams, so only its first two are compared.
    ASSERT_GE(dams.size(), 2u);
    EXPECT_EQ(dams[0] + " " + dams[1], "DAM-1 DAM-2");
    // The name is cut to its first ten characters here, and the flushing date below it has a year
    // of two figures.
    EXPECT_NE(findText(page, "A ewe fami"), nullptr);
    EXPECT_NE(findText(page, "08/07/26"), nullptr);
    EXPECT_NE(findText(page, "Report Sorted on Biological Dam Identity"), nullptr);
    const TextItem* caption = findText(page, "Flushing Records Printed .:");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(valueAfterAt(page, caption), "2");
    // The degenerated embryos' sum on the first line, the stock's a line
    // lower, ending under their columns; the unfertilised ova summed to 0
    // print nothing.
    EXPECT_EQ(textAt(page, 131, caption->y), "5");
    EXPECT_EQ(textAt(page, 263, caption->y + 3), "4");
    EXPECT_EQ(textAt(page, 138, caption->y + 4), "");
    const TextItem* filter = findText(page, "(Filtered Report; Biological Dam; Flushing Date)");
    ASSERT_NE(filter, nullptr);
    EXPECT_DOUBLE_EQ(filter->y, caption->y + 4);

    // With no flag set the filter line is left out altogether.
    EXPECT_EQ(PrintEmbryoFlushing(ctx(), host_, 5, std::array<std::uint8_t, 4>{}, kEmbryoPrintsToday), Response::Completed);
    EXPECT_EQ(findText(previewed().pages.at(0), "(Filtered Report)"), nullptr);
    EXPECT_EQ(countText(previewed(), "Report Sorted on Flushing Date"), 0);
}

TEST_F(EmbryoPrints, AnEmptyListShowsNoRecordsAndNoPreview)
{
    // Nothing was inserted, so the print answers Cancelled and opens no preview, where the action
    // plan's stock orders complete with an empty page.
    EXPECT_EQ(PrintEmbryoFlushing(ctx(), host_, 1, std::array<std::uint8_t, 4>{}, kEmbryoPrintsToday), Response::Cancelled);
    EXPECT_FALSE(host_.previewed().has_value());
}

}  // namespace
}  // namespace vlk::test
