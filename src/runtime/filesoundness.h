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
std::string unsoundDatabaseFileText(const std::filesystem::path& file);

}  // namespace vlk
