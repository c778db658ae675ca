// Which flock operators took the mass, height and body-condition-score
// measurements of a batch of growth data: the reads and the responsibility
// check behind the growth-operator dialog.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vlk {
class DataContext;
}

namespace vlk::common {

enum class GrowthCategory : std::uint8_t { Mass = 0, Height = 1, Bcs = 2 };
inline constexpr std::array<GrowthCategory, 3> kGrowthCategories{GrowthCategory::Mass, GrowthCategory::Height,
                                                                 GrowthCategory::Bcs};

struct FlockOperator {
    std::uint16_t number = 0;
    std::string identity;  // without trailing blanks
    std::string name;
};

// GUSER06A by number or by identity; nullopt when not on file (number 0 and
// a blank identity are never on file).
std::optional<FlockOperator> flockOperatorByNumber(DataContext& ctx, std::uint16_t number);
std::optional<FlockOperator> flockOperatorByIdentity(DataContext& ctx, std::string_view identity);

// The primary flock and breed of the system parameters; nullopt when they
// name none. A missing system-parameters record goes to the error handler
// (which ends the procedure).
struct PrimaryFlockBreed {
    std::uint16_t flock = 0;
    std::string breed;
};
std::optional<PrimaryFlockBreed> primaryFlockBreed(DataContext& ctx);

// The primary flock-and-breed record's default operator for the category,
// when it names one that is on file.
std::optional<FlockOperator> defaultGrowthOperator(DataContext& ctx, const PrimaryFlockBreed& primary,
                                                   GrowthCategory category);

// True when the operator holds the category's measurement responsibility
// (system code "RSPC", breed "000", "012" mass, "013" height, "014" BCS).
// A missing system code goes to the error handler.
bool hasGrowthResponsibility(DataContext& ctx, std::uint16_t flockOperator, GrowthCategory category);
// The warning shown when the operator lacks it.
std::string_view growthResponsibilityRefusal(GrowthCategory category);

// The categories that are ticked and have an operator.
std::uint8_t countGrowthOperators(const std::array<bool, 3>& ticked, const std::array<std::uint16_t, 3>& operators);

}  // namespace vlk::common
