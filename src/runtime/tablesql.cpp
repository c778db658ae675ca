#include "runtime/tablesql.h"

#include <algorithm>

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
                          + sqlName(schema_) + "." + sqlName(name_ + "_" + std::string(key.name))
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

std::string keysetCondition(const std::vector<std::string>& names, const std::vector<bool>& ascending, bool inclusive,
                            int first)
{
    auto parameter = [first](std::size_t i) { return "?" + std::to_string(first + static_cast<int>(i)); };
    const bool uniform = std::all_of(ascending.begin(), ascending.end(), [&](bool a) { return a == ascending.front(); });
    if (uniform) {
        std::string lhs;
        std::string rhs;
        for (std::size_t i = 0; i < names.size(); ++i) {
            lhs += (i ? ", " : "") + names[i];
            rhs += (i ? ", " : "") + parameter(i);
        }
        return "(" + lhs + ") " + (ascending.front() ? ">" : "<") + (inclusive ? "= (" : " (") + rhs + ")";
    }
    // Mixed directions: the lexicographic comparison written out; the
    // numbered parameters repeat.
    std::string pos;
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string term = "(";
        for (std::size_t j = 0; j < i; ++j) term += names[j] + " = " + parameter(j) + " AND ";
        const bool last = i + 1 == names.size();
        term += names[i] + (ascending[i] ? " >" : " <") + (last && inclusive ? "= " : " ") + parameter(i) + ")";
        pos += (i ? " OR " : "") + term;
    }
    return "(" + pos + ")";
}

sqlite3_stmt* TableSql::walk(int key, bool forward, int fixed, bool positioned)
{
    auto& s = cache_[cacheKey(Walk, key + 1, forward ? 1 : 0, fixed, positioned ? 1 : 0)];
    if (s) return s;
    static constexpr KeyDecl kNoKey{};
    const KeyDecl& k = key < 0 ? kNoKey : decl_.keys[static_cast<std::size_t>(key)];
    const int n = static_cast<int>(k.components.size());
    std::vector<std::string> conds;
    for (int i = 0; i < fixed; ++i) conds.push_back(sqlName(componentColumn(key, i).name) + " = ?");
    const std::string opt = optionalCondition(key);
    if (!opt.empty()) conds.push_back(opt);
    if (positioned) {
        // After the bound position: the remaining components, then the rowid,
        // each compared in its own direction of the walk.
        std::vector<std::string> names;
        std::vector<bool> ascending;
        for (int i = fixed; i < n; ++i) {
            names.push_back(sqlName(componentColumn(key, i).name));
            ascending.push_back(k.components[static_cast<std::size_t>(i)].descending != forward);
        }
        names.push_back("rowid");
        ascending.push_back(forward);
        const std::string pos = keysetCondition(names, ascending, false, fixed + 1);
        conds.push_back(pos);
    }
    std::string sql = "SELECT " + selectList_ + " FROM " + qualified_;
    for (std::size_t i = 0; i < conds.size(); ++i) sql += (i ? " AND " : " WHERE ") + conds[i];
    sql += " ORDER BY " + keyColumns(key, forward, true) + " LIMIT ?";
    s = prepare(sql);
    return s;
}

}  // namespace vlk
