// An imported file moved from its import folder into the archive folder the
// folder paths name, replacing an older file of its name there. A blank
// archive folder means the file stays where it is. Nothing here asks or
// tells the user: the warnings come back for the window to show.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vlk::readerfiles {

struct ArchiveMove {
    bool moved = false;
    std::vector<std::string> warnings;
};

// `lengthLimit`: a destination of more characters is not moved, with its
// warning (0: no limit).
ArchiveMove moveToArchive(const std::filesystem::path& source, std::string_view archiveFolder,
                          std::size_t lengthLimit = 255);

}  // namespace vlk::readerfiles
