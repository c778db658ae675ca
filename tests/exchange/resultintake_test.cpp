/*
 * Checks the way a result file takes from zip to archive: unpacking into the import folder,
 * choosing the CSV file, calling the import, and moving the used files away. The folders come from
 * a database record that SetUp points at a temporary directory, and dialogs are answered in
 * advance through a scripted port. The import itself is a callback that returns the number of
 * changed records, and that count decides whether a move is offered. Several tests count the files
 * in a folder to show that a failure leaves nothing behind.
 */
#include "exchange/resultintake.h"

#include <gtest/gtest.h>

#include <limits>

#include <filesystem>
#include <fstream>

#include "dictionary/generated/SDATA02A.h"
#include "exchangefixture.h"
#include "support/rawzip.h"
#include "support/tempdir.h"

namespace vlk::exchange {
namespace {

namespace fs = std::filesystem;
using namespace dict;

class ResultIntakeTest : public test::ExchangeTest {
protected:
    // The base SetUp runs first, as setFolders needs the database context. Both folders must exist
    // before a test lists them, because directory_iterator throws on a missing one.
    void SetUp() override
    {
        test::ExchangeTest::SetUp();
        fs::create_directories(import_);
        fs::create_directories(archive_);
        setFolders(import_.string(), archive_.string());
    }
    void setFolders(const std::string& import, const std::string& archive)
    {
        // The paths are taken from the first record in physical order, so the table must already
        // hold one; it is updated, not inserted.
        auto paths = ctx().access<SDATA02A>();
        paths->setPhysicalOrder();
        ASSERT_EQ(paths->next(), 0);
        paths.rec().SOCDIRIMP = import;
        paths.rec().SOCDIRARC = archive;
        ASSERT_EQ(paths->update(), 0);
    }
    static void write(const fs::path& file, const std::string& text)
    {
        std::ofstream(file, std::ios::binary) << text;
    }
    std::size_t filesIn(const fs::path& folder)
    {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {}));
    }

    // Must be declared before import_ and archive_: members are initialised in order of
    // declaration, and both paths are built from this one.
    test::TempDir root_{"intake"};
    fs::path import_ = root_.path() / "in" / "SOC IMPORT";
    fs::path archive_ = root_.path() / "in" / "archive";
    ScriptedUserPort port_;
};

// An entry that would land outside the import folder refuses the whole zip:
// nothing of it is written anywhere.
TEST_F(ResultIntakeTest, AZipWithAnEntryOutsideTheFolderUnpacksNothing)
{
    // The three names escape in different ways: a step up, an absolute path, and a path that
    // enters a subfolder but climbs out by one level more.
    for (const std::string unsafe : {"../x.csv", "/tmp/x.csv", "sub/../../x.csv"}) {
        const fs::path zip = root_.path() / "bad.zip";
        // The harmless entry comes first, so unpacking entry by entry would already have written
        // good.csv before reaching the bad one.
        test::makeRawZip(zip, {{"good.csv", "RESULT\r\n"}, {unsafe, "RESULT\r\n"}});
        const auto failed = unpackResultArchive(IntakeKind::Lambs, zip, import_);
        ASSERT_TRUE(failed) << unsafe;
        // rfind with position 0 matches only at the start, so this tests the prefix; the detail
        // after it is free to vary.
        EXPECT_EQ(failed->rfind("Unzip Operation was NOT Successful:\r", 0), 0u) << *failed;
        EXPECT_EQ(filesIn(import_), 0u) << unsafe;
        EXPECT_FALSE(fs::exists(import_.parent_path() / "x.csv"));
    }
}

// An entry past the limit stops the unpacking and leaves nothing of the zip
// in the folder; the limit is the program settings' whole MiB, else 512 MiB.
TEST_F(ResultIntakeTest, AnEntryPastTheLimitStopsAndLeavesNothing)
{
    const fs::path zip = root_.path() / "big.zip";
    // The entries hold 8 and 5008 bytes. With a limit of 1000 the first fits and the second does
    // not, and the first must go again; with 6000 both fit.
    test::makeRawZip(zip, {{"A.CSV", "RESULT\r\n"}, {"B.CSV", "RESULT\r\n" + std::string(5000, 'x')}});
    const auto failed = unpackResultArchive(IntakeKind::Lambs, zip, import_, 1000);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->rfind("Unzip Operation was NOT Successful:\r", 0), 0u) << *failed;
    EXPECT_EQ(filesIn(import_), 0u);
    EXPECT_FALSE(unpackResultArchive(IntakeKind::Lambs, zip, import_, 6000));
    EXPECT_EQ(filesIn(import_), 2u);

    const fs::path settings = root_.path() / "VLK_PRG.INI";
    // The settings file does not exist yet, so the default applies.
    EXPECT_EQ(unpackLimitSetting(settings), kDefaultUnpackLimit);
    // The setting is in MiB and the limit in bytes: "64" becomes 64 << 20, or 67108864. Blanks
    // around the number are accepted, while zero, a negative number and plain words fall back to
    // the default.
    for (const auto& [typed, limit] : std::vector<std::pair<std::string, std::uint64_t>>{
             {"64", std::uint64_t{64} << 20}, {"0", kDefaultUnpackLimit}, {"-5", kDefaultUnpackLimit},
             {"lots", kDefaultUnpackLimit}, {" 2048 ", std::uint64_t{2048} << 20}}) {
        std::ofstream(settings, std::ios::binary) << "[Imports]\r\nUnpackLimitMiB=" << typed << "\r\n";
        EXPECT_EQ(unpackLimitSetting(settings), limit) << typed;
    }
    // Never more than the folder's free space less the margin.
    EXPECT_LE(unpackLimitIn(import_, std::numeric_limits<std::uint64_t>::max()),
              fs::space(import_).available);
}

