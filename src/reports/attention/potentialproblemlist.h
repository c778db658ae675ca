// The potential-problem list (PrintPotentialProblemAnimals): the animals of
// one of the six lists the potential-problem window read from the caller's
// WRKTAB09, by identity, each with its problem and date, under a heading
// that counts the animals of all the lists together.
#pragma once

#include <string_view>

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

const ReportLayout& potentialProblemListLayout();

// `letter` "A" to "F" chooses the rows (WRK9:GRPBREAK) and the title; any
// other letter prints its rows under a blank title.
Response PrintPotentialProblemAnimals(DataContext& ctx, ReportHost& host, std::string_view letter,
                                      Date today = Date::today());

}  // namespace vlk::reports
