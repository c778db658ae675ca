#include "settings/feedingmaterial.h"

#include "common/numberingfailure.h"
#include "dictionary/generated/GUSER15A.h"
#include "dictionary/generated/GUSER16A.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::settings {

using namespace vlk::dict;

RightsList feedingMaterialRights()
{
    RightsList r;
    r.window = std::string(FeedingMaterialProcedure);
    r.controlList = paddedControlList({"Access", "InsertMatBtn", "EditMatBtn", "DeleteMatBtn", "InsertPurBtn",
                                       "EditPurBtn", "DeletePurBtn", "InsertPLBtn", "EditPLBtn", "DeletePLBtn"});
    r.entries = {"InsertMatBtn", "EditMatBtn", "DeleteMatBtn", ""};
    return r;
}

RightsList feedingMaterialListRights(std::string_view insert, std::string_view edit, std::string_view remove)
{
    RightsList r = feedingMaterialRights();
    r.entries = {std::string(insert), std::string(edit), std::string(remove), ""};
    return r;
}

FormMember feedMaterialMember()
{
    FormMember m = common::numberedMember(GUSER16A::decl(), std::string(FeedMaterialProcedure), GUSER16AZ::decl(),
                                          GUFMIZ::MATNUMBK, GUFMI::MATNUMB, "Unable to Read Last Record");
    m.rights = feedingMaterialRights();
    m.recordCheck = blankCodeRefused(GUSER16A::decl(), GUFMI::MATCODE, std::string(MaterialCodeBlankWarning));
    return m;
}

ReferenceResult ChkFeedingMaterialRefInt(DataContext&, std::uint32_t)
{
    return ReferenceResult::Free;
}

bool escalationPercentageOpen(std::uint8_t flag)
{
    return flag == 1;
}

void acceptEscalationFlag(GUFMI::Record& material)
{
    if (!escalationPercentageOpen(material.ESCALFLAG)) material.ESCALPERC = Decimal::fromUnits(0, 2);
}

SupplierShown feedingSupplier(DataContext& ctx, std::uint16_t supplier)
{
    if (supplier == 0) return {};
    auto s = ctx.access<GUSER15AZ>();
    s->clear();
    s.rec().SUPNUMB = supplier;
    if (s->fetch(GUSUPZ::SUPNUMBK) != 0) return {};
    return {std::string(clip(s.rec().SUPCODE)), std::string(clip(s.rec().SUPCOMP))};
}

}  // namespace vlk::settings
