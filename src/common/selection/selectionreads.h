// What the selection windows read before they open, without their widgets:
// the health category of the activity lookup, the flock and breed's
// post-partum recheck days, and the heading of the flask-and-canister lookup.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/decimal.h"

namespace vlk {
class DataContext;
class UserPort;
}  // namespace vlk

namespace vlk::common {

// The number of the health category (system code "AHAC") named by the first
// three characters of `category`. A category that cannot be read cancels the
// caller's select request and halts the procedure.
std::uint16_t healthActivityCategory(DataContext& ctx, std::string_view category);

// The flock and breed's four post-partum recheck intervals in days (0: not
// offered). Nullopt, after telling the user, when the parameters record
// cannot be read.
std::optional<std::array<std::uint16_t, 4>> recheckDayOptions(DataContext& ctx, UserPort& port, std::uint16_t flock,
                                                              std::string_view breed);

// The sire's identity and semen-stock header shown above its flasks and
// canisters; a sire or header that cannot be read halts the procedure. The
// callers' buffers of the header table stay as they were.
struct FlaskCanisterHeading {
    std::string identity;
    std::string strawIdentity;
    std::string strawColour;
    Decimal stock;
};
FlaskCanisterHeading flaskCanisterHeading(DataContext& ctx, std::uint32_t sire);

}  // namespace vlk::common
