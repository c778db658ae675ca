#include "runtime/accesscontrol.h"

#include <gtest/gtest.h>
#include <sodium.h>
#include <sqlite3.h>

#include "runtime/database.h"
#include "runtime/scripteduserport.h"
#include "runtime/writerqueue.h"
#include "runtime/writescope.h"
#include "runtime/errormanager.h"
#include "runtime/storechoice.h"
#include "support/ordinaryuser.h"
#include "support/secondstation.h"
#include "support/tempdir.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace vlk {
namespace {
using test::TempDir;
using R = AccessResult;

constexpr const char* kSuper = "BOSS";

// A program's view of the shared program database: its own connection, its
// own process id, and the test's clock.
struct Program {
    std::unique_ptr<Database> db;
    std::unique_ptr<AccessControl> ac;
};

// Another program's writer at work on the program database, in a process of
// its own: from the moment it is started until `ms` later it holds the
// writers' turn and the file's exclusive lock, as a long commit does.
class WriterAtWork {
public:
    WriterAtWork(const DatabasePaths& paths, int ms)
    {
        child_ = ::fork();
        if (child_ == 0) {
            WriterQueue queue(Database::queueFile(paths));
            sqlite3* db = nullptr;
            const bool holding = queue.enter() == WriterQueue::Turn::Ours
                                 && sqlite3_open(paths.program.c_str(), &db) == SQLITE_OK
                                 && sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
            if (!holding || !meeting_.meetThere()) ::_exit(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            ::_exit(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK ? 0 : 2);
        }
        holding_ = child_ > 0 && meeting_.meetHere();
    }
    ~WriterAtWork() { wait(); }
    bool holding() const { return holding_; }
    int wait()
    {
        if (child_ > 0) {
            int status = 0;
            status_ = ::waitpid(child_, &status, 0) == child_ && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            child_ = -1;
        }
        return status_;
    }

private:
    test::Meeting meeting_;
    pid_t child_ = -1;
    bool holding_ = false;
    int status_ = -1;
};

// Whether these tests run on the test server VLK_TEST_SERVER names (the
// CTest entry AccessControlOnServer): every program of a test then opens one
// data set there, each with a program folder of its own, as workstations do.
bool accessOnServer()
{
    const char* store = std::getenv("VLK_TEST_STORE");
    return store && std::string(store) == "server";
}

class AccessTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (!server_) return;
        server_->exec("DROP SCHEMA IF EXISTS " + server_->storeChoice().server.schema + " CASCADE");
        for (const char* t : {"ac_users", "ac_rights", "ac_sessions", "ac_failures", "ac_log"})
            server_->exec(std::string("DROP TABLE IF EXISTS vlk_program.") + t);
    }

    std::unique_ptr<Database> openDatabase(const DatabasePaths& paths, std::string* error)
    {
        if (!accessOnServer()) return Database::open(paths, OpenMode::CreateData, error);
        const char* file = std::getenv("VLK_TEST_SERVER");
        if (!file || !*file) {
            *error = "VLK_TEST_STORE=server wants VLK_TEST_SERVER: run the tests through ctest";
            return nullptr;
        }
        auto choice = readStoreChoice(std::filesystem::path(file), error);
        if (!choice) return nullptr;
        choice->server.schema = "a" + std::to_string(::getpid());
        auto db = Database::open(paths, *choice, nullptr, OpenMode::CreateData, error);
        if (db && !server_) server_ = Database::open(paths, *choice, nullptr, OpenMode::Existing, error);
        return db;
    }

    DatabasePaths paths(bool withProgramDb = true) const
    {
        DatabasePaths paths;
        paths.data = dir_.path() / "data.db";
        if (withProgramDb) paths.program = dir_.path() / "program.db";
        return paths;
    }

    Program start(std::int64_t pid = 100, bool withProgramDb = true,
                  unsigned long long opsLimit = crypto_pwhash_OPSLIMIT_MIN)
    {
        std::string error;
        Program p;
        DatabasePaths where = paths(withProgramDb);
        // Each workstation of a server data set has a program folder of its own.
        if (accessOnServer()) where.program = dir_.path() / ("program" + std::to_string(pid) + ".db");
        p.db = openDatabase(where, &error);
        EXPECT_TRUE(p.db) << error;
        AccessOptions o;
        o.clock = [this] { return now_; };
        o.opsLimit = opsLimit;
        o.memLimit = crypto_pwhash_MEMLIMIT_MIN;
        o.machine = "pc1";
        o.processId = pid;
        p.ac = std::make_unique<AccessControl>(*p.db, kSuper, o);
        EXPECT_TRUE(p.ac->ready());
        return p;
    }

    // The super user, a second supervisor, a clerk at level 2, logged in as the super user.
    Program startWithStaff()
    {
        Program p = start();
        EXPECT_EQ(p.ac->createFirstUser(kSuper, "Owner", "root password"), R::Ok);
        EXPECT_EQ(p.ac->logIn(kSuper, "root password"), R::Ok);
        EXPECT_EQ(p.ac->createUser("SUPER3", "Manager", 3, "manager pw3"), R::Ok);
        EXPECT_EQ(p.ac->createUser("clerk", "Clerk", 2, "clerk pw2"), R::Ok);
        return p;
    }

