// The checks the master record form runs when OK is pressed, before anything
// is written: the record's own rules (compulsory codes, section, dates of
// groups, where-is-animal and leaving, a female's udder, lactation, lambing
// and pregnancy, reconciled with her lambing and mating records), then its
// parents, species, donors, breed composition, identity parts, unique
// numbers and the guards of a change.
//
// They run in order and the first that fails ends the run: its message is
// shown (or its question answered No) and the focus goes to its control.
// What a question answered Yes corrects stays in the record even when a
// later check fails, so the next OK finds it consistent. Every question is
// asked here, before the save opens its write scope. A run that passes marks
// the form validated and leaves what the save needs in its locals.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "animals/masterrecord.h"
#include "runtime/date.h"

namespace vlk {
class UserPort;
}

namespace vlk::animals {

// A parent of the wrong sex, refused when the parent's field is left and
// again at OK.
inline constexpr std::string_view SireNotMaleText = "The Selected Sire is not a Male Animal";
inline constexpr std::string_view BiologicalDamNotFemaleText = "The Selected Biological Dam is not a Female Animal";
inline constexpr std::string_view SurrogateDamNotFemaleText = "The Selected Surrogate Dam is not a Female Animal";

struct OkOutcome {
    bool passed = false;
    Control focus = Control::None;
};

// The whole run at OK.
OkOutcome runOkChecks(DataContext& ctx, MasterRecord& form, UserPort& port);

// What one run of the checks works with.
struct CheckRun {
    DataContext& ctx;
    MasterRecord& form;
    UserPort& port;
    Date today;
};

// A check: the control the focus goes to when it fails.
using CheckResult = std::optional<Control>;
struct OkCheck {
    int number;  // 1 to 31, as the checks are numbered
    CheckResult (*run)(CheckRun&);
};
// A check that fails: its message under "Warning", the focus to `focus`.
CheckResult refuseCheck(CheckRun& run, std::string_view text, Control focus);

// The checks in the order they run.
std::span<const OkCheck> okChecks();

// The record rules (checks 1 to 22).
std::span<const OkCheck> recordRuleChecks();
// Parents, breed composition, identity parts, numbers and changes (23 to 31).
std::span<const OkCheck> parentAndNumberChecks();

// The refusals of the OK checks that concern only a date the user has just
// left (the out date, the group and where-is-animal dates, the lamb dates),
// run when the field is left; nullopt for a control without one.
CheckResult leftDateCheck(CheckRun& run, Control control);

// Date as the messages show it: dd/mm/yyyy.
std::string messageDate(Date date);


}  // namespace vlk::animals
