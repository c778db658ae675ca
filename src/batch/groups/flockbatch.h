// The flock-number batch without its window: the marked rows' animals moved
// to another flock of the data set in one posting, each keeping its identity,
// tags and groups; its ewe family follows to the family of the same name in
// the new flock, and on request the move is written at the end of its
// remarks. A row refused keeps its reason; the others post.
#pragma once

#include <functional>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "batch/frame/batchframework.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
}

namespace vlk::batch {

inline constexpr std::string_view FlockBatchProcedure = "BatchUpdateFlockNumbers";
inline constexpr std::string_view FlockPrintQuestion =
    "Flock Number Changes was Posted...\r\rTo print the changes answer \"Yes\"...\r   Otherwise it would be lost!";

struct FlockPosting {
    std::uint16_t flock = 0;
    bool savePreviousFlock = false;  // the move written into the remarks
    Date moveDate;
};

// Why the move date is refused as the field is left, or nullopt.
std::optional<std::string> moveDateRefusal(Date date, Date today);

// The remarks with the move from flock `from` to `to` added, or nullopt when
// the remarks have no room left for the whole line.
std::optional<std::string> remarksWithMove(std::string_view remarks, std::uint16_t from, std::uint16_t to, Date date);

// The checks and question before the posting; false stops it.
bool checkFlockPosting(DataContext& ctx);

PassOutcome postFlockNumbers(DataContext& ctx, AccessControl& access, const FlockPosting& posting);
// The same pass, its right asked by the caller beforehand; `step` as the
// group batches' pass takes it (postGroupPass).
PassOutcome postFlockPass(DataContext& ctx, const FlockPosting& posting, const std::function<void()>& step = {});

// WRKTAB01 emptied and filled with one line per posted row; the lines written.
std::uint32_t buildFlockChangeLog(DataContext& ctx);

}  // namespace vlk::batch
