// A new data set in its own temporary folder, for window tests: the data
// set's and the program folder's databases with every table and the first
// records, a context whose messages go to a scripted port, and its users
// (the owner, a supervisor, logged in, and a clerk) once a test asks for them.
#pragma once

#include <QtGlobal>

#include <memory>
#include <string>
#include <string_view>

#include "dictionary/datasetdb.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/scripteduserport.h"
#include "support/newdataset.h"
#include "support/ownerandclerk.h"
#include "support/tempdir.h"

namespace vlk::test {

struct QtDataSet {
    TempDir dir;
    std::unique_ptr<Database> db;
    ScriptedUserPort port;
    ErrorManager errors{port};
    std::unique_ptr<DataContext> ctx;
    std::unique_ptr<AccessControl> users;

    explicit QtDataSet(std::string_view tag) : dir(tag)
    {
        DatabasePaths paths;
        paths.data = dir.path() / "data.db";
        paths.program = dir.path() / "program.db";
        std::string error;
        db = newDataSet(dir.path(), paths, &error);
        if (!db) qFatal("data set: %s", error.c_str());
        ctx = std::make_unique<DataContext>(*db, errors);
    }
    AccessControl& owner()
    {
        if (!users) users = ownerAndClerk(*db);
        return *users;
    }
};

}  // namespace vlk::test
