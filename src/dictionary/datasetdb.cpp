#include "dictionary/datasetdb.h"

#include "dictionary/catalogue.h"

namespace vlk::dict {

std::unique_ptr<Database> openDataSet(const DatabasePaths& paths, OpenMode mode, std::string* error)
{
    auto db = Database::open(paths, mode, error);
    if (!db) return nullptr;
    if (!db->createTables(allTables())) {
        if (error) *error = "cannot create the tables: " + db->errorText();
        return nullptr;
    }
    return db;
}

}  // namespace vlk::dict
