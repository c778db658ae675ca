/*
 * Runs the breeding-groups browse's operations: posting and un-posting matings, recounting, and
 * removing or batch-adding nominated sires and ewes. The user-facing operations check the button's
 * right first or before any write, then open a scope, change nominations and animals, recount, and
 * commit. Sires and ewes share one path, chosen by Nominee, which also selects the step numbers
 * given to the error handler. The stored counts NOSIRES and NOEWES drive later decisions, so
 * whatever adds or deletes nominations has to recount before its scope commits.
 */
#include "settings/breedinggroups.h"

#include <algorithm>
#include <climits>
#include <functional>

#include "common/errorhandler.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/relationmanager.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/workerprogress.h"
#include "runtime/writescope.h"
#include "settings/groupinbreeding.h"
#include "settings/lambingstatistics.h"

namespace vlk::settings {

using namespace vlk::dict;

namespace {

// Doubles as the window name of the rights list and the procedure name given to the error handler.
constexpr std::string_view kProcedure = BreedingGroupsProcedure;
// The most animals a sub-group's or a group's count holds.
constexpr std::size_t kMostNominated = 65535;

// For recounts that stand alone. Code already inside a scope calls recountNominations directly, as
// deleteSubGroup does.
void recountInScope(DataContext& ctx, Nominee side, std::uint32_t group)
{
    constexpr std::string_view kTables = "ZHDATA04A,ZHDATA04B";
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, kProcedure, side == Nominee::Sire ? 91 : 93, kTables);
    recountNominations(ctx, side, group, kProcedure, side == Nominee::Sire ? 91 : 93);
    common::commitOrHalt(scope, ctx, kProcedure, side == Nominee::Sire ? 91 : 93, kTables);
}

// Inside the caller's scope: the sub-group's nominations of one side deleted,
// each animal losing its breeding group where it is still this one.
template <Nominee side>
void removeInScope(DataContext& ctx, const HDSBG::Record& sub, std::uint16_t step)
{
    // The animals are gathered during the walk and changed after it, so the nomination rows are
    // finished with before the master records are updated.
    std::vector<std::uint32_t> animals;
    walkNominations<side>(ctx, sub.SUBGRPNUM, [&](auto& r, TableManager& rows) {
        animals.push_back(r.ANIMNUMB);
        if (const int rc = rows.remove(); rc != 0)
            common::GLOBALERRORHANDLER(ctx, kProcedure, step, 1, rc, rows.decl().label, common::readErrorText(ctx, rc),
                                       side == Nominee::Sire ? "Unable to Delete Nominated Breeding Sire Record"
                                                             : "Unable to Delete Nominated Breeding Ewe Record");
        return true;
    });
    // Animal updates report under the step before the deletes: with step 29 for sires, a failed
    // delete shows 29 and a failed animal update 28.
    for (const std::uint32_t animal : animals)
        changeAnimal(ctx, animal, kProcedure, static_cast<std::uint16_t>(step - 1), [&](ADAMD::Record& a) {
            // An animal since moved to another group keeps it: removing a nomination under group 5
            // leaves an animal whose BRDGNUMB is 7 as it is.
            if (a.BRDGNUMB != sub.GROUPNUMB) return;
            a.BRDGNUMB = 0;
            a.BGDATE = Date();
        });
}

void removeAll(DataContext& ctx, Nominee side, std::uint32_t subGroup)
{
    // The recount reports under first + 5, so 30 for sires and 37 for ewes.
    const std::uint16_t first = side == Nominee::Sire ? 25 : 32;
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, kProcedure, first, "ZHDATA04A,ZHDATA04B,ZHDATA04C,ZHDATA04D,ZADATA01A");
    // Read inside the scope, so the group number used for the animals and the recount belongs to
    // the same unit of work. A sub-group not on file changes nothing, and the empty scope is still
    // committed.
    if (const auto sub = readSubGroup(ctx, subGroup)) {
        if (side == Nominee::Sire)
            removeInScope<Nominee::Sire>(ctx, *sub, 29);
        else
            removeInScope<Nominee::Ewe>(ctx, *sub, 36);
        recountNominations(ctx, side, sub->GROUPNUMB, kProcedure, static_cast<std::uint16_t>(first + 5));
    }
    common::commitOrHalt(scope, ctx, kProcedure, first, "ZHDATA04A,ZHDATA04B,ZHDATA04C,ZHDATA04D,ZADATA01A");
}

