/*
 * Checks the restore of a data set from a backup archive, against real databases and archives made
 * by the backup program itself or forged entry by entry. A test opens a data set, backs it up,
 * changes everything, restores, and compares snapshots of all tables and of the settings file. A
 * restore either brings back the data tables, the user tables and the settings together, or leaves
 * them as they were, whether it was refused or stopped by the progress callback. The system tables
 * keep their present rows in both cases.
 */
#include "maintenance/restore.h"

#include "session/datasets.h"
#include "maintenance/backup.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/scripteduserport.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/catalogue.h"
#include "dictionary/datasetdb.h"
#include "session/programrun.h"
#include "runtime/accesscontrol.h"
#include "runtime/database.h"
#include "runtime/fixedstring.h"
#include "runtime/inifile.h"
#include "support/rawzip.h"
#include "support/tempdir.h"
#include "support/datasetrow.h"

namespace vlk::maintenance {
namespace {

// The texts the program shows, word for word.
const std::string kDataTablesRestoredText = "The Data Folder Tables was Successfully Restored...";
const std::string kProgramTablesRestoredText = "The Program Folder Tables was Successfully Restored...";

namespace fs = std::filesystem;
using test::readFile;
using test::TempDir;
using test::writeFile;

// Every row of a table, rowid first, each value with its storage class.
using Rows = std::vector<std::string>;
using Snapshot = std::map<std::string, Rows>;

// The index of the value tells an integer 1 from a text '1', which would otherwise print alike. A
// failed query gives a marker row, so a table that has vanished differs from one that is merely
// empty.
Rows rowsOf(Database& db, const std::string& schema, const std::string& table)
{
    const auto found = db.query("SELECT rowid, * FROM \"" + schema + "\".\"" + table + "\" ORDER BY rowid");
    if (!found) return {"<no table>"};
    Rows rows;
    for (const SqlRow& values : *found) {
        std::string row;
        for (const SqlValue& v : values) row += std::to_string(v.index()) + ":" + sqlText(v) + "|";
        rows.push_back(row);
    }
    return rows;
}

// SQLite answers a sound schema with the single row "ok" and a damaged one with its findings. A
// query that fails gives an empty text, so comparing with "ok" catches that too.
std::string integrity(Database& db, const std::string& schema)
{
    std::string out;
    for (const SqlRow& row : db.query("PRAGMA \"" + schema + "\".integrity_check").value_or(std::vector<SqlRow>{}))
        out += sqlText(row.front());
    return out;
}

// ASSERT_EQ leaves only this function, not the test that called it: the failure is recorded and
// the caller goes on.
void exec(Database& db, const std::string& sql)
{
    ASSERT_EQ(db.exec(sql), 0) << sql << ": " << db.errorText();
}

// A manifest for archives put together by hand. Format=1 is what the restore accepts, so such an
// archive gets past the manifest and is judged by its other entries.
const std::string Manifest =
    "[BACKUP]\nFormat=1\nVersion=1.00\nDataSet=Test Flock\nFolder=x\nUserType=S\nDate=2026-03-20\n";

// Holds one data set and the means to back it up, change it and restore it. A test calls open()
// first, since the other helpers use the connection and the schema name set there.
class RestoreTest : public ::testing::Test {
protected:
    void open(session::UserType type)
    {
        // Must come before paths() is called, which reads the type to fill in its last field.
        type_ = type;
        fs::create_directories(program_);
        fs::create_directories(data_);
        std::string error;
        db_ = dict::openDataSet(paths(), OpenMode::CreateData, &error);
        ASSERT_TRUE(db_) << error;
        AccessOptions options;
        options.opsLimit = 1;
        options.memLimit = 8192;
        access_ = std::make_unique<AccessControl>(*db_, "BOSS", options);
        ASSERT_EQ(access_->createFirstUser("BOSS", "Owner", "owner password"), AccessResult::Ok);
        // The restore only works for a supervisor who is logged in; the tests rely on this login
        // unless they change it themselves.
        ASSERT_EQ(access_->logIn("BOSS", "owner password"), AccessResult::Ok);
        // The schema that holds the user tables is asked of the database and not written out, so
        // the same statements serve both user types.
        user_ = std::string(db_->schemaFor(Location::User));
        for (int i = 1; i <= 6; ++i) addAnimal(i, "IDEN" + std::to_string(i));
        exec(*db_, "INSERT INTO " + user_ + ".GUSER01A (UCNUMBER, CATEGORY, USERCODE, UCDESCRIP) VALUES "
                 "(1, 'WIA', '001', 'Camp one'), (2, 'WIA', '002', 'Camp two'), (3, 'BLM', '001', 'Limp')");
        // Two settings files, because changeEverything() rewrites the first and deletes the
        // second: a restore has to replace one and create the other.
        writeFile(data_ / "VLK-DATA.INI", "[PROGRAM]\nFlock=Test Flock\n");
        writeFile(data_ / "VLK-EXTRA.INI", "[X]\nA=1\n");
    }
    DatabasePaths paths() const
    {
        return {data_ / session::DataSetDatabaseName, program_ / session::ProgramDatabaseName, dir_.path() / "work.db",
                type_ == session::UserType::BuroUser};
    }
    // The row has to pass the restore's own check of values: 'F' is one of the two letters allowed
    // for STRUCTIDNO, and 'A' one of the three for RFQSTATUS. An invalid letter here would get
    // every backup made from it refused.
    void addAnimal(int number, const std::string& iden)
    {
        exec(*db_, "INSERT INTO main.ADATA01A (ANIMNUMB, HRDNUMB, IDENNUMB, BRDCODE, STRUCTIDNO, RFQSTATUS, "
                   "LFQSTATUS, Remarks) VALUES ("
                     + std::to_string(number) + ", 1, '" + iden + "', 'DOR', 'F', 'A', 'N', 'note " + iden + "')");
    }

