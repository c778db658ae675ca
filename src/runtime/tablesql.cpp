#include "runtime/tablesql.h"

#include <algorithm>
#include <stdexcept>

#include <sqlite3.h>

#include "runtime/database.h"

namespace vlk {
std::string sqlName(std::string_view name)
{
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

namespace {

std::string typeSql(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Integer: return "INTEGER NOT NULL DEFAULT 0";
    case ColumnKind::Real: return "REAL NOT NULL DEFAULT 0";
    case ColumnKind::Text: return "TEXT NOT NULL DEFAULT '' COLLATE NOCASE";
    }
    return {};
}

// Cache keys of the statements a table keeps.
enum Op : std::uint64_t { SelectByRowid = 1, Insert, Update, Remove, FetchByKey, RowidsByPrefix, ExistsByPrefix,
                          MaxOfLast, Walk, DuplicateOf, RemoveAll, CountAll };

std::uint64_t cacheKey(Op op, int key = 0, int a = 0, int b = 0, int c = 0)
{
    return static_cast<std::uint64_t>(op) | static_cast<std::uint64_t>(key) << 8
           | static_cast<std::uint64_t>(a) << 24 | static_cast<std::uint64_t>(b) << 32
           | static_cast<std::uint64_t>(c) << 40;
}

}  // namespace

ColumnKind columnKind(FieldType type)
{
    switch (type) {
    case FieldType::STRING:
    case FieldType::CSTRING: return ColumnKind::Text;
    case FieldType::SREAL:
    case FieldType::REAL:
    case FieldType::BFLOAT4: return ColumnKind::Real;
    default: return ColumnKind::Integer;
    }
}

TableSql::TableSql(Database& db, const TableDecl& decl, int workInstance) : db_(db), decl_(decl.main())
{
    schema_ = std::string(db.schemaFor(decl_.location));
    name_ = std::string(decl_.label);
    if (workInstance > 0) name_ += "_" + std::to_string(workInstance);
    qualified_ = sqlName(schema_) + "." + sqlName(name_);
    for (std::size_t f = 0; f < decl_.fields.size(); ++f) {
        const FieldDecl& fd = decl_.fields[f];
        fieldColumn_.push_back(static_cast<int>(columns_.size()));
        const ColumnKind kind = columnKind(fd.type);
        if (fd.elements() == 1) {
            columns_.push_back({std::string(fd.name), static_cast<int>(f), 0, kind});
            continue;
        }
        for (int e = 0; e < fd.elements(); ++e) {
            std::string name = std::string(fd.name) + "_";
            if (fd.dim2 > 1)
                name += std::to_string(e / fd.dim2 + 1) + "_" + std::to_string(e % fd.dim2 + 1);
            else
                name += std::to_string(e + 1);
            columns_.push_back({name, static_cast<int>(f), e, kind});
        }
    }
    for (std::size_t m = 0; m < decl_.memos.size(); ++m)
        columns_.push_back({std::string(decl_.memos[m].name), -1, static_cast<int>(m), ColumnKind::Text});
    selectList_ = "rowid";
    for (const Column& c : columns_) selectList_ += ", " + sqlName(c.name);
}

const Column& TableSql::componentColumn(int key, int component) const
{
    const KeyComponent& kc = decl_.keys[static_cast<std::size_t>(key)].components[static_cast<std::size_t>(component)];
    return columns_[static_cast<std::size_t>(firstColumn(kc.field))];
}

std::string TableSql::optionalCondition(int key) const
{
    if (key < 0) return {};
    const KeyDecl& k = decl_.keys[static_cast<std::size_t>(key)];
    if (!k.optional) return {};
    std::string cond = "(";
    for (std::size_t i = 0; i < k.components.size(); ++i) {
        const Column& c = componentColumn(key, static_cast<int>(i));
        if (i > 0) cond += " OR ";
        cond += sqlName(c.name) + (c.kind == ColumnKind::Text ? " <> ''" : " <> 0");
    }
    return cond + ")";
}

std::vector<std::string> TableSql::objectNames() const
{
    std::vector<std::string> out{name_};
    for (const KeyDecl& key : decl_.keys) out.push_back(indexName(key));
    return out;
}

std::vector<std::string> TableSql::createStatements() const
{
    std::vector<std::string> out;
    std::string create = "CREATE TABLE IF NOT EXISTS " + qualified_ + " (";
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (i > 0) create += ", ";
        create += sqlName(columns_[i].name) + " " + typeSql(columns_[i].kind);
    }
    out.push_back(create + ")");
    for (std::size_t k = 0; k < decl_.keys.size(); ++k) {
        const KeyDecl& key = decl_.keys[k];
        std::string sql = std::string("CREATE ") + (key.unique() ? "UNIQUE " : "") + "INDEX IF NOT EXISTS "
                          + sqlName(schema_) + "." + sqlName(indexName(key))
                          + " ON " + sqlName(name_) + " (";
        for (std::size_t i = 0; i < key.components.size(); ++i) {
            const Column& c = componentColumn(static_cast<int>(k), static_cast<int>(i));
            if (i > 0) sql += ", ";
            sql += sqlName(c.name);
            if (c.kind == ColumnKind::Text) sql += " COLLATE NOCASE";
            if (key.components[i].descending) sql += " DESC";
        }
        sql += ")";
        const std::string cond = optionalCondition(static_cast<int>(k));
        if (!cond.empty()) sql += " WHERE " + cond;
        out.push_back(sql);
    }
    return out;
}

