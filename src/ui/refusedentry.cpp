/*
 * Focuses a refused entry and selects its text twice: at once, then from the event queue if the
 * line still exists and holds the focus.
 */
#include "ui/refusedentry.h"

#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>

namespace vlk::ui {

void focusRefused(QLineEdit* line)
{
    if (!line) return;
    line->setFocus();
    if (line->isReadOnly()) return;
    line->selectAll();
    QMetaObject::invokeMethod(
        line,
        [line = QPointer<QLineEdit>(line)] {
            if (line && line->window()->focusWidget() == line) line->selectAll();
        },
        Qt::QueuedConnection);
}

}  // namespace vlk::ui
