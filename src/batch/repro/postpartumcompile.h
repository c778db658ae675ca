// The post-partum batch's list without its window: the particulars entered
// once for the batch, the compile that fills the window's own WRKTAB02 with
// one row per attention entry of the category chosen, and the count of the
// rows found clean and for recheck.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "batch/repro/pdresultscompile.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
}

namespace vlk::batch {

inline constexpr std::string_view PostPartumProcedure = "BatchUpdatePostPartum";

struct PostPartumParticulars : ExaminationBatch {
    std::string categoryOption = "P";  // the attention category gathered
    std::string attentionCode;
    std::uint16_t attention = 0;
    Date examDate;
};

// The attention code an option gathers: "P" post partum "PPE", "F" "FTR",
// "H" "HOD", "B" "BOD", "N" the not-in-lamb warnings "NIL", "I" "IRC", "M"
// "MED"; any other "PPE".
std::string_view attentionCodeOf(std::string_view option);

// The particulars as the window opens: the "PPE" category and the first vet
// visit the schedule holds after today.
PostPartumParticulars openPostPartumParticulars(DataContext& ctx, Date today);

// Empties the list and the treatment lines, then lists every live ewe with
// an entry of the chosen category not yet examined post partum on the
// category's first due date in her lactation; the rows written.
std::uint32_t CompilePPEFromAttentionList(DataContext& ctx, PostPartumParticulars& p);

// As many as the list holds, as the PD batch's marks.
struct PostPartumMarks {
    std::uint32_t clean = 0;
    std::uint32_t recheck = 0;
    friend bool operator==(const PostPartumMarks&, const PostPartumMarks&) = default;
};
PostPartumMarks CountPPEMarks(DataContext& ctx);

}  // namespace vlk::batch
