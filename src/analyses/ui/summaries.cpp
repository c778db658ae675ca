/*
 * Ties each procedure name to the function that opens its window, so the registry can open these
 * windows by name. The group summaries and group animal lists add their own names through two
 * calls of their own, and the rest are added here, a small lambda for each. No state is kept here:
 * the host passed at opening time is the lambdas' only input.
 */
#include "analyses/ui/summaries.h"

#include "analyses/ui/groupanimallists.h"
#include "analyses/ui/groupsummaries.h"
#include "ui/procedureregistry.h"

namespace vlk::analyses {

// Each lambda ignores its second argument, since none of these windows takes a parameter from its
// caller.
void registerSummaryProcedures(ui::ProcedureRegistry& registry)
{
    registerGroupSummaryProcedures(registry);
    registerGroupAnimalListProcedures(registry);
    registry.addWindow(QStringLiteral("PrtHoofTrimmingStatistics"),
                       [](ui::ProcedureHost& host, const QString&) { return openHoofTrimmingStatistics(host); });
    // The growth windows come in pairs: one open function serves two names, and the fixed flag in
    // the lambda tells them apart, so false must stay with this name and true with the progeny
    // one.
    registry.addWindow(QStringLiteral("PrtGrowthAnalysisMass"),
                       [](ui::ProcedureHost& host, const QString&) { return openGrowthAnalysisMass(host, false); });
    registry.addWindow(QStringLiteral("PrtGrowthAnalysisProgeny"),
                       [](ui::ProcedureHost& host, const QString&) { return openGrowthAnalysisMass(host, true); });
    registry.addWindow(QStringLiteral("PrtGroupMassAnalysis"),
                       [](ui::ProcedureHost& host, const QString&) { return openGroupGrowthAnalysis(host, false); });
    registry.addWindow(QStringLiteral("PrtGroupHeightAnalysis"),
                       [](ui::ProcedureHost& host, const QString&) { return openGroupGrowthAnalysis(host, true); });
    registry.addWindow(QStringLiteral("PrtDispensaryUsage"),
                       [](ui::ProcedureHost& host, const QString&) { return openDispensaryUsage(host); });
    registry.addWindow(QStringLiteral("BrwMedicalActivityStatistics"),
                       [](ui::ProcedureHost& host, const QString&) { return openMedicalActivityStatistics(host); });
    registry.addWindow(QStringLiteral("BrwFlockRollCallRegister"),
                       [](ui::ProcedureHost& host, const QString&) { return openFlockRollCall(host); });
    registry.addWindow(QStringLiteral("PrtGrowthWeighList"),
                       [](ui::ProcedureHost& host, const QString&) { return openGrowthWeighList(host); });
    registry.addWindow(QStringLiteral("PrtWhereisAnimalSummary"),
                       [](ui::ProcedureHost& host, const QString&) { return openWhereisAnimalSummary(host); });
}

}  // namespace vlk::analyses
