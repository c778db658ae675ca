// The semen stock headers' usage figures counted again from the matings:
// straws used (and used for flushing), embryo transfers and the conceptions
// of insemination and transfer, for every sire with a header.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/datacontext.h"
#include "runtime/decimal.h"

namespace vlk::batch {

inline constexpr std::string_view SemenUsageProcedure = "ReCalculateSemenUsedStatistics";
inline constexpr std::string_view SemenUsageCaption = "Re-Calculate Semen Usage Statistics...";
inline constexpr std::string_view SemenUsageQuestion =
    "The Function Replaces the Semen Used and Positive Conception\r      Figures for all the Sires with Semen "
    "Statistic Records.\r\r          Continue with the Semen Usage Re-Calculation";

// How a whole-data-set recalculation ended.
enum class RecalculationOutcome { Declined, Cancelled, Done };

struct RecalculationResult {
    RecalculationOutcome outcome = RecalculationOutcome::Declined;
    std::int64_t written = 0;   // records changed (none unless Done)
};

struct SemenUsage {
    Decimal used = Decimal::fromUnits(0, 2);
    Decimal usedForFlushing = Decimal::fromUnits(0, 2);
    std::uint16_t transfers = 0;
    std::uint16_t aiConceptions = 0;
    std::uint16_t transferConceptions = 0;
};

// The sire's figures from his matings, read along the sire key.
SemenUsage countSemenUsage(DataContext& ctx, std::uint32_t sire);

// Asks first; then one write scope over the headers, with progress and
// Cancel (a cancelled run writes nothing). A header already right is not
// written.
RecalculationResult ReCalculateSemenUsedStatistics(DataContext& ctx);

}  // namespace vlk::batch
