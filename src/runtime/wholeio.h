// Reading and writing all of a run of bytes at a place in a file, a part at a
// time where the system moves less, for the files a run keeps its own bytes in
// (a report's pages, a sort's runs).
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>

#include <unistd.h>

namespace vlk {

// What readWhole gives where the file ends before the bytes asked for.
inline constexpr int kEndedShort = -1;

// All `bytes` of `data` written at `at` of `fd`: 0, or the system's error
// (ENOSPC where nothing more goes).
inline int writeWhole(int fd, std::uint64_t at, const void* data, std::size_t bytes)
{
    const char* from = static_cast<const char*>(data);
    while (bytes > 0) {
        const ssize_t n = ::pwrite(fd, from, bytes, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : ENOSPC;
        from += n;
        at += static_cast<std::uint64_t>(n);
        bytes -= static_cast<std::size_t>(n);
    }
    return 0;
}

// All `bytes` at `at` of `fd` read into `data`: 0, the system's error, or
// kEndedShort.
inline int readWhole(int fd, std::uint64_t at, void* data, std::size_t bytes)
{
    char* into = static_cast<char*>(data);
    while (bytes > 0) {
        const ssize_t n = ::pread(fd, into, bytes, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : kEndedShort;
        into += n;
        at += static_cast<std::uint64_t>(n);
        bytes -= static_cast<std::size_t>(n);
    }
    return 0;
}

}  // namespace vlk
