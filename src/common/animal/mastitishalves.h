// Which udder halves the newest examination of a lactation's newest mastitis
// case found with mastitis: the health activities of the lactation, newest
// first, up to the first whose category is "MAS".
#pragma once

#include <cstdint>
#include <string_view>

namespace vlk {
class DataContext;
}

namespace vlk::common {

struct MastitisHalves {
    bool right = false;
    bool left = false;
};

// A missing activity definition or category ends `procedure` at its step.
MastitisHalves newestMastitisHalves(DataContext& ctx, std::uint32_t animal, std::uint16_t lactation,
                                    std::string_view procedure, std::uint16_t activityStep,
                                    std::uint16_t categoryStep);

}  // namespace vlk::common
