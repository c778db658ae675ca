// The work-table report shape: every row of one view, in the order of one
// key, prints the layout's detail bands; the page header and footer go on
// every page and the closing footer once, after the last row. A "Progress..."
// window with Cancel runs meanwhile, then the preview opens.
//
// On return the caller's GLOBALRESPONSE holds how it ended: Completed when
// every row was printed (closing the preview without printing included),
// Cancelled when the user pressed Cancel (no preview) or the view had no rows
// ("No Records" is shown, no preview).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "reportengine/readfailure.h"
#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "reportengine/reportvalues.h"
#include "reportengine/tableview.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

class ViewProcessReport {
public:
    // A read of the rows that fails is told to `failed`, which ends the procedure.
    ViewProcessReport(const ReportLayout& layout, ViewDefinition view, ReadFailure failed);

    // What the report's own per-row step sets before the row prints.
    ReportVariables& variables() { return variables_; }
    // One of the view's orders, by its position in the list.
    void chooseOrder(std::size_t choice) { order_ = choice; }
    void onRow(std::function<void(const TableView&, ReportVariables&)> step) { onRow_ = std::move(step); }
    void setToday(Date today) { today_ = today; }

    // Reads the view through a context of its own that shares the caller's
    // work tables, so the caller's buffers and positions stay as they were.
    Response run(DataContext& caller, ReportHost& host);
    // The rows are the lines of a text file the data step has read, in
    // their order, each binding its line to `field` ("WRKIE:TEXT"); the
    // view's table is not read. No lines: "No Records", as an empty table.
    Response runLines(DataContext& caller, ReportHost& host, const std::vector<std::string>& lines,
                      std::string_view field);

    std::uint32_t recordsPrinted() const { return printed_; }

private:
    const ReportLayout& layout_;
    ViewDefinition view_;
    ReadFailure failed_;
    ReportVariables variables_;
    std::function<void(const TableView&, ReportVariables&)> onRow_;
    std::size_t order_ = 0;
    Date today_ = Date::today();
    std::uint32_t printed_ = 0;
};

// The notice of a view without rows.
inline constexpr const char* kNoRecordsCaption = "No Records";
inline constexpr const char* kNoRecordsText = "There are no records available to process.";
// That notice, for a print that found no rows to hand its report: the
// window's Print then says so as a report over no rows does.
void tellNoRecords(UserPort& port);

}  // namespace vlk::reports
