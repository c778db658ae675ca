/*
 * Copies declared tables between an SQLite database and a database server, in either direction,
 * and proves each copy by reading it back. Side hides which store is which, and copyTables()
 * drives one as source and one as target. Rows go from page() through eachRow(), where asKind()
 * evens out their types, into write() and a Checksum; after finish() the target is read again and
 * both sums must agree. The source stays in one snapshot and the target in one write until the
 * last table and the caller's extra step are done.
 */
#include "runtime/storecopy.h"

#include <sodium.h>
#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cmath>
#include <map>
#include <memory>

#include "runtime/database.h"
#include "runtime/folders.h"
#include "runtime/serverconnection.h"
#include "runtime/servertable.h"
#include "runtime/tablesql.h"

namespace vlk {
namespace {

// Both sides' page() must ask for this many rows, since eachRow() takes a shorter page for the
// last one. Progress is reported at the same interval.
constexpr int kPageRows = 1000;

// A stored value as its column's kind holds it, so that the two stores'
// rows compare and hash alike.
SqlValue asKind(const SqlValue& value, ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Integer:
        // A whole decimal becomes an integer, so 3.0 hashes as 3, while 3.5 stays as it is. The
        // bound lies just under the largest 64-bit integer, about 9.22e18: casting a double beyond
        // that range is undefined.
        if (const auto* d = std::get_if<double>(&value); d && std::trunc(*d) == *d && std::fabs(*d) < 9.2e18)
            return static_cast<std::int64_t>(*d);
        return value;
    case ColumnKind::Real:
        // The reverse case: an integer 2 in a decimal column becomes 2.0, since the checksum tags
        // integers and decimals differently.
        if (const auto* i = std::get_if<std::int64_t>(&value)) return static_cast<double>(*i);
        return value;
    case ColumnKind::Text:
        if (std::holds_alternative<std::string>(value)) return value;
        return sqlText(value);
    }
    return value;
}

// A running hash over rows in the order they are added: the same rows in another order give
// another sum. hex() finalizes the state, so it is called once, after the last add().
class Checksum {
public:
    Checksum() { crypto_generichash_init(&state_, nullptr, 0, crypto_generichash_BYTES); }
    void add(const SqlRow& row)
    {
        for (const SqlValue& v : row) {
            if (const auto* i = std::get_if<std::int64_t>(&v)) {
                put('i', static_cast<std::uint64_t>(*i));
            } else if (const auto* d = std::get_if<double>(&v)) {
                // The exact bit pattern is hashed, without rounding through text, so decimals that
                // differ in the last bit give different sums.
                put('r', std::bit_cast<std::uint64_t>(*d));
            } else {
                // What is neither integer nor decimal must be a string here; std::get throws on
                // anything else.
                const std::string& s = std::get<std::string>(v);
                // The length goes in before the characters, so that the neighbouring texts "ab"
                // and "c" do not hash like "a" and "bc".
                put('t', s.size());
                crypto_generichash_update(&state_, reinterpret_cast<const unsigned char*>(s.data()), s.size());
            }
        }
        ++rows_;
    }
    std::int64_t rows() const { return rows_; }
    std::string hex()
    {
        unsigned char out[crypto_generichash_BYTES];
        crypto_generichash_final(&state_, out, sizeof out);
        char text[2 * sizeof out + 1];
        sodium_bin2hex(text, sizeof text, out, sizeof out);
        return text;
    }

private:
    void put(char tag, std::uint64_t bits)
    {
        unsigned char bytes[9] = {static_cast<unsigned char>(tag)};
        // Lowest byte first by shifting, so the sum does not depend on the machine's byte order.
        // The value 258 gives the bytes 2, 1, 0 and so on.
        for (int b = 0; b < 8; ++b) bytes[b + 1] = static_cast<unsigned char>(bits >> (8 * b));
        crypto_generichash_update(&state_, bytes, sizeof bytes);
    }
    crypto_generichash_state state_;
    std::int64_t rows_ = 0;
};

// One store as a copy reads and writes it.
class Side {
public:
    virtual ~Side() = default;
    virtual std::string qualified(const TableDecl& decl) = 0;
    // Rows after `after` in rowid order: the rowid, then the columns.
    virtual std::optional<std::vector<SqlRow>> page(const TableDecl& decl, std::int64_t after) = 0;
    virtual bool beginSnapshot() = 0;
    virtual void endSnapshot() = 0;
    // The table made where missing; false when it cannot be, or holds rows
    // that are not to be replaced.
    virtual bool prepare(const TableDecl& decl, bool replace, std::string* why) = 0;
    // Whether the tables are made inside the write, so that a copy taken
    // back leaves none of them either.
    virtual bool preparesInsideWrite() const { return false; }
    virtual bool beginWrite() = 0;
    // Every row of the table removed, inside the write.
    virtual bool empty(const TableDecl& decl) = 0;
    virtual bool write(const TableDecl& decl, const SqlRow& row) = 0;
    virtual bool finish(const TableDecl&) { return true; }
    virtual bool commit() = 0;
    virtual void rollback() = 0;
    virtual std::string errorText() = 0;

protected:
    static std::string columnList(const TableDecl& decl, const std::string& rowid)
    {
        // The caller passes the rowid as its store wants it written. It comes first and the
        // columns follow in declared order; eachRow() and both write() methods count on that
        // order.
        std::string cols = rowid;
        for (const Column& c : declaredColumns(decl)) cols += ", " + sqlName(c.name);
        return cols;
    }
};

class LocalSide : public Side {
public:
    explicit LocalSide(Database& db) : db_(db) {}
    std::string qualified(const TableDecl& decl) override { return db_.tableSql(decl).qualifiedName(); }
    std::optional<std::vector<SqlRow>> page(const TableDecl& decl, std::int64_t after) override
    {
        // Each page starts after the last rowid seen instead of skipping an offset, so later pages
        // need not step over the rows already read.
        return db_.query("SELECT " + columnList(decl, "rowid") + " FROM " + qualified(decl)
                             + " WHERE rowid > ?1 ORDER BY rowid LIMIT ?2",
                         {after, std::int64_t{kPageRows}});
    }
    // Inside a transaction of its own connection the source sees one
    // state already: what that transaction holds.
    bool beginSnapshot() override { return db_.transactionDepth() > 0 || (read_ = db_.beginRead()) != 0; }
    // read_ is still 0 when beginSnapshot() relied on a transaction already open, since no read
    // was begun then.
    void endSnapshot() override { db_.endRead(read_); }
    bool prepare(const TableDecl& decl, bool replace, std::string* why) override
    {
        const TableDecl* one[] = {&decl};
        if (!db_.createTables(one)) return *why = db_.transactionErrorText(), false;
        // With replace the rows may stay for now: copyTables() removes them through empty(),
        // inside the write, where a rollback brings them back.
        if (replace) return true;
        const auto rows = db_.query("SELECT COUNT(*) FROM " + qualified(decl));
        if (!rows) return *why = db_.errorText(), false;
        if (rows->front().front() != SqlValue(std::int64_t{0})) return *why = "it holds records already", false;
        return true;
    }
    bool beginWrite() override { return db_.begin(Writes::DataSet) == SQLITE_OK; }
    bool empty(const TableDecl& decl) override { return db_.exec("DELETE FROM " + qualified(decl)) == SQLITE_OK; }
    bool write(const TableDecl& decl, const SqlRow& row) override
    {
        std::string params;
        // One placeholder for each value, the rowid included: three values give "?, ?, ?".
        for (std::size_t i = 0; i < row.size(); ++i) params += (i ? ", ?" : "?");
        sqlite3_stmt* st = db_.prepare("INSERT INTO " + qualified(decl) + " (" + columnList(decl, "rowid")
                                       + ") VALUES (" + params + ")");
        if (!st) return false;
        // SQLite numbers its parameters from 1, the row's values count from 0.
        for (std::size_t i = 0; i < row.size(); ++i) bindSqlValue(st, static_cast<int>(i) + 1, row[i]);
        const int rc = Database::step(st);
        // Reset whether or not the step succeeded, so the statement does not stay active into the
        // next row or the commit. The step's own code is kept and decides the result.
        sqlite3_reset(st);
        return rc == SQLITE_DONE;
    }
    bool commit() override { return db_.commit() == SQLITE_OK; }
    void rollback() override { db_.rollback(); }
    std::string errorText() override { return db_.errorText(); }

private:
    Database& db_;
    std::uint64_t read_ = 0;
};

class ServerSide : public Side {
public:
    explicit ServerSide(ServerConnection& conn) : conn_(conn) {}
    std::string qualified(const TableDecl& decl) override { return table(decl).qualifiedName(); }
    std::optional<std::vector<SqlRow>> page(const TableDecl& decl, std::int64_t after) override
    {
        const std::string rowid = sqlName("rowid");
        return conn_.query("SELECT " + columnList(decl, rowid) + " FROM " + qualified(decl) + " WHERE " + rowid
                               + " > $1 ORDER BY " + rowid + " LIMIT $2",
                           {after, std::int64_t{kPageRows}});
    }
    bool beginSnapshot() override { return conn_.beginSnapshot(); }
    // The snapshot serves for reading only, so a rollback ends it with nothing lost.
    void endSnapshot() override { conn_.rollback(); }
    bool prepare(const TableDecl& decl, bool replace, std::string* why) override
    {
        if (!table(decl).create()) return *why = conn_.errorText(), false;
        if (replace) return true;
        // Counted inside the write's transaction, as preparesInsideWrite() has this side prepared
        // after beginWrite().
        const auto rows = table(decl).count();
        if (!rows) return *why = conn_.errorText(), false;
        if (*rows != 0) return *why = "it holds records already", false;
        return true;
    }
    // The server's tables are made in the write's transaction.
    bool preparesInsideWrite() const override { return true; }
    bool beginWrite() override { return conn_.begin(Writes::DataSet); }
    bool empty(const TableDecl& decl) override { return conn_.exec("DELETE FROM " + qualified(decl)); }
    // Rows go a block at a time, so a copy over the network waits for the
    // server once per block rather than once per record.
    bool write(const TableDecl& decl, const SqlRow& row) override
    {
        // True may mean no more than that the row is queued. A record the server refuses shows up
        // at the write() that fills the block, or in finish().
        pending_.push_back(row);
        // Each row binds its rowid beside the columns.
        return pending_.size() < table(decl).blockRows(1) || flush(decl);
    }
    // The server numbers the records added after the copy from the highest rowid on.
    bool finish(const TableDecl& decl) override
    {
        // The last block is seldom full and goes out here. This also leaves pending_ empty for the
        // next table, whose rows have other columns.
        if (!flush(decl)) return false;
        const std::string q = qualified(decl);
        // The third argument of setval() says whether the number is already used. With a highest
        // rowid of 42 the next record gets 43. An empty table has no maximum, GREATEST passes over
        // the null and gives 1, and the false flag makes 1 the next number handed out.
        return conn_
            .query("SELECT setval(pg_get_serial_sequence($1, 'rowid'), GREATEST(MAX(\"rowid\"), 1), COUNT(*) > 0) FROM "
                       + q,
                   {q})
            .has_value();
    }
    bool commit() override { return conn_.commit(); }
    void rollback() override
    {
        // Rows still queued belong to the copy being taken back; left here, they would go out with
        // the next flush().
        pending_.clear();
        conn_.rollback();
    }
    std::string errorText() override { return conn_.errorText(); }

private:
    bool flush(const TableDecl& decl)
    {
        if (pending_.empty()) return true;
        // The first row's width stands for the whole block, which holds rows of one table only.
        const std::size_t width = pending_.front().size();
        std::string values;
        int n = 0;
        for (std::size_t r = 0; r < pending_.size(); ++r) {
            values += r ? ", (" : "(";
            // The numbering runs on across rows: two rows of three values give ($1, $2, $3), ($4,
            // $5, $6). The binds below are laid out in the same order.
            for (std::size_t i = 0; i < width; ++i) values += (i ? ", $" : "$") + std::to_string(++n);
            values += ")";
        }
        SqlRow binds;
        binds.reserve(pending_.size() * width);
        for (SqlRow& row : pending_)
            for (SqlValue& v : row) binds.push_back(std::move(v));
        // Cleared before the insert is sent, so a refused block is not kept for another try; the
        // values have already been moved into binds.
        pending_.clear();
        return conn_
            .query("INSERT INTO " + qualified(decl) + " (" + columnList(decl, sqlName("rowid")) + ") VALUES " + values,
                   binds)
            .has_value();
    }

