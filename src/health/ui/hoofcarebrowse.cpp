// BrwHoofCareStats and ViewHoofCareStats: an animal's hoof trimmings, latest
// first, and the claw findings of the trimming highlighted, each zone a tick
// in its column. The browse is a member of the animal frame whose buttons
// run the hoof-care forms; the view is a browse of its own that only shows
// them, for the animal it was opened for.
#include "health/hoofcarebrowse.h"

#include "common/animalparent.h"
#include "common/ui/animalframe.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/globals.h"
#include "health/ui/healthfields.h"
#include "health/ui/healthwindows.h"
#include "ui/procedureregistry.h"

namespace vlk::health {

using namespace vlk::dict;

namespace {

// Both lists of a window carry that window's procedure name, so the same list is known under
// another name in the view than in the browse.
std::string procedureOf(bool view)
{
    return std::string(view ? HoofCareViewProcedure : HoofCareBrowseProcedure);
}

// Builds the upper list for both windows; the flag picks the column widths, the joins and order
// asked of hoofCareList, and whether records may be changed.
ui::BrowseMember trimmingList(bool view)
{
    const HealthList list = hoofCareList(false, view);
    ui::BrowseMember m;
    m.table = list.table;
    m.procedure = procedureOf(view);
    // Takes the first join alone, so hoofCareList must supply at least one here. It is the
    // technician, which the queue reads as ListField(0, ...).
    m.joins = {ui::ListJoin{list.joins[0].table, list.joins[0].key, list.joins[0].link}};
    m.format = view ? "[45L(2)|M~Date~@d06B@24L(2)|M~Technician~@s6@]|M~Trim~"
                    : "[50L(2)|M~Date~@d06B@32L(2)|M~Opr~@s6@]|M~Hoof Trim~";
    // The first two entries fill the two columns of the format, in that order. The three numbers
    // after them have no column and travel with the row; HHNUMB is the one the findings are linked
    // by.
    m.queue = {ADHCH::TRIMDATE, ui::ListField(0, GUHOP::HOPRIDEN), ADHCH::HHNUMB, ADHCH::ANIMNUMB, ADHCH::HOPRNUMB};
    m.orders = {ui::BrowseOrder{QString(), list.order, ui::LocatorKind::Step, ADHCH::TRIMDATE.index}};
    m.memos = {ui::remarksMemo(ADHCH::Remarks, QStringLiteral("Any remarks with regard to the hoofs of the animal"))};
    m.form.member.table = list.table;
    m.form.member.parent = common::animalParent(*m.form.member.table);
    m.levelTest = true;
    m.updates = !view;
    // The view keeps the header sort of both lists, the browse the findings' only.
    m.headerSortKept = view;
    return m;
}

// The format string and the queue are built side by side and match by position, so a column added
// to one needs its entry at the same place in the other.
ui::BrowseMember findingList(bool view)
{
    const HealthList list = hoofCareList(true, view);
    ui::BrowseMember m;
    m.table = list.table;
    m.procedure = procedureOf(view);
    m.listControl = 2;
    // All the joins are taken over in their order, because the queue reads the three diagnosis
    // codes as joins 0, 1 and 2.
    for (const HealthJoin& j : list.joins) m.joins.push_back(ui::ListJoin{j.table, j.key, j.link});
    const std::string code = view ? "20" : "22";
    m.format = "[28C|M~Foot~@s2@28C|M~Claw~@s1@]|M~Foot Identity~[" + code + "L(2)|M~Cde-1~@s3@10C|M~S~@s1@" + code +
               "L(2)|M~Cde-2~@s3@10C|M~S~@s1@" + code + "L(2)|M~Cde-3~@s3@10C|M~S~@s1@]|M~" +
               (view ? "Disagnosis (1-3)" : "Diagnosis (1-3)") + "~[";
    // Eight entries for the eight columns so far: foot, claw, then three pairs of code and
    // severity.
    m.queue = {ADHCD::FOOTID,
               ADHCD::CLAWID,
               ui::ListField(0, GDSCDA::SYSCODE),
               ADHCD::SEVERITY1,
               ui::ListField(1, GDSCDB::SYSCODE),
               ADHCD::SEVERITY2,
               ui::ListField(2, GDSCDC::SYSCODE),
               ADHCD::SEVERITY3};
    // Adds thirteen columns headed 0 to 12, each with its queue entry and its icon in the same
    // pass, so the three stay in step.
    for (int zone = 0; zone <= 12; ++zone) {
        // The view gives each zone 12, or 156 in total; the browse gives 11 and the last one 13,
        // or 145.
        const int width = view ? 12 : zone == 12 ? 13 : 11;
        m.format += std::to_string(width) + "C|M~" + std::to_string(zone) + "~@n3@";
        // The heading shows the zone number, but the value sits at the slot zoneIndex gives. The
        // queue entry and the icon must name the same slot, or a tick would stand for another
        // zone.
        const int element = static_cast<int>(zoneIndex(zone));
        m.queue.push_back(ui::ListField::elementOf(ADHCD::CLAWZONE, element));
        // The icon table has an entry for the value 1 and no other.
        m.icons.push_back(ui::ListIcon{ADHCD::CLAWZONE, {{1, ui::listMark(ui::ListMark::Tick)}}, element});
    }
    // Closes the bracket opened before the loop, so it has to follow the last zone.
    m.format += "]|M~Claw Zones~";
    // Comes after the last zone because it has no column; placed earlier it would shift the zones
    // by one.
    m.queue.push_back(ADHCD::HHNUMB);
    // The locator differs along with the order: the view steps by foot, the browse by the
    // trimming's number.
    m.orders = {ui::BrowseOrder{QString(), list.order, ui::LocatorKind::Step,
                                view ? ADHCD::FOOTID.index : ADHCD::HHNUMB.index}};
    m.form.member.table = list.table;
    m.form.member.parent = common::animalParent(*m.form.member.table);
    m.levelTest = true;
    m.updates = !view;
    return m;
}

// The handlers below keep the raw access pointer, so the host's access control has to outlive the
// window.
common::AnimalFrameDefinition hoofCareBrowse(ui::ProcedureHost& host)
{
    AccessControl* access = host.accessControl();
    common::AnimalFrameDefinition def =
        healthFrame(HoofCareBrowseProcedure, QStringLiteral("Update Hoof Care Information for: xxxx-ccyy-nnnn"),
                    hoofCareBrowseRights(), HoofCareViewProcedure, 360);

    common::AnimalFrameList trimmings;
    trimmings.member = trimmingList(false);
    // Set before runForm, whose capture copies the rights at that moment; rights assigned later
    // would not reach the form.
    trimmings.member.form.member.rights =
        listRights(hoofCareBrowseRights(), "Insert Header", "Edit Header", "Delete Header");
    // The animal is asked of the frame when the form runs, not when the browse is built, so the
    // form follows whichever animal is shown then.
    trimmings.member.runForm = [access, rights = trimmings.member.form.member.rights](
                                   DataContext& ctx, Request, std::int64_t rowid, std::int64_t* written,
                                   QWidget* parent) {
        return UpdHoofCareStats(ctx, access, rights, shownAnimal(parent), rowid, parent, written);
    };
    trimmings.animal = ADHCH::ANIMNUMB;
    // The trimmings must be pushed first, as the findings refer to them by index.
    def.lists.push_back(std::move(trimmings));

    common::AnimalFrameList findings;
    findings.member = findingList(false);
    findings.member.form.member.rights =
        listRights(hoofCareBrowseRights(), "Insert Detail", "Edit Detail", "Delete Detail");
    // The trimming highlighted is in the frame's buffer as the form runs.
    findings.member.runForm = [access, rights = findings.member.form.member.rights](
                                  DataContext& ctx, Request, std::int64_t rowid, std::int64_t* written,
                                  QWidget* parent) {
        return UpdHoofCareDetail(ctx, access, rights, shownAnimal(parent), ctx.access<ADMED11A>().rec().HHNUMB, rowid,
                                 parent, written);
    };
    // Index 0 is the trimming list. The findings shown are those whose HHNUMB (link) equals the
    // HHNUMB of the highlighted trimming (key).
    findings.follows = 0;
    findings.link = ADHCD::HHNUMB;
    findings.key = ADHCH::HHNUMB;
    findings.tab = QStringLiteral("Claw Findings");
    def.lists.push_back(std::move(findings));
    return def;
}

// Both lists are built with the view flag on, which turns updating off, and the findings follow
// the trimmings by the same pair of columns as in the browse.
ui::BrowseMember hoofCareView(const HoofCareView& shown)
{
    ui::BrowseMember def = trimmingList(true);
    def.caption = q(shown.caption);
    def.closeTip = QStringLiteral("Close the Browse Window");
    def.widthDlu = 520;
    def.heightDlu = 300;
    // The animal number is copied into the capture because shown is a reference to a value that is
    // gone once the window has been opened, while the condition is still needed.
    def.conditions = [animal = shown.animal](const ui::LookupContext&, TableManager&) {
        return std::vector<ui::BrowseCondition>{
            ui::BrowseCondition(ADHCH::ANIMNUMB, Compare::Equal, SqlValue(std::int64_t{animal}))};
    };
    ui::FollowingList findings;
    findings.member = findingList(true);
    findings.link = ADHCD::HHNUMB;
    findings.key = ADHCH::HHNUMB;
    findings.tab = QStringLiteral("Claw Findings");
    def.following = {std::move(findings)};
    return def;
}

}  // namespace

// The browse is registered through the animal frame, which gets its definition from
// hoofCareBrowse; the view is registered as a window with a factory of its own.
void registerHoofCareProcedures(ui::ProcedureRegistry& registry)
{
    common::registerAnimalFrame(registry, q(HoofCareBrowseProcedure), hoofCareBrowse);
    registry.addWindow(q(HoofCareViewProcedure), [](ui::ProcedureHost& host, const QString&) -> QWidget* {
        DataContext& ctx = host.context();
        // The global animal number is read as the window opens, so the caller must have set it
        // before. When openHoofCareView gives nothing, no window is made.
        const auto shown = openHoofCareView(ctx, GBL.ANIMNUMB, ctx.errors().port());
        if (!shown) return nullptr;
        return ui::openMaintenanceBrowse(ctx, hoofCareView(*shown), host.accessControl(), host.windowSettingsFile(),
                                         Request::View);
    });
}

}  // namespace vlk::health
