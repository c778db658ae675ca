// ImpVozeCancellationResults: the cancellation results intake from the Comms
// menu, and ImportVozeCancellationResults run on the file it chose, its
// summary told and its error log printed; it shows no window of its own.
#include <QMetaObject>
#include <QStyle>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <vector>

#include "exchange/cancellationresults.h"
#include "exchange/ui/exchangewindows.h"
#include "reports/notifications/notificationimporterrors.h"
#include "reports/registers/transactionlogs.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/userport.h"
#include "runtime/workerprogress.h"
#include "ui/filterwindow.h"
#include "ui/procedureregistry.h"
#include "ui/procedurewindow.h"
#include "ui/qtreporthost.h"

namespace vlk::exchange {

// The report pulls its lines instead of receiving a list. It is given a function that walks the
// log in identity order and hands each entry to the report's own callback. That walk fills whole
// and why while the report is printing, so both are read after the print call has returned.
void previewImportErrorLog(DataContext& ctx, const std::filesystem::path& settings, QWidget* parent,
                           const ImportLog& log, const std::string& title, const std::filesystem::path& csv,
                           const std::string& footerNote)
{
    UserPort& port = ctx.errors().port();
    ui::QtReportHost host(port, settings, parent);
    std::string why;
    bool whole = true;
    reports::PrintNotificationImportErrorLog(
        ctx, host, title, csv.string(), static_cast<std::int64_t>(log.size()),
        [&](const std::function<bool(const reports::ImportErrorLine&)>& each) {
            // Each entry arrives as an rvalue, so its two strings are moved into the report line
            // and not copied. The callback's bool goes back to the walk.
            whole = log.forEachByIdentity(
                [&](ImportLogEntry&& e) { return each({std::move(e.identity), std::move(e.message)}); }, why);
        },
        Date::today(), footerNote);
    if (!whole)
        port.message("The Import Error Log could not be read back whole:\r" + why, "Warning", Icon::Exclamation,
                     Button::Ok);
}

// A refusal wins over everything else in the outcome: it is told alone and the result is 0,
// whatever accepted holds. Otherwise the summary comes first, and the error log follows once that
// box has been answered.
std::uint32_t runResultImport(DataContext& ctx, const std::filesystem::path& settings, QWidget* parent,
                              const ResultImportOutcome& outcome, const std::string& logTitle,
                              const std::filesystem::path& csv)
{
    UserPort& port = ctx.errors().port();
    if (!outcome.refusal.empty()) {
        port.message(outcome.refusal, "Warning", Icon::Exclamation, Button::Ok);
        return 0;
    }
    // The results imports tell everything, their summary included, in a warning box.
    port.message(outcome.summary, "Warning", Icon::Exclamation, Button::Ok);
    // An empty log opens no preview, so an import without rejected rows ends with its summary.
    if (!outcome.errors.empty()) previewImportErrorLog(ctx, settings, parent, outcome.errors, logTitle, csv);
    return outcome.accepted;
}

namespace {

constexpr int kProgressText = 1;

// Message texts here use \r for a line break. For the window "A\tB\rC" becomes "A B" with "C" on
// the next line.
QString shownInWindow(const std::string& text)
{
    return QString::fromStdString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')).replace(QLatin1Char('\t'),
                                                                                            QLatin1Char(' '));
}

}  // namespace

// The window, the worker's result and the count all live in this one stack frame. The callbacks
// below hold ctx, settings, shape and import by reference, which is sound because runModal keeps
// the frame alive until the window has closed. Showing the window without waiting would leave them
// dangling.
std::uint32_t importResults(DataContext& caller, const std::filesystem::path& settings, QWidget* parent,
                            const std::filesystem::path& csv, const ResultImporter& import, const std::string& logTitle,
                            const ResultWindow& shape)
{
    // The result log rows are this import's own and go with it.
    DataContext ctx(caller.db(), caller.errors());
    const std::string importing = "Importing: " + csv.string();
    ui::FilterDefinition def;
    def.procedure = shape.procedure;
    def.settingsFile = settings;
    def.caption = shape.caption;
    ui::FilterBox box;
    box.lines.push_back({ui::FilterCell::message(kProgressText, shownInWindow(importing))});
    def.boxes.push_back(std::move(box));
    def.progress = true;
    def.runButton = ui::FilterButton{QStringLiteral("Print Detail"), shape.printTip, {},
                                     QStringLiteral("document-print"), QStyle::SP_FileDialogDetailedView};
    def.cancelButton = ui::FilterButton{QStringLiteral("  Cl&ose"), QStringLiteral("Close the Window"), {}, {},
                                        QStyle::SP_DialogCloseButton};
    def.cancelTakesFocus = true;
    // Printing goes through ctx and not caller, because the result log rows of this import belong
    // to ctx.
    def.run = [&ctx, &settings, &shape](ui::FilterWindow& w) {
        ui::QtReportHost host(ctx.errors().port(), settings, &w);
        shape.printDetail(ctx, host);
        return false;   // the window stays open
    };
    ui::FilterWindow window(std::move(def), parent);
    window.open();
    // Stays 0 when the work is stopped, since the lambda below then returns before setting it.
    std::uint32_t accepted = 0;
    const auto run = [&] {
        ResultImportOutcome outcome;
        // The worker fills outcome through a reference, so it may be read after runOnWorker has
        // returned and reported a whole run.
        const bool whole = window.runOnWorker(
            ctx,
            [&](DataContext& worker, WorkerProgress& progress) {
                progress.setText(importing);
                outcome = import(worker, csv, progress);
            },
            kProgressText);
        // Stopped: every record as it was, nothing told, and the window closes.
        if (!whole) return;
        // On success the summary takes the place of the "Importing:" line before the message box
        // opens. After a refusal the line is left, as the window is about to close.
        if (outcome.refusal.empty()) window.setText(kProgressText, shownInWindow(outcome.summary));
        accepted = runResultImport(ctx, settings, &window, outcome, logTitle, csv);
        // staysOpen counts only for an import that was not refused: a refusal closes the window in
        // either case.
        if (!outcome.refusal.empty() || !shape.staysOpen) window.done(QDialog::Accepted);
    };
    // The import starts once the window stands on the screen, so that its bar
    // shows and Close can stop it.
    window.whenShown([&window, &run] { window.quietly(run); });
    window.runModal();
    return accepted;
}

std::uint32_t ImportVozeCancellationResults(DataContext& caller, const std::filesystem::path& settings,
                                            QWidget* parent, const std::filesystem::path& csv)
{
    // staysOpen keeps its default of false, so the window closes by itself once the outcome has
    // been told. The shape may be a local, because importResults does not return before its window
    // has closed.
    ResultWindow shape;
    shape.procedure = std::string(kCancellationResults);
    shape.caption = QStringLiteral("Import Voze Cancellation Notification Results");
    shape.printTip = QStringLiteral("Print Imported Notification Log");
    shape.printDetail = [](DataContext& ctx, reports::ReportHost& host) {
        reports::PrintVozeCancellationImportLog(ctx, host);
    };
    return importResults(
        caller, settings, parent, csv,
        [](DataContext& ctx, const std::filesystem::path& file, WorkerProgress& progress) {
            return importCancellationResults(ctx, file, Date::today(), &progress);
        },
        "Cancellation Notification Import Error Log", shape);
}

}  // namespace vlk::exchange
