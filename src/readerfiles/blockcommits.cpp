/*
 * Keeps a write scope open from construction until finish(), renewing it each time nextRow() has
 * counted a block. Rows given to hold() wait in a list that is written out just before each
 * commit, so they land in the same commit as the block's other changes. The last, partly filled
 * block is committed only by finish().
 */
#include "readerfiles/blockcommits.h"

#include "common/errorhandler.h"
#include "runtime/bulkinsert.h"

namespace vlk::readerfiles {

BlockCommits::BlockCommits(DataContext& ctx, Writes writes, std::string_view procedure, std::uint16_t firstStep,
                           std::uint16_t nextStep, std::string_view tables, int size)
    : ctx_(ctx), writes_(writes), procedure_(procedure), nextStep_(nextStep), tables_(tables), size_(size)
{
    begin(firstStep);
}

void BlockCommits::begin(std::uint16_t step)
{
    scope_.emplace(ctx_, writes_);
    common::haltUnlessStarted(*scope_, ctx_, procedure_, step, tables_);
}

int BlockCommits::nextRow()
{
    // With size 3 the calls return 1, 2, 0, 1, 2, 0: the third call commits before its own row is
    // handled.
    if (++position_ == size_) {
        addHeld();
        common::commitOrHalt(*scope_, ctx_, procedure_, nextStep_, tables_);
        begin(nextStep_);
        position_ = 0;
    }
    return position_;
}

void BlockCommits::finish()
{
    if (scope_) {
        addHeld();
        common::commitOrHalt(*scope_, ctx_, procedure_, nextStep_, tables_);
    }
    scope_.reset();
}

void BlockCommits::hold(TableManager& table, std::uint16_t step, std::string_view label, std::string message)
{
    // Entries from count_ on are left from earlier blocks and are reused; one made for another
    // table is rebuilt, as its record was made from that table's declaration.
    if (held_.size() <= count_) held_.push_back({&table, step, {}, {}, makeRecord(table.decl())});
    Held& h = held_[count_++];
    if (h.table != &table) h = {&table, step, {}, {}, makeRecord(table.decl())};
    h.step = step;
    h.label = label;
    h.message = std::move(message);
    table.decl().copyRecord(h.record.get(), table.record());
}

bool BlockCommits::anyHeld(const TableManager& table, const std::function<bool(const void* record)>& match) const
{
    for (std::size_t i = 0; i < count_; ++i)
        if (&held_[i].table->decl().main() == &table.decl().main() && match(held_[i].record.get())) return true;
    return false;
}

void BlockCommits::addHeld()
{
    std::vector<HeldRecord> rows;
    for (std::size_t i = 0; i < count_; ++i) rows.push_back({held_[i].table, held_[i].record.get()});
    count_ = 0;
    std::size_t refused = 0;
    // rows and held_ run in the same order, so the index in refused finds the row's own step,
    // label and message.
    if (const int rc = addHeldRecords(rows, refused); rc != 0)
        common::GLOBALERRORHANDLER(ctx_, procedure_, held_[refused].step, 1, rc, held_[refused].label,
                                   common::readErrorText(ctx_, rc), held_[refused].message);
}

}  // namespace vlk::readerfiles
