// Small pieces shared by the animal calculations: the caller's decimal
// outputs, whole-number results that must fit a SHORT, and the texts handed
// to the error handler.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "common/errorhandler.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/decimal.h"
#include "runtime/errormanager.h"
#include "runtime/tablemanager.h"

namespace vlk::common::calcsupport {

// A month of ages and periods: 365.25 / 12 days.
inline Decimal daysPerMonth() { return Decimal::fromUnits(304375, 4); }

// Decimal outputs keep the places the caller gave them.
inline void clearOut(Decimal& out) { out = Decimal::fromUnits(0, out.places()); }
inline void setOut(Decimal& out, const Decimal& value) { out = value.rounded(out.places()); }

// A daily gain is stored in a SHORT; an absurd weighing must not wrap round
// into a plausible figure of the other sign.
inline std::int16_t toShort(const Decimal& whole)
{
    const std::int64_t v = whole.rounded(0).units();
    if (v > std::numeric_limits<std::int16_t>::max()) return std::numeric_limits<std::int16_t>::max();
    if (v < std::numeric_limits<std::int16_t>::min()) return std::numeric_limits<std::int16_t>::min();
    return static_cast<std::int16_t>(v);
}

// The runtime's text for a failed write: what the manager recorded.
inline std::string writeErrorText() { return ErrorManager::lastError().text; }

}  // namespace vlk::common::calcsupport
