/*
 * Brings the tables of a SQLite data folder or of a server database to the layout their
 * declarations give, and reports each change made. Both forms of upgradeSchema wrap their
 * connection in a small store and hand it to upgradeEachSchema, which groups the declarations by
 * schema and runs one upgrader in a transaction for each. An upgrader goes in a fixed order:
 * renames, then the check for texts longer than their fields, then each table. On SQLite a table
 * whose stored definition differs is copied into a new one; on the server its columns are altered
 * in place. One report is passed by reference through every step, and a Failure thrown anywhere
 * below ends in a rollback and an error in that report.
 */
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
#include "runtime/serverconnection.h"
#include "runtime/servertable.h"
#include "runtime/tablesql.h"
#include "runtime/writescope.h"

namespace vlk {
namespace {

// The order matters, since renames are applied from first to last. HDATA04C must move to HDATA04D
// first, which leaves its label free for HDATA04B. The other way round, HDATA04B would be passed
// over while HDATA04C is still there.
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
    // Only the first occurrence of each is taken out, which is the one before the object's name.
    // With schema "main", CREATE TABLE IF NOT EXISTS "main"."T" (...) becomes CREATE TABLE "T"
    // (...). A text that has neither comes back unchanged.
    const std::string ine = "IF NOT EXISTS ";
    if (auto p = sql.find(ine); p != std::string::npos) sql.erase(p, ine.size());
    const std::string qualifier = sqlName(schema) + ".";
    if (auto p = sql.find(qualifier); p != std::string::npos) sql.erase(p, qualifier.size());
    return sql;
}

// A column kind's type and default as the data folder's database and the
// server name them.
struct KindSql {
    std::string_view localType, localDefault, serverType, serverDefault;
};

// The three entries are static, so the reference and the views in it stay valid after the call.
// Any kind that is neither Integer nor Real gets the text entry.
const KindSql& kindSql(ColumnKind kind)
{
    static constexpr KindSql integer{"INTEGER", "0", "bigint", "0"};
    static constexpr KindSql real{"REAL", "0.0", "double precision", "0"};
    static constexpr KindSql text{"TEXT", "''", "text", "''"};
    return kind == ColumnKind::Integer ? integer : kind == ColumnKind::Real ? real : text;
}

std::string defaultOf(ColumnKind kind)
{
    return std::string(kindSql(kind).localDefault);
}

std::string castName(ColumnKind kind)
{
    return std::string(kindSql(kind).localType);
}

// Only the three type names this program declares are known, in any letter case. Another one, such
// as VARCHAR(20), gives no kind; that differs from every declared kind, so rebuild casts such a
// column.
std::optional<ColumnKind> kindOfDeclared(std::string_view type)
{
    const std::string t = upper(type);
    if (t == "INTEGER") return ColumnKind::Integer;
    if (t == "REAL") return ColumnKind::Real;
    if (t == "TEXT") return ColumnKind::Text;
    return std::nullopt;
}

// Carries the reason out of any depth of an upgrade. upgradeEachSchema catches it by this type,
// rolls back and puts the text into the report's error.
struct Failure {
    std::string what;
};

// What the upgrade of one schema does alike on either store: the tables it
// upgrades, and how each change and narrowing is reported.
class UpgraderBase {
public:
    virtual ~UpgraderBase() = default;
    // Throws Failure; the caller rolls back.
    void run()
    {
        // Renames come first so that the later steps find the old rows under the new label. Were a
        // table upgraded before its rename, an empty one would be created under the new label, and
        // the rename would then be skipped because that label is taken.
        applyRenames();
        checkNarrowings();
        for (const TableDecl* d : decls_) upgradeTable(*d);
    }

protected:
    virtual void applyRenames() = 0;
    // Every text field's values checked against the field's length, before
    // anything is changed.
    virtual void checkNarrowings() = 0;
    virtual void upgradeTable(const TableDecl& d) = 0;
    // Runs SQL made of the program's own names; throws Failure.
    virtual void exec(const std::string& sql) = 0;

    UpgraderBase(std::string schema, std::vector<const TableDecl*> decls, const SchemaUpgradeOptions& options,
                 SchemaUpgradeReport& report)
        : schema_(std::move(schema)), decls_(std::move(decls)), options_(options), report_(report)
    {
    }

