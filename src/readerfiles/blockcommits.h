// A long import's write scope committed in blocks, so a large file never
// holds one long transaction: before each row, the block so far is committed
// and a new scope begun once `size` rows were counted (the first block one
// row short, as the position counts from the commit). A scope that cannot
// begin or commit ends the procedure.
//
// The rows an import adds may be held for the block: they are added as it
// commits, each table's together (SparseInsert: on a server a statement for
// many rows), so that a row costs no statement of its own. What the block
// holds is not in its table until then: an import that reads a table it
// holds rows of looks at them too (anyHeld).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/tablemanager.h"
#include "runtime/writescope.h"

namespace vlk::readerfiles {

class BlockCommits {
public:
    BlockCommits(DataContext& ctx, Writes writes, std::string_view procedure, std::uint16_t firstStep,
                 std::uint16_t nextStep, std::string_view tables, int size);
    // The row's position within its block (0 right after a commit).
    int nextRow();
    void finish();

    // A copy of `table`'s buffer joins the block's rows; a row that cannot
    // be added ends the procedure at `step`, naming `label` and `message`.
    void hold(TableManager& table, std::uint16_t step, std::string_view label, std::string message);
    // Whether `match` takes one of the rows held of `table` (by its main table).
    bool anyHeld(const TableManager& table, const std::function<bool(const void* record)>& match) const;

private:
    void begin(std::uint16_t step);
    // The rows held added, each table's in the order held.
    void addHeld();

    DataContext& ctx_;
    Writes writes_;
    std::string procedure_;
    std::uint16_t nextStep_;
    std::string tables_;
    int size_;
    int position_ = 0;
    std::optional<WriteScope> scope_;
    struct Held {
        TableManager* table;
        std::uint16_t step;
        std::string label;
        std::string message;
        RecordPtr record;
    };
    // The block's rows; their records kept for the next block's.
    std::vector<Held> held_;
    std::size_t count_ = 0;
};

}  // namespace vlk::readerfiles
