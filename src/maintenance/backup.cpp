/*
 * Backs up each data set by gathering named sources (a database copy, reduced user tables,
 * settings files and a manifest) in a scratch folder and handing the list to the zip writer.
 * backupAllDataSets drives the run: it settles one sequence number, calls backupDataSet for each
 * reachable folder and stamps GDATA03A after each success. Archiving failures travel back as an
 * ArchiveResult, where an empty result means success and tests true; one failed data set is
 * reported and the next is tried, while a cancel ends the loop. Table errors on GDATA03A take the
 * other route, through the halting handlers.
 */
#include "maintenance/backup.h"

#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>

#include "common/errorhandler.h"
#include "common/folderutils.h"
#include "dictionary/catalogue.h"
#include "dictionary/generated/GDATA00A.h"
#include "dictionary/generated/GDATA00B.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/library.h"
#include "maintenance/serverdataset.h"
#include "session/programrun.h"
#include "session/startupsettings.h"
#include "session/workfiles.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/folders.h"
#include "runtime/inifile.h"
#include "runtime/serverconnection.h"
#include "runtime/textlinefile.h"
#include "runtime/storecopy.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

namespace vlk::maintenance {

namespace fs = std::filesystem;
using namespace vlk::dict;

namespace {

constexpr std::string_view NotSuccessful = "Backup Operation was NOT Successful:\r";
// Shared by the scratch folder of each data set and by the removal of abandoned ones at the start
// of a run; if the two differed, leftovers of a killed run would no longer be found.
constexpr std::string_view BackupScratchPrefix = "vlk-backup-";

std::string upper(std::string_view text)
{
    std::string out(text);
    // The cast matters: toupper is undefined for a negative char, which a byte above 127 can be.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

bool endsWith(std::string_view text, std::string_view suffix)
{
    // The size test must come first, or the subtraction would wrap below zero and substr would
    // throw.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string fatal(std::string_view what)
{
    return std::string(archiveFailureText(ArchiveFailure::Fatal)) + ": " + std::string(what);
}

std::string isoDate(Date date)
{
    const YearMonthDay ymd = date.ymd();
    // Ten characters and the terminator, as in 2024-03-05; the zero padding makes names that carry
    // the date sort by day.
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", ymd.year, ymd.month, ymd.day);
    return text;
}

// A copy the user stopped says so, as a stopped archive does.
ArchiveResult copyDatabase(const fs::path& source, const fs::path& target, std::string_view entry,
                           const ArchiveProgressFn& progress)
{
    // copyDatabaseFile returns false both for a failure and for a stop, so this flag, set by the
    // callback, tells them apart afterwards. It is looked at only once the copy has returned
    // false; a finished copy stands.
    bool cancelled = false;
    const FileWorkProgress copied = [&](std::uint64_t done, std::uint64_t total) {
        // Without a callback the copy simply runs on.
        if (!progress || progress({entry, done, total})) return true;
        cancelled = true;
        return false;
    };
    std::string error;
    if (copyDatabaseFile(source, target, error, copied)) return {};
    if (cancelled) return {ArchiveFailure::Cancelled, std::string(archiveFailureText(ArchiveFailure::Cancelled))};
    return {ArchiveFailure::Fatal, fatal(error)};
}

// Leaves only the user tables in a copy of the program folder's database;
// never lets a copy go out with the system tables still in it.
bool reduceToUserTables(const fs::path& file, std::string& error)
{
    // Labels are held in upper case, and an alias adds no entry of its own.
    std::set<std::string> keep;
    for (const TableDecl* decl : allTables())
        if (!decl->isAlias() && decl->location == Location::User) keep.insert(upperAscii(decl->label));
    if (keepOnlyTables(file, keep, error)) return true;
    // The text is completed here, so the caller puts it in its result as it stands, without
    // another call to fatal.
    error = fatal(error);
    return false;
}

// The data folder's VL*.INI files, as ordinary files only.
std::vector<ArchiveSource> settingsFiles(const fs::path& dataFolder)
{
    std::vector<ArchiveSource> files;
    std::error_code ec;
    for (fs::directory_iterator it(dataFolder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code sec;
        // symlink_status does not follow links, so a link to an INI file is left out, as is a
        // folder with such a name.
        if (it->symlink_status(sec).type() != fs::file_type::regular) continue;
        const std::string name = it->path().filename().string();
        if (isBackupSettingsName(name)) files.push_back({name, it->path()});
    }
    // Directory order is unspecified; sorting gives the archive's entries a steady order.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return files;
}

// Compares whole names in upper case, so that vlk-data.ini is found for VLK-DATA.INI even on a
// file system that tells case apart.
bool hasFileNamed(const fs::path& folder, std::string_view name)
{
    const std::string caps = upper(name);
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (upper(it->path().filename().string()) == caps) return true;
    return false;
}

struct DataSet {
    std::string name;
    std::string directory;   // as stored, clipped
};

// The rows are read into a list before any copying starts, so the long run does not depend on a
// position in the table. The directory key gives the folder order.
std::vector<DataSet> dataSetsByFolder(DataContext& ctx)
{
    std::vector<DataSet> sets;
    auto table = ctx.access<GDATA00A>();
    table->clear();
    table->setOrder(GDSET::DSDIRECTORYK);
    while (table->next() == 0)
        sets.push_back({std::string(clip(table.rec().DSNAME)), std::string(clip(table.rec().DSDIRECTORY))});
    return sets;
}

// The folder without trailing separators; relative folders are taken in the
// program folder, since this program never changes its current folder.
fs::path dataFolderPath(const fs::path& programFolder, std::string_view stored)
{
    // Trailing separators have to go because filename() of "DATA001/" is empty, and dataFolderName
    // relies on it. The size test keeps a lone "/" as the root.
    std::string text(stored);
    while (text.size() > 1 && (text.back() == '/' || text.back() == fs::path::preferred_separator)) text.pop_back();
    fs::path folder(text);
    return folder.is_relative() ? programFolder / folder : folder;
}

// Reads the first record in physical order, the one the backup stamp lives in. Any nonzero code,
// an empty table's included, goes to haltOnFailedRead with the caller's step and message.
void readSystemParameters(Table<GDATA03A>& system, std::uint16_t step, std::string_view message)
{
    system->clear();
    system->setPhysicalOrder();
    if (const int code = system->next(); code != 0)
        common::haltOnFailedRead(system.manager(), CreateVLKSBackupProcedure, step, code, message);
}

// Other stations change the parameters meanwhile: the record is read inside
// the scope that writes it, and only the stamp changes.
void stampSystemParameters(DataContext& ctx, Date today, int sequence)
{
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, CreateVLKSBackupProcedure, 8, "GDATA03A");
    auto system = ctx.access<GDATA03A>();
    readSystemParameters(system, 8, "Unable to Update System Parameter Record");
    // Date and number are a pair: nextBackupSequence counts on only while the stored date is
    // today's. The number runs from 1 to 99, so the narrowing cast loses nothing.
    system.rec().BUPDATE = today;
    system.rec().BUPFEXT = static_cast<std::uint8_t>(sequence);
    if (const int code = system->tryUpdate(); code != 0)
        common::GLOBALERRORHANDLER(ctx, CreateVLKSBackupProcedure, 8, 1, code, "GDATA03A",
                                   ErrorManager::lastError().text, "Unable to Update System Parameter Record");
    common::commitOrHalt(scope, ctx, CreateVLKSBackupProcedure, 8, "GDATA03A",
                         "Unable to Update System Parameter Record");
}

void writeManifest(const fs::path& file, const DataSet& set, const fs::path& dataFolder, char userType, Date today)
{
    IniFile ini(file);
    ini.set("BACKUP", "Format", "1");
    ini.set("BACKUP", "Version", FCVERSION());
    ini.set("BACKUP", "DataSet", set.name);
    ini.set("BACKUP", "Folder", dataFolder.string());
    // A blank user type is written as "S", so the manifest holds one of two values.
    ini.set("BACKUP", "UserType", userType == 'B' ? "B" : "S");
    ini.set("BACKUP", "Date", isoDate(today));
    ini.save();
}

// A data set kept on a server, read in one snapshot into a database file as
// the data folder would hold it, so that its archive is laid out as any other.
ArchiveResult copyServerDataSet(const ServerAddress& address, const fs::path& file, const BackupRequest& request,
                                const ArchiveProgressFn& progress)
{
    std::string error;
    auto conn = connectToServer(address, request.askPassword, &error);
    if (!conn) return {ArchiveFailure::Fatal, fatal(error)};
    // With 'B' the user tables are copied along with the data tables, which is why backupDataSet
    // adds no separate user entry for that type.
    const bool userTables = request.userType == 'B';
    conn->setRun(0, userTables);
    bool cancelled = false;
    const CopyProgress copyProgress = [&](std::string_view table, std::int64_t rows) {
        // Here the amount done counts rows of the named table and the total is passed as 0, so a
        // callback must not divide by it.
        if (!progress || progress({table, static_cast<std::uint64_t>(rows), 0})) return true;
        cancelled = true;
        return false;
    };
    if (copyServerToFile(*conn, file, dataSetTables(userTables), nullptr, &error, copyProgress)) return {};
    if (cancelled) return {ArchiveFailure::Cancelled, std::string(archiveFailureText(ArchiveFailure::Cancelled))};
    return {ArchiveFailure::Fatal, fatal(error)};
}

// For method 'S' volumes holds just the archive itself; for 'M' it holds the volume files, and
// archive is the base name they were written under.
struct SetResult {
    ArchiveResult result;
    std::vector<fs::path> volumes;
    fs::path archive;
};

SetResult backupDataSet(const DataSet& set, const fs::path& dataFolder, const BackupRequest& request, int sequence,
                        const ArchiveProgressFn& progress)
{
    SetResult out;
    out.archive = request.destination / backupArchiveName(request.method, dataFolderName(dataFolder.string()),
                                                          request.today, sequence);

    // Done before settingsFiles lists the folder, so a newly made VLK-DATA.INI goes into the
    // archive too. An existing one is left untouched, whatever its case.
    if (!hasFileNamed(dataFolder, "VLK-DATA.INI")) {
        IniFile ini(dataFolder / "VLK-DATA.INI");
        ini.set("PROGRAM", "ProgPath", request.programFolder.string());
        ini.set("PROGRAM", "Flock", set.name);
        ini.set("SYSTEM", "Version", "V0.0");
        ini.save();
    }

    // The sources collected below point into this folder, so it must outlive the writing of the
    // archive at the end of the function.
    Folders::ScratchFolder staging(request.programFolder, BackupScratchPrefix);
    if (!staging.ok()) {
        out.result = {ArchiveFailure::Fatal, fatal("Unable to create a work folder in " + request.programFolder.string())};
        return out;
    }
    std::vector<ArchiveSource> sources;
    std::string error;
    const fs::path dataCopy = staging.path() / BackupDataEntry;
    const auto store = dataSetStore(dataFolder, &error);
    if (!store) {
        out.result = {ArchiveFailure::Fatal, fatal(error)};
        return out;
    }
    // Both branches leave a database file at dataCopy, so the steps after them need not know which
    // kind of store the data came from.
    if (store->kind == StoreKind::Server) {
        out.result = copyServerDataSet(store->server, dataCopy, request, progress);
        if (!out.result) return out;
    } else {
        out.result =
            copyDatabase(Folders::joinFolderFile(dataFolder, session::DataSetDatabaseName), dataCopy, BackupDataEntry, progress);
        if (!out.result) return out;
    }
    sources.push_back({std::string(BackupDataEntry), dataCopy});
    if (request.userType != 'B') {
        const fs::path userCopy = staging.path() / BackupUserEntry;
        out.result = copyDatabase(Folders::joinFolderFile(request.programFolder, session::ProgramDatabaseName), userCopy,
                                  BackupUserEntry, progress);
        if (!out.result) return out;
        // The copy joins the sources only after it has been reduced; a failure here returns before
        // any archive is written.
        if (!reduceToUserTables(userCopy, error)) {
            out.result = {ArchiveFailure::Fatal, error};
            return out;
        }
        sources.push_back({std::string(BackupUserEntry), userCopy});
    }
    for (ArchiveSource& file : settingsFiles(dataFolder)) sources.push_back(std::move(file));
    const fs::path manifest = staging.path() / BackupManifestEntry;
    writeManifest(manifest, set, dataFolder, request.userType, request.today);
    sources.push_back({std::string(BackupManifestEntry), manifest});

    if (request.method == 'M') {
        // A nonzero volumeBytes wins over volumeSize; failing that, '2' selects two megabytes and
        // any other character one.
        const std::uint64_t size = request.volumeBytes != 0 ? request.volumeBytes
                                   : request.volumeSize == '2' ? kVolumeSizeTwoMegabytes
                                                               : kVolumeSizeOneMegabyte;
        out.result = writeZipVolumes(out.archive, sources, size, out.volumes, progress);
    } else {
        out.result = writeZipArchive(out.archive, sources, progress);
        // writeZipVolumes fills the list itself; the single archive has to be added here, and only
        // when it was written.
        if (out.result) out.volumes.push_back(out.archive);
    }
    return out;
}

}  // namespace

bool isBackupSettingsName(std::string_view name)
{
    const std::string caps = upper(name);
    // "VL" and ".INI" alone make six characters, so VL.INI is refused: at least one character must
    // stand between them.
    if (caps.size() <= 6 || !startsWith(caps, "VL") || !endsWith(caps, ".INI")) return false;
    // The program settings name would pass the character test below, so it has to be refused by
    // name.
    if (caps == upper(session::ProgramSettingsName)) return false;
    // For vlk-data.ini the upper-case name has 12 characters, so the stem is the 6 from position
    // 2: K-DATA. Lower-case letters need no test, while a space or a further dot refuses the name.
    const std::string_view stem = std::string_view(caps).substr(2, caps.size() - 6);
    return std::all_of(stem.begin(), stem.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'; });
}

std::string backupArchiveName(char method, std::string_view folderName, Date today, int sequence)
{
    char number[8];
    std::snprintf(number, sizeof number, "%02d", sequence);
    // backupAllDataSets looks for abandoned archives by these same two prefixes, so a change here
    // must be made there as well.
    return std::string(method == 'M' ? "MV-VLK-" : "SF-VLK-") + std::string(folderName) + "-" + isoDate(today) + "-" +
           number + ".ZIP";
}

int nextBackupSequence(Date lastBackup, int lastSequence, Date today)
{
    if (lastBackup != today) return 1;
    const int next = lastSequence + 1;
    // On the same day 4 gives 5 and 99 gives 1; the lower bound also brings a negative stored
    // number back to 1.
    return next > 99 || next < 1 ? 1 : next;
}

std::string dataFolderName(std::string_view dataFolder)
{
    // With an empty program folder a relative path stays as it is, so "DATA/DATA001/" gives
    // DATA001.
    return dataFolderPath({}, dataFolder).filename().string();
}

BackupOutcome backupAllDataSets(DataContext& ctx, UserPort& port, const BackupRequest& request,
                                const ArchiveProgressFn& progress)
{
    BackupOutcome outcome;
    Date lastBackup;
    int lastSequence = 0;
    {
        // The inner block ends this access before stampSystemParameters opens its own on the same
        // table.
        auto system = ctx.access<GDATA03A>();
        readSystemParameters(system, 1, "Unable to Read System Parameter Record");
        lastBackup = system.rec().BUPDATE;
        lastSequence = system.rec().BUPFEXT;
    }
    const std::vector<DataSet> sets = dataSetsByFolder(ctx);
    if (sets.empty()) {
        port.message("There is not Any Data Set (Folder) Information\rthat can be used to Backup the Sheep Flock "
                     "Data...!\r\rOpen VLK, go to \"File\", \"Select Flock/Data Set\"\rand Insert a Flock/Data Set "
                     "Record that can be used.",
                     "Warning", Icon::Exclamation, Button::Ok);
        return outcome;
    }
    // Worked out once, before the loop: the stamp after each data set changes the stored number,
    // and working it out again would give every archive of the run a different one.
    outcome.sequence = nextBackupSequence(lastBackup, lastSequence, request.today);
    // What a backup killed in the middle left: its copies of the databases
    // beside the program's, and the archive it was still writing.
    Folders::removeAbandonedScratchFolders(request.programFolder, BackupScratchPrefix);
    // Both prefixes are cleared, since the interrupted run may have used the other method.
    for (const std::string_view archives : {"SF-VLK-", "MV-VLK-"}) removeAbandonedReplacements(request.destination, archives);

    for (const DataSet& set : sets) {
        const fs::path dataFolder = dataFolderPath(request.programFolder, set.directory);
        std::error_code ec;
        // The empty test is needed because an empty directory would resolve to the program folder
        // itself, which exists. The error code form makes an unreadable path count as missing
        // instead of throwing.
        if (set.directory.empty() || !fs::is_directory(dataFolder, ec)) {
            port.message("The Data Set:........ " + set.name + "\rwith the Folder Name: " + set.directory +
                             "\r\rIs Inaccessible or Nonexistent and was not Backed-Up",
                         "WARNING", Icon::Exclamation, Button::Ok);
            continue;
        }
        SetResult done = backupDataSet(set, dataFolder, request, outcome.sequence, progress);
        if (!done.result) {
            port.message(std::string(NotSuccessful) + done.result.message, "Warning", Icon::Exclamation, Button::Ok);
            // The user sees the message for a cancel as well; only then does the loop end, while
            // after any other failure the remaining data sets still get their turn.
            if (done.result.failure == ArchiveFailure::Cancelled) {
                outcome.cancelled = true;
                break;
            }
            continue;
        }
        ++outcome.saved;
        outcome.archives.insert(outcome.archives.end(), done.volumes.begin(), done.volumes.end());
        if (request.method == 'M') {
            std::string names;
            for (const fs::path& volume : done.volumes) names += volume.filename().string() + "\r";
            port.message("Data Tables for Data Set: " + set.name + "\rwas Saved to the Folder: " +
                             request.destination.string() + "\rwith the Following Volume File Names:\r\r" + names,
                         "Information", Icon::Exclamation, Button::Ok);
        } else {
            port.message("Data Tables for Data Set: " + set.name + "\r\r                 was Saved to the File:\r\r" +
                             done.archive.string(),
                         "Information", Icon::Exclamation, Button::Ok);
        }
        // Stamped per data set, not once at the end, so the number is on record as soon as one
        // archive carries it. If run 3 is cancelled at its third data set, the next run that day
        // takes 4; a run that saved nothing leaves the stamp alone and its number is used again.
        stampSystemParameters(ctx, request.today, outcome.sequence);
    }

    // Also reached after a cancel, but not after a halted table error, which leaves by exception.
    session::removeEndedRunsWorkFiles(ctx, request.programFolder);
    return outcome;
}

bool ensureBackupFolder(UserPort& port, const fs::path& folder)
{
    std::string text = folder.string();
    while (!text.empty() && text.back() == ' ') text.pop_back();
    // An entry of blanks only is refused here without a message, which also lets the code below
    // call back() on the text.
    if (text.empty()) return false;
    std::error_code ec;
    if (fs::is_directory(text, ec)) return true;
    std::string shown = text;
    // The separator is added only to the text shown; the folder is tested and created under the
    // trimmed name.
    if (shown.back() != '/' && shown.back() != fs::path::preferred_separator) shown += fs::path::preferred_separator;
    if (port.message("The Backup Folder: " + shown + " does not Exist\r\rDo you wish to create a new Backup Folder?",
                     "Warning/Question", Icon::Question, Button::Yes | Button::No, Button::Yes) != Button::Yes) {
        port.message("You must Create the Backup Folder", "Warning", Icon::Exclamation, Button::Ok);
        return false;
    }
    // Only a return of 1 counts as created; any other value makes the window treat the entry as
    // refused.
    return common::CREATENEWFOLDER(port, text) == 1;
}

}  // namespace vlk::maintenance
