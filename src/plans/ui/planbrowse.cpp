// Olvany > Project Plan (BrwProjectPlan): the plans with their breeding
// groups, the highlighted plan's activities, and on two tabs the highlighted
// activity's nutrition, health and general elements and, for a stock-control
// activity, its feed and dispensary stock rows, each kept through its form.
// Work is marked performed or not done for the whole activity, one kind of
// it, or one element; Re-Calculate works the plan's stock out again from its
// breeding group; Print prints the plan. The plan's Insert, Edit and Delete
// are guarded by the window's rights, and each checks them again itself.
#include <QPushButton>
#include <QTabWidget>

#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/GUSER16A.h"
#include "dictionary/generated/GUSER20A.h"
#include "dictionary/generated/GUSER20B.h"
#include "dictionary/generated/GUSER20C.h"
#include "dictionary/generated/GUSER20D.h"
#include "dictionary/generated/GUSER20E.h"
#include "dictionary/generated/GUSER20F.h"
#include "dictionary/generated/GUSER20G.h"
#include "dictionary/generated/HDATA04A.h"
#include "plans/activitytypecheck.h"
#include "plans/completionflags.h"
#include "plans/planelementsdelete.h"
#include "plans/planheader.h"
#include "plans/stockrecalculation.h"
#include "plans/ui/elementfields.h"
#include "plans/ui/planlists.h"
#include "plans/ui/planwindows.h"
#include "reports/plans/planstocksummary.h"
#include "reports/plans/projectplanprints.h"
#include "runtime/tablemanager.h"
#include "ui/browseview.h"
#include "ui/listpane.h"

