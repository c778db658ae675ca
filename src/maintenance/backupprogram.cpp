/*
 * Takes the backup program from a raw command line to a state its windows can work in, and closes
 * it again. The arguments are joined to one tail and parsed into a CommandTail; start then
 * resolves and enters the data folder, opens the program folder's database and takes a run number,
 * giving up with false at the first of these that fails. finish gives the run number back and
 * closes the database; the destructor calls it too, so a start that stopped halfway is wound up
 * the same way. The folders are shared with other code through GAR.FOLDERS, filled at 0 to 3 by
 * readMaintenanceFolders and at 4 by start.
 */
#include "maintenance/backupprogram.h"

#include <algorithm>
#include <cctype>

#include "common/errorhandler.h"
#include "common/folderutils.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/globals.h"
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
#include "runtime/userport.h"

namespace vlk::maintenance {

namespace fs = std::filesystem;
using namespace vlk::dict;

namespace {

constexpr std::size_t TailLength = 40;
constexpr std::string_view ProgramName = "VLK99.EXE";

}  // namespace

// Options are found by substring search, so their order does not matter, except that /B counts for
// the user type just at the very front. For example "  /b /m2 /rugsteun" becomes "/B /M2
// /RUGSTEUN" and gives user type 'B', method 'M', volume size '2' and openBackup.
CommandTail parseCommandTail(std::string_view tail)
{
    CommandTail result;
    const std::size_t first = tail.find_first_not_of(' ');
    std::string text = first == std::string_view::npos ? std::string() : std::string(tail.substr(first));
    // The cut comes after the leading blanks are dropped, so the 40 characters count from the
    // first option; an option straddling the cut is no longer found.
    text = text.substr(0, std::min(text.size(), TailLength));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    result.text = text;
    // Must return before the next line, which would turn the unchosen user type ' ' into 'S'.
    if (text.empty()) return result;
    // Any other non-empty tail, /N among them, means 'S'.
    result.userType = text.rfind("/B", 0) == 0 ? 'B' : 'S';
    if (text.find("/M") != std::string::npos) {
        result.method = 'M';
        // "/M1" gives '1'; a bare "/M" gives '2', just as "/M2" does.
        result.volumeSize = text.find("/M1") != std::string::npos ? '1' : '2';
    }
    result.openBackup = text.find("/RUGSTEUN") != std::string::npos;
    // Backup wins when both words are present, so at most one of the two flags is set.
    result.openRestore = !result.openBackup && text.find("/RESTORE") != std::string::npos;
    return result;
}

std::string commandTailOf(int argc, char** argv)
{
    std::string tail;
    // Starts at 1 to leave out the program's own name; with no arguments the tail stays empty and
    // given() is false.
    for (int i = 1; i < argc; ++i) tail += (i > 1 ? " " : "") + std::string(argv[i]);
    return tail;
}

bool enterDataFolder(UserPort& port, const fs::path& programFolder, const fs::path& dataFolder, std::string_view flock,
                     bool serverAllowed)
{
    std::error_code ec;
    // With the error code passed, a path that cannot be examined counts as no folder and leads to
    // the question below instead of an exception.
    if (fs::is_directory(dataFolder, ec)) {
        std::string refused = session::dataFileRefusal(dataFolder);
        // The refusal is dropped for a caller that works on either store, provided dataSetStore
        // yields a store for the folder; otherwise it stands and is shown.
        if (!refused.empty() && serverAllowed && dataSetStore(dataFolder, nullptr)) refused.clear();
        if (!refused.empty()) port.message(refused, "Velkora", Icon::Exclamation, Button::Ok);
        return refused.empty();
    }
    const unsigned answer = port.message("The Last Used Folder: \r" + dataFolder.string() +
                                             "\rDo not Exist... Do you wish to create the Folder?",
                                         "Warning!", Icon::Question, Button::Yes | Button::No, Button::Yes);
    if (answer != Button::Yes) {
        port.message("You must Create and Select a Data Folder", "Velkora", Icon::Exclamation, Button::Ok);
        return false;
    }
    if (common::CREATENEWFOLDER(port, dataFolder.string()) == 0) {
        port.message("An Accessible Data Folder is not Available!", "Velkora", Icon::Exclamation, Button::Ok);
        return false;
    }
    // Reached just for a folder made a moment ago; the settings of a folder that already existed
    // are not written here.
    const fs::path settings = session::dataSettingsPath(dataFolder);
    writeIniEntry(settings, "PROGRAM", "ProgPath", programFolder.string());
    writeIniEntry(settings, "PROGRAM", "Flock", std::string(clip(flock)));
    return true;
}

MaintenanceFolders readMaintenanceFolders(const fs::path& programFolder)
{
    const session::CurrentDataSet current = session::readCurrentDataSet(programFolder);
    // A relative folder is taken from the program folder, not from the working directory, so the
    // result does not depend on where the program was started.
    MaintenanceFolders folders{current.dataFolder.is_relative() ? programFolder / current.dataFolder
                                                                : current.dataFolder,
                               std::string(clip(current.flock))};
    GAR.FOLDERS[0] = programFolder.string();
    GAR.FOLDERS[1] = folders.dataFolder.string();
    GAR.FOLDERS[2] = folders.flock;
    GAR.FOLDERS[3] = folders.flock + " - " + folders.dataFolder.string();
    return folders;
}

// startRun tells in `step` where it failed: 18 has its own message, 17 is the lock, and the rest
// is reported as a record not added. A halt raised by the error handler is caught here and shown,
// so the caller sees a plain 0.
std::uint32_t takeRunNumber(DataContext& ctx, UserPort& port, const fs::path& programFolder, std::string_view login,
                            std::uint16_t addPosition, std::string_view addMessage)
{
    try {
        const session::RunStart started = session::startRun(ctx, programFolder, login);
        if (started.ok()) return started.run;
        if (started.step == 18) {
            port.message("Work File Log Number Exceed 999,999 ...\rClear the User Log file GDATA00B.TPS...\r"
                         "Before the Program can continue !!!",
                         "Velkora", Icon::Exclamation, Button::Ok);
            return 0;
        }
        const bool locked = started.step == 17;
        common::GLOBALERRORHANDLER(ctx, "Main", locked ? 1 : addPosition, 1, started.code, "GDATA00B", started.error,
                                   locked ? "Unable to Lock the Table" : addMessage);
    } catch (const common::ProcedureHalted& halt) {
        common::showTerminationText(port, halt);
    }
    return 0;
}

BackupProgram::BackupProgram(fs::path programFolder, UserPort& port)
    : programFolder_(std::move(programFolder)), port_(port), errors_(std::make_unique<ErrorManager>(port))
{
}

// After an explicit finish this second call does nothing, as the run number is 0 and both pointers
// are empty.
BackupProgram::~BackupProgram()
{
    finish();
}

std::string BackupProgram::caption() const
{
    return "Velkora Backup & Restore Utility - [" + flock_ + " - " + dataFolder_.string() + "]";
}

fs::path BackupProgram::programDatabase() const
{
    return Folders::joinFolderFile(programFolder_, session::ProgramDatabaseName);
}

fs::path BackupProgram::dataSetDatabase() const
{
    return Folders::joinFolderFile(dataFolder_, session::DataSetDatabaseName);
}

bool BackupProgram::start(const CommandTail& tail)
{
    // The error log shows who wrote a row: this program, with no version.
    GBL.CURRENTLOGIN = "Backup";
    GBL.VERSION.clear();
    // The three choices are copied out because tail_ is cleared once a window closes, while they
    // must outlast it.
    tail_ = tail;
    userType = tail.userType;
    method = tail.method;
    volumeSize = tail.volumeSize;

    const MaintenanceFolders folders = readMaintenanceFolders(programFolder_);
    dataFolder_ = folders.dataFolder;
    flock_ = folders.flock;

    if (!enterDataFolder(port_, programFolder_, dataFolder_, flock_, true)) return false;

    std::error_code ec;
    DatabasePaths paths;
    paths.data = programDatabase();
    std::string error;
    // The file's existence is tested first, so for a missing file no open is tried and the message
    // carries no further error text.
    if (!fs::exists(paths.data, ec) || !(db_ = Database::open(paths, OpenMode::Existing, &error))) {
        port_.message("The program folder's database " + paths.data.string() + " cannot be opened.\r" + error,
                      "Velkora", Icon::Exclamation, Button::Ok);
        return false;
    }
    // Set before the run number is taken, so that the first write to the log already runs under
    // this timeout.
    db_->setBusyTimeout(5000);
    ctx_ = std::make_unique<DataContext>(*db_, *errors_, WorkTables::Shared);
    run_ = takeRunNumber(*ctx_, port_, programFolder_, ProgramName, 1, "Unable to Add to Table");
    // The database and context stay open here; finish closes them later and, with run_ at 0, does
    // not try to remove a log record.
    if (run_ == 0) return false;

    auto system = ctx_->access<GDATA03A>();
    system->setPhysicalOrder();
    if (system->next() == 0) {
        // The system record's folder is used when it has one; a blank field means the program
        // folder.
        const std::string folder(clip(system.rec().BUPFOLDER));
        backupFolder_ = folder.empty() ? programFolder_ : fs::path(folder);
    }
    GAR.FOLDERS[4] = backupFolder_.string();
    return true;
}

// The log record goes first, as its removal needs the open context. A failed removal is shown, but
// the closing goes on all the same.
void BackupProgram::finish()
{
    if (ctx_ && run_ != 0) {
        std::string error;
        if (!session::endRun(*ctx_, programFolder_, run_, &error))
            port_.message("Unable to remove Work File Log record:\r" + error, "Velkora", Icon::Exclamation, Button::Ok);
    }
    run_ = 0;
    // The context was built on the database, so it has to go before it.
    ctx_.reset();
    db_.reset();
}

}  // namespace vlk::maintenance
