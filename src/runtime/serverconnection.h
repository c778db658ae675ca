// One connection to a database server that holds data sets, each a schema of
// the server's database (runtime/storechoice.h).
//
// The server's database plays the program folder: the program's tables
// (system tables, error log, work-file log, access control, and the user
// tables for Single User) are its schema vlk_program, made when first needed;
// each data set is a schema of its own, made only when the data set is
// created; the work tables of a run are the schema vlk_work_<run>, the run's
// number in the work-file log, dropped when the run ends and, at start-up,
// for runs no longer in the log. So one transaction spans them all, as the
// attached databases do on the data folder's store.
//
// Every value is bound, never written into the SQL: the SQL is made from the
// dictionary's names alone. Statements are prepared once per connection and
// kept for its life. A transaction that writes the data set takes the data
// set's own transaction-level advisory lock as it begins, so that writers
// wait in turn as they do on the data folder's database, and a number taken
// as highest + 1 inside it is nobody else's; readers never wait. A
// transaction that writes only the run's work tables locks nothing of the
// data set. The lock goes with the transaction's end, and with the
// connection if it is lost: a lost connection is told as such (lost()), and
// what its open transaction wrote is taken back by the server. Every
// statement (a read, one on the run's work tables, one before a write takes
// its turn) waits at most lockLimit() for any other lock (a table another
// program or an administrator locked) and then fails as the data folder's
// store fails a lock nobody in its queue answers for ("database is locked"),
// a thread's wait hook told of the wait after a second; a wait for another
// writer of the program's lock stays as long as that writer takes. After a
// statement fails, the server refuses the rest of its transaction: those
// refusals are told as the statement that failed.
//
// A connection the server ended (a restart, planned or not; a session ended
// by an administrator) or that the network lost is made again with what it
// was made with, its password among it (held in memory only), as the next
// statement outside a transaction and outside a read needs it: its
// statements are prepared again on the new session as they are next run,
// and nothing read before may be as stored. A transaction or read that was
// open on the lost one fails to its end, never replayed on the new one. When
// the server cannot be reached again the statement fails saying so, and the
// next one tries again. A connection belongs to one thread, as a Database
// does, and to the process that opened it: a child forked from that process
// shares its session on the server, so there it sends nothing, answers as a
// lost connection and, as it goes, leaves the session to the parent.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/database.h"
#include "runtime/storechoice.h"

struct pg_conn;
struct pg_result;

namespace vlk {

class ServerTable;
struct WriterWait;
enum class WaitAnswer;

// One row of a statement's result, read in place.
class ServerRow {
public:
    ServerRow(const pg_result* result, int row) : result_(result), row_(row) {}
    int columns() const;
    std::int64_t integer(int column) const;
    double real(int column) const;
    std::string_view text(int column) const;
    // As its column's type holds it; NULL as an empty text.
    SqlValue value(int column) const;

private:
    const pg_result* result_;
    int row_;
};

struct ServerOpenFailure {
    std::string text;            // what the user is told
    bool needsPassword = false;  // no password was given and the server wants one
    bool wrongPassword = false;  // the one given (or in the password file) was refused
};

class ServerConnection {
public:
    // Connects to the server's database and checks that the data set's schema
    // is there (unless `schemaMayBeMissing`, for a data set being created).
    // Without `password` the user's own password file is used; a server that
    // then wants one answers with `needsPassword`, and the caller asks the
    // user and tries again. nullptr with `failure` filled when it fails.
    static std::unique_ptr<ServerConnection> open(const ServerAddress& address, const ServerPassword* password,
                                                  ServerOpenFailure* failure, bool schemaMayBeMissing = false);
    ~ServerConnection();
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    const ServerAddress& address() const { return address_; }
    // The password the connection was made with (given, or read from the
    // user's password file), for another connection to the same server once
    // this one is lost: held in memory only. nullptr when it took none.
    std::unique_ptr<ServerPassword> password() const;
    // The data set's schema, quoted for SQL.
    const std::string& schemaSql() const { return schemaSql_; }

