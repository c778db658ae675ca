// PrtWhereisAnimalSummary: the window presses its own Print as it opens
// (unless its rights hide Print), compiles the summary of every where-is
// code on the worker into its own WRKTAB02, previews it and closes.
#include "analyses/whereissummary.h"

#include <QPushButton>
#include <QTimer>

#include "analyses/ui/optionwindow.h"
#include "analyses/ui/summaries.h"
#include "reports/summaries/groupsummaries.h"
#include "runtime/workerprogress.h"
#include "ui/procedureregistry.h"
#include "ui/qtstring.h"

namespace vlk::analyses {

namespace {

enum : int { kWhereIsMessage = 1 };

// Returns false when the user may not print, and true once the compile has been tried, whether or
// not it gave rows; true lets the window close.
bool compileAndPrintWhereIs(ui::FilterWindow& fw)
{
    OptionWindow& w = optionWindow(fw);
    if (!w.mayUse("PrintBtn")) return false;
    // The date is taken once, so a run across midnight compiles and prints for the same day.
    const Date today = Date::today();
    const auto compile = [today](DataContext& ctx, WorkerProgress& progress) {
        return compileWhereisAnimalSummary(ctx, today, progress);
    };
    // The print runs only when there are rows. The message cell's id goes along with the text for
    // an empty result.
    if (w.compileRows(compile, NoWhereisStatisticsText, kWhereIsMessage) == OptionWindow::Compiled::Rows)
        w.print([&](reports::ReportHost& host) { reports::PrintWhereisAnimalSummary(w.context(), host, today); });
    return true;
}

ui::FilterDefinition whereisWindow(DataContext& ctx, std::filesystem::path settings)
{
    ui::FilterDefinition def =
        optionDefinition(kWhereisSummary, QStringLiteral("Print Where-is-Animal Summary Report"), ctx,
                         std::move(settings), QStringLiteral("Print Where-is-Animal Summary Report"));
    // The object name must stay the same as the one compileAndPrintWhereIs asks mayUse about, or
    // the right would be tested for another control.
    def.runButton.text = QStringLiteral("Print");
    def.runButton.objectName = QStringLiteral("PrintBtn");
    def.cancelButton.text = QStringLiteral("  Cl&ose");
    def.cancelButton.tip = QStringLiteral("Close the Print Window");
    // The window has no options to fill in; its one box is a message line with room for 50 wide
    // letters.
    ui::FilterBox message;
    message.widens = true;
    message.lines = {{ui::FilterCell::display(kWhereIsMessage).roomFor(QString(50, QLatin1Char('W')))}};
    def.boxes = {message};
    def.run = compileAndPrintWhereIs;
    return def;
}

}  // namespace

QWidget* openWhereisAnimalSummary(ui::ProcedureHost& host)
{
    QWidget* window = openOptionWindow(host, printRights(kWhereisSummary), whereisWindow);
    // The cast gives null when no window was opened, and then nothing is scheduled. The zero timer
    // fires only once control is back in the event loop, after the window has been returned to the
    // caller. With the window as its context, Qt drops the call if the window is destroyed first.
    if (auto* w = dynamic_cast<OptionWindow*>(window))
        QTimer::singleShot(0, w, [w] {
            // A hidden Print button is not clicked, so nothing is compiled by itself.
            if (w->runButton()->isVisible()) w->runButton()->click();
        });
    return window;
}

}  // namespace vlk::analyses
