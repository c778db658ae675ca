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
#include "runtime/workrunner.h"

namespace vlk {
class DataContext;
class UserPort;
class WorkerProgress;
}

namespace vlk::readerfiles {

// The reading and writing of an import, where the user may stop it, and
// who runs it (a window hands its worker here; runtime/workrunner.h).
using ImportWork = WorkerWork;
using ImportRunner = WorkRunner;
inline bool runImportWork(DataContext& ctx, const ImportRunner& runner, const ImportWork& work)
{
    return runWork(ctx, runner, work);
}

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