    // Where the tables of a run live: its number in the work-file log (0: the
    // run has no work tables yet) and whether the user tables are the data
    // set's own (Buro User). Set once, before any table is used: a table's
    // SQL names its schema as it stood when the table was first used.
    void setRun(std::uint32_t workRun, bool userTablesInData);
    // The schema that tables of `location` live in, as named and quoted for SQL.
    std::string schemaNameFor(Location location) const;
    std::string schemaFor(Location location) const;
    // Makes the program's schema and the run's work schema where missing.
    bool ensureProgramAndWorkSchemas();
    // Drops the run's work schema with all its tables (the run ends).
    bool dropWorkSchema();
    // Drops the work schemas of every run not in `liveRuns` (start-up: the
    // runs still in the work-file log); false when one could not be dropped.
    bool dropWorkSchemasExcept(const std::set<std::uint32_t>& liveRuns);

    // Runs one statement with bound values ($1, $2, ...), prepared on first
    // use and kept; its rows, NULL read as an empty text. nullopt, with
    // errorText(), when it fails.
    std::optional<std::vector<SqlRow>> query(std::string_view sql, const std::vector<SqlValue>& binds = {});
    // The same in two steps, for a statement run often: prepared once (its
    // number, or nullopt with errorText() when it does not compile), then
    // run with each row handed to `row` as it stands in the result.
    std::optional<std::size_t> statement(std::string_view sql);
    bool run(std::size_t statement, const std::vector<SqlValue>& binds,
             const std::function<void(const ServerRow&)>& row = {});
    // The same with the values as the texts they are sent in (elementSqlText),
    // held by the caller until it returns.
    bool runTexts(std::size_t statement, std::span<const char* const> texts,
                  const std::function<void(const ServerRow&)>& row = {});
    // Statements run together (runTogether()): each with its values and the
    // handler of its rows.
    struct Together {
        std::size_t statement;
        std::vector<SqlValue> binds;
        std::function<void(const ServerRow&)> row;
    };
    // Runs `runs` in turn as run() runs each, but sent to the server at once
    // and waited for once (a pipeline), as reads that are wanted together
    // are. The runs that ran before one failed: all of them when none did;
    // errorText() as the one that failed failed, and the runs after it did
    // not run. A handler runs no statement of its own: the connection takes
    // none until the last result is read.
    std::size_t runTogether(std::span<const Together> runs);
    // The rows the last statement run through query() changed.
    std::int64_t changes() const { return changes_; }
    // The rowid the last insert of a record gave (ServerTable::insert).
    std::int64_t lastInsertRowid() const { return lastInsert_; }
    void noteInsert(std::int64_t rowid) { lastInsert_ = rowid; }
    // Runs `write` (statements that may fail, as a unique key refused) so
    // that its failure leaves an open transaction as it was: the server
    // would otherwise refuse everything after it until the rollback. Its
    // answer, with errorText() as it failed.
    bool guarded(const std::function<bool()>& write);
    // Sends a statement of a write with the texts of its values, copied out
    // as it is sent: its answer as runTexts() answers.
    using SendTexts = std::function<bool(std::size_t statement, std::span<const char* const> texts)>;
    // As guarded() runs `write`, whose statements `write` hands to the
    // sender it is given; inside a transaction they go to the server
    // together with the savepoint and its release, and are waited for once
    // (a pipeline), so that a block of statements costs the round trips it
    // would cost unguarded. The statements must be prepared (statement()).
    // The answer of the first that failed, or true; the write is taken back
    // whole when one fails, and a wait for a lock is told and may be
    // cancelled as any write's is.
    bool guardedTexts(const std::function<bool(const SendTexts& send)>& write);
    // The last statement failed because a unique key holds its values.
    bool refusedAsDuplicate() const { return sqlState_ == "23505"; }
    // The last statement gave up waiting for a lock (lockLimit()).
    bool refusedForLock() const { return sqlState_ == "55P03"; }
    // How long a statement waits for a lock no writer of the program holds
    // (Database::setBusyTimeout()): 0 or less gives up at once.
    void setLockLimit(int milliseconds) { lockLimitMs_ = milliseconds > 0 ? milliseconds : 1; }
    int lockLimit() const { return lockLimitMs_; }
    // Counts the rollbacks of this connection, a commit that failed among
    // them: after one, nothing read of any table may be as stored.
    std::uint64_t rollbackCount() const { return rollbacks_; }
    // Counts the writes of the connection's tables (ServerTable::noteWrite).
    std::uint64_t writeCount() const { return writes_; }
    void noteWrite() { ++writes_; }
    // Runs SQL made only of the program's own names, without values or results.
    bool exec(std::string_view sql);
    std::string errorText() const { return error_; }
    // The connection is gone (the server stopped, the network failed), or
    // this is not the process that opened it: every statement fails until
    // one outside a transaction makes it again (never in a forked child).
    bool lost() const;
    // How often the connection was made again since it was opened.
    std::uint32_t reconnections() const { return session_ - 1; }
    // The statements prepared on this connection.
    std::size_t preparedCount() const { return prepared_.size(); }

