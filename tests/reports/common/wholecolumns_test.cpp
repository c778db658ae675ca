// The registers, lists and analyses give a text column that has room for its
// picture's characters all of them, in capitals too, inside the column.
#include <gtest/gtest.h>

#include "reports/analyses/fertilityanalysis.h"
#include "reports/analyses/flockbreedanalysis.h"
#include "reports/analyses/flockcomposition.h"
#include "reports/analyses/lambingstatistics.h"
#include "reports/analyses/pdebatchfertility.h"
#include "reports/analyses/ppebatchstatistics.h"
#include "reports/analyses/recordupdatestatistics.h"
#include "reports/analyses/reproductionstatistics.h"
#include "reports/analyses/scorestatistics.h"
#include "reports/analyses/semenstockprints.h"
#include "reports/attention/attentionlists.h"
#include "reports/attention/barrenlist.h"
#include "reports/attention/potentialproblemlist.h"
#include "reports/common/multicolumnlists.h"
#include "reports/common/reportframes.h"
#include "reports/common/wholecolumns.h"
#include "reports/notifications/cancellationtransferforms.h"
#include "reports/notifications/lambnotifications.h"
#include "reports/notifications/notificationlogs.h"
#include "reports/registers/batchlogs.h"
#include "reports/registers/cancellationregister.h"
#include "reports/registers/lambingregister.h"
#include "reports/registers/pedigreereport.h"
#include "reports/registers/readyformating.h"
#include "reports/registers/reproductionlist.h"
#include "reports/registers/serviceregisters.h"
#include "reports/registers/tabularpedigree.h"
#include "reports/registers/tagnumberlist.h"
#include "reports/registers/transactionlogs.h"
#include "reports/summaries/dispensaryusage.h"
#include "reports/summaries/extgrowthweighlist.h"
#include "reports/summaries/flockrollcall.h"
#include "reports/summaries/groupanimallists.h"
#include "reports/summaries/groupgrowthanalyses.h"
#include "reports/summaries/groupsummaries.h"
#include "reports/summaries/growthanalysismass.h"
#include "reports/summaries/growthanalysismhb.h"
#include "reports/summaries/healthactivitystatistics.h"
#include "reports/summaries/hooftrimming.h"

namespace vlk::reports {
namespace {

TEST(WholeColumns, AColumnWithRoomForItsCharactersNarrowsAndAShortenedOneStillCuts)
{
    ReportLayout l = ReportLayout::a4("PrintColumns");
    l.bands = {Band(BandKind::Detail, 4,
                    {field(1, 0, "WRK1:IDENNUMB", "s14", 23), field(25, 0, "WRK1:SCDESC01", "s68", 57),
                     field(83, 0, "WRK1:WEIGHT", "n5.1B", 10), field(95, 0, "WRK1:FEEDGROUP", "s8", 0),
                     field(110, 0, "WRK1:PRODGROUP", "s8", 14).printedWhole(),
                     field(130, 0, "WRK1:SYSCODE01", "s3", 4).printedWhole()})};
    const ReportLayout made = withWholeColumns(l);
    const std::vector<Control>& c = made.bands[0].controls;
    EXPECT_TRUE(c[0].narrows);    // fourteen figures fit its 23 mm
    // and it keeps a millimetre before the next column, room for its figures left
    EXPECT_DOUBLE_EQ(c[0].width, 22);
    EXPECT_GE(c[0].width, standardTextMeasure().width(std::string(14, '8'), made.font));
    EXPECT_FALSE(c[1].narrows);   // a description shown in its first 57 mm
    EXPECT_FALSE(c[2].narrows);   // a number takes the room its picture gives
    EXPECT_FALSE(c[3].narrows);   // to the band's edge
    EXPECT_TRUE(c[4].narrows);    // printed past its box over the next column no more
    EXPECT_FALSE(c[4].whole);
    EXPECT_FALSE(c[5].narrows);   // three figures need more than its 4 mm: whole as figures
    EXPECT_TRUE(c[5].whole);
    EXPECT_FALSE(cutsOrSpillsItsColumn(made, c[0], standardTextMeasure()));
    EXPECT_TRUE(cutsOrSpillsItsColumn(l, l.bands[0].controls[0], standardTextMeasure()));
}

// No register, list or analysis of the Reports menu cuts such a column: a
// column added to one of them later is held to it at once.
TEST(WholeColumns, NoRegisterListOrAnalysisCutsAColumnWithRoomForItsCharacters)
{
    std::vector<const ReportLayout*> layouts{
        &readyForMatingLayout(), &reproductionListStandardLayout(), &reproductionListLayout(),
        &serviceRegisterPregLayout(), &serviceRegisterOpenLayout(), &lambingRegisterLayout(),
        &cancellationRegisterLayout(), &tabularPedigreeListLayout(), &tabularSirePedigreeListLayout(),
        &tabular11GPedigreeListLayout(), &pedigreeReportLayout(), &dispensaryUsageLayout(),
        &extGrowthWeighListLayout(), &flockRollCallLayout(), &groupMassAnalysisLayout(), &groupHeightAnalysisLayout(),
        &groupADGAnalysisLayout(), &productionGroupSummaryLayout(), &feedingGroupSummaryLayout(),
        &whereisAnimalSummaryLayout(), &growthAnalysisMassLayout(), &growthAnalysisProgenyLayout(),
        &growthAnalysisMHBLayout(), &healthActivityStatisticsLayout(), &hoofTrimmingDetailLayout(),
        &hoofTrimmingSummaryLayout(), &flockFertilityAnalysisLayout(), &flockFertilityStipulationsLayout(),
        &flockBreedAnalysisSummaryLayout(), &flockBreedAnalysisDefinitionsLayout(), &flockCompositionSummaryLayout(),
        &flockCompositionSireProgenyLayout(), &interLambingStatisticsLayout(), &progenyWeanedLayout(),
        &pdeBatchFertilityLayout(), &ppeBatchStatisticsLayout(), &recordUpdateStatisticsLayout(),
        &reproductionStatisticsLayout(), &bodyConditionStatisticsLayout(), &famachaStatisticsLayout(),
        &soilingStatisticsLayout(), &semenStockStatisticsLayout(), &semenStockPerSireLayout(),
        &lambNotificationPortraitLayout(), &lambNotificationLandscapeLayout(), &cancellationNotificationsLayout(),
        &transferNotificationsLayout(), &notificationExportLogLayout(), &stockmanListLayout(),
        &conGrowthWeighListLayout(), &barrenListLayout(), &potentialProblemListLayout(),
        &batchGroupChangesLayout(), &flockNumberChangesLayout(), &batchWisAChangesLayout(),
        &batchMatingsErrorLogLayout(), &importErrorLogLayout(), &importErrorLogConLayout(), &tagNumberListLayout(),
        &portraitFrameLayout(), &landscapeFrameLayout()};
    for (int m = 0; m <= static_cast<int>(AttentionMember::UAR); ++m)
        layouts.push_back(&attentionListLayout(static_cast<AttentionMember>(m)));
    for (const ReportLayout* l : transactionLogLayouts()) layouts.push_back(l);
    for (const ReportLayout* l : groupAnimalListLayouts()) layouts.push_back(l);
    for (const ReportLayout* l : layouts)
        for (const Band& b : l->bands)
            for (const Control& c : b.controls)
                EXPECT_FALSE(cutsOrSpillsItsColumn(*l, c, standardTextMeasure()))
                    << l->name << ": " << b.name << ": " << c.text;
}

}  // namespace
}  // namespace vlk::reports
