// The barren-animal list (PrintAttentionsBAR): a block per animal of the
// caller's WRKTAB01 with its lactation, pregnancy and fertility state, its
// mass and score, up to three culling reasons and its remarks, the number
// printed, then, when the caller counted any in WRKTAB02, the culling
// reasons by the animals' lactation with their shares and the totals last.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

const ReportLayout& barrenListLayout();

// `unused` is the caller's 0.
Response PrintAttentionsBAR(DataContext& ctx, ReportHost& host, Date first, Date second, std::uint8_t unused = 0,
                            Date today = Date::today());

// What the barren list's caller counts. A culling reason of an entry's
// remarks: in the section that marked the animal barren, each "[" is followed
// by a reason's three-character code; those on file as reasons, in order.
struct CullingReason {
    std::string code;
    std::string description;
};
std::vector<CullingReason> cullingReasons(DataContext& ctx, std::string_view remarks);
// The remarks without that section.
std::string remarksWithoutCullingReasons(std::string_view remarks);

// The culling reasons of the listed animals counted by lactation (0, 1, 2,
// 3, 4 or more) and over them all, written to WRKTAB02 as the summary rows
// with each count's share of its column's total and the totals row last.
class CullingSummary {
public:
    // Every reason of the animal counts, also beyond the third.
    void count(const std::vector<CullingReason>& reasons, std::uint16_t lactation);
    bool empty() const { return reasons_.empty(); }
    // Adds the rows to the caller's WRKTAB02 (inside the caller's scope).
    void write(DataContext& ctx) const;

private:
    // By description, as the summary sorts; a column per lactation class and the total.
    std::map<std::string, std::array<std::uint32_t, 6>> reasons_;
};

}  // namespace vlk::reports
