/*
 * Books a semen purchase and its later deliveries, with the checks that go before them. For a new
 * purchase the member's ask and recordCheck both run purchaseRefusal, sharing one PurchaseBooking,
 * and its insert goes through bookPurchase to bookStraws and addToSupplier. bookLateDelivery uses
 * the same stockRefusal and bookStraws, but opens and commits its own scope. On both paths the
 * refusals come before any stock is written, and a sire's detail is written before his header,
 * because the header's stock is summed from the details.
 */
#include "batch/groups/semenpurchases.h"

#include "batch/groups/semenstock.h"
#include "batch/groups/semensuppliers.h"
#include "common/animalparent.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADCSS01A.h"
#include "dictionary/generated/ADCSS01B.h"
#include "dictionary/generated/ADCSS02A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/globals.h"
#include "reproduction/reproductioncycle.h"
#include "reproduction/semenstock.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/recordio.h"
#include "runtime/relationmanager.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

namespace vlk::batch {

using namespace vlk::dict;

namespace {

// The failure steps of a booking, which the two forms number apart.
struct BookingSteps {
    std::string_view procedure;
    // Both callers fill these by position: {procedure, 10, 14, 13, 15, 18} makes headerAdd 10,
    // headerRead 14, headerWrite 13, detailWrite 15 and detailAdd 18. Reordering the fields would
    // renumber the reported steps without a compile error.
    std::uint16_t headerAdd, headerRead, headerWrite, detailWrite, detailAdd;
};

// Told before a booking writes: straws that the sire's canister or header
// could not hold would otherwise fail its write, losing all that was typed.
std::optional<std::string> stockRefusal(DataContext& ctx, std::uint32_t sire, const std::string& flask,
                                        const std::string& canister, const Decimal& straws)
{
    auto detail = ctx.access<ADCSS01B>();
    detail->clear();
    detail.rec().ANIMNUMB = sire;
    detail.rec().FLASK = flask;
    detail.rec().CANISTER = canister;
    // A canister he does not have yet starts from the straws alone; one holding 40.00 that gets 25
    // is tested at 65.00. The header is tested apart, since each canister may fit while their sum
    // does not.
    const Decimal inCanister = detail->fetch(ADSSD::ANIMNUMBFLASKCANISTERK) == 0 ? detail.rec().SEMSTOCK + straws : straws;
    if (!fieldHolds(ADCSS01B_decl, ADSSD::SEMSTOCK, inCanister) ||
        !fieldHolds(ADCSS01A_decl, ADSSH::SEMSTOCK, semenDetailStock(ctx, sire) + straws))
        return std::string(StockOverflowText);
    return std::nullopt;
}

// The same for the order added to the supplier figures of the sire and agent.
std::optional<std::string> supplierRefusal(DataContext& ctx, const ADSPU::Record& p)
{
    auto s = ctx.access<ADCSS02A>();
    s->clear();
    s.rec().AGTNUMB = p.AGTNUMB;
    s.rec().ANIMNUMB = p.ANIMNUMB;
    // A pair without a record is tested as if its totals were zero, which is how addToSupplier
    // will start it.
    if (s->fetch(ADSSA::AGTANIMNUMBK) != 0) s->clear();
    const Decimal ordered = Decimal::fromInt(p.QNTORDERED);
    const ADSSA::Record& r = s.rec();
    // The outstanding figure is worked out from the two quantities because recordCheck sets
    // QNTOUTSTANDING only after this check has passed. The caller has already refused more
    // delivered than ordered, so the difference is not negative.
    if (!fieldHolds(ADCSS02A_decl, ADSSA::TOTSEMPURCH, r.TOTSEMPURCH + ordered) ||
        !fieldHolds(ADCSS02A_decl, ADSSA::TOTSEMOUTSTD,
               r.TOTSEMOUTSTD + Decimal::fromInt(p.QNTORDERED - p.QNTDELIVERED)) ||
        !fieldHolds(ADCSS02A_decl, ADSSA::TOTSEMCOST, r.TOTSEMCOST + p.SEMPRICE * ordered))
        return std::string(SupplierOverflowText);
    return std::nullopt;
}

// Inside the caller's scope: `straws` go into the sire's detail of that
// flask and canister (a new one when he has none there), and his header,
// added first when he has none, takes the sum of his details as stored.
// `stampDetail`: an existing detail is restamped too.
void bookStraws(DataContext& ctx, std::uint32_t sire, const std::string& flask, const std::string& canister,
                const Decimal& straws, const PurchaseBooking* newHeader, bool stampDetail, const BookingSteps& steps)
{
    auto header = ctx.access<ADCSS01A>();
    header->clear();
    header.rec().ANIMNUMB = sire;
    if (header->fetch(ADSSH::ANIMNUMBK) != 0) {
        // The key is set again because clear() empties the whole buffer, the sire's number
        // included.
        header->clear();
        header.rec().ANIMNUMB = sire;
        // Only a new purchase brings a straw identity and colour; a late delivery passes null
        // here.
        if (newHeader) {
            header.rec().STRAWIDEN = newHeader->strawIdentity;
            header.rec().STRAWCOLOUR = newHeader->strawColour;
        }
        stampSemenRecord(header.rec());
        common::haltOnFailure(ctx, header->insert(), steps.procedure, steps.headerAdd, ADCSS01A_decl.label,
                              "Unable to Add Semen Stock Header record");
    }
    auto detail = ctx.access<ADCSS01B>();
    detail->clear();
    detail.rec().ANIMNUMB = sire;
    detail.rec().FLASK = flask;
    detail.rec().CANISTER = canister;
    // The three key parts together pick the canister, so the same canister name in another flask
    // is another detail.
    if (detail->fetch(ADSSD::ANIMNUMBFLASKCANISTERK) == 0) {
        detail.rec().SEMSTOCK = detail.rec().SEMSTOCK + straws;
        if (stampDetail) stampSemenRecord(detail.rec());
        common::haltOnFailure(ctx, detail->tryUpdate(), steps.procedure, steps.detailWrite, ADCSS01B_decl.label,
                              "Unable to Update Semen Stock Detail record");
    } else {
        // The number comes from the same member the detail form uses, so both draw on one
        // numbering.
        const auto number = nextNumber(ctx, semenStockDetailMember());
        if (!number)
            common::haltOnFailure(ctx, ErrorCode::DataError, steps.procedure, steps.detailAdd, ADSDTL99_decl.label,
                                  "Unable to read ADSDTL99 Table");
        // The buffer still holds the key of the failed fetch, so the new detail is built up from
        // empty.
        detail->clear();
        detail.rec().STKNUMB = static_cast<std::uint32_t>(number.value_or(0));
        detail.rec().ANIMNUMB = sire;
        detail.rec().FLASK = flask;
        detail.rec().CANISTER = canister;
        detail.rec().SEMSTOCK = straws;
        stampSemenRecord(detail.rec());
        common::haltOnFailure(ctx, detail->insert(), steps.procedure, steps.detailAdd, ADCSS01B_decl.label,
                              "Unable to Add Semen Stock Detail record");
    }
    // Read again by its key, so that the update starts from the stored header, whether it was
    // added above or was there before.
    header->clear();
    header.rec().ANIMNUMB = sire;
    common::haltOnFailure(ctx, header->fetch(ADSSH::ANIMNUMBK), steps.procedure, steps.headerRead, ADCSS01A_decl.label,
                          "Unable to Read Semen Stock Header record");
    // Summed, not increased by `straws`, so a header that had drifted is put right as well. With
    // details of 4.00 and 5.00 and a header saying 10.00, three straws into the second give 12.00,
    // not 13.00. The detail has to be written by now, or its straws would be missing from the sum.
    header.rec().SEMSTOCK = semenDetailStock(ctx, sire);
    stampSemenRecord(header.rec());
    common::haltOnFailure(ctx, header->tryUpdate(), steps.procedure, steps.headerWrite, ADCSS01A_decl.label,
                          "Unable to Update Semen Stock Header record");
}

// Inside the caller's scope: the order added to the supplier figures of the
// sire and agent, a new record where there is none.
void addToSupplier(DataContext& ctx, const ADSPU::Record& p)
{
    const std::string_view procedure = SemenPurchaseFormProcedure;
    const Decimal ordered = Decimal::fromInt(p.QNTORDERED);
    const Decimal outstanding = Decimal::fromInt(p.QNTOUTSTANDING);
    auto s = ctx.access<ADCSS02A>();
    s->clear();
    s.rec().AGTNUMB = p.AGTNUMB;
    s.rec().ANIMNUMB = p.ANIMNUMB;
    // Kept in a flag because the buffer is cleared and refilled for a new record; at the end it
    // decides between update and insert.
    const bool found = s->fetch(ADSSA::AGTANIMNUMBK) == 0;
    if (!found) {
        // A new supplier record starts with the number of code "000", the code that
        // noSemenAvailable reports on.
        const common::SystemCodeRead available =
            common::FindSystemCode(ctx, SemenAvailabilityCategory, "000", DefaultSemenAvailability);
        common::haltOnFailedRead(ctx, available, procedure, 19, "Unable to read Semen Available System Code record");
        s->clear();
        s.rec().AGTNUMB = p.AGTNUMB;
        s.rec().ANIMNUMB = p.ANIMNUMB;
        s.rec().SEMAVAIL = available.number;
    }
    // Purchases and cost count the straws ordered, delivered or not, and both must be raised
    // before the average is taken. A record of 10 straws costing 50.00, with 30 more ordered at
    // 7.00, becomes 40 straws costing 260.00, an average of 6.50, while the current price becomes
    // 7.00.
    ADSSA::Record& r = s.rec();
    r.TOTSEMPURCH = r.TOTSEMPURCH + ordered;
    r.TOTSEMOUTSTD = r.TOTSEMOUTSTD + outstanding;
    r.TOTSEMCOST = r.TOTSEMCOST + p.SEMPRICE * ordered;
    // No straws purchased (an order of none): the average stands.
    if (r.TOTSEMPURCH != Decimal::fromInt(0)) r.AVGSEMPRICE = Decimal::divide(r.TOTSEMCOST, r.TOTSEMPURCH, 2);
    r.CURSEMPRICE = p.SEMPRICE;
    stampSemenRecord(r);
    if (found)
        common::haltOnFailure(ctx, s->tryUpdate(), procedure, 21, ADCSS02A_decl.label,
                              "Unable to Update Semen Statistics record");
    else
        common::haltOnFailure(ctx, s->insert(), procedure, 20, ADCSS02A_decl.label,
                              "Unable to Add Semen Statistics record");
}

// Inside the insert's scope: the sire made active where the user agreed, the
// delivered straws into his stock, the order into the supplier figures, and
// the purchase itself.
int bookPurchase(DataContext& ctx, ADSPU::Record& p, const PurchaseBooking& booking)
{
    const std::string_view procedure = SemenPurchaseFormProcedure;
    auto sire = ctx.access<ADATA01A>();
    sire->clear();
    sire.rec().ANIMNUMB = p.ANIMNUMB;
    common::haltOnFailure(ctx, sire->fetch(ADAMD::ANIMNUMBK), procedure, 8, ADATA01A_decl.label,
                          "Unable to Read Master Animal record");
    // The status is tested again on the record just read, as it may have changed since the user
    // was asked; a sire made active meanwhile is not written.
    if (booking.makeActive && sire.rec().ACTSTATUS == 0) {
        sire.rec().ACTSTATUS = 1;
        common::haltOnFailure(ctx, sire->tryUpdate(), procedure, 9, ADATA01A_decl.label,
                              "Unable to Update Animal record");
    }
    // Stock is kept to two decimals, so 25 straws become 2500 units, which is 25.00. The booking
    // supplies the straw identity and colour should a header have to be added.
    bookStraws(ctx, p.ANIMNUMB, booking.flask, booking.canister, Decimal::fromUnits(p.QNTDELIVERED * 100, 2),
               &booking, true, BookingSteps{procedure, 10, 14, 13, 15, 18});
    addToSupplier(ctx, p);
    // The purchase goes in last, from the table's own buffer, and its code is the result of the
    // whole booking.
    return ctx.manager(ADCSS03A_decl).insert();
}

std::optional<RecordRefusal> purchaseRefusal(DataContext& ctx, ADSPU::Record& p, const PurchaseBooking* booking)
{
    // Runs twice for a new purchase, from the member's ask and from its recordCheck, so it must
    // neither write nor put a question. The first failing rule wins, and the later ones rely on
    // the earlier ones. A refusal without text names the field alone.
    if (p.ANIMNUMB == 0) return RecordRefusal{ADSPU::ANIMNUMB};
    if (auto refusal = semenSireRefusal(ctx, p.ANIMNUMB)) return RecordRefusal{ADSPU::ANIMNUMB, *refusal};
    if (p.AGTNUMB == 0) return RecordRefusal{ADSPU::AGTNUMB};
    if (auto refusal = deliveredRefusal(p.QNTORDERED, p.QNTDELIVERED))
        return RecordRefusal{ADSPU::QNTDELIVERED, *refusal};
    // A missing date has to be caught here, because purchaseDateRefusal lets a null date pass.
    if (p.PURCDATE.isNull()) return RecordRefusal{ADSPU::PURCDATE};
    if (auto refusal = purchaseDateRefusal(p.PURCDATE, Date::today())) return RecordRefusal{ADSPU::PURCDATE, *refusal};
    // Flask and canister belong to the booking and not to the purchase record, so there is no
    // field of the record to name and the id is -1.
    if (booking && (clip(booking->flask).empty() || clip(booking->canister).empty()))
        return RecordRefusal{FieldId{-1}, "A Flask and a Canister Identity are required for a new Purchase"};
    // Only a new purchase touches stock and supplier figures, so an edit is not held up by totals
    // it will not change.
    if (booking) {
        if (auto refusal = stockRefusal(ctx, p.ANIMNUMB, booking->flask, booking->canister,
                                        Decimal::fromUnits(p.QNTDELIVERED * 100, 2)))
            return RecordRefusal{ADSPU::QNTDELIVERED, *refusal};
        if (auto refusal = supplierRefusal(ctx, p)) return RecordRefusal{ADSPU::QNTORDERED, *refusal};
    }
    return std::nullopt;
}

}  // namespace

RightsList semenPurchaseRights()
{
    return standardRights(std::string(SemenPurchasesBrowseProcedure));
}

std::optional<std::string> purchaseSireRefusal(DataContext& ctx, std::uint32_t sire, Date today)
{
    // This refuses a sire that cannot be read, which is why the animal read below is used without
    // a test.
    if (auto refusal = semenSireRefusal(ctx, sire)) return refusal;
    if (sire == 0) return std::nullopt;
    const auto animal = reproduction::readAnimal(ctx, sire);
    auto params = ctx.access<HDATA01B>();
    params->clear();
    params.rec().HRDNUMB = animal->HRDNUMB;
    params.rec().BRDCODE = animal->BRDCODE;
    // Without his flock and breed's parameters no age is asked.
    if (params->fetch(HDHBT::FLKNUMBBRDCODEK) != 0) return std::nullopt;
    // With PUBERTYMALE at 7, a male of four months on `today` is refused.
    if (reproduction::youngerThanMonths(animal->BRTDATE, today, params.rec().PUBERTYMALE))
        return std::string(NotAtPubertyText);
    return std::nullopt;
}

PurchaseSireStock purchaseSireStock(DataContext& ctx, std::uint32_t sire)
{
    PurchaseSireStock s;
    auto header = ctx.access<ADSHDR99>();
    header->clear();
    header.rec().ANIMNUMB = sire;
    // Without a header everything stays empty and the count 0, even if details of this sire exist.
    if (sire == 0 || header->fetch(ADSSHZ::ANIMNUMBK) != 0) return s;
    s.header = true;
    s.strawIdentity = clip(header.rec().STRAWIDEN);
    s.strawColour = clip(header.rec().STRAWCOLOUR);
    // A sire with two or more details has no single flask and canister to offer, so callers should
    // look at `details` before using them.
    const reproduction::SireStock stock = reproduction::loadSireStock(ctx, sire);
    s.details = stock.rows;
    s.flask = clip(stock.flask);
    s.canister = clip(stock.canister);
    return s;
}

bool flaskCanisterOnFile(DataContext& ctx, std::uint32_t sire, std::string_view flask, std::string_view canister)
{
    return reproduction::stockRowAt(ctx, sire, flask, canister).has_value();
}

bool noSemenAvailable(DataContext& ctx, std::uint32_t sire, std::uint32_t agent)
{
    auto s = ctx.access<ADCSS02AZ>();
    s->clear();
    s.rec().AGTNUMB = agent;
    s.rec().ANIMNUMB = sire;
    // A sire and agent without a supplier record raise no doubt: nothing has been said about
    // availability yet.
    if (s->fetch(ADSSAZ::AGTANIMNUMBK) != 0) return false;
    // SEMAVAIL holds the number of a system code, not its text, so the code has to be looked up
    // before it can be compared.
    const common::SystemCodeRead code = common::FindSystemCodeNumber(ctx, s.rec().SEMAVAIL);
    common::haltOnFailedRead(ctx, code, SemenPurchaseFormProcedure, 5,
                             "Unable to read Semen Availability System Code record");
    return clip(code.code) == "000";
}

std::optional<std::string> deliveredRefusal(std::uint16_t ordered, std::uint16_t delivered)
{
    // Delivering all that was ordered is allowed: 10 of 10 passes, 11 of 10 does not.
    if (ordered < delivered) return std::string(OverOrderedText);
    return std::nullopt;
}

std::optional<std::string> purchaseDateRefusal(Date purchase, Date today)
{
    // A purchase dated today passes. A null date passes too and is left to the caller.
    if (!purchase.isNull() && purchase > today) return std::string(FuturePurchaseText);
    return std::nullopt;
}

std::optional<std::string> lateDeliveryDateRefusal(Date delivery, Date previous, Date today)
{
    if (!delivery.isNull() && delivery > today) return std::string(FutureDeliveryText);
    // A delivery on the same day as the previous one is allowed. A null date skips only the test
    // against today and is still compared here.
    if (delivery < previous) return std::string(EarlierDeliveryText);
    return std::nullopt;
}

FormMember semenPurchaseMember(std::shared_ptr<PurchaseBooking> booking)
{
    FormMember m;
    m.table = &ADCSS03A_decl;
    m.parent = common::animalParent(*m.table);
    m.procedure = std::string(SemenPurchaseFormProcedure);
    m.rights = semenPurchaseRights();
    m.deleteCaption = ErrorManager::title(Msg::ConfirmDelete);
    if (booking)
        // Asked before the booking's scope opens; a purchase its check will
        // refuse asks nothing.
        m.ask = [booking](DataContext& ctx, void* record, const void*) {
            auto& p = *static_cast<ADSPU::Record*>(record);
            // Reset on each save, so that a Yes given in an earlier attempt is not carried over to
            // another sire.
            booking->makeActive = false;
            // A purchase that will be refused still returns true; recordCheck then meets the same
            // refusal and reports it.
            if (purchaseRefusal(ctx, p, booking.get())) return true;
            const auto sire = reproduction::readAnimal(ctx, p.ANIMNUMB);
            // The order of the tests matters: the question is put only once the sire is read and
            // found inactive.
            booking->makeActive = sire && sire->ACTSTATUS == 0 &&
                                  ctx.errors().port().message(MakeActiveQuestion, "Warning", Icon::Exclamation,
                                                              Button::Yes | Button::No, Button::Yes) == Button::Yes;
            // Answering No does not stop the save; it only leaves the sire inactive.
            return true;
        };
    m.recordCheck = [booking](DataContext& ctx, void* record) -> std::optional<RecordRefusal> {
        auto& p = *static_cast<ADSPU::Record*>(record);
        if (auto refusal = purchaseRefusal(ctx, p, booking.get())) return refusal;
        // Set only after the refusals, which rule out more delivered than ordered. Otherwise 5
        // ordered and 8 delivered would wrap to 65533 in the unsigned field; 10 and 4 give 6.
        p.QNTOUTSTANDING = static_cast<std::uint16_t>(p.QNTORDERED - p.QNTDELIVERED);
        if (booking) {
            // A new purchase's straws arrive on the day it is made.
            p.DELIVDATE = p.PURCDATE;
        } else if (p.DELIVDATE.isNull()) {
            p.DELIVDATE = p.PURCDATE;
        }
        stampSemenRecord(p);
        return std::nullopt;
    };
    if (booking)
        m.insert = [booking](DataContext& ctx, void* record) {
            return bookPurchase(ctx, *static_cast<ADSPU::Record*>(record), *booking);
        };
    return m;
}

std::optional<std::string> lateDeliveryRefusal(DataContext& ctx, const ADSPU::Record& purchase)
{
    auto s = ctx.access<ADCSS02AZ>();
    s->clear();
    s.rec().AGTNUMB = purchase.AGTNUMB;
    s.rec().ANIMNUMB = purchase.ANIMNUMB;
    // Both records must exist before anything is booked: the supplier's outstanding figure is read
    // and lowered later, and bookStraws would quietly add a missing header without a straw
    // identity or colour.
    if (s->fetch(ADSSAZ::AGTANIMNUMBK) != 0) return std::string(SupplierGoneText);
    auto h = ctx.access<ADSHDR99>();
    h->clear();
    h.rec().ANIMNUMB = purchase.ANIMNUMB;
    if (h->fetch(ADSSHZ::ANIMNUMBK) != 0) return std::string(HeaderGoneText);
    return std::nullopt;
}

int bookLateDelivery(DataContext& ctx, AccessControl& access, LateDelivery& d)
{
    UserPort& port = ctx.errors().port();
    if (!requireEntry(access, port, semenPurchaseRights(), AccessEntry)) return ErrorCode::Cancelled;
    // Each refusal is shown and then returned as Cancelled, so `return warn(...)` both tells the
    // user and leaves.
    const auto warn = [&port](std::string_view text) {
        port.message(text, "Warning", Icon::Exclamation, Button::Ok);
        return ErrorCode::Cancelled;
    };
    // Tested against the quantity the form read; updateIfUnchanged later makes sure that this is
    // still what is stored. It also keeps the subtraction of the outstanding quantity from
    // wrapping.
    if (d.straws > d.asRead.QNTOUTSTANDING) return warn(OverOutstandingText);
    if (auto refusal = lateDeliveryDateRefusal(d.date, d.asRead.DELIVDATE, Date::today())) return warn(*refusal);
    if (clip(d.flask).empty() || clip(d.canister).empty())
        return warn("A Flask and a Canister Identity are required for a delivery");

    const std::string_view procedure = LateDeliveryProcedure;
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, procedure, 5, "ADCSS01A,ADCSS01B,ADCSS02A");
    // Deleted or changed since the form opened: nothing is booked.
    if (auto refusal = lateDeliveryRefusal(ctx, d.asRead)) return warn(*refusal);
    // Asked inside the scope, before the first write, so that a refusal leaves with nothing
    // booked.
    if (auto refusal = stockRefusal(ctx, d.asRead.ANIMNUMB, d.flask, d.canister, Decimal::fromUnits(d.straws * 100, 2)))
        return warn(*refusal);
    // The buffer is the form's: a refusal leaves it as the user typed it.
    auto purchase = ctx.access<ADCSS03A>();
    const ADSPU::Record typed = purchase.rec();
    // The fetch overwrites the shared buffer, so both early exits from here on put `typed` back.
    if (purchase->fetchRowid(d.purchase) != 0) {
        purchase.rec() = typed;
        return warn("The Semen Purchase record no longer exists.");
    }
    // A working copy, because updateIfUnchanged may overwrite what it is given; d.asRead takes the
    // result only when another user's change was the cause.
    ADSPU::Record asRead = d.asRead;
    ADSPU::Record& p = purchase.rec();
    // Delivered and outstanding move by the same number, so their sum stays as it was: 12
    // delivered and 8 outstanding with 5 arriving become 17 and 3.
    p.QNTDELIVERED = static_cast<std::uint16_t>(d.asRead.QNTDELIVERED + d.straws);
    p.QNTOUTSTANDING = static_cast<std::uint16_t>(d.asRead.QNTOUTSTANDING - d.straws);
    p.DELIVDATE = d.date;
    p.Remarks = d.remarks;
    stampSemenRecord(p);
    // The purchase is written before the stock, so a change by another user is found while stock
    // and supplier figures are still untouched.
    if (const int rc = ctx.relation(ADCSS03A_decl).updateIfUnchanged(&asRead); rc != 0) {
        purchase.rec() = typed;
        // What the other user stored is what the next try starts from.
        if (rc == ErrorCode::ChangedByOther) d.asRead = asRead;
        return rc;
    }

