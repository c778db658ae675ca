#include "dictionary/datasetdb.h"

#include "dictionary/catalogue.h"
#include "dictionary/seed.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/userport.h"

namespace vlk::dict {

namespace {

// Makes what is missing of the dictionary in `db` and seeds it.
std::unique_ptr<Database> filled(std::unique_ptr<Database> db, const DatabasePaths& paths, std::string* error,
                                 ParameterRecords parameters)
{
    if (!db) return nullptr;
    if (!db->createTables(allTables())) {
        if (error) *error = "cannot create the tables: " + db->errorText();
        return nullptr;
    }
    QuietUserPort quiet;
    ErrorManager errors(quiet);
    DataContext ctx(*db, errors, WorkTables::Shared);
    std::string why;
    // Without a program database the program tables live with the data set.
    const auto programFolder = (paths.program.empty() ? paths.data : paths.program).parent_path();
    const bool seeded = seedProgramTables(ctx, programFolder, &why, parameters)
                        && (parameters == ParameterRecords::LeftToCaller
                            || seedDataSetTables(ctx, paths.data.parent_path(), &why));
    if (!seeded) {
        if (error) *error = "cannot fill the new tables: " + why;
        return nullptr;
    }
    return db;
}

}  // namespace

std::unique_ptr<Database> openDataSet(const DatabasePaths& paths, OpenMode mode, std::string* error,
                                      ParameterRecords parameters)
{
    return filled(Database::open(paths, mode, error), paths, error, parameters);
}

std::unique_ptr<Database> openDataSet(const DatabasePaths& paths, const StoreChoice& store, OpenMode mode,
                                      std::string* error, ParameterRecords parameters, std::uint32_t workRun)
{
    return filled(Database::open(paths, store, nullptr, mode, error, workRun), paths, error, parameters);
}

}  // namespace vlk::dict
