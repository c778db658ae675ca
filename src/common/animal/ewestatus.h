// A ewe's pregnancy and lactation status letters, derived from her master
// record and the heat, mating and diagnosis events of her current lactation.
//
// Pregnancy: "P" pregnant, "B" barren, "O" open, "M" served, "R" recheck due,
// "C" open and showing heats. Lactation: "L" lactating, "D" dry, "H" never
// lambed. Blank (empty) for ewe 0 and for any animal whose gender code is not
// "001". Nothing stored is changed.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dictionary/generated/ADREP02A.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
}

namespace vlk::dict::ADAMD {
struct Record;
}

namespace vlk::common {

// The records of one ewe's lactation, read once, and the orders of the keys
// the status and the mating lists walk them along (rows that tie on a key
// in the order they were stored, as a walk along the key meets them). A
// failed read ends the procedure.
class LactationEvents {
public:
    using Rows = std::vector<const dict::ADOES::Record*>;
    LactationEvents() = default;
    LactationEvents(DataContext& ctx, std::uint32_t ewe, std::uint16_t lactation);
    LactationEvents(const LactationEvents&) = delete;
    LactationEvents& operator=(const LactationEvents&) = delete;

    // Mating date and time, latest first.
    const Rows& byMatingLatest() const { return byMating_; }
    // Heat date and time, latest first.
    const Rows& byHeatLatest() const { return byHeat_; }
    // Mating date, earliest first.
    const Rows& byMatingDate() const { return byMatingDate_; }
    // Diagnosis date, latest first.
    const Rows& byDiagnosisLatest() const { return byDiagnosis_; }

private:
    std::vector<std::pair<std::int64_t, dict::ADOES::Record>> stored_;
    Rows byMating_, byHeat_, byMatingDate_, byDiagnosis_;
};

// The system codes of the heat and gender numbers a status reads, each read
// once (GetExtSystemCodeData).
class EventCodes {
public:
    explicit EventCodes(DataContext& ctx) : ctx_(ctx) {}
    const std::string& code(std::uint16_t number);

private:
    DataContext& ctx_;
    std::unordered_map<std::uint16_t, std::string> read_;
};

// The day a service's days in lamb count from: its heat, or its mating
// where no heat is stored (a mating saved without its time derives none).
inline Date servedFrom(const dict::ADOES::Record& service)
{
    return service.OESDATE.isNull() ? service.MATDATE : service.OESDATE;
}

// GetPregnancyStatus's figures, each cleared first.
struct PregnancyFigures {
    std::uint16_t daysSinceService = 0;
    std::int16_t daysToLambing = 0;
    std::uint16_t heats = 0;
    std::uint16_t services = 0;
    Date serviceDate;
    Date heatDate;
    std::string sireIdentity;
};

// GetPregnancyStatus of a ewe whose master record and current lactation's
// events the caller has read (her gender is the caller's to have checked).
std::string PregnancyStatusOf(DataContext& ctx, const dict::ADAMD::Record& ewe, const LactationEvents& events,
                              Date asOf, EventCodes& codes, PregnancyFigures* figures = nullptr);

// GetPregnancyStatus of an animal whose master record the caller has read:
// her lactation's events read when her status needs them, nothing for an
// animal that is not a ewe.
std::string PregnancyStatusOf(DataContext& ctx, const dict::ADAMD::Record& animal, Date asOf, EventCodes& codes,
                              PregnancyFigures* figures = nullptr);

// Every output given is cleared first and then set; day counts below 0 or
// beyond their type are held at its bounds, and a date that is not recorded
// gives 0 days.
std::string GetPregnancyStatus(DataContext& ctx, std::uint32_t ewe, Date asOf,
                               std::uint16_t* daysSinceService = nullptr, std::int16_t* daysToLambing = nullptr,
                               std::uint16_t* heats = nullptr, std::uint16_t* services = nullptr,
                               Date* serviceDate = nullptr, Date* heatDate = nullptr,
                               std::string* sireIdentity = nullptr);

// Counts from today.
std::string GetLactationStatus(DataContext& ctx, std::uint32_t ewe, std::uint16_t* daysSinceLambing = nullptr,
                               std::int16_t* daysToDryOff = nullptr);

}  // namespace vlk::common
