// What a failed keyed read tells the error handler.
#pragma once

#include <string>

#include "runtime/tabledecl.h"

namespace vlk {
class DataContext;
}

namespace vlk::common::servicereads {

// The runtime's text for a failed read: a miss is not a database error, so
// the connection's own text would say nothing useful.
std::string errorText(DataContext& ctx, int code);

// The table as the error log names it: the file, not the alias read through.
inline std::string tableName(const TableDecl& decl) { return std::string(decl.main().label); }

}  // namespace vlk::common::servicereads
