// Starting the backup and restore program from the backup and restore
// windows: the checks (work station, level, the program present, nobody else
// logged on), its command line, and the close-down of this program once it
// runs. The windows only collect the method and volume size.
//
// A "work station" is a program folder on a network file system: a program
// run from a shared folder must leave backup and restore to the machine that
// holds the folder.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "session/startupsettings.h"

namespace vlk {
class AccessControl;
class UserPort;
}  // namespace vlk

namespace vlk::session {
class ProgramRun;
}

namespace vlk::main {


inline constexpr std::string_view CreateVLKSBackupName = "CreateVLKSBackup";
inline constexpr std::string_view RestoreVLKSTablesName = "RestoreVLKSTables";

enum class BackupAction { Backup, Restore };
// LOC:BUPCHOICE "S" and "M".
enum class BackupMethod { SingleFile, MultipleVolumes };
// LOC:VOLSIZE "1" and "2" (megabytes per volume).
enum class VolumeSize { OneMegabyte, TwoMegabyte };

// The backup program's switches: the user switch, "/" with the method (and
// for a backup the volume size, given for a single file too), and the
// action's last switch: {"/S", "/S1", "/RUGSTEUN"}, {"/B", "/M", "/RESTORE"}.
std::vector<std::string> backupProgramArguments(BackupAction action, session::UserType userType, BackupMethod method,
                                                VolumeSize size = VolumeSize::OneMegabyte);

class BackupLaunch {
public:
    BackupLaunch(AccessControl& access, std::filesystem::path programFolder, session::UserType userType,
                 std::filesystem::path backupProgram, UserPort& port);
    BackupLaunch(session::ProgramRun& run, UserPort& port);

    // Whether the program folder makes this a work station; isNetworkFolder
    // unless replaced (tests).
    void setWorkStationTest(std::function<bool(const std::filesystem::path&)> test);

    // The checks made before the window opens: false when it may not open;
    // the reason has been shown.
    bool mayOpen(BackupAction action);

    // The window's button. Makes the opening checks again, then the program's
    // checks, and starts it in the program folder without waiting; once it
    // runs, GBL.TERMINATE is 1 so that the frame closes this program. False
    // when nothing was started; the reason has been shown. Either way the
    // window closes.
    bool launch(BackupAction action, BackupMethod method, VolumeSize size = VolumeSize::OneMegabyte);

    const std::filesystem::path& programFolder() const { return programFolder_; }

private:
    bool programPresent(BackupAction action);
    bool aloneLoggedOn(BackupAction action);

    AccessControl* access_;
    std::filesystem::path programFolder_;
    session::UserType userType_;
    std::filesystem::path backupProgram_;
    UserPort* port_;
    std::function<bool(const std::filesystem::path&)> isWorkStation_;
};

}  // namespace vlk::main