    // The renames whose new label is declared in this schema.
    std::vector<TableRename> renamesHere() const
    {
        // A rename is kept only where its new label is declared among this schema's tables, so a
        // rename meant for the data set's schema is not tried on the program's. Labels are
        // compared without regard to case, and the order of the options is kept.
        std::vector<TableRename> out;
        for (const TableRename& r : options_.renames)
            if (std::any_of(decls_.begin(), decls_.end(), [&](const TableDecl* d) { return upper(d->label) == upper(r.to); }))
                out.push_back(r);
        return out;
    }
    // Starts a report entry with its kind, schema and table; the caller fills in the counts and
    // column names and appends it.
    TableChange change(TableChange::Kind kind, std::string_view table) const
    {
        TableChange c;
        c.kind = kind;
        c.schema = schema_;
        c.table = std::string(table);
        return c;
    }
    void renamed(const TableRename& r)
    {
        TableChange c = change(TableChange::Kind::Renamed, r.to);
        c.renamedFrom = std::string(r.from);
        report_.changes.push_back(std::move(c));
    }
    // A table that is not there made with its indexes; false when it is there.
    bool createdWhenMissing(std::string_view table, const std::vector<std::string>& creates, bool present)
    {
        if (present) return false;
        // The first statement makes the table and each later one an index on it, so they must run
        // in this order. Four statements are reported as 3 indexes created.
        for (const std::string& sql : creates) exec(sql);
        TableChange c = change(TableChange::Kind::Created, table);
        c.indexesCreated = static_cast<int>(creates.size()) - 1;
        report_.changes.push_back(std::move(c));
        return true;
    }
    // A column holding `rows` values longer than its field; true when they are to be cut.
    bool narrowed(const TableDecl& d, const std::string& column, std::size_t length, long long rows)
    {
        // The finding is recorded whatever the option says, so the report also names columns that
        // are cut or left as they are.
        report_.narrowings.push_back({schema_, std::string(d.label), column, length, rows});
        return options_.narrowedText == NarrowedText::Cut;
    }
    void refuseNarrowings() const
    {
        // Called once all the tables of the schema have been checked, so the report lists every
        // column at fault and not just the first. Renames were already made by then; the rollback
        // that follows the Failure takes them back.
        if (options_.narrowedText == NarrowedText::Refuse && !report_.narrowings.empty())
            throw Failure{"text longer than its field in " + std::to_string(report_.narrowings.size())
                          + " column(s); nothing was changed"};
    }
    // The result points into `cols`, so it is good only as long as that vector lives and is not
    // changed. Null when no column has the name in any letter case.
    template <typename ActualColumn>
    static const ActualColumn* findColumn(const std::vector<ActualColumn>& cols, const std::string& name)
    {
        for (const ActualColumn& c : cols)
            if (upper(c.name) == upper(name)) return &c;
        return nullptr;
    }

    std::string schema_;
    std::vector<const TableDecl*> decls_;
    // Options and report belong to the caller and must outlive the upgrader. The stores build an
    // upgrader, run it and let it go in one statement.
    const SchemaUpgradeOptions& options_;
    SchemaUpgradeReport& report_;
};

class SchemaUpgrader final : public UpgraderBase {
public:
    SchemaUpgrader(Database& db, std::string schema, std::vector<const TableDecl*> decls,
                   const SchemaUpgradeOptions& options, SchemaUpgradeReport& report)
        : UpgraderBase(std::move(schema), std::move(decls), options, report), db_(db)
    {
    }


private:
    void exec(const std::string& sql) override
    {
        // The statement goes into the message with the database's own error, since the report is
        // all that is left after the rollback.
        if (db_.exec(sql) != SQLITE_OK) throw Failure{db_.errorText() + " (" + sql + ")"};
    }

    // Rows of a query as text, every column.
    std::vector<std::vector<std::string>> rows(const std::string& sql)
    {
        // All rows are read before the caller goes on. The callers that drop indexes while walking
        // the result rely on this, as SQLite refuses to drop an index while a query on the
        // database is still being read.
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
        // No row, or an empty text, counts as 0.
        return r.empty() || r[0].empty() ? 0 : std::stoll(r[0][0].empty() ? "0" : r[0][0]);
    }

    // Each attached SQLite database keeps its own sqlite_master, so the schema must be named for
    // the lookup to see the right one.
    std::string master() const { return sqlName(schema_) + ".sqlite_master"; }
    std::string qualified(std::string_view table) const { return sqlName(schema_) + "." + sqlName(table); }

    // The stored definition of a table, by name regardless of case.
    std::optional<std::pair<std::string, std::string>> findTable(std::string_view name)
    {
        // Gives the stored spelling of the name beside the definition. Callers need the spelling
        // to tell a label that differs only in case, and to address the table as it stands.
        const auto r = rows("SELECT name, sql FROM " + master() + " WHERE type = 'table' AND name = "
                            + quotedLiteral(name) + " COLLATE NOCASE");
        if (r.empty()) return std::nullopt;
        return std::make_pair(r[0][0], r[0][1]);
    }

