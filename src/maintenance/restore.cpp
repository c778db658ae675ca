/*
 * Restores a backup archive into a data folder, and into the server that keeps the data set when
 * there is one. The work runs through one object whose stages each return false after recording a
 * reason, so the first failure or cancel ends the chain. Entry names are sorted out first, then
 * the archive is checked and unpacked into a scratch folder, then the tables are copied and
 * checked inside one write scope, and the settings files are put in place last. The free functions
 * at the end build the texts and name checks that surround a restore.
 */
#include "maintenance/restore.h"

#include "maintenance/backup.h"
#include "maintenance/restoredrows.h"

#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <memory>
#include <optional>
#include <system_error>
#include <variant>

#include "dictionary/catalogue.h"
#include "session/programrun.h"
#include "runtime/accesscontrol.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/folders.h"
#include "runtime/inifile.h"
#include "runtime/serverconnection.h"
#include "runtime/storechoice.h"
#include "runtime/storecopy.h"
#include "runtime/tablesql.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

namespace vlk::maintenance {
namespace {

// The same prefix serves to make the scratch folder and to find abandoned ones, so a changed value
// would leave folders made under the old one behind.
constexpr std::string_view RestoreScratchPrefix = ".vlk-restore-";

namespace fs = std::filesystem;

// The entries a backup archive holds, as the backup writes them.
constexpr std::string_view ManifestEntry = BackupManifestEntry;
constexpr std::string_view DataEntry = BackupDataEntry;
constexpr std::string_view UserEntry = BackupUserEntry;
constexpr std::string_view ManifestSection = "BACKUP";
// Compared as text with the manifest's Format value, so "01" or an empty value is refused just as
// "2" is.
constexpr std::string_view ManifestFormat = "1";

// The cast to unsigned char is needed because toupper is undefined for negative values, which a
// plain char can hold for bytes above 127.
std::string upper(std::string_view text)
{
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool sameName(std::string_view a, std::string_view b) { return upper(a) == upper(b); }

// Puts the general text for a fatal archive failure before the particular reason, separated by a
// colon.
std::string fatal(std::string_view what)
{
    return std::string(archiveFailureText(ArchiveFailure::Fatal)) + ": " + std::string(what);
}

// One table to bring back: from which attached backup into which schema.
struct TablePlan {
    // The declaration is borrowed from the dictionary; a plan does not own it.
    const TableDecl* decl;
    std::string source;   // "bkd" or "bku"
    // "main" is the data set's own database. The server part of the restore tests for this value
    // to decide which tables are sent on.
    std::string target;   // "main" or "prg"
};

// Puts `from` in the place of `to` by a rename; across file systems through
// a temporary file beside `to`, so `to` is never seen half written.
bool placeFile(const fs::path& from, const fs::path& to, std::string& error)
{
    // The error code form of rename reports failure without throwing, which lets the copy be tried
    // next. The reason given to the caller is the copy's, not the rename's.
    std::error_code ec;
    fs::rename(from, to, ec);
    if (!ec) return true;
    ec = Folders::copyIntoPlace(from, to);
    if (ec) error = ec.message();
    return !ec;
}

// The file of the data folder that `entry` replaces: one of the same name in
// any case, so the folder never ends with two spellings of a settings file.
fs::path settingsTarget(const fs::path& dataFolder, const std::string& entry)
{
    // If the folder cannot be listed the loop does not run, and the entry's own spelling is used.
    std::error_code ec;
    for (const auto& f : fs::directory_iterator(dataFolder, ec)) {
        if (f.is_regular_file(ec) && sameName(f.path().filename().string(), entry)) return f.path();
    }
    return dataFolder / entry;
}

// The [Store] section of a settings file as it stands, key by key.
using StoreSectionKeys = std::vector<std::pair<std::string, std::string>>;

// Keys keep the order in which the file lists them, so two sections compare equal only when keys,
// values and order all agree.
StoreSectionKeys storeSectionOf(const IniFile& ini)
{
    StoreSectionKeys keys;
    for (const std::string& key : ini.keys(StoreSection)) keys.emplace_back(key, ini.read(StoreSection, key));
    return keys;
}

// The restored data-folder settings keep the folder's own [Store] section: a
// backup made while the data set was kept elsewhere must not send the folder
// to that store.
bool keepStoreSection(const fs::path& restored, const StoreSectionKeys& current, std::string& error)
{
    // Works on the unpacked copy in the scratch folder, so it has to run before that copy is moved
    // over the folder's own file. A section that already agrees leaves the file untouched. When
    // the folder has no such section, the restored file loses its own.
    IniFile settings(restored);
    if (settings.loadFailed()) return error = "it cannot be read", false;
    if (storeSectionOf(settings) == current) return true;
    settings.removeSection(StoreSection);
    for (const auto& [key, value] : current) settings.set(StoreSection, key, value);
    if (!settings.save()) return error = "it cannot be written", false;
    return true;
}

// One object serves one restore. The names and limits found by chooseEntries and the store found
// by connectToStore are kept in members that the later stages read, so run() must keep its order
// of calls.
class Restorer {
public:
    // Both arguments are kept by reference and must outlive the object.
    Restorer(const RestoreRequest& request, const RestoreProgressFn& progress)
        : request_(request), progress_(progress)
    {
    }

    RestoreResult run();

private:
    // Records the outcome and returns false, so a stage can fail and leave in a single return
    // statement. A later call would overwrite the earlier reason.
    bool fail(ArchiveFailure failure, std::string reason)
    {
        result_.failure = failure;
        result_.reason = std::move(reason);
        return false;
    }
    // Passes on the archive's own message as it is, without the prefix that fatal() adds.
    bool fail(const ArchiveResult& r) { return fail(r.failure, r.message); }
    // True means go on. Without a progress function the answer is always true, so such a restore
    // cannot be cancelled from here.
    bool report(RestoreStage stage, std::string_view item, std::uint64_t done, std::uint64_t total)
    {
        return !progress_ || progress_(RestoreProgress{stage, item, done, total});
    }
    // The returned function holds a pointer to this object and looks limits up when it is called,
    // so it sees the value databaseLimit_ has at that moment.
    ArchiveLimitFn limits() const
    {
        return [this](std::string_view entry) { return limitFor(entry); };
    }
    // A database entry must start as a database of the program does and be
    // as long as its pages, or nothing more of it is read.
    ArchiveHeadFn heads() const
    {
        // An empty answer accepts the entry, and any other text is the reason to refuse it.
        // Entries other than the two databases are accepted here unseen.
        return [](const ArchiveEntryInfo& entry, std::string_view head) -> std::string {
            if (!sameName(entry.name, DataEntry) && !sameName(entry.name, UserEntry)) return {};
            const std::string problem = databaseFileProblem(head, entry.size);
            return problem.empty() ? problem : "is no database of a Velkora backup: it " + problem;
        };
    }
    ArchiveProgressFn archiveProgress(RestoreStage stage)
    {
        // An empty function is handed on when nobody listens, instead of one that would do
        // nothing.
        if (!progress_) return {};
        return [this, stage](const ArchiveProgress& p) { return report(stage, p.entry, p.done, p.total); };
    }

    std::uint64_t limitFor(std::string_view entry) const;
    bool connectToStore();
    bool chooseEntries();
    bool checkAndExtract(const fs::path& scratch);
    bool restoreTables(const fs::path& scratch);
    bool restoreSettings(const fs::path& scratch);

    const RestoreRequest& request_;
    const RestoreProgressFn& progress_;
    // Filled in as the stages go on, so after a failure it still tells which tables had already
    // been restored.
    RestoreResult result_;
    std::string manifest_, data_, user_;   // entry names as the archive spells them
    std::vector<std::string> settings_;
    // Zero until chooseEntries sets it, which must happen before the first archive call asks for
    // limits.
    std::uint64_t databaseLimit_ = 0;
    std::optional<StoreChoice> store_;           // where the data set is kept
    // Null when the data set is kept in the data folder; restoreTables uses that as its test for
    // which way to go.
    std::unique_ptr<ServerConnection> server_;   // its server, when it is kept on one
    StoreSectionKeys storeSection_;              // the data folder's [Store] section as found
};

// Reads the data folder's present settings, not those in the backup. The store section is
// remembered here because restoreSettings later replaces the file it came from. Settings that
// cannot be read end the restore before any table is touched.
bool Restorer::connectToStore()
{
    std::string why;
    const IniFile settings(settingsTarget(request_.dataFolder, std::string(session::DataSettingsName)));
    store_ = readStoreChoice(settings, &why);
    if (settings.loadFailed() || !store_)
        return fail(ArchiveFailure::Fatal,
                    fatal(settings.loadFailed() ? "unable to read " + settings.path().string() : why));
    storeSection_ = storeSectionOf(settings);
    if (store_->kind != StoreKind::Server) return true;
    server_ = connectToServer(store_->server, request_.askPassword, &why);
    if (!server_) return fail(ArchiveFailure::Fatal, fatal(why));
    server_->setRun(0, request_.userType == session::UserType::BuroUser);
    return true;
}

std::uint64_t Restorer::limitFor(std::string_view entry) const
{
    if (sameName(entry, ManifestEntry)) return request_.limits.manifest;
    if (sameName(entry, DataEntry) || sameName(entry, UserEntry)) return databaseLimit_;
    if (isBackupSettingsName(entry) || sameName(entry, session::ProgramSettingsName))
        return request_.limits.settingsFile;
    // Anything else is refused by its name before it is read.
    return std::numeric_limits<std::uint64_t>::max();
}

bool Restorer::chooseEntries()
{
    databaseLimit_ = request_.limits.database;
    // A limit of zero in the request means one is worked out: a third of the free space, but no
    // more than MaxDatabaseEntry. With 30 GB free that is 10 GB, unless the maximum is lower. If
    // the free space cannot be read, the limit stays zero.
    if (databaseLimit_ == 0) {
        std::error_code ec;
        const fs::space_info space = fs::space(request_.dataFolder, ec);
        databaseLimit_ = std::min(MaxDatabaseEntry, ec ? 0 : space.available / 3);
    }
    std::vector<ArchiveEntryInfo> entries;
    if (ArchiveResult r = listArchive(request_.archive, entries, limits()); !r) return fail(r);
    std::vector<std::string> seen;
    for (const ArchiveEntryInfo& e : entries) {
        // Names that differ only in case would land on one file here.
        const std::string u = upper(e.name);
        // Compared in upper case, so "Data.db" and "DATA.DB" count as the same entry. The check
        // comes before the sorting below, so it also covers the program settings entry that is
        // passed over.
        if (std::find(seen.begin(), seen.end(), u) != seen.end())
            return fail(ArchiveFailure::Fatal, fatal("the archive holds \"" + e.name + "\" twice"));
        seen.push_back(u);
        // The archive's own spelling is kept, because the unpacked files are later looked up in
        // the scratch folder under exactly these names.
        if (sameName(e.name, ManifestEntry)) manifest_ = e.name;
        else if (sameName(e.name, DataEntry)) data_ = e.name;
        else if (sameName(e.name, UserEntry)) user_ = e.name;
        else if (isBackupSettingsName(e.name)) settings_.push_back(e.name);
        // Earlier backups of a data folder that was also the program folder
        // carried the program's own settings: that entry is passed over, never
        // restored, so those backups still restore.
        else if (sameName(e.name, session::ProgramSettingsName)) continue;
        else
            return fail(ArchiveFailure::Fatal,
                        fatal(request_.archive.filename().string() + " holds \"" + e.name
                              + "\", which no backup holds; nothing was restored"));
    }
    // The user database is not required here: its absence tells restoreTables to take the user
    // tables from the data entry.
    if (manifest_.empty() || data_.empty())
        return fail(ArchiveFailure::Fatal,
                    fatal(request_.archive.filename().string() + " is not a Velkora backup: it holds no "
                          + std::string(manifest_.empty() ? ManifestEntry : DataEntry)));
    return true;
}

bool Restorer::checkAndExtract(const fs::path& scratch)
{
    // The whole archive is checked before anything is unpacked. Extraction gets the same limits
    // and head checks again, as it reads the archive a second time.
    if (ArchiveResult r = checkArchive(request_.archive, archiveProgress(RestoreStage::Checking), limits(), heads()); !r)
        return fail(r);
    // Only the entries named here are unpacked, which keeps a passed-over program settings entry
    // out of the scratch folder.
    std::vector<std::string> names{manifest_, data_};
    if (!user_.empty()) names.push_back(user_);
    names.insert(names.end(), settings_.begin(), settings_.end());
    const ArchiveResult extracted =
        extractArchive(request_.archive, scratch, names, archiveProgress(RestoreStage::Extracting), limits(), heads());
    if (!extracted) return fail(extracted);

    // A manifest that cannot be read and one with another format give the same message, since
    // neither can be taken for a backup of this kind.
    IniFile manifest(scratch / manifest_);
    const std::string format = manifest.read(ManifestSection, "Format");
    if (manifest.loadFailed() || format != ManifestFormat)
        return fail(ArchiveFailure::Fatal,
                    fatal(request_.archive.filename().string() + " is not a Velkora backup: its "
                          + std::string(ManifestEntry) + " does not give Format=" + std::string(ManifestFormat)));

    for (const std::string& db : {data_, user_}) {
        if (db.empty()) continue;
        // The result is a text: "ok", the stopped text, or a description of the damage. The
        // stopped text must be tested first, or a cancel would be reported as a damaged database.
        const std::string check = checkDatabaseFile(scratch / db, [&](std::uint64_t done, std::uint64_t total) {
            return report(RestoreStage::Checking, db, done, total);
        });
        if (check == CheckStoppedText)
            return fail(ArchiveFailure::Cancelled, std::string(archiveFailureText(ArchiveFailure::Cancelled)));
        if (check != "ok") return fail(ArchiveFailure::Fatal, fatal("the backup's " + db + " is damaged: " + check));
    }
    return true;
}

// Copies each table the backup holds over its present counterpart, checks the restored rows, and
// only then stores them. With a server, the scratch database stands in for the data set until the
// checks have passed.
bool Restorer::restoreTables(const fs::path& scratch)
{
    const bool buro = request_.userType == session::UserType::BuroUser;
    std::string error;
    // A server's data set is brought together and checked in a file of its own first.
    const fs::path dataFile = server_ ? scratch / "restoring.db" : request_.dataFolder / session::DataSetDatabaseName;
    auto db = Database::open({dataFile, request_.programFolder / session::ProgramDatabaseName, {}, buro},
                             server_ ? OpenMode::CreateData : OpenMode::Existing, &error);
    if (!db) return fail(ArchiveFailure::Fatal, fatal(error));
    // The schema names given here are the ones the table plans use as their sources.
    if (!db->attachForeignFile(scratch / data_, "bkd", &error)) return fail(ArchiveFailure::Fatal, fatal(error));
    if (!user_.empty() && !db->attachForeignFile(scratch / user_, "bku", &error))
        return fail(ArchiveFailure::Fatal, fatal(error));

    // A Single User backup carries the user tables in their own database;
    // a Buro User backup in the data set's.
    const std::string userSource = user_.empty() ? "bkd" : "bku";
    std::vector<TablePlan> plans;
    for (const TableDecl* decl : dict::allTables()) {
        // An alias has no plan of its own. Tables whose location is neither Data nor User get none
        // either, and so are left alone.
        if (decl->isAlias()) continue;
        if (decl->location == Location::Data) plans.push_back({decl, "bkd", "main"});
        else if (decl->location == Location::User)
            plans.push_back({decl, userSource, std::string(db->schemaFor(Location::User))});
    }
    // The tables that go to the server: those of the data set's own database.
    const auto onServer = [&](const TablePlan& p) { return server_ && p.target == "main"; };
    if (server_) {
        // What the backup lacks stays on the server as it is; a copy beside
        // the restored tables lets their checks see it.
        std::vector<const TableDecl*> kept;
        // A table without columns in the backup's schema is taken as one the backup lacks. These
        // tables are copied in before the write scope starts and are not sent back later.
        for (const TablePlan& p : plans)
            if (onServer(p) && db->tableColumns(p.source, p.decl->label).empty()) kept.push_back(p.decl);
        if (!kept.empty() && !copyFromServer(*server_, *db, kept, nullptr, &error))
            return fail(ArchiveFailure::Fatal, fatal(error));
    }

    // Local tables are replaced, counted and checked within this one scope, so a return before the
    // commit leaves it uncommitted, however many tables were already copied.
    WriteScope tx(*db);
    if (!tx.started()) return fail(ArchiveFailure::Fatal, fatal("the tables are in use: " + tx.errorText()));
    bool anyData = false, anyUser = false;
    std::vector<const TableDecl*> restored;
    for (std::size_t i = 0; i < plans.size(); ++i) {
        const TablePlan& p = plans[i];
        const std::string label(p.decl->label);
        // Reports the number of tables finished before this one, so the third of 40 is announced
        // as 2 of 40.
        if (!report(RestoreStage::Restoring, label, i, plans.size()))
            return fail(ArchiveFailure::Cancelled, std::string(archiveFailureText(ArchiveFailure::Cancelled)));
        // A table the backup lacks is kept as it is: it may be newer than the backup.
        if (db->tableColumns(p.source, label).empty()) continue;
        // The backup may hold a table that the target does not have yet, and the copy needs one to
        // write into.
        if (!db->tableSql(*p.decl).ensureCreated())
            return fail(ArchiveFailure::Fatal, fatal("cannot create " + label + ": " + db->errorText()));
        // A table of a whole flock's rows is stopped part way.
        bool stopped = false;
        // Repeats the table's own position, as its purpose is to ask whether to go on. The flag is
        // needed because copyRows returns false both for a stop and for an error.
        const auto going = [&] {
            stopped = !report(RestoreStage::Restoring, label, i, plans.size());
            return !stopped;
        };
        if (!db->copyRows(p.source, p.target, label, going)) {
            if (stopped)
                return fail(ArchiveFailure::Cancelled, std::string(archiveFailureText(ArchiveFailure::Cancelled)));
            return fail(ArchiveFailure::Fatal, fatal("cannot restore " + label + ": " + db->errorText()));
        }
        (p.decl->location == Location::Data ? anyData : anyUser) = true;
        restored.push_back(p.decl);
    }
    // Checked once every table is in, so an exists check finds the rows
    // restored with it.
    std::uint64_t rows = 0;
    // The total is needed before the checks begin, so that their progress can run across all
    // tables.
    for (const TableDecl* decl : restored) {
        const auto count = db->query("SELECT COUNT(*) FROM " + db->tableSql(*decl).qualifiedName());
        // The type is tested before std::get, which would throw on a value of another type.
        if (!count || count->empty() || !std::holds_alternative<std::int64_t>(count->front().front()))
            return fail(ArchiveFailure::Fatal, fatal("cannot count the rows of " + std::string(decl->label) + ": "
                                                     + db->errorText()));
        rows += static_cast<std::uint64_t>(std::get<std::int64_t>(count->front().front()));
    }
    // Each of these three is built on the one before it, so they must be declared in this order
    // and are destroyed in reverse.
    QuietUserPort quiet;
    ErrorManager errors(quiet);
    DataContext ctx(*db, errors);
    std::uint64_t checked = 0;
    for (const TableDecl* decl : restored) {
        const std::string label(decl->label);
        // Progress adds the rows of the tables already checked. With tables of 200 and 300 rows,
        // row 50 of the second is reported as 250 of 500.
        const RestoredRowsCheck check = checkRestoredRows(ctx, *decl, [&](std::uint64_t inTable) {
            return report(RestoreStage::CheckingRows, label, checked + inTable, rows);
        });
        if (check.stopped)
            return fail(ArchiveFailure::Cancelled, std::string(archiveFailureText(ArchiveFailure::Cancelled)));
        if (!check.bad.empty())
            return fail(ArchiveFailure::Fatal, fatal("the backup's " + check.bad + "; nothing was restored"));
        checked += check.checked;
    }
    // The last question before anything is stored. Without a server, nothing after this point can
    // be cancelled.
    if (!report(RestoreStage::Restoring, {}, plans.size(), plans.size()))
        return fail(ArchiveFailure::Cancelled, std::string(archiveFailureText(ArchiveFailure::Cancelled)));
    if (server_) {
        std::vector<const TableDecl*> toServer;
        // Goes through the plans because only they know the target. A table must also have been
        // restored, which leaves out those copied from the server for the checks.
        for (const TablePlan& p : plans)
            if (onServer(p) && std::find(restored.begin(), restored.end(), p.decl) != restored.end())
                toServer.push_back(p.decl);
        bool stopped = false;
        // The row count is reported with a total of zero, as no total is known here. The parameter
        // hides the outer rows, which counts the rows of all restored tables.
        const CopyProgress copied = [&](std::string_view table, std::int64_t rows) {
            if (report(RestoreStage::Restoring, table, static_cast<std::uint64_t>(rows), 0)) return true;
            stopped = true;
            return false;
        };
        // The server comes before the local commit, so a failure here leaves the local user tables
        // uncommitted.
        if (!replaceServerTables(*db, *server_, toServer, nullptr, &error, copied)) {
            if (stopped)
                return fail(ArchiveFailure::Cancelled, std::string(archiveFailureText(ArchiveFailure::Cancelled)));
            return fail(ArchiveFailure::Fatal, fatal(error));
        }
        // Set before the local commit, so that if the commit fails the result still says that the
        // server's tables were replaced.
        result_.dataTablesRestored = anyData;
        if (buro) {
            // Everything went to the server; the file only served the checks.
            tx.rollback();
            result_.userTablesRestored = anyUser;
            return true;
        }
    }
    // A commit returns zero on success. With a server, only the user tables in the program's
    // database still depend on it, which is why the failure text differs.
    if (tx.commit() != 0)
        return fail(ArchiveFailure::Fatal,
                    fatal(std::string(server_ ? "the data set's tables were restored on the server, but the user tables "
                                                "could not be stored: "
                                              : "the restored tables could not be stored: ")
                          + tx.errorText()));
    result_.userTablesRestored = anyUser;
    result_.dataTablesRestored = anyData;
    return true;
}

// Runs after the tables are stored. Files are placed one at a time, and the flag is set once the
// last is in place, also when the backup holds no settings files.
bool Restorer::restoreSettings(const fs::path& scratch)
{
    for (const std::string& name : settings_) {
        std::string error;
        // The store section must be put right in the scratch copy first, so the data folder never
        // receives a file that names the backup's store.
        if (sameName(name, session::DataSettingsName) && !keepStoreSection(scratch / name, storeSection_, error))
            return fail(ArchiveFailure::Fatal, fatal("cannot write " + name + ": " + error));
        if (!placeFile(scratch / name, settingsTarget(request_.dataFolder, name), error))
            return fail(ArchiveFailure::Fatal, fatal("cannot write " + name + " into the data folder: " + error));
    }
    result_.settingsRestored = true;
    return true;
}

// Access and folder are tested before the archive is opened. The final messages are built from the
// flags, not from the stage reached, so a failure while placing settings can give both a notice of
// restored tables and the warning.
RestoreResult Restorer::run()
{
    std::error_code ec;
    bool done = false;
    // A request without an access object is refused in the same way as a user who is no
    // administrator.
    if (!request_.access || !request_.access->isAdministrator()) {
        fail(ArchiveFailure::Fatal, std::string(SupervisorOnlyText));
    } else if (!fs::is_directory(request_.dataFolder, ec)) {
        fail(ArchiveFailure::Fatal, fatal("the data folder " + request_.dataFolder.string() + " does not exist"));
    } else if (chooseEntries() && connectToStore()) {
        // What a restore killed in the middle unpacked goes first.
        Folders::removeAbandonedScratchFolders(request_.dataFolder, RestoreScratchPrefix);
        // Made inside the data folder, so placing a settings file is usually a plain rename within
        // one file system.
        Folders::ScratchFolder scratch(request_.dataFolder, RestoreScratchPrefix);
        if (!scratch.ok())
            fail(ArchiveFailure::Fatal, fatal("cannot make a temporary folder in " + request_.dataFolder.string()));
        else
            done = checkAndExtract(scratch.path()) && restoreTables(scratch.path()) && restoreSettings(scratch.path());
    }
    if (result_.userTablesRestored) result_.messages.push_back({std::string(ProgramTablesRestoredText), "Information"});
    if (result_.dataTablesRestored) result_.messages.push_back({std::string(DataTablesRestoredText), "Information"});
    if (!done) result_.messages.push_back({restoreFailureText(result_.reason), "Warning"});
    result_.ok = done;
    return result_;
}

}  // namespace

std::string_view restoreFileFilter(bool multiVolume) { return multiVolume ? RestoreVolumeFilter : RestoreZipFilter; }

bool isVelkoraBackupName(const fs::path& path)
{
    // Looks at the file name alone and ignores case: "farm-vlk-01.zip" passes, while a folder with
    // "-VLK-" in its name does not count.
    return upper(path.filename().string()).find("-VLK-") != std::string::npos;
}

std::string notVelkoraBackupText(const fs::path& path)
{
    return "\tThe Selected Import File:\r\r" + path.string() + "\r\r\tIs not a Velkora (VLK) Backup!";
}

// A hint for the question text, not a test of the contents. For the folder "/data/North/", the
// word "NORTH" is looked for in the archive's whole path, so a match in one of its folder names
// counts too.
bool backupMatchesDataFolder(const fs::path& archivePath, const fs::path& dataFolder)
{
    // Trailing slashes are removed first, or the last part would be empty. A path of slashes alone
    // ends up empty and matches nothing. Without any slash, npos + 1 wraps to 0 and the whole text
    // is used.
    std::string folder = dataFolder.string();
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    const std::string last = upper(folder.substr(folder.find_last_of('/') + 1));
    return !last.empty() && upper(archivePath.string()).find(last) != std::string::npos;
}

std::string restoreQuestionText(const fs::path& archivePath, const fs::path& dataFolder, bool matching)
{
    std::string text = "\t\tThe Backup File:\r\r" + archivePath.string() + "\r\r\tWill be Restored to the Folder:\r\r"
                       + dataFolder.string() + "\r\r";
    // The caller passes in the result of the name comparison; a mismatch adds a warning but still
    // lets the user go on.
    if (!matching)
        text += "\tBased on the Selected Backup File Name,\r\tIt May be the wrong Backup for the Data Folder !!!\r\r";
    return text + "\t\tContinue with the Restore?\r";
}

std::string_view restoreQuestionCaption(bool matching)
{
    return matching ? "Information/Question..." : "Warning/Question...";
}

std::string restoreFailureText(std::string_view reason)
{
    return "Restore Operation was NOT Successful:\r" + std::string(reason);
}

// The object lives only for this one call, so the references it keeps to both arguments stay
// valid.
RestoreResult restoreFromArchive(const RestoreRequest& request, const RestoreProgressFn& progress)
{
    return Restorer(request, progress).run();
}

}  // namespace vlk::maintenance