    // The first value SQL written for the program folder's tables ("prg.")
    // reads, on either store.
    static std::string column(Database& db, std::string sql)
    {
        if (db.onServer())
            for (std::size_t at; (at = sql.find("prg.")) != std::string::npos;) sql.replace(at, 4, "vlk_program.");
        const auto rows = db.query(sql);
        return rows && !rows->empty() ? sqlText(rows->front().front()) : std::string();
    }

    TempDir dir_{"access"};
    std::unique_ptr<Database> server_;   // the tests' own connection to the server, for the clean-up
    std::int64_t now_ = 1'000'000;
};

TEST_F(AccessTest, AccessFreshInstallationHasNoUsersAndNoBuiltInLogin)
{
    Program p = start();
    EXPECT_FALSE(p.ac->hasUsers());
    EXPECT_EQ(p.ac->logIn("", ""), R::Refused);
    EXPECT_EQ(p.ac->logIn(kSuper, ""), R::Refused);
    EXPECT_EQ(p.ac->rightsFor("Main", "Access||BrowseOpr"), "000");

    EXPECT_EQ(p.ac->createFirstUser(kSuper, "Owner", ""), R::InvalidPassword);
    EXPECT_EQ(p.ac->createFirstUser(kSuper, "Owner", "secret pw"), R::Ok);
    EXPECT_TRUE(p.ac->hasUsers());
    EXPECT_EQ(p.ac->createFirstUser("OTHER", "Intruder", "intruder pw"), R::UsersExist);
    EXPECT_EQ(p.ac->logIn("OTHER", "x"), R::Refused);

    ASSERT_EQ(p.ac->logIn(kSuper, "secret pw"), R::Ok);
    EXPECT_EQ(p.ac->currentLevel(), AccessControl::kSupervisorLevel);
}

TEST_F(AccessTest, AccessFirstUserIsSupervisorEvenWithoutSuperUserSetting)
{
    Program p = start();
    EXPECT_EQ(p.ac->createFirstUser("admin", "Admin", "password"), R::Ok);
    ASSERT_EQ(p.ac->logIn("admin", "password"), R::Ok);
    EXPECT_TRUE(p.ac->isAdministrator());
    EXPECT_EQ(p.ac->createUser("u", "U", 1, "password"), R::Ok);
}

TEST_F(AccessTest, AccessLoginNamesAreCheckedAndComparedWithoutCase)
{
    Program p = startWithStaff();
    struct Case {
        const char* login;
        R expected;
    } cases[] = {
        {"", R::InvalidLogin},
        {"   ", R::InvalidLogin},
        {" lead", R::InvalidLogin},
        {"tab\there", R::InvalidLogin},
        {"ABCDEFGHIJKLM", R::InvalidLogin},       // 13 characters
        {"ABCDEFGHIJKL", R::Ok},                  // 12
        {"\xC3\xA9tienne12345", R::Ok},           // 12 characters, 13 bytes
        {"\xC3\x89TIENNE12345", R::Ok},           // only ASCII letters are folded
        {"trail   ", R::Ok},                      // stored as "trail"
        {"CLERK", R::DuplicateLogin},
        {"clerk  ", R::DuplicateLogin},
    };
    for (const Case& c : cases) EXPECT_EQ(p.ac->createUser(c.login, "n", 1, "password"), c.expected) << c.login;

    EXPECT_EQ(p.ac->logIn("TRAIL", "password"), R::Ok);
    EXPECT_EQ(p.ac->currentLogin(), "trail");
}

TEST_F(AccessTest, AccessLogInRefusesUnknownLoginAndWrongPasswordAlike)
{
    Program p = startWithStaff();
    p.ac->logOut();
    EXPECT_EQ(p.ac->logIn("nobody", "clerk pw2"), R::Refused);
    EXPECT_EQ(p.ac->logIn("clerk", "CLERK PW2"), R::Refused);
    EXPECT_EQ(p.ac->logIn("clerk", "clerk pw2 "), R::Refused);
    EXPECT_FALSE(p.ac->loggedIn());
    EXPECT_EQ(p.ac->currentLogin(), "");
    EXPECT_EQ(p.ac->currentLevel(), 0);

    ASSERT_EQ(p.ac->logIn("Clerk ", "clerk pw2"), R::Ok);
    EXPECT_EQ(p.ac->currentLogin(), "clerk");
    EXPECT_EQ(p.ac->currentLevel(), 2);
    // A failed attempt to log on again keeps the user who was logged in.
    EXPECT_EQ(p.ac->logIn("SUPER3", "wrong"), R::Refused);
    EXPECT_EQ(p.ac->currentLogin(), "clerk");
}

TEST_F(AccessTest, AccessPasswordsAreStoredOnlyAsArgon2idHashes)
{
    Program p = startWithStaff();
    const std::string stored = column(*p.db, "SELECT pwhash FROM prg.ac_users WHERE login = 'clerk'");
    EXPECT_EQ(stored.rfind("$argon2id$", 0), 0u) << stored;
    EXPECT_EQ(stored.find("clerk pw2"), std::string::npos);
    p.db.reset();
    EXPECT_EQ(test::readFile(dir_.path() / "program.db").find("root password"), std::string::npos);
}

