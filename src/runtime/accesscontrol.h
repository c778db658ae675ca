// Users, levels, per-window rights strings and log-in sessions.
//
// The tables live in the program folder's database (schema "prg" when it is
// attached, else "main"), or for a data set kept on a server in the
// program's schema there, so that every workstation of the data set sees
// every session; they are created on first use. Passwords are kept
// only as Argon2id hashes.
//
// Who may do what is decided here, not by the windows: user maintenance, the
// rights editor and setting another user's password are refused unless the
// logged-in user is the super user (the login named by the SuperUserName
// setting) or a level-3 user, whatever the window shows.
//
// Rights: a window asks with its name and its control list ("Access|InsertBtn|
// EditBtn", empty entries allowed) and gets one character per entry, "1"
// allowed and "0" not. The super user and level-3 users get all "1". Everyone
// else gets "1" for every entry unless their stored string for that window
// holds "0" at that position, so a window nobody has set up yet is open to
// all users, and a new installation cannot lock itself out. Nobody logged in
// gets all "0".
//
// Failed log-ins: after kFreeAttempts failures in a row for a login, each
// further attempt must wait (kFirstWait seconds, doubling up to kLongestWait)
// after the last failure or is refused unheard (TooSoon). The count lives in
// the user tables, so every machine sees it, and a right password after the
// wait logs in and clears it: nobody is locked out for good. Every failure is
// written to the access log (login, machine, process, time; never the
// password).
//
// Operations that change data check the same right their window shows
// (requireRight), or the level that guards them (requireSupervisor), so a
// caller that skips the window's check is refused too.
//
// Every write is a transaction that waits its turn among the writers, and a
// read waits out a writer's lock as long as the writer is at work
// (database.h). Tables that still cannot be read are a storage failure,
// never a refusal: an operation asking for a right then says why it could
// not be checked, and a user's level is the one last read.
//
// Sessions: every log-in is a row with its machine, process and heartbeat.
// A running program calls heartbeat() well within the timeout; a session
// whose heartbeat is older (a program that crashed) no longer counts as
// logged on and is removed at the next log-in.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vlk {

class Database;
class ServerConnection;
class UserPort;
struct CopiedTable;

// What an operation refused by requireRight tells the user.
inline constexpr std::string_view NoRightText = "Access Restricted!\r\rYou have no right to do this.";

enum class AccessResult {
    Ok,
    Refused,            // log-in: unknown login or wrong password, deliberately the same answer
    NotLoggedIn,
    NotPermitted,       // the logged-in user is neither the super user nor level 3
    UnknownUser,
    DuplicateLogin,
    InvalidLogin,       // empty, longer than 12 characters, or with control characters
    InvalidLevel,
    InvalidPassword,    // shorter than kPasswordLength characters
    WrongPassword,      // change of one's own password: the old one does not match
    InvalidRights,      // characters other than "0" and "1"
    LastAdministrator,  // would leave no level-3 user, so nobody could maintain users
    UsersExist,         // the first user of an installation, but there are users
    TooSoon,            // log-in: too many failures, the wait has not passed (retryAfter())
    OwnLogin,           // deleting the user who is logged in here
    StorageError,
};

struct UserInfo {
    std::string login;
    std::string name;
    int level = 0;
};

struct SessionInfo {
    std::int64_t id = 0;
    std::string login;
    std::string machine;
    std::int64_t processId = 0;
    std::int64_t started = 0;        // seconds since the epoch
    std::int64_t lastHeartbeat = 0;
};

struct AccessLogEntry {
    std::int64_t at = 0;  // seconds since the epoch
    std::string login;    // as typed, for a login that does not exist too
    std::string machine;
    std::int64_t processId = 0;
    std::string event;
};

struct AccessOptions {
    // Seconds since the epoch; tests inject their own.
    std::function<std::int64_t()> clock;
    // A session whose heartbeat is older than this has ended.
    std::int64_t sessionTimeoutSeconds = 120;
    // Argon2id cost; 0 takes libsodium's interactive limits.
    unsigned long long opsLimit = 0;
    std::size_t memLimit = 0;
    // Where this program runs; empty takes the host name and process id.
    std::string machine;
    std::int64_t processId = 0;
};

class AccessControl {
public:
    static constexpr int kSupervisorLevel = 3;
    static constexpr int kLowestLevel = 1;
    static constexpr std::size_t kLoginLength = 12;
    static constexpr std::size_t kPasswordLength = 8;  // characters, at least
    static constexpr int kFreeAttempts = 5;
    static constexpr std::int64_t kFirstWait = 5;      // seconds
    static constexpr std::int64_t kLongestWait = 300;

    AccessControl(Database& db, std::string superUserName, AccessOptions options = {});
    ~AccessControl();
    AccessControl(const AccessControl&) = delete;
    AccessControl& operator=(const AccessControl&) = delete;

    // The login that may do everything, as the settings name it (may change
    // when a new installation's first user is made).
    void setSuperUser(std::string_view superUserName);

    // False when the tables could not be created; every operation then fails.
    bool ready() const { return ready_; }
    // After StorageError (or when not ready): the folder of the user tables'
    // database and why it failed, for the user ("... could not be read or
    // written: permission denied.").
    std::string storageFailureText() const;

    // A new installation has no users: the caller asks for the first one
    // (normally the super user) and creates it with createFirstUser. Users
    // that cannot be read are no new installation: false, with `unread`
    // set (storageFailureText() says why).
    bool hasUsers(bool* unread = nullptr);
    // Only while there are no users; the first user gets level 3.
    AccessResult createFirstUser(std::string_view login, std::string_view name, std::string_view password);

