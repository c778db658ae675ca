// The post-partum, fertility recheck and medical examination lists and the
// follow-up treatment list.
#pragma once

#include <cstdint>

#include "attention/fillrun.h"

namespace vlk::attention {

std::uint32_t FillAttentionsMED(FillRun& run, std::uint16_t code, LactationClass lactations);
std::uint32_t FillAttentionsFUM(FillRun& run, std::uint16_t code, LactationClass lactations);
// The post-partum (`kind` 1) or fertility recheck (2) examination list, each
// row followed by the lactation's earlier examinations; in Full Detail only
// the marked entries, on the ewe card.
std::uint32_t FillAttentionsPPE(FillRun& run, std::uint16_t code, LactationClass lactations, std::uint8_t kind);

}  // namespace vlk::attention
