// The failure path the fixed reports hand the engine: a read of a report's
// rows that fails goes to the common error handler, which logs it, tells the
// user and ends the procedure.
#pragma once

#include "reportengine/readfailure.h"

namespace vlk::reports {

ReadFailure haltingReads();

}  // namespace vlk::reports