    AccessResult logIn(std::string_view login, std::string_view password);
    // After TooSoon: the seconds left before the login may try again.
    std::int64_t retryAfter() const { return retryAfter_; }
    // The access log, oldest first (super user or level 3 only).
    AccessResult accessLog(std::vector<AccessLogEntry>& entries);
    void logOut();
    bool loggedIn() const { return sessionId_ != 0; }
    // Empty and 0 when nobody is logged in; the level is read afresh so a
    // change by an administrator takes effect at once.
    std::string currentLogin();
    int currentLevel();
    bool isAdministrator();
    // The super user and level-3 users hold every right, whatever is stored
    // for them (rightsFor); a rights editor cannot take one away.
    bool holdsEveryRight(const UserInfo& user) const { return isAdministrator(user); }

    // User maintenance (super user or level 3 only).
    AccessResult createUser(std::string_view login, std::string_view name, int level, std::string_view password);
    AccessResult changeUser(std::string_view login, std::string_view name, int level);
    // Not the logged-in user's own login: the program would run on with
    // nobody logged in (OwnLogin).
    AccessResult deleteUser(std::string_view login);
    AccessResult listUsers(std::vector<UserInfo>& users);
    AccessResult setPassword(std::string_view login, std::string_view password);
    // The logged-in user's own password.
    AccessResult changePassword(std::string_view oldPassword, std::string_view newPassword);

    // The logged-in user's rights string for a window (see the top of this file).
    std::string rightsFor(std::string_view window, std::string_view controlList);
    // The rights editor (super user or level 3 only). An empty string removes
    // the stored rights, so the user is back to the default.
    AccessResult setRights(std::string_view window, std::string_view login, std::string_view rights);
    // Several users' rights for one window, all or none; *failedLogin names
    // the user whose rights were refused.
    struct RightsChange {
        std::string login;
        std::string rights;
    };
    AccessResult setRights(std::string_view window, const std::vector<RightsChange>& changes,
                           std::string* failedLogin = nullptr);
    AccessResult storedRights(std::string_view window, std::string_view login, std::string& rights);
    // An operation's own check of the right at `position` of a window's
    // control list: false, after telling the user through `port`, when the
    // logged-in user does not hold it or the rights cannot be read (then
    // storageFailureText()).
    bool requireRight(UserPort& port, std::string_view window, std::string_view controlList, std::size_t position);
    // An operation that a level guards checks the logged-in user's level
    // itself: false, after telling `refusal` under `caption` through `port`,
    // unless it is the supervisor's. Nobody logged in has no level.
    bool requireSupervisor(UserPort& port, std::string_view refusal = NoRightText,
                           std::string_view caption = "Velkora");

    // Keeps this program's session alive; false when it is gone (logged
    // out elsewhere, or its user deleted).
    bool heartbeat();
    // Sessions whose heartbeat is within the timeout, oldest first; nullopt
    // when they cannot be read (storageFailureText() says why), which tells
    // nothing of who else is logged on.
    std::optional<std::vector<SessionInfo>> loggedOnUsers();

    // One entry per "|"-separated position; an empty list still has one.
    static std::size_t entryCount(std::string_view controlList);

private:
    bool createTables();
    // Keep why the tables failed (the database's cause unless given) for
    // storageFailureText(); StorageError.
    AccessResult storageError(std::string_view cause = {});
    // The same for a transaction that could not begin or commit.
    AccessResult transactionFailed();
    // nullopt for a login nobody has; `unread` set (and the cause kept) when
    // the table could not be read.
    std::optional<UserInfo> findUser(std::string_view login, bool* unread = nullptr);
    std::optional<std::string> passwordHash(std::string_view login, bool* unread = nullptr);
    // The logged-in user read afresh, or as last read when the table cannot
    // be read now (`unread` set); nullopt when logged out or deleted.
    std::optional<UserInfo> sessionUser(bool* unread = nullptr);
    bool isAdministrator(const UserInfo& user) const;
    AccessResult checkAdministrator();
    bool administratorRemains();
    std::string hash(std::string_view password) const;
    std::string table(std::string_view name) const;
    // "window = ?1 AND login = ?2" as the store compares them.
    std::string sameWindow() const;
    std::int64_t now() const;
    // The wait before the next attempt after `failures` failures in a row.
    static std::int64_t waitAfter(std::int64_t failures);
    // Counts a failed log-in and logs it; false when it could not be stored.
    bool recordFailure(std::string_view login);
    bool logEvent(std::string_view login, std::string_view event);

    Database& db_;
    std::string superUser_;
    AccessOptions options_;
    std::string schema_;
    bool ready_ = false;
    std::int64_t sessionId_ = 0;
    std::string sessionLogin_;
    std::optional<UserInfo> sessionUser_;   // as last read
    bool rightsUnread_ = false;             // the last rightsFor() could not read the rights
    std::string dummyHash_;  // verified against for an unknown login, so it costs as long as a known one
    std::string storageCause_;
    std::int64_t retryAfter_ = 0;
};

// The users and their rights of the program folder's database that `source`
// has attached (the data folder's store) written into the program schema
// of the server `target`, inside its open transaction: the access tables
// made there where missing, the users copied only where the server holds
// none yet (a later data set's move finds them there and leaves them). Each
// table's rows read back in key order must equal the source's in count and
// checksum. `copied` gets the tables copied (none when nothing was); false
// with *error saying why.
bool copyUsersToServer(Database& source, ServerConnection& target, std::vector<CopiedTable>* copied,
                       std::string* error);

}  // namespace vlk
