#include "ui/workerwait.h"

#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <algorithm>

#include <atomic>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>

#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/useraction.h"
#include "runtime/workerprogress.h"
#include "ui/mainframe.h"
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

WorkerEnd waitForWorker(QObject* window, DataContext& ctx, const WorkerJob& work, WorkerProgress& progress,
                        const std::function<void()>& tick)
{
    WorkerEnd end;
    // A read of the work that failed unanswered is the action's still once
    // the work's connection is gone: what the window does next with the
    // work's rows (a print, a post) is held back by it as the work would be.
    std::optional<FailedRead> unanswered;
    std::atomic<bool> finished{false};
    // What the work tells or asks through the errors' port (a failure, a
    // question) is put to the user on the window's thread, which runs its
    // events until the work has ended.
    ErrorManager& errors = ctx.errors();
    UserPort& port = errors.port();
    WindowThreadPort onWindow(port, window);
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
            end.cancelled = true;
        } catch (...) {
            end.failure = std::current_exception();
        }
        finished = true;
    });
    // Marked while it waits: a frame closed meanwhile asks it to stop the work.
    window->setProperty(WorkRunning, true);
    QEventLoop loop;
    QTimer timer;
    timer.setInterval(40);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        if (tick) tick();
        if (finished) loop.quit();
    });
    timer.start();
    loop.exec();
    worker.join();
    window->setProperty(WorkRunning, false);
    errors.setPort(port);
    if (unanswered) ctx.db().readFailed(std::move(*unanswered));
    return end;
}

namespace {

void stillUnder(QWidget& parent, const std::vector<QWidget*>& keep, std::vector<QPointer<QWidget>>& stilled)
{
    for (QWidget* child : parent.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() || !child->isEnabled()) continue;
        if (std::find(keep.begin(), keep.end(), child) != keep.end()) continue;
        if (std::any_of(keep.begin(), keep.end(), [&](QWidget* k) { return k && child->isAncestorOf(k); })) {
            stillUnder(*child, keep, stilled);
            continue;
        }
        child->setEnabled(false);
        stilled.emplace_back(child);
    }
}

}  // namespace

std::vector<QPointer<QWidget>> stillAllBut(QWidget& parent, const std::vector<QWidget*>& keep)
{
    std::vector<QPointer<QWidget>> stilled;
    stillUnder(parent, keep, stilled);
    return stilled;
}

void giveBack(const std::vector<QPointer<QWidget>>& stilled)
{
    for (const QPointer<QWidget>& child : stilled)
        if (child) child->setEnabled(true);
}

}  // namespace vlk::ui
