// The lambing register of a period: one landscape line per lamb of the
// caller's WRKTAB01, then the lambs counted by gender, required
// registration status, active status, impregnation, lamb status, dystokia
// and the dam's lactation. The caller filtered the lambings; what it
// filtered on only builds the heading.
#pragma once

#include <cstdint>
#include <string>

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

// Which sections print: the lines, the summaries, or both.
enum class RegisterSections : char { Details = 'D', Summaries = 'S', Both = 'B' };

struct LambingRegisterRequest {
    Date first, last;
    std::uint16_t gender = 0;           // GENC number filtered on; 0 none
    std::uint16_t requiredStatus = 0;   // REQC number filtered on; 0 none
    std::uint16_t flock = 0;            // 0 all flocks
    std::string breed;                  // empty all breeds
    bool breedingGroups = false;        // restricted to the selected breeding groups
    RegisterSections sections = RegisterSections::Both;
};

Response PrintLambingRegister(DataContext& ctx, ReportHost& host, const LambingRegisterRequest& request,
                              Date today = Date::today());

// The register's heading of what the caller filtered on.
std::string lambingRegisterFilterText(DataContext& ctx, const LambingRegisterRequest& request);

const ReportLayout& lambingRegisterLayout();

}  // namespace vlk::reports
