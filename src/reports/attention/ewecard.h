// The full-detail ewe card (PrintAttentionsFDR): a page (or more) per animal
// of the caller's WRKTAB01 with her particulars, comments and latest
// measurements at the top and, as the caller's flags ask, her lambings, her
// heats with their matings and pregnancy diagnoses, and her post-partum and
// pregnancy-determination examinations with their treatments, read from the
// animal tables.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

const ReportLayout& eweCardLayout();
// The fields of the caller's work rows the cards read ("WRK1:IDENNUMB"):
// those they show and those they go by.
const std::vector<std::string>& eweCardWorkFields();

// The sections the caller asks for, 1 = print: [0] lambings, [1] heats,
// matings and PDs, [2] to [4] production and mastitis (not on this card),
// [5] post-partum and pregnancy-determination examinations.
using EweCardSections = std::array<std::uint8_t, 6>;

// `kind` names the list the animals come from (its title; 11 the ewe card
// itself, without a window line). The options are "C" (the current
// lactation only) or "A" (all): `examinations` for the examination section,
// `reproduction` for the heats; `production` is not used here.
Response PrintAttentionsFDR(DataContext& ctx, ReportHost& host, std::uint8_t kind, Date first, Date second,
                            std::string_view examinations, std::string_view production,
                            std::string_view reproduction, const EweCardSections& sections,
                            Date today = Date::today());

}  // namespace vlk::reports
