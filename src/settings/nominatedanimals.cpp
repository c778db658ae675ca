/*
 * Runs the nomination of a sire or ewe to a sub-breeding group, from opening the form to saving or
 * deleting the row. A NominationForm carries the state: opening loads the sub-group, group and
 * required gender, accepting an identity fills in the animal, and saving checks the rules again
 * before it writes. Saving and deleting each keep the animal's group fields, the nomination row
 * and the recounted totals together in one write scope. Sires and ewes share this path and differ
 * in table, gender, texts and rights.
 */
#include "settings/nominatedanimals.h"

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"
#include "settings/breedinggroups.h"

namespace vlk::settings {

using namespace vlk::dict;

namespace {

// The callback fills the key field after the buffer is cleared; the other order would wipe the
// key. Any failed fetch gives nullopt, so a read error looks the same to the caller as an animal
// not on file. The record is returned as a copy that outlives the table access.
std::optional<ADAMD::Record> animalBy(DataContext& ctx, KeyId key, const std::function<void(ADAMD::Record&)>& set)
{
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    set(a.rec());
    if (a->fetch(key) != 0) return std::nullopt;
    return a.rec();
}

// The rules of the animal taken: its gender, not yet nominated in the
// sub-group, nor in a group whose breeding period encloses this group's. The
// refusal's text, or nullopt.
std::optional<std::string> nominationRefusal(DataContext& ctx, const NominationForm& form)
{
    // The gender test comes first as it needs no file read; the first rule broken is the one the
    // user is told.
    if (form.gender != form.requiredGender)
        return form.side == Nominee::Sire ? "The Nominated Animal is not a Male Animal?"
                                          : "The Nominated Animal is not a Female Animal?";
    if (isNominated(ctx, form.side, form.sub.SUBGRPNUM, form.animal)) return std::string(AlreadyNominatedText);
    // The code returned is that of the other group, which the text names along with the animal's
    // identity.
    if (const auto code = enclosingGroupCode(ctx, form.side, form.animal, form.group, form.sub.SUBGRPNUM,
                                             nominationProcedure(form.side), 1))
        return allocatedElsewhereText(form.identity, *code);
    return std::nullopt;
}

}  // namespace

std::string_view nominationProcedure(Nominee side)
{
    return side == Nominee::Sire ? "UpdNominatedSire" : "UpdNominatedEwe";
}

// An empty result means the form must not open. A zero sub-group and requests other than Insert
// and Change end silently; Change and failed reads are told to the user.
std::optional<NominationForm> openNomination(DataContext& ctx, Nominee side, std::uint32_t subGroup, Request request)
{
    UserPort& port = ctx.errors().port();
    if (subGroup == 0) return std::nullopt;
    if (request == Request::Change) {
        port.message("This form cannot be used to update a record", "Invalid Request", Icon::Exclamation, Button::Ok);
        return std::nullopt;
    }
    if (request != Request::Insert) return std::nullopt;
    NominationForm form;
    form.side = side;
    auto subs = ctx.access<ZHDATA04B>();
    subs->clear();
    subs.rec().SUBGRPNUM = subGroup;
    // Nothing has been written yet, so a failed read is a warning and a refusal to open, not a
    // halt.
    if (const int rc = subs->fetch(HDSBGZ::SUBGRPNUMK); rc != 0) {
        tellGroupWarning(port, "Unable to Read Sub-Breeding Group Record!\r" + common::readErrorText(ctx, rc));
        return std::nullopt;
    }
    // The sub-group and group are copied into the form, and the later rule checks use these copies
    // instead of reading the rows again.
    form.sub = subs.rec();
    auto groups = ctx.access<ZHDATA04A>();
    groups->clear();
    groups.rec().GROUPNUMB = form.sub.GROUPNUMB;
    if (const int rc = groups->fetch(HDBGTZ::GROUPNUMBK); rc != 0) {
        tellGroupWarning(port, "Unable to Read Breeding Group Header Record!\r" + common::readErrorText(ctx, rc));
        return std::nullopt;
    }
    form.group = groups.rec();
    // The external code is turned into its internal number because the animal's GENDER is compared
    // with it directly.
    form.requiredGender = common::GetIntSystemCodeData(ctx, "GENC", "000", side == Nominee::Sire ? "002" : "001");
    return form;
}

void forgetNominatedAnimal(NominationForm& form, bool selectionCancelled)
{
    form.animal = 0;
    form.gender = 0;
    form.name.clear();
    form.birth = Date();
    form.breed.clear();
    // A sire's typed identity survives a cancelled selection so that it can be corrected; a ewe's
    // is cleared in either case.
    if (!selectionCancelled || form.side == Nominee::Ewe) form.identity.clear();
}

// The typed identity is tried first; if it is empty or not found, the selection opens with filter
// 'M' or 'F'. Without a selection callback this counts as cancelled.
bool acceptNominatedIdentity(DataContext& ctx, NominationForm& form,
                             const std::function<std::optional<std::uint32_t>(char filterType)>& selectAnimal)
{
    UserPort& port = ctx.errors().port();
    std::optional<ADAMD::Record> animal;
    if (!clip(form.identity).empty())
        animal = animalBy(ctx, ADAMDZ::IDENNUMBK, [&](ADAMD::Record& r) { r.IDENNUMB = form.identity; });
    if (!animal) {
        const auto chosen = selectAnimal ? selectAnimal(form.side == Nominee::Sire ? 'M' : 'F') : std::nullopt;
        // The chosen number is read afresh, so an animal that cannot be read is handled like a
        // cancelled selection.
        if (chosen)
            animal = animalBy(ctx, ADAMDZ::ANIMNUMBK, [&](ADAMD::Record& r) { r.ANIMNUMB = *chosen; });
        if (!animal) {
            forgetNominatedAnimal(form, true);
            return false;
        }
    }
    // The form is filled before the rules are checked because nominationRefusal reads the animal,
    // gender and identity from it. A refusal clears them again.
    form.identity = std::string(clip(animal->IDENNUMB));
    form.animal = animal->ANIMNUMB;
    form.gender = animal->GENDER;
    form.name = std::string(clip(animal->NAME));
    form.birth = animal->BRTDATE;
    form.breed = std::string(clip(animal->BRDCODE));

    const std::optional<std::string> refusal = nominationRefusal(ctx, form);
    if (!refusal) return true;
    tellGroupWarning(port, *refusal);
    forgetNominatedAnimal(form);
    return false;
}

// Returns 0 when saved, Cancelled when the right, the animal or a rule stands in the way, and
// otherwise the error code of the insert.
int saveNomination(DataContext& ctx, AccessControl& access, NominationForm& form, Date today)
{
    if (!requireBreedingGroupRight(access, ctx.errors().port(), nomineeEntries(form.side).single))
        return ErrorCode::Cancelled;
    if (form.animal == 0) return ErrorCode::Cancelled;
    const std::string_view procedure = nominationProcedure(form.side);
    int rc = 0;
    // Declared outside the block so that the message is shown after the write scope has closed;
    // waiting for the user inside would hold it open.
    std::optional<std::string> refusal;
    {
        WriteScope scope(ctx);
        common::haltUnlessStarted(scope, ctx, procedure, 3, "ZADATA01AZ,HDATA04C,HDATA04D");
        // Another station's nomination of the animal since the identity was
        // accepted is met here, as the rules stand at the write.
        refusal = nominationRefusal(ctx, form);
        if (refusal) {
            scope.rollback();
        } else {
            // The animal is changed before the insert, so both must share the scope: the commit is
            // reached only when the insert returned 0 and the totals were recounted.
            changeAnimal(ctx, form.animal, procedure, 3, [&](ADAMD::Record& a) {
                a.BRDGNUMB = form.sub.GROUPNUMB;
                a.BGDATE = today;
            });
            rc = insertNomination(ctx, form.side, form.sub.SUBGRPNUM, form.animal);
            if (rc == 0) {
                recountNominations(ctx, form.side, form.sub.GROUPNUMB, procedure, 5);
                common::commitOrHalt(scope, ctx, procedure, 3, "ZADATA01AZ,HDATA04C,HDATA04D");
            }
        }
    }
    if (refusal) {
        tellGroupWarning(ctx.errors().port(), *refusal);
        forgetNominatedAnimal(form);
        return ErrorCode::Cancelled;
    }
    // After a failed insert the form keeps its animal, so the caller can still show it or try
    // again.
    if (rc != 0) return rc;
    // lastAdded must be taken first, as the next call sets form.animal to 0.
    form.lastAdded = form.animal;
    forgetNominatedAnimal(form);
    return 0;
}

// False covers a missing right, animal 0, a posted mating and a declined question; failures in the
// reads and writes go to the error handler.
bool deleteNomination(DataContext& ctx, AccessControl& access, Nominee side, std::uint32_t subGroup,
                      std::uint32_t animal)
{
    constexpr std::string_view kProcedure = "UpdNominatedAnimalRecord";
    UserPort& port = ctx.errors().port();
    if (!requireBreedingGroupRight(access, port, nomineeEntries(side).remove)) return false;
    if (animal == 0) return false;
    const HDSBG::Record sub = subGroupOrHalt(ctx, subGroup, kProcedure, 1);
    breedingGroupOrHalt(ctx, sub.GROUPNUMB, kProcedure, 1);
    if (sub.MATPOST == 1) {
        tellGroupWarning(port, NominationPostedText);
        return false;
    }
    // The question is asked before the write scope opens, so nothing is held while the user
    // decides; No is the default button.
    if (port.message("Are you sure you want to Delete the Highlighted Record?", "Confirm Delete...", Icon::Question,
                     Button::Yes | Button::No, Button::No) != Button::Yes)
        return false;

    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, kProcedure, 1, "ZADATA01AZ");
    // With the sub-group in group 12, an animal whose BRDGNUMB is 12 is reset to 0, while one that
    // now shows 15 is left alone.
    changeAnimal(ctx, animal, kProcedure, 2, [&](ADAMD::Record& a) {
        // An animal nominated to another group since keeps it.
        if (a.BRDGNUMB != sub.GROUPNUMB) return;
        a.BRDGNUMB = 0;
        a.BGDATE = Date();
    });
    // Generic because the two nomination tables have different access types but the same key
    // fields. The row is fetched first so that remove() acts on this nomination.
    const auto remove = [&](auto rows, KeyId key) {
        rows->clear();
        rows.rec().SUBGRPNUM = subGroup;
        rows.rec().ANIMNUMB = animal;
        common::fetchOrHalt(rows.manager(), key, nominationProcedure(side), 2, "Unable to Read Nominated Record");
        if (const int rc = rows->remove(); rc != 0)
            common::GLOBALERRORHANDLER(ctx, nominationProcedure(side), 3, 1, rc, rows->decl().label,
                                       common::readErrorText(ctx, rc), "Unable to Delete Nominated Record");
    };
    if (side == Nominee::Sire)
        remove(ctx.access<HDATA04C>(), HDBGS::SUBGRPANIMNUMBK);
    else
        remove(ctx.access<HDATA04D>(), HDBGE::SUBGRPANIMNUMBK);
    // The recount follows the removal, within the same scope, so the totals leave the deleted
    // nomination out.
    recountNominations(ctx, side, sub.GROUPNUMB, kProcedure, 4);
    common::commitOrHalt(scope, ctx, kProcedure, 1, "ZADATA01AZ");
    return true;
}

}  // namespace vlk::settings
