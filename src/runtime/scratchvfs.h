// Where SQLite puts its own temporary files (a statement's journal, a sort's
// runs, a temporary table) for a connection: SQLite itself takes one folder
// for the whole process, from its variables and TMPDIR, so a connection
// opened through the file system named here makes them in `folder`, the run's
// scratch folder (runtime/scratchfile.h), each without a name once open.
// Runtime-internal.
#pragma once

#include <filesystem>
#include <string>

namespace vlk {

// The name to open a connection with (sqlite3_open_v2's last argument),
// over the file system that is the default now; registered with SQLite the
// first time a folder is asked for over it and kept for the process. Empty
// (SQLite's own) for an empty folder.
std::string scratchVfsName(const std::filesystem::path& folder);

}  // namespace vlk
