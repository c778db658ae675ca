// The code lists printed from the code browses: system codes a category to a
// page, breeds by species, user codes a category to a page, and the user
// tables of one outside party's data dictionary with their code links. Each
// reads its maintained tables as they stand and writes nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

Response PrintSystemCodes(DataContext& ctx, ReportHost& host, Date today = Date::today());
Response PrintBreedCodes(DataContext& ctx, ReportHost& host, Date today = Date::today());
Response PrintUserCodes(DataContext& ctx, ReportHost& host, Date today = Date::today());
// The user tables of the dictionary numbered `dictionary`.
Response PrintUserTableCodes(DataContext& ctx, ReportHost& host, std::uint32_t dictionary,
                             Date today = Date::today());

// The title of a user-code category ("WIA": "Where-is-Animal Codes"); the
// three characters match exactly, case included, and any other category is
// "Unrecognisable Catagory".
std::string userCodeCategoryTitle(std::string_view category);

const ReportLayout& systemCodesLayout();
const ReportLayout& breedCodesLayout();
const ReportLayout& userCodesLayout();
const ReportLayout& userTableCodesLayout();

}  // namespace vlk::reports
