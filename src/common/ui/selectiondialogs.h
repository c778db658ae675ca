// The two small option dialogs of the selection windows: the post-partum
// recheck days of a flock and breed, and the operators of a batch of growth
// measurements. Both run through runModal (the kit's procedurewindow.h), so tests drive
// them with the kit's modal driver; the dialogs are found by object name
// "SelPPERecheckDays" and "SelGrowthFlockOperators".
#pragma once

#include <cstdint>
#include <string_view>

class QWidget;

namespace vlk {
class DataContext;
class UserPort;
}  // namespace vlk

namespace vlk::common {

// The recheck days chosen among the flock and breed's four parameters
// (radio buttons "recheck0" .. "recheck4", only the non-zero values shown);
// 0 for " Recheck (Next Visit)", Cancel, a missing parameters record (the
// user is told) or when all four are 0 (nothing is shown).
std::int16_t SelPPERecheckDays(DataContext& ctx, UserPort& port, std::uint16_t flock, std::string_view breed,
                               QWidget* parent = nullptr);

// Asks who took the mass, height and BCS measurements, starting from the
// operator numbers passed (0 for none). On OK the three hold the chosen
// operators (0 for an unticked category) and the result counts the ticked
// categories with an operator; otherwise they are unchanged and the result is 0.
// Controls: tick boxes "tick1".."tick3", identities "identity1".."identity3",
// names "name1".."name3", buttons "okButton" and "cancelButton".
std::uint8_t SelGrowthFlockOperators(DataContext& ctx, UserPort& port, std::uint16_t& mass, std::uint16_t& height,
                                     std::uint16_t& bcs, QWidget* parent = nullptr);

}  // namespace vlk::common
