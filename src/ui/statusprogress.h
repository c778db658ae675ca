// A progress window for work that runs to its end on its own and that the
// user only watches: a heading, the text of the part that runs, and a bar
// whose bound each part sets as it begins. There is nothing to press: the
// window closes when the work is done. It keeps its place under its
// procedure's name, and lets its events through whenever it is told the
// progress, as the work runs on the window's own thread.
#pragma once

#include <QElapsedTimer>

#include <cstdint>
#include <filesystem>
#include <string>

#include "ui/procedurewindow.h"

class QLabel;
class QProgressBar;

namespace vlk::ui {

class StatusProgressWindow : public ProcedureDialog {
public:
    StatusProgressWindow(const QString& caption, std::string procedure, std::filesystem::path settingsFile,
                         QWidget* parent = nullptr);

    void setHeading(const QString& text);
    void setText(const QString& text);
    void setBound(std::uint32_t upper);
    void setValue(std::uint32_t value);

    QLabel* heading() const { return heading_; }
    QLabel* text() const { return text_; }
    QProgressBar* bar() const { return bar_; }

    // Closes the window once the work is done, keeping its place.
    void finish() { ProcedureDialog::done(Accepted); }
    // Escape and the close box leave the work running and the window open.
    void reject() override {}

private:
    void letEventsThrough(bool now = false);

    QLabel* heading_;
    QLabel* text_;
    QProgressBar* bar_;
    std::uint32_t bound_ = 0;
    QElapsedTimer sinceEvents_;
};

}  // namespace vlk::ui
