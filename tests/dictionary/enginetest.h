// A data set of its own for each test, a scripted user, and a data context
// over it. The store is the one VLK_TEST_STORE names: real SQLite databases
// in a temporary folder (the default), or with "server" a schema of its own
// on the test server VLK_TEST_SERVER names (scripts/testserver.sh, the CTest
// fixture TestServer), dropped again after the test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/scripteduserport.h"
#include "runtime/storechoice.h"
#include "runtime/storetable.h"
#include "runtime/tablesql.h"
#include "support/tempdir.h"

namespace vlk::test {

// Whether the engine's tests run on the test server.
inline bool testsOnServer()
{
    const char* store = std::getenv("VLK_TEST_STORE");
    return store && std::string(store) == "server";
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        const DatabasePaths paths{dir_.path() / "data.db", dir_.path() / "program.db", {}, false};
        if (!testsOnServer()) {
            db_ = Database::open(paths, OpenMode::CreateData, &error);
            ASSERT_TRUE(db_) << error;
            ctx_ = std::make_unique<DataContext>(*db_, errors_);
            return;
        }
        const char* file = std::getenv("VLK_TEST_SERVER");
        ASSERT_TRUE(file && *file) << "VLK_TEST_STORE=server wants VLK_TEST_SERVER: run the tests through ctest";
        auto choice = readStoreChoice(std::filesystem::path(file), &error);
        ASSERT_TRUE(choice && choice->kind == StoreKind::Server) << file << ": " << error;
        static std::atomic<std::uint32_t> next{0};
        const std::uint32_t n = ++next;
        choice->server.schema = "e" + std::to_string(::getpid()) + "_" + std::to_string(n);
        workRun_ = static_cast<std::uint32_t>(::getpid()) % 100000 * 1000 + n;
        db_ = Database::open(paths, *choice, nullptr, OpenMode::CreateData, &error, workRun_);
        ASSERT_TRUE(db_) << error;
        ctx_ = std::make_unique<DataContext>(*db_, errors_);
    }
    void TearDown() override
    {
        ctx_.reset();
        if (db_ && db_->onServer()) {
            // The test's data sets and work tables go with it, and the
            // program's tables, which every data set on the server shares:
            // the next test begins with none, as with a program folder of
            // its own. (The test server is the tests' own; the tests that
            // make or drop its shared schemas do not run beside these.)
            while (db_->transactionDepth() > 0) db_->rollback();
            // A test may have cut the connection: the clean-up takes one of its own then.
            if (!db_->query("SELECT 1")) {
                std::string error;
                if (auto again = openAnother(&error)) db_ = std::move(again);
            }
            db_->exec("DROP SCHEMA IF EXISTS " + sqlName(db_->storeChoice().server.schema) + " CASCADE");
            db_->exec("DROP SCHEMA IF EXISTS " + sqlName(secondChoice_.server.schema) + " CASCADE");
            db_->exec("DROP SCHEMA IF EXISTS " + sqlName("vlk_work_" + std::to_string(workRun_)) + " CASCADE");
            if (const auto rows = db_->query("SELECT tablename FROM pg_tables WHERE schemaname = 'vlk_program'"))
                for (const SqlRow& row : *rows)
                    db_->exec("DROP TABLE IF EXISTS vlk_program." + sqlName(std::get<std::string>(row.front())));
        }
        db_.reset();
    }

    // Another connection to the same data set, as another user's.
    std::unique_ptr<Database> openAnother(std::string* error)
    {
        return Database::open(db_->paths(), db_->storeChoice(), nullptr, OpenMode::Existing, error, db_->workRun());
    }

    // A second data set beside the first, on the same store: it shares the
    // program's tables with the first. Made by the first call; each call a
    // connection of its own to it.
    std::unique_ptr<Database> openSecondDataSet(std::string* error)
    {
        const bool made = !secondPaths_.data.empty();
        if (!made) {
            secondPaths_ = db_->paths();
            secondPaths_.data = dir_.path() / "second.db";
            secondChoice_ = db_->storeChoice();
            secondChoice_.server.schema += "_second";
        }
        return Database::open(secondPaths_, secondChoice_, nullptr, made ? OpenMode::Existing : OpenMode::CreateData,
                              error, db_->workRun());
    }

    // A second window on the same data: its own buffers and positions.
    std::unique_ptr<DataContext> otherContext() { return std::make_unique<DataContext>(*db_, errors_); }

    DataContext& ctx() { return *ctx_; }
    Database& db() { return *db_; }
    bool onServer() const { return db_ && db_->onServer(); }

    // The table as SQL names it on this store.
    std::string tableName(const TableDecl& decl, int workInstance = 0)
    {
        return db_->storeTable(decl, workInstance).qualifiedName();
    }

    // A table as a test names it for the data folder's store ("LABEL",
    // "prg.LABEL", with " WHERE COLUMN = ..." after it), as the store names
    // it: on a server its schema and its columns quoted, as that store keeps
    // their case.
    std::string onStore(const std::string& table)
    {
        if (!onServer()) return table;
        const std::size_t end = table.find(' ');
        std::string name = table.substr(0, end);
        const std::string rest = end == std::string::npos ? "" : table.substr(end);
        std::vector<std::string> schemas{db_->storeChoice().server.schema, "vlk_program",
                                         "vlk_work_" + std::to_string(workRun_)};
        if (const std::size_t dot = name.find('.'); dot != std::string::npos) {
            const std::string hint = name.substr(0, dot);
            name = name.substr(dot + 1);
            schemas = {hint == "prg" ? schemas[1] : hint == "wrk" ? schemas[2] : schemas[0]};
        }
        for (const std::string& schema : schemas) {
            const auto columns = db_->query("SELECT column_name FROM information_schema.columns "
                                            "WHERE table_schema = $1 AND table_name = $2",
                                            {schema, name});
            if (!columns || columns->empty()) continue;
            std::set<std::string> known;
            for (const SqlRow& row : *columns) known.insert(std::get<std::string>(row.front()));
            // Each word of the condition that names a column, outside quotes.
            std::string out;
            for (std::size_t i = 0; i < rest.size();) {
                const char c = rest[i];
                if (c == '\'') {
                    const std::size_t close = rest.find('\'', i + 1);
                    const std::size_t to = close == std::string::npos ? rest.size() : close + 1;
                    out += rest.substr(i, to - i);
                    i = to;
                } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
                    std::size_t to = i;
                    while (to < rest.size() && (std::isalnum(static_cast<unsigned char>(rest[to])) || rest[to] == '_')) ++to;
                    const std::string word = rest.substr(i, to - i);
                    out += known.contains(word) ? sqlName(word) : word;
                    i = to;
                } else {
                    out += c;
                    ++i;
                }
            }
            return sqlName(schema) + "." + sqlName(name) + out;
        }
        return table;
    }

    // The number of rows of a table, read past the engine.
    long long count(const std::string& table)
    {
        const auto rows = db_->query("SELECT COUNT(*) FROM " + onStore(table));
        if (!rows || rows->empty()) return -1;
        return std::get<std::int64_t>(rows->front().front());
    }

    // The rows of a table as this test's context sees it (its own work tables).
    long long countRows(const TableDecl& decl) { return count(tableName(decl, ctx_->workInstanceFor(decl))); }

    TempDir dir_{"engine"};
    ScriptedUserPort port_;
    ErrorManager errors_{port_};
    std::unique_ptr<Database> db_;
    std::unique_ptr<DataContext> ctx_;
    std::uint32_t workRun_ = 0;
    DatabasePaths secondPaths_;
    StoreChoice secondChoice_;
};

}  // namespace vlk::test
