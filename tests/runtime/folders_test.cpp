/*
 * Runs the folder helpers against the real file system and the process's own environment: choice
 * of the program and machine folders, joining and creating paths, moving files, judging whether a
 * name stays inside a folder, and clearing what killed runs left. The fixture gives each test a
 * fresh temporary folder. Two scope guards change state that belongs to the whole process, the
 * environment and the current folder, and put it back in their destructors, so an assertion that
 * ends a test early restores it too. Because that state is shared, test order does not matter only
 * as long as such changes go through the guards.
 */
#include "runtime/folders.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <string>

#include "runtime/textlinefile.h"
#include "support/killedprocess.h"
#include "support/tempdir.h"

namespace vlk {
namespace {

namespace fs = std::filesystem;

// Sets (or, with nullopt, unsets) an environment variable for one test and
// puts back what was there.
class EnvVar {
public:
    // The old value is copied into a string before anything is set, since the pointer from getenv
    // need not survive the setenv that follows. The name is kept as a bare pointer and must
    // outlive the guard, as a string literal does.
    EnvVar(const char* name, std::optional<std::string> value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        set(value);
    }
    // An empty old_ means the variable did not exist, so it is unset again instead of being left
    // behind as an empty string.
    ~EnvVar() { set(old_); }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    void set(const std::optional<std::string>& value)
    {
        // Present but empty and absent are different states here: "" is set as an empty value,
        // nullopt removes the variable. The tests use both.
        if (value)
            ::setenv(name_, value->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    const char* name_;
    std::optional<std::string> old_;
};

// Moves the process into another folder for one scope. As a local of the test body it is destroyed
// before TearDown runs, so the process has left the temporary folder by the time that is deleted.
class CurrentFolder {
public:
    // The old folder is read in the initialiser list, before the body changes it. The folder p
    // must exist, otherwise current_path throws.
    explicit CurrentFolder(const fs::path& p) : old_(fs::current_path()) { fs::current_path(p); }
    ~CurrentFolder() { fs::current_path(old_); }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    fs::path old_;
};

class FoldersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::random_device rd;
        // The random number keeps runs that overlap on one machine out of each other's folder.
        tmp_ = fs::temp_directory_path() / ("vlk-folders-" + std::to_string(rd()));
        fs::create_directories(tmp_);
        // Resolves links in the temporary path itself, so that paths built from tmp_ compare equal
        // to ones derived from the current folder. It needs an existing folder, hence after
        // create_directories.
        tmp_ = fs::canonical(tmp_);
    }
    void TearDown() override
    {
        // The overload with an error code does not throw, so a clean-up that fails does not fail
        // the test.
        std::error_code ec;
        fs::remove_all(tmp_, ec);
    }
    // The unnamed stream is closed at the end of the statement, so the one byte is in the file
    // when this returns.
    static void touch(const fs::path& p) { std::ofstream(p) << "x"; }

