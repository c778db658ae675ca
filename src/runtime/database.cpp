#include "runtime/database.h"

#include <sqlite3.h>

#include "runtime/fixedstring.h"
#include "runtime/scratchvfs.h"
#include "runtime/serverconnection.h"
#include "runtime/servertable.h"
#include "runtime/storetable.h"
#include "runtime/tablesql.h"
#include "runtime/userport.h"
#include "runtime/writerqueue.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <future>
#include <system_error>
#include <thread>

namespace vlk {
namespace {

constexpr int kBusyTimeoutMs = 5000;

// The Database whose wait for a lock the thread's wait hook is being told
// of, inside the statement's step (the box runs the windows' events): its
// connections run no other statement meanwhile (Database::step).
thread_local const void* tTellingWaitOf = nullptr;

std::string causeOf(sqlite3* db)
{
    if (!db) return "out of memory";
    const int code = sqlite3_extended_errcode(db) & 0xff;
    if (code == SQLITE_FULL) return "disk full";
    if (code == SQLITE_READONLY || code == SQLITE_PERM || code == SQLITE_AUTH) return "permission denied";
    if (code == SQLITE_CANTOPEN || code == SQLITE_IOERR) {
        switch (const int error = sqlite3_system_errno(db)) {
        case 0: break;
        case ENOSPC:
        case EDQUOT: return "disk full";
        case EACCES:
        case EPERM:
        case EROFS: return "permission denied";
        default: return std::generic_category().message(error);
        }
    }
    return sqlite3_errmsg(db);
}

// The program folder's database and the run's work database come into being
// when first attached, even where the data set's must exist already.
bool attach(sqlite3* db, const std::filesystem::path& file, std::string_view schema, std::string* error)
{
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        sqlite3* created = nullptr;
        const int rc = sqlite3_open_v2(file.string().c_str(), &created,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            if (error) *error = "cannot create " + file.string() + ": " + causeOf(created);
            sqlite3_close(created);
            return false;
        }
        sqlite3_close(created);
    }
    sqlite3_stmt* st = nullptr;
    const std::string sql = "ATTACH DATABASE ? AS " + std::string(schema);
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        if (error) *error = sqlite3_errmsg(db);
        return false;
    }
    const std::string name = file.string();
    sqlite3_bind_text(st, 1, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    const int rc = Database::step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        if (error) *error = "cannot open " + name + ": " + causeOf(db);
        return false;
    }
    return true;
}

// A connection of its own to one database file, closed when it goes.
struct FileConnection {
    sqlite3* db = nullptr;
    ~FileConnection() { sqlite3_close_v2(db); }
    bool open(const std::filesystem::path& file, int flags)
    {
        return sqlite3_open_v2(file.string().c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK;
    }
    std::string errorText() const { return db ? sqlite3_errmsg(db) : "out of memory"; }
};

// The page cache of the data set's and of the work database when no hold
// limits it: bounded, so that a pass over every animal or a list of every
// entry raises the program's memory alike for any flock.
constexpr int UsualPageCacheKiB = 4096;

// The file system a data set's connections open with (runtime/scratchvfs.h):
// SQLite's own temporary files go where the run's other scratch files go.
// Empty, SQLite's own, without a work database.
std::string fileSystemFor(const DatabasePaths& paths)
{
    return paths.work.has_parent_path() ? scratchVfsName(paths.work.parent_path()) : std::string();
}

const char* orDefault(const std::string& fileSystem)
{
    return fileSystem.empty() ? nullptr : fileSystem.c_str();
}

// What every connection to a data set reads with. The data set's and the
// work database's page caches hold the upper pages of their indexes, which
// every browse and key walk goes through, and the file system's cache the
// rest: a cache as large as a flock's tables would grow the program with
// the flock. What SQLite sorts (an index made over a whole work table, an
// order no index gives) and a statement's journal go to temporary files
// past the cache's size, where in memory they would grow with the rows.
void readingSettings(sqlite3* db)
{
    const std::string main = "PRAGMA main.cache_size = " + std::to_string(-UsualPageCacheKiB);
    sqlite3_exec(db, main.c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA temp_store = FILE", nullptr, nullptr, nullptr);
}

// The size of the page cache of `schema` when no hold limits it: the data
// set's and the work database's as readingSettings() and open() give them,
// the others SQLite's own default.
int usualCacheSize(std::string_view schema)
{
    return schema == "main" || schema == "wrk" ? -UsualPageCacheKiB : -2000;
}

// Gives each database of `db` (the temporary one aside) the page cache the
// hold `kib` allows, 0 its usual size; a smaller cache lets go of pages at once.
void sizePageCaches(sqlite3* db, int kib)
{
    std::vector<std::string> schemas;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA database_list", -1, &st, nullptr) == SQLITE_OK)
        while (Database::step(st) == SQLITE_ROW)
            if (const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 1)))
                schemas.emplace_back(name);
    sqlite3_finalize(st);
    for (const std::string& schema : schemas) {
        if (schema == "temp") continue;
        const int size = kib > 0 ? -kib : usualCacheSize(schema);
        const std::string sql = "PRAGMA \"" + schema + "\".cache_size = " + std::to_string(size);
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    }
}

// Numbered values bound in order from 1.
void bindAll(sqlite3_stmt* st, const std::vector<SqlValue>& binds)
{
    for (std::size_t i = 0; i < binds.size(); ++i) bindSqlValue(st, static_cast<int>(i) + 1, binds[i]);
}

