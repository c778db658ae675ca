// Bringing a data folder's tables up to the running program's version: when
// the folder's recorded version differs, the structure upgrade program and
// then the version upgrade program run, each waited for, and the folder is
// stamped as upgraded only when both succeeded.
#pragma once

#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "session/startupsettings.h"

namespace vlk::session {

// Compared as 20-character texts: what lies beyond is not compared and
// trailing blanks do not count.
bool versionsDiffer(std::string_view programVersion, std::string_view dataVersion);

enum class UpgradeCaller { StartUp, DataSetSwitch };

struct UpgradePrograms {
    std::filesystem::path structure;   // vlk00
    std::filesystem::path version;     // krn; skipped when it does not exist
};
// Both beside the running executable.
UpgradePrograms defaultUpgradePrograms();

// The switch each program is given.
std::string upgradeSwitch(UpgradeCaller caller, UserType userType);

struct WaitOptions {
    // Called every tenth of a second or so while the program runs, so that
    // the caller's windows stay painted.
    std::function<void()> whileWaiting;
    // The program's error output is read (and passed on to this program's),
    // and its last lines are told with a failure: for a program without
    // windows of its own, which has no other way to say why it failed.
    bool tellErrorOutput = false;
};

// Runs program with args in workingFolder and waits for it. nullopt when it
// exited with status 0; otherwise what went wrong, naming the program.
std::optional<std::string> runAndWait(const std::filesystem::path& program, const std::vector<std::string>& args,
                                      const std::filesystem::path& workingFolder, const WaitOptions& options = {});

// Starts program with args in workingFolder without waiting; it runs on after
// this program ends. False when it could not be started.
bool startDetached(const std::filesystem::path& program, const std::vector<std::string>& args,
                   const std::filesystem::path& workingFolder);

struct UpgradeRequest {
    UpgradeCaller caller = UpgradeCaller::StartUp;
    UserType userType = UserType::SingleUser;
    std::filesystem::path programFolder;   // current folder of the programs
    std::filesystem::path dataFolder;
    std::string programVersion;
    UpgradePrograms programs;
    std::optional<std::time_t> executableTime;   // of the running program, for the stamp
    std::function<void()> whileWaiting;           // as WaitOptions::whileWaiting
};

struct UpgradeResult {
    bool upgraded = false;   // the programs ran and the folder was stamped
    std::string error;       // empty when nothing failed
    bool ok() const { return error.empty(); }
};

// Does nothing (and touches no file) when the versions agree. At start-up the
// version upgrade is skipped when the stamp already names this executable's
// date, time and version.
UpgradeResult upgradeDataFolder(const UpgradeRequest& request);

}  // namespace vlk::session
