/*
 * Supplies the form kit with its ewe family member, and the form with two helpers: the flock's
 * name for a number, and the typed family name in the shape it is stored in.
 */
#include "batch/groups/ewefamilies.h"

#include <algorithm>
#include <cctype>

#include "common/numberingfailure.h"
#include "dictionary/generated/ADATA01C.h"
#include "dictionary/generated/HDATA01A.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::batch {

using namespace vlk::dict;

FormMember eweFamilyMember()
{
    FormMember m = common::numberedMember(ADATA01C::decl(), std::string(EweFamilyFormProcedure), ADCFAM99::decl(),
                                          ADFAMZ::CFAMNUMBK, ADFAM::CFAMNUMB, "Unable to read ADCFAM99 Table");
    m.rights = standardRights(std::string(EweFamilyBrowseProcedure));
    m.deleteCaption = ErrorManager::title(Msg::ConfirmDelete);
    return m;
}

std::optional<std::string> eweFamilyFlockName(DataContext& ctx, std::uint16_t flock)
{
    auto flocks = ctx.access<HDATA01AZ>();
    flocks->clear();
    flocks.rec().HRDNUMB = flock;
    // Flock 0 counts as no flock and is answered without a read.
    if (flock == 0 || flocks->fetch(HDHBSZ::FLKNUMBK) != 0) return std::nullopt;
    return std::string(clip(flocks.rec().HERDNAME));
}

std::string eweFamilyName(std::string_view typed)
{
    std::string name(trimmed(typed));
    // Taken through unsigned char because std::toupper is undefined for a negative char, which a
    // byte above 127 can be.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    return name;
}

}  // namespace vlk::batch
