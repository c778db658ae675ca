// What the stick reader's capture window decides over its own work rows:
// which rows may be selected in a category, the per-row and every-row marks,
// the counts per category, whether a category's operator is asked for, the
// operator's responsibility, and the warnings of Post and Print.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dictionary/generated/WRKTAB02.h"
#include "readerfiles/stickreaderposting.h"

namespace vlk {
class DataContext;
}

namespace vlk::readerfiles {

inline constexpr std::string_view kCaptureWindow = "Imp_Data_From_The_TruTest_Stick_Reader";
inline constexpr std::string_view kNothingSelected = "You did not Select any Records";

using PerCategory = std::array<std::uint32_t, 5>;   // PD, weights, BCS, FAMACHA, DAG
using CategoryChoice = std::array<bool, 5>;

// A row takes a category's mark only with a value of it and no refusal in it.
bool maySelect(const dict::WRK2::Record& row, ReaderCategory category);

// The list's row `rowid` marked (a select the row may not take changes
// nothing) or unmarked in one category; false when it holds no animal or is gone.
bool markReaderRow(DataContext& ctx, std::int64_t rowid, ReaderCategory category, bool select);
// Every row marked or unmarked in the chosen categories, in one scope.
void markAllReaderRows(DataContext& ctx, const CategoryChoice& categories, bool select);

struct ReaderCounts {
    PerCategory selected{};
    PerCategory posted{};
    std::uint32_t rows = 0;
};
ReaderCounts countReaderRows(DataContext& ctx);

// A category's operator entry is open only while rows are selected in it.
inline bool operatorAsked(const ReaderCounts& counts, ReaderCategory c)
{
    return counts.selected[static_cast<std::size_t>(c) - 1] > 0;
}

// The responsibility code a category's operator must hold, and the warning
// when the operator does not.
std::string_view responsibilityCode(ReaderCategory c);
std::string_view responsibilityWarning(ReaderCategory c);
// The refusal of an operator who lacks the category's responsibility (empty
// when the operator holds it or none is named).
std::string checkReaderOperator(DataContext& ctx, ReaderCategory c, std::uint16_t flockOperator);

// Print's warning for a ticked category nothing was posted in.
std::string nothingPostedWarning(ReaderCategory c);

}  // namespace vlk::readerfiles
