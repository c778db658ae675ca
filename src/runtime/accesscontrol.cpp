/*
 * Keeps the users, their password hashes, window rights, sessions, failed log-ins and a log in
 * five tables, and answers who is logged on and what they may do. The same code serves a SQLite
 * store and a server: statements are written once and renumbered, and names are compared by one
 * shared rule. Construction prepares the tables; logIn then sets the session that later calls rely
 * on, and logOut clears it. User maintenance first passes checkAdministrator, which looks the
 * session's user up again. Writes count only once their WriteScope is committed, so an early
 * return drops them.
 */
#include "runtime/accesscontrol.h"

#include <sodium.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <stdexcept>

#include "runtime/database.h"
#include "runtime/fixedstring.h"
#include "runtime/serverconnection.h"
#include "runtime/storecopy.h"
#include "runtime/tabledecl.h"
#include "runtime/tablesql.h"
#include "runtime/textencoding.h"
#include "runtime/userport.h"
#include "runtime/writerqueue.h"
#include "runtime/writescope.h"

namespace vlk {
namespace {

// The static runs sodium_init once, whatever the number of objects made. The library answers 1
// when it was already initialised, so only a negative result is a failure; that result is kept,
// and later calls throw as well.
void initialiseSodium()
{
    static const int rc = sodium_init();
    if (rc < 0) throw std::runtime_error("libsodium cannot be initialised");
}

// One statement run once with its values bound, its rows then read in
// turn. The SQL is the program's own with its values numbered ?1, ?2, ...;
// a server numbers them $1, $2, ...
class Statement {
public:
    // The renumbering is done once, here; on the data folder's store the SQL is used as written.
    Statement(Database& db, const std::string& sql) : db_(db), sql_(db.onServer() ? serverNumbered(sql) : sql) {}
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Positions count from 1, like the numbers in the SQL. The text is copied, so the caller's may
    // go before the statement runs, and the returned reference lets binds be chained.
    Statement& bind(int i, std::string_view text)
    {
        slot(i) = std::string(text);
        return *this;
    }
    Statement& bind(int i, std::int64_t value)
    {
        slot(i) = value;
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or SQLITE_ERROR; the statement runs at the first step.
    int step()
    {
        // The first step fetches the whole result; later steps only move through it. Values must
        // therefore be bound before it, and a failure of the query shows at the first step, not
        // halfway through the rows.
        if (!ran_) {
            ran_ = true;
            rows_ = db_.query(sql_, binds_);
        }
        // No result means that the query failed, and each further step says so again.
        if (!rows_) return SQLITE_ERROR;
        if (next_ >= rows_->size()) return SQLITE_DONE;
        // current_ is the row just given and next_ the one to come: with two rows the steps leave
        // current_ at 0, then 1, and the third step answers SQLITE_DONE.
        current_ = next_++;
        return SQLITE_ROW;
    }
    // For statements that give no rows. One that returns a row counts as not done here, which is
    // why the insert with RETURNING in logIn uses step instead.
    bool run() { return step() == SQLITE_DONE; }
    // Needs a step that answered SQLITE_ROW, as it reads the current row unchecked. Columns count
    // from 0, unlike the bound values.
    std::string text(int col) const
    {
        const SqlValue& v = (*rows_)[current_][static_cast<std::size_t>(col)];
        if (const auto* t = std::get_if<std::string>(&v)) return *t;
        return sqlText(v);
    }
    // Accepts the number in whatever form the store gives it: a floating value loses its fraction,
    // and a text is read by atoll, which makes 0 of one that is no number. A value of another kind
    // makes std::get throw.
    std::int64_t integer(int col) const
    {
        const SqlValue& v = (*rows_)[current_][static_cast<std::size_t>(col)];
        if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
        if (const auto* d = std::get_if<double>(&v)) return static_cast<std::int64_t>(*d);
        return std::atoll(std::get<std::string>(v).c_str());
    }

private:
    // Changes one character in place, so \"level = ?1\" becomes \"level = $1\" and the rest keeps
    // its position. Quoted text is not told apart: a literal holding a question mark followed by a
    // digit from 1 to 9 would be changed too.
    static std::string serverNumbered(const std::string& sql)
    {
        std::string out = sql;
        for (std::size_t i = 0; i + 1 < out.size(); ++i)
            if (out[i] == '?' && out[i + 1] >= '1' && out[i + 1] <= '9') out[i] = '$';
        return out;
    }
    // Grows the list as needed, so values may be bound in any order. The number must be at least
    // 1, as it is turned into an index by taking 1 off.
    SqlValue& slot(int i)
    {
        const auto at = static_cast<std::size_t>(i - 1);
        if (binds_.size() <= at) binds_.resize(at + 1);
        return binds_[at];
    }

    Database& db_;
    std::string sql_;
    std::vector<SqlValue> binds_;
    // Empty before the first step and after a failed query; ran_ tells the two apart.
    std::optional<std::vector<SqlRow>> rows_;
    bool ran_ = false;
    std::size_t next_ = 0;
    std::size_t current_ = 0;
};

// Logins are STRING(12): trailing blanks carry no meaning.
std::string_view normalLogin(std::string_view login)
{
    return clip(login);
}

// Expects a login already clipped. The encoding is checked before the length, because the length
// is counted in characters: a letter of two bytes counts once. A leading blank and control
// characters are refused.
bool validLogin(std::string_view login)
{
    if (login.empty() || login.front() == ' ' || !isValidUtf8(login)) return false;
    if (utf8Length(login) > AccessControl::kLoginLength) return false;
    // Unsigned, so that the bytes of letters beyond ASCII do not turn negative and fall below
    // 0x20.
    for (unsigned char c : login)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

// Sets a least length only, in characters for valid UTF-8 and in bytes for anything else. Unlike a
// login the password is not clipped, so blanks at its end count.
bool validPassword(std::string_view password)
{
    const std::size_t length = isValidUtf8(password) ? utf8Length(password) : password.size();
    return length >= AccessControl::kPasswordLength;
}

bool validLevel(int level)
{
    return level >= AccessControl::kLowestLevel && level <= AccessControl::kSupervisorLevel;
}

// One byte is held back and stays zero, because gethostname need not end a name that it cuts
// short. A failure gives an empty name.
std::string hostName()
{
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

// Whole seconds since the Unix epoch. Session times, waits and log entries are all kept in this
// unit.
std::int64_t systemSeconds()
{
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// Logins and window names are compared without regard to case as SQLite's
// NOCASE compares them: ASCII letters folded, everything else byte by byte.
// The data folder's store declares the columns so; on a server the
// comparison folds both sides the same way, as its unique indexes do.
std::string folded(bool server, std::string_view column)
{
    // The result is an SQL expression, not a name: \"login\" becomes lower(login COLLATE \"C\") on
    // a server. The unique indexes are built from the same expression, and the ON CONFLICT clauses
    // must repeat it to match them.
    return server ? "lower(" + std::string(column) + " COLLATE \"C\")" : std::string(column);
}

// "column = ?n" compared as above.
std::string sameKey(bool server, std::string_view column, int n)
{
    // For login and 1 a server gets lower(login COLLATE \"C\") = lower(?1::text COLLATE \"C\"),
    // the local store login = ?1. The question mark stays here; Statement renumbers it.
    const std::string value = "?" + std::to_string(n);
    return folded(server, column) + " = " + (server ? "lower(" + value + "::text COLLATE \"C\")" : value);
}

// The access tables in the server's dialect, in `schema` (quoted for SQL).
std::vector<std::string> serverAccessTables(const std::string& schema)
{
    const auto table = [&](const std::string& name) { return schema + "." + name; };
    // Takes the table's name from the index's by cutting at the last underscore: ac_users_key
    // belongs to ac_users. An index name must therefore be the table's name with one more part.
    const auto unique = [&](const std::string& name, const std::string& columns) {
        return "CREATE UNIQUE INDEX IF NOT EXISTS " + name + " ON " + table(name.substr(0, name.rfind('_'))) + " ("
               + columns + ")";
    };
    // Each statement does nothing when its table or index exists, so the list can be run again
    // over a partly made set. The window column is quoted because the word is reserved in
    // PostgreSQL.
    return {
        "CREATE TABLE IF NOT EXISTS " + table("ac_users")
            + " (login TEXT NOT NULL, name TEXT NOT NULL DEFAULT '', level BIGINT NOT NULL, pwhash TEXT NOT NULL)",
        unique("ac_users_key", folded(true, "login")),
        "CREATE TABLE IF NOT EXISTS " + table("ac_rights")
            + " (\"window\" TEXT NOT NULL, login TEXT NOT NULL, rights TEXT NOT NULL)",
        unique("ac_rights_key", folded(true, "\"window\"") + ", " + folded(true, "login")),
        "CREATE TABLE IF NOT EXISTS " + table("ac_sessions")
            + " (id BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, login TEXT NOT NULL, machine TEXT NOT NULL,"
              " pid BIGINT NOT NULL, started BIGINT NOT NULL, heartbeat BIGINT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS " + table("ac_failures")
            + " (login TEXT NOT NULL, failures BIGINT NOT NULL, last BIGINT NOT NULL)",
        unique("ac_failures_key", folded(true, "login")),
        "CREATE TABLE IF NOT EXISTS " + table("ac_log")
            + " (id BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, at BIGINT NOT NULL, login TEXT NOT NULL,"
              " machine TEXT NOT NULL, pid BIGINT NOT NULL, event TEXT NOT NULL)",
    };
}

}  // namespace

// Fills in what the options leave unset: the system clock, libsodium's interactive limits, the
// host's name and this process's id. The tables come last, as making them needs the schema.
AccessControl::AccessControl(Database& db, std::string superUserName, AccessOptions options)
    : db_(db), superUser_(normalLogin(superUserName)), options_(std::move(options)),
      schema_(db.server() ? db.server()->schemaFor(Location::Program) : std::string(db.schemaFor(Location::Program)))
{
    initialiseSodium();
    if (!options_.clock) options_.clock = systemSeconds;
    if (options_.opsLimit == 0) options_.opsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
    if (options_.memLimit == 0) options_.memLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;
    if (options_.machine.empty()) options_.machine = hostName();
    if (options_.processId == 0) options_.processId = static_cast<std::int64_t>(getpid());
    // A failure does not throw: the object stays usable for questions, logIn and the maintenance
    // calls answer StorageError, and storageFailureText tells the cause.
    ready_ = createTables();
}

AccessControl::~AccessControl()
{
    // The session of a program that ends without logging out simply expires.
}

// Fixes the numbering for its callers: the window must be bound as ?1 and the login as ?2,
// whatever else the statement holds.
std::string AccessControl::sameWindow() const
{
    return sameKey(db_.onServer(), "\"window\"", 1) + " AND " + sameKey(db_.onServer(), "login", 2);
}

std::string AccessControl::table(std::string_view name) const
{
    return schema_ + "." + std::string(name);
}

std::int64_t AccessControl::now() const
{
    return options_.clock();
}

// True when all five tables are there, found or made. They are made in one transaction, so a
// failure on the way returns without a commit and leaves none of the new ones behind.
bool AccessControl::createTables()
{
    // Read first, so that an ordinary start takes no write lock.
    // Every table counts: an older installation lacks the later ones.
    const std::string tables = "('ac_users', 'ac_rights', 'ac_sessions', 'ac_failures', 'ac_log')";
    ServerConnection* server = db_.server();
    const auto present =
        server ? db_.query("SELECT COUNT(*)::bigint FROM pg_tables WHERE schemaname = $1 AND tablename IN " + tables,
                           {server->schemaNameFor(Location::Program)})
               : db_.query("SELECT COUNT(*) FROM " + schema_ + ".sqlite_master WHERE type = 'table' AND name IN "
                           + tables);
    // Fewer than five, as in an installation holding three, goes on to make the rest. A failed
    // read goes on as well, and the writing below then reports the trouble.
    if (present && !present->empty() && present->front().front() == SqlValue(std::int64_t{5})) return true;
    WriteScope tx(db_);
    if (!tx.started()) {
        transactionFailed();
        return false;
    }
    std::vector<std::string> sql;
    if (server) {
        // Every data set on the server shares these: two programs starting
        // at once make them in turn.
        if (!server->lockForWriting(server->schemaNameFor(Location::Program))) {
            storageError();
            return false;
        }
        sql = serverAccessTables(schema_);
    } else {
        sql = {
            "CREATE TABLE IF NOT EXISTS " + table("ac_users")
                + " (login TEXT NOT NULL COLLATE NOCASE PRIMARY KEY, name TEXT NOT NULL DEFAULT '',"
                  " level INTEGER NOT NULL, pwhash TEXT NOT NULL)",
            "CREATE TABLE IF NOT EXISTS " + table("ac_rights")
                + " (window TEXT NOT NULL COLLATE NOCASE, login TEXT NOT NULL COLLATE NOCASE,"
                  " rights TEXT NOT NULL, PRIMARY KEY (window, login))",
            "CREATE TABLE IF NOT EXISTS " + table("ac_sessions")
                + " (id INTEGER PRIMARY KEY, login TEXT NOT NULL COLLATE NOCASE, machine TEXT NOT NULL,"
                  " pid INTEGER NOT NULL, started INTEGER NOT NULL, heartbeat INTEGER NOT NULL)",
            "CREATE TABLE IF NOT EXISTS " + table("ac_failures")
                + " (login TEXT NOT NULL COLLATE NOCASE PRIMARY KEY, failures INTEGER NOT NULL, last INTEGER NOT NULL)",
            "CREATE TABLE IF NOT EXISTS " + table("ac_log")
                + " (id INTEGER PRIMARY KEY, at INTEGER NOT NULL, login TEXT NOT NULL, machine TEXT NOT NULL,"
                  " pid INTEGER NOT NULL, event TEXT NOT NULL)",
        };
    }
    for (const std::string& s : sql) {
        if (db_.exec(s) != SQLITE_OK) {
            storageError();
            return false;
        }
    }
    if (tx.commit() == SQLITE_OK) return true;
    transactionFailed();
    return false;
}

// Keeps the cause for storageFailureText and returns the result, so that a caller can record and
// answer in one statement. Without a cause of its own it takes the database's latest.
AccessResult AccessControl::storageError(std::string_view cause)
{
    storageCause_ = cause.empty() ? db_.failureCause() : std::string(cause);
    return AccessResult::StorageError;
}

// For a transaction that could not start or commit, whose cause the database keeps apart from that
// of a failed statement.
AccessResult AccessControl::transactionFailed()
{
    return storageError(db_.transactionFailureCause());
}

// Names the place a user can act on: host and database for a server, otherwise the folder that
// holds the file.
std::string AccessControl::storageFailureText() const
{
    const std::string cause = storageCause_.empty() ? std::string("unknown cause") : storageCause_;
    if (const ServerConnection* server = db_.server())
        return "The user tables on the server " + server->address().host + " (database "
               + server->address().database + ") could not be read or written: " + cause + ".";
    const auto& paths = db_.paths();
    // The schema decides which file holds the tables: the program's own, or the data file when the
    // program schema is another one.
    const std::filesystem::path file = schema_ == "prg" ? paths.program : paths.data;
    return "The user database in the folder \"" + file.parent_path().string() + "\" could not be read or written: "
           + (storageCause_.empty() ? std::string("unknown cause") : storageCause_) + ".";
}

// The text returned carries its own salt and limits, so checking a password needs nothing else.
// The same password gives a different text each time and must be compared by
// crypto_pwhash_str_verify. Empty means that hashing failed, which callers must test before
// storing.
std::string AccessControl::hash(std::string_view password) const
{
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), options_.opsLimit, options_.memLimit) != 0)
        return {};
    return out;
}

// False means no users or no answer, and `unread` tells which. It is set on a failure but not
// cleared otherwise, so the caller starts it at false; findUser and passwordHash work the same
// way.
bool AccessControl::hasUsers(bool* unread)
{
    Statement st(db_, "SELECT 1 FROM " + table("ac_users") + " LIMIT 1");
    const int rc = st.step();
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) {
        storageError();
        if (unread) *unread = true;
    }
    return false;
}

// Returns the login as stored, not as typed: \"admin\" may find \"ADMIN\". Callers that go on to
// store the login take it from here.
std::optional<UserInfo> AccessControl::findUser(std::string_view login, bool* unread)
{
    Statement st(db_, "SELECT login, name, level FROM " + table("ac_users") + " WHERE " + sameKey(db_.onServer(), "login", 1));
    st.bind(1, normalLogin(login));
    const int rc = st.step();
    if (rc == SQLITE_ROW) return UserInfo{st.text(0), st.text(1), static_cast<int>(st.integer(2))};
    if (rc != SQLITE_DONE) {
        storageError();
        if (unread) *unread = true;
    }
    return std::nullopt;
}

// Kept apart from findUser, so that a UserInfo handed to a window does not carry the hash.
std::optional<std::string> AccessControl::passwordHash(std::string_view login, bool* unread)
{
    Statement st(db_, "SELECT pwhash FROM " + table("ac_users") + " WHERE " + sameKey(db_.onServer(), "login", 1));
    st.bind(1, normalLogin(login));
    const int rc = st.step();
    if (rc == SQLITE_ROW) return st.text(0);
    if (rc != SQLITE_DONE) {
        storageError();
        if (unread) *unread = true;
    }
    return std::nullopt;
}

// Looks the user up again at each call, so a changed level or a deletion takes effect without a
// new log-in. When the table cannot be read the user last seen is returned with `unread` set; when
// the login is gone, the remembered user goes too.
std::optional<UserInfo> AccessControl::sessionUser(bool* unread)
{
    if (!loggedIn()) return std::nullopt;
    bool failed = false;
    auto user = findUser(sessionLogin_, &failed);
    if (failed) {
        if (unread) *unread = true;
        return sessionUser_;
    }
    sessionUser_ = user;
    return user;
}

// Either the supervisor level or the super user's name is enough. The test for an empty name keeps
// an unset super user from matching anyone.
bool AccessControl::isAdministrator(const UserInfo& user) const
{
    return user.level == kSupervisorLevel || (!superUser_.empty() && equalKeyText(user.login, superUser_));
}

bool AccessControl::isAdministrator()
{
    const auto user = sessionUser();
    return user && isAdministrator(*user);
}

// The gate of the maintenance calls; its order decides which answer is given when several apply.
AccessResult AccessControl::checkAdministrator()
{
    if (!ready_) return AccessResult::StorageError;
    if (!loggedIn()) return AccessResult::NotLoggedIn;
    bool unread = false;
    const auto user = sessionUser(&unread);
    // A failed read ends here only when no user is remembered from before; otherwise the
    // remembered one is judged.
    if (!user && unread) return AccessResult::StorageError;
    return user && isAdministrator(*user) ? AccessResult::Ok : AccessResult::NotPermitted;
}

// Someone must remain who can maintain users, or the installation is locked.
// That is a level-3 user: the frame offers user maintenance by the level
// alone, so a super user below level 3 would find the window closed to it.
bool AccessControl::administratorRemains()
{
    // Meant to run inside the caller's transaction, after the change, so that it counts the users
    // as they would be. A failed read answers false as well, and the caller then gives up its
    // change.
    Statement st(db_, "SELECT 1 FROM " + table("ac_users") + " WHERE level = ?1 LIMIT 1");
    st.bind(1, std::int64_t{kSupervisorLevel});
    return st.step() == SQLITE_ROW;
}

// The one way to make a user without a session, open only while there are none. The user gets the
// supervisor level, as somebody must be able to make the others.
AccessResult AccessControl::createFirstUser(std::string_view login, std::string_view name, std::string_view password)
{
    if (!ready_) return AccessResult::StorageError;
    login = normalLogin(login);
    if (!validLogin(login)) return AccessResult::InvalidLogin;
    if (!validPassword(password)) return AccessResult::InvalidPassword;
    bool unread = false;
    if (hasUsers(&unread)) return AccessResult::UsersExist;
    if (unread) return AccessResult::StorageError;
    // Hashing is slow by design, so it is done before the write lock is taken and other programs
    // do not wait for it. createUser and setPassword keep the same order.
    const std::string h = hash(password);
    if (h.empty()) return storageError("out of memory");
    WriteScope tx(db_);
    if (!tx.started()) return transactionFailed();
    // Checked again inside the write lock: two programs may start the same fresh installation.
    if (hasUsers(&unread)) return AccessResult::UsersExist;
    if (unread) return AccessResult::StorageError;
    Statement st(db_, "INSERT INTO " + table("ac_users") + " (login, name, level, pwhash) VALUES (?1, ?2, ?3, ?4)");
    st.bind(1, login).bind(2, name).bind(3, std::int64_t{kSupervisorLevel}).bind(4, h);
    if (!st.run()) return storageError();
    return tx.commit() == SQLITE_OK ? AccessResult::Ok : transactionFailed();
}

// Takes effect at once, as the name is compared at each question and not at log-in.
void AccessControl::setSuperUser(std::string_view superUserName)
{
    superUser_ = std::string(normalLogin(superUserName));
}

// Goes through three stages: the wait owed for earlier failures, the password, and the session.
// Nothing of the object's session changes until the last has been committed, so a refused attempt
// leaves an earlier session in place.
AccessResult AccessControl::logIn(std::string_view login, std::string_view password)
{
    if (!ready_) return AccessResult::StorageError;
    login = normalLogin(login);
    retryAfter_ = 0;
    {
        Statement st(db_, "SELECT failures, last FROM " + table("ac_failures") + " WHERE " + sameKey(db_.onServer(), "login", 1));
        st.bind(1, login);
        const int rc = st.step();
        if (rc == SQLITE_ROW) {
            // The wait runs from the latest failure. An attempt in the very second it ends is let
            // through, as only an earlier one is too soon.
            const std::int64_t due = st.integer(1) + waitAfter(st.integer(0));
            if (now() < due) {
                // Not even checked: guessing must not go faster than the wait.
                retryAfter_ = due - now();
                return AccessResult::TooSoon;
            }
        } else if (rc != SQLITE_DONE) {
            return storageError();
        }
    }
    bool unread = false;
    const auto stored = passwordHash(login, &unread);
    // Tables that cannot be read say nothing of the password: no attempt is counted.
    if (unread) return AccessResult::StorageError;
    if (!stored) {
        // An unknown login costs a verification too, against a hash made once and kept, and gets
        // the same Refused as a wrong password. Neither the answer nor its delay is meant to tell
        // which logins exist.
        if (dummyHash_.empty()) dummyHash_ = hash("-");
        [[maybe_unused]] const int ignored =
            crypto_pwhash_str_verify(dummyHash_.c_str(), password.data(), password.size());
        return recordFailure(login) ? AccessResult::Refused : transactionFailed();
    }
    // Zero is the library's answer for a match.
    if (crypto_pwhash_str_verify(stored->c_str(), password.data(), password.size()) != 0)
        return recordFailure(login) ? AccessResult::Refused : transactionFailed();
    const auto user = findUser(login, &unread);
    // The user can be deleted between the two reads; that counts as a refusal and not as a storage
    // error.
    if (!user) return unread ? AccessResult::StorageError : AccessResult::Refused;
    // Hashes made with older, cheaper limits are brought up to date while the password is at hand.
    std::string rehashed;
    // If the new hash cannot be made, the text stays empty, the update below is left out and the
    // log-in goes on with the old hash.
    if (crypto_pwhash_str_needs_rehash(stored->c_str(), options_.opsLimit, options_.memLimit) != 0)
        rehashed = hash(password);

    const std::int64_t t = now();
    WriteScope tx(db_);
    if (!tx.started()) return transactionFailed();
    // Clears every expired session, whoever's it was, and this object's own earlier one, so that
    // logging in again replaces a session instead of adding one.
    Statement purge(db_, "DELETE FROM " + table("ac_sessions") + " WHERE heartbeat < ?1 OR id = ?2");
    purge.bind(1, t - options_.sessionTimeoutSeconds).bind(2, sessionId_);
    if (!purge.run()) return storageError();
    // The time is bound once as ?4 and used for both start and heartbeat, so a new session counts
    // as alive from its first second.
    Statement ins(db_, "INSERT INTO " + table("ac_sessions")
                           + " (login, machine, pid, started, heartbeat) VALUES (?1, ?2, ?3, ?4, ?4) RETURNING id");
    ins.bind(1, user->login).bind(2, options_.machine).bind(3, options_.processId).bind(4, t);
    if (ins.step() != SQLITE_ROW) return storageError();
    const std::int64_t id = ins.integer(0);
    // A success wipes the count, so the next failure starts again from 1.
    Statement clear(db_, "DELETE FROM " + table("ac_failures") + " WHERE " + sameKey(db_.onServer(), "login", 1));
    if (!clear.bind(1, user->login).run()) return storageError();
    if (!rehashed.empty()) {
        Statement up(db_, "UPDATE " + table("ac_users") + " SET pwhash = ?2 WHERE " + sameKey(db_.onServer(), "login", 1));
        up.bind(1, user->login).bind(2, rehashed);
        if (!up.run()) return storageError();
    }
    if (tx.commit() != SQLITE_OK) return transactionFailed();
    // Set after the commit: before it the id might belong to a row that is rolled back.
    sessionId_ = id;
    sessionLogin_ = user->login;
    sessionUser_ = user;
    // A writer waiting behind this process's work can say whose it is.
    WriterQueue::setStation(user->login, options_.machine);
    return AccessResult::Ok;
}

// Seconds to wait after so many failures. Below kFreeAttempts there is none; at that number it is
// kFirstWait, one failure more doubles it, two more make it four times as long, up to
// kLongestWait. The loop stops at the limit, so a very large count cannot overflow.
std::int64_t AccessControl::waitAfter(std::int64_t failures)
{
    if (failures < kFreeAttempts) return 0;
    std::int64_t wait = kFirstWait;
    for (std::int64_t i = kFreeAttempts; i < failures && wait < kLongestWait; ++i) wait *= 2;
    return std::min(wait, kLongestWait);
}

// Counts and logs a failure in one transaction, so the two agree. False means that nothing was
// stored, which logIn reports as a storage error instead of a refusal.
bool AccessControl::recordFailure(std::string_view login)
{
    // A login no user could have is logged but not counted: it names nobody to protect.
    const bool countable = validLogin(login);
    WriteScope tx(db_);
    if (!tx.started()) return false;
    if (countable) {
        // Inserts a first failure with the count 1 or adds 1 to the row that is there. As one
        // statement it loses no count when two programs fail on the same login together.
        Statement st(db_, "INSERT INTO " + table("ac_failures") + " (login, failures, last) VALUES (?1, 1, ?2) ON CONFLICT ("
                          + folded(db_.onServer(), "login")
                          + ") DO UPDATE SET failures = ac_failures.failures + 1, last = excluded.last");
        if (!st.bind(1, login).bind(2, now()).run()) return false;
    }
    // For a login no user could have, the log gets an empty one and not the text typed.
    if (!logEvent(countable ? login : std::string_view(""), "log-in failed")) return false;
    return tx.commit() == SQLITE_OK;
}

// Opens no transaction of its own: the entry stands or falls with the caller's.
bool AccessControl::logEvent(std::string_view login, std::string_view event)
{
    Statement st(db_, "INSERT INTO " + table("ac_log") + " (at, login, machine, pid, event) VALUES (?1, ?2, ?3, ?4, ?5)");
    return st.bind(1, now()).bind(2, login).bind(3, options_.machine).bind(4, options_.processId).bind(5, event).run();
}

// The list is emptied before the check, so a refused caller does not keep older entries. They come
// in the order of their ids.
AccessResult AccessControl::accessLog(std::vector<AccessLogEntry>& entries)
{
    entries.clear();
    if (const AccessResult r = checkAdministrator(); r != AccessResult::Ok) return r;
    Statement st(db_, "SELECT at, login, machine, pid, event FROM " + table("ac_log") + " ORDER BY id");
    int rc;
    while ((rc = st.step()) == SQLITE_ROW)
        entries.push_back({st.integer(0), st.text(1), st.text(2), st.integer(3), st.text(4)});
    // The loop ends on SQLITE_DONE or on a failure, and only the code of the last step tells
    // which.
    return rc == SQLITE_DONE ? AccessResult::Ok : storageError();
}

// Forgets the session in memory even when its row could not be deleted, so the user is logged out
// of this program in any case.
void AccessControl::logOut()
{
    if (!loggedIn()) return;
    {
        // A session that could not be removed expires.
        WriteScope tx(db_, Writes::SingleWrite);
        Statement st(db_, "DELETE FROM " + table("ac_sessions") + " WHERE id = ?1");
        if (tx.started() && st.bind(1, sessionId_).run()) tx.commit();
    }
    sessionId_ = 0;
    sessionLogin_.clear();
    sessionUser_.reset();
    WriterQueue::setStation({}, {});
}

std::string AccessControl::currentLogin()
{
    return loggedIn() ? sessionLogin_ : std::string();
}

// Level 0 stands for nobody: not logged on, or a user deleted meanwhile. After a failed read it is
// the level last seen.
int AccessControl::currentLevel()
{
    const auto user = sessionUser();
    return user ? user->level : 0;
}

// The cheap checks come first, so that a bad login, level or password is refused without hashing
// or a write lock. The existing login found here is the usual case of a duplicate; the insert
// guards the rest.
AccessResult AccessControl::createUser(std::string_view login, std::string_view name, int level,
                                       std::string_view password)
{
    if (const AccessResult r = checkAdministrator(); r != AccessResult::Ok) return r;
    login = normalLogin(login);
    if (!validLogin(login)) return AccessResult::InvalidLogin;
    if (!validLevel(level)) return AccessResult::InvalidLevel;
    if (!validPassword(password)) return AccessResult::InvalidPassword;
    bool unread = false;
    if (findUser(login, &unread)) return AccessResult::DuplicateLogin;
    if (unread) return AccessResult::StorageError;
    const std::string h = hash(password);
    if (h.empty()) return storageError("out of memory");
    WriteScope tx(db_, Writes::SingleWrite);
    if (!tx.started()) return transactionFailed();
    // Another administrator may have made the login meanwhile.
    Statement st(db_, "INSERT INTO " + table("ac_users")
                          + " (login, name, level, pwhash) VALUES (?1, ?2, ?3, ?4) ON CONFLICT DO NOTHING");
    st.bind(1, login).bind(2, name).bind(3, std::int64_t{level}).bind(4, h);
    if (!st.run()) return storageError();
    // The conflict clause makes a duplicate no error but a statement that changes nothing, so the
    // count of changes is what tells.
    if (db_.changes() == 0) return AccessResult::DuplicateLogin;
    return tx.commit() == SQLITE_OK ? AccessResult::Ok : transactionFailed();
}

// Changes first and checks afterwards, inside one transaction. If the only level-3 user is set to
// level 2, the update is made, administratorRemains finds nobody, and the return without a commit
// leaves the level at 3.
AccessResult AccessControl::changeUser(std::string_view login, std::string_view name, int level)
{
    if (const AccessResult r = checkAdministrator(); r != AccessResult::Ok) return r;
    if (!validLevel(level)) return AccessResult::InvalidLevel;
    WriteScope tx(db_);
    if (!tx.started()) return transactionFailed();
    Statement st(db_, "UPDATE " + table("ac_users") + " SET name = ?2, level = ?3 WHERE " + sameKey(db_.onServer(), "login", 1));
    st.bind(1, normalLogin(login)).bind(2, name).bind(3, std::int64_t{level});
    if (!st.run()) return storageError();
    if (db_.changes() == 0) return AccessResult::UnknownUser;
    if (!administratorRemains()) return AccessResult::LastAdministrator;
    return tx.commit() == SQLITE_OK ? AccessResult::Ok : transactionFailed();
}

// Deletes the user, the rights and the sessions together or not at all.
AccessResult AccessControl::deleteUser(std::string_view login)
{
    if (const AccessResult r = checkAdministrator(); r != AccessResult::Ok) return r;
    login = normalLogin(login);
    // Refused before the transaction starts, since the session in use belongs to this login.
    if (equalKeyText(login, sessionLogin_)) return AccessResult::OwnLogin;
    WriteScope tx(db_);
    if (!tx.started()) return transactionFailed();
    Statement st(db_, "DELETE FROM " + table("ac_users") + " WHERE " + sameKey(db_.onServer(), "login", 1));
    st.bind(1, login);
    if (!st.run()) return storageError();
    if (db_.changes() == 0) return AccessResult::UnknownUser;
    if (!administratorRemains()) return AccessResult::LastAdministrator;
    // A later user of the same login starts with the default rights and no session.
    Statement rights(db_, "DELETE FROM " + table("ac_rights") + " WHERE " + sameKey(db_.onServer(), "login", 1));
    Statement sessions(db_, "DELETE FROM " + table("ac_sessions") + " WHERE " + sameKey(db_.onServer(), "login", 1));
    // With its session row gone, a program still running under this login gets false from its next
    // heartbeat.
    if (!rights.bind(1, login).run() || !sessions.bind(1, login).run()) return storageError();
    return tx.commit() == SQLITE_OK ? AccessResult::Ok : transactionFailed();
}

// Sorted by the folded login, so that upper and lower case do not separate the names.
AccessResult AccessControl::listUsers(std::vector<UserInfo>& users)
{
    users.clear();
    if (const AccessResult r = checkAdministrator(); r != AccessResult::Ok) return r;
    Statement st(db_, "SELECT login, name, level FROM " + table("ac_users") + " ORDER BY " + folded(db_.onServer(), "login"));
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) users.push_back({st.text(0), st.text(1), static_cast<int>(st.integer(2))});
    return rc == SQLITE_DONE ? AccessResult::Ok : storageError();
}

