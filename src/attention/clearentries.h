// ClrAttentionList without its window: the entries of the ticked codes (of
// one flock's animals, or of all) deleted in one write. User entries stay.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "attention/categoryform.h"

namespace vlk::attention {

inline constexpr std::string_view kClearProcedure = "ClrAttentionList";

// "&Clear": the warning to show (nothing deleted) when no option is ticked.
// On a window's worker its bar follows the entries read, then those
// deleted, and a cancel met there leaves every entry standing.
std::optional<std::string> clearEntries(DataContext& ctx, const CategoryForm& form,
                                        WorkerProgress* progress = nullptr);

}  // namespace vlk::attention