    fs::path tmp_;
};

TEST_F(FoldersTest, ProgramFolderFollowsOverrideThenXdgThenHome)
{
    EnvVar home("HOME", "/home/shepherd");
    {
        EnvVar own("VELKORA_PROGRAM_DIR", "/srv/Velkora Stud/Program");
        EnvVar xdg("XDG_DATA_HOME", "/xdg/data");
        EXPECT_EQ(Folders::programFolder().string(), "/srv/Velkora Stud/Program");
    }
    {
        EnvVar own("VELKORA_PROGRAM_DIR", "");   // empty counts as unset
        // The trailing slash must not be doubled in the result. The comparison is made on strings
        // because path equality ignores repeated separators and would not notice.
        EnvVar xdg("XDG_DATA_HOME", "/xdg/data/");
        EXPECT_EQ(Folders::programFolder().string(), "/xdg/data/velkora");
    }
    {
        EnvVar own("VELKORA_PROGRAM_DIR", std::nullopt);
        EnvVar xdg("XDG_DATA_HOME", std::nullopt);
        EXPECT_EQ(Folders::programFolder().string(), "/home/shepherd/.local/share/velkora");
    }
    {
        EnvVar own("VELKORA_PROGRAM_DIR", std::nullopt);
        // An empty XDG variable counts as unset, so this gives the same folder as the block above,
        // where it is absent.
        EnvVar xdg("XDG_DATA_HOME", "");
        EXPECT_EQ(Folders::programFolder().string(), "/home/shepherd/.local/share/velkora");
    }
}

TEST_F(FoldersTest, MachineFolderFollowsOverrideThenXdgThenHome)
{
    EnvVar home("HOME", "/home/shepherd/");
    {
        EnvVar own("VELKORA_MACHINE_DIR", "/etc/Velkora");
        EnvVar xdg("XDG_CONFIG_HOME", "/xdg/config");
        EXPECT_EQ(Folders::machineFolder().string(), "/etc/Velkora");
    }
    {
        EnvVar own("VELKORA_MACHINE_DIR", std::nullopt);
        EnvVar xdg("XDG_CONFIG_HOME", "/xdg/config");
        EXPECT_EQ(Folders::machineFolder().string(), "/xdg/config/velkora");
    }
    {
        EnvVar own("VELKORA_MACHINE_DIR", std::nullopt);
        EnvVar xdg("XDG_CONFIG_HOME", std::nullopt);
        EXPECT_EQ(Folders::machineFolder().string(), "/home/shepherd/.config/velkora");
    }
}

TEST_F(FoldersTest, RelativeOverrideIsMadeAbsoluteAndRelativeXdgIgnored)
{
    CurrentFolder here(tmp_);
    EnvVar home("HOME", "/home/shepherd");
    {
        EnvVar own("VELKORA_PROGRAM_DIR", "Stud/./Program");
        // Paths compare element by element, so a "." left in the result would make them differ:
        // the override has to come back normalised as well as absolute.
        EXPECT_EQ(Folders::programFolder(), tmp_ / "Stud" / "Program");
        EXPECT_TRUE(Folders::programFolder().is_absolute());
    }
    {
        EnvVar own("VELKORA_MACHINE_DIR", std::nullopt);
        // A relative override is resolved against the current folder, but a relative XDG value is
        // passed over in favour of HOME, as the XDG specification asks.
        EnvVar xdg("XDG_CONFIG_HOME", "relative/config");
        EXPECT_EQ(Folders::machineFolder().string(), "/home/shepherd/.config/velkora");
    }
}

TEST_F(FoldersTest, ExecutableFolderHoldsTheRunningProgram)
{
    CurrentFolder elsewhere(tmp_);   // so that the fallback would show
    const fs::path folder = Folders::executableFolder();
    EXPECT_TRUE(folder.is_absolute());
    EXPECT_NE(folder, tmp_);
    // This glibc variable holds the last part of argv[0], so the folder is right when the running
    // test binary is found in it.
    EXPECT_TRUE(fs::is_regular_file(folder / program_invocation_short_name)) << folder;
}

TEST_F(FoldersTest, JoinsWithExactlyOneSeparator)
{
    EXPECT_EQ(Folders::joinFolderFile("/data/Stud", "ADATA.db").string(), "/data/Stud/ADATA.db");
    EXPECT_EQ(Folders::joinFolderFile("/data/Stud/", "ADATA.db").string(), "/data/Stud/ADATA.db");
    EXPECT_EQ(Folders::joinFolderFile("/data/Stud//", "ADATA.db").string(), "/data/Stud/ADATA.db");
    // The path operator / would drop the folder here, because a right side starting with a slash
    // replaces the left one. The join has to strip that slash first.
    EXPECT_EQ(Folders::joinFolderFile("/data/Stud/", "/ADATA.db").string(), "/data/Stud/ADATA.db");
    // The root's only slash is also the separator, so it must survive the trimming of trailing
    // slashes.
    EXPECT_EQ(Folders::joinFolderFile("/", "Velkora").string(), "/Velkora");
    EXPECT_EQ(Folders::joinFolderFile("Stud", "Sub/Mixed Case.TPS").string(), "Stud/Sub/Mixed Case.TPS");
    EXPECT_EQ(Folders::joinFolderFile("", "ADATA.db").string(), "ADATA.db");
    EXPECT_EQ(Folders::joinFolderFile("/data/Stud", "").string(), "/data/Stud");
}

TEST_F(FoldersTest, EnsureFolderCreatesNestedFolders)
{
    const fs::path nested = tmp_ / "Program" / "Work Tables" / "Run 17";
    std::string error;
    EXPECT_TRUE(Folders::ensureFolder(nested, &error)) << error;
    EXPECT_TRUE(fs::is_directory(nested));
    // create_directories returns false when it had nothing to create, so success has to mean that
    // the folder exists, not that it was made just now.
    EXPECT_TRUE(Folders::ensureFolder(nested, &error)) << error;   // already there
    // This path ends in a separator and so has an empty last element.
    EXPECT_TRUE(Folders::ensureFolder(tmp_ / "Trailing" / "", &error)) << error;
    EXPECT_TRUE(fs::is_directory(tmp_ / "Trailing"));
}

// Onto another file system a rename cannot move the file: it is copied into
// its place there, replacing the older one, and leaves nothing behind.
TEST_F(FoldersTest, MoveFileReplacingCrossesFileSystems)
{
    const auto other = test::otherFileSystemThan(tmp_);
    if (!other) GTEST_SKIP() << "no second file system on this machine";
    const test::TempDir there("move", *other);
    // The first pass stays within one file system, where a rename is enough; the second crosses to
    // the other one and needs the copy.
    for (const fs::path& folder : {tmp_, there.path()}) {
        test::writeFile(tmp_ / "reader.csv", "new");
        const fs::path target = folder / "archived.csv";
        test::writeFile(target, "old");
        // The result is true on failure, so false means the file was moved.
        EXPECT_FALSE(Folders::moveFileReplacing(tmp_ / "reader.csv", target)) << folder;
        EXPECT_EQ(test::readFile(target), "new") << folder;
        EXPECT_FALSE(fs::exists(tmp_ / "reader.csv")) << folder;
        // Only archived.csv may remain in the target folder. A temporary left over from the copy
        // would make it two.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << folder;
    }
    // A folder that is not there: the file stays where it was.
    test::writeFile(tmp_ / "reader.csv", "new");
    EXPECT_TRUE(Folders::moveFileReplacing(tmp_ / "reader.csv", there.path() / "nowhere" / "reader.csv"));
    EXPECT_EQ(test::readFile(tmp_ / "reader.csv"), "new");
}

TEST_F(FoldersTest, EnsureFolderRefusesAFileInTheWay)
{
    touch(tmp_ / "ADATA.db");
    std::string error;
    EXPECT_FALSE(Folders::ensureFolder(tmp_ / "ADATA.db", &error));
    EXPECT_NE(error.find("ADATA.db"), std::string::npos) << error;
    EXPECT_NE(error.find("is a file"), std::string::npos) << error;

    error.clear();
    // The file stands in the middle of the path here, so the refusal must come from a parent and
    // not only from the last element.
    EXPECT_FALSE(Folders::ensureFolder(tmp_ / "ADATA.db" / "Sub" / "Deeper", &error));
    EXPECT_NE(error.find("is a file"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(tmp_ / "Sub"));

    EXPECT_FALSE(Folders::ensureFolder(tmp_ / "ADATA.db"));   // no reason wanted
    error.clear();
    EXPECT_FALSE(Folders::ensureFolder("", &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(FoldersTest, IsInsideAcceptsNamesThatStayInside)
{
    const fs::path data = tmp_ / "Data";
    fs::create_directories(data / "Sub");
    EXPECT_TRUE(Folders::isInside(data, "ADATA.db"));
    EXPECT_TRUE(Folders::isInside(data, "Sub/Photo.jpg"));
    EXPECT_TRUE(Folders::isInside(data, "New/Deeper/File.txt"));   // need not exist
    // The ".." cancels "Sub" and the name ends up in Data, so a name is judged by where it leads
    // and not by whether it contains "..".
    EXPECT_TRUE(Folders::isInside(data, "Sub/../ADATA.db"));
    EXPECT_TRUE(Folders::isInside(data, "./ADATA.db"));
    EXPECT_TRUE(Folders::isInside(data, data / "Sub" / "x"));
    EXPECT_TRUE(Folders::isInside(data / "", data / "x"));
    EXPECT_TRUE(Folders::isInside(data, Folders::joinFolderFile(data, "/x")));
}

TEST_F(FoldersTest, IsInsideRefusesEscapes)
{
    const fs::path data = tmp_ / "Data";
    fs::create_directories(data / "Sub");
    fs::create_directories(tmp_ / "Database");
    EXPECT_FALSE(Folders::isInside(data, "../Elsewhere.db"));
    EXPECT_FALSE(Folders::isInside(data, "Sub/../../Elsewhere.db"));
    // Missing does not exist, yet its ".." steps still count: the first returns to Data, the
    // second to tmp_, the third above it.
    EXPECT_FALSE(Folders::isInside(data, "Missing/../../../etc/passwd"));
    EXPECT_FALSE(Folders::isInside(data, "/etc/passwd"));
    // "Database" begins with the letters "Data", so a comparison of plain strings would accept it.
    // Whole path elements have to match.
    EXPECT_FALSE(Folders::isInside(data, tmp_ / "Database" / "x"));   // a sibling sharing the prefix
    EXPECT_FALSE(Folders::isInside(data, data));                      // the folder itself
    EXPECT_FALSE(Folders::isInside(data, "."));
    EXPECT_FALSE(Folders::isInside(data, "Sub/.."));
    EXPECT_FALSE(Folders::isInside(data, ""));
    EXPECT_FALSE(Folders::isInside("", "x"));
    EXPECT_FALSE(Folders::isInside(data, Folders::joinFolderFile(data, "../x")));
}

TEST_F(FoldersTest, IsInsideFollowsSymbolicLinks)
{
    const fs::path data = tmp_ / "Data";
    fs::create_directories(data);
    fs::create_directories(tmp_ / "Outside");
    fs::create_directory_symlink(tmp_ / "Outside", data / "Link");
    // By its spelling the name is inside Data; only resolving the link shows that it leads to
    // Outside.
    EXPECT_FALSE(Folders::isInside(data, "Link/Stolen.db"));

    // A folder reached through a link is the folder it leads to.
    fs::create_directory_symlink(data, tmp_ / "DataLink");
    EXPECT_TRUE(Folders::isInside(tmp_ / "DataLink", data / "x"));
    EXPECT_TRUE(Folders::isInside(data, tmp_ / "DataLink" / "x"));
}

TEST_F(FoldersTest, IsInsideTakesARelativeFolderFromTheCurrentFolder)
{
    fs::create_directories(tmp_ / "Data");
    CurrentFolder here(tmp_);
    EXPECT_TRUE(Folders::isInside("Data", "x"));
    EXPECT_TRUE(Folders::isInside("Data", tmp_ / "Data" / "x"));
    EXPECT_FALSE(Folders::isInside("Data", tmp_ / "x"));
}

// Folders and temporaries of the kinds a killed run leaves, made by a process
// that is then killed; what this process holds, and what only looks alike,
// stays.
TEST_F(FoldersTest, WhatAKilledProcessLeftIsRemovedAndWhatIsHeldStays)
{
    ASSERT_TRUE(test::leftByKilledProcess([&] {
        // Released by nobody: the process is killed holding both.
        auto* left = new Folders::ScratchFolder(tmp_, "job-");
        auto* half = new ReplacingFile;
        // The result tells the parent that both leftovers really were made. The counts below
        // depend on that, hence the ASSERT around it.
        return left->ok() && half->open(tmp_ / "OUT.ZIP") && half->write("half");
    }));

    const Folders::ScratchFolder held(tmp_, "job-");
    ReplacingFile writing;
    ASSERT_TRUE(writing.open(tmp_ / "OUT2.ZIP"));
    fs::create_directory(tmp_ / "job-notes");                 // not a name the folders take
    test::writeFile(tmp_ / ".OUT.ZIP.tmp-notmine", "x");       // nor the temporaries
    const auto count = [&] { return std::distance(fs::directory_iterator(tmp_), fs::directory_iterator()); };
    // Two leftovers of the killed process, the held folder, the temporary of OUT2.ZIP, job-notes
    // and the lookalike file make six. Removing the two leftovers gives four.
    ASSERT_EQ(count(), 6);

    EXPECT_EQ(Folders::removeAbandonedScratchFolders(tmp_, "job-"), 1);
    // OUT2.ZIP starts with "OUT" as well, but its temporary is still held by this process, so only
    // one is removed.
    EXPECT_EQ(removeAbandonedReplacements(tmp_, "OUT"), 1);
    EXPECT_EQ(count(), 4);
    EXPECT_TRUE(fs::is_directory(held.path()));
    EXPECT_TRUE(fs::exists(writing.temporary()));
}

}  // namespace
}  // namespace vlk
