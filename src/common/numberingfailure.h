// How a member of the form kit reports a failed read of its highest number:
// through the common error handler, with halt, so the form's procedure ends.
#pragma once

#include "runtime/formmember.h"

namespace vlk::common {

// The error log names the table read (never the alias it was read through),
// with the member's procedure and numberReadMessage, at step 1.
NumberingFailure numberingThroughErrorHandler();

}  // namespace vlk::common
