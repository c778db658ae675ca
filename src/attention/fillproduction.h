// The lambing, production and group lists: due to lamb, due to steam up,
// due to wean, mastitis, meat withdrawal and the production and feeding
// group variances, each row carrying the animal's state those lists need.
#pragma once

#include <cstdint>

#include "attention/fillrun.h"

namespace vlk::attention {

std::uint32_t FillAttentionsMTW(FillRun& run, std::uint16_t code, LactationClass lactations);
std::uint32_t FillAttentionsFGV(FillRun& run, std::uint16_t code, LactationClass lactations);
std::uint32_t FillAttentionsPGV(FillRun& run, std::uint16_t code, LactationClass lactations);
std::uint32_t FillAttentionsDTS(FillRun& run, std::uint16_t code, LactationClass lactations);
std::uint32_t FillAttentionsDTL(FillRun& run, std::uint16_t code, LactationClass lactations);
std::uint32_t FillAttentionsMAS(FillRun& run, std::uint16_t code, LactationClass lactations);
std::uint32_t FillAttentionsDTW(FillRun& run, std::uint16_t code, LactationClass lactations);

}  // namespace vlk::attention
