// A flock operator's responsibilities (system codes of category RSPC): the
// forms refuse an operator who does not hold the one an event needs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vlk {
class DataContext;
}

namespace vlk::common {

// 1 when the operator holds at least one of the given codes; a code left out
// or blank matches nothing.
std::uint8_t CheckFOprResponsibility(DataContext& ctx, std::uint16_t flockOperator, std::string_view responsibility,
                                     std::string_view second = {}, std::string_view third = {},
                                     std::string_view fourth = {}, std::string_view fifth = {});

// Whether the operator holds the one responsibility of system code "RSPC",
// breed "000", `code`. A missing system code ends `procedure` through the
// error handler at `step`, with `missingCode`.
bool holdsResponsibility(DataContext& ctx, std::uint16_t flockOperator, std::string_view code,
                         std::string_view procedure, std::uint16_t step, std::string_view missingCode);

// The operator's codes in the order of their numbers, joined by "/"; empty
// for an operator not on file or without responsibilities. At most 50 codes
// are listed; the user is told when there are more.
std::string GetFlockOperatorResponsibilities(DataContext& ctx, std::uint16_t flockOperator);

}  // namespace vlk::common
