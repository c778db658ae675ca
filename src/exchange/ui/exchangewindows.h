// The breed-society exchange's windows, registered with the frame by their
// procedure names.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <QString>

#include "exchange/resultintake.h"

class QWidget;

namespace vlk {
class AccessControl;
class DataContext;
class WorkerProgress;
}

namespace vlk::reports {
class ReportHost;
}

namespace vlk::ui {
class MaintenanceBrowse;
class ProcedureHost;
class ProcedureRegistry;
}  // namespace vlk::ui

namespace vlk::exchange {

// ExpVozeLambNotificationTransactions (`commercial` false) and
// ExpGradeLambNotificationTransactions: the window's own list of the flock's
// outstanding notifications, or null when the rights refuse it.
ui::MaintenanceBrowse* openNotificationExport(ui::ProcedureHost& host, bool commercial);

// BatchUpdateNotificationTransactions: the registry's answers typed on the
// window's own rows of transmitted notifications and posted.
ui::MaintenanceBrowse* openResultCapture(ui::ProcedureHost& host);

// The file-type window of a result intake: true to unpack a zip first,
// false for the CSV file itself, nullopt when the user left.
std::optional<bool> chooseResultFileType(IntakeKind kind, const std::filesystem::path& settings, QWidget* parent);
// A result intake from its file-type window to the archive move, `import`
// reading the CSV file chosen; the records it changed.
std::uint32_t runIntake(DataContext& ctx, IntakeKind kind, const std::filesystem::path& settings, QWidget* parent,
                        std::function<std::uint32_t(const std::filesystem::path& csv)> import);

struct ResultImportOutcome;
class ImportLog;
// An import's error log previewed under `title` in identity order, read from
// its file a row at a time however long it is; a log that cannot be read
// back is told.
void previewImportErrorLog(DataContext& ctx, const std::filesystem::path& settings, QWidget* parent,
                           const ImportLog& log, const std::string& title, const std::filesystem::path& csv,
                           const std::string& footerNote = {});
// What an import found told: its refusal, or its summary and, when rows were
// rejected, its error log printed under `logTitle`; the records it changed.
std::uint32_t runResultImport(DataContext& ctx, const std::filesystem::path& settings, QWidget* parent,
                              const ResultImportOutcome& outcome, const std::string& logTitle,
                              const std::filesystem::path& csv);
// A result import on its own work rows, in its window: the window opens on
// the file ("Importing: " and its name over the bar), `import` reads and
// writes the file on the window's worker, following its bar, then what it
// found is told as runResultImport tells it. The window then stays open on
// its summary until closed (`staysOpen`) or closes; Print Detail prints the
// result log rows with `printDetail`. Close, Escape or the close box during
// the work stop it with every record as it was, nothing told, and the
// window closes. The records it changed (none when cancelled or refused).
using ResultImporter =
    std::function<ResultImportOutcome(DataContext&, const std::filesystem::path&, WorkerProgress& progress)>;
struct ResultWindow {
    std::string procedure;
    QString caption;
    QString printTip;
    std::function<void(DataContext&, reports::ReportHost&)> printDetail;
    bool staysOpen = false;
};
std::uint32_t importResults(DataContext& caller, const std::filesystem::path& settings, QWidget* parent,
                            const std::filesystem::path& csv, const ResultImporter& import, const std::string& logTitle,
                            const ResultWindow& window);
// ImportVozeCancellationResults on the CSV file the intake chose.
std::uint32_t ImportVozeCancellationResults(DataContext& caller, const std::filesystem::path& settings,
                                            QWidget* parent, const std::filesystem::path& csv);

// ImportVozeLambNotificationResults on the CSV file the intake chose.
std::uint32_t ImportVozeLambNotificationResults(DataContext& caller, const std::filesystem::path& settings,
                                                QWidget* parent, const std::filesystem::path& csv);

// ImportVozeAnimalInformation on the CSV file the intake chose, into `flock`;
// the records it posted, none for a user the rights refuse.
std::uint32_t ImportVozeAnimalInformation(DataContext& caller, AccessControl& access,
                                          const std::filesystem::path& settings, QWidget* parent,
                                          const std::filesystem::path& csv, std::uint16_t flock);
// ImpVozeAnimalInformation: the flock chosen, the backup reminder, then the
// intake into the import; no window stays open.
void runAnimalInformationIntake(ui::ProcedureHost& host);

void registerExchangeProcedures(ui::ProcedureRegistry& registry);

}  // namespace vlk::exchange
