// The records a user-defined report's column or condition reaches through a
// related field of the catalogue (GDFLD:RELFIELD, GDFLD:EXPRELFLD): one per
// record prefix a related field may name, in the order a look-up tries them.
// Each is read by a unique key of one component, whose value the column's
// or condition's own field holds (a code's internal number, an operator's,
// an animal's). The catalogue's look-up rows are made from the same list.
#pragma once

#include <span>
#include <string_view>

#include "runtime/tabledecl.h"

namespace vlk::dict {

struct ReportLookUp {
    std::string_view prefix;       // "GDSCDA"
    std::string_view primer;       // "PRIMEGDSCDE01"
    const TableDecl* table;        // the table or alias read into
    KeyId key;                     // unique, of one component
    FieldId code;                  // what a look-up row shows as the code; -1: none
    FieldId description;           // and as the description (a name)
};

std::span<const ReportLookUp> reportLookUps();

// The look-up whose prefix is `prefix` exactly (upper case, no blanks), or null.
const ReportLookUp* reportLookUp(std::string_view prefix);

}  // namespace vlk::dict