// An administrator's way to set a password: the old one is not asked for. Sessions already open
// under the login are left as they are.
AccessResult AccessControl::setPassword(std::string_view login, std::string_view password)
{
    if (const AccessResult r = checkAdministrator(); r != AccessResult::Ok) return r;
    if (!validPassword(password)) return AccessResult::InvalidPassword;
    bool unread = false;
    if (!findUser(login, &unread)) return unread ? AccessResult::StorageError : AccessResult::UnknownUser;
    const std::string h = hash(password);
    if (h.empty()) return storageError("out of memory");
    WriteScope tx(db_, Writes::SingleWrite);
    if (!tx.started()) return transactionFailed();
    Statement st(db_, "UPDATE " + table("ac_users") + " SET pwhash = ?2 WHERE " + sameKey(db_.onServer(), "login", 1));
    if (!st.bind(1, normalLogin(login)).bind(2, h).run()) return storageError();
    // The login was found above, but it can be deleted while the password is hashed; no row
    // changed then means that the user is gone.
    if (db_.changes() == 0) return AccessResult::UnknownUser;
    return tx.commit() == SQLITE_OK ? AccessResult::Ok : transactionFailed();
}

// For the logged-on user's own password, so no administrator is needed, but the old password is.
// It is checked first: with both passwords wrong the answer is WrongPassword.
AccessResult AccessControl::changePassword(std::string_view oldPassword, std::string_view newPassword)
{
    if (!ready_) return AccessResult::StorageError;
    if (!loggedIn()) return AccessResult::NotLoggedIn;
    bool unread = false;
    const auto stored = passwordHash(sessionLogin_, &unread);
    if (!stored) return unread ? AccessResult::StorageError : AccessResult::UnknownUser;
    if (crypto_pwhash_str_verify(stored->c_str(), oldPassword.data(), oldPassword.size()) != 0)
        return AccessResult::WrongPassword;
    if (!validPassword(newPassword)) return AccessResult::InvalidPassword;
    const std::string h = hash(newPassword);
    if (h.empty()) return storageError("out of memory");
    WriteScope tx(db_, Writes::SingleWrite);
    if (!tx.started()) return transactionFailed();
    Statement st(db_, "UPDATE " + table("ac_users") + " SET pwhash = ?2 WHERE " + sameKey(db_.onServer(), "login", 1));
    if (!st.bind(1, sessionLogin_).bind(2, h).run()) return storageError();
    return tx.commit() == SQLITE_OK ? AccessResult::Ok : transactionFailed();
}

