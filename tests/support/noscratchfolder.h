// Another station on a test's data set, its context and user port at hand,
// whose scratch files (runtime/scratchfile.h: a report's pages, a sort's
// runs, an import's error log) have no folder to go to. Its work database is
// reached through a link to a folder of its own, and the link is removed once
// the connection is open: the work tables stay at hand (the database's files
// are found where the link led), while the folder the work database is named
// in, where those files go, is gone.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/servicelog.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/scripteduserport.h"
#include "support/newdataset.h"

namespace vlk::test {

class WithoutScratchFolder {
public:
    // The data set at `paths`, its work tables in a new work database in
    // `dir`, a test's own temporary folder.
    WithoutScratchFolder(const DatabasePaths& paths, const std::filesystem::path& dir)
        : kept_(dir / "work-kept"), folder_(dir / "scratch")
    {
        std::filesystem::create_directory(kept_);
        std::filesystem::create_directory_symlink(kept_, folder_);
        DatabasePaths own = paths;
        own.work = folder_ / "work.db";
        db_ = openDataSetAgain(own, &error_);
        std::filesystem::remove(folder_);
        if (db_) ctx_ = std::make_unique<DataContext>(*db_, errors_);
    }

    // False, with error(), when the data set could not be opened again.
    bool opened() const { return ctx_ != nullptr; }
    const std::string& error() const { return error_; }
    DataContext& ctx() { return *ctx_; }
    ScriptedUserPort& port() { return port_; }
    // The folder the scratch files are to go to, which is not there.
    const std::filesystem::path& folder() const { return folder_; }
    // That the station's procedure ended over its scratch file as the error
    // handler ends one: `procedure` at `step` over `table` with `message`,
    // told and logged with the folder and the system's reason.
    void expectHalted(std::string_view procedure, int step, std::string_view table, std::string_view message)
    {
        const std::string why = "A temporary file in " + folder_.string() + ": No such file or directory";
        EXPECT_EQ(port_.lastMessage().text,
                  "Table: " + std::string(table) + "\rError: " + why + "\rMessage: " + std::string(message));
        const std::vector<LoggedError> logged = loggedErrors(*ctx_);
        ASSERT_FALSE(logged.empty());
        EXPECT_EQ(logged.back(), (LoggedError{std::string(procedure), step, std::string(table), std::string(message)}));
    }

private:
    std::filesystem::path kept_;
    std::filesystem::path folder_;
    std::string error_;
    std::unique_ptr<Database> db_;
    ScriptedUserPort port_;
    ErrorManager errors_{port_};
    std::unique_ptr<DataContext> ctx_;
};

}  // namespace vlk::test
