// PrintPRXtoISODDLinks: the record definitions of a dictionary's subsets
// read from its links and printed (reports/isolinkprint.h).
#pragma once

#include <cstdint>

#include "reportengine/reporthost.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::codes {

inline constexpr const char* DictionaryUnreadable = "Unable to read Dictionary record:\r";

// Dictionary 0 prints nothing; a dictionary that cannot be read is told
// under "Warning" and prints nothing either.
Response PrintPRXtoISODDLinks(DataContext& ctx, reports::ReportHost& host, std::uint32_t dictionary,
                              Date today = Date::today());

}  // namespace vlk::codes