// Counts entries by their separators: \"Insert|Change|Delete\" has two and gives 3. An empty list
// still counts as one entry, so a rights string has at least one digit.
std::size_t AccessControl::entryCount(std::string_view controlList)
{
    std::size_t n = 1;
    for (char c : controlList)
        if (c == '|') ++n;
    return n;
}

// Gives one digit per entry of the control list, '1' for allowed. A window without stored rights
// allows everything, and so does an entry beyond the end of the stored text: three entries with
// \"10\" stored give \"101\". Surplus stored digits are ignored.
std::string AccessControl::rightsFor(std::string_view window, std::string_view controlList)
{
    const std::size_t n = entryCount(controlList);
    // Speaks for the latest call alone, and requireRight reads it straight after this function to
    // choose its message.
    rightsUnread_ = false;
    if (!ready_ || !loggedIn()) return std::string(n, '0');
    bool unread = false;
    const auto user = sessionUser(&unread);
    if (!user) {
        rightsUnread_ = unread;
        return std::string(n, '0');
    }
    std::string rights(n, '1');
    // Stored rights do not bind an administrator, so they are not even read.
    if (isAdministrator(*user)) return rights;
    Statement st(db_, "SELECT rights FROM " + table("ac_rights") + " WHERE " + sameWindow());
    st.bind(1, clip(window)).bind(2, user->login);
    const int rc = st.step();
    if (rc == SQLITE_ROW) {
        const std::string stored = st.text(0);
        for (std::size_t i = 0; i < n && i < stored.size(); ++i)
            if (stored[i] == '0') rights[i] = '0';
    } else if (rc != SQLITE_DONE) {
        // Rights that cannot be read deny rather than allow.
        storageError();
        rightsUnread_ = true;
        return std::string(n, '0');
    }
    return rights;
}