bool TableSql::ensureCreated()
{
    if (created_) return true;
    for (const std::string& sql : createStatements())
        if (db_.exec(sql) != SQLITE_OK) return false;
    created_ = true;
    return true;
}

std::string TableSql::keyColumns(int key, bool forward, bool withRowid) const
{
    if (key < 0) return forward ? "rowid" : "rowid DESC";
    const KeyDecl& k = decl_.keys[static_cast<std::size_t>(key)];
    std::string out;
    for (std::size_t i = 0; i < k.components.size(); ++i) {
        if (i > 0) out += ", ";
        out += sqlName(componentColumn(key, static_cast<int>(i)).name);
        const bool descending = k.components[i].descending != !forward;
        if (descending) out += " DESC";
    }
    if (withRowid) out += forward ? ", rowid" : ", rowid DESC";
    return out;
}

sqlite3_stmt* TableSql::prepare(const std::string& sql)
{
    prepared_.push_back(sql);
    return db_.prepare(sql);
}

sqlite3_stmt* TableSql::selectByRowid()
{
    auto& s = cache_[cacheKey(SelectByRowid)];
    if (!s) s = prepare("SELECT " + selectList_ + " FROM " + qualified_ + " WHERE rowid = ?");
    return s;
}

sqlite3_stmt* TableSql::insert()
{
    auto& s = cache_[cacheKey(Insert)];
    if (!s) {
        std::string cols;
        std::string params;
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            cols += (i ? ", " : "") + sqlName(columns_[i].name);
            params += i ? ", ?" : "?";
        }
        s = prepare("INSERT INTO " + qualified_ + " (" + cols + ") VALUES (" + params + ")");
    }
    return s;
}

sqlite3_stmt* TableSql::update()
{
    auto& s = cache_[cacheKey(Update)];
    if (!s) {
        std::string sets;
        for (std::size_t i = 0; i < columns_.size(); ++i) sets += (i ? ", " : "") + sqlName(columns_[i].name) + " = ?";
        s = prepare("UPDATE " + qualified_ + " SET " + sets + " WHERE rowid = ?");
    }
    return s;
}

sqlite3_stmt* TableSql::remove()
{
    auto& s = cache_[cacheKey(Remove)];
    if (!s) s = prepare("DELETE FROM " + qualified_ + " WHERE rowid = ?");
    return s;
}

sqlite3_stmt* TableSql::removeAll()
{
    auto& s = cache_[cacheKey(RemoveAll)];
    if (!s) s = prepare("DELETE FROM " + qualified_);
    return s;
}

sqlite3_stmt* TableSql::countAll()
{
    auto& s = cache_[cacheKey(CountAll)];
    if (!s) s = prepare("SELECT COUNT(*) FROM " + qualified_);
    return s;
}

