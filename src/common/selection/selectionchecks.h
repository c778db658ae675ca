// The filter tests of the animal lists: asked record by record while a caller
// walks the master table. Each returns 1 to keep the animal, 0 to skip it.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "dictionary/generated/ADATA01A.h"

namespace vlk {
class DataContext;
}

namespace vlk::common {

// Alive and in the flock: the in-flock status code is "000" or "001". A
// status number without a system code gives 0, quietly.
std::uint8_t CheckLiveStatus(DataContext& ctx, std::uint16_t inFlockStatus);

// Selected flock 0 means every flock.
std::uint8_t CHECKFLOCKNUMBER(std::uint16_t selectedFlock, std::uint16_t flock);

// A blank selection accepts nothing: callers ask only while a breed filter is set.
std::uint8_t CHECKBREEDCODE(std::string_view selectedBreed, std::string_view breed);

std::uint8_t CHECKLACTATIONNUMBER(std::uint16_t lowest, std::uint16_t highest, std::uint16_t lactation);

std::uint8_t CHECKANIMALSGENDER(std::uint16_t selectedGender, std::uint16_t gender);

// The walk of a compile: every master record in identity order, with
// `progress` told 1 to 255 as each is read (starting again at 0 after 255,
// so the bar moves without counting the animals first).
void walkAnimalsByIdentity(DataContext& ctx, const std::function<void(int)>& progress,
                           const std::function<void(const dict::ADAMD::Record&)>& each);

}  // namespace vlk::common