std::optional<std::vector<SqlRow>> queryOnce(sqlite3* db, std::string_view sql, const std::vector<SqlValue>& binds)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return std::nullopt;
    }
    bindAll(st, binds);
    std::vector<SqlRow> rows;
    int rc;
    while ((rc = Database::step(st)) == SQLITE_ROW) {
        SqlRow row;
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER: row.emplace_back(std::int64_t{sqlite3_column_int64(st, i)}); break;
            case SQLITE_FLOAT: row.emplace_back(sqlite3_column_double(st, i)); break;
            default: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
                row.emplace_back(std::string(text ? text : ""));
            }
            }
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return std::nullopt;
    return rows;
}

}  // namespace

bool copyDatabaseFile(const std::filesystem::path& source, const std::filesystem::path& target, std::string& error,
                      const FileWorkProgress& progress)
{
    FileConnection from;
    bool stopped = false;
    {
        FileConnection to;
        if (!from.open(source, SQLITE_OPEN_READONLY)) {
            error = "Unable to open " + source.string() + ": " + from.errorText();
            return false;
        }
        sqlite3_busy_timeout(from.db, 10000);
        // The copy is taken in steps under one read transaction, so no writer
        // elsewhere lands between two of them.
        if (sqlite3_exec(from.db, "BEGIN; SELECT COUNT(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
            error = "Unable to read " + source.string() + ": " + from.errorText();
            return false;
        }
        if (!to.open(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) {
            error = "Unable to create " + target.string() + ": " + to.errorText();
            return false;
        }
        sqlite3_backup* backup = sqlite3_backup_init(to.db, "main", from.db, "main");
        if (!backup) {
            error = "Unable to copy " + source.string() + ": " + to.errorText();
            return false;
        }
        // Some 4 MiB a step at the usual page size.
        constexpr int StepPages = 1024;
        int rc = SQLITE_OK;
        do {
            rc = sqlite3_backup_step(backup, StepPages);
            if (rc != SQLITE_OK && rc != SQLITE_DONE) break;
            const auto total = static_cast<std::uint64_t>(sqlite3_backup_pagecount(backup));
            const auto left = static_cast<std::uint64_t>(sqlite3_backup_remaining(backup));
            if (progress && !progress(total - left, total)) stopped = true;
        } while (rc == SQLITE_OK && !stopped);
        sqlite3_backup_finish(backup);
        if (!stopped && rc != SQLITE_DONE) {
            error = "Unable to copy " + source.string() + ": " + sqlite3_errstr(rc);
            return false;
        }
    }
    if (!stopped) return true;
    std::error_code ec;
    std::filesystem::remove(target, ec);
    error = "the copy of " + source.string() + " was stopped";
    return false;
}

std::string checkDatabaseFile(const std::filesystem::path& file, const FileWorkProgress& progress)
{
    FileConnection conn;
    if (!conn.open(file, SQLITE_OPEN_READONLY)) return conn.db ? conn.errorText() : "cannot open";
    if (progress && !progress(0, 0)) return std::string(CheckStoppedText);
    std::optional<std::vector<SqlRow>> rows;
    if (!progress) {
        rows = queryOnce(conn.db, "PRAGMA integrity_check", {});
    } else {
        // The check is one long statement: it runs on a thread of its own
        // while the caller is told, and a stop interrupts it.
        auto checked = std::async(std::launch::async,
                                  [&conn] { return queryOnce(conn.db, "PRAGMA integrity_check", {}); });
        bool stopped = false;
        while (checked.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
            if (!stopped && !progress(0, 0)) {
                stopped = true;
                sqlite3_interrupt(conn.db);
            }
        rows = checked.get();
        if (stopped) return std::string(CheckStoppedText);
    }
    if (!rows) return conn.errorText();
    std::string answer;
    for (const SqlRow& row : *rows) {
        if (!answer.empty()) answer += "; ";
        if (const auto* text = std::get_if<std::string>(&row.front())) answer += *text;
    }
    return answer;
}

std::string databaseFileProblem(std::string_view head, std::uint64_t size)
{
    constexpr std::string_view kMagic("SQLite format 3\0", 16);
    if (head.size() < DatabaseHeaderBytes || head.substr(0, kMagic.size()) != kMagic)
        return "does not begin with a database header";
    const auto byte = [&](std::size_t at) { return static_cast<std::uint32_t>(static_cast<unsigned char>(head[at])); };
    const auto big = [&](std::size_t at, int bytes) {
        std::uint32_t value = 0;
        for (int i = 0; i < bytes; ++i) value = value << 8 | byte(at + static_cast<std::size_t>(i));
        return value;
    };
    std::uint32_t pageSize = big(16, 2);
    if (pageSize == 1) pageSize = 65536;
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return "has a database header with no valid page size";
    if (big(56, 4) != 1) return "has a database header for a text encoding other than UTF-8";
    // The page count in the header holds only when it was written with the
    // change counter it stands beside.
    const std::uint32_t pages = big(28, 4);
    if (pages == 0 || big(24, 4) != big(92, 4)) return "has a database header that does not count its pages";
    const std::uint64_t stated = std::uint64_t{pages} * pageSize;
    if (stated != size)
        return "has a database header of " + std::to_string(pages) + " pages of " + std::to_string(pageSize)
               + " bytes, which is not its length of " + std::to_string(size) + " bytes";
    return {};
}

bool keepOnlyTables(const std::filesystem::path& file, const std::set<std::string>& keep, std::string& error)
{
    FileConnection conn;
    if (!conn.open(file, SQLITE_OPEN_READWRITE)) {
        error = "Unable to open " + file.string() + ": " + conn.errorText();
        return false;
    }
    const auto found = queryOnce(conn.db,
                                 "SELECT type, name FROM sqlite_master WHERE type IN ('table', 'view') "
                                 "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                                 {});
    if (!found) {
        error = "Unable to read the tables of " + file.string() + ": " + conn.errorText();
        return false;
    }
    std::string sql = "BEGIN;";
    for (const SqlRow& row : *found) {
        const std::string& type = std::get<std::string>(row[0]);
        const std::string& name = std::get<std::string>(row[1]);
        if (type != "view" && keep.contains(upperAscii(name))) continue;
        sql += (type == "view" ? "DROP VIEW " : "DROP TABLE ") + sqlName(name) + ";";
    }
    sql += "COMMIT;";
    char* message = nullptr;
    if (sqlite3_exec(conn.db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK
        || sqlite3_exec(conn.db, "VACUUM", nullptr, nullptr, &message) != SQLITE_OK) {
        error = "Unable to prepare the user tables: " + std::string(message ? message : "");
        sqlite3_free(message);
        return false;
    }
    return true;
}

namespace {

constexpr const char* kNotOnServer = "the data set is kept on a database server, which holds no database files";

}  // namespace

bool Database::attachForeignFile(const std::filesystem::path& file, std::string_view schema, std::string* error)
{
    if (server_) {
        if (error) *error = kNotOnServer;
        return false;
    }
    exec("PRAGMA trusted_schema = OFF");
    return attach(db_, file, schema, error);
}

std::optional<std::vector<SqlRow>> Database::query(std::string_view sql, const std::vector<SqlValue>& binds)
{
    if (server_) return server_->query(sql, binds);
    if (tTellingWaitOf == this) return std::nullopt;
    return queryOnce(db_, sql, binds);
}

std::int64_t Database::changes() const
{
    if (server_) return server_->changes();
    return sqlite3_changes64(db_);
}

std::int64_t Database::lastInsertRowid() const
{
    if (server_) return server_->lastInsertRowid();
    return sqlite3_last_insert_rowid(db_);
}

std::vector<std::string> Database::tableColumns(std::string_view schema, std::string_view table)
{
    std::vector<std::string> cols;
    if (server_) {
        const auto rows = server_->query("SELECT c.column_name::text FROM information_schema.columns c"
                                         " JOIN information_schema.tables t ON t.table_schema = c.table_schema"
                                         " AND t.table_name = c.table_name AND t.table_type = 'BASE TABLE'"
                                         " WHERE c.table_schema = $1 AND lower(c.table_name) = lower($2)"
                                         " ORDER BY c.ordinal_position",
                                         {std::string(schema), std::string(table)});
        if (!rows) return cols;
        for (const SqlRow& row : *rows)
            if (const auto* name = std::get_if<std::string>(&row.front())) cols.push_back(*name);
        return cols;
    }
    const auto exists = query("SELECT 1 FROM " + sqlName(schema)
                                  + ".sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE",
                              {std::string(table)});
    if (!exists || exists->empty()) return cols;
    const auto rows = query("SELECT name FROM pragma_table_info(?1, ?2)", {std::string(table), std::string(schema)});
    if (!rows) return cols;
    for (const SqlRow& row : *rows)
        if (const auto* name = std::get_if<std::string>(&row.front())) cols.push_back(*name);
    return cols;
}

bool Database::copyRows(std::string_view source, std::string_view target, std::string_view table,
                        const std::function<bool()>& going)
{
    if (server_) return false;
    const std::vector<std::string> from = tableColumns(source, table);
    std::string cols = "rowid";
    for (const std::string& c : tableColumns(target, table)) {
        const bool shared = std::any_of(from.begin(), from.end(),
                                        [&](const std::string& f) { return upperAscii(f) == upperAscii(c); });
        if (shared) cols += ", " + sqlName(c);
    }
    const std::string into = sqlName(target) + "." + sqlName(table);
    if (going)
        sqlite3_progress_handler(
            db_, 10000, [](void* p) -> int { return (*static_cast<const std::function<bool()>*>(p))() ? 0 : 1; },
            const_cast<std::function<bool()>*>(&going));
    const bool copied = exec("DELETE FROM " + into) == SQLITE_OK
                        && exec("INSERT INTO " + into + " (" + cols + ") SELECT " + cols + " FROM " + sqlName(source)
                                + "." + sqlName(table))
                               == SQLITE_OK;
    if (going) sqlite3_progress_handler(db_, 0, nullptr, nullptr);
    return copied;
}

bool Database::attachFile(const std::filesystem::path& file, std::string_view schema, std::string* error)
{
    if (server_) {
        if (error) *error = kNotOnServer;
        return false;
    }
    return attach(db_, file, schema, error);
}

std::unique_ptr<Database> Database::open(const DatabasePaths& paths, const StoreChoice& store,
                                         const ServerPassword* password, OpenMode mode, std::string* error,
                                         std::uint32_t workRun, bool* passwordWanted)
{
    if (passwordWanted) *passwordWanted = false;
    if (store.kind == StoreKind::SQLite) {
        auto db = open(paths, mode, error);
        if (db) db->store_ = store;
        return db;
    }
    const bool creating = mode == OpenMode::CreateData;
    ServerOpenFailure failure;
    auto conn = ServerConnection::open(store.server, password, &failure, creating);
    if (!conn) {
        if (error) *error = failure.text;
        if (passwordWanted) *passwordWanted = failure.needsPassword || failure.wrongPassword;
        return nullptr;
    }
    const auto fail = [&](const std::string& what) -> std::unique_ptr<Database> {
        if (error) *error = what + ": " + conn->errorText();
        return nullptr;
    };
    if (creating) {
        const auto there = conn->schemaExists();
        if (!there) return fail("Unable to read the schemas of the server");
        // Another connection may make it between the look and the make: a
        // schema that is there afterwards is taken as it would have been.
        if (!*there && !conn->createSchema()) {
            const auto now = conn->schemaExists();
            if (!now || !*now) return fail("Unable to make the data set's schema " + store.server.schema);
        }
    }
    conn->setRun(workRun, paths.userTablesInData);
    if (!conn->ensureProgramAndWorkSchemas()) return fail("Unable to make the program's schemas on the server");
    std::unique_ptr<Database> db(new Database());
    db->paths_ = paths;
    db->store_ = store;
    db->workRun_ = workRun;
    db->server_ = std::move(conn);
    db->setBusyTimeout(kBusyTimeoutMs);
    return db;
}

bool Database::connectionLost() const
{
    return server_ && server_->lost();
}

std::unique_ptr<Database> Database::openAgain(std::string* error) const
{
    if (!server_) return open(paths_, store_, nullptr, OpenMode::Existing, error, workRun_);
    const std::unique_ptr<ServerPassword> password = server_->password();
    return open(paths_, store_, password.get(), OpenMode::Existing, error, workRun_);
}

std::unique_ptr<Database> Database::open(const DatabasePaths& paths, OpenMode mode, std::string* error)
{
    std::error_code ec;
    if (mode == OpenMode::Existing && !std::filesystem::exists(paths.data, ec)) {
        if (error) *error = "the data set's database " + paths.data.string() + " does not exist";
        return nullptr;
    }
    std::unique_ptr<Database> db(new Database());
    db->paths_ = paths;
    const int flags = SQLITE_OPEN_READWRITE | (mode == OpenMode::CreateData ? SQLITE_OPEN_CREATE : 0)
                      | SQLITE_OPEN_NOMUTEX;
    const std::string dataName = paths.data.string();
    const std::string fileSystem = fileSystemFor(paths);
    if (sqlite3_open_v2(dataName.c_str(), &db->db_, flags, orDefault(fileSystem)) != SQLITE_OK) {
        if (error) *error = "cannot open " + dataName + ": " + causeOf(db->db_);
        return nullptr;
    }
    sqlite3_extended_result_codes(db->db_, 1);
    db->queue_ = std::make_unique<WriterQueue>(queueFile(paths));
    db->setBusyTimeout(kBusyTimeoutMs);
    // The data set's own file is read first, so that a lock on it is told
    // as its own rather than as the file attached next.
    if (sqlite3_exec(db->db_, "SELECT 1 FROM main.sqlite_master LIMIT 1", nullptr, nullptr, nullptr) != SQLITE_OK) {
        if (error) *error = "cannot read " + dataName + ": " + causeOf(db->db_);
        return nullptr;
    }
    if (!paths.program.empty() && !attach(db->db_, paths.program, "prg", error)) return nullptr;
    if (!paths.work.empty() && !attach(db->db_, paths.work, "wrk", error)) return nullptr;
    // Rollback journals make a commit over attached databases atomic; the
    // work database holds only scratch rows of this run.
    db->exec("PRAGMA main.journal_mode = DELETE");
    db->exec("PRAGMA main.synchronous = FULL");
    readingSettings(db->db_);
    if (!paths.program.empty()) {
        db->exec("PRAGMA prg.journal_mode = DELETE");
        db->exec("PRAGMA prg.synchronous = FULL");
    }
    if (!paths.work.empty()) {
        db->exec("PRAGMA wrk.synchronous = OFF");
        db->exec("PRAGMA wrk.cache_size = " + std::to_string(-UsualPageCacheKiB));
    }
    return db;
}

Database::~Database()
{
    // A walk still holding a statement reads its row while its table is known.
    letGoHeld();
    // Closing ends an open transaction as a rollback would.
    if (depth_ > 0) transactionsClosed();
    endApartRead();
    stores_.clear();
    tables_.clear();
    // The server takes back a transaction left open as the connection goes.
    server_.reset();
    for (auto& [sql, h] : held_) sqlite3_finalize(h.st);
    for (auto& [sql, st] : statements_) sqlite3_finalize(st);
    for (auto& [sql, st] : readerStatements_) sqlite3_finalize(st);
    if (db_) sqlite3_close(db_);
    if (reader_) sqlite3_close(reader_);
    answerFailedRead();
}

namespace {

sqlite3_stmt* cachedStatement(sqlite3* db, std::unordered_map<std::string, sqlite3_stmt*>& cache, std::string_view sql)
{
    auto it = cache.find(std::string(sql));
    if (it != cache.end()) {
        sqlite3_reset(it->second);
        sqlite3_clear_bindings(it->second);
        return it->second;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr)
        != SQLITE_OK)
        return nullptr;
    cache.emplace(std::string(sql), st);
    return st;
}

}  // namespace

sqlite3_stmt* Database::prepare(std::string_view sql)
{
    if (server_ || tTellingWaitOf == this) return nullptr;
    return cachedStatement(db_, statements_, sql);
}

int Database::step(sqlite3_stmt* st)
{
    if (const auto* waiting = static_cast<const Database*>(tTellingWaitOf)) {
        const sqlite3* connection = sqlite3_db_handle(st);
        if (connection && (connection == waiting->db_ || connection == waiting->reader_)) return SQLITE_MISUSE;
    }
    return sqlite3_step(st);
}

int Database::parameterLimit() const
{
    if (server_) return 65535;
    return sqlite3_limit(db_, SQLITE_LIMIT_VARIABLE_NUMBER, -1);
}

bool Database::readsApart(Location location) const
{
    // A server's readers take no lock that a writer would wait for.
    return !server_ && apart_ && depth_ > 0
           && (location == Location::Data || location == Location::Program || location == Location::User);
}

sqlite3_stmt* Database::prepareRead(std::string_view sql, Location location)
{
    if (server_ || !readsApart(location) || tTellingWaitOf == this) return prepare(sql);
    sqlite3* apart = reader();
    return apart ? cachedStatement(apart, readerStatements_, sql) : prepare(sql);
}

sqlite3* Database::reader()
{
    if (reader_ || readerFailed_) return reader_;
    sqlite3* r = nullptr;
    const std::string fileSystem = fileSystemFor(paths_);
    bool opened = sqlite3_open_v2(paths_.data.string().c_str(), &r, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                                  orDefault(fileSystem))
                  == SQLITE_OK;
    if (opened) {
        sqlite3_extended_result_codes(r, 1);
        // Attaching reads the program database's schema: it waits out a
        // writer's commit as every read does.
        waitOnBusy(r, readerBusyWait_);
        opened = paths_.program.empty() || attach(r, paths_.program, "prg", nullptr);
    }
    if (!opened) {
        // Busy only for now: tried again at the next read.
        const int code = r ? sqlite3_errcode(r) & 0xff : SQLITE_NOMEM;
        readerFailed_ = code != SQLITE_BUSY && code != SQLITE_LOCKED;
        sqlite3_close(r);
        return nullptr;
    }
    readingSettings(r);
    if (cacheHoldKiB_ > 0) sizePageCaches(r, cacheHoldKiB_);
    // It is there to read; nothing may write through it.
    sqlite3_exec(r, "PRAGMA query_only = ON", nullptr, nullptr, nullptr);
    reader_ = r;
    return reader_;
}

PageCacheHold Database::holdPageCaches(int kib)
{
    const int before = cacheHoldKiB_;
    if (kib > 0 && (before == 0 || kib < before)) setPageCaches(kib);
    return PageCacheHold(*this, before);
}

void Database::setPageCaches(int kib)
{
    cacheHoldKiB_ = kib;
    if (server_) return;
    sizePageCaches(db_, kib);
    if (reader_) sizePageCaches(reader_, kib);
}

PageCacheHold::PageCacheHold(PageCacheHold&& other) noexcept : db_(other.db_), before_(other.before_)
{
    other.db_ = nullptr;
}

PageCacheHold::~PageCacheHold()
{
    if (db_ && db_->cacheHoldKiB_ != before_) db_->setPageCaches(before_);
}

int Database::exec(std::string_view sql)
{
    if (server_) {
        // A statement of its own may write: it never runs in a read scope's
        // read-only transaction.
        endOpenRead();
        return server_->exec(sql) ? SQLITE_OK : SQLITE_ERROR;
    }
    if (tTellingWaitOf == this) return SQLITE_MISUSE;
    return sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, nullptr);
}

std::string Database::errorText() const
{
    if (server_) return server_->errorText();
    if (tTellingWaitOf == this) return std::string(StepRefusedInWaitText);
    // A lock's wait the user ended is no failure to tell.
    if (lockWaitCancelled_ && (sqlite3_errcode(db_) & 0xff) == SQLITE_BUSY) return std::string(WaitCancelledText);
    return sqlite3_errmsg(db_);
}

std::string Database::failureCause() const
{
    if (server_) return server_->errorText();
    if (tTellingWaitOf == this) return std::string(StepRefusedInWaitText);
    return causeOf(db_);
}

struct Database::BusyWait {
    Database* db;
    sqlite3* connection;
    std::chrono::steady_clock::time_point since;   // the limit's count began
    std::chrono::steady_clock::time_point began;   // the wait began
    bool told = false;                             // the thread's wait hook was told of it
};

namespace {

// The wait's end, as its hook is told it: the box goes.
void tellWaitOver(sqlite3* connection, bool& told, std::chrono::milliseconds waited)
{
    if (!told) return;
    told = false;
    sqlite3_progress_handler(connection, 0, nullptr, nullptr);
    WriterWait wait;
    wait.lock = true;
    wait.over = true;
    wait.waited = waited;
    if (const WriterWaitHook& hook = WriterQueue::waitHook()) WriterQueue::tell(hook, wait);
}

}  // namespace

int Database::waitWhileBusy(void* wait, int count)
{
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    // Short waits first, as most locks are a commit's moment.
    constexpr int kDelaysMs[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50};
    auto& w = *static_cast<BusyWait*>(wait);
    const auto now = std::chrono::steady_clock::now();
    if (count == 0) {
        w.since = w.began = now;
        w.db->lockWaitCancelled_ = false;
        // The limit is the user action's, as a server's failed statement
        // ends its transaction: once a wait of the action gave up, the next
        // gives up at once rather than make the action wait again.
        if (UserAction::active() && w.db->lockGivenUpIn_ == UserAction::current()) return 0;
    }
    const auto waited = duration_cast<milliseconds>(now - w.began);
    const auto giveUp = [&] {
        if (UserAction::active()) w.db->lockGivenUpIn_ = UserAction::current();
        tellWaitOver(w.connection, w.told, waited);
        return 0;
    };
    // The limit counts only the time in which no writer of the queue was at
    // work: the lock of one is its own and goes when it is done.
    const bool queued = w.db->queue_ && w.db->queue_->othersWriting();
    if (queued)
        w.since = now;
    else if (now - w.since >= milliseconds(w.db->busyTimeoutMs_))
        return giveUp();
    // On the windows' thread the wait is told after a second, as a server's
    // wait for a lock is, and may be ended there: nothing is read or written.
    if (const WriterWaitHook& hook = WriterQueue::waitHook(); hook && waited >= WriterQueue::kFirstTold) {
        if (!w.told) {
            w.told = true;
            // The statement's next steps are its lock taken: the box goes then.
            sqlite3_progress_handler(
                w.connection, 1,
                [](void* self) {
                    auto& b = *static_cast<BusyWait*>(self);
                    tellWaitOver(b.connection, b.told,
                                 duration_cast<milliseconds>(std::chrono::steady_clock::now() - b.began));
                    return 0;
                },
                &w);
        }
        // A writer of the queue holds the lock: the box names whose work it is.
        WriterWait told = queued ? w.db->queue_->holder() : WriterWait{};
        told.lock = !queued;
        told.over = false;
        told.waited = waited;
        // The box runs the windows' events inside the statement's step: the
        // connection takes no other statement until the step goes on.
        tTellingWaitOf = w.db;
        const WaitAnswer answer = WriterQueue::tell(hook, told);
        tTellingWaitOf = nullptr;
        if (answer == WaitAnswer::Cancel) {
            w.db->lockWaitCancelled_ = true;
            tellWaitOver(w.connection, w.told, waited);
            return 0;
        }
    }
    const int step = std::min(count, static_cast<int>(std::size(kDelaysMs)) - 1);
    std::this_thread::sleep_for(milliseconds(kDelaysMs[step]));
    return 1;
}

void Database::waitOnBusy(sqlite3* connection, std::unique_ptr<BusyWait>& wait)
{
    if (!wait) wait = std::make_unique<BusyWait>(BusyWait{this, connection, {}, {}, false});
    wait->connection = connection;
    sqlite3_busy_handler(connection, waitWhileBusy, wait.get());
}

void Database::setBusyTimeout(int milliseconds)
{
    busyTimeoutMs_ = milliseconds;
    // A server's writers of one data set queue on its lock; what the limit
    // bounds there is a statement's wait for any other lock.
    if (server_) {
        server_->setLockLimit(milliseconds);
        return;
    }
    waitOnBusy(db_, busyWait_);
    if (reader_) waitOnBusy(reader_, readerBusyWait_);
}

std::filesystem::path Database::queueFile(const DatabasePaths& paths)
{
    return (paths.program.empty() ? paths.data : paths.program).string() + "-queue";
}

std::string_view Database::schemaFor(Location location) const
{
    switch (location) {
    case Location::Program: return paths_.program.empty() ? "main" : "prg";
    case Location::User: return paths_.userTablesInData || paths_.program.empty() ? "main" : "prg";
    case Location::Work: return paths_.work.empty() ? "main" : "wrk";
    default: return "main";
    }
}

std::string Database::storeSchemaName(Location location) const
{
    return server_ ? server_->schemaNameFor(location) : std::string(schemaFor(location));
}

std::uint64_t Database::writeCount() const
{
    // A rollback counts as a write on either store.
    return server_ ? server_->writeCount() + server_->rollbackCount() : writes_;
}

TableSql& Database::tableSql(const TableDecl& decl, int workInstance)
{
    const TableDecl& main = decl.main();
    if (main.location != Location::Work) workInstance = 0;
    auto& slot = tables_[TableKey{&main, workInstance}];
    if (!slot) slot = std::make_unique<TableSql>(*this, main, workInstance);
    return *slot;
}

StoreTable& Database::storeTable(const TableDecl& decl, int workInstance)
{
    const TableDecl& main = decl.main();
    if (main.location != Location::Work) workInstance = 0;
    if (server_) return server_->table(main, workInstance);
    auto& slot = stores_[TableKey{&main, workInstance}];
    if (!slot) slot = std::make_unique<LocalTable>(*this, tableSql(main, workInstance));
    return *slot;
}

int Database::newWorkInstance()
{
    static std::atomic<int> next{0};
    return ++next;
}

void Database::dropWorkInstance(int workInstance)
{
    // Inside a wait nothing of the connection may be used: the tables go
    // with the run's work database.
    if (workInstance == 0 || tTellingWaitOf == this) return;
    if (server_) {
        endOpenRead();
        server_->dropWorkInstance(workInstance);
        return;
    }
    std::erase_if(stores_, [&](const auto& entry) { return entry.first.instance == workInstance; });
    if (std::none_of(tables_.begin(), tables_.end(), [&](const auto& t) { return t.first.instance == workInstance; }))
        return;
    // A drop reads every page of its table, and a window's own work tables
    // may hold a whole file's rows (an import's staged lines): under the work
    // database's usual cache those pages would stay, so the drops run under a
    // cache as small as an import's, and the cache has its size back after.
    const std::string schema = paths_.work.empty() ? "main" : "wrk";
    const auto cacheOf = [&](int kib) {
        const std::string sql = "PRAGMA \"" + schema + "\".cache_size = " + std::to_string(-kib);
        sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
    };
    const int held = cacheHoldKiB_ > 0 ? cacheHoldKiB_ : -usualCacheSize(schema);
    if (held > ImportPageCacheKiB) cacheOf(ImportPageCacheKiB);
    for (auto it = tables_.begin(); it != tables_.end();) {
        if (it->first.instance != workInstance) {
            ++it;
            continue;
        }
        TableSql& t = *it->second;
        forgetStatements(t.preparedSql());
        exec("DROP TABLE IF EXISTS " + t.qualifiedName());
        it = tables_.erase(it);
    }
    if (held > ImportPageCacheKiB) cacheOf(held);
}

sqlite3_stmt* Database::takeHeld(std::string_view sql, StatementHolder* holder)
{
    if (read_ == 0 || server_ || tTellingWaitOf == this) return nullptr;
    HeldStatement& h = held_[std::string(sql)];
    if (h.holder && h.holder != holder) return nullptr;
    if (!h.st && sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &h.st,
                                    nullptr)
                     != SQLITE_OK) {
        sqlite3_finalize(h.st);
        h.st = nullptr;
        return nullptr;
    }
    h.holder = holder;
    return h.st;
}

void Database::giveBackHeld(sqlite3_stmt* st)
{
    for (auto& [sql, h] : held_) {
        if (h.st != st) continue;
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        h.holder = nullptr;
        return;
    }
}

void Database::letGoHeld()
{
    // Each holder gives its statements back as it lets go.
    std::vector<StatementHolder*> holders;
    for (const auto& [sql, h] : held_)
        if (h.holder && std::find(holders.begin(), holders.end(), h.holder) == holders.end()) holders.push_back(h.holder);
    for (StatementHolder* holder : holders) holder->letGo();
}

void Database::forgetStatements(const std::vector<std::string>& sqls)
{
    for (const std::string& sql : sqls) {
        if (auto it = held_.find(sql); it != held_.end()) {
            if (it->second.holder) it->second.holder->letGo();
            sqlite3_finalize(it->second.st);
            held_.erase(it);
        }
        for (auto* cache : {&statements_, &readerStatements_}) {
            auto it = cache->find(sql);
            if (it == cache->end()) continue;
            sqlite3_finalize(it->second);
            cache->erase(it);
        }
    }
}

bool Database::createTables(std::span<const TableDecl* const> decls)
{
    if (server_) {
        if (server_->createTables(decls)) return true;
        transactionError_ = server_->errorText();
        transactionCause_ = transactionError_;
        return false;
    }
    // Which are missing is read first, so that opening a complete data set
    // takes no write lock, and one whose only missing tables are work tables
    // locks only the run's work database.
    std::set<std::string> present;
    for (const std::string_view schema : {"main", "prg", "wrk"}) {
        if (schema != "main" && (schema == "prg" ? paths_.program : paths_.work).empty()) continue;
        const auto rows = query("SELECT name FROM " + std::string(schema) + ".sqlite_master WHERE type IN ('table', 'index')");
        if (!rows) {
            transactionError_ = errorText();
            transactionCause_ = failureCause();
            return false;
        }
        for (const SqlRow& row : *rows)
            if (const auto* name = std::get_if<std::string>(&row.front()))
                present.insert(std::string(schema) + "." + upperAscii(*name));
    }
    std::vector<TableSql*> missing;
    bool dataSetMissing = false;
    for (const TableDecl* d : decls) {
        if (d->isAlias() || d->location == Location::Import || d->location == Location::Export) continue;
        TableSql& t = tableSql(*d);
        const std::string schema(t.schema());
        for (const std::string& name : t.objectNames()) {
            if (present.contains(schema + "." + upperAscii(name))) continue;
            missing.push_back(&t);
            dataSetMissing = dataSetMissing || d->location != Location::Work || schema != "wrk";
            break;
        }
    }
    if (missing.empty()) return true;
    if (begin(dataSetMissing ? Writes::DataSet : Writes::WorkOnly) != SQLITE_OK) return false;
    for (TableSql* t : missing) {
        if (!t->ensureCreated()) {
            // Read now: the rollback replaces the connection's error text.
            transactionError_ = errorText();
            transactionCause_ = failureCause();
            rollback();
            return false;
        }
    }
    return commit() == SQLITE_OK;
}

std::uint64_t Database::beginRead()
{
    if (read_ != 0 || apartRead_ != 0) return 0;
    if (depth_ > 0) {
        // A work-only transaction reads each statement of the data set in a
        // read transaction of its own on the second connection: reads that
        // belong together share one there instead.
        if (server_ || !apart_) return 0;
        if (tTellingWaitOf == this) return 0;
        sqlite3* apart = reader();
        if (!apart || sqlite3_exec(apart, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) return 0;
        apartRead_ = ++reads_;
        return apartRead_;
    }
    // On a server the reads see one snapshot as here, and hold nothing a
    // writer waits for.
    if (server_) {
        if (!server_->beginRead()) return 0;
        read_ = ++reads_;
        return read_;
    }
    sqlite3_stmt* st = prepare("BEGIN");
    if (!st) return 0;
    const int rc = step(st);
    sqlite3_reset(st);
    if (rc != SQLITE_DONE) return 0;
    read_ = ++reads_;
    return read_;
}

void Database::endRead(std::uint64_t number)
{
    if (number != 0 && number == read_) endOpenRead();
    if (number != 0 && number == apartRead_) endApartRead();
}

void Database::endApartRead()
{
    // Its owner ends it once the wait is over.
    if (apartRead_ == 0 || tTellingWaitOf == this) return;
    apartRead_ = 0;
    // It only read: a commit that fails leaves nothing to take back but the read itself.
    if (sqlite3_exec(reader_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(reader_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Database::endOpenRead()
{
    // Its commit would be refused and the read left open unknown: its owner
    // ends it once the wait is over.
    if (read_ == 0 || tTellingWaitOf == this) return;
    // A statement left stepping would hold the read lock past the read.
    letGoHeld();
    read_ = 0;
    if (server_) {
        server_->endRead();
        return;
    }
    sqlite3_stmt* st = prepare("COMMIT");
    const int rc = st ? step(st) : SQLITE_ERROR;
    if (st) sqlite3_reset(st);
    if (rc == SQLITE_DONE) return;
    // A read that could not be closed is taken back whole, with whatever
    // index a read built on the way.
    exec("ROLLBACK");
    ++writes_;
    ++rollbacks_;
    for (auto& entry : tables_) entry.second->forgetCreated();
}

int Database::begin(Writes writes)
{
    if (tTellingWaitOf == this && !server_) {
        transactionError_ = std::string(StepRefusedInWaitText);
        transactionCause_ = transactionError_;
        return SQLITE_MISUSE;
    }
    endOpenRead();
    if (depth_ == 0 && writes != Writes::WorkOnly && beforeNextWrite_) {
        const std::function<void()> f = std::move(beforeNextWrite_);
        beforeNextWrite_ = nullptr;
        f();
    }
    if (server_) {
        if (!server_->begin(writes)) {
            transactionError_ = server_->errorText();
            transactionCause_ = transactionError_;
            return transactionError_ == WaitCancelledText ? SQLITE_INTERRUPT : SQLITE_ERROR;
        }
        if (depth_ == 0) {
            outerWrites_ = writes;
            apart_ = false;
            ++serial_;
            transactionOpened();
        }
        ++depth_;
        runWhenBegun(writes);
        return SQLITE_OK;
    }
    int rc = SQLITE_OK;
    // Work tables kept in the data set's database are written there.
    const bool locksDataSet = writes != Writes::WorkOnly || paths_.work.empty();
    if (depth_ > 0) {
        rc = exec("SAVEPOINT vlk" + std::to_string(depth_));
    } else if (!locksDataSet) {
        // Deferred: the work database is locked as it is written, and the
        // data set is read apart, so nothing of it is locked at all.
        rc = exec("BEGIN");
    } else {
        // In turn first: with the queue's turn, a lock the transaction still
        // meets is nobody's at work, and the limit applies to it alone.
        const WriterQueue::Turn turn = queue_ ? queue_->enter() : WriterQueue::Turn::NoQueue;
        if (turn == WriterQueue::Turn::HeldHere) {
            transactionError_ = sqlite3_errstr(SQLITE_BUSY);
            transactionCause_ = transactionError_;
            return SQLITE_BUSY;
        }
        if (turn == WriterQueue::Turn::Cancelled) {
            transactionError_ = WaitCancelledText;
            transactionCause_ = transactionError_;
            return SQLITE_INTERRUPT;
        }
        // What the wait let run may have begun a read here.
        endOpenRead();
        // Deferred, and then the data set's own database locked: a scope
        // locks the program folder's database only as it writes there, so
        // one that writes the data set alone commits without a super-journal.
        rc = exec("BEGIN");
        if (rc == SQLITE_OK && writes != Writes::SingleWrite && (rc = takeWriteLock("main")) != SQLITE_OK) {
            // Read now: the rollback replaces the connection's error text.
            transactionError_ = errorText();
            transactionCause_ = failureCause();
            exec("ROLLBACK");
            if (queue_) queue_->leave();
            return rc;
        }
        if (rc != SQLITE_OK && queue_) queue_->leave();
    }
    if (rc == SQLITE_OK) {
        if (depth_ == 0) {
            outerWrites_ = writes;
            apart_ = !locksDataSet;
            ++serial_;
            transactionOpened();
        }
        ++depth_;
        runWhenBegun(writes);
    } else {
        transactionError_ = errorText();
        transactionCause_ = failureCause();
    }
    return rc;
}

void Database::runWhenBegun(Writes writes)
{
    if (depth_ != 1 || writes != Writes::DataSet || !whenNextWriteBegins_) return;
    const std::function<void()> f = std::move(whenNextWriteBegins_);
    whenNextWriteBegins_ = nullptr;
    try {
        f();
    } catch (...) {
        // Nobody holds a scope of it yet: it is undone here.
        while (depth_ > 0) rollback();
        throw;
    }
}

int Database::takeWriteLock(std::string_view schema)
{
    // An incremental vacuum begins a write on its database and, the files
    // never being made for it, changes nothing there.
    const std::string name(schema);
    if (sqlite3_txn_state(db_, name.c_str()) == SQLITE_TXN_WRITE) return SQLITE_OK;
    sqlite3_stmt* st = prepare("PRAGMA " + name + ".incremental_vacuum");
    if (!st) return sqlite3_errcode(db_);
    const int rc = step(st);
    sqlite3_reset(st);
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

int Database::lockForWriting(std::string_view schema)
{
    // A server's writers of the data set hold its lock from their begin.
    if (server_ || depth_ == 0) return SQLITE_OK;
    // Once the data set's database is locked for writing, it stays locked to
    // the transaction's end: a change after change does not ask again.
    const bool main = schema == "main";
    if (main && mainLockedIn_ == serial_ && !sqlite3_get_autocommit(db_)) return SQLITE_OK;
    const int rc = takeWriteLock(schema);
    if (rc == SQLITE_OK && main) mainLockedIn_ = serial_;
    return rc;
}

int Database::commit()
{
    if (depth_ == 0) return SQLITE_MISUSE;
    if (const FailedRead* failed = unansweredRead()) {
        transactionError_ = failed->text;
        transactionCause_ = failed->text;
        rollback();
        return SQLITE_ABORT;
    }
    if (server_) {
        if (server_->commit()) {
            if (--depth_ == 0) transactionsClosed();
            return SQLITE_OK;
        }
        transactionError_ = server_->errorText();
        transactionCause_ = transactionError_;
        // An outermost commit that fails has ended the transaction with
        // nothing of it written; a savepoint's is taken back.
        if (depth_ > 1) server_->rollback();
        rolledBack();
        return SQLITE_ERROR;
    }
    if (depth_ == 1) endApartRead();
    const int rc = depth_ == 1 ? exec("COMMIT") : exec("RELEASE vlk" + std::to_string(depth_ - 1));
    if (rc == SQLITE_OK) {
        if (--depth_ == 0) {
            if (queue_) queue_->leave();
            transactionsClosed();
        }
    } else {
        // Read now: the rollback below replaces the connection's error text.
        transactionError_ = errorText();
        transactionCause_ = failureCause();
        // A commit that fails (a lock that never cleared) leaves nothing half written.
        if (depth_ == 1) rollback();
    }
    return rc;
}

void Database::rollback()
{
    if (depth_ == 0) return;
    if (server_) {
        server_->rollback();
        rolledBack();
        return;
    }
    if (depth_ == 1) {
        endApartRead();
        exec("ROLLBACK");
    } else {
        const std::string name = "vlk" + std::to_string(depth_ - 1);
        exec("ROLLBACK TO " + name);
        exec("RELEASE " + name);
    }
    --depth_;
    ++writes_;   // whatever was cached may now be stale
    ++rollbacks_;
    for (auto& entry : tables_) entry.second->forgetCreated();
    if (depth_ == 0) {
        if (queue_) queue_->leave();
        transactionsClosed();
    }
}

void Database::rolledBack()
{
    --depth_;
    ++writes_;
    ++rollbacks_;
    if (depth_ == 0) transactionsClosed();
}

}  // namespace vlk
