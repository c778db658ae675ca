// The one failure path of the whole system.
//
// Every procedure calls GLOBALERRORHANDLER after a table operation with that
// operation's code. With 0 it returns 0 at once. Otherwise it rolls back the
// caller's open transaction, appends a row to the error log GDERRLOG, shows
// "Fatal Data Access Error..." and then either returns the code (halt 0,
// after "Program Error...") or, with halt 1, ends the procedure that met the
// error by throwing ProcedureHalted. The window or process that runs the
// procedure catches it and closes; other windows keep their work. At start-up
// the main program catches it, shows the termination text and exits with a
// non-zero status.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/procedurehalted.h"

namespace vlk {
class DataContext;
class UserPort;
}  // namespace vlk

namespace vlk::common {

using ProcedureHalted = vlk::ProcedureHalted;

int GLOBALERRORHANDLER(DataContext& ctx, std::string_view procedure, std::uint16_t step, std::uint8_t halt, int code,
                       std::string_view table, std::string_view error, std::string_view message);

// The text shown when the program itself ends after a fatal error.
void showTerminationText(UserPort& port);

}  // namespace vlk::common
