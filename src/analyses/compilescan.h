// What the flock analyses' compiles read their tables with: one table row by
// row (a failed read halts the compile), and the system codes' texts by their
// internal numbers.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/tablescan.h"

namespace vlk::analyses {

void scanRowsOrHalt(DataContext& ctx, std::string_view procedure, std::uint16_t step, const TableDecl& decl,
                    std::span<const FieldId> fields, const std::function<void(const ScanRow&)>& each);

// The tables of a walk along keys that begin with the animal's number, each
// read side by side with the animals: a table that cannot be read to its
// end halts `procedure`, the walk's read lock let go first.
class AnimalSideWalk {
public:
    AnimalSideWalk(DataContext& ctx, std::string_view procedure, std::uint16_t step, std::function<void()> endRead)
        : ctx_(ctx), procedure_(procedure), step_(step), endRead_(std::move(endRead))
    {
    }

    // Moves `s` on a row, halting when its table could not be read on.
    void next(KeyOrderScan& s)
    {
        if (!s.next()) checked(s);
    }
    void checked(const KeyOrderScan& s);
    // The rows of `s` before the animal `number`'s passed over, then each of
    // its, when `keep`, handed to `each`.
    template <class Each>
    void rowsOf(KeyOrderScan& s, std::int64_t number, bool keep, Each each)
    {
        while (s.atRow() && s.integer(0) < number) next(s);
        while (s.atRow() && s.integer(0) == number) {
            if (keep) each(s);
            next(s);
        }
    }

private:
    DataContext& ctx_;
    std::string_view procedure_;
    std::uint16_t step_;
    std::function<void()> endRead_;
};

class SystemCodeTexts {
public:
    // The three-letter code of the number; blank for 0 or a number not on file.
    const std::string& operator()(std::int64_t number) const;
    std::vector<std::string> codes;
};
SystemCodeTexts readSystemCodeTexts(DataContext& ctx, std::string_view procedure, std::uint16_t step);

}  // namespace vlk::analyses
