// UpdUserReportsDetail without its window: one stored column of a report
// layout fine-tuned (its headings, picture, width, total and sort), the sort
// picture and width worked out from its catalogued field's type.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dictionary/generated/GUSER07B.h"
#include "runtime/formmember.h"

namespace vlk {
class DataContext;
}

namespace vlk::udr {

inline constexpr std::string_view ColumnFormProcedure = "UpdUserReportsDetail";
inline constexpr std::string_view OnlyNumbersTotalled = "Only Numerical Fields can be Averaged or Summed";
// A picture typed that the reports cannot print through, named with the prompt of its field.
std::string unknownPictureText(std::string_view prompt, std::string_view picture);
inline constexpr std::string_view NoPrintWidth =
    "A Print Width of 0 prints nothing of the column:\rgive the number of characters it prints in, 1 or more.";
inline constexpr std::string_view ColumnFieldGone =
    "The Field Definition record of this column no longer exists,\rso the column cannot be sorted or changed.";

// The column's write: a change another user saved meanwhile is refused; the
// record check refuses a sum or average of what is no number, and a column
// the report engine could not follow, a print or total picture the
// reports cannot read, and a column of no width, with its text.
FormMember columnMember();

// The column's catalogued field's type ("D", "L", "N", "S", "T"), blank when
// the field has left the catalogue; and its description.
std::string columnType(DataContext& ctx, std::uint32_t field);
std::string columnFieldDescription(DataContext& ctx, std::uint32_t field);

// The sort picture and width of a column of `type` and print width `width`;
// a type that is none of the five ends the form (step 4, "Invalid Field Type").
struct SortSlice {
    std::string picture;
    std::uint16_t width = 0;
};
SortSlice sortSlice(DataContext& ctx, std::string_view type, std::uint16_t width);

// The total option changed: "S" or "A" with a blank total picture takes the
// print picture, "N" blanks it.
void totalChanged(dict::GUSRD::Record& column);
// The sort flag as it stands: on, the slice of the column's type; off, none.
// A column whose field has left the catalogue is told and cannot sort: false.
bool sortChanged(DataContext& ctx, dict::GUSRD::Record& column);

}  // namespace vlk::udr
