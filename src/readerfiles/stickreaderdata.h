// The stick reader's file of a day's recordings (pregnancy results, weights,
// condition, FAMACHA and DAG scores) read into the caller's WRKTAB02: one row
// per reading whose tag finds an animal with the same visual identity, beside
// the animal's state and its previous measurements; refused readings go to
// the error log in the caller's WRKTAB01. Nothing but the caller's work
// tables is written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "runtime/date.h"

namespace vlk {
class DataContext;
}

namespace vlk::readerfiles {

inline constexpr std::string_view kStickReaderProcedure = "Import_Data_From_The_TruTest_Stick_Reader";
inline constexpr std::string_view kNoReaderHeadings =
    "The File Selected for Import Does not have \"VID\" and \"EID\" column Headings...";

// Whole 64-bit counts: a file of any length is counted as it is.
struct StickReaderCounts {
    std::uint64_t read = 0;       // rows after the heading row
    std::uint64_t imported = 0;   // work rows written
    std::uint64_t warnings = 0;   // pregnancy-diagnosis warnings, a row's each counted
    std::uint64_t skipped = 0;    // error rows written
};

struct StickReaderImport {
    bool headingsFound = false;
    StickReaderCounts counts;
    // Set when the file could not be opened or a line of it could not be read
    // (the file is read through first: nothing of it is imported then, and
    // the rows of the import before stay, as they do without the headings).
    std::string fileError;
};

inline constexpr std::uint32_t kReaderBlock = 48;

// Rows are committed in blocks of 48 file rows (the first 47), each a
// savepoint of the run's one scope of the work rows; `progress` is told the
// position within the block before each row, and a WorkCancelled it throws
// leaves the rows and the error log as they were before the run. Ages are
// worked out as of `today`.
StickReaderImport importStickReaderData(DataContext& ctx, const std::filesystem::path& file, Date today,
                                        const std::function<void(int)>& progress = {});

// The recorded date, dd/mm/yyyy; a null date for anything else.
Date readDayMonthYear(std::string_view text);

}  // namespace vlk::readerfiles
