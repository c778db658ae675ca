// What a batch's work row shows of its animal besides the batch's own
// columns: its groups, its udder halves as last examined and its latest
// scores, and the group options of the batches' filters. Every batch that
// compiles its rows from the animals fills them the same way.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
}

namespace vlk::batch {

// The days from `from` to `to`; 0 when `from` is blank or later.
std::uint16_t daysSince(Date from, Date to);

// The code of a system code by its number; a missing one ends the procedure.
std::string systemCodeOrHalt(DataContext& ctx, std::uint16_t number, std::string_view procedure, std::uint16_t step,
                             std::string_view message);

// The breeding group (with the sub-group of a ewe, or of a ram when `ram`),
// production and feeding groups and where-is-animal code, each with its date
// and the number it was compiled with.
void fillGroupColumns(DataContext& ctx, const dict::ADAMD::Record& a, dict::WRK2::Record& w, bool ram = false);

// The halves as the animal stands, an "M" where the latest examination of
// her first mastitis of the lactation found it.
void fillUdderHalves(DataContext& ctx, const dict::ADAMD::Record& a, dict::WRK2::Record& w,
                     std::string_view procedure);

// The newest condition, FAMACHA and DAG scores with their dates.
void fillLatestScores(DataContext& ctx, std::uint32_t animal, dict::WRK2::Record& w);
// The newest condition score alone.
void fillConditionScore(DataContext& ctx, std::uint32_t animal, dict::WRK2::Record& w);

// The group options of a filter: each reads its global selection queue, and
// an empty queue keeps only the animals without such a group.
struct GroupOptions {
    bool breedingGroups = false;
    bool productionGroups = false;
    bool feedingGroups = false;
    bool whereIsAnimal = false;
};
bool passesGroupOptions(DataContext& ctx, const GroupOptions& options, const dict::ADAMD::Record& a);

// The compile every batch filter runs: the caller's WRKTAB02 emptied, then
// the animals read in identity order (apart, so others keep posting) and the
// row `build` makes of each it takes added, all in one work-only scope; the
// steps name the error handler's for the scope and for a row not added.
// `progress` gets 0 to 255 as the animals are read. The rows written.
using RowBuild = std::function<std::optional<dict::WRK2::Record>(const dict::ADAMD::Record&)>;
struct CompileSteps {
    std::uint16_t scope;
    std::uint16_t add;
};
std::uint32_t compileRows(DataContext& ctx, std::string_view procedure, CompileSteps steps, const RowBuild& build,
                          const std::function<void(int)>& progress);

}  // namespace vlk::batch
