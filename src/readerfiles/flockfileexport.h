// What the window that loads the stick reader with the flock decides at
// Export: the receiving equipment checked (a hand-held device whose
// dictionary is the stick reader's), the export folder made on request, the
// file's name held to its length, the file written and the count told.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "readerfiles/readerflockfile.h"

namespace vlk {
class DataContext;
class UserPort;
}

namespace vlk::readerfiles {

inline constexpr std::string_view kFlockFileWindow = "ExpFlockInformationToTruTestStickReader";

struct ReaderEquipment {
    std::uint32_t number = 0;   // 0: none chosen
    std::string sendGroup;
    std::uint32_t dictionary = 0;
};

// Writes the load file once the equipment and the file are settled: what
// exportReaderFlockFile wrote, or nullopt when the user cancelled the work.
// The window runs it on a worker with its bar and Cancel; without one the
// file is written here and then.
using ReaderFlockWriter = std::function<std::optional<ReaderFlockExport>(const std::filesystem::path& file)>;

// The Export button; the count of animal lines written (0 when refused), or
// nullopt when the user cancelled the writing, which leaves the old file as
// it was and tells nothing more. `dataFolder` stands in when the folder paths
// name no export folder.
std::optional<std::uint32_t> runFlockFileExport(DataContext& ctx, UserPort& port, const ReaderEquipment& equipment,
                                                const ReaderFlockFilter& filter, const std::filesystem::path& dataFolder,
                                                Date today, const ReaderFlockWriter& write = {});

// The statistics message of an export.
std::string flockExportStatistics(std::uint32_t lines, const std::filesystem::path& file);

}  // namespace vlk::readerfiles
