// The sire recommendation batch's selection without its windows: the kind
// of recommendation the batch is about, the filters ticked, and the compile
// that fills the caller's WRKTAB02 with one row per in-flock female that
// passes them, each with her latest recommendation of that kind.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "batch/frame/batchrows.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP03A.h"
#include "dictionary/generated/WRKTAB02.h"

namespace vlk {
class DataContext;
}

namespace vlk::batch {

inline constexpr std::string_view SireRecFilterProcedure = "FilterSireRecommendations";
inline constexpr std::string_view SireRecFilterCaption = "Filter Sire Recommendation Records...";
inline constexpr std::string_view SireRecTypeProcedure = "SelectSireRecommendationType";
inline constexpr std::string_view SireRecTypeCaption = "Select a Sire Recommendation Type...";

// 'F' embryo flushing, 'N' natural service or AI; any other answer is 'F'.
char sireRecommendationType(char answer);

using SireRecFilter = BatchAnimalFilter;

// The ewe's latest recommendation of the kind, nullopt when she has none.
std::optional<dict::ADRES::Record> latestRecommendation(DataContext& ctx, std::uint32_t ewe, char type);

// The ewe's row: her particulars, her own sire and her latest recommendation
// of the kind (its sires, ranking and date).
dict::WRK2::Record sireRecRow(DataContext& ctx, const dict::ADAMD::Record& ewe, char type);

// The checks of Compile (the lactation range, told with LactationRangeText
// of the mating filter's), then the rows in identity order of each female;
// `progress` gets 0 to 255. The rows written, or nullopt when refused.
std::optional<std::uint32_t> compileSireRecommendations(DataContext& ctx, const SireRecFilter& f, char type,
                                                        const std::function<void(int)>& progress = {});

}  // namespace vlk::batch
