// A long import's write scope committed in blocks, so a large file never
// holds one long transaction: before each row, the block so far is committed
// and a new scope begun once `size` rows were counted (the first block one
// row short, as the position counts from the commit). A scope that cannot
// begin or commit ends the procedure.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/writescope.h"

namespace vlk::readerfiles {

class BlockCommits {
public:
    BlockCommits(DataContext& ctx, Writes writes, std::string_view procedure, std::uint16_t firstStep,
                 std::uint16_t nextStep, std::string_view tables, int size);
    // The row's position within its block (0 right after a commit).
    int nextRow();
    void finish();

private:
    void begin(std::uint16_t step);

    DataContext& ctx_;
    Writes writes_;
    std::string procedure_;
    std::uint16_t nextStep_;
    std::string tables_;
    int size_;
    int position_ = 0;
    std::optional<WriteScope> scope_;
};

}  // namespace vlk::readerfiles