    static std::string quotedLiteral(std::string_view s)
    {
        // A quote inside the text is doubled, as SQL asks: O'B becomes 'O''B'.
        std::string out = "'";
        for (char c : s) {
            if (c == '\'') out.push_back('\'');
            out.push_back(c);
        }
        return out + "'";
    }

    void applyRenames() override
    {
        for (const TableRename& r : renamesHere()) {
            // Nothing is done when the new label is already taken or the old table is not there,
            // so a second run with the same renames changes nothing.
            if (findTable(r.to) || !findTable(r.from)) continue;
            exec("ALTER TABLE " + qualified(r.from) + " RENAME TO " + sqlName(r.to));
            // Its indexes still carry the former label, which a table created
            // under that label needs for its own; the comparison makes them anew.
            for (const auto& idx : rows("SELECT name FROM " + master() + " WHERE type = 'index' AND tbl_name = "
                                        + quotedLiteral(r.to) + " COLLATE NOCASE AND sql IS NOT NULL"))
                exec("DROP INDEX " + qualified(idx[0]));
            renamed(r);
        }
    }

    struct ActualColumn {
        std::string name;
        std::optional<ColumnKind> kind;
    };

    std::vector<ActualColumn> actualColumns(const std::string& table)
    {
        std::vector<ActualColumn> out;
        // table_info gives a column's name in its second field and its declared type in the third.
        for (const auto& r : rows("PRAGMA " + sqlName(schema_) + ".table_info(" + sqlName(table) + ")"))
            out.push_back({r[1], kindOfDeclared(r[2])});
        return out;
    }

    void checkNarrowings() override
    {
        for (const TableDecl* d : decls_) {
            const auto found = findTable(d->label);
            if (!found) continue;
            const auto actual = actualColumns(found->first);
            TableSql& sql = db_.tableSql(*d);
            for (const Column& c : sql.columns()) {
                // Only a text column that belongs to a field has a declared length to check
                // against.
                if (c.kind != ColumnKind::Text || c.field < 0) continue;
                // A column the stored table lacks holds no values yet; it is added later with its
                // default.
                if (!findColumn(actual, c.name)) continue;
                const std::size_t length = d->fields[static_cast<std::size_t>(c.field)].textLength();
                // SQLite's length() counts a text's characters, not its bytes, which matches the
                // substr() used for cutting.
                const std::string where = " WHERE length(" + sqlName(c.name) + ") > " + std::to_string(length);
                const long long n = scalar("SELECT count(*) FROM " + qualified(found->first) + where);
                if (n == 0) continue;
                // Cutting happens here, before any table is rebuilt, so the copy made later
                // already has the short values. A cut may end on blanks, which go too: at length
                // 5, "ABCD EF" is first "ABCD " and then "ABCD". Shorter values are not touched,
                // as the same condition guards the UPDATE.
                if (narrowed(*d, c.name, length, n))
                    exec("UPDATE " + qualified(found->first) + " SET " + sqlName(c.name) + " = rtrim(substr("
                         + sqlName(c.name) + ", 1, " + std::to_string(length) + "), ' ')" + where);
            }
        }
        refuseNarrowings();
    }

    void upgradeTable(const TableDecl& d) override
    {
        TableSql& sql = db_.tableSql(d);
        const std::vector<std::string> creates = sql.createStatements();
        const std::string label(d.label);
        const auto found = findTable(label);
        // Past this line the table exists, so `found` holds a value.
        if (createdWhenMissing(label, creates, found.has_value())) return;
        // The definition is compared as text, so any difference in a column, a type or a default
        // leads to a rebuild, and so does a label stored in another letter case. Where both agree,
        // only the indexes are compared; that is also how a renamed table of unchanged layout gets
        // back the indexes its rename dropped.
        if (found->first != label || found->second != storedForm(creates[0], schema_)) {
            rebuild(sql, found->first, creates);
            return;
        }
        reconcileIndexes(label, creates);
    }

