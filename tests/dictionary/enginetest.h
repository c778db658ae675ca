// A data set of its own for each test, a scripted user, and a data context
// over it. The store is the one VLK_TEST_STORE names: real SQLite databases
// in a temporary folder (the default), or with "server" a database of its
// own on the test server VLK_TEST_SERVER names (scripts/testserver.sh, the
// CTest fixture TestServer), dropped again after the test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "dictionary/catalogue.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/scripteduserport.h"
#include "runtime/storechoice.h"
#include "runtime/storetable.h"
#include "runtime/tablesql.h"
#include "support/tempdir.h"
#include "testdict/generated/tables.h"

namespace vlk::test {

// Whether the engine's tests run on the test server.
inline bool testsOnServer()
{
    const char* store = std::getenv("VLK_TEST_STORE");
    return store && std::string(store) == "server";
}

// On the server a data set's tables are there from its making: the engine
// makes none of them as it first uses them (only the run's work tables). So
// each test's data set is a database copied from a template the process
// makes once, with every table of both dictionaries in the data set's schema,
// in a second data set's beside it and in the program's; the copy goes with
// the test, and the template as the process ends.
class EngineDataSets {
public:
    static EngineDataSets& instance()
    {
        static EngineDataSets sets;
        return sets;
    }
    static constexpr const char* kSchema = "vlk_engine";

    // The choice of a new copy, its database made; nullopt when it fails.
    std::optional<StoreChoice> make(StoreChoice base, std::string* error)
    {
        if (!admin_ && !prepare(base, error)) return std::nullopt;
        const std::string name = "e" + std::to_string(::getpid()) + "_" + std::to_string(++made_);
        if (admin_->exec("CREATE DATABASE " + sqlName(name) + " TEMPLATE " + sqlName(template_)
                         + " STRATEGY FILE_COPY")
            != 0) {
            if (error) *error = "cannot copy the engine's template data set: " + admin_->errorText();
            return std::nullopt;
        }
        base.server.database = name;
        base.server.schema = kSchema;
        return base;
    }
    void drop(const StoreChoice& made)
    {
        if (admin_) admin_->exec("DROP DATABASE IF EXISTS " + sqlName(made.server.database) + " WITH (FORCE)");
    }

private:
    EngineDataSets() = default;
    ~EngineDataSets()
    {
        if (admin_) admin_->exec("DROP DATABASE IF EXISTS " + sqlName(template_) + " WITH (FORCE)");
    }

    bool prepare(const StoreChoice& base, std::string* error)
    {
        StoreChoice home = base;
        home.server.database = "postgres";
        home.server.schema = "vlk_test_admin";
        admin_ = Database::open({}, home, nullptr, OpenMode::CreateData, error);
        if (!admin_) return false;
        template_ = "et" + std::to_string(::getpid());
        admin_->exec("DROP DATABASE IF EXISTS " + sqlName(template_) + " WITH (FORCE)");
        if (admin_->exec("CREATE DATABASE " + sqlName(template_)) != 0) {
            if (error) *error = "cannot make the engine's template data set: " + admin_->errorText();
            admin_.reset();
            return false;
        }
        std::vector<const TableDecl*> tables;
        for (const auto all : {dict::allTables(), testdict::allTables()})
            for (const TableDecl* d : all)
                if (d->location != Location::Work) tables.push_back(d);
        StoreChoice made = base;
        made.server.database = template_;
        for (const std::string& schema : {std::string(kSchema), std::string(kSchema) + "_second"}) {
            made.server.schema = schema;
            auto db = Database::open({}, made, nullptr, OpenMode::CreateData, error);
            if (!db || !db->createTables(tables)) {
                if (error && db) *error = "cannot make the engine's tables: " + db->errorText();
                admin_->exec("DROP DATABASE IF EXISTS " + sqlName(template_) + " WITH (FORCE)");
                admin_.reset();
                return false;
            }
        }
        return true;
    }

    std::unique_ptr<Database> admin_;
    std::string template_;
    std::uint32_t made_ = 0;
};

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
        workRun_ = static_cast<std::uint32_t>(::getpid()) % 100000 * 1000 + n;
        const auto made = EngineDataSets::instance().make(*choice, &error);
        ASSERT_TRUE(made) << error;
        made_ = *made;
        db_ = Database::open(paths, made_, nullptr, OpenMode::Existing, &error, workRun_);
        ASSERT_TRUE(db_) << error;
        ctx_ = std::make_unique<DataContext>(*db_, errors_);
    }
    void TearDown() override
    {
        ctx_.reset();
        db_.reset();
        // The test's data sets, program tables and work tables go with its database.
        if (!made_.server.database.empty()) EngineDataSets::instance().drop(made_);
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
    StoreChoice made_;   // the test's own database on the server
};

}  // namespace vlk::test
