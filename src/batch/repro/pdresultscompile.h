// The PD results batch's list without its window: the particulars entered
// once for the batch, and the compiles that fill the window's own WRKTAB02
// with one row per ewe and mating to diagnose, from the breeding sub-groups
// chosen or from the attention list's first, second and third PD entries,
// and the count of the rows marked pregnant, not pregnant and for re-check.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATT01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/globals.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
}

namespace vlk::batch {

inline constexpr std::string_view PDProcedure = "BatchUpdatePDResults";

// The marks of a PD row (WRK2:SELECTED).
enum PDMark : std::uint8_t { Unmarked = 0, Pregnant = 1, NotPregnant = 2, Recheck = 3 };

// What both examination batches enter once for the batch: the activity
// recorded, the examiner, the treatments' date, time and operator, the next
// vet visit, the flocks taken, and the window's reminders.
struct ExaminationBatch {
    std::uint16_t category = 0;  // the activities' health category ("AHAC")
    std::uint32_t activity = 0;
    std::string activityCode;
    std::string activityDescription;
    std::string fupType;
    Date fupDate;
    std::uint16_t examiner = 0;
    std::string examinerIdentity;
    std::string examinerName;
    Date treatDate;
    Time treatTime;
    std::uint16_t treater = 0;
    std::string treaterIdentity;
    std::string treaterName;
    Date nextVetDate;
    bool specificFlocks = false;
    std::vector<std::uint16_t> flocks;
    bool unposted = false;
    bool analysisDue = false;
};

// The attention list's entries of `code` (none for 0) in turn, along the
// code's key, read where they lie by a walk of their own while the caller
// writes its rows: nothing is held but the entry in hand, however long the
// list.
void forEachAttentionEntry(DataContext& ctx, std::uint16_t code,
                           const std::function<void(const dict::ADATT::Record&)>& take);

// The flock's examiner and activity (by number) for a batch that lacks them.
void takeFlockDefaults(DataContext& ctx, ExaminationBatch& p, std::uint16_t examiner, std::uint32_t activity);

struct PDParticulars : ExaminationBatch {
    std::string gathering;  // "B" breeding groups, "A" attention list
    Date pdDate;
    std::string categoryCode = "OVA";
    bool applyProductionDefault = true;
    bool applyFeedingDefault = true;
    // The breeding groups and sub-groups chosen for the breeding-group list.
    std::vector<dict::BGrpRow> groups;
    std::vector<dict::SBGrpRow> subGroups;
    // The attention codes "1PD", "2PD", "3PD".
    std::uint16_t firstPD = 0, secondPD = 0, thirdPD = 0;
};

// The particulars as the window opens: the "OVA" category, the attention
// codes, and the next vet visit the schedule holds after today.
PDParticulars openPDParticulars(DataContext& ctx, Date today);

// Each compile empties the list and the treatment lines first and hands
// back the rows written; what kept an animal out is told after the rows are
// stored. The first ewe whose flock names a PD operator and activity fills
// those the particulars still lack.
std::uint32_t CompilePDFromBreedingGroups(DataContext& ctx, PDParticulars& p);
std::uint32_t CompilePDFromAttentionList(DataContext& ctx, PDParticulars& p);

// Counted as the rows go, as many as the list holds: a batch may hold more
// rows than 65,535.
struct PDMarks {
    std::uint32_t pregnant = 0;
    std::uint32_t notPregnant = 0;
    std::uint32_t recheck = 0;
    friend bool operator==(const PDMarks&, const PDMarks&) = default;
};
PDMarks CountPDMarks(DataContext& ctx);

}  // namespace vlk::batch

namespace vlk::batch {

// The row of a ewe to examine on `examined`: her identity, flock, breed,
// lactation, days since lambing, the recheck periods of her flock and breed,
// and each group she is in whose code is on file. A count of days that would
// run backwards is 0.
dict::WRK2::Record examinationRow(DataContext& ctx, const dict::ADAMD::Record& ewe, const dict::HDHBT::Record& params,
                                  Date examined);
std::uint16_t daysBetween(Date from, Date to);
// The first vet visit the schedule holds after `today`; none when it holds none.
Date nextScheduledVisit(DataContext& ctx, Date today);

}  // namespace vlk::batch
