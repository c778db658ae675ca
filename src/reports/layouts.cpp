// The fixed reports' layouts, so that one test can check every field they
// bind. A new report adds its layout here.
#include "reports/attentionlists.h"
#include "reports/dispensaryprints.h"
#include "reports/isodictionarylist.h"
#include "reports/multicolumnlists.h"
#include "reports/referencelists.h"
#include "reports/reportlayout.h"
#include "reports/standardssheet.h"

namespace vlk::reports {

std::vector<const ReportLayout*> registeredLayouts()
{
    std::vector<const ReportLayout*> all{
        &attentionsDTLLayout(),
        &stockmanListLayout(),
        &conGrowthWeighListLayout(),
        &dispensaryStockLayout(),
        &dispensaryPurchasesLayout(),
        &dataDictionaryTableLayout(),
        &flockBreedStandardsLayout(),
    };
    for (const ReportLayout* layout : referenceListLayouts()) all.push_back(layout);
    return all;
}

}  // namespace vlk::reports
