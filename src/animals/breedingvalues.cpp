/*
 * Builds the window's rights list from the one access entry, with four blank kit entries.
 */
#include "animals/breedingvalues.h"

#include <string>

namespace vlk::animals {

RightsList breedingValuesRights()
{
    RightsList list{std::string(BreedingValuesProcedure), paddedControlList({AccessEntry})};
    list.entries = KitEntries{std::string(), std::string(), std::string(), std::string()};
    return list;
}

}  // namespace vlk::animals
