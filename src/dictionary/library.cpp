/*
 * Keeps one process-wide record of the data library's start-up: the initialised and killed marks,
 * and the error manager and settings file the callers share. The functions reach it through
 * state() and hold its mutex for the whole call, except FCVERSION, which returns a constant.
 * currentErrorObject and currentSettingsFile hand out raw pointers, which are then used outside
 * the lock.
 */
#include "dictionary/library.h"

#include <memory>
#include <mutex>

#include "runtime/folders.h"
#include "runtime/inifile.h"

namespace vlk::dict {

namespace {

constexpr std::string_view kVersion = "V10.0r";
constexpr std::string_view kOwnSettingsFile = "TWB_VLK_001.INI";

// INIT runs on the main thread before any worker starts, but the own settings
// file is opened lazily from whichever context asks first; one lock covers
// both and costs nothing worth counting.
struct LibraryState {
    std::mutex mutex;
    bool initialised = false;
    bool killed = false;
    ErrorManager* errors = nullptr;
    IniFile* settings = nullptr;
    std::unique_ptr<IniFile> ownSettings;
};

LibraryState& state() {
    static LibraryState s;
    return s;
}

}  // namespace

std::string_view FCVERSION() {
    return kVersion;
}

void VLK01_INIT(ErrorManager* errors, IniFile* settings) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.initialised)
        return;
    // Set before the pointers are looked at, so a first call with two nulls still counts as the
    // first.
    s.initialised = true;
    if (errors)
        s.errors = errors;
    if (settings)
        s.settings = settings;
}

void VLK01_KILL() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.killed = true;
}

ErrorManager* currentErrorObject() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.errors;
}

IniFile* currentSettingsFile() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.settings)
        return s.settings;
    // A file opened here before VLK01_INIT stays open when a caller's file takes over, so pointers
    // already handed out remain valid.
    if (!s.ownSettings)
        s.ownSettings = std::make_unique<IniFile>(
            Folders::joinFolderFile(Folders::machineFolder(), kOwnSettingsFile));
    return s.ownSettings.get();
}

bool libraryInitialised() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.initialised;
}

bool libraryKilled() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.killed;
}

void resetLibraryForTests() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.initialised = false;
    s.killed = false;
    s.errors = nullptr;
    s.settings = nullptr;
    s.ownSettings.reset();
}

}  // namespace vlk::dict
