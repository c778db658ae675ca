// The checks of a mating that the mating and diagnosis forms both make at
// OK: the ewe old enough (or past her lambing) to be mated, the sire a living
// male of the flock old enough and of a species that may be crossed, the
// biological dam a female old enough, and the spacing from the ewe's previous
// heat or mating. Each shows its message, or asks its question, and names the
// field the focus goes to; nullopt when it passes.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "reproduction/reproductioncycle.h"

namespace vlk::reproduction {

enum class MatingFocus { MatingDate, MatingTime, Sire, BiologicalDam };

// The ewe's latest weighing on or before `date`.
std::optional<Decimal> massOn(DataContext& ctx, std::uint32_t animal, Date date);

// The mating against the ewe's last lambing, or, for a maiden ewe, against
// her age at puberty, the minimum bred age and the minimum bred mass.
std::optional<MatingFocus> checkEweAtMating(DataContext& ctx, const Ewe& ewe, Date mating, UserPort& port);

// The sire: a male ("The Selected Sire is not a Male Animal"), past puberty
// by `puberty` months, in the flock on the day of a natural service ("001"),
// of a species that may be crossed with the ewe.
std::optional<MatingFocus> checkSireAtMating(DataContext& ctx, const Ewe& ewe, std::uint32_t sire,
                                             std::string_view impregnation, Date mating, std::uint16_t puberty,
                                             UserPort& port);

// A sire the user names for a heat or a mating, checked as he is named: a
// male, asked about when related to the ewe, past puberty by his own flock
// and breed's age on the day, asked about when he is no active breeding
// animal or is marked sterile, of a species that may be crossed with the ewe.
// The questions end in `accept`; `day` names the day in the puberty refusal.
// A diagnosis names the sire of the mating it implies without asking about
// in-breeding, and an open ewe's sire's age waits for the mating typed.
struct NamedSireRules {
    std::string_view accept;              // "Accept him as the Mating Sire"
    std::string_view day;                 // "Mating Date"
    bool relatedDefaultYes = false;       // the in-breeding question's default button
    std::string_view inactiveIndent{};    // the blanks before `accept` in the inactive question
    bool askInbreeding = true;
    bool checkPuberty = true;
};
enum class SireVerdict { Accepted, NotMale, Refused };
SireVerdict acceptNamedSire(DataContext& ctx, const dict::ADAMD::Record& ewe, std::uint32_t sire, Date on,
                            const NamedSireRules& rules, UserPort& port);
inline constexpr NamedSireRules MatingSireRules{"Accept him as the Mating Sire", "Mating Date", true, "       "};
inline constexpr NamedSireRules DiagnosisSireRules{"Accept him as the Mating Sire", "Mating Date", false, "       ",
                                                   false};

// The biological dam: a female, not the ewe herself unless the user says so,
// past puberty by the months `puberty` gives for her.
using DamPuberty = std::function<std::uint16_t(const dict::ADAMD::Record& dam)>;
std::optional<MatingFocus> checkDamAtMating(DataContext& ctx, const Ewe& ewe, std::uint32_t dam, Date mating,
                                            const DamPuberty& puberty, std::string_view sameAnimalText,
                                            UserPort& port);

// The spacing from the newest row of the lactation (its mating, or its heat
// when it has none): never before or at it; outside the cycle the user is
// asked. The mating form counts the flock's shortest and longest cycle, the
// diagnosis form 19 and 23 days.
struct SpacingTexts {
    std::string_view question;  // the last line of the questions
    bool diagnosis = false;     // the diagnosis form's texts and limits
};
std::optional<MatingFocus> checkSpacing(DataContext& ctx, const Ewe& ewe, std::uint16_t lactation, Date mating,
                                        Time time, std::uint16_t heatInterval, const SpacingTexts& texts,
                                        UserPort& port);

// An operator lacking the responsibility `code` (RSPC): the refusal's text;
// nullopt for no operator or one who holds it.
std::optional<std::string> responsibilityRefusal(DataContext& ctx, std::uint16_t flockOperator, std::string_view code,
                                                 std::string_view text);
// The mating operator's responsibility for the impregnation code: a natural
// service's supervisor ("001"), an inseminator ("003", "006", "008"), an
// embryo transfer or flushing operator ("004", "007"); other codes need none.
// The diagnosis form words two of them its own way.
std::optional<std::string> matingOperatorRefusal(DataContext& ctx, std::uint16_t flockOperator,
                                                 std::string_view impregnation, bool diagnosisTexts = false);

// A time of day, if given, from 00:00 to 23:59, and a date not before the
// animal's birth: what no form can store.
bool impossibleTime(Time time);

}  // namespace vlk::reproduction
