// The flock analyses' windows: the fertility analysis browse and its
// compile window, registered with the frame by their procedure names.
#pragma once

class QWidget;

#include "runtime/date.h"

namespace vlk {
class DataContext;
}

namespace vlk::ui {
class ProcedureHost;
class ProcedureRegistry;
struct BrowseMember;
}  // namespace vlk::ui

namespace vlk::analyses {

ui::BrowseMember BrwFlockFertilityAnalysis(ui::ProcedureHost& host);
// The compile window, modal over `parent` on the caller's context; returns
// when it closes.
void CmpFlockFertilityAnalysis(ui::ProcedureHost& host, DataContext& ctx, QWidget* parent);

// BrwFlockCompositionSummary, with its mode ("AutoComp" compiles and closes).
void registerCompositionBrowse(ui::ProcedureRegistry& registry);
// BrwFlockBreedAnalysis, with its mode (a date as yyyymmdd compiles and closes).
void registerBreedAnalysisBrowse(ui::ProcedureRegistry& registry);

// The export windows of the composition and flock/breed analysis browses,
// modal over `parent` on the caller's context, opened on `date`; they open
// only once their export folder is there.
void ExpFlockCompositionSummary(ui::ProcedureHost& host, DataContext& ctx, Date date, QWidget* parent);
void ExpFlockBreedAnalysisSummary(ui::ProcedureHost& host, DataContext& ctx, Date date, QWidget* parent);

void registerFlockAnalysisProcedures(ui::ProcedureRegistry& registry);

}  // namespace vlk::analyses
