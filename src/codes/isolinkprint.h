// The printed record definitions of a dictionary's subsets: each linked
// item with its length and its position in the record, and per subset the
// count of its items and the sum of their lengths.
#pragma once

#include <cstdint>

#include "reports/reporthost.h"
#include "reports/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::codes {

inline constexpr const char* DictionaryUnreadable = "Unable to read Dictionary record:\r";

const reports::ReportLayout& linkRecordLayout();

// Dictionary 0 prints nothing; a dictionary that cannot be read is told
// under "Warning" and prints nothing either.
Response PrintPRXtoISODDLinks(DataContext& ctx, reports::ReportHost& host, std::uint32_t dictionary,
                              Date today = Date::today());

}  // namespace vlk::codes
