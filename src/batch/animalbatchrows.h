// The columns a batch's work row takes from the animal's other records, as
// every animal batch lists them: her groups with their codes and dates, the
// udder halves her latest mastitis examination of the lactation marks, and
// her latest condition, FAMACHA and tail-soiling scores.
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

// Whole days from `from` to `to`; 0 without a start or for one after `to`.
std::uint16_t daysFrom(Date from, Date to);

// The breeding group with its sub-group (a ewe's or a ram's), the production
// and feeding groups and the where-is-animal code, each only when on file.
enum class SubGroupOf { Ewes, Rams };
void addGroupColumns(DataContext& ctx, const dict::ADAMD::Record& a, dict::WRK2::Record& w, SubGroupOf sub);

// The halves as the animal stands, each turned "M" by her first mastitis of
// the lactation whose latest examination found it there. A missing activity
// or category of her ailments ends the procedure at the steps given.
struct UdderReads {
    std::string_view procedure;
    std::uint16_t activityStep = 0;
    std::uint16_t categoryStep = 0;
};
void addUdderHalves(DataContext& ctx, const dict::ADAMD::Record& a, dict::WRK2::Record& w, const UdderReads& reads);

void addLatestScores(DataContext& ctx, std::uint32_t animal, dict::WRK2::Record& w);

// The group options of a batch's filter, each over its global selection
// queue: with entries the animal's group must be among them, with none only
// an animal without such a group passes.
struct GroupFilters {
    bool breeding = false;
    bool production = false;
    bool feeding = false;
    bool whereIsAnimal = false;
};
bool passesGroupFilters(DataContext& ctx, const GroupFilters& f, const dict::ADAMD::Record& a);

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
