/*
 * Carries the rights, marking and opening shared by the batch windows. openBatchWindow checks the
 * access right, builds the window on a DataContext of its own and gives the window that context to
 * keep. From then on the window enables its run button by the PostBtn right, reading the rights
 * again when it becomes active. Marks are written to the work table first, then the list is
 * refreshed and the `marked` callback updates the counters.
 */
#include "batch/ui/batchwindow.h"

#include <QEvent>
#include <QPushButton>
#include <QTableView>

#include "batch/frame/batchframework.h"
#include "batch/frame/reprobatch.h"
#include "runtime/datacontext.h"
#include "runtime/userport.h"
#include "runtime/workerprogress.h"
#include "ui/browseview.h"
#include "ui/listpane.h"
#include "runtime/errormanager.h"
#include "ui/procedureregistry.h"
#include "ui/qtstring.h"

namespace vlk::batch {

ui::FilterDefinition batchWindowDefinition(std::string_view procedure, std::string_view caption, DataContext& ctx,
                                           AccessControl* access, std::filesystem::path settings,
                                           const QString& postTip)
{
    ui::FilterDefinition def;
    def.procedure = std::string(procedure);
    def.settingsFile = std::move(settings);
    def.caption = ui::fromUtf8(caption);
    def.port = &ctx.errors().port();
    def.context = &ctx;
    def.access = access;
    def.progress = true;
    def.runButton = ui::FilterButton{QStringLiteral("&Post"), postTip};
    def.runButton.objectName = QStringLiteral("PostBtn");
    def.cancelButton = ui::FilterButton{QStringLiteral("  Cl&ose"), QStringLiteral("Close the Batch Update window")};
    return def;
}

// def is copied into the base, not moved, because its context and procedure are still read for the
// members after it.
BatchWindow::BatchWindow(ui::FilterDefinition def, AccessControl* access)
    : FilterWindow(def), context_(def.context), access_(access), rights_(access, postRights(def.procedure, RefusedControl::Disable))
{
    applyRights();
}

void BatchWindow::offerRightsSetUp(ui::ProcedureHost& host)
{
    // The callback holds host by reference, so the host has to outlive the window.
    procedure().offerRightsSetUp(rights_, port(), [&host](QWidget& window, const RightsList& rights) {
        host.setUpRights(window, rights);
    });
}

UserPort& BatchWindow::port() { return context_->errors().port(); }

void BatchWindow::warn(std::string_view text, std::string_view caption)
{
    port().message(text, caption, Icon::Exclamation, Button::Ok);
}

void BatchWindow::changeEvent(QEvent* event)
{
    // Qt sends ActivationChange both on gaining and on losing activation; isActiveWindow() keeps
    // only the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        rights_.refresh();
        applyRights();
    }
    FilterWindow::changeEvent(event);
}

bool BatchWindow::mayPost()
{
    return rights_.require(*definition().port, "PostBtn");
}

void BatchWindow::recountOn(int rows, std::function<void()> count)
{
    // The list gets a copy of count, and only then is count moved into `marked`. In the reverse
    // order the list would be given an empty function.
    list(rows)->ran = [count](Response) { count(); };
    marked = std::move(count);
}

void BatchWindow::markAll(int rows, bool on)
{
    // On the window's worker under its bar: Cancel leaves every mark as it was.
    const std::string procedure = definition().procedure;
    runOnWorker(*definition().context, [&](DataContext& worker, WorkerProgress& progress) {
        markAllRows(worker, on, procedure, BatchMarkSteps,
                    [&progress](std::int64_t done, std::int64_t blocks) { progress.blocksDone(done, blocks); });
    });
    refreshList(rows);
    if (marked) marked();
}

void BatchWindow::markHighlighted(int rows, std::optional<bool> on)
{
    ui::ListPane& pane = *list(rows);
    const std::int64_t rowid = pane.browse().currentRowid();
    // A rowid of 0 means that no row is highlighted, so nothing is marked.
    if (rowid != 0) markBatchRow(*definition().context, rowid, on, definition().procedure);
    refreshList(rows);
    if (marked) marked();
    pane.browse().table()->setFocus();
}

void BatchWindow::applyRights()
{
    runButton()->setEnabled(rights_.allowed("PostBtn"));
}

ui::FilterWindow* openBatchWindow(
    ui::ProcedureHost& host, std::string_view procedure,
    const std::function<std::unique_ptr<BatchWindow>(DataContext&, AccessControl*, std::filesystem::path)>& make)
{
    if (!WindowRights(host.accessControl(), postRights(procedure)).require(host.port(), AccessEntry)) return nullptr;
    auto own = std::make_unique<DataContext>(host.context().db(), host.context().errors());
    std::unique_ptr<BatchWindow> window = make(*own, host.accessControl(), host.windowSettingsFile());
    // The window already refers to *own. Moving the unique_ptr passes on ownership without moving
    // the context itself, so those references stay valid for as long as the procedure keeps it.
    window->procedure().adoptContext(std::move(own));
    window->offerRightsSetUp(host);
    return window.release();
}

}  // namespace vlk::batch
