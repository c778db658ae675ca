/*
 * Gathers pointers to the fixed layouts by calling their accessors, and checks the bindings of one
 * layout against the dictionary's tables. The two functions share no state: a caller walks the
 * vector from registeredLayouts and hands each layout to unknownBindings. The vector holds just
 * what the body of registeredLayouts adds, so a layout whose accessor is not called there,
 * directly or through one of the list functions, goes unchecked without any error.
 */
#include "reports/common/layouts.h"

#include "reports/analyses/pdebatchfertility.h"
#include "reports/analyses/ppebatchstatistics.h"

#include "dictionary/catalogue.h"
#include "reports/plans/actionplanprints.h"
#include "reports/userdefined/userdefinedreport.h"
#include "reports/attention/attentionlists.h"
#include "reports/attention/barrenlist.h"
#include "reports/registers/batchlogs.h"
#include "reports/registers/cancellationregister.h"
#include "reports/notifications/cancellationtransferforms.h"
#include "reports/reference/dispensaryprints.h"
#include "reports/attention/ewecard.h"
#include "reports/summaries/dispensaryusage.h"
#include "reports/plans/embryoprints.h"
#include "reports/summaries/extgrowthweighlist.h"
#include "reports/reference/feedingmaterialinformation.h"
#include "reports/summaries/flockrollcall.h"
#include "reports/summaries/groupanimallists.h"
#include "reports/summaries/groupgrowthanalyses.h"
#include "reports/analyses/fertilityanalysis.h"
#include "reports/analyses/flockbreedanalysis.h"
#include "reports/analyses/flockcomposition.h"
#include "reports/summaries/groupsummaries.h"
#include "reports/summaries/growthanalysismass.h"
#include "reports/summaries/growthanalysismhb.h"
#include "reports/summaries/healthactivitystatistics.h"
#include "reports/registers/historicaltransactions.h"
#include "reports/summaries/hooftrimming.h"
#include "reports/reference/isodictionarylist.h"
#include "reports/reference/isolinkprint.h"
#include "reports/registers/lambingregister.h"
#include "reports/analyses/lambingstatistics.h"
#include "reports/notifications/lambnotifications.h"
#include "reports/common/multicolumnlists.h"
#include "reports/notifications/notificationlogs.h"
#include "reports/registers/pedigreereport.h"
#include "reports/plans/projectplanprints.h"
#include "reports/attention/potentialproblemlist.h"
#include "reports/analyses/recordupdatestatistics.h"
#include "reports/registers/readyformating.h"
#include "reports/reference/referencelists.h"
#include "reports/common/reportframes.h"
#include "reports/registers/reproductionlist.h"
#include "reports/analyses/reproductionstatistics.h"
#include "reports/reference/standardssheet.h"
#include "reports/analyses/scorestatistics.h"
#include "reports/analyses/semenstockprints.h"
#include "reports/registers/serviceregisters.h"
#include "reports/registers/tabularpedigree.h"
#include "reports/notifications/notificationimporterrors.h"
#include "reports/registers/tagimportlog.h"
#include "reports/registers/tagnumberlist.h"
#include "reports/registers/transactionlogs.h"
#include "reports/attention/vetattentions.h"

