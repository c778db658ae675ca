// The growth analysis of the masses posted from a scale import: one work row
// per posted animal (the caller's WRKTAB02) with its latest and previous
// weighing, birth mass, gains, age, groups and latest condition score,
// printed as the growth analysis of mass without filters.
#pragma once

#include <cstdint>

#include "dictionary/generated/WRKTAB02.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
}

namespace vlk::reports {
class ReportHost;
}

namespace vlk::readerfiles {

// The animal's latest and previous weighing, the gain between them and its
// birth mass (an earliest weighing at most 7 days after birth) with the gain
// since, into the work row; fields without a weighing are left as they are.
void fillWeighings(DataContext& ctx, std::uint32_t animal, Date birth, dict::WRK2::Record& row);

// The rows, committed in blocks of 256; their number.
std::uint32_t fillPostedMassRows(DataContext& ctx, Date today);

// Fills the rows, prints them when there are any, and empties them again.
void printPostedMassAnalysis(DataContext& ctx, reports::ReportHost& host, Date today);

}  // namespace vlk::readerfiles
