// The logs a batch update or an import prints from the rows it just wrote
// to the caller's WRKTAB01, in sort-string order: the changes of group,
// flock number or where-is-animal code, grouped by the animal's old value;
// the batch matings' rejections; and the import errors, with the sender and
// version (and, from the readers' imports, the file) in the heading.
#pragma once

#include <optional>
#include <string>

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

Response PrintBatchGroupChanges(DataContext& ctx, ReportHost& host, const std::string& title,
                                Date today = Date::today());
Response PrintFlockNumberChanges(DataContext& ctx, ReportHost& host, Date today = Date::today());
Response PrintBatchWisAChanges(DataContext& ctx, ReportHost& host, const std::string& title,
                               Date today = Date::today());
Response PrintBatchMatingsErrorLog(DataContext& ctx, ReportHost& host, Date today = Date::today());

struct ImportLogHeading {
    std::string title;
    std::string sender;     // printed without leading blanks, 24 characters at most
    std::string version;    // likewise, 8 at most
    std::optional<std::string> file;   // the import file, where the caller names one (148 at most)
};
Response PrintImportErrorLog(DataContext& ctx, ReportHost& host, const ImportLogHeading& heading,
                             Date today = Date::today());
Response PrintImportErrorLogCon(DataContext& ctx, ReportHost& host, const ImportLogHeading& heading,
                                Date today = Date::today());

const ReportLayout& batchGroupChangesLayout();
const ReportLayout& flockNumberChangesLayout();
const ReportLayout& batchWisAChangesLayout();
const ReportLayout& batchMatingsErrorLogLayout();
const ReportLayout& importErrorLogLayout();
const ReportLayout& importErrorLogConLayout();

}  // namespace vlk::reports
