// Picking many animals: the criteria of CmpMultiAnimalSelectionList, its
// compile of the qualifying animals into work table 9, and what the tick-list
// SelMultipleAnimalRecords does when it opens, confirms and closes. The
// ticking itself is the kit's; the group choices live in the global queues
// that the group tick-lists fill (GQU.BGRP with SBGRP, PGRP, FGRP, WISA).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/datacontext.h"
#include "runtime/date.h"
#include "runtime/userport.h"

namespace vlk {
class DataContext;
class UserPort;
class WorkerProgress;
}  // namespace vlk

namespace vlk::dict::ADAMD {
struct Record;
}

namespace vlk::common {

// The positions of LAR:FILTERS, from 0.
enum MultiAnimalFilter : std::size_t {
    FilterFlock,
    FilterBreed,
    FilterLactation,
    FilterGender,
    FilterFertileActive,
    FilterBreedingGroups,
    FilterProductionGroups,
    FilterFeedingGroups,
    FilterWhereIsAnimal,
};

struct MultiAnimalCriteria {
    std::array<std::uint8_t, 9> FILTERS{};
    std::uint16_t FLKNUMB = 0;
    std::string FLKNAME;
    std::string BRDCODE;
    std::string BRDNAME;
    std::uint16_t MINLACTNUMB = 0;
    std::uint16_t MAXLACTNUMB = 0;
    std::string GENCODE;
    std::uint16_t GENNUMB = 0;   // the chosen gender's system-code number, 0 = none
    std::string GENDESC;
    std::uint8_t FERT_ACT = 0;
    bool genderFixed = false;    // opened for "M" or "F": the gender tick box is disabled

    bool ticked(MultiAnimalFilter f) const { return FILTERS[f] == 1; }
};

// Opening: the gender given to SelMultipleAnimalRecords ("M", "F", blank)
// ticks and fixes the gender and fertile/active criteria.
MultiAnimalCriteria openMultiAnimalCriteria(DataContext& ctx, std::string_view gender);

// The label of criterion 5 for a gender code.
std::string_view fertileActiveLabel(std::string_view genderCode);

// Ticking the flock criterion with no flock entered: the current flock of the
// system parameters, or the only flock; 0 when neither.
void tickFlock(DataContext& ctx, MultiAnimalCriteria& c);
// Ticking the breed criterion: false (tick taken back) without the flock
// criterion; else the current breed of the system parameters when none is entered.
bool tickBreed(DataContext& ctx, MultiAnimalCriteria& c);
// Ticking lactation clears a gender "000", "002" or "004".
void tickLactation(MultiAnimalCriteria& c);
// Unticking empties the criterion's values.
void untickCriterion(MultiAnimalCriteria& c, MultiAnimalFilter f);
// A gender code typed: three digits, looked up among "GENC"/"000"; false when
// the lookup must open. A gender that cannot have lactations clears that criterion.
bool acceptGenderCode(DataContext& ctx, MultiAnimalCriteria& c, std::string_view typed);
// The compile with the gender ticked and its code typed but not chosen (its
// lookup left unchosen) is refused, rather than run on the animals without a
// gender while the code stays shown.
std::optional<std::string> unchosenGenderRefusal(const MultiAnimalCriteria& c);

// False, after the warning (with `icon`, as the window that asks gives it),
// when the maximum lactation is below the minimum.
bool checkLactationRange(UserPort& port, const MultiAnimalCriteria& c, Icon icon = Icon::Warning);

// The compile: work table 9 emptied and filled with one row per animal that
// is alive in the flock and passes every ticked criterion, in one
// transaction. True when a row was written (the window closes); false after
// a warning (the window stays open). `progress` receives 0..255 as the
// records pass.
bool CmpMultiAnimalSelectionList(DataContext& ctx, UserPort& port, const MultiAnimalCriteria& c,
                                 const std::function<void(int)>& progress = {});
// Closing the criteria window: the group choices end with it.
void closeMultiAnimalCriteria();

// Pieces of a row, for the compile and its tests.
std::uint8_t reproductionStatus(DataContext& ctx, const dict::ADAMD::Record& ewe);
// The age text of a list row: years and months once the animal has lambed or
// a male is past puberty (his flock/breed's, whose missing record ends
// `procedure` at `step`), else months with `decimals` decimals and "m"; cut
// to `size` as a C string of that size holds it (a STRING(5) holds 5
// characters: size 6).
std::string multiAnimalAge(DataContext& ctx, const dict::ADAMD::Record& animal, std::uint16_t femaleNumber,
                           Date today, std::string_view procedure = "CmpMultiAnimalSelectionList",
                           std::uint16_t step = 6, std::size_t size = 6, std::uint8_t decimals = 1);

// The tick-list window.
std::string_view selMultipleAnimalCaption(std::string_view gender);
void openSelMultipleAnimalRecords();
// OK: the ticked rows into GQU.SELANIM; completed when at least one, else
// cancelled after "Not one Animal Record was Selected!". Work table 9 is emptied.
Response okSelMultipleAnimalRecords(DataContext& ctx, UserPort& port);
// OK in two halves, for a window that runs the reads on its worker: the
// rows marked selected into GQU.SELANIM and work table 9 emptied, each row
// read a step of `progress`; then, on the window's thread, the answer.
void gatherSelMultipleAnimalRecords(DataContext& ctx, WorkerProgress* progress = nullptr);
Response answerSelMultipleAnimalRecords(UserPort& port);
// Any close: work table 9 emptied.
void closeSelMultipleAnimalRecords(DataContext& ctx);

}  // namespace vlk::common
