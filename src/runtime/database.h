// One connection to a data set's tables.
//
// The data folder's database is the main one; the program folder's database
// (system tables, and user tables in the single-user arrangement) and the
// run's work database are attached to it, so one transaction spans them all.
// Rollback-journal mode keeps a commit across attached databases atomic. A
// connection belongs to one thread: each window or worker that writes opens
// its own.
//
// A data set kept on a database server (runtime/storechoice.h) is opened
// through the same class: the connection is then one to the server, whose
// database plays the program folder and the run's work database as schemas
// of their own (runtime/serverconnection.h), and transactions, the table
// manager's reads and writes (storeTable()) and query() go there. What is the
// data folder's database alone (attached files, prepared SQLite statements,
// page caches) is not there on a server.
#pragma once

#include <cstdint>
#include <functional>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/recordio.h"
#include "runtime/statementholder.h"
#include "runtime/storechoice.h"
#include "runtime/tabledecl.h"
#include "runtime/useraction.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vlk {

class ServerConnection;
class StoreTable;
class TableSql;
class WriterQueue;

using SqlRow = std::vector<SqlValue>;

struct DatabasePaths {
    std::filesystem::path data;      // the data set's database
    std::filesystem::path program;   // the program folder's database; empty: program tables live in data
    std::filesystem::path work;      // the run's work database; empty: work tables live in data
    bool userTablesInData = false;   // the Buro User arrangement: one set of user tables per data set
};

// What a transaction writes. The data set's database is locked from the
// begin, after waiting in turn with the other writers, and the program
// folder's as the transaction first writes it; the run's work database is
// private to the run, so a transaction that writes only there locks nothing
// of the data set and waits for nobody: what it reads of the data set it
// reads on a connection
// of its own, each read a short read transaction (Database::readsApart).
// The table manager refuses a write of any other table inside a work-only
// transaction, as it would take the data set's lock without a place in the
// queue: the default is the data set. Where the work tables live in the data
// set's database (no work database), a work-only transaction writes there
// and so waits its turn and locks it as any writer does. A single write's
// own transaction waits its turn as well but locks only the database its
// statement writes, as it writes it: the error log is written while another
// user holds the data set.
enum class Writes { DataSet, WorkOnly, SingleWrite };

// Why a transaction did not begin when the user ended its wait for another
// station's work (runtime/writerqueue.h): nothing was written, and nothing
// more is said about it.
inline constexpr std::string_view WaitCancelledText = "The wait for another station's work was cancelled";

// Why a statement was refused while another of its connection waits for a
// lock (Database::step).
inline constexpr std::string_view StepRefusedInWaitText =
    "Another statement of this connection is waiting for a lock; nothing else is read or written until it ends";

enum class OpenMode {
    Existing,      // the data set's database must exist
    CreateData,    // create the data set's database (a new data set)
};

class Database;

// A limit on the page caches of a connection (Database::holdPageCaches()),
// lifted when it goes.
class PageCacheHold {
public:
    PageCacheHold(PageCacheHold&& other) noexcept;
    PageCacheHold(const PageCacheHold&) = delete;
    PageCacheHold& operator=(const PageCacheHold&) = delete;
    PageCacheHold& operator=(PageCacheHold&&) = delete;
    ~PageCacheHold();

private:
    friend class Database;
    PageCacheHold(Database& db, int before) : db_(&db), before_(before) {}
    Database* db_;
    int before_;   // the limit in force before this one; 0: none
};

