// The semen stock through the form kit's writes: a header once per male
// sire, details numbered from the highest, the header's stock the sum of the
// details as stored whatever another user did meanwhile, and the browse's
// list built in the window's own work table.
#include <gtest/gtest.h>

#include "batch/groups/semenstock.h"
#include "common/flockfixture.h"
#include "dictionary/generated/ADCSS01A.h"
#include "dictionary/generated/ADCSS01B.h"
#include "dictionary/generated/WRKTAB04.h"
#include "runtime/fixedstring.h"
#include "support/animalrows.h"

namespace vlk::test {
namespace {

using namespace vlk::batch;
using namespace vlk::dict;

// The argument is in whole straws and the Decimal keeps two places, so straws(16) is 1600
// hundredths, or 16.00. Negative counts work too: the filter test stores straws(-2).
Decimal straws(std::int64_t whole)
{
    return Decimal::fromUnits(whole * 100, 2);
}

// Two ways of writing are used below. addHeader and addDetail go through insertRecord, so the
// member's rules apply; a test that calls insert or tryUpdate on the table itself goes round those
// rules to set up a state the form would not produce.
class SemenStockTest : public FlockTest {
protected:
    // Returns insertRecord's code, 0 for success, so a test can check a refusal as well as a
    // write.
    int addHeader(DataContext& c, std::uint32_t sire, const std::string& straw = "STRAW")
    {
        auto h = c.access<ADCSS01A>();
        h->clear();
        h.rec().ANIMNUMB = sire;
        h.rec().STRAWIDEN = straw;
        h.rec().SEMSTOCK = straws(99);   // whatever the buffer held: a new header has no stock
        // A leftover usage count, set for the same reason as the stock: the first test expects it
        // to be stored as 0.
        h.rec().POSCONAI = 7;
        return insertRecord(c, headerMember_, WindowRights{nullptr, headerMember_.rights});
    }
    // 0 and the detail's number, or the kit's code.
    std::pair<int, std::uint32_t> addDetail(DataContext& c, std::uint32_t sire, const std::string& flask,
                                            std::int64_t stock)
    {
        auto d = c.access<ADCSS01B>();
        d->clear();
        d.rec().ANIMNUMB = sire;
        d.rec().FLASK = flask;
        // The canister is the same for every detail, so the flask alone tells a sire's details
        // apart, and using a flask twice gives a duplicate key.
        d.rec().CANISTER = "A";
        d.rec().SEMSTOCK = straws(stock);
        const int rc = insertRecord(c, detailMember_, WindowRights{nullptr, detailMember_.rights});
        // The number is given during the insert and read back from the same buffer. After a
        // refusal it means nothing, so tests of refusals look at the code alone.
        return {rc, d.rec().STKNUMB};
    }
    // Besides returning a copy, this leaves the detail as the current row of c's ADCSS01B. Callers
    // depend on both: the copy serves as the "as read" record of a change, and the current row is
    // what they then edit or delete.
    ADSSD::Record openDetail(DataContext& c, std::uint32_t number)
    {
        auto d = c.access<ADCSS01B>();
        d->clear();
        d.rec().STKNUMB = number;
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_EQ(d->fetch(ADSSD::STKNUMBK), 0);
        return d.rec();
    }
    // Reads through ADSHDR99 with its own key, not through ADCSS01A, whose buffer the tests use
    // for editing headers.
    ADSSH::Record header(std::uint32_t sire)
    {
        auto h = ctx().access<ADSHDR99>();
        h->clear();
        h.rec().ANIMNUMB = sire;
        EXPECT_EQ(h->fetch(ADSSHZ::ANIMNUMBK), 0);
        return h.rec();
    }
    // Gives the identities in key order, so expected lists must be written in ascending order. The
    // work table read is that of the context passed in, which lets a test compare two windows. Any
    // code other than 0 ends the loop.
    std::vector<std::string> listed(DataContext& c)
    {
        std::vector<std::string> out;
        auto w = c.access<WRKTAB04>();
        w->clear();
        w->setOrder(WRK4::IDENNUMBK);
        while (w->next() == 0) out.emplace_back(clip(w.rec().IDENNUMB));
        return out;
    }
    FormMember headerMember_ = semenStockHeaderMember();
    FormMember detailMember_ = semenStockDetailMember();
};

// The refusals come first, while no header exists, so the count of 1 at the end also shows that
// none of the refused headers was stored.
TEST_F(SemenStockTest, AHeaderIsForAMaleOnceAndStartsWithNoStock)
{
    addAnimal(10, "RAM10", "002");
    addAnimal(20, "EWE20", "001");
    EXPECT_NE(addHeader(ctx(), 20), 0);
    EXPECT_EQ(port_.lastMessage().text, NotAMaleText);
    EXPECT_NE(addHeader(ctx(), 0), 0);

    ASSERT_EQ(addHeader(ctx(), 10), 0);
    const ADSSH::Record h = header(10);
    EXPECT_EQ(h.SEMSTOCK, straws(0));
    EXPECT_EQ(h.POSCONAI, 0);
    EXPECT_EQ(listed(ctx()), std::vector<std::string>{"RAM10"});   // listed at once, whatever the filter

    // Empties the port so that the message checked below can only come from the second attempt.
    port_.clear();
    EXPECT_NE(addHeader(ctx(), 10), 0);
    // The refusal names the unique key that was hit, which tells a duplicate from the other
    // reasons an insert can fail.
    EXPECT_NE(port_.lastMessage().text.find("ADSSH:AnimNumbK"), std::string::npos) << port_.lastMessage().text;
    EXPECT_EQ(ctx().access<ADCSS01A>()->recordCount(), 1);
}

TEST_F(SemenStockTest, DetailsAreNumberedFromTheHighestAndTheHeaderHoldsTheirSum)
{
    // No sex is given here or in the tests below. The helper's default has to be accepted as a
    // male, or addHeader would refuse him.
    addAnimal(10, "RAM10");
    ASSERT_EQ(addHeader(ctx(), 10), 0);
    EXPECT_EQ(addDetail(ctx(), 10, "F1", 10), std::make_pair(0, 1u));
    EXPECT_EQ(addDetail(ctx(), 10, "F2", 5), std::make_pair(0, 2u));
    EXPECT_EQ(addDetail(ctx(), 10, "F3", 1), std::make_pair(0, 3u));
    // 10 + 5 + 1 = 16, and not the 99 that addHeader left in the buffer.
    EXPECT_EQ(header(10).SEMSTOCK, straws(16));

    port_.clear();
    EXPECT_NE(addDetail(ctx(), 10, "F1", 3).first, 0);   // one detail per flask and canister
    EXPECT_NE(port_.lastMessage().text.find("ADSSD:AnimNumbFlaskCanisterK"), std::string::npos);
    // The refused 3 straws must not reach the header: 16, not 19.
    EXPECT_EQ(header(10).SEMSTOCK, straws(16));

    // Lower numbers deleted: still the highest plus one.
    openDetail(ctx(), 1);
    // The answer has to be queued before the delete, which asks its question during the call.
    port_.answer(Button::Yes);
    EXPECT_EQ(deleteRecord(ctx(), detailMember_, WindowRights{nullptr, detailMember_.rights},
                           ctx().access<ADCSS01B>()->currentRowid()),
              Response::Completed);
    // Takes the sum again from the two details left: 5 + 1 = 6.
    EXPECT_EQ(restoreHeaderStock(ctx(), 10), 0);
    EXPECT_EQ(header(10).SEMSTOCK, straws(6));
    // Numbers 2 and 3 are left, so the next is 4. Counting the rows and adding one would give 3,
    // which is taken.
    EXPECT_EQ(addDetail(ctx(), 10, "F4", 0), std::make_pair(0, 4u));
}

TEST_F(SemenStockTest, TheHeaderStockIsTakenFromTheDetailsAsStoredNotFromTheFormsCopy)
{
    addAnimal(10, "RAM10");
    ASSERT_EQ(addHeader(ctx(), 10, "OLD"), 0);
    ASSERT_EQ(addDetail(ctx(), 10, "F1", 10).first, 0);

    // This user opens the detail of flask F1; another user adds a canister
    // and renames the straw meanwhile.
    ADSSD::Record asRead = openDetail(ctx(), 1);
    // A second context on the same database stands for the other user. Its buffers are its own, so
    // nothing done through it changes the detail this user has open.
    DataContext other(db(), errors_);
    ASSERT_EQ(addDetail(other, 10, "F2", 5).first, 0);
    {
        auto h = other.access<ADCSS01A>();
        h.rec().ANIMNUMB = 10;
        ASSERT_EQ(h->fetch(ADSSH::ANIMNUMBK), 0);
        h.rec().STRAWIDEN = "NEW";
        ASSERT_EQ(h->tryUpdate(), 0);
    }
    auto d = ctx().access<ADCSS01B>();
    // The buffer still holds detail 1 from openDetail; only the stock is edited, from 10 to 8, and
    // asRead keeps the row as it was before.
    d.rec().SEMSTOCK = straws(8);
    ASSERT_EQ(changeRecord(ctx(), detailMember_, WindowRights{nullptr, detailMember_.rights}, &asRead), 0);
    // 8 + 5 = 13. A sum that missed the other user's canister would give 8.
    EXPECT_EQ(header(10).SEMSTOCK, straws(13));
    // Writing the stock must not put back the straw name this user's side knew, "OLD".
    EXPECT_EQ(clip(header(10).STRAWIDEN), "NEW");

    // A stock that drifted is set right by the form's closing, even after Cancel.
    {
        auto h = other.access<ADCSS01A>();
        h.rec().ANIMNUMB = 10;
        ASSERT_EQ(h->fetch(ADSSH::ANIMNUMBK), 0);
        // Written straight to the table, so the header says 40 while its details still add up to
        // 13.
        h.rec().SEMSTOCK = straws(40);
        ASSERT_EQ(h->tryUpdate(), 0);
    }
    EXPECT_EQ(restoreHeaderStock(ctx(), 10), 0);
    EXPECT_EQ(header(10).SEMSTOCK, straws(13));
}

TEST_F(SemenStockTest, CanistersWhoseSumTheHeaderCannotHoldAreRefusedWithAWarning)
{
    addAnimal(10, "RAM10");
    ASSERT_EQ(addHeader(ctx(), 10), 0);
    ASSERT_EQ(addDetail(ctx(), 10, "F1", 90000).first, 0);
    // A new canister, then a changed one, that would take the header past 99,999.99 straws.
    port_.clear();
    // 90,000 + 10,000 = 100,000, just past the limit, while the 9,999 tried next gives 99,999 and
    // fits.
    EXPECT_NE(addDetail(ctx(), 10, "F2", 10000).first, 0);
    EXPECT_EQ(port_.lastMessage().text, HeaderStockOverflowText);
    // The same flask is accepted now, which also shows that the refused insert left no row behind
    // to clash with.
    ASSERT_EQ(addDetail(ctx(), 10, "F2", 9999).first, 0);
    ADSSD::Record asRead = openDetail(ctx(), 2);
    ctx().access<ADCSS01B>().rec().SEMSTOCK = straws(10000);
    port_.clear();
    EXPECT_NE(changeRecord(ctx(), detailMember_, WindowRights{nullptr, detailMember_.rights}, &asRead), 0);
    EXPECT_EQ(port_.lastMessage().text, HeaderStockOverflowText);
    // openDetail fetches the row again, so this is the stored value and not the 10,000 typed into
    // the buffer.
    EXPECT_EQ(openDetail(ctx(), 2).SEMSTOCK, straws(9999));
    EXPECT_EQ(header(10).SEMSTOCK, straws(99999));
    EXPECT_EQ(ctx().access<ADCSS01B>()->recordCount(), 2);
}

TEST_F(SemenStockTest, DeletingAHeaderTakesItsDetailsAndLeavesTheList)
{
    addAnimal(10, "RAM10");
    ASSERT_EQ(addHeader(ctx(), 10), 0);
    ASSERT_EQ(addDetail(ctx(), 10, "F1", 2).first, 0);
    ASSERT_EQ(addDetail(ctx(), 10, "F2", 2).first, 0);
    auto h = ctx().access<ADCSS01A>();
    h.rec().ANIMNUMB = 10;
    ASSERT_EQ(h->fetch(ADSSH::ANIMNUMBK), 0);
    port_.answer(Button::Yes);
    // The fetch above made the header the current row; its rowid is what the delete is given.
    ASSERT_EQ(deleteRecord(ctx(), headerMember_, WindowRights{nullptr, headerMember_.rights}, h->currentRowid()),
              Response::Completed);
    // The list is a work table apart from the headers, so the sire's row is taken out by a call of
    // its own once the delete has completed.
    unlistSemenStockSire(ctx(), 10);
    EXPECT_EQ(ctx().access<ADCSS01B>()->recordCount(), 0);
    EXPECT_TRUE(listed(ctx()).empty());
}

// A header given to another sire takes its canisters along, and the list
// names the sire it now belongs to instead of the one it left.
TEST_F(SemenStockTest, AHeaderGivenToAnotherSireMovesItsRowInTheList)
{
    addAnimal(10, "RAM10");
    addAnimal(30, "RAM30");
    ASSERT_EQ(addHeader(ctx(), 10), 0);
    ASSERT_EQ(addDetail(ctx(), 10, "F1", 4).first, 0);
    auto h = ctx().access<ADCSS01A>();
    h->clear();
    h.rec().ANIMNUMB = 10;
    ASSERT_EQ(h->fetch(ADSSH::ANIMNUMBK), 0);
    // Copied before the sire is changed, because changeRecord needs both the row as read and the
    // edited buffer.
    ADSSH::Record asRead = h.rec();
    h.rec().ANIMNUMB = 30;
    ASSERT_EQ(changeRecord(ctx(), headerMember_, WindowRights{nullptr, headerMember_.rights}, &asRead), 0);
    EXPECT_EQ(header(30).SEMSTOCK, straws(4));
    // The detail keeps its number 1 and only its sire changes, so it can still be found by that
    // number.
    EXPECT_EQ(openDetail(ctx(), 1).ANIMNUMB, 30u);
    EXPECT_EQ(listed(ctx()), std::vector<std::string>{"RAM30"});

    // A change that keeps the sire leaves his row as it was.
    h->clear();
    h.rec().ANIMNUMB = 30;
    ASSERT_EQ(h->fetch(ADSSH::ANIMNUMBK), 0);
    // Taken again from the new fetch: the earlier copy still names sire 10, and the stored row now
    // belongs to 30.
    asRead = h.rec();
    h.rec().STRAWCOLOUR = "RED";
    ASSERT_EQ(changeRecord(ctx(), headerMember_, WindowRights{nullptr, headerMember_.rights}, &asRead), 0);
    EXPECT_EQ(listed(ctx()), std::vector<std::string>{"RAM30"});
}

TEST_F(SemenStockTest, TheListTakesTheHeadersItsFilterNames)
{
    struct Sire {
        std::uint32_t number;
        const char* iden;
        std::int64_t stock;
        std::uint8_t active;
    };
    // One sire for each way in or out of a filter: stock but inactive, neither, active without
    // stock, and active with a negative stock. The last shows that StockOnly wants more than zero
    // and not merely a figure other than zero.
    const Sire sires[] = {{1, "A-STOCK", 3, 0}, {2, "B-NONE", 0, 0}, {3, "C-ACTIVE", 0, 1}, {4, "D-OWING", -2, 1}};
    for (const Sire& s : sires) {
        addAnimal(s.number, s.iden);
        changeAnimal(ctx(), s.number, [&](ADAMD::Record& a) { a.ACTSTATUS = s.active; });
        auto h = ctx().access<ADCSS01A>();
        h->clear();
        h.rec().ANIMNUMB = s.number;
        h.rec().SEMSTOCK = straws(s.stock);
        // Inserted on the table itself, because a header added through the form starts with no
        // stock and these figures would be lost.
        ASSERT_EQ(h->insert(), 0);
    }
    using V = std::vector<std::string>;
    EXPECT_EQ(buildSemenStockList(ctx(), SemenStockFilter::StockOnly), 1);
    EXPECT_EQ(listed(ctx()), V({"A-STOCK"}));
    // A-STOCK comes in by its stock, the other two by being active. Its appearing once shows that
    // a build replaces the list before it and does not add to it.
    EXPECT_EQ(buildSemenStockList(ctx(), SemenStockFilter::ActiveOrStock), 3);
    EXPECT_EQ(listed(ctx()), V({"A-STOCK", "C-ACTIVE", "D-OWING"}));
    EXPECT_EQ(buildSemenStockList(ctx(), SemenStockFilter::All), 4);

    // The three steps make a full circle, so repeated calls reach every filter and come back to
    // the first.
    EXPECT_EQ(nextSemenStockFilter(SemenStockFilter::StockOnly), SemenStockFilter::All);
    EXPECT_EQ(nextSemenStockFilter(SemenStockFilter::All), SemenStockFilter::ActiveOrStock);
    EXPECT_EQ(nextSemenStockFilter(SemenStockFilter::ActiveOrStock), SemenStockFilter::StockOnly);
}

TEST_F(SemenStockTest, AHeaderWithoutItsSireIsLeftOutWithAWarning)
{
    addAnimal(1, "RAM1");
    for (std::uint32_t sire : {1u, 2u}) {
        auto h = ctx().access<ADCSS01A>();
        h->clear();
        h.rec().ANIMNUMB = sire;
        h.rec().SEMSTOCK = straws(1);
        ASSERT_EQ(h->insert(), 0);   // the table alone: sire 2 has no master record
    }
    // The count returned is of the sires listed, not of the headers read: two headers, one row.
    EXPECT_EQ(buildSemenStockList(ctx(), SemenStockFilter::All), 1);
    EXPECT_NE(port_.lastMessage().text.find("Unable to Read Master Animal record (2)"), std::string::npos);
}

TEST_F(SemenStockTest, TheListNeverEmptiesAnotherWindowsWorkTable)
{
    addAnimal(1, "RAM1");
    auto h = ctx().access<ADCSS01A>();
    h.rec().ANIMNUMB = 1;
    h.rec().SEMSTOCK = straws(1);
    ASSERT_EQ(h->insert(), 0);
    // The male list's window, open on a context of its own.
    DataContext males(db(), errors_);
    {
        auto w = males.access<WRKTAB04>();
        w.rec().ANIMNUMB = 77;
        w.rec().IDENNUMB = "MALE77";
        ASSERT_EQ(w->insert(), 0);
    }
    EXPECT_EQ(buildSemenStockList(ctx(), SemenStockFilter::StockOnly), 1);
    EXPECT_EQ(listed(males), std::vector<std::string>{"MALE77"});
    EXPECT_EQ(listed(ctx()), std::vector<std::string>{"RAM1"});
}

}  // namespace
}  // namespace vlk::test
