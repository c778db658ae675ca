/*
 * Ties a bar and a line of text to one worker run. run() stills the window, waits with a tick that
 * copies the progress into the two widgets, then undoes what it changed. The progress object lives
 * on run()'s stack and working_ points at it only during the wait, which is how stopWork(), called
 * from an event handled meanwhile, reaches the work.
 */
#include "ui/workstrip.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <exception>
#include <vector>

#include "runtime/workerprogress.h"

namespace vlk::ui {

WorkStrip::WorkStrip(QWidget& window, const std::function<void(QWidget& strip)>& place) : window_(window)
{
    strip_ = new QWidget(&window);
    auto* row = new QHBoxLayout(strip_);
    row->setContentsMargins(0, 0, 0, 0);
    text_ = new QLabel(strip_);
    bar_ = new QProgressBar(strip_);
    bar_->setTextVisible(false);
    row->addWidget(text_);
    row->addWidget(bar_, 1);
    strip_->hide();
    place(*strip_);
}

WorkerEnd WorkStrip::run(DataContext& ctx, const WorkerJob& work, QPushButton* stop)
{
    WorkerProgress progress;
    // Noted before the controls are stilled, since Qt moves the focus off a control that is
    // disabled.
    const QPointer<QWidget> focused =
        window_.isAncestorOf(QApplication::focusWidget()) ? QApplication::focusWidget() : nullptr;
    std::vector<QWidget*> keep{strip_};
    if (stop) keep.push_back(stop);
    const std::vector<QPointer<QWidget>> stilled = stillAllBut(window_, keep);
    strip_->show();
    if (stop && stop->isVisible()) stop->setFocus(Qt::OtherFocusReason);
    working_ = &progress;
    WorkerEnd end;
    try {
        end = waitForWorker(&window_, ctx, work, progress, [&] {
            if (bar_->maximum() != progress.cycle()) bar_->setRange(0, progress.cycle());
            bar_->setValue(progress.value());
            text_->setText(QString::fromStdString(progress.text()));
        });
    } catch (...) {
        end.failure = std::current_exception();
    }
    // Cleared on the failure path too, because progress dies with this call.
    working_ = nullptr;
    giveBack(stilled);
    bar_->setValue(0);
    text_->clear();
    strip_->hide();
    if (focused && focused->isEnabled() && focused->isVisible()) focused->setFocus(Qt::OtherFocusReason);
    return end;
}

bool WorkStrip::stopWork()
{
    if (!working_) return false;
    working_->cancel();
    return true;
}

}  // namespace vlk::ui
