// BldEmbryoStockTable: the embryo stock list in the context's own WRKTAB10,
// one row per embryo of every flushing (or those the eleven filters keep),
// with its identities, codes and storage place in display form, its
// flushing's data and its pregnancy status. The flushings and embryos are
// read in one walk each and the matings, lambings and identities in one pass
// per table, all under one read lock, before the rows are written in one
// work-only scope. The stock list's filters as the build takes them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "runtime/date.h"

namespace vlk {
class DataContext;
}

namespace vlk::embryo {

// The filters in their order: 1 locality, 2 surrogate dam, 3 biological dam,
// 4 biological sire, 5 category, 6 quality type, 7 quality grade, 8 status,
// 9 flask/canister, 10 flushing dates, 11 transfer dates. A flag not 0
// switches its filter on; a value is read only when its flag is on.
struct EmbryoStockFilters {
    std::array<std::uint8_t, 11> flags{};
    char locality = 'N';         // "N" not transferred; anything else: transferred
    std::uint32_t surrogateDam = 0;
    std::uint32_t biologicalDam = 0;
    std::uint32_t sire = 0;      // the first sire of the flushing
    std::string category;
    std::uint16_t qualityType = 0;
    std::uint16_t qualityGrade = 0;
    std::uint16_t status = 0;
    std::string flask;
    std::string canister;        // blank: any canister of the flask
    Date flushFrom, flushTo;     // to 0: open
    Date transferFrom, transferTo;
    int count() const;
};

// The list built anew: every embryo without `filters`. Progress is shown
// through the context's port and may be cancelled, which leaves the list
// empty. The rows written, -1 when cancelled.
std::int64_t BldEmbryoStockTable(DataContext& ctx, const EmbryoStockFilters* filters = nullptr);

// The pregnancy status of an embryo: "Transfered" once its surrogate's
// mating names it, "Positive PD" or "Negative PD" once diagnosed, and the
// identity of the lamb born of it.
std::string embryoPregnancyStatus(DataContext& ctx, std::uint32_t embryo, std::uint32_t surrogate);

}  // namespace vlk::embryo
