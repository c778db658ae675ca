// BrwEmbryoFlushing's own rules without its window: what its Transfer and
// Remove buttons refuse before they open the transfer form or undo a
// transfer, and the report order its tab gives the flushing report.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "dictionary/generated/ADREP04B.h"

namespace vlk {
class AccessControl;
class DataContext;
class UserPort;
}  // namespace vlk

namespace vlk::embryo {

// Remove on an embryo: refused when it has no transfer or went in fresh.
std::optional<std::string> removeRefusal(DataContext& ctx, const dict::ADFLD::Record& embryo);

// The Remove button: the user's right, the refusals above as warnings, then
// ChkFlushingRefInt in mode "Remove". True when the transfer was undone.
bool removeTransfer(DataContext& ctx, std::uint32_t embryo, AccessControl* access, UserPort& port);

// The flushing report's order for the browse's tab (0 the first): 1 to 4.
std::uint8_t flushingReportOrder(int tab);

}  // namespace vlk::embryo
