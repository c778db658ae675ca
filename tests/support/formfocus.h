// Driving a form's fields as the user does in window tests: the tab of a
// field brought forward, text typed over what it holds, a field left for
// another as Tab would leave it, so that what leaving runs runs, and a form
// left unsaved each way the user has.
#pragma once

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLineEdit>
#include <QStringList>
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

// Types `text` key by key into `edit`, focused in its active window.
inline void typeKeys(QLineEdit* edit, const QString& text)
{
    QTRY_VERIFY(edit->window()->isActiveWindow());
    showTabOf(edit);
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// The ways out of a form without OK: its Cancel clicked, Escape in a field,
// the title bar's close.
inline const QStringList kWaysOut{QStringLiteral("Cancel"), QStringLiteral("Escape"), QStringLiteral("close")};

// Leaves `form` from `field` the way named in kWaysOut.
inline void leaveBy(QWidget& form, QWidget* field, QAbstractButton* cancel, const QString& way)
{
    if (way == QLatin1String("Cancel"))
        QTest::mouseClick(cancel, Qt::LeftButton);
    else if (way == QLatin1String("Escape"))
        QTest::keyClick(field, Qt::Key_Escape);
    else
        form.close();
}

}  // namespace vlk::test
