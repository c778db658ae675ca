/*
 * Turns the form as typed into stored rows. saveMasterRecord stamps user and time, opens one write
 * scope and hands the form to insertMasterRecordIn or changeMasterRecordIn, which write the master
 * row first because the helpers for pedigree, composition, lambing and groups key their rows on
 * its ANIMNUMB. A refusal at the master record comes back as a return code and the scope is left
 * without a commit, while a failure in a dependent table goes through haltUnlessWritten. The
 * LOC:ORIG values tell the helpers what changed, so they must still hold the state as read when
 * the save runs. Warnings gather in `notices` until the scope has closed.
 */
#include "animals/masterrecordsave.h"

#include "animals/identitynumbers.h"
#include "animals/masterrecordchecks.h"
#include "animals/progenycount.h"
#include "common/animal/breedcomposition.h"
#include "common/animal/identitystructure.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADATA01D.h"
#include "dictionary/generated/ADATA01E.h"
#include "dictionary/generated/ADATA01F.h"
#include "dictionary/generated/ADREP01A.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/relationmanager.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writeastyped.h"
#include "runtime/writescope.h"

namespace vlk::animals {

using namespace vlk::dict;

namespace {

constexpr std::string_view kScopeTables = "ADATA01A,ADATA01B,ADATA01D,ADATA01E,ADATA01F,ADREP01A,HDATA01E";

// A write of a table other than the master record that fails ends the
// procedure (its scope rolled back by the handler).
void haltUnlessWritten(DataContext& ctx, int rc, std::uint16_t step, const TableDecl& table, std::string_view message)
{
    // `step` lets the handler tell apart writes to the same table: a pedigree insert reports 44
    // for a new animal and 27 for a change that found no pedigree. The code after a call relies on
    // the handler not returning.
    if (rc != 0)
        common::GLOBALERRORHANDLER(ctx, MasterRecordsProcedure, step, 1, rc, table.label,
                                   common::readErrorText(ctx, rc), message);
}

// The step numbers differ by caller: a new animal passes 51 and 53, a change with new parents 35
// and 37.
struct CompositionSteps {
    std::uint16_t shares;    // rows from the parents' shares
    std::uint16_t ownBreed;  // the animal's own breed at 100
};

// Adds rows without looking for existing ones, so a caller changing an animal has to delete its
// old rows first, as changeMasterRecordIn does.
void writeComposition(DataContext& ctx, const MasterRecord& form, const CompositionSteps& steps)
{
    const MasterLocals& loc = form.LOC;
    auto parents = parentsComposition(ctx, loc.SIRENUMB, loc.GDAMNUMB);
    // Affects nothing but the step number a failed insert reports. It has to be worked out here,
    // because `parents` is moved from in the loop header below and can't be tested afterwards.
    const bool fromParents =
        !parents.empty() && ((loc.SIRENUMB != 0 && loc.GDAMNUMB != 0) || crossBreedCode(form.rec.BRDCODE));
    auto rows = ctx.access<ADATA01D>();
    for (const BreedShare& share :
         compositionRows(std::move(parents), loc.SIRENUMB != 0 && loc.GDAMNUMB != 0, form.rec.BRDCODE)) {
        // One buffer serves all the shares, so it is emptied before the next row is filled in.
        rows->clear();
        rows.rec().ANIMNUMB = form.rec.ANIMNUMB;
        rows.rec().BRDCODE = share.breed;
        rows.rec().PERCENTAGE = share.percentage;
        haltUnlessWritten(ctx, rows->tryInsert(), fromParents ? steps.shares : steps.ownBreed, ADATA01D_decl,
                          "Unable to Add Breed Composition record");
    }
}

// Step 9: a group the animal was moved into is written to its history.
void writeGroupHistory(DataContext& ctx, const MasterRecord& form)
{
    const auto& r = form.rec;
    // Taken once, so a production and a feeding group changed in the same save carry the same
    // time.
    const Time now = Time::now();
    // Leaving a group (number 0) writes no row, nor does keeping it. Going from group 3 to 5
    // writes a row for 5; going from 3 to 0 writes none.
    if (r.PRODNUMB != 0 && r.PRODNUMB != form.LOC.ORIGPRODNUMB) {
        auto h = ctx.access<ADATA01E>();
        h->clear();
        h.rec() = {r.ANIMNUMB, r.LACTNUMB, r.PRODNUMB, r.PGDATE, now};
        haltUnlessWritten(ctx, h->tryInsert(), 58, ADATA01E_decl,
                          "Unable to Add Production Group Change History Record");
    }
    if (r.FEEDNUMB != 0 && r.FEEDNUMB != form.LOC.ORIGFEEDNUMB) {
        auto h = ctx.access<ADATA01F>();
        h->clear();
        h.rec() = {r.ANIMNUMB, r.LACTNUMB, r.FEEDNUMB, r.FGDATE, now};
        haltUnlessWritten(ctx, h->tryInsert(), 60, ADATA01F_decl, "Unable to Add Feeding Group Change History Record");
    }
}

// "001" and "003" form one sex, "002" and "004" the other. From "001" to "003" is therefore the
// same sex, while "001" to "002" is not. A `from` outside the first pair is treated as belonging
// to the second.
bool sameSex(std::string_view from, std::string_view to)
{
    return codeIn(from, {"001", "003"}) ? codeIn(to, {"001", "003"}) : codeIn(to, {"002", "004"});
}

// A lambing code carried over to the new breed: the code with the same
// text in its category; a warning and the old number when there is none.
struct LambingCode {
    // A pointer to the member, so that one loop in keepLambingInStep can read and replace four
    // different fields of the lambing record.
    std::uint16_t ADREP::Record::*field;
    std::string_view category;
    std::string_view warning;
};
const LambingCode kLambingCodes[] = {
    {&ADREP::Record::CALFIDM, "IDMC",
     "Unable to Obtain a Legal Lamb Identification Method for the new Breed!\r\rThe Original ID Method is: "},
    {&ADREP::Record::MATIDM, "IDMC",
     "Unable to Obtain a Legal Mature Identification Method for the new Breed!\r\rThe Original ID Method is: "},
    {&ADREP::Record::COLOUR, "COLC",
     "Unable to Obtain a Legal Lamb Colour Code for the new Breed!\r\rThe Original Colour Code is: "},
    {&ADREP::Record::EYEPIGMENT, "EYEC",
     "Unable to Obtain a Legal Lamb Eye Pigmentation for the new Breed!\r\rThe Original Eye Pigmentation is: "},
};

// Steps 4.3 and 4.4: the animal's own lambing record follows the change.
void keepLambingInStep(DataContext& ctx, const MasterRecord& form, std::vector<std::string>& notices)
{
    const auto& r = form.rec;
    const MasterLocals& loc = form.LOC;
    // A new code within the same sex leaves the lambing record's GENDER as it was.
    const bool sexChanged = clip(loc.GENDER.code) != clip(loc.ORIGGENDER) && !sameSex(loc.ORIGGENDER, loc.GENDER.code);
    const bool identityChanged = clip(r.IDENNUMB) != clip(loc.ORIGIDENNUMB);
    const bool birthChanged = r.BRTDATE != loc.ORIGBRTDATE;
    const bool nameChanged = clip(r.NAME) != clip(loc.ORIGNAME);
    const bool breedChanged = !equalKeyText(clip(r.BRDCODE), loc.ORIGBRDCODE);
    // Holds when the status went from "002" to "001" or "003" in this save. On its own it is
    // enough to have the lambing record updated.
    const bool registered = codeIn(loc.REGSTATUS.code, {"001", "003"}) && codeIn(loc.ORIGREGSTATUS, {"002"});
    if (!sexChanged && !identityChanged && !birthChanged && !nameChanged && !breedChanged && !registered) return;

    auto lambing = ctx.access<ADREP01A>();
    lambing->clear();
    lambing.rec().PROGNUMB = r.ANIMNUMB;
    lambing->setRange(ADREP::PROGNUMBK, 1);
    // An animal without a lambing record of its own has nothing to keep in step.
    if (lambing->next() != 0) return;
    ADREP::Record& l = lambing.rec();
    if (sexChanged) l.GENDER = r.GENDER;
    if (identityChanged) {
        l.PROGIDEN = r.IDENNUMB;
        l.PROGHDM = r.HDM;
        l.PROGYEAR = r.YEAR;
        l.PROGSEQNUMB = r.SEQNUMB;
        // The notifications build the lamb's tattoo from the flock sequence part.
        l.PROGSEQNOHRD = r.SEQNOHRD;
    }
    if (birthChanged) l.CALFDATE = r.BRTDATE;
    if (nameChanged) l.PROGNAME = r.NAME;
    if (breedChanged) {
        // Has to come before the loop, which looks the codes up under l.BRDCODE and would
        // otherwise search the old breed.
        l.BRDCODE = std::string(clip(r.BRDCODE));
        for (const LambingCode& code : kLambingCodes) {
            // A reference into the lambing record: assigning the translated number below changes
            // the row that tryUpdate writes. Without a translation the old number stays and a
            // notice is queued.
            std::uint16_t& number = l.*code.field;
            if (number == 0) continue;
            const auto old = common::FindSystemCodeNumber(ctx, number);
            if (!old.found()) continue;
            const auto translated = common::FindSystemCode(ctx, code.category, l.BRDCODE, old.code);
            if (translated.found())
                number = translated.number;
            else
                notices.push_back(std::string(code.warning) + std::string(clip(old.code)) +
                                  "... Please Correct the Lambing Record Manually");
        }
    }
    if (registered) l.BNOTFLAG = "A";
    // Chooses the step reported on failure: 41 when a copied value changed, 42 when the
    // registration status was the sole reason for the update.
    const bool synchronised = sexChanged || identityChanged || birthChanged || nameChanged || breedChanged;
    haltUnlessWritten(ctx, lambing->tryUpdate(), synchronised ? 41 : 42, ADREP01A_decl,
                      "Unable to Update Lambing record");
}

// The pedigree as the form names the parents; the sire and the biological
// dam it names count the animal among their progeny, as stored meanwhile.
void writePedigree(DataContext& ctx, const MasterRecord& form)
{
    const MasterLocals& loc = form.LOC;
    const NamedParents named{loc.SIRENUMB, loc.GDAMNUMB};
    auto pedigree = ctx.access<ADATA01B>();
    pedigree->clear();
    pedigree.rec().ANIMNUMB = form.rec.ANIMNUMB;
    if (pedigree->fetch(ADPED::ANIMNUMBK) == 0) {
        // Kept before the buffer is overwritten, since moveAmongProgeny needs the parents stored
        // until now as well as the new ones. With no pedigree on file it gets an empty pair
        // instead.
        const NamedParents stored{pedigree.rec().SIRENUMB, pedigree.rec().GDAMNUMB};
        pedigree.rec().SIRENUMB = loc.SIRENUMB;
        pedigree.rec().GDAMNUMB = loc.GDAMNUMB;
        pedigree.rec().SDAMNUMB = loc.SDAMNUMB;
        haltUnlessWritten(ctx, pedigree->tryUpdate(), 26, ADATA01B_decl, "Unable to Update Pedigree record");
        moveAmongProgeny(ctx, stored, named, MasterRecordsProcedure, 61);
        return;
    }
    pedigree->clear();
    pedigree.rec() = {form.rec.ANIMNUMB, loc.SIRENUMB, loc.GDAMNUMB, loc.SDAMNUMB};
    haltUnlessWritten(ctx, pedigree->tryInsert(), form.inserting() ? 44 : 27, ADATA01B_decl,
                      "Unable to Add Pedigree record");
    moveAmongProgeny(ctx, {}, named, MasterRecordsProcedure, 61);
}

// The surrogate dam is left out because the composition is derived from the sire and biological
// dam alone. Naming a parent for the first time, 0 to 25 say, counts as a change, and so does
// removing one.
bool parentsChanged(const MasterRecord& form)
{
    return form.LOC.SIRENUMB != form.LOC.ORIGSIRENUMB || form.LOC.GDAMNUMB != form.LOC.ORIGGDAMNUMB;
}

}  // namespace

// The steps run in a fixed order: settle the sequence number, take the animal number, store the
// master row, then write what hangs on it. A nonzero return leaves the caller's scope to be rolled
// back, so the caller must not commit after one.
int insertMasterRecordIn(DataContext& ctx, MasterRecord& form, std::vector<std::string>& notices)
{
    auto& r = form.rec;
    MasterLocals& loc = form.LOC;
    bool retaken = false;
    if (const auto refused = retakeProposedSequence(ctx, form, retaken)) {
        notices.push_back(refused->message);
        return ErrorCode::Cancelled;
    }
    if (retaken) notices.push_back(common::sequenceRetakenText(clip(r.IDENNUMB)));

    const auto number = nextNumber(ctx, masterRecordMember());
    if (!number) return ErrorCode::DataError;
    r.ANIMNUMB = static_cast<std::uint32_t>(*number);

    auto master = ctx.access<ADATA01A>();
    master->clear();
    master.rec() = r;
    if (const int rc = master->validateRecord(true); rc != 0) return rc;
    if (const int rc = master->insert(); rc != 0) return rc;
    loc.ANIMNUMB = r.ANIMNUMB;

    // Comes after the master row is in, so a refused insert never moves the counter. Identities of
    // another structure, or with no sequence year, have no counter to advance.
    if (loc.STRUCTIDNO == "S" && loc.SEQYEAR != 0) advanceSequenceCounter(ctx, r.HRDNUMB, loc.SEQYEAR, loc.SEQNUMB);
    writePedigree(ctx, form);
    writeComposition(ctx, form, {51, 53});
    writeGroupHistory(ctx, form);
    return 0;
}

// Expects form.asRead to hold the record as it was read and form.rec the values to store. The
// fetch by ANIMNUMB loads the current row first, so a row deleted meanwhile is told separately
// from one that was altered.
int changeMasterRecordIn(DataContext& ctx, MasterRecord& form, std::vector<std::string>& notices)
{
    auto& r = form.rec;
    auto master = ctx.access<ADATA01A>();
    master->clear();
    master.rec().ANIMNUMB = r.ANIMNUMB;
    if (master->fetch(ADAMD::ANIMNUMBK) != 0) {
        MessageArgs args;
        args.file = ADATA01A_decl.label;
        args.message = "The record has been deleted by another user";
        ctx.errors().throwMessage(Msg::PutError, args);
        return ErrorCode::RecordNotAvailable;
    }
    master.rec() = r;
    if (const int rc = master->validateRecord(true); rc != 0) return rc;
    if (const int rc = ctx.relate<ADATA01A>().updateIfUnchanged(&form.asRead); rc != 0) return rc;

    writePedigree(ctx, form);
    if (parentsChanged(form)) {
        auto rows = ctx.access<ADATA01D>();
        // The row ids are collected before the first delete, so the loop doesn't remove rows from
        // under a running read. An empty list is fine and goes straight on to writing the new
        // rows; a missing list means the read failed.
        const auto stored = rows->rowidsWhere(ADBCP::ANIMNUMBBRDCODEK.index, {SqlValue(std::int64_t{r.ANIMNUMB})});
        if (!stored)
            haltUnlessWritten(ctx, ErrorCode::DataError, 28, ADATA01D_decl,
                              "Unable to Delete Breed Composition record");
        for (const std::int64_t rowid : *stored) {
            int rc = rows->fetchRowid(rowid);
            if (rc == 0) rc = rows->remove();
            haltUnlessWritten(ctx, rc, 28, ADATA01D_decl, "Unable to Delete Breed Composition record");
        }
        writeComposition(ctx, form, {35, 37});
    }
    keepLambingInStep(ctx, form, notices);
    writeGroupHistory(ctx, form);
    return 0;
}

int saveMasterRecord(DataContext& ctx, MasterRecord& typed, std::string_view login)
{
    // A view's OK saves nothing.
    if (!typed.inserting() && !typed.changing()) return 0;
    UserPort& port = ctx.errors().port();
    const int rc = writeAsTyped(typed, [&](MasterRecord& form) {
        auto& r = form.rec;
        r.USERNAME = assignString(login, 12);
        r.USERDATE = Date::today();
        r.USERTIME = Time::now();

        std::vector<std::string> notices;
        int written = 0;
        {
            WriteScope scope(ctx);
            common::haltUnlessStarted(scope, ctx, MasterRecordsProcedure, 20, kScopeTables);
            written = form.inserting() ? insertMasterRecordIn(ctx, form, notices)
                                       : changeMasterRecordIn(ctx, form, notices);
            if (written == 0) common::commitOrHalt(scope, ctx, MasterRecordsProcedure, 20, kScopeTables);
        }
        for (const std::string& notice : notices) tellWarning(port, notice);
        return written;
    });
    // Nothing was stored: a new animal takes its number afresh at the next OK.
    if (rc != 0) {
        typed.LOC.VALIDATED = false;
        return rc;
    }
    if (typed.inserting()) {
        typed.batchFlock = typed.rec.HRDNUMB;
        typed.LOC.PARMBRDCODE = std::string(clip(typed.rec.BRDCODE));
    } else {
        if (parentsChanged(typed)) tellWarning(port, ParentsChangedText);
        // The next change in this form is compared with what was just stored; with the old copy it
        // would look as if someone else had altered the record.
        typed.asRead = typed.rec;
    }
    return 0;
}

}  // namespace vlk::animals
