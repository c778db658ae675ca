// The breeding values window of one animal (BrwBreedingValues) without its
// window: it has no list of its own and writes nothing; it shows an animal
// of any sex in the status panel (its member "BrwBreedingValues", whose
// udder halves share one prompt) and finds and steps as the history browse
// does (animalstepping.h: everyAnimalStepping).
#pragma once

#include <string_view>

#include "runtime/formmember.h"

namespace vlk::animals {

inline constexpr std::string_view BreedingValuesProcedure = "BrwBreedingValues";
inline constexpr std::string_view BreedingValuesCaption = "Update Breeding Value Information for: xxxx-ccyy-nnnn";

// "Access" alone: the right to open the window; nothing in it is guarded.
RightsList breedingValuesRights();

}  // namespace vlk::animals
