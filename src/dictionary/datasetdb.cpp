#include "dictionary/datasetdb.h"

#include <vector>

#include "dictionary/catalogue.h"
#include "dictionary/seed.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/userport.h"

namespace vlk::dict {

namespace {

// Makes what is missing of the dictionary in `db` and seeds it.
std::unique_ptr<Database> filled(std::unique_ptr<Database> db, std::string* error, ParameterRecords parameters)
{
    if (!db || !completeDataSet(*db, error, parameters)) return nullptr;
    return db;
}

}  // namespace

std::unique_ptr<Database> openDataSet(const DatabasePaths& paths, OpenMode mode, std::string* error,
                                      ParameterRecords parameters)
{
    return filled(Database::open(paths, mode, error), error, parameters);
}

std::unique_ptr<Database> openDataSet(const DatabasePaths& paths, const StoreChoice& store, OpenMode mode,
                                      std::string* error, ParameterRecords parameters, std::uint32_t workRun)
{
    return filled(Database::open(paths, store, nullptr, mode, error, workRun), error, parameters);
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
        if (error) *error = "cannot create the tables: " + db.transactionErrorText();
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
