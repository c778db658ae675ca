// ImpVozeLambNotificationResults: the lamb results intake from the Comms
// menu, and ImportVozeLambNotificationResults run on the file it chose: its
// summary told, its error log printed, and its window left open on the
// accepted results, which Print Detail prints, until the user closes it.
#include <QString>

#include <filesystem>
#include <string>

#include "exchange/lambresults.h"
#include "exchange/ui/exchangewindows.h"
#include "reports/registers/transactionlogs.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "ui/filterwindow.h"
#include "ui/procedurewindow.h"
#include "ui/qtreporthost.h"

namespace vlk::exchange {

namespace {

constexpr int kSummary = 1;

// The window the import leaves open: what it did, Print Detail and Close.
void showResults(DataContext& ctx, const std::filesystem::path& settings, QWidget* parent, const std::string& summary)
{
    ui::FilterDefinition def;
    def.procedure = std::string(kLambResults);
    def.settingsFile = settings;
    def.caption = QStringLiteral("Import Voze Lamb Notification Results...");
    ui::FilterBox box;
    box.lines.push_back({ui::FilterCell::message(kSummary, QString::fromStdString(summary)
                                                              .replace(QLatin1Char('\r'), QLatin1Char('\n'))
                                                              .replace(QLatin1Char('\t'), QLatin1Char(' ')))});
    def.boxes.push_back(std::move(box));
    def.runButton = ui::FilterButton{QStringLiteral("Print Detail"), QStringLiteral("Print Imported Lamb Notification Log"),
                                     {}, QStringLiteral("document-print"), QStyle::SP_FileDialogDetailedView};
    def.cancelButton = ui::FilterButton{QStringLiteral("  Cl&ose"), QStringLiteral("Close the Window"), {}, {},
                                        QStyle::SP_DialogCloseButton};
    def.cancelTakesFocus = true;
    def.run = [&ctx, settings](ui::FilterWindow& w) {
        ui::QtReportHost host(ctx.errors().port(), settings, &w);
        reports::PrintVozeNotificationImportLog(ctx, host);
        return false;   // the window stays open
    };
    ui::FilterWindow window(std::move(def), parent);
    window.open();
    window.runModal();
}

}  // namespace

std::uint32_t ImportVozeLambNotificationResults(DataContext& caller, const std::filesystem::path& settings,
                                                QWidget* parent, const std::filesystem::path& csv)
{
    return importResults(
        caller, settings, parent, csv,
        [](DataContext& ctx, const std::filesystem::path& file) { return importLambResults(ctx, file); },
        "Lamb Notification Import Error Log",
        [&settings, parent](DataContext& ctx, const ResultImportOutcome& outcome) {
            showResults(ctx, settings, parent, outcome.summary);
        });
}

}  // namespace vlk::exchange
