// The codes area's members report a failed read of the highest number
// through the common error handler, with halt: the form's procedure ends.
#pragma once

#include "runtime/formmember.h"

namespace vlk::codes {

NumberingFailure numberingThroughErrorHandler();

}  // namespace vlk::codes
