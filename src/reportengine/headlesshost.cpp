/*
 * Stands in for the user and the windows of a report: button presses are queued beforehand, and
 * what would have been shown is kept in members to be read afterwards. Cancelling is decided by
 * counting progress calls or work steps.
 */
#include "reportengine/headlesshost.h"

#include <optional>
#include <utility>

#include "reportengine/textmetrics.h"
#include "runtime/workerprogress.h"

namespace vlk::reports {

HeadlessReportHost::HeadlessReportHost() : measure_(&standardTextMeasure()) {}

void HeadlessReportHost::openProgress(ProgressKind kind, const std::string& procedure)
{
    progressKind_ = kind;
    caption_ = {};
    procedure_ = procedure;
    progressOpen_ = true;
}

bool HeadlessReportHost::progress(int percent)
{
    ++progressCalls_;
    lastPercent_ = percent;
    // With cancelAt_ 3, calls one and two answer true and the third false. The count carries on
    // from one progress window to the next.
    return cancelAt_ == 0 || progressCalls_ < cancelAt_;
}

void HeadlessReportHost::closeProgress()
{
    progressOpen_ = false;
}

bool HeadlessReportHost::waitForPrint(const std::string& procedure, const ProgressCaption& caption,
                                      ReportOptions& options, const std::function<void()>& print)
{
    procedure_ = procedure;
    caption_ = caption;
    optionsShown_ = options;
    refusals_.clear();
    while (!presses_.empty()) {
        Press press = std::move(presses_.front());
        presses_.pop_front();
        if (!press.print) return false;
        if (press.edit) press.edit(options);
        std::optional<OptionRefusal> refused;
        if (options.check) refused = options.check(options);
        // The work starts only when the check has passed, and may itself refuse; options.workOn
        // must then be set.
        if (!refused && options.work) {
            WorkerProgress progress;
            progress.cancelAfter(cancelWorkAt_);
            try {
                refused = options.work(options, *options.workOn, progress);
            } catch (const WorkCancelled&) {
                return false;
            }
        }
        // A refusal blanks the dates it names and uses up this press. The next press starts from
        // the options as edited so far.
        if (refused) {
            for (const std::size_t d : refused->clears) options.dates.at(d).value = Date();
            refusals_.push_back(std::move(*refused));
            continue;
        }
        print();
        return true;
    }
    return false;
}

void HeadlessReportHost::preview(PageDocument document, const std::string& procedure)
{
    previewed_ = std::move(document);
    procedure_ = procedure;
}

bool HeadlessReportHost::previewToPrint(const PageDocument& document, const std::string& procedure, int copies)
{
    preview(PageDocument(document), procedure);
    // Counts below 1 are recorded as 1, leaving 0 to mean that no such preview opened.
    copies_ = copies > 1 ? copies : 1;
    return prints_;
}

}  // namespace vlk::reports
