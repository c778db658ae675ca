/*
 * Carries one upgrade run from opening the data set to closing it. Start-up settles the folders,
 * opens the databases and takes a run number; the steps then work through one shared context and
 * counter, and the close-down gives the number back. A data set on a server is opened twice,
 * because its work schema is named by a run number that only the first connection can obtain.
 * Failures inside the steps travel as ProcedureHalted and become a false result.
 */
#include "maintenance/versionupgrade.h"

#include <exception>

#include "common/errorhandler.h"
#include "common/errorlog.h"
#include "dictionary/globals.h"
#include "maintenance/animaldata.h"
#include "maintenance/backupprogram.h"
#include "maintenance/breedcodes.h"
#include "maintenance/mortalitycodes.h"
#include "maintenance/serverdataset.h"
#include "session/programrun.h"
#include "session/serverrun.h"
#include "session/startupsettings.h"
#include "session/workfiles.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/filesoundness.h"
#include "runtime/folders.h"
#include "runtime/serverconnection.h"
#include "runtime/storechoice.h"
#include "runtime/userport.h"

namespace vlk::maintenance {

namespace fs = std::filesystem;
using namespace vlk::dict;

void UpgradeStep::begin(std::string_view text, std::uint32_t bound)
{
    // The bound is set before the value, so the bar is never given this step's count against the
    // previous step's bound.
    counter_ = 0;
    progress_.bound(bound);
    progress_.value(0);
    progress_.text(text);
}

void UpgradeStep::tick()
{
    progress_.value(++counter_);
}

void UpgradeStep::reset()
{
    counter_ = 0;
    progress_.value(0);
}

void UpgradeStep::end()
{
    reset();
    progress_.text({});
}

void logUpgradeNote(DataContext& ctx, std::uint16_t position, std::string_view table, std::string_view message)
{
    // A note that cannot be written takes nothing else with it.
    (void)common::appendErrorLog(ctx, UpgradeProcedure, position, 0, table, {}, message);
}

// One step for each mortality member, then six fixed ones, all on the same counter. A step that
// fails throws, so the ones after it do not run.
void runUpgradeSteps(UpgradeStep& step)
{
    for (const MortalityMember& member : mortalityMembers()) CreateMortalityUserCodes(step, member);
    RemoveRedundantTables(step);
    CountProgeny(step);
    RecalculateSemenUsage(step);
    UpdateInternalTattooNumbers(step);
    ChangeBreedCodes(step);
    UpdateBirthSiblings(step);
}

VersionUpgrade::VersionUpgrade(fs::path programFolder, UserPort& port)
    : programFolder_(std::move(programFolder)), port_(port), errors_(std::make_unique<ErrorManager>(port))
{
}

// Covers the ways out that skip the close-down, such as a failed start. After an earlier finish()
// it finds no context and no run number and removes nothing.
VersionUpgrade::~VersionUpgrade()
{
    finish();
}

std::string VersionUpgrade::caption() const
{
    return "VLK Utility - [" + flock_ + " - " + dataFolder_.string() + "]";
}

bool VersionUpgrade::start(std::string_view tail)
{
    // The error log shows who wrote a row: this program.
    GBL.CURRENTLOGIN = std::string(UpgradeErrorUser);
    // The folder and flock are kept in members before the data folder is entered, so caption() can
    // show them even when the start stops here.
    const MaintenanceFolders folders = readMaintenanceFolders(programFolder_);
    dataFolder_ = folders.dataFolder;
    flock_ = folders.flock;
    if (!enterDataFolder(port_, programFolder_, dataFolder_, flock_, true)) return false;
    userTablesInData_ = parseCommandTail(tail).userType == 'B';
    const auto refuse = [this](const std::string& text) {
        port_.message(text, "Velkora", Icon::Exclamation, Button::Ok);
        return false;
    };
    std::string error;
    const auto store = dataSetStore(dataFolder_, &error);
    if (!store) return refuse(error);

    // Files an old version left; the names exactly, without an extension.
    std::error_code ec;
    // The error code is ignored: a leftover that is absent or cannot be removed does not stop the
    // start.
    for (const char* leftover : {"HDATA08A", "HDATA08B"}) fs::remove(dataFolder_ / leftover, ec);

    DatabasePaths paths;
    paths.data = Folders::joinFolderFile(dataFolder_, session::DataSetDatabaseName);
    paths.program = Folders::joinFolderFile(programFolder_, session::ProgramDatabaseName);
    paths.userTablesInData = userTablesInData_;
    const bool onServer = store->kind == StoreKind::Server;
    if (onServer) {
        // The data set's tables in its schema, the program's tables (the
        // work-file log, the error log) in the server's program schema.
        db_ = openOnServer(paths, *store, 0, &error);
    } else {
        for (const fs::path& needed : {paths.data, paths.program})
            if (!fs::exists(needed, ec)) return refuse("The database " + needed.string() + " does not exist.");
        db_ = Database::open(paths, OpenMode::Existing, &error);
        // Nothing is written over a file that cannot be written or whose
        // pages do not hold together; opened first, so a cut-short commit
        // is played back.
        for (const fs::path& file : {paths.data, paths.program}) {
            // A failed open leaves the loop with its text still in error, for the common refusal
            // below it.
            if (!db_) break;
            if (std::string why = unsoundDatabaseFileText(file); !why.empty()) {
                // Closed before the message is shown, so the files are not held open while the
                // user reads it.
                db_.reset();
                return refuse("The data set cannot be opened.\r" + why);
            }
        }
        // Filled for local files only; with a server data set the list stays empty and finish()
        // has nothing to mark.
        if (db_) soundFiles_ = {paths.data, paths.program};
    }
    if (!db_) return refuse("The data set cannot be opened.\r" + error);
    db_->setBusyTimeout(5000);
    ctx_ = std::make_unique<DataContext>(*db_, *errors_, WorkTables::Shared);
    run_ = takeRunNumber(*ctx_, port_, programFolder_, UpgradeRunName, 2, "Unable to Add Work File Record");
    // Without a number there is no log record to remove, and finish() takes 0 as exactly that.
    if (run_ == 0) return false;
    if (!onServer) return true;

    // The run's work tables are its own schema on the server; the work
    // schemas of runs the log no longer holds go.
    auto withRun = openOnServer(paths, *store, run_, &error);
    std::unique_ptr<DataContext> runCtx;
    if (withRun) runCtx = std::make_unique<DataContext>(*withRun, *errors_, WorkTables::Shared);
    if (!withRun || !session::startServerRun(*withRun->server(), run_, userTablesInData_, session::loggedRuns(*runCtx),
                                             &error)) {
        // The context refers to the database, so it goes first. finish() then removes the run's
        // log record through the first connection.
        runCtx.reset();
        withRun.reset();
        refuse("The data set cannot be opened.\r" + error);
        finish();
        return false;
    }
    withRun->setBusyTimeout(5000);
    // The order matters: this destroys the old context while its database still exists. The new
    // context stays valid after the next line, since moving the unique_ptr does not move the
    // Database it points to.
    ctx_ = std::move(runCtx);
    db_ = std::move(withRun);
    return true;
}

std::unique_ptr<Database> VersionUpgrade::openOnServer(const DatabasePaths& paths, const StoreChoice& store,
                                                       std::uint32_t workRun, std::string* error)
{
    bool wanted = false;
    auto db = Database::open(paths, store, password_.get(), OpenMode::Existing, error, workRun, &wanted);
    // The user is asked only when the open failed for want of a password and a prompt was set;
    // other failures return at once with their text.
    if (db || !wanted || !askPassword_) return db;
    const std::string who = store.server.user.empty() ? std::string("your login") : store.server.user;
    std::optional<std::string> typed = askPassword_("Password of " + who + " on " + store.server.host + ": ");
    if (!typed) return nullptr;
    // Kept in the member, so the second opening under the run number uses it without asking again.
    password_ = std::make_unique<ServerPassword>(std::move(*typed));
    return Database::open(paths, store, password_.get(), OpenMode::Existing, error, workRun);
}

bool VersionUpgrade::run(UpgradeProgress& progress)
{
    if (!ctx_ || run_ == 0) return false;
    progress.heading(UpgradeHeading);
    progress.text({});
    UpgradeStep step(*ctx_, progress);
    // Two levels, because a handler does not catch what a handler beside it throws: a halt raised
    // while the inner one reports a failure still reaches the outer catch.
    try {
        try {
            runUpgradeSteps(step);
            completed_ = true;
        } catch (const std::exception& e) {
            // A halt was already reported where it arose, so it passes on without being logged a
            // second time.
            if (dynamic_cast<const common::ProcedureHalted*>(&e)) throw;
            // Logged and told as the step's fatal error; the run ends there.
            common::reportEscapedFailure(*ctx_, UpgradeProcedure, e.what());
        }
    } catch (const common::ProcedureHalted& halt) {
        common::showTerminationText(port_, halt);
        return false;
    }
    return true;
}

void VersionUpgrade::finish()
{
    if (ctx_ && run_ != 0) {
        std::string error;
        // The run's work schema on a server goes with the run; one left
        // behind is dropped at a later start.
        if (ServerConnection* server = db_->server(); server && !session::endServerRun(*server, &error))
            port_.message(error + "\rThey are removed at a later start.", "Velkora", Icon::Exclamation, Button::Ok);
        // The log record goes even when the work schema could not be dropped; that is what lets a
        // later start see the schema as belonging to no logged run.
        if (!session::endRun(*ctx_, programFolder_, run_, &error)) {
            try {
                common::GLOBALERRORHANDLER(*ctx_, UpgradeProcedure, 3, 1, 1, "GDATA00B", error,
                                           "Unable to Delete Work File Table record");
            } catch (const common::ProcedureHalted& halt) {
                common::showTerminationText(port_, halt);
            }
        }
    }
    // From here a second call does nothing. The context is released before the database it refers
    // to, and the files are marked only after the database is closed.
    run_ = 0;
    ctx_.reset();
    db_.reset();
    password_.reset();
    // A run that did all its steps leaves the files sound.
    if (completed_)
        for (const fs::path& file : soundFiles_) markDatabaseFileSound(file);
    // Cleared so that the destructor's call does not mark the files again.
    completed_ = false;
    soundFiles_.clear();
}

int runVersionUpgrade(VersionUpgrade& program, std::string_view tail, UpgradeProgress& progress)
{
    // No finish() is needed here: start() undoes a failed server run itself, and the destructor
    // releases whatever else was opened.
    if (!program.start(tail)) return 1;
    const bool done = program.run(progress);
    program.finish();
    return done ? 0 : 1;
}

}  // namespace vlk::maintenance
