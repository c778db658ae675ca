// A new data set for a test's fixture, as dict::openDataSet(paths,
// OpenMode::CreateData) makes one in an empty folder.
//
// Creating the dictionary's tables and filling the seeded ones costs most of
// what a test on a data set takes, and every test of a run makes the same
// one. Under CTest the folder VLK_TEST_DATASETS names (emptied as the run
// starts) therefore keeps one new data set for each arrangement of the
// databases in a test's folder, made by the first test that asks for it
// without the records that name its folders (ParameterRecords::LeftToCaller).
// Later tests copy its files into their folder and open the copy, which adds
// the system and communication parameters and the folder paths for their own
// folders, as a new data set has them. A test program run by hand, without
// the variable, creates its data set as before.
//
// With VLK_TEST_STORE=server the data set is on the test server
// VLK_TEST_SERVER names (the CTest fixture TestServer): a database of its
// own, copied from a template made once per process, dropped once no
// connection holds it any more; `paths` give only its folders.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "runtime/database.h"
#include "runtime/storechoice.h"

namespace vlk::test {

// Opens a new data set at `paths`, whose files lie in `folder`, a test's own
// empty temporary folder; nullptr with `error` when it cannot be made.
std::unique_ptr<Database> newDataSet(const std::filesystem::path& folder, const DatabasePaths& paths,
                                     std::string* error = nullptr);

// Whether the tests' data sets are on the test server (VLK_TEST_STORE=server).
bool dataSetsOnServer();

// A new data set on the test server, for a data folder whose settings are
// to name it as vlkstore names one it moved there: every table and its
// first records, but none that names a folder (the program's start adds
// them) and no user. The store that names it; the database is dropped as the
// test program ends, or before once nothing holds it.
// nullopt with `error` when the tests run on files or it cannot be made.
std::optional<StoreChoice> newServerDataSet(const DatabasePaths& paths, std::string* error = nullptr);

// Another connection to the data set at `paths.data`, as another user's or
// another workstation's, on the store newDataSet made it on (a data set a
// test made in a file of its own: in that file); its
// work tables are those of `paths.work` (on a server: the first connection's
// when it is the same file, else a run of their own).
std::unique_ptr<Database> openDataSetAgain(const DatabasePaths& paths, std::string* error = nullptr);

}  // namespace vlk::test
