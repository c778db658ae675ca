// The data set's one record of folder paths: for the breed society, the
// consultant, general information and hand-held equipment, the folder that
// files are read from, its archive, and the folder they are written to.
//
// A path is stored as the user typed it (never upper-cased, nothing added);
// only testing whether its folder exists reads it without the blanks around
// it. A missing folder is created only where the user agreed.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/datacontext.h"
#include "runtime/formmember.h"
#include "runtime/tabledecl.h"

namespace vlk {
class UserPort;
}

namespace vlk::dict::SDDIR {
struct Record;
}

namespace vlk::masterdata {

inline constexpr std::string_view FolderPathsProcedure = "UpdFolderPaths";

// "Access|GenTab|OkBtn".
FormMember folderPathsMember();

// Opens the record; an empty table gets every exchange folder below
// `dataFolder`.
std::int64_t openFolderPaths(DataContext& ctx, const std::filesystem::path& dataFolder);

// The twelve folders in the order the form shows and tests them: society
// import, export, archive; then the consultant's, general information's and
// hand-held equipment's.
const std::array<FieldId, 12>& folderFields();

// The folder a stored path names, as it is tested: without the blanks
// around it and ending in a separator; empty for a blank path.
std::string folderToTest(std::string_view stored);

// Offers to create each missing folder of `r` in turn: the question, then the
// folder with its parents. The field of the first folder that was declined
// or could not be created (told by the folder helper), or nullopt when every
// folder is there now.
std::optional<FieldId> offerMissingFolders(const dict::SDDIR::Record& r, UserPort& port);

}  // namespace vlk::masterdata
