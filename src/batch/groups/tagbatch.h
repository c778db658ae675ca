// The tag batch without its window: new electronic tag numbers for the marked
// rows of the window's own WRKTAB02 (typed, read, programmed with a new
// identity number, or imported), posted to the animals in one pass; a tag
// or identity another animal already carries refuses the row with its
// reason, and the others post.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "batch/frame/batchframework.h"

namespace vlk {
class DataContext;
}

namespace vlk::batch {

inline constexpr std::string_view TagBatchProcedure = "BatchUpdateRFIDTagNumbers";
// Asked on Compile, Import and Close once tags were posted.
inline constexpr std::string_view TagPrintQuestion =
    "RFID Tag Number Changes was Posted...\r\rTo print the changes answer \"Yes\"...\r\tOtherwise it would be lost!";

// Why the tag typed for `animal`'s row is refused, or nullopt: it must be
// figures only, and no other animal, nor another animal's row, may carry it.
// A blank tag is taken without checks.
std::optional<std::string> typedTagRefusal(DataContext& ctx, std::uint32_t animal, std::string_view tag);

// The checks and question before the posting; false stops it. With
// `skipQuestion` the user already agreed to post.
bool checkTagPosting(DataContext& ctx, bool skipQuestion);

// The marked rows' tags (and with tag type "H" their identity numbers)
// written to the animals in one write scope.
PassOutcome postTagNumbers(DataContext& ctx, AccessControl& access, std::string_view tagType);
// The same pass, its right asked by the caller beforehand; `step` as the
// group batches' pass takes it (postGroupPass).
PassOutcome postTagPass(DataContext& ctx, std::string_view tagType, const std::function<void()>& step = {});

// Before an import replaces the rows: tags posted are offered for printing
// (`printChanges`; printed, the rows go), and rows still in the list are
// offered for removal. False when the user keeps them: nothing is imported.
bool clearForTagImport(DataContext& ctx, bool& changesPosted, const std::function<void()>& printChanges);

// WRKTAB01 emptied and filled with one line per posted row; the lines written.
std::uint32_t buildTagChangeLog(DataContext& ctx);

// WRKTAB01 emptied and filled with every row's animal as now stored, for the
// list of identities beside their tags: `sort` 1 by identity, 2 by tag. The
// lines written.
std::uint32_t fillTagNumberList(DataContext& ctx, std::uint8_t sort);

}  // namespace vlk::batch
