/*
 * Shows a report's progress, previews and print options in windows, and tells the report whether
 * to go on. A progress window stands from openProgress() until closeProgress(), whereas previews
 * and the options window are locals that block their caller until they close. While waitForPrint()
 * runs its window, waiting_ leads to it: percentages go there and previews open over it. A cancel
 * is kept in cancelled_ until the next openProgress().
 */
#include "ui/qtreporthost.h"

#include <QLabel>

#include "ui/reportfonts.h"
#include "ui/reportoptionswindow.h"
#include "ui/reportpainter.h"
#include "ui/reportpreview.h"
#include "ui/reportprogress.h"

namespace vlk::ui {

QtReportHost::QtReportHost(UserPort& port, std::filesystem::path settingsFile, QWidget* parent)
    : port_(port), settingsFile_(std::move(settingsFile)), parent_(parent)
{
}

QtReportHost::~QtReportHost()
{
    closeProgress();
}

const reports::TextMeasure& QtReportHost::measure() const
{
    return reportMeasure();
}

void QtReportHost::openProgress(reports::ProgressKind kind, const std::string& procedure)
{
    closeProgress();
    // Reset ahead of the return below, so that an earlier cancel does not stop a report printed in
    // the options window.
    cancelled_ = false;
    // The report prints in the window that waited for its Print.
    if (waiting_) return;
    cancelled_ = false;
    progress_ = new ReportProgressDialog(kind, procedure, settingsFile_, parent_.data());
    progress_->start();
}

bool QtReportHost::progress(int percent)
{
    if (waiting_) {
        // Cancel there while the report prints closes the window and stops the report.
        waiting_->showProgress(percent);
        if (!waiting_->isVisible()) cancelled_ = true;
        return !cancelled_;
    }
    // A cancel sticks: once refused at 40, the call for 41 returns false too, whatever the window
    // then answers. With no progress window the flag alone decides.
    if (progress_ && !progress_->setProgress(percent)) cancelled_ = true;
    return !cancelled_;
}

void QtReportHost::captionProgress(const reports::ProgressCaption& caption)
{
    // Dropped while the options window waits, since no progress window is open then.
    if (progress_) progress_->setCaption(caption);
}

void QtReportHost::progressText(const std::string& text)
{
    if (progress_) progress_->setMessage(QString::fromStdString(text));
}

void QtReportHost::closeProgress()
{
    if (!progress_) return;
    // Closing stores its place (a cancelled window stored it as it closed).
    if (progress_->isVisible()) progress_->accept();
    delete progress_.data();
}

void QtReportHost::preview(reports::PageDocument document, const std::string& procedure)
{
    closeProgress();
    ReportPreview window(document, procedure, settingsFile_, port_, over());
    window.runModal();
}

bool QtReportHost::previewToPrint(const reports::PageDocument& document, const std::string& procedure, int copies)
{
    closeProgress();
    ReportPreview window(document, procedure, settingsFile_, port_, over());
    window.setCopies(copies);
    window.runModal();
    return window.printed();
}

bool QtReportHost::waitForPrint(const std::string& procedure, const reports::ProgressCaption& caption,
                                reports::ReportOptions& options, const std::function<void()>& print)
{
    closeProgress();
    ReportOptionsWindow window(procedure, caption, options, print, port_, settingsFile_, parent_.data());
    waiting_ = &window;
    window.runModal();
    // Cleared before passHaltOn(), which may throw: the host must not keep pointing at a local
    // window that the unwinding destroys.
    waiting_ = nullptr;
    // A report that halted while it printed in the window ends its caller's procedure too.
    window.procedure().passHaltOn();
    return window.printed();
}

QWidget* QtReportHost::over() const
{
    if (waiting_) return waiting_.data();
    return parent_.data();
}

ReportOptionsWindow* QtReportHost::optionsWindow() const
{
    return waiting_.data();
}

ReportProgressDialog* QtReportHost::progressWindow() const
{
    return progress_.data();
}

}  // namespace vlk::ui
