/*
 * Runs a report whose own loop does the reading and printing. run() starts print() at once or from
 * the host's wait for the user's Print; print() then sets up the writer and progress window and
 * hands the loop a HandDrivenRun over both. A cancelled run leaves the caller's response at
 * Cancelled, while one that completes its loop goes on to one of two previews, unless its pages
 * could not be kept.
 */
#include "reportengine/handdrivenreport.h"

#include <utility>
#include <vector>

#include "reportengine/reportwriter.h"
#include "reportengine/reportrun.h"
#include "runtime/errormanager.h"
#include "runtime/tablemanager.h"

namespace vlk::reports {

void HandDrivenRun::print(std::string_view band)
{
    writer_.print(band);
}

void HandDrivenRun::endPage()
{
    writer_.endPage();
}

void HandDrivenRun::show(std::string_view set, bool shown)
{
    writer_.showSet(set, shown);
}

bool HandDrivenRun::step()
{
    // Cancelling is final: later calls answer false without counting or touching the progress
    // window.
    if (cancelled_) return false;
    cancelled_ = !progress_.advance(++done_, total_);
    return !cancelled_;
}

void HandDrivenRun::walk(TableManager& table, KeyId key, std::uint16_t errorStep, const std::function<bool()>& row)
{
    table.clear();
    table.setOrder(key);
    walkOn(table, errorStep, row);
}

void HandDrivenRun::walkRange(TableManager& table, KeyId key, int fixed, std::uint16_t errorStep,
                              const std::function<bool()>& row)
{
    // Unlike walk(), this must not clear the table first, because the range takes its fixed key
    // values from the buffer.
    table.setRange(key, fixed);
    walkOn(table, errorStep, row);
}

void HandDrivenRun::walkOn(TableManager& table, std::uint16_t errorStep, const std::function<bool()>& row)
{
    for (;;) {
        const int rc = table.next();
        if (rc == ErrorCode::NoRecord) return;
        // A failed read must not reach row(), which would work on a record that was not read;
        // readFailed() ends the procedure here.
        if (rc != 0) readFailed(failed_, table, procedure_, errorStep, rc);
        if (!row()) return;
    }
}

Response HandDrivenReport::run(DataContext& caller, ReportHost& host, std::int64_t total,
                               const std::function<void(HandDrivenRun&)>& loop)
{
    if (!options_) return print(caller, host, total, loop);
    // Stays Cancelled if the host never calls the print callback.
    Response response = Response::Cancelled;
    host.waitForPrint(layout_.name, caption_, *options_, [&] { response = print(caller, host, total, loop); });
    caller.GLOBALREQUEST = Request::None;
    caller.GLOBALRESPONSE = response;
    return response;
}

Response HandDrivenReport::print(DataContext& caller, ReportHost& host, std::int64_t total,
                                 const std::function<void(HandDrivenRun&)>& loop)
{
    caller.GLOBALREQUEST = Request::None;
    caller.GLOBALRESPONSE = Response::Cancelled;
    ReportContext ctx(caller);

    ProgressWindow progress(host, ProgressKind::ReportProgress, layout_.name);
    if (!caption_.title.empty() || !caption_.printTip.empty()) host.captionProgress(caption_);
    std::vector<const ReportValues*> sources = sources_;
    // The variables go last so that added sources are asked first. Working on a copy keeps
    // sources_ from gaining another entry at each run.
    sources.push_back(&variables_);
    ReportWriter writer(layout_, host.measure(), std::move(sources), today_);
    writer.keepPagesIn(pagesFolder(caller));
    HandDrivenRun run(ctx, variables_, writer, progress, total, today_, layout_.name, failed_);
    printed_ = false;
    PageDocument document;
    try {
        loop(run);
        // abandon() also ends here, with the Cancelled response set at the start.
        if (run.cancelled_) return caller.GLOBALRESPONSE;
        if (!toPrint_) return showDocument(caller, host, writer, progress, layout_.name, failed_);
        haltOnUnansweredRead(caller, failed_, layout_.name);
        document = writer.finish();
    } catch (const PageStoreFailure& failure) {
        progress.close();
        return pagesNotKept(caller, failure);
    }
    progress.close();
    printed_ = host.previewToPrint(document, layout_.name, copies_);
    caller.GLOBALRESPONSE = Response::Completed;
    return caller.GLOBALRESPONSE;
}

}  // namespace vlk::reports
