#include "settings/feedingstock.h"

#include "common/errorhandler.h"
#include "dictionary/generated/GUSER16C.h"
#include "dictionary/generated/GUSER16E.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"

namespace vlk::settings {

using namespace vlk::dict;

namespace {

// The first row of `material` along a key that starts with it, newest first.
template <class Alias>
std::optional<typename Alias::Record> newestOf(DataContext& ctx, KeyId key, std::uint32_t material)
{
    auto t = ctx.access<Alias>();
    t->clear();
    t.rec().MATNUMB = material;
    t->setRange(key, 1);
    if (t->next() != 0) return std::nullopt;
    return t.rec();
}

}  // namespace

std::optional<Decimal> costPerTon(const Decimal& totalPrice, const Decimal& tonnage)
{
    if (tonnage.isZero()) return std::nullopt;
    return Decimal::divide(totalPrice, tonnage, 2);
}

std::optional<FeedMaterial> openFeedMaterial(DataContext& ctx, std::string_view procedure, std::uint32_t material)
{
    if (material == 0) return std::nullopt;
    auto m = ctx.access<GUSER16AZ>();
    m->clear();
    m.rec().MATNUMB = material;
    common::fetchOrHalt(m.manager(), GUFMIZ::MATNUMBK, procedure, 1, "Unable to Read Parent Feeding Material Record");
    return FeedMaterial{material, std::string(clip(m.rec().MATCODE)), std::string(clip(m.rec().MATDESC)),
                        m.rec().TONNAGE};
}

std::optional<GUFMC::Record> latestPriceEntry(DataContext& ctx, std::uint32_t material)
{
    return newestOf<GUSER16BZ>(ctx, GUFMCZ::MATNUMBCOSTDATEDK, material);
}

std::optional<Date> latestPurchaseDate(DataContext& ctx, std::uint32_t material)
{
    if (const auto p = newestOf<GUSER16CZ>(ctx, GUFMPZ::MATNUMBPURDATEDK, material)) return p->PURDATE;
    return std::nullopt;
}

std::optional<Date> latestSaleDate(DataContext& ctx, std::uint32_t material)
{
    if (const auto s = newestOf<GUSER16EZ>(ctx, GUFMSZ::MATNUMBSALEDATEDK, material)) return s->SALEDATE;
    return std::nullopt;
}

void addToMaterialStock(DataContext& ctx, std::string_view procedure, std::uint32_t material, const Decimal& tons)
{
    auto m = ctx.access<GUSER16AZ>();
    m->clear();
    m.rec().MATNUMB = material;
    common::fetchOrHalt(m.manager(), GUFMIZ::MATNUMBK, procedure, 2, "Unable to Read Parent Feeding Material Record");
    m.rec().TONNAGE = (m.rec().TONNAGE + tons).rounded(4);
    if (const int rc = m->tryUpdate(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, procedure, 3, 1, rc, GUSER16A_decl.label, common::readErrorText(ctx, rc),
                                   "Unable to Update Parent Feeding Material Record");
}

void setPriceEntry(DataContext& ctx, std::string_view procedure, std::uint32_t material, Date date,
                   const Decimal& cost)
{
    auto p = ctx.access<GUSER16BZ>();
    p->clear();
    p.rec().MATNUMB = material;
    p.rec().COSTDATE = date;
    const bool found = p->fetch(GUFMCZ::MATNUMBCOSTDATEK) == 0;
    if (!found) {
        p->clear();
        p.rec().MATNUMB = material;
        p.rec().COSTDATE = date;
    }
    p.rec().COSTTON = cost.rounded(2);
    if (const int rc = found ? p->tryUpdate() : p->tryInsert(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, procedure, found ? 4 : 5, 1, rc, GUSER16B_decl.label,
                                   common::readErrorText(ctx, rc), "Unable to Update Feeding Material Price List Record");
}

int postInScopeOfItsOwn(DataContext& ctx, const TableDecl& table, const void* record,
                        const std::function<int(DataContext&, void*)>& insert)
{
    WriteScope scope(ctx);
    if (!scope.reportUnlessStarted(ctx.errors(), table.label)) return ErrorCode::IsLocked;
    TableManager& rows = ctx.manager(table);
    rows.copyRecordFrom(record);
    if (const int rc = rows.validateRecord(true); rc != 0) return rc;
    if (const int rc = insert(ctx, rows.record()); rc != 0) return rc;
    return scope.commit();
}

Decimal materialStock(DataContext& ctx, std::uint32_t material)
{
    auto m = ctx.access<GUSER16AZ>();
    m->clear();
    m.rec().MATNUMB = material;
    return m->fetch(GUFMIZ::MATNUMBK) == 0 ? m.rec().TONNAGE : Decimal::fromUnits(0, 4);
}

}  // namespace vlk::settings
