// PrtLambingRegister without its window: the lambs born in a period (a row
// of the window's WRKTAB01 per lambing record), restricted to the dam's
// flock, breed and breeding groups, the lamb's gender and its required
// registration status, for the lambing register of reports/registers.
#pragma once

#include <cstdint>
#include <string_view>

#include "analyses/reportoptionwindow.h"
#include "common/selection/filterblock.h"
#include "reports/registers/lambingregister.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
class WorkerProgress;
}  // namespace vlk

namespace vlk::analyses {

inline constexpr std::string_view kLambingRegister = "PrtLambingRegister";
inline constexpr std::string_view NoBirthsText = "There is not any Births that Qualify";

struct LambingRegisterOptions {
    // The dam's flock and breed and her breeding groups; the gender row is the lamb's.
    common::FilterBlock block;
    bool status = false;              // the lamb's required registration status ("REQC")
    common::CodeChoice statusCode;
    reports::RegisterSections sections = reports::RegisterSections::Both;
    char period = 'S';                // 'S' the dates given, 'D' the days lactating up to today
    Date first, last;
    std::uint16_t daysLactating = 0;
};

// The period option chosen: the dates stand with 'S' (the days cleared) and
// are cleared with 'D' until the days are given.
void choosePeriod(LambingRegisterOptions& o, char period);
// The days lactating given: the period runs from that many days before
// today up to today.
void acceptDaysLactating(LambingRegisterOptions& o, std::uint16_t days, Date today);

// Empties the window's WRKTAB01 and fills it; the period's end before its
// start is the caller's check (periodAtCompile).
CompileOutcome compileLambingRegister(DataContext& ctx, const LambingRegisterOptions& o,
                                      WorkerProgress& progress);

reports::LambingRegisterRequest lambingRegisterRequest(const LambingRegisterOptions& o);

}  // namespace vlk::analyses
