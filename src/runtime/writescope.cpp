#include "runtime/writescope.h"

#include <sqlite3.h>

#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"

namespace vlk {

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
    return rc_ == SQLITE_OK && !done_ && db_.transactionDepth() == depth_ && db_.transactionSerial() == serial_;
}

int WriteScope::commit()
{
    if (!active()) {
        if (rc_ != SQLITE_OK || done_) return rc_;
        errorText_ = "The transaction was ended before its commit";
        return SQLITE_MISUSE;
    }
    done_ = true;
    const int rc = db_.commit();
    if (rc != SQLITE_OK) errorText_ = db_.transactionErrorText();
    return rc;
}

void WriteScope::rollback()
{
    if (!active()) return;
    done_ = true;
    db_.rollback();
}

bool WriteScope::reportUnlessStarted(ErrorManager& errors, std::string_view file) const
{
    if (started()) return true;
    MessageArgs args;
    args.file = file;
    args.errorText = errorText_;
    errors.throwMessage(Msg::AbortTransaction, args);
    return false;
}

}  // namespace vlk
