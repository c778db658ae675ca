/*
 * Builds the rights list that ties the browse's procedure name to its control list, taking the
 * three delete entries from the constants in the header.
 */
#include "reproduction/reproductionbrowse.h"

namespace vlk::reproduction {

RightsList reproductionBrowseRights()
{
    RightsList rights;
    rights.window = std::string(ReproductionBrowseProcedure);
    rights.controlList = paddedControlList({"Access", "HeatInser", "HeatEdit", HeatDeleteEntry, "MatInsert", "MatEdit",
                                            MatingDeleteEntry, "PDInsert", "PDEdit", DiagnosisDeleteEntry});
    rights.entries = KitEntries{"", "", "", ""};
    return rights;
}

}  // namespace vlk::reproduction
