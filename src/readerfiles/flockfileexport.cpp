/*
 * Takes an export from the chosen equipment to the written file and the closing message.
 * runFlockFileExport() checks the equipment, reads its dictionary, settles the target file, and
 * only then writes, either through the caller's writer or directly. Each refusal is told to the
 * user where it is found. The result keeps two outcomes apart: 0 when nothing was exported, and
 * nullopt when the writer reports a cancel.
 */
#include "readerfiles/flockfileexport.h"

#include "common/errorhandler.h"
#include "common/folderutils.h"
#include "dictionary/generated/GDATA07A.h"
#include "dictionary/generated/SDATA02A.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"

namespace vlk::readerfiles {

using namespace vlk::dict;
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kProc = kFlockFileWindow;

// A missing paths record and a blank folder both lead to dataFolder. Any other read error goes to
// haltOnFailedRead(), so a failed read is not taken for an unset folder.
fs::path exportFolder(DataContext& ctx, const fs::path& dataFolder)
{
    auto paths = ctx.access<SDATA02A>();
    paths->clear();
    paths->setPhysicalOrder();
    const int rc = paths->next();
    if (rc != 0 && rc != ErrorCode::NoRecord)
        common::haltOnFailedRead(paths.manager(), kProc, 2, rc, "Unable to Read Folder Paths record");
    const std::string_view folder = rc == 0 ? trimmed(paths.rec().HHEDIREXP) : std::string_view{};
    return folder.empty() ? dataFolder : fs::path(std::string(folder));
}

// The file to write, or nullopt once the user was told why not.
std::optional<fs::path> exportFile(DataContext& ctx, UserPort& port, const fs::path& dataFolder)
{
    const fs::path folder = exportFolder(ctx, dataFolder);
    std::error_code ec;
    // The error_code overload does not throw: a path that cannot be examined counts as no folder,
    // and the user is asked about creating it.
    if (!fs::is_directory(folder, ec)) {
        if (!port.askYesNo("The Folder: \r" + folder.string() + "\rDo not Exist... Do you wish to create the Folder?",
                           "Warning!", true)) {
            port.notify("The Creation of the Export Folder is Compulsory\rotherwise the Export File cannot be Created...",
                        "Warning", Icon::Warning);
            return std::nullopt;
        }
        if (common::CREATENEWFOLDER(port, folder.string()) != 1) return std::nullopt;
    }
    const fs::path file = folder / std::string(kReaderFlockFileName);
    const std::string path = file.string();
    // The limit covers the whole path, folder and file name together: 128 bytes pass, 129 are
    // refused.
    if (path.size() > 128) {
        port.notify("The Lenght of the Export File Name:\r" + path + "\r is " + std::to_string(path.size()) +
                        " characters and the maximum allowed is 128...",
                    "Warning", Icon::Warning);
        return std::nullopt;
    }
    return file;
}

}  // namespace

std::string flockExportStatistics(std::uint32_t lines, const fs::path& file)
{
    return std::to_string(lines) + " - Animal Records were Exported to the File:\r\r" + file.string();
}

std::optional<std::uint32_t> runFlockFileExport(DataContext& ctx, UserPort& port, const ReaderEquipment& equipment,
                                                const ReaderFlockFilter& filter, const fs::path& dataFolder, Date today,
                                                const ReaderFlockWriter& write)
{
    // Number 0 means no equipment was chosen. This is tested first, as the other fields then hold
    // nothing to check.
    if (equipment.number == 0) {
        port.notify("You must Identify the Stick Reader Equipment\rthat are to recieve the TORVAN Data being Exported",
                    "Warning", Icon::Warning);
        return 0;
    }
    if (clip(equipment.sendGroup) != "HAND_HELD_EQ") {
        port.notify("The Equipment Selected for the Exporting of the\rFlock Data is not Hand Held Equipment Category",
                    "Warning", Icon::Warning);
        return 0;
    }
    auto dictionary = ctx.access<GDATA07A>();
    dictionary->clear();
    dictionary.rec().DICTNUMB = equipment.dictionary;
    if (const int rc = dictionary->fetch(GDDIC::DICTNUMBK); rc != 0)
        common::GLOBALERRORHANDLER(ctx, kProc, 9, 1, rc, "GDATA07A", common::readErrorText(ctx, rc),
                                   "Unable to read the Data Dictionary definition record");
    std::uint32_t lines = 0;
    // Stays empty when the dictionary or the target is refused; the closing message then reports 0
    // records and no file name.
    fs::path file;
    // Checked before anything is written, so a refused dictionary leaves the old file as it was.
    if (const std::string refusal = readerDictionaryRefusal(dictionary.rec().DICTCODE, dictionary.rec().DICTVER);
        !refusal.empty()) {
        port.notify(refusal, "Warning", Icon::Warning);
    } else if (const auto target = exportFile(ctx, port, dataFolder)) {
        file = *target;
        // An empty `write` means the file is written here, on the calling thread.
        const std::optional<ReaderFlockExport> done =
            write ? write(file) : std::optional(exportReaderFlockFile(ctx, file, filter, today));
        // A cancel returns before the statistics, so no count is shown for it.
        if (!done) return std::nullopt;
        const ReaderFlockExport& written = *done;
        // An error does not end the export early: it is told, and the lines reported with it are
        // still counted.
        if (!written.error.empty()) port.notify(written.error, "Warning", Icon::Warning);
        lines = written.lines;
    }
    port.notify(flockExportStatistics(lines, file), "Export Statistics...");
    return lines;
}

}  // namespace vlk::readerfiles