    // Makes the table anew under a temporary name, copies the rows, drops the old table and gives
    // the new one its label. SQLite's ALTER TABLE cannot change a column's type or default in
    // place, which is why the whole table is copied.
    void rebuild(TableSql& sql, const std::string& oldName, const std::vector<std::string>& creates)
    {
        const std::string label = sql.tableName();
        const std::string temp = label + "__upgrading";
        const auto actual = actualColumns(oldName);
        TableChange c;
        c.kind = TableChange::Kind::Rebuilt;
        c.schema = schema_;
        c.table = label;

        // The rowid is copied with the columns, so each row keeps its number and whatever refers
        // to a row by it still holds.
        std::string targets = "rowid";
        std::string sources = "rowid";
        for (const Column& col : sql.columns()) {
            const ActualColumn* old = findColumn(actual, col.name);
            if (!old) {
                // A new column is left out of the INSERT, so its rows take the default from the
                // new definition.
                c.addedColumns.push_back(col.name);
                continue;
            }
            std::string value = sqlName(old->name);
            if (old->kind != col.kind) {
                c.retypedColumns.push_back(col.name);
                value = "CAST(" + value + " AS " + castName(col.kind) + ")";
            }
            targets += ", " + sqlName(col.name);
            // A null in the old column becomes the kind's default: 0, 0.0 or an empty text. A text
            // column now declared Integer is copied as coalesce(CAST("A" AS INTEGER), 0). Targets
            // and sources must grow together, as the INSERT pairs them by position.
            sources += ", coalesce(" + value + ", " + defaultOf(col.kind) + ")";
        }
        for (const ActualColumn& old : actual) {
            const bool kept = std::any_of(sql.columns().begin(), sql.columns().end(),
                                          [&](const Column& col) { return upper(col.name) == upper(old.name); });
            if (!kept) c.droppedColumns.push_back(old.name);
        }

        // What follows the prefix, the column list, is put behind the temporary name. The
        // statement must therefore start with exactly this text; otherwise the cut would fall in
        // the wrong place, so the upgrade stops instead.
        const std::string prefix = "CREATE TABLE IF NOT EXISTS " + sql.qualifiedName();
        if (creates[0].rfind(prefix, 0) != 0) throw Failure{"unexpected definition of " + label};
        exec("DROP TABLE IF EXISTS " + qualified(temp));
        exec("CREATE TABLE " + qualified(temp) + creates[0].substr(prefix.size()));
        exec("INSERT INTO " + qualified(temp) + " (" + targets + ") SELECT " + sources + " FROM " + qualified(oldName)
             + " ORDER BY rowid");
        // The count is that of the INSERT just run, so it is read before any other statement
        // changes rows.
        c.rowsCopied = db_.changes();
        // Dropping the old table also drops its indexes. This frees both the label for the rename
        // and the index names for the statements below, which name the table by its label and so
        // must wait for the rename.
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
        // Keyed in upper case because SQLite takes index names without regard to case.
        std::map<std::string, std::string> wanted;   // upper-cased name -> statement
        for (std::size_t i = 1; i < creates.size(); ++i) {
            const std::string stored = storedForm(creates[i], schema_);
            // CREATE [UNIQUE ]INDEX "name" ON ...
            const auto open = stored.find('"');
            // With the schema taken out, the first quote opens the index's name and the quote
            // before ON closes it: CREATE INDEX "K1" ON "T" gives K1.
            const auto close = stored.find("\" ON ", open + 1);
            wanted[upper(stored.substr(open + 1, close - open - 1))] = creates[i];
        }
        TableChange c;
        c.kind = TableChange::Kind::IndexesChanged;
        c.schema = schema_;
        c.table = label;
        std::set<std::string> present;
        // Indexes SQLite makes by itself for a UNIQUE or PRIMARY KEY clause have no stored SQL and
        // cannot be dropped, so they are left out.
        for (const auto& r : rows("SELECT name, sql FROM " + master() + " WHERE type = 'index' AND tbl_name = "
                                  + quotedLiteral(label) + " COLLATE NOCASE AND sql IS NOT NULL")) {
            const auto w = wanted.find(upper(r[0]));
            // An index stays only when both its name and its definition agree. One whose
            // definition changed is dropped here and, not being in `present`, made again below; it
            // counts once as dropped and once as created. All drops come before the first create,
            // so the names are free.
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
        // A table whose indexes all agree leaves no entry in the report.
        if (c.indexesCreated || c.indexesDropped) report_.changes.push_back(std::move(c));
    }

    Database& db_;
};


bool serverNumeric(std::string_view type)
{
    return type == "bigint" || type == "integer" || type == "smallint" || type == "numeric" || type == "real"
           || type == "double precision";
}

// A value of the server type `from` as the kind `to` holds it, converted as
// a cast on the data folder's database converts it: text to a number by its
// leading digits (0 when it has none), a real to a whole number truncated.
std::string serverCast(const std::string& column, std::string_view from, ColumnKind to)
{
    switch (to) {
    case ColumnKind::Text: return column + "::text";
    case ColumnKind::Integer:
        if (from == "bigint" || from == "integer" || from == "smallint") return column + "::bigint";
        // The server rounds when it casts a fraction to bigint, so trunc comes first to match
        // SQLite: 3.9 gives 3 where the plain cast would give 4, and -3.9 gives -3.
        if (serverNumeric(from)) return "trunc(" + column + ")::bigint";
        // "12abc" gives 12 and " -7" gives -7; "abc" does not match, so substring is null and
        // coalesce makes it 0. A plain cast would raise an error on such a text and end the
        // upgrade.
        return "coalesce(substring(" + column + "::text from '^\\s*([-+]?[0-9]+)')::bigint, 0)";
    case ColumnKind::Real:
        if (serverNumeric(from)) return column + "::double precision";
        // substring returns what the first capturing group matched, so the inner groups are
        // written (?:...) and only the whole number is captured. "1.5e3x" gives 1500 and ".5"
        // gives 0.5.
        return "coalesce(substring(" + column
               + "::text from '^\\s*([-+]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[eE][-+]?[0-9]+)?)')::double precision, 0)";
    }
    return column;
}

class ServerSchemaUpgrader final : public UpgraderBase {
public:
    ServerSchemaUpgrader(ServerConnection& conn, std::string schema, std::vector<const TableDecl*> decls,
                         const SchemaUpgradeOptions& options, SchemaUpgradeReport& report)
        : UpgraderBase(std::move(schema), std::move(decls), options, report), conn_(conn)
    {
    }


private:
    struct ActualColumn {
        std::string name;
        // The name information_schema uses, such as "bigint" or "double precision". The server
        // types in KindSql are spelled the same way, so the two can be compared directly.
        std::string type;
        bool nullable = false;
        bool hasDefault = false;
    };

