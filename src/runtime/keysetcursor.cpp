#include "runtime/keysetcursor.h"

#include <sqlite3.h>

#include "runtime/database.h"
#include "runtime/tablesql.h"

namespace vlk {

namespace {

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
    return " = ";
}

// Resets a statement once read, so that no read transaction stays open.
struct ResetGuard {
    sqlite3_stmt* st;
    ~ResetGuard()
    {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
};

}  // namespace

KeysetCursor::KeysetCursor(Database& db, TableSql& table) : db_(db), table_(table) {}

void KeysetCursor::setOrder(std::vector<CursorTerm> terms, int key)
{
    terms_ = std::move(terms);
    key_ = key;
}

std::vector<std::string> KeysetCursor::whereConditions(std::vector<SqlValue>& binds) const
{
    // Numbered, since a seek repeats them in each of its branches.
    std::vector<std::string> conds;
    for (const CursorCondition& c : conditions_) {
        binds.push_back(c.value);
        conds.push_back(sqlName(table_.columns()[static_cast<std::size_t>(table_.firstColumn(c.field) + c.element)].name)
                        + compareSql(c.op) + "?" + std::to_string(binds.size()));
    }
    const std::string optional = table_.optionalCondition(key_);
    if (!optional.empty()) conds.push_back(optional);
    return conds;
}

std::vector<std::string> KeysetCursor::resultColumns() const
{
    std::vector<std::string> out{"rowid"};
    for (int c : columns_) out.push_back(sqlName(table_.columns()[static_cast<std::size_t>(c)].name));
    return out;
}

std::vector<KeysetCursor::Row> KeysetCursor::run(const std::vector<std::string>& sqls,
                                                 const std::vector<SqlValue>& binds, int limit)
{
    table_.indexForRead(key_);
    std::vector<Row> out;
    std::vector<sqlite3_stmt*> queries;
    for (const std::string& sql : sqls) queries.push_back(db_.prepareRead(sql, table_.decl().location));
    const auto bind = [&](sqlite3_stmt* st) {
        for (std::size_t i = 0; i < binds.size(); ++i) bindSqlValue(st, static_cast<int>(i) + 1, binds[i]);
        ++queriesRun_;
    };
    const auto take = [&](sqlite3_stmt* st) {
        Row row;
        row.rowid = sqlite3_column_int64(st, 0);
        row.values.reserve(columns_.size());
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            const int c = static_cast<int>(i) + 1;
            switch (table_.columns()[static_cast<std::size_t>(columns_[i])].kind) {
            case ColumnKind::Integer: row.values.emplace_back(std::int64_t{sqlite3_column_int64(st, c)}); break;
            case ColumnKind::Real: row.values.emplace_back(sqlite3_column_double(st, c)); break;
            case ColumnKind::Text: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                row.values.emplace_back(std::string(text ? text : ""));
                break;
            }
            }
        }
        ++rowsRead_;
        out.push_back(std::move(row));
    };
    runKeyset(queries, limit, bind, take);
    return out;
}

std::vector<KeysetCursor::Row> KeysetCursor::page(bool forward, Position position, const std::vector<SqlValue>& at,
                                                  int limit)
{
    std::vector<SqlValue> binds;
    const std::vector<std::string> conds = whereConditions(binds);
    std::vector<WalkTerm> terms;
    for (const CursorTerm& t : terms_)
        terms.push_back({sqlName(table_.columns()[static_cast<std::size_t>(t.column)].name), t.descending != forward});
    terms.push_back({"rowid", forward});
    const KeysetPosition from = position == Position::Start   ? KeysetPosition::Start
                                : position == Position::After ? KeysetPosition::After
                                                              : KeysetPosition::From;
    const auto sqls = keysetSelects(resultColumns(), table_.qualifiedName(), conds, terms, from,
                                    static_cast<int>(binds.size()) + 1, key_ >= 0);
    if (from != KeysetPosition::Start) binds.insert(binds.end(), at.begin(), at.end());
    return run(sqls, binds, limit);
}

std::optional<KeysetCursor::Row> KeysetCursor::locate(int column, bool ascending, const SqlValue& value)
{
    std::vector<SqlValue> binds;
    std::vector<std::string> conds = whereConditions(binds);
    binds.push_back(value);
    conds.push_back(sqlName(table_.columns()[static_cast<std::size_t>(column)].name) + (ascending ? " >= ?" : " <= ?")
                    + std::to_string(binds.size()));
    std::vector<WalkTerm> terms;
    for (const CursorTerm& t : terms_)
        terms.push_back({sqlName(table_.columns()[static_cast<std::size_t>(t.column)].name), !t.descending});
    terms.push_back({"rowid", true});
    auto rows = run(keysetSelects(resultColumns(), table_.qualifiedName(), conds, terms, KeysetPosition::Start,
                                  static_cast<int>(binds.size()) + 1, key_ >= 0),
                    binds, 1);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

std::optional<KeysetCursor::Row> KeysetCursor::row(std::int64_t rowid)
{
    std::vector<SqlValue> binds;
    std::vector<std::string> conds = whereConditions(binds);
    binds.emplace_back(rowid);
    conds.push_back("rowid = ?" + std::to_string(binds.size()));
    std::string sql = "SELECT ";
    const std::vector<std::string> columns = resultColumns();
    for (std::size_t i = 0; i < columns.size(); ++i) sql += (i ? ", " : "") + columns[i];
    sql += " FROM " + table_.qualifiedName();
    for (std::size_t i = 0; i < conds.size(); ++i) sql += (i ? " AND " : " WHERE ") + conds[i];
    auto rows = run({sql + " LIMIT ?" + std::to_string(binds.size() + 1)}, binds, 1);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

std::vector<std::int64_t> KeysetCursor::allRowids() const
{
    std::vector<SqlValue> binds;
    const std::vector<std::string> conds = whereConditions(binds);
    std::string sql = "SELECT rowid FROM " + table_.qualifiedName();
    for (std::size_t i = 0; i < conds.size(); ++i) sql += (i ? " AND " : " WHERE ") + conds[i];
    sql += " ORDER BY rowid";
    std::vector<std::int64_t> out;
    sqlite3_stmt* st = db_.prepareRead(sql, table_.decl().location);
    if (!st) return out;
    ResetGuard guard{st};
    for (std::size_t i = 0; i < binds.size(); ++i) bindSqlValue(st, static_cast<int>(i) + 1, binds[i]);
    while (sqlite3_step(st) == SQLITE_ROW) out.push_back(sqlite3_column_int64(st, 0));
    return out;
}

}  // namespace vlk
