// The group animal lists' windows.
#pragma once

#include "analyses/groupanimallists.h"

class QWidget;

namespace vlk::ui {
class ProcedureHost;
class ProcedureRegistry;
}  // namespace vlk::ui

namespace vlk::analyses {

// The window on a context of its own; null when its rights refuse it.
QWidget* openGroupAnimalList(ui::ProcedureHost& host, ListKind kind);

void registerGroupAnimalListProcedures(ui::ProcedureRegistry& registry);

}  // namespace vlk::analyses