// An empty text is allowed and means the default: the row is deleted and rightsFor then grants
// everything. Any other text must consist of the digits 0 and 1. The row carries the login as the
// user table spells it.
AccessResult AccessControl::setRights(std::string_view window, std::string_view login, std::string_view rights)
{
    if (const AccessResult r = checkAdministrator(); r != AccessResult::Ok) return r;
    if (rights.find_first_not_of("01") != std::string_view::npos) return AccessResult::InvalidRights;
    bool unread = false;
    const auto user = findUser(login, &unread);
    if (!user) return unread ? AccessResult::StorageError : AccessResult::UnknownUser;
    window = clip(window);
    WriteScope tx(db_, Writes::SingleWrite);
    if (!tx.started()) return transactionFailed();
    if (rights.empty()) {
        Statement st(db_, "DELETE FROM " + table("ac_rights") + " WHERE " + sameWindow());
        if (!st.bind(1, window).bind(2, user->login).run()) return storageError();
    } else {
        Statement st(db_, "INSERT INTO " + table("ac_rights")
                              + " (\"window\", login, rights) VALUES (?1, ?2, ?3) ON CONFLICT ("
                              + folded(db_.onServer(), "\"window\"") + ", " + folded(db_.onServer(), "login")
                              + ") DO UPDATE SET rights = excluded.rights");
        if (!st.bind(1, window).bind(2, user->login).bind(3, rights).run()) return storageError();
    }
    return tx.commit() == SQLITE_OK ? AccessResult::Ok : transactionFailed();
}