sqlite3_stmt* TableSql::fetchByKey(int key)
{
    auto& s = cache_[cacheKey(FetchByKey, key)];
    if (!s) {
        const KeyDecl& k = decl_.keys[static_cast<std::size_t>(key)];
        std::string where;
        for (std::size_t i = 0; i < k.components.size(); ++i)
            where += (i ? " AND " : "") + sqlName(componentColumn(key, static_cast<int>(i)).name) + " = ?";
        const std::string cond = optionalCondition(key);
        if (!cond.empty()) where += " AND " + cond;
        s = prepare("SELECT " + selectList_ + " FROM " + qualified_ + " WHERE " + where + " ORDER BY "
                        + keyColumns(key, true, true) + " LIMIT 1");
    }
    return s;
}

sqlite3_stmt* TableSql::rowidsByKeyPrefix(int key, int count)
{
    auto& s = cache_[cacheKey(RowidsByPrefix, key, count)];
    if (!s) {
        std::string where;
        for (int i = 0; i < count; ++i) where += (i ? " AND " : "") + sqlName(componentColumn(key, i).name) + " = ?";
        const std::string cond = optionalCondition(key);
        if (!cond.empty()) where += " AND " + cond;
        s = prepare("SELECT rowid FROM " + qualified_ + " WHERE " + where + " ORDER BY "
                        + keyColumns(key, true, true));
    }
    return s;
}

sqlite3_stmt* TableSql::existsByKeyPrefix(int key, int count)
{
    auto& s = cache_[cacheKey(ExistsByPrefix, key, count)];
    if (!s) {
        std::string where;
        for (int i = 0; i < count; ++i) where += (i ? " AND " : "") + sqlName(componentColumn(key, i).name) + " = ?";
        const std::string cond = optionalCondition(key);
        if (!cond.empty()) where += " AND " + cond;
        s = prepare("SELECT 1 FROM " + qualified_ + " WHERE " + where + " LIMIT 1");
    }
    return s;
}

sqlite3_stmt* TableSql::duplicateOf(int key)
{
    auto& s = cache_[cacheKey(DuplicateOf, key)];
    if (!s) {
        const int n = static_cast<int>(decl_.keys[static_cast<std::size_t>(key)].components.size());
        std::string where;
        for (int i = 0; i < n; ++i) where += sqlName(componentColumn(key, i).name) + " = ? AND ";
        where += "rowid <> ?";
        const std::string cond = optionalCondition(key);
        if (!cond.empty()) where += " AND " + cond;
        s = prepare("SELECT 1 FROM " + qualified_ + " WHERE " + where + " LIMIT 1");
    }
    return s;
}

sqlite3_stmt* TableSql::maxOfKeyLast(int key)
{
    auto& s = cache_[cacheKey(MaxOfLast, key)];
    if (!s) {
        const KeyDecl& k = decl_.keys[static_cast<std::size_t>(key)];
        const int last = static_cast<int>(k.components.size()) - 1;
        std::string sql = "SELECT MAX(" + sqlName(componentColumn(key, last).name) + ") FROM " + qualified_;
        for (int i = 0; i < last; ++i)
            sql += (i ? " AND " : " WHERE ") + sqlName(componentColumn(key, i).name) + " = ?";
        s = prepare(sql);
    }
    return s;
}

namespace {

std::string parameter(int number)
{
    return "?" + std::to_string(number);
}

// The lexicographic comparison that puts a row after the position, for an
// order no index follows: one scan tests it row by row.
std::string keysetCondition(const std::vector<WalkTerm>& terms, bool inclusive, int first)
{
    const bool uniform = std::all_of(terms.begin(), terms.end(),
                                     [&](const WalkTerm& t) { return t.ascending == terms.front().ascending; });
    if (uniform) {
        std::string lhs;
        std::string rhs;
        for (std::size_t i = 0; i < terms.size(); ++i) {
            lhs += (i ? ", " : "") + terms[i].name;
            rhs += (i ? ", " : "") + parameter(first + static_cast<int>(i));
        }
        return "(" + lhs + ") " + (terms.front().ascending ? ">" : "<") + (inclusive ? "= (" : " (") + rhs + ")";
    }
    std::string pos;
    for (std::size_t i = 0; i < terms.size(); ++i) {
        std::string term = "(";
        for (std::size_t j = 0; j < i; ++j) term += terms[j].name + " = " + parameter(first + static_cast<int>(j)) + " AND ";
        const bool last = i + 1 == terms.size();
        term += terms[i].name + (terms[i].ascending ? " >" : " <") + (last && inclusive ? "= " : " ")
                + parameter(first + static_cast<int>(i)) + ")";
        pos += (i ? " OR " : "") + term;
    }
    return "(" + pos + ")";
}

std::string selectWhere(const std::string& list, const std::string& from, const std::vector<std::string>& conditions)
{
    std::string sql = "SELECT " + list + " FROM " + from;
    for (std::size_t i = 0; i < conditions.size(); ++i) sql += (i ? " AND " : " WHERE ") + conditions[i];
    return sql;
}

}  // namespace

