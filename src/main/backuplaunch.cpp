/*
 * Guards and performs the hand-over to the separate backup and restore program. Opening a window
 * runs only the work station and level tests; pressing its button runs them again, then looks for
 * the program file, counts the logged-on sessions and starts the process. Each test that refuses
 * shows its own message and returns false, so callers add none. The action picks the wording, the
 * switches and whether the supervisor level is demanded.
 */
#include "main/backuplaunch.h"

#include "dictionary/globals.h"
#include "session/programrun.h"
#include "session/upgradelaunch.h"
#include "runtime/accesscontrol.h"
#include "runtime/userport.h"

namespace vlk::main {

using namespace vlk::session;

namespace fs = std::filesystem;
using vlk::dict::GBL;

namespace {

// This program's own session counts as one; any other session is a program
// that has the tables open, and the backup program must not copy them while
// it writes, nor restore over them.
constexpr std::size_t MostSessionsAllowed = 1;

std::string_view word(BackupAction action)
{
    return action == BackupAction::Backup ? "Backup" : "Restore";
}

}  // namespace

std::vector<std::string> backupProgramArguments(BackupAction action, UserType userType, BackupMethod method,
                                                VolumeSize size)
{
    // A restore gets no size digit, so `size` is ignored for it. A two-megabyte backup over
    // several volumes by a user who is not a BuroUser gives {"/S", "/M2", "/RUGSTEUN"}; the first
    // "/S" is the user switch, not the single-file method.
    std::string choice = method == BackupMethod::MultipleVolumes ? "/M" : "/S";
    if (action == BackupAction::Backup) choice += size == VolumeSize::TwoMegabyte ? '2' : '1';
    return {userType == UserType::BuroUser ? "/B" : "/S", choice,
            action == BackupAction::Backup ? "/RUGSTEUN" : "/RESTORE"};
}

// The access control and the port are kept as pointers and not owned, so both must outlive this
// object.
BackupLaunch::BackupLaunch(AccessControl& access, fs::path programFolder, UserType userType, fs::path backupProgram,
                           UserPort& port)
    : access_(&access),
      programFolder_(std::move(programFolder)),
      userType_(userType),
      backupProgram_(std::move(backupProgram)),
      port_(&port),
      isWorkStation_(isNetworkFolder)
{
}

BackupLaunch::BackupLaunch(ProgramRun& run, UserPort& port)
    : BackupLaunch(run.access(), run.environment().programFolder, run.userType(), run.environment().backupProgram,
                   port)
{
}

// The test must hold a callable: mayOpen calls it without checking, and an empty std::function
// throws.
void BackupLaunch::setWorkStationTest(std::function<bool(const fs::path&)> test)
{
    isWorkStation_ = std::move(test);
}

bool BackupLaunch::mayOpen(BackupAction action)
{
    if (isWorkStation_(programFolder_)) {
        port_->message("The " + std::string(word(action)) + " Function cannot be Executed from a Work Station!",
                       "Warning...", Icon::Information, Button::Ok);
        return false;
    }
    // Only a restore needs the supervisor level; a backup is open to users of every level.
    if (action == BackupAction::Restore && access_->currentLevel() != AccessControl::kSupervisorLevel) {
        port_->message("  Only users with Supervisor Status can\rExecuted the TORVAN Restore Operation.", "Warning",
                       Icon::Information, Button::Ok);
        return false;
    }
    return true;
}

bool BackupLaunch::programPresent(BackupAction action)
{
    std::error_code ec;
    // With the error code overload a path that cannot be examined counts as absent instead of
    // throwing.
    if (fs::is_regular_file(backupProgram_, ec)) return true;
    const std::string quoted = "\"" + backupProgram_.filename().string() + "\"";
    const std::string what(word(action));
    port_->message("The Program " + quoted + " to " + what + " the Data Tables\rdoes not exists in the Program Folder:\r" +
                       backupProgram_.parent_path().string() + "\r\rThe Program " + quoted + " is Required to " +
                       what + " the Data.",
                   "Warning", Icon::Information, Button::Ok);
    return false;
}

bool BackupLaunch::aloneLoggedOn(BackupAction action)
{
    const auto sessions = access_->loggedOnUsers();
    // No session list means the count is unknown, which refuses the launch just as a second
    // session does.
    if (!sessions) {
        port_->message(access_->storageFailureText(), "Warning", Icon::Exclamation, Button::Ok);
        return false;
    }
    if (sessions->size() <= MostSessionsAllowed) return true;
    const std::string indent = action == BackupAction::Backup ? "   " : "  ";
    port_->message("There is Other Network Users using the Program.\r\r" + indent +
                       "They must First Exit the Program before the\r" + std::string(word(action)) +
                       " function can be Executed successfully.",
                   "Warning", Icon::Information, Button::Ok);
    return false;
}

bool BackupLaunch::launch(BackupAction action, BackupMethod method, VolumeSize size)
{
    // The order matters: evaluation stops at the first refusal, so the user sees one message at
    // most.
    if (!mayOpen(action) || !programPresent(action) || !aloneLoggedOn(action)) return false;
    // No shell: the folder and switches reach the program as they are.
    if (!startDetached(backupProgram_, backupProgramArguments(action, userType_, method, size), programFolder_)) {
        port_->message("The Program \"" + backupProgram_.filename().string() + "\" could not be started.", "Warning",
                       Icon::Exclamation, Button::Ok);
        return false;
    }
    // Set only after a successful start, so a failed one leaves this program running.
    GBL.TERMINATE = 1;
    return true;
}

}  // namespace vlk::main