    void exec(const std::string& sql) override
    {
        if (!conn_.exec(sql)) throw Failure{conn_.errorText() + " (" + sql + ")"};
    }
    std::vector<SqlRow> rows(const std::string& sql, const std::vector<SqlValue>& binds)
    {
        auto found = conn_.query(sql, binds);
        if (!found) throw Failure{conn_.errorText() + " (" + sql + ")"};
        return std::move(*found);
    }
    static std::string text(const SqlValue& v) { return sqlText(v); }
    std::string qualified(std::string_view table) const { return sqlName(schema_) + "." + sqlName(table); }

    // The stored name of a table, found regardless of case (its own spelling first).
    std::optional<std::string> findTable(std::string_view name)
    {
        // Names on the server are case-sensitive when quoted, so two tables may differ only in
        // case. The exact spelling sorts first and LIMIT 1 takes it. Ordinary and partitioned
        // tables are found, views and indexes are not.
        const auto r = rows("SELECT c.relname::text FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                            "WHERE n.nspname = $1::text AND c.relkind IN ('r', 'p') AND lower(c.relname::text) = "
                            "lower($2::text) ORDER BY c.relname::text = $2::text DESC, c.relname LIMIT 1",
                            {schema_, std::string(name)});
        if (r.empty()) return std::nullopt;
        return text(r[0][0]);
    }

    std::vector<ActualColumn> actualColumns(const std::string& table)
    {
        std::vector<ActualColumn> out;
        for (const SqlRow& r : rows("SELECT column_name::text, data_type::text, is_nullable::text, "
                                    "column_default IS NOT NULL OR is_identity = 'YES' FROM information_schema.columns "
                                    "WHERE table_schema = $1::text AND table_name = $2::text ORDER BY ordinal_position",
                                    {schema_, table}))
            out.push_back({text(r[0]), text(r[1]), text(r[2]) == "YES", text(r[3]) == "1" || text(r[3]) == "t"});
        return out;
    }

    // The indexes of a table that no constraint owns: name -> how the server
    // writes it out from its method on, marked unique or not.
    std::map<std::string, std::string> indexesOf(const std::string& qualifiedTable)
    {
        std::map<std::string, std::string> out;
        for (const SqlRow& r : rows("SELECT i.relname::text, x.indisunique, pg_get_indexdef(x.indexrelid) FROM pg_index x "
                                    "JOIN pg_class i ON i.oid = x.indexrelid WHERE x.indrelid = to_regclass($1::text) "
                                    "AND NOT EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conindid = x.indexrelid)",
                                    {qualifiedTable})) {
            const std::string def = text(r[2]);
            const auto using_ = def.find(" USING ");
            // The text before USING names the index and its table, which differ between a table
            // and its twin, so it is cut off. CREATE UNIQUE INDEX k ON s.t USING btree (a) is kept
            // as "unique USING btree (a)"; the mark keeps the uniqueness that would be lost with
            // the cut.
            out[text(r[0])] = (text(r[1]) == "1" || text(r[1]) == "t" ? "unique" : "") + def.substr(using_ == std::string::npos ? 0 : using_);
        }
        return out;
    }

