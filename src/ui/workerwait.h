// Long work of a window on a worker thread: the work's own connection to the
// data set, whose context shares the window's work tables, while the
// window's thread runs its events (it repaints, follows the work's progress
// and takes the user's Cancel). Every window that runs work so waits here.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QPointer>

#include "runtime/workrunner.h"

class QObject;
class QWidget;

namespace vlk {
class Database;
class DataContext;
class WorkerProgress;
}

namespace vlk::ui {

// How a window's worker opens a connection of its own to the data set of
// `like`, on its store and in its run. By default with the user's own
// password file for a server; the program sets one that also gives the
// password asked at log-in. An empty function restores the default.
using WorkerConnectionOpener = std::function<std::unique_ptr<Database>(const Database& like, std::string* error)>;
void setWorkerConnectionOpener(WorkerConnectionOpener opener);

// The work a window hands its worker, as every Qt-free operation names it.
using WorkerJob = WorkerWork;

struct WorkerEnd {
    bool cancelled = false;        // the work met the user's cancel (WorkCancelled)
    std::exception_ptr failure;    // what else ended it, to be thrown again on the window's thread
};

// Runs `work` on a worker thread with a connection of its own sharing the
// work tables of `ctx`, and returns once it has ended; meanwhile `window`'s
// thread runs its events and `tick` every 40 ms and once at the end (the
// window's bar following `progress`). What the work tells or asks through
// the errors' port is put to the user on the window's thread. A read of the
// work that failed unanswered is `ctx`'s connection's from then on
// (Database::unansweredRead).
WorkerEnd waitForWorker(QObject* window, DataContext& ctx, const WorkerJob& work, WorkerProgress& progress,
                        const std::function<void()>& tick);

// While a work runs: every enabled control under `parent` disabled but those
// in `keep` (and the containers that hold them); the controls it disabled,
// for giveBack to enable again once the work has ended.
std::vector<QPointer<QWidget>> stillAllBut(QWidget& parent, const std::vector<QWidget*>& keep);
void giveBack(const std::vector<QPointer<QWidget>>& stilled);

}  // namespace vlk::ui