TEST_F(AccessTest, AccessOnlySuperUserAndLevelThreeMaintainUsers)
{
    Program p = startWithStaff();
    ASSERT_EQ(p.ac->changeUser(kSuper, "Owner", 1), R::Ok);  // the super user needs no level of 3
    struct Case {
        const char* login;
        const char* password;
        R expected;
    } actors[] = {
        {kSuper, "root password", R::Ok},
        {"SUPER3", "manager pw3", R::Ok},
        {"clerk", "clerk pw2", R::NotPermitted},
        {nullptr, nullptr, R::NotLoggedIn},
    };
    for (const Case& a : actors) {
        p.ac->logOut();
        if (a.login) {
            ASSERT_EQ(p.ac->logIn(a.login, a.password), R::Ok);
        }
        SCOPED_TRACE(a.login ? a.login : "nobody");
        std::vector<UserInfo> users;
        std::string rights;
        EXPECT_EQ(p.ac->createUser("temp", "Temp", 1, "temp pass"), a.expected);
        EXPECT_EQ(p.ac->changeUser("temp", "Temp", 2), a.expected);
        EXPECT_EQ(p.ac->setPassword("temp", "temp pass2"), a.expected);
        EXPECT_EQ(p.ac->setRights("Main", "temp", "1"), a.expected);
        EXPECT_EQ(p.ac->storedRights("Main", "temp", rights), a.expected);
        EXPECT_EQ(p.ac->listUsers(users), a.expected);
        EXPECT_EQ(users.empty(), a.expected != R::Ok);
        EXPECT_EQ(p.ac->deleteUser("temp"), a.expected);
    }
    // The refused creations left no account behind.
    p.ac->logOut();
    EXPECT_EQ(p.ac->logIn("temp", "temp pass"), R::Refused);
}

TEST_F(AccessTest, AccessMaintenanceRefusesBadInputAndKeepsAnAdministrator)
{
    Program p = startWithStaff();
    EXPECT_EQ(p.ac->createUser("x", "X", 0, "password"), R::InvalidLevel);
    EXPECT_EQ(p.ac->createUser("x", "X", 4, "password"), R::InvalidLevel);
    EXPECT_EQ(p.ac->createUser("x", "X", 1, ""), R::InvalidPassword);
    EXPECT_EQ(p.ac->changeUser("nobody", "N", 1), R::UnknownUser);
    EXPECT_EQ(p.ac->deleteUser("nobody"), R::UnknownUser);
    EXPECT_EQ(p.ac->setPassword("nobody", "password"), R::UnknownUser);

    // A super user below level 3 does not count as the one left to maintain
    // users (the frame offers that by the level): the last level-3 user
    // stays one, and comes back once the super user is level 3 again.
    ASSERT_EQ(p.ac->changeUser(kSuper, "Owner", 1), R::Ok);
    EXPECT_EQ(p.ac->deleteUser("SUPER3"), R::LastAdministrator);
    EXPECT_EQ(p.ac->changeUser("SUPER3", "Manager", 2), R::LastAdministrator);
    ASSERT_EQ(p.ac->changeUser(kSuper, "Owner", 3), R::Ok);
    std::vector<UserInfo> users;
    ASSERT_EQ(p.ac->listUsers(users), R::Ok);
    ASSERT_EQ(users.size(), 3u);
    for (const UserInfo& u : users) EXPECT_EQ(u.level, u.login == "clerk" ? 2 : 3) << u.login;

    // With the super user's account gone, the last level-3 user must stay one.
    ASSERT_EQ(p.ac->logIn("SUPER3", "manager pw3"), R::Ok);
    ASSERT_EQ(p.ac->deleteUser(kSuper), R::Ok);
    EXPECT_EQ(p.ac->changeUser("super3", "Manager", 2), R::LastAdministrator);
    EXPECT_EQ(p.ac->deleteUser("SUPER3"), R::OwnLogin);
    EXPECT_EQ(p.ac->currentLevel(), 3);
    // Nobody deletes the login they are logged in with, another supervisor
    // left or not, however typed: the program would run on with nobody
    // logged in. Another supervisor can.
    ASSERT_EQ(p.ac->changeUser("clerk", "Clerk", 3), R::Ok);
    EXPECT_EQ(p.ac->deleteUser("super3 "), R::OwnLogin);
    EXPECT_TRUE(p.ac->loggedIn());
    EXPECT_EQ(p.ac->currentLevel(), 3);
    ASSERT_EQ(p.ac->logIn("clerk", "clerk pw2"), R::Ok);
    EXPECT_EQ(p.ac->deleteUser("SUPER3"), R::Ok);
    EXPECT_EQ(p.ac->logIn("SUPER3", "manager pw3"), R::Refused);
}

TEST_F(AccessTest, AccessPasswordChangeNeedsTheOldPassword)
{
    Program p = startWithStaff();
    p.ac->logOut();
    EXPECT_EQ(p.ac->changePassword("clerk pw2", "new password"), R::NotLoggedIn);
    ASSERT_EQ(p.ac->logIn("clerk", "clerk pw2"), R::Ok);
    EXPECT_EQ(p.ac->changePassword("wrong", "new password"), R::WrongPassword);
    EXPECT_EQ(p.ac->changePassword("clerk pw2", ""), R::InvalidPassword);
    EXPECT_EQ(p.ac->changePassword("clerk pw2", "new password"), R::Ok);
    p.ac->logOut();
    EXPECT_EQ(p.ac->logIn("clerk", "clerk pw2"), R::Refused);
    EXPECT_EQ(p.ac->logIn("clerk", "new password"), R::Ok);

    // An administrator resets a forgotten password without knowing it.
    ASSERT_EQ(p.ac->logIn(kSuper, "root password"), R::Ok);
    ASSERT_EQ(p.ac->setPassword("CLERK", "reset password"), R::Ok);
    EXPECT_EQ(p.ac->logIn("clerk", "reset password"), R::Ok);
}

