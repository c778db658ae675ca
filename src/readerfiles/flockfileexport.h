// What the window that loads the stick reader with the flock decides at
// Export: the receiving equipment checked (a hand-held device whose
// dictionary is the stick reader's), the export folder made on request, the
// file's name held to its length, the file written and the count told.
#pragma once

#include <cstdint>
#include <filesystem>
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

// The Export button; the count of animal lines written (0 when refused).
// `dataFolder` stands in when the folder paths name no export folder.
std::uint32_t runFlockFileExport(DataContext& ctx, UserPort& port, const ReaderEquipment& equipment,
                                 const ReaderFlockFilter& filter, const std::filesystem::path& dataFolder, Date today);

// The statistics message of an export.
std::string flockExportStatistics(std::uint32_t lines, const std::filesystem::path& file);

}  // namespace vlk::readerfiles
