#include "dictionary/datasetdb.h"

#include <vector>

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
    if (!db || !completeDataSet(*db, error, parameters)) return nullptr;
    return db;
}

bool completeDataSet(Database& db, std::string* error, ParameterRecords parameters)
{
    const DatabasePaths& paths = db.paths();
    std::vector<const TableDecl*> tables(allTables().begin(), allTables().end());
    // A server connection without a run has no work schema: its work tables
    // are made where the run's connection first uses them.
    if (db.onServer() && db.workRun() == 0)
        std::erase_if(tables, [](const TableDecl* t) { return t->location == Location::Work; });
    if (!db.createTables(tables)) {
        if (error) *error = "cannot create the tables: " + db.errorText();
        return false;
    }
    QuietUserPort quiet;
    ErrorManager errors(quiet);
    DataContext ctx(db, errors, WorkTables::Shared);
    std::string why;
    // Without a program database the program tables live with the data set.
    const auto programFolder = (paths.program.empty() ? paths.data : paths.program).parent_path();
    const bool seeded = seedProgramTables(ctx, programFolder, &why, parameters)
                        && (parameters == ParameterRecords::LeftToCaller
                            || seedDataSetTables(ctx, paths.data.parent_path(), &why));
    if (!seeded) {
        if (error) *error = "cannot fill the new tables: " + why;
        return false;
    }
    return true;
}

}  // namespace vlk::dict
