// What a test sees of a pass that walks a context's table and writes its rows
// as it goes, on the data folder's store: how often the pass reads the table
// (the statements that read it, or of another verb, counted while the counter
// lives), so that a walk reading its rows a page at a time is told from one
// reading them again one by one; and a change another writer makes to a row meanwhile, which the
// engine is not told of. On a server neither is made (counting() and made()
// are false) and the tests check the rest.
#pragma once

#include <sqlite3.h>

#include <string>
#include <string_view>

#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/storetable.h"
#include "runtime/tabledecl.h"

namespace vlk::test {

// The table's name on the data folder's connection, as its statements name it.
inline std::string contextTableName(DataContext& ctx, const TableDecl& decl)
{
    return ctx.db().storeTable(decl.main(), ctx.workInstanceFor(decl)).qualifiedName();
}

class TableReads {
public:
    // The statements that begin with `verb` (reads by default).
    TableReads(DataContext& ctx, const TableDecl& decl, std::string_view verb = "SELECT")
        : table_(contextTableName(ctx, decl)), verb_(verb)
    {
        Database& db = ctx.db();
        if (db.onServer()) return;
        connection_ = sqlite3_db_handle(db.prepare("SELECT 1"));
        sqlite3_trace_v2(connection_, SQLITE_TRACE_STMT, &TableReads::traced, this);
    }
    ~TableReads()
    {
        if (connection_) sqlite3_trace_v2(connection_, 0, nullptr, nullptr);
    }
    TableReads(const TableReads&) = delete;
    TableReads& operator=(const TableReads&) = delete;

    bool counting() const { return connection_ != nullptr; }
    int count() const { return count_; }

private:
    static int traced(unsigned, void* self, void*, void* sql)
    {
        auto& me = *static_cast<TableReads*>(self);
        const std::string_view text(static_cast<const char*>(sql));
        if (text.starts_with(me.verb_) && text.find(me.table_) != std::string_view::npos) ++me.count_;
        return 0;
    }

    std::string table_;
    std::string verb_;
    sqlite3* connection_ = nullptr;
    int count_ = 0;
};

// Once a row of the table is written so that `when` holds (NEW.x names its
// columns), the rows `where` get `set` (both of the table's own columns), as
// another station's write would change them: by a trigger of the test's
// connection, unseen by the table's managers. Lifted when it goes.
class AnotherWriter {
public:
    AnotherWriter(DataContext& ctx, const TableDecl& decl, std::string_view when, std::string_view set,
                  std::string_view where)
        : db_(ctx.db())
    {
        if (db_.onServer()) return;
        const std::string table = contextTableName(ctx, decl);
        // A trigger's own statements name a table without its database.
        const std::string bare = table.substr(table.find('.') + 1);
        made_ = db_.exec("CREATE TEMP TRIGGER anotherWriter AFTER UPDATE ON " + table + " WHEN " + std::string(when) +
                         " BEGIN UPDATE " + bare + " SET " + std::string(set) + " WHERE " + std::string(where) +
                         "; END") == 0;
    }
    ~AnotherWriter()
    {
        if (made_) db_.exec("DROP TRIGGER IF EXISTS anotherWriter");
    }
    AnotherWriter(const AnotherWriter&) = delete;
    AnotherWriter& operator=(const AnotherWriter&) = delete;

    bool made() const { return made_; }

private:
    Database& db_;
    bool made_ = false;
};

}  // namespace vlk::test
