// The barren animals' list: a row per entry with up to three of the culling
// reasons its remarks name, and a summary of every reason counted by the
// animals' lactation with each count's share of its column.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "attention/fillrun.h"

namespace vlk::attention {

// The culling reasons "[ccc" listed in `reasons`: the first three that are
// codes of "CULC" (with their descriptions) go to `row`, every one of them is
// counted in the caller's WRKTAB02 under `lactation`. Inside the caller's scope.
void TallyCullReasons(DataContext& ctx, std::uint16_t lactation, std::string_view reasons, dict::WRK1::Record& row);

// Adds the totals row ("Totals", sorting last) and sets every count's share
// of its column's total in whole per cent. Inside the caller's scope.
void summariseCullReasons(DataContext& ctx);

std::uint32_t FillAttentionsBAR(FillRun& run, std::uint16_t code, LactationClass lactations);

}  // namespace vlk::attention
