/*
 * Carries a report run from its progress window to its ending. The failure paths set the caller's
 * GLOBALRESPONSE to Cancelled before the user is told or the halt is thrown, while showDocument
 * sets Completed only once the preview call has returned. It looks for an unanswered read first,
 * then finishes the pages, closes the progress window and hands the document over.
 */
#include "reportengine/reportrun.h"

#include <algorithm>
#include <utility>

#include "reportengine/readfailure.h"
#include "reportengine/reportwriter.h"
#include "runtime/database.h"
#include "runtime/errormanager.h"
#include "runtime/procedurehalted.h"
#include "runtime/scratchfile.h"
#include "runtime/userport.h"

namespace vlk::reports {

void readFailed(const ReadFailure& failed, TableManager& table, std::string_view procedure, std::uint16_t step,
                int code)
{
    constexpr std::string_view message = "Unable to read the report's rows";
    if (failed) failed(table, procedure, step, code, message);
    // Reached when `failed` is empty or returns, so control never goes back to the caller after a
    // failed read.
    throw ProcedureHalted(code, std::string(message));
}

ReportContext::ReportContext(DataContext& caller) : DataContext(caller.db(), caller.errors())
{
    shareWorkTablesWith(caller);
}

ProgressWindow::ProgressWindow(ReportHost& host, ProgressKind kind, const std::string& procedure) : host_(host)
{
    host_.openProgress(kind, procedure);
}

bool ProgressWindow::advance(std::int64_t done, std::int64_t total)
{
    if (cancelled_) return false;
    // A total of zero counts as 100 and is never divided by; 1 of 3 gives 33, and 250 of 200 is
    // held at 100.
    const int percent = total <= 0 ? 100 : static_cast<int>(std::clamp<std::int64_t>(done * 100 / total, 0, 100));
    // percent_ starts at -1, so a first 0 still reaches the host.
    if (percent == percent_) return true;
    percent_ = percent;
    cancelled_ = !host_.progress(percent);
    return !cancelled_;
}

void ProgressWindow::close()
{
    if (!open_) return;
    // Cleared before the host is called, so the destructor does nothing after an explicit close().
    open_ = false;
    host_.closeProgress();
}

std::filesystem::path pagesFolder(DataContext& caller)
{
    return scratchFolder(caller.db());
}

Response pagesNotKept(DataContext& caller, const PageStoreFailure& failure)
{
    caller.GLOBALRESPONSE = Response::Cancelled;
    caller.errors().port().notify(failure.what(), "Report Preview", Icon::Exclamation);
    return caller.GLOBALRESPONSE;
}

void haltOnUnansweredRead(DataContext& caller, const ReadFailure& failed, std::string_view procedure)
{
    const FailedRead* read = caller.db().unansweredRead();
    if (!read) return;
    // Set first, because readFailed leaves by an exception.
    caller.GLOBALRESPONSE = Response::Cancelled;
    readFailed(failed, caller.manager(*read->table), procedure, 0, read->code);
}

Response showDocument(DataContext& caller, ReportHost& host, ReportWriter& writer, ProgressWindow& progress,
                      const std::string& procedure, const ReadFailure& failed)
{
    haltOnUnansweredRead(caller, failed, procedure);
    PageDocument document = writer.finish();
    progress.close();
    host.preview(std::move(document), procedure);
    caller.GLOBALRESPONSE = Response::Completed;
    return caller.GLOBALRESPONSE;
}

}  // namespace vlk::reports
