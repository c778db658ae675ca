// Work run in a child process whose address space may grow by no more than
// a given number of bytes beyond what it holds as it starts, so that a test
// shows a reader's memory stays bounded whatever the size of its file.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>

namespace vlk::test {

// The process's virtual size now, from /proc/self/status; 0 when unknown.
inline std::uint64_t virtualSize()
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == "VmSize:") {
            std::uint64_t kib = 0;
            status >> kib;
            return kib * 1024;
        }
    return 0;
}

// True when `work` answered true in a child allowed `bytes` more address
// space; a child that runs out of memory (or throws) answers false.
inline bool runsWithin(std::uint64_t bytes, const std::function<bool()>& work)
{
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        bool ok = false;
        try {
            const std::uint64_t now = virtualSize();
            const rlimit limit{now + bytes, now + bytes};
            ok = now != 0 && ::setrlimit(RLIMIT_AS, &limit) == 0 && work();
        } catch (...) {
            ok = false;
        }
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A file of `records` copies of `record` (its line end included) after `head`.
inline void writeRepeated(const std::string& path, const std::string& head, const std::string& record,
                          std::size_t records)
{
    std::ofstream out(path, std::ios::binary);
    out << head;
    std::string block;
    for (std::size_t i = 0; i < 1024 && i < records; ++i) block += record;
    std::size_t written = 0;
    while (written + 1024 <= records) {
        out << block;
        written += 1024;
    }
    for (; written < records; ++written) out << record;
}

}  // namespace vlk::test
