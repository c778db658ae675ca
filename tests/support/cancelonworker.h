// While one stands, a filter window's Cancel is pressed as its work's worker
// opens its connection, before the work's first step: a compile cancelled
// part way, whatever the data set's size. Or Escape once the work is under
// way (escapeOnceUnderWay, StopTheWork).
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "runtime/database.h"
#include "ui/filterwindow.h"

namespace vlk::test {

struct CancelAsWorkStarts {
    // The window whose work is cancelled; none, none is.
    QPointer<ui::FilterWindow> window;
    // Pressed on the window's thread in place of the filter window's Cancel
    // (a browse's Close).
    std::function<void()> press;

    CancelAsWorkStarts()
    {
        ui::setWorkerConnectionOpener([this](const Database& like, std::string* error) {
            if (press)
                QMetaObject::invokeMethod(qApp, press, Qt::BlockingQueuedConnection);
            else
                QMetaObject::invokeMethod(
                    window.data(), [this] { window->cancelButton()->click(); }, Qt::BlockingQueuedConnection);
            return Database::open(like.paths(), like.storeChoice(), nullptr, OpenMode::Existing, error,
                                  like.workRun());
        });
    }
    ~CancelAsWorkStarts() { ui::setWorkerConnectionOpener({}); }
    CancelAsWorkStarts(const CancelAsWorkStarts&) = delete;
    CancelAsWorkStarts& operator=(const CancelAsWorkStarts&) = delete;
};

// Once `underWay` (a window's work on its worker, its bar moved), Escape
// is pressed where the focus is: the work stopped part way.
inline void escapeOnceUnderWay(QWidget* window, std::function<bool()> underWay)
{
    auto* timer = new QTimer(window);
    timer->setInterval(2);
    QObject::connect(timer, &QTimer::timeout, window, [timer, window, underWay = std::move(underWay)] {
        if (!underWay()) return;
        timer->stop();
        timer->deleteLater();
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && window->isAncestorOf(focus) ? focus : window, Qt::Key_Escape);
    });
    timer->start();
}

// How a window test stops a window's work: as it starts (`press`, run on
// the window's thread as the worker opens its connection), or with Escape
// once `underWay` holds (`moved` then set), as escapeOnceUnderWay does.
struct StopTheWork {
    std::optional<CancelAsWorkStarts> starts;
    bool moved = false;
    StopTheWork(QWidget* window, bool atStart, std::function<void()> press, std::function<bool()> underWay)
    {
        if (atStart) {
            starts.emplace().press = std::move(press);
            return;
        }
        escapeOnceUnderWay(window, [this, underWay = std::move(underWay)] { return moved = underWay(); });
    }
};

}  // namespace vlk::test
