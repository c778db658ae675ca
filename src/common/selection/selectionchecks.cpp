/*
 * Holds the plain yes/no tests that decide whether an animal stays in a list, and the walk that
 * feeds animals to them. The tests compare values handed in; the live status alone needs a
 * database read. The walk calls back once per animal and leaves filtering and writing to the
 * callback.
 */
#include "common/selection/selectionchecks.h"

#include "dictionary/generated/GDATA02A.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::common {

using namespace vlk::dict;

std::uint8_t CheckLiveStatus(DataContext& ctx, std::uint16_t inFlockStatus)
{
    auto code = ctx.access<GDSCDE99>();
    code->clear();
    code.rec().SCNUMBER = inFlockStatus;
    if (code->fetch(GDSCDZ::SCNUMBERK) != 0) return 0;
    const std::string_view status = clip(code.rec().SYSCODE);
    return status == "000" || status == "001" ? 1 : 0;
}

std::uint8_t CHECKFLOCKNUMBER(std::uint16_t selectedFlock, std::uint16_t flock)
{
    return selectedFlock == 0 || selectedFlock == flock ? 1 : 0;
}

std::uint8_t CHECKBREEDCODE(std::string_view selectedBreed, std::string_view breed)
{
    // Trailing padding is ignored on both sides, but case and leading blanks count.
    const std::string_view selected = clip(selectedBreed);
    return !trimmed(selected).empty() && selected == clip(breed) ? 1 : 0;
}

std::uint8_t CHECKLACTATIONNUMBER(std::uint16_t lowest, std::uint16_t highest, std::uint16_t lactation)
{
    // Both limits are included; a highest below the lowest keeps nothing.
    return lowest <= lactation && lactation <= highest ? 1 : 0;
}

std::uint8_t CHECKANIMALSGENDER(std::uint16_t selectedGender, std::uint16_t gender)
{
    return selectedGender == gender ? 1 : 0;
}

void walkAnimalsByIdentity(DataContext& ctx, const std::function<void(int)>& progress,
                           const std::function<void(const dict::ADAMD::Record&)>& each)
{
    auto animals = ctx.access<dict::ADATA01A>();
    animals->clear();
    animals->setOrder(dict::ADAMD::IDENNUMBK);
    int count = 0;
    while (animals->next() == 0) {
        count = (count + 1) % 256;
        if (progress) progress(count);
        // A copy, so the callback's record does not depend on the table buffer.
        const dict::ADAMD::Record a = animals.rec();
        each(a);
    }
}

}  // namespace vlk::common
