// Checking the rows a restore brought back, as typed values are checked.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace vlk {
class DataContext;
struct TableDecl;
}  // namespace vlk

namespace vlk::maintenance {

// Told after each page the rows of the table checked so far; answering
// false stops the check.
using RowsCheckedFn = std::function<bool(std::uint64_t checked)>;

struct RestoredRowsCheck {
    std::string bad;            // the first row that breaks a rule; empty when all pass
    std::uint64_t checked = 0;  // rows checked
    bool stopped = false;       // `checked` answered false
};

// Walks every row of `decl`'s table on the context's connection (inside the
// restore's transaction, so exists checks see the restored rows) and gives,
// for the first row that breaks a rule, what it breaks, naming the table,
// the row (its rowid, kept from the backup) and the field. The rules are
// those a typed value meets: the stored kind of each column, the range of
// its type, a decimal's digits, a text's length in characters and its
// encoding, then the dictionary's checks of the table. Rows are read a page
// at a time, so a table of any size is walked in bounded memory.
RestoredRowsCheck checkRestoredRows(DataContext& ctx, const TableDecl& decl, const RowsCheckedFn& checked = {});

}  // namespace vlk::maintenance
