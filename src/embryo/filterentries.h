// What the area's two filter windows share: an animal named by its identity
// (typed, or chosen in the animal lookup when it is not on file, and held to
// the sex its entry wants), a system code typed as its code or chosen, and a
// range of dates checked as either end is left.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/date.h"

namespace vlk {
class DataContext;
class UserPort;
}  // namespace vlk

namespace vlk::embryo {

// What an entry's check tells its window: accepted (found, or blank), the
// lookup to open (not on file), or refused (told, the entry emptied).
enum class EntryOutcome { Accepted, Lookup, Refused };

struct AnimalEntry {
    std::string identity;
    std::string name;
    std::uint32_t number = 0;
};

// The sex an animal entry takes: its gender code and the refusal of another.
struct AnimalRule {
    char sex = 'F';                 // the animal lookup's filter
    std::string_view gender;        // "001" a female, "002" a male
    std::string_view refusal;
};
inline constexpr AnimalRule SurrogateDamRule{'F', "001", "The Selected Surrogate Dam is not a Female Animal"};
inline constexpr AnimalRule BiologicalDamRule{'F', "001", "The Selected Biological Dam is not a Female Animal"};
inline constexpr AnimalRule BiologicalSireRule{'M', "002", "The Selected Biological Sire is not a Male Animal"};

// The identity typed: the first animal on file with it, checked for her sex.
// A blank identity is accepted unless `required`, which opens the lookup.
EntryOutcome acceptAnimal(DataContext& ctx, AnimalEntry& entry, std::string_view typed, bool required,
                          const AnimalRule& rule, UserPort& port);
// The animal chosen in the lookup, checked as a typed one is.
EntryOutcome chooseAnimal(DataContext& ctx, AnimalEntry& entry, std::uint32_t animal, const AnimalRule& rule,
                          UserPort& port);
// The lookup cancelled: no animal was taken, so the entry shows none; the
// filter never runs on an identity it does not use.
void animalLookupCancelled(AnimalEntry& entry);

struct CodeEntry {
    std::string code;
    std::string description;
    std::uint16_t number = 0;
};

// A system code of `category` (breed "000") as typed: `padded` takes a blank
// as "000" and digits as three figures, otherwise the code is taken as typed
// and a blank clears the entry.
EntryOutcome acceptCode(DataContext& ctx, CodeEntry& entry, std::string_view typed, std::string_view category,
                        bool padded);
void chooseCode(CodeEntry& entry, std::uint16_t number, std::string_view code, std::string_view description);
// The lookup cancelled: the entry shows no code, as the filter takes none.
void codeLookupCancelled(CodeEntry& entry);

// A range of dates, each end checked as it is left: the end that gets the
// focus back after a refusal (told), None when it passes.
enum class RangeEnd { None, From, To };
struct RangeTexts {
    std::string_view future;      // "The Flushing Date cannot be a date in the Future"
    std::string_view endBefore;   // "The End Flushing Date cannot be before the Start Flushing Date"
};
inline constexpr RangeTexts FlushingRange{"The Flushing Date cannot be a date in the Future",
                                          "The End Flushing Date cannot be before the Start Flushing Date"};
inline constexpr RangeTexts TransferRange{"The Transfer Date cannot be a date in the Future",
                                          "The End Transfer Date cannot be before the Start Transfer Date"};
RangeEnd checkRangeStart(Date from, const RangeTexts& texts, UserPort& port, Date today = Date::today());
// The end, when set: without a start the focus goes there without a word.
RangeEnd checkRangeEnd(Date from, Date to, const RangeTexts& texts, UserPort& port, Date today = Date::today());

}  // namespace vlk::embryo
