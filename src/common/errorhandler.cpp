#include "common/errorhandler.h"

#include "common/errorlog.h"
#include "dictionary/catalogue.h"
#include "dictionary/generated/GDERRLOG.h"
#include "dictionary/globals.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/useraction.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

#include <atomic>

namespace vlk::common {

using namespace vlk::dict;

namespace {

// A name the dictionary knows as an alias is logged as its table; anything
// else (several tables, a work file) stays as the caller wrote it.
std::string_view loggedTableName(std::string_view table)
{
    if (const TableDecl* decl = findTable(clip(table))) return decl->main().label;
    return table;
}

}  // namespace

namespace {

int insertErrorLog(DataContext& ctx, std::string_view procedure, std::uint16_t step, int code, std::string_view table,
                   std::string_view error, std::string_view message)
{
    auto log = ctx.access<GDERRLOG>();
    log->clear();
    auto& r = log.rec();
    r.LOGDATE = Date::today();
    r.LOGTIME = Time::now();
    r.SYSUSER = std::string(clip(GBL.CURRENTLOGIN));
    r.VERSION = std::string(clip(GBL.VERSION));
    r.MODULE = std::string(procedure);
    r.POSITION = step;
    r.ERRCODE = code;
    r.TABLE = std::string(loggedTableName(table));
    r.ERROR_ = std::string(error);
    r.MESSAGE = std::string(message);
    return log->tryInsert();
}

}  // namespace

namespace {

// appendErrorLog's, telling in `serverGone` that the row could not be added
// because the server is out of reach: the connection lost and no new one made.
int appendErrorLogTo(DataContext& ctx, std::string_view procedure, std::uint16_t step, int code,
                     std::string_view table, std::string_view error, std::string_view message, bool* serverGone)
{
    if (serverGone) *serverGone = false;
    const int rc = insertErrorLog(ctx, procedure, step, code, table, error, message);
    if (rc == 0 || !ctx.db().connectionLost()) return rc;
    // The connection to the server is gone, often the very error being
    // logged: the row goes through a new one to the same server.
    std::string why;
    const std::unique_ptr<Database> again = ctx.db().openAgain(&why);
    if (!again) {
        ErrorManager::setLastError(rc, "the connection to the server was lost and no new one could be made: " + why,
                                   GDERRLOG::decl().main().label);
        if (serverGone) *serverGone = true;
        return rc;
    }
    DataContext logging(*again, ctx.errors());
    return insertErrorLog(logging, procedure, step, code, table, error, message);
}

// The user action in which the user was told that the server is out of
// reach. What the action does after it (its window emptying its work tables
// as it closes, another write) meets the same lost server: that is not told
// again. Any thread's, as an action on a worker joins its window's.
std::atomic<std::uint64_t> serverGoneToldIn{0};

}  // namespace

int appendErrorLog(DataContext& ctx, std::string_view procedure, std::uint16_t step, int code, std::string_view table,
                   std::string_view error, std::string_view message)
{
    return appendErrorLogTo(ctx, procedure, step, code, table, error, message, nullptr);
}

int GLOBALERRORHANDLER(DataContext& ctx, std::string_view procedure, std::uint16_t step, std::uint8_t halt, int code,
                       std::string_view table, std::string_view error, std::string_view message)
{
    if (code == 0) return 0;
    if (error == WaitCancelledText) {
        // The user ended the wait for another station: nothing was written
        // and nothing went wrong, so nothing is logged or shown.
        while (ctx.db().transactionDepth() > 0) ctx.db().rollback();
        if (halt == 1) throw ProcedureHalted(code, std::string(message), false, true);
        return code;
    }
    table = loggedTableName(table);
    UserPort& port = ctx.errors().port();

    // The caller's work is undone before anything is logged, and the log row
    // stands on its own, outside any transaction. A read that failed before
    // is answered by this end of the procedure: the log row is written.
    Database& db = ctx.db();
    while (db.transactionDepth() > 0) db.rollback();
    db.answerFailedRead();

    bool serverGone = false;
    if (appendErrorLogTo(ctx, procedure, step, code, table, error, message, &serverGone) != 0) {
        // Nothing can be recorded: this text is the end, with no report box
        // and no termination text after it, whatever the halt flag says. A
        // server out of reach is told once in a user action; a failure of
        // another kind is told whenever it comes.
        const std::string text =
            "Unable to Add Error Log Record:\r" + std::string(clip(ErrorManager::lastError().text));
        const bool toldAlready =
            serverGone && UserAction::active() && serverGoneToldIn.load() == UserAction::current();
        if (!toldAlready) port.message(text, "Velkora", Icon::Exclamation, Button::Ok);
        if (serverGone && UserAction::active()) serverGoneToldIn.store(UserAction::current());
        throw ProcedureHalted(code, text, true);
    }

    const std::string details = "Table: " + std::string(clip(table)) + "\rError: " + std::string(clip(error))
                                + "\rMessage: " + std::string(clip(message));
    port.message(details, "Fatal Data Access Error...", Icon::Exclamation, Button::Ok);
    if (halt == 1) throw ProcedureHalted(code, std::string(clip(message)));
    port.message("Terminated the program First...\rTry again and if the problem persists\r\r"
                 "....... Contact the Supplier ........",
                 "Program Error...", Icon::Exclamation, Button::Ok);
    return code;
}

namespace {

// readErrorText's, with the database's text of the failure's moment where
// one was kept (`dbText`).
std::string readErrorTextOf(DataContext& ctx, int code, std::string_view dbText)
{
    // A wait for a lock the user ended is told as such, so that nothing is said of it.
    if (dbText == WaitCancelledText || (dbText.empty() && ctx.db().errorText() == WaitCancelledText))
        return std::string(WaitCancelledText);
    switch (code) {
    case ErrorCode::NoRecord: return "Record Not Found";
    case ErrorCode::IsLocked: return "Record Is Already Locked";
    case ErrorCode::DuplicateKey: {
        // The table manager's own text names the key; the database's says nothing.
        const LastError& last = ErrorManager::lastError();
        if (last.code == ErrorCode::DuplicateKey) {
            MessageArgs args;
            args.message = last.text;
            return ErrorManager::text(Msg::DuplicateKey, args);
        }
        return ctx.db().errorText();
    }
    default: {
        // A write the table manager refused itself (a value too large for
        // its field) has its text there; the database's says "not an error".
        const LastError& last = ErrorManager::lastError();
        if (dbText.empty() && last.code == code && !last.text.empty()) return last.text;
        return dbText.empty() ? ctx.db().errorText() : std::string(dbText);
    }
    }
}

// A message raised after a read of its action failed unanswered tells that
// read through the one failure path instead: logged, shown, the action ended.
void tellUnansweredRead(UserPort& port, Database& db, const FailedRead& read)
{
    ErrorManager errors(port);
    DataContext ctx(db, errors, WorkTables::Shared);
    GLOBALERRORHANDLER(ctx, UserAction::procedure(), 0, 1, read.code, read.table ? read.table->label : "",
                       readErrorTextOf(ctx, read.code, read.text), UnansweredReadMessage);
}

// Set as the program starts: every program and test that fails a read goes
// through this file.
[[maybe_unused]] const bool unansweredReadsTold = (setUnansweredReadTeller(&tellUnansweredRead), true);

}  // namespace

std::string readErrorText(DataContext& ctx, int code)
{
    return readErrorTextOf(ctx, code, {});
}

void haltOnFailedRead(TableManager& table, std::string_view procedure, std::uint16_t step, int code,
                      std::string_view message)
{
    DataContext& ctx = table.context();
    // The table's first failure of the action is the cause; the connection's
    // text may by now be what followed from it.
    const FailedRead* first = ctx.db().unansweredRead();
    const std::string text =
        readErrorTextOf(ctx, code, first && first->table == &table.decl().main() ? first->text : std::string_view{});
    GLOBALERRORHANDLER(ctx, procedure, step, 1, code, table.decl().main().label, text, message);
}

void haltOnFailure(DataContext& ctx, int code, std::string_view procedure, std::uint16_t step, std::string_view table,
                   std::string_view message)
{
    if (code != 0) GLOBALERRORHANDLER(ctx, procedure, step, 1, code, table, readErrorText(ctx, code), message);
}

void fetchOrHalt(TableManager& table, KeyId key, std::string_view procedure, std::uint16_t step,
                 std::string_view message)
{
    const int rc = table.fetch(key);
    if (rc == 0) return;
    table.clear();
    haltOnFailedRead(table, procedure, step, rc, message);
}

namespace {

// A read of `table` that gave no answer ends the procedure with the code of
// the failure it left.
void haltOnItsFailedRead(TableManager& table, std::string_view procedure, std::uint16_t step,
                         std::string_view message)
{
    const FailedRead* read = table.context().db().unansweredRead();
    haltOnFailedRead(table, procedure, step, read ? read->code : ErrorCode::DataError, message);
}

}  // namespace

std::int64_t countOrHalt(TableManager& table, std::string_view procedure, std::uint16_t step,
                         std::string_view message)
{
    const std::int64_t n = table.recordCount();
    if (n < 0) haltOnItsFailedRead(table, procedure, step, message);
    return n;
}

std::vector<std::int64_t> rowidsOrHalt(TableManager& table, int key, const std::vector<SqlValue>& prefix,
                                       std::string_view procedure, std::uint16_t step, std::string_view message)
{
    auto rowids = table.rowidsWhere(key, prefix);
    if (!rowids) haltOnItsFailedRead(table, procedure, step, message);
    return rowids ? std::move(*rowids) : std::vector<std::int64_t>{};
}

void haltUnlessStarted(const WriteScope& scope, DataContext& ctx, std::string_view procedure, std::uint16_t step,
                       std::string_view tables)
{
    if (!scope.started())
        GLOBALERRORHANDLER(ctx, procedure, step, 1, ErrorCode::IsLocked, tables, scope.errorText(),
                           "Unable to Logout Relevant Table(s)");
}

void commitOrHalt(WriteScope& scope, DataContext& ctx, std::string_view procedure, std::uint16_t step,
                  std::string_view tables, std::string_view message)
{
    if (scope.commit() == 0) return;
    // Refused for a read that failed: the read is what is told, not a commit.
    if (const FailedRead* read = scope.failedRead())
        GLOBALERRORHANDLER(ctx, procedure, step, 1, read->code, read->table->label,
                           readErrorTextOf(ctx, read->code, read->text), UnansweredReadMessage);
    GLOBALERRORHANDLER(ctx, procedure, step, 1, ErrorCode::IsLocked, tables, scope.errorText(), message);
}

void reportEscapedFailure(DataContext& ctx, std::string_view procedure, std::string_view what)
{
    constexpr std::string_view message = "The procedure met an unexpected error";
    GLOBALERRORHANDLER(ctx, procedure, 0, 1, ErrorCode::Unexpected, "", what, message);
    throw ProcedureHalted(ErrorCode::Unexpected, std::string(message));   // not reached: the handler halts
}

void showTerminationText(UserPort& port, const ProcedureHalted& halt)
{
    if (!halt.endShown()) showTerminationText(port);
}

void showTerminationText(UserPort& port)
{
    port.message("The program will now be Terminated...\rPlease try again and if the problem persists\r\r"
                 "........... Contact the Supplier ...........",
                 "Fatal Data Access Error...", Icon::Exclamation, Button::Ok);
}

}  // namespace vlk::common
