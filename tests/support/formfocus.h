// Driving a form's fields as the user does in window tests: the tab of a
// field brought forward, text typed over what it holds, and a field left for
// another as Tab would leave it, so that what leaving runs runs.
#pragma once

#include <QCoreApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QWidget>

namespace vlk::test {

// Brings forward the tab a control of a form is on.
inline void showTabOf(QWidget* control)
{
    for (QWidget* w = control; w && w->parentWidget(); w = w->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget()))
            if (tabs->indexOf(w) >= 0) tabs->setCurrentWidget(w);
}

inline void typeInto(QLineEdit* edit, const QString& text)
{
    showTabOf(edit);
    edit->setFocus();
    edit->selectAll();
    edit->insert(text);
}

// Leaves `edit` for `next`; the window must be active for focus to move.
inline void leaveFor(QWidget* edit, QWidget* next)
{
    QTRY_VERIFY(edit->window()->isActiveWindow());
    showTabOf(edit);
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    showTabOf(next);
    next->setFocus();
    QCoreApplication::processEvents();
}

}  // namespace vlk::test
