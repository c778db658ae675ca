#include "common/flockbreed.h"

#include "common/errorhandler.h"
#include "dictionary/generated/GDATA01A.h"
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

}  // namespace vlk::common