std::string keysetSelect(const std::vector<std::string>& columns, const std::string& from,
                         const std::vector<std::string>& conditions, const std::vector<WalkTerm>& terms,
                         KeysetPosition position, int first, bool seek)
{
    std::string list;
    for (std::size_t i = 0; i < columns.size(); ++i) list += (i ? ", " : "") + columns[i];
    const int limit = first + (position == KeysetPosition::Start ? 0 : static_cast<int>(terms.size()));
    const bool inclusive = position == KeysetPosition::From;
    if (position == KeysetPosition::Start || !seek || terms.size() == 1) {
        std::vector<std::string> conds = conditions;
        if (position != KeysetPosition::Start) conds.push_back(keysetCondition(terms, inclusive, first));
        std::string sql = selectWhere(list, from, conds) + " ORDER BY ";
        for (std::size_t i = 0; i < terms.size(); ++i)
            sql += (i ? ", " : "") + terms[i].name + (terms[i].ascending ? "" : " DESC");
        return sql + " LIMIT " + parameter(limit);
    }
    // One branch per place the position can be left at, deepest first; the
    // branches do not overlap, and ordering the union by result position
    // lets SQLite merge them and stop at the limit.
    std::string sql;
    for (std::size_t i = terms.size(); i-- > 0;) {
        std::vector<std::string> conds = conditions;
        for (std::size_t j = 0; j < i; ++j) conds.push_back(terms[j].name + " = " + parameter(first + static_cast<int>(j)));
        const bool last = i + 1 == terms.size();
        conds.push_back(terms[i].name + (terms[i].ascending ? " >" : " <") + (last && inclusive ? "= " : " ")
                        + parameter(first + static_cast<int>(i)));
        sql += (sql.empty() ? "" : " UNION ALL ") + selectWhere(list, from, conds);
    }
    sql += " ORDER BY ";
    for (std::size_t i = 0; i < terms.size(); ++i) {
        const auto at = std::find(columns.begin(), columns.end(), terms[i].name);
        if (at == columns.end()) throw std::logic_error("a walk's term is not among its columns: " + terms[i].name);
        sql += (i ? ", " : "") + std::to_string(at - columns.begin() + 1) + (terms[i].ascending ? "" : " DESC");
    }
    return sql + " LIMIT " + parameter(limit);
}

sqlite3_stmt* TableSql::walk(int key, bool forward, int fixed, bool positioned)
{
    auto& s = cache_[cacheKey(Walk, key + 1, forward ? 1 : 0, fixed, positioned ? 1 : 0)];
    if (s) return s;
    static constexpr KeyDecl kNoKey{};
    const KeyDecl& k = key < 0 ? kNoKey : decl_.keys[static_cast<std::size_t>(key)];
    const int n = static_cast<int>(k.components.size());
    std::vector<std::string> conds;
    for (int i = 0; i < fixed; ++i) conds.push_back(sqlName(componentColumn(key, i).name) + " = " + parameter(i + 1));
    const std::string opt = optionalCondition(key);
    if (!opt.empty()) conds.push_back(opt);
    // The key's components after the fixed ones, then the rowid, each in its
    // own direction along the walk.
    std::vector<WalkTerm> terms;
    for (int i = fixed; i < n; ++i)
        terms.push_back({sqlName(componentColumn(key, i).name), k.components[static_cast<std::size_t>(i)].descending != forward});
    terms.push_back({"rowid", forward});
    std::vector<std::string> columns{"rowid"};
    for (const Column& c : columns_) columns.push_back(sqlName(c.name));
    s = prepare(keysetSelect(columns, qualified_, conds, terms,
                             positioned ? KeysetPosition::After : KeysetPosition::Start, fixed + 1, true));
    return s;
}

}  // namespace vlk
