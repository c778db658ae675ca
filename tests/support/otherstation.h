// Another workstation on the same data set within the test's process: a
// connection of its own with a work file of its own, a scripted port and a
// context on them, for saves that land between the test's own steps.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/scripteduserport.h"
#include "support/newdataset.h"

namespace vlk::test {

class OtherStation {
public:
    explicit OtherStation(const DatabasePaths& paths, const std::string& workFile = "other.db")
    {
        DatabasePaths own = paths;
        own.work = paths.data.parent_path() / workFile;
        db_ = openDataSetAgain(own, &error_);
        if (db_) ctx_.emplace(*db_, errors_);
    }
    OtherStation(const OtherStation&) = delete;
    OtherStation& operator=(const OtherStation&) = delete;

    // Whether the data set opened; error() says why not.
    explicit operator bool() const { return db_ != nullptr; }
    const std::string& error() const { return error_; }

    Database& db() { return *db_; }
    DataContext& ctx() { return *ctx_; }
    ScriptedUserPort& port() { return port_; }

private:
    std::string error_;
    std::unique_ptr<Database> db_;
    ScriptedUserPort port_;
    ErrorManager errors_{port_};
    std::optional<DataContext> ctx_;
};

}  // namespace vlk::test
