// The project plans' windows, registered with the frame by their procedure
// names (Olvany > Project Plan Template, Project Plan, Action Plan), and the
// forms their lists run.
#pragma once

#include <filesystem>

#include "ui/maintenancebrowse.h"
#include "ui/updateform.h"

namespace vlk {
class AccessControl;
}
namespace vlk::ui {
class ProcedureRegistry;
}

namespace vlk::plans {

void registerPlanProcedures(ui::ProcedureRegistry& registry);

// The template browse (templatebrowse.cpp) and its forms: the header
// (templateheader.cpp) and the over-all activity and its nutrition, health
// and general elements (templateelements.cpp).
ui::BrowseMember BrwProjectPlanTemplate(AccessControl* access, const std::filesystem::path& settings);
ui::FormDefinition UpdProjectPlanTemplateHeader();
ui::FormDefinition UpdOverallActivityTemplateElements();
ui::FormDefinition UpdNutritionTemplateElements();
ui::FormDefinition UpdHealthTemplateElements();
ui::FormDefinition UpdGeneralActivityTemplateElements();

// The plan browse (planbrowse.cpp) and its forms: the header
// (planheader.cpp), the activity and its elements and stock rows
// (planelements.cpp).
ui::BrowseMember BrwProjectPlan(AccessControl* access, const std::filesystem::path& settings);
ui::FormDefinition UpdProjectPlanHeader(AccessControl* access);
ui::FormDefinition UpdProjectPlanDetail();
ui::FormDefinition UpdNutritionActivityElements();
ui::FormDefinition UpdHealthActivityElements();
ui::FormDefinition UpdGeneralActivityElemets();
ui::FormDefinition UpdNutritionStockControlElements();
ui::FormDefinition UpdVaccinationStockControlElements();

// The action plan (actionplan.cpp).
ui::BrowseMember BrwActionPlan(AccessControl* access, const std::filesystem::path& settings);

}  // namespace vlk::plans
