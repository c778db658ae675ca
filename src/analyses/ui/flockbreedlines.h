// The flock and breed entries of an analysis window without filter ticks:
// flock 0 takes every flock and breed "000" every breed, a flock the flocks
// do not hold is chosen in the flock lookup, a breed among the flock's
// breeds (or, for every flock, among all the breeds, refused when no flock
// keeps it), each shown with its name.
#pragma once

#include <QString>

#include <memory>
#include <vector>

#include "analyses/fertilityentries.h"
#include "ui/filterwindow.h"

namespace vlk {
class DataContext;
}

namespace vlk::analyses {

struct FlockBreedIds {
    int flock, flockName, breed, breedName;
};

// The two lines over `entries`, which the window's state keeps; the flock
// shown through `flockPicture`.
std::vector<ui::FilterLine> flockBreedLines(DataContext& ctx, std::shared_ptr<FertilityEntries> entries,
                                            FlockBreedIds ids, std::string flockPicture);

// Whether the flock and breed stand, as the run about to start must find
// them; the one that does not takes the focus, and a breed that stood until
// its flock changed is asked for again as leaving it asks.
bool flockBreedStand(ui::FilterWindow& w, DataContext& ctx, const std::shared_ptr<FertilityEntries>& entries,
                     FlockBreedIds ids, const std::string& flockPicture);

// Shows the flock and breed with their names.
void showFlockBreed(ui::FilterWindow& w, const FertilityEntries& entries, FlockBreedIds ids,
                    const std::string& flockPicture);

}  // namespace vlk::analyses
