// The stick reader's file of every animal it knows, visual identity and
// electronic tag: each tag written to the animal of that identity, after the
// tags of all animals were cleared when the user asks. Refused rows go to the
// error log in the caller's WRKTAB01.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace vlk {
class DataContext;
}

namespace vlk::readerfiles {

inline constexpr std::string_view kReaderTagsProcedure = "ImportElectronicNumbersTruTest";
inline constexpr std::string_view kNoTagHeadings =
    "The File Selected for Import Does not have \"VID\" and \"EID\" column headings...";

inline constexpr int kReaderTagBlock = 128;   // rows a block commits

struct ReaderTagCounts {
    std::uint64_t read = 0;
    std::uint64_t updated = 0;
    std::uint64_t skipped = 0;
};

struct ReaderTagImport {
    bool headingsFound = false;
    ReaderTagCounts counts;
    std::string fileError;
    // Moved to the archive only when it was read to its end, rows were read
    // and fewer skipped than updated.
    bool archivable() const { return fileError.empty() && counts.read > 0 && counts.skipped < counts.updated; }
};

// The whole file is read through first, so a file that cannot be read to its
// end changes nothing. `clearAll` ('D'): every animal's tag is cleared and the
// file's tags written in one scope. Otherwise rows are committed in blocks of
// 128 (the first 127). Either way the run is one scope, its blocks
// savepoints of it: `progress` is told the position before each row, and a
// WorkCancelled it throws leaves every tag and the error log as they were.
ReaderTagImport importReaderTags(DataContext& ctx, const std::filesystem::path& file, bool clearAll,
                                 const std::function<void(int)>& progress = {});

}  // namespace vlk::readerfiles
