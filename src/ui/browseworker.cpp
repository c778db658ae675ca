// The maintenance browse's work on a worker thread: a bar above its row of
// buttons while the work runs, Close, Escape and the close box asking it to
// stop, the window closing once it has.
#include "ui/maintenancebrowse.h"

#include <QApplication>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTabWidget>
#include <QPushButton>

#include <exception>
#include <utility>
#include <vector>

#include "runtime/workerprogress.h"

namespace vlk::ui {

bool MaintenanceBrowse::runOnWorker(const WorkerJob& work)
{
    if (!workStrip_) {
        workStrip_ = new QWidget(this);
        auto* row = new QHBoxLayout(workStrip_);
        row->setContentsMargins(0, 0, 0, 0);
        workText_ = new QLabel(workStrip_);
        workBar_ = new QProgressBar(workStrip_);
        workBar_->setTextVisible(false);
        row->addWidget(workText_);
        row->addWidget(workBar_, 1);
        // Above the row of buttons, wherever that stands.
        QBoxLayout* box = buttonsBox_;
        const int at = box ? box->indexOf(buttons_) : -1;
        if (box && at >= 0)
            box->insertWidget(at, workStrip_);
        else if (box)
            box->addWidget(workStrip_);
    }
    WorkerProgress progress;
    const QPointer<QWidget> focused = isAncestorOf(QApplication::focusWidget()) ? QApplication::focusWidget() : nullptr;
    // The bar in sight: on a window with pages, the page that holds it comes
    // forward (a pass started from a page of particulars), and the page the
    // user was on comes back once the work has run whole.
    const int pageWas = sheet_ ? sheet_->currentIndex() : -1;
    if (sheet_)
        for (int i = 0; i < sheet_->count(); ++i)
            if (sheet_->widget(i)->isAncestorOf(workStrip_)) sheet_->setCurrentIndex(i);
    const std::vector<QPointer<QWidget>> stilled = stillAllBut(*this, {close_, workStrip_});
    workStrip_->show();
    // Close holds the focus meanwhile: Escape, Enter or a click there stops the work.
    if (close_->isVisible()) close_->setFocus(Qt::OtherFocusReason);
    working_ = &progress;
    WorkerEnd end;
    try {
        end = waitForWorker(this, ctx_, work, progress, [&] {
            if (workBar_->maximum() != progress.cycle()) workBar_->setRange(0, progress.cycle());
            workBar_->setValue(progress.value());
            workText_->setText(QString::fromStdString(progress.text()));
        });
    } catch (...) {
        end.failure = std::current_exception();
    }
    working_ = nullptr;
    const std::optional<int> closeAsked = std::exchange(closeAfterWork_, std::nullopt);
    giveBack(stilled);
    workBar_->setValue(0);
    workText_->clear();
    workStrip_->hide();
    if (focused && focused->isEnabled() && focused->isVisible()) focused->setFocus(Qt::OtherFocusReason);
    // The window closes once the hook that ran the work has left.
    if (closeAsked) {
        const int result = *closeAsked;
        QMetaObject::invokeMethod(this, [this, result] { done(result); }, Qt::QueuedConnection);
    }
    if (end.failure) std::rethrow_exception(end.failure);
    const bool whole = !end.cancelled && !closeAsked;
    if (whole && sheet_ && pageWas >= 0 && pageWas < sheet_->count()) sheet_->setCurrentIndex(pageWas);
    return whole;
}

}  // namespace vlk::ui
