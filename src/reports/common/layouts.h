// The fixed reports' layouts, registered so that one test checks every field
// they bind and every place they print in. A new report adds its layout to
// registeredLayouts() (layouts.cpp).
#pragma once

#include <string>
#include <vector>

#include "reportengine/reportlayout.h"

namespace vlk::reports {

std::vector<const ReportLayout*> registeredLayouts();

// The bound names of `layout` that the program's dictionary does not have
// and the layout does not declare.
std::vector<std::string> unknownBindings(const ReportLayout& layout);

}  // namespace vlk::reports
