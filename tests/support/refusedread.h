// A read the data set refuses until the test lifts it, as a table that can no
// longer be read would refuse it (a damaged file, a right taken away): every
// statement of the test's connection that reads the table fails, a write
// that reads it among them. The table is named by its declaration and the
// context that reads it (a work table is that context's own, made when it is
// not there). On the data folder's store an authorizer of the connection
// denies reading the table (SQLite prepares its statements again under it);
// on a server, where the test's login is the superuser whom no right holds
// back, the table is renamed away and a type of no rows takes its name, so
// that every statement naming it fails, a count of its rows among them, and
// a work table is not made again in its place (the server plans its
// statements again by name); both are undone as the refusal is lifted.
// Lifting it answers for the read failure it caused, as the procedure that
// met it would have ended (Database::unansweredRead).
#pragma once

#include <sqlite3.h>

#include <string>

#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/storetable.h"
#include "runtime/tabledecl.h"

namespace vlk::test {

class RefusedRead {
public:
    RefusedRead(DataContext& ctx, const TableDecl& decl) : db_(ctx.db())
    {
        StoreTable& table = db_.storeTable(decl.main(), ctx.workInstanceFor(decl));
        if (!table.ensureCreated()) return;
        qualified_ = table.qualifiedName();
        // "schema"."table", each quoted as the store names it.
        const std::size_t dot = qualified_.find("\".\"");
        if (dot == std::string::npos) return;
        schema_ = qualified_.substr(1, dot - 1);
        table_ = qualified_.substr(dot + 3, qualified_.size() - dot - 4);
        if (db_.onServer()) {
            made_ = db_.exec("ALTER TABLE " + qualified_ + " RENAME TO \"" + table_ + "_refused\"") == 0;
            if (made_ && db_.exec("CREATE TYPE " + qualified_ + " AS (refused integer)") != 0) {
                db_.exec("ALTER TABLE \"" + schema_ + "\".\"" + table_ + "_refused\" RENAME TO \"" + table_ + "\"");
                made_ = false;
            }
            return;
        }
        connection_ = sqlite3_db_handle(db_.prepare("SELECT 1"));
        made_ = connection_ && sqlite3_set_authorizer(connection_, &RefusedRead::authorize, this) == SQLITE_OK;
    }
    ~RefusedRead() { lift(); }
    RefusedRead(const RefusedRead&) = delete;
    RefusedRead& operator=(const RefusedRead&) = delete;

    bool made() const { return made_; }
    void lift()
    {
        if (made_) db_.answerFailedRead();
        liftKeepingFailure();
    }
    // Lifted as a table comes back (the server started again): the read
    // failure it caused is left for the action that met it to answer.
    void liftKeepingFailure()
    {
        if (made_ && db_.onServer()) {
            db_.exec("DROP TYPE " + qualified_);
            db_.exec("ALTER TABLE \"" + schema_ + "\".\"" + table_ + "_refused\" RENAME TO \"" + table_ + "\"");
        } else if (made_) sqlite3_set_authorizer(connection_, nullptr, nullptr);
        made_ = false;
    }

private:
    static int authorize(void* self, int action, const char* table, const char*, const char* schema, const char*)
    {
        const auto& me = *static_cast<const RefusedRead*>(self);
        const bool refused = action == SQLITE_READ && table && schema && sqlite3_stricmp(table, me.table_.c_str()) == 0
                             && sqlite3_stricmp(schema, me.schema_.c_str()) == 0;
        return refused ? SQLITE_DENY : SQLITE_OK;
    }

    Database& db_;
    std::string qualified_;
    std::string schema_;
    std::string table_;
    sqlite3* connection_ = nullptr;
    bool made_ = false;
};

}  // namespace vlk::test
