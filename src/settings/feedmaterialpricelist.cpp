#include "settings/feedmaterialpricelist.h"

#include "dictionary/generated/GUSER16B.h"
#include "runtime/errormanager.h"
#include "settings/feedingmaterial.h"
#include "settings/feedingstock.h"

namespace vlk::settings {

using namespace vlk::dict;

std::optional<std::string> priceDateRefusal(DataContext& ctx, const GUFMC::Record& entry, Date today)
{
    if (entry.COSTDATE.isNull()) return std::nullopt;
    if (entry.COSTDATE > today) return std::string(FutureDateText);
    if (const auto latest = latestPriceEntry(ctx, entry.MATNUMB); latest && latest->COSTDATE >= entry.COSTDATE)
        return std::string(PriceOnOrAfterText);
    return std::nullopt;
}

FormMember feedMaterialPriceListMember(Request request, Date today)
{
    FormMember m;
    m.table = &GUSER16B::decl();
    m.procedure = std::string(FeedMaterialPriceListProcedure);
    m.deleteCaption = ErrorManager::title(Msg::ConfirmDelete);
    if (request == Request::Insert)
        m.recordCheck = [today](DataContext& ctx, void* record) -> std::optional<RecordRefusal> {
            if (auto refusal = priceDateRefusal(ctx, *static_cast<GUFMC::Record*>(record), today))
                return RecordRefusal{GUFMC::COSTDATE, *refusal};
            return std::nullopt;
        };
    m.rights = feedingMaterialListRights("InsertPLBtn", "EditPLBtn", "DeletePLBtn");
    return m;
}

}  // namespace vlk::settings