TEST_F(AccessTest, AccessRightsStringHasOneCharacterPerEntry)
{
    Program p = startWithStaff();
    ASSERT_EQ(p.ac->setRights("SelectFlockDataset", "clerk", "101"), R::Ok);
    ASSERT_EQ(p.ac->setRights("BrwLambingStats", "clerk", "0"), R::Ok);
    ASSERT_EQ(p.ac->logIn("clerk", "clerk pw2"), R::Ok);
    struct Case {
        const char* window;
        const char* controls;
        const char* expected;
    } cases[] = {
        {"SelectFlockDataset", "Access|InsertBtn|EditBtn", "101"},
        {"selectflockdataset", "Access|InsertBtn|EditBtn", "101"},          // names ignore case
        {"SelectFlockDataset", "Access|InsertBtn|EditBtn|||", "101111"},    // empty entries default to allowed
        {"SelectFlockDataset", "Access", "1"},                              // stored beyond the list: ignored
        {"SelectFlockDataset", "", "1"},
        {"BrwLambingStats", "Access|InsertBtn|EditBtn|DeleteBtn", "0111"},  // a short stored string
        {"Main", "Access||BrowseOpr", "111"},                               // nothing stored: all allowed
    };
    for (const Case& c : cases) EXPECT_EQ(p.ac->rightsFor(c.window, c.controls), c.expected) << c.window;
    EXPECT_EQ(p.ac->rightsFor("Main", std::string(250, '|')), std::string(251, '1'));
}

