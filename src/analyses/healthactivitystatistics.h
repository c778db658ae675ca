// The health activity statistics (BrwMedicalActivityStatistics,
// FilterMedicalTreatments) without their windows: the activities chosen of
// one category numbered into their columns by code, and a row per animal
// the filter block lets through (the lactation range testing the female
// genders only) with its age, groups and, under each activity, the date of
// its last incident and the number of incidents, in the browse's own
// WRKTAB15.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analyses/reportoptionwindow.h"
#include "common/selection/filterblock.h"
#include "dictionary/globals.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
class WorkerProgress;
}  // namespace vlk

namespace vlk::analyses {

inline constexpr std::string_view kMedicalActivityStatistics = "BrwMedicalActivityStatistics";
inline constexpr std::string_view kFilterMedicalTreatments = "FilterMedicalTreatments";
inline constexpr std::string_view AllFlocksText = "Include Animals regardless of Flock Number";
inline constexpr std::string_view NoCategoryText = "Please select one of the Animal Health Activity Categories";
inline constexpr std::string_view ActivityCountText =
    "Please select at least 1 but not more than 10 Animal Health Activity record(s)";
inline constexpr int kActivityColumns = 10;

// The nine categories by their buttons (value 1 first): the button's text
// and the category's "AHAC" code.
struct ActivityCategory {
    const char* text;
    const char* code;
};
extern const ActivityCategory kActivityCategories[9];

struct HealthActivityOptions {
    HealthActivityOptions() { block.rules.othersPassLactation = true; }
    common::FilterBlock block;
    std::uint8_t category = 0;   // 1 to 9; 0: none chosen
};

// What Compile refuses before it compiles: no category, or none or more than
// ten activities chosen.
std::optional<std::string_view> activityRefusal(std::uint8_t category, std::size_t activities);

// The chosen activities given their codes (blank for one not on file) and
// their columns 1 to n in the codes' order.
void numberActivities(DataContext& ctx, std::vector<dict::AhActRow>& chosen);

// "14/03/09 (3)": an incident's date and the count so far.
std::string incidentText(Date date, std::uint32_t count);

// The rows of the animals that pass, for the numbered activities; a flock
// breed without its parameters gives its males their months (noted once).
CompileOutcome compileHealthActivityStatistics(DataContext& ctx, const HealthActivityOptions& options,
                                               const std::vector<dict::AhActRow>& chosen, Date today,
                                               WorkerProgress& progress);

}  // namespace vlk::analyses
