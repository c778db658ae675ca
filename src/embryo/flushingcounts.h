// What a flushing's embryos count up to: the embryos recorded, those given
// to a surrogate dam, those given on the flushing day itself and those whose
// surrogate's mating has a positive diagnosis; and the header's two transfer
// counts set from them inside the caller's write scope.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/date.h"

namespace vlk {
class DataContext;
}

namespace vlk::embryo {

struct FlushingCounts {
    int recorded = 0;
    int transferred = 0;      // with a surrogate dam
    int onFlushingDay = 0;    // transferred on the flushing date
    int positive = 0;         // transferred, and the mating diagnosed pregnant
};

// The embryos of `flushing` as stored now; `flushDate` picks the fresh ones.
FlushingCounts countFlushing(DataContext& ctx, std::uint32_t flushing, Date flushDate);

// Inside the caller's write scope: the header as stored takes the counts of
// transferred embryos and positive conceptions, written only when either
// differs. A header that cannot be read or written ends the procedure. The
// counts written.
FlushingCounts recountFlushingHeader(DataContext& ctx, std::uint32_t flushing, std::string_view procedure,
                                     std::uint16_t step);

// A count held in a byte field: 255 at the most.
std::uint8_t byteCount(int count);

}  // namespace vlk::embryo
