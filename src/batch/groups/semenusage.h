// The semen stock headers' usage figures counted again from the matings:
// straws used (and used for flushing), embryo transfers and the conceptions
// of insemination and transfer, for every sire with a header.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/datacontext.h"
#include "runtime/decimal.h"

namespace vlk {
class UserPort;
}  // namespace vlk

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
    std::int64_t walked = 0;    // records looked at (none unless Done)
};

// How a run ended, told under "Information..." once its write scope has
// closed: what it looked at and changed, or that Cancel left every record
// as it was. A question answered No ends without a word.
inline constexpr std::string_view RecalculationClosingCaption = "Information...";
void tellRecalculation(UserPort& port, const RecalculationResult& result, std::string_view doneText,
                       std::string_view cancelledText);

inline constexpr std::string_view SemenUsageCancelledText =
    "The Semen Usage Re-Calculation was Cancelled:\rNo Semen Stock Header Record was Changed!";
// "12 Sires with Semen Statistic Records were Re-Calculated:\r3 Semen Stock Header Records were Updated!"
std::string semenUsageDoneText(const RecalculationResult& result);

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
// written. Ends by telling how it went.
RecalculationResult ReCalculateSemenUsedStatistics(DataContext& ctx);

}  // namespace vlk::batch