namespace vlk::reports {

// Builds a new vector on each call. It holds plain pointers that the caller must not delete, and
// each layout has to outlive their use; stockmanListLayout, for one, meets this with a
// function-local static. The first call also builds such layouts, since their accessors make them
// on first use.
std::vector<const ReportLayout*> registeredLayouts()
{
    // The vector keeps the order in which layouts are added, starting with these. Nothing removes
    // duplicates, so a layout added in two places would be returned twice.
    std::vector<const ReportLayout*> all{
        &stockmanListLayout(),
        &conGrowthWeighListLayout(),
        &flockBreedStandardsLayout(),
        &pedigreeReportLayout(),
        &userDefinedReportLayout(),
    };
    // One call brings in a whole family of layouts, so a reference list added to
    // referenceListLayouts gets here with no change to this function.
    for (const ReportLayout* layout : referenceListLayouts()) all.push_back(layout);
    // The breed society's forms, the registers and the logs.
    for (const ReportLayout* layout : {&lambNotificationPortraitLayout(), &lambNotificationLandscapeLayout(),
                                         &cancellationNotificationsLayout(), &transferNotificationsLayout(),
                                         &notificationExportLogLayout(), &notificationImportLogLayout(),
                                         &lambingRegisterLayout(), &cancellationRegisterLayout(),
                                         &batchGroupChangesLayout(), &flockNumberChangesLayout(),
                                         &batchWisAChangesLayout(), &batchMatingsErrorLogLayout(),
                                         &importErrorLogLayout(), &importErrorLogConLayout(),
                                         &recordUpdateStatisticsLayout(), &reproductionListStandardLayout(),
                                         &tabularPedigreeListLayout(), &tabularSirePedigreeListLayout()})
        all.push_back(layout);
    // The breed-society exchange's result import logs.
    all.push_back(&notificationImportErrorLogLayout());
    // The attention prints.
    all.push_back(&potentialProblemListLayout());
    all.push_back(&barrenListLayout());
    all.push_back(&eweCardLayout());
    // The loop counts from 0 up to and including UAR, so it relies on UAR being the last
    // enumerator and on the values having no gaps. If UAR were 3, m would run 0, 1, 2, 3 and add
    // four layouts. A member placed after UAR would be left out silently, and a gap would pass
    // attentionListLayout a value that names no member.
    for (int m = 0; m <= static_cast<int>(AttentionMember::UAR); ++m)
        all.push_back(&attentionListLayout(static_cast<AttentionMember>(m)));
    // The vet prints, service registers, reproduction lists, logs, roll call and group lists.
    for (const ReportLayout* layout : {&attentionsPPELayout(), &attentionsVETLayout(), &serviceRegisterPregLayout(),
                                         &serviceRegisterOpenLayout(), &reproductionListLayout(),
                                         &readyForMatingLayout(), &historicalTransactionsLayout(),
                                         &tabular11GPedigreeListLayout(), &flockRollCallLayout(),
                                         &tagNumberListLayout(), &extGrowthWeighListLayout()})
        all.push_back(layout);
    // The range-based loop keeps the returned list alive until it ends, even if it is a temporary;
    // the pointers copied out must stay valid after that.
    for (const ReportLayout* layout : transactionLogLayouts()) all.push_back(layout);
    for (const ReportLayout* layout : groupAnimalListLayouts()) all.push_back(layout);
    // The printed analyses.
    for (const ReportLayout* layout :
         {&productionGroupSummaryLayout(), &feedingGroupSummaryLayout(), &whereisAnimalSummaryLayout(),
          &flockCompositionSummaryLayout(), &flockCompositionSireProgenyLayout(), &flockFertilityAnalysisLayout(),
          &flockFertilityStipulationsLayout(), &flockBreedAnalysisSummaryLayout(), &flockBreedAnalysisDefinitionsLayout(),
          &growthAnalysisMHBLayout(), &growthAnalysisMassLayout(), &growthAnalysisProgenyLayout(), &groupMassAnalysisLayout(),
          &groupHeightAnalysisLayout(), &groupADGAnalysisLayout(), &bodyConditionStatisticsLayout(),
          &famachaStatisticsLayout(), &soilingStatisticsLayout(), &interLambingStatisticsLayout(),
          &progenyWeanedLayout()})
        all.push_back(layout);
    // The printed analyses of semen, dispensary, health, plans and embryos.
    for (const ReportLayout* layout : {&semenStockStatisticsLayout(), &semenStockPerSireLayout(), &dispensaryUsageLayout(),
                                       &reproductionStatisticsLayout(), &healthActivityStatisticsLayout(),
                                       &hoofTrimmingDetailLayout(), &hoofTrimmingSummaryLayout()})
        all.push_back(layout);
    // The embryo prints, the plan prints and the empty frames.
    for (const ReportLayout* layout :
         {&embryoStockTransferedLayout(), &embryoStockFlaskLayout(), &embryoFlushingLayout(), &projectPlanLayout(),
          &projectPlanTemplateLayout(), &actionPlanLayout(), &actionPlanOrdersLayout(), &portraitFrameLayout(),
          &landscapeFrameLayout()})
        all.push_back(layout);
    // The group and tag batches' logs.
    all.push_back(&apr600ImportErrorLogLayout());
    // The examination batches' analyses.
    all.push_back(&ppeBatchStatisticsLayout());
    // A single push has the same effect as an entry in one of the brace lists above. In those
    // lists every entry must have the same pointer type, because the loop deduces one element type
    // for the whole list.
    all.push_back(&pdeBatchFertilityLayout());
    return all;
}

// An empty result means that each bound name was found. The stockman layout, for example, binds
// LOC:HEAD00 and passes for that name because it lists it in its variables; a new LOC: name put on
// a band but not in that list would be returned here.
std::vector<std::string> unknownBindings(const ReportLayout& layout)
{
    // The second argument selects the overload that takes the tables to search. Without it this
    // line would call its own function again and never end.
    return unknownBindings(layout, dict::allTables());
}

}  // namespace vlk::reports
