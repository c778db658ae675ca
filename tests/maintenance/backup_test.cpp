/*
 * Checks the backup of the listed data sets end to end: archive names, the messages told, what
 * lands in the archives and the stamp of day and number kept in the program database. The fixture
 * builds a real program folder, one data folder with 40 animals and a listed folder that does not
 * exist, then each fixture test calls the code under test with a scripted port that records
 * messages and supplies answers. Results are read back from disk by listing or extracting archives
 * and querying the extracted copies. The stamp ties runs together: the next run derives its
 * archive number from it, so tests read it after a run or reset it before one.
 */
#include "maintenance/backup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <set>

#include "dictionary/datasetdb.h"
#include "dictionary/generated/GDATA03A.h"
#include "session/datasets.h"
#include "session/programrun.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/folders.h"
#include "runtime/inifile.h"
#include "runtime/scripteduserport.h"
#include "runtime/textlinefile.h"
#include "support/killedprocess.h"
#include "support/tempdir.h"
#include "support/datasetrow.h"

namespace vlk::maintenance {
namespace {

namespace fs = std::filesystem;
using namespace vlk::dict;

TEST(BackupNames, ArchiveNameAndDailySequence)
{
    const Date day = Date::fromYmd(2024, 3, 5);
    // The method letter picks the prefix, 'S' giving SF and 'M' giving MV. Month, day and number
    // are padded to two digits, so 2024, 3, 5 and 2 end as 2024-03-05-02, and the folder name
    // keeps its case.
    EXPECT_EQ(backupArchiveName('S', "DATA001", day, 2), "SF-VLK-DATA001-2024-03-05-02.ZIP");
    EXPECT_EQ(backupArchiveName('M', "Data001", day, 17), "MV-VLK-Data001-2024-03-05-17.ZIP");
    // One trailing slash must not change the name, or the same folder would get archives under two
    // names.
    EXPECT_EQ(dataFolderName("/srv/vlk/DATA001/"), "DATA001");
    EXPECT_EQ(dataFolderName("/srv/vlk/DATA001"), "DATA001");

    struct Case {
        Date last;
        int lastSequence;
        int expected;
    };
    const Case cases[] = {
        {Date(), 0, 1},               // never backed up
        {day, 1, 2},                  // second of the day
        {day, 98, 99},
        {day, 99, 1},                 // wraps after 99
        {day.addDays(-1), 5, 1},      // another day
    };
    // The last number is printed on failure to tell which case broke, since the cases share this
    // one line.
    for (const Case& c : cases) EXPECT_EQ(nextBackupSequence(c.last, c.lastSequence, day), c.expected) << c.lastSequence;
}

// Each row becomes one string with "|" after every value, so a lone ok reads "ok|". The set drops
// order and duplicates, so its size counts distinct rows. A file that does not open or a query
// that fails gives an empty set, which is why callers comparing two files also check the size.
std::set<std::string> sqlStrings(const fs::path& file, const std::string& sql)
{
    std::set<std::string> out;
    auto db = Database::open({file, {}, {}, false}, OpenMode::Existing);
    if (!db) return out;
    for (const SqlRow& values : db->query(sql).value_or(std::vector<SqlRow>{})) {
        std::string row;
        for (const SqlValue& v : values) row += sqlText(v) + "|";
        out.insert(row);
    }
    return out;
}

std::set<std::string> entryNames(const fs::path& archive)
{
    std::vector<ArchiveEntryInfo> entries;
    // A failed listing marks the test failed but does not stop it; the names read so far are still
    // returned.
    EXPECT_TRUE(listArchive(archive, entries)) << archive;
    std::set<std::string> names;
    for (const auto& e : entries) names.insert(e.name);
    return names;
}

// Gives each test its own folders, databases and port, with the day fixed at 2024-03-05 so that
// archive names can be predicted.
class BackupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(program());
        fs::create_directories(data());
        fs::create_directories(dest());
        {
            std::string error;
            // Opens the data set with the program database beside it, reached as prg in the SQL
            // below. It has to come before openProgram(), which opens the program database as an
            // existing file. The inner block closes this connection before that happens.
            auto db = openDataSet({data() / session::DataSetDatabaseName, programDb(), {}, false}, OpenMode::CreateData,
                                  &error);
            ASSERT_TRUE(db) << error;
            for (int i = 1; i <= 40; ++i)
                ASSERT_EQ(db->exec("INSERT INTO ADATA01A (ANIMNUMB, HRDNUMB, IDENNUMB) VALUES (" + std::to_string(i) +
                                   ", 1, 'EWE" + std::to_string(i) + "')"),
                          0)
                    << db->errorText();
            ASSERT_EQ(db->exec("INSERT INTO prg.GUSER01A (UCNUMBER, CATEGORY, USERCODE, UCDESCRIP) "
                               "VALUES (1, 'WHR', 'K01', 'Camp one')"),
                      0)
                << db->errorText();
        }
        // Two files beside the database, one of each kind: the ini belongs in the archive, the
        // text file must stay out of it.
        test::writeFile(data() / "vlmine.ini", "[A]\nB=1\n");
        test::writeFile(data() / "notes.txt", "not saved");
        openProgram();
        // Sorted by folder, the missing one comes first.
        test::listedDataSet(*ctx_, "Home Flock", data().string() + "/");
        test::listedDataSet(*ctx_, "Gone Flock", (dir_.path() / "ABSENT").string());
    }

