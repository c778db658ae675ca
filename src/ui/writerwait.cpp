/*
 * Shows a wait of the writers' queue on screen and carries the user's Cancel back to it. The
 * constructor's hook brings each report to told(): the first one builds the box, later ones
 * refresh its text, and each answers whether to go on waiting. A report marked over, or the
 * destructor, takes everything down through end().
 */
#include "ui/writerwait.h"

#include <QApplication>
#include <QMainWindow>
#include <QProgressDialog>
#include <QStatusBar>

#include "ui/qtstring.h"

namespace vlk::ui {
namespace {

QStatusBar* frameStatusBar()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* frame = qobject_cast<QMainWindow*>(top); frame && frame->isVisible()) return frame->statusBar();
    return nullptr;
}

}  // namespace

QString writerWaitText(const WriterWait& holder)
{
    // The first case that holds wins, so a login is named only when neither flag is set. Login
    // "ann" on machine "pc4" ends the line with "(ann at pc4)...".
    if (holder.unanswered) return QStringLiteral("Waiting for the server to answer...");
    if (holder.lock) return QStringLiteral("Waiting for a lock held outside the program on the data set's tables...");
    if (holder.login.empty()) return QStringLiteral("Waiting for another station's work to end...");
    QString who = fromUtf8(holder.login);
    if (!holder.machine.empty()) who += QStringLiteral(" at ") + fromUtf8(holder.machine);
    return QStringLiteral("Waiting for another station's work to end (%1)...").arg(who);
}

WriterWaitBox::WriterWaitBox()
{
    previous_ = WriterQueue::setWaitHook([this](const WriterWait& wait) { return told(wait); });
}

WriterWaitBox::~WriterWaitBox()
{
    end();
    WriterQueue::setWaitHook(std::move(previous_));
}

WaitAnswer WriterWaitBox::told(const WriterWait& wait)
{
    if (wait.over) {
        end();
        return WaitAnswer::Wait;
    }
    const QString text = writerWaitText(wait);
    if (!box_) {
        cancelled_ = false;
        box_ = new QProgressDialog(text, QStringLiteral("Cancel"), 0, 0, QApplication::activeWindow());
        box_->setWindowTitle(QStringLiteral("Waiting"));
        box_->setWindowModality(Qt::ApplicationModal);
        box_->setAutoReset(false);
        box_->setAutoClose(false);
        box_->setMinimumDuration(0);
        QObject::connect(box_, &QProgressDialog::canceled, [this] { cancelled_ = true; });
        box_->show();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        cursor_ = true;
    } else if (box_->labelText() != text) {
        box_->setLabelText(text);
    }
    if (QStatusBar* bar = frameStatusBar()) bar->showMessage(text);
    // Cancel is noticed only while events are pumped; a click handled here sets cancelled_ in time
    // for the answer below.
    QApplication::processEvents();
    return cancelled_ ? WaitAnswer::Cancel : WaitAnswer::Wait;
}

void WriterWaitBox::end()
{
    // Qt stacks override cursors, so cursor_ pairs one restore with one set; end() also runs when
    // no wait was shown.
    if (cursor_) QApplication::restoreOverrideCursor();
    cursor_ = false;
    if (box_) {
        if (QStatusBar* bar = frameStatusBar()) bar->clearMessage();
        delete box_;
    }
    cancelled_ = false;
}

}  // namespace vlk::ui
