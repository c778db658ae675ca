// The sire a ewe's latest sire recommendation names for her next service:
// shared by the reproduction forms and the mating lists.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "dictionary/generated/ADREP03A.h"
#include "dictionary/generated/HDATA01B.h"

namespace vlk {
class DataContext;
}

namespace vlk::common {

// The sire of a recommendation for a ewe with `matings` services: the first
// choice up to the first bull's services, then the second, the third and, when
// `fourth` allows, the fourth; an empty choice falls back to the one before.
struct RecommendedSire {
    std::uint32_t sire = 0;
    std::uint16_t code = 0;
    friend bool operator==(const RecommendedSire&, const RecommendedSire&) = default;
};
RecommendedSire recommendedSire(const dict::ADRES::Record& recommendation, std::uint16_t matings,
                                const dict::HDHBT::Record& params, bool fourth = true);
// The ewe's newest recommendation of type "N" or "F", or of either type.
std::optional<dict::ADRES::Record> latestRecommendation(DataContext& ctx, std::uint32_t ewe, std::string_view type);
std::optional<dict::ADRES::Record> latestRecommendation(DataContext& ctx, std::uint32_t ewe);

}  // namespace vlk::common
