// The state a female's records imply on the day her list is built: her
// lactation letter ("L" lactating, "D" dry, "T" theave: never lambed), her
// pregnancy letter ("P" pregnant, "O" open, "M" served, "R" re-check due,
// "C" cycling: heats seen, not served since), the day counts and services
// beside them, her age text and the udder halves a mastitis record marks.
//
// The rules read codes through the caller's `CodeOf`, which keeps them and
// ends the build at the step it is handed when a code is not on file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dictionary/generated/ADATA01A.h"
#include "inflock/animalhistory.h"
#include "runtime/date.h"

namespace vlk::inflock {

class CodeBook;

// The three-character system code of a number; `step` is where a code not
// on file ends the build.
using CodeOf = std::function<const std::string&(std::uint16_t number, std::uint16_t step)>;

// Day counts as the rows store them (16 bits), held at their bounds.
std::uint16_t dayCount(std::int64_t days);
std::int16_t signedDayCount(std::int64_t days);

// The day a service's heat stands on: its own heat date, or the mating date
// for a service recorded without a time (which derives no heat), so that an
// older heat is never taken for one that came after it.
inline Date servedOn(const Cycle& service)
{
    return service.heat.isNull() ? service.mating : service.heat;
}

// Whether the current lactation's services leave the female served ("M"),
// due a re-check ("R") or open ("O"), judged by her latest service, its
// diagnosis and a heat after it.
struct ServiceState {
    char status = 'O';
    std::uint16_t matings = 0;          // rows with a mating
    const Cycle* latestService = nullptr;
};
// `laterHeatStep` is the step of the later heat's code read.
ServiceState serviceState(const std::vector<Cycle>& heats, const std::vector<const Cycle*>& byService,
                          const CodeOf& code, std::uint16_t laterHeatStep);

struct FemaleStatus {
    std::string lactation;              // "L", "D", "T"
    std::string pregnancy;              // "P", "O", "M", "R", "C"
    std::uint16_t daysLactating = 0;    // DAYSLACT
    std::int16_t daysToWean = 0;        // DBW
    std::uint16_t daysInLamb = 0;       // DIL: in lamb, or since the last service or heat
    std::int16_t daysToLamb = 0;        // DBL
    std::uint16_t matings = 0;
    bool lactating = false;             // counted as lactating
    bool pregnant = false;              // counted as pregnant
};

// The steps of the two heat-code reads: a heat after the latest service,
// and the walk for a cycling female.
struct StatusSteps {
    std::uint16_t laterHeat = 5;
    std::uint16_t cycling = 6;
};
FemaleStatus femaleStatus(const dict::ADAMD::Record& animal, const std::vector<Cycle>& heats, const CodeOf& code,
                          Date today, StatusSteps steps = {});

// Ages on `today`: a female that has lambed in years and months ("3:04"),
// any other in months with one decimal and "m" ("7.2m"); a male more than
// 731 days old in years and months, a younger one in months. Blank without
// a birth date.
std::string femaleAge(Date birth, std::uint16_t lactation, Date today);
std::string maleAge(Date birth, Date today);

// The udder halves as the list shows them: the master record's, with "M"
// where the latest examination of the latest mastitis ailment of the
// current lactation found mastitis, unless the master record has the half
// dead.
struct UdderHalves {
    std::string right;
    std::string left;
};
struct MastitisSteps {
    std::uint16_t activity = 7;
    std::uint16_t category = 8;
};
UdderHalves udderHalves(CodeBook& codes, const dict::ADAMD::Record& animal, const std::vector<Ailment>& ailments,
                        MastitisSteps steps = {});

}  // namespace vlk::inflock
