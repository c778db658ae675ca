// Every animal's breed composition rebuilt from its pedigree: half of its
// sire's and half of its genetic dam's shares, breed by breed, under the rule
// an animal's composition is written by everywhere else (common/animal). The
// animals are taken from the oldest to the youngest (those without a birth
// date first), so that parents are rebuilt before their offspring; a parent
// not rebuilt yet counts as having no composition.
//
// Emptying the table and writing it again is one write scope: a run that
// fails part-way leaves the compositions as they stood. The registry import
// rebuilds through the same rebuild. Its passes stream the animals through
// files of the run's scratch folder, sorted there as each pass needs them, so
// its memory stays the same whatever the size of the flock.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vlk {
class AccessControl;
class DataContext;
class WorkerProgress;
struct RightsList;
}  // namespace vlk

namespace vlk::batch {

struct SpillSizes;

inline constexpr std::string_view BreedCompositionProcedure = "ReCalculateBreedComposition";

struct CompositionRebuilt {
    std::uint32_t animals = 0;
    std::uint32_t rows = 0;      // the records the table holds after the run
    std::uint32_t changed = 0;   // the animals whose records were written again
    bool notAllowed = false;   // the logged-in user may not recalculate (told)
};

// What the recalculation from the menu asks of the logged-in user: the
// Access entry of its procedure.
RightsList breedCompositionRights();

// The recalculation from the menu: nothing is rebuilt for a user the rights
// refuse, or with nobody logged in. Ends by telling what it rebuilt, under
// "Information...".
CompositionRebuilt ReCalculateBreedComposition(DataContext& ctx, AccessControl& access);
// "The Breed Composition Percentages of 2020 Animals were Re-Calculated:\r15 Animals' Compositions were
// Changed (2020 Breed Composition Records in all)!"
std::string breedCompositionDoneText(const CompositionRebuilt& done);

// The rebuild itself, for an operation that checked its own right (the
// registry import rebuilds as it ends). Shows its phases and counts through
// the context's progress; an animal without a pedigree record, or a file of
// its passes that cannot be made, written or read (step 13, as its memory
// queue's add), ends the procedure with nothing changed. A failure is logged
// under `procedure`, the one that asked for the rebuild.
CompositionRebuilt rebuildBreedComposition(DataContext& ctx, std::string_view procedure = BreedCompositionProcedure);
// The same with the sizes its sorts work in (batch/groups/spilledrows.h).
CompositionRebuilt rebuildBreedComposition(DataContext& ctx, std::string_view procedure, const SpillSizes& sizes);
// The same on a window's worker: its phases and counts go to `work`'s bar and
// line of text rather than a progress window of their own, and a cancel
// there ends the rebuild (WorkCancelled) with nothing changed.
CompositionRebuilt rebuildBreedComposition(DataContext& ctx, std::string_view procedure, WorkerProgress& work);

}  // namespace vlk::batch
