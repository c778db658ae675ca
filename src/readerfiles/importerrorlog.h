// The error log of the reader and scale imports: one WRKTAB01 row per input
// row refused, of the caller's context, added inside the caller's scope.
#pragma once

#include <cstdint>
#include <string_view>

namespace vlk {
class DataContext;
}

namespace vlk::readerfiles {

class BlockCommits;

struct ImportErrorRow {
    std::uint32_t number = 0;        // 0: the highest in the log + 1
    std::string_view identity;
    std::string_view message;        // cut to 125 characters
    std::string_view sortText;       // empty: the identity in 14 characters
};

// A failed read or add ends `procedure` at its step.
void addImportError(DataContext& ctx, const ImportErrorRow& row, std::string_view procedure,
                    std::uint16_t readStep, std::uint16_t addStep);
// The same row held for the import's block, added as it commits; a row
// numbered on counts the rows the block holds too.
void addImportError(BlockCommits& blocks, DataContext& ctx, const ImportErrorRow& row, std::string_view procedure,
                    std::uint16_t readStep, std::uint16_t addStep);

}  // namespace vlk::readerfiles
