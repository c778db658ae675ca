// The mass record of an animal (UpdWeightStatistics) without its window: the
// evaluation form of the mass member with what weighing adds. The weigh
// category and its test on an add, the reading of the scale, the daily gains
// since the previous weighing and since birth, and a ewe's drying off on her
// wean weight, written with the weighing in its one write scope.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "devices/scalereader.h"
#include "dictionary/generated/ADGRW01A.h"
#include "growth/evaluationrecord.h"

namespace vlk::growth {

inline constexpr std::string_view MassProcedure = "UpdWeightStatistics";
// A weighing's mass is above 0, on an add and a change alike.
inline constexpr std::string_view MassAboveNoughtText = "The Mass of the Animal must be more than 0 Kg";

// ADAWS:WGHTYPE.
enum class WeighCategory : std::uint8_t {
    Reweigh = 0,
    Birth = 1,
    Lambing = 2,
    LambWean = 3,
    EweWean = 4,
    Mating = 5,
};

// The radio buttons of the categories, in their order on the form.
struct WeighCategoryChoice {
    WeighCategory category;
    std::string_view text;
};
std::span<const WeighCategoryChoice> weighCategoryChoices();

struct MassForm {
    EvaluationForm form;
    std::string gender;  // the animal's gender code ("001"...)

    dict::ADAWS::Record& weighing() { return *static_cast<dict::ADAWS::Record*>(form.rec.data()); }
    const dict::ADAWS::Record& weighing() const
    {
        return *static_cast<const dict::ADAWS::Record*>(form.rec.data());
    }
};

// The form on a new weighing (a reweigh, with the flock/breed's growth
// operator) or a stored one, as openEvaluation opens it, with the animal's
// gender. A gender code that cannot be read ends the procedure.
std::optional<MassForm> openMass(DataContext& ctx, Request request, std::uint32_t animal, Date stored,
                                 UserPort& port);

// A male (gender "002" or "004") cannot be weighed for lambing, as a weaned
// ewe or for mating: those categories are disabled, on an add and a change.
bool categoryChoosable(const MassForm& form, WeighCategory category);

// The scale button's reading (ReadScaleMassElectronicly): the mass takes it
// only when the reading completed; a window closed earlier keeps the mass.
// True when the mass was taken.
bool takeScaleReading(MassForm& form, devices::ScaleMassReading::State state, const Decimal& mass);

// The test of the weigh category on an add: refusals under "Warning...", the
// ewe wean weight's questions under "Warning/Quaestion..." (No keeps the
// weighing from being saved); the focus then goes to the date.
EvaluationOutcome weighCategoryCheck(DataContext& ctx, MassForm& form, UserPort& port);

// OK's checks: on an add the duplicate test and the category's, then every
// field again, and a mass above 0 (refused under "Warning", the focus on the mass).
EvaluationOutcome massOkChecks(DataContext& ctx, MassForm& form, const ChooseOperator& choose, UserPort& port);

// OK's write: the weighing with its daily gains worked out in the write
// scope (no gain since birth for an animal without flock/breed parameters:
// no breed code, or none kept for its breed), and, on an add of a ewe's wean weight, the ewe dried off once the
// weighing was added: her lactation status and projected dry date cleared on
// her record as stored then, nothing else of it. A failure to dry her off
// ends the procedure with nothing written.
int saveMass(DataContext& ctx, MassForm& form, std::string_view login);

}  // namespace vlk::growth
