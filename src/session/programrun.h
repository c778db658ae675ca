// One run of the main program, from the log-in to the shutdown, without its
// windows: the folders and settings files, the version check, the data set's
// databases, the run's work-file log record and work database, the parameter
// records and the serial-port globals, what crashed runs left behind, and on
// the way out the backup
// reminder, the log-out and the removal of the run's work files.
//
// The Qt program drives it: prepareAccess(), then its log-in dialogs against
// access(), then start(); shutdown() when the frame closes. Questions and
// messages go through the user port.
//
// Unlike the old program this one never changes the process's current folder:
// every table is reached through the databases' explicit paths.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "session/startupsettings.h"
#include "session/upgradelaunch.h"
#include "runtime/accesscontrol.h"
#include "runtime/database.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
class ErrorManager;
class UserPort;
}  // namespace vlk

namespace vlk::session {

inline constexpr std::string_view DataSetDatabaseName = "velkora-data.db";
inline constexpr std::string_view ProgramDatabaseName = "velkora-program.db";
// The frame's rights: position 1 lets the user into the program at all,
// position 3 is the File menu's "&Browse Operators".
inline constexpr std::string_view MainControlList = "Access||BrowseOpr";
// Shown when the rights refuse a window.
inline constexpr std::string_view AccessRestrictedText = "Access Restricted!\r\rYou have no right to use this window.";

struct RunEnvironment {
    std::filesystem::path programFolder;
    std::filesystem::path machineFolder;       // the window-settings file's folder
    UpgradePrograms programs;                  // vlk00 and krn
    std::filesystem::path backupProgram;       // vlk99
    std::optional<std::time_t> executableTime; // of the main program, for the upgrade stamp
    AccessOptions access;
    // Run first at shutdown, before the backup reminder: the devices the run
    // opened (the serial ports) are closed here by the program that opened them.
    std::function<void(UserPort&)> closeDevices;
    // Asks the password of a database server that keeps the data set, when
    // the user's password file gives none or the server refused it: nullopt
    // when the user cancels. What it answers is held in a ServerPassword for
    // the run only, never written, logged or shown.
    std::function<std::optional<std::string>(const std::string& prompt)> askServerPassword;

    // The folders of Folders and the programs beside the running executable.
    static RunEnvironment standard();
};

enum class StartOutcome {
    Ready,     // the frame may open
    Refused,   // the rights deny the program; shut down normally
    Declined,  // the user chose not to go on (no data folder); shut down normally
    Stopped,   // the program ends at once; the reason has been shown
};

// How many days past its interval a periodic job is: the days since it last
// ran when more than `interval` days have passed; nullopt when it never ran
// or has no interval (0).
std::optional<std::int32_t> overdueDays(Date today, Date last, std::uint16_t interval);

// When the user should be reminded of a backup: the days since the last one
// when more than `interval` days have passed; nullopt when no backup was ever
// made or the interval is 0.
std::optional<std::int32_t> backupReminderDays(Date today, Date lastBackup, std::uint16_t interval);
std::string backupReminderText(Date lastBackup, std::int32_t days);

// The data-set switch's rule for a program that runs from a shared folder:
// the chosen folder is taken to lie beside the data folder in use, so its last
// name is put after the parent of the starting folder ("server/farm/DATA001"
// and a stored "local/DATA002" give "server/farm/DATA002"). nullopt when either
// has no "/" to cut at.
std::optional<std::string> serverFolderFor(std::string_view startingFolder, std::string_view chosenFolder);
// Whether a folder lies on a network file system (NFS, SMB/CIFS, and the like).
bool isNetworkFolder(const std::filesystem::path& folder);

struct DataSetChoice {
    std::uint32_t number = 0;
    std::string name;
    std::string folder;   // as stored with the data set
};

class ProgramRun {
public:
    ProgramRun(RunEnvironment environment, UserPort& port);
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // Before the log-in: the program folder, its settings file and database,
    // and access control with the super user of the settings. False when the
    // program cannot go on; the reason has been shown.
    bool prepareAccess();
    AccessControl& access() { return *access_; }
    // The first user of a new installation becomes the super user when the
    // settings name none.
    void adoptSuperUser(std::string_view login);

