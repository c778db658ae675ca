// The health records a heat, mating or diagnosis form added while it was
// open: they belong to the event the user cancelled, so they go with it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace vlk {
class DataContext;
}

namespace vlk::reproduction {

// Each ailment with its treatments, mastitis, ovary (with their substances)
// and post-partum examinations removed, all in one write scope; a number no
// longer on file is passed over. A failed delete ends the procedure.
void removeAddedHealthRecords(DataContext& ctx, const std::vector<std::uint32_t>& ailments,
                              std::string_view procedure);

}  // namespace vlk::reproduction