class Database {
public:
    // nullptr with `error` set when the databases cannot be opened; a missing
    // data set database is an error unless it is being created.
    static std::unique_ptr<Database> open(const DatabasePaths& paths, OpenMode mode, std::string* error = nullptr);
    // The data set on the store `store` names: for SQLite as above; for a
    // server, a connection to it with `password` (nullptr: the user's own
    // password file), the data set's schema made only when it is created
    // (OpenMode::CreateData) and an error when missing otherwise, the
    // program's schema made where missing, and the run's work tables in the
    // work schema of `workRun` (its number in the work-file log). When the
    // server wants a password that was not given or refuses the one given,
    // `passwordWanted` is set: the caller asks the user and tries again.
    static std::unique_ptr<Database> open(const DatabasePaths& paths, const StoreChoice& store,
                                          const ServerPassword* password, OpenMode mode, std::string* error = nullptr,
                                          std::uint32_t workRun = 0, bool* passwordWanted = nullptr);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Attaches another database file under `schema` (a name of our own, never
    // taken from input); the file is created when missing.
    bool attachFile(const std::filesystem::path& file, std::string_view schema, std::string* error = nullptr);
    // Attaches a file that came from outside (a backup): from then on no
    // schema of this connection may run the program's functions.
    bool attachForeignFile(const std::filesystem::path& file, std::string_view schema, std::string* error = nullptr);
    const DatabasePaths& paths() const { return paths_; }
    // The store the data set is kept in, and for a server the run's number
    // its work schema is named after, as the connection was opened with.
    const StoreChoice& storeChoice() const { return store_; }
    std::uint32_t workRun() const { return workRun_; }
    bool onServer() const { return server_ != nullptr; }
    // The connection to the server for runtime's own use (its header is
    // runtime's alone); nullptr on the data folder's store.
    ServerConnection* server() const { return server_.get(); }
    // The connection to the server is gone (the server stopped, the network
    // failed): nothing more is read or written through this one until a read
    // or write outside a transaction makes it again (serverconnection.h).
    bool connectionLost() const;
    // A new connection to the same data set on the same store, with the same
    // run's work tables and, on a server, the password this one was made
    // with: what must still be written once this one is lost (the error
    // log's row). nullptr, with `error`, when none can be made.
    std::unique_ptr<Database> openAgain(std::string* error = nullptr) const;

    // A prepared statement, kept for the life of the connection; reset before
    // it is handed out. nullptr when the SQL does not compile.
    sqlite3_stmt* prepare(std::string_view sql);
    // Steps `st` as sqlite3_step() does; every step of the runtime goes
    // through here. While the thread's wait hook is told of a lock wait of
    // the Database whose connection `st` is of (the box runs the windows'
    // events inside that statement's step), the step is refused with
    // SQLITE_MISUSE and nothing of the connection is touched: SQLite takes no
    // use of a connection from inside its busy handler. The caller meets it
    // as a failed read or write, errorText() saying StepRefusedInWaitText.
    static int step(sqlite3_stmt* st);
    // Whether tables of `location` are read apart now: inside a transaction
    // that writes only the run's work tables, the data set's tables are read
    // on a second connection to the same files, outside the transaction, so
    // that it holds no lock of the data set however long it stays open.
    bool readsApart(Location location) const;
    // As prepare(), for a statement that only reads tables of `location`: on
    // the connection that reads them now.
    sqlite3_stmt* prepareRead(std::string_view sql, Location location);
    // The most values one statement binds on this connection.
    int parameterLimit() const;
    // Runs SQL without results; SQLITE_OK or the error code.
    int exec(std::string_view sql);
    // Runs one statement once with bound values (numbered from 1) and gives
    // its rows, NULL read as an empty text; nullopt, with errorText(), when
    // it fails.
    std::optional<std::vector<SqlRow>> query(std::string_view sql, const std::vector<SqlValue>& binds = {});
    // Records the last write changed, and the rowid the last insert gave.
    std::int64_t changes() const;
    std::int64_t lastInsertRowid() const;
    std::string errorText() const;
    // Why the last operation failed, in words a user can act on: "permission
    // denied" (a read-only file or folder), "disk full", or the system's or
    // the database's own text.
    std::string failureCause() const;
    // How long a lock of the databases is waited on while no writer in the
    // queue answers for it (one left behind, or taken outside the queue)
    // before the operation fails and the user is told. A lock held by a
    // writer that is still at work is waited out however long it takes.
    // Within a user action the limit is the action's: once a wait gave up,
    // the action's next ones give up at once. On the thread of the windows
    // its wait hook is told of the wait after a second, and may end it
    // (errorText() then says WaitCancelledText). On
    // a server: how long any statement waits for a lock no writer of the
    // program holds (ServerConnection::setLockLimit()).
    void setBusyTimeout(int milliseconds);
    // The side file the writers of these databases queue on
    // (runtime/writerqueue.h): beside the database of the program tables,
    // which a writer of any data set of the program folder may lock.
    static std::filesystem::path queueFile(const DatabasePaths& paths);

    // The schema ("main", "prg", "wrk") a table of `location` lives in.
    std::string_view schemaFor(Location location) const;
    // The name of the schema tables of `location` live in on this store
    // (unquoted): schemaFor()'s on the data folder's, the server's own there.
    std::string storeSchemaName(Location location) const;
    // The statements of a main table, its table and indexes created on first
    // use. A work table may have several instances, one per window that fills
    // its own list; instance 0 is the run's shared one.
    TableSql& tableSql(const TableDecl& decl, int workInstance = 0);
    // The table's reads and writes on whichever store keeps the data set,
    // as the table manager runs them (runtime/storetable.h); made on first
    // use and kept with the connection.
    StoreTable& storeTable(const TableDecl& decl, int workInstance = 0);
    // A number no other window of this process uses for its work tables.
    static int newWorkInstance();
    // Drops a window's own work tables when the window closes, under a page
    // cache as small as an import's, so that tables of a whole file's rows
    // add nothing to what the run took.
    void dropWorkInstance(int workInstance);
    // Finalises cached statements of a table that is gone.
    void forgetStatements(const std::vector<std::string>& sqls);
    // The columns of `table` in `schema` (on a server a storeSchemaName()),
    // in table order; empty when the schema holds no such table (views do
    // not count).
    std::vector<std::string> tableColumns(std::string_view schema, std::string_view table);
    // Empties `table` in `target` and fills it from the table of that name in
    // `source`: the rowid and each column both have, matched by name without
    // regard to case. False, with errorText(), when it fails.
    // A long copy asks `going` every few thousand steps of its statement,
    // and stops, answering false, when it says no.
    bool copyRows(std::string_view source, std::string_view target, std::string_view table,
                  const std::function<bool()>& going = {});
    // Creates every table of the list that is missing (a new database); when
    // none is, nothing is locked.
    bool createTables(std::span<const TableDecl* const> decls);

    // Transactions nest: the outermost waits in turn for as long as the
    // writers ahead take and then locks the data set's database (nothing
    // when it writes only the work database; a single write locks what its
    // statement writes), inner ones are savepoints. The program folder's
    // database is locked as the transaction first writes it, inside the
    // turn, so that a commit of the data set alone needs no super-journal;
    // one that wrote both commits both atomically. One whose turn this
    // thread already holds through another connection fails at once; one
    // whose wait the thread's wait hook cancelled answers SQLITE_INTERRUPT,
    // its error text WaitCancelledText.
    int begin(Writes writes = Writes::DataSet);
    // Runs `f` once, as the next outermost transaction that writes the data
    // set is about to begin (before it waits its turn): what another station
    // saves there lands between a save's checks made before its write scope
    // and the scope itself, which the tests of two stations need to show
    // that the checks are made again inside the scope.
    void beforeNextWrite(std::function<void()> f) { beforeNextWrite_ = std::move(f); }
    // Runs `f` once, inside the next outermost transaction that writes the
    // data set as soon as it has begun (a single write of the table manager's
    // outside any scope is none): a form compares the row it read with the
    // row as stored there, in the scope its own save opens, whatever that
    // save is. What `f` throws rolls the transaction back and leaves begin().
    // Null: nothing runs.
    void whenNextWriteBegins(std::function<void()> f) { whenNextWriteBegins_ = std::move(f); }
    // Locks `schema` ("main", "prg", "wrk") for writing within the open
    // transaction before anything is read to be written back (a stored
    // record compared, a highest number), so that a lock it cannot get is
    // waited on as at a begin; nothing outside a transaction.
    int lockForWriting(std::string_view schema);
    // What the outermost open transaction writes.
    Writes transactionWrites() const { return outerWrites_; }

    // A commit while a read failure is unanswered (unansweredRead()) is
    // refused: that level is rolled back, SQLITE_ABORT answered, and the
    // transaction's error text is the read's. Nothing is written on what a
    // read left out.
    int commit();
    void rollback();

    // The first read of this connection's table managers that failed within
    // the thread's current user action (runtime/useraction.h) and that nobody
    // has answered for; nullptr when there is none. A read that fails is said
    // to its caller, who halts or refuses; this keeps the action from going
    // on as if whole where a caller takes it for the end of a table: a write
    // scope's commit is refused with it and a report is never shown with it.
    // Kept with the action (UserAction::unansweredRead), so that no file of
    // the action is put in place either.
    const FailedRead* unansweredRead() const { return UserAction::unansweredRead(this); }
    // Keeps `read` unless an unanswered one stands already: the first is the
    // cause, what fails after it often follows from it.
    void readFailed(FailedRead read) { UserAction::readFailed(this, std::move(read)); }
    // The failure was told and its procedure ended or refused (the common
    // failure path, or a test that lifts its refusal).
    void answerFailedRead() { UserAction::answerFailedRead(this); }

    // A read transaction outside any other (runtime/readscope.h): the
    // statements until it ends share the databases' read locks instead of
    // each taking and leaving them. Answers its number, 0 when none began
    // (a transaction or a read is open already). A transaction begun or a
    // table written meanwhile ends it first, so a read never writes. On a
    // server it is a repeatable-read, read-only transaction: the statements
    // see one snapshot, as here, and exec() ends it first. Inside a
    // transaction that reads the data set apart (readsApart) it is a read
    // transaction of that second connection, so that its reads of the data
    // set share one read lock; it ends at the latest with the transaction.
    std::uint64_t beginRead();
    // Ends read `number` if it is still the open one.
    void endRead(std::uint64_t number);
    // Ends whatever read is open.
    void endOpenRead();
    // A statement of its own for `holder` to step across calls, prepared
    // from `sql` on the connection's own database, while the read begun by
    // beginRead() stays open: nullptr when no such read is open, or another
    // holder has that statement now. Before the read ends, every holder is
    // told to let go (StatementHolder::letGo), which gives it back.
    sqlite3_stmt* takeHeld(std::string_view sql, StatementHolder* holder);
    // The statement reset, its bindings cleared, free for the next holder.
    void giveBackHeld(sqlite3_stmt* st);
    int transactionDepth() const { return depth_; }
    // Counts outermost transactions, so a WriteScope can tell that the one
    // it began has already been ended by someone else (the error handler).
    std::uint64_t transactionSerial() const { return serial_; }
    // The connection's error text when begin() or commit() last failed, read
    // before anything else could replace it.
    const std::string& transactionErrorText() const { return transactionError_; }
    // Its failureCause(), kept at that moment too.
    const std::string& transactionFailureCause() const { return transactionCause_; }

    // Counts writes, so cached reads can tell when they may be stale.
    std::uint64_t writeCount() const;
    void noteWrite() { ++writes_; }
    // Counts what the table managers on this connection read or wrote of
    // the stored tables (all but the run's work tables and outside files):
    // the kit tells by it whether a save touched them before its scope.
    std::uint64_t storeTouches() const { return touches_; }
    void noteStoreTouched() { ++touches_; }
    // Counts rollbacks: after one, nothing read of any table may be as stored.
    std::uint64_t rollbackCount() const { return rollbacks_; }

    // Every walk reads whole rows, whatever fields it was told it reads
    // (TableManager::walkReads): what a test compares a narrowed walk with.
    void setWalksReadWholeRows(bool whole) { wholeRowWalks_ = whole; }
    bool walksReadWholeRows() const { return wholeRowWalks_; }

    // Holds the page cache of every database of this connection, and of the
    // connection that reads them apart, to `kib` KiB until the hold goes,
    // when each gets back the size it had (a hold inside another keeps the
    // smaller). A pass over an outside file asks it, so that the pages its
    // rows touch do not fill the caches a browse is given and its resident
    // memory stays bounded whatever the file's size.
    [[nodiscard]] PageCacheHold holdPageCaches(int kib);
    // What an import of an outside file holds each page cache to.
    static constexpr int ImportPageCacheKiB = 4096;

    // The data contexts working on this connection, counted by the contexts
    // themselves: whoever owns the connection keeps it open while one still
    // points at it (a window opened on a data set the run has since left).
    int contexts() const { return contexts_; }
    void contextOpened() { ++contexts_; }
    void contextClosed() { --contexts_; }

private:
    Database() = default;

    int takeWriteLock(std::string_view schema);
    friend class PageCacheHold;
    // Gives every page cache the size the hold `kib` allows (0: its usual).
    void setPageCaches(int kib);

    // A connection's waiting for a lock (setBusyTimeout()).
    struct BusyWait;
    static int waitWhileBusy(void* wait, int count);
    void waitOnBusy(sqlite3* connection, std::unique_ptr<BusyWait>& wait);

    // The connection that reads the data set apart, opened when first needed;
    // nullptr when it cannot be opened (the reads then stay on db_).
    sqlite3* reader();

    // What a rollback leaves: nothing read may be as stored, and the
    // outermost one ends the transaction.
    void rolledBack();

    sqlite3* db_ = nullptr;
    std::unique_ptr<ServerConnection> server_;
    StoreChoice store_;
    std::uint32_t workRun_ = 0;
    sqlite3* reader_ = nullptr;
    bool readerFailed_ = false;
    std::unordered_map<std::string, sqlite3_stmt*> readerStatements_;
    DatabasePaths paths_;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
    // The statements handed to holders (takeHeld), kept when given back.
    struct HeldStatement {
        sqlite3_stmt* st = nullptr;
        StatementHolder* holder = nullptr;
    };
    std::unordered_map<std::string, HeldStatement> held_;
    // Tells every holder to let go of its statement.
    void letGoHeld();
    struct TableKey {
        const TableDecl* decl;
        int instance;
        bool operator==(const TableKey&) const = default;
    };
    struct TableKeyHash {
        std::size_t operator()(const TableKey& k) const
        {
            return std::hash<const void*>()(k.decl) ^ (static_cast<std::size_t>(k.instance) << 1);
        }
    };
    std::unordered_map<TableKey, std::unique_ptr<TableSql>, TableKeyHash> tables_;
    std::unordered_map<TableKey, std::unique_ptr<StoreTable>, TableKeyHash> stores_;
    int depth_ = 0;
    std::uint64_t serial_ = 0;
    // The transaction (serial_) that has locked the data set's database for
    // writing; 0: none yet.
    std::uint64_t mainLockedIn_ = 0;
    std::uint64_t read_ = 0;   // the open read's number; 0: none
    std::uint64_t apartRead_ = 0;   // the reader connection's, inside a transaction
    // Ends the reader connection's read, if one is open.
    void endApartRead();
    std::uint64_t reads_ = 0;
    std::uint64_t writes_ = 0;
    std::uint64_t touches_ = 0;
    std::uint64_t rollbacks_ = 0;
    int contexts_ = 0;
    int cacheHoldKiB_ = 0;   // the page caches' hold; 0: none
    Writes outerWrites_ = Writes::DataSet;
    bool apart_ = false;   // the open transaction reads the data set apart
    bool wholeRowWalks_ = false;
    int busyTimeoutMs_ = 0;
    // The user action in which a wait for a lock gave up at the limit.
    std::uint64_t lockGivenUpIn_ = 0;
    // The thread's wait hook ended the last wait for a lock.
    bool lockWaitCancelled_ = false;
    std::unique_ptr<WriterQueue> queue_;
    std::function<void()> beforeNextWrite_;
    std::function<void()> whenNextWriteBegins_;
    // Runs whenNextWriteBegins_ in the transaction `writes` just began.
    void runWhenBegun(Writes writes);
    std::unique_ptr<BusyWait> busyWait_;
    std::unique_ptr<BusyWait> readerBusyWait_;
    std::string transactionError_;
    std::string transactionCause_;
};

// Whole database files, apart from any connection.
//
// A consistent copy of `source` in `target` by the online backup: the source
// is read under one read lock from the first page to the last, so a writer
// elsewhere never leaves a half-changed copy. False, with `error` saying what
// failed and why.
//
// A long copy or check tells `progress` as it goes (pages copied of the
// source's pages; for the check, both 0, every twentieth of a second while it
// runs on a thread of its own) and stops when it answers false: a stopped
// copy leaves no file at `target`, and the check then answers
// CheckStoppedText.
using FileWorkProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;
bool copyDatabaseFile(const std::filesystem::path& source, const std::filesystem::path& target, std::string& error,
                      const FileWorkProgress& progress = {});
inline constexpr std::string_view CheckStoppedText = "stopped";
// "ok", or what the integrity check of the file found.
std::string checkDatabaseFile(const std::filesystem::path& file, const FileWorkProgress& progress = {});
// The bytes of a database file's header.
inline constexpr std::size_t DatabaseHeaderBytes = 100;
// Why a file of `size` bytes whose first bytes are `head` is not a database
// file as the program writes them, told before the rest is read: empty when
// it may be one. Its header must be there whole, in UTF-8, with a page size a database has and its pages counted, and those
// pages must come to `size` exactly.
std::string databaseFileProblem(std::string_view head, std::uint64_t size);
// Leaves only the tables named in `keep` (in capitals) in the file, views
// dropped too, and compacts it. False, with `error`, when it fails.
bool keepOnlyTables(const std::filesystem::path& file, const std::set<std::string>& keep, std::string& error);

}  // namespace vlk
