// The veterinary batch's filter without its window: the nine filters ticked,
// the attention-list choice of one health activity (and, for follow-up
// treatments, one dispensary item), and the compile that fills the caller's
// WRKTAB02 with one unmarked row per live animal that passes them. A row
// typed into the batch by hand is built the same way, marked.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "batch/frame/batchrows.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
}

namespace vlk::batch {

inline constexpr std::string_view VetFilterProcedure = "FilterVeterinary";
inline constexpr std::string_view VetFilterCaption = "Filter Animals for Veterinary Treatments...";
inline constexpr std::string_view AllFlocksName = "Include Animals regardless of Flock Number";
inline constexpr std::string_view NoMedicalCategoryText = "Please select one of the Medical Related Categories";
inline constexpr std::string_view OneActivityText = "Please select Only ONE Animal Health Activity record";
inline constexpr std::string_view OneItemText = "Please select ONE Dispensary Item record";

// The attention-list categories the filter can take its animals from.
struct MedicalCategory {
    char option;                  // 'F', 'I', 'M', 'S', 'A', 'T'
    std::string_view caption;     // the option's, with its leading space
    std::string_view attention;   // its ATTC code
    std::string_view health;      // the AHAC category its activities are offered from
    std::string_view units;       // the repeat units of the activities offered
};
const MedicalCategory* findMedicalCategory(char option);
const std::array<MedicalCategory, 6>& medicalCategories();
// The repeat units of the items offered for follow-up treatments.
inline constexpr std::string_view FollowUpItemUnits = "|H|D|W|M|Y|";

struct VetFilter : BatchAnimalFilter {
    bool gender = false;
    std::uint16_t genderNumber = 0;
    std::string genderCode;
    // The attention-list records of the activity in GQU.AHACT (and the item
    // in GQU.DPITEM for 'T') of the category chosen.
    bool attention = false;
    char category = 0;
};

// A male gender ("000", "002", "004") and the lactation filter exclude each
// other: ticking the one clears the other.
bool maleOrNoGender(std::string_view genderCode);
void tickLactation(VetFilter& f);
void takeGender(VetFilter& f, std::uint16_t number, std::string_view code);
// A gender code typed that the system codes do not hold, its lookup left
// unchosen: kept as typed with no gender number, so that the compile refuses
// it (unchosenGenderRefusal) rather than filtering on the animals without one.
void keepUnchosenGender(VetFilter& f, std::string_view typed);
std::optional<std::string> unchosenGenderRefusal(const VetFilter& f);
// The breed filter stands only with the flock filter: false (and unticked)
// without it.
bool tickBreed(VetFilter& f);

// What the flock and breed filters propose as they are ticked: the system's
// own flock when it is on file (else the only flock there is; 0 for none),
// and the system's default breed when the breed table knows it (blank else).
std::uint16_t proposedFlock(DataContext& ctx);
std::string proposedBreed(DataContext& ctx);
bool flockOnFile(DataContext& ctx, std::uint16_t flock);
bool flockBreedOnFile(DataContext& ctx, std::uint16_t flock, std::string_view breed);

// What the filter hands back to the batch: the health category and activity
// the batch proposes, the item of a follow-up treatment, and the dates.
struct VetChoice {
    std::uint16_t category = 0;
    std::uint32_t activity = 0;
    std::uint32_t item = 0;
    Date activityDate;
    Date treatmentDate;
};

// Where a refused compile puts the focus.
enum class VetFilterField { None, MinLactation, MedicalCategory };
struct VetCompile {
    std::optional<std::string> refusal;
    VetFilterField focus = VetFilterField::None;
    std::uint32_t rows = 0;
    VetChoice choice;
};
// The checks of Compile, then the rows in identity order; `progress` gets 0
// to 255 as the animals are read. A refused compile writes nothing. Without
// an attention entry due before it, both dates are `today`.
VetCompile compileVeterinary(DataContext& ctx, const VetFilter& f, Date today,
                             const std::function<void(int)>& progress = {});

// A batch row of the animal as of `today`, marked when typed in; the reads
// that end the procedure carry the steps from `firstStep` on.
dict::WRK2::Record vetRow(DataContext& ctx, const dict::ADAMD::Record& a, Date today, bool typedIn,
                          std::string_view procedure, std::uint16_t firstStep);

}  // namespace vlk::batch
