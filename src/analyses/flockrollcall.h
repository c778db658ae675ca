// The flock roll call (BrwFlockRollCallRegister, FilterFlockRollCallData)
// without its windows: the expected animals the filter block lets through,
// a row each in the browse's own WRKTAB02 with their status letters, day
// counts, age, parents and groups, not accounted for to start with; marking
// them accounted for by a tag read or by hand; their counts; and the
// register's rows of all, the accounted or the other animals in WRKTAB01.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "analyses/reportoptionwindow.h"
#include "common/selection/filterblock.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
class WorkerProgress;
}  // namespace vlk

namespace vlk::analyses {

inline constexpr std::string_view kFlockRollCall = "BrwFlockRollCallRegister";
inline constexpr std::string_view kFilterFlockRollCall = "FilterFlockRollCallData";

// The age a roll call shows: a ewe's by her lactation, any other animal in
// years and months once more than 731 days old, else months with one place
// and "m".
std::string rollCallAge(Date birth, bool female, std::uint16_t lactation, Date today);

CompileOutcome compileFlockRollCall(DataContext& ctx, const common::FilterBlock& block, Date today,
                                    WorkerProgress& progress);

// The marks and the register are written whole or end the browse through
// the error handler (the print then never runs on what is short).

// A tag read by the reader of `tagType` ("H" or "L"): the first row
// carrying it (trailing blanks and letter case not counting) is accounted
// for; false when no row carries it.
bool accountForTag(DataContext& ctx, std::string_view tag, std::string_view tagType = "H");
// A row by hand (Select One, Deselect One, the double click's toggle) and all of them.
void markRollCallRow(DataContext& ctx, std::int64_t rowid, bool accounted);
void toggleRollCallRow(DataContext& ctx, std::int64_t rowid);
// Every row, on a window's worker when `progress` is given: its bar follows
// the rows' blocks and a cancel takes back every mark.
void markWholeRollCall(DataContext& ctx, bool accounted, WorkerProgress* progress = nullptr);

struct RollCallCounts {
    std::uint32_t rows = 0, accounted = 0, notAccounted = 0;
};
// The rows and how many are accounted for; a read that fails ends the
// browse through the error handler.
RollCallCounts countRollCall(DataContext& ctx);

// The register's rows: `option` 1 all, 2 the accounted, 3 the others;
// `sort` 1 identity, 2 breeding, 3 production, 4 feeding group, 5
// where-is-animal code, each then identity.
std::uint32_t writeRollCallRegister(DataContext& ctx, std::uint8_t option, std::uint8_t sort);

}  // namespace vlk::analyses
