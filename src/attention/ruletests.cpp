/*
 * Tests that the rules put to an animal before listing it: whether its flock and status are in
 * scope, whether its production group was chosen, what followed a mating and whether a sire's
 * semen is available. Two of them come in two forms, one reading through the context and one
 * taking a run, whose cached or shared reads spare repeated lookups over many animals. Both forms
 * must keep the same conditions.
 */
#include "attention/ruletests.h"

#include <algorithm>
#include <charconv>

#include "attention/skeleton.h"
#include "common/selection/selectionchecks.h"
#include "dictionary/generated/ADCSS02A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GDATA02A.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"

namespace vlk::attention {

using namespace vlk::dict;

std::uint8_t CheckAttentionAnimal(DataContext& ctx, const CompileChoices& choices, std::uint16_t status,
                                  std::uint16_t flock)
{
    // With several flocks the list alone decides, so an empty list admits no animal. Otherwise
    // flock 0 admits every flock, and flock 3 admits only animals of flock 3.
    if (choices.multipleFlocks) {
        if (std::find(choices.flocks.begin(), choices.flocks.end(), flock) == choices.flocks.end()) return 0;
    } else if (choices.flock != 0 && choices.flock != flock) {
        return 0;
    }
    return common::CheckLiveStatus(ctx, status);
}

std::uint8_t CheckAttentionAnimal(RuleRun& run, std::uint16_t status, std::uint16_t flock)
{
    const auto& c = run.choices;
    if (c.multipleFlocks) {
        if (std::find(c.flocks.begin(), c.flocks.end(), flock) == c.flocks.end()) return 0;
    } else if (c.flock != 0 && c.flock != flock) {
        return 0;
    }
    // The 0 is a placeholder overwritten at once for a new status, so the live check runs once per
    // status and run.
    auto [it, added] = run.cache.alive.try_emplace(status, 0);
    if (added) it->second = common::CheckLiveStatus(run.ctx, status);
    return it->second;
}

// No chosen groups means no match, not every group, and an animal without a group never matches.
std::uint8_t CheckProductionGroupSelected(const CompileChoices& choices, std::uint32_t group)
{
    if (group == 0 || choices.productionGroups.empty()) return 0;
    const auto& groups = choices.productionGroups;
    return std::find(groups.begin(), groups.end(), group) != groups.end() ? 1 : 0;
}

std::uint8_t NoHeatAfterMating(RuleRun& run, std::uint32_t mating, std::uint32_t animal, std::uint16_t lactation,
                               Date matingDate, std::string_view identity)
{
    for (const auto& h : heatsOf(run, animal, lactation)) {
        // The walk stops at the mating itself, so the result rests on the heats that come before
        // it in the list's order.
        if (h.OESNUMB == mating) break;
        // Heats on or before the mating date, and those that carry a mating of their own, do not
        // count against it.
        if (h.OESDATE <= matingDate || !h.MATDATE.isNull()) continue;
        std::string error;
        const auto code = systemCode(run, h.OESCODE, &error);
        if (!code) {
            // An unreadable code only warns and the walk goes on, so that heat alone never turns
            // the answer to 0.
            run.warn("Unable to read Heat Observation System Code record for: " + std::string(clip(identity)) +
                     " Heat Date: " + std::string(trimmed(formatPicture(h.OESDATE, "d06"))) + "\r" + error);
            continue;
        }
        // Any other code answers 0 at once: after a mating on 1 March, an unmated heat on 20 March
        // with "003" gives 0, while "002" lets the walk continue.
        if (*code != "001" && *code != "002" && *code != "006") return 0;
    }
    return 1;
}

Date GetLastSiredMatingDate(DataContext& ctx, std::uint32_t animal, std::uint16_t lactation)
{
    auto m = ctx.access<ADREP02A>();
    m->clear();
    m.rec().ANIMNUMB = animal;
    m.rec().LACTNUMB = lactation;
    m->setRange(ADOES::ANIMLACTNUMBMATDATETIME2DK, 2);
    // Only the first record is looked at. If it has no sire the answer is a null date, even when
    // another mating of the lactation has one.
    if (m->next() != 0) return Date();
    const auto& r = m.rec();
    if (r.ANIMNUMB != animal || r.LACTNUMB != lactation || r.MATDATE.isNull() || r.SIRENUMB == 0) return Date();
    return r.MATDATE;
}

Date GetLastSiredMatingDate(RuleRun& run, std::uint32_t animal, std::uint16_t lactation)
{
    const auto& m = latestMating(run, animal, lactation);
    if (!m || m->MATDATE.isNull() || m->SIRENUMB == 0) return Date();
    return m->MATDATE;
}

std::uint8_t GetSemenAvailabilityCode(DataContext& ctx, std::uint32_t sire)
{
    auto s = ctx.access<ADCSS02AZ>();
    s->clear();
    s.rec().ANIMNUMB = sire;
    if (s->fetch(ADSSAZ::ANIMNUMBK) != 0 || s.rec().SEMAVAIL == 0) return 0;
    const auto code = systemCode(ctx, s.rec().SEMAVAIL);
    if (!code) return 0;
    int value = 0;
    const std::string_view text = trimmed(*code);
    // Text that does not start with a number leaves the value at 0, the same answer as a missing
    // record or code; "02" gives 2.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return static_cast<std::uint8_t>(value);
}

}  // namespace vlk::attention
