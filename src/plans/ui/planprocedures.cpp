#include "plans/ui/planwindows.h"

#include "ui/procedureregistry.h"

namespace vlk::plans {

void registerPlanProcedures(ui::ProcedureRegistry& registry)
{
    ui::registerBrowse(registry, QStringLiteral("BrwProjectPlanTemplate"), BrwProjectPlanTemplate);
    // Ctrl+F8 sets the plan browse's control list up through the frame's editor.
    ui::registerHostBrowse(registry, QStringLiteral("BrwProjectPlan"), [](ui::ProcedureHost& host) {
        ui::BrowseMember def = BrwProjectPlan(host.accessControl(), host.windowSettingsFile());
        def.form.setUpRights = [&host](QWidget& window, const RightsList& rights) { host.setUpRights(window, rights); };
        return def;
    });
    ui::registerBrowse(registry, QStringLiteral("BrwActionPlan"), BrwActionPlan);
}

}  // namespace vlk::plans
