#include "runtime/schemaupgrade.h"

#include "runtime/fixedstring.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <optional>
#include <set>

#include "runtime/database.h"
#include "runtime/tablesql.h"
#include "runtime/writescope.h"

namespace vlk {
namespace {

constexpr std::array kStandardRenames{
    TableRename{"HDATA04C", "HDATA04D"},
    TableRename{"HDATA04B", "HDATA04C"},
};

std::string upper(std::string_view s)
{
    return upperAscii(s);
}

// SQLite keeps a definition without "IF NOT EXISTS" and without the schema
// before the object's name; ours are brought to that form to compare them.
std::string storedForm(std::string sql, const std::string& schema)
{
    const std::string ine = "IF NOT EXISTS ";
    if (auto p = sql.find(ine); p != std::string::npos) sql.erase(p, ine.size());
    const std::string qualifier = sqlName(schema) + ".";
    if (auto p = sql.find(qualifier); p != std::string::npos) sql.erase(p, qualifier.size());
    return sql;
}

std::string defaultOf(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Integer: return "0";
    case ColumnKind::Real: return "0.0";
    case ColumnKind::Text: return "''";
    }
    return "NULL";
}

std::string castName(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Integer: return "INTEGER";
    case ColumnKind::Real: return "REAL";
    case ColumnKind::Text: return "TEXT";
    }
    return "TEXT";
}

std::optional<ColumnKind> kindOfDeclared(std::string_view type)
{
    const std::string t = upper(type);
    if (t == "INTEGER") return ColumnKind::Integer;
    if (t == "REAL") return ColumnKind::Real;
    if (t == "TEXT") return ColumnKind::Text;
    return std::nullopt;
}

struct Failure {
    std::string what;
};

class SchemaUpgrader {
public:
    SchemaUpgrader(Database& db, std::string schema, std::vector<const TableDecl*> decls,
                   const SchemaUpgradeOptions& options, SchemaUpgradeReport& report)
        : db_(db), schema_(std::move(schema)), decls_(std::move(decls)), options_(options), report_(report)
    {
    }

    // Throws Failure; the caller rolls back.
    void run()
    {
        applyRenames();
        checkNarrowings();
        for (const TableDecl* d : decls_) upgradeTable(*d);
    }

private:
    void exec(const std::string& sql)
    {
        if (db_.exec(sql) != SQLITE_OK) throw Failure{db_.errorText() + " (" + sql + ")"};
    }

    // Rows of a query as text, every column.
    std::vector<std::vector<std::string>> rows(const std::string& sql)
    {
        const auto found = db_.query(sql);
        if (!found) throw Failure{db_.errorText() + " (" + sql + ")"};
        std::vector<std::vector<std::string>> out;
        for (const SqlRow& row : *found) {
            std::vector<std::string> texts;
            for (const SqlValue& v : row) texts.push_back(sqlText(v));
            out.push_back(std::move(texts));
        }
        return out;
    }

    long long scalar(const std::string& sql)
    {
        const auto r = rows(sql);
        return r.empty() || r[0].empty() ? 0 : std::stoll(r[0][0].empty() ? "0" : r[0][0]);
    }

    std::string master() const { return sqlName(schema_) + ".sqlite_master"; }
    std::string qualified(std::string_view table) const { return sqlName(schema_) + "." + sqlName(table); }

    // The stored definition of a table, by name regardless of case.
    std::optional<std::pair<std::string, std::string>> findTable(std::string_view name)
    {
        const auto r = rows("SELECT name, sql FROM " + master() + " WHERE type = 'table' AND name = "
                            + quotedLiteral(name) + " COLLATE NOCASE");
        if (r.empty()) return std::nullopt;
        return std::make_pair(r[0][0], r[0][1]);
    }

    static std::string quotedLiteral(std::string_view s)
    {
        std::string out = "'";
        for (char c : s) {
            if (c == '\'') out.push_back('\'');
            out.push_back(c);
        }
        return out + "'";
    }

    void applyRenames()
    {
        for (const TableRename& r : options_.renames) {
            const bool declaredHere = std::any_of(decls_.begin(), decls_.end(), [&](const TableDecl* d) {
                return upper(d->label) == upper(r.to);
            });
            if (!declaredHere) continue;
            if (findTable(r.to) || !findTable(r.from)) continue;
            exec("ALTER TABLE " + qualified(r.from) + " RENAME TO " + sqlName(r.to));
            // Its indexes still carry the former label, which a table created
            // under that label needs for its own; the comparison makes them anew.
            for (const auto& idx : rows("SELECT name FROM " + master() + " WHERE type = 'index' AND tbl_name = "
                                        + quotedLiteral(r.to) + " COLLATE NOCASE AND sql IS NOT NULL"))
                exec("DROP INDEX " + qualified(idx[0]));
            TableChange c;
            c.kind = TableChange::Kind::Renamed;
            c.schema = schema_;
            c.table = std::string(r.to);
            c.renamedFrom = std::string(r.from);
            report_.changes.push_back(std::move(c));
        }
    }

    struct ActualColumn {
        std::string name;
        std::optional<ColumnKind> kind;
    };

