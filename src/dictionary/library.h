// The data library's process-wide start-up state.
//
// The old library gave every thread its own table and relation managers and
// bound them to the error and settings-file objects its first caller handed
// over. Velkora gives each window or procedure a data context of its own (the
// table engine's business); what stays process-wide is here: the error manager
// and settings file those contexts report through, and the version text.
#pragma once

#include <string_view>

namespace vlk {
class ErrorManager;
class IniFile;
}  // namespace vlk

namespace vlk::dict {

// The data library's version text, "V10.0r"; the main program keeps it in
// GBL.VERSION.
std::string_view FCVERSION();

// Called once by the main program at start-up and again by every library that
// binds to it; only the first call counts. It adopts the caller's error
// manager and settings file where they are not null (a null keeps the current
// one). The objects stay the caller's and must outlive their use here.
void VLK01_INIT(ErrorManager* errors, IniFile* settings);
// Called at exit. Only marks the library killed: contexts and objects stay
// usable until they are destroyed.
void VLK01_KILL();

// The caller's error manager once VLK01_INIT has given one, else null: a data
// context without one reports through an error manager of its own.
ErrorManager* currentErrorObject();
// The caller's settings file once VLK01_INIT has given one, else the
// library's own per-machine window-settings file TWB_VLK_001.INI in the
// machine folder, opened on first use.
IniFile* currentSettingsFile();

bool libraryInitialised();
bool libraryKilled();

// Back to the state before the first VLK01_INIT: not initialised, not
// killed, no caller objects. The library's own settings file is dropped (and
// opened afresh, in the then machine folder, when next asked for), so pointers
// to it obtained earlier must not be used afterwards.
void resetLibraryForTests();

}  // namespace vlk::dict
