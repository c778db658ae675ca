// The windows of the main menu opened one at a time in a shown frame, as the
// tests that walk the program's registry open them: which they are, each
// opened as a child of the frame, and another window of the frame beside it
// to give the focus to.
#pragma once

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QList>
#include <QMdiSubWindow>
#include <QStringList>
#include <QtTest>

#include "main/ui/frame.h"
#include "main/ui/mainmenu.h"
#include "runtime/scripteduserport.h"
#include "support/startedrun.h"
#include "ui/procedureregistry.h"

namespace vlk::test {

// The menu items that end the program or start another one in its place:
// a walk of the menu leaves them out.
inline const QStringList& itemsThatLeaveTheProgram()
{
    static const QStringList leaves{QStringLiteral("Exit"), QStringLiteral("CreateVLKSBackup"),
                                    QStringLiteral("RestoreVLKSTables")};
    return leaves;
}

// The windows of the menu that open as the frame's children, by their
// procedures: every live item but those that end the program.
inline QStringList menuChildren(main::Frame& frame)
{
    const QStringList& leaves = itemsThatLeaveTheProgram();
    QStringList names;
    for (const main::MenuEntry& entry : main::frameMenu()) {
        if (entry.flags & (main::MenuSeparator | main::MenuSubmenu | main::MenuFrameThread)) continue;
        const QString name = QString::fromUtf8(entry.action);
        const QAction* item = frame.menuAction(name);
        if (!item || !item->isEnabled() || leaves.contains(name) || names.contains(name)) continue;
        if (ui::ProcedureRegistry::instance().hasWindow(name)) names << name;
    }
    return names;
}

// The frame with its children closed and one more open, a plain entry
// another window of the frame to give the focus to; that window.
inline QMdiSubWindow* openElsewhere(main::Frame& frame)
{
    if (!frame.closeChildren()) qFatal("a window of the frame stays open");
    return frame.openChild(new QLineEdit, QStringLiteral("Elsewhere"));
}

// The frame the active window again, as the user works in it (a window of
// its own that opened and closed leaves none active here), so that the focus
// moves as it does for him.
inline void workIn(main::Frame& frame)
{
    if (QApplication::activeWindow() != &frame) QApplication::setActiveWindow(&frame);
}

// A click into the other window, as the user makes it: the focus goes
// straight there, and that window comes to the front.
inline void goElsewhere(main::Frame& frame, QMdiSubWindow& elsewhere)
{
    workIn(frame);
    QTest::mouseClick(elsewhere.widget(), Qt::LeftButton);
    settle();
}

// The menu item's window opened as a child, null when it opened none.
inline QWidget* openItem(main::Frame& frame, ScriptedUserPort& port, const QString& name)
{
    port.clear();
    for (int i = 0; i < 12; ++i) port.answer(Button::No);
    frame.menuAction(name)->trigger();
    settle();
    const QList<QMdiSubWindow*> children = frame.children(name);
    return children.isEmpty() ? nullptr : children.front()->widget();
}

}  // namespace vlk::test
