// The rules of the medical records browse (BrwMedicalStats) and the
// veterinary records view (ViewVeterinaryStatistics) without their windows:
// what their five linked lists read (an animal's ailments, and the
// treatments, udder, ovary and post-partum examinations of the ailment
// chosen), the health-activity filter as bound conditions, the total cost of
// an ailment's treatments, the check before a new ailment, and the tab each
// category shows. The view keeps the animal it was opened for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/generated/ADMED01B.h"
#include "dictionary/generated/ADMED01C.h"
#include "dictionary/generated/ADMED01D.h"
#include "dictionary/generated/ADMED01F.h"
#include "health/healthactivity.h"
#include "runtime/formmember.h"
#include "runtime/keysetcursor.h"

namespace vlk::health {

inline constexpr std::string_view MedicalBrowseProcedure = "BrwMedicalStats";
inline constexpr std::string_view VeterinaryViewProcedure = "ViewVeterinaryStatistics";

// Access, then the Insert, Edit and Delete buttons of the ailments,
// treatments, udder, ovary and post-partum examinations; a refused button is
// hidden.
RightsList medicalBrowseRights();

// Before the insert form opens for the shown animal: none shown sends the
// focus to the identity; an animal whose in-flock status is not "000" or
// "001" is refused (told).
enum class NewAilment { FocusIdentity, Refused, Allowed };
NewAilment newAilmentCheck(DataContext& ctx, std::uint32_t animal, UserPort& port);

enum class MedicalList { Ailments, Treatments, Udder, Ovary, PostPartum };
// What each list reads; the view's post-partum examinations come oldest
// first and its examinations name no operator.
HealthList medicalList(MedicalList list, bool view);
// The bound conditions of a list: the animal's ailments (of the filter's
// activity, when one is set), or the records of the ailment chosen.
std::vector<CursorCondition> medicalConditions(MedicalList list, std::uint32_t value, std::uint32_t activity = 0);

// The rows as the lists show them.
std::vector<dict::ADMED::Record> ailmentsOf(DataContext& ctx, std::uint32_t animal, std::uint32_t activity = 0);
std::vector<dict::ADMTS::Record> treatmentsOf(DataContext& ctx, std::uint32_t ailment);
std::vector<dict::ADMAS::Record> udderExamsOf(DataContext& ctx, std::uint32_t ailment);
std::vector<dict::ADOVA::Record> ovaryExamsOf(DataContext& ctx, std::uint32_t ailment);
std::vector<dict::ADPPE::Record> postPartumExamsOf(DataContext& ctx, std::uint32_t ailment, bool view);

// The cost of the ailment's treatments together, to the cent.
Decimal treatmentCostTotal(DataContext& ctx, std::uint32_t ailment);

// The health-activity filter, named as the list knows it, from the
// activities ticked: one filters on it, none removes the filter, more are
// told and the choice is offered again.
inline constexpr std::string_view ActivityFilterName = "1AHACat";
inline constexpr std::string_view OneActivityOnlyText =
    "Please select ONLY ONE Animal Health\rActivity record for Filtering Purposes.";
struct ActivityFilterChoice {
    bool again = false;
    std::uint32_t activity = 0;  // 0: no filter
};
ActivityFilterChoice chooseActivityFilter(const std::vector<std::uint32_t>& ticked, UserPort& port);
// "Filtered" while a filter is in force, else "Set Filter".
std::string_view filterButtonText(std::uint32_t activity);

// The examination tab the chosen ailment's category shows; a missing
// activity or category ends the procedure at the steps given.
DetailTab detailTabOf(DataContext& ctx, std::uint32_t activity, std::string_view procedure,
                      std::uint16_t activityStep, std::uint16_t categoryStep);

// The view of one animal's health records: its animal is the one it was
// opened for, whatever the other windows show meanwhile.
struct VeterinaryView {
    std::uint32_t animal = 0;
    std::string caption;
    std::uint32_t activity = 0;  // the filter
};
// Nothing for animal 0, or one that cannot be read (told).
std::optional<VeterinaryView> openVeterinaryView(DataContext& ctx, std::uint32_t animal, UserPort& port);
// "<prefix><identity>", " - <name>" when named, " - <family>" when in one.
std::string animalFamilyCaption(DataContext& ctx, std::string_view prefix, const dict::ADAMD::Record& animal);

}  // namespace vlk::health