    ServerTable& table(const TableDecl& decl)
    {
        // Keyed by the declaration's address, so each declaration must stay in place as long as
        // this side lives. The ServerTable is built at first use and then shared by prepare(),
        // write() and page().
        auto& t = tables_[&decl];
        if (!t) t = std::make_unique<ServerTable>(conn_, decl);
        return *t;
    }

    ServerConnection& conn_;
    std::vector<SqlRow> pending_;
    std::map<const TableDecl*, std::unique_ptr<ServerTable>> tables_;
};

// Reads every row of `decl` on `side` a page at a time, each as its
// columns' kinds hold it.
bool eachRow(Side& side, const TableDecl& decl, const std::function<bool(const SqlRow&)>& row)
{
    const std::vector<Column> columns = declaredColumns(decl);
    std::int64_t after = 0;
    for (;;) {
        auto rows = side.page(decl, after);
        // False stands for a failed read as well as for a callback that stopped the walk. A caller
        // that must tell them apart keeps flags of its own, as copyTables() does.
        if (!rows) return false;
        for (SqlRow& r : *rows) {
            // The rowid is brought to an integer first, because std::get below throws if it holds
            // another type.
            r[0] = asKind(r[0], ColumnKind::Integer);
            for (std::size_t i = 0; i < columns.size() && i + 1 < r.size(); ++i)
                r[i + 1] = asKind(r[i + 1], columns[i].kind);
            if (!row(r)) return false;
            after = std::get<std::int64_t>(r[0]);
        }
        // A full page may have more behind it. 1500 rows take two pages; 2000 rows take three, the
        // last one empty.
        if (rows->size() < static_cast<std::size_t>(kPageRows)) return true;
    }
}

std::optional<CopiedTable> checksumOn(Side& side, const TableDecl& decl)
{
    Checksum sum;
    if (!eachRow(side, decl, [&](const SqlRow& r) { return sum.add(r), true; })) return std::nullopt;
    return CopiedTable{std::string(decl.label), sum.rows(), sum.hex()};
}

bool copyTables(Side& from, Side& to, std::span<const TableDecl* const> decls, std::vector<CopiedTable>* copied,
                std::string* error, const CopyProgress& progress, bool replace = false, const CopyAlso& alsoInside = {})
{
    // Aliases and import or export tables are left out without an error, and do not appear in the
    // list of copied tables.
    std::vector<const TableDecl*> tables;
    for (const TableDecl* d : decls)
        if (!d->isAlias() && d->location != Location::Import && d->location != Location::Export) tables.push_back(d);
    const auto fail = [&](const TableDecl* d, const std::string& why) {
        if (error) *error = (d ? "Unable to copy the table " + std::string(d->label) + ": " : "Unable to copy: ") + why;
        return false;
    };
    // A target that prepares here does so before any snapshot or write is open, so a plain fail()
    // is enough. Tables already made stay behind, empty if new, even when the copy is abandoned
    // later.
    if (!to.preparesInsideWrite())
        for (const TableDecl* d : tables)
            if (std::string why; !to.prepare(*d, replace, &why)) return fail(d, why);
    if (!from.beginSnapshot()) return fail(nullptr, "the source cannot be read: " + from.errorText());
    if (!to.beginWrite()) {
        from.endSnapshot();
        return fail(nullptr, "the target cannot be written: " + to.errorText());
    }
    std::vector<CopiedTable> done;
    // The callers build the reason first, so errorText() is read before the rollback can change
    // it. Both sides are closed here; once the write has begun, a failure goes through this until
    // the extra step.
    const auto abandon = [&](const TableDecl* d, const std::string& why) {
        to.rollback();
        from.endSnapshot();
        return fail(d, why);
    };
    if (to.preparesInsideWrite())
        for (const TableDecl* d : tables)
            if (std::string why; !to.prepare(*d, replace, &why)) return abandon(d, why);
    for (const TableDecl* d : tables) {
        // Removed in the same transaction as the new rows are written, so an abandoned copy leaves
        // the old records in place.
        if (replace && !to.empty(*d)) return abandon(d, "its records cannot be removed: " + to.errorText());
        Checksum sum;
        bool cancelled = false;
        bool written = true;
        const bool read = eachRow(from, *d, [&](const SqlRow& r) {
            // Assigns and returns false at once: the walk stops and the flag tells why.
            if (!to.write(*d, r)) return written = false;
            sum.add(r);
            // The row is already counted in the sum, so progress hears 1000, 2000 and so on. A
            // false answer cancels the copy.
            if (progress && sum.rows() % kPageRows == 0 && !progress(d->label, sum.rows())) return cancelled = true, false;
            return true;
        });
        // eachRow() gives the same false in all three cases, so the two flags are looked at before
        // the source is blamed.
        if (cancelled) return abandon(d, "the copy was cancelled");
        if (!written) return abandon(d, "the target refused a record: " + to.errorText());
        if (!read) return abandon(d, "the source cannot be read: " + from.errorText());
        // Must come before the read-back: rows still queued on the server side would be missing
        // from it.
        if (!to.finish(*d)) return abandon(d, to.errorText());
        CopiedTable source{std::string(d->label), sum.rows(), sum.hex()};
        // Read through the target's own open transaction, which sees its uncommitted rows, so a
        // mismatch can still be rolled back.
        const auto target = checksumOn(to, *d);
        if (!target) return abandon(d, "the copy cannot be read back: " + to.errorText());
        // Equal counts with unequal sums mean that a value or a rowid changed on the way, and the
        // message then says so instead of showing two equal numbers alone.
        if (target->rows != source.rows || target->checksum != source.checksum)
            return abandon(d, "the copy holds " + std::to_string(target->rows) + " records against the source's "
                                  + std::to_string(source.rows) + (target->rows == source.rows ? ", with other values" : ""));
        // Reported once more with the final count after the table has been verified. A table of
        // 1500 rows reports 1000, then 1500; cancelling is still possible here.
        if (progress && !progress(d->label, sum.rows())) return abandon(d, "the copy was cancelled");
        done.push_back(std::move(source));
    }
    // Runs after the last table and before the commit, so what it does on the target's connection
    // stands or falls with the copy. Its error is passed on as it is, without the usual opening
    // words.
    if (std::string why; alsoInside && !alsoInside(&why)) {
        to.rollback();
        from.endSnapshot();
        if (error) *error = why;
        return false;
    }
    from.endSnapshot();
    if (!to.commit()) return fail(nullptr, "the target did not take the copy: " + to.errorText());
    // Filled only after the commit, so on failure the caller's list is left untouched.
    if (copied) *copied = std::move(done);
    return true;
}

}  // namespace

