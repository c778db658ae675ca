/*
 * Ties one begin on a Database to an object whose destructor undoes what was not committed. The
 * constructor keeps the transaction's depth and serial, and a later commit or rollback touches the
 * database only while both still match, so a transaction opened after this one was ended elsewhere
 * is left alone. The first ending is stored in ended_ and answers later commits. Two process-wide
 * atomic counters, apart from any scope's state, count refused windows and early table use.
 */
#include "runtime/writescope.h"

#include <sqlite3.h>

#include <atomic>

#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/userport.h"

namespace vlk {

// Members are initialised in their declared order, so begin() has run before depth and serial are
// read; read earlier, they would not describe this scope's transaction.
WriteScope::WriteScope(Database& db, Writes writes)
    : db_(db), rc_(db.begin(writes)), depth_(db.transactionDepth()), serial_(db.transactionSerial())
{
    if (rc_ != SQLITE_OK) errorText_ = db.transactionErrorText();
}

WriteScope::WriteScope(DataContext& ctx, Writes writes) : WriteScope(ctx.db(), writes) {}

WriteScope::~WriteScope()
{
    if (active()) db_.rollback();
}

bool WriteScope::active() const
{
    return rc_ == SQLITE_OK && ended_ < 0 && db_.transactionDepth() == depth_ && db_.transactionSerial() == serial_;
}

int WriteScope::commit()
{
    if (rc_ != SQLITE_OK) return rc_;
    // A second commit tells what the first did; one after the scope's own
    // rollback, or after the transaction ended under it, wrote nothing.
    if (ended_ >= 0) {
        if (rolledBack_) errorText_ = "The transaction was rolled back before its commit";
        return ended_;
    }
    if (!active()) {
        errorText_ = "The transaction was ended before its commit";
        return ended_ = SQLITE_MISUSE;
    }
    ended_ = db_.commit();
    if (ended_ != SQLITE_OK) {
        errorText_ = db_.transactionErrorText();
        if (const FailedRead* failed = db_.unansweredRead()) failedRead_ = *failed;
    }
    return ended_;
}

void WriteScope::rollback()
{
    // Asked before ended_ is set: active() is false from then on, and the database's rollback
    // below would be skipped.
    const bool ours = active();
    if (rc_ != SQLITE_OK || ended_ >= 0) return;
    ended_ = SQLITE_ABORT;
    rolledBack_ = true;
    if (ours) db_.rollback();
}

bool WriteScope::reportUnlessStarted(ErrorManager& errors, std::string_view file) const
{
    if (started()) return true;
    if (cancelled()) return false;
    MessageArgs args;
    args.file = file;
    args.errorText = errorText_;
    errors.throwMessage(Msg::AbortTransaction, args);
    return false;
}

namespace {
std::atomic<std::uint64_t> gWindowsRefused{0};
}

bool windowRefusedInsideTransaction()
{
    if (openTransactions() == 0) return false;
    ++gWindowsRefused;
    return true;
}

std::uint64_t windowsRefusedInsideTransaction()
{
    return gWindowsRefused.load();
}

namespace {
std::atomic<std::uint64_t> gTouchedBeforeScope{0};
}

void noteTouchedBeforeWriteScope()
{
    ++gTouchedBeforeScope;
}

std::uint64_t touchedBeforeWriteScope()
{
    return gTouchedBeforeScope.load();
}

}  // namespace vlk
