// What a window shows while its save waits for another station's work: once
// the writers' queue has kept it waiting a second, the wait cursor, a small
// box saying whose work it waits for (the login and station where the queue
// knows them) with a Cancel button, and the same line on the frame's status
// bar. A save on a server that waits inside its turn for a lock no writer of
// the program holds (a table another program locked) shows the same box
// after a second, saying so, until the save gives up. Cancel or Escape ends the wait: the write does not begin, nothing is
// written or said, and the form stays as the user typed it.
//
// The box is application-modal, so while the thread pumps its events no
// other window takes input; a write that something else starts meanwhile on
// this thread is refused at once by the queue rather than wait behind it.
#pragma once

#include <QPointer>
#include <QProgressDialog>
#include <QString>

#include "runtime/writerqueue.h"

namespace vlk::ui {

// The status line for a wait behind `holder`.
QString writerWaitText(const WriterWait& holder);

// Installs the box as the calling thread's wait hook for as long as it lives
// (the thread of the windows).
class WriterWaitBox {
public:
    WriterWaitBox();
    ~WriterWaitBox();
    WriterWaitBox(const WriterWaitBox&) = delete;
    WriterWaitBox& operator=(const WriterWaitBox&) = delete;

    // The box while a wait is shown; nullptr otherwise.
    QProgressDialog* box() const { return box_; }

private:
    WaitAnswer told(const WriterWait& wait);
    void end();

    WriterWaitHook previous_;
    QPointer<QProgressDialog> box_;
    bool cursor_ = false;
    bool cancelled_ = false;
};

}  // namespace vlk::ui
