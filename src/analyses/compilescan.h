// What the flock analyses' compiles read their tables with: one table row by
// row (a failed read halts the compile), and the system codes' texts by their
// internal numbers.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/tablescan.h"

namespace vlk::analyses {

void scanRowsOrHalt(DataContext& ctx, std::string_view procedure, std::uint16_t step, const TableDecl& decl,
                    std::span<const FieldId> fields, const std::function<void(const ScanRow&)>& each);

class SystemCodeTexts {
public:
    // The three-letter code of the number; blank for 0 or a number not on file.
    const std::string& operator()(std::int64_t number) const;
    std::vector<std::string> codes;
};
SystemCodeTexts readSystemCodeTexts(DataContext& ctx, std::string_view procedure, std::uint16_t step);

}  // namespace vlk::analyses
