// The codes area's members report a failed read of the highest number
// through the common error handler, with halt: the form's procedure ends.
#pragma once

#include "common/numberingfailure.h"

namespace vlk::codes {

using common::numberingThroughErrorHandler;

}  // namespace vlk::codes
