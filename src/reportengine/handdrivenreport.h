// The hand-driven report shape: the report's own loop reads the tables,
// sets the report variables and prints named bands, ending pages where its
// layout says, while a "Report Progress..." window runs; then the preview
// opens, also when the loop printed nothing (the bands after the loop, or a
// page with only its header and footer).
//
// On return the caller's GLOBALRESPONSE holds Completed, or Cancelled when
// the user pressed Cancel (no preview).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "reportengine/readfailure.h"
#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "reportengine/reportvalues.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"
#include "runtime/tabledecl.h"

namespace vlk {
class TableManager;
}

namespace vlk::reports {

class ReportWriter;
class ProgressWindow;

// What the loop works with while it runs.
class HandDrivenRun {
public:
    // The report's own context: it shares the caller's work tables.
    DataContext& context() { return ctx_; }
    ReportVariables& variables() { return variables_; }
    Date today() const { return today_; }

    void print(std::string_view band);
    void endPage();
    // Shows or hides a named set of controls from the next band on
    // (ReportWriter::showSet).
    void show(std::string_view set, bool shown);
    // One more unit of output (a row read) of `total`; false once the user
    // pressed Cancel, and the loop then stops.
    bool step();
    // Ends the run as Cancel does, nothing shown: the loop met rows it could
    // not read, and its caller says why.
    void abandon() { cancelled_ = true; }

    // Reads `table` along `key` from its start and calls `row` for each
    // record until it answers false or the table ends; a read that fails
    // otherwise ends the procedure through the report's ReadFailure at `errorStep`.
    void walk(TableManager& table, KeyId key, std::uint16_t errorStep, const std::function<bool()>& row);
    // The same over the records whose first `fixed` components of `key`
    // equal the buffer's values (the lines of a header record).
    void walkRange(TableManager& table, KeyId key, int fixed, std::uint16_t errorStep,
                   const std::function<bool()>& row);

private:
    friend class HandDrivenReport;
    void walkOn(TableManager& table, std::uint16_t errorStep, const std::function<bool()>& row);
    HandDrivenRun(DataContext& ctx, ReportVariables& variables, ReportWriter& writer, ProgressWindow& progress,
                  std::int64_t total, Date today, std::string_view procedure, const ReadFailure& failed)
        : ctx_(ctx), variables_(variables), writer_(writer), progress_(progress), total_(total), today_(today),
          procedure_(procedure), failed_(failed)
    {
    }

    DataContext& ctx_;
    ReportVariables& variables_;
    ReportWriter& writer_;
    ProgressWindow& progress_;
    std::int64_t total_;
    std::int64_t done_ = 0;
    bool cancelled_ = false;
    Date today_;
    std::string_view procedure_;
    const ReadFailure& failed_;
};

class HandDrivenReport {
public:
    // A read that fails in walk() is told to `failed`, which ends the procedure.
    HandDrivenReport(const ReportLayout& layout, ReadFailure failed) : layout_(layout), failed_(std::move(failed)) {}

    ReportVariables& variables() { return variables_; }
    // A source of values asked before the variables for the names its
    // controls bind (a RecordValues the loop points at each record); it
    // must outlive run().
    void addSource(const ReportValues& source) { sources_.push_back(&source); }
    const ReportLayout& layout() const { return layout_; }
    void setToday(Date today) { today_ = today; }
    // The window's own title and Print tip.
    void setCaption(ProgressCaption caption) { caption_ = std::move(caption); }
    // The window waits for the user's Print, showing `options` to change
    // first, instead of printing as it opens; the loop reads them through
    // options(). Cancel there ends the report with nothing printed.
    void waitForPrint(ReportOptions options) { options_ = std::move(options); }
    const ReportOptions& options() const { return *options_; }
    // The preview asks whether the user prints (ReportHost::previewToPrint),
    // with `copies` in the job; printed() then answers.
    void previewToPrint(int copies)
    {
        toPrint_ = true;
        copies_ = copies;
    }
    bool printed() const { return printed_; }

    // `total` units of output drive the progress bar; `loop` prints.
    Response run(DataContext& caller, ReportHost& host, std::int64_t total,
                 const std::function<void(HandDrivenRun&)>& loop);

private:
    Response print(DataContext& caller, ReportHost& host, std::int64_t total,
                   const std::function<void(HandDrivenRun&)>& loop);

    const ReportLayout& layout_;
    ReadFailure failed_;
    ReportVariables variables_;
    std::vector<const ReportValues*> sources_;
    Date today_ = Date::today();
    ProgressCaption caption_;
    std::optional<ReportOptions> options_;
    bool toPrint_ = false;
    int copies_ = 1;
    bool printed_ = false;
};

}  // namespace vlk::reports
