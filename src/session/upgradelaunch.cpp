#include "session/upgradelaunch.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "session/startupsettings.h"
#include "runtime/folders.h"

extern char** environ;

namespace vlk::session {

namespace fs = std::filesystem;

namespace {

std::string_view versionText(std::string_view text)
{
    text = text.substr(0, 20);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

}  // namespace

bool versionsDiffer(std::string_view programVersion, std::string_view dataVersion)
{
    return versionText(programVersion) != versionText(dataVersion);
}

UpgradePrograms defaultUpgradePrograms()
{
    const fs::path folder = Folders::executableFolder();
    return {folder / "vlk00", folder / "krn"};
}

std::string upgradeSwitch(UpgradeCaller caller, UserType userType)
{
    if (userType == UserType::BuroUser) return "/B";
    return caller == UpgradeCaller::StartUp ? "/N" : "/S";
}

namespace {

// Starts program with args in workingFolder; the spawn's error number, 0 when
// it started. The child changes folder, not this process: other threads may
// rely on ours. A detached child gets a process group of its own, so that it
// runs on when this program ends.
int spawn(const fs::path& program, const std::vector<std::string>& args, const fs::path& workingFolder,
          bool detached, pid_t& pid)
{
    std::vector<std::string> argStore{program.string()};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (detached) posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    const int rc = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return rc;
}

}  // namespace

bool startDetached(const fs::path& program, const std::vector<std::string>& args, const fs::path& workingFolder)
{
    pid_t pid = 0;
    return spawn(program, args, workingFolder, true, pid) == 0;
}

std::optional<std::string> runAndWait(const fs::path& program, const std::vector<std::string>& args,
                                      const fs::path& workingFolder)
{
    const std::string name = program.filename().string();
    pid_t pid = 0;
    const int rc = spawn(program, args, workingFolder, false, pid);
    if (rc != 0) return "The program " + name + " could not be started: " + std::strerror(rc);

    int status = 0;
    pid_t waited;
    while ((waited = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {}
    if (waited < 0) return "The program " + name + " could not be waited for: " + std::strerror(errno);
    if (WIFEXITED(status)) {
        // glibc reports a failed exec in the child as exit status 127.
        if (WEXITSTATUS(status) == 0) return std::nullopt;
        return "The program " + name + " failed with exit status " + std::to_string(WEXITSTATUS(status));
    }
    if (WIFSIGNALED(status)) return "The program " + name + " was ended by signal " + std::to_string(WTERMSIG(status));
    return "The program " + name + " ended abnormally";
}

UpgradeResult upgradeDataFolder(const UpgradeRequest& request)
{
    UpgradeResult result;
    if (!versionsDiffer(request.programVersion, readDataVersion(request.dataFolder))) return result;

    std::error_code ec;
    if (request.caller == UpgradeCaller::StartUp && !fs::exists(request.programs.structure, ec)) {
        result.error = "The Program (VLK00.EXE) to Upgrade the Data Tables\rdoes not exists in the program Folder:\r" +
                       request.programs.structure.parent_path().string();
        return result;
    }
    const std::vector<std::string> args{upgradeSwitch(request.caller, request.userType)};
    if (auto failed = runAndWait(request.programs.structure, args, request.programFolder)) {
        result.error = *failed;
        return result;
    }

    bool runVersion = fs::exists(request.programs.version, ec);
    if (runVersion && request.caller == UpgradeCaller::StartUp) {
        // The stamp's parts, searched for on their own as the stamp may be blank-padded.
        const std::string stamp = readUpgradeStamp(request.dataFolder);
        const std::string wanted = upgradeStampText(request.executableTime, request.programVersion);
        const std::string date = wanted.substr(0, 10), time = wanted.substr(11, 5);
        const std::string version(versionText(request.programVersion));
        runVersion = stamp.find(date) == std::string::npos || stamp.find(time) == std::string::npos ||
                     stamp.find(version) == std::string::npos;
    }
    if (runVersion) {
        if (auto failed = runAndWait(request.programs.version, args, request.programFolder)) {
            result.error = *failed;
            return result;
        }
    }
    if (!stampUpgraded(request.dataFolder, request.executableTime, request.programVersion)) {
        result.error = "The data folder " + request.dataFolder.string() + " could not be stamped as upgraded";
        return result;
    }
    result.upgraded = true;
    return result;
}

}  // namespace vlk::session
