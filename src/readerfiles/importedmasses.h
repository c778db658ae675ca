// The review of a scale import's rows (ADGRW01B) before they become
// weighings: a corrected date or mass checked and its gains and variance
// worked out again, the accepted rows posted as weighings, and the growth
// operator proposed for the weighing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "dictionary/generated/ADGRW01B.h"
#include "runtime/date.h"
#include "runtime/formmember.h"
#include "runtime/workrunner.h"

namespace vlk {
class AccessControl;
class DataContext;
}

namespace vlk::readerfiles {

inline constexpr std::string_view kImportedMassBrowse = "BrwImportedESMassStatistics";
inline constexpr std::string_view kNothingPostedToPrint =
    "       None of the Imported Mass Records were Posted!\r\rPost the Data before the Growth Analysis Report is "
    "Printed.";

// A corrected measuring date: the warning that refuses it, empty when taken.
// A posted row takes no change.
std::string checkNewMeasuringDate(const dict::ADAMS::Record& row, Date date, Date today);

// A corrected mass: the daily gain, ADA, variance and flag worked out again
// (all 0 for a mass of 0); the warning when the row has no date yet.
std::string acceptNewMass(DataContext& ctx, dict::ADAMS::Record& row);

struct MassPosting {
    std::uint32_t posted = 0;
    std::uint32_t refused = 0;   // a weighing on or after the new date stands
    bool notAllowed = false;     // the logged-in user may not post (told)
    bool cancelled = false;      // the user stopped the pass: nothing of it stands
};

// What the posting asks of the logged-in user: the browse's Access entry.
RightsList importedMassRights();

// Every row not posted, with a date and a mass, in identity order, its
// blocks of 256 rows the savepoints of one scope; a row refused now is tried
// again at the next posting. Nothing is posted for a user the rights refuse,
// or with nobody logged in: the right is asked on the caller's thread, then
// the pass alone runs through `run` (a window's worker under its bar, at
// once on `ctx` when unset), where a cancel leaves every row and weighing
// as it was (`cancelled`).
MassPosting postImportedMasses(DataContext& ctx, AccessControl& access, std::uint16_t weigher,
                               std::string_view login, Date today, Time now, const WorkRunner& run = {});

// The rows posted (the growth analysis prints them).
std::uint32_t countPostedMasses(DataContext& ctx);

// The growth operator of the system parameters' flock and breed, 0 when
// there is none or it is not on file.
std::uint16_t defaultGrowthOperator(DataContext& ctx);

}  // namespace vlk::readerfiles
