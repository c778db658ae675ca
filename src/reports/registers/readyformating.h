// The serviceable animals seen on heat in an observation period, from the
// work table the mating-list window fills: a line each with the heat and the
// nominated or recommended sire, its remarks under it.
#pragma once

#include <array>

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

// The period runs from dates[0] at times[0] to dates[1] at times[1].
Response PrintReadyForMatingAnimals(DataContext& ctx, ReportHost& host, const std::array<Time, 2>& times,
                                    const std::array<Date, 2>& dates, Date today = Date::today());

const ReportLayout& readyForMatingLayout();

// "List of Animals on Heat from: 01/03/2024 at: 06:00 to: ..."; a zero date
// or time shows as nothing.
std::string heatPeriodLine(const std::array<Time, 2>& times, const std::array<Date, 2>& dates);

}  // namespace vlk::reports