// Sets the rights of several users for one window, all or none. The outer transaction encloses the
// one that each single call opens, so those become final with the commit at the end. failedLogin
// is filled when a single change is refused, not when the transaction itself fails.
AccessResult AccessControl::setRights(std::string_view window, const std::vector<RightsChange>& changes,
                                      std::string* failedLogin)
{
    WriteScope tx(db_);
    if (!tx.started()) return transactionFailed();
    for (const RightsChange& change : changes) {
        // A refusal returns with tx still open, which rolls the earlier rows back.
        if (const AccessResult r = setRights(window, change.login, change.rights); r != AccessResult::Ok) {
            if (failedLogin) *failedLogin = change.login;
            return r;
        }
    }
    return tx.commit() == SQLITE_OK ? AccessResult::Ok : transactionFailed();
}

// Gives the stored text as it is, not spread over a control list as rightsFor does. An empty text
// with Ok means that no row exists and the defaults apply.
AccessResult AccessControl::storedRights(std::string_view window, std::string_view login, std::string& rights)
{
    rights.clear();
    if (const AccessResult r = checkAdministrator(); r != AccessResult::Ok) return r;
    bool unread = false;
    if (!findUser(login, &unread)) return unread ? AccessResult::StorageError : AccessResult::UnknownUser;
    Statement st(db_, "SELECT rights FROM " + table("ac_rights") + " WHERE " + sameWindow());
    st.bind(1, clip(window)).bind(2, normalLogin(login));
    const int rc = st.step();
    if (rc == SQLITE_ROW) rights = st.text(0);
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? AccessResult::Ok : storageError();
}