    // A delivery of no straws changes the date and remarks alone.
    if (d.straws == 0) {
        common::commitOrHalt(scope, ctx, procedure, 5, "ADCSS01A,ADCSS01B,ADCSS02A");
        return 0;
    }
    // No booking is passed, as the header was found above, and an existing detail keeps its old
    // stamp; a new detail and the header are stamped all the same.
    bookStraws(ctx, d.asRead.ANIMNUMB, d.flask, d.canister, Decimal::fromUnits(d.straws * 100, 2), nullptr, false,
               BookingSteps{procedure, 11, 7, 6, 8, 11});
    auto s = ctx.access<ADCSS02A>();
    s->clear();
    s.rec().AGTNUMB = d.asRead.AGTNUMB;
    s.rec().ANIMNUMB = d.asRead.ANIMNUMB;
    common::haltOnFailure(ctx, s->fetch(ADSSA::AGTANIMNUMBK), procedure, 3, ADCSS02A_decl.label,
                          "Unable to read Animals Semen Supplier/Agent record");
    // Only the outstanding figure moves. Total purchased, cost and average counted these straws
    // when they were ordered.
    s.rec().TOTSEMOUTSTD = s.rec().TOTSEMOUTSTD - Decimal::fromInt(d.straws);
    common::haltOnFailure(ctx, s->tryUpdate(), procedure, 12, ADCSS02A_decl.label,
                          "Unable to Update Semen Statistics record");
    common::commitOrHalt(scope, ctx, procedure, 5, "ADCSS01A,ADCSS01B,ADCSS02A");
    return 0;
}

}  // namespace vlk::batch
