// PrtReadyForMatingAnimals without its window: the heat observation window
// worked out from its hours, the verdict on a female's latest heat of her
// lactation (in the window, not served, a heat code that may be served, past
// or near the end of her waiting period, or a maiden of breeding age or
// mass), the sire she is to be served with, and the compile of the listed
// females into the window's own WRKTAB01.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "analyses/reportoptionwindow.h"
#include "common/selection/filterblock.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
class WorkerProgress;
}  // namespace vlk

namespace vlk::dict {
namespace ADAMD {
struct Record;
}
namespace HDHBT {
struct Record;
}
}  // namespace vlk::dict

namespace vlk::analyses {

inline constexpr std::string_view kReadyForMating = "PrtReadyForMatingAnimals";
inline constexpr std::string_view NoMatingAnimalsText = "There is not any Animals that can be Mated";

// The observation window: element 0 its start, element 1 its end.
struct HeatWindow {
    std::array<Date, 2> dates;
    std::array<Time, 2> times;
};
// The `period` hours that ended `stopped` hours before `now` on `today`;
// each number of hours below a day runs one minute longer.
HeatWindow CalcHeatObservationWindow(std::uint16_t period, std::uint16_t stopped, Date today, Time now);
// Whether a heat at `date` and `time` lies in the window, both ends included.
bool inHeatWindow(const HeatWindow& window, Date date, Time time);

// What CheckHeatQualifies finds of a female's latest heat.
struct HeatVerdict {
    enum Kind : std::uint8_t { NotListed = 0, Listed = 1, BeforeWaitingPeriodEnd = 2 };
    Kind verdict = NotListed;
    Date heatDate;
    Time heatTime;
    std::string heatCode;
    Date waitingPeriodEnd;        // with BeforeWaitingPeriodEnd only
    std::string nominatedSire;    // identity of the heat's nominated service sire
    std::string remarks;          // the heat's remarks, the nomination note taken out
};
// `daysBeforeEnd`: how many days before the end of her waiting period a
// lactating female on heat is listed all the same.
HeatVerdict CheckHeatQualifies(DataContext& ctx, const dict::ADAMD::Record& female, const dict::HDHBT::Record& params,
                               const HeatWindow& window, std::uint16_t daysBeforeEnd);

// The identity of the sire her latest recommendation of the heat's type
// names for a female with `services` services this lactation; blank when
// none.
std::string GetRecommendedSire(DataContext& ctx, std::uint32_t female, std::string_view heatCode,
                               std::uint16_t services, const dict::HDHBT::Record& params);

// The row's remarks: the days before the waiting period ends and its end
// date, then the heat's own remarks.
std::string readyForMatingRemarks(const HeatVerdict& verdict);

struct ReadyForMatingOptions {
    common::FilterBlock block;
    std::uint16_t periodHours = 12;
    std::uint16_t stoppedHours = 12;
    std::uint16_t daysBeforeEnd = 10;
    HeatWindow window;
};

// Empties the window's WRKTAB01 and fills it with a row per female to be
// mated. A female whose flock/breed parameters are not on file is left out
// and named in one warning.
CompileOutcome compileReadyForMating(DataContext& ctx, const ReadyForMatingOptions& options, Date today,
                                     WorkerProgress& progress);

}  // namespace vlk::analyses
