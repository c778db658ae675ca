// Opening a data set's databases with the whole dictionary in place.
#pragma once

#include <memory>
#include <string>

#include "dictionary/seed.h"
#include "runtime/database.h"

namespace vlk::dict {

// Opens (or, with OpenMode::CreateData, creates) the data set's database with
// the program folder's and the run's work database attached, and creates
// every table and index of the dictionary that is missing, then fills the
// tables a new installation starts with while they are empty. Tables already
// there, and records already in them, are left exactly as they are.
// With ParameterRecords::LeftToCaller the parameter records are not seeded
// here (nor the data set's folder paths): the caller seeds them with
// seedParameterRecord and reports a failure itself.
std::unique_ptr<Database> openDataSet(const DatabasePaths& paths, OpenMode mode, std::string* error = nullptr,
                                      ParameterRecords parameters = ParameterRecords::Seeded);
// The same on a connection already open (a data set kept on a server).
bool completeDataSet(Database& db, std::string* error = nullptr,
                     ParameterRecords parameters = ParameterRecords::Seeded);

}  // namespace vlk::dict
