// The dispensary stock history on a real data set: the monthly compile
// replacing a snapshot of the same month only, the delete taking a
// snapshot's lines with it, and the print of one snapshot.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/dispensarystock.h"
#include "common/flockfixture.h"
#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/GUSER02C.h"
#include "dictionary/generated/GUSER02S.h"
#include "dictionary/generated/GUSER02T.h"
#include "dictionary/globals.h"
#include "masterdata/dispensary.h"
#include "masterdata/stockhistory.h"
#include "reportengine/headlesshost.h"
#include "runtime/formmember.h"
#include "runtime/tablemanager.h"

namespace vlk::test {
namespace {

// The texts the program shows, word for word.
const std::string kNoStockToPrint = "There is not any Dispensary Stock to Print";
const std::string kShortDeleteQuestion = "Are you sure you want to delete the highlighted record?";

using namespace vlk::masterdata;
using namespace vlk::dict;

// A snapshot is a header row with its lines, tied together by STOCKDATE alone. The helpers write
// items and snapshots straight into the tables, and the tests then run the compile, delete or
// print and read the result back through snapshots and linesOf. Both of those move the shared
// header and line records, so a test must not count on its position in these tables after calling
// them.
class StockHistoryTest : public FlockTest {
protected:
    void addItem(std::uint32_t number, const std::string& code, std::int64_t units)
    {
        auto items = ctx().access<GUSER02B>();
        items->clear();
        items.rec().DPENNUMB = number;
        items.rec().DPENCODE = code;
        items.rec().DPENDESC = "Item " + code;
        // Units are handed over as whole numbers and stored in tenths: 7 becomes 70 tenths, or
        // 7.0. The dosage of 15 tenths is the 1.5 that the print test looks for.
        items.rec().DPENUNITS = Decimal::fromUnits(units * 10, 1);
        items.rec().DOSAGE = Decimal::fromUnits(15, 1);
        items.rec().MEATWDRAW = 21;
        items.rec().REPUNITS = "N";
        ASSERT_EQ(items->insert(), 0);
    }

    // A snapshot of `day` with one line per item given.
    void addSnapshot(Date day, std::initializer_list<std::pair<std::uint32_t, std::int64_t>> lines)
    {
        auto header = ctx().access<GUSER02S>();
        header->clear();
        header.rec().STOCKDATE = day;
        ASSERT_EQ(header->insert(), 0);
        auto line = ctx().access<GUSER02T>();
        for (const auto& [item, units] : lines) {
            // Cleared for each line, so nothing from the line before is carried into the next
            // insert.
            line->clear();
            line.rec().STOCKDATE = day;
            line.rec().DPENNUMB = item;
            line.rec().DPENUNITS = Decimal::fromUnits(units * 10, 1);
            ASSERT_EQ(line->insert(), 0);
        }
    }

    // Gives the dates newest first, the order of the key used, so expected lists must be written
    // that way round.
    std::vector<Date> snapshots()
    {
        std::vector<Date> out;
        auto header = ctx().access<GUSER02S>();
        header->clear();
        header->setOrder(GUDSH::STOCKDATEDK);
        while (header->next() == 0) out.push_back(header.rec().STOCKDATE);
        return out;
    }

