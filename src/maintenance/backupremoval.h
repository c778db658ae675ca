// Removing old backup archives from a backup folder: the list of this
// program's single-file archives written before a date, and their deletion
// after the user confirmed it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/date.h"

namespace vlk {
class UserPort;
}

namespace vlk::maintenance {

inline constexpr std::string_view RemoveBackupFilesProcedure = "RemoveBackupFiles";

struct OldBackup {
    std::string name;          // the file name in the folder
    Date date;                 // last written, local time
    Time time;
    std::uint64_t size = 0;
};

// Whether a file name is one of this program's single-file archives
// (SF-VLK-*.ZIP, any case) and a plain name within its folder.
bool isBackupArchiveName(std::string_view name);

// The ordinary files of `folder` named as backup archives and last written
// before `before`, newest first.
std::vector<OldBackup> listOldBackups(const std::filesystem::path& folder, Date before);

// Asks, then deletes from `folder` exactly the archives of `listed` (as
// listOldBackups gave them for that folder), reporting each file it could not
// delete and finally how many it did. The number deleted; 0 when nothing was
// listed or the user declined.
int removeOldBackups(UserPort& port, const std::filesystem::path& folder, const std::vector<OldBackup>& listed,
                     Date before);

}  // namespace vlk::maintenance