// The batch nomination's writes in one scope of their own: the replaced
// nominations removed, the other side's warnings cleared, then each animal
// not nominated here yet and in no group whose breeding period encloses
// this one's added with its breeding group (the refused ones' texts kept
// for after the scope), the counts following. `step` is taken once an
// animal inside the scope: what it throws takes every write back.
void nominateInScope(DataContext& ctx, Nominee side, std::uint32_t subGroup, bool replace,
                     const std::vector<std::uint32_t>& animals, std::vector<std::string>& refused,
                     const std::function<void()>& step)
{
    const bool sires = side == Nominee::Sire;
    // Both sides use the same sequence of steps, the ewes' shifted by 12: starting the scope is
    // step 2 or 14, the insert 8 or 20, the recount 11 or 23.
    const std::uint16_t base = sires ? 0 : 12;
    constexpr std::string_view kTables = "ZHDATA04A,ZHDATA04B,ZHDATA04C,ZHDATA04D,ZADATA01A";
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, kProcedure, static_cast<std::uint16_t>(base + 2), kTables);
    // Both records are read again here although the caller has seen them, because the questions to
    // the user came in between and the writes may run on another context.
    const HDSBG::Record s = subGroupOrHalt(ctx, subGroup, kProcedure, static_cast<std::uint16_t>(base + 3));
    const HDBGT::Record group = breedingGroupOrHalt(ctx, s.GROUPNUMB, kProcedure, static_cast<std::uint16_t>(base + 4));
    // Removal must come before the loop. Otherwise an animal that is both held and selected would
    // be passed over as already nominated and then deleted with the old ones.
    if (replace) {
        if (sires)
            removeInScope<Nominee::Sire>(ctx, s, 29);
        else
            removeInScope<Nominee::Ewe>(ctx, s, 36);
    }
    // Earlier inbreeding warnings no longer hold.
    if (sires ? s.NOEWES != 0 : s.NOSIRES != 0) {
        if (sires)
            ClearEweWarningFlags(ctx, subGroup, true);
        else
            ClearSireWarningFlags(ctx, subGroup, true);
    }
    auto master = ctx.access<ZADATA01AB>();
    for (const std::uint32_t animal : animals) {
        // Called before any skip, so animals already nominated or refused move the progress on
        // too. An exception from it leaves the function before the commit.
        if (step) step();
        // An animal that is already nominated here keeps its row and its BGDATE, since the update
        // below is not reached.
        if (isNominated(ctx, side, subGroup, animal)) continue;
        master->clear();
        master.rec().ANIMNUMB = animal;
        common::fetchOrHalt(master.manager(), ADAMDB::ANIMNUMBK, kProcedure, static_cast<std::uint16_t>(base + 6),
                            "Unable to Read Master Animal Record");
        const std::string identity(clip(master.rec().IDENNUMB));
        // A refusal concerns one animal: its text is queued, with its identity and the other
        // group's code, and the loop goes on with the next.
        if (const auto code = enclosingGroupCode(ctx, side, animal, group, subGroup, kProcedure,
                                                 static_cast<std::uint16_t>(base + 3))) {
            refused.push_back(allocatedElsewhereText(identity, *code) +
                              (sires ? "\r\r\tThe Animal is Not Added as a Nominated Sire!"
                                     : "\r\r\t\tThe Animal is Not Added as a Nominated Ewe!"));
            continue;
        }
        if (const int rc = insertNomination(ctx, side, subGroup, animal); rc != 0)
            haltOnFailedWrite(ctx, kProcedure, sires ? 8 : 20, rc, sires ? HDATA04C::decl() : HDATA04D::decl(),
                              sires ? "Unable to Add Nominated Sire Record" : "Unable to Add Nominated Ewe Record");
        // The group number goes on the animal only after its nomination is in, and it is the same
        // value that removeInScope later compares before clearing it.
        changeAnimal(ctx, animal, kProcedure, static_cast<std::uint16_t>(base + 6), [&](ADAMD::Record& a) {
            a.BRDGNUMB = group.GROUPNUMB;
            a.BGDATE = Date::today();
        });
    }
    // One recount after the loop replaces adding to the counts per animal, so skipped and refused
    // animals need no correction.
    recountNominations(ctx, side, s.GROUPNUMB, kProcedure, static_cast<std::uint16_t>(base + 11));
    common::commitOrHalt(scope, ctx, kProcedure, static_cast<std::uint16_t>(base + 2), kTables);
}

}  // namespace

