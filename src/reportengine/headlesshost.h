// A report host with no window: it measures with the standard table, keeps
// the document the preview would show, and cancels only when told to. The
// report API and the tests run reports on it.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "reportengine/reporthost.h"

namespace vlk::reports {

class HeadlessReportHost : public ReportHost {
public:
    HeadlessReportHost();
    explicit HeadlessReportHost(const TextMeasure& measure) : measure_(&measure) {}

    // The Cancel button pressed at the `calls`th progress report (1: the first).
    void cancelAtProgress(int calls) { cancelAt_ = calls; }
    // The Cancel of a window that waits for Print pressed at the `steps`th
    // step of the work its Print runs (0: never): the window then closes
    // with nothing printed, as it does once its worker has stopped.
    void cancelWorkAfter(int steps) { cancelWorkAt_ = steps; }
    // Whether the user prints from a preview that asks (previewToPrint).
    void userPrints(bool prints) { prints_ = prints; }
    // What the user does in a window that waits for Print, in turn: changes
    // the options as `edit` does and presses Print, or presses Cancel. With
    // nothing more to do the user cancels.
    void pressPrint(std::function<void(ReportOptions&)> edit = {}) { presses_.push_back({true, std::move(edit)}); }
    void pressCancel() { presses_.push_back({false, {}}); }

    const TextMeasure& measure() const override { return *measure_; }
    void openProgress(ProgressKind kind, const std::string& procedure) override;
    bool progress(int percent) override;
    void captionProgress(const ProgressCaption& caption) override { caption_ = caption; }
    void progressText(const std::string& text) override { texts_.push_back(text); }
    void closeProgress() override;
    bool waitForPrint(const std::string& procedure, const ProgressCaption& caption, ReportOptions& options,
                      const std::function<void()>& print) override;
    void preview(PageDocument document, const std::string& procedure) override;
    bool previewToPrint(const PageDocument& document, const std::string& procedure, int copies) override;

    // What the last run showed: the document previewed (none when no
    // preview opened), the progress window it opened and how often it
    // reported progress.
    const std::optional<PageDocument>& previewed() const { return previewed_; }
    std::optional<ProgressKind> progressKind() const { return progressKind_; }
    const std::string& procedure() const { return procedure_; }
    int progressCalls() const { return progressCalls_; }
    // The copies the print job would have had (0: no preview asked to print).
    int copiesAsked() const { return copies_; }
    int lastPercent() const { return lastPercent_; }
    // The title and Print tip the report gave its window (empty: the shape's).
    const ProgressCaption& caption() const { return caption_; }
    // The options as the last waiting window opened with them, and the
    // refusals it told.
    const std::optional<ReportOptions>& optionsShown() const { return optionsShown_; }
    const std::vector<OptionRefusal>& refusals() const { return refusals_; }
    bool progressOpen() const { return progressOpen_; }
    // Every line the runs showed in their progress windows, in turn.
    const std::vector<std::string>& progressTexts() const { return texts_; }

private:
    const TextMeasure* measure_;
    int cancelAt_ = 0;
    int cancelWorkAt_ = 0;
    bool prints_ = false;
    int copies_ = 0;
    std::optional<PageDocument> previewed_;
    std::optional<ProgressKind> progressKind_;
    std::string procedure_;
    int progressCalls_ = 0;
    int lastPercent_ = -1;
    bool progressOpen_ = false;
    ProgressCaption caption_;
    struct Press {
        bool print;
        std::function<void(ReportOptions&)> edit;
    };
    std::deque<Press> presses_;
    std::optional<ReportOptions> optionsShown_;
    std::vector<OptionRefusal> refusals_;
    std::vector<std::string> texts_;
};

}  // namespace vlk::reports
