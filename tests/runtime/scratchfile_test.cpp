// The files a run puts bytes aside in: beside its work database, else in the
// system's temporary folder as TMPDIR names it, and a folder that is not
// there told with the system's reason.
#include "runtime/scratchfile.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/database.h"
#include "support/tempdir.h"

namespace vlk {
namespace {

namespace fs = std::filesystem;

// TMPDIR as a test sets it, and as it was again afterwards.
class TemporaryFolderNamed {
public:
    explicit TemporaryFolderNamed(const fs::path& folder)
    {
        if (const char* before = std::getenv("TMPDIR")) before_ = before;
        had_ = std::getenv("TMPDIR") != nullptr;
        ::setenv("TMPDIR", folder.c_str(), 1);
    }
    ~TemporaryFolderNamed()
    {
        if (had_)
            ::setenv("TMPDIR", before_.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

private:
    std::string before_;
    bool had_ = false;
};

TEST(ScratchFile, GoesBesideTheWorkDatabaseElseWhereTmpdirSaysAndTellsAFolderThatIsNotThere)
{
    test::TempDir dir("scratch");
    fs::create_directory(dir.path() / "run");
    fs::create_directory(dir.path() / "tmp");
    const auto withWork = Database::open({dir.path() / "data.db", {}, dir.path() / "run" / "work.db", false},
                                         OpenMode::CreateData);
    const auto alone = Database::open({dir.path() / "alone.db", {}, {}, false}, OpenMode::CreateData);
    ASSERT_TRUE(withWork && alone);
    const TemporaryFolderNamed temporary(dir.path() / "tmp");
    EXPECT_EQ(scratchFolder(*withWork), dir.path() / "run");
    EXPECT_EQ(scratchFolder(*alone), dir.path() / "tmp");

    ScratchFile file(scratchFolder(*alone));
    ASSERT_TRUE(file.write(5, "bytes", 5));
    char back[6] = {};
    ASSERT_TRUE(file.read(5, back, 5));
    EXPECT_EQ(std::string(back), "bytes");
    EXPECT_TRUE(fs::is_empty(dir.path() / "tmp")) << "the file has a name";
    EXPECT_FALSE(file.read(8, back, 5));
    EXPECT_EQ(file.error(), EIO);

    const TemporaryFolderNamed gone(dir.path() / "gone");
    ScratchFile lost(scratchFolder(*alone));
    EXPECT_FALSE(lost.write(0, "bytes", 5));
    EXPECT_EQ(lost.why(), "A temporary file in " + (dir.path() / "gone").string() + ": No such file or directory");
}

// The names of the files made in a folder while it is watched.
class FilesMade {
public:
    explicit FilesMade(const fs::path& folder) : fd_(inotify_init1(IN_NONBLOCK))
    {
        if (fd_ >= 0) inotify_add_watch(fd_, folder.c_str(), IN_CREATE);
    }
    ~FilesMade()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    std::vector<std::string> names()
    {
        std::vector<std::string> out;
        alignas(inotify_event) char buffer[4096];
        ssize_t n;
        while ((n = ::read(fd_, buffer, sizeof buffer)) > 0) {
            for (char* at = buffer; at < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->len > 0) out.emplace_back(event->name);
                at += sizeof(inotify_event) + event->len;
            }
        }
        return out;
    }

private:
    int fd_;
};

// SQLite's own temporary files (here a sort's runs past the page cache)
// are made beside the work database too, whatever the system's temporary
// folder is, and have no name once open.
TEST(ScratchFile, SQLitesOwnTemporaryFilesGoBesideTheWorkDatabase)
{
    test::TempDir dir("sqlitescratch");
    fs::create_directory(dir.path() / "run");
    const auto db = Database::open({dir.path() / "data.db", {}, dir.path() / "run" / "work.db", false},
                                   OpenMode::CreateData);
    ASSERT_TRUE(db);
    FilesMade made(dir.path() / "run");
    {
        const PageCacheHold hold = db->holdPageCaches(1024);
        const auto rows = db->query("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                                    "SELECT i FROM n ORDER BY randomblob(400)");
        ASSERT_TRUE(rows);
        EXPECT_EQ(rows->size(), 20000u);
    }
    const std::vector<std::string> names = made.names();
    std::size_t scratch = 0;
    for (const std::string& name : names) scratch += name.rfind("vlk-sqlite-", 0) == 0 ? 1 : 0;
    EXPECT_GT(scratch, 0u);
    for (const auto& entry : fs::directory_iterator(dir.path() / "run"))
        EXPECT_NE(entry.path().filename().string().rfind("vlk-sqlite-", 0), 0u) << entry.path();
}

}  // namespace
}  // namespace vlk
