// Every field of the program's declarations by its full name, PREFIX:FIELD
// ("ADAMD:BRTDATE"), tables and aliases alike: the one way a name that the
// report catalogue or a report definition stores reaches a field. A name
// resolves to a declaration and one of its fields, or to nothing; nothing a
// user stored is ever made into SQL text.
#pragma once

#include <optional>
#include <string_view>

#include "runtime/tabledecl.h"

namespace vlk::dict {

// A field of a declared table or alias.
struct FieldRef {
    const TableDecl* table = nullptr;   // the declaration the prefix names (an alias stays an alias)
    int field = -1;
};

// "ADAMD:ANIMNUMB" (trailing blanks and case aside) to the field it names;
// nullopt for anything else: unknown prefixes and fields, memos, wild cards,
// quotes, spaces inside, SQL.
std::optional<FieldRef> resolveFieldName(std::string_view name);

// The declaration whose record prefix is `prefix` (case aside), or null.
const TableDecl* tableOfPrefix(std::string_view prefix);

}  // namespace vlk::dict
