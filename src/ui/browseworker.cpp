// The maintenance browse's work on a worker thread: a bar above its row of
// buttons while the work runs, Close, Escape and the close box asking it to
// stop, the window closing once it has.
#include "ui/maintenancebrowse.h"

#include <QBoxLayout>
#include <QTabWidget>

#include <exception>
#include <utility>

#include "ui/workstrip.h"

namespace vlk::ui {

bool MaintenanceBrowse::runOnWorker(const WorkerJob& work)
{
    if (!strip_)
        strip_ = std::make_unique<WorkStrip>(*this, [this](QWidget& strip) {
            // Above the row of buttons, wherever that stands.
            QBoxLayout* box = buttonsBox_;
            const int at = box ? box->indexOf(buttons_) : -1;
            if (box && at >= 0)
                box->insertWidget(at, &strip);
            else if (box)
                box->addWidget(&strip);
        });
    // The bar in sight: on a window with pages, the page that holds it comes
    // forward (a pass started from a page of particulars), and the page the
    // user was on comes back once the work has run whole.
    const int pageWas = sheet_ ? sheet_->currentIndex() : -1;
    if (sheet_)
        for (int i = 0; i < sheet_->count(); ++i)
            if (sheet_->widget(i)->isAncestorOf(strip_->widget())) sheet_->setCurrentIndex(i);
    // Close holds the focus meanwhile: Escape, Enter or a click there stops the work.
    const WorkerEnd end = strip_->run(ctx_, work, close_);
    const std::optional<int> closeAsked = std::exchange(closeAfterWork_, std::nullopt);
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
