// One user action's writes as one transaction.
//
// A scope waits its turn among the data set's writers, however long the
// writers ahead take, and locks the data set's database as it begins, so
// that a lock it cannot get is met before anything is read for writing; the
// program folder's database it locks as it first writes there, inside its
// turn (a single write's own waits its turn too but locks only what it
// writes); a scope opened inside
// another is a savepoint of it. One that writes only the run's work tables
// says so and locks nothing of the data set, however long it stays open: it
// reads the data set apart, one short read at a time (database.h, Writes);
// a write of another table inside it is refused. It rolls back unless
// committed. While any transaction of the thread is open the user port
// holds back its notices and shows them after the last one ends
// (userport.h), so nothing is said while the tables are locked.
//
// The database's error text of a failed begin or commit is kept as it was at
// that moment, so a report never shows what a later statement left behind.
// A read that failed within the user action and that nobody answered for
// refuses the commit (Database::commit), and the scope keeps that read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/database.h"

namespace vlk {

class DataContext;
class ErrorManager;

class WriteScope {
public:
    explicit WriteScope(Database& db, Writes writes = Writes::DataSet);
    explicit WriteScope(DataContext& ctx, Writes writes = Writes::DataSet);
    ~WriteScope();
    WriteScope(const WriteScope&) = delete;
    WriteScope& operator=(const WriteScope&) = delete;

    bool started() const { return rc_ == 0; }
    // Not started because the user ended the wait for another station's
    // work: nothing is written and nothing is told.
    bool cancelled() const { return rc_ != 0 && errorText_ == WaitCancelledText; }
    // 0 when committed; otherwise the database's code, everything rolled
    // back, and errorText() says why. A scope rolled back, or whose
    // transaction was ended under it, fails to commit; a second commit
    // answers as the first did.
    int commit();
    void rollback();
    // The database's text for a begin or commit that failed.
    const std::string& errorText() const { return errorText_; }
    // The read whose failure refused the commit; nullptr when none did.
    const FailedRead* failedRead() const { return failedRead_ ? &*failedRead_ : nullptr; }
    // A lock not obtained, told with message 27 naming `file`; false then,
    // and nothing told when the user cancelled the wait.
    bool reportUnlessStarted(ErrorManager& errors, std::string_view file) const;

private:
    // Still ours to end: begun, not ended here, and not rolled back under us.
    bool active() const;

    Database& db_;
    int rc_;
    int depth_;
    std::uint64_t serial_;
    // What a commit reports once the scope has ended: -1 while it is open.
    int ended_ = -1;
    bool rolledBack_ = false;
    std::string errorText_;
    std::optional<FailedRead> failedRead_;
};

// A window other than a message (a lookup, a tick list, a file dialog)
// asked for while the calling thread has a transaction open would keep the
// tables locked for as long as it waits for the user: the kit does not open
// it, as if it were cancelled. True when the window is so refused, each such
// window counted (windowsRefusedInsideTransaction, process-wide), which
// fails the test during which the count rose.
bool windowRefusedInsideTransaction();
std::uint64_t windowsRefusedInsideTransaction();

// A save of a form's own that read or wrote the data set's tables before its
// first write scope began (or refused on them without one): what it decided there was
// decided on records another station may change before the scope, so its
// checks belong in the form's checks, which the kit runs again inside the
// scope. Counted process-wide by the kit, each one failing the test during
// which the count rose.
void noteTouchedBeforeWriteScope();
std::uint64_t touchedBeforeWriteScope();

}  // namespace vlk