    // The archive the backup program makes of this data set.
    fs::path makeBackup(std::uint64_t volumeSize = 0)
    {
        ScriptedUserPort port;
        ErrorManager errors(port);
        DataContext ctx(*db_, errors);
        // The backup goes through the listed data sets, so this one has to be on the list. The
        // test for an empty list keeps a second backup in the same test from listing it twice.
        if (session::listDataSets(ctx).empty()) {
            EXPECT_NE(test::listedDataSet(ctx, "Test Flock", data_.string()), 0);
        }
        BackupRequest request;
        request.programFolder = program_;
        request.destination = backups_;
        // Size 0 asks for one whole archive, any other size for volumes of that many bytes.
        request.method = volumeSize == 0 ? 'S' : 'M';
        request.userType = type_ == session::UserType::BuroUser ? 'B' : 'S';
        request.volumeBytes = volumeSize;
        request.today = Date::fromYmd(2026, 3, 20);
        fs::create_directories(backups_);
        const BackupOutcome outcome = backupAllDataSets(ctx, port, request);
        EXPECT_EQ(outcome.saved, 1);
        if (volumeSize != 0) {
            EXPECT_GT(outcome.archives.size(), 1u);
        }
        // With several volumes the first one stands for the whole set; that is the path handed to
        // the restore.
        return outcome.archives.front();
    }

    // The rows of every table a restore may bring back, and of the system tables.
    Snapshot restorable()
    {
        // Aliases are passed over. Data tables are read from main and user tables from the schema
        // found in open(), keyed by label so that a difference can be reported by table.
        Snapshot s;
        for (const TableDecl* d : dict::allTables()) {
            if (d->isAlias()) continue;
            if (d->location == Location::Data) s[std::string(d->label)] = rowsOf(*db_, "main", std::string(d->label));
            if (d->location == Location::User) s[std::string(d->label)] = rowsOf(*db_, user_, std::string(d->label));
        }
        return s;
    }
    // Kept apart from restorable(), because these tables must show the state just before the
    // restore and not that of the backup.
    Snapshot system()
    {
        Snapshot s;
        for (const TableDecl* d : dict::allTables())
            if (!d->isAlias() && d->location == Location::Program)
                s[std::string(d->label)] = rowsOf(*db_, "prg", std::string(d->label));
        return s;
    }
    // Damage done after the backup: rows deleted, added and changed in data
    // and user tables, and a change to system tables the restore must keep.
    void changeEverything()
    {
        // Leaves the animals 1, 3, 5, 6 and 7, with number 1 renamed: a restore must bring back 2
        // and 4, undo the new name and drop 7. Only adding rows, or only overwriting them, would
        // not be enough.
        exec(*db_, "DELETE FROM main.ADATA01A WHERE ANIMNUMB IN (2, 4)");
        addAnimal(7, "LATE7");
        exec(*db_, "UPDATE main.ADATA01A SET IDENNUMB = 'CHANGED' WHERE ANIMNUMB = 1");
        exec(*db_, "DELETE FROM " + user_ + ".GUSER01A WHERE UCNUMBER = 2");
        exec(*db_, "INSERT INTO " + user_
                     + ".GUSER01A (UCNUMBER, CATEGORY, USERCODE, UCDESCRIP) VALUES (9, 'WIA', '009', 'New')");
        exec(*db_, "UPDATE prg.GDATA01A SET BREEDNAME = 'Renamed breed' "
                 "WHERE rowid = (SELECT MIN(rowid) FROM prg.GDATA01A)");
        exec(*db_, "INSERT INTO prg.GDATA01A (BRDCODE, BREEDNAME) VALUES ('ZZZ', 'Added breed')");
        exec(*db_, "DELETE FROM prg.GDATA03A");
        exec(*db_, "INSERT INTO prg.GDATA03A (BUPINTVAL, BUPFOLDER) VALUES (14, '/backups')");
        // The first settings file now differs from its backup and the second is missing.
        writeFile(data_ / "VLK-DATA.INI", "[PROGRAM]\nFlock=Changed\n");
        fs::remove(data_ / "VLK-EXTRA.INI");
    }
    // The plain call with no progress callback, for tests that never stop a restore halfway.
    RestoreResult restore(const fs::path& archive)
    {
        return restoreFromArchive({archive, data_, program_, type_, {}, access_.get(), {}});
    }
    // The entries of an archive, name and bytes, in archive order.
    std::vector<std::pair<std::string, std::string>> unpack(const fs::path& archive)
    {
        std::vector<ArchiveEntryInfo> entries;
        EXPECT_TRUE(listArchive(archive, entries));
        std::vector<std::string> names;
        for (const ArchiveEntryInfo& e : entries) names.push_back(e.name);
        const fs::path folder = dir_.path() / "unpacked";
        // Emptied first, so that no file of an earlier unpacking can be taken for one of this
        // archive.
        fs::remove_all(folder);
        fs::create_directories(folder);
        EXPECT_TRUE(extractArchive(archive, folder, names));
        std::vector<std::pair<std::string, std::string>> out;
        for (const std::string& name : names) out.emplace_back(name, readFile(folder / name));
        return out;
    }
    // What stays the same when a restore is refused.
    struct State {
        Snapshot tables, system;
        std::string dataIni;
        // Compares the members one after the other: both snapshots and the text of the settings
        // file.
        bool operator==(const State&) const = default;
    };
    State state() { return {restorable(), system(), readFile(data_ / "VLK-DATA.INI")}; }
    // The common check after a refusal. The failure must be Fatal, as a stop by the callback
    // reports Cancelled; the reason is searched for a piece of text because the full one also
    // names files or rows. The state passed in has to be taken after the last change the test
    // makes to the tables.
    void expectRefused(const RestoreResult& r, const State& before, std::string_view reason)
    {
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.failure, ArchiveFailure::Fatal);
        EXPECT_FALSE(r.userTablesRestored || r.dataTablesRestored || r.settingsRestored);
        EXPECT_NE(r.reason.find(reason), std::string::npos) << r.reason;
        EXPECT_TRUE(state() == before);
        EXPECT_TRUE(noScratchLeft());
    }
    // The restore unpacks inside the data folder under names that begin with ".vlk-restore"; one
    // that remains means it did not clean up after itself.
    bool noScratchLeft() const
    {
        for (const auto& e : fs::directory_iterator(data_))
            if (e.path().filename().string().starts_with(".vlk-restore")) return false;
        return true;
    }

