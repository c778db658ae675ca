// The growth, health and group summaries' windows, registered with the frame
// by their procedure names.
#pragma once

class QWidget;

namespace vlk::ui {
class ProcedureHost;
class ProcedureRegistry;
}  // namespace vlk::ui

namespace vlk::analyses {

// PrtWhereisAnimalSummary, which runs as it opens; null when its rights
// refuse it.
QWidget* openWhereisAnimalSummary(ui::ProcedureHost& host);

QWidget* openGrowthWeighList(ui::ProcedureHost& host);
QWidget* openHoofTrimmingStatistics(ui::ProcedureHost& host);
// PrtGrowthAnalysisMass, or with `progeny` PrtGrowthAnalysisProgeny.
QWidget* openGrowthAnalysisMass(ui::ProcedureHost& host, bool progeny);

// PrtGroupMassAnalysis, or with `height` PrtGroupHeightAnalysis.
QWidget* openGroupGrowthAnalysis(ui::ProcedureHost& host, bool height);

// PrtDispensaryUsage, the browse of the compiled treatments.
QWidget* openDispensaryUsage(ui::ProcedureHost& host);

// BrwMedicalActivityStatistics, the browse of the compiled health activities.
QWidget* openMedicalActivityStatistics(ui::ProcedureHost& host);

// BrwFlockRollCallRegister, null when its rights refuse it.
QWidget* openFlockRollCall(ui::ProcedureHost& host);

void registerSummaryProcedures(ui::ProcedureRegistry& registry);

}  // namespace vlk::analyses
