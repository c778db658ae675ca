// The one failure path of the whole system.
//
// Every procedure calls GLOBALERRORHANDLER after a table operation with that
// operation's code. With 0 it returns 0 at once. Otherwise it rolls back the
// caller's open transaction, answers for a read that failed meanwhile
// (Database::unansweredRead), appends a row to the error log GDERRLOG, shows
// "Fatal Data Access Error..." and then either returns the code (halt 0,
// after "Program Error...") or, with halt 1, ends the procedure that met the
// error by throwing ProcedureHalted. The window or process that runs the
// procedure catches it and closes; other windows keep their work. At start-up
// the main program catches it, shows the termination text and exits with a
// non-zero status.
//
// The error log names a table by its label, never by an alias it was read
// through: an alias is only another buffer over the same table, and the
// runtime reports its reads under the table's own name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/procedurehalted.h"

namespace vlk {
class DataContext;
class TableManager;
class UserPort;
struct KeyId;
class WriteScope;
}  // namespace vlk

namespace vlk::common {

using ProcedureHalted = vlk::ProcedureHalted;

int GLOBALERRORHANDLER(DataContext& ctx, std::string_view procedure, std::uint16_t step, std::uint8_t halt, int code,
                       std::string_view table, std::string_view error, std::string_view message);

// The runtime's text for a read that failed with `code`, for the error log
// and warnings. A miss and a lock are not database faults, so the
// connection's own text would say nothing useful about them.
std::string readErrorText(DataContext& ctx, int code);

// Ends the procedure over a failed read of `table` (halt 1), with the
// read's text.
void haltOnFailedRead(TableManager& table, std::string_view procedure, std::uint16_t step, int code,
                      std::string_view message);

// A table operation that answered `code`: 0 passes, anything else ends the
// procedure with the operation's text.
void haltOnFailure(DataContext& ctx, int code, std::string_view procedure, std::uint16_t step, std::string_view table,
                   std::string_view message);

// Reads the record of `table` whose `key` fields the caller set; a read that
// fails clears the buffer and ends the procedure.
void fetchOrHalt(TableManager& table, KeyId key, std::string_view procedure, std::uint16_t step,
                 std::string_view message);
// The records of `table`; a count that cannot be read ends the procedure,
// never taken for none.
std::int64_t countOrHalt(TableManager& table, std::string_view procedure, std::uint16_t step,
                         std::string_view message);
// A user action's scope over `tables` that could not start within the lock
// wait ends the procedure, with the database's text of that moment.
void haltUnlessStarted(const WriteScope& scope, DataContext& ctx, std::string_view procedure, std::uint16_t step,
                       std::string_view tables);

// A commit that fails has already been rolled back; it is reported and ends
// the procedure, never passed off as done. One refused for a read that failed
// in the action names that read: its table, code and text, and says a read
// failed (UnansweredReadMessage) whatever `message` says of the commit.
void commitOrHalt(WriteScope& scope, DataContext& ctx, std::string_view procedure, std::uint16_t step,
                  std::string_view tables, std::string_view message = "Unable to Commit Relevant Table(s)");

// An exception other than a halt that escaped `procedure`: logged and shown
// as that procedure's fatal error (the exception's text as the error), and
// ended as a halt. The window kit's failure report of the program.
[[noreturn]] void reportEscapedFailure(DataContext& ctx, std::string_view procedure, std::string_view what);

// The text shown when the program itself ends after a fatal error; with the
// halt, only when the handler has not already shown its own end.
void showTerminationText(UserPort& port);
void showTerminationText(UserPort& port, const ProcedureHalted& halt);

}  // namespace vlk::common
