// What both report shapes do alike around their rows: the context they read
// through, the progress window, and the ending in the preview.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "reportengine/readfailure.h"
#include "reportengine/reporthost.h"
#include "runtime/datacontext.h"

namespace vlk::reports {

class ReportWriter;

// A context of the report's own over the caller's work tables, so that the
// caller's buffers and positions stay as they were.
class ReportContext : public DataContext {
public:
    explicit ReportContext(DataContext& caller);
};

// Closes the progress window however the run ends.
class ProgressWindow {
public:
    ProgressWindow(ReportHost& host, ProgressKind kind, const std::string& procedure);
    ~ProgressWindow() { close(); }
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    // `done` of `total` units; false once the user has pressed Cancel. The
    // host hears only of a changed percentage, so a long run costs it at
    // most a hundred calls.
    bool advance(std::int64_t done, std::int64_t total);
    void close();

private:
    ReportHost& host_;
    int percent_ = -1;
    bool open_ = true;
    bool cancelled_ = false;
};

// Where a run's pages go once they pass what the writer keeps in memory: the
// run's scratch folder (runtime/scratchfile.h), beside its work database.
std::filesystem::path pagesFolder(DataContext& caller);

// Ends a run whose pages could not be kept: the user is told why, nothing
// is shown, and the caller's response stays Cancelled.
Response pagesNotKept(DataContext& caller, const PageStoreFailure& failure);

// A read of the user action that failed and that nobody answered for
// (Database::unansweredRead: a data step that took it for the end of its
// rows) ends the run through `failed`, before anything is shown: the report,
// or its "No Records", would be short of what the read left out.
void haltOnUnansweredRead(DataContext& caller, const ReadFailure& failed, std::string_view procedure);

// Ends a run that went through: the last page, the progress window closed,
// the preview, and the caller's response Completed; unless a read failed
// unanswered (haltOnUnansweredRead).
Response showDocument(DataContext& caller, ReportHost& host, ReportWriter& writer, ProgressWindow& progress,
                      const std::string& procedure, const ReadFailure& failed);

}  // namespace vlk::reports
