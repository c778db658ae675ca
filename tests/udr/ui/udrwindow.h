// A window of the report writer's menu, made by its registered procedure as
// the menu item makes it; null when the procedure is not registered or makes
// another kind of window.
#pragma once

#include <QString>

#include <memory>

#include "support/qtprocedurehost.h"
#include "udr/ui/udrwindows.h"
#include "ui/procedureregistry.h"

namespace vlk::test {

template <class Window>
std::unique_ptr<Window> openUdrWindow(QtProcedureHost& host, const char* procedure)
{
    ui::ProcedureRegistry registry;
    udr::registerUdrProcedures(registry);
    const auto* factory = registry.window(QString::fromLatin1(procedure));
    if (!factory) return nullptr;
    std::unique_ptr<QWidget> made((*factory)(host, {}));
    auto* window = dynamic_cast<Window*>(made.get());
    if (window) made.release();
    return std::unique_ptr<Window>(window);
}

}  // namespace vlk::test
