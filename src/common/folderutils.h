// Creating a folder with all its parents, and the folder exports go to.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace vlk {
class DataContext;
class UserPort;
}  // namespace vlk

namespace vlk::common {

// Creates the folder of a native path (trailing blanks and separators
// dropped) with any missing parents. 1 when it made the folder; 0, with
// "Unable to Create Folder: ..." (and the cause on the next line, where the
// system gave one), when it could not or the folder was already there.
std::uint8_t CREATENEWFOLDER(UserPort& port, std::string_view path);

// The general export folder of the folder paths (SDDIR:GENDIREXP), or the
// data folder when none is set. A record that cannot be read otherwise than
// missing ends `procedure`.
std::filesystem::path GeneralExportFolder(DataContext& ctx, const std::filesystem::path& dataFolder,
                                          std::string_view procedure);
// The consultant export folder (SDDIR:CONDIREXP) likewise.
std::filesystem::path ConsultantExportFolder(DataContext& ctx, const std::filesystem::path& dataFolder,
                                             std::string_view procedure);

}  // namespace vlk::common
