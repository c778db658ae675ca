/*
 * Builds the browse's standard rights list from its procedure name alone.
 */
#include "reproduction/sirerecommendationbrowse.h"

namespace vlk::reproduction {

RightsList sireRecommendationBrowseRights()
{
    return standardRights(std::string(SireRecommendationBrowseProcedure));
}

}  // namespace vlk::reproduction
