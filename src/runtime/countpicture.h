// How the program shows a count beside a list or in a window's counters.
#pragma once

#include <string_view>

namespace vlk {

// The whole number with its thousands grouped ("101,000"), as wide as it
// needs: every count of the program goes through it.
inline constexpr std::string_view CountPicture = "@n";

}  // namespace vlk
