// The fixed reports' layouts, so that one test can check every field they
// bind. A new report adds its layout here.
#include "reports/attentionlists.h"
#include "reports/multicolumnlists.h"
#include "reports/reportlayout.h"

namespace vlk::reports {

std::vector<const ReportLayout*> registeredLayouts()
{
    return {
        &attentionsDTLLayout(),
        &stockmanListLayout(),
        &conGrowthWeighListLayout(),
    };
}

}  // namespace vlk::reports
