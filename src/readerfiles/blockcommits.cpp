#include "readerfiles/blockcommits.h"

#include "common/errorhandler.h"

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
    if (++position_ == size_) {
        common::commitOrHalt(*scope_, ctx_, procedure_, nextStep_, tables_);
        begin(nextStep_);
        position_ = 0;
    }
    return position_;
}

void BlockCommits::finish()
{
    if (scope_) common::commitOrHalt(*scope_, ctx_, procedure_, nextStep_, tables_);
    scope_.reset();
}

}  // namespace vlk::readerfiles
