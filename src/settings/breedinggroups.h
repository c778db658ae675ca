// The breeding-groups browse without its window: its rights list of 14
// entries, what its buttons decide (posting and un-posting refused with the
// browse's own warnings, batch nomination from a multiple selection), and the
// routines it runs over a sub-group's nominations (recount, bulk removal).
// Every write of one button is one write scope; what it asks is asked before
// it and what it tells is told after it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "dictionary/globals.h"
#include "runtime/datacontext.h"
#include "runtime/formmember.h"
#include "runtime/workrunner.h"
#include "settings/groupmatings.h"
#include "settings/nominations.h"

namespace vlk::settings {

// "Access|Post Button|Un-Post Button|Insert Header Button|...|Update Lambing
// Statistics Button" under BrwBreedingGroups; the group form's insert, change
// and delete are the three header buttons, hidden and disabled when refused.
RightsList breedingGroupRights();

inline constexpr std::string_view PostEntry = "Post Button";
inline constexpr std::string_view UnPostEntry = "Un-Post Button";
inline constexpr std::string_view UpdateInbreedingEntry = "Update Inbreeding Button";
inline constexpr std::string_view UpdateLambingStatisticsEntry = "Update Lambing Statistics Button";
// The entries of one side's buttons: Batch, Insert and Delete.
struct NomineeEntries {
    std::string_view batch;
    std::string_view single;
    std::string_view remove;
};
NomineeEntries nomineeEntries(Nominee side);

// The browse's operations check the logged-in user's right of the entry of
// their button themselves: false, told, when it is refused.
bool requireBreedingGroupRight(AccessControl& access, UserPort& port, std::string_view entry);

// Where the browse puts the focus after a button.
enum class BreedingList { Groups, SubGroups, Sires, Ewes };

// "Post Mating Records": refused without the right of its button; an already
// posted sub-group, one without sires or without ewes is refused with its
// warning; otherwise it is posted.
BreedingList postMatingRecords(DataContext& ctx, AccessControl& access, std::uint32_t subGroup,
                               const PostingChoices& choices, const Poster& poster);
// "Un-Post Mating Records": refused without the right of its button; a
// sub-group not posted is refused with its warning.
BreedingList unPostMatingRecords(DataContext& ctx, AccessControl& access, std::uint32_t subGroup);

// The sub-groups' and the group's counts of nominated sires (ewes) from their
// rows, in a write scope of their own; nothing for a group not on file.
void RecountNominatedSires(DataContext& ctx, std::uint32_t group);
void RecountNominatedEwes(DataContext& ctx, std::uint32_t group);

// The delete of a sub-group, inside the caller's write scope with the
// sub-group as stored in the table manager's buffer: its nominations go
// first, each animal losing its breeding group where it is still this one
// (else no nomination would be left to free it, and the group could never be
// deleted), then the sub-group, then both counts of the group from the
// nominations left. 0, or the relation manager's code.
int deleteSubGroup(DataContext& ctx, const dict::HDSBG::Record& sub);

// Every nomination of the sub-group's sires (ewes) deleted, and the animals
// whose breeding group was this one lose it, the counts following; one scope.
// Refused without the right of the side's Delete button.
void RemoveNominatedSires(DataContext& ctx, AccessControl& access, std::uint32_t subGroup);
void RemoveNominatedEwes(DataContext& ctx, AccessControl& access, std::uint32_t subGroup);

// The batch nomination of the animals of a multiple selection (GQU.SELANIM,
// emptied at the end): refused without the right of the side's Batch button
// (the selection emptied, nothing asked); without a selection a warning; a sub-group that holds
// nominations of this side already asks whether they are to be replaced (No
// adds nothing). Then, in one write scope, the replaced nominations removed,
// the other side's warnings cleared, and each animal not yet nominated here
// and not nominated in a group whose breeding period encloses this one's
// added with its breeding group; the animals refused and the count saved are
// told after it. The questions are asked and the outcome told on the
// caller's thread; the writes alone run through `run` (a window's worker
// under its bar, at once on `ctx` when unset), where a cancel leaves every
// record as it was and tells nothing. Returns the sub-group's count of this
// side afterwards.
std::uint16_t batchNominate(DataContext& ctx, AccessControl& access, Nominee side, std::uint32_t subGroup,
                            std::vector<dict::SelAnimRow>& selected, const WorkRunner& run = {});

}  // namespace vlk::settings
