// The stockman list, every ticked category's animals once, and the list of
// the user attention codes' entries.
#pragma once

#include <cstdint>

#include "attention/fillrun.h"

namespace vlk::attention {

// Each animal under the first ticked category (in the window's order) with
// an entry for her that passes the filters, from that entry. Returns the rows.
std::uint32_t FillStockmanList(FillRun& run);

// The user attention codes' entries (code 0): condensed, or in Full Detail
// only the marked ones on the ewe card. The list's period runs from the
// earliest due start to the latest due end printed.
std::uint32_t FillAttentionsUAR(FillRun& run, std::uint16_t code, LactationClass lactations);

}  // namespace vlk::attention
