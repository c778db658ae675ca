// What the registered notification export does besides its window: compile
// the outstanding lamb and cancellation notifications of one flock and breed
// into the window's work rows with the reasons a row cannot go, and export the
// marked rows through the writers into the export folder.
//
// The export works on the flock and breed it compiled: entries changed since
// then are refused until the rows are compiled again, so the file names, the
// member and the counter always belong to the rows written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "batch/frame/batchframework.h"
#include "exchange/registrylines.h"
#include "runtime/date.h"

namespace vlk {
class AccessControl;
class DataContext;
class WorkerProgress;
}

namespace vlk::exchange {

inline constexpr std::string_view kRegisteredExport = "ExpVozeLambNotificationTransactions";
inline constexpr std::string_view kCommercialExport = "ExpGradeLambNotificationTransactions";

// Whether the registry takes the breed's notifications electronically.
bool exportableBreed(std::string_view breed);
std::string breedRefusal(std::string_view breed, std::string_view name);
// The commercial export's test by the breed's species: the breed entry takes
// fewer breeds than the export itself.
bool commercialBreedAccepted(std::string_view breed, std::string_view species, bool atExport);

// The breed as its entry reads it: whether the flock holds it (its
// parameter record), its name and species, and whether the export takes it
// (the registered export by its lists, the commercial one by its species).
struct BreedEntry {
    bool pairExists = false;
    bool known = false;      // the breed table holds it
    std::string name;
    std::string species;
    bool accepted = false;
};
BreedEntry readBreedEntry(DataContext& ctx, bool commercial, std::uint16_t flock, std::string_view breed);
// The flock's name; nullopt when there is no such flock.
std::optional<std::string> readFlockName(DataContext& ctx, std::uint16_t flock);

// What the window opens on: the system parameters' flock when it exists, else
// the only flock; the system parameters' breed when the flock holds it, else
// the only flock/breed record when it is the flock's; a breed the export
// cannot process is left out. A system parameter record that cannot be read
// ends the procedure.
struct ExportOpening {
    std::uint16_t flock = 0;
    std::string flockName;
    std::string breed;
    std::string breedName;
    bool compileAtOnce = false;   // flock and breed set and their parameter record stands
};
ExportOpening exportOpening(DataContext& ctx, bool commercial);

// The folder the registry's files go to: the folder paths' registry export
// folder, or the data folder while none is set; nullopt, told through the
// error handler without ending the procedure, when the folder paths cannot
// be read.
std::optional<std::filesystem::path> registryExportFolder(DataContext& ctx, const std::filesystem::path& dataFolder,
                                                          std::string_view procedure);

// The printed notifications' order from the list's tab (1 to 5): lamb date,
// identity, lamb date again for the required status, dam, sire.
std::uint8_t printOrderOfTab(int tab);

// The flock and breed of the rows compiled, with what the compile read of
// their parameter record.
struct CompiledPair {
    std::uint16_t flock = 0;
    std::string breed;
    std::string species;
    std::uint32_t membership = 0;
    std::uint32_t member = 0;
    // The member number as the flock/breed record stores it, which the
    // export refuses when it is no number: the files would carry 0000000.
    std::string memberText;
    bool commercial = false;
    bool compiled = false;
};

struct CompileCounts {
    std::uint32_t lambs = 0;
    std::uint32_t cancellations = 0;
};

// Empties the work table and fills it; the parameter record of the flock and
// breed must exist (its absence ends the procedure). The registered export
// takes the lambs of registered dams and the registered animals'
// cancellations, the commercial one the lambs to be recorded of commercial
// dams and the cancellations of commercial animals.
//
// With `worker` the compile runs on a window's worker and steps its bar once
// a record read; a cancel met there takes the whole compile back: the work
// table's rows and `pair` stay as they were.
CompileCounts compileRegisteredNotifications(DataContext& ctx, std::uint16_t flock, std::string_view breed,
                                             CompiledPair& pair, WorkerProgress* worker = nullptr);
CompileCounts compileCommercialNotifications(DataContext& ctx, std::uint16_t flock, std::string_view breed,
                                             CompiledPair& pair, WorkerProgress* worker = nullptr);

struct ExportRequest {
    std::uint16_t flock = 0;               // as the entries stand now
    std::string breed;
    std::filesystem::path folder;          // exists
    Date today;
    // Once the writers ran whole, for each file that got lines, while its
    // rows are still marked (the printed copies of what was exported), on
    // the caller's thread.
    std::function<void(DataContext&, ExportFileKind kind, std::uint32_t written)> written{};
    // Runs the writers and the counter as one action (a window's worker,
    // whose cancel leaves every record, mark, counter and file as it was);
    // unset, they run at once.
    batch::PassRunner run{};
};

// Why an export cannot start, before any folder or question: no rows, the
// entries no longer those of the rows compiled, a breed the export cannot
// process; nullopt when it can.
struct ExportRefusal {
    std::string message;
    bool notCompiled = false;   // the entries differ from the rows compiled
    bool breed = false;         // the breed is refused
    bool empty = false;         // nothing was compiled
};
std::optional<ExportRefusal> exportRefusal(DataContext& ctx, const CompiledPair& pair, const ExportRequest& request);

struct ExportResult {
    // NotAllowed: the user's rights refused the export (already told).
    // Cancelled: the user stopped the writers; nothing of them stands.
    enum class Status { Exported, NothingToExport, NotCompiled, NameRefused, NothingWritten, FileFailed, NotAllowed,
                        Cancelled };
    Status status = Status::NothingToExport;
    std::string message;                   // the warning, or what was exported
    std::uint32_t lambs = 0;
    std::uint32_t cancellations = 0;
    std::filesystem::path lambFile;
    std::filesystem::path cancellationFile;
    std::uint16_t sequence = 0;
    std::string kinds;                     // "LNT", "CNT" or "LNT/CNT", for the log
};

// Through the writers of the pair's kind of flock, for a logged-in user who
// holds the export window's Export right.
ExportResult exportNotifications(DataContext& ctx, AccessControl& access, const CompiledPair& pair,
                                 const ExportRequest& request);

}  // namespace vlk::exchange
