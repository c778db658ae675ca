// The lists of the Medical categories that print by health activity: a list
// for each activity chosen for the family that occurs on the category's
// entries, in activity-code order, and the follow-up activities' lists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "attention/fillrun.h"

namespace vlk::attention {

// Every health activity of the family's kind (for the follow-ups, of every
// kind) that repeats in seconds, days, weeks, months or years, in key order:
// what a family's choice holds when all compiled categories are ticked.
std::vector<std::uint32_t> FillActivityQueue(DataContext& ctx, HealthFamily family);

// A chosen activity that occurs on an entry of the category.
struct ListedActivity {
    std::uint32_t number = 0;
    std::uint16_t category = 0;   // the system code of its kind
    std::string code;
    std::string description;
};

// The activities of `chosen` on the entries of `code`, each once, whose
// record is on file, sorted by activity code.
std::vector<ListedActivity> listedActivities(DataContext& ctx, std::uint16_t code,
                                             const std::vector<std::uint32_t>& chosen);

// The "Selected for: " text of the animal's entries whose activity is
// listed, the earliest due date among them and that entry; the report period
// widened by the first of them only. `found` is false without one.
struct SelectedActivities {
    bool found = false;
    std::string text;
    Date earliestDue;
    dict::ADATT::Record entry;
};
SelectedActivities GetSelectedActivities(DataContext& ctx, std::uint32_t animal,
                                         const std::vector<ListedActivity>& listed, Date& first, Date& last);

// One combined list of the family's listed activities: a row per animal in
// the flock with an entry of one of them; with `lactating`, every lactating
// animal, those without such an entry too. Returns the rows printed.
std::uint32_t FillAttentionsCombined(FillRun& run, HealthFamily family, std::uint16_t code,
                                     LactationClass lactations, bool lactating = false);

// A list per listed activity of the family (Fertility, Inoculation,
// Management or Endocrine); returns the rows printed in all.
std::uint32_t FillAttentionsByActivity(FillRun& run, HealthFamily family, std::uint16_t code,
                                       LactationClass lactations);
// A list per listed follow-up activity: an endocrine one in the endocrine
// layout, any other in the fertility layout.
std::uint32_t FillAttentionsFUA(FillRun& run, std::uint16_t code, LactationClass lactations);

}  // namespace vlk::attention
