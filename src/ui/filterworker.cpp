// The filter window's work on a worker thread: the work's own connection to
// the data set, its progress shown on the window's bar, and what it met
// handed back to the window's action once it ends.
#include "ui/filterwindow.h"

#include <QApplication>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "runtime/workerprogress.h"
#include "ui/procedurewindow.h"
#include "ui/workerwait.h"

namespace vlk::ui {

bool FilterWindow::runOnWorker(DataContext& ctx, const WorkerJob& work, int textCell)
{
    WorkerProgress progress;
    // Everything but Cancel (and the bar) waits with the window; the focus
    // comes back where it was.
    const QPointer<QWidget> focused = isAncestorOf(QApplication::focusWidget()) ? QApplication::focusWidget() : nullptr;
    const std::vector<QPointer<QWidget>> stilled = stillAllBut(*this, {cancel_, progress_});
    // The focus the stilled controls let go is the window's own meanwhile:
    // Escape there asks the work to stop, as Cancel does (gone to nothing,
    // the key would reach no window at all).
    if (focused && !focused->isEnabled()) setFocus(Qt::OtherFocusReason);
    const bool wasBusy = std::exchange(busy_, true);
    working_ = &progress;
    // The bar spans the work's count for the run, and what it spanned after.
    const int barTop = progress_ ? progress_->maximum() : 0;
    const WorkerEnd end = waitForWorker(this, ctx, work, progress, [&] {
        if (progress_ && progress_->maximum() != progress.cycle()) progress_->setRange(0, progress.cycle());
        setProgress(progress.value());
        if (textCell >= 0 && control(textCell)) setText(textCell, QString::fromStdString(progress.text()));
    });
    // Taken now: the controls given back below move the focus, whose hook
    // must not close the window under this one.
    const std::optional<int> closeAsked = std::exchange(closeAfterWork_, std::nullopt);
    working_ = nullptr;
    busy_ = wasBusy;
    giveBack(stilled);
    if (progress_) progress_->setRange(0, barTop);
    setProgress(0);
    if (textCell >= 0 && control(textCell)) setText(textCell, {});
    if (focused && focused->isEnabled() && focused->isVisible()) focused->setFocus(Qt::OtherFocusReason);
    // The close the user asked for while the work ran waits for the hook
    // that ran it (a print goes on to its preview, which the close would
    // tear down under it): the hook learns it here and leaves, and the
    // window closes as the hook ends. Run outside a hook, it closes next.
    if (closeAsked && wasBusy) {
        closeAfterWork_ = closeAsked;
    } else if (closeAsked) {
        const int result = *closeAsked;
        QMetaObject::invokeMethod(this, [this, result] { done(result); }, Qt::QueuedConnection);
    }
    if (end.failure) std::rethrow_exception(end.failure);
    return !end.cancelled && !closeAsked;
}

void FilterWindow::whenShown(std::function<void()> work)
{
    afterShown(*this, [this, work = std::move(work)] { if (!closed_) work(); });
}

void FilterWindow::closeAsAskedMeanwhile()
{
    if (closeAfterWork_ && !busy_ && !working_) done(*std::exchange(closeAfterWork_, std::nullopt));
}

}  // namespace vlk::ui
