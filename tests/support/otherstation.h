// Another station on the data set of a test, in this process: a second
// connection to its databases with a port and a context of its own, for a
// save that lands while the station under test works.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/scripteduserport.h"
#include "support/newdataset.h"

namespace vlk::test {

class OtherStation {
public:
    explicit OtherStation(const DatabasePaths& paths)
    {
        std::string error;
        db_ = openDataSetAgain(paths, &error);
        if (!db_) throw std::runtime_error("the other station: " + error);
        ctx_ = std::make_unique<DataContext>(*db_, errors_);
    }
    OtherStation(const OtherStation&) = delete;
    OtherStation& operator=(const OtherStation&) = delete;

    DataContext& ctx() { return *ctx_; }
    ScriptedUserPort& port() { return port_; }

private:
    std::unique_ptr<Database> db_;
    ScriptedUserPort port_;
    ErrorManager errors_{port_};
    std::unique_ptr<DataContext> ctx_;
};

}  // namespace vlk::test
