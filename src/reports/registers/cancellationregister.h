// The cancellation register of a period: a portrait line per animal that
// left the flock (the caller's WRKTAB01), then the animals and cases
// counted with their percentages by gender, cancellation code, mortality
// category and reason, culling reason (the caller's WRKTAB02, a row per
// reason with its cases) and by age or lactation class.
#pragma once

#include <cstdint>
#include <string>

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "reports/registers/lambingregister.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

struct CancellationRegisterRequest {
    RegisterSections sections = RegisterSections::Both;
    std::uint16_t flock = 0;   // 0 all flocks
    std::string breed;         // empty all breeds
    Date first, last;
};

Response PrintCancellationRegister(DataContext& ctx, ReportHost& host, const CancellationRegisterRequest& request,
                                   Date today = Date::today());

// The age or lactation class (1 to 11) of an animal that left on `out`;
// `female` for the gender codes "001" and "003". The age in days is taken
// as an unsigned 16-bit count, so an out date before the birth counts as
// very old.
int cancellationClass(bool female, std::uint16_t lactation, bool pregnant, Date born, Date out);
const char* cancellationClassLabel(int cls);

const ReportLayout& cancellationRegisterLayout();

}  // namespace vlk::reports
