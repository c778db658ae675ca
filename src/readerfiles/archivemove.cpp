#include "readerfiles/archivemove.h"

#include <system_error>

#include "runtime/fixedstring.h"
#include "runtime/folders.h"

namespace vlk::readerfiles {

namespace {

std::string failure(std::string_view what, const std::error_code& ec)
{
    return std::string(what) + "\rError: " + std::to_string(ec.value()) + " - " + std::string(clip(ec.message()));
}

std::string comparable(const std::filesystem::path& p)
{
    std::error_code ec;
    // Compared as spelt: on this system a name in other capitals is another file.
    return std::filesystem::absolute(p, ec).lexically_normal().string();
}

}  // namespace

ArchiveMove moveToArchive(const std::filesystem::path& source, std::string_view archiveFolder,
                          std::size_t lengthLimit)
{
    namespace fs = std::filesystem;
    ArchiveMove result;
    const std::string folder(trimmed(archiveFolder));
    const fs::path name = source.filename();
    if (name.empty()) return result;
    if (folder.empty()) {
        result.warnings.push_back("No Archive Folder is set in the Folder Paths\r\r"
                                  "The Imported File was therefore not moved to an Archive Folder");
        return result;
    }
    if (lengthLimit > 0 && folder.size() + name.string().size() > lengthLimit) {
        result.warnings.push_back("The Destination Folder + File Name is more than 255 Characters\r\r"
                                  "The Imported File was therefore not moved to the Archive Folder");
        return result;
    }
    const fs::path target = fs::path(folder) / name;
    std::error_code ec;
    if (fs::equivalent(source, target, ec) || comparable(source) == comparable(target)) {
        result.warnings.push_back("The Archive Folder is the same as the Import Folder.\r\r"
                                  "The Imported file was NOT Moved to the Archive Folder.");
        return result;
    }
    // An older file of the name is replaced as the new one takes its place:
    // removed first, it would be lost whenever the move then failed.
    if (const std::error_code moved = Folders::moveFileReplacing(source, target)) {
        result.warnings.push_back(failure("Unable to Move the Imported File to an Archive Folder:", moved));
        return result;
    }
    result.moved = true;
    return result;
}

}  // namespace vlk::readerfiles
