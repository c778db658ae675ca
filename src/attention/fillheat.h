// The heat, breeding and cycle lists: heats and breedings overdue, not in
// lamb warnings, due to show heat on a 21 or 42 day cycle, irregular cycles
// and due for breeding, each row with the matings of the lactation, the
// recommended sires and the animal's latest mass and condition.
#pragma once

#include <cstdint>

#include "attention/fillrun.h"

namespace vlk::attention {

std::uint32_t FillAttentionsHOD(FillRun& run, std::uint16_t code, LactationClass lactations);
std::uint32_t FillAttentionsBOD(FillRun& run, std::uint16_t code, LactationClass lactations);
std::uint32_t FillAttentionsIRC(FillRun& run, std::uint16_t code, LactationClass lactations);
std::uint32_t FillAttentionsD4B(FillRun& run, std::uint16_t code, LactationClass lactations);
std::uint32_t FillAttentionsNIL(FillRun& run, std::uint16_t code, LactationClass lactations);
std::uint32_t FillAttentions21D(FillRun& run, std::uint16_t code, LactationClass lactations);
std::uint32_t FillAttentions42D(FillRun& run, std::uint16_t code, LactationClass lactations);

}  // namespace vlk::attention
