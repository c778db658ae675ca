#include "runtime/scratchvfs.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace vlk {

namespace {

// The system's file system with one change: a temporary file (one SQLite
// opens without a name) is made in `folder`. Every other call goes to the
// system's own, which keeps its state in its own object.
struct ScratchVfs {
    sqlite3_vfs vfs{};
    sqlite3_vfs* base = nullptr;
    std::string folder;
    std::string name;
};

// The room after the system's file object where a temporary file's name
// lives while the file is open: the system keeps a pointer to it.
constexpr int kNameRoom = 512;

sqlite3_vfs* baseOf(sqlite3_vfs* vfs)
{
    return static_cast<ScratchVfs*>(vfs->pAppData)->base;
}

int scratchOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* scratch = static_cast<ScratchVfs*>(vfs->pAppData);
    sqlite3_vfs* base = scratch->base;
    if (name) return base->xOpen(base, name, file, flags, outFlags);
    char* made = reinterpret_cast<char*>(file) + base->szOsFile;
    unsigned long long tag = 0;
    base->xRandomness(base, sizeof tag, reinterpret_cast<char*>(&tag));
    // Two zero bytes end it, as SQLite's own temporary names end.
    const int length = std::snprintf(made, kNameRoom - 1, "%s/vlk-sqlite-%016llx", scratch->folder.c_str(), tag);
    if (length < 0 || length >= kNameRoom - 2) return base->xOpen(base, nullptr, file, flags, outFlags);
    made[length + 1] = '\0';
    // The system removes a file opened to be deleted on close at once.
    return base->xOpen(base, made, file, flags | SQLITE_OPEN_DELETEONCLOSE, outFlags);
}

int scratchDelete(sqlite3_vfs* vfs, const char* name, int syncDir)
{
    return baseOf(vfs)->xDelete(baseOf(vfs), name, syncDir);
}

int scratchAccess(sqlite3_vfs* vfs, const char* name, int flags, int* out)
{
    return baseOf(vfs)->xAccess(baseOf(vfs), name, flags, out);
}

int scratchFullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out)
{
    return baseOf(vfs)->xFullPathname(baseOf(vfs), name, size, out);
}

void* scratchDlOpen(sqlite3_vfs* vfs, const char* name)
{
    return baseOf(vfs)->xDlOpen(baseOf(vfs), name);
}

void scratchDlError(sqlite3_vfs* vfs, int size, char* out)
{
    baseOf(vfs)->xDlError(baseOf(vfs), size, out);
}

void (*scratchDlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void)
{
    return baseOf(vfs)->xDlSym(baseOf(vfs), handle, symbol);
}

void scratchDlClose(sqlite3_vfs* vfs, void* handle)
{
    baseOf(vfs)->xDlClose(baseOf(vfs), handle);
}

int scratchRandomness(sqlite3_vfs* vfs, int size, char* out)
{
    return baseOf(vfs)->xRandomness(baseOf(vfs), size, out);
}

int scratchSleep(sqlite3_vfs* vfs, int microseconds)
{
    return baseOf(vfs)->xSleep(baseOf(vfs), microseconds);
}

int scratchCurrentTime(sqlite3_vfs* vfs, double* out)
{
    return baseOf(vfs)->xCurrentTime(baseOf(vfs), out);
}

int scratchGetLastError(sqlite3_vfs* vfs, int size, char* out)
{
    return baseOf(vfs)->xGetLastError(baseOf(vfs), size, out);
}

int scratchCurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out)
{
    return baseOf(vfs)->xCurrentTimeInt64(baseOf(vfs), out);
}

int scratchSetSystemCall(sqlite3_vfs* vfs, const char* name, sqlite3_syscall_ptr call)
{
    return baseOf(vfs)->xSetSystemCall(baseOf(vfs), name, call);
}

sqlite3_syscall_ptr scratchGetSystemCall(sqlite3_vfs* vfs, const char* name)
{
    return baseOf(vfs)->xGetSystemCall(baseOf(vfs), name);
}

const char* scratchNextSystemCall(sqlite3_vfs* vfs, const char* name)
{
    return baseOf(vfs)->xNextSystemCall(baseOf(vfs), name);
}

}  // namespace

std::string scratchVfsName(const std::filesystem::path& folder)
{
    if (folder.empty()) return {};
    static std::mutex guard;
    // One for each folder over each file system that was the default when
    // asked (a layer a test sets up over the system's stands for it then).
    static std::map<std::pair<std::string, const sqlite3_vfs*>, std::unique_ptr<ScratchVfs>> made;
    const std::lock_guard lock(guard);
    sqlite3_initialize();
    sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
    if (!base || base->iVersion < 3) return {};
    const auto key = std::make_pair(folder.string(), static_cast<const sqlite3_vfs*>(base));
    if (const auto it = made.find(key); it != made.end()) return it->second->name;
    auto scratch = std::make_unique<ScratchVfs>();
    scratch->base = base;
    scratch->folder = key.first;
    scratch->name = "vlk-scratch-" + std::to_string(made.size() + 1);
    sqlite3_vfs& v = scratch->vfs;
    v.iVersion = 3;
    v.szOsFile = base->szOsFile + kNameRoom;
    v.mxPathname = base->mxPathname;
    v.zName = scratch->name.c_str();
    v.pAppData = scratch.get();
    v.xOpen = scratchOpen;
    v.xDelete = scratchDelete;
    v.xAccess = scratchAccess;
    v.xFullPathname = scratchFullPathname;
    v.xDlOpen = scratchDlOpen;
    v.xDlError = scratchDlError;
    v.xDlSym = scratchDlSym;
    v.xDlClose = scratchDlClose;
    v.xRandomness = scratchRandomness;
    v.xSleep = scratchSleep;
    v.xCurrentTime = scratchCurrentTime;
    v.xGetLastError = scratchGetLastError;
    v.xCurrentTimeInt64 = scratchCurrentTimeInt64;
    v.xSetSystemCall = scratchSetSystemCall;
    v.xGetSystemCall = scratchGetSystemCall;
    v.xNextSystemCall = scratchNextSystemCall;
    if (sqlite3_vfs_register(&v, 0) != SQLITE_OK) return {};
    const std::string name = scratch->name;
    made.emplace(key, std::move(scratch));
    return name;
}

}  // namespace vlk
