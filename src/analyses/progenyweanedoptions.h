// PrtNumber_of_ProgenyWeaned without its window: every living ewe that has
// lambed and passes the filters (a row of the window's WRKTAB01 each, the
// inter-lambing statistics' row of her) with the number of her lambs of a
// lambing period that were weaned.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "analyses/interlambingoptions.h"

namespace vlk::analyses {

inline constexpr std::string_view kProgenyWeaned = "PrtNumber_of_ProgenyWeaned";

// The lambing period: from two years before today (730 days) up to today.
struct WeaningPeriod {
    Date first;
    Date last;
};
WeaningPeriod defaultWeaningPeriod(Date today);

// The period's checks (under "Warning..."): as a date is left and at
// Compile, with the field the focus goes to; `clearEnd` when the end date
// is cleared as well.
struct WeaningRefusal {
    enum class Focus { Start, End, MinLactation };
    std::string warning;
    Focus focus = Focus::Start;
    bool clearEnd = false;
    std::string caption = "Warning...";
};
std::optional<WeaningRefusal> weaningStartLeft(Date start, Date today);
std::optional<WeaningRefusal> weaningEndLeft(Date start, Date end, Date today);
// The lactation range first (under "Warning"), then the dates.
std::optional<WeaningRefusal> weaningCompileRefusal(const common::FilterBlock& block, Date start, Date end,
                                                    Date today);

// The ewe's lambs born in the period that count as weaned: weighed at
// weaning (whenever), or reaching her flock and breed's weaning age (the
// lactation length of a first or a later lactation) while in the flock, by
// their out date or the period's end.
std::uint16_t CountProgenyWeaned(DataContext& ctx, std::uint32_t ewe, const WeaningPeriod& period);

CompileOutcome compileProgenyWeaned(DataContext& ctx, const common::FilterBlock& block, const WeaningPeriod& period,
                                    Date today, WorkerProgress& progress);

}  // namespace vlk::analyses
