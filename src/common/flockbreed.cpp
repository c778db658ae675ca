/*
 * Follows a flock/breed row to the names behind it, and picks the flock that a choice starts with.
 * readFlockBreed makes three keyed reads in turn, the first row supplying the keys of the other
 * two, and ends the procedure when one fails. presetFlock takes a failed read as an answer instead
 * and gives 0.
 */
#include "common/flockbreed.h"

#include "common/errorhandler.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/HDATA01A.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"

namespace vlk::common {

using namespace vlk::dict;

FlockBreedNames readFlockBreed(DataContext& ctx, std::uint32_t flockBreed, std::string_view procedure)
{
    FlockBreedNames names;
    auto row = ctx.access<HDHBRB99>();
    row->clear();
    row.rec().BRDNUMB = flockBreed;
    fetchOrHalt(row.manager(), HDHBBZ::BRDNUMBK, procedure, 1, "Unable to Read Flock/Breed Header record");
    // Copied out first, because both later reads take their keys from this copy.
    names.row = row.rec();
    auto flock = ctx.access<HDATA01AZ>();
    flock->clear();
    flock.rec().HRDNUMB = names.row.HRDNUMB;
    fetchOrHalt(flock.manager(), HDHBSZ::FLKNUMBK, procedure, 2, "Unable to Read Flock record");
    names.flockName = std::string(trimmed(flock.rec().HERDNAME));
    // The row holds the breed by its code, as its own field check reads it.
    auto breed = ctx.access<ZGDATA01A>();
    breed->clear();
    breed.rec().BRDCODE = names.row.BRDCODE;
    fetchOrHalt(breed.manager(), GDBRDZ::BRDCODEK, procedure, 3, "Unable to Read Breed record");
    names.breedName = std::string(trimmed(breed.rec().BREEDNAME));
    return names;
}

std::uint16_t presetFlock(DataContext& ctx)
{
    using namespace vlk::dict;
    auto system = ctx.access<GDATA03A>();
    system->clear();
    system->setPhysicalOrder();
    auto flocks = ctx.access<HDATA01A>();
    // A non-zero flock here settles the answer: 7 gives 7 when flock 7 can be read, else 0, and
    // the count below is not consulted.
    if (system->next() == 0 && system.rec().HRDNUMB != 0) {
        flocks->clear();
        flocks.rec().HRDNUMB = system.rec().HRDNUMB;
        return flocks->fetch(HDHBS::FLKNUMBK) == 0 ? system.rec().HRDNUMB : std::uint16_t{0};
    }
    // None or several leave the choice open, so both give 0.
    if (flocks->recordCount() != 1) return 0;
    flocks->clear();
    flocks->setOrder(HDHBS::FLKNUMBK);
    return flocks->next() == 0 ? flocks.rec().HRDNUMB : std::uint16_t{0};
}

}  // namespace vlk::common
