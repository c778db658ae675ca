// ImpVozeLambNotificationResults: the lamb results intake from the Comms
// menu, and ImportVozeLambNotificationResults run on the file it chose in
// its window, under the window's bar: its summary told, its error log
// printed, and its window left open on the accepted results, which Print
// Detail prints, until the user closes it.
#include <QString>

#include <filesystem>
#include <string>

#include "exchange/lambresults.h"
#include "exchange/ui/exchangewindows.h"
#include "reports/registers/transactionlogs.h"
#include "runtime/datacontext.h"
#include "runtime/workerprogress.h"

namespace vlk::exchange {

std::uint32_t ImportVozeLambNotificationResults(DataContext& caller, const std::filesystem::path& settings,
                                                QWidget* parent, const std::filesystem::path& csv)
{
    ResultWindow shape;
    shape.procedure = std::string(kLambResults);
    shape.caption = QStringLiteral("Import Voze Lamb Notification Results...");
    shape.printTip = QStringLiteral("Print Imported Lamb Notification Log");
    shape.printDetail = [](DataContext& ctx, reports::ReportHost& host) {
        reports::PrintVozeNotificationImportLog(ctx, host);
    };
    shape.staysOpen = true;
    return importResults(
        caller, settings, parent, csv,
        [](DataContext& ctx, const std::filesystem::path& file, WorkerProgress& progress) {
            return importLambResults(ctx, file, Date::today(), &progress);
        },
        "Lamb Notification Import Error Log", shape);
}

}  // namespace vlk::exchange
