/*
 * Holds the dialogue steps around a reader import: testing the chosen file, telling the user the
 * result and moving the file to the archive.
 */
#include "readerfiles/readerimportsteps.h"

#include <system_error>

#include "runtime/fixedstring.h"
#include "runtime/userport.h"
#include "runtime/workerprogress.h"

namespace vlk::readerfiles {

bool namesCsvFile(const std::filesystem::path& file)
{
    std::error_code ec;
    return upperAscii(trimmed(file.string())).find(".CSV") != std::string::npos &&
           std::filesystem::is_regular_file(file, ec);
}

void tellReaderReading(UserPort& port, const ReaderReading& reading, const std::function<void()>& printLog)
{
    if (!reading.headingsFound) {
        // A file error explains more than missing headings, so it is told first when there is one.
        port.notify(reading.fileError.empty() ? reading.noHeadings : reading.fileError, "Warning...", Icon::Warning);
        return;
    }
    if (!reading.fileError.empty()) {
        port.notify(reading.fileError, "Warning...", Icon::Warning);
        return;
    }
    port.notify(reading.statistics, "Import Statistics...");
    // Asked only when rows were skipped; an unset printLog is tested before the call, which would
    // otherwise throw.
    if (reading.skipped > 0 && port.askYesNo("Must the Error Log Records be Printed?", "Warning/Question...", false) &&
        printLog)
        printLog();
}

ArchiveMove archiveReaderFile(UserPort& port, const std::filesystem::path& file, std::string_view archiveFolder)
{
    ArchiveMove moved = moveToArchive(file, archiveFolder, 255);
    // The move has already been tried here, and the warnings also go back to the caller in the
    // result.
    for (const std::string& w : moved.warnings) port.notify(w, "Warning", Icon::Exclamation);
    return moved;
}

}  // namespace vlk::readerfiles
