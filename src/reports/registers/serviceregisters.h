// The service registers over the work table the service-register window
// fills, a row per female: her services and expected dates with their
// averages (and, for the pregnant animals, the conception figures), and a
// summary per service sire.
#pragma once

#include <cstdint>
#include <string>

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

// `sortField` (1 to 16) only names the order in the heading; `direction` 1
// reads ascending, 2 descending. `type` "D" the females, "S" the sire
// summary, "B" both, "C" the summary of open and pregnant animals together.
struct ServiceRegisterRequest {
    std::uint16_t flock = 0;
    std::uint8_t sortField = 1;
    std::uint8_t direction = 1;
    std::string type = "D";
};

Response PrintServiceRegisterPreg(DataContext& ctx, ReportHost& host, const ServiceRegisterRequest& request,
                                  Date today = Date::today());
Response PrintServiceRegisterOpen(DataContext& ctx, ReportHost& host, const ServiceRegisterRequest& request,
                                  Date today = Date::today());

const ReportLayout& serviceRegisterPregLayout();
const ReportLayout& serviceRegisterOpenLayout();

}  // namespace vlk::reports