    void applyRenames() override
    {
        for (const TableRename& r : renamesHere()) {
            if (findTable(r.to)) continue;
            const auto from = findTable(r.from);
            if (!from) continue;
            exec("ALTER TABLE " + qualified(*from) + " RENAME TO " + sqlName(r.to));
            // Its indexes still carry the former label, which a table made
            // under that label needs for its own; the comparison makes them anew.
            for (const auto& [name, def] : indexesOf(qualified(r.to))) exec("DROP INDEX " + qualified(name));
            renamed(r);
        }
    }

    void checkNarrowings() override
    {
        for (const TableDecl* d : decls_) {
            const auto found = findTable(d->label);
            if (!found) continue;
            const auto actual = actualColumns(*found);
            for (const Column& c : declaredColumns(*d)) {
                if (c.kind != ColumnKind::Text || c.field < 0) continue;
                const ActualColumn* a = findColumn(actual, c.name);
                // char_length works on character types only, so a column stored as a number is
                // passed over.
                if (!a || (a->type != "text" && a->type != "character varying")) continue;
                const std::size_t length = d->fields[static_cast<std::size_t>(c.field)].textLength();
                const std::string where
                    = " WHERE char_length(" + sqlName(a->name) + ") > " + std::to_string(length);
                const auto n = rows("SELECT count(*) FROM " + qualified(*found) + where, {});
                const long long count = n.empty() ? 0 : std::stoll(text(n[0][0]));
                if (count == 0) continue;
                // As on SQLite, the values are cut before the column itself is altered, and blanks
                // left at the new end are removed.
                if (narrowed(*d, c.name, length, count))
                    exec("UPDATE " + qualified(*found) + " SET " + sqlName(a->name) + " = rtrim(substr("
                         + sqlName(a->name) + ", 1, " + std::to_string(length) + "), ' ')" + where);
            }
        }
        refuseNarrowings();
    }

    void upgradeTable(const TableDecl& d) override
    {
        // Unlike the SQLite upgrader, this one changes the table in place: first its name, then
        // its columns, then its indexes. One change entry gathers all of it and is reported only
        // if something was done.
        ServerTable& table = conn_.table(d);
        const std::vector<std::string> creates = table.createStatements();
        const std::string label(d.label);
        const auto found = findTable(label);
        if (createdWhenMissing(label, creates, found.has_value())) return;
        TableChange c = change(TableChange::Kind::Altered, label);
        bool altered = false;
        if (*found != label) {
            exec("ALTER TABLE " + qualified(*found) + " RENAME TO " + sqlName(label));
            altered = true;
        }
        // alterColumns stands before the || so that it always runs. With `altered` first, a table
        // just renamed would skip its columns.
        altered = alterColumns(d, c) || altered;
        reconcileIndexes(d, table, creates, c);
        if (!altered) {
            if (c.indexesCreated == 0 && c.indexesDropped == 0) return;
            // With name and columns unchanged, the entry is reported as a change of indexes alone.
            c.kind = TableChange::Kind::IndexesChanged;
        }
        report_.changes.push_back(std::move(c));
    }

    // Expects the table to bear its declared label already, as every statement here uses it.
    // Returns whether anything was changed and notes added, dropped and converted columns in `c`.
    bool alterColumns(const TableDecl& d, TableChange& c)
    {
        const std::string q = qualified(d.label);
        const auto actual = actualColumns(std::string(d.label));
        const std::vector<Column> declared = declaredColumns(d);
        bool altered = false;
        for (const ActualColumn& old : actual) {
            // The server's tables keep the row number in a column of their own; it must stay even
            // though the declared columns do not name it.
            if (old.name == "rowid") continue;
            const bool kept = std::any_of(declared.begin(), declared.end(),
                                          [&](const Column& col) { return upper(col.name) == upper(old.name); });
            if (kept) continue;
            // The server also drops any index that uses the column. This is one reason the indexes
            // are compared only after the columns.
            exec("ALTER TABLE " + q + " DROP COLUMN " + sqlName(old.name));
            c.droppedColumns.push_back(old.name);
            altered = true;
        }
        for (const Column& col : declared) {
            const std::string name = sqlName(col.name);
            const std::string type(kindSql(col.kind).serverType);
            const std::string def(kindSql(col.kind).serverDefault);
            const ActualColumn* old = findColumn(actual, col.name);
            if (!old) {
                // NOT NULL with a default lets the column be added to a table that has rows; the
                // existing ones take the default.
                exec("ALTER TABLE " + q + " ADD COLUMN " + name + " " + type + " NOT NULL DEFAULT " + def);
                c.addedColumns.push_back(col.name);
                altered = true;
                continue;
            }
            // Only the letter case can differ here, since findColumn matched the name. The rename
            // comes first because the statements below use the new spelling.
            if (old->name != col.name) {
                exec("ALTER TABLE " + q + " RENAME COLUMN " + sqlName(old->name) + " TO " + name);
                altered = true;
            }
            if (old->type != type) {
                // The old default is dropped first, because the server may be unable to convert it
                // to the new type and would refuse the change; an empty text as default has no
                // cast to bigint. The USING clause converts the values and turns nulls into the
                // default, so that NOT NULL can be set afterwards.
                exec("ALTER TABLE " + q + " ALTER COLUMN " + name + " DROP DEFAULT, ALTER COLUMN " + name + " TYPE "
                     + type + " USING coalesce(" + serverCast(name, old->type, col.kind) + ", " + def + ")");
                c.retypedColumns.push_back(col.name);
                altered = true;
            } else if (!old->nullable && old->hasDefault) {
                continue;
            } else {
                // Nulls must be filled in before the statement below, because SET NOT NULL fails
                // while a row still holds one.
                exec("UPDATE " + q + " SET " + name + " = " + def + " WHERE " + name + " IS NULL");
                altered = true;
            }
            // Reached by a column that was converted and by one that lacked its default or allowed
            // nulls. A column already in order has left the loop before this.
            exec("ALTER TABLE " + q + " ALTER COLUMN " + name + " SET DEFAULT " + def + ", ALTER COLUMN " + name
                 + " SET NOT NULL");
        }
        return altered;
    }

