#include "settings/feedmaterialpurchases.h"

#include "dictionary/generated/GUSER16B.h"
#include "dictionary/generated/GUSER16C.h"
#include "runtime/errormanager.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "settings/feedingmaterial.h"
#include "settings/feedingstock.h"

namespace vlk::settings {

using namespace vlk::dict;

namespace {

constexpr std::string_view kProcedure = FeedMaterialPurchasesProcedure;

// The cost per ton the purchase gives the price entry of its date; nullopt
// when it gives none the price list can hold.
std::optional<Decimal> priceListCost(const GUFMP::Record& p)
{
    const auto cost = costPerTon(p.TOTPRICE, p.TONNAGE);
    const FieldDecl& field = GUSER16B_decl.fields[static_cast<std::size_t>(GUFMC::COSTTON.index)];
    if (!cost || !cost->fits({field.digits, field.places})) return std::nullopt;
    return cost;
}

std::optional<RecordRefusal> tonnageRefusal(const GUFMP::Record& p)
{
    if (priceListCost(p)) return std::nullopt;
    return RecordRefusal{GUFMP::TONNAGE, std::string(costPerTon(p.TOTPRICE, p.TONNAGE) ? PricePerTonTooLargeText
                                                                                         : NoTonnagePurchasedText)};
}

// Inside the caller's scope: the purchase, the stock and the price entry.
int insertPurchase(DataContext& ctx, GUFMP::Record& purchase)
{
    const auto cost = priceListCost(purchase);
    if (!cost) return ErrorCode::Cancelled;
    auto purchases = ctx.access<GUSER16C>();
    if (purchases.manager().record() != &purchase) purchases->copyRecordFrom(&purchase);
    if (const int rc = purchases->insert(); rc != 0) return rc;
    addToMaterialStock(ctx, kProcedure, purchase.MATNUMB, purchase.TONNAGE);
    setPriceEntry(ctx, kProcedure, purchase.MATNUMB, purchase.PURDATE, *cost);
    return 0;
}

}  // namespace

bool leavePurchaseDate(DataContext& ctx, PurchaseFormState& state, const GUFMP::Record& purchase, Date today)
{
    if (state.okPressed || purchase.PURDATE.isNull()) return true;
    UserPort& port = ctx.errors().port();
    if (purchase.PURDATE > today) {
        port.message(FutureDateText, "Warning", Icon::Exclamation, Button::Ok);
        return false;
    }
    if (const auto latest = latestPurchaseDate(ctx, purchase.MATNUMB); latest && *latest >= purchase.PURDATE) {
        if (port.message(OlderPurchaseQuestion, "Warning/Question", Icon::Question, Button::Yes | Button::No,
                         Button::No) != Button::Yes)
            return false;
        state.olderPurchase = true;
    }
    if (state.olderPurchase) return true;
    if (const auto price = latestPriceEntry(ctx, purchase.MATNUMB); price && price->COSTDATE > purchase.PURDATE) {
        port.message("There is Already a Price Record After the Purchase Date", "Warning", Icon::Exclamation,
                     Button::Ok);
        return false;
    }
    return true;
}

FormMember feedMaterialPurchaseMember(Request request)
{
    FormMember m;
    m.table = &GUSER16C::decl();
    m.procedure = std::string(kProcedure);
    if (request == Request::Insert)
        m.recordCheck = [](DataContext&, void* record) { return tonnageRefusal(*static_cast<GUFMP::Record*>(record)); };
    m.insert = [](DataContext& ctx, void* record) { return insertPurchase(ctx, *static_cast<GUFMP::Record*>(record)); };
    m.deleteCaption = ErrorManager::title(Msg::ConfirmDelete);
    m.rights = feedingMaterialListRights("InsertPurBtn", "EditPurBtn", "DeletePurBtn");
    return m;
}

int postFeedMaterialPurchase(DataContext& ctx, AccessControl& access, GUFMP::Record& purchase)
{
    const RightsList rights = feedMaterialPurchaseMember().rights;
    if (!requireEntry(access, ctx.errors().port(), rights, rights.entries.insert)) return ErrorCode::Cancelled;
    if (const auto refusal = tonnageRefusal(purchase)) {
        ctx.errors().port().message(refusal->message, refusal->caption, Icon::Exclamation, Button::Ok);
        return ErrorCode::Cancelled;
    }
    return postInScopeOfItsOwn(ctx, GUSER16C::decl(), &purchase, [](DataContext& c, void* record) {
        return insertPurchase(c, *static_cast<GUFMP::Record*>(record));
    });
}

}  // namespace vlk::settings
