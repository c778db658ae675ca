// The filter window's work on a worker thread: the work's own connection to
// the data set, its progress shown on the window's bar, and what it met
// handed back to the window's action once it ends.
#include "ui/filterwindow.h"
#include "ui/mainframe.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <atomic>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/useraction.h"
#include "runtime/workerprogress.h"
#include "ui/windowthreadport.h"

namespace vlk::ui {

namespace {

WorkerConnectionOpener& workerConnectionOpener()
{
    static WorkerConnectionOpener opener;
    return opener;
}

std::unique_ptr<Database> openWorkerConnection(const Database& like, std::string* error)
{
    if (const WorkerConnectionOpener& opener = workerConnectionOpener()) return opener(like, error);
    return Database::open(like.paths(), like.storeChoice(), nullptr, OpenMode::Existing, error, like.workRun());
}

}  // namespace

void setWorkerConnectionOpener(WorkerConnectionOpener opener)
{
    workerConnectionOpener() = std::move(opener);
}

bool FilterWindow::runOnWorker(DataContext& ctx, const WorkerJob& work, int textCell)
{
    WorkerProgress progress;
    std::exception_ptr failure;
    // A read of the work that failed unanswered is the action's still once
    // the work's connection is gone: what the window does next with the
    // work's rows (a print, a post) is held back by it as the work would be.
    std::optional<FailedRead> unanswered;
    std::atomic<bool> finished{false};
    bool cancelled = false;
    // Everything but Cancel (and the bar) waits with the window; the focus
    // comes back where it was.
    const QPointer<QWidget> focused = isAncestorOf(QApplication::focusWidget()) ? QApplication::focusWidget() : nullptr;
    std::vector<QPointer<QWidget>> stilled;
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child != cancel_ && child != progress_ && child->isEnabled()) {
            child->setEnabled(false);
            stilled.emplace_back(child);
        }
    // The focus the stilled controls let go is the window's own meanwhile:
    // Escape there asks the work to stop, as Cancel does (gone to nothing,
    // the key would reach no window at all).
    if (focused && !focused->isEnabled()) setFocus(Qt::OtherFocusReason);
    const bool wasBusy = std::exchange(busy_, true);
    working_ = &progress;
    setProperty(WorkRunning, true);
    // What the work tells or asks through the errors' port (a failure, a
    // question) is put to the user on the window's thread, which runs its
    // events until the work has ended.
    ErrorManager& errors = ctx.errors();
    UserPort& port = errors.port();
    WindowThreadPort onWindow(port, this);
    errors.setPort(onWindow);
    std::thread worker([&, action = UserAction::current()] {
        // The work is the window's action: a file it writes after a read of
        // the action failed is not put in place, wherever the read failed.
        const UserAction within(action);
        try {
            std::string error;
            const std::unique_ptr<Database> db = openWorkerConnection(ctx.db(), &error);
            if (!db) throw std::runtime_error("the work's connection cannot be opened: " + error);
            DataContext own(*db, ctx.errors());
            own.shareWorkTablesWith(ctx);
            work(own, progress);
            if (const FailedRead* read = db->unansweredRead()) unanswered = *read;
        } catch (const WorkCancelled&) {
            cancelled = true;
        } catch (...) {
            failure = std::current_exception();
        }
        finished = true;
    });
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(40);
    // The bar spans the work's count for the run, and what it spanned after.
    const int barTop = progress_ ? progress_->maximum() : 0;
    const auto show = [&] {
        if (progress_ && progress_->maximum() != progress.cycle()) progress_->setRange(0, progress.cycle());
        setProgress(progress.value());
        if (textCell >= 0 && control(textCell)) setText(textCell, QString::fromStdString(progress.text()));
        if (finished) loop.quit();
    };
    connect(&tick, &QTimer::timeout, &loop, show);
    tick.start();
    loop.exec();
    worker.join();
    // Taken now: the controls given back below move the focus, whose hook
    // must not close the window under this one.
    const std::optional<int> closeAsked = std::exchange(closeAfterWork_, std::nullopt);
    errors.setPort(port);
    if (unanswered) ctx.db().readFailed(std::move(*unanswered));
    working_ = nullptr;
    setProperty(WorkRunning, false);
    busy_ = wasBusy;
    for (const QPointer<QWidget>& child : stilled)
        if (child) child->setEnabled(true);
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
    if (failure) std::rethrow_exception(failure);
    return !cancelled && !closeAsked;
}

void FilterWindow::closeAsAskedMeanwhile()
{
    if (closeAfterWork_ && !busy_ && !working_) done(*std::exchange(closeAfterWork_, std::nullopt));
}

}  // namespace vlk::ui