TEST_F(AccessTest, AccessSupervisorsAlwaysGetEveryRight)
{
    Program p = startWithStaff();
    for (const char* login : {kSuper, "SUPER3", "clerk"}) ASSERT_EQ(p.ac->setRights("Main", login, "000"), R::Ok);
    struct Case {
        const char* login;
        const char* password;
        const char* expected;
    } cases[] = {
        {kSuper, "root password", "111"},
        {"SUPER3", "manager pw3", "111"},
        {"clerk", "clerk pw2", "000"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(p.ac->logIn(c.login, c.password), R::Ok);
        EXPECT_EQ(p.ac->rightsFor("Main", "Access||BrowseOpr"), c.expected) << c.login;
    }
    // A supervisor demoted meanwhile loses the exemption at the next read.
    ASSERT_EQ(p.ac->logIn(kSuper, "root password"), R::Ok);
    ASSERT_EQ(p.ac->changeUser("SUPER3", "Manager", 2), R::Ok);
    ASSERT_EQ(p.ac->logIn("SUPER3", "manager pw3"), R::Ok);
    EXPECT_EQ(p.ac->rightsFor("Main", "Access||BrowseOpr"), "000");
    EXPECT_EQ(p.ac->setRights("Main", "SUPER3", "111"), R::NotPermitted);
}

TEST_F(AccessTest, AccessStoredRightsAreReplacedRemovedAndChecked)
{
    Program p = startWithStaff();
    std::string rights;
    EXPECT_EQ(p.ac->setRights("Main", "clerk", "1x1"), R::InvalidRights);
    EXPECT_EQ(p.ac->setRights("Main", "clerk", "1 1"), R::InvalidRights);
    EXPECT_EQ(p.ac->setRights("Main", "nobody", "1"), R::UnknownUser);
    ASSERT_EQ(p.ac->setRights("Main", "clerk", "100"), R::Ok);
    ASSERT_EQ(p.ac->setRights("MAIN", "CLERK", "110"), R::Ok);
    ASSERT_EQ(p.ac->storedRights("Main", "clerk", rights), R::Ok);
    EXPECT_EQ(rights, "110");
    ASSERT_EQ(p.ac->setRights("Main", "clerk", ""), R::Ok);
    ASSERT_EQ(p.ac->storedRights("Main", "clerk", rights), R::Ok);
    EXPECT_EQ(rights, "");

    // Several users at once are stored all or none.
    std::string failed;
    EXPECT_EQ(p.ac->setRights("Main", {{"clerk", "011"}, {"nobody", "1"}}, &failed), R::UnknownUser);
    EXPECT_EQ(failed, "nobody");
    ASSERT_EQ(p.ac->storedRights("Main", "clerk", rights), R::Ok);
    EXPECT_EQ(rights, "");

    // A deleted user's rights do not pass to a new user of the same login.
    ASSERT_EQ(p.ac->setRights("Main", "clerk", "0"), R::Ok);
    ASSERT_EQ(p.ac->deleteUser("clerk"), R::Ok);
    ASSERT_EQ(p.ac->createUser("clerk", "New clerk", 1, "password"), R::Ok);
    ASSERT_EQ(p.ac->logIn("clerk", "password"), R::Ok);
    EXPECT_EQ(p.ac->rightsFor("Main", "Access"), "1");
}

// A lock that another program's writer holds while it works is waited out,
// however far past the limit for a lock nobody answers for: the rights are
// read and written once it goes, and nobody is told of a missing right.
TEST_F(AccessTest, AccessALockOfAWriterAtWorkIsWaitedOut)
{
    if (accessOnServer()) GTEST_SKIP() << "a writer at work on the data folder's own database files";
    Program p = startWithStaff();
    ASSERT_EQ(p.ac->setRights("Window", "clerk", "10"), R::Ok);
    p.db->setBusyTimeout(100);
    ScriptedUserPort port;
    const auto whileHeld = [&](const char* what, const std::function<void()>& check) {
        SCOPED_TRACE(what);
        WriterAtWork writer(paths(), 800);
        ASSERT_TRUE(writer.holding());
        check();
        EXPECT_EQ(writer.wait(), 0);
    };
    whileHeld("the super user's right", [&] { EXPECT_TRUE(p.ac->requireRight(port, "Window", "Access|InsertBtn", 1)); });
    whileHeld("rights stored", [&] { EXPECT_EQ(p.ac->setRights("Window", "clerk", "11"), R::Ok); });
    whileHeld("a log-in", [&] { EXPECT_EQ(p.ac->logIn("clerk", "clerk pw2"), R::Ok); });
    whileHeld("a clerk's right", [&] { EXPECT_TRUE(p.ac->requireRight(port, "Window", "Access|InsertBtn", 1)); });
    EXPECT_TRUE(port.messages().empty()) << port.lastMessage().text;
}

// A thread with a wait hook is told, once a writer of another process has
// kept it waiting a second, whose work it waits for (the login and machine
// that writer's program logged in with) about every tenth of a second, and
// once more as the wait ends. A cancelled wait writes nothing and says
// nothing, and leaves the queue to the next writer; a write begun from the
// hook is refused at once rather than queue behind its own thread.
TEST_F(AccessTest, AccessAWaitBehindAnotherStationIsToldAndMayBeCancelled)
{
    if (accessOnServer()) GTEST_SKIP() << "the data folder's writers' queue between its own stations (the server's wait: WriteScopeTest)";
    Program p = startWithStaff();
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelled" : "waited out");
        std::vector<WriterWait> told;
        int nestedBegin = SQLITE_OK;
        auto other = Database::open(paths(), OpenMode::Existing);
        ASSERT_TRUE(other);
        const WriterWaitHook before = WriterQueue::setWaitHook([&](const WriterWait& wait) {
            told.push_back(wait);
            if (told.size() == 1) nestedBegin = WriteScope(*other).started() ? SQLITE_OK : SQLITE_BUSY;
            return cancel && told.size() == 3 ? WaitAnswer::Cancel : WaitAnswer::Wait;
        });
        WriterAtWork writer(paths(), 1600);
        ASSERT_TRUE(writer.holding());
        ScriptedUserPort port;
        ErrorManager errors(port);
        {
            WriteScope tx(*p.db);
            EXPECT_EQ(tx.started(), !cancel);
            EXPECT_EQ(tx.cancelled(), cancel);
            EXPECT_EQ(tx.reportUnlessStarted(errors, "ac_users"), !cancel);
            MessageArgs args;
            args.errorText = tx.errorText();
            if (cancel) errors.throwMessage(Msg::PutError, args);
        }
        EXPECT_TRUE(port.messages().empty());
        WriterQueue::setWaitHook(before);
        ASSERT_GE(told.size(), 3u);
        EXPECT_GE(told.front().waited, WriterQueue::kFirstTold);
        EXPECT_EQ(told.front().login, kSuper);
        EXPECT_EQ(told.front().machine, "pc1");
        EXPECT_FALSE(told.front().over);
        EXPECT_TRUE(told.back().over);
        EXPECT_EQ(nestedBegin, SQLITE_BUSY);
        if (cancel) {
            EXPECT_EQ(told.size(), 4u);
            // Saved again at once, behind the same writer: the wait given up
            // is not in the way.
            const WriterWaitHook keep = WriterQueue::setWaitHook([](const WriterWait&) { return WaitAnswer::Wait; });
            WriteScope again(*p.db);
            EXPECT_TRUE(again.started()) << again.errorText();
            WriterQueue::setWaitHook(keep);
        }
        EXPECT_EQ(writer.wait(), 0);
        WriteScope next(*p.db);
        EXPECT_TRUE(next.started());
    }
}

// The session's heartbeat never waits for the writers' turn: behind a writer
// at work (another station's, or this program's own long import on its worker
// thread) the beat is skipped at once, no wait box told of it, and the next
// beat after the writer stamps the session.
TEST_F(AccessTest, AccessAHeartbeatBehindAWriterIsSkippedWithoutWaiting)
{
    if (accessOnServer()) GTEST_SKIP() << "the data folder's writers' queue between its own stations";
    Program p = startWithStaff();
    int told = 0;
    const WriterWaitHook before = WriterQueue::setWaitHook([&](const WriterWait& wait) {
        if (!wait.over) ++told;
        return WaitAnswer::Wait;
    });
    {
        WriterAtWork writer(paths(), 1600);
        ASSERT_TRUE(writer.holding());
        now_ += 50;
        EXPECT_FALSE(p.ac->heartbeat());
        EXPECT_EQ(told, 0);
        EXPECT_EQ(writer.wait(), 0);
    }
    WriterQueue::setWaitHook(before);
    EXPECT_EQ(p.ac->loggedOnUsers().value().front().lastHeartbeat, 1'000'000);
    now_ += 50;
    EXPECT_TRUE(p.ac->heartbeat());
    EXPECT_EQ(p.ac->loggedOnUsers().value().front().lastHeartbeat, 1'000'100);
    // A write of the thread after the beat waits its turn as before.
    WriteScope next(*p.db);
    EXPECT_TRUE(next.started());
}

