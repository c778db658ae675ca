// The windows a running report shows while it lays out its pages:
// "Progress..." (the work-table shape: a thermometer, the percentage done and
// Cancel) and "Report Progress..." (the hand-driven shape: a sheet with the
// progress bar, Print and Cancel). Both keep their place under the report's
// procedure name. The report runs on the window's own thread, so the window
// lets its events through whenever it is told the progress.
#pragma once

#include <QElapsedTimer>

#include <filesystem>
#include <string>

#include "reportengine/reporthost.h"
#include "ui/procedurewindow.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace vlk::ui {

class ReportProgressDialog : public ProcedureDialog {
public:
    ReportProgressDialog(reports::ProgressKind kind, std::string procedure, std::filesystem::path settingsFile,
                         QWidget* parent = nullptr);

    // Shows the window (modal to the application: the caller waits for the report).
    void start();
    // 0..100. False once the user pressed Cancel or closed the window.
    bool setProgress(int percent);
    bool cancelled() const { return cancelled_; }
    // The report's own title, Print tip and message; an empty one keeps the shape's.
    // The window widens to show the whole of its title and message.
    void setCaption(const reports::ProgressCaption& caption);
    // The line naming the pass under way (the "Progress..." shape's).
    void setMessage(const QString& text);

    QProgressBar* bar() const { return bar_; }
    QLabel* percentText() const { return percent_; }
    QLabel* userText() const { return userText_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* printButton() const { return print_; }
    QTabWidget* sheet() const { return sheet_; }

    void reject() override;

private:
    void widenToFit();

    QProgressBar* bar_ = nullptr;
    QLabel* percent_ = nullptr;
    QLabel* userText_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* print_ = nullptr;
    QTabWidget* sheet_ = nullptr;
    QElapsedTimer sinceEvents_;
    bool cancelled_ = false;
};

}  // namespace vlk::ui
