// BrwProgenyRecords: the progeny of one animal as a member of the animal
// frame, with its totals, the views of a progeny on the right click, and the
// list printed or exported through a user-defined report layout. The list is
// the area's (lambing/progenybrowse.h), written into the frame's own work
// table so that the kit's list shows it.
#include "lambing/progenybrowse.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

#include <memory>

#include "common/animal/animalstepping.h"
#include "common/selection/worktables.h"
#include "common/ui/animalframe.h"
#include "common/ui/reportlookups.h"
#include "dictionary/generated/GUSER07A.h"
#include "dictionary/generated/WRKTAB09.h"
#include "dictionary/globals.h"
#include "lambing/lambingfields.h"
#include "lambing/ui/lambingwindows.h"
#include "runtime/fixedstring.h"
#include "runtime/workerprogress.h"
#include "ui/browseview.h"
#include "ui/countshown.h"
#include "ui/icons.h"
#include "ui/listpane.h"
#include "ui/lookupdefinition.h"
#include "ui/popupmenu.h"
#include "ui/procedureregistry.h"
#include "ui/qtreporthost.h"

namespace vlk::lambing {

using namespace vlk::dict;
using ui::ListField;

namespace {

// The list's totals and heading as it was last built; its rows are the
// frame's work table's.
struct ShownProgeny {
    ProgenyTotals totals;
    std::string heading;
};

// The views of a progeny on the right click, in order.
const std::vector<common::AnimalViewItem> kViews = {
    {"View Progeny's Reproduction Statistics", "ViewReproductionStatistics"},
    {"View Progeny's Lambing Statistics", "ViewLambingStatistics"},
    {"View Progeny's Veterinary Statistics", "ViewVeterinaryStatistics"},
    {"View Progeny's Hoof Care Statistics", "ViewHoofCareStats"},
    {"View Progeny's Growth Statistics", "ViewGrowthStatistics"},
    {"View Progeny's Parasite Statistics", "ViewParasiteStatistics"},
    {"View Progeny's Ruminant Statistics", "ViewRuminantStatistics"},
    {"View Progeny's Sire Recommendations", "ViewSireRecommendations"},
    {"View Progeny's Production Group History", "ViewProductionGroupHistory"},
    {"View Progeny's Feeding Group History", "ViewFeedingGroupHistory"},
    {"View Progeny's Pedigree Information", "ViewAnimalPedigree"},
};

// The work table's rows as the fill wrote them, newest first.
ui::BrowseMember progenyList()
{
    ui::BrowseMember m;
    m.table = &WRKTAB09_decl;
    m.procedure = std::string(ProgenyBrowseProcedure);
    m.listTip = QStringLiteral("Browse Progeny Information");
    // Eight columns take the first eight fields of `queue` in order, so GROUPDESC, the seventh,
    // stands under Method. INTNUMB, the ninth, has no column; viewsPopup reads it to know which
    // animal the row is.
    m.format =
        "45L(2)|M~Birth Date~C(0)@d06B@[56L(2)|M~Identity Number~C(0)@s14@]|M~Progeny's~C(0)"
        "[56L(2)|M~Identity Number~C(0)@s14@]|M~Parent's~C(0)[20L(2)|M~Code~C(0)@s3@]|M~Brd~C(0)"
        "34L(2)|M~Gender~C(0)@s7@38L(2)|M~In Flock~C(0)@s8@[38L(2)|M~Method~C(0)@s8@]|M~Service~C(0)"
        "260L(2)|M~Animals Name~@s65@";
    m.queue = {WRK9::BRTDATE,   WRK9::IDENNUMB, WRK9::BDAMIDEN,  WRK9::BRDCODE, WRK9::SCDESCRIP,
               WRK9::CANDESC,   WRK9::GROUPDESC, WRK9::PROGNAME, WRK9::INTNUMB};
    // The rows stand in the order of STRSORTK alone: there is no locator, and sorting by heading
    // and updates are off, since the rows are a list the fill builds anew.
    m.orders = {ui::BrowseOrder{QString(), WRK9::STRSORTK, ui::LocatorKind::None}};
    m.headerSort = false;
    m.updates = false;
    return m;
}

// The layout the user chooses for a print or an export.
std::optional<ReportChoice> chooseLayout(DataContext& ctx, QWidget* parent)
{
    // Leaving the selection without a choice gives nullopt, on which print and export both stop
    // without a message.
    const auto chosen = ui::choose<GUSER07A>(ui::callFrom(ctx, parent), common::SelectUserDefReport(), parent);
    if (!chosen) return std::nullopt;
    return ReportChoice{chosen->REPNUMB, std::string(clip(chosen->REPIDEN)), chosen->REPCATEG};
}

void viewsPopup(ui::ProcedureHost& host, common::AnimalFrame& frame, ui::ListPane& pane, const QPoint& at)
{
    const int row = pane.browse().currentRow();
    if (row < 0 || pane.model().rowCount() == 0) return;
    // The number comes from the field without a column. get_if gives null when the value holds
    // another type than std::int64_t, and then no menu opens.
    const SqlValue value = pane.model().value(row, WRK9::INTNUMB);
    const auto* number = std::get_if<std::int64_t>(&value);
    if (!number) return;
    // The frame goes on showing its animal once the view has taken the progeny.
    ui::popUpOnce(common::animalViewsMenu(host, kViews, static_cast<std::uint32_t>(*number), frame.shown().number,
                                          pane.browse().table()),
                  at);
}

ui::SummaryLabel total(const char* label, std::shared_ptr<ShownProgeny> shown, std::uint32_t ProgenyTotals::*count)
{
    // The label keeps the shared pointer and the member, not a number. The fill assigns into the
    // same ShownProgeny, so the next showing reads the new count without the label being set up
    // again.
    return {QString::fromUtf8(label),
            [shown, count](DataContext&, const void*) { return ui::countShown(shown->totals.*count); }};
}

void dress(common::AnimalFrame& frame, std::shared_ptr<ShownProgeny> shown)
{
    // progenyBrowse gives the frame a single list, so its index is 0. The click handlers below
    // keep references to it and to the frame, and a share in `shown`.
    ui::ListPane& pane = frame.list(0);
    auto* print = ui::browseButton(ui::appIcon(ui::AppIcon::Print), QStringLiteral("Print"),
                                   QStringLiteral("Print the Displayed Progeny Records"), &frame);
    auto* exportButton = new QPushButton(QStringLiteral("Export"), &frame);
    exportButton->setToolTip(QStringLiteral("Export the Displayed Progeny Records"));
    exportButton->setObjectName(QStringLiteral("EXPORTBTN"));
    // In a dialog Qt lets an auto-default button take the Enter key; switched off, Enter does not
    // start an export.
    exportButton->setAutoDefault(false);
    // Positions count from 0 and the order of the two calls matters: a row of A, B becomes A,
    // Print, B and then A, Print, Export, B.
    frame.buttonRow()->insertWidget(1, print);
    frame.buttonRow()->insertWidget(2, exportButton);
    frame.procedure().on(print, &QPushButton::clicked, [&frame, &pane, shown] {
        DataContext& ctx = frame.context();
        // Checked before the layout is chosen, so the user is not asked for a layout with nothing
        // to print.
        if (shown->totals.progeny == 0) {
            ctx.errors().port().message(std::string(NoProgenyToPrintText), "Warning", Icon::Exclamation, Button::Ok);
            return;
        }
        const auto layout = chooseLayout(ctx, &frame);
        if (!layout) return;
        ui::QtReportHost reportHost(ctx.errors().port(), frame.procedure().settingsFile(), &frame);
        printProgeny(ctx, reportHost, ctx.errors().port(), shown->totals, layout, shown->heading);
        pane.browse().table()->setFocus();
    });
    frame.procedure().on(exportButton, &QPushButton::clicked, [&frame, &pane, shown] {
        DataContext& ctx = frame.context();
        if (shown->totals.progeny == 0) {
            ctx.errors().port().message(std::string(NoProgenyToExportText), "Warning", Icon::Exclamation, Button::Ok);
            return;
        }
        const auto layout = chooseLayout(ctx, &frame);
        if (!layout) return;
        ui::QtReportHost reportHost(ctx.errors().port(), frame.procedure().settingsFile(), &frame);
        // Takes the same kind of layout as the print, but a folder from runFolder in place of the
        // heading.
        exportProgeny(ctx, reportHost, ctx.errors().port(), shown->totals, layout, runFolder(1));
        pane.browse().table()->setFocus();
    });
}

}  // namespace

common::AnimalFrameDefinition progenyBrowse(ui::ProcedureHost& host)
{
    common::AnimalFrameDefinition def;
    def.procedure = std::string(ProgenyBrowseProcedure);
    def.caption = QStringLiteral("Browse Progeny Information for: xxxx-ccyy-nnnn");
    def.rights = RightsList{def.procedure, paddedControlList({"Access"}), RefusedControl::Hide, KitEntries{}};
    def.lookupSex = 'G';
    // The frame's own views menu is off because the list brings one of its own, which views the
    // progeny on the row and not the animal of the frame.
    def.viewsPopup = false;
    // The two switches are read when the stepping is asked for, not when the definition is made.
    def.stepping = [](DataContext& ctx) { return common::everyAnimalStepping(ctx, GBL.INFLOCK != 0, GBL.MALES != 0); };
    // One ShownProgeny serves the fill, the summary labels and the two buttons. It is made anew in
    // each call, so two definitions do not share their totals.
    auto shown = std::make_shared<ShownProgeny>();
    common::AnimalFrameList list;
    list.member = progenyList();
    list.member.form.member.table = &WRKTAB09_decl;
    list.member.form.member.rights = def.rights;
    list.member.popup = [&host](ui::ListPane& pane, const QPoint& at) {
        if (auto* frame = dynamic_cast<common::AnimalFrame*>(pane.browse().window()))
            viewsPopup(host, *frame, pane, at);
    };
    list.fill = [shown](common::AnimalFrame& frame) {
        DataContext& ctx = frame.context();
        *shown = ShownProgeny{};
        // `shown` has been reset by now. With no such animal the work table is emptied too, so the
        // rows of the animal shown before do not remain.
        const auto animal = animalOf(ctx, frame.shown().number);
        if (!animal) {
            common::EMPTYWORKTABLE09(ctx, ProgenyBrowseProcedure);
            return;
        }
        shown->heading = progenyHeading(ctx, *animal);
        // A sire of many thousand progeny takes a while: the window answers,
        // its bar moves, and Close stops the build with no row shown.
        const std::uint32_t number = animal->ANIMNUMB;
        // Number and side are settled here, so the worker needs neither `animal` nor the frame's
        // context; it reads through the DataContext it is handed.
        const bool asDam = listsAsDam(ctx, *animal);
        // The build counts into a value of its own, copied to shown->totals when runOnWorker
        // reports success. After a stopped build the totals stay as the reset left them, in
        // keeping with a list that shows no row.
        ProgenyTotals built;
        if (frame.runOnWorker([&](DataContext& worker, WorkerProgress& progress) {
                built = fillProgenyList(worker, number, asDam, &progress);
            }))
            shown->totals = built;
    };
    list.summaries = {
        total("Female Prog .:", shown, &ProgenyTotals::females), total("Male Prog .:", shown, &ProgenyTotals::males),
        total("Total Prog .:", shown, &ProgenyTotals::progeny), total("Alive .:", shown, &ProgenyTotals::alive)};
    def.lists.push_back(std::move(list));
    def.dress = [shown](common::AnimalFrame& frame) { dress(frame, shown); };
    def.widthDlu = 560;
    return def;
}

}  // namespace vlk::lambing
