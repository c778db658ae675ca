#include "session/upgradelaunch.h"

#include <fcntl.h>
#include <poll.h>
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
          bool detached, pid_t& pid, int errorOutput = -1)
{
    std::vector<std::string> argStore{program.string()};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    if (errorOutput >= 0) posix_spawn_file_actions_adddup2(&actions, errorOutput, STDERR_FILENO);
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

namespace {

// The last lines of a program's error output, at most `count`, each on its
// own line of a message.
std::string lastLines(const std::string& output, std::size_t count)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        std::string line = output.substr(start, end - start);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (!line.empty()) lines.push_back(std::move(line));
        start = end + 1;
    }
    std::string out;
    for (std::size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i)
        out += "\r" + lines[i];
    return out;
}

}  // namespace

std::optional<std::string> runAndWait(const fs::path& program, const std::vector<std::string>& args,
                                      const fs::path& workingFolder, const WaitOptions& options)
{
    const std::string name = program.filename().string();
    int pipeEnds[2] = {-1, -1};
    if (options.tellErrorOutput && ::pipe2(pipeEnds, O_CLOEXEC) != 0) pipeEnds[0] = pipeEnds[1] = -1;
    pid_t pid = 0;
    const int rc = spawn(program, args, workingFolder, false, pid, pipeEnds[1]);
    if (pipeEnds[1] >= 0) ::close(pipeEnds[1]);
    if (rc != 0) {
        if (pipeEnds[0] >= 0) ::close(pipeEnds[0]);
        return "The program " + name + " could not be started: " + std::strerror(rc);
    }

    // The error output is read as it comes, so a program that writes much
    // never waits for us; what is kept is its end.
    std::string output;
    int reading = pipeEnds[0];
    const auto readSome = [&](int timeout) {
        pollfd fd{reading, POLLIN, 0};
        if (::poll(&fd, 1, timeout) <= 0) return;
        char buffer[4096];
        const ssize_t n = ::read(reading, buffer, sizeof buffer);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) return;
            ::close(reading);
            reading = -1;
            return;
        }
        output.append(buffer, static_cast<std::size_t>(n));
        if (output.size() > 16384) output.erase(0, output.size() - 8192);
        (void)!::write(STDERR_FILENO, buffer, static_cast<std::size_t>(n));
    };

    int status = 0;
    pid_t waited = 0;
    for (;;) {
        waited = ::waitpid(pid, &status, options.whileWaiting || reading >= 0 ? WNOHANG : 0);
        if (waited < 0 && errno == EINTR) continue;
        if (waited != 0) break;
        if (options.whileWaiting) options.whileWaiting();
        if (reading >= 0)
            readSome(100);
        else
            ::poll(nullptr, 0, 100);
    }
    // What the program wrote last; a child of its own that keeps the pipe
    // open does not hold us.
    for (int i = 0; reading >= 0 && i < 64; ++i) readSome(0);
    if (reading >= 0) ::close(reading);
    if (waited < 0) return "The program " + name + " could not be waited for: " + std::strerror(errno);
    const std::string told = lastLines(output, 8);
    if (WIFEXITED(status)) {
        // glibc reports a failed exec in the child as exit status 127.
        if (WEXITSTATUS(status) == 0) return std::nullopt;
        return "The program " + name + " failed with exit status " + std::to_string(WEXITSTATUS(status)) + told;
    }
    if (WIFSIGNALED(status))
        return "The program " + name + " was ended by signal " + std::to_string(WTERMSIG(status)) + told;
    return "The program " + name + " ended abnormally" + told;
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
    // The structure upgrade has no windows: why it failed is what it wrote.
    WaitOptions structureWait{request.whileWaiting, true};
    if (auto failed = runAndWait(request.programs.structure, args, request.programFolder, structureWait)) {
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
        // The version upgrade tells its own failures in its windows.
        if (auto failed = runAndWait(request.programs.version, args, request.programFolder, {request.whileWaiting})) {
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
