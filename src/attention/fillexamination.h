// The medical examination and follow-up treatment lists.
#pragma once

#include <cstdint>

#include "attention/fillrun.h"

namespace vlk::attention {

std::uint32_t FillAttentionsMED(FillRun& run, std::uint16_t code, LactationClass lactations);
std::uint32_t FillAttentionsFUM(FillRun& run, std::uint16_t code, LactationClass lactations);

}  // namespace vlk::attention