    // Transactions nest as on the data folder's database: the outermost
    // begins, inner ones are savepoints. Writes::DataSet waits for the data
    // set's lock however long the writer ahead takes; WorkOnly and
    // SingleWrite take none. False, with errorText(), when it fails.
    bool begin(Writes writes = Writes::DataSet);
    bool commit();
    void rollback();
    int transactionDepth() const { return depth_; }
    // Takes the lock of `schema` (the data set's, the program's or the run's
    // work schema) for the rest of the open transaction, waiting for the
    // writer that holds it, as the data folder's store locks the database a
    // transaction writes before it reads what it writes back: numbers taken
    // as highest + 1 stay unique among the data sets sharing the program's
    // schema, and among the connections of a run sharing its work tables.
    // A transaction of the data set holds its own from the begin; nothing
    // is taken outside a transaction.
    bool lockForWriting(const std::string& schema);
    // A read-only transaction that sees one snapshot of every table until it
    // ends (rollback()): what a backup or a copy reads. Outside any other.
    bool beginSnapshot();
    // Reads that belong together (ReadScope) in one snapshot: a
    // repeatable-read, read-only transaction outside any other, which the
    // next begin() ends first (a write never runs inside it). False when a
    // transaction is open or the server refuses.
    bool beginRead();
    void endRead();

    // The SQL of a main table (or of a window's own copy of a work table)
    // on this connection, made on first use, as Database::tableSql is on the
    // data folder's store.
    ServerTable& table(const TableDecl& decl, int workInstance = 0);
    // Drops a window's own copies of the work tables as the window closes.
    void dropWorkInstance(int workInstance);
    // Creates every table of the list (with its indexes) that is missing, in
    // one transaction. Which are missing is read first, so that opening a
    // complete data set takes no lock, and one whose only missing tables are
    // the run's work tables takes none of the data set.
    bool createTables(std::span<const TableDecl* const> decls);

    // Creates the data set's schema (a new data set).
    bool createSchema();
    // Whether the data set's schema is there.
    std::optional<bool> schemaExists();

private:
    ServerConnection() = default;
    // The result of one statement; keeps the connection's error text.
    struct Result;
    bool failed(const char* what);
    // The session is gone (lost() in the process that opened it).
    bool broken() const;
    // Whether a statement may be sent now: a connection lost, or ended by
    // the server while it stood idle, is made again here outside a
    // transaction and a read; inside one it fails (errorText() says so).
    bool ready();
    // The server ended the idle session: its socket reads as closed.
    bool endedByServer();
    // The connection made again with what it was made with; false, with
    // errorText(), when the server cannot be reached or no longer holds the
    // data set.
    bool reconnect();
    // Begins a transaction with `sql` outside any other.
    bool beginOnSession(const char* sql);
    // Statement `statement` prepared on the session as it stands now.
    bool preparedHere(std::size_t statement);
    // The open transaction taken back to the savepoint a guarded write made
    // (guarded()), told as the write failed: false.
    bool takenBack();
    // Reads what a pipeline still answers, up to its sync's answer, and
    // leaves pipeline mode: false when the connection could not leave it.
    bool leftPipeline();
    // Prepares `sql` as `name` on the session; false, with errorText(), when
    // it does not compile or cannot be prepared now.
    bool prepareNamed(const std::string& name, const std::string& sql);
    // Waits for the answer of what was sent last, telling `hook` of a wait
    // past a second as the writer queue tells it (`wait` as it is told); a
    // Cancel ends the statement on the server and answers false. The
    // statement's last result, left in `result`.
    bool awaitTelling(const std::function<WaitAnswer(const WriterWait&)>& hook, WriterWait wait, pg_result*& result);
    // The answer of a statement, in `answer`: sent (`send`) and waited for
    // with the hook of lockWaitHook() told, or run in one call (`run`)
    // without one; false when it could not be sent or the hook ended the wait.
    template <class Send, class Run>
    bool answered(const Send& send, const Run& run, pg_result*& answer);
    // The hook to tell of a statement's wait for a lock: the thread's;
    // nullptr when it has none.
    const std::function<WaitAnswer(const WriterWait&)>* lockWaitHook() const;
    // The session's wait for a lock held to lockLimit(), set once a session
    // and again when the limit changes, outside any transaction; false, with
    // errorText(), when the server refuses it.
    bool limitSet();
    // What a statement that failed leaves: its state and text, a lock given
    // up as the data folder's store says it.
    void noteFailure(const pg_result* result);
    // The first failure of the open transaction or read is the text of the
    // statements the server refuses after it.
    void keepFirstFailure();
    // Whether this process is not the one that opened the connection, with
    // errorText() saying so: nothing may be sent on its session from here.
    bool foreign();
    // What a rollback takes back: the tables it may have made, and every
    // record read as stored.
    void tookBack();
    // Runs `sql` (one bound value), a wait for a lock, telling `hook` as the
    // writer queue tells it and ending the wait when it says so (errorText()
    // is then WaitCancelledText).
    // `holder` is who holds the lock as the wait begins.
    bool waitTelling(const std::string& sql, const std::string& value,
                     const std::function<WaitAnswer(const WriterWait&)>& hook, const WriterWait& holder);
    // Who holds `schema`'s lock, as the holder named itself to the server
    // (announceStation()); both empty when it did not or is not the program.
    WriterWait lockHolder(const std::string& schema);
    // Names this connection to the server after the writer queue's station
    // when that changed since it last did (a log-in), outside a transaction.
    void announceStation();
    // The open transaction's locks are let go (its end).
    void letGoOfLocks();
    std::string lockName(const std::string& schema) const;

