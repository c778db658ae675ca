/*
 * Collects the program's report layouts into one list of pointers and offers a check of a layout's
 * bindings against the dictionary's tables. Each report's header supplies an accessor that returns
 * a reference or a group of pointers, and registeredLayouts only stores addresses. The list
 * therefore owns nothing, and a layout has to outlive any use of the list. unknownBindings is
 * independent of the list and works on whichever layout it is given.
 */
#include "reports/layouts.h"

#include "reports/pdebatchfertility.h"
#include "reports/ppebatchstatistics.h"

#include "dictionary/catalogue.h"
#include "reports/actionplanprints.h"
#include "reports/attentionlists.h"
#include "reports/barrenlist.h"
#include "reports/batchlogs.h"
#include "reports/cancellationregister.h"
#include "reports/cancellationtransferforms.h"
#include "reports/dispensaryprints.h"
#include "reports/ewecard.h"
#include "reports/dispensaryusage.h"
#include "reports/embryoprints.h"
#include "reports/extgrowthweighlist.h"
#include "reports/feedingmaterialinformation.h"
#include "reports/flockrollcall.h"
#include "reports/groupanimallists.h"
#include "reports/groupgrowthanalyses.h"
#include "reports/fertilityanalysis.h"
#include "reports/flockbreedanalysis.h"
#include "reports/flockcomposition.h"
#include "reports/groupsummaries.h"
#include "reports/growthanalysismass.h"
#include "reports/growthanalysismhb.h"
#include "reports/healthactivitystatistics.h"
#include "reports/historicaltransactions.h"
#include "reports/hooftrimming.h"
#include "reports/isodictionarylist.h"
#include "reports/isolinkprint.h"
#include "reports/lambingregister.h"
#include "reports/lambingstatistics.h"
#include "reports/lambnotifications.h"
#include "reports/multicolumnlists.h"
#include "reports/notificationlogs.h"
#include "reports/pedigreereport.h"
#include "reports/projectplanprints.h"
#include "reports/potentialproblemlist.h"
#include "reports/progenyinformation.h"
#include "reports/recordupdatestatistics.h"
#include "reports/readyformating.h"
#include "reports/referencelists.h"
#include "reports/reportframes.h"
#include "reports/reproductionlist.h"
#include "reports/standardssheet.h"
#include "reports/scorestatistics.h"
#include "reports/semenstockprints.h"
#include "reports/serviceregisters.h"
#include "reports/tabularpedigree.h"
#include "reports/notificationimporterrors.h"
#include "reports/tagimportlog.h"
#include "reports/tagnumberlist.h"
#include "reports/transactionlogs.h"
#include "reports/vetattentions.h"

namespace vlk::reports {

// Each call makes a new vector in the fixed order of the steps below. A layout gets in only by
// being named here or by belonging to one of the groups the loops walk, so a new report needs an
// entry of its own or a caller going through the list will not meet it. Nothing looks for
// duplicates: a layout named twice appears twice.
std::vector<const ReportLayout*> registeredLayouts()
{
    // Taking the address requires an accessor that returns a reference to a lasting object, such
    // as the function-local statics behind the two frame layouts. An accessor that returned its
    // layout by value would not compile here.
    std::vector<const ReportLayout*> all{
        &stockmanListLayout(),
        &conGrowthWeighListLayout(),
        &dispensaryStockLayout(),
        &dispensaryPurchasesLayout(),
        &dataDictionaryTableLayout(),
        &flockBreedStandardsLayout(),
        &feedingMaterialInformationLayout(),
        &linkRecordLayout(),
        &pedigreeReportLayout(),
        &progenyInformationLayout(),
    };
    // These groups already come as pointers, so the elements are copied as they are, without
    // taking an address. Their reports can grow or shrink in number without a change here.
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
    // The single accessors are called here, at the time the list is made, so a layout that is
    // built at first use is built now at the latest.
    all.push_back(&barrenListLayout());
    all.push_back(&eweCardLayout());
    // Goes through the attention lists by the numeric value of their enumerator, from 0 up to and
    // including UAR: if UAR had the value 4, five layouts would be added. This relies on the
    // values having no gaps and on UAR being the highest. An enumerator placed after UAR would be
    // left out, and a gap would pass a value to attentionListLayout that names no member.
    for (int m = 0; m <= static_cast<int>(AttentionMember::UAR); ++m)
        all.push_back(&attentionListLayout(static_cast<AttentionMember>(m)));
    // The vet prints, service registers, reproduction lists, logs, roll call and group lists.
    for (const ReportLayout* layout : {&attentionsPPELayout(), &attentionsVETLayout(), &serviceRegisterPregLayout(),
                                         &serviceRegisterOpenLayout(), &reproductionListLayout(),
                                         &readyForMatingLayout(), &historicalTransactionsLayout(),
                                         &tabular11GPedigreeListLayout(), &flockRollCallLayout(),
                                         &tagNumberListLayout(), &extGrowthWeighListLayout()})
        all.push_back(layout);
    // The transaction logs and the group animal lists follow the same pattern as the reference
    // lists: their own modules decide which layouts belong to the group.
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
                                       &healthActivityStatisticsLayout(), &hoofTrimmingDetailLayout(),
                                       &hoofTrimmingSummaryLayout()})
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
    all.push_back(&pdeBatchFertilityLayout());
    return all;
}

// Calls the overload that takes the tables as a second argument, so this is no recursion. The
// tables handed over are the dictionary's whole set, not just those the report reads, which spares
// the caller from knowing which tables a layout draws on.
std::vector<std::string> unknownBindings(const ReportLayout& layout)
{
    return unknownBindings(layout, dict::allTables());
}

}  // namespace vlk::reports
