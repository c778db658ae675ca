// ImpVozeCancellationResults: the cancellation results intake from the Comms
// menu, and ImportVozeCancellationResults run on the file it chose, its
// summary told and its error log printed; it shows no window of its own.
#include <QWidget>

#include <filesystem>
#include <memory>
#include <vector>

#include "exchange/cancellationresults.h"
#include "exchange/ui/exchangewindows.h"
#include "reports/notifications/notificationimporterrors.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/userport.h"
#include "ui/procedureregistry.h"
#include "ui/procedurewindow.h"
#include "ui/qtreporthost.h"

namespace vlk::exchange {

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
            whole = log.forEachByIdentity(
                [&](ImportLogEntry&& e) { return each({std::move(e.identity), std::move(e.message)}); }, why);
        },
        Date::today(), footerNote);
    if (!whole)
        port.message("The Import Error Log could not be read back whole:\r" + why, "Warning", Icon::Exclamation,
                     Button::Ok);
}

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
    if (!outcome.errors.empty()) previewImportErrorLog(ctx, settings, parent, outcome.errors, logTitle, csv);
    return outcome.accepted;
}

std::uint32_t importResults(DataContext& caller, const std::filesystem::path& settings, QWidget* parent,
                            const std::filesystem::path& csv, const ResultImporter& import, const std::string& logTitle,
                            const ResultsShown& shown)
{
    // The result log rows are this import's own and go with it.
    DataContext ctx(caller.db(), caller.errors());
    ResultImportOutcome outcome;
    {
        const ui::WaitCursor wait;
        outcome = import(ctx, csv);
    }
    const std::uint32_t accepted = runResultImport(ctx, settings, parent, outcome, logTitle, csv);
    if (shown && outcome.refusal.empty()) shown(ctx, outcome);
    return accepted;
}

std::uint32_t ImportVozeCancellationResults(DataContext& caller, const std::filesystem::path& settings,
                                            QWidget* parent, const std::filesystem::path& csv)
{
    return importResults(
        caller, settings, parent, csv,
        [](DataContext& ctx, const std::filesystem::path& file) { return importCancellationResults(ctx, file); },
        "Cancellation Notification Import Error Log");
}

}  // namespace vlk::exchange