RightsList breedingGroupRights()
{
    RightsList r;
    r.window = std::string(kProcedure);
    // These labels are the keys by which rights are looked up. The names in entries,
    // nomineeEntries and the header's entry constants must match them letter for letter.
    r.controlList = paddedControlList({"Access", "Post Button", "Un-Post Button", "Insert Header Button",
                                       "Edit Header Button", "Delete Header Button", "Batch Insert Sire Button",
                                       "Single Insert Sire Button", "Delete Sire Button", "Batch Insert Ewe Button",
                                       "Single Insert Ewe Button", "Delete Ewe Button", "Update Inbreeding Button",
                                       "Update Lambing Statistics Button"});
    r.refused = RefusedControl::HideAndDisable;
    r.entries = {"Insert Header Button", "Edit Header Button", "Delete Header Button", ""};
    return r;
}

// The values follow the order of NomineeEntries: batch, single, remove.
NomineeEntries nomineeEntries(Nominee side)
{
    if (side == Nominee::Sire) return {"Batch Insert Sire Button", "Single Insert Sire Button", "Delete Sire Button"};
    return {"Batch Insert Ewe Button", "Single Insert Ewe Button", "Delete Ewe Button"};
}

bool requireBreedingGroupRight(AccessControl& access, UserPort& port, std::string_view entry)
{
    return requireEntry(access, port, breedingGroupRights(), entry);
}

// The result names the list to focus, which is where the user can put the matter right: Sires when
// none are nominated, Ewes when only those are lacking. A sub-group with neither gets the sires'
// warning alone, as that test comes first. The tests rely on the stored counts and not on the
// nomination rows.
BreedingList postMatingRecords(DataContext& ctx, AccessControl& access, std::uint32_t subGroup,
                               const PostingChoices& choices, const Poster& poster)
{
    UserPort& port = ctx.errors().port();
    // The right is checked before the sub-group is read, so a refused user learns nothing about
    // its state.
    if (!requireBreedingGroupRight(access, port, PostEntry)) return BreedingList::SubGroups;
    const auto sub = readSubGroup(ctx, subGroup);
    if (!sub) return BreedingList::SubGroups;
    if (sub->MATPOST == 1) {
        tellGroupWarning(port, "Mating Records for the Highlighted Sub-Breeding Group was already Posted");
        return BreedingList::SubGroups;
    }
    if (sub->NOSIRES == 0) {
        tellGroupWarning(port, NoSiresToPostText);
        return BreedingList::Sires;
    }
    if (sub->NOEWES == 0) {
        tellGroupWarning(port, "There is not any Nominated Ewe(s) that could be Mated?");
        return BreedingList::Ewes;
    }
    PostSubGroupMatings(ctx, subGroup, choices, poster);
    return BreedingList::SubGroups;
}

