// vlk_dictgen run as the build runs it, on declaration files in a temporary
// folder: what it rewrites, keeps and removes.
#include <gtest/gtest.h>

#include "support/tempdir.h"

#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace vlk {
namespace {
using test::readFile;
using test::TempDir;
using test::writeFile;
namespace fs = std::filesystem;


// Each test gets its own temporary folder, with copied declarations in vdd and generated files in
// out. The generator runs as a separate process, so a test judges it by exit status, stderr text
// and the files on disk.
class Dictgen : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(declarations());
        // Tests edit, add and delete declarations, so they work on copies and the shared fixtures
        // stay as they are for the next test.
        for (const auto& entry : fs::directory_iterator(VLK_FIXTURES))
            fs::copy_file(entry.path(), declarations() / entry.path().filename());
    }

    fs::path declarations() const { return dir_.path() / "vdd"; }
    fs::path out() const { return dir_.path() / "out"; }

    // Runs the generator on every declaration in the folder; its exit status.
    int run(const std::vector<std::string>& extra = {})
    {
        std::string command = std::string(VLK_DICTGEN) + " --out " + out().string() + " --namespace vlk::probe";
        for (const auto& entry : fs::directory_iterator(declarations())) command += " " + entry.path().string();
        // Extra arguments come last, so a namespace passed here follows the vlk::probe already on
        // the command line.
        for (const auto& arg : extra) command += " " + arg;
        // The redirection truncates the file, so errors() holds the output of the latest run only.
        command += " 2>" + (dir_.path() / "stderr.txt").string();
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as
        // 512 and is unpacked here. A process that did not exit normally gives -1, which no test
        // expects.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string errors() const { return readFile(dir_.path() / "stderr.txt"); }

    // Sets every generated file an hour back, so that a rewrite shows.
    void ageOutputs()
    {
        for (const auto& entry : fs::directory_iterator(out()))
            fs::last_write_time(entry.path(), fs::file_time_type::clock::now() - std::chrono::hours(1));
    }

    // Meaningful only after ageOutputs(): an untouched file is then 60 minutes old and fails the
    // 30-minute limit, while one just written passes. The wide margin keeps coarse file times from
    // mattering.
    bool rewritten(const std::string& name) const
    {
        return fs::last_write_time(out() / name) > fs::file_time_type::clock::now() - std::chrono::minutes(30);
    }

private:
    TempDir dir_;
};

TEST_F(Dictgen, RewritesOnlyFilesWhoseTextChanged)
{
    ASSERT_EQ(run(), 0) << errors();
    ageOutputs();

    // A field's description lives in the source, not in the header.
    const fs::path tst04a = declarations() / "TST04A.vdd";
    std::string text = readFile(tst04a);
    const auto at = text.find("\"Owner\"");
    ASSERT_NE(at, std::string::npos);
    // The 7 characters are the word with both its quotes, so the new text has to bring its own.
    text.replace(at, 7, "\"Owner of the code\"");
    writeFile(tst04a, text);

    ASSERT_EQ(run(), 0) << errors();
    EXPECT_TRUE(rewritten("TST04A.cpp"));
    for (const char* name : {"TST04A.h", "TST01A.h", "TST01A.cpp", "catalogue.cpp", "tables.h"})
        EXPECT_FALSE(rewritten(name)) << name;
    EXPECT_NE(readFile(out() / "TST04A.cpp").find("Owner of the code"), std::string::npos);
}

TEST_F(Dictgen, HeaderOpensWithTheDeclarationsLeadingComment)
{
    // The old text is read while the arguments are evaluated, before writeFile replaces the file.
    writeFile(declarations() / "TST05A.vdd",
              "# What the table is for,\n#\n#   in the declaration's own words.\n\n# Not this: the block ended.\n"
                  + readFile(declarations() / "TST05A.vdd"));
    ASSERT_EQ(run(), 0) << errors();
    const std::string header = readFile(out() / "TST05A.h");
    EXPECT_NE(header.find("\n// What the table is for,\n//\n//   in the declaration's own words.\n#pragma once"),
              std::string::npos)
        << header.substr(0, 300);
    EXPECT_EQ(header.find("Not this"), std::string::npos);
}

TEST_F(Dictgen, RemovesFilesOfTablesNoLongerDeclaredAndNothingElse)
{
    ASSERT_EQ(run(), 0) << errors();
    // This file has the same extension as a generated header, so a cleanup that went by extension
    // alone would delete it.
    writeFile(out() / "notes.h", "// kept: not written by the generator\n");
    ASSERT_TRUE(fs::exists(out() / "TST05A.h"));

    fs::remove(declarations() / "TST05A.vdd");
    ASSERT_EQ(run(), 0) << errors();
    EXPECT_FALSE(fs::exists(out() / "TST05A.h"));
    EXPECT_FALSE(fs::exists(out() / "TST05A.cpp"));
    EXPECT_TRUE(fs::exists(out() / "TST01A.h"));
    EXPECT_TRUE(fs::exists(out() / "notes.h"));
    EXPECT_EQ(readFile(out() / "catalogue.cpp").find("TST05A"), std::string::npos);
}

TEST_F(Dictgen, FailingRunWritesNothing)
{
    ASSERT_EQ(run(), 0) << errors();
    ageOutputs();
    writeFile(declarations() / "TST08A.vdd",
              "table TST08A prefix TSTH size 2\nfield A USHORT\nkey AK unique \"A\" B\n");

    EXPECT_EQ(run(), 1);
    EXPECT_NE(errors().find("TST08A.vdd:3: key AK: component B is not a field of TST08A"), std::string::npos)
        << errors();
    EXPECT_FALSE(fs::exists(out() / "TST08A.h"));
    EXPECT_FALSE(rewritten("catalogue.cpp"));
}

TEST_F(Dictgen, EmptyDictionaryStillHasItsCatalogue)
{
    // The command line then names no declaration at all, and that must still count as success.
    for (const auto& entry : fs::directory_iterator(declarations())) fs::remove(entry.path());
    ASSERT_EQ(run(), 0) << errors();
    EXPECT_TRUE(fs::exists(out() / "catalogue.cpp"));
    EXPECT_TRUE(fs::exists(out() / "tables.h"));
}

TEST_F(Dictgen, RefusesANamespaceOutsideVlk)
{
    // Status 2 sets a refused option apart from the 1 of a faulty declaration. The second call
    // shows that the prefix alone, with no name after it, is refused too.
    EXPECT_EQ(run({"--namespace", "dict"}), 2);
    EXPECT_EQ(run({"--namespace", "vlk::"}), 2);
}

}  // namespace
}  // namespace vlk
