// The window of a hand-driven report that waits for the user before it
// prints: the report's options (dates, one choice) on a sheet of one tab
// with the progress bar, Print and Cancel. Print checks the options as the
// report says (a refusal told, the focus back on its date, the window left
// as the user typed it), then prints in the window, its progress in the
// bar, and closes; Cancel closes it with nothing printed. Work the report
// asks for on Print (its rows built) runs on the window's worker, its count
// on the bar; a Cancel meanwhile stops it and closes the window.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "reportengine/reporthost.h"
#include "reportengine/reportoptions.h"
#include "ui/filterwindow.h"

class QWidget;

namespace vlk {
class UserPort;
}

namespace vlk::ui {

class ReportOptionsWindow : public FilterWindow {
public:
    // The controls: each date's entry is its index, the choice comes after them.
    ReportOptionsWindow(std::string procedure, const reports::ProgressCaption& caption, reports::ReportOptions& options,
                        std::function<void()> print, UserPort& port, std::filesystem::path settingsFile,
                        QWidget* parent = nullptr);

    int choiceControl() const { return static_cast<int>(options_.dates.size()); }
    // True once Print printed.
    bool printed() const { return printed_; }
    // The progress of the report printing in the window, 0..100.
    void showProgress(int percent);

private:
    static FilterDefinition definition(ReportOptionsWindow* self, std::string procedure,
                                       const reports::ProgressCaption& caption, const reports::ReportOptions& options,
                                       UserPort& port, std::filesystem::path settingsFile);
    bool printPressed();
    // The options as the window shows them now.
    reports::ReportOptions typed() const;
    void dateLeft(std::size_t date);

    reports::ReportOptions& options_;
    std::function<void()> print_;
    UserPort& port_;
    bool printed_ = false;
};

}  // namespace vlk::ui
