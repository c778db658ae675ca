// What a running report needs of the window it runs in: a way to measure
// text, a progress window with Cancel, and the preview. The window kit gives
// the real one; tests and the report API give one that only keeps the pages.
#pragma once

#include <functional>
#include <string>

#include "reportengine/pagedocument.h"
#include "reportengine/reportoptions.h"

namespace vlk::reports {

// The work-table shape shows "Progress..." (a thermometer, the percentage and
// Cancel); the hand-driven shape shows "Report Progress..." (a progress bar,
// Print and Cancel).
enum class ProgressKind { Progress, ReportProgress };

// A report's own title for its window, in place of "Progress..." or
// "Report Progress...", the tip of its Print button, and the line that
// says what it does above the work-table shape's thermometer; empty: the
// shape's.
struct ProgressCaption {
    std::string title;
    std::string printTip;
    std::string message = {};
};

class ReportHost {
public:
    virtual ~ReportHost() = default;

    virtual const TextMeasure& measure() const = 0;

    // Opens the progress window; its place is kept in the window-settings
    // file under the procedure's name.
    virtual void openProgress(ProgressKind kind, const std::string& procedure) = 0;
    // 0..100. False once the user has pressed Cancel: the report stops and
    // shows no preview.
    virtual bool progress(int percent) = 0;
    // The open window's title and Print tip, where the report gives its own.
    virtual void captionProgress(const ProgressCaption& caption) { (void)caption; }
    // The line of the open "Progress..." window that names the pass under way.
    virtual void progressText(const std::string& text) { (void)text; }
    virtual void closeProgress() = 0;

    // The window of a hand-driven report that waits for the user before it
    // prints: it shows `options` under the report's caption until Print,
    // whose check they pass, runs `print` (the report's progress in the same
    // window) and closes; Cancel closes it with nothing printed. True when
    // it printed.
    virtual bool waitForPrint(const std::string& procedure, const ProgressCaption& caption, ReportOptions& options,
                              const std::function<void()>& print) = 0;

    // The preview at 100 %, from which the user prints or saves a PDF; returns
    // when it is closed. Closing without printing still completes the report.
    // The document is the host's: a finished run moves it in rather than
    // copying every page.
    virtual void preview(PageDocument document, const std::string& procedure) = 0;
    // The preview of a form whose caller must know whether it reached the
    // printer (the breed society's forms, marked as notified only then): true
    // when the user printed from it. `copies` above 1 stand in the print job
    // as it opens. A host that cannot print answers false.
    virtual bool previewToPrint(const PageDocument& document, const std::string& procedure, int copies)
    {
        (void)copies;
        preview(PageDocument(document), procedure);
        return false;
    }
};

}  // namespace vlk::reports