    void openProgram()
    {
        // The context is built on the database, so it goes before the database it refers to is
        // replaced.
        ctx_.reset();
        db_ = Database::open(DatabasePaths{programDb(), {}, {}, false}, OpenMode::Existing);
        ASSERT_TRUE(db_);
        ctx_ = std::make_unique<DataContext>(*db_, errors_);
    }

    fs::path program() const { return dir_.path() / "prog"; }
    fs::path programDb() const { return program() / session::ProgramDatabaseName; }
    fs::path data() const { return dir_.path() / "DATA001"; }
    fs::path dest() const { return dir_.path() / "backups"; }

    // The defaults ask for a single archive with a blank user type. The day comes from the
    // fixture, not from the clock, so a run near midnight cannot change a name.
    BackupRequest request(char method = 'S', char userType = ' ') const
    {
        BackupRequest r;
        r.programFolder = program();
        r.destination = dest();
        r.method = method;
        r.userType = userType;
        r.today = today_;
        return r;
    }

    // Reads the first record in physical order, which must already exist; nothing here adds one.
    // An empty date with number 0 stands for no backup yet.
    std::pair<Date, int> stamp()
    {
        auto p = ctx_->access<GDATA03A>();
        p->setPhysicalOrder();
        EXPECT_EQ(p->next(), 0);
        return {p.rec().BUPDATE, p.rec().BUPFEXT};
    }

    void setStamp(Date date, int sequence)
    {
        auto p = ctx_->access<GDATA03A>();
        p->setPhysicalOrder();
        ASSERT_EQ(p->next(), 0);
        p.rec().BUPDATE = date;
        // The field is a byte; the numbers run to 99 at most, so the cast loses nothing.
        p.rec().BUPFEXT = static_cast<std::uint8_t>(sequence);
        ASSERT_EQ(p->update(), 0);
    }

    fs::path singleArchive(int sequence) const
    {
        return dest() / backupArchiveName('S', "DATA001", today_, sequence);
    }

    // The order of these members matters: they are destroyed from the last up, so the context goes
    // before its database, the error manager before its port, and the folder outlives the open
    // files in it.
    test::TempDir dir_{"backup"};
    Date today_ = Date::fromYmd(2024, 3, 5);
    ScriptedUserPort port_;
    ErrorManager errors_{port_};
    std::unique_ptr<Database> db_;
    std::unique_ptr<DataContext> ctx_;
};

