/*
 * Carries one run of the program from opening the users' database to giving back its run number.
 * prepareAccess must succeed before start, which uses access_ unchecked; start then settles the
 * data folder, upgrades it, registers the run and opens the tables with the run's work database.
 * The steps share the data folder, the store choice read from its settings, the run number and the
 * current connection with its context, and paths are built from these, so they are set before
 * anything is opened. switchDataSet repeats the folder part under the same run. Most failures are
 * shown through the port and returned as a StartOutcome.
 */
#include "session/programrun.h"

#include <sys/statfs.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

#include "common/errorhandler.h"
#include "common/folderutils.h"
#include "dictionary/datasetdb.h"
#include "dictionary/seed.h"
#include "dictionary/generated/GDATA00A.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/GDATA03B.h"
#include "dictionary/generated/SDATA02A.h"
#include "dictionary/globals.h"
#include "dictionary/library.h"
#include "session/datasets.h"
#include "session/serverrun.h"
#include "session/workfiles.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/filesoundness.h"
#include "runtime/folders.h"
#include "runtime/picture.h"
#include "runtime/serverconnection.h"
#include "runtime/serialport.h"
#include "runtime/userport.h"

namespace vlk::session {

namespace fs = std::filesystem;
using namespace vlk::dict;

namespace {

// A trailing separator ends a folder's name, it does not start another.
std::string_view withoutTrailingSeparator(std::string_view folder)
{
    while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
    return folder;
}

// The position is what counts: start() writes name i into GAR.GDTPSTABLE[i], looping over that
// global's size. A name inserted or moved shifts the paths of the names after it.
constexpr std::string_view SystemTableNames[27] = {
    "GDATA00A", "GDATA00B", "GDATA00C", "GDATA00D", "GDATA01A", "GDATA01B", "GDATA01C", "GDATA02A", "GDATA03A",
    "GDATA03B", "GDATA04A", "GDATA04B", "GDATA04C", "GDATA05A", "GDATA06A", "GDATA07A", "GDATA07B", "GDATA07C",
    "GDATA07D", "GDATA07E", "GDATA07F", "GDATA08A", "GDATA08B", "GDATA08C", "GDATA09A", "GDATA09B", "GDERRLOG"};

// Positional too, for GAR.GUTPSTABLE in fillFolderGlobals. GUSER00A stands last, out of name
// order, so sorting this list would give other slots the wrong path.
constexpr std::string_view UserTableNames[43] = {
    "GUSER01A", "GUSER02A", "GUSER02B", "GUSER02C", "GUSER02L", "GUSER02S", "GUSER02T", "GUSER03A", "GUSER04A",
    "GUSER05A", "GUSER06A", "GUSER06B", "GUSER07A", "GUSER07B", "GUSER08A", "GUSER08B", "GUSER09A", "GUSER11A",
    "GUSER13A", "GUSER14A", "GUSER14B", "GUSER15A", "GUSER15B", "GUSER16A", "GUSER16B", "GUSER16C", "GUSER16D",
    "GUSER16E", "GUSER20A", "GUSER20B", "GUSER20C", "GUSER20D", "GUSER20E", "GUSER20F", "GUSER20G", "GUSER20H",
    "GUSER20I", "GUSER21A", "GUSER21B", "GUSER21C", "GUSER21D", "GUSER21E", "GUSER00A"};

std::string clipped(std::string_view text)
{
    return std::string(clip(text));
}

// Relative folders count from `base`, not from the process's working directory: with base
// /srv/vlk, DATA becomes /srv/vlk/DATA, while /data/A stays as it is.
fs::path absoluteFrom(const fs::path& base, const fs::path& folder)
{
    return folder.is_relative() ? base / folder : folder;
}

}  // namespace

RunEnvironment RunEnvironment::standard()
{
    RunEnvironment env;
    env.programFolder = Folders::programFolder();
    env.machineFolder = Folders::machineFolder();
    env.programs = defaultUpgradePrograms();
    env.backupProgram = Folders::executableFolder() / "vlk99";
    env.executableTime = fileModificationTime(Folders::executableFolder() / "vlk");
    return env;
}

// A null date or an interval of 0 means no reminder. The interval itself is still in time: with 7,
// a date 7 days back gives nullopt and one 8 days back gives 8. A date in the future gives a
// negative count and so nullopt.
std::optional<std::int32_t> overdueDays(Date today, Date last, std::uint16_t interval)
{
    if (last.isNull() || interval == 0) return std::nullopt;
    const std::int32_t days = today.count() - last.count();
    if (days <= interval) return std::nullopt;
    return days;
}

std::optional<std::int32_t> backupReminderDays(Date today, Date lastBackup, std::uint16_t interval)
{
    return overdueDays(today, lastBackup, interval);
}

std::string backupReminderText(Date lastBackup, std::int32_t days)
{
    return "The Last Backup was done on the " + formatPicture(lastBackup, "@d06") + " (" + std::to_string(days) +
           "-Days Ago).\r\r               Do You want to Create a new Backup?";
}

// Keeps the parent of the starting folder and takes only the last part of the chosen one:
// /mnt/srv/FARM1/ and /home/x/FARM2 give /mnt/srv/FARM2. Without the trimming, the trailing slash
// would be the one found. A name with no slash at all, such as FARM2, gives nullopt.
std::optional<std::string> serverFolderFor(std::string_view startingFolder, std::string_view chosenFolder)
{
    startingFolder = withoutTrailingSeparator(startingFolder);
    chosenFolder = withoutTrailingSeparator(chosenFolder);
    const std::size_t i = startingFolder.rfind('/');
    const std::size_t j = chosenFolder.rfind('/');
    if (i == std::string_view::npos || j == std::string_view::npos) return std::nullopt;
    return clipped(startingFolder.substr(0, i)) + std::string(chosenFolder.substr(j));
}

// A folder that statfs cannot examine, for example one that does not exist, counts as local.
bool isNetworkFolder(const fs::path& folder)
{
    struct statfs info {};
    if (::statfs(folder.c_str(), &info) != 0) return false;
    constexpr std::array<unsigned long, 7> networkTypes{
        0x6969,       // NFS
        0x517B,       // SMB
        0xFF534D42,   // CIFS
        0xFE534D42,   // SMB2
        0x564C,       // NCP
        0x5346414F,   // AFS
        0x65735546,   // FUSE (sshfs and the like)
    };
    // Compared as unsigned because f_type is a signed type on common platforms, and two of the
    // values have the highest of their 32 bits set.
    for (unsigned long type : networkTypes)
        if (static_cast<unsigned long>(info.f_type) == type) return true;
    return false;
}

// The error manager must exist before VLK01_INIT receives its pointer. access_ stays empty until
// prepareAccess, which is why the destructor and shutdown test it first.
ProgramRun::ProgramRun(RunEnvironment environment, UserPort& port)
    : env_(std::move(environment)), port_(port), errors_(std::make_unique<ErrorManager>(port))
{
    GBL.AppNameDesc = "TORVAN VLK";
    VLK01_INIT(errors_.get(), nullptr);
}

// endRun comes first because it needs the context that releaseRun closes and the number that
// releaseRun sets to 0. After a completed shutdown the number is already 0, so the run is not
// ended twice.
ProgramRun::~ProgramRun()
{
    // A run that was never shut down (an exception on the way) still gives
    // back its run number and work database.
    if (ctx_ && run_ != 0) endRun(*ctx_, env_.programFolder, run_);
    releaseRun();
    if (access_ && access_->loggedIn()) access_->logOut();
    VLK01_KILL();
}

// Each step needs the one before: the folder for its settings, the settings for the data folder,
// the data folder for the store, and the store to know which database holds the users. Here stop()
// is called for its message only; the caller gets false.
bool ProgramRun::prepareAccess()
{
    std::string error;
    if (!Folders::ensureFolder(env_.programFolder, &error)) {
        stop("Unable to Create the Program Folder \"" + env_.programFolder.string() + "\" !\r" + error);
        return false;
    }
    ensureProgramSettings(env_.programFolder);
    // A data set kept on a server keeps the users and their sessions there
    // too, so that every workstation on it logs in against the same users
    // and sees who else is on.
    dataFolder_ = absoluteFrom(env_.programFolder, readCurrentDataSet(env_.programFolder).dataFolder);
    userType_ = readUserType(env_.programFolder);
    std::error_code ec;
    // A data folder without a settings file is no failure yet: start() creates that file later,
    // and until then store_ keeps the value it had.
    if (fs::exists(dataSettingsPath(dataFolder_), ec) && !readStore(&error)) {
        stop("The data set in " + dataFolder_.string() + " cannot be opened:\r" + error);
        return false;
    }
    if (store_.kind == StoreKind::Server) {
        // Run 0, since no run number has been given out at this point.
        accessDb_ = openOnStore(pathsFor(dataFolder_, false), OpenMode::Existing, 0, &error);
        if (!accessDb_) {
            stop("The data set in " + dataFolder_.string() + " cannot be opened:\r" + error);
            return false;
        }
    } else {
        // The program folder's database is opened here as the main file of its own connection,
        // separate from the frame's, and may be created, as a first start has none yet.
        DatabasePaths paths;
        paths.data = Folders::joinFolderFile(env_.programFolder, ProgramDatabaseName);
        accessDb_ = Database::open(paths, OpenMode::CreateData, &error);
        if (!accessDb_) {
            stop("The program folder's database cannot be opened:\r" + error);
            return false;
        }
        accessDb_->setBusyTimeout(5000);
    }
    access_ = std::make_unique<AccessControl>(*accessDb_, readSuperUserName(env_.programFolder), env_.access);
    if (!access_->ready()) {
        stop(access_->storageFailureText());
        return false;
    }
    return true;
}

// Only the first login is adopted: once a name is stored, later calls change nothing. access_
// received its super user when it was built, so it is told as well; the settings alone would count
// only from the next prepareAccess.
void ProgramRun::adoptSuperUser(std::string_view login)
{
    if (!readSuperUserName(env_.programFolder).empty()) return;
    writeSuperUserName(env_.programFolder, login);
    access_->setSuperUser(clipped(login));
}

// Returns the outcome along with showing the text, so that a failing step can be written as
// `return stop(...)`.
StartOutcome ProgramRun::stop(std::string_view text, std::string_view caption)
{
    port_.message(text, caption, Icon::Exclamation, Button::Ok);
    return StartOutcome::Stopped;
}

std::string ProgramRun::caption() const
{
    return flock_ + " - " + dataFolder_.string();
}

fs::path ProgramRun::windowSettingsFile() const
{
    return windowSettingsPath(env_.machineFolder);
}

// The work path is filled in only once run_ is set, so the same call serves before and after the
// run is registered. The place of the user tables follows userType_, as it does in
// fillFolderGlobals; the two must agree.
DatabasePaths ProgramRun::pathsFor(const fs::path& dataFolder, bool withWork) const
{
    DatabasePaths paths;
    paths.data = Folders::joinFolderFile(dataFolder, DataSetDatabaseName);
    paths.program = Folders::joinFolderFile(env_.programFolder, ProgramDatabaseName);
    if (withWork && run_ != 0) paths.work = workDatabasePath(env_.programFolder, run_);
    paths.userTablesInData = userType_ == UserType::BuroUser;
    return paths;
}

// A new data folder gets its database with every table and its first
// records, so the structure upgrade finds something to bring up to date.
bool ProgramRun::readStore(std::string* error)
{
    // Read into a local first: when the settings cannot be read, the earlier store and its
    // password stay as they were.
    auto choice = readStoreChoice(dataSettingsPath(dataFolder_), error);
    if (!choice) return false;
    // All four parts must match for the password to be kept, so another database on the same host,
    // or another user, drops it too.
    const auto sameServer = [](const ServerAddress& a, const ServerAddress& b) {
        return a.host == b.host && a.port == b.port && a.database == b.database && a.user == b.user;
    };
    // A password is for the server it was asked for.
    if (choice->kind != StoreKind::Server || store_.kind != StoreKind::Server || !sameServer(choice->server, store_.server))
        serverPassword_.reset();
    // Replaced last, because the comparison above needs the old choice.
    store_ = std::move(*choice);
    return true;
}

// `mode` counts for SQLite only; a server is opened as Existing whatever the caller passes.
// `error` must not be null, since its text goes into the password question.
std::unique_ptr<Database> ProgramRun::openOnStore(const DatabasePaths& paths, OpenMode mode, std::uint32_t workRun,
                                                  std::string* error)
{
    if (store_.kind == StoreKind::SQLite) return Database::open(paths, mode, error);
    // A data set is made on a server only where it is moved there: the
    // program opens one that is there.
    for (int asked = 0;; ++asked) {
        // Set by the opening when a password is what it lacks; any other failure is returned at
        // once. `asked` allows three questions: attempts 0, 1 and 2 may each be followed by one,
        // and attempt 3 returns its result.
        bool wanted = false;
        auto db = Database::open(paths, store_, serverPassword_.get(), OpenMode::Existing, error, workRun, &wanted);
        if (db || !wanted || !env_.askServerPassword || asked == 3) return db;
        std::string why = *error;
        // Capitalises an ASCII letter only ('p', 112, becomes 'P', 80), so the first byte of a
        // multi-byte character is left alone.
        if (!why.empty() && why.front() >= 'a' && why.front() <= 'z') why.front() = static_cast<char>(why.front() - 32);
        std::optional<std::string> typed = env_.askServerPassword(why + "\r\rThe password of " + store_.server.user
                                                                  + (store_.server.user.empty() ? "" : " ")
                                                                  + "on " + store_.server.host + ":");
        // A cancelled question gives no database, and `error` still holds the text of the attempt
        // before it.
        if (!typed) return nullptr;
        // Kept beyond this call, so that the later openings of the same start, and openLike, do
        // not ask again.
        serverPassword_ = std::make_unique<ServerPassword>(std::move(*typed));
    }
}

// A further connection to what `like` has open, with the same paths, store and work run. It never
// asks for a password and relies on the one openOnStore kept.
std::unique_ptr<Database> ProgramRun::openLike(const Database& like, std::string* error) const
{
    return Database::open(like.paths(), like.storeChoice(), serverPassword_.get(), OpenMode::Existing, error,
                          like.workRun());
}

bool ProgramRun::ensureDatabases(std::string* error)
{
    // Read afresh on each call, because dataFolder_ may have changed since the last one.
    if (!readStore(error)) return false;
    const DatabasePaths paths = pathsFor(dataFolder_, false);
    if (store_.kind == StoreKind::Server) {
        auto db = openOnStore(paths, OpenMode::Existing, 0, error);
        return db && completeDataSet(*db, error, ParameterRecords::LeftToCaller);
    }
    std::error_code ec;
    const bool haveData = fs::exists(paths.data, ec);
    if (haveData && fs::exists(paths.program, ec)) return true;
    // Reached when one or both files are missing. Missing data means CreateData; if only the
    // program database is missing, the data file is opened as Existing. The connection closes on
    // return, and openFrameTables makes the lasting one.
    auto db = openDataSet(paths, haveData ? OpenMode::Existing : OpenMode::CreateData, error,
                          ParameterRecords::LeftToCaller);
    return db != nullptr;
}

// Slots 1 to 3 depend on the data set, and for a BuroUser the user table paths do too, so this
// runs again after a switch or a rename. Slot 0, the program folder, is set once in start().
void ProgramRun::fillFolderGlobals()
{
    GAR.FOLDERS[1] = dataFolder_.string();
    GAR.FOLDERS[2] = flock_;
    GAR.FOLDERS[3] = caption();
    const fs::path userFolder = userType_ == UserType::BuroUser ? dataFolder_ : env_.programFolder;
    for (std::size_t i = 0; i < GAR.GUTPSTABLE.size(); ++i)
        GAR.GUTPSTABLE[i] = Folders::joinFolderFile(userFolder, UserTableNames[i]).string();
}

StartOutcome ProgramRun::upgrade(UpgradeCaller caller)
{
    UpgradeRequest request;
    request.caller = caller;
    request.userType = userType_;
    request.programFolder = env_.programFolder;
    request.dataFolder = dataFolder_;
    request.programVersion = clipped(GBL.VERSION);
    request.programs = env_.programs;
    request.executableTime = env_.executableTime;
    // With equal versions nothing is opened, checked or created here, which is why the callers
    // still run ensureDatabases afterwards.
    if (!versionsDiffer(request.programVersion, readDataVersion(dataFolder_))) return StartOutcome::Ready;

    std::string error;
    // The upgrade programs write over the files: a damaged one is told first.
    if (!readStore(&error))
        return stop("The data set in " + dataFolder_.string() + " cannot be created:\r" + error);
    if (!filesSound(&error))
        return stop("The data set in " + dataFolder_.string() + " cannot be opened:\r" + error);
    // The upgrade programs check the files again before they write: as
    // found sound just now, they need not read the pages again.
    if (store_.kind != StoreKind::Server) {
        const DatabasePaths checked = pathsFor(dataFolder_, false);
        for (const fs::path& file : {checked.data, checked.program})
            if (!file.empty() && fs::exists(file)) markDatabaseFileSound(file);
    }
    // Has to come before the upgrade: a new folder has no tables yet for the upgrade programs to
    // work on.
    if (!ensureDatabases(&error))
        return stop("The data set in " + dataFolder_.string() + " cannot be created:\r" + error);
    port_.progressStart("File Manager... - " + dataFolder_.string(), 0);
    // The programs run to their end: there is nothing to cancel, and the
    // window is kept painted while they run.
    port_.progressWithoutCancel();
    port_.progressStep(0, "Table Structures will now be updated...\r" + flock_);
    // Capturing `this` is enough, as the request is local and is used only by the call on the next
    // line.
    request.whileWaiting = [this] { port_.progressStep(0); };
    const UpgradeResult result = upgradeDataFolder(request);
    // Ended before the result is looked at, so the progress window is closed on both paths and
    // does not stand beside the failure message.
    port_.progressFinish();
    if (!result.ok())
        return stop(result.error + "\r\rThe data folder " + dataFolder_.string() + " was not upgraded.",
                    "Upgrade failed");
    return StartOutcome::Ready;
}

// Reads each folder's files once: checkedFolder_ is set only when no file was found unsound, so a
// failure is looked at again on the next call, while a success spares openFrameTables the work
// that upgrade() already did. A server has no files to check.
bool ProgramRun::filesSound(std::string* error)
{
    if (store_.kind == StoreKind::Server || checkedFolder_ == dataFolder_) return true;
    const DatabasePaths paths = pathsFor(dataFolder_, false);
    std::error_code ec;
    for (const fs::path& file : {paths.data, paths.program}) {
        // A file not there yet is made whole by the opening.
        if (file.empty() || !fs::exists(file, ec)) continue;
        if (std::string why = unsoundDatabaseFileText(file); !why.empty()) {
            if (error) *error = std::move(why);
            return false;
        }
    }
    checkedFolder_ = dataFolder_;
    return true;
}

bool ProgramRun::openFrameTables(std::string* error)
{
    // The old context and connection go first, even if the new opening then fails; after a false
    // return there is no ctx_, and its users must test for that.
    closeFrameTables();
    if (!readStore(error)) return false;
    // Stored in a member because shutdown needs the same file names after the connection is gone.
    paths_ = pathsFor(dataFolder_, true);
    if (store_.kind == StoreKind::Server) {
        // The run's work tables are its schema on the server, not a file.
        paths_.work.clear();
        db_ = openOnStore(paths_, OpenMode::Existing, run_, error);
        if (db_ && !completeDataSet(*db_, error, ParameterRecords::LeftToCaller)) db_.reset();
    } else {
        db_ = Database::open(paths_, OpenMode::Existing, error);
        // Each failed step drops db_, so the steps after it are skipped and the single test below
        // covers them all.
        if (db_ && !filesSound(error)) db_.reset();
        if (db_ && !completeDataSet(*db_, error, ParameterRecords::LeftToCaller)) db_.reset();
    }
    if (!db_) return false;
    db_->setBusyTimeout(5000);
    ctx_ = std::make_unique<DataContext>(*db_, *errors_, WorkTables::Shared);
    return true;
}

// The context is dropped before the connection it was built on. What contexts() reports after that
// is other users of the connection, and these decide whether it is parked in left_ or closed.
void ProgramRun::closeFrameTables()
{
    ctx_.reset();
    // A window still open keeps the connection it was opened on; it goes
    // with the last of them.
    if (db_ && db_->contexts() > 0) left_.push_back(std::move(db_));
    db_.reset();
    // Parked connections are looked over at every close, so one whose last window has gone is
    // freed the next time this runs.
    std::erase_if(left_, [](const std::unique_ptr<Database>& db) { return db->contexts() == 0; });
}

void ProgramRun::seedParameterRecords(std::string_view procedure)
{
    // Each record is added when its table is empty; one that cannot be is
    // fatal, as the start cannot go on without it.
    const struct {
        ParameterRecord record;
        const TableDecl& table;
        std::uint16_t step;
        const fs::path& folder;
    } seeds[] = {
        {ParameterRecord::System, GDATA03A::decl(), 9, env_.programFolder},
        {ParameterRecord::FolderPaths, SDATA02A::decl(), 10, dataFolder_},
        {ParameterRecord::Communication, GDATA03B::decl(), 11, env_.programFolder},
    };
    // Needs an open ctx_. The step number and table label serve only the error report; the folder
    // matters to the record itself, and the folder paths are the one record tied to the data
    // folder.
    for (const auto& seed : seeds) {
        const int rc = seedParameterRecord(*ctx_, seed.record, seed.folder);
        if (rc != 0)
            common::GLOBALERRORHANDLER(*ctx_, procedure, seed.step, 1, rc, seed.table.label,
                                       ErrorManager::lastError().text, parameterRecordAddFailure(seed.record));
    }
}

// Relies on seedParameterRecords having run, so that both tables have a first record; it is taken
// in physical order, without a key. A failed read goes to haltOnFailedRead.
StartOutcome ProgramRun::readParameters()
{
    auto system = ctx_->access<GDATA03A>();
    system->setPhysicalOrder();
    if (const int rc = system->next(); rc != 0)
        common::haltOnFailedRead(system.manager(), "Main", 9, rc, "Unable to Read System Parameter record");
    auto comms = ctx_->access<GDATA03B>();
    comms->setPhysicalOrder();
    if (const int rc = comms->next(); rc != 0)
        common::haltOnFailedRead(comms.manager(), "Main", 11, rc, "Unable to Read Communication Parameter record");

    // Port numbers in the globals count from 0; a port configured as 0, or a
    // reader the tag type leaves unused, is none (NoSerialPort).
    GBL.TAGREADERNO.clear();
    GBL.HFTOPEN = GBL.LFTOPEN = GBL.SCLOPEN = 0;
    const std::string tagType = clipped(system.rec().ELTTAGTYPE);
    // Settled before the ports below, which depend on it: an empty type becomes "N", and the
    // reader ports are chosen by this value. The scale port does not depend on it.
    GBL.TAGTYPE = tagType.empty() ? "N" : tagType;
    const auto& c = comms.rec();
    if (GBL.TAGTYPE == "L") GBL.LFRDRTYPE = c.LRDRTYPE;
    GBL.HFTPORT = zeroBasedPort(readerPortInUse(GBL.TAGTYPE, TagReader::HighFrequency, c.HTAGPORT));
    GBL.LFTPORT = zeroBasedPort(readerPortInUse(GBL.TAGTYPE, TagReader::LowFrequency, c.LTAGPORT));
    GBL.SCLPORT = zeroBasedPort(c.SCLPORT);
    return StartOutcome::Ready;
}

StartOutcome ProgramRun::start()
{
    GBL.TERMINATE = 0;
    GBL.CRLF = "\r\n";
    GBL.VERSION = FCVERSION();
    GBL.CURRENTLOGIN = access_->currentLogin();
    GBL.CURRENTLEVEL = access_->currentLevel();
    // Remembered for the crashed-run check further down, where this station's own session must not
    // count as somebody else's.
    loggedIn_ = access_->loggedIn();

    GAR.FOLDERS[0] = env_.programFolder.string();
    for (std::size_t i = 0; i < GAR.GDTPSTABLE.size(); ++i)
        GAR.GDTPSTABLE[i] = Folders::joinFolderFile(env_.programFolder, SystemTableNames[i]).string();

    std::string error;
    if (!Folders::ensureFolder(env_.machineFolder, &error))
        return stop("Unable to Create the Folder \"" + env_.machineFolder.string() + "\" !");

    ensureProgramSettings(env_.programFolder);
    const CurrentDataSet current = readCurrentDataSet(env_.programFolder);
    dataFolder_ = absoluteFrom(env_.programFolder, current.dataFolder);
    flock_ = clipped(current.flock);
    userType_ = readUserType(env_.programFolder);
    fillFolderGlobals();

    std::error_code ec;
    if (!fs::is_directory(dataFolder_, ec)) {
        const bool create = port_.message("The Folder: \r" + dataFolder_.string() +
                                              "\rDo not Exist... Do you wish to create the Folder?",
                                          "Warning!", Icon::Exclamation, Button::Yes | Button::No,
                                          Button::Yes) == Button::Yes;
        if (!create) {
            // The user's own choice, not a failure: the program ends normally.
            stop("You must Create and Select a Data Folder");
            return StartOutcome::Declined;
        }
        if (common::CREATENEWFOLDER(port_, dataFolder_.string()) == 0)
            return stop("An Accessible Data Folder is not Available!");
        createDataSettings(dataFolder_, env_.programFolder, flock_, DataFolderOrigin::StartUp);
    }
    // Covers a folder that was already there but has no settings file; one created just above has
    // it by now.
    if (!fs::exists(dataSettingsPath(dataFolder_), ec))
        createDataSettings(dataFolder_, env_.programFolder, flock_, DataFolderOrigin::StartUp);

    if (upgrade(UpgradeCaller::StartUp) == StartOutcome::Stopped) return StartOutcome::Stopped;

    // The first character answers for opening the program: "10" passes, while "01" and an empty
    // string are refused. Asked before the run is registered, so a refusal leaves no run number to
    // give back.
    const std::string rights = access_->rightsFor("Main", MainControlList);
    if (rights.empty() || rights[0] != '1') {
        port_.message(AccessRestrictedText, "Velkora", Icon::Exclamation, Button::Ok);
        return StartOutcome::Refused;
    }

    // The first opening has no work database, since run_ is still 0. It is needed because startRun
    // writes through ctx_ to get the number that the second opening uses.
    if (!ensureDatabases(&error) || !openFrameTables(&error))
        return stop("The data set in " + dataFolder_.string() + " cannot be opened:\r" + error);
    try {
        const RunStart started = startRun(*ctx_, env_.programFolder, clipped(GBL.CURRENTLOGIN));
        if (!started.ok())
            common::GLOBALERRORHANDLER(*ctx_, "Main", started.step, 1, started.code, "GDATA00B", started.error,
                                       started.message);
        // From here on the run has something to give back, and the destructor or shutdown sees
        // that by run_ not being 0.
        run_ = started.run;
        // All fifteen work table slots hold the same path, because the run's work tables share one
        // database.
        for (std::size_t i = 0; i < 15; ++i) GAR.WRKTABLE[i] = started.workDatabase.string();
        GBL.SPECIE = "2";
        // Reopened with the run's own work database attached.
        if (!openFrameTables(&error))
            return stop("The data set in " + dataFolder_.string() + " cannot be opened:\r" + error);
        // On a server the work tables of runs no longer in the log go.
        if (ServerConnection* server = db_->server();
            server && !startServerRun(*server, run_, userType_ == UserType::BuroUser, loggedRuns(*ctx_), &error))
            return stop("The data set in " + dataFolder_.string() + " cannot be opened:\r" + error);
        // Only while nobody else is logged on can a run in the log be told
        // from one that crashed. Sessions that cannot be read may hide a
        // station at work: what the runs left stays for a later start.
        if (const auto sessions = access_->loggedOnUsers(); sessions && sessions->size() <= (loggedIn_ ? 1u : 0u))
            removeLeftoversOfCrashedRuns(*ctx_, env_.programFolder, dataFolder_, run_);
        // Runs after the reopening, on the context that stays, and writes only when the list is
        // empty. A data set without a name is listed as "Not Defined".
        recordFirstDataSet(*ctx_, flock_.empty() ? std::string("Not Defined") : flock_, dataFolder_.string());
        seedParameterRecords("Main");
        // A folder that cannot be made is named by the writer that needs it.
        dict::makeExchangeFolders(dataFolder_);
        return readParameters();
    } catch (const common::ProcedureHalted& halt) {
        common::showTerminationText(port_, halt);
        return StartOutcome::Stopped;
    }
}

// Must run while the tables are open and access_ is still there, hence its early place in
// shutdown. Every way out is silent or just a message: a reminder that fails never holds up the
// closing.
void ProgramRun::remindOfBackup()
{
    if (GBL.TERMINATE != 0 || !ctx_) return;
    auto system = ctx_->access<GDATA03A>();
    system->setPhysicalOrder();
    if (system->next() != 0) return;
    const auto days = backupReminderDays(Date::today(), system.rec().BUPDATE, system.rec().BUPINTVAL);
    if (!days) return;
    if (port_.message(backupReminderText(system.rec().BUPDATE, *days), "Warning/Question", Icon::Information,
                      Button::Yes | Button::No, Button::Yes) != Button::Yes)
        return;
    std::error_code ec;
    if (!fs::exists(env_.backupProgram, ec)) {
        port_.message("The Program (" + env_.backupProgram.filename().string() +
                          ") to Backup the Data Tables\rdoes not exists in the program Folder:\r" +
                          env_.backupProgram.parent_path().string(),
                      "", Icon::None, Button::Ok);
        return;
    }
    const auto sessions = access_->loggedOnUsers();
    if (!sessions) {
        port_.message(access_->storageFailureText(), "Warning", Icon::Exclamation, Button::Ok);
        return;
    }
    // This station's own session is one entry, so two or more mean that somebody else is at work.
    // An unreadable list was handled above and does not pass for an empty one.
    if (sessions->size() > 1) {
        port_.message("There is Other Network Users of the Program\r\r  They must First Exit the Program before the\r"
                      "Backup function can be Executed successfully.",
                      "Warning", Icon::Information, Button::Ok);
        return;
    }
    const std::string userSwitch = userType_ == UserType::BuroUser ? "/B" : "/N";
    // Started detached, so the backup does not depend on this process, which is about to end.
    if (!startDetached(env_.backupProgram, {userSwitch, "/RUGSTEUN"}, env_.programFolder))
        port_.message("The Program (" + env_.backupProgram.filename().string() + ") could not be started.",
                      "Warning", Icon::Exclamation, Button::Ok);
}

// The order matters: the reminder needs the sessions and the tables, endRun needs ctx_ and run_,
// and releaseRun takes both away. False means that ending the run was halted; the rest of the
// closing is done all the same.
bool ProgramRun::shutdown()
{
    if (env_.closeDevices) env_.closeDevices(port_);
    remindOfBackup();
    if (access_ && access_->loggedIn()) access_->logOut();
    bool ok = true;
    if (ctx_ && run_ != 0) {
        try {
            std::string error;
            if (!endRun(*ctx_, env_.programFolder, run_, &error))
                common::GLOBALERRORHANDLER(*ctx_, "Main", 16, 1, 90, "GDATA00B", error,
                                           "Unable to remove Work File Log record");
        } catch (const common::ProcedureHalted& halt) {
            common::showTerminationText(port_, halt);
            ok = false;
        }
    }
    const bool checked = checkedFolder_ == dataFolder_ && store_.kind != StoreKind::Server;
    releaseRun();
    // The files found sound as they opened are noted as this run leaves
    // them, so that the next start finding them so reads none of their pages.
    if (ok && checked) {
        // Noted after releaseRun, because closing a SQLite connection can still change its file
        // and the note would then describe an older state. Skipped after a halt, and for a folder
        // that was not checked in this run.
        markDatabaseFileSound(paths_.data);
        if (!paths_.program.empty()) markDatabaseFileSound(paths_.program);
    }
    return ok;
}

// A server's work tables are removed through db_, so that comes before the close; a work file is
// removed after it. run_ is cleared last, since the file's path is built from it, and a second
// call then removes nothing.
void ProgramRun::releaseRun()
{
    if (db_ && db_->server() && run_ != 0) {
        std::string error;
        if (!endServerRun(*db_->server(), &error))
            port_.message(error + "\rThey are removed at a later start.", "Velkora", Icon::Exclamation, Button::Ok);
    }
    closeFrameTables();
    // Once closed, nothing of the work database can come back.
    if (run_ != 0) removeWorkDatabase(workDatabasePath(env_.programFolder, run_));
    run_ = 0;
}

// Every Refused is returned before closeFrameTables, so a refusal leaves the current data set open
// and its settings untouched. After that point the outcome is that of openSwitchedDataSet.
StartOutcome ProgramRun::switchDataSet(const DataSetChoice& choice, const std::function<bool()>& leaveDataSet)
{
    if (!access_->requireRight(port_, DataSetWindow, DataSetControlList, DataSetAccessRight))
        return StartOutcome::Refused;
    std::string folder = clipped(choice.folder);
    // A data set stored without a folder would open the program folder as its own.
    if (blankFolderRefusal(folder)) {
        port_.message("The Data Set: " + clipped(choice.name) +
                          "\rnames no Data Folder and cannot be Selected.\rInsert a Data Set with its own Folder.",
                      "Warning...", Icon::Exclamation, Button::Ok);
        return StartOutcome::Refused;
    }
    // When the program folder is on a network, the stored path may be another station's name for
    // the place, so only its last part is used, beside the data folder now open.
    if (isNetworkFolder(env_.programFolder)) {
        const auto mapped = serverFolderFor(dataFolder_.string(), folder);
        if (!mapped) {
            port_.message("Unable to Generate the Selected Server Folder Name", "Warning...", Icon::Information,
                          Button::Ok);
            return StartOutcome::Refused;
        }
        folder = *mapped;
    }
    fs::path chosen = absoluteFrom(env_.programFolder, folder);
    std::error_code ec;
    if (!fs::is_directory(chosen, ec)) {
        if (port_.message("The Folder:\r" + chosen.string() + "\rDo not Exist... Do you wish to create the Folder?",
                          "Warning/Question...", Icon::Exclamation, Button::Yes | Button::No,
                          Button::Yes) != Button::Yes)
            return StartOutcome::Refused;
        if (common::CREATENEWFOLDER(port_, chosen.string()) == 0) return StartOutcome::Refused;
    }
    // Asked last, when the folder is known to exist, so that windows are not closed for a choice
    // that is refused anyway. An empty function counts as consent.
    if (leaveDataSet && !leaveDataSet()) return StartOutcome::Refused;

    // Keep the old trailing separator out of the recorded path.
    std::string recorded = chosen.string();
    while (recorded.size() > 1 && recorded.back() == '/') recorded.pop_back();
    closeFrameTables();
    // The upgrade programs find the chosen folder through the program
    // settings, so the choice is recorded first; a data set that cannot be
    // opened there is not the one the next start opens.
    const CurrentDataSet previous = readCurrentDataSet(env_.programFolder);
    // The members change before the opening because the paths, the settings file and the captions
    // are all made from them.
    dataFolder_ = recorded;
    flock_ = clipped(choice.name);
    recordCurrentDataSet(env_.programFolder, flock_, dataFolder_, choice.number);
    const StartOutcome outcome = openSwitchedDataSet();
    // `previous` was read before the new choice was recorded; read afterwards, it would put back
    // the choice that has just failed.
    if (outcome == StartOutcome::Stopped)
        recordCurrentDataSet(env_.programFolder, previous.flock, previous.dataFolder, previous.number);
    return outcome;
}

// Takes over a new name for the data set in use, after a rename in the list, into flock_, the
// program settings and the globals. The number finds the record; any doubt about it leaves
// everything as it is.
void ProgramRun::followDataSetName()
{
    if (!ctx_) return;
    const CurrentDataSet current = readCurrentDataSet(env_.programFolder);
    // 0 stands for no recorded number, so there is no record to follow.
    if (current.number == 0) return;
    auto table = ctx_->access<GDATA00A>();
    table->clear();
    table.rec().DSNUMBER = static_cast<std::uint16_t>(current.number);
    // The range is tested before the fetch because the key was narrowed to 16 bits above: 65537
    // would have become 1 and found another data set's record.
    if (current.number > 0xFFFF || table->fetch(GDSET::DSNUMBERK) != 0) return;
    // The number must still name the folder in use.
    const std::string folder = absoluteFrom(env_.programFolder, clipped(table.rec().DSDIRECTORY)).string();
    const std::string inUse = dataFolder_.string();
    // Compared without trailing slashes, as the list may hold /data/A/ while the folder in use was
    // recorded as /data/A.
    if (withoutTrailingSeparator(folder) != withoutTrailingSeparator(inUse)) return;
    const std::string name = clipped(table.rec().DSNAME);
    if (name == flock_) return;
    flock_ = name;
    recordCurrentDataSet(env_.programFolder, flock_, dataFolder_, current.number);
    fillFolderGlobals();
}

// Expects dataFolder_, flock_ and the program settings to name the new data set already. The run
// is not registered again: run_ stays, so openFrameTables attaches the same run's work database to
// the new data.
StartOutcome ProgramRun::openSwitchedDataSet()
{
    std::error_code ec;
    if (!fs::exists(dataSettingsPath(dataFolder_), ec))
        createDataSettings(dataFolder_, env_.programFolder, flock_, DataFolderOrigin::DataSetSwitch);
    fillFolderGlobals();
    if (upgrade(UpgradeCaller::DataSetSwitch) == StartOutcome::Stopped) return StartOutcome::Stopped;
    std::string error;
    if (!ensureDatabases(&error) || !openFrameTables(&error))
        return stop("The data set in " + dataFolder_.string() + " cannot be opened:\r" + error);
    try {
        // The new data folder may lack its folder-paths record; records already present are left
        // as they are. The name passed is the procedure that a failure report shows.
        seedParameterRecords("SelectFlockDataset");
        dict::makeExchangeFolders(dataFolder_);
    } catch (const common::ProcedureHalted& halt) {
        common::showTerminationText(port_, halt);
        return StartOutcome::Stopped;
    }
    return StartOutcome::Ready;
}

}  // namespace vlk::session
