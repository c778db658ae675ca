/*
 * Chooses between two age formats, testing the cheapest conditions first: lactations, then gender,
 * and only for the remaining animals the flock and breed's parameters, which cost a table read.
 */
#include "readerfiles/animalagetext.h"

#include <cmath>

#include "common/animal/animalages.h"
#include "common/errorhandler.h"
#include "dictionary/generated/HDATA01B.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::readerfiles {

using namespace vlk::dict;

std::string animalAgeText(DataContext& ctx, const ADAMD::Record& animal, Date today, std::uint16_t ewes,
                          std::uint8_t monthDecimals, std::string_view procedure, std::uint16_t step)
{
    if (animal.LACTNUMB > 0) return common::CALCANIMALSAGE(1, animal.BRTDATE, today);
    const std::string months = common::monthsAgeText(animal.BRTDATE, today, monthDecimals, kAgeTextChars);
    if (animal.GENDER == ewes) return months;
    auto params = ctx.access<HDHBRB99>();
    // The parameter record is cleared before its key fields are set, so nothing from an earlier
    // read stays in it.
    params->clear();
    params.rec().HRDNUMB = animal.HRDNUMB;
    params.rec().BRDCODE = animal.BRDCODE;
    if (const int rc = params->fetch(HDHBBZ::FLKNUMBBRDCODEK); rc != 0)
        common::GLOBALERRORHANDLER(ctx, procedure, step, 1, rc, "HDATA01B", common::readErrorText(ctx, rc),
                                   "Unable to Read a Flock (" + std::to_string(animal.HRDNUMB) + ") Breed (" +
                                       std::string(clip(animal.BRDCODE)) + ") System Parameter Record");
    // The limit is turned into whole days: 6 gives 182.625, rounded to 183. Day 183 itself still
    // shows months; day 184 is the first in the other format.
    const long puberty = std::lround(params.rec().PUBERTYMALE * 30.4375);
    return today - animal.BRTDATE <= puberty ? months : common::CALCANIMALSAGE(1, animal.BRTDATE, today);
}

}  // namespace vlk::readerfiles
