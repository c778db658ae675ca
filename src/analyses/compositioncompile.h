// The flock composition snapshot without its window: today's make-up of
// every flock and breed (males and theaves by age, ewes by lactation, dry,
// lactating, pregnant, open and barren, lactation stages, days in lamb and
// lactating, age at first lambing, interlambing periods), the progeny of
// each sire among them, and an all-flocks row when there is more than one
// flock/breed row.
//
// The animals and their records are read in one pass per table under one
// read lock and the rows worked out in memory; today's snapshot is then
// replaced whole in one write scope, its averages in place.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "dictionary/generated/HDATA03A.h"
#include "dictionary/generated/HDATA03D.h"
#include "runtime/date.h"
#include "runtime/decimal.h"

namespace vlk {
class DataContext;
class WorkerProgress;
}  // namespace vlk

namespace vlk::analyses {

inline constexpr std::string_view CompositionCompileProcedure = "CmpFlockCompositionSummary";

// The age class of a male or theave, as the element of its array (1 up to
// 183 days .. 5 over 731; no birth date the oldest).
std::size_t compositionAgeClass(Date birth, Date today);

// What a female's mating status is worked out from.
struct MatingFacts {
    bool matedThisLactation = false;   // her latest service record of it has a mating date
    std::uint16_t lactation = 0;
    Date birth, lastLambing;
    std::uint16_t minimumWaitingPeriod = 0;
    std::uint16_t minimumBredAge = 0;    // months
    Decimal minimumBredMass;
    std::optional<Decimal> latestMass;
};
// "M", "V", "N" (ewes); "M", "N", "X", "Y", "Z" (theaves).
char FemaleMatingStatus(const MatingFacts& f, Date today);

// A snapshot: its flock/breed rows in the order of flock and breed (the
// all-flocks row last when there is one) and each row's sire rows.
struct CompositionSnapshot {
    std::vector<dict::HDSNP::Record> headers;
    std::vector<std::vector<dict::HDSPC::Record>> sires;
};

// Reads and works out today's snapshot (its averages too); nothing is
// written. The rows carry no numbers yet.
CompositionSnapshot compileComposition(DataContext& ctx, Date today, WorkerProgress& progress);
// Replaces the rows of `today` with the snapshot, numbered from the highest
// stored number + 1, in one write scope.
void storeComposition(DataContext& ctx, Date today, CompositionSnapshot& snapshot);
// Deletes one stored row (by its record id) with its sire rows in one write
// scope; false when it is no longer on file. The other rows of its date
// stay as they are.
bool deleteCompositionRow(DataContext& ctx, std::int64_t rowid);
// Both; the number of flock/breed rows stored.
std::size_t CmpFlockCompositionSummary(DataContext& ctx, Date today, WorkerProgress& progress);

}  // namespace vlk::analyses
