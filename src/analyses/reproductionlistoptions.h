// PrtReproductionList without its window: every live ewe of the filter
// block with the reproduction state of her current lactation (three service
// slots and their sires, the heats since the last service, the end of her
// waiting period, the recommended sire of an open ewe, her remarks), a row
// of the window's WRKTAB01 each, printed or written as a comma-separated
// file (reproductionlistexport.h).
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

namespace vlk::dict::HDHBT {
struct Record;
}

namespace vlk::analyses {

inline constexpr std::string_view kReproductionList = "PrtReproductionList";

// Option 1: the first, the second and the last of the later services;
// option 2: the last three services, oldest first.
struct ServiceSlot {
    Date date;
    Time time;
    std::string sire;   // at most 8 characters
};
struct ServiceHistory {
    std::array<ServiceSlot, 3> shown;
    Date heat1, heat2;   // the latest and the one before, both after the last service
    std::uint16_t services = 0;
};
ServiceHistory GetServiceHistory(DataContext& ctx, std::uint32_t ewe, std::uint16_t lactation, std::uint8_t option);

// The last lambing plus the waiting period of her flock and breed.
Date GetVWPEndDate(const dict::HDHBT::Record& params, Date lastLambing);

// The sire of her latest "N" recommendation made since she lambed, chosen by
// the services of the lactation; blank without one. `missing` is set when
// the recommendation names a sire that is not on file.
std::string GetListRecommendedSire(DataContext& ctx, std::uint32_t ewe, std::uint16_t services, Date lastLambing,
                                   const dict::HDHBT::Record& params, bool* missing = nullptr);

struct ReproductionListOptions {
    common::FilterBlock block;
    std::uint8_t serviceOption = 1;
};

// Empties the window's WRKTAB01 and fills it. A ewe whose flock/breed
// parameters are not on file keeps a blank waiting-period end and
// recommended sire; a recommended sire not on file is left blank; each is
// told once after the compile.
CompileOutcome CompileReproductionList(DataContext& ctx, const ReproductionListOptions& options, Date today,
                                       WorkerProgress& progress);

}  // namespace vlk::analyses