bool copyToServer(Database& source, ServerConnection& target, std::span<const TableDecl* const> decls,
                  std::vector<CopiedTable>* copied, std::string* error, const CopyProgress& progress,
                  const CopyAlso& alsoInside)
{
    LocalSide from(source);
    ServerSide to(target);
    // Without replace, a target table that already holds records stops the copy.
    return copyTables(from, to, decls, copied, error, progress, false, alsoInside);
}

CopiedTable rowsChecksum(std::string table, const std::vector<std::vector<SqlValue>>& rows)
{
    Checksum sum;
    // No asKind() is applied here. To match a stored table's sum, each row must hold the rowid
    // first, then the columns in declared order, with integers, decimals and texts already of
    // their column's kind.
    for (const SqlRow& row : rows) sum.add(row);
    return {std::move(table), sum.rows(), sum.hex()};
}

bool replaceServerTables(Database& source, ServerConnection& target, std::span<const TableDecl* const> decls,
                         std::vector<CopiedTable>* copied, std::string* error, const CopyProgress& progress,
                         const CopyAlso& alsoInside)
{
    LocalSide from(source);
    ServerSide to(target);
    return copyTables(from, to, decls, copied, error, progress, true, alsoInside);
}

bool copyFromServer(ServerConnection& source, Database& target, std::span<const TableDecl* const> decls,
                    std::vector<CopiedTable>* copied, std::string* error, const CopyProgress& progress)
{
    ServerSide from(source);
    LocalSide to(target);
    return copyTables(from, to, decls, copied, error, progress);
}

