// A data set of its own for each test: real SQLite databases in a
// temporary folder, a scripted user, and a data context over them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>


#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/scripteduserport.h"
#include "runtime/tablesql.h"
#include "support/tempdir.h"

namespace vlk::test {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        db_ = Database::open({dir_.path() / "data.db", dir_.path() / "program.db", {}, false}, OpenMode::CreateData,
                             &error);
        ASSERT_TRUE(db_) << error;
        ctx_ = std::make_unique<DataContext>(*db_, errors_);
    }
    void TearDown() override
    {
        ctx_.reset();
        db_.reset();
    }

    // A second window on the same data: its own buffers and positions.
    std::unique_ptr<DataContext> otherContext() { return std::make_unique<DataContext>(*db_, errors_); }

    DataContext& ctx() { return *ctx_; }
    Database& db() { return *db_; }

    // The number of rows of a table, read past the engine.
    long long count(const std::string& table)
    {
        const auto rows = db_->query("SELECT COUNT(*) FROM " + table);
        if (!rows || rows->empty()) return -1;
        return std::get<std::int64_t>(rows->front().front());
    }

    // The rows of a table as this test's context sees it (its own work tables).
    long long countRows(const TableDecl& decl)
    {
        return count(db_->tableSql(decl, ctx_->workInstanceFor(decl)).qualifiedName());
    }

    TempDir dir_{"engine"};
    ScriptedUserPort port_;
    ErrorManager errors_{port_};
    std::unique_ptr<Database> db_;
    std::unique_ptr<DataContext> ctx_;
};

}  // namespace vlk::test