    std::vector<ActualColumn> actualColumns(const std::string& table)
    {
        std::vector<ActualColumn> out;
        for (const auto& r : rows("PRAGMA " + sqlName(schema_) + ".table_info(" + sqlName(table) + ")"))
            out.push_back({r[1], kindOfDeclared(r[2])});
        return out;
    }

    static const ActualColumn* findColumn(const std::vector<ActualColumn>& cols, const std::string& name)
    {
        for (const ActualColumn& c : cols)
            if (upper(c.name) == upper(name)) return &c;
        return nullptr;
    }

    // Every text field's values checked against the field's length, before
    // anything is changed.
    void checkNarrowings()
    {
        for (const TableDecl* d : decls_) {
            const auto found = findTable(d->label);
            if (!found) continue;
            const auto actual = actualColumns(found->first);
            TableSql& sql = db_.tableSql(*d);
            for (const Column& c : sql.columns()) {
                if (c.kind != ColumnKind::Text || c.field < 0) continue;
                if (!findColumn(actual, c.name)) continue;
                const std::size_t length = d->fields[static_cast<std::size_t>(c.field)].textLength();
                const std::string where = " WHERE length(" + sqlName(c.name) + ") > " + std::to_string(length);
                const long long n = scalar("SELECT count(*) FROM " + qualified(found->first) + where);
                if (n == 0) continue;
                report_.narrowings.push_back({schema_, std::string(d->label), c.name, length, n});
                if (options_.narrowedText == NarrowedText::Cut)
                    exec("UPDATE " + qualified(found->first) + " SET " + sqlName(c.name) + " = rtrim(substr("
                         + sqlName(c.name) + ", 1, " + std::to_string(length) + "), ' ')" + where);
            }
        }
        if (options_.narrowedText == NarrowedText::Refuse && !report_.narrowings.empty())
            throw Failure{"text longer than its field in " + std::to_string(report_.narrowings.size())
                          + " column(s); nothing was changed"};
    }

    void upgradeTable(const TableDecl& d)
    {
        TableSql& sql = db_.tableSql(d);
        const std::vector<std::string> creates = sql.createStatements();
        const std::string label(d.label);
        const auto found = findTable(label);
        if (!found) {
            for (const std::string& s : creates) exec(s);
            TableChange c;
            c.kind = TableChange::Kind::Created;
            c.schema = schema_;
            c.table = label;
            c.indexesCreated = static_cast<int>(creates.size()) - 1;
            report_.changes.push_back(std::move(c));
            return;
        }
        if (found->first != label || found->second != storedForm(creates[0], schema_)) {
            rebuild(sql, found->first, creates);
            return;
        }
        reconcileIndexes(label, creates);
    }

    void rebuild(TableSql& sql, const std::string& oldName, const std::vector<std::string>& creates)
    {
        const std::string label = sql.tableName();
        const std::string temp = label + "__upgrading";
        const auto actual = actualColumns(oldName);
        TableChange c;
        c.kind = TableChange::Kind::Rebuilt;
        c.schema = schema_;
        c.table = label;

        std::string targets = "rowid";
        std::string sources = "rowid";
        for (const Column& col : sql.columns()) {
            const ActualColumn* old = findColumn(actual, col.name);
            if (!old) {
                c.addedColumns.push_back(col.name);
                continue;
            }
            std::string value = sqlName(old->name);
            if (old->kind != col.kind) {
                c.retypedColumns.push_back(col.name);
                value = "CAST(" + value + " AS " + castName(col.kind) + ")";
            }
            targets += ", " + sqlName(col.name);
            sources += ", coalesce(" + value + ", " + defaultOf(col.kind) + ")";
        }
        for (const ActualColumn& old : actual) {
            const bool kept = std::any_of(sql.columns().begin(), sql.columns().end(),
                                          [&](const Column& col) { return upper(col.name) == upper(old.name); });
            if (!kept) c.droppedColumns.push_back(old.name);
        }

        const std::string prefix = "CREATE TABLE IF NOT EXISTS " + sql.qualifiedName();
        if (creates[0].rfind(prefix, 0) != 0) throw Failure{"unexpected definition of " + label};
        exec("DROP TABLE IF EXISTS " + qualified(temp));
        exec("CREATE TABLE " + qualified(temp) + creates[0].substr(prefix.size()));
        exec("INSERT INTO " + qualified(temp) + " (" + targets + ") SELECT " + sources + " FROM " + qualified(oldName)
             + " ORDER BY rowid");
        c.rowsCopied = db_.changes();
        exec("DROP TABLE " + qualified(oldName));
        exec("ALTER TABLE " + qualified(temp) + " RENAME TO " + sqlName(label));
        // A unique key the old rows break fails here, and the whole database
        // upgrade with it.
        for (std::size_t i = 1; i < creates.size(); ++i) exec(creates[i]);
        c.indexesCreated = static_cast<int>(creates.size()) - 1;
        report_.changes.push_back(std::move(c));
    }

