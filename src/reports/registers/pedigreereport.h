// The printed three-generation pedigree (Print3GenPedigreeReport): for each
// animal listed in the caller's WRKTAB09, one landscape page with fifteen
// boxes for the animal, its parents, grandparents and great-grandparents,
// each with the ancestor's identity, registration number, birth date, breed
// or breed share, section, name and country, and for the dams their last and
// expected lambing dates. The ancestors are read from the pedigree and
// animal tables; the work table is only read.
#pragma once

#include <cstdint>
#include <string_view>

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

inline constexpr std::string_view PedigreeReportProcedure = "Print3GenPedigreeReport";

// The lactation option the user chose before Print: 1 un-official, 2
// official (actual), 3 official (305 days); it names the report's third
// heading.
enum class LactationOption : std::uint8_t { Unofficial = 1, OfficialActual = 2, Official305 = 3 };

const ReportLayout& pedigreeReportLayout();

Response Print3GenPedigreeReport(DataContext& ctx, ReportHost& host, LactationOption option,
                                 Date today = Date::today());

}  // namespace vlk::reports
