// The backup and restore program vlk99: its command line, its folders and
// settings, its database and work-file log record, and its end.
//
//   vlk99 [/N | /S | /B] [/M | /M1 | /M2 | /S1 | /S2] [/RUGSTEUN | /RESTORE]
//
// The main program starts it with one of these tails; started without one,
// every window offers its options and the user type starts unchosen.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace vlk {
class Database;
class DataContext;
class ErrorManager;
class UserPort;
}  // namespace vlk

namespace vlk::maintenance {

// What the command tail asks for. Only its first 40 characters count, taken
// in capitals.
struct CommandTail {
    std::string text;
    char userType = ' ';     // 'S' Single User, 'B' Buro User, ' ' not chosen
    char method = 'S';       // 'S' one archive file, 'M' volumes
    char volumeSize = '1';   // megabytes per volume
    bool openBackup = false;
    bool openRestore = false;
    bool given() const { return !text.empty(); }
};
CommandTail parseCommandTail(std::string_view tail);
// argv[1..] joined by blanks, as the old command tail read.
std::string commandTailOf(int argc, char** argv);

// The start of every maintenance program: the data folder of the current
// data set, created on the user's word when it is missing (with the folder's
// VLK-DATA.INI naming the program folder and the flock), and refused when
// its [Store] section is broken or, unless `serverAllowed` (a program that
// works on either store), when the data set is kept on a database server
// (session::dataFileRefusal). False when the program must end; the reason
// has been shown.
bool enterDataFolder(UserPort& port, const std::filesystem::path& programFolder,
                     const std::filesystem::path& dataFolder, std::string_view flock, bool serverAllowed = false);

// The current data set's folder (relative to the program folder when
// recorded so) and flock, with the folder globals set from them.
struct MaintenanceFolders {
    std::filesystem::path dataFolder;
    std::string flock;
};
MaintenanceFolders readMaintenanceFolders(const std::filesystem::path& programFolder);

// This run's number from the work-file log, its record written under
// `login`; 0 when the program must end (the reason has been shown). A lock
// not obtained and a record not added go to the error handler at the
// positions given, the second with `addMessage`.
std::uint32_t takeRunNumber(DataContext& ctx, UserPort& port, const std::filesystem::path& programFolder,
                            std::string_view login, std::uint16_t addPosition, std::string_view addMessage);

class BackupProgram {
public:
    BackupProgram(std::filesystem::path programFolder, UserPort& port);
    ~BackupProgram();
    BackupProgram(const BackupProgram&) = delete;
    BackupProgram& operator=(const BackupProgram&) = delete;

    // The data folder (asked before it is created), the globals, the program
    // folder's database, this run's work-file log record and the backup
    // folder. False when the program must end; the reason has been shown.
    bool start(const CommandTail& tail);
    // Removes this run's work-file log record, and only that one.
    void finish();

    const std::filesystem::path& programFolder() const { return programFolder_; }
    const std::filesystem::path& dataFolder() const { return dataFolder_; }
    const std::filesystem::path& backupFolder() const { return backupFolder_; }
    const std::string& flock() const { return flock_; }
    // "Velkora Backup & Restore Utility - [flock - data folder]"
    std::string caption() const;
    std::filesystem::path programDatabase() const;
    std::filesystem::path dataSetDatabase() const;
    std::uint32_t run() const { return run_; }

    Database& database() { return *db_; }
    DataContext& context() { return *ctx_; }
    UserPort& port() { return port_; }

    // The tail the windows follow until one of them closes; then it is
    // cleared, so windows opened later offer their options again.
    CommandTail& tail() { return tail_; }
    // Chosen in a window (or by the tail): 'S', 'B' or ' '.
    char userType = ' ';
    char method = 'S';
    char volumeSize = '1';
    // Set by a Backup or Restore window that finished its work; the frame
    // then ends the program.
    std::atomic<bool> endProgram{false};

private:
    std::filesystem::path programFolder_;
    UserPort& port_;
    std::unique_ptr<ErrorManager> errors_;
    std::filesystem::path dataFolder_;
    std::filesystem::path backupFolder_;
    std::string flock_;
    CommandTail tail_;
    std::unique_ptr<Database> db_;
    std::unique_ptr<DataContext> ctx_;
    std::uint32_t run_ = 0;
};

}  // namespace vlk::maintenance
