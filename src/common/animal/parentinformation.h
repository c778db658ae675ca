// An animal's sire, biological dam or surrogate dam as its pedigree records
// it, with the parent's main particulars. The reads go through alias buffers,
// so the caller's pedigree and master records stay as they were.
//
// Every output may be left out (nullptr); those given are cleared first and
// stay 0 or empty when no parent is recorded. The name and breed code come
// back without leading or trailing blanks.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/date.h"

namespace vlk {
class DataContext;
}

namespace vlk::common {

// Each returns the parent's identity number, empty when none is recorded.
std::string GetExtBiologicalSireInformation(DataContext& ctx, std::uint32_t animal, std::uint32_t* sire = nullptr,
                                            std::uint16_t* flock = nullptr, Date* birthDate = nullptr,
                                            std::string* name = nullptr, std::string* breed = nullptr);

std::string GetExtBiologicalDamInformation(DataContext& ctx, std::uint32_t animal, std::uint32_t* dam = nullptr,
                                           std::uint16_t* flock = nullptr, Date* birthDate = nullptr,
                                           std::string* name = nullptr, std::string* breed = nullptr,
                                           std::uint16_t* lactation = nullptr);

std::string GetExtSurrogateDamInformation(DataContext& ctx, std::uint32_t animal, std::uint32_t* dam = nullptr,
                                          std::uint16_t* flock = nullptr, Date* birthDate = nullptr,
                                          std::string* name = nullptr, std::string* breed = nullptr);

// The identity number of the animal with internal number `animal`; empty for
// 0 or an animal not found.
std::string identityOfAnimal(DataContext& ctx, std::uint32_t animal);

// The identities of the sire and biological dam the animal's pedigree names;
// both empty when it has no pedigree record, each when its parent is unknown.
struct ParentIdentities {
    std::string sire;
    std::string dam;
};
ParentIdentities parentIdentities(DataContext& ctx, std::uint32_t animal);

}  // namespace vlk::common