bool copyServerToFile(ServerConnection& source, const std::filesystem::path& file,
                      std::span<const TableDecl* const> decls, std::vector<CopiedTable>* copied, std::string* error,
                      const CopyProgress& progress)
{
    std::error_code ec;
    // This check is also what makes the removal after a failure harmless: a file that was there
    // before never gets that far.
    if (std::filesystem::exists(file, ec)) {
        if (error) *error = "Unable to copy into " + file.string() + ": the file exists already.";
        return false;
    }
    std::string why;
    bool done = false;
    // The block closes the new database before its side file, and after a failure the database
    // file itself, is removed.
    const DatabasePaths paths{file, {}, {}, false};
    {
        auto target = Database::open(paths, OpenMode::CreateData, &why);
        // When the open fails, && skips the copy and `why` keeps the reason open() gave.
        done = target && copyFromServer(source, *target, decls, copied, &why, progress);
    }
    // The writers' side file of the new database is of no use beside it:
    // the data folder's writers queue beside the program folder's.
    std::filesystem::remove(Database::queueFile(paths), ec);
    if (!done) {
        std::filesystem::remove(file, ec);
        if (error) *error = why;
    }
    return done;
}

bool copyFileToServer(const std::filesystem::path& file, ServerConnection& target,
                      std::span<const TableDecl* const> decls, std::vector<CopiedTable>* copied, std::string* error,
                      const CopyProgress& progress)
{
    const auto fail = [&](const std::string& why) {
        if (error) *error = "Unable to copy " + file.string() + ": " + why;
        return false;
    };
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return fail(ec.message());
    std::string head(DatabaseHeaderBytes, '\0');
    if (FILE* f = std::fopen(file.string().c_str(), "rb")) {
        // Cut to the bytes really read, so that a file shorter than the header is judged by its
        // true length.
        head.resize(std::fread(head.data(), 1, head.size(), f));
        std::fclose(f);
    }
    if (const std::string problem = databaseFileProblem(head, size); !problem.empty()) return fail("it " + problem + ".");
    // Read from a copy of its own: opening a database file may change it
    // (its journal mode), and the file given stays as it was.
    const Folders::ScratchFolder scratch(std::filesystem::temp_directory_path(), "vlk-copy-");
    if (!scratch.ok()) return fail("no temporary folder could be made");
    const auto copy = scratch.path() / "copy.db";
    std::string why;
    if (!copyDatabaseFile(file, copy, why)) return fail(why);
    // Checked before it is opened as a source, so a damaged file is refused before anything is
    // written to the server.
    if (const std::string check = checkDatabaseFile(copy); check != "ok") return fail("it is damaged: " + check);
    // Declared after scratch and so destroyed before it: the database is closed by the time the
    // temporary folder's own cleanup runs.
    auto source = Database::open({copy, {}, {}, false}, OpenMode::Existing, &why);
    if (!source) return fail(why);
    // What came from outside runs none of the program's functions.
    source->exec("PRAGMA trusted_schema = OFF");
    return copyToServer(*source, target, decls, copied, error, progress);
}

std::optional<CopiedTable> storedChecksum(Database& db, const TableDecl& decl)
{
    LocalSide side(db);
    // No snapshot is opened here and each page is a query of its own. For a table of more than one
    // page, the caller must hold a read or transaction if others may write meanwhile.
    return checksumOn(side, decl.main());
}

std::optional<CopiedTable> storedChecksum(ServerConnection& conn, const TableDecl& decl)
{
    // Pages and hashes as the overload above does, so the two results can be compared directly
    // across the stores.
    ServerSide side(conn);
    return checksumOn(side, decl.main());
}

}  // namespace vlk
