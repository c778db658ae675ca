/*
 * Leads the user from a zip or CSV file to an import and on to the archive folder. runResultIntake
 * is the path through it: it reads the stored folders, has the chosen zip unpacked, hands the
 * chosen CSV to the caller's import function and, if that changed records, offers the move. The
 * steps below it report trouble as text, and runResultIntake shows that text through the user
 * port. A failed unpack ends the run, while a failed move leaves the import's result as it is.
 */
#include "exchange/resultintake.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <system_error>

#include "dictionary/generated/SDATA02A.h"
#include "runtime/archive.h"
#include "runtime/inifile.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/folders.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"

namespace vlk::exchange {

namespace fs = std::filesystem;
using namespace dict;

namespace {

constexpr std::string_view kUnzipFailed = "Unzip Operation was NOT Successful:\r";

bool endsWithCsv(std::string_view name)
{
    if (name.size() < 4) return false;
    std::string tail(name.substr(name.size() - 4));
    // The lambda takes an unsigned char because tolower is undefined for negative values, which a
    // plain char can hold for letters outside ASCII.
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
    return tail == ".csv";
}

void warn(UserPort& port, std::string_view text)
{
    port.message(text, "Warning", Icon::Exclamation, Button::Ok);
}

}  // namespace

// The texts are static, so the reference and the views in it stay valid for the whole program.
// Animal information is also what a value outside the three kinds gets.
const IntakeTexts& intakeTexts(IntakeKind kind)
{
    static const IntakeTexts cancellations{"Select the Cancellation Notification Results Zip File...",
                                           "Compressed Cancellation Notification Results (*.ZIP) File|*.ZIP",
                                           "The Selected Cancellation Notification Results Zip File:\r\r ",
                                           "Select the Cancellation Notifications Results File..."};
    static const IntakeTexts lambs{"Select the Lamb Notification Results Zip File...",
                                   "Compressed Lamb Notification Results (*.ZIP) File|*.ZIP",
                                   "The Selected Lamb Notification Results Zip File:\r\r ",
                                   "Select the Lamb Notifications Results File..."};
    static const IntakeTexts animals{"Select the Animal Information Zip File...",
                                     "Compressed Animal Data (*.ZIP) File|*.ZIP",
                                     "The Selected Animal Information Zip File:\r\r ",
                                     "Select the Animal Information Import File..."};
    switch (kind) {
    case IntakeKind::Cancellations: return cancellations;
    case IntakeKind::Lambs: return lambs;
    case IntakeKind::AnimalInformation: break;
    }
    return animals;
}

// Only the first record in physical order is looked at. When there is none, or the read fails,
// both folders stay empty and no move is offered.
IntakeFolders readIntakeFolders(DataContext& ctx)
{
    IntakeFolders folders;
    auto paths = ctx.access<SDATA02A>();
    paths->clear();
    paths->setPhysicalOrder();
    if (paths->next() != 0) return folders;
    const std::string_view import = clip(trimmed(paths.rec().SOCDIRIMP));
    const std::string_view archive = clip(trimmed(paths.rec().SOCDIRARC));
    if (!import.empty()) folders.import = fs::path(std::string(import));
    if (!archive.empty()) folders.archive = fs::path(std::string(archive));
    // Compares the fields as stored. One folder spelled in two ways still counts as different
    // here; moveToArchive settles that later by resolving both paths.
    folders.offersMove = !archive.empty() && paths.rec().SOCDIRARC != paths.rec().SOCDIRIMP;
    return folders;
}

// Falls back to the default unless the entire text is a number from 1 to 16777216. "512MB" is
// refused because the parse stops at the M, and "-5" because the target is unsigned. The upper
// bound also keeps the shift to bytes far from overflowing: "512" becomes 536870912.
std::uint64_t unpackLimitSetting(const fs::path& programSettings)
{
    const std::string typed(trimmed(IniFile(programSettings).read(kUnpackSettingsSection, kUnpackSettingsKey)));
    std::uint64_t mib = 0;
    const auto [end, ec] = std::from_chars(typed.data(), typed.data() + typed.size(), mib);
    if (typed.empty() || ec != std::errc() || end != typed.data() + typed.size() || mib == 0 || mib > (1u << 24))
        return kDefaultUnpackLimit;
    return mib << 20;
}

// With 100 MiB available the result is at most 36 MiB. At or below the margin it is 0; the
// comparison comes first because the unsigned subtraction would otherwise wrap to a huge number.
// If the free space cannot be found out, the limit is returned as given.
std::uint64_t unpackLimitIn(const fs::path& folder, std::uint64_t limit)
{
    std::error_code ec;
    const fs::space_info space = fs::space(folder, ec);
    if (ec) return limit;
    const std::uint64_t free = space.available > kUnpackMargin ? space.available - kUnpackMargin : 0;
    return std::min(limit, free);
}

// An empty result means success; a text is the message to show. The archive is listed before
// anything is extracted, so one that holds no CSV entry is turned away without touching the
// folder.
std::optional<std::string> unpackResultArchive(IntakeKind kind, const fs::path& zip, const fs::path& folder,
                                               std::uint64_t limit)
{
    std::error_code ec;
    if (!fs::is_regular_file(zip, ec))
        return std::string(intakeTexts(kind).missingZip) + zip.string() + "\r\rIs not Available...?";
    std::vector<ArchiveEntryInfo> entries;
    if (const ArchiveResult listed = listArchive(zip, entries); !listed)
        return std::string(kUnzipFailed) + listed.message;
    std::vector<std::string> csv;
    for (const ArchiveEntryInfo& e : entries)
        if (endsWithCsv(e.name)) csv.push_back(e.name);
    if (csv.empty()) return std::string(kUnzipFailed) + "The Zip File does not hold any CSV File";
    const std::uint64_t most = unpackLimitIn(folder, limit);
    // The bound ignores the entry's name and gives the same figure for each: the free space is
    // measured once, before extraction starts.
    const ArchiveLimitFn bound = [most](std::string_view) { return most; };
    if (const ArchiveResult extracted = extractArchive(zip, folder, csv, {}, bound); !extracted)
        return std::string(kUnzipFailed) + extracted.message;
    return std::nullopt;
}

// Returns an empty list when the file was moved, and also when the path has no folder or no file
// name, where there is nothing to move.
std::vector<std::string> moveToArchive(const fs::path& file, const fs::path& archiveFolder, bool zip)
{
    std::vector<std::string> messages;
    if (!file.has_parent_path() || file.filename().empty()) return messages;
    const fs::path destination = archiveFolder / file.filename();
    const std::string_view what = zip ? "Zip File" : "Imported File";
    if (destination.string().size() > 255) {
        messages.push_back("The Destination Folder + File Name is more than 255 Characters\r\rThe " + std::string(what)
                           + " was therefore not moved to the Archive Folder");
        return messages;
    }
    std::error_code ec;
    // Resolves both paths so that relative parts or links cannot hide that they are the same file.
    // The weak form is needed because the destination usually does not exist yet.
    const fs::path from = fs::weakly_canonical(file, ec);
    const fs::path to = fs::weakly_canonical(destination, ec);
    if (from == to) {
        messages.push_back(std::string("The Archive Folder is the same as the Import Folder.\r\rThe ")
                           + (zip ? "Zip file" : "Imported file") + " was NOT Moved to the Archive Folder.");
        return messages;
    }
    // An older file of the name is replaced as the new one takes its place,
    // on another volume too: removed first, it would be lost whenever the
    // move then failed.
    ec = Folders::moveFileReplacing(file, destination);
    if (ec)
        messages.push_back("Unable to Move the " + std::string(what) + " to an Archive Folder:\rError: "
                           + std::to_string(ec.value()) + " - " + ec.message());
    return messages;
}

// A cancelled dialog or a failed unpack returns 0 before the import runs. CSV files already
// unpacked stay in the folder if the user then cancels the second dialog.
std::uint32_t runResultIntake(DataContext& ctx, UserPort& port, const IntakeRun& run)
{
    const IntakeTexts& texts = intakeTexts(run.kind);
    IntakeFolders folders = readIntakeFolders(ctx);
    std::optional<fs::path> zip;
    if (run.unzipFirst) {
        zip = port.chooseFile(texts.zipTitle, folders.import.empty() ? run.dataFolder : folders.import,
                              texts.zipFilter, false);
        if (!zip) return 0;
        if (const auto failed = unpackResultArchive(run.kind, *zip,
                                                    folders.import.empty() ? run.dataFolder : folders.import,
                                                    run.unpackLimit)) {
            warn(port, *failed);
            return 0;
        }
        // The stored folders are read afresh after the unpacking, so the CSV dialog and the later
        // move use the paths as they stand now.
        folders = readIntakeFolders(ctx);
    }
    const auto csv = port.chooseFile(texts.csvTitle, folders.import.empty() ? run.dataFolder : folders.import,
                                     kCsvFilter, false);
    if (!csv) {
        if (run.kind == IntakeKind::AnimalInformation) warn(port, "You Must Select at Least the Animal Information File");
        return 0;
    }
    // A run without an import function counts as having changed nothing, and so ends without the
    // offer to move.
    const std::uint32_t changed = run.import ? run.import(*csv) : 0;
    if (changed == 0 || !folders.offersMove) return changed;
    const std::string_view question = run.kind == IntakeKind::AnimalInformation
                                          ? "Can the Imported Files be Moved to the Archive Folder"
                                          : "Can the Imported File be Moved to the Archive Folder";
    if (port.message(question, "Question", Icon::Question, Button::Yes | Button::No, Button::Yes) != Button::Yes)
        return changed;
    // The CSV and the zip are moved independently: trouble with the first is shown and the second
    // is still tried. Neither alters the count returned.
    for (const std::string& m : moveToArchive(*csv, folders.archive, false)) warn(port, m);
    if (zip)
        for (const std::string& m : moveToArchive(*zip, folders.archive, true)) warn(port, m);
    return changed;
}

}  // namespace vlk::exchange
