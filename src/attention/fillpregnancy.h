// The lists of the PD examination codes: a row per entry with the heat that
// raised it, the service shown (the heat's own, or for a later PD the earlier
// mating it follows), the expected lambing and the udder halves, printed as
// the window's report type asks.
#pragma once

#include <cstdint>
#include <optional>

#include "attention/fillrun.h"
#include "dictionary/generated/ADREP02A.h"

namespace vlk::attention {

// The earlier heat of the same lactation with both a mating and a PD date:
// the mating a heat after a diagnosis follows.
std::optional<dict::ADOES::Record> associatedMating(DataContext& ctx, const dict::ADOES::Record& heat);

// `pd` is 1, 2 or 3. Fills and prints the list of `code` for the animals of
// `lactations`; returns the rows printed.
std::uint32_t FillAttentionsPD(FillRun& run, std::uint8_t pd, std::uint16_t code, LactationClass lactations);

inline std::uint32_t FillAttentions1PD(FillRun& run, std::uint16_t code, LactationClass lactations)
{
    return FillAttentionsPD(run, 1, code, lactations);
}
inline std::uint32_t FillAttentions2PD(FillRun& run, std::uint16_t code, LactationClass lactations)
{
    return FillAttentionsPD(run, 2, code, lactations);
}
inline std::uint32_t FillAttentions3PD(FillRun& run, std::uint16_t code, LactationClass lactations)
{
    return FillAttentionsPD(run, 3, code, lactations);
}

}  // namespace vlk::attention
