/*
 * Joins a selection and a layout into a standard report and refuses the pair when their categories
 * differ. standardReportMember describes the table's form: its numbering, its rights and a record
 * check that goes through checkCategories, which reads both category numbers from the stored
 * headers.
 */
#include "udr/standardreports.h"

#include "dictionary/generated/GUSER07A.h"
#include "dictionary/generated/GUSER08A.h"
#include "dictionary/generated/GUSER09A.h"
#include "runtime/datacontext.h"
#include "runtime/tablemanager.h"

namespace vlk::udr {

using namespace vlk::dict;

std::uint16_t selectionCategory(DataContext& ctx, std::uint32_t selection)
{
    auto s = ctx.access<GUSCRH99>();
    s->clear();
    s.rec().SELNUMB = selection;
    // Number 0 is answered without a read; a header that cannot be fetched also counts as category
    // 0.
    return selection != 0 && s->fetch(GURSHZ::SELNUMBK) == 0 ? s.rec().SELCATEG : 0;
}

std::uint16_t layoutCategory(DataContext& ctx, std::uint32_t layout)
{
    auto l = ctx.access<GUSRDH99>();
    l->clear();
    l.rec().REPNUMB = layout;
    return layout != 0 && l->fetch(GUSRHZ::REPNUMBK) == 0 ? l.rec().REPCATEG : 0;
}

RightsList dispatcherRights()
{
    return RightsList{std::string(DispatcherProcedure), paddedControlList({"Access", "InsertBtn", "EditBtn", "DeleteBtn"}),
                      RefusedControl::Hide, KitEntries{"InsertBtn", "EditBtn", "DeleteBtn", ""}};
}

std::optional<std::string> checkCategories(DataContext& ctx, std::uint32_t selection, std::uint32_t layout)
{
    // With a selection of category 5 and no layout the test is 5 against 0, and the pair is
    // refused.
    if (selectionCategory(ctx, selection) == layoutCategory(ctx, layout)) return std::nullopt;
    return std::string(CategoriesDiffer);
}

FormMember standardReportMember()
{
    FormMember m;
    m.table = &GUSER09A_decl;
    m.procedure = std::string(StandardReportFormProcedure);
    m.numberAlias = &GUSTDR99_decl;
    m.numberKey = GUSRPZ::RPTNUMBK;
    m.numberField = GUSRP::RPTNUMB;
    m.numberReadMessage = "Unable to read GUSTDR99 Record";
    m.rights = dispatcherRights();
    m.recordCheck = [](DataContext& ctx, void* record) -> std::optional<RecordRefusal> {
        const auto& r = *static_cast<const GUSRP::Record*>(record);
        // The refusal names the selection's field, though the layout may be the one to change.
        if (auto differ = checkCategories(ctx, r.SELNUMB, r.REPNUMB)) return RecordRefusal{GUSRP::SELNUMB, *differ};
        return std::nullopt;
    };
    return m;
}

}  // namespace vlk::udr