    void reconcileIndexes(const std::string& label, const std::vector<std::string>& creates)
    {
        std::map<std::string, std::string> wanted;   // upper-cased name -> statement
        for (std::size_t i = 1; i < creates.size(); ++i) {
            const std::string stored = storedForm(creates[i], schema_);
            // CREATE [UNIQUE ]INDEX "name" ON ...
            const auto open = stored.find('"');
            const auto close = stored.find("\" ON ", open + 1);
            wanted[upper(stored.substr(open + 1, close - open - 1))] = creates[i];
        }
        TableChange c;
        c.kind = TableChange::Kind::IndexesChanged;
        c.schema = schema_;
        c.table = label;
        std::set<std::string> present;
        for (const auto& r : rows("SELECT name, sql FROM " + master() + " WHERE type = 'index' AND tbl_name = "
                                  + quotedLiteral(label) + " COLLATE NOCASE AND sql IS NOT NULL")) {
            const auto w = wanted.find(upper(r[0]));
            if (w != wanted.end() && storedForm(w->second, schema_) == r[1]) {
                present.insert(w->first);
                continue;
            }
            exec("DROP INDEX " + qualified(r[0]));
            ++c.indexesDropped;
        }
        for (const auto& [name, statement] : wanted) {
            if (present.count(name)) continue;
            exec(statement);
            ++c.indexesCreated;
        }
        if (c.indexesCreated || c.indexesDropped) report_.changes.push_back(std::move(c));
    }

    Database& db_;
    std::string schema_;
    std::vector<const TableDecl*> decls_;
    const SchemaUpgradeOptions& options_;
    SchemaUpgradeReport& report_;
};

std::string joined(const std::vector<std::string>& names)
{
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

}  // namespace

std::span<const TableRename> standardTableRenames()
{
    return kStandardRenames;
}

std::vector<std::string> SchemaUpgradeReport::lines() const
{
    std::vector<std::string> out;
    for (const TableChange& c : changes) {
        const std::string where = c.schema + "." + c.table;
        switch (c.kind) {
        case TableChange::Kind::Renamed: out.push_back(where + ": renamed from " + c.renamedFrom); break;
        case TableChange::Kind::Created: out.push_back(where + ": created"); break;
        case TableChange::Kind::Rebuilt: {
            std::string line = where + ": rebuilt, " + std::to_string(c.rowsCopied) + " row(s) copied";
            if (!c.addedColumns.empty()) line += "; added " + joined(c.addedColumns);
            if (!c.droppedColumns.empty()) line += "; dropped " + joined(c.droppedColumns);
            if (!c.retypedColumns.empty()) line += "; converted " + joined(c.retypedColumns);
            out.push_back(line);
            break;
        }
        case TableChange::Kind::IndexesChanged:
            out.push_back(where + ": " + std::to_string(c.indexesCreated) + " index(es) created, "
                          + std::to_string(c.indexesDropped) + " dropped");
            break;
        }
    }
    for (const TextNarrowing& n : narrowings)
        out.push_back(n.schema + "." + n.table + "." + n.column + ": " + std::to_string(n.rows)
                      + " row(s) longer than " + std::to_string(n.length) + " characters");
    if (!ok) out.push_back("error: " + error);
    return out;
}

SchemaUpgradeReport upgradeSchema(Database& db, std::span<const TableDecl* const> decls,
                                  const SchemaUpgradeOptions& options)
{
    SchemaUpgradeReport report;
    std::vector<std::string> schemas;
    std::map<std::string, std::vector<const TableDecl*>> bySchema;
    for (const TableDecl* d : decls) {
        if (d->isAlias() || d->location == Location::Import || d->location == Location::Export
            || d->location == Location::Work)
            continue;
        const std::string schema(db.schemaFor(d->location));
        if (!bySchema.count(schema)) schemas.push_back(schema);
        bySchema[schema].push_back(d);
    }
    // The data set's database first, then the program folder's.
    std::stable_sort(schemas.begin(), schemas.end(), [](const std::string& a, const std::string& b) {
        return (a == "main") > (b == "main");
    });
    for (const std::string& schema : schemas) {
        const std::size_t changesBefore = report.changes.size();
        const std::size_t narrowingsBefore = report.narrowings.size();
        WriteScope tx(db);
        if (!tx.started()) {
            report.ok = false;
            report.error = "cannot begin a transaction on " + schema + ": " + db.errorText();
            return report;
        }
        try {
            SchemaUpgrader(db, schema, bySchema[schema], options, report).run();
        } catch (const Failure& f) {
            tx.rollback();
            // Nothing of this database was changed; narrowings stay as found.
            report.changes.resize(changesBefore);
            report.ok = false;
            report.error = schema + ": " + f.what;
            return report;
        }
        if (tx.commit() != SQLITE_OK) {
            report.changes.resize(changesBefore);
            report.ok = false;
            report.error = schema + ": commit failed: " + db.errorText();
            return report;
        }
        for (const TableDecl* d : bySchema[schema]) db.tableSql(*d).forgetCreated();
        if (report.changes.size() > changesBefore || report.narrowings.size() > narrowingsBefore)
            report.upgradedSchemas.push_back(schema);
    }
    return report;
}

}  // namespace vlk