TEST_F(BackupTest, SavesReachableDataSetsWarnsOfMissingOnesAndStampsTheDay)
{
    const BackupOutcome outcome = backupAllDataSets(*ctx_, port_, request());
    // Two data sets are listed but one is reachable, so the missing one is skipped with a warning
    // and does not stop the run.
    EXPECT_EQ(outcome.saved, 1);
    EXPECT_EQ(outcome.sequence, 1);
    ASSERT_EQ(outcome.archives, std::vector<fs::path>{singleArchive(1)});

    const auto messages = port_.messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].caption, "WARNING");
    EXPECT_EQ(messages[0].text, "The Data Set:........ Gone Flock\rwith the Folder Name: " +
                                    (dir_.path() / "ABSENT").string() +
                                    "\r\rIs Inaccessible or Nonexistent and was not Backed-Up");
    EXPECT_EQ(messages[1].caption, "Information");
    EXPECT_EQ(messages[1].text, "Data Tables for Data Set: Home Flock\r\r                 was Saved to the File:\r\r" +
                                    singleArchive(1).string());
    EXPECT_EQ(stamp(), std::make_pair(today_, 1));

    // The data folder lacked its settings file: it is written and saved too.
    EXPECT_EQ(IniFile(data() / "VLK-DATA.INI").read("PROGRAM", "ProgPath"), program().string());
    EXPECT_EQ(entryNames(singleArchive(1)), (std::set<std::string>{"VELKORA-BACKUP.INI", "VLK-DATA.INI", "vlmine.ini",
                                                                   "velkora-data.db", "velkora-user.db"}));

    const fs::path out = dir_.path() / "out";
    fs::create_directories(out);
    ASSERT_TRUE(extractArchive(singleArchive(1), out,
                               {"velkora-data.db", "velkora-user.db", "VELKORA-BACKUP.INI"}));
    const fs::path dataCopy = out / "velkora-data.db";
    EXPECT_EQ(sqlStrings(dataCopy, "PRAGMA integrity_check"), std::set<std::string>{"ok|"});
    const std::string animals = "SELECT * FROM ADATA01A ORDER BY rowid";
    // The count keeps two failed queries, both empty, from passing as equal in the comparison that
    // follows.
    EXPECT_EQ(sqlStrings(dataCopy, animals).size(), 40u);
    EXPECT_EQ(sqlStrings(dataCopy, animals), sqlStrings(data() / session::DataSetDatabaseName, animals));

    const fs::path userCopy = out / "velkora-user.db";
    EXPECT_EQ(sqlStrings(userCopy, "PRAGMA integrity_check"), std::set<std::string>{"ok|"});
    // Of the program database just the user tables may be copied: rfind with position 0 returns 0
    // exactly when the name starts with GUSER.
    for (const std::string& table : sqlStrings(userCopy, "SELECT name FROM sqlite_master WHERE type = 'table'"))
        EXPECT_EQ(table.rfind("GUSER", 0), 0u) << table;
    const std::string codes = "SELECT * FROM GUSER01A ORDER BY rowid";
    EXPECT_EQ(sqlStrings(userCopy, codes), sqlStrings(programDb(), codes));
    EXPECT_EQ(sqlStrings(userCopy, codes).size(), 1u);

    IniFile manifest(out / "VELKORA-BACKUP.INI");
    EXPECT_EQ(manifest.read("BACKUP", "Format"), "1");
    EXPECT_EQ(manifest.read("BACKUP", "DataSet"), "Home Flock");
    // The request left the user type blank, yet the manifest holds S.
    EXPECT_EQ(manifest.read("BACKUP", "UserType"), "S");
    EXPECT_EQ(manifest.read("BACKUP", "Date"), "2024-03-05");

    // Nothing of the run is left behind in the program folder.
    for (const auto& entry : fs::directory_iterator(program()))
        EXPECT_EQ(entry.path().filename().string().rfind("vlk-backup-", 0), std::string::npos) << entry.path();

    // A second run the same day takes the next number.
    port_.clear();
    // The stamp now holds this day and 1, so the next number is 2 and the first archive is not
    // overwritten.
    EXPECT_EQ(backupAllDataSets(*ctx_, port_, request()).sequence, 2);
    EXPECT_TRUE(fs::exists(singleArchive(2)));
    EXPECT_EQ(stamp(), std::make_pair(today_, 2));
}

