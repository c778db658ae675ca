// The PD results batch's posting without its window: every marked row of the
// window's WRKTAB02 not yet posted written to the ewe, her mating, her
// breeding group's register, the sire's conceptions and, for a ewe not in
// lamb, her examination and treatments, all in one write scope; the vet visit
// stamped on each flock and breed met and kept in the visit schedule.
#pragma once

#include <cstdint>
#include <string_view>

#include "batch/frame/batchframework.h"
#include "batch/repro/pdresultscompile.h"
#include "batch/frame/reprobatch.h"
#include "runtime/formmember.h"

namespace vlk {
class AccessControl;
}

namespace vlk::batch {

inline constexpr std::string_view PDTables =
    "WRKTAB02,ADATA01A,ADATA01E,ADCSS01A,ADREP02A,ADMED01A,ADMED01B,ADMED01D,GUSER02B,GUSER11A,HDATA01B,HDATA04D";

// The window's control list: its Post needs the logged-in user's `PostEntry`.
RightsList pdResultsRights();

// The field a posting cannot go without, for the window to focus.
enum class PDField { None, PdDate, TreatmentTime, NextVetDate };
struct PDPosting {
    PDField missing = PDField::None;
    bool refused = false;  // the user may not post
    bool ran = false;      // the write scope was reached
    std::uint32_t posted = 0;
    std::uint32_t rejected = 0;
};

// `silent` is the window's own posting on the user's answer to its reminder:
// no question, and what was not posted is told. Otherwise an empty batch is
// told and the user confirms first. The right, the fields and the question
// are asked on the caller's thread, then the pass runs through `run` (on
// the window's worker; unset, at once): one it did not run whole (the
// user's cancel) posted nothing, reached no scope and leaves the batch's
// flags as they were.
PDPosting PostPDResults(DataContext& ctx, AccessControl& access, PDParticulars& p, bool silent,
                        std::string_view login, const PassRunner& run = {});

// Inside the caller's scope: the visit scheduled within a week of `visited`
// recorded as made when `tookPlace`, and the next visit on `next`, in place
// of the one the schedule held within a week of it.
struct VetVisitSteps {
    std::string_view procedure;
    std::uint16_t actual, remove, add;
};
void keepVetVisits(DataContext& ctx, Date visited, bool tookPlace, Date next, const VetVisitSteps& steps);

}  // namespace vlk::batch
