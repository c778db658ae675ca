/*
 * Checks the note that a database file was sound when last left, and the text that tells what is
 * wrong with a damaged one. Each test starts with a fresh database in its own folder, changes the
 * file behind the note, and asks again.
 */
#include "runtime/filesoundness.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>

#include "support/tempdir.h"

namespace fs = std::filesystem;

namespace vlk {
namespace {

bool exec(const fs::path& file, const char* sql)
{
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    // The handle is closed after a failed open too, as SQLite may hand one out even then.
    sqlite3_close(db);
    return ok;
}

class FileSoundnessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Two thousand rows of a hundred digits fill many pages, so the last page lies well away
        // from the schema on the first.
        ASSERT_TRUE(exec(file_, "CREATE TABLE t(a TEXT); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                "WHERE i < 2000) INSERT INTO t SELECT printf('%0100d', i) FROM n;"));
    }
    // Bytes over a page past the schema, the length kept.
    void damage()
    {
        // Opening for both reading and writing keeps the content; writing alone would empty the
        // file.
        std::fstream out(file_, std::ios::in | std::ios::out | std::ios::binary);
        out.seekp(static_cast<std::streamoff>(fs::file_size(file_) - 4096));
        out.write("\xff\xff\xff\xff\xff\xff\xff\xff", 8);
    }
    // Must stay before file_, whose initializer uses the folder.
    test::TempDir dir_{"soundness"};
    fs::path file_ = dir_.path() / "data.db";
};

TEST_F(FileSoundnessTest, ANoteHoldsOnlyWhileTheFileIsAsItWasLeft)
{
    EXPECT_FALSE(databaseFileAsMarkedSound(file_)) << "never noted";
    const struct {
        const char* what;
        std::function<void(const fs::path&)> change;
    } cases[] = {
        {"written through the database", [](const fs::path& f) { exec(f, "INSERT INTO t VALUES('x')"); }},
        {"bytes overwritten in place", [this](const fs::path&) { damage(); }},
        {"a journal beside it", [](const fs::path& f) { std::ofstream(f.string() + "-journal") << "x"; }},
        {"replaced by a copy of itself",
         [](const fs::path& f) {
             // The bytes are the same after the rename, but it is another file, so equal content
             // is not enough for the note to hold.
             fs::copy_file(f, f.string() + ".copy");
             fs::rename(f.string() + ".copy", f);
         }},
    };
    // Marking takes the file as it stands: after the case that overwrites bytes, the next mark
    // holds again.
    for (const auto& c : cases) {
        markDatabaseFileSound(file_);
        EXPECT_TRUE(databaseFileAsMarkedSound(file_)) << c.what;
        c.change(file_);
        EXPECT_FALSE(databaseFileAsMarkedSound(file_)) << c.what;
        // A journal left here would keep the next case's mark from being taken; removing one that
        // is absent does no harm.
        fs::remove(file_.string() + "-journal");
    }
    // Left with a journal beside it, the file is not noted at all.
    std::ofstream(file_.string() + "-journal") << "x";
    markDatabaseFileSound(file_);
    fs::remove(file_.string() + "-journal");
    EXPECT_FALSE(databaseFileAsMarkedSound(file_));
}

TEST_F(FileSoundnessTest, DamageDoneAfterTheNoteIsTold)
{
    EXPECT_EQ(unsoundDatabaseFileText(file_), "");
    markDatabaseFileSound(file_);
    EXPECT_EQ(unsoundDatabaseFileText(file_), "");
    damage();
    // What was found, without the line that only names the database.
    const std::string told = unsoundDatabaseFileText(file_);
    // The search from position 0 matches at the start alone, and the size check then asks for a
    // finding after the lead.
    const std::string lead = file_.string() + " is damaged: ";
    ASSERT_EQ(told.rfind(lead, 0), 0u) << told;
    EXPECT_GT(told.size(), lead.size());
    EXPECT_EQ(told.find("***"), std::string::npos) << told;
}

}  // namespace
}  // namespace vlk
