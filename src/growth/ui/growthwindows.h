// The growth area's windows: registered with the frame by procedure name,
// and what the browses open for the animal they show.
#pragma once

#include <cstdint>
#include <filesystem>

#include "common/ui/animalframe.h"
#include "common/ui/animalview.h"
#include "growth/evaluationmembers.h"
#include "growth/growthgraphs.h"
#include "growth/statisticslists.h"
#include "runtime/datacontext.h"

class QWidget;

namespace vlk::ui {
class GraphWindow;
class ProcedureRegistry;
}  // namespace vlk::ui

namespace vlk::growth {

// The statistics browses and their views, the four graphs.
void registerGrowthProcedures(ui::ProcedureRegistry& registry);

// An evaluation of `animal` (evaluationrecord.cpp, the mass member's in
// massrecord.cpp): the form of an insert or of the change of the stored row
// `rowid`, or the delete of that row, which shows no form and is checked
// against the logged-in user's rights in `access`. The form does not open for
// an animal, parameters or a row that cannot be read. `written` gets the row
// written.
Response runEvaluationForm(DataContext& ctx, AccessControl* access, Evaluation which, Request request,
                           std::uint32_t animal, std::int64_t rowid, const std::filesystem::path& settings,
                           QWidget* parent, std::int64_t* written = nullptr);

// A statistics browse as a member of the animal frame, and a view as the
// frame's view of one animal (statisticslists.cpp).
common::AnimalFrameDefinition statisticsFrame(const StatisticsBrowse& browse, AccessControl* access);
common::AnimalViewDefinition statisticsView(const StatisticsView& view);

// The graph windows on `animal` (growthgraphs.cpp); null when they do not
// open (no animal, one that cannot be read, one that has not lambed).
ui::GraphWindow* makeGrowthGraph(DataContext& caller, GrowthGraphKind kind, std::uint32_t animal,
                                 const std::filesystem::path& settings, QWidget* parent = nullptr);
ui::GraphWindow* makeLactationGraph(DataContext& caller, LactationGraphKind kind, std::uint32_t animal,
                                    const std::filesystem::path& settings, QWidget* parent = nullptr);

}  // namespace vlk::growth
