// Whether a database file can be worked on as it stands, asked as a data set
// opens, before anything is written over it.
#pragma once

#include <filesystem>
#include <string>

namespace vlk {

// Why `file` cannot be worked on, naming it: one that can be opened for
// reading only (the file, its folder or its file system read-only), one that
// cannot be read, or one whose pages do not hold together (the quick check's
// first finding). Empty when it is sound. Opened after the program's own
// connection, so whatever a crashed commit left has been played back.
//
// Reading every page of a large data set takes seconds, so the pages are read
// only when the file is not as a run that found it sound left it (see
// markDatabaseFileSound()): one written since by anybody, replaced, or with a
// journal beside it.
std::string unsoundDatabaseFileText(const std::filesystem::path& file);

// Notes, beside `file`, the file as it stands, once a run that found it sound
// as it opened has closed its connections to it. Only the database's own
// commits wrote it since; a process killed in a write never gets here, and
// every later write, a copy over it or a journal left beside it makes the note
// stale. A note that cannot be written only costs the next opening its reading.
void markDatabaseFileSound(const std::filesystem::path& file);

// Whether `file` is as markDatabaseFileSound() last noted it.
bool databaseFileAsMarkedSound(const std::filesystem::path& file);

}  // namespace vlk
