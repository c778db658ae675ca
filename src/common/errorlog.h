// One row of the error log GDERRLOG, under the run's login and version,
// and nothing else: no rollback and no message. The error handler writes
// its rows so; a program that notes something it left undone on purpose
// writes one the same way.
#pragma once

#include <cstdint>
#include <string_view>

namespace vlk {
class DataContext;
}

namespace vlk::common {

// The insert's code: 0 when the row was added. A table named by an alias is
// logged as its main table.
int appendErrorLog(DataContext& ctx, std::string_view procedure, std::uint16_t step, int code, std::string_view table,
                   std::string_view error, std::string_view message);

}  // namespace vlk::common
