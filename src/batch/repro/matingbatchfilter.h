// The mating batches' filter without its window: the options ticked, and the
// compile that fills the caller's WRKTAB02 with one unselected row per live
// ewe that passes them, carrying her groups, services, days in lamb, udder
// halves and latest scores. The typed-in animal of a batch gets the same row.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "batch/frame/batchrows.h"
#include "common/selection/multianimalselection.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
}

namespace vlk::batch {

inline constexpr std::string_view FilterProcedure = "FilterMatings";
inline constexpr std::string_view LactationRangeText =
    "The Maximum Lactation Number cannot be\rSmaller then the Minimum Lactation Number.";

using MatingFilter = BatchAnimalFilter;

// The filters of the criteria window, as FilterMatings offers them.
MatingFilter matingFilterOf(const common::MultiAnimalCriteria& c);

// The lactation range the compile refuses (lactationRangeRefused), with
// LactationRangeText.

// The rows written, in identity order; `progress` gets 0 to 255 as the
// animals are read.
std::uint32_t compileMatings(DataContext& ctx, const MatingFilter& f, const std::function<void(int)>& progress = {});

// A batch row of the animal as of `today`. A typed-in animal counts her
// services and days in lamb from her latest mating alone.
enum class RowSource { Compiled, TypedIn };
dict::WRK2::Record candidateRow(DataContext& ctx, const dict::ADAMD::Record& a, Date today, RowSource source,
                                std::string_view procedure);

}  // namespace vlk::batch