    // Declared first because the paths below are built from it. Members are destroyed in reverse
    // order, so it also outlasts the open database.
    TempDir dir_{"restore"};
    fs::path program_ = dir_.path() / "prog";
    fs::path data_ = dir_.path() / "farm" / "DATA001";
    fs::path backups_ = dir_.path() / "backups";
    session::UserType type_ = session::UserType::SingleUser;
    std::unique_ptr<Database> db_;
    // Works on the database above it, so it has to stay declared after it and be destroyed before
    // it.
    std::unique_ptr<AccessControl> access_;
    std::string user_;
};

// One way to back up and restore; a volume size of 0 means a single archive.
struct RoundTrip {
    const char* name;
    session::UserType type;
    std::uint64_t volumeSize;
};

class RestoreRoundTrip : public RestoreTest, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(RestoreRoundTrip, BringsBackEveryTableRowByRowAndLeavesTheSystemTables)
{
    open(GetParam().type);
    const Snapshot backedUp = restorable();
    const fs::path archive = makeBackup(GetParam().volumeSize);
    changeEverything();
    // Guards the test itself: had the changes altered nothing, the comparison after the restore
    // would prove nothing.
    ASSERT_NE(restorable(), backedUp);
    // Taken after the changes, since the renamed breed and the new row of GDATA03A have to survive
    // the restore.
    const Snapshot systemAfterChange = system();

    int tables = 0;
    // Returning true lets the restore go on. The count shows that the callback was told of tables
    // at all.
    const RestoreResult r = restoreFromArchive({archive, data_, program_, type_, {}, access_.get(), {}}, [&](const RestoreProgress& p) {
        if (p.stage == RestoreStage::Restoring) ++tables;
        return true;
    });
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_GT(tables, 0);
    EXPECT_TRUE(r.userTablesRestored && r.dataTablesRestored && r.settingsRestored);
    // One message for each group of tables, the user tables first.
    ASSERT_EQ(r.messages.size(), 2u);
    EXPECT_EQ(r.messages[0].text, kProgramTablesRestoredText);
    EXPECT_EQ(r.messages[1].text, kDataTablesRestoredText);

    const Snapshot restored = restorable();
    // Compared table by table, so that a failure names the table and not just two unequal maps.
    for (const auto& [label, rows] : backedUp) EXPECT_EQ(restored.at(label), rows) << label;
    EXPECT_EQ(system(), systemAfterChange);
    // Equal rows could still sit on broken indexes or pages, so SQLite checks both databases as
    // well.
    EXPECT_EQ(integrity(*db_, "main"), "ok");
    EXPECT_EQ(integrity(*db_, "prg"), "ok");
    EXPECT_EQ(readFile(data_ / "VLK-DATA.INI"), "[PROGRAM]\nFlock=Test Flock\n");
    EXPECT_EQ(readFile(data_ / "VLK-EXTRA.INI"), "[X]\nA=1\n");
    EXPECT_TRUE(noScratchLeft());

