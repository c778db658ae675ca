// The window side of a running report: text measured with the report fonts,
// the progress windows with Cancel, and the preview, all on the calling
// window's thread.
#pragma once

#include <QPointer>

#include <filesystem>
#include <string>

#include "reportengine/reporthost.h"

class QWidget;

namespace vlk {
class UserPort;
}

namespace vlk::ui {

class ReportOptionsWindow;
class ReportProgressDialog;

class QtReportHost : public reports::ReportHost {
public:
    // Windows open over `parent`; their places are kept in `settingsFile`
    // (none kept when empty); the preview tells failures through `port`.
    QtReportHost(UserPort& port, std::filesystem::path settingsFile, QWidget* parent = nullptr);
    ~QtReportHost() override;

    const reports::TextMeasure& measure() const override;

    void openProgress(reports::ProgressKind kind, const std::string& procedure) override;
    bool progress(int percent) override;
    void captionProgress(const reports::ProgressCaption& caption) override;
    void progressText(const std::string& text) override;
    void closeProgress() override;
    bool waitForPrint(const std::string& procedure, const reports::ProgressCaption& caption,
                      reports::ReportOptions& options, const std::function<void()>& print) override;

    void preview(reports::PageDocument document, const std::string& procedure) override;
    bool previewToPrint(const reports::PageDocument& document, const std::string& procedure, int copies) override;

    // The open progress window, or null.
    ReportProgressDialog* progressWindow() const;
    // The open window that waits for Print, or null.
    ReportOptionsWindow* optionsWindow() const;

private:
    // What the preview opens over: the window the report printed in, else the caller's.
    QWidget* over() const;

    UserPort& port_;
    std::filesystem::path settingsFile_;
    QPointer<QWidget> parent_;
    // Owned here; the pointer also clears should the parent delete it first.
    QPointer<ReportProgressDialog> progress_;
    // While a report waits for Print, and while it prints in that window.
    QPointer<ReportOptionsWindow> waiting_;
    bool cancelled_ = false;
};

}  // namespace vlk::ui
