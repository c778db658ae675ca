// The error log of a breed-society result import: under its title and the
// import file, a line per rejected row or warning with the identity that
// labels it, in identity order; `footerNote`, when given, stands in every
// page footer between the date and the page number (whom the log goes to).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

struct ImportErrorLine {
    std::string identity;
    std::string message;
};

Response PrintNotificationImportErrorLog(DataContext& ctx, ReportHost& host, const std::string& title,
                                         const std::string& file, std::vector<ImportErrorLine> lines,
                                         Date today = Date::today(), const std::string& footerNote = {});

// The same log of `count` lines that `lines` hands over one at a time,
// already in identity order, for a log too long to hold: `each` returns
// false once the run is stopped, and `lines` then stops too.
using ImportErrorLines = std::function<void(const std::function<bool(const ImportErrorLine&)>& each)>;
Response PrintNotificationImportErrorLog(DataContext& ctx, ReportHost& host, const std::string& title,
                                         const std::string& file, std::int64_t count, const ImportErrorLines& lines,
                                         Date today = Date::today(), const std::string& footerNote = {});

const ReportLayout& notificationImportErrorLogLayout();

}  // namespace vlk::reports