// Tells the user about a refusal and returns false. The position counts from 0 within the control
// list, and one beyond its end is refused.
bool AccessControl::requireRight(UserPort& port, std::string_view window, std::string_view controlList,
                                 std::size_t position)
{
    const std::string rights = rightsFor(window, controlList);
    if (position < rights.size() && rights[position] == '1') return true;
    // Rights that could not be read get the storage message, so that a fault of the store does not
    // look like a missing right.
    port.message(rightsUnread_ ? storageFailureText() : std::string(NoRightText), "Velkora", Icon::Exclamation,
                 Button::Ok);
    return false;
}

// Goes by the level alone: the named super user below the supervisor level is refused here, though
// isAdministrator accepts that name.
bool AccessControl::requireSupervisor(UserPort& port, std::string_view refusal, std::string_view caption)
{
    if (currentLevel() == kSupervisorLevel) return true;
    port.message(refusal, caption, Icon::Exclamation, Button::Ok);
    return false;
}

// Marks the session as alive. False covers a failure, a busy store and a session row that no
// longer exists.
bool AccessControl::heartbeat()
{
    if (!ready_ || !loggedIn()) return false;
    // A beat behind a writer at work (this program's own long import among
    // them) is left to the next one: waiting, it would hold up the windows'
    // thread and put a wait box over the work's own Cancel.
    const WriterQueue::NoWaiting atOnce;
    WriteScope tx(db_, Writes::SingleWrite);
    if (!tx.started()) return false;
    Statement st(db_, "UPDATE " + table("ac_sessions") + " SET heartbeat = ?2 WHERE id = ?1");
    // The count of changed rows is taken after the update and before the commit. Zero means that
    // the row was cleared as expired or deleted with its user, and nothing is committed then.
    return st.bind(1, sessionId_).bind(2, now()).run() && db_.changes() == 1 && tx.commit() == SQLITE_OK;
}

