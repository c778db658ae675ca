/*
 * Builds and runs the SELECTs that page through one table in a chosen order, and notes what each
 * read cost or why it failed. KeysetCursor holds the query and passes each read to a StoreTable,
 * either its own LocalTable or the table of a server store. LocalTable turns the filters into
 * numbered conditions, ends the order with the rowid, and has run() bind the values and collect
 * the rows. Parameter ?N stands for the Nth entry of `binds`, so the order in which values are
 * appended is part of the SQL. A failed read shows in CursorCost, not in the returned rows.
 */
#include "runtime/keysetcursor.h"

#include <sqlite3.h>

#include <algorithm>

#include "runtime/database.h"
#include "runtime/storetable.h"
#include "runtime/tablesql.h"

namespace vlk {

const char* compareSql(Compare op)
{
    switch (op) {
    case Compare::Equal: return " = ";
    case Compare::NotEqual: return " <> ";
    case Compare::Less: return " < ";
    case Compare::LessOrEqual: return " <= ";
    case Compare::Greater: return " > ";
    case Compare::GreaterOrEqual: return " >= ";
    }
    // Reached only by a value outside the enum.
    return " = ";
}

namespace {

// Resets a statement once read, so that no read transaction stays open.
struct ResetGuard {
    sqlite3_stmt* st;
    ~ResetGuard()
    {
        // sqlite3_reset keeps the bound values, so they are cleared separately. The statement is
        // not finalized here.
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
};

const std::string& columnName(const TableSql& table, int column)
{
    return table.columns()[static_cast<std::size_t>(column)].name;
}

std::vector<std::string> whereConditions(const TableSql& table, const CursorQuery& query, std::vector<SqlValue>& binds)
{
    // Numbered, since a seek repeats them in each of its branches.
    std::vector<std::string> conds;
    for (const CursorCondition& c : query.conditions) {
        // The value goes in first, so that the list's size is its parameter number. Starting from
        // an empty list, two filters get ?1 and ?2, and a value the caller appends afterwards gets
        // ?3.
        binds.push_back(c.value);
        conds.push_back(sqlName(columnName(table, table.firstColumn(c.field) + c.element)) + compareSql(c.op) + "?"
                        + std::to_string(binds.size()));
    }
    // This condition adds nothing to `binds`, so the numbering is not shifted.
    const std::string optional = table.optionalCondition(query.key);
    if (!optional.empty()) conds.push_back(optional);
    return conds;
}

std::vector<std::string> resultColumns(const TableSql& table, const CursorQuery& query)
{
    // With the rowid in front, query.columns[i] stands at result column i + 1, which is where
    // run() reads it.
    std::vector<std::string> out{"rowid"};
    for (int c : query.columns) out.push_back(sqlName(columnName(table, c)));
    return out;
}

// Runs a page's queries (keysetSelects) in turn until `limit` rows came.
std::vector<CursorRow> run(Database& db, TableSql& table, const CursorQuery& query, const std::vector<std::string>& sqls,
                           const std::vector<SqlValue>& binds, int limit, CursorCost& cost)
{
    // SQLite chooses indexes when it prepares a statement, so the key's index has to be dealt with
    // before prepareRead().
    table.indexForRead(query.key);
    std::vector<CursorRow> out;
    std::vector<sqlite3_stmt*> queries;
    for (const std::string& sql : sqls) queries.push_back(db.prepareRead(sql, table.decl().location));
    const auto bind = [&](sqlite3_stmt* st) {
        // SQLite numbers parameters from 1. The row limit is not in `binds`; it goes to
        // runKeyset() on its own.
        for (std::size_t i = 0; i < binds.size(); ++i) bindSqlValue(st, static_cast<int>(i) + 1, binds[i]);
        ++cost.queriesRun;
    };
    const auto take = [&](sqlite3_stmt* st) {
        CursorRow row;
        row.rowid = sqlite3_column_int64(st, 0);
        row.values.reserve(query.columns.size());
        for (std::size_t i = 0; i < query.columns.size(); ++i) {
            const int c = static_cast<int>(i) + 1;
            switch (table.columns()[static_cast<std::size_t>(query.columns[i])].kind) {
            case ColumnKind::Integer: row.values.emplace_back(std::int64_t{sqlite3_column_int64(st, c)}); break;
            case ColumnKind::Real: row.values.emplace_back(sqlite3_column_double(st, c)); break;
            case ColumnKind::Text: {
                // SQLite returns a null pointer for a NULL column, and a std::string must not be
                // built from one, so NULL reads as empty text. The bytes are copied because the
                // pointer does not outlast the next step.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                row.values.emplace_back(std::string(text ? text : ""));
                break;
            }
            }
        }
        ++cost.rowsRead;
        out.push_back(std::move(row));
    };
    int rc = SQLITE_OK;
    // Rows taken before an error stay in `out`, so a cut-off page looks like the end of the order
    // unless the caller checks readsFailed.
    if (runKeyset(queries, limit, bind, take, &rc) < 0) {
        ++cost.readsFailed;
        // A null entry is a statement that could not be prepared. Its handle cannot be asked for a
        // message, so the text then comes from the Database.
        const auto made = std::find(queries.begin(), queries.end(), nullptr);
        // A step refused inside a lock wait says so through the Database.
        cost.failure = made == queries.end() && rc != SQLITE_MISUSE ? sqlite3_errmsg(sqlite3_db_handle(queries.front()))
                                                                     : db.errorText();
    }
    return out;
}

KeysetPosition positionOf(KeysetCursor::Position position)
{
    return position == KeysetCursor::Position::Start   ? KeysetPosition::Start
           : position == KeysetCursor::Position::After ? KeysetPosition::After
                                                       : KeysetPosition::From;
}

}  // namespace

std::vector<CursorRow> LocalTable::cursorPage(const CursorQuery& query, bool forward, KeysetPosition position,
                                              const std::vector<SqlValue>& at, int limit, CursorCost& cost)
{
    std::vector<SqlValue> binds;
    const std::vector<std::string> conds = whereConditions(sql_, query, binds);
    std::vector<WalkTerm> terms;
    // The second member says whether the walk ascends. A descending term descends on a forward
    // page (true != true is false) and ascends on a backward one. The rowid turns round as well,
    // so a backward walk is the exact reverse, ties included.
    for (const CursorTerm& t : query.terms) terms.push_back({sqlName(columnName(sql_, t.column)), t.descending != forward});
    terms.push_back({"rowid", forward});
    // The first parameter number of the place is worked out before `at` is appended. With two
    // filters and one term, the term's value is ?3 and the rowid ?4.
    const auto sqls = keysetSelects(resultColumns(sql_, query), sql_.qualifiedName(), conds, terms, position,
                                    static_cast<int>(binds.size()) + 1, query.key >= 0);
    // From the start there is no place, and `at` is ignored. Otherwise it must hold one value per
    // term and then the rowid, or the numbers no longer match.
    if (position != KeysetPosition::Start) binds.insert(binds.end(), at.begin(), at.end());
    return run(db_, sql_, query, sqls, binds, limit, cost);
}

// Reads one row from the start of the order with one more condition, so the result is the first
// match along the order, which need not be the closest value when `column` is not the leading
// term. `ascending` only picks the operator; the terms keep their own directions.
std::optional<CursorRow> LocalTable::cursorLocate(const CursorQuery& query, int column, bool ascending,
                                                  const SqlValue& value, CursorCost& cost)
{
    std::vector<SqlValue> binds;
    std::vector<std::string> conds = whereConditions(sql_, query, binds);
    binds.push_back(value);
    conds.push_back(sqlName(columnName(sql_, column)) + (ascending ? " >= ?" : " <= ?") + std::to_string(binds.size()));
    std::vector<WalkTerm> terms;
    for (const CursorTerm& t : query.terms) terms.push_back({sqlName(columnName(sql_, t.column)), !t.descending});
    terms.push_back({"rowid", true});
    auto rows = run(db_, sql_, query,
                    keysetSelects(resultColumns(sql_, query), sql_.qualifiedName(), conds, terms, KeysetPosition::Start,
                                  static_cast<int>(binds.size()) + 1, query.key >= 0),
                    binds, 1, cost);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

std::optional<CursorRow> LocalTable::cursorRow(const CursorQuery& query, std::int64_t rowid, CursorCost& cost)
{
    std::vector<SqlValue> binds;
    std::vector<std::string> conds = whereConditions(sql_, query, binds);
    // The filters stay in the statement, so a row that exists but falls outside them gives
    // nullopt. A failed read does too, and only `cost` tells the two apart.
    binds.emplace_back(rowid);
    conds.push_back("rowid = ?" + std::to_string(binds.size()));
    std::string sql = "SELECT ";
    const std::vector<std::string> columns = resultColumns(sql_, query);
    for (std::size_t i = 0; i < columns.size(); ++i) sql += (i ? ", " : "") + columns[i];
    sql += " FROM " + sql_.qualifiedName();
    for (std::size_t i = 0; i < conds.size(); ++i) sql += (i ? " AND " : " WHERE ") + conds[i];
    // The limit takes the number after the last bound value: with one filter, the filter is ?1,
    // the rowid ?2 and the limit ?3.
    auto rows = run(db_, sql_, query, {sql + " LIMIT ?" + std::to_string(binds.size() + 1)}, binds, 1, cost);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

// Steps its own statement instead of using run(), which stops at a limit; here all the ids go into
// one list.
std::vector<std::int64_t> LocalTable::cursorRowids(const CursorQuery& query, CursorCost& cost)
{
    std::vector<SqlValue> binds;
    const std::vector<std::string> conds = whereConditions(sql_, query, binds);
    std::string sql = "SELECT rowid FROM " + sql_.qualifiedName();
    for (std::size_t i = 0; i < conds.size(); ++i) sql += (i ? " AND " : " WHERE ") + conds[i];
    sql += " ORDER BY rowid";
    std::vector<std::int64_t> out;
    sqlite3_stmt* st = db_.prepareRead(sql, sql_.decl().location);
    if (!st) {
        ++cost.readsFailed;
        cost.failure = db_.errorText();
        return out;
    }
    // Made before the first bind, so each way out from here on resets the statement.
    ResetGuard guard{st};
    for (std::size_t i = 0; i < binds.size(); ++i) bindSqlValue(st, static_cast<int>(i) + 1, binds[i]);
    int rc = SQLITE_ROW;
    while ((rc = Database::step(st)) == SQLITE_ROW) out.push_back(sqlite3_column_int64(st, 0));
    // Any end but SQLITE_DONE means the list was cut short. The ids read so far are still
    // returned, and the raised count marks them as incomplete.
    if (rc != SQLITE_DONE) {
        ++cost.readsFailed;
        cost.failure = rc == SQLITE_MISUSE ? db_.errorText() : sqlite3_errmsg(sqlite3_db_handle(st));
    }
    return out;
}

KeysetCursor::KeysetCursor(Database& db, TableSql& table)
{
    // A server table is not owned here: local_ stays null and table_ points at the Database's
    // object. Otherwise local_ owns the LocalTable. Reads go through table_ in both cases.
    if (db.onServer()) {
        table_ = &db.storeTable(table.decl(), table.workInstance());
        return;
    }
    local_ = std::make_unique<LocalTable>(db, table);
    table_ = local_.get();
}

// Keeps a bare pointer, so the table must outlive the cursor.
KeysetCursor::KeysetCursor(StoreTable& table) : table_(&table) {}

// Defined here because the header only forward-declares StoreTable, and destroying local_ needs
// the complete type.
KeysetCursor::~KeysetCursor() = default;

std::vector<KeysetCursor::Row> KeysetCursor::page(bool forward, Position position, const std::vector<SqlValue>& at,
                                                  int limit)
{
    // reading() compares cost_.readsFailed before and after the call, so failed() speaks of the
    // latest read alone, while cost_ adds up over the cursor's life.
    return reading([&] { return table_->cursorPage(query_, forward, positionOf(position), at, limit, cost_); });
}

std::optional<KeysetCursor::Row> KeysetCursor::locate(int column, bool ascending, const SqlValue& value)
{
    // An empty result means either no match or a failed read, so check failed() before taking it
    // as an answer.
    return reading([&] { return table_->cursorLocate(query_, column, ascending, value, cost_); });
}

std::optional<KeysetCursor::Row> KeysetCursor::row(std::int64_t rowid)
{
    return reading([&] { return table_->cursorRow(query_, rowid, cost_); });
}

std::vector<std::int64_t> KeysetCursor::allRowids()
{
    return reading([&] { return table_->cursorRowids(query_, cost_); });
}

}  // namespace vlk
