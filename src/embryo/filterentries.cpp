/*
 * Turns what is typed or chosen in a filter window into an entry of display text and record
 * number, and checks the two ends of a date range. Typed and chosen animals both pass through
 * takeAnimal, so one gender rule holds for both. No lookup is opened here: the outcome Lookup asks
 * the caller to open one and to come back with the choice or the cancellation.
 */
#include "embryo/filterentries.h"

#include "common/animal/animalstepping.h"
#include "common/codes/codes.h"
#include "embryo/embryodetail.h"
#include "reproduction/reproductioncycle.h"
#include "runtime/fixedstring.h"
#include "runtime/userport.h"

namespace vlk::embryo {

using reproduction::tellWarning;

namespace {

// The entry is filled only after the gender check and emptied when that fails, so a refused animal
// leaves neither its text nor its number behind.
EntryOutcome takeAnimal(DataContext& ctx, AnimalEntry& entry, const dict::ADAMD::Record& animal,
                        const AnimalRule& rule, UserPort& port)
{
    if (reproduction::codeOf(ctx, animal.GENDER) != rule.gender) {
        tellWarning(port, rule.refusal);
        entry = {};
        return EntryOutcome::Refused;
    }
    entry.identity = std::string(clip(animal.IDENNUMB));
    entry.name = std::string(clip(animal.NAME));
    entry.number = animal.ANIMNUMB;
    return EntryOutcome::Accepted;
}

}  // namespace

EntryOutcome acceptAnimal(DataContext& ctx, AnimalEntry& entry, std::string_view typed, bool required,
                          const AnimalRule& rule, UserPort& port)
{
    entry.identity = std::string(trimmed(typed));
    if (entry.identity.empty()) {
        // A blank drops the earlier animal whole, name and number included, before the outcome is
        // chosen.
        entry = {};
        return required ? EntryOutcome::Lookup : EntryOutcome::Accepted;
    }
    const auto found = common::animalByIdentity(ctx, entry.identity);
    if (!found) return EntryOutcome::Lookup;
    return takeAnimal(ctx, entry, *found, rule, port);
}

EntryOutcome chooseAnimal(DataContext& ctx, AnimalEntry& entry, std::uint32_t animal, const AnimalRule& rule,
                          UserPort& port)
{
    const auto found = reproduction::readAnimal(ctx, animal);
    if (!found) {
        // An animal that cannot be read is treated like a cancelled lookup: the entry is emptied
        // and no message is shown.
        animalLookupCancelled(entry);
        return EntryOutcome::Refused;
    }
    return takeAnimal(ctx, entry, *found, rule, port);
}

void animalLookupCancelled(AnimalEntry& entry)
{
    entry = {};
}

EntryOutcome acceptCode(DataContext& ctx, CodeEntry& entry, std::string_view typed, std::string_view category,
                        bool padded)
{
    entry.code = embryoCodeAsTyped(typed, padded);
    // Description and number go before the search, so a code not on file leaves just the typed
    // text, with number 0, while the lookup is open.
    entry.description.clear();
    entry.number = 0;
    if (entry.code.empty()) return EntryOutcome::Accepted;
    const common::SystemCodeRead found = common::FindSystemCode(ctx, category, "000", entry.code);
    if (!found.found()) return EntryOutcome::Lookup;
    chooseCode(entry, found.number, found.code, found.description);
    return EntryOutcome::Accepted;
}

void chooseCode(CodeEntry& entry, std::uint16_t number, std::string_view code, std::string_view description)
{
    entry.code = std::string(clip(code));
    entry.description = std::string(clip(description));
    entry.number = number;
}

void codeLookupCancelled(CodeEntry& entry)
{
    entry = {};
}

RangeEnd checkRangeStart(Date from, const RangeTexts& texts, UserPort& port, Date today)
{
    // Today itself passes. A blank start passes too; checkRangeEnd sends the focus back to it once
    // an end is given.
    if (from.isNull() || from <= today) return RangeEnd::None;
    tellWarning(port, texts.future);
    return RangeEnd::From;
}

RangeEnd checkRangeEnd(Date from, Date to, const RangeTexts& texts, UserPort& port, Date today)
{
    if (to.isNull()) return RangeEnd::None;
    if (from.isNull()) return RangeEnd::From;
    if (to > today) {
        tellWarning(port, texts.future);
        return RangeEnd::To;
    }
    // With a start on day 10, an end on day 5 and today day 20, the end is not in the future but
    // lies before the start, and the focus goes to the start. Equal dates pass as a range of one
    // day.
    if (to < from) {
        tellWarning(port, texts.endBefore);
        return RangeEnd::From;
    }
    return RangeEnd::None;
}

}  // namespace vlk::embryo
