// The lists that the code and master-data windows print, gathered so that
// the layouts can be checked with every other fixed report's.
#pragma once

#include <vector>

#include "reports/reference/codelists.h"
#include "reports/reference/definitionlists.h"
#include "reports/reference/dispensaryprints.h"
#include "reports/reference/feedingmaterialinformation.h"
#include "reports/reference/isodictionarylist.h"
#include "reports/reference/isolinkprint.h"
#include "reports/reference/tradelists.h"

namespace vlk::reports {

std::vector<const ReportLayout*> referenceListLayouts();

}  // namespace vlk::reports