// Focus goes back to Groups on every path, unlike posting, which stays among the lists of the
// sub-group.
BreedingList unPostMatingRecords(DataContext& ctx, AccessControl& access, std::uint32_t subGroup)
{
    if (!requireBreedingGroupRight(access, ctx.errors().port(), UnPostEntry)) return BreedingList::Groups;
    const auto sub = readSubGroup(ctx, subGroup);
    if (!sub) return BreedingList::Groups;
    if (sub->MATPOST == 0)
        tellGroupWarning(ctx.errors().port(), "Mating Records for the Highlighted Sub-Breeding Group was Not Posted");
    else
        UnPostSubGroupMatings(ctx, subGroup);
    return BreedingList::Groups;
}

void RecountNominatedSires(DataContext& ctx, std::uint32_t group)
{
    recountInScope(ctx, Nominee::Sire, group);
}

void RecountNominatedEwes(DataContext& ctx, std::uint32_t group)
{
    recountInScope(ctx, Nominee::Ewe, group);
}

int deleteSubGroup(DataContext& ctx, const HDSBG::Record& sub)
{
    removeInScope<Nominee::Sire>(ctx, sub, 29);
    removeInScope<Nominee::Ewe>(ctx, sub, 36);
    // By now the nominations are deleted, so on a non-zero code the caller must not commit its
    // scope, or the sub-group would stay on file without its animals.
    if (const int rc = ctx.relation(HDATA04B::decl()).remove(); rc != 0) return rc;
    // The recount follows the delete so that the group's totals no longer include this sub-group.
    recountNominations(ctx, Nominee::Sire, sub.GROUPNUMB, kProcedure, 91);
    recountNominations(ctx, Nominee::Ewe, sub.GROUPNUMB, kProcedure, 93);
    return 0;
}

void RemoveNominatedSires(DataContext& ctx, AccessControl& access, std::uint32_t subGroup)
{
    // Checked before removeAll opens its scope, so a refusal writes nothing.
    if (!requireBreedingGroupRight(access, ctx.errors().port(), nomineeEntries(Nominee::Sire).remove)) return;
    removeAll(ctx, Nominee::Sire, subGroup);
}

void RemoveNominatedEwes(DataContext& ctx, AccessControl& access, std::uint32_t subGroup)
{
    if (!requireBreedingGroupRight(access, ctx.errors().port(), nomineeEntries(Nominee::Ewe).remove)) return;
    removeAll(ctx, Nominee::Ewe, subGroup);
}