TEST_F(BackupTest, BuroUserVolumesHoldNoUserCopyAndAreListed)
{
    BackupRequest r = request('M', 'B');
    // Small enough that this data set cannot fit in one volume; the check for more than one
    // archive below depends on it.
    r.volumeBytes = 4096;
    const BackupOutcome outcome = backupAllDataSets(*ctx_, port_, r);
    ASSERT_EQ(outcome.saved, 1);
    ASSERT_GT(outcome.archives.size(), 1u);
    const fs::path base = dest() / backupArchiveName('M', "DATA001", today_, 1);
    std::string names;
    for (std::size_t i = 0; i < outcome.archives.size(); ++i) {
        // Volumes count from 1 while the list counts from 0, hence i + 1.
        EXPECT_EQ(outcome.archives[i], archiveVolumePath(base, static_cast<int>(i + 1)));
        EXPECT_LE(fs::file_size(outcome.archives[i]), 4096u);
        names += outcome.archives[i].filename().string() + "\r";
    }
    EXPECT_EQ(port_.lastMessage().text, "Data Tables for Data Set: Home Flock\rwas Saved to the Folder: " +
                                            dest().string() + "\rwith the Following Volume File Names:\r\r" + names);
    // Listing the first volume yields the entries of the whole set. With user type B there is no
    // velkora-user.db among them.
    EXPECT_EQ(entryNames(outcome.archives.front()),
              (std::set<std::string>{"VELKORA-BACKUP.INI", "VLK-DATA.INI", "vlmine.ini", "velkora-data.db"}));
    EXPECT_TRUE(checkArchive(outcome.archives.front()));
}

TEST_F(BackupTest, CancelledArchiveLeavesTheOldOneAndStampsNothing)
{
    ASSERT_EQ(backupAllDataSets(*ctx_, port_, request()).saved, 1);
    // Kept as bytes, so the later comparison shows that the old archive was left untouched, not
    // replaced by an equal-looking one.
    const std::string before = test::readFile(singleArchive(1));
    setStamp(Date(), 0);   // the next run takes the same name

    port_.clear();
    const BackupOutcome outcome =
        backupAllDataSets(*ctx_, port_, request(), [](const ArchiveProgress&) { return false; });
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(outcome.saved, 0);
    EXPECT_EQ(port_.lastMessage().caption, "Warning");
    EXPECT_EQ(port_.lastMessage().text.rfind("Backup Operation was NOT Successful:\rUser Stopped the Process", 0), 0u)
        << port_.lastMessage().text;
    EXPECT_EQ(test::readFile(singleArchive(1)), before);
    // One entry in the destination means the stopped run left no partial file beside the old
    // archive.
    EXPECT_EQ(std::distance(fs::directory_iterator(dest()), fs::directory_iterator()), 1);
    EXPECT_EQ(stamp(), std::make_pair(Date(), 0));
}

// The copy of the data set's database is told as it goes, before a byte of
// the archive is written; a stop there leaves no archive and no copy behind.
TEST_F(BackupTest, AStopDuringTheDatabaseCopyLeavesNothingBehind)
{
    int told = 0;
    // Starts true so that the check below passes only if the callback ran and found the
    // destination still empty.
    bool archiveBegun = true;
    const BackupOutcome outcome = backupAllDataSets(*ctx_, port_, request(), [&](const ArchiveProgress& p) {
        EXPECT_EQ(p.entry, BackupDataEntry);
        archiveBegun = !fs::is_empty(dest());
        ++told;
        return false;
    });
    // The first false ends the run: the callback is not asked again.
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(archiveBegun);
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(outcome.saved, 0);
    EXPECT_EQ(port_.lastMessage().text.rfind("Backup Operation was NOT Successful:\rUser Stopped the Process", 0), 0u)
        << port_.lastMessage().text;
    EXPECT_TRUE(fs::is_empty(dest()));
    for (const auto& entry : fs::directory_iterator(program()))
        EXPECT_FALSE(entry.is_directory() && entry.path().filename().string().rfind("vlk-backup-", 0) == 0)
            << entry.path();
    EXPECT_EQ(stamp(), std::make_pair(Date(), 0));
}

