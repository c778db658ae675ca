// The files a run puts bytes aside in: beside its work database, else in the
// system's temporary folder as TMPDIR names it, and a folder that is not
// there told with the system's reason.
#include "runtime/scratchfile.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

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

}  // namespace
}  // namespace vlk