TEST_F(ResultIntakeTest, OnlyTheCsvEntriesAreUnpacked)
{
    const fs::path zip = root_.path() / "results.zip";
    test::makeRawZip(zip, {{"ELRT0012345.CSV", "RESULT\r\n"}, {"readme.txt", "hello"}});
    EXPECT_FALSE(unpackResultArchive(IntakeKind::Lambs, zip, import_));
    EXPECT_TRUE(fs::exists(import_ / "ELRT0012345.CSV"));
    EXPECT_FALSE(fs::exists(import_ / "readme.txt"));

    // A zip without any CSV entry is an error, not an empty success, since there would be nothing
    // to import.
    const fs::path none = root_.path() / "none.zip";
    test::makeRawZip(none, {{"readme.txt", "hello"}});
    EXPECT_NE(unpackResultArchive(IntakeKind::Lambs, none, import_).value_or("").find("CSV"), std::string::npos);
    EXPECT_EQ(unpackResultArchive(IntakeKind::Cancellations, root_.path() / "gone.zip", import_).value_or(""),
              "The Selected Cancellation Notification Results Zip File:\r\r " + (root_.path() / "gone.zip").string()
                  + "\r\rIs not Available...?");
}

// A run that changed records offers to move the used files; the archive's
// older file of the same name is replaced. A run that changed nothing asks
// nothing and moves nothing.
TEST_F(ResultIntakeTest, AnImportThatChangedRecordsMovesItsFilesToTheArchive)
{
    const fs::path zip = import_ / "results.zip";
    test::makeRawZip(zip, {{"results.csv", "RESULT\r\n"}});
    write(archive_ / "results.csv", "older");
    fs::path imported;
    // The callback notes which file it was given and reports three changed records, which makes
    // the run offer the move.
    IntakeRun run{IntakeKind::Lambs, true, root_.path(), [&imported](const fs::path& csv) {
                      imported = csv;
                      return std::uint32_t{3};
                  }};
    // Answers are used in the order queued: the zip, then the CSV unpacked from it, then Yes to
    // the move.
    port_.answerFile(zip);
    port_.answerFile(import_ / "results.csv");
    port_.answer(Button::Yes);
    EXPECT_EQ(runResultIntake(ctx(), port_, run), 3u);
    EXPECT_EQ(imported, import_ / "results.csv");
    EXPECT_EQ(port_.unusedAnswers(), 0u);
    EXPECT_EQ(test::readFile(archive_ / "results.csv"), "RESULT\r\n");
    EXPECT_TRUE(fs::exists(archive_ / "results.zip"));
    // Both the zip and the CSV have left the import folder, so neither can be picked again by
    // mistake.
    EXPECT_EQ(filesIn(import_), 0u);
    const auto dialogs = port_.entries();
    ASSERT_GE(dialogs.size(), 2u);
    // The first dialog opens in the import folder stored in the database.
    EXPECT_EQ(dialogs[0].startFolder, import_);

    write(import_ / "again.csv", "RESULT\r\n");
    run.unzipFirst = false;
    run.import = [](const fs::path&) { return std::uint32_t{0}; };
    // Clears the dialogs and messages of the first run, which would otherwise make the check for
    // no messages fail.
    port_.clear();
    port_.answerFile(import_ / "again.csv");
    EXPECT_EQ(runResultIntake(ctx(), port_, run), 0u);
    EXPECT_TRUE(port_.messages().empty());
    EXPECT_TRUE(fs::exists(import_ / "again.csv"));
}

TEST_F(ResultIntakeTest, TheAnimalIntakeTellsAFileDialogLeftWithoutAFile)
{
    for (const IntakeKind kind : {IntakeKind::Lambs, IntakeKind::AnimalInformation}) {
        IntakeRun run;
        run.kind = kind;
        bool imported = false;
        run.import = [&imported](const fs::path&) {
            imported = true;
            return std::uint32_t{1};
        };
        port_.clear();
        // An empty answer stands for a dialog closed without a choice. The import must not be
        // called in either case, but only the animal information intake tells the user that a file
        // is needed.
        port_.answerFile(std::nullopt);
        EXPECT_EQ(runResultIntake(ctx(), port_, run), 0u);
        EXPECT_FALSE(imported);
        if (kind == IntakeKind::Lambs)
            EXPECT_TRUE(port_.messages().empty());
        else
            EXPECT_EQ(port_.lastMessage().text, "You Must Select at Least the Animal Information File");
    }
}

TEST_F(ResultIntakeTest, AFileAlreadyInTheArchiveFolderStaysWithItsReason)
{
    write(archive_ / "same.csv", "x");
    // The file already lies in the target folder, so moving it would mean replacing it with
    // itself; it stays, and the one message gives the reason.
    const auto same = moveToArchive(archive_ / "same.csv", archive_, false);
    ASSERT_EQ(same.size(), 1u);
    EXPECT_EQ(same[0], "The Archive Folder is the same as the Import Folder.\r\rThe Imported file was NOT Moved to the "
                       "Archive Folder.");
    write(import_ / "r.csv", "x");
    // The 250-character folder name makes the target path too long. The last argument is true
    // here, and the message then also covers the zip that was left behind.
    const auto tooLong = moveToArchive(import_ / "r.csv", archive_ / std::string(250, 'a'), true);
    ASSERT_EQ(tooLong.size(), 1u);
    EXPECT_NE(tooLong[0].find("The Zip File was therefore not moved"), std::string::npos);
    EXPECT_TRUE(fs::exists(import_ / "r.csv"));
    // Stored as the import folder is: no move is offered.
    setFolders(import_.string(), import_.string());
    EXPECT_FALSE(readIntakeFolders(ctx()).offersMove);
}

}  // namespace
}  // namespace vlk::exchange
