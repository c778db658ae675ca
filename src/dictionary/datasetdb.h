// Opening a data set's databases with the whole dictionary in place.
#pragma once

#include <memory>
#include <string>

#include "runtime/database.h"

namespace vlk::dict {

// Opens (or, with OpenMode::CreateData, creates) the data set's database with
// the program folder's and the run's work database attached, and creates
// every table and index of the dictionary that is missing, then fills the
// tables a new installation starts with while they are empty. Tables already
// there, and records already in them, are left exactly as they are.
std::unique_ptr<Database> openDataSet(const DatabasePaths& paths, OpenMode mode, std::string* error = nullptr);

}  // namespace vlk::dict
