// The attention list's prints for the veterinarian's visit, over the work
// table the attention-list window fills: the condensed list of one
// examination code, and the combined list of every category with the rows
// counted per category.
#pragma once

#include <cstdint>

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

// The post-partum (`kind` 1) or fertility recheck (`kind` 2) examination
// list, a row per attention entry and the animals counted once each; any
// other kind prints with an empty title. `unused` is taken and ignored, as
// the attention list passes it.
Response PrintAttentionsPPE(DataContext& ctx, ReportHost& host, Date first, Date second, std::uint8_t unused,
                            std::uint8_t kind, Date today = Date::today());

// The combined vet-visit list, a row per animal with its category, and the
// rows counted per category and in all, also when there are none.
Response PrintAttentionsVET(DataContext& ctx, ReportHost& host, Date first, Date second, Date today = Date::today());

const ReportLayout& attentionsPPELayout();
const ReportLayout& attentionsVETLayout();

}  // namespace vlk::reports