    // After the log-in: everything up to the frame's opening.
    StartOutcome start();

    // At the frame's end (also after a refused start): the backup reminder
    // unless the program is being closed for a backup or restore, the
    // log-out, the run's log record and work database. False when removing
    // the log record failed fatally (the error handler has reported it).
    bool shutdown();

    // A data-set switch chosen in the data-set list, for a user with the
    // list's access right. Checks the folder
    // (creating it on request), records the choice, upgrades the folder when
    // its version differs, and reopens the databases on it. `leaveDataSet`
    // runs once the folder has passed, before anything of the data set in
    // use closes: it ends what still works on it, and false gives the switch
    // up. Refused: nothing has changed. Stopped: the upgrade failed; the
    // program must end, and the program settings name the data set in use
    // before the switch again.
    StartOutcome switchDataSet(const DataSetChoice& choice, const std::function<bool()>& leaveDataSet = {});
    // After the data-set list has closed: the data set in use (the number
    // and folder the program settings name) renamed there gives the run, its
    // caption and the program settings its new name. A record that cannot be
    // read leaves the name as it was.
    void followDataSetName();

    const RunEnvironment& environment() const { return env_; }
    const std::filesystem::path& dataFolder() const { return dataFolder_; }
    const std::string& flock() const { return flock_; }
    std::string caption() const;
    UserType userType() const { return userType_; }
    std::filesystem::path windowSettingsFile() const;
    std::uint32_t run() const { return run_; }
    // The databases the windows open their own connections on.
    const DatabasePaths& databasePaths() const { return paths_; }
    // Another connection to the data set of `like` (a worker's), on its
    // store and in its run, with the password the run was given.
    std::unique_ptr<Database> openLike(const Database& like, std::string* error) const;
    // The frame's connection and context; valid after a ready start.
    Database& database() { return *db_; }
    DataContext& context() { return *ctx_; }
    bool started() const { return ctx_ != nullptr; }

private:
    StartOutcome stop(std::string_view text, std::string_view caption = "Velkora");
    DatabasePaths pathsFor(const std::filesystem::path& dataFolder, bool withWork) const;
    bool ensureDatabases(std::string* error);
    // Where the data folder's data set is kept (its settings' [Store]);
    // false with *error when the section is wrong.
    bool readStore(std::string* error);
    // The data set of `paths` on that store; on a server with the run's
    // number `workRun`, the password asked when the server wants one.
    std::unique_ptr<Database> openOnStore(const DatabasePaths& paths, OpenMode mode, std::uint32_t workRun,
                                          std::string* error);
    StartOutcome upgrade(UpgradeCaller caller);
    // The rest of a switch once the choice is recorded.
    StartOutcome openSwitchedDataSet();
    // Whether the data set's files (on a file store) can be worked on, once
    // for each data folder and before anything is written over them: false
    // with *error naming the file and why.
    bool filesSound(std::string* error);
    bool openFrameTables(std::string* error);
    void closeFrameTables();
    // Closes the databases and deletes the run's work database.
    void releaseRun();
    void fillFolderGlobals();
    // The parameter records the run needs, added where missing; a failed add
    // ends the procedure through the error handler.
    void seedParameterRecords(std::string_view procedure);
    StartOutcome readParameters();
    void remindOfBackup();

    RunEnvironment env_;
    UserPort& port_;
    std::unique_ptr<ErrorManager> errors_;
    StoreChoice store_;
    std::unique_ptr<ServerPassword> serverPassword_;
    std::unique_ptr<Database> accessDb_;
    std::unique_ptr<AccessControl> access_;
    std::filesystem::path dataFolder_;
    std::string flock_;
    UserType userType_ = UserType::SingleUser;
    DatabasePaths paths_;
    // The data set whose files were last found sound as they opened, so
    // that reopening it in the same run does not check them again.
    std::filesystem::path checkedFolder_;
    std::unique_ptr<Database> db_;
    std::unique_ptr<DataContext> ctx_;
    // Connections the run has left (a data-set switch) that windows opened
    // before it still work on: each is closed once its last window is gone.
    std::vector<std::unique_ptr<Database>> left_;
    std::uint32_t run_ = 0;
    bool loggedIn_ = false;
};

}  // namespace vlk::session
