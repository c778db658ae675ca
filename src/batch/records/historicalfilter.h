// The historical batch's selection without its window: the animals in the
// flock that pass the filters ticked (flock, breed, lactation of females,
// gender, groups), each as an animal row; the same row for an animal typed
// into the batch, marked.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "batch/records/vetbatchfilter.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
}

namespace vlk::batch {

inline constexpr std::string_view HistoricalFilterProcedure = "FilterHistorical";
inline constexpr std::string_view HistoricalFilterCaption = "Filter Historical Transaction Records...";

dict::WRK2::Record historicalRow(DataContext& ctx, const dict::ADAMD::Record& a, Date today, bool typedIn,
                                 std::string_view procedure, std::uint16_t firstStep);

// The rows written in identity order, or nullopt when the lactation range
// is refused (LactationRangeText). The attention filter is not offered.
std::optional<std::uint32_t> compileHistorical(DataContext& ctx, const VetFilter& f, Date today,
                                               const std::function<void(int)>& progress = {});

}  // namespace vlk::batch
