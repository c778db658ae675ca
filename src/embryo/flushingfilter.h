// FilterEmbryoFlushing without its window: the flushing headers the four
// filters keep (a dam, sire one, a category, a range of flushing dates)
// compiled into the context's own WRKTAB02 with a sort text for the order
// chosen by the browse's tab, for PrintEmbryoFlushing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "runtime/date.h"

namespace vlk {
class DataContext;
}

namespace vlk::embryo {

inline constexpr const char* FlushingFilterProcedure = "FilterEmbryoFlushing";

// Flags in their order: 1 dam, 2 sire, 3 category, 4 flushing dates.
struct FlushingReportFilter {
    std::array<std::uint8_t, 4> flags{};
    std::uint32_t dam = 0;
    std::uint32_t sire = 0;
    std::string category;
    Date from, to;  // to 0: open
};

// The rows compiled in one work-only scope after the table is emptied: 1
// flushing date, 2 category, 3 dam, 4 sire one, each then by the others.
// The rows written.
std::int64_t compileFlushingReport(DataContext& ctx, std::uint8_t order, const FlushingReportFilter& filter);

// The date and text checks of the filter window: nullopt when they pass.
std::optional<std::string> flushingDatesRefusal(Date from, Date to, Date today = Date::today());

}  // namespace vlk::embryo
