#include "ui/popupmenu.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>

namespace vlk::ui {

namespace {

// What outlives the menus an action sits in: the first owner that is no menu
// (a list, a window), else the application.
QObject* lastingOwner(QAction* action)
{
    QObject* owner = action->parent();
    while (owner && qobject_cast<QMenu*>(owner)) owner = owner->parent();
    return owner ? owner : QCoreApplication::instance();
}

}  // namespace

void onChosen(QAction* action, std::function<void()> handler)
{
    QPointer<QObject> owner = lastingOwner(action);
    QObject::connect(action, &QAction::triggered, action, [owner, handler = std::move(handler)] {
        if (!owner) return;
        QMetaObject::invokeMethod(owner, handler, Qt::QueuedConnection);
    });
}

void popUpOnce(QMenu* menu, const QPoint& at)
{
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(at);
}

}  // namespace vlk::ui
