// The fixtures' new data set (support/newdataset.h): one copied from the
// run's kept data set holds exactly what one created in the test's folder
// holds, row for row and file for file, its folders named as its own.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "dictionary/datasetdb.h"
#include "support/newdataset.h"
#include "support/tempdir.h"

namespace vlk::test {
namespace {

// Every row of every table in the schemas of `db`, by "schema.table", as
// text, with the test's folder written as "<folder>".
std::map<std::string, std::vector<std::string>> contents(Database& db, const std::filesystem::path& folder)
{
    std::map<std::string, std::vector<std::string>> tables;
    const std::string own = folder.string();
    for (const std::string schema : {"main", "prg", "wrk"}) {
        const auto names = db.query("SELECT name FROM " + schema + ".sqlite_master WHERE type = 'table'");
        if (!names) continue;
        for (const SqlRow& name : *names) {
            const std::string table = schema + "." + std::get<std::string>(name.front());
            const auto rows = db.query("SELECT * FROM " + table + " ORDER BY rowid");
            EXPECT_TRUE(rows) << table;
            if (!rows) continue;
            std::vector<std::string>& texts = tables[table];
            for (const SqlRow& row : *rows) {
                std::string text;
                for (const SqlValue& value : row) {
                    std::visit([&](const auto& v) {
                        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
                            std::string s = v;
                            for (std::size_t at; (at = s.find(own)) != std::string::npos;)
                                s.replace(at, own.size(), "<folder>");
                            text += "'" + s + "'";
                        } else {
                            text += std::to_string(v);
                        }
                    }, value);
                    text += "|";
                }
                texts.push_back(text);
            }
        }
    }
    return tables;
}

std::vector<std::string> files(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        names.push_back(entry.path().lexically_relative(folder).generic_string());
    std::sort(names.begin(), names.end());
    return names;
}

class NewDataSet : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const char* kept = ::getenv("VLK_TEST_DATASETS")) before_ = kept;
        ::setenv("VLK_TEST_DATASETS", root_.path().c_str(), 1);
        if (const char* store = ::getenv("VLK_TEST_STORE"); store && std::string(store) == "server")
            GTEST_SKIP() << "the kept data sets are the data folder's files (the server's are template databases)";
    }
    void TearDown() override
    {
        if (before_.empty())
            ::unsetenv("VLK_TEST_DATASETS");
        else
            ::setenv("VLK_TEST_DATASETS", before_.c_str(), 1);
    }

    // The same arrangement created in one folder and copied into two others:
    // the first copy makes the kept data set, the second only copies it.
    void expectTheSame(const std::filesystem::path& data, const std::filesystem::path& program,
                       const std::filesystem::path& work)
    {
        auto at = [&](const TempDir& dir) {
            DatabasePaths paths{dir.path() / data, program.empty() ? program : dir.path() / program,
                                work.empty() ? work : dir.path() / work, false};
            std::filesystem::create_directories(paths.data.parent_path());
            return paths;
        };
        TempDir created("created"), first("first"), second("second");
        std::string error;
        auto fresh = dict::openDataSet(at(created), OpenMode::CreateData, &error);
        ASSERT_TRUE(fresh) << error;
        const auto expected = contents(*fresh, created.path());
        fresh.reset();
        for (const TempDir* copied : {&first, &second}) {
            auto db = newDataSet(copied->path(), at(*copied), &error);
            ASSERT_TRUE(db) << error;
            EXPECT_EQ(contents(*db, copied->path()), expected) << copied->path();
            db.reset();
            EXPECT_EQ(files(copied->path()), files(created.path())) << copied->path();
        }
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root_.path()),
                                std::filesystem::directory_iterator()),
                  1);   // the kept data set alone, nothing left half made
    }

    TempDir root_{"kept"};
    std::string before_;
};

TEST_F(NewDataSet, ACopyOfTheKeptOneHoldsWhatACreatedOneHolds)
{
    expectTheSame("data/data.db", "program.db", "work.db");
}

TEST_F(NewDataSet, ACopyWithoutAWorkDatabaseHoldsWhatACreatedOneHolds)
{
    expectTheSame("data.db", "program.db", {});
}

}  // namespace
}  // namespace vlk::test
