// The daily potential-problem checks of an in-flock female, and the rows
// they write for the potential-problem window (WRKTAB09).
//
// Six groups, at most one row each per build: "A" lambing overdue, "B"
// weaning overdue, "C" theave breeding overdue, "D" ewe breeding overdue,
// "E" theave not in lamb, "F" ewe not in lamb. A theave has never lambed
// (no last lambing date); a ewe has. The checks run in the order weaning,
// lambing, breeding overdue, not in lamb, on the female's master record,
// her flock/breed's parameters and her current lactation's heats.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/WRKTAB09.h"
#include "inflock/femalestatus.h"
#include "runtime/date.h"
#include "runtime/decimal.h"

namespace vlk {
class DataContext;
}

namespace vlk::inflock {

struct Weighing {
    Date date;
    Decimal mass = Decimal::fromUnits(0, 1);
    std::int16_t dailyGain = 0;   // ADG
};
// The animal's latest weighing (ADGRW01A), read when a check needs it.
using LatestWeighing = std::function<std::optional<Weighing>()>;
std::optional<Weighing> latestWeighing(DataContext& ctx, std::uint32_t animal);

struct Problem {
    char group = 'A';
    Date due;
    std::uint16_t addStep = 0;   // where a failed add of its row ends the build
    friend bool operator==(const Problem&, const Problem&) = default;
};

// Whether a female that is neither pregnant nor barren is past the age or
// the days since lambing at which she should have been served.
enum class BreedingKind { None, Ewe, Theave };
BreedingKind breedingAge(const dict::ADAMD::Record& animal, const dict::HDHBT::Record& params,
                         const LatestWeighing& weighing, Date today);

// The female builder numbers its steps from 10 (offset 0); the all-animal
// builder one lower (offset -1).
std::vector<Problem> potentialProblems(const dict::ADAMD::Record& animal, const dict::HDHBT::Record& params,
                                       const std::vector<Cycle>& heats, const CodeOf& heatCode,
                                       const CodeOf& matingCode, const LatestWeighing& weighing, Date today,
                                       int stepOffset = 0);

// "Expected Lamb Date: ", "Theave Breeding Overdue as at: "... before the due date.
std::string problemText(char group);
// The row of one problem: the row cleared, then the animal, the group and
// the text with its due date.
void fillProblemRow(dict::WRK9::Record& row, const dict::ADAMD::Record& animal, const Problem& problem);

}  // namespace vlk::inflock
