// The flock a report's heading names: 0 stands for all of them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vlk {
class DataContext;
}

namespace vlk::reports {

// The flock's name without its trailing blanks, or "All the Flocks" for 0; a
// flock that cannot be read ends `procedure` at step 1.
std::string flockNameText(DataContext& ctx, std::string_view procedure, std::uint16_t flock);

}  // namespace vlk::reports