    // The engine's connection still works on the restored tables.
    addAnimal(50, "AFTER");
}

// The volumes of 16384 bytes are small enough to split this data set, which makeBackup() checks.
// The lambda turns the name of the case into the last part of the test's name.
INSTANTIATE_TEST_SUITE_P(Archives, RestoreRoundTrip,
                         ::testing::Values(RoundTrip{"SingleUserZip", session::UserType::SingleUser, 0},
                                           RoundTrip{"SingleUserVolumes", session::UserType::SingleUser, 16384},
                                           RoundTrip{"BuroUserZip", session::UserType::BuroUser, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each archive has one thing wrong and is otherwise built from a genuine backup, so that it is
// refused for the reason under test and not for some other flaw.
TEST_F(RestoreTest, RefusesBadArchivesWithoutChangingAnything)
{
    open(session::UserType::SingleUser);
    const fs::path good = makeBackup();
    const std::string zip = readFile(good);
    std::string dataDb;
    // The genuine database goes into the forged archives.
    for (const auto& [name, bytes] : unpack(good))
        if (name == "velkora-data.db") dataDb = bytes;
    ASSERT_FALSE(dataDb.empty());
    changeEverything();
    const Snapshot before = restorable();
    const Snapshot systemBefore = system();
    const std::string iniBefore = readFile(data_ / "VLK-DATA.INI");

    std::string damaged = zip;
    // Inverting a byte always changes it, so all 64 bytes are certain to differ whatever the
    // archive held there.
    for (std::size_t i = zip.size() / 3; i < zip.size() / 3 + 64; ++i) damaged[i] = static_cast<char>(~damaged[i]);
    std::string brokenDb = dataDb;
    // Overwrites 4096 bytes in the middle and keeps the length. The header at the start stays
    // intact as well, so the damage shows only when the content of the database is checked.
    brokenDb.replace(brokenDb.size() / 2, 4096, 4096, '\x5a');

    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* reason;   // a piece of the reason given
    };
    const Case cases[] = {
        {"damaged", [&](const fs::path& p) { writeFile(p, damaged); }, "damaged or incomplete"},
        {"truncated", [&](const fs::path& p) { writeFile(p, zip.substr(0, zip.size() * 2 / 3)); },
         "damaged or incomplete"},
        {"parent entry",
         [&](const fs::path& p) {
             test::makeRawZip(p, {{"VELKORA-BACKUP.INI", Manifest}, {"velkora-data.db", dataDb}, {"../x", "escape"}});
         },
         "not a plain file name"},
        {"absolute entry",
         [&](const fs::path& p) {
             test::makeRawZip(p, {{"VELKORA-BACKUP.INI", Manifest}, {"velkora-data.db", dataDb},
                            {(dir_.path() / "x").string(), "escape"}});
         },
         "not a plain file name"},
        {"no manifest", [&](const fs::path& p) { test::makeRawZip(p, {{"velkora-data.db", dataDb}}); },
         "is not a Velkora backup"},
        {"other format",
         [&](const fs::path& p) {
             test::makeRawZip(p, {{"VELKORA-BACKUP.INI", "[BACKUP]\nFormat=2\n"}, {"velkora-data.db", dataDb}});
         },
         "Format=1"},
        {"damaged database",
         [&](const fs::path& p) {
             test::makeRawZip(p, {{"VELKORA-BACKUP.INI", Manifest}, {"velkora-data.db", brokenDb}, {"VLK-DATA.INI", "x"}});
         },
         "velkora-data.db is damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path archive = backups_ / "SF-VLK-BAD.ZIP";
        // A fresh file for each case; nothing of the archive before it may remain.
        fs::remove(archive);
        c.make(archive);
        const RestoreResult r = restore(archive);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.userTablesRestored || r.dataTablesRestored || r.settingsRestored);
        EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
        ASSERT_EQ(r.messages.size(), 1u);
        // The message shown is the fixed heading followed by the very reason in the result.
        EXPECT_EQ(r.messages[0].text, "Restore Operation was NOT Successful:\r" + r.reason);
        EXPECT_EQ(r.messages[0].caption, "Warning");
        // All cases are compared with the one snapshot taken before the loop, so a change slipped
        // in by any of them would show.
        EXPECT_EQ(restorable(), before);
        EXPECT_EQ(system(), systemBefore);
        EXPECT_EQ(readFile(data_ / "VLK-DATA.INI"), iniBefore);
        // Where the absolute entry would have landed; the line after it looks where "../x" leads
        // from the data folder.
        EXPECT_FALSE(fs::exists(dir_.path() / "x"));
        EXPECT_FALSE(fs::exists(dir_.path() / "farm" / "x"));
        EXPECT_TRUE(noScratchLeft());
    }
}

TEST_F(RestoreTest, AStopHalfwayRollsEveryTableBack)
{
    open(session::UserType::SingleUser);
    const fs::path archive = makeBackup();
    changeEverything();
    const Snapshot before = restorable();
    const std::string iniBefore = readFile(data_ / "VLK-DATA.INI");

    // Stopped after several tables were already replaced.
    int seen = 0;
    RestoreResult r = restoreFromArchive({archive, data_, program_, type_, {}, access_.get(), {}}, [&](const RestoreProgress& p) {
        // Other stages always go on. In the Restoring stage the first 39 reports return true and
        // the 40th returns false, which stops the restore.
        return p.stage != RestoreStage::Restoring || ++seen < 40;
    });
    EXPECT_FALSE(r.ok);
    // Tells a stop asked for by the caller from an archive that was refused.
    EXPECT_EQ(r.failure, ArchiveFailure::Cancelled);
    EXPECT_EQ(restorable(), before);
    EXPECT_EQ(readFile(data_ / "VLK-DATA.INI"), iniBefore);
    EXPECT_TRUE(noScratchLeft());
}

// The check of the unpacked databases tells its progress, and a stop there
// leaves every table and file as it was.
TEST_F(RestoreTest, AStopWhileTheUnpackedDatabaseIsCheckedChangesNothing)
{
    open(session::UserType::SingleUser);
    const fs::path archive = makeBackup();
    changeEverything();
    const Snapshot before = restorable();
    const std::string iniBefore = readFile(data_ / "VLK-DATA.INI");

    // Shows that the stop came from the intended stage and that the check does report there.
    bool sawCheck = false;
    RestoreResult r = restoreFromArchive({archive, data_, program_, type_, {}, access_.get(), {}},
                                         [&](const RestoreProgress& p) {
                                             // The archive's own check tells bytes; the database's check none.
                                             if (p.stage != RestoreStage::Checking || p.total != 0) return true;
                                             sawCheck = true;
                                             return false;
                                         });
    EXPECT_TRUE(sawCheck);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failure, ArchiveFailure::Cancelled);
    EXPECT_EQ(restorable(), before);
    EXPECT_EQ(readFile(data_ / "VLK-DATA.INI"), iniBefore);
    EXPECT_TRUE(noScratchLeft());
}

// A table of many rows tells its progress as it is copied, and a stop part
// way through it rolls every table back.
TEST_F(RestoreTest, AStopPartWayThroughATableRollsEveryTableBack)
{
    open(session::UserType::SingleUser);
    // Adds 1000 animals, numbered 100 to 1099, clear of the six from open() and of number 7 added
    // later. A handful of rows would be copied without a report in between.
    exec(*db_, "WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 1099) "
               "INSERT INTO main.ADATA01A (ANIMNUMB, HRDNUMB, IDENNUMB, BRDCODE, STRUCTIDNO, RFQSTATUS, LFQSTATUS) "
               "SELECT i, 1, 'B' || i, 'DOR', 'F', 'A', 'N' FROM n");
    const fs::path archive = makeBackup();
    changeEverything();
    const State before = state();

    int toldOfAnimals = 0;
    const RestoreResult r = restoreFromArchive({archive, data_, program_, type_, {}, access_.get(), {}},
                                               [&](const RestoreProgress& p) {
                                                   if (p.stage != RestoreStage::Restoring || p.item != "ADATA01A")
                                                       return true;
                                                   // True for the first two reports on this table,
                                                   // false at the third.
                                                   return ++toldOfAnimals < 3;
                                               });
    // Exactly 3: the table was told of more than once while it was copied, and not again after the
    // stop.
    EXPECT_EQ(toldOfAnimals, 3);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failure, ArchiveFailure::Cancelled);
    EXPECT_TRUE(state() == before);
    EXPECT_TRUE(noScratchLeft());
}

// The restored rows are checked a page at a time, each page told as rows
// checked of rows restored; a stop there rolls everything back.
TEST_F(RestoreTest, TheRowCheckTellsItsProgressAndCanBeStopped)
{
    open(session::UserType::SingleUser);
    // Adds 600 animals, numbered 100 to 699, to the six from open(): the backup holds 606.
    exec(*db_, "WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 699) "
               "INSERT INTO main.ADATA01A (ANIMNUMB, HRDNUMB, IDENNUMB, BRDCODE, STRUCTIDNO, RFQSTATUS, LFQSTATUS) "
               "SELECT i, 1, 'B' || i, 'DOR', 'F', 'A', 'N' FROM n");
    const fs::path archive = makeBackup();
    changeEverything();
    const State before = state();

    const RestoreResult stopped = restoreFromArchive({archive, data_, program_, type_, {}, access_.get(), {}},
                                                     [&](const RestoreProgress& p) {
                                                         // Stops at the first report of the row check that
                                                         // counts at least 256 rows. By then the tables have
                                                         // been replaced, so this stop has the most to roll
                                                         // back.
                                                         return p.stage != RestoreStage::CheckingRows || p.done < 256;
                                                     });
    EXPECT_FALSE(stopped.ok);
    EXPECT_EQ(stopped.failure, ArchiveFailure::Cancelled);
    EXPECT_TRUE(state() == before);
    EXPECT_TRUE(noScratchLeft());

    // Keeps what a report said beyond the callback, the table's name copied into a string of its
    // own.
    struct Told {
        std::string table;
        std::uint64_t done, total;
    };
    std::vector<Told> told;
    // The same archive once more, now to the end: a stopped restore must not stand in the way of
    // the next one.
    const RestoreResult r = restoreFromArchive({archive, data_, program_, type_, {}, access_.get(), {}},
                                               [&](const RestoreProgress& p) {
                                                   if (p.stage == RestoreStage::CheckingRows)
                                                       told.push_back({std::string(p.item), p.done, p.total});
                                                   return true;
                                               });
    ASSERT_TRUE(r.ok) << r.reason;
    ASSERT_FALSE(told.empty());
    const std::uint64_t total = told.front().total;
    // At least, not exactly: the rows of the other tables count too.
    EXPECT_GE(total, 606u);
    EXPECT_EQ(told.back().done, total);
    std::uint64_t last = 0;
    // The total is fixed from the first report, and the count never runs backwards from one table
    // to the next.
    for (const Told& t : told) {
        EXPECT_EQ(t.total, total);
        EXPECT_GE(t.done, last);
        last = t.done;
    }
    // The animals' 606 rows are three pages, each told as it is done.
    std::vector<std::uint64_t> animals;
    for (const Told& t : told)
        if (t.table == "ADATA01A") animals.push_back(t.done);
    ASSERT_EQ(animals.size(), 3u);
    // The count runs on over all tables, so only differences are known here. 606 rows make pages
    // of 256, 256 and 94: the second report lies 256 after the first, and the third 256 + 94 =
    // 350.
    EXPECT_EQ(animals[1] - animals[0], 256u);
    EXPECT_EQ(animals[2] - animals[0], 350u);
}

// Every file under `folder` with its size.
std::map<std::string, std::uint64_t> filesIn(const fs::path& folder)
{
    std::map<std::string, std::uint64_t> out;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) out[e.path().string()] = e.file_size();
    return out;
}

