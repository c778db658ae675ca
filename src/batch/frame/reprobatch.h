// What every reproduction batch does with its rows in WRKTAB02: counting the
// marked and posted rows, marking them, and refusing a row with its reason
// beside the error log's line in WRKTAB01. The rows belong to the context
// given, so each open batch keeps its own.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "batch/frame/batchframework.h"
#include "dictionary/generated/WRKTAB02.h"
#include "runtime/tablemanager.h"

namespace vlk {
class DataContext;
}

namespace vlk::batch {

// The entry of a batch window's control list that Post needs the logged-in user to hold.
inline constexpr std::string_view PostEntry = "PostBtn";

// The rows marked for posting, and the rows posted, counted without holding
// them; a read that fails ends `procedure` at `step` through the error
// handler, never counted as none.
inline constexpr std::uint16_t CountStep = 34;
std::uint32_t countSelected(DataContext& ctx, std::string_view procedure, std::uint16_t step = CountStep);
std::uint32_t countPosted(DataContext& ctx, std::string_view procedure, std::uint16_t step = CountStep);

// The error handler's steps of a window's Select All and Deselect All: the
// scope each begins and commits, and the write of its rows.
struct MarkSteps {
    std::uint16_t selectScope;
    std::uint16_t selectWrite;
    std::uint16_t deselectScope;
    std::uint16_t deselectWrite;
};
// The reproduction batches' and the record batches' that share their window.
inline constexpr MarkSteps BatchMarkSteps{1, 2, 4, 5};
// The group, flock number and tag batches'.
inline constexpr MarkSteps GroupMarkSteps{4, 5, 7, 8};

// Every row marked (or unmarked) in one work-only scope, posted rows too:
// one statement over the rows whose mark differs.
// With `eachBlock` a block of rows at a time, each told to it: what it
// throws (the user's cancel) takes back every mark.
void markAllRows(DataContext& ctx, bool selected, std::string_view procedure,
                 const MarkSteps& steps = BatchMarkSteps, const TableManager::BlockDone& eachBlock = {});
// The row of animal `intNumb` toggled; false when it holds no animal.
bool toggleRow(DataContext& ctx, std::uint32_t intNumb, std::string_view procedure);
// The list's row `rowid` marked, unmarked or (nullopt) turned over, as the
// window's Select One, Deselect One and double click do; false when the row
// holds no animal or is gone.
bool markBatchRow(DataContext& ctx, std::int64_t rowid, std::optional<bool> selected, std::string_view procedure);

// A posting's pass that counts its rows posted and rejected, run through
// `run` (runPass) once its questions were answered: the counts taken into
// `out`, and `out.ran` set, only when it ran whole.
template <class Posting, class Pass>
bool runCountedPass(DataContext& ctx, const PassRunner& run, Posting& out, Pass&& pass)
{
    Posting done;
    if (!runPass(ctx, run, [&](DataContext& worker, const std::function<void()>& step) {
            done = pass(worker, step);
            return PassOutcome{done.posted + done.rejected, done.posted, done.rejected};
        }))
        return false;
    out.ran = true;
    out.posted = done.posted;
    out.rejected = done.rejected;
    return true;
}

// Inside the caller's scope: the row keeps the reason and the error log gets
// a line naming the animal.
void addRejection(DataContext& ctx, dict::WRK2::Record& row, std::string_view text, std::string_view procedure);

}  // namespace vlk::batch
