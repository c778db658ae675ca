// What a batch's work row shows of its animal besides the batch's own
// columns: its groups, its udder halves as last examined and its latest
// scores; the filters of the batches' compiles; and the identities typed into
// a batch's list. Every batch that compiles its rows from the animals fills
// them the same way.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/selection/selectionqueues.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
}

namespace vlk::batch {

// The days from `from` to `to`; 0 when `from` is blank or later.
std::uint16_t daysSince(Date from, Date to);

// A ewe's lactation columns: her pregnancy and lactation status, lactation
// and last lambing, the days in lactation while she lactates, and her age,
// in years once she has lambed and before that in months (marked "m").
void fillEweStatus(const dict::ADAMD::Record& a, Date today, dict::WRK2::Record& w);

// The code of a system code by its number; a missing one ends the procedure.
std::string systemCodeOrHalt(DataContext& ctx, std::uint16_t number, std::string_view procedure, std::uint16_t step,
                             std::string_view message);

// The breeding group (with the sub-group of a ewe, or of a ram when `ram`),
// production and feeding groups and where-is-animal code, each with its date
// and the number it was compiled with.
void fillGroupColumns(DataContext& ctx, const dict::ADAMD::Record& a, dict::WRK2::Record& w, bool ram = false);

// The halves as the animal stands, an "M" where the latest examination of
// her first mastitis of the lactation found it. A missing activity or
// category of her ailments ends the procedure at the steps given.
void fillUdderHalves(DataContext& ctx, const dict::ADAMD::Record& a, dict::WRK2::Record& w,
                     std::string_view procedure, std::uint16_t activityStep = 12, std::uint16_t categoryStep = 13);

// The newest mating of the animal's lactation, and the days in lamb since
// its heat when it was diagnosed pregnant.
void fillNewestMating(DataContext& ctx, const dict::ADAMD::Record& a, Date today, dict::WRK2::Record& w);

// The newest condition, FAMACHA and DAG scores with their dates.
void fillLatestScores(DataContext& ctx, std::uint32_t animal, dict::WRK2::Record& w);
// The newest condition score alone.
void fillConditionScore(DataContext& ctx, std::uint32_t animal, dict::WRK2::Record& w);

// The group options of a filter: each reads its global selection queue, and
// an empty queue keeps only the animals without such a group. The same rule
// as every other filter window's.
using GroupOptions = common::GroupCriteria;
inline bool passesGroupOptions(DataContext& ctx, const GroupOptions& options, const dict::ADAMD::Record& a)
{
    return common::passesGroupCriteria(ctx, options, a);
}

// The filters every animal batch's compile offers: a live animal (in-flock
// status "000" or "001") of the flock (0: every flock), of the breed (a
// blank breed admits none), in the lactation range and of the groups.
struct BatchAnimalFilter {
    bool flock = false;
    std::uint16_t flockNumber = 0;
    bool breed = false;
    std::string breedCode;
    bool lactation = false;
    std::uint16_t minLactation = 0;
    std::uint16_t maxLactation = 0;
    bool breedingGroups = false;
    bool productionGroups = false;
    bool feedingGroups = false;
    bool whereIsAnimal = false;
};
bool passesBatchFilter(DataContext& ctx, const BatchAnimalFilter& f, const dict::ADAMD::Record& a);
// A lactation range ticked whose highest is below its lowest: the compiles
// refuse it.
inline bool lactationRangeRefused(const BatchAnimalFilter& f)
{
    return f.lactation && f.maxLactation < f.minLactation;
}

// The compile every batch filter runs: the caller's WRKTAB02 emptied, then
// the animals read in identity order (apart, so others keep posting) and the
// row `build` makes of each it takes added, all in one work-only scope (a
// compile cancelled or halted leaves the rows as they were); the
// steps name the error handler's for the scope and for a row not added.
// `progress` gets 1 to 256 as the animals are read, 256 at every 256th. The rows written.
using RowBuild = std::function<std::optional<dict::WRK2::Record>(const dict::ADAMD::Record&)>;
struct CompileSteps {
    std::uint16_t scope;
    std::uint16_t add;
};
std::uint32_t compileRows(DataContext& ctx, std::string_view procedure, CompileSteps steps, const RowBuild& build,
                          const std::function<void(int)>& progress);

// The identity of the animal numbered so, blank for 0 or one not on file.
std::string identityOf(DataContext& ctx, std::uint32_t animal);

// An identity typed into a batch: how many animals hold it (0, 1, or 2 for
// more than one) and the flock of the one.
struct IdentityFound {
    int animals = 0;
    std::uint16_t flock = 0;
};
IdentityFound findIdentity(DataContext& ctx, std::string_view identity);
// The same as a typed cell takes it: the refusal of an identity not on
// file, or the flock (0 when several flocks hold it).
struct TypedBatchIdentity {
    std::optional<std::string> refusal;
    std::uint16_t flock = 0;
};
TypedBatchIdentity acceptBatchIdentity(DataContext& ctx, std::string_view identity);
inline constexpr std::string_view NoSuchAnimalText = "Unable to read Master Animal record for this Animal";

// The animal of that flock and identity added to the caller's list as the
// row `row` makes of it, or the refusal: not on file, listed already
// (`listedText`) or no longer in the flock.
std::optional<std::string> listTypedAnimal(DataContext& ctx, std::uint16_t flock, std::string_view identity,
                                           std::string_view listedText,
                                           const std::function<dict::WRK2::Record(const dict::ADAMD::Record&)>& row,
                                           std::string_view procedure, std::uint16_t addStep);

}  // namespace vlk::batch
