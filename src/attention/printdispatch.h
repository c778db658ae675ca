// What Print runs for the report type and the ticked categories: the
// stockman list, or each ticked category's filler in the window's order
// (the PD, heat and lambing codes once for the theaves and once for the
// ewes), each list printed before the next is filled.
#pragma once

#include <cstdint>
#include <vector>

#include "attention/fillrun.h"

namespace vlk::attention {

enum class DispatchOutcome : std::uint8_t {
    Printed,
    // The stockman list needs the lines per page of the system parameters.
    NoLinesPerPage,
};

struct DispatchResult {
    DispatchOutcome outcome = DispatchOutcome::Printed;
    // The categories (1..30) whose filler ran, once per run, in order.
    std::vector<int> ran;
    // The ticked categories no filler prints yet.
    std::vector<int> unprinted;
};

// The system parameters' lines per page, 0 when they are missing.
std::uint8_t linesPerPage(DataContext& ctx);

DispatchResult runPrintDispatch(DataContext& ctx, const PrintChoices& choices, reports::ReportHost& host);

}  // namespace vlk::attention