// A lock nobody in the writers' queue answers for (taken outside it, or left
// behind) fails once the limit is past, and is told as what it is: a right
// that could not be read is never told as one the user lacks, and the level
// stays the one last read.
TEST_F(AccessTest, AccessALockNobodyAnswersForIsAStorageFailureNotARefusal)
{
    if (accessOnServer()) GTEST_SKIP() << "a lock taken on the program folder's database file past the writers' queue";
    Program p = startWithStaff();
    ASSERT_EQ(p.ac->setRights("Window", "clerk", "10"), R::Ok);
    ASSERT_EQ(p.ac->logIn("clerk", "clerk pw2"), R::Ok);
    p.db->setBusyTimeout(100);
    ScriptedUserPort port;
    EXPECT_FALSE(p.ac->requireRight(port, "Window", "Access|InsertBtn", 1));
    EXPECT_EQ(port.lastMessage().text, NoRightText);

    sqlite3* outside = nullptr;
    ASSERT_EQ(sqlite3_open((dir_.path() / "program.db").c_str(), &outside), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(outside, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    port.clear();
    EXPECT_FALSE(p.ac->requireRight(port, "Window", "Access|InsertBtn", 0));
    ASSERT_EQ(port.messages().size(), 1u);
    EXPECT_EQ(port.lastMessage().text, "The user database in the folder \"" + dir_.path().string()
                                           + "\" could not be read or written: database is locked.");
    EXPECT_EQ(p.ac->currentLevel(), 2);
    EXPECT_EQ(p.ac->changePassword("clerk pw2", "clerk pw22"), R::StorageError);
    // Sessions that cannot be read are not told as nobody logged on, nor
    // users that cannot be read as a new installation's none.
    EXPECT_FALSE(p.ac->loggedOnUsers());
    EXPECT_NE(p.ac->storageFailureText().find("database is locked"), std::string::npos);
    bool unread = false;
    EXPECT_FALSE(p.ac->hasUsers(&unread));
    EXPECT_TRUE(unread);
    EXPECT_EQ(p.ac->createFirstUser("newboss", "Usurper", "long enough"), R::StorageError);
    sqlite3_exec(outside, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(outside);

    port.clear();
    EXPECT_TRUE(p.ac->requireRight(port, "Window", "Access|InsertBtn", 0));
    EXPECT_TRUE(port.messages().empty());
}

TEST_F(AccessTest, AccessSessionsOfSeveralProgramsAndTheirExpiry)
{
    Program a = startWithStaff();
    Program b = start(200);
    ASSERT_EQ(b.ac->logIn("clerk", "clerk pw2"), R::Ok);
    auto sessions = a.ac->loggedOnUsers().value();
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_EQ(sessions[0].login, kSuper);
    EXPECT_EQ(sessions[1].login, "clerk");
    EXPECT_EQ(sessions[1].processId, 200);
    EXPECT_EQ(sessions[1].machine, "pc1");

    // Only a keeps its heartbeat; b has crashed.
    now_ += 100;
    EXPECT_TRUE(a.ac->heartbeat());
    now_ += 100;
    sessions = a.ac->loggedOnUsers().value();
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].login, kSuper);
    EXPECT_EQ(sessions[0].lastHeartbeat, 1'000'100);

    // Logging on again replaces one's own session instead of adding one.
    ASSERT_EQ(a.ac->logIn("SUPER3", "manager pw3"), R::Ok);
    sessions = a.ac->loggedOnUsers().value();
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].login, "SUPER3");
    // The crashed program's row went with that log-in, so its heartbeat finds nothing.
    EXPECT_FALSE(b.ac->heartbeat());

    a.ac->logOut();
    EXPECT_TRUE(a.ac->loggedOnUsers().value().empty());
    EXPECT_FALSE(a.ac->heartbeat());
}

TEST_F(AccessTest, AccessDeletingAUserEndsTheirSessions)
{
    Program a = startWithStaff();
    Program b = start(200);
    ASSERT_EQ(b.ac->logIn("clerk", "clerk pw2"), R::Ok);
    ASSERT_EQ(a.ac->deleteUser("clerk"), R::Ok);
    EXPECT_FALSE(b.ac->heartbeat());
    EXPECT_EQ(b.ac->currentLevel(), 0);
    EXPECT_EQ(b.ac->rightsFor("Main", "Access"), "0");
}

