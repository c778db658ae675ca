/*
 * Turns a flock number into heading text: 0 is answered before the flock table is touched, any
 * other number is set in a cleared record and looked up through the key FLKNUMBK.
 */
#include "reports/common/flockname.h"

#include "common/errorhandler.h"
#include "dictionary/generated/HDATA01A.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::reports {

std::string flockNameText(DataContext& ctx, std::string_view procedure, std::uint16_t flock)
{
    if (flock == 0) return "All the Flocks";
    auto herd = ctx.access<dict::HDATA01A>();
    herd->clear();
    herd.rec().HRDNUMB = flock;
    common::fetchOrHalt(herd.manager(), dict::HDHBS::FLKNUMBK, procedure, 1, "Unable to read Flock Header record");
    return std::string(clip(herd.rec().HERDNAME));
}

}  // namespace vlk::reports
