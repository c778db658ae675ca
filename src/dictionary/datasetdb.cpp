#include "dictionary/datasetdb.h"

#include "dictionary/catalogue.h"
#include "dictionary/seed.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/userport.h"

namespace vlk::dict {

std::unique_ptr<Database> openDataSet(const DatabasePaths& paths, OpenMode mode, std::string* error,
                                      ParameterRecords parameters)
{
    auto db = Database::open(paths, mode, error);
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

}  // namespace vlk::dict
