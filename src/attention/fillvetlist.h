// The combined list for the vet's visit: every animal with an entry in one
// of the ticked reproduction or examination categories, once, under the
// first of them in the list's order, with the services, lactation, mass and
// condition the vet needs.
#pragma once

#include <cstdint>

#include "attention/fillrun.h"

namespace vlk::attention {

// Fills the window's WRKTAB01, each category's rows in a work-only scope of
// their own, and prints the list when it holds rows. A ticked category the
// list has no place for, and an entry whose heat, heat code, earlier mating
// or flock/breed parameters are missing, is warned of after the commit and
// left out. Returns the rows printed.
std::uint32_t FillCombinedVetList(FillRun& run);

}  // namespace vlk::attention