TEST_F(AccessTest, AccessTablesLiveInTheProgramDatabaseElseInMain)
{
    if (accessOnServer()) GTEST_SKIP() << "where the data folder's store keeps the tables without a program database";
    {
        Program p = start(100, true);
        EXPECT_EQ(column(*p.db, "SELECT count(*) FROM prg.sqlite_master WHERE name LIKE 'ac_%'"), "5");
        EXPECT_EQ(column(*p.db, "SELECT count(*) FROM main.sqlite_master WHERE name LIKE 'ac_%'"), "0");
    }
    std::filesystem::remove(dir_.path() / "data.db");
    Program p = start(100, false);
    EXPECT_EQ(column(*p.db, "SELECT count(*) FROM main.sqlite_master WHERE name LIKE 'ac_%'"), "5");
    EXPECT_EQ(p.ac->createFirstUser("a", "A", "password"), R::Ok);
    EXPECT_EQ(p.ac->logIn("a", "password"), R::Ok);
}

// An installation made before the failure count and the access log gets
// them at its next start, and its users log in as before.
TEST_F(AccessTest, AccessAnOlderInstallationGetsTheTablesItLacks)
{
    {
        Program p = startWithStaff();
        const std::string program = accessOnServer() ? "vlk_program." : "prg.";
        ASSERT_EQ(p.db->exec("DROP TABLE " + program + "ac_failures; DROP TABLE " + program + "ac_log"), 0);
    }
    Program p = start();
    EXPECT_EQ(column(*p.db, accessOnServer() ? "SELECT count(*) FROM pg_tables WHERE schemaname = 'vlk_program' "
                                               "AND tablename LIKE 'ac\\_%'"
                                             : "SELECT count(*) FROM prg.sqlite_master WHERE type = 'table' "
                                               "AND name LIKE 'ac_%'"),
              "5");
    EXPECT_EQ(p.ac->logIn("clerk", "wrong one"), R::Refused);
    EXPECT_EQ(p.ac->logIn("clerk", "clerk pw2"), R::Ok);
}

// A user table that cannot be written names its folder and the cause, so the
// user knows what to fix.
TEST_F(AccessTest, AccessStorageFailureInAReadOnlyFolderSaysWhereAndWhy)
{
    if (accessOnServer()) GTEST_SKIP() << "the data folder's database files in a read-only folder";
    {
        Program p = start();
        ASSERT_EQ(p.ac->createFirstUser(kSuper, "Owner", "root password"), R::Ok);
    }
    namespace fs = std::filesystem;
    // Files anyone may write in a folder nobody may: only the folder refuses.
    for (const char* file : {"data.db", "program.db"})
        fs::permissions(dir_.path() / file, static_cast<fs::perms>(0666));
    fs::permissions(dir_.path(), static_cast<fs::perms>(0555));
    test::OrdinaryUser user;
    if (!user.ok()) GTEST_SKIP() << "running as root, and root may write into a read-only folder";
    auto db = Database::open({dir_.path() / "data.db", dir_.path() / "program.db", {}, false}, OpenMode::Existing);
    ASSERT_TRUE(db);
    AccessControl access(*db, kSuper);
    // Tables that exist are only read, so opening takes no journal; the
    // log-in writes its session and stops with this text.
    EXPECT_TRUE(access.ready());
    EXPECT_EQ(access.logIn(kSuper, "root password"), R::StorageError);
    EXPECT_EQ(access.storageFailureText(), "The user database in the folder \"" + dir_.path().string()
                                               + "\" could not be read or written: permission denied.");
}

TEST_F(AccessTest, AccessStorageFailureOnAFullDiskSaysWhereAndWhy)
{
    if (accessOnServer()) GTEST_SKIP() << "the data folder's database file on a full disk";
    Program p = start();
    ASSERT_EQ(p.ac->createFirstUser(kSuper, "Owner", "root password"), R::Ok);
    // The database may grow no further and its pages are full, as on a full
    // disk (which root meets too): other sessions' rows, large then as small
    // as rows get, fill it.
    ASSERT_EQ(p.db->exec("PRAGMA prg.max_page_count = " + column(*p.db, "PRAGMA prg.page_count")), SQLITE_OK);
    for (const char* machine : {"hex(randomblob(500))", "''"}) {
        const std::string fill = "INSERT INTO prg.ac_sessions (login, machine, pid, started, heartbeat) VALUES ('', "
                                 + std::string(machine) + ", 0, 0, " + std::to_string(now_) + ")";
        int rc = SQLITE_OK;
        for (int i = 0; i < 10000 && rc == SQLITE_OK; ++i) rc = p.db->exec(fill);
        ASSERT_EQ(rc, SQLITE_FULL);
    }
    EXPECT_EQ(p.ac->logIn(kSuper, "root password"), R::StorageError);
    EXPECT_EQ(p.ac->storageFailureText(), "The user database in the folder \"" + dir_.path().string()
                                              + "\" could not be read or written: disk full.");
}

TEST_F(AccessTest, AccessCheaperHashIsRenewedAtLogIn)
{
    Program cheap = start();
    ASSERT_EQ(cheap.ac->createFirstUser("a", "A", "password"), R::Ok);
    const std::string before = column(*cheap.db, "SELECT pwhash FROM prg.ac_users");
    cheap.ac.reset();
    cheap.db.reset();

    Program dearer = start(100, true, crypto_pwhash_OPSLIMIT_MIN + 1);
    ASSERT_EQ(dearer.ac->logIn("a", "password"), R::Ok);
    const std::string after = column(*dearer.db, "SELECT pwhash FROM prg.ac_users");
    EXPECT_NE(before, after);
    dearer.ac->logOut();
    EXPECT_EQ(dearer.ac->logIn("a", "password"), R::Ok);
}

