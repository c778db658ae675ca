// The health records' forms as another area's form runs them for the animal
// it shows (the health records of a heat, a mating or a diagnosis): each is
// registered by its procedure name by the health windows as they register,
// so an area that lists an animal's health records starts them without
// including the health windows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "runtime/datacontext.h"
#include "runtime/date.h"
#include "runtime/formmember.h"

class QWidget;

namespace vlk::common {

// A new ailment dated as given, of one health-activity category.
inline constexpr std::string_view NewAilmentForm = "UpdAnimalHealthStatisticsAdvanced";
// A stored ailment changed, deleted or viewed.
inline constexpr std::string_view AilmentForm = "UpdAnimalHealthStatisticsStandard";
// A treatment of an ailment.
inline constexpr std::string_view TreatmentForm = "UpdTreatmentStatistics";
// A uterus and ovary examination of an ailment.
inline constexpr std::string_view OvaryForm = "UpdOvaryStatistics";

// What the caller hands the form: the request, the animal, the ailment a
// treatment or examination belongs to, a new ailment's date and category,
// and the stored record (`rowid`) of a change, delete or view.
struct HealthFormCall {
    AccessControl* access = nullptr;
    QWidget* parent = nullptr;
    Request request = Request::None;
    std::uint32_t animal = 0;
    std::uint32_t ailment = 0;
    Date date{};
    std::string category{};
    std::int64_t rowid = 0;
    // The rights of the list whose button asked, which a delete checks again.
    RightsList rights{};
};

// Runs the form; `written` gets the rowid of the record it wrote.
using HealthForm = std::function<Response(DataContext&, const HealthFormCall&, std::int64_t* written)>;

void registerHealthForm(std::string_view procedure, HealthForm form);
// The form registered under `procedure`, or null.
const HealthForm* healthForm(std::string_view procedure);

}  // namespace vlk::common
