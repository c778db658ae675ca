// The lists of the comment and black-mark animals and of the sires whose
// semen runs low.
#pragma once

#include <cstdint>

#include "attention/fillrun.h"

namespace vlk::attention {

// What the comment and barren lists show of an animal at the entry's due
// date: days in milk, projected drying off, pregnancy, mass and condition
// since the last lambing.
void fillAnimalState(DataContext& ctx, const dict::ADATT::Record& entry, const dict::ADAMD::Record& animal,
                     dict::WRK1::Record& row);

std::uint32_t FillAttentionsCOM(FillRun& run, std::uint16_t code, LactationClass lactations);
// The sires' entries are not filtered: the filters are the ewes'.
std::uint32_t FillAttentionsSEM(FillRun& run, std::uint16_t code, LactationClass lactations);

}  // namespace vlk::attention