namespace vlk::plans {

using namespace vlk::dict;
using ui::BrowseOrder;
using ui::ListField;
using ui::ListJoin;

namespace {

// BrwProjectPlan only describes the window: it fills one browse definition and the six lists that
// follow it, and leaves dressPlanBrowse to be run on the finished browse. That hook adds the
// buttons and handlers, which find their lists by the positions in the enumeration below. A
// marking button reads the highlighted record when clicked, hands its numbers or row id to a
// marking function, and then has the lists read again. Moving the highlight in the activity list
// also picks the tab to show. No state is held here between clicks; what is highlighted is asked
// for afresh.
constexpr const char* kProcedure = "BrwProjectPlan";
// The following lists, in the member's order.
enum : std::size_t { Activities, Nutrition, Health, General, FeedStock, DispensaryStock };

// Ties a list of rows to the activity list through two pairs of fields, activity number and plan
// number. Both are needed because an activity is named by its plan and number together, as in the
// marking calls further down. The record fields and the key passed in must belong to `table`.
ui::FollowingList rowList(const TableDecl& table, int control, FieldId actnumb, FieldId projnumb, KeyId key,
                          const QString& tab)
{
    return activityRows(table, {&GUSER20B::decl(), GUPPD::ACTNUMB, GUPPD::PROJNUMB}, kProcedure, control, actnumb,
                        projnumb, key, tab);
}

// Works for the plan list and for the lists under it, as it touches nothing but the three tips.
// With "Nutrition Element" the insert tip becomes "Add a new Nutrition Element".
void tips(ui::BrowseMember& m, const char* what)
{
    m.insertTip = QStringLiteral("Add a new %1").arg(QString::fromUtf8(what));
    m.editTip = QStringLiteral("Edit the %1").arg(QString::fromUtf8(what));
    m.deleteTip = QStringLiteral("Delete the %1").arg(QString::fromUtf8(what));
}

// Used by the five element and stock lists; the activity list gives its own memo text instead.
const char* kRemarksTip = "Any remarks partaining to the activity";

// The control numbers run from 2 here to 7 for the dispensary stock, which is the list's place in
// the enumeration plus two: FeedStock is 4 and passes 6.
ui::FollowingList activityList()
{
    ui::FollowingList f = followingList(GUSER20B::decl(), kProcedure, 2, GUPPD::PROJNUMB, GUPPH::PROJNUMB);
    ui::BrowseMember& m = f.member;
    // The columns of the format take the queue's fields in order. There are ten columns here, from
    // the number to the second stock-order flag, and eleven queue fields; the last, PROJNUMB, has
    // no column. A column added in one place must be added at the same position in the other, or
    // the values after it shift under the wrong headings.
    m.format = "[36R(2)|M~Number~C(0)@n6.2@200L(2)|M~Description~C(0)@s68@16C|M~AT~@n1@]|M~Over-all Activities~C(0)"
               "[44R(2)|M~Date~C(0)@d06b@]|M~Action~C(0)"
               "[18C|M~OvA~@n1@18C|M~Nut~@n1@18C|M~Hth~@n1@18C|M~Gen~@n1@]|M~Act Performed~C(0)"
               "[18C|M~Nut~@n1@18C|M~Disp~@n1@]|M~Stock Ord~C(0)";
    m.queue = {GUPPD::ACTNUMB,    GUPPD::ACTDESC,    GUPPD::ACTTYPE,    GUPPD::ACTDATE,    GUPPD::ACTCOMP,
               GUPPD::NUTACTCOMP, GUPPD::HTHACTCOMP, GUPPD::GENACTCOMP, GUPPD::MATORDCOMP, GUPPD::DISORDCOMP,
               GUPPD::PROJNUMB};
    m.icons = {ui::ListIcon{GUPPD::ACTTYPE, activityTypeIcons()}};
    // The six flag columns share one set of icons, while the activity type above has a set of its
    // own. A new flag column must be named here too if it is to show an icon.
    for (FieldId flag : {GUPPD::ACTCOMP, GUPPD::NUTACTCOMP, GUPPD::HTHACTCOMP, GUPPD::GENACTCOMP, GUPPD::MATORDCOMP,
                         GUPPD::DISORDCOMP})
        m.icons.push_back(ui::ListIcon{flag, completionIcons()});
    m.orders = {BrowseOrder{QString(), GUPPD::PROJACTNUMBK, ui::LocatorKind::Step}};
    tips(m, "Over-all Activity Record");
    m.form = UpdProjectPlanDetail();
    m.memos = {{GUPPD::Remark, QStringLiteral("Activity Remarks"), QStringLiteral("Activity Remarks")}};
    // Set for this list alone; the five others leave the stretch as followingList or activityRows
    // gave it.
    f.stretch = 2;
    return f;
}

// Rows hold only the material's number, so the description shown comes through a join.
ui::FollowingList nutritionList()
{
    ui::FollowingList f =
        rowList(GUSER20C::decl(), 3, GUPPN::ACTNUMB, GUPPN::PROJNUMB, GUPPN::PROJACTNUMBK, QStringLiteral("Nutrition"));
    ui::BrowseMember& m = f.member;
    m.format = "[30R(2)|M~Number~C(0)@n6.2@]|M~Activity~C(0)110L(2)|M~Feeding Material Description~C(0)@s68@"
               "[30R(2)|M~Anim/Day~C(0)@n5@]|M~Gram/~C(0)[30R(2)|M~Duration~C(0)@n5@]|M~Feeding~C(0)"
               "14C|M~Gen~@s1@14C|M~AP~@n1@";
    // The join finds the material by its number key from the row's MATNUMB. ListField(0, ...) in
    // the queue below refers to this first join by position, so a join put in front of it would
    // change what the column reads.
    m.joins = {ListJoin{&GUSER16A::decl(), GUFMI::MATNUMBK, GUPPN::MATNUMB}};
    // Six fields fill the six columns; PROJNUMB and MATNUMB follow without a column.
    m.queue = {GUPPN::ACTNUMB, ListField(0, GUFMI::MATDESC), GUPPN::GRANIMDAY, GUPPN::DURATION, GUPPN::GENDER,
               GUPPN::ACTCOMP, GUPPN::PROJNUMB, GUPPN::MATNUMB};
    m.icons = {ui::ListIcon{GUPPN::ACTCOMP, completionIcons()}};
    tips(m, "Nutrition Element");
    m.form = UpdNutritionActivityElements();
    m.memos = {{GUPPN::Remarks, QString(), QString::fromUtf8(kRemarksTip)}};
    return f;
}

// Built like the nutrition list, with the dispensary item in place of the material: five columns,
// then PROJNUMB and DPENNUMB carried behind them.
ui::FollowingList healthList()
{
    ui::FollowingList f =
        rowList(GUSER20D::decl(), 4, GUPPV::ACTNUMB, GUPPV::PROJNUMB, GUPPV::PROJACTNUMBK, QStringLiteral("Health"));
    ui::BrowseMember& m = f.member;
    m.format = "[30R(2)|M~Number~C(0)@n6.2@]|M~Activity~C(0)110L(2)|M~Dispensary Item Description~C(0)@s68@"
               "34R(2)|M~Dosage~C(0)@n9.1@14C|M~Gen~@s1@14C|M~AP~@n1@";
    m.joins = {ListJoin{&GUSER02B::decl(), GUDID::DPENNUMBK, GUPPV::DPENNUMB}};
    m.queue = {GUPPV::ACTNUMB, ListField(0, GUDID::DPENDESC), GUPPV::DOSAGE, GUPPV::GENDER, GUPPV::ACTCOMP,
               GUPPV::PROJNUMB, GUPPV::DPENNUMB};
    m.icons = {ui::ListIcon{GUPPV::ACTCOMP, completionIcons()}};
    tips(m, "Vaccination/Dosing Element");
    m.form = UpdHealthActivityElements();
    m.memos = {{GUPPV::Remarks, QString(), QString::fromUtf8(kRemarksTip)}};
    return f;
}

// The instruction text is stored in the row itself, so this list needs no join, and ACTDESC here
// is the element's own description, not that of the activity above it.
ui::FollowingList generalList()
{
    ui::FollowingList f =
        rowList(GUSER20E::decl(), 5, GUPPG::ACTNUMB, GUPPG::PROJNUMB, GUPPG::PROJACTNUMBK, QStringLiteral("General"));
    ui::BrowseMember& m = f.member;
    m.format = "[30R(2)|M~Number~C(0)@n6.2@]|M~Activity~C(0)130L(2)|M~General Activity Elements~C(0)@s68@"
               "14C|M~Gen~@s1@14C|M~AP~@n1@";
    m.queue = {GUPPG::ACTNUMB, GUPPG::ACTDESC, GUPPG::GENDER, GUPPG::ACTCOMP, GUPPG::PROJNUMB};
    m.icons = {ui::ListIcon{GUPPG::ACTCOMP, completionIcons()}};
    tips(m, "General Activity Element");
    m.form = UpdGeneralActivityElemets();
    m.memos = {{GUPPG::Remarks, QString(), QString::fromUtf8(kRemarksTip)}};
    return f;
}

// Both the code and the description come through the one join on MATNUMB. STOCKREQ is shown with
// three decimals, the same picture its form uses for typing.
ui::FollowingList feedStockList()
{
    ui::FollowingList f = rowList(GUSER20F::decl(), 6, GUNSC::ACTNUMB, GUNSC::PROJNUMB, GUNSC::PROJACTNUMBK,
                                  QStringLiteral("Feed Stock Control"));
    ui::BrowseMember& m = f.member;
    m.format = "[30R(2)|M~Number~C(0)@n6.2@]|M~Activity~C(0)[36L(2)|M~Code~C(0)@s8@150L(2)|M~Description~C(0)@s68@]"
               "|M~Feeding Material~C(0)[56R(2)|M~Req (Kg)~C(0)@n14.3@]|M~Stock~C(0)14C|M~AP~@n1@";
    m.joins = {ListJoin{&GUSER16A::decl(), GUFMI::MATNUMBK, GUNSC::MATNUMB}};
    m.queue = {GUNSC::ACTNUMB,  ListField(0, GUFMI::MATCODE), ListField(0, GUFMI::MATDESC), GUNSC::STOCKREQ,
               GUNSC::ACTCOMP,  GUNSC::PROJNUMB,              GUNSC::MATNUMB};
    m.icons = {ui::ListIcon{GUNSC::ACTCOMP, completionIcons()}};
    tips(m, "Nutrition Stock Control Record");
    m.form = UpdNutritionStockControlElements();
    m.memos = {{GUNSC::Remarks, QString(), QString::fromUtf8(kRemarksTip)}};
    return f;
}

// The counterpart of the feed stock list for dispensary items, with the quantity in units to one
// decimal instead of kilograms to three.
ui::FollowingList dispensaryStockList()
{
    ui::FollowingList f = rowList(GUSER20G::decl(), 7, GUDSC::ACTNUMB, GUDSC::PROJNUMB, GUDSC::PROJACTNUMBK,
                                  QStringLiteral("Dispensary Stock Control"));
    ui::BrowseMember& m = f.member;
    m.format = "[30R(2)|M~Number~C(0)@n6.2@]|M~Activity~C(0)[30L(2)|M~Code~C(0)@s6@150L(2)|M~Description~C(0)@s68@]"
               "|M~Dispensary Item~C(0)[50R(2)|M~Req (Units)~C(0)@n12.1@]|M~Stock~C(0)14C|M~AP~@n1@";
    m.joins = {ListJoin{&GUSER02B::decl(), GUDID::DPENNUMBK, GUDSC::DPENNUMB}};
    m.queue = {GUDSC::ACTNUMB,  ListField(0, GUDID::DPENCODE), ListField(0, GUDID::DPENDESC), GUDSC::STOCKREQ,
               GUDSC::ACTCOMP,  GUDSC::PROJNUMB,               GUDSC::DPENNUMB};
    m.icons = {ui::ListIcon{GUDSC::ACTCOMP, completionIcons()}};
    tips(m, "Health Stock Control Record");
    m.form = UpdVaccinationStockControlElements();
    m.memos = {{GUDSC::Remarks, QString(), QString::fromUtf8(kRemarksTip)}};
    return f;
}

// Every list read again where it stands, the focus then on `focus`.
void refreshAll(ui::MaintenanceBrowse& browse, ui::ListPane& focus)
{
    // The plan list is read before the lists that hang under it. All of them are read, not just
    // the one clicked in, because one mark can concern flags shown in the activity list as well as
    // in the rows below.
    browse.mainList().browse().refresh();
    for (std::size_t i = 0; i < browse.followingCount(); ++i) browse.following(i).browse().refresh();
    focus.browse().setFocus();
}

// The activity highlighted in the activity list, or nullopt.
std::optional<GUPPD::Record> highlightedActivity(ui::MaintenanceBrowse& browse)
{
    // A row id of 0 means no row is highlighted, as when the plan has no activities.
    const std::int64_t rowid = browse.following(Activities).browse().currentRowid();
    if (rowid == 0) return std::nullopt;
    GUPPD::Record r;
    // Reads the stored record into a local copy instead of using the list's row, so the numbers
    // and description are the current ones. A record that can no longer be read counts as no
    // highlight, and callers then skip their work.
    if (browse.context().access<GUSER20B>()->readStored(rowid, &r) != 0) return std::nullopt;
    return r;
}

// Puts a button at place `at` in the list's own button row, moving those already there to the
// right. Callers add place 0 and then 1, so Performed stands before Not Done. The work is
// connected through the browse's procedure, not directly.
QPushButton* rowButton(ui::MaintenanceBrowse& browse, std::size_t list, int at, const QString& text,
                       const QString& tip, std::function<void()> work)
{
    QPushButton* button = ui::browseButton(QIcon(), text, tip, &browse);
    browse.followingButtonRow(list)->insertWidget(at, button);
    browse.procedure().on(button, &QPushButton::clicked, std::move(work));
    return button;
}

// One row of the table below yields two upper buttons, built from `name` with " Performed" and "
// Not-Done" added.
struct KindButton {
    ElementKind kind;
    const char* name;
    const char* performedTip;
    const char* notDoneTip;
};

constexpr KindButton kKindButtons[] = {
    {ElementKind::Nutrition, "Nut", "Mark All the Nutrition Activities as Performed/Completed",
     "Clear all the Nutrition Activity Performed Flags"},
    {ElementKind::Health, "Hth", "Mark all the Health Activities as Performed/Completed",
     "Clear all the Health Activity Performed Flags"},
    {ElementKind::General, "Gen", "Mark all the General Activities as Performed/Completed",
     "Clear all the General  Activity Performed Flags"},
    {ElementKind::FeedStock, "NSO", "Mark the Nutrition Stock Orders as Performed/Completed",
     "Clear the Nutrition Stock Order Performed Flags"},
    {ElementKind::DispensaryStock, "DSO", "Mark the Dispensary Stock Orders as Performed/Completed",
     "Clear the Dispensary Stock Order Performed Flags"},
};

// Joins a list's position to the kind of element it shows. The two must agree: the row id comes
// from the list and is looked up as that kind, so a mismatch would mark a row of another table.
struct ElementButtons {
    std::size_t list;
    ElementKind kind;
    const char* performedTip;
    const char* notDoneTip;
};

constexpr ElementButtons kElementButtons[] = {
    {Nutrition, ElementKind::Nutrition, "Mark the Nutrition Activity as Performed/Completed",
     "Clear the Nutrition Activity Performed Flag"},
    {Health, ElementKind::Health, "Mark the Health Activity as Performed/Completed",
     "Clear the Health Activity Performed Flag"},
    {General, ElementKind::General, "Mark the General Activity as Performed/Completed",
     "Clear the General  Activity Performed Flag"},
    {FeedStock, ElementKind::FeedStock, "", ""},
    {DispensaryStock, ElementKind::DispensaryStock, "", ""},
};

// Adds marks at three levels: the whole activity, one kind of element within it, and a single row.
// The first two act on the highlighted activity and return the focus to the activity list; the
// last acts on its own list and keeps the focus there.
void dressMarks(ui::MaintenanceBrowse& browse)
{
    ui::ListPane& activities = browse.following(Activities);
    // Makes the click handler for a given flag value. `v` is copied into the handler, while the
    // browse and the pane are held by reference, so a handler must not run after the browse is
    // gone.
    const auto wholeActivity = [&browse, &activities](std::uint8_t v) {
        return [&browse, &activities, v] {
            // With no activity highlighted nothing is marked, but the lists are still read again.
            if (const auto a = highlightedActivity(browse)) markActivity(browse.context(), a->PROJNUMB, a->ACTNUMB, v);
            refreshAll(browse, activities);
        };
    };
    rowButton(browse, Activities, 0, QStringLiteral("&Performed"), QStringLiteral("Mark Over-All Activity as Performed"),
              wholeActivity(Performed));
    rowButton(browse, Activities, 1, QStringLiteral("&Not-Done"),
              QStringLiteral("Clear Over-all Activity Performed Flag"), wholeActivity(NotDone));
    for (const KindButton& k : kKindButtons) {
        const QString name = QString::fromUtf8(k.name);
        // Performed is added before Not-Done for each kind, giving ten buttons from the five
        // kinds.
        for (const bool done : {true, false})
            browse.addUpperButton(-1, name + (done ? QStringLiteral(" Performed") : QStringLiteral(" Not-Done")),
                                  QString::fromUtf8(done ? k.performedTip : k.notDoneTip),
                                  [&browse, &activities, kind = k.kind, done](const ui::Highlighted&) {
                                      if (const auto a = highlightedActivity(browse)) {
                                          // Performed and not done go through separate functions
                                          // here, unlike the other two levels, which pass the
                                          // value to one function.
                                          if (done)
                                              markKindPerformed(browse.context(), a->PROJNUMB, a->ACTNUMB, kind);
                                          else
                                              markKindNotDone(browse.context(), a->PROJNUMB, a->ACTNUMB, kind);
                                      }
                                      refreshAll(browse, activities);
                                  });
    }
    for (const ElementButtons& e : kElementButtons) {
        ui::ListPane& pane = browse.following(e.list);
        const auto one = [&browse, &pane, kind = e.kind](std::uint8_t v) {
            return [&browse, &pane, kind, v] {
                // The row id is asked for at the click, so the mark goes to the row highlighted
                // then, not to the one highlighted when the button was made.
                markElement(browse.context(), kind, pane.browse().currentRowid(), v);
                refreshAll(browse, pane);
            };
        };
        rowButton(browse, e.list, 0, QStringLiteral("Performed"), QString::fromUtf8(e.performedTip), one(Performed));
        rowButton(browse, e.list, 1, QStringLiteral("Not Done"), QString::fromUtf8(e.notDoneTip), one(NotDone));
    }
}

// Re-Calculate, the activity-type check after the activity form, the tab
// that follows the highlighted activity, and the marks.
void dressPlanBrowse(ui::MaintenanceBrowse& browse)
{
    ui::ListPane& activities = browse.following(Activities);
    browse.addButton(0, QStringLiteral("Re-&Calculate"),
                     QStringLiteral("Re-Calculate Nutrition and Health Order Requirements"),
                     [&browse, &activities](const ui::Highlighted& at) {
                         // The highlighted record comes untyped; the cast holds because the main
                         // list is over GUSER20A, whose record this is. It is null when no plan is
                         // highlighted, and then only the lists are read again.
                         const auto* p = static_cast<const GUPPH::Record*>(at.record);
                         if (p) recalculateStockRequirements(browse.context(), p->PROJNUMB);
                         refreshAll(browse, activities);
                     });
    // After the activity form, whatever it answered, the plan's activity types are checked.
    activities.ran = [&browse, ran = std::move(activities.ran)](Response response) {
        if (ran) ran(response);
        const auto* p = static_cast<const GUPPH::Record*>(browse.highlighted().record);
        if (p) checkPlanActivityTypes(browse.context(), p->PROJNUMB);
    };
    // A stock-control activity shows its feed stock rows, or its dispensary
    // stock rows where it orders only dispensary items; any other activity
    // its nutrition elements.
    browse.procedure().on(&activities.browse(), &ui::BrowseView::currentRowChanged, [&browse](int) {
        // With no readable activity, as in an empty list, the choice stays on Nutrition.
        const auto a = highlightedActivity(browse);
        std::size_t list = Nutrition;
        // The description decides this, not ACTTYPE, so rewording a stock-control activity can
        // change which tab it opens.
        if (a && reports::isStockControlActivity(a->ACTDESC)) {
            DataContext& ctx = browse.context();
            // Dispensary stock is chosen only with no feed rows and at least one dispensary row.
            // Counts of 0 and 3 give DispensaryStock; 2 and 3 give FeedStock, and so do 0 and 0.
            const bool dispensaryOnly =
                elementCount(ctx, ElementKind::FeedStock, a->PROJNUMB, a->ACTNUMB) == 0 &&
                elementCount(ctx, ElementKind::DispensaryStock, a->PROJNUMB, a->ACTNUMB) > 0;
            list = dispensaryOnly ? DispensaryStock : FeedStock;
        }
        // The activity list is number 0 and has no tab, so a tab's index is the list's number less
        // one: Nutrition 1 opens tab 0 and FeedStock 4 opens tab 3. The pointer may be null, and
        // then nothing is switched.
        if (QTabWidget* tabs = browse.listTabs()) tabs->setCurrentIndex(static_cast<int>(list) - 1);
    });
    dressMarks(browse);
}

}  // namespace

// `access` is kept as a plain pointer in the delete handler and passed on to the form, so it must
// outlive the definition. The path is not used.
ui::BrowseMember BrwProjectPlan(AccessControl* access, const std::filesystem::path&)
{
    ui::BrowseMember def;
    def.table = &GUSER20A::decl();
    def.procedure = kProcedure;
    def.caption = QStringLiteral("Browse Olvany Project Plan Records...");
    def.listTip = QStringLiteral("Browsing the Project Plans");
    def.widthDlu = 640;
    def.heightDlu = 440;
    def.format = "[40L(2)|M~Code~C(0)@s8@150L(2)|M~Name~C(0)@s45@14C|M~PT~@n1@14C|M~FR~@n1@]|M~Project Plan~C(0)"
                 "[60L(2)|M~Group~C(0)@s14@]|M~Breeding~C(0)[30R(2)|M~Perc~C(0)@n6.2@]|M~Lam~C(0)"
                 "[26R(2)|M~Nut~C(0)@n3@26R(2)|M~Hth~C(0)@n3@]|M~Order Days~C(0)"
                 "[30R(2)|M~Mating~C(0)@n6@30R(2)|M~Resting~C(0)@n6@]|M~Periods~C(0)"
                 "[44R(2)|M~Start Date~C(0)@d06b@]|M~Project~C(0)14C|M~PC~@n1@";
    def.joins = {ListJoin{&HDATA04A::decl(), HDBGT::GROUPNUMBK, GUPPH::BGRPNUMB}};
    // Twelve fields for the twelve columns, in the same order, then PROJNUMB and BGRPNUMB without
    // a column. The group's code is read through the join on BGRPNUMB.
    def.queue = {GUPPH::PROJCODE,   GUPPH::PROJNAME,   GUPPH::PLANTYPE,   GUPPH::FUP_RAMS,
                 ListField(0, HDBGT::GROUPCODE),       GUPPH::ANTLAMPERC, GUPPH::NUTORDDAYS,
                 GUPPH::HTHORDDAYS, GUPPH::MATEPERIOD, GUPPH::RESTPERIOD, GUPPH::STRDATE,
                 GUPPH::PROJCOMP,   GUPPH::PROJNUMB,   GUPPH::BGRPNUMB};
    // The plan type has no icon and shows as its digit. The completed flag has a mark for 1 only.
    def.icons = {ui::ListIcon{GUPPH::FUP_RAMS, followUpIcons()},
                 ui::ListIcon{GUPPH::PROJCOMP, {{1, ui::listMark(ui::ListMark::Tick)}}}};
    def.orders = {BrowseOrder{QString(), GUPPH::PROJCODEDK, ui::LocatorKind::Step}};
    tips(def, "Project Plan Record");
    def.form = UpdProjectPlanHeader(access);
    // The delete works in two steps: the row id is turned into a plan number from the stored
    // record, then that number goes to deleteProjectPlan. A record that cannot be read gives 0.
    deletesThrough(
        def, access,
        [](DataContext& ctx, std::int64_t rowid) {
            GUPPH::Record r;
            return ctx.access<GUSER20A>()->readStored(rowid, &r) == 0 ? r.PROJNUMB : 0u;
        },
        [access](DataContext& ctx, std::uint32_t plan) { return deleteProjectPlan(ctx, access, plan); });
    def.printButton = true;
    def.printTip = QStringLiteral("Print the Project Plan");
    // With no plan highlighted the print is called with plan number 0.
    def.report = [](DataContext& ctx, reports::ReportHost& host, const ui::Highlighted& at) {
        const auto* p = static_cast<const GUPPH::Record*>(at.record);
        return reports::Print_ILS_ProjectPlan(ctx, host, p ? p->PROJNUMB : 0);
    };
    // The order must match the enumeration at the top. The buttons, the refresh and the tab switch
    // all reach the lists by position, so swapping two entries would put marks of one kind on rows
    // of another.
    def.following = {activityList(), nutritionList(), healthList(), generalList(), feedStockList(),
                     dispensaryStockList()};
    // Stored to be run later, since the panes, button rows and tabs it works on do not exist while
    // the definition is being filled.
    def.dress = dressPlanBrowse;
    return def;
}

}  // namespace vlk::plans
