/*
 * Keeps windows and actions in two hashes by name and opens a registered window on its own for a
 * host that doesn't do so itself.
 */
#include "ui/procedureregistry.h"

#include <QWidget>

#include "ui/procedurewindow.h"

#include <utility>

namespace vlk::ui {

bool ProcedureHost::startProcedure(const QString& procedure, const QString& mode)
{
    const auto* factory = ProcedureRegistry::instance().window(procedure);
    if (!factory) return false;
    // Stays null if the factory never runs or refuses, and either way nothing is shown.
    QWidget* window = nullptr;
    if (!ProcedureWindow::beforeOpening(procedure.toStdString(), [&] { window = (*factory)(*this, mode); }))
        return false;
    if (!window) return false;
    // No pointer to the window is kept here, so it deletes itself on closing.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return true;
}

ProcedureRegistry& ProcedureRegistry::instance()
{
    static ProcedureRegistry registry;
    return registry;
}

void ProcedureRegistry::addWindow(const QString& procedure, WindowFactory factory)
{
    // A second registration under the same name replaces the first.
    windows_.insert(procedure, std::move(factory));
}

void ProcedureRegistry::addAction(const QString& action, Action run)
{
    actions_.insert(action, std::move(run));
}

const ProcedureRegistry::WindowFactory* ProcedureRegistry::window(const QString& procedure) const
{
    const auto it = windows_.constFind(procedure);
    // Points into the hash itself, so it must not be kept across a later registration or clear().
    return it == windows_.constEnd() ? nullptr : &*it;
}

const ProcedureRegistry::Action* ProcedureRegistry::action(const QString& action) const
{
    const auto it = actions_.constFind(action);
    return it == actions_.constEnd() ? nullptr : &*it;
}

QStringList ProcedureRegistry::windows() const
{
    QStringList names = windows_.keys();
    // QHash returns its keys in no particular order.
    names.sort();
    return names;
}

void ProcedureRegistry::clear()
{
    windows_.clear();
    actions_.clear();
}

}  // namespace vlk::ui
