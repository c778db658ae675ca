// The semen purchases without windows: the sire's checks, a new purchase
// booking its stock, supplier figures and record in one scope (the question
// on the sire's status asked before it), and late deliveries refused where
// their supplier or stock header is gone.
#include <gtest/gtest.h>

#include "batch/groups/semenpurchases.h"
#include "batch/groups/semenstock.h"
#include "common/errorhandler.h"
#include "common/flockfixture.h"
#include "reproduction/reproductioncycle.h"
#include "dictionary/generated/ADCSS01A.h"
#include "dictionary/generated/ADCSS01B.h"
#include "dictionary/generated/ADCSS02A.h"
#include "dictionary/generated/ADCSS03A.h"
#include "dictionary/generated/GUSER03A.h"
#include "dictionary/generated/HDATA01B.h"
#include "runtime/accesscontrol.h"
#include "runtime/fixedstring.h"
#include "runtime/userport.h"
#include "support/refusedwrite.h"
#include "support/storesql.h"

namespace vlk::test {
namespace {

using namespace vlk::batch;
using namespace vlk::dict;

constexpr std::uint32_t kRam = 10;
constexpr std::uint32_t kAgent = 1;

// Decimals with two places, given in hundredths: 1250 is 12.50. The tests use it for stock as
// well, where 400 stands for 4 straws.
Decimal money(std::int64_t cents)
{
    return Decimal::fromUnits(cents, 2);
}

// Holds one supplier and one active ram. Purchases and late deliveries go through the code under
// test, and the readers below fetch each stored record afresh, so that the checks see what was
// written and not what a buffer still holds.
class SemenPurchasesTest : public FlockTest {
protected:
    void SetUp() override
    {
        FlockTest::SetUp();
        auto a = ctx().access<GUSER03A>();
        a.rec().AGTNUMB = kAgent;
        a.rec().SEMAGENT = "GENET";
        ASSERT_EQ(a->insert(), 0);
        addAnimal(kRam, "RAM10", "002", Date::fromYmd(2018, 1, 1));
        // An inactive sire makes the purchase ask a question, so he starts active and only the
        // test of that question changes it.
        setActive(kRam, 1);
    }
    void setActive(std::uint32_t animal, std::uint8_t status)
    {
        auto a = ctx().access<ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = animal;
        ASSERT_EQ(a->fetch(ADAMD::ANIMNUMBK), 0);
        a.rec().ACTSTATUS = status;
        ASSERT_EQ(a->update(), 0);
    }
    // A new purchase through the member, as the form's OK writes it.
    int purchase(std::uint16_t ordered, std::uint16_t delivered, std::int64_t priceCents, const std::string& flask,
                 const std::string& canister = "C1", Date on = Date::fromYmd(2026, 12, 1))
    {
        // The straw's identity, colour, flask and canister are not set on the purchase record;
        // they travel beside it in this booking, which the member is built on.
        auto booking = std::make_shared<PurchaseBooking>();
        booking->strawIdentity = "STR10";
        booking->strawColour = "RED";
        booking->flask = flask;
        booking->canister = canister;
        const FormMember member = semenPurchaseMember(booking);
        auto p = ctx().access<ADCSS03A>();
        p->clear();
        p.rec().ANIMNUMB = kRam;
        p.rec().AGTNUMB = kAgent;
        p.rec().QNTORDERED = ordered;
        p.rec().QNTDELIVERED = delivered;
        p.rec().SEMPRICE = money(priceCents);
        p.rec().PURCDATE = on;
        // Returns 0 when everything was booked and an error code otherwise. The rights go in with
        // the insert, and access_ is null except in the rights test.
        return insertRecord(ctx(), member, WindowRights{access_, member.rights});
    }
    // The sire's stock over all his canisters. A missing header fails the test through EXPECT, as
    // ASSERT cannot be used in a function that returns a value.
    ADSSH::Record header()
    {
        auto h = ctx().access<ADCSS01A>();
        h->clear();
        h.rec().ANIMNUMB = kRam;
        EXPECT_EQ(h->fetch(ADSSH::ANIMNUMBK), 0);
        return h.rec();
    }
    // The stock in one canister of one flask; the same canister name in another flask is another
    // record.
    ADSSD::Record detail(const std::string& flask, const std::string& canister = "C1")
    {
        auto d = ctx().access<ADCSS01B>();
        d->clear();
        d.rec().ANIMNUMB = kRam;
        d.rec().FLASK = flask;
        d.rec().CANISTER = canister;
        EXPECT_EQ(d->fetch(ADSSD::ANIMNUMBFLASKCANISTERK), 0) << flask;
        return d.rec();
    }
    // The running figures for one supplier and one sire together.
    ADSSA::Record supplier()
    {
        auto s = ctx().access<ADCSS02A>();
        s->clear();
        s.rec().AGTNUMB = kAgent;
        s.rec().ANIMNUMB = kRam;
        EXPECT_EQ(s->fetch(ADSSA::AGTANIMNUMBK), 0);
        return s.rec();
    }
    std::int64_t count(const TableDecl& table) { return ctx().manager(table).recordCount(); }
    // The first purchase on file: its row and record.
    std::pair<std::int64_t, ADSPU::Record> stored()
    {
        // From a cleared record, the first step in this order gives the earliest purchase. Its row
        // id is kept because a late delivery has to find that very row again.
        auto p = ctx().access<ADCSS03A>();
        p->clear();
        p->setOrder(ADSPU::ANIMNUMBPURCDATEK);
        EXPECT_EQ(p->next(), 0);
        return {p->currentRowid(), p.rec()};
    }
    // Takes the purchase as it is stored at this moment. A delivery kept in a variable goes on
    // holding that reading, which the test of a purchase changed meanwhile relies on.
    LateDelivery late(std::uint16_t straws, Date on, const std::string& flask = "F1")
    {
        const auto [row, p] = stored();
        return LateDelivery{row, p, straws, on, "late", flask, "C1"};
    }
    // A late delivery as the form's OK books it.
    int deliver(LateDelivery d) { return bookLateDelivery(ctx(), access_ ? *access_ : users(), d); }
    // Null until the rights test logs a clerk in. A purchase then carries no access control, while
    // deliver() falls back to users().
    AccessControl* access_ = nullptr;
};

TEST_F(SemenPurchasesTest, TheSireMustBeAMaleAtPubertyWhereHisFlockAndBreedSayWhen)
{
    addAnimal(20, "EWE20", "001");
    addAnimal(30, "YOUNG30", "002", Date::fromYmd(2026, 9, 1));
    addAnimal(31, "XBRED31", "002", Date::fromYmd(2026, 9, 1), "ZZZ");  // no parameters for his breed
    auto params = ctx().access<HDATA01B>();
    params->clear();
    params.rec().HRDNUMB = 1;
    params.rec().BRDCODE = "DOR";
    // The flock may already have parameters for this breed. An existing row is updated and a
    // missing one inserted, so the puberty age of four months holds in both cases.
    const bool found = params->fetch(HDHBT::FLKNUMBBRDCODEK) == 0;
    if (!found) {
        // The failed fetch is cleared away before the new row is filled in.
        params->clear();
        params.rec().BRDNUMB = 99;
        params.rec().HRDNUMB = 1;
        params.rec().BRDCODE = "DOR";
    }
    params.rec().PUBERTYMALE = 4;
    ASSERT_EQ(found ? params->update() : params->insert(), 0);
    // Four months of 30.4375 days from 1 September 2026 end on 30 December 2026 (121.75 days).
    const struct {
        std::uint32_t animal;
        Date today;
        std::optional<std::string> refusal;
    } cases[] = {
        {20, Date::fromYmd(2026, 12, 15), std::string(NotAMaleText)},
        {30, Date::fromYmd(2026, 12, 31), std::string(NotAtPubertyText)},
        {30, Date::fromYmd(2027, 1, 1), std::nullopt},
        {31, Date::fromYmd(2026, 9, 2), std::nullopt},
        {kRam, Date::fromYmd(2026, 12, 15), std::nullopt},
    };
    // On 31 December the lamb is 121 days old, short of 121.75, and on 1 January he is 122. The
    // ram of a breed without parameters passes when one day old, as there is no age to hold him
    // to. The message prints the days since 1 September.
    for (const auto& c : cases)
        EXPECT_EQ(purchaseSireRefusal(ctx(), c.animal, c.today), c.refusal)
            << c.animal << " " << (c.today - Date::fromYmd(2026, 9, 1));
}

TEST_F(SemenPurchasesTest, OnlyASupplierRecordWithoutSemenAvailableAsksFirst)
{
    EXPECT_FALSE(noSemenAvailable(ctx(), kRam, kAgent));   // no supplier record yet
    ASSERT_EQ(purchase(1, 1, 1000, "F1"), 0);
    EXPECT_FALSE(noSemenAvailable(ctx(), kRam, kAgent));   // "001", available
    // A purchase sets the supplier's availability to "001", so "000" has to be written by SQL. The
    // column holds the code's number, not its text.
    ASSERT_EQ(db().exec(test::onStore(ctx(), "UPDATE ADCSS02A SET SEMAVAIL = " + std::to_string(codeNumber("SEMC", "000")))), 0);
    EXPECT_TRUE(noSemenAvailable(ctx(), kRam, kAgent));
}

TEST_F(SemenPurchasesTest, ANewPurchaseBooksTheDeliveredStrawsAndTheWholeOrder)
{
    // Ordered 10, delivered 4, for a sire without any stock yet.
    ASSERT_EQ(purchase(10, 4, 1250, "F1"), 0);
    const auto [row, p] = stored();
    // Stock follows the straws delivered, while the supplier's purchases and cost follow the whole
    // order: 4 go into stock, 6 stay outstanding, and the cost is 10 x 12.50 = 125.00.
    EXPECT_EQ(p.QNTOUTSTANDING, 6);
    EXPECT_EQ(p.DELIVDATE, p.PURCDATE);
    const ADSSH::Record h = header();
    EXPECT_EQ(h.SEMSTOCK, money(400));
    EXPECT_EQ(clip(h.STRAWIDEN), "STR10");
    EXPECT_EQ(clip(h.STRAWCOLOUR), "RED");
    // Details are numbered as they are created, so F1 takes 1 and F2 below takes 2.
    EXPECT_EQ(detail("F1").STKNUMB, 1u);
    EXPECT_EQ(detail("F1").SEMSTOCK, money(400));
    ADSSA::Record s = supplier();
    EXPECT_EQ(s.TOTSEMPURCH, Decimal::fromInt(10));
    EXPECT_EQ(s.TOTSEMOUTSTD, Decimal::fromInt(6));
    EXPECT_EQ(s.TOTSEMCOST, money(12500));
    EXPECT_EQ(s.AVGSEMPRICE, money(1250));
    EXPECT_EQ(s.SEMAVAIL, codeNumber("SEMC", "001"));

    // Into the same flask and canister, then into a new one: the header is the sum.
    ASSERT_EQ(purchase(5, 5, 1000, "F1"), 0);
    ASSERT_EQ(purchase(2, 2, 1000, "F2"), 0);
    // F1 holds 4 + 5 = 9 straws, and with the 2 in F2 the header comes to 11.
    EXPECT_EQ(detail("F1").SEMSTOCK, money(900));
    EXPECT_EQ(detail("F2").STKNUMB, 2u);
    EXPECT_EQ(header().SEMSTOCK, money(1100));
    EXPECT_EQ(clip(header().STRAWIDEN), "STR10");
    s = supplier();
    // 10 + 5 + 2 straws were ordered. The two later orders came complete, so the 6 outstanding are
    // still those of the first.
    EXPECT_EQ(s.TOTSEMPURCH, Decimal::fromInt(17));
    EXPECT_EQ(s.TOTSEMOUTSTD, Decimal::fromInt(6));
    // 125.00 + 50.00 + 20.00. The average is this total over all straws, while the current price
    // is that of the latest purchase.
    EXPECT_EQ(s.TOTSEMCOST, money(19500));
    EXPECT_EQ(s.AVGSEMPRICE, money(1147));  // 195 / 17 = 11.47
    EXPECT_EQ(s.CURSEMPRICE, money(1000));
    EXPECT_EQ(count(ADCSS03A_decl), 3);
}

TEST_F(SemenPurchasesTest, WhatTheFormWouldRefuseIsRefusedAndNothingIsBooked)
{
    EXPECT_NE(purchase(10, 12, 1000, "F1"), 0);
    EXPECT_EQ(port_.lastMessage().text, OverOrderedText);
    EXPECT_NE(purchase(10, 4, 1000, "F1", "C1", Date::today().addDays(1)), 0);
    EXPECT_EQ(port_.lastMessage().text, FuturePurchaseText);
    // Delivered straws need a flask to go into.
    EXPECT_NE(purchase(10, 4, 1000, "", "C1"), 0);
    // Today is the last date accepted; the refusal above begins with tomorrow.
    EXPECT_EQ(purchase(10, 4, 1000, "F1", "C1", Date::today()), 0);
    EXPECT_EQ(count(ADCSS03A_decl), 1);
    EXPECT_EQ(count(ADCSS01B_decl), 1);
    // Delivering exactly what was ordered is within the limit.
    EXPECT_EQ(deliveredRefusal(10, 10), std::nullopt);
}

TEST_F(SemenPurchasesTest, AnInactiveSireIsAskedAboutBeforeTheBookingOpensItsScope)
{
    // The sire is made inactive again on each pass, and the port is cleared so that the first
    // message is the one from this pass.
    for (const bool yes : {false, true}) {
        setActive(kRam, 0);
        port_.clear();
        port_.answer(yes ? Button::Yes : Button::No);
        const std::uint64_t inside = shownInsideTransaction();
        ASSERT_EQ(purchase(3, 3, 1000, "F1"), 0);
        // The counter rises for a message shown while a transaction is open. Were the question
        // asked inside the scope, the transaction would stay open until the user answered.
        EXPECT_EQ(shownInsideTransaction(), inside);
        EXPECT_EQ(port_.messages().front().text, MakeActiveQuestion);
        // The answer decides only the sire's status; the purchase is booked after No as well.
        EXPECT_EQ(reproduction::readAnimal(ctx(), kRam)->ACTSTATUS, yes ? 1 : 0);
    }
    // Both answers booked their straws.
    EXPECT_EQ(header().SEMSTOCK, money(600));
}

TEST_F(SemenPurchasesTest, AFailureInTheBookingLeavesNoStockSupplierOrPurchase)
{
    // The header, detail, supplier and purchase tables all start empty here, so a single row left
    // in one of them means that part of the booking survived.
    const auto nothingWritten = [&] {
        EXPECT_EQ(count(ADCSS01A_decl), 0);
        EXPECT_EQ(count(ADCSS01B_decl), 0);
        EXPECT_EQ(count(ADCSS02A_decl), 0);
        EXPECT_EQ(count(ADCSS03A_decl), 0);
    };
    // The purchase record refused after the stock and the supplier were booked.
    test::RefusedWrite refused(db(), "INSERT", "ADCSS03A");
    // Without the refusal in place the purchase would go through, and the test would say nothing
    // about undoing it.
    ASSERT_TRUE(refused.made());
    EXPECT_NE(purchase(10, 4, 1000, "F1"), 0);
    nothingWritten();
    // Lifted first, so that the next failure can come only from the missing code.
    refused.lift();
    // The availability a new supplier record takes is gone: the booking halts.
    ASSERT_EQ(db().exec(test::onStore(ctx(), "DELETE FROM GDATA02A WHERE CATEGORY = 'SEMC' AND SYSCODE = '001'")), 0);
    // This failure leaves as an exception and not as an error code, and the scope has to undo its
    // writes on that way out too.
    EXPECT_THROW(purchase(10, 4, 1000, "F1"), ProcedureHalted);
    nothingWritten();
}

TEST_F(SemenPurchasesTest, StrawsTheStockOrSupplierCannotHoldAreRefusedWithNothingBooked)
{
    // 65,535 is the most a 16-bit quantity holds. One such lot fits the stock column, but two make
    // 131,070.
    ASSERT_EQ(purchase(65535, 65535, 1000, "F1"), 0);
    const auto unchanged = [&](const char* what) {
        EXPECT_EQ(header().SEMSTOCK, money(6553500)) << what;
        EXPECT_EQ(detail("F1").SEMSTOCK, money(6553500)) << what;
        EXPECT_EQ(supplier().TOTSEMPURCH, Decimal::fromInt(65535)) << what;
        EXPECT_EQ(count(ADCSS01B_decl), 1) << what;
        EXPECT_EQ(count(ADCSS03A_decl), 1) << what;
    };
    // A second lot would take the canister, then the header, past their 99,999.99 straws.
    EXPECT_NE(purchase(65535, 65535, 1000, "F1"), 0);
    EXPECT_EQ(port_.lastMessage().text, StockOverflowText);
    unchanged("same canister");
    // The new canister could hold this lot by itself; it is the header's sum that overflows. The
    // detail count staying at 1 shows that no F2 record is left behind.
    EXPECT_NE(purchase(65535, 65535, 1000, "F2"), 0);
    EXPECT_EQ(port_.lastMessage().text, StockOverflowText);
    unchanged("new canister");
    // The supplier's total cost is at its 9,999,999.99.
    ASSERT_EQ(db().exec(test::onStore(ctx(), "UPDATE ADCSS02A SET TOTSEMCOST = 999999999")), 0);
    // Nothing is delivered, so the stock limits are not touched and only the added cost of 10.00
    // can be refused.
    EXPECT_NE(purchase(1, 0, 1000, "F1"), 0);
    EXPECT_EQ(port_.lastMessage().text, SupplierOverflowText);
    unchanged("supplier");
    // A late delivery that the canister cannot hold books nothing either.
    ASSERT_EQ(db().exec(test::onStore(ctx(), "UPDATE ADCSS03A SET QNTDELIVERED = 0, QNTOUTSTANDING = 65535")), 0);
    // With 65,535 put back as outstanding, the quantity passes the check against the order, and
    // the canister's limit is what stops it.
    EXPECT_NE(deliver(late(65535, Date::fromYmd(2026, 12, 2))), 0);
    EXPECT_EQ(port_.lastMessage().text, StockOverflowText);
    unchanged("late delivery");
}

TEST_F(SemenPurchasesTest, AnOrderOfNoStrawsKeepsTheAveragePrice)
{
    ASSERT_EQ(purchase(0, 0, 1000, "F1"), 0);
    // With no straws there is nothing to divide the cost by, so the average stays at its starting
    // zero.
    EXPECT_EQ(supplier().AVGSEMPRICE, money(0));
    // A supplier corrected by hand to no purchases keeps the average it shows.
    ASSERT_EQ(db().exec(test::onStore(ctx(), "UPDATE ADCSS02A SET TOTSEMPURCH = 0, TOTSEMCOST = 0, AVGSEMPRICE = 700")), 0);
    // Read back before the purchase, so the comparison is with the value as the record gives it.
    const Decimal average = supplier().AVGSEMPRICE;
    ASSERT_EQ(purchase(0, 0, 1000, "F1"), 0);
    EXPECT_EQ(supplier().AVGSEMPRICE, average);
    EXPECT_EQ(supplier().CURSEMPRICE, money(1000));
}

TEST_F(SemenPurchasesTest, ALateDeliveryBooksWhatWasOutstanding)
{
    ASSERT_EQ(purchase(10, 4, 1000, "F1", "C1", Date::fromYmd(2026, 12, 1)), 0);
    // A stamp no booking would write, so that a later change of it would show.
    ASSERT_EQ(db().exec(test::onStore(ctx(), "UPDATE ADCSS01B SET USERNAME = 'EARLIER'")), 0);
    const struct {
        std::uint16_t straws;
        Date on;
        std::string_view refusal;
    } refused[] = {
        {7, Date::fromYmd(2026, 12, 5), OverOutstandingText},
        {4, Date::fromYmd(2026, 11, 30), EarlierDeliveryText},
        {4, Date(), EarlierDeliveryText},
        {4, Date::today().addDays(1), FutureDeliveryText},
    };
    // The purchase has 6 outstanding and is dated 1 December. The cases are one straw too many,
    // the day before the purchase, an empty date, which counts as earlier, and tomorrow.
    for (const auto& r : refused) {
        port_.clear();
        EXPECT_NE(deliver(late(r.straws, r.on)), 0);
        EXPECT_EQ(port_.lastMessage().text, r.refusal);
    }
    EXPECT_EQ(header().SEMSTOCK, money(400));

    ASSERT_EQ(deliver(late(4, Date::fromYmd(2026, 12, 5))), 0);
    const ADSPU::Record p = stored().second;
    // 4 + 4 delivered, and 6 - 4 still to come.
    EXPECT_EQ(p.QNTDELIVERED, 8);
    EXPECT_EQ(p.QNTOUTSTANDING, 2);
    EXPECT_EQ(p.DELIVDATE, Date::fromYmd(2026, 12, 5));
    EXPECT_EQ(p.Remarks, "late");
    EXPECT_EQ(header().SEMSTOCK, money(800));
    EXPECT_EQ(detail("F1").SEMSTOCK, money(800));
    EXPECT_EQ(clip(detail("F1").USERNAME), "EARLIER");  // an existing detail keeps its stamp
    EXPECT_EQ(supplier().TOTSEMOUTSTD, Decimal::fromInt(2));
    // The whole order was counted when it was placed, so a late delivery lowers only the
    // outstanding figure.
    EXPECT_EQ(supplier().TOTSEMPURCH, Decimal::fromInt(10));
    // The rest into a new flask: a new detail.
    ASSERT_EQ(deliver(late(2, Date::fromYmd(2026, 12, 6), "F9")), 0);
    EXPECT_EQ(detail("F9").SEMSTOCK, money(200));
    EXPECT_EQ(header().SEMSTOCK, money(1000));
    EXPECT_EQ(stored().second.QNTOUTSTANDING, 0);
    // Nothing outstanding: a delivery of none changes the date and remarks alone.
    LateDelivery none = late(0, Date::fromYmd(2026, 12, 7), "F8");
    none.remarks = "none came";
    ASSERT_EQ(deliver(none), 0);
    EXPECT_EQ(stored().second.DELIVDATE, Date::fromYmd(2026, 12, 7));
    EXPECT_EQ(stored().second.Remarks, "none came");
    // Flask F8 was named but received no straws, so the details are still those of F1 and F9.
    EXPECT_EQ(count(ADCSS01B_decl), 2);
    EXPECT_EQ(header().SEMSTOCK, money(1000));
}

TEST_F(SemenPurchasesTest, ALateDeliveryWhoseSupplierOrHeaderIsGoneIsRefusedWithAWarning)
{
    ASSERT_EQ(purchase(10, 4, 1000, "F1"), 0);
    // Read while all the records are there, so the same delivery can be tried after each deletion.
    const LateDelivery d = late(2, Date::fromYmd(2026, 12, 5));
    // Tries both ways in: the check made beforehand and the booking itself, which must refuse with
    // the same warning and leave purchase and canister as they were. It reads the detail rather
    // than the header, since the header is gone in the second case.
    const auto refusedWith = [&](std::string_view warning) {
        EXPECT_EQ(lateDeliveryRefusal(ctx(), d.asRead), std::string(warning));
        port_.clear();
        EXPECT_NE(deliver(d), 0);
        EXPECT_EQ(port_.lastMessage().text, warning);
        EXPECT_EQ(stored().second.QNTDELIVERED, 4);
        EXPECT_EQ(detail("F1").SEMSTOCK, money(400));
    };
    // Kept so that the supplier can be put back; the second half then has only the header missing.
    const ADSSA::Record kept = supplier();
    ASSERT_EQ(db().exec(test::onStore(ctx(), "DELETE FROM ADCSS02A")), 0);
    refusedWith(SupplierGoneText);
    auto s = ctx().access<ADCSS02A>();
    s.rec() = kept;
    ASSERT_EQ(s->insert(), 0);
    EXPECT_EQ(lateDeliveryRefusal(ctx(), d.asRead), std::nullopt);
    ASSERT_EQ(db().exec(test::onStore(ctx(), "DELETE FROM ADCSS01A")), 0);
    refusedWith(HeaderGoneText);
}

TEST_F(SemenPurchasesTest, ALateDeliveryOnAPurchaseChangedMeanwhileBooksNothing)
{
    ASSERT_EQ(purchase(10, 4, 1000, "F1"), 0);
    LateDelivery d = late(2, Date::fromYmd(2026, 12, 5));
    // Another user took a delivery of 3 meanwhile.
    ASSERT_EQ(db().exec(test::onStore(ctx(), "UPDATE ADCSS03A SET QNTDELIVERED = 7, QNTOUTSTANDING = 3")), 0);
    // Stands for what a form has in its buffer. The booking uses the same table and must leave
    // this text alone even when it stops.
    auto buffer = ctx().access<ADCSS03A>();
    buffer.rec().Remarks = "as typed";
    // Called directly, because deliver() works on a copy and the refreshed reading would be lost.
    EXPECT_EQ(bookLateDelivery(ctx(), users(), d), ErrorCode::ChangedByOther);
    EXPECT_EQ(buffer.rec().Remarks, "as typed");
    EXPECT_EQ(header().SEMSTOCK, money(400));
    EXPECT_EQ(supplier().TOTSEMOUTSTD, Decimal::fromInt(6));
    EXPECT_EQ(stored().second.QNTDELIVERED, 7);
    // Tried again, it starts from what the other user stored.
    EXPECT_EQ(d.asRead.QNTOUTSTANDING, 3);
    EXPECT_EQ(bookLateDelivery(ctx(), users(), d), 0);
    EXPECT_EQ(stored().second.QNTDELIVERED, 9);
    EXPECT_EQ(stored().second.QNTOUTSTANDING, 1);
    // 4 + 2 straws. The other user's delivery was written to the purchase alone, so the stock
    // never took in those 3.
    EXPECT_EQ(header().SEMSTOCK, money(600));
}

TEST_F(SemenPurchasesTest, TheRightsAreCheckedByTheWritesThemselves)
{
    // Booked before anyone is logged in, so that there is a purchase for the clerk to deliver on.
    ASSERT_EQ(purchase(10, 4, 1000, "F1"), 0);
    const LateDelivery d = late(2, Date::fromYmd(2026, 12, 5));
    const RightsList rights = semenPurchaseRights();
    ASSERT_EQ(users().setRights(rights.window, "CLERK", "0000"), AccessResult::Ok);
    ASSERT_EQ(users().logIn("CLERK", ClerkPassword), AccessResult::Ok);
    // From here on, both helpers pass the clerk's access on to the writes.
    access_ = &users();
    EXPECT_NE(purchase(1, 1, 1000, "F1"), 0);
    EXPECT_NE(deliver(d), 0);
    // The count and the stock are still those of the first purchase, so neither attempt got as far
    // as booking.
    EXPECT_EQ(count(ADCSS03A_decl), 1);
    EXPECT_EQ(header().SEMSTOCK, money(400));
}

}  // namespace
}  // namespace vlk::test