// Adds up the lengths of the files, in subfolders too; the folders themselves count for nothing.
std::uint64_t bytesIn(const fs::path& folder)
{
    std::uint64_t total = 0;
    for (const auto& [name, size] : filesIn(folder)) total += size;
    return total;
}

// A database entry as long as its header says, its pages empty.
std::string onePageDatabase()
{
    // A SQLite header takes up the first 100 bytes, so 3996 zeros fill the page to 4096, which
    // agrees with the one page the header states.
    return test::databaseHeader(1) + std::string(4096 - 100, '\0');
}

// The highest memory use of the process so far, which Linux gives in KiB. It never falls, so the
// difference of two readings is the growth beyond the earlier peak.
long peakMemoryKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Each entry is 32 MiB of zeros, a few dozen KiB in the archive: refused by
// the length its header states, or, where the header lies, at the block that
// passes it. Either way, far less than the entry is read, unpacked or held.
TEST_F(RestoreTest, OversizedEntriesAreRefusedBeforeTheyAreRead)
{
    open(session::UserType::SingleUser);
    const State before = state();
    constexpr std::uint64_t zeros = 32u << 20;
    // The entry gives its name, its true length, the length its header states and, in one case,
    // its first bytes. A database limit of 0 is not a limit of no bytes: with it the entry stated
    // as 4096 bytes gets past the check of the stated length.
    struct Case {
        const char* what;
        test::ZeroEntry entry;
        std::uint64_t databaseLimit;
        const char* reason;
    };
    // An honest length of 33554432 bytes fails against the limit for that kind of entry. A stated
    // length of 100 passes the limit, so only the count kept while unpacking can catch it.
    const Case cases[] = {
        {"manifest", {"VELKORA-BACKUP.INI", zeros, zeros}, 0, "more than the 65536 it may hold"},
        {"manifest longer than stated", {"VELKORA-BACKUP.INI", zeros, 100}, 0, "longer than its header states"},
        {"settings file", {"VLK-DATA.INI", zeros, zeros}, 0, "more than the 4194304 it may hold"},
        {"settings file longer than stated", {"VLK-DATA.INI", zeros, 100}, 0, "longer than its header states"},
        {"database", {"velkora-data.db", zeros, zeros}, 1u << 20, "more than the 1048576 it may hold"},
        {"database longer than stated", {"velkora-data.db", zeros, 4096, test::databaseHeader(1)}, 0,
         "longer than its header states"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<std::string, std::string>> others{
            {"VELKORA-BACKUP.INI", Manifest}, {"velkora-data.db", onePageDatabase()}};
        // Takes out the ordinary entry of the same name, so that the oversized one is the only one
        // in the archive.
        std::erase_if(others, [&](const auto& e) { return e.first == c.entry.name; });
        const fs::path archive = backups_ / "SF-VLK-BIG.ZIP";
        fs::create_directories(backups_);
        test::makeZeroZip(archive, others, c.entry);

        std::uint64_t mostRead = 0;
        // Read after the archive is built, so the making of it does not count.
        const long memoryBefore = peakMemoryKiB();
        RestoreRequest request{archive, data_, program_, type_, {}, access_.get(), {}};
        // Only the fifth case sets one, of 1 MiB, to have 32 MiB refused without building a larger
        // archive.
        request.limits.database = c.databaseLimit;
        const RestoreResult r = restoreFromArchive(request, [&](const RestoreProgress& p) {
            if (p.stage != RestoreStage::Restoring) mostRead = std::max(mostRead, p.done);
            return true;
        });
        expectRefused(r, before, c.reason);
        // Less than 1 MiB of the 32 may be read, and memory may grow by less than 16 MiB, half the
        // entry: holding it whole would show.
        EXPECT_LT(mostRead, std::uint64_t{1} << 20);
        EXPECT_LT(peakMemoryKiB() - memoryBefore, 16 * 1024);
    }
}

// A database entry within every limit on its length, a few hundred KiB in
// the archive that would unpack to hundreds of MiB, is refused at its first
// block when those bytes are not a database header whose pages come to the
// length the entry states: nothing of it is unpacked, nothing is left behind.
TEST_F(RestoreTest, ADatabaseEntryIsRefusedAtItsFirstBytesUnlessTheyAreADatabaseOfItsLength)
{
    open(session::UserType::SingleUser);
    const State before = state();
    // Covers the whole temporary folder, so that leftovers outside the data folder are found too.
    const auto folderBefore = filesIn(dir_.path());
    constexpr std::uint64_t huge = 128u << 20;
    struct Case {
        const char* what;
        test::ZeroEntry entry;
        const char* reason;
    };
    // A database must be as long as its pages together. Two pages of 4096 bytes make 8192, not
    // 134217728; 65536 pages make 268435456, not 8192. Being too short is thus refused just like
    // being too long.
    const Case cases[] = {
        {"zeros", {"velkora-data.db", huge, huge}, "does not begin with a database header"},
        {"a header of fewer pages", {"velkora-data.db", huge, huge, test::databaseHeader(2)},
         "2 pages of 4096 bytes, which is not its length of 134217728 bytes"},
        {"a header of more pages than stated", {"velkora-data.db", 8192, 8192, test::databaseHeader(65536)},
         "65536 pages of 4096 bytes, which is not its length of 8192 bytes"},
        {"the user tables' database", {"velkora-user.db", huge, huge}, "does not begin with a database header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<std::string, std::string>> others{{"VELKORA-BACKUP.INI", Manifest}};
        // Every archive needs the data tables' database. When the bad entry is the user tables'
        // one, a proper one-page database is added beside it.
        if (c.entry.name != "velkora-data.db")
            others.emplace_back("velkora-data.db", onePageDatabase());
        const fs::path archive = backups_ / "SF-VLK-HUGE.ZIP";
        fs::create_directories(backups_);
        test::makeZeroZip(archive, others, c.entry);
        EXPECT_LT(fs::file_size(archive), 1u << 20);

        std::uint64_t mostRead = 0;
        std::uint64_t mostOnDisk = 0;
        const RestoreResult r = restoreFromArchive({archive, data_, program_, type_, {}, access_.get(), {}},
                                                   [&](const RestoreProgress& p) {
                                                       mostRead = std::max(mostRead, p.done);
                                                       // Measured during the restore, as files unpacked for
                                                       // a while would be gone again afterwards.
                                                       mostOnDisk = std::max(mostOnDisk, bytesIn(data_));
                                                       return true;
                                                   });
        expectRefused(r, before, c.reason);
        EXPECT_NE(r.reason.find("holds the entry \"" + c.entry.name + "\", which is no database of a Velkora backup"),
                  std::string::npos)
            << r.reason;
        ASSERT_EQ(r.messages.size(), 1u);
        EXPECT_EQ(r.messages[0].text, "Restore Operation was NOT Successful:\r" + r.reason);
        EXPECT_LT(mostRead, std::uint64_t{1} << 20);
        // By now the data folder is back to its usual size, so this allows less than 1 MiB on top
        // of it at the worst moment.
        EXPECT_LT(mostOnDisk, bytesIn(data_) + (std::uint64_t{1} << 20));
        // The test's own archive has to go before the folder is compared with its first listing.
        fs::remove(archive);
        EXPECT_EQ(filesIn(dir_.path()), folderBefore);
    }
}

TEST_F(RestoreTest, TheProgramSettingsAreNeitherBackedUpNorRestored)
{
    open(session::UserType::SingleUser);
    // The data folder may be the program folder, program settings and all.
    const std::string programSettings = "[SYSTEM]\nSuperUser=owner\n";
    // Written before the backup, so that the backup finds the file in the data folder and has to
    // leave it out.
    writeFile(data_ / "VLK_PRG.INI", programSettings);
    const fs::path archive = makeBackup();
    std::vector<std::pair<std::string, std::string>> entries = unpack(archive);
    for (const auto& [name, bytes] : entries) EXPECT_NE(upperAscii(name), "VLK_PRG.INI");
    const State before = state();

    // Earlier backups carried the program settings: they still restore, the
    // entry passed over in whatever case it is spelled. Any other entry a
    // backup never writes refuses the archive.
    const struct {
        const char* name;
        bool restores;
    } extras[] = {{"VL../x.INI", false}, {"NOTES.TXT", false}, {"VLK_PRG.INI", true}, {"vlk_prg.ini", true}};
    for (const auto& extra : extras) {
        SCOPED_TRACE(extra.name);
        // A fresh copy of the genuine entries each time, so the extra ones do not pile up.
        auto forged = entries;
        // Its content differs from the file on disk, so restoring it would show in the comparison
        // below.
        forged.emplace_back(extra.name, "[SYSTEM]\nSuperUser=intruder\n");
        const fs::path bad = backups_ / "SF-VLK-FORGED.ZIP";
        fs::remove(bad);
        test::makeRawZip(bad, forged);
        const RestoreResult r = restore(bad);
        if (extra.restores)
            EXPECT_TRUE(r.ok) << r.reason;
        else
            expectRefused(r, before, extra.name);
        EXPECT_EQ(readFile(data_ / "VLK_PRG.INI"), programSettings);
        // Where file names are case-sensitive, the small-letter entry would create a second file
        // and leave the first untouched.
        EXPECT_FALSE(fs::exists(data_ / "vlk_prg.ini"));
    }
    // The backup as written restores, and leaves the program settings alone.
    const RestoreResult r = restore(archive);
    EXPECT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(readFile(data_ / "VLK_PRG.INI"), programSettings);
}

// Only a supervisor restores, whoever calls the operation.
TEST_F(RestoreTest, AClerkOrNobodyRestoresNothing)
{
    open(session::UserType::SingleUser);
    const fs::path archive = makeBackup();
    changeEverything();
    const State before = state();
    ASSERT_EQ(access_->createUser("CLERK", "Clerk", 2, "clerk password"), AccessResult::Ok);
    // Replaces the owner as the user logged in; the restore asks the same access object who that
    // is.
    ASSERT_EQ(access_->logIn("CLERK", "clerk password"), AccessResult::Ok);
    expectRefused(restore(archive), before, "supervisor");
    // With nobody logged in the refusal is the same as for the clerk.
    access_->logOut();
    expectRefused(restore(archive), before, "supervisor");
}

// A backup whose rows were changed behind the program's back: each is
// refused with the table and row named, and nothing changes.
TEST_F(RestoreTest, ARowThatFailsATypedValuesChecksRefusesTheRestore)
{
    open(session::UserType::SingleUser);
    const fs::path archive = makeBackup();
    const std::vector<std::pair<std::string, std::string>> entries = unpack(archive);
    changeEverything();
    const State before = state();

    // One change made to the backup's database and a piece of the reason expected; a null reason
    // means the backup must restore. Among the values, 4294967296 is one more than 32 bits can
    // hold, 'A' with the hex of 20 zero bytes is 1 + 40 = 41 characters, and animal 999 is not
    // among the six in the backup.
    struct Case {
        const char* sql;
        const char* reason;
    };
    // The reason names the table and the field as a farmer knows them, the
    // value found and the rule it breaks.
    const Case cases[] = {
        {"UPDATE ADATA01A SET STRUCTIDNO = 'X' WHERE ANIMNUMB = 3",
         "the backup's row 3 of the table ADATA01A (The animal master table): the field \"Structured Identity "
         "Number flag\" (ADAMD:STRUCTIDNO) holds 'X', and must be one of S, F ('Structured','Free Format'); "
         "nothing was restored"},
        {"UPDATE ADATA01A SET RFQSTATUS = '' WHERE ANIMNUMB = 3",
         "row 3 of the table ADATA01A (The animal master table): the field \"Animal's Udder Status {Right}\" "
         "(ADAMD:RFQSTATUS) is blank, and must be one of A, D, N ('Active','Dead','Not Applicable')"},
        {"UPDATE ADATA01A SET ANIMNUMB = 1234567890123456789 WHERE ANIMNUMB = 4",
         "row 4 of the table ADATA01A (The animal master table): the field \"Internal number of the animal\" "
         "(ADAMD:ANIMNUMB) holds 1234567890123456789, which is beyond what the field can hold"},
        {"UPDATE ADATA01A SET ANIMNUMB = 4294967296 WHERE ANIMNUMB = 4",
         "(ADAMD:ANIMNUMB) holds 4294967296, which is beyond what the field can hold"},
        {"UPDATE ADATA01A SET ANIMNUMB = 'four' WHERE ANIMNUMB = 4",
         "(ADAMD:ANIMNUMB) holds 'four', but must be a whole number"},
        {"UPDATE ADATA01A SET IDENNUMB = 'A' || hex(zeroblob(20)) WHERE ANIMNUMB = 5",
         "row 5 of the table ADATA01A (The animal master table): the field \"Identity number\" (ADAMD:IDENNUMB) holds "
         "'A00000000000000000000000000000...', which is 41 characters long, where it may be at most 14"},
        {"INSERT INTO ADATA01B (rowid, ANIMNUMB) VALUES (77, 999)",
         "row 77 of the table ADATA01B (The pedigree): the field \"Unique Internal Number of the Animal\" "
         "(ADPED:ANIMNUMB) holds 999, and must be found in the table ADATA01A (The animal master table)"},
        {"INSERT INTO ADMED11A (rowid, HHNUMB, ANIMNUMB, HOPRNUMB) VALUES (78, 78, 3, 77)",
         "(ADHCH:HOPRNUMB) holds 77, and must be found in the table GUSER06A"},
        // A link left empty, as a hoof trimming saved with no technician
        // stores it, points at nothing: the backup restores.
        {"INSERT INTO ADMED11A (rowid, HHNUMB, ANIMNUMB, HOPRNUMB) VALUES (79, 79, 3, 0)", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        const fs::path file = dir_.path() / "forged.db";
        fs::remove(file);
        auto forged = entries;
        // By reference, so the changed bytes take the place of the genuine ones in the copy.
        for (auto& [name, bytes] : forged) {
            if (name != BackupDataEntry) continue;
            writeFile(file, bytes);
            {
                // The inner block closes the connection before the file is read back, so that the
                // change is complete in it.
                auto db = Database::open({file, {}, {}, false}, OpenMode::Existing);
                ASSERT_TRUE(db);
                exec(*db, c.sql);
            }
            bytes = readFile(file);
        }
        const fs::path bad = backups_ / "SF-VLK-FORGED.ZIP";
        fs::remove(bad);
        test::makeRawZip(bad, forged);
        if (c.reason) {
            expectRefused(restore(bad), before, c.reason);
            continue;
        }
        // The case that restores also undoes the earlier changes, so the tables no longer match
        // the state taken before the loop. It has to stay last: a refused case after it would be
        // compared with the wrong state.
        const RestoreResult r = restore(bad);
        EXPECT_TRUE(r.ok) << r.reason;
        EXPECT_TRUE(r.dataTablesRestored);
    }
}

// Works on paths alone; none of these files or folders has to exist.
TEST(RestoreNames, RecognisesBackupsAndTheirDataFolder)
{
    // Only the file's own name counts, in capitals or small letters, and the first volume of a set
    // is recognised too.
    EXPECT_TRUE(isVelkoraBackupName("/media/usb/sf-vlk-data001-2024-03-05-02.zip"));
    EXPECT_TRUE(isVelkoraBackupName("/b/MV-VLK-DATA001-2024-03-05-01.ZIP.001"));
    EXPECT_FALSE(isVelkoraBackupName("/backups-VLK-/flock.zip"));   // the folder does not make a backup

    const fs::path archive = "/b/SF-VLK-DATA001-2024-03-05-02.ZIP";
    // The data folder's last part is looked for in the archive's name whatever the case, and a
    // slash at the end makes no difference. The root has no such part and so never matches.
    EXPECT_TRUE(backupMatchesDataFolder(archive, "/vlk/data001"));
    EXPECT_TRUE(backupMatchesDataFolder(archive, "/vlk/DATA001/"));
    EXPECT_FALSE(backupMatchesDataFolder(archive, "/vlk/DATA002"));
    EXPECT_FALSE(backupMatchesDataFolder(archive, "/"));
    // A backup folder named after the data set matches whatever the file is.
    EXPECT_TRUE(backupMatchesDataFolder("/b/DATA002/SF-VLK-DATA001-2024-03-05-02.ZIP", "/vlk/DATA002"));

    // The last argument says whether the archive fits the data folder. True gives the plain
    // question; false adds the paragraph about a possibly wrong backup, and the restore is still
    // offered.
    EXPECT_EQ(restoreQuestionText(archive, "/vlk/DATA001", true),
              "\t\tThe Backup File:\r\r/b/SF-VLK-DATA001-2024-03-05-02.ZIP\r\r\tWill be Restored to the Folder:\r\r"
              "/vlk/DATA001\r\r\t\tContinue with the Restore?\r");
    EXPECT_EQ(restoreQuestionText(archive, "/vlk/DATA002", false),
              "\t\tThe Backup File:\r\r/b/SF-VLK-DATA001-2024-03-05-02.ZIP\r\r\tWill be Restored to the Folder:\r\r"
              "/vlk/DATA002\r\r\tBased on the Selected Backup File Name,\r"
              "\tIt May be the wrong Backup for the Data Folder !!!\r\r\t\tContinue with the Restore?\r");
    // For a set of volumes only the first is offered for choosing, the same one makeBackup()
    // returns.
    EXPECT_EQ(restoreFileFilter(true), "Volume 001 of Multi-Volume Backup Files|MV-VLK-*.001");
    EXPECT_EQ(restoreFileFilter(false), "Zip Files|SF-VLK-*.ZIP");
}

}  // namespace
}  // namespace vlk::maintenance
