/*
 * Turns the flock number or breed code chosen for an analysis into the text its heading shows.
 * Both lookups clear the record, set the key field and fetch by that key; a failed fetch goes
 * through the shared warning and comes back as an empty optional, so the caller must test the
 * result before it prints.
 */
#include "reports/analyses/analysisheading.h"

#include "common/errorhandler.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/HDATA01A.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"

namespace vlk::reports {

void warnUnreadable(DataContext& ctx, std::string_view what, int code)
{
    ctx.errors().port().message(std::string(what) + "\r" + common::readErrorText(ctx, code), "Warning",
                                Icon::Exclamation, Button::Ok);
}

std::optional<std::string> analysisFlockText(DataContext& ctx, std::uint16_t flock, std::string_view allFlocks)
{
    if (flock == 0) return std::string(allFlocks);
    auto herd = ctx.access<dict::HDATA01A>();
    herd->clear();
    // The key is set after the clear, which would otherwise wipe it.
    herd.rec().HRDNUMB = flock;
    if (const int rc = herd->fetch(dict::HDHBS::FLKNUMBK); rc != 0) {
        warnUnreadable(ctx, "Unable to read Flock record:", rc);
        return std::nullopt;
    }
    return std::string(clip(herd.rec().HERDNAME));
}

std::optional<std::string> analysisBreedText(DataContext& ctx, std::string_view breed, std::string_view allBreeds)
{
    const std::string code(clip(breed));
    // Clipping first lets a code of blanks compare as empty, so "   " and "000" both give
    // `allBreeds` without a read.
    if (code.empty() || code == "000") return std::string(allBreeds);
    auto b = ctx.access<dict::GDATA01A>();
    b->clear();
    b.rec().BRDCODE = assignString(code, 3);
    if (const int rc = b->fetch(dict::GDBRD::BRDCODEK); rc != 0) {
        warnUnreadable(ctx, "Unable to read Breed record:", rc);
        return std::nullopt;
    }
    return std::string(clip(b.rec().BREEDNAME));
}

}  // namespace vlk::reports
