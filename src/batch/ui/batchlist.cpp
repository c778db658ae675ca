/*
 * Builds and opens the browse window in which an animal batch's rows are listed, marked, posted
 * and printed. A GroupBatchWindow describes the batch; batchWindowMember turns it into a browse
 * definition and adds Compile, Post and Print, and openBatchWindow opens the result. The callbacks
 * share that description and one changesPosted flag, which a successful Post sets and a print, or
 * an answer to the print question, clears. Compile and closing both ask that question first, while
 * the posted rows still stand.
 */
#include "batch/ui/batchlist.h"

#include <QColor>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "batch/frame/batchframework.h"
#include "batch/frame/reprobatch.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/WRKTAB02.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/formmember.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/workerprogress.h"
#include "ui/countshown.h"
#include "ui/browseview.h"
#include "ui/listpane.h"
#include "ui/procedureregistry.h"
#include "ui/singlerecordform.h"
#include "ui/ticklist.h"

namespace vlk::batch {

using namespace vlk::dict;

// Pairs column values with marks: POSTED, for one, shows a tick for 1 and the red mark for 2. The
// two udder columns hold letters, so they leave the number list empty and pass the letter marks
// instead. The full set is returned, and batchList() keeps those whose column is shown.
std::vector<ui::ListIcon> batchRowIcons()
{
    const QIcon tick = ui::listMark(ui::ListMark::Tick);
    const QIcon refused = ui::listMark(ui::ListMark::Red);
    // The udder halves: active, dead and mastitis.
    const std::vector<std::pair<QString, QIcon>> halves = {
        {QStringLiteral("A"), ui::letterMark(QLatin1Char('A'), QColor(0, 160, 0))},
        {QStringLiteral("D"), ui::letterMark(QLatin1Char('D'), QColor(64, 64, 64))},
        {QStringLiteral("M"), ui::letterMark(QLatin1Char('M'), QColor(Qt::red))}};
    return {ui::ListIcon{WRK2::SELECTED, {{1, tick}}},
            ui::ListIcon{WRK2::POSTED, {{1, tick}, {2, refused}}},
            ui::ListIcon{WRK2::PREGSTATUS, {{1, tick}}},
            ui::ListIcon{WRK2::LACTSTATUS, {{1, tick}}},
            ui::ListIcon{WRK2::RFQSTATUS, {}, 0, halves},
            ui::ListIcon{WRK2::LFQSTATUS, {}, 0, halves}};
}

// The identity order always comes first, and the batch's own tabs follow in the order given. With
// no tabs the list has that one order.
std::vector<ui::BrowseOrder> batchOrders(std::initializer_list<BatchOrderTab> tabs)
{
    std::vector<ui::BrowseOrder> orders{ui::BrowseOrder{QStringLiteral("Identity No"), WRK2::STRSORTK,
                                                        ui::LocatorKind::Entry, WRK2::STRSORT.index, {},
                                                        QStringLiteral("Find By Identity Number .:")}};
    for (const BatchOrderTab& tab : tabs)
        orders.push_back(ui::BrowseOrder{QString::fromLatin1(tab.name), tab.key, ui::LocatorKind::Incremental});
    return orders;
}

QString batchCounter(std::uint64_t n)
{
    return ui::countShown(static_cast<std::int64_t>(n));
}

std::vector<ui::SummaryLabel> batchCounters(std::string_view procedure)
{
    // These callbacks run later, whenever the counters are refreshed, so they keep their own copy
    // of the procedure name and not the view passed in.
    return {
        ui::SummaryLabel{QStringLiteral("No Records .:"),
                         [](DataContext& ctx, const void*) {
                             return batchCounter(static_cast<std::uint64_t>(ctx.access<WRKTAB02>()->recordCount()));
                         }},
        ui::SummaryLabel{QStringLiteral("Selected .:"),
                         [name = std::string(procedure)](DataContext& ctx, const void*) { return batchCounter(countSelected(ctx, name)); }},
        ui::SummaryLabel{QStringLiteral("Posted .:"),
                         [name = std::string(procedure)](DataContext& ctx, const void*) { return batchCounter(countPosted(ctx, name)); }},
    };
}

ui::ListMarks batchRowMarks(std::string_view procedure, const MarkSteps& steps, const QString& reminder)
{
    ui::TickButtonTexts texts;
    texts.selectAll = QStringLiteral("Select All");
    texts.selectAllTip = QStringLiteral("Mark all the Animals in the Browse List as Selected") + reminder;
    texts.selectOne = QStringLiteral("Select One");
    texts.selectOneTip = QStringLiteral("Mark the Highlighted record as Selected") + reminder;
    texts.deselectAll = QStringLiteral(" Deselect All");
    texts.deselectAllTip = QStringLiteral("Un-Mark all Animals in the Browse List");
    texts.deselectOne = QStringLiteral("Deselect One");
    texts.deselectOneTip = QStringLiteral("Un-Mark the Selection of the Highligted record");
    texts.selectOneSecond = true;
    // Copied because the callbacks below outlive the view. The first sets a row to the state it is
    // given; the second passes no state and leaves it to markBatchRow to settle the new one.
    const std::string name(procedure);
    // Every row marked on the window's worker, a block at a time under its bar.
    return ui::ListMarks{
        {},
        [name](DataContext& ctx, std::int64_t rowid, bool marked) { markBatchRow(ctx, rowid, marked, name); },
        [name](DataContext& ctx, std::int64_t rowid) { markBatchRow(ctx, rowid, std::nullopt, name); },
        texts,
        [name, steps](DataContext& worker, bool marked, WorkerProgress& progress) {
            markAllRows(worker, marked, name, steps,
                        [&progress](std::int64_t done, std::int64_t blocks) { progress.blocksDone(done, blocks); });
        }};
}

namespace {

// The list over the window's rows: its columns and orders, the icons of the
// columns it shows, the marks, the Post right, the reason and the counters.
ui::BrowseMember batchList(const GroupBatchWindow& w)
{
    ui::BrowseMember def;
    def.table = &WRKTAB02::decl();
    def.procedure = w.procedure;
    def.caption = w.caption;
    def.listTip = QStringLiteral("The Animals of the Batch");
    def.widthDlu = 560;
    def.heightDlu = 300;
    def.format = ui::groupedListFormat(w.columns);
    def.queue = ui::listQueueOf(w.columns);
    def.orders = w.orders;
    // Only icons of columns this window shows are taken, matched by field index. The break is
    // needed because the icon has been moved away: a second match would add an emptied one.
    for (ui::ListIcon& icon : batchRowIcons())
        for (const BatchColumn& c : w.columns)
            if (c.field.index == icon.field.index) {
                def.icons.push_back(std::move(icon));
                break;
            }
    def.form.member.table = &WRKTAB02::decl();
    def.form.member.procedure = w.procedure;
    def.form.member.rights = postRights(w.procedure);
    def.updates = true;
    // Rows come from Compile and change through the marks and Post, so entering, editing and
    // deleting them by hand are switched off.
    def.inserts = def.edits = def.deletes = false;
    def.closeTip = QStringLiteral("Close the Browse Window");
    def.marks = batchRowMarks(w.procedure, GroupMarkSteps);
    def.memos = {ui::MemoField{WRK2::Rejections, QStringLiteral("Rejections"),
                               QStringLiteral("Why the Animal was not posted")}};
    def.summaries = batchCounters(w.procedure);
    return def;
}

}  // namespace

ui::BrowseMember batchWindowMember(GroupBatchWindow window)
{
    // The callbacks run long after this function has returned, so the description is held in a
    // shared pointer that each of them keeps alive.
    auto w = std::make_shared<GroupBatchWindow>(std::move(window));
    // The flag is the one the caller put in the description, not a new one, so both sides see the
    // same value. It is followed without a test and must not be null.
    std::shared_ptr<bool> changesPosted = w->changesPosted;
    ui::BrowseMember def = batchList(*w);
    const auto print = [w, changesPosted](ui::MaintenanceBrowse& browse) {
        w->print(browse);
        *changesPosted = false;
    };
    // Asks only when something was posted since the last print or answer. Yes prints; any answer
    // clears the flag, so a declined report is not offered again until the next posting.
    const auto offerPrint = [w, changesPosted, print](ui::MaintenanceBrowse& browse) {
        if (!*changesPosted) return;
        if (browse.context().errors().port().message(w->printQuestion, "Warning", w->printQuestionIcon,
                                                     Button::Yes | Button::No, Button::Yes) == Button::Yes)
            print(browse);
        *changesPosted = false;
    };
    // The list and the counters are refreshed separately, so a change to the rows needs both
    // calls.
    const auto reread = [](ui::MaintenanceBrowse& browse) {
        browse.browse().refresh();
        browse.refreshSummaries();
    };
    def.dress = [w, changesPosted, print, offerPrint, reread](ui::MaintenanceBrowse& browse) {
        // Compile, Post and Print stand before Close.
        const int at = browse.closePlace();
        browse.addButton(at, QStringLiteral("&Compile"), w->compileTip, [&browse, w, offerPrint, reread](const ui::Highlighted&) {
            // The report is offered before the compile can replace the rows it would cover. If the
            // compile gives false, the list is left as it stands; otherwise it is read again from
            // the first row.
            offerPrint(browse);
            if (!w->compile(browse)) return;
            reread(browse);
            browse.browse().setCurrentRow(0);
        });
        QPushButton* post = browse.addButton(at + 1, QStringLiteral("&Post"), w->postTip,
                                             [&browse, w, changesPosted, reread](const ui::Highlighted&) {
                                                 // The right is the user's now, not as the button was shown.
                                                 if (!browse.mainList().rights().require(
                                                         browse.context().errors().port(), "PostBtn"))
                                                     return;
                                                 // The flag is only ever set here, never cleared by a
                                                 // posting that gives false, so an earlier posting
                                                 // still gets its print question. The list is read
                                                 // again in both cases.
                                                 if (w->post(browse)) *changesPosted = true;
                                                 reread(browse);
                                             });
        // Uses the same right name as the test on pressing, so the button's state and that test go
        // by one right.
        browse.protectControl(post, "PostBtn");
        browse.addButton(at + 2, QStringLiteral("P&rint"), w->printTip, [&browse, w, print](const ui::Highlighted&) {
            // A batch with its own printPressed takes over the button completely: print() is not
            // called, so the flag is not cleared here.
            if (w->printPressed)
                w->printPressed(browse);
            else
                print(browse);
        });
    };
    // The order matters: the report is offered while the rows are still there, and only then are
    // both work tables emptied for this procedure.
    def.closing = [w, offerPrint](ui::MaintenanceBrowse& browse) {
        offerPrint(browse);
        common::EMPTYWORKTABLE01(browse.context(), w->procedure);
        common::EMPTYWORKTABLE02(browse.context(), w->procedure);
    };
    return def;
}

ui::MaintenanceBrowse* openBatchWindow(ui::ProcedureHost& host, ui::BrowseMember def)
{
    // Has to come before the open call, which moves def away.
    ui::offerRightsSetUp(def.form, host);
    return ui::openMaintenanceBrowse(host.context(), std::move(def), host.accessControl(), host.windowSettingsFile());
}

}  // namespace vlk::batch
