// How a member of the form kit reports a failed read of its highest number:
// through the common error handler, with halt, so the form's procedure ends.
#pragma once

#include <string>

#include "runtime/formmember.h"

namespace vlk::common {

// The error log names the table read (never the alias it was read through),
// with the member's procedure and numberReadMessage, at step 1.
NumberingFailure numberingThroughErrorHandler();

// A member of `table` numbered as the areas number theirs: the highest
// `number` read through `alias` along `key`, plus one; a failed read ends
// the procedure through the common error handler with `readMessage`. A
// record of a table that names an animal belongs to her (animalParent).
FormMember numberedMember(const TableDecl& table, std::string procedure, const TableDecl& alias, KeyId key,
                          FieldId number, std::string readMessage);

}  // namespace vlk::common