// Works in three stages: checks and questions, the writes through runWork, then the report. Each
// way out empties `selected`, so a refused or cancelled batch has to be selected afresh, and
// returns the sub-group's count on file, or 0 when there is no such sub-group.
std::uint16_t batchNominate(DataContext& ctx, AccessControl& access, Nominee side, std::uint32_t subGroup,
                            std::vector<SelAnimRow>& selected, const WorkRunner& run)
{
    UserPort& port = ctx.errors().port();
    const bool sires = side == Nominee::Sire;
    const auto sub = readSubGroup(ctx, subGroup);
    if (!requireBreedingGroupRight(access, port, nomineeEntries(side).batch)) {
        selected.clear();
        return sub ? (sires ? sub->NOSIRES : sub->NOEWES) : 0;
    }
    if (selected.empty() || !sub) {
        tellGroupWarning(port, sires ? "No Male Record(s) were Selected for Allocation to the Sub-Breeding Group"
                                : "No Female Record(s) were Selected for Allocation to the Sub-Breeding Group");
        selected.clear();
        return sub ? (sires ? sub->NOSIRES : sub->NOEWES) : 0;
    }
    const std::uint16_t held = sires ? sub->NOSIRES : sub->NOEWES;
    std::vector<std::uint32_t> animals;
    for (const SelAnimRow& row : selected) animals.push_back(row.ANIMNUMB);
    // Sorting brings repeated numbers together so that unique can drop them: 12, 7, 12 becomes 7,
    // 12. The limit below then counts animals and not rows.
    std::sort(animals.begin(), animals.end());
    animals.erase(std::unique(animals.begin(), animals.end()), animals.end());
    // A sub-group and its group count their animals in 16 bits: a batch that
    // would take either past 65,535 is refused before anything is written,
    // where its count would have wrapped (95,063 ewes saved as 29,527).
    const HDBGT::Record group = breedingGroupOrHalt(ctx, sub->GROUPNUMB, kProcedure, sires ? 4 : 16);
    const std::size_t inGroup = sires ? group.NOSIRES : group.NOEWES;
    // What this sub-group holds is left out of the group's total because it is either replaced or
    // the batch ends at the question. The min keeps the unsigned subtraction from wrapping when
    // the stored counts disagree: held 10 with 8 in the group gives 0.
    const std::size_t others = inGroup - std::min<std::size_t>(held, inGroup);
    // With 60,000 in the group and 5,000 held here, 55,000 are others: 10,535 selected animals
    // just fit, and 10,536 are refused. Animals that would later be turned down still count
    // towards the limit.
    if (animals.size() > kMostNominated || others + animals.size() > kMostNominated) {
        tellGroupWarning(port, std::string(sires ? "A Breeding Group can hold at most 65,535 Sires: "
                                                 : "A Breeding Group can hold at most 65,535 Ewes: ") +
                                   std::to_string(animals.size()) + " were Selected");
        selected.clear();
        return held;
    }
    bool replace = false;
    if (held != 0) {
        const std::string question = "There is " + std::to_string(held) +
                                     (sires ? " Sire(s)" : " Ewe(s)") +
                                     " Allocated to the Sub-Breeding Group\rCan they be removed and be Replaced "
                                     "with the Newly Selected Animals?";
        // Anything but Yes ends the batch with the old nominations untouched, so nominations are
        // never added to a sub-group whose stored count for this side is not 0 without replacing
        // the old ones.
        if (port.message(question, "Warning/Question...", Icon::Question, Button::Yes | Button::No, Button::Yes) !=
            Button::Yes) {
            selected.clear();
            return held;
        }
        replace = true;
    }

    // The answers given, the writes alone run where `run` puts them (a
    // window's worker under its bar): a cancel there throws out of the
    // scope, which takes every write back.
    std::vector<std::string> refused;
    const std::string_view line = sires ? "Batch Insert Sires" : "Batch Insert Ewes";
    // The writes must use `work` and not `ctx`, since a runner may supply another context. The
    // lambda captures locals by reference, which is sound because their use ends before runWork
    // hands back its result.
    const bool whole = runWork(ctx, run, [&](DataContext& work, WorkerProgress& progress) {
        // Each run starts with an empty list, so texts from an abandoned run can't be shown.
        refused.clear();
        progress.cycleAt(static_cast<int>(std::min<std::size_t>(animals.size() + 1, INT_MAX)));
        progress.setText(line);
        nominateInScope(work, side, subGroup, replace, animals, refused, [&progress] { progress.step(); });
        progress.reset();
    });
    selected.clear();
    // The count is read back from file after the run, so it is right after a cancel too, when it
    // is still the old one.
    const auto after = readSubGroup(ctx, subGroup);
    const std::uint16_t count = after ? (sires ? after->NOSIRES : after->NOEWES) : 0;
    if (!whole) return count;
    for (const std::string& text : refused) tellGroupWarning(port, text);
    // The count is the sub-group's total, which equals what was saved because older nominations
    // were replaced or there were none.
    port.message(std::to_string(count) + (sires ? " Male Record(s) were Saved" : " Female Record(s) were Saved"),
                 "Information...", Icon::Exclamation, Button::Ok);
    return count;
}

}  // namespace vlk::settings