    // Each index compared with the one its key makes, both as the server
    // writes them out: the key's made on an empty twin of the table that
    // lives only as long as this transaction's session sees it.
    void reconcileIndexes(const TableDecl& d, const ServerTable& table, const std::vector<std::string>& creates,
                          TableChange& c)
    {
        const std::string twin = "pg_temp." + sqlName(d.label);
        std::map<std::string, std::string> statements;   // index name -> its statement on the table
        // A twin left in the session's temporary schema would make the first create below fail or
        // be skipped, so it is cleared away first.
        exec("DROP TABLE IF EXISTS " + twin);
        for (std::size_t i = 0; i < creates.size(); ++i) {
            std::string onTwin = creates[i];
            const auto at = onTwin.find(table.qualifiedName());
            // Each statement must name the real table so that the twin can take its place. Run
            // unchanged, it would act on the real table, so the upgrade stops here.
            if (at == std::string::npos) throw Failure{"unexpected definition of " + std::string(d.label)};
            onTwin.replace(at, table.qualifiedName().size(), twin);
            exec(onTwin);
        }
        const std::vector<std::string> names = table.objectNames();
        // The names and the statements run in parallel: position 0 is the table, and each later
        // position is an index and the statement that makes it.
        for (std::size_t i = 1; i < creates.size() && i < names.size(); ++i) statements[names[i]] = creates[i];
        // Read while the twin still exists. Its indexes bear the same names as the real ones,
        // which is allowed because they lie in the temporary schema, so the two maps can be
        // matched by name.
        const auto wanted = indexesOf(twin);
        exec("DROP TABLE " + twin);
        std::set<std::string> present;
        for (const auto& [name, def] : indexesOf(qualified(d.label))) {
            const auto w = wanted.find(name);
            // The server wrote out both sides, so a difference means a different index and not
            // just another way of writing it. An index no key asks for is dropped as well.
            if (w != wanted.end() && w->second == def) {
                present.insert(name);
                continue;
            }
            exec("DROP INDEX " + qualified(name));
            ++c.indexesDropped;
        }
        for (const auto& [name, statement] : statements) {
            if (present.count(name)) continue;
            exec(statement);
            ++c.indexesCreated;
        }
    }

    ServerConnection& conn_;
};

// The data folder's databases as the upgrade goes through them: "main" (the
// data set's) first, then "prg"; each in a write scope of its own.
struct LocalStore {
    Database& db;
    // Empty until begin(). Each schema gets a fresh scope, so commit() and rollback() may be
    // called only after begin().
    std::optional<WriteScope> scope;

    std::string schemaOf(Location location) const { return std::string(db.schemaFor(location)); }
    std::string first() const { return "main"; }
    bool begin() { return scope.emplace(db).started(); }
    bool commit() { return scope->commit() == SQLITE_OK; }
    void rollback() { scope->rollback(); }
    // Why the scope did not begin or commit: the scope knows, the
    // connection's last statement may not.
    std::string errorText() const
    {
        return scope && !scope->errorText().empty() ? scope->errorText() : db.errorText();
    }
    void upgrade(const std::string& schema, const std::vector<const TableDecl*>& decls,
                 const SchemaUpgradeOptions& options, SchemaUpgradeReport& report)
    {
        SchemaUpgrader(db, schema, decls, options, report).run();
    }
    // Called only after a successful commit. The scope is ended before the tables are told to
    // forget what they had noted as created.
    void committed(const std::vector<const TableDecl*>& decls)
    {
        scope.reset();
        for (const TableDecl* d : decls) db.tableSql(*d).forgetCreated();
    }
};

// The schemas of a server connection: the data set's first, then the program's.
struct ServerStore {
    ServerConnection& conn;