    pg_conn* conn_ = nullptr;
    pid_t owner_ = 0;   // the process that opened it
    ServerAddress address_;
    std::string schemaSql_;
    std::unordered_map<std::string, std::size_t> prepared_;   // SQL -> statement number
    std::vector<std::string> names_;                          // statement number -> name on the server
    std::vector<const std::string*> sqls_;                    // statement number -> its SQL (a key of prepared_)
    std::vector<std::uint32_t> preparedIn_;                   // statement number -> the session it was prepared in
    std::uint32_t session_ = 1;                               // counts the sessions the connection has had
    std::chrono::steady_clock::time_point lastSent_;          // when a statement was last sent
    std::string openedAs_;                                    // the station the connection was made for
    std::chrono::steady_clock::time_point notMadeAgainAt_;    // when it last could not be made again
    std::string notMadeAgain_;                                // and why
    bool dataSetGone_ = false;   // made again, on a server that no longer holds the data set
    bool reconnecting_ = false;  // reconnect() checks the new session: nothing is made again meanwhile
    bool schemaMayBeMissing_ = false;   // opened for a data set being created
    int lockLimitMs_ = 5000;
    std::uint32_t limitSetIn_ = 0;   // the session the limit was set in (0: none)
    int limitSet_ = 0;               // and the limit it was set to
    std::string error_;
    std::string sqlState_;   // of the last statement that failed
    std::string firstFailure_;   // of the open transaction or read: what failed it
    // Sends the statement with `values` and hands its rows to `row` (run()).
    bool runParams(std::size_t statement, std::span<const char* const> values,
                   const std::function<void(const ServerRow&)>& row);
    // The values of the statement being run, as sent (run()).
    std::vector<std::string> numberTexts_;
    std::vector<const char*> params_;
    std::int64_t changes_ = 0;
    std::int64_t lastInsert_ = 0;
    std::uint64_t rollbacks_ = 0;
    std::uint64_t writes_ = 0;
    std::set<std::string> locked_;   // the schemas the open transaction has locked
    std::string announced_;          // the station this connection named itself after
    int depth_ = 0;
    bool reading_ = false;   // a read of beginRead() is open (depth_ stays 0)
    std::uint32_t workRun_ = 0;
    bool userTablesInData_ = false;
    std::map<std::pair<const TableDecl*, int>, std::unique_ptr<ServerTable>> tables_;
};

inline constexpr std::string_view ServerProgramSchema = "vlk_program";
// "vlk_work_<run>".
std::string serverWorkSchema(std::uint32_t run);

}  // namespace vlk