TEST_F(AccessTest, AccessPasswordsShorterThanEightCharactersAreRefusedEverywhere)
{
    Program p = start();
    // Characters, not bytes: seven accented letters are fourteen bytes.
    for (const char* shortOne : {"", "1", "1234567", "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"})
        EXPECT_EQ(p.ac->createFirstUser(kSuper, "Owner", shortOne), R::InvalidPassword) << shortOne;
    EXPECT_FALSE(p.ac->hasUsers());
    ASSERT_EQ(p.ac->createFirstUser(kSuper, "Owner", "12345678"), R::Ok);
    ASSERT_EQ(p.ac->logIn(kSuper, "12345678"), R::Ok);
    EXPECT_EQ(p.ac->createUser("clerk", "Clerk", 2, "1234567"), R::InvalidPassword);
    ASSERT_EQ(p.ac->createUser("clerk", "Clerk", 2, "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"), R::Ok);
    EXPECT_EQ(p.ac->setPassword("clerk", "1"), R::InvalidPassword);
    EXPECT_EQ(p.ac->changePassword("12345678", "1234567"), R::InvalidPassword);
    // Nothing was changed by the refusals.
    p.ac->logOut();
    EXPECT_EQ(p.ac->logIn("clerk", "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"), R::Ok);
    EXPECT_EQ(p.ac->logIn(kSuper, "12345678"), R::Ok);
}

TEST_F(AccessTest, AccessFailedLogInsWaitLongerEachTimeButTheRightPasswordStillWorks)
{
    Program p = startWithStaff();
    p.ac->logOut();
    for (int i = 0; i < AccessControl::kFreeAttempts; ++i) ASSERT_EQ(p.ac->logIn(kSuper, "wrong"), R::Refused);
    // From the sixth on, each attempt waits after the last failure, doubling up to five minutes;
    // an attempt within the wait is not even heard, so it neither counts nor logs in.
    for (const std::int64_t wait : {5, 10, 20, 40, 80, 160, 300, 300}) {
        SCOPED_TRACE(wait);
        now_ += wait - 1;
        EXPECT_EQ(p.ac->logIn(kSuper, "root password"), R::TooSoon);
        EXPECT_EQ(p.ac->retryAfter(), 1);
        now_ += 1;
        EXPECT_EQ(p.ac->logIn(kSuper, "wrong"), R::Refused);
    }
    EXPECT_FALSE(p.ac->loggedIn());
    // The count is kept with the users, so another machine waits as well; other logins do not.
    Program other = start(200);
    EXPECT_EQ(other.ac->logIn("boss ", "root password"), R::TooSoon);
    EXPECT_EQ(other.ac->retryAfter(), 300);
    EXPECT_EQ(other.ac->logIn("clerk", "clerk pw2"), R::Ok);

    now_ += 300;
    ASSERT_EQ(p.ac->logIn(kSuper, "root password"), R::Ok);
    // A success starts the count again.
    p.ac->logOut();
    for (int i = 0; i < AccessControl::kFreeAttempts; ++i) EXPECT_EQ(p.ac->logIn(kSuper, "wrong"), R::Refused);
    EXPECT_EQ(p.ac->logIn(kSuper, "root password"), R::TooSoon);
}

TEST_F(AccessTest, AccessFailedLogInsAreLoggedWithoutThePassword)
{
    Program p = startWithStaff();
    p.ac->logOut();
    ASSERT_EQ(p.ac->logIn("clerk", "guessed one"), R::Refused);
    // A login nobody has is logged and held back like one that exists, so the answers do not tell them apart.
    for (int i = 0; i < AccessControl::kFreeAttempts; ++i) ASSERT_EQ(p.ac->logIn("nobody", "guessed two"), R::Refused);
    EXPECT_EQ(p.ac->logIn("nobody", "guessed two"), R::TooSoon);
    // Text no login could be is logged without it.
    ASSERT_EQ(p.ac->logIn(std::string(40, 'x'), "guessed three"), R::Refused);

    ASSERT_EQ(p.ac->logIn("clerk", "clerk pw2"), R::Ok);
    std::vector<AccessLogEntry> log;
    EXPECT_EQ(p.ac->accessLog(log), R::NotPermitted);
    ASSERT_EQ(p.ac->logIn(kSuper, "root password"), R::Ok);
    ASSERT_EQ(p.ac->accessLog(log), R::Ok);
    ASSERT_EQ(log.size(), 7u);
    EXPECT_EQ(log[0].login, "clerk");
    EXPECT_EQ(log[0].machine, "pc1");
    EXPECT_EQ(log[0].processId, 100);
    EXPECT_EQ(log[0].at, now_);
    EXPECT_EQ(log[0].event, "log-in failed");
    EXPECT_EQ(log[1].login, "nobody");
    EXPECT_EQ(log[6].login, "");
    EXPECT_EQ(column(*p.db, "SELECT count(*) FROM prg.ac_log WHERE (login || machine || event) LIKE '%guess%'"), "0");
    p.db.reset();
    EXPECT_EQ(test::readFile(dir_.path() / "program.db").find("guessed"), std::string::npos);
}

}  // namespace
}  // namespace vlk
