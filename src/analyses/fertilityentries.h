// What the fertility analysis's compile window decides without its window:
// the flock, breed and period it opens on, and what leaving the flock or
// the breed does (the name shown, or the lookup to run, or the warning).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "analyses/fertilitycompile.h"

namespace vlk {
class DataContext;
}

namespace vlk::analyses {

struct FertilityEntries {
    FertilityChoice choice;
    std::string flockName;
    std::string breedName;
};

// The system's flock (or the only one), its breed or the only one it keeps,
// and the year to today; the system parameters read for `procedure`.
FertilityEntries openingFertilityEntries(DataContext& ctx, Date today,
                                         std::string_view procedure = FertilityCompileProcedure);

// The flock's name, nullopt when the flocks hold none such; 0 is every flock.
std::optional<std::string> fertilityFlockName(DataContext& ctx, std::uint16_t flock);

// Leaving the breed: the code as it is kept, its name, and what must happen
// before it stands.
struct BreedLeft {
    enum class Next { Accept, LookupBreeds, LookupFlockBreeds, Refuse };
    std::string code;
    std::string name;
    Next next = Next::Accept;
    std::string warning{};   // with Refuse
};
BreedLeft fertilityBreedLeft(DataContext& ctx, std::uint16_t flock, std::string_view typed);
// A breed chosen in a lookup, checked as a typed one is (flock 0: some flock
// must keep it).
BreedLeft fertilityBreedChosen(DataContext& ctx, std::uint16_t flock, std::string_view code);
// The breed left, kept in the entries as it stands: the code and its name,
// both blank when refused. A breed that a lookup must settle stands as typed
// (a number in three figures) and without a name until the lookup chooses
// one, so that a lookup cancelled leaves the code the user typed, as the
// flock keeps a number not on file, rather than the one shown before.
void takeBreedLeft(FertilityEntries& e, const BreedLeft& b);

// The entry a run must not start from, checked against the records as they
// are when the run is asked for: a flock the flocks do not hold (its lookup
// cancelled), or a breed still to be chosen or refused (its lookup
// cancelled, or the flock changed after the breed was left). Nothing when
// both stand.
enum class FlockBreedField { Flock, Breed };
std::optional<FlockBreedField> unsettledFlockBreed(DataContext& ctx, const FertilityChoice& choice);

}  // namespace vlk::analyses
