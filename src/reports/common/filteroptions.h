// The "Filter Options:" line of a list's heading: the part of every filter
// the caller set, in order, the first straight after the colon and each
// later one after a semicolon ("Filter Options: Flock Number (2); Prod
// Group"); just "Filter Options:" when none was set.
#pragma once

#include <span>
#include <string>

namespace vlk::reports {

// Each part starts with its blank: " Flock Number (2)".
std::string filterOptionsLine(std::span<const std::string> parts);

}  // namespace vlk::reports
