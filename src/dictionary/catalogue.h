// The catalogue of the program's dictionary: every table declaration, main
// tables and aliases, found by label.
//
// allTables() is not written by hand: vlk_dictgen writes it into the
// dictionary's generated catalogue.cpp, in the namespace it is given with
// --namespace. The program's dictionary uses vlk::dict (declared here); a
// test dictionary uses a namespace of its own (vlk::testdict), and its
// generated tables.h declares that allTables().
#pragma once

#include <span>
#include <string_view>

#include "runtime/tabledecl.h"

namespace vlk::dict {

// Ordered by label as key text orders it (ASCII case folded).
std::span<const TableDecl* const> allTables();

// The declaration of `label` in `tables` (ordered as allTables() orders
// them), regardless of ASCII case; nullptr when there is none.
const TableDecl* findTable(std::span<const TableDecl* const> tables, std::string_view label);
inline const TableDecl* findTable(std::string_view label) { return findTable(allTables(), label); }

}  // namespace vlk::dict
