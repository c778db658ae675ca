// Checking the rows a restore brought back, as typed values are checked.
#pragma once

#include <string>

namespace vlk {
class DataContext;
struct TableDecl;
}  // namespace vlk

namespace vlk::maintenance {

// Walks every row of `decl`'s table on the context's connection (inside the
// restore's transaction, so exists checks see the restored rows) and gives,
// for the first row that breaks a rule, what it breaks, naming the table,
// the row (its rowid, kept from the backup) and the field; empty when all
// pass. The rules are those a typed value meets: the stored kind of each
// column, the range of its type, a decimal's digits, a text's length in
// characters and its encoding, then the dictionary's checks of the table.
// Rows are read a page at a time, so a table of any size is walked in
// bounded memory.
std::string firstBadRestoredRow(DataContext& ctx, const TableDecl& decl);

}  // namespace vlk::maintenance
