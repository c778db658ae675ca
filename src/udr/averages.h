// The totals line of a user-defined report: for each numeric column marked
// "S" its sum, for one marked "A" its sum divided by the number of rows
// printed (every row, also those where the column was blank), each through
// the column's total picture (widened where the total outgrows it) and cut
// to 20 characters. Other columns keep an
// empty total. The count is a whole number of any size.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "udr/columnvalues.h"

namespace vlk {
class DataContext;
}

namespace vlk::udr {

using TotalStrings = std::array<std::string, kMostColumns>;

// `totals` holds the averages in place of their sums afterwards. A column
// whose number is not its position ends the run ("GQUR:SeqNumb Not Equal to
// Loc:I").
void AverageNumericFields(DataContext& ctx, const std::vector<ReportColumn>& columns, std::uint64_t rows,
                          ColumnTotals& totals, TotalStrings& strings);

}  // namespace vlk::udr
