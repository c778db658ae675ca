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
#include <string>
#include <string_view>

#include "runtime/date.h"

namespace vlk {
class DataContext;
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

// The flock and breed of the rows compiled, with what the compile read of
// their parameter record.
struct CompiledPair {
    std::uint16_t flock = 0;
    std::string breed;
    std::string species;
    std::uint32_t membership = 0;
    std::uint32_t member = 0;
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
CompileCounts compileRegisteredNotifications(DataContext& ctx, std::uint16_t flock, std::string_view breed,
                                             CompiledPair& pair);
CompileCounts compileCommercialNotifications(DataContext& ctx, std::uint16_t flock, std::string_view breed,
                                             CompiledPair& pair);

struct ExportRequest {
    std::uint16_t flock = 0;               // as the entries stand now
    std::string breed;
    std::filesystem::path folder;          // exists
    Date today;
};

struct ExportResult {
    enum class Status { Exported, NothingToExport, NotCompiled, NameRefused, NothingWritten, FileFailed };
    Status status = Status::NothingToExport;
    std::string message;                   // the warning, or what was exported
    std::uint32_t lambs = 0;
    std::uint32_t cancellations = 0;
    std::filesystem::path lambFile;
    std::filesystem::path cancellationFile;
    std::uint16_t sequence = 0;
    std::string kinds;                     // "LNT", "CNT" or "LNT/CNT", for the log
};

// Through the writers of the pair's kind of flock.
ExportResult exportNotifications(DataContext& ctx, const CompiledPair& pair, const ExportRequest& request);

}  // namespace vlk::exchange
