/*
 * Stores a feeding material sale and lowers the material's stock. The form member's insert and
 * postFeedMaterialSale both end in insertSale, so sale and stock move together on either route.
 * Separate helpers judge the date, question the tonnage and propose the price;
 * postFeedMaterialSale runs none of them, so its caller must have settled those values.
 */
#include "settings/feedmaterialsales.h"

#include "dictionary/generated/GUSER16E.h"
#include "runtime/errormanager.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "settings/feedingstock.h"

namespace vlk::settings {

using namespace vlk::dict;

namespace {

constexpr std::string_view kProcedure = FeedMaterialSalesProcedure;

int insertSale(DataContext& ctx, GUFMS::Record& sale)
{
    auto sales = ctx.access<GUSER16E>();
    // The insert stores the manager's own record, so a sale held elsewhere is copied there first.
    if (sales.manager().record() != &sale) sales->copyRecordFrom(&sale);
    if (const int rc = sales->insert(); rc != 0) return rc;
    // Reached only after a successful insert: a sale of 2.5 changes the stock by -2.5.
    addToMaterialStock(ctx, kProcedure, sale.MATNUMB, -sale.TONNAGE);
    return 0;
}

}  // namespace

std::optional<std::string> saleDateRefusal(DataContext& ctx, const GUFMS::Record& sale, Date today)
{
    if (sale.SALEDATE.isNull()) return std::nullopt;
    if (sale.SALEDATE > today) return std::string(FutureDateText);
    if (const auto latest = latestSaleDate(ctx, sale.MATNUMB); latest && *latest > sale.SALEDATE)
        return std::string(SaleAfterText);
    return std::nullopt;
}

bool leaveSaleTonnage(DataContext& ctx, const GUFMS::Record& sale, const Decimal& stockAsOpened)
{
    // With 10 in stock a sale of 10 leaves 0 and passes, while 12 leaves -2 and asks.
    if (sale.TONNAGE.isZero() || !(stockAsOpened - sale.TONNAGE).isNegative()) return true;
    return ctx.errors().port().message(StockBelowZeroQuestion, "Warning/Question", Icon::Question,
                                       Button::Yes | Button::No, Button::No) == Button::Yes;
}

void proposeSalePrice(DataContext& ctx, GUFMS::Record& sale)
{
    // A total already entered is kept. Otherwise 2.5 tons at 130.10 propose 325.25.
    if (!sale.TOTPRICE.isZero() || sale.TONNAGE.units() <= 0) return;
    if (const auto price = latestPriceEntry(ctx, sale.MATNUMB))
        sale.TOTPRICE = (sale.TONNAGE * price->COSTTON).rounded(2);
}

FormMember feedMaterialSaleMember(Request request, Date today)
{
    FormMember m;
    m.table = &GUSER16E::decl();
    m.procedure = std::string(kProcedure);
    m.deleteCaption = ErrorManager::title(Msg::ConfirmDelete);
    // Other requests get neither the date check nor the stock change.
    if (request == Request::Insert) {
        m.recordCheck = [today](DataContext& ctx, void* record) -> std::optional<RecordRefusal> {
            if (auto refusal = saleDateRefusal(ctx, *static_cast<GUFMS::Record*>(record), today))
                return RecordRefusal{GUFMS::SALEDATE, *refusal};
            return std::nullopt;
        };
        m.insert = [](DataContext& ctx, void* record) { return insertSale(ctx, *static_cast<GUFMS::Record*>(record)); };
    }
    return m;
}

int postFeedMaterialSale(DataContext& ctx, GUFMS::Record& sale)
{
    return postInScopeOfItsOwn(ctx, GUSER16E::decl(), &sale, [](DataContext& c, void* record) {
        return insertSale(c, *static_cast<GUFMS::Record*>(record));
    });
}

}  // namespace vlk::settings
