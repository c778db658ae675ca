// What the mating lists (the service register, the animals ready for mating,
// the reproduction list) read of a female alike: an animal's identity, the
// latest heat and the matings of her lactation, her latest mass and
// condition score since she lambed, her last lambing date or age, and her
// flock/breed parameters, read once per flock and breed.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/HDATA01B.h"
#include "runtime/date.h"
#include "runtime/decimal.h"

namespace vlk {
class DataContext;
}

namespace vlk::dict::ADAMD {
struct Record;
}

namespace vlk::common {
struct FilterBlock;
}

namespace vlk::analyses {

struct CompileOutcome;
class CompileRows;

// Every live female that passes the block's flock, breed, lactation and
// group filters, read by gender, each read counted on `rows`.
void walkFemales(DataContext& ctx, const common::FilterBlock& block, CompileRows& rows,
                 const std::function<void(const dict::ADAMD::Record&)>& each);

// The trimmed identity of an animal; blank for 0 and for one not on file.
std::string animalIdentity(DataContext& ctx, std::uint32_t animal);

// The first record of her lactation by heat date and time, newest first.
std::optional<dict::ADOES::Record> latestHeatOfLactation(DataContext& ctx, std::uint32_t female,
                                                         std::uint16_t lactation);
// The records of her lactation that carry a mating date.
std::uint16_t lactationMatings(DataContext& ctx, std::uint32_t female, std::uint16_t lactation);

// Her latest weighing and condition score, each only when dated on or after
// `since` (0 where not).
struct LatestMeasures {
    Decimal weight = Decimal::fromUnits(0, 1);
    Decimal score = Decimal::fromUnits(0, 1);
};
LatestMeasures latestMeasuresSince(DataContext& ctx, std::uint32_t animal, Date since);

// A female that has lambed: her last lambing date as dd/mm/yy; a maiden:
// her age in months with `decimals` places and "m" (14.25m).
std::string dateOrAge(const dict::ADAMD::Record& female, Date today, std::uint8_t decimals);

// The flock/breed parameters of the animals a compile meets, each pair read
// once; the identities of those whose pair is not on file kept for one
// warning after the compile.
class FlockBreedParameters {
public:
    explicit FlockBreedParameters(DataContext& ctx) : ctx_(ctx) {}
    // Null, the animal noted, when her flock and breed have no parameters.
    const dict::HDHBT::Record* of(const dict::ADAMD::Record& animal);
    // "Unable to Read Flock/Breed Parameters Record for: " and the animals,
    // then `consequence`, among the outcome's warnings; nothing when none.
    void warn(CompileOutcome& outcome, std::string_view consequence = "They were left out of the list.") const;

private:
    DataContext& ctx_;
    std::map<std::pair<std::uint16_t, std::string>, std::optional<dict::HDHBT::Record>> read_;
    std::vector<std::string> missing_;
};

}  // namespace vlk::analyses
