// The dispensary usage (PrtDispensaryUsage, FilterDispensaryOptions) without
// its windows: the treatments given to the animals the filter block lets
// through, in a treatment-date range, of one dispensary item and by one flock
// operator where those filters are on, as a row each in the browse's own
// WRKTAB01; the checks of the range's dates; and the filters as the print
// names them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "analyses/reportoptionwindow.h"
#include "common/selection/filterblock.h"
#include "reports/summaries/dispensaryusage.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
class WorkerProgress;
}  // namespace vlk

namespace vlk::analyses {

inline constexpr std::string_view kDispensaryUsage = "PrtDispensaryUsage";
inline constexpr std::string_view kFilterDispensaryOptions = "FilterDispensaryOptions";
inline constexpr std::string_view kDispReportOptions = "GetDispReportOptions";

struct DispensaryOptions {
    DispensaryOptions()
    {
        block.rules.breedWithoutFlock = true;
        block.rules.minimumChecked = true;
    }
    common::FilterBlock block;
    bool dates = false;
    Date start, end;                    // the end blank while ticked: no treatment passes
    bool item = false;
    std::uint32_t itemNumber = 0;       // 0 while ticked: only treatments without an item
    std::string itemCode, itemDescription;
    bool flockOperator = false;
    std::uint16_t operatorNumber = 0;   // 0 while ticked: only treatments without an operator
    std::string operatorIdentity, operatorName;
};

// A treatment date left that is refused: its warning and the date that
// replaces it (blank for one in the future, the other end for one past it).
struct DispensaryDateRefusal {
    std::string warning;
    Date replacement;
};
std::optional<DispensaryDateRefusal> dispensaryStartLeft(Date start, Date end, Date today);
std::optional<DispensaryDateRefusal> dispensaryEndLeft(Date start, Date end, Date today);

// Compile with the item or operator row ticked and what its entry shows not
// chosen (its lookup cancelled) is refused rather than run on "none": the
// warning, and whether the item's entry (else the operator's) is refused. A
// blank entry compiles on the treatments without one.
struct DispensaryEntryRefusal {
    bool item = true;
    std::string warning;
};
std::optional<DispensaryEntryRefusal> unchosenDispensaryRefusal(const DispensaryOptions& options,
                                                                std::string_view itemShown,
                                                                std::string_view operatorShown);

// A row per treatment that passes, in treatment-date order; an item that is
// not on file leaves its code blank (noted once).
CompileOutcome compileDispensaryUsage(DataContext& ctx, const DispensaryOptions& options, WorkerProgress& progress);

// The flags (flock, breed, lactation, gender, dates, item, operator, the four
// groups) and the texts of the first seven, as the print reads them.
reports::DispensaryUsageFilters dispensaryFilters(const DispensaryOptions& options);

}  // namespace vlk::analyses
