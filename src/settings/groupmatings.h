// Posting a breeding sub-group's matings: one mating record for every nominated
// ewe that may be mated, in the middle of the group's breeding period, by the
// sub-group's sire or the sire that represents its several sires; and taking
// them back again where nothing was recorded for the ewe since. Each ewe that
// is passed over carries the reason in her nomination's error message.
//
// Everything a posting asks (which sire represents several, a refusal) is
// asked before anything is written. A sub-group is then posted or un-posted in
// one write scope with the representing sire it generates, the ewes' error
// flags cleared and the mating numbers taken inside it, so a failure leaves
// the sub-group as it was. Posting a whole group is one such scope per
// sub-group, and the user's Cancel is heeded between sub-groups, never
// inside one.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk {
class UserPort;
}

namespace vlk::settings {

inline constexpr std::string_view NoSiresToPostText =
    "There is not any Nominated Sire(s) that could be used in the Mating Records?";

enum class SireChoice { Generate, Select, Abort };

// What a posting asks the user beyond plain messages: the question of the
// buttons "&Generate Sire|&Select Sire|Abort" (its text given), and the male
// animal chosen in the animal selection (nullopt when it was cancelled).
struct PostingChoices {
    std::function<SireChoice(std::string_view question)> askRepresentingSire;
    std::function<std::optional<std::uint32_t>()> selectSire;
};

// Who posts, and when (the user fields of the records written).
struct Poster {
    std::string login;
    Date today = Date::today();
    Time now = Time::now();
};

struct PostingResult {
    bool refused = false;      // nothing was written: no sire, a refused sire, Abort
    std::uint32_t created = 0; // mating records added
    std::uint32_t sire = 0;    // the sire named on them
};

// The mating date of a breeding period: its start plus half its length in
// whole days, halves away from zero.
Date groupMatingDate(Date start, Date end);

// The question asked when several sires have no representing sire.
std::string representingSireQuestion(std::string_view subGroupCode, std::size_t sires);

PostingResult PostSubGroupMatings(DataContext& ctx, std::uint32_t subGroup, const PostingChoices& choices,
                                  const Poster& poster);
// The records removed.
std::uint32_t UnPostSubGroupMatings(DataContext& ctx, std::uint32_t subGroup);

// Every sub-group of the group not yet posted that has nominated ewes, each in
// a scope of its own; progress over the group's ewes, Cancel between
// sub-groups. The sub-groups posted (refused ones not counted) and the
// records added.
struct GroupPosting {
    std::uint32_t subGroups = 0;
    std::uint32_t created = 0;
    bool cancelled = false;
};
GroupPosting postGroupMatings(DataContext& ctx, std::uint32_t group, const PostingChoices& choices,
                              const Poster& poster);

// Clears the error flag and message of every nominated ewe of the sub-group:
// in a write scope of its own, or inside the caller's.
void ClearEweErrorFlags(DataContext& ctx, std::uint32_t subGroup, bool insideTransaction);

}  // namespace vlk::settings
