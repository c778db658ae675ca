// What the rules share in their walks: the animals of one gender or status
// along a key, the flock/breed parameters of an animal (warned about when
// missing), the latest heat and mating of its lactation, and the codes
// behind system-code numbers.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "attention/compile.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/HDATA01B.h"
#include "runtime/tabledecl.h"

namespace vlk::attention {

// The three-character code of a system-code number; nullopt (with the read's
// text in `error`) when there is none.
std::optional<std::string> systemCode(DataContext& ctx, std::uint16_t number, std::string* error = nullptr);

// The same during a run, each number read once.
std::optional<std::string> systemCode(RuleRun& run, std::uint16_t number, std::string* error = nullptr);

std::uint16_t femaleCode(DataContext& ctx);
std::uint16_t maleCode(DataContext& ctx);

using AnimalVisit = std::function<void(const dict::ADAMD::Record&)>;
// The animals whose `key` field (the key's only component) equals `value`,
// in key order. The visit may read any table but the animal table's own
// buffer.
void walkAnimals(RuleRun& run, KeyId key, std::int64_t value, const AnimalVisit& visit);
void walkAnimalsOfGender(RuleRun& run, std::uint16_t gender, const AnimalVisit& visit);
// Every animal, in the order of their numbers.
void walkAllAnimals(RuleRun& run, const AnimalVisit& visit);
// Every animal along the identity key.
void walkAnimalsByIdentity(RuleRun& run, const AnimalVisit& visit);

// The animal's flock/breed parameters, held by the run; warns "Unable to read
// Flock/Breed Parameter record for: " and gives null when they are missing.
const dict::HDHBT::Record* flockBreedParameters(RuleRun& run, const dict::ADAMD::Record& animal);

// The heat records of one lactation, newest heat first.
const std::vector<dict::ADOES::Record>& heatsOf(RuleRun& run, std::uint32_t animal, std::uint16_t lactation);

// The newest heat, and the newest mating (records without a mating sort
// last), of one lactation.
std::optional<dict::ADOES::Record> latestHeat(RuleRun& run, std::uint32_t animal, std::uint16_t lactation);
const std::optional<dict::ADOES::Record>& latestMating(RuleRun& run, std::uint32_t animal, std::uint16_t lactation);

// The heat records of one lactation, newest first, from the newest heat on or
// before `from` (no bound when null); the visit returns false to stop.
void walkHeatsDown(RuleRun& run, std::uint32_t animal, std::uint16_t lactation, Date from,
                   const std::function<bool(const dict::ADOES::Record&)>& visit);

// The health records of one lactation, newest first.
const std::vector<dict::ADMED::Record>& healthRecordsOf(RuleRun& run, std::uint32_t animal, std::uint16_t lactation);
// The category (a system-code number) of a health activity; nullopt when the
// activity is gone.
std::optional<std::uint16_t> activityCategory(RuleRun& run, std::uint32_t activity);

// Whole days from `from` to `to`; negative when `to` comes first.
inline std::int32_t daysBetween(Date from, Date to) { return to.count() - from.count(); }
// A date moved by days even when it is null, as the rules' arithmetic is.
inline Date shifted(Date d, std::int32_t days) { return Date(d.count() + days); }

}  // namespace vlk::attention