// Lists the sessions whose heartbeat is recent enough. The limit matches the one logIn clears by:
// a beat exactly as old as the timeout still counts, one second older does not. No value means
// that the table could not be read, an empty list that nobody is logged on.
std::optional<std::vector<SessionInfo>> AccessControl::loggedOnUsers()
{
    if (!ready_) return std::nullopt;
    std::vector<SessionInfo> sessions;
    Statement st(db_, "SELECT id, login, machine, pid, started, heartbeat FROM " + table("ac_sessions")
                          + " WHERE heartbeat >= ?1 ORDER BY started, id");
    st.bind(1, now() - options_.sessionTimeoutSeconds);
    int rc = SQLITE_ROW;
    while ((rc = st.step()) == SQLITE_ROW)
        sessions.push_back({st.integer(0), st.text(1), st.text(2), st.integer(3), st.integer(4), st.integer(5)});
    if (rc != SQLITE_DONE) {
        storageError();
        return std::nullopt;
    }
    return sessions;
}

// Takes users and rights along; sessions, failures and the log stay behind. It starts and commits
// no transaction itself, so that is for the caller to arrange. True with an empty `copied` means
// that there was nothing to copy or that the server already had users.
bool copyUsersToServer(Database& source, ServerConnection& target, std::vector<CopiedTable>* copied,
                       std::string* error)
{
    const auto fail = [&](const std::string& why) {
        if (error) *error = "Unable to copy the users and their rights: " + why;
        return false;
    };
    if (copied) copied->clear();
    const std::string from = sqlName(source.schemaFor(Location::Program));
    const auto present = source.query("SELECT COUNT(*) FROM " + from
                                      + ".sqlite_master WHERE type = 'table' AND name IN ('ac_users', 'ac_rights')");
    if (!present) return fail(source.errorText());
    // A program folder nobody has logged on to yet has no users to take along.
    if (present->empty() || present->front().front() != SqlValue(std::int64_t{2})) return true;
    const std::string to = target.schemaFor(Location::Program);
    // Made even when nothing follows, so the server has its tables before the first log-in there.
    for (const std::string& sql : serverAccessTables(to))
        if (!target.exec(sql)) return fail(target.errorText());
    const auto held = target.query("SELECT 1 FROM " + to + ".ac_users LIMIT 1");
    if (!held) return fail(target.errorText());
    // A server that already has users keeps them untouched; the source's are not merged in.
    if (!held->empty()) return true;

    struct Copy {
        std::string table;
        std::string columns;
        std::size_t count;
        std::string sourceOrder;   // the key's order on either store
        std::string targetOrder;
    };
    // Users come before rights. Both orders follow the key without regard to case, so the rows
    // read back can be compared with those read from the source.
    const Copy copies[] = {
        {"ac_users", "login, name, level, pwhash", 4, "login", folded(true, "login")},
        {"ac_rights", "\"window\", login, rights", 3, "\"window\", login",
         folded(true, "\"window\"") + ", " + folded(true, "login")},
    };
    std::vector<CopiedTable> done;
    for (const Copy& c : copies) {
        const auto rows =
            source.query("SELECT " + c.columns + " FROM " + from + "." + c.table + " ORDER BY " + c.sourceOrder);
        if (!rows) return fail(c.table + ": " + source.errorText());
        std::string values;
        // Builds the list of values, \"$1, $2, $3, $4\" for four columns. These statements go
        // straight to the server and not through Statement, so they carry its numbering from the
        // start.
        for (std::size_t i = 1; i <= c.count; ++i) values += (i > 1 ? ", $" : "$") + std::to_string(i);
        const std::string insert = "INSERT INTO " + to + "." + c.table + " (" + c.columns + ") VALUES (" + values + ")";
        for (const SqlRow& row : *rows)
            if (!target.query(insert, row)) return fail(c.table + ": " + target.errorText());
        // Read back from the server, so that the comparison covers what was stored and not what
        // was sent.
        const auto back = target.query("SELECT " + c.columns + " FROM " + to + "." + c.table + " ORDER BY " + c.targetOrder);
        if (!back) return fail(c.table + ": " + target.errorText());
        CopiedTable mine = rowsChecksum(c.table, *rows);
        const CopiedTable theirs = rowsChecksum(c.table, *back);
        // The checksum catches what the count cannot: the same number of records with another
        // value in one of them.
        if (mine.rows != theirs.rows || mine.checksum != theirs.checksum)
            return fail(c.table + ": the copy holds " + std::to_string(theirs.rows) + " records against the source's "
                        + std::to_string(mine.rows) + (theirs.rows == mine.rows ? ", with other values" : ""));
        done.push_back(std::move(mine));
    }
    // Handed over once both tables have matched; after a failure the caller's list is still empty
    // from the start.
    if (copied) *copied = std::move(done);
    return true;
}

}  // namespace vlk
