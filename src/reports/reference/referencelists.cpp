/*
 * Collects the addresses of layouts that their functions return by reference, so the caller gets
 * pointers it must not delete; the flock/breed standards layout is not among them.
 */
#include "reports/reference/referencelists.h"

namespace vlk::reports {

std::vector<const ReportLayout*> referenceListLayouts()
{
    return {
        &systemCodesLayout(),          &breedCodesLayout(),       &userCodesLayout(),
        &userTableCodesLayout(),       &classificationTraitsLayout(), &blupTraitsLayout(),
        &tableDefinitionsLayout(),     &buyerInformationLayout(), &sellerInformationLayout(),
        &dispensaryStockLayout(),      &dispensaryPurchasesLayout(), &feedingMaterialInformationLayout(),
        &dataDictionaryTableLayout(),  &linkRecordLayout(),
    };
}

}  // namespace vlk::reports