    std::string schemaOf(Location location) const { return conn.schemaNameFor(location); }
    std::string first() const { return conn.address().schema; }
    bool begin() { return conn.begin(Writes::DataSet); }
    bool commit() { return conn.commit(); }
    void rollback() { conn.rollback(); }
    std::string errorText() const { return conn.errorText(); }
    void upgrade(const std::string& schema, const std::vector<const TableDecl*>& decls,
                 const SchemaUpgradeOptions& options, SchemaUpgradeReport& report)
    {
        ServerSchemaUpgrader(conn, schema, decls, options, report).run();
    }
    void committed(const std::vector<const TableDecl*>&) {}
};

// Each schema the declarations name upgraded in one transaction of its own;
// the first that fails ends the upgrade with nothing of it changed.
template <typename Store>
SchemaUpgradeReport upgradeEachSchema(Store& store, std::span<const TableDecl* const> decls,
                                      const SchemaUpgradeOptions& options)
{
    SchemaUpgradeReport report;
    // Keeps the schemas in the order the declarations first name them; the map alone would put
    // them in alphabetical order.
    std::vector<std::string> schemas;
    std::map<std::string, std::vector<const TableDecl*>> bySchema;
    for (const TableDecl* d : decls) {
        // Aliases and the import, export and work tables are not upgraded, and a schema that holds
        // nothing else is never opened.
        if (d->isAlias() || d->location == Location::Import || d->location == Location::Export
            || d->location == Location::Work)
            continue;
        const std::string schema = store.schemaOf(d->location);
        if (!bySchema.count(schema)) schemas.push_back(schema);
        bySchema[schema].push_back(d);
    }
    const std::string first = store.first();
    // Moves the store's first schema to the front and leaves the others in their order: "prg",
    // "main" becomes "main", "prg".
    std::stable_sort(schemas.begin(), schemas.end(),
                     [&](const std::string& a, const std::string& b) { return (a == first) > (b == first); });
    for (const std::string& schema : schemas) {
        const std::size_t changesBefore = report.changes.size();
        const std::size_t narrowingsBefore = report.narrowings.size();
        // Drops the entries this schema added, as its changes are not kept. Schemas committed
        // earlier stay upgraded and keep their entries, so a failed report can still list changes.
        const auto failed = [&](std::string why) {
            // Nothing of this schema was changed; narrowings stay as found.
            report.changes.resize(changesBefore);
            report.ok = false;
            report.error = std::move(why);
            return report;
        };
        if (!store.begin()) return failed("cannot begin a transaction on " + schema + ": " + store.errorText());
        try {
            store.upgrade(schema, bySchema[schema], options, report);
        } catch (const Failure& f) {
            store.rollback();
            return failed(schema + ": " + f.what);
        }
        if (!store.commit()) return failed(schema + ": commit failed: " + store.errorText());
        store.committed(bySchema[schema]);
        // A schema counts as upgraded only when it added a change or a narrowing to the report;
        // one that already agreed is not named.
        if (report.changes.size() > changesBefore || report.narrowings.size() > narrowingsBefore)
            report.upgradedSchemas.push_back(schema);
    }
    return report;
}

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

// Changes come first in the order they were made, then the columns with overlong texts, and the
// error, if there is one, last. A rebuilt table reads "main.T: rebuilt, 12 row(s) copied; added A,
// B"; parts with nothing to tell are left out.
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
        case TableChange::Kind::Altered: {
            std::string line = where + ": altered";
            if (!c.addedColumns.empty()) line += "; added " + joined(c.addedColumns);
            if (!c.droppedColumns.empty()) line += "; dropped " + joined(c.droppedColumns);
            if (!c.retypedColumns.empty()) line += "; converted " + joined(c.retypedColumns);
            if (c.indexesCreated || c.indexesDropped)
                line += "; " + std::to_string(c.indexesCreated) + " index(es) created, "
                        + std::to_string(c.indexesDropped) + " dropped";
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
    // The scope starts out empty; upgradeEachSchema opens one through begin() for each schema.
    LocalStore store{db, {}};
    return upgradeEachSchema(store, decls, options);
}

SchemaUpgradeReport upgradeSchema(ServerConnection& conn, std::span<const TableDecl* const> decls,
                                  const SchemaUpgradeOptions& options)
{
    ServerStore store{conn};
    return upgradeEachSchema(store, decls, options);
}

}  // namespace vlk