// Sorted because a directory is walked in no fixed order. Names starting with a dot are included,
// so hidden temporaries show up too.
std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(BackupTest, WhatAKilledBackupLeftGoesAndWhatABackupAtWorkHoldsStays)
{
    const std::vector<std::string> programFiles = namesIn(program());
    // A backup killed after it copied the databases and began its archive.
    ASSERT_TRUE(test::leftByKilledProcess([&] {
        // Held by bare pointers that are never deleted, so no destructor clears up and the folder
        // and half archive stay on disk as after a real kill.
        auto* staging = new Folders::ScratchFolder(program(), "vlk-backup-");
        std::ofstream(staging->path() / "velkora-data.db") << "a copy of the flock";
        auto* archive = new ReplacingFile;
        return staging->ok() && archive->open(singleArchive(1)) && archive->write("PK half an archive");
    }));
    // Makes sure the leftovers exist first; without them the clearing checked below would prove
    // nothing.
    ASSERT_EQ(namesIn(program()).size(), programFiles.size() + 1);
    ASSERT_EQ(namesIn(dest()).size(), 1u);   // the hidden half archive

    // Another backup still at work, with a name of its own.
    const Folders::ScratchFolder atWork(program(), "vlk-backup-");
    // This file and the scratch folder above must stay alive until the end of the test, because
    // being held is what sets them apart from the leftovers.
    ReplacingFile writing;
    ASSERT_TRUE(writing.open(dest() / backupArchiveName('S', "DATA002", today_, 1)));

    // The killed run stamped nothing, so this one takes number 1, the very name the half archive
    // was meant for.
    ASSERT_EQ(backupAllDataSets(*ctx_, port_, request()).saved, 1);
    std::vector<std::string> expected = programFiles;
    expected.push_back(atWork.path().filename().string());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(program()), expected);
    // The other backup's file is expected under its temporary name, since it was never finished.
    expected = {writing.temporary().filename().string(), singleArchive(1).filename().string()};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(dest()), expected);
    EXPECT_TRUE(checkArchive(singleArchive(1)));
}

TEST_F(BackupTest, RefusesWithoutDataSetsAndReportsAMissingDatabase)
{
    // Empties the list of data sets, so the folder listed further down is the only one the second
    // run meets.
    ASSERT_EQ(db_->exec("DELETE FROM GDATA00A"), 0);
    EXPECT_EQ(backupAllDataSets(*ctx_, port_, request()).saved, 0);
    EXPECT_EQ(port_.lastMessage().text.rfind("There is not Any Data Set (Folder) Information\r", 0), 0u);
    EXPECT_EQ(stamp(), std::make_pair(Date(), 0));

    // A folder without its database is a failure, never an archive of settings only.
    const fs::path empty = dir_.path() / "DATA002";
    fs::create_directories(empty);
    test::listedDataSet(*ctx_, "Empty", empty.string());
    port_.clear();
    EXPECT_EQ(backupAllDataSets(*ctx_, port_, request()).saved, 0);
    EXPECT_EQ(port_.lastMessage().text.rfind("Backup Operation was NOT Successful:\rFatal Error: ", 0), 0u);
    EXPECT_FALSE(fs::exists(dest() / backupArchiveName('S', "DATA002", today_, 1)));
    EXPECT_EQ(stamp(), std::make_pair(Date(), 0));
}

TEST_F(BackupTest, EnsureBackupFolderAsksBeforeCreating)
{
    EXPECT_TRUE(ensureBackupFolder(port_, dest()));
    // An empty path is refused without a question, as the check for no messages confirms.
    EXPECT_FALSE(ensureBackupFolder(port_, ""));
    EXPECT_TRUE(port_.messages().empty());

    // Two levels are missing, so a Yes has to create the parent folder as well.
    const fs::path missing = dir_.path() / "new" / "bup";
    // Answers are queued before the call that asks. No leads to a second message, the refusal, and
    // creates nothing.
    port_.answer(Button::No);
    EXPECT_FALSE(ensureBackupFolder(port_, missing));
    EXPECT_EQ(port_.messages()[0].text, "The Backup Folder: " + missing.string() +
                                            "/ does not Exist\r\rDo you wish to create a new Backup Folder?");
    EXPECT_EQ(port_.messages()[0].caption, "Warning/Question");
    EXPECT_EQ(port_.lastMessage().text, "You must Create the Backup Folder");
    EXPECT_FALSE(fs::exists(missing));

    port_.answer(Button::Yes);
    EXPECT_TRUE(ensureBackupFolder(port_, missing));
    EXPECT_TRUE(fs::is_directory(missing));
}

}  // namespace
}  // namespace vlk::maintenance
