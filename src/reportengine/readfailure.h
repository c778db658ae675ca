// The report engine's port for a read of a report's rows that failed. The
// engine stands on the runtime alone, below the program's failure path; the
// data step hands that path in (common::haltOnFailedRead: logged, told, the
// procedure ended), and it does not come back. Should it come back all the
// same, the engine ends the procedure itself: a report whose rows could not
// be read never passes for printed.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace vlk {
class TableManager;
}

namespace vlk::reports {

using ReadFailure = std::function<void(TableManager& table, std::string_view procedure, std::uint16_t step, int code,
                                       std::string_view message)>;

// Tells `failed` of the read, and ends the procedure should it come back.
[[noreturn]] void readFailed(const ReadFailure& failed, TableManager& table, std::string_view procedure,
                             std::uint16_t step, int code);

}  // namespace vlk::reports
