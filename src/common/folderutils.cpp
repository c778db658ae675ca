/*
 * Finds the folder an export goes to, settles the file name in it with the user, and creates
 * folders. The two public folder functions differ only in which field of the folder paths record
 * they pick. settleExportFile then asks in a fixed order, first about a missing folder and then
 * about an existing file, and a refusal at either question ends it without a file.
 */
#include "common/folderutils.h"

#include <filesystem>
#include <string>

#include "common/errorhandler.h"
#include "dictionary/generated/SDATA02A.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/folders.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"

namespace vlk::common {

namespace fs = std::filesystem;

std::uint8_t CREATENEWFOLDER(UserPort& port, std::string_view path)
{
    std::string folder(clip(path));
    // Both the slash and the platform's own separator count. A path of separators alone ends up
    // empty and is refused below.
    auto isSeparator = [](char c) { return c == '/' || c == static_cast<char>(fs::path::preferred_separator); };
    while (!folder.empty() && isSeparator(folder.back())) folder.pop_back();

    std::error_code ec;
    // Stays empty when the name is empty or the folder is already there, since ensureFolder is not
    // reached then; the message has no cause line in those cases.
    std::string why;
    // A file of the folder's name is told as one, as a file in its path is.
    if (folder.empty() || fs::is_directory(fs::path(folder), ec) || !Folders::ensureFolder(fs::path(folder), &why)) {
        // The cause, where the system gave one, on a line of its own.
        port.message("Unable to Create Folder: " + folder + (why.empty() ? "" : "\r" + why), "Error Creating Folder",
                     Icon::Exclamation, Button::Ok);
        return 0;
    }
    return 1;
}

namespace {

fs::path exportFolder(DataContext& ctx, const fs::path& dataFolder, std::string_view procedure, bool consultant)
{
    auto paths = ctx.access<dict::SDATA02A>();
    paths->clear();
    paths->setPhysicalOrder();
    const int rc = paths->next();
    // A missing record is an ordinary state and leads to the data folder; any other code halts, so
    // a failed read is not mistaken for "none set".
    if (rc != 0 && rc != ErrorCode::NoRecord)
        haltOnFailedRead(paths.manager(), procedure, 1, rc, "Unable to Read Folder Paths Record");
    const std::string_view folder =
        rc != 0 ? std::string_view{} : trimmed(consultant ? paths.rec().CONDIREXP : paths.rec().GENDIREXP);
    return folder.empty() ? dataFolder : fs::path(std::string(folder));
}

}  // namespace

// The typed identity "A/B..C" becomes "A_B..C", then "A_B_C", and gives the file "A_B_C.CSV".
fs::path exportFileNamed(const fs::path& folder, std::string_view identity)
{
    std::string name(trimmed(identity));
    for (char& ch : name)
        if (ch == '/' || ch == '\\') ch = '_';
    // Searched from the start after each replacement, so a pair left by the last one is found too:
    // "...." becomes "_.." and then "__". Each pass shortens the name by one, so the loop ends.
    for (std::size_t at = name.find(".."); at != std::string::npos; at = name.find("..")) name.replace(at, 2, "_");
    return folder / (name + ".CSV");
}

std::optional<fs::path> settleExportFile(UserPort& port, const fs::path& folder, std::string_view identity,
                                         const ExportIcons& icons)
{
    // With an error code the file system tests do not throw; a folder that cannot be examined
    // counts as missing.
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        const bool create = port.message("The Folder: \r" + folder.string() + "\r" +
                                             "Do not Exist... Do you wish to create the Folder?",
                                         "Warning!", icons.missingFolder, Button::Yes | Button::No,
                                         Button::Yes) == Button::Yes;
        if (!create) {
            port.notify("The Creation of the Export Folder is Compulsory\rotherwise the Export File cannot be Created...",
                        "Warning", icons.folderCompulsory);
            return std::nullopt;
        }
        // Nothing more is shown here, as CREATENEWFOLDER has already told the user why it failed.
        if (CREATENEWFOLDER(port, folder.string()) != 1) return std::nullopt;
    }
    fs::path file = exportFileNamed(folder, identity);
    if (fs::exists(file, ec)) {
        const bool overwrite = port.message("There is already an export file named:\r\r" + file.string() + "\r\r" +
                                                "         Can the file be overwritten?\r",
                                            "Warning", icons.existingFile, Button::Yes | Button::No,
                                            Button::Yes) == Button::Yes;
        if (!overwrite) return std::nullopt;
    }
    return file;
}

fs::path GeneralExportFolder(DataContext& ctx, const fs::path& dataFolder, std::string_view procedure)
{
    return exportFolder(ctx, dataFolder, procedure, false);
}

fs::path ConsultantExportFolder(DataContext& ctx, const fs::path& dataFolder, std::string_view procedure)
{
    return exportFolder(ctx, dataFolder, procedure, true);
}

}  // namespace vlk::common
