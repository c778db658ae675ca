// A window's long work on a worker thread (ui/workerwait.h) with a bar and
// its line of text standing in the window while the work runs: every
// control but the one that stops the work is stilled meanwhile, that one
// holds the focus (Escape, Enter or a click there stops the work), and the
// focus comes back to where it was once the work has ended. A window that
// runs work so keeps one strip and asks it to stop when the user closes the
// window meanwhile.
#pragma once

#include <functional>

#include <QPointer>

#include "ui/workerwait.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace vlk {
class DataContext;
class WorkerProgress;
}

namespace vlk::ui {

class WorkStrip {
public:
    // `place` lays the strip into its window as it is made, hidden.
    WorkStrip(QWidget& window, const std::function<void(QWidget& strip)>& place);
    WorkStrip(const WorkStrip&) = delete;
    WorkStrip& operator=(const WorkStrip&) = delete;

    // Runs `work` over `ctx` while the window waits with its events flowing,
    // `stop` (null: none) left working and given the focus. What ended the
    // work otherwise is handed back in `failure`, the window put back first.
    WorkerEnd run(DataContext& ctx, const WorkerJob& work, QPushButton* stop);
    bool working() const { return working_ != nullptr; }
    // The work under way asked to stop; false when none runs.
    bool stopWork();

    QWidget* widget() const { return strip_; }
    QProgressBar* bar() const { return bar_; }
    QLabel* text() const { return text_; }

private:
    QWidget& window_;
    QWidget* strip_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QLabel* text_ = nullptr;
    WorkerProgress* working_ = nullptr;
};

}  // namespace vlk::ui