    std::int64_t linesOf(Date day)
    {
        auto line = ctx().access<GUSER02T>();
        line->clear();
        // The date has to be in the record before setRange, which limits the reading to rows with
        // that date.
        line.rec().STOCKDATE = day;
        line->setRange(GUDSD::STOCKDATEK, 1);
        std::int64_t n = 0;
        while (line->next() == 0) ++n;
        return n;
    }
};

// Only trailing blanks are forgiven; the case of the letters counts.
TEST_F(StockHistoryTest, TheModeIsAutoCompWithTrailingBlanksIgnored)
{
    EXPECT_TRUE(isAutoCompMode("AutoComp"));
    EXPECT_TRUE(isAutoCompMode("AutoComp  "));
    EXPECT_FALSE(isAutoCompMode(""));
    EXPECT_FALSE(isAutoCompMode("autocomp"));
}

// The same calendar month, year and month compared: this month's earlier
// snapshot goes, last year's of the same month stays.
TEST_F(StockHistoryTest, TheMonthlyCompileReplacesOnlyThisMonthsSnapshot)
{
    addItem(1, "AAA", 7);
    // An item without units gets no line, which is why today's snapshot ends up with one line and
    // not two.
    addItem(2, "BBB", 0);
    const Date today = Date::today();
    // Has to be another day of the same month. On the 17th it is the 1st; on the 1st it is the
    // 2nd, since the 1st would be today itself.
    const Date earlier = Date::fromYmd(today.year(), today.month(), today.day() == 1 ? 2 : 1);
    const Date lastYear = Date::fromYmd(today.year() - 1, today.month(), 1);
    addSnapshot(lastYear, {{1, 3}});
    addSnapshot(earlier, {{1, 4}, {2, 5}});
    // The flag is raised by hand; the compile must leave it at 0.
    GBL.AUTOCOMPDISP = 1;

    autoCompileStockHistory(ctx());
    EXPECT_EQ(GBL.AUTOCOMPDISP, 0);
    EXPECT_EQ(snapshots(), (std::vector<Date>{today, lastYear}));
    // The replaced snapshot must lose its lines too; lines left without a header would still be
    // found under that date.
    EXPECT_EQ(linesOf(earlier), 0);
    EXPECT_EQ(linesOf(today), 1);
    EXPECT_EQ(linesOf(lastYear), 1);

    // Again the same day: still one snapshot of the month.
    autoCompileStockHistory(ctx());
    EXPECT_EQ(snapshots(), (std::vector<Date>{today, lastYear}));
}

TEST_F(StockHistoryTest, DeletingASnapshotTakesItsLinesAndLeavesTheItems)
{
    addItem(1, "AAA", 7);
    addItem(2, "BBB", 3);
    const Date day = Date::fromYmd(2026, 11, 30);
    addSnapshot(day, {{1, 7}, {2, 3}});
    addSnapshot(Date::fromYmd(2026, 10, 31), {{1, 2}});

    const FormMember member = stockHistoryMember();
    auto header = ctx().access<GUSER02S>();
    header->clear();
    header.rec().STOCKDATE = day;
    // Fetched by date so that currentRowid is that of the snapshot to delete and not of the last
    // one inserted.
    ASSERT_EQ(header->fetch(GUDSH::STOCKDATEDK), 0);
    port_.answer(Button::Yes);
    EXPECT_EQ(deleteRecord(ctx(), member, WindowRights(nullptr, member.rights), header->currentRowid()),
              Response::Completed);
    EXPECT_EQ(port_.lastMessage().text, kShortDeleteQuestion);
    // The October snapshot also has a line for item 1, so the delete has to go by date and not by
    // item.
    EXPECT_EQ(snapshots(), (std::vector<Date>{Date::fromYmd(2026, 10, 31)}));
    EXPECT_EQ(linesOf(day), 0);
    // The snapshot's lines named both items, and both must still be there.
    EXPECT_EQ(ctx().access<GUSER02B>()->recordCount(), 2);
}

// Lines with no units are left out; dosage and withdrawal are the items' now.
TEST_F(StockHistoryTest, ThePrintShowsTheSnapshotWithTheItemsCurrentDosage)
{
    addItem(1, "AAA", 7);
    addItem(2, "BBB", 3);
    const Date day = Date::fromYmd(2026, 11, 30);
    // Only lines with exactly zero units are dropped: the line with -4 is kept, so one line is
    // added.
    addSnapshot(day, {{1, -4}, {2, 0}});
    EXPECT_EQ(compileStockHistoryPrint(ctx(), day).added, 1);

    // This host keeps the previewed pages, so the test can search their text without a window.
    reports::HeadlessReportHost host;
    EXPECT_EQ(PrtDispensaryStockHistory(ctx(), host, day, day), Response::Completed);
    ASSERT_TRUE(host.previewed().has_value());
    bool dosage = false;
    bool heading = false;
    for (const auto& item : host.previewed()->pages.at(0).items)
        if (const auto* t = std::get_if<reports::TextItem>(&item)) {
            // The lines were stored without a dosage, so a printed 1.5 can only come from the item
            // record.
            dosage |= t->text == "1.5";
            heading |= t->text == "Dispansary Item Stock as on: 30/11/2026";
        }
    EXPECT_TRUE(dosage);
    EXPECT_TRUE(heading);

    // The snapshot exists, but its only line has zero units: nothing is previewed and the user is
    // told so.
    const Date empty = Date::fromYmd(2026, 10, 31);
    addSnapshot(empty, {{2, 0}});
    reports::HeadlessReportHost none;
    PrtDispensaryStockHistory(ctx(), none, empty, empty);
    EXPECT_FALSE(none.previewed().has_value());
    EXPECT_EQ(port_.lastMessage().text, kNoStockToPrint);
}

// An item stored before entries were refused at such a value: 999,999.9
// units at 15.259 are worth more than a line keeps. The compile still runs;
// the line keeps its units and price, and the print works the value out.
TEST_F(StockHistoryTest, AValueTooLargeForItsLineStillCompilesAndPrintsWhole)
{
    addItem(1, "BIG", 0);
    addItem(2, "SML", 40);
    {
        // addItem takes whole units only, so the fraction is set by fetching item 1 and updating
        // it directly in its table. That way the value is stored without the check that entries go
        // through.
        auto items = ctx().access<GUSER02B>();
        items->clear();
        items.rec().DPENNUMB = 1;
        ASSERT_EQ(items->fetch(GUDID::DPENNUMBK), 0);
        items.rec().DPENUNITS = *Decimal::parse("999999.9");
        ASSERT_EQ(items->update(), 0);
    }
    auto purchases = ctx().access<GUSER02C>();
    // The prices are given as text, so they are parsed as exact decimals with four places.
    for (const auto& [item, price] : {std::pair{1u, "15.2590"}, std::pair{2u, "0.2500"}}) {
        purchases->clear();
        purchases.rec().DPENNUMB = item;
        purchases.rec().PURDATE = Date::fromYmd(2026, 3, 1);
        purchases.rec().NUMBPACK = 1;
        purchases.rec().PACKUNITS = 1;
        purchases.rec().UNITSIZE = 1;
        purchases.rec().UNITPRICE = *Decimal::parse(price);
        ASSERT_EQ(purchases->insert(), 0);
    }
    common::CmpDispensaryStockHistory(ctx());

    const Date today = Date::today();
    auto line = ctx().access<GUSER02T>();
    line->clear();
    line.rec().STOCKDATE = today;
    line->setRange(GUDSD::STOCKDATEK, 1);
    std::vector<std::string> lines;
    while (line->next() == 0)
        lines.push_back(line.rec().DPENUNITS.toString() + "@" + line.rec().UNITPRICE.toString() + "=" +
                        line.rec().TOTVALUE.toString());
    // Sorted so that the comparison does not depend on the order in which the lines are read.
    std::sort(lines.begin(), lines.end());
    // 40.0 at 0.2500 is stored as 10.00. The large line keeps its units and price but has 0.00 as
    // its value, because the product does not fit the field.
    EXPECT_EQ(lines, (std::vector<std::string>{"40.0@0.2500=10.00", "999999.9@15.2590=0.00"}));

    reports::HeadlessReportHost host;
    EXPECT_EQ(PrtDispensaryStockHistory(ctx(), host, today, today), Response::Completed);
    ASSERT_TRUE(host.previewed().has_value());
    std::vector<std::string> texts;
    for (const auto& item : host.previewed()->pages.at(0).items)
        if (const auto* t = std::get_if<reports::TextItem>(&item)) texts.push_back(t->text);
    // Worked out again from units and price: 999,999.9 times 15.259 is 15,258,998.4741, printed as
    // 15,258,998.47. A print that took the stored value would show 0.00 here.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "15,258,998.47"), texts.end());
    // The total takes in the recomputed value as well: 15,258,998.47 plus 10.00 from the small
    // item.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "15,259,008.47"), texts.end());
}

}  // namespace
}  // namespace vlk::test
