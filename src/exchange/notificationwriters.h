// The writers of the registry's notification files: the lamb notifications of
// a registered flock and the cancellations of a registered or commercial one.
//
// Each takes the marked, unexported rows of its kind from the caller's work
// table without reasons, builds a line from the row's source record, and in
// one pass marks the source record and the row transmitted ("T", today) and
// the row exported. The file is written whole beside its name and put in place
// as the last step before the pass commits, so the rows are marked only when
// the file stands; a file that cannot be written takes the pass back. A row
// whose line cannot be built (an embryo-transfer lamb, a value too wide for
// its place) is refused with its reason and keeps its mark.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "runtime/date.h"

namespace vlk {
class DataContext;
}

namespace vlk::exchange {

struct ExportRun {
    std::filesystem::path file;      // the whole name in the export folder
    std::uint16_t sequence = 0;      // this export's sequence number
    std::uint16_t flock = 0;
    std::uint32_t membership = 0;    // the flock/breed parameter record
    std::uint32_t member = 0;
    std::string breed;
    Date today;
    std::function<void(std::uint32_t)> progress;
    // Once a row walked, inside the pass: what it throws (the user's cancel
    // on a window's worker) leaves nothing of the pass.
    std::function<void()> step;
};

struct WriterOutcome {
    std::uint32_t written = 0;
    std::string fileError;           // the file could not be written: nothing was marked
};

WriterOutcome ExportVozeLambNotifications(DataContext& ctx, const ExportRun& run);
// The commercial flock's lamb file: one "ANIM" record a lamb.
WriterOutcome ExportGradeLambNotifications(DataContext& ctx, const ExportRun& run);
WriterOutcome ExportVozeCancelNotifications(DataContext& ctx, const ExportRun& run);
WriterOutcome ExportGradeCancelNotifications(DataContext& ctx, const ExportRun& run);

}  // namespace vlk::exchange
