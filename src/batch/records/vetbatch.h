// The veterinary batch without its window: one health activity recorded for
// every marked animal of the window's WRKTAB02, with the treatment lines of
// its WRKTAB08 given to each, their doses taken off the dispensary's stock.
//
// The header's fields follow their rules as the user leaves them; the
// treatment lines carry their follow-up and cost; the pass checks a row
// whole (its treatment group, its repeats of the activity, an activity
// already recorded that day and every line's course) before it writes
// anything of it, so a row refused writes nothing and posting it again
// never doubles a record.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/frame/batchframework.h"
#include "dictionary/generated/WRKTAB08.h"
#include "health/healthrecords.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
}

namespace vlk::batch {

inline constexpr std::string_view VetProcedure = "BatchUpdateVeterinary";
inline constexpr std::string_view VetCaption = "Batch Update Veterinary Treatments";
inline constexpr std::string_view VetTables = "WRKTAB02,ADMED01A,ADMED01B,GUSER02B";
inline constexpr std::string_view ItemsOffered = "|N|H|D|W|M|Y|";

// The health activity of the batch as the header holds it.
struct VetActivity {
    std::uint32_t number = 0;
    std::string code;
    std::string description;
    std::string repeatCategory;   // "L": lifetime based, else per lactation
    std::uint16_t treatmentGroup = 0;
    std::string units;            // "N", "S", "D", "W", "M", "Y"
    std::uint16_t interval = 0;
    std::uint16_t repeats = 0;    // after the first application
};
std::optional<VetActivity> readActivity(DataContext& ctx, std::uint32_t number);
// The activity of the category numbered `category` with that code.
std::optional<VetActivity> findActivity(DataContext& ctx, std::uint16_t category, std::string_view code);

struct VetHeader {
    Date activityDate;
    health::CodeValue category;   // "AHAC"
    VetActivity activity;
    char followUpType = 'N';      // 'E' examination, 'R' repeat, 'N' none
    bool followUpTypeLocked = false;
    Date followUpDate;
    std::uint16_t repeats = 0;    // the activity's, while the type is 'R'
    bool addTreatment = false;
    Date treatmentDate;
    Time treatmentTime;
    health::Operator treatedBy;
};

// The activity taken: its follow-up proposed from its repeat unit and
// interval, a follow-up date already set kept.
void takeActivity(VetHeader& h, const VetActivity& activity);
void proposeActivityFollowUp(VetHeader& h);
// The follow-up type chosen by hand.
void chooseFollowUpType(VetHeader& h, char type);

// The header's rules as a field is left: the refusal told, with the value
// as the rule leaves it. `asEntered` is the field's value as it got the focus.
std::optional<std::string> acceptActivityDate(VetHeader& h, Date asEntered, Date today);
std::optional<std::string> acceptFollowUpDate(const VetHeader& h);
// The treatment date or time changed: the lines' follow-ups are worked out again.
std::optional<std::string> acceptTreatmentDate(DataContext& ctx, VetHeader& h, Date asEntered, Date today);
std::optional<std::string> acceptTreatmentTime(DataContext& ctx, VetHeader& h, Time asEntered, Date today, Time now);
// Ticking the box opens the treatment fields; clearing it empties them and the lines.
void tickAddTreatment(DataContext& ctx, VetHeader& h, bool ticked);

// The treatment lines, in item-code order.
std::vector<dict::WRK8::Record> treatmentLines(DataContext& ctx);
// The items chosen replace the lines: each with its dosage, repeats and
// withdrawal, its follow-up from the treatment date and time, its cost and
// the udder half the category defaults to.
void replaceTreatmentLines(DataContext& ctx, const VetHeader& h, const std::vector<std::uint32_t>& items);
// One line for the item (the filter's follow-up treatment).
void addTreatmentLine(DataContext& ctx, const VetHeader& h, std::uint32_t item, std::uint16_t readStep,
                      std::uint16_t addStep);
void clearTreatmentLines(DataContext& ctx);
// A line's dosage left: its cost at the latest price on the treatment date.
void priceLine(DataContext& ctx, const VetHeader& h, dict::WRK8::Record& line);
// A line's udder half typed ("UQTC"): the refusal by the category, or the
// code written with leading zeros and its number; nullopt text with an
// empty refusal means the lookup is to open.
std::optional<std::string> acceptLineHalf(DataContext& ctx, const VetHeader& h, dict::WRK8::Record& line,
                                          std::string_view typed);
// Stores a line edited in place.
void storeLine(DataContext& ctx, std::int64_t rowid, const dict::WRK8::Record& line);

// Compile's guard: the lines of an earlier batch must go first.
std::optional<std::string> compileRefusal(DataContext& ctx);

// Post's checks before the pass, with the control the focus goes to.
enum class VetField { None, ActivityDate, Activity, InsertItems, TreatmentLines, List };
struct VetRefusal {
    std::string text;
    VetField focus = VetField::None;
};
std::optional<VetRefusal> checkBeforePosting(DataContext& ctx, const VetHeader& h);
// The question before the pass.
std::string postQuestion(std::uint32_t selected);

// The pass over the marked rows; `progress` gets the rows done and the
// rows marked, and 0 of them at the end. Afterwards the treatment part of
// the header and the lines are cleared.
PassOutcome postVeterinary(DataContext& ctx, AccessControl& access, VetHeader& h, std::string_view login,
                           const std::function<void(std::uint32_t, std::uint32_t)>& progress = {});
// The pass alone, its right asked by the caller beforehand (a pass run on a
// worker asks it on the window's thread) and the header left to the caller
// to clear once it ended whole; `step` as the group batches' pass takes it
// (postGroupPass): once a row, inside the write scope, where what it throws
// leaves nothing of the pass standing.
PassOutcome postVeterinaryPass(DataContext& ctx, const VetHeader& h, std::string_view login,
                               const std::function<void()>& step = {});

// An animal typed into the list (its identity taken by acceptBatchIdentity)
// added as a marked row, or the refusal.
std::optional<std::string> addVetAnimal(DataContext& ctx, std::uint16_t flock, std::string_view identity);

}  // namespace vlk::batch
