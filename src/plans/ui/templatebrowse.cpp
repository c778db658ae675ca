// Olvany > Project Plan Template (BrwProjectPlanTemplate): the templates by
// code, the highlighted template's over-all activities, and on tabs the
// highlighted activity's nutrition, health and general elements, each list
// kept through its own form; after the activity form the activity types are
// checked, and Print prints the highlighted template.
#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/GUSER16A.h"
#include "dictionary/generated/GUSER21A.h"
#include "dictionary/generated/GUSER21B.h"
#include "dictionary/generated/GUSER21C.h"
#include "dictionary/generated/GUSER21D.h"
#include "dictionary/generated/GUSER21E.h"
#include "plans/activitytypecheck.h"
#include "plans/templatedelete.h"
#include "plans/ui/elementfields.h"
#include "plans/ui/planlists.h"
#include "plans/ui/planwindows.h"
#include "reports/plans/projectplanprints.h"
#include "runtime/tablemanager.h"
#include "ui/listpane.h"

namespace vlk::plans {

using namespace vlk::dict;
using ui::BrowseOrder;
using ui::ListField;
using ui::ListJoin;

namespace {

// The browse and its following lists share this name, so the control numbers 2 to 5 are what keep
// the lists' stored header sorts apart. Give a new list a number of its own.
constexpr const char* kProcedure = "BrwProjectPlanTemplate";

// An element list: the elements of the highlighted activity, of its template.
ui::FollowingList elementList(const TableDecl& table, int control, FieldId actnumb, FieldId projnumb, KeyId key,
                              const char* tab)
{
    // The braced link names the activity table, its number and its template field, in the order
    // ActivityLink declares them. Both numbers matter: the link matches the activity number and
    // the condition matches the template, so an equal activity number in another template brings
    // in no rows.
    return activityRows(table, {&GUSER21B::decl(), GUPAD::ACTNUMB, GUPAD::PROJNUMB}, kProcedure, control, actnumb,
                        projnumb, key, QString::fromUtf8(tab));
}

ui::FollowingList activityList()
{
    // The template number alone selects these rows, so this list starts from followingList and
    // needs no extra condition, unlike the element lists.
    ui::FollowingList f = followingList(GUSER21B::decl(), kProcedure, 2, GUPAD::PROJNUMB, GUPPP::PROJNUMB);
    ui::BrowseMember& m = f.member;
    m.format = "[36R(2)|M~Number~C(0)@n6.2@200L(2)|M~Description~C(0)@s68@16C|M~AT~@n1@28R(2)|M~Days~C(0)@n-7@]"
               "|M~Over-all Activities~C(0)";
    // The queue follows the columns of the format in order. There are four columns, so the fifth
    // field, PROJNUMB, is carried with the row but not shown. A new column needs its field at the
    // same position here.
    m.queue = {GUPAD::ACTNUMB, GUPAD::ACTDESC, GUPAD::ACTTYPE, GUPAD::ACTDAYS, GUPAD::PROJNUMB};
    m.icons = {ui::ListIcon{GUPAD::ACTTYPE, activityTypeIcons()}};
    m.orders = {BrowseOrder{QString(), GUPAD::PROJACTNUMBK, ui::LocatorKind::Step}};
    m.insertTip = QStringLiteral("Add a new Over-all Activity Record");
    m.editTip = QStringLiteral("Edit the Over-all Activity Record");
    m.deleteTip = QStringLiteral("Delete the Over-all Activity Record");
    // On insert this form takes its template number from the GUSER21A buffer, the same number by
    // which this list is linked to its template.
    m.form = UpdOverallActivityTemplateElements();
    m.memos = {{GUPAD::Remarks, QString(), QStringLiteral("Remarks of the over-all activity")}};
    f.stretch = 3;
    return f;
}

ui::FollowingList nutritionList()
{
    ui::FollowingList f = elementList(GUSER21C::decl(), 3, GUPNR::ACTNUMB, GUPNR::PROJNUMB,
                                                     GUPNR::PROJACTNUMBK, "Nutrition");
    ui::BrowseMember& m = f.member;
    m.format = "[36R(2)|M~Number~C(0)@n6.2@]|M~Activity~C(0)180L(2)|M~Feeding Material Description~C(0)@s68@"
               "[36R(2)|M~Anim/Day~C(0)@n5@]|M~Gram/~C(0)[36R(2)|M~Duration~C(0)@n5@]|M~Feeding~C(0)"
               "16C|M~Gen~@s1@";
    // The row stores only the material's number; the join finds the material by it, so that its
    // description can be listed.
    m.joins = {ListJoin{&GUSER16A::decl(), GUFMI::MATNUMBK, GUPNR::MATNUMB}};
    // ListField(0, ...) refers to the join at index 0 of the joins above, so reordering the joins
    // means renumbering here. Five fields fill the five columns, and PROJNUMB and MATNUMB follow
    // without a column.
    m.queue = {GUPNR::ACTNUMB, ListField(0, GUFMI::MATDESC), GUPNR::GRANIMDAY, GUPNR::DURATION, GUPNR::GENDER,
               GUPNR::PROJNUMB, GUPNR::MATNUMB};
    m.insertTip = QStringLiteral("Add a new Nutrition Element");
    m.editTip = QStringLiteral("Edit the Nutrition Element");
    m.deleteTip = QStringLiteral("Delete the Nutrition Element");
    m.form = UpdNutritionTemplateElements();
    m.memos = {{GUPNR::Remarks, QString(), QStringLiteral("Any remarks partaining to the activity")}};
    return f;
}

ui::FollowingList healthList()
{
    ui::FollowingList f = elementList(GUSER21D::decl(), 4, GUPHR::ACTNUMB, GUPHR::PROJNUMB,
                                                     GUPHR::PROJACTNUMBK, "Health");
    ui::BrowseMember& m = f.member;
    m.format = "[36R(2)|M~Number~C(0)@n6.2@]|M~Activity~C(0)200L(2)|M~Dispensary Item Description~C(0)@s68@"
               "36R(2)|M~Dosage~C(0)@n9.1@16C|M~Gen~@s1@";
    // As with nutrition, the row holds only the item's number, and the description in the second
    // column comes from the joined dispensary item.
    m.joins = {ListJoin{&GUSER02B::decl(), GUDID::DPENNUMBK, GUPHR::DPENNUMB}};
    // Four fields for the four columns, then PROJNUMB and DPENNUMB, which have none. DPENNUMB is
    // the value the join looks up.
    m.queue = {GUPHR::ACTNUMB, ListField(0, GUDID::DPENDESC), GUPHR::DOSAGE, GUPHR::GENDER, GUPHR::PROJNUMB,
               GUPHR::DPENNUMB};
    m.insertTip = QStringLiteral("Add a new Vaccination/Dosing Element");
    m.editTip = QStringLiteral("Edit the Vaccination/Dosing Element");
    m.deleteTip = QStringLiteral("Delete the Vaccination/Dosing Element");
    m.form = UpdHealthTemplateElements();
    m.memos = {{GUPHR::Remarks, QString(), QStringLiteral("Any remarks partaining to the activity")}};
    return f;
}

ui::FollowingList generalList()
{
    ui::FollowingList f = elementList(GUSER21E::decl(), 5, GUPGA::ACTNUMB, GUPGA::PROJNUMB,
                                                     GUPGA::PROJACTNUMBK, "General");
    ui::BrowseMember& m = f.member;
    m.format = "[36R(2)|M~Number~C(0)@n6.2@]|M~Activity~C(0)240L(2)|M~General Activity Elements~C(0)@s68@"
               "16C|M~Gen~@s1@";
    // No join is needed, because the instruction text is stored in the element itself. PROJNUMB is
    // the fourth field behind three columns and stays hidden.
    m.queue = {GUPGA::ACTNUMB, GUPGA::ACTDESC, GUPGA::GENDER, GUPGA::PROJNUMB};
    m.insertTip = QStringLiteral("Add a new General Activity Element");
    m.editTip = QStringLiteral("Edit the General Activity Element");
    m.deleteTip = QStringLiteral("Delete the General Activity Element");
    m.form = UpdGeneralActivityTemplateElements();
    m.memos = {{GUPGA::Remarks, QString(), QStringLiteral("Any remarks partaining to the activity")}};
    return f;
}

}  // namespace

ui::BrowseMember BrwProjectPlanTemplate(AccessControl* access, const std::filesystem::path&)
{
    ui::BrowseMember def;
    def.table = &GUSER21A::decl();
    def.procedure = kProcedure;
    def.caption = QStringLiteral("Browse Intensive Lambing System Project Plan Template...");
    def.listTip = QStringLiteral("Browsing the Project Plan Templates");
    def.widthDlu = 600;
    def.heightDlu = 420;
    def.format = "[40L(2)|M~Code~C(0)@s8@200L(2)|M~Name~C(0)S(240)@s68@14C|M~PT~@n1@14C|M~FR~@n1@]"
                 "|M~Project Plan~C(0)[30R(2)|M~Perc~C(0)@n6.2@]|M~Lam~C(0)"
                 "[26R(2)|M~Nut~C(0)@n3@26R(2)|M~Hth~C(0)@n3@]|M~Order Days~C(0)"
                 "[30R(2)|M~Mating~C(0)@n6@30R(2)|M~Resting~C(0)@n6@]|M~Periods~C(0)";
    // Nine fields fill the nine columns and PROJNUMB comes last without one. The group headers in
    // the format, such as Order Days, take no field of their own.
    def.queue = {GUPPP::PROJCODE,   GUPPP::PROJNAME,   GUPPP::PLANTYPE,   GUPPP::FUP_RAMS, GUPPP::ANTLAMPERC,
                 GUPPP::NUTORDDAYS, GUPPP::HTHORDDAYS, GUPPP::MATEPERIOD, GUPPP::RESTPERIOD, GUPPP::PROJNUMB};
    // Only the follow-up option is drawn as an icon; the plan type before it in the queue stays a
    // digit.
    def.icons = {ui::ListIcon{GUPPP::FUP_RAMS, followUpIcons()}};
    def.orders = {BrowseOrder{QString(), GUPPP::PROJCODEK, ui::LocatorKind::Step}};
    def.insertTip = QStringLiteral("Add a new Project Plan Template Record");
    def.editTip = QStringLiteral("Edit the Project Plan Template Record");
    def.deleteTip = QStringLiteral("Delete the Project Plan Template with its Activities");
    def.form = UpdProjectPlanTemplateHeader();
    deletesThrough(
        def, access,
        [](DataContext& ctx, std::int64_t rowid) {
            // The stored row is read into a local record to turn the row id into the template
            // number that the batch delete works with. A failed read gives 0 instead of a number
            // left over from some other template.
            GUPPP::Record r;
            return ctx.access<GUSER21A>()->readStored(rowid, &r) == 0 ? r.PROJNUMB : 0u;
        },
        BatchDeleteProjectPlanTemplate);
    def.printButton = true;
    def.printTip = QStringLiteral("Print the Project Plan Template");
    def.report = [](DataContext& ctx, reports::ReportHost& host, const ui::Highlighted& at) {
        // The record pointer can be null, for instance when no template is highlighted, and the
        // print is then called with template number 0.
        const auto* t = static_cast<const GUPPP::Record*>(at.record);
        return reports::Print_ILS_ProjectPlanTemplate(ctx, host, t ? t->PROJNUMB : 0);
    };
    // The activity list must stay first. The element lists follow list 0, and the dress step below
    // fetches the same list as following(0). The other three can change places without touching
    // either.
    def.following = {activityList(), nutritionList(), healthList(), generalList()};
    def.dress = [](ui::MaintenanceBrowse& browse) {
        // After the activity form, whatever it answered, the template's activity types are checked.
        ui::ListPane& activities = browse.following(0);
        // The handler already on the pane is moved into the new one before the assignment replaces
        // it, so it still runs, and runs first. It may be empty, hence the test before the call.
        // The browse is held by reference, so the handler must not outlive it.
        activities.ran = [&browse, ran = std::move(activities.ran)](Response response) {
            if (ran) ran(response);
            // The highlighted template is looked up when the form has ended, not when the browse
            // is dressed, so the check applies to the template highlighted at that moment. With
            // none highlighted it is skipped.
            const auto* t = static_cast<const GUPPP::Record*>(browse.highlighted().record);
            if (t) checkTemplateActivityTypes(browse.context(), t->PROJNUMB);
        };
    };
    return def;
}

}  // namespace vlk::plans
