/*
 * Builds the form members that save breeding groups and sub-groups, and checks a code for
 * duplicates as its field is left. The two checks complement each other: a member's recordCheck
 * refuses a blank code when the record is saved, while the accept functions let a blank pass and
 * look up filled codes. Lookups run through the ZHDATA aliases, and the caller's record is touched
 * only to put back a refused code. For sub-groups, the heading of the parent group is read first
 * and a new row is then primed with that group's number.
 */
#include "settings/breedinggroupforms.h"

#include "common/errorhandler.h"
#include "common/numberingfailure.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "settings/breedinggroups.h"
#include "settings/grouplimits.h"
#include "settings/nominations.h"

namespace vlk::settings {

using namespace vlk::dict;

namespace {

// Whether a record other than number `own` holds `code` along the unique code key.
template <class Alias>
bool codeHeldByAnother(DataContext& ctx, KeyId key, std::string_view code, std::uint32_t own, bool inserting,
                       std::uint32_t Alias::Record::*number, std::string Alias::Record::*codeField)
{
    // The range fixes the first component of the key, so the loop sees just the rows with this
    // code. An insert counts any hit, while an edit passes over its own row: with a code stored
    // under number 7, saving 7 again passes and giving it to 9 is refused.
    auto t = ctx.access<Alias>();
    t->clear();
    t.rec().*codeField = std::string(code);
    t->setRange(key, 1);
    while (t->next() == 0)
        if (inserting || t.rec().*number != own) return true;
    return false;
}

// The message quotes the refused code, so it has to be built before the code is overwritten. The
// constant false lets callers return this call directly.
bool refuseCode(DataContext& ctx, std::string& code, std::string_view asOpened, std::string_view kind)
{
    ctx.errors().port().message("There is Already a " + std::string(kind) + " with this Code (" +
                                    std::string(clip(code)) + ")",
                                "Warning...", Icon::Exclamation, Button::Ok);
    code = std::string(asOpened);
    return false;
}

}  // namespace

FormMember breedingGroupMember()
{
    FormMember m = common::numberedMember(HDATA04A::decl(), std::string(BreedingGroupProcedure), ZHDATA04A::decl(),
                                          HDBGTZ::GROUPNUMBK, HDBGT::GROUPNUMB, "Unable to Read Last Record");
    m.rights = breedingGroupRights();
    m.deleteCaption = ErrorManager::title(Msg::ConfirmDelete);
    m.recordCheck = blankCodeRefused(HDATA04A::decl(), HDBGT::GROUPCODE, std::string(GroupCodeBlankText));
    return m;
}

FormMember subBreedingGroupMember()
{
    FormMember m = common::numberedMember(HDATA04B::decl(), std::string(SubBreedingGroupProcedure), ZHDATA04B::decl(),
                                          HDSBGZ::SUBGRPNUMK, HDSBG::SUBGRPNUM, "Unable to Read Last Record");
    m.deleteCaption = ErrorManager::title(Msg::ConfirmDelete);
    m.recordCheck = blankCodeRefused(HDATA04B::decl(), HDSBG::SUBGRPCDE, std::string(SubGroupCodeBlankText));
    // The sub-group's delete is replaced so that its nominations go with it; the cast holds
    // because this member is built on HDATA04B, whose record is HDSBG::Record.
    m.remove = [](DataContext& ctx, const void* record) {
        return deleteSubGroup(ctx, *static_cast<const HDSBG::Record*>(record));
    };
    return m;
}

bool acceptBreedingGroupCode(DataContext& ctx, HDBGT::Record& group, std::string_view asOpened, bool inserting)
{
    // A blank is let through so the user can leave the field; recordCheck stops it at the save.
    if (clip(group.GROUPCODE).empty()) return true;
    if (!codeHeldByAnother<ZHDATA04A>(ctx, HDBGTZ::GROUPCODEK, group.GROUPCODE, group.GROUPNUMB, inserting,
                                      &HDBGT::Record::GROUPNUMB, &HDBGT::Record::GROUPCODE))
        return true;
    return refuseCode(ctx, group.GROUPCODE, inserting ? std::string_view() : asOpened, "Breeding Group");
}

bool acceptSubGroupCode(DataContext& ctx, HDSBG::Record& sub, std::string_view asOpened, bool inserting)
{
    if (clip(sub.SUBGRPCDE).empty()) return true;
    // The search is not narrowed by GROUPNUMB, so a code used under group 3 is also refused under
    // group 8.
    if (!codeHeldByAnother<ZHDATA04B>(ctx, HDSBGZ::SUBGRPCDEK, sub.SUBGRPCDE, sub.SUBGRPNUM, inserting,
                                      &HDSBG::Record::SUBGRPNUM, &HDSBG::Record::SUBGRPCDE))
        return true;
    return refuseCode(ctx, sub.SUBGRPCDE, inserting ? std::string_view() : asOpened, "Sub-Breeding Group");
}

std::optional<SubGroupHeading> openSubBreedingGroups(DataContext& ctx, std::uint32_t group)
{
    if (group == 0) return std::nullopt;
    auto groups = ctx.access<ZHDATA04A>();
    groups->clear();
    groups.rec().GROUPNUMB = group;
    if (const int rc = groups->fetch(HDBGTZ::GROUPNUMBK); rc != 0) {
        ctx.errors().port().message("Unable to Read Breeding Group Header Record!\r" + common::readErrorText(ctx, rc),
                                    "Warning...", Icon::Exclamation, Button::Ok);
        return std::nullopt;
    }
    const HDBGT::Record& g = groups.rec();
    // The texts are copied because g refers to the alias's own record, which is gone for the
    // caller once this returns.
    return SubGroupHeading{std::string(clip(g.GROUPCODE)), std::string(clip(g.GROUPDESC)), g.STRDATE, g.ENDDATE};
}

void primeSubBreedingGroup(HDSBG::Record& sub, std::uint32_t group)
{
    // Resetting the whole record first keeps a previous row's number, code or counts out of the
    // new one.
    sub = HDSBG::Record{};
    sub.GROUPNUMB = group;
}

}  // namespace vlk::settings
