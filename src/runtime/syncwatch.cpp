/*
 * Puts a SQLite VFS in front of the default one and forwards its calls there, counting file syncs
 * and super-journal opens on the way. The constructor registers the layer as the default, so a
 * connection opened afterwards without naming a VFS gets its files through vfsOpen. That ties each
 * file to the watch and to the real file behind it, and the file functions find both again from
 * the handle SQLite passes. The destructor takes the layer out and frees it, so no connection
 * opened through it may outlive the watch.
 */
#include "runtime/syncwatch.h"

#include <sqlite3.h>

namespace vlk {
namespace {

// Null while no watch stands, so callers of standing() must test for it.
std::atomic<SyncWatch*> gStanding{nullptr};

}  // namespace

SyncWatch* SyncWatch::standing()
{
    return gStanding.load();
}

// SQLite keeps the address of `vfs` from registration to unregistration, so the layer lives on the
// heap and must not move.
struct SyncWatch::Layer {
    sqlite3_vfs vfs{};
    sqlite3_vfs* real = nullptr;
    SyncWatch* watch = nullptr;
};

namespace {

// A file of the layer: the real file's state follows it in the same block.
struct WatchedFile {
    // Must stay the first member: SQLite knows the file only by this address, and the file
    // functions cast it back to WatchedFile.
    sqlite3_file base;
    SyncWatch* watch;
    sqlite3_file* real;
};

SyncWatch::Layer& layerOf(sqlite3_vfs* vfs)
{
    return *static_cast<SyncWatch::Layer*>(vfs->pAppData);
}

sqlite3_file* realOf(sqlite3_file* f)
{
    return reinterpret_cast<WatchedFile*>(f)->real;
}

int fileClose(sqlite3_file* f)
{
    return realOf(f)->pMethods->xClose(realOf(f));
}
int fileRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 at)
{
    return realOf(f)->pMethods->xRead(realOf(f), buf, n, at);
}
int fileWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at)
{
    return realOf(f)->pMethods->xWrite(realOf(f), buf, n, at);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    return realOf(f)->pMethods->xTruncate(realOf(f), size);
}
int fileSync(sqlite3_file* f, int flags)
{
    // Counted before the real sync runs, so a sync that fails counts too.
    reinterpret_cast<WatchedFile*>(f)->watch->countSync();
    return realOf(f)->pMethods->xSync(realOf(f), flags);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return realOf(f)->pMethods->xFileSize(realOf(f), size);
}
int fileLock(sqlite3_file* f, int level)
{
    return realOf(f)->pMethods->xLock(realOf(f), level);
}
int fileUnlock(sqlite3_file* f, int level)
{
    return realOf(f)->pMethods->xUnlock(realOf(f), level);
}
int fileCheckReserved(sqlite3_file* f, int* out)
{
    return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
}
int fileControl(sqlite3_file* f, int op, void* arg)
{
    return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
}
int fileSectorSize(sqlite3_file* f)
{
    return realOf(f)->pMethods->xSectorSize(realOf(f));
}
int fileDeviceCharacteristics(sqlite3_file* f)
{
    return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
}

// Version 1: no shared memory and no memory mapping, which the rollback
// journals the program uses do without.
const sqlite3_io_methods kMethods = {
    1, fileClose, fileRead, fileWrite, fileTruncate, fileSync, fileSize, fileLock, fileUnlock,
    fileCheckReserved, fileControl, fileSectorSize, fileDeviceCharacteristics,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

int vfsOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    SyncWatch::Layer& layer = layerOf(vfs);
    auto* w = reinterpret_cast<WatchedFile*>(file);
    w->base.pMethods = nullptr;
    w->watch = layer.watch;
    // The real file's state starts right behind this struct: with three 8-byte pointers, at byte
    // 24 of the block SQLite allocated.
    w->real = reinterpret_cast<sqlite3_file*>(w + 1);
    if (flags & SQLITE_OPEN_SUPER_JOURNAL) layer.watch->countSuperJournal();
    const int rc = layer.real->xOpen(layer.real, name, w->real, flags, outFlags);
    // Goes by the real file's methods, not by rc: SQLite calls xClose even after a failed open
    // when pMethods is set, and the real file then needs that close.
    if (w->real->pMethods) w->base.pMethods = &kMethods;
    return rc;
}
int vfsDelete(sqlite3_vfs* vfs, const char* name, int syncDir)
{
    return layerOf(vfs).real->xDelete(layerOf(vfs).real, name, syncDir);
}
int vfsAccess(sqlite3_vfs* vfs, const char* name, int flags, int* out)
{
    return layerOf(vfs).real->xAccess(layerOf(vfs).real, name, flags, out);
}
int vfsFullPathname(sqlite3_vfs* vfs, const char* name, int n, char* out)
{
    return layerOf(vfs).real->xFullPathname(layerOf(vfs).real, name, n, out);
}
int vfsRandomness(sqlite3_vfs* vfs, int n, char* out)
{
    return layerOf(vfs).real->xRandomness(layerOf(vfs).real, n, out);
}
int vfsSleep(sqlite3_vfs* vfs, int microseconds)
{
    return layerOf(vfs).real->xSleep(layerOf(vfs).real, microseconds);
}
int vfsCurrentTime(sqlite3_vfs* vfs, double* out)
{
    return layerOf(vfs).real->xCurrentTime(layerOf(vfs).real, out);
}
int vfsLastError(sqlite3_vfs* vfs, int n, char* out)
{
    return layerOf(vfs).real->xGetLastError(layerOf(vfs).real, n, out);
}
int vfsCurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out)
{
    return layerOf(vfs).real->xCurrentTimeInt64(layerOf(vfs).real, out);
}

}  // namespace

SyncWatch::SyncWatch() : layer_(new Layer)
{
    // Looked up before registering; afterwards the default would be this layer, and its calls
    // would forward to themselves without end.
    layer_->real = sqlite3_vfs_find(nullptr);
    layer_->watch = this;
    sqlite3_vfs& v = layer_->vfs;
    v.iVersion = 2;
    // SQLite allocates this many bytes per file, so both structs must fit.
    v.szOsFile = static_cast<int>(sizeof(WatchedFile)) + layer_->real->szOsFile;
    v.mxPathname = layer_->real->mxPathname;
    v.zName = "vlk-syncwatch";
    v.pAppData = layer_;
    v.xOpen = vfsOpen;
    v.xDelete = vfsDelete;
    v.xAccess = vfsAccess;
    v.xFullPathname = vfsFullPathname;
    v.xRandomness = vfsRandomness;
    v.xSleep = vfsSleep;
    v.xCurrentTime = vfsCurrentTime;
    v.xGetLastError = vfsLastError;
    v.xCurrentTimeInt64 = vfsCurrentTimeInt64;
    sqlite3_vfs_register(&v, 1);
    gStanding = this;
}

SyncWatch::~SyncWatch()
{
    gStanding = nullptr;
    // Unregistering the default lets SQLite fall back to another registered VFS; it must come
    // before the delete, as SQLite's list still points into the layer.
    sqlite3_vfs_unregister(&layer_->vfs);
    delete layer_;
}

}  // namespace vlk
