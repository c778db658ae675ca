// The steps the hand-held reader imports share around their reading: the
// chosen file taken only when it names a CSV file that stands, what the
// reading found told with its error log offered, and the file moved to the
// archive folder with each refusal of the move told.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "readerfiles/archivemove.h"

namespace vlk {
class DataContext;
class UserPort;
class WorkerProgress;
}

namespace vlk::readerfiles {

// The reading and writing of an import, where the user may stop it: `work`
// is given a context (on a window's worker, one with a connection of its
// own) and the progress the window's bar follows, whose cancel throws
// WorkCancelled out of the work so that its write scope keeps nothing.
using ImportWork = std::function<void(DataContext& ctx, WorkerProgress& progress)>;
// Runs the work (a window hands its worker here); false when it was
// cancelled or the window is to close. Unset, the work runs on the caller's
// thread and context, nobody to cancel it.
using ImportRunner = std::function<bool(const ImportWork& work)>;
bool runImportWork(DataContext& ctx, const ImportRunner& runner, const ImportWork& work);

bool namesCsvFile(const std::filesystem::path& file);

struct ReaderReading {
    bool headingsFound = false;
    std::string_view fileError;     // the file could not be opened or read through
    std::string_view noHeadings;    // the import's refusal of a file without its headings
    std::string statistics;
    std::uint64_t skipped = 0;      // rows in the error log
};
// `printLog` runs when the user asks for the error log.
void tellReaderReading(UserPort& port, const ReaderReading& reading, const std::function<void()>& printLog);

ArchiveMove archiveReaderFile(UserPort& port, const std::filesystem::path& file, std::string_view archiveFolder);

}  // namespace vlk::readerfiles
