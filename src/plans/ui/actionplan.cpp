// Olvany > Action Plan (BrwActionPlan): the outstanding activities of every
// open plan in date, group and number order, compiled into the window's own
// work tables as it opens and again on Compile, with the highlighted
// activity's remarks and instructions under the list; the two prints ask for
// their period. Closing the window empties its work tables.
#include "plans/actionplan.h"

#include <QPushButton>

#include "dictionary/generated/WRKTAB09.h"
#include "plans/ui/planwindows.h"
#include "reports/plans/actionplanprints.h"
#include "ui/browseview.h"
#include "ui/listpane.h"
#include "ui/qtreporthost.h"

namespace vlk::plans {

using namespace vlk::dict;
using ui::BrowseOrder;

namespace {

// The work tables are filled before the refresh, as the list shows what they hold. The highlight
// goes back to the first row because the rows it stood on have been compiled anew, and the focus
// returns from the button to the list.
void compile(ui::MaintenanceBrowse& browse)
{
    compileActionPlan(browse.context());
    browse.mainList().browse().refresh();
    browse.mainList().browse().setCurrentRow(0);
    browse.mainList().browse().setFocus();
}

// Takes any callable of context and report host, so both prints share the host setup; what the
// callable returns is dropped. The host is a local, so a report must be finished with it when run
// returns. The list is refreshed afterwards but not compiled again.
template <class Print>
void print(ui::MaintenanceBrowse& browse, Print run)
{
    ui::QtReportHost host(browse.context().errors().port(), browse.procedure().settingsFile(), &browse);
    run(browse.context(), host);
    browse.mainList().browse().refresh();
}

}  // namespace

ui::BrowseMember BrwActionPlan(AccessControl*, const std::filesystem::path&)
{
    ui::BrowseMember def;
    def.table = &WRKTAB09::decl();
    def.procedure = std::string(ActionPlanProcedure);
    def.caption = QStringLiteral("Browse the Project Action Plan...");
    def.listTip = QStringLiteral("The outstanding activities of the open project plans");
    def.widthDlu = 560;
    def.heightDlu = 420;
    // Five columns under three group headings, matched by position to the queue below. Its sixth
    // field, STRSORT, has no column here, so a new column must be placed in both at the same
    // position.
    def.format = "[44R(2)|M~Date~C(0)@d06b@]|M~Action~C(0)[60L(2)|M~Group~C(0)@s14@]|M~Breeding~C(0)"
                 "[34R(2)|M~No.~C(0)@n7.2@200L(2)|M~Activity Description~C(0)@s68@150L(2)|M~Name~C(0)@s45@]"
                 "|M~Project~C(0)";
    def.queue = {WRK9::ACTDATE, WRK9::BGRP_CODE, WRK9::ACTNUMB, WRK9::ACTDESC, WRK9::PROJNAME, WRK9::STRSORT};
    // The single order follows the compiled sort string, so the date, group and number sequence
    // depends on how that string is built.
    def.orders = {BrowseOrder{QString(), WRK9::STRSORTK, ui::LocatorKind::Step}};
    def.updates = false;
    // The activity's remarks beside the list; the instructions on two tabs
    // under it, turned to the orders for a stock-control activity.
    const QString activity = QStringLiteral("Activity Instructions");
    const QString orders = QStringLiteral("Order Instructions");
    // The label serves as the tip as well, and the tab caption decides which page the memo is put
    // on.
    auto memo = [](MemoId id, const char* label, const QString& tab) {
        return ui::MemoField{id, QString::fromLatin1(label), QString::fromLatin1(label), tab};
    };
    def.memos = {{WRK9::ActRemark, QStringLiteral("Activity Remarks"), QStringLiteral("The activity's remarks")},
                 memo(WRK9::NutRemark, "Nutrition Instructions", activity),
                 memo(WRK9::TrtRemark, "Vaccination/Dosing Instructions", activity),
                 memo(WRK9::GenRemark, "General Activity Instructions", activity),
                 memo(WRK9::NSORemark, "Nutrition Stock Required Instructions", orders),
                 memo(WRK9::TSORemark, "Vaccination/Dosing Stock Required Instructions", orders)};
    def.memoSheet = true;
    // The page follows the highlighted row's description. The caption returned has to match one of
    // the two tab texts above, so a renamed tab must be changed in both places.
    def.memoPage = [](const void* record) {
        const auto& row = *static_cast<const WRK9::Record*>(record);
        return QString::fromLatin1(actionPlanInstructionTab(row.ACTDESC));
    };
    def.closeTip = QStringLiteral("Close the Action Plan");
    // The button handlers keep a reference to the browse, so they may not outlive it.
    def.dress = [](ui::MaintenanceBrowse& browse) {
        browse.addButton(0, QStringLiteral("Print &Activities"),
                         QStringLiteral("Print the Intensive Lambing System Action Plan "),
                         [&browse](const ui::Highlighted&) {
                             // The lambda gives the report the two-argument form that print calls.
                             print(browse, [](DataContext& ctx, reports::ReportHost& host) {
                                 return reports::Print_ILS_ActionPlan(ctx, host);
                             });
                         });
        browse.addButton(1, QStringLiteral("Print O&rders"),
                         QStringLiteral("Print the ILS Action Plan Stock Requirement Summary"),
                         [&browse](const ui::Highlighted&) {
                             print(browse, [](DataContext& ctx, reports::ReportHost& host) {
                                 return reports::Print_ILS_AP_Orders(ctx, host);
                             });
                         });
        browse.addButton(2, QStringLiteral("Co&mpile"), QStringLiteral("Compile the Action Plan again"),
                         [&browse](const ui::Highlighted&) { compile(browse); });
        // The first compile comes last, once the buttons are in place, and is the same one the
        // Compile button runs.
        compile(browse);
    };
    // The rows are of use only while the window is open, since the next opening compiles them
    // again.
    def.closing = [](ui::MaintenanceBrowse& browse) { emptyActionPlan(browse.context()); };
    return def;
}

}  // namespace vlk::plans
