// The progeny list of an animal printed or exported through a user-defined
// report layout (GUSER07A, its columns GUSER07B): the columns loaded with
// their catalogued fields (GDATA00D), then one row per animal of the run's
// work table 9 (WRK9:INTNUMB in key order): a printed list of the layout's
// columns under the caller's heading (the user-defined reports' print), or
// a comma-separated file of a heading line and a line per animal.
//
// A column's value is the field its catalogue row names (PREFIX:FIELD) of the
// animal's master record, through the column's picture; a field of another
// table prints blank.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk {
class UserPort;
}
namespace vlk::dict::ADAMD {
struct Record;
}

namespace vlk::reports {

struct UserReportColumn {
    std::string field;     // PREFIX:FIELD
    std::string heading1;
    std::string heading2;
    std::string picture;   // as the layout stores it ("@s14", "@d06B")
    std::uint16_t width = 0;  // characters
};

// The layout's columns in sequence order; none, with "There is not any Report
// Layout Definition Records for: " told, when it has none. A column whose
// field or table is not catalogued ends the procedure.
std::vector<UserReportColumn> LoadUserDefReportColumns(DataContext& ctx, UserPort& port, std::uint32_t layout,
                                                       std::string_view identity);

// The column's text for an animal.
std::string columnText(const UserReportColumn& column, const dict::ADAMD::Record& animal);

// The print, on the user-defined reports' print of 50 column slots under
// the caller's heading; without a row "There is not any qualifying records that can be
// printed" is told and nothing runs.
Response BldPrtProgenyInformation(DataContext& ctx, ReportHost& host, UserPort& port,
                                  std::span<const UserReportColumn> columns, std::string_view heading,
                                  Date today = Date::today());

// The export into `file` (written beside it and renamed into place): the
// records written; none, with "There is not any qualifying records that can
// be exported" told, leaves the file as it was.
std::uint16_t BldExpProgenyInformation(DataContext& ctx, UserPort& port, std::span<const UserReportColumn> columns,
                                       const std::filesystem::path& file);

}  // namespace vlk::reports
