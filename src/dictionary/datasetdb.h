// Opening a data set's databases with the whole dictionary in place.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "dictionary/seed.h"
#include "runtime/database.h"
#include "runtime/storechoice.h"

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
// The same on the store `store` names (a server data set: its schema, the
// program's tables beside it, the run `workRun`'s work tables), the password
// from the user's own password file.
std::unique_ptr<Database> openDataSet(const DatabasePaths& paths, const StoreChoice& store, OpenMode mode,
                                      std::string* error = nullptr,
                                      ParameterRecords parameters = ParameterRecords::Seeded,
                                      std::uint32_t workRun = 0);
// The same on a connection already open (a data set kept on a server).
bool completeDataSet(Database& db, std::string* error = nullptr,
                     ParameterRecords parameters = ParameterRecords::Seeded);

}  // namespace vlk::dict
