// Creating a folder with all its parents, and the folder exports go to.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "runtime/userport.h"

namespace vlk {
class DataContext;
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

// The export file of a typed identity in `folder`: the identity's path
// separators and ".." replaced by "_", so that no identity names a file
// outside the folder, and ".CSV". The folder keeps its case.
std::filesystem::path exportFileNamed(const std::filesystem::path& folder, std::string_view identity);

// The icons of an export's messages, which the exports' windows give alike
// but for the in-flock lists.
struct ExportIcons {
    Icon missingFolder = Icon::Question;          // "The Folder: ... Do not Exist..."
    Icon folderCompulsory = Icon::Exclamation;    // "The Creation of the Export Folder is Compulsory..."
    Icon existingFile = Icon::Question;           // "There is already an export file named: ..."
    Icon exported = Icon::Exclamation;            // "... Records was Exported to the File:"
};
// The in-flock lists' export: the missing folder and the existing file
// asked with the exclamation icon, the two notices with the information icon.
inline constexpr ExportIcons InFlockExportIcons{Icon::Exclamation, Icon::Information, Icon::Exclamation,
                                                Icon::Information};

// Before an export is written: the folder tested without changing the
// current folder, created when the user agrees ("The Folder: ... Do not
// Exist..."), and an existing file's replacement asked for ("There is
// already an export file named: ..."). The file to write, or nullopt when
// the user declined or the folder could not be made. Nothing is removed:
// the export replaces the old file only once its new one is complete.
std::optional<std::filesystem::path> settleExportFile(UserPort& port, const std::filesystem::path& folder,
                                                      std::string_view identity, const ExportIcons& icons = {});

}  // namespace vlk::common
