// While one stands, a filter window's Cancel is pressed as its work's worker
// opens its connection, before the work's first step: a compile cancelled
// part way, whatever the data set's size.
#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>

#include <functional>
#include <memory>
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

}  // namespace vlk::test
