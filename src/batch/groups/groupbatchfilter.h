// The group batches' filter without its window: the criteria ticked, and the
// compile that fills the caller's WRKTAB02 with one unselected row per live
// animal that passes them, carrying its groups, status, age, latest mating,
// scores and (production and feeding groups) its latest weighing and height.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "batch/frame/batchrows.h"
#include "batch/groups/groupbatch.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
}

namespace vlk::batch {

// "FilterWhereIsAnimal", "FilterProdGroups", "FilterFeedGroups".
std::string_view groupFilterProcedure(GroupKind kind);

struct GroupFilter {
    bool flock = false;
    std::uint16_t flockNumber = 0;  // 0: every flock
    bool breed = false;
    std::string breedCode;
    bool lactation = false;
    std::uint16_t minLactation = 0;
    std::uint16_t maxLactation = 0;
    bool gender = false;
    std::uint16_t genderNumber = 0;  // the gender's system-code number
    GroupOptions groups;
    // The system attention code an animal must carry an entry of ("PGV",
    // "DTS", "FGV"); empty: not ticked.
    std::string attentionCode;
};

// The system parameters' breed when the breed exists, else blank.
std::string defaultFilterBreed(DataContext& ctx);
// The lactation range the compile refuses, with the mating filter's text.
bool lactationRangeRefused(const GroupFilter& f);

// The flock's name, nullopt when there is no such flock.
std::optional<std::string> filterFlockName(DataContext& ctx, std::uint16_t flock);

// The rows written, in identity order; `progress` gets 0 to 255 as the
// animals are read.
std::uint32_t compileGroupBatch(DataContext& ctx, GroupKind kind, const GroupFilter& f,
                                const std::function<void(int)>& progress = {});

// The flock-number and tag batches' compile ("FilterRFIDTagNumbers"): the
// criteria as the where-is-animal batch reads them, each row carrying the
// animal's breed and tag (twice: as it stands and as compiled) and only its
// latest condition score.
inline constexpr std::string_view TagFilterProcedure = "FilterRFIDTagNumbers";
std::uint32_t compileTagBatch(DataContext& ctx, const GroupFilter& f, const std::function<void(int)>& progress = {});

// The row that compile gives the animal as of `today`, unselected.
dict::WRK2::Record tagBatchRow(DataContext& ctx, const dict::ADAMD::Record& a, Date today);

// The animal's batch row as of `today`, unselected.
dict::WRK2::Record groupBatchRow(DataContext& ctx, GroupKind kind, const dict::ADAMD::Record& a, Date today,
                                 std::string_view procedure);

// The animal of that flock and identity typed into the member's list (Insert
// Nominated Animals): its row as the compile builds it, without the FAMACHA
// and DAG scores, added selected; or the refusal (not on file, listed
// already, not active).
inline constexpr std::string_view ListedInWorkFileText = "There is already a Work File Record for this Animal";
std::optional<std::string> addTypedGroupAnimal(DataContext& ctx, GroupKind kind, std::uint16_t flock,
                                               std::string_view identity);

}  // namespace vlk::batch
