/*
 * Works on the context's one HDATA01B buffer: the open fills it by number, a window changes it
 * there, and the write compares the stored row with the caller's `asRead` copy before replacing
 * it.
 */
#include "settings/flockbreedparameters.h"

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "dictionary/generated/HDATA01B.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::settings {

using namespace vlk::dict;

std::int64_t openFlockBreedParameters(DataContext& ctx, std::uint32_t flockBreed, std::string_view procedure)
{
    if (flockBreed == 0) return 0;
    auto row = ctx.access<HDATA01B>();
    row->clear();
    row.rec().BRDNUMB = flockBreed;
    common::fetchOrHalt(row.manager(), HDHBT::BRDNUMBK, procedure, 1, ParametersReadFailure);
    return row->currentRowid();
}

FlockBreedHeader flockBreedHeader(DataContext& ctx, const HDHBT::Record& row)
{
    return {row.HRDNUMB, common::GetExtFlockName(ctx, row.HRDNUMB), std::string(clip(row.BRDCODE)),
            common::GETEXTBREEDNAME(ctx, row.BRDCODE)};
}

int writeFlockBreedParameters(DataContext& ctx, void* asRead, std::string_view procedure, std::uint16_t step)
{
    // The new values are whatever the buffer holds now, so nothing may reload HDATA01B between the
    // user's changes and this call.
    const int rc = ctx.manager(HDATA01B_decl).updateIfUnchanged(asRead);
    // ChangedByOther goes back to the caller as an ordinary answer; the codes left over reach the
    // error handler.
    if (rc == 0 || rc == ErrorCode::ChangedByOther) return rc;
    common::GLOBALERRORHANDLER(ctx, procedure, step, 1, rc, "HDATA01B", common::readErrorText(ctx, rc),
                               ParametersUpdateFailure);
    return rc;
}

}  // namespace vlk::settings
