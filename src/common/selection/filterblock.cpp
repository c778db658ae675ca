/*
 * Tests animals against a block of optional criteria (flock, breed, lactation range, gender,
 * groups) and runs the rules for entering them. In the tests, an unticked row lets every animal
 * pass. FilterBlockEditor changes its block as rows are ticked and entries left, and each step
 * returns an outcome: nothing more to do, a control to show, perhaps with a warning, or a lookup
 * to open. After a lookup, the matching choose or cancelled method finishes the entry.
 * compileRefusal is the last check before the block is used.
 */
#include "common/selection/filterblock.h"

#include <algorithm>

#include "common/codes/codes.h"
#include "common/flockbreed.h"
#include "common/selection/selectionchecks.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/globals.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/formmember.h"
#include "runtime/tablemanager.h"

namespace vlk::common {

using namespace vlk::dict;

// Reads the code under breed "000". A blank entry gives nullopt without a read, the same answer as
// an unknown code.
std::optional<CodeChoice> findCodeChoice(DataContext& ctx, std::string_view category, std::string_view typed)
{
    const std::string code = codeAsLookedUp(typed);
    if (code.empty()) return std::nullopt;
    const SystemCodeRead read = FindSystemCode(ctx, category, "000", code);
    if (!read.found()) return std::nullopt;
    return CodeChoice{std::string(clip(read.code)), read.number, std::string(clip(read.description))};
}

// These gender codes cannot be combined with a lactation range: tickLactation drops such a gender,
// and chooseGender drops the range.
bool neverLactates(std::string_view genderCode)
{
    const std::string_view code = clip(genderCode);
    return code == "000" || code == "002" || code == "004";
}

bool FilterBlock::passesFlock(std::uint16_t flock) const
{
    return !this->flock || CHECKFLOCKNUMBER(flockNumber, flock) == 1;
}

bool FilterBlock::passesBreed(std::string_view breed) const
{
    return !this->breed || CHECKBREEDCODE(breedCode, breed) == 1;
}

bool FilterBlock::passesLactationRange(std::uint16_t lactation) const
{
    return !this->lactation || CHECKLACTATIONNUMBER(minLactation, maxLactation, lactation) == 1;
}

bool FilterBlock::passesGender(std::uint16_t gender) const
{
    return !this->gender || CHECKANIMALSGENDER(genderCode.number, gender) == 1;
}

bool FilterBlock::passesGroups(DataContext& ctx, const ADAMD::Record& a) const
{
    return passesGroupCriteria(ctx, groups, a, chosen);
}

bool passesFilterBlock(DataContext& ctx, const FilterBlock& block, const ADAMD::Record& a,
                       std::span<const std::uint16_t> females, bool liveOnly)
{
    // The tests run in order and stop at the first failure. The group criteria come last, so they
    // are evaluated only for animals that passed everything else.
    if (liveOnly && CheckLiveStatus(ctx, a.INHRDSTATUS) != 1) return false;
    if (!block.passesFlock(a.HRDNUMB) || !block.passesBreed(a.BRDCODE)) return false;
    // The range applies only to genders listed in females. Other animals are kept or dropped as a
    // whole by othersPassLactation: with a minimum of 1, one of them with LACTNUMB 0 still goes on
    // to the gender test when that rule is set, and fails here when it is not.
    if (block.lactation) {
        const bool female = std::find(females.begin(), females.end(), a.GENDER) != females.end();
        if (!female && !block.rules.othersPassLactation) return false;
        if (female && !block.passesLactationRange(a.LACTNUMB)) return false;
    }
    return block.passesGender(a.GENDER) && block.passesGroups(ctx, a);
}

// Takes the breed of the first GDATA03A record, but only if that breed exists in GDATA01A. No
// record, a blank breed or an unknown one gives an empty string.
std::string presetBreed(DataContext& ctx)
{
    auto p = ctx.access<GDATA03A>();
    p->clear();
    p->setPhysicalOrder();
    if (p->next() != 0) return {};
    const std::string breed(clip(p.rec().BRDCODE));
    if (breed.empty()) return {};
    auto b = ctx.access<GDATA01A>();
    b->clear();
    b.rec().BRDCODE = breed;
    return b->fetch(GDBRD::BRDCODEK) == 0 ? breed : std::string();
}

// Sets number and name together so that they cannot disagree; flock 0 has a blank name and needs
// no read.
void FilterBlockEditor::fillFlock(std::uint16_t flock)
{
    block_.flockNumber = flock;
    block_.flockName = flock == 0 ? std::string() : GetExtFlockName(ctx_, flock);
}

BlockOutcome FilterBlockEditor::tickFlock(bool on)
{
    block_.flock = on;
    if (!on) {
        fillFlock(0);
        return {};
    }
    // The preset fills an empty entry only; a number already there is kept.
    if (block_.flockNumber == 0) fillFlock(presetFlock(ctx_));
    return {BlockOutcome::Then::Show, BlockControl::FlockNumber};
}

void FilterBlockEditor::takeBreedNumber()
{
    // Zeroed before any return, so a missing flock, a blank breed or a breed the flock does not
    // have leaves 0, never the number of an earlier pair.
    block_.breedNumber = 0;
    if (block_.flockNumber == 0 || clip(block_.breedCode).empty()) return;
    auto fb = ctx_.access<HDATA01B>();
    fb->clear();
    fb.rec().HRDNUMB = block_.flockNumber;
    fb.rec().BRDCODE = block_.breedCode;
    if (fb->fetch(HDHBT::FLKNUMBBRDCODEK) == 0) block_.breedNumber = fb.rec().BRDNUMB;
}

void FilterBlockEditor::presetCompulsory()
{
    // The flock goes first because takeBreedNumber needs its number together with the breed code.
    tickFlock(true);
    block_.breed = true;
    block_.breedCode = presetBreed(ctx_);
    block_.breedName = block_.breedCode.empty() ? std::string() : GETEXTBREEDNAME(ctx_, block_.breedCode);
    takeBreedNumber();
    block_.gender = true;
    // If "001" is not found it is still shown, but with number 0, the mark of a code that was not
    // found.
    block_.genderCode = findCodeChoice(ctx_, "GENC", "001").value_or(CodeChoice{"001", 0, {}});
}

BlockOutcome FilterBlockEditor::tickBreed(bool on)
{
    // Unless the rules allow a breed on its own, the tick is taken back and the focus goes to the
    // flock's check box.
    if (on && !block_.flock && !block_.rules.breedWithoutFlock) {
        block_.breed = false;
        return {BlockOutcome::Then::Show, BlockControl::FlockTick};
    }
    block_.breed = on;
    if (!on) {
        block_.breedCode.clear();
        block_.breedName.clear();
        block_.breedNumber = 0;
        return {};
    }
    if (clip(block_.breedCode).empty()) {
        block_.breedCode = presetBreed(ctx_);
        block_.breedName = block_.breedCode.empty() ? std::string() : GETEXTBREEDNAME(ctx_, block_.breedCode);
    }
    return {BlockOutcome::Then::Show, BlockControl::BreedCode};
}

BlockOutcome FilterBlockEditor::tickLactation(bool on)
{
    block_.lactation = on;
    if (!on) {
        block_.minLactation = block_.maxLactation = 0;
        return {};
    }
    // The row ticked last wins: with a found gender of code "002", ticking lactation unticks the
    // gender and empties it. A number of 0 means the code was never found, so it is not judged
    // here.
    if (block_.gender && block_.genderCode.number != 0 && neverLactates(block_.genderCode.code)) {
        block_.gender = false;
        block_.genderCode = {};
    }
    return {BlockOutcome::Then::Show, BlockControl::MinLactation};
}

BlockOutcome FilterBlockEditor::tickGender(bool on)
{
    block_.gender = on;
    if (!on) {
        block_.genderCode = {};
        return {};
    }
    return {BlockOutcome::Then::Show, BlockControl::GenderCode};
}

BlockOutcome FilterBlockEditor::leaveFlock(std::uint32_t typed)
{
    if (typed == 0) {
        fillFlock(0);
        return {};
    }
    auto f = ctx_.access<HDATA01A>();
    f->clear();
    f.rec().HRDNUMB = static_cast<std::uint16_t>(typed);
    // The size test must stay ahead of the fetch. A typed 65537 becomes 1 in the cast above, and
    // without the test flock 1 would be accepted in its place.
    if (typed > 0xFFFF || f->fetch(HDHBS::FLKNUMBK) != 0) {
        // A cancelled lookup leaves the number as typed, as the breed and
        // gender do, not the flock shown before it.
        if (typed <= 0xFFFF) block_.flockNumber = static_cast<std::uint16_t>(typed);
        block_.flockName.clear();
        return {BlockOutcome::Then::OpenLookup};
    }
    block_.flockNumber = f.rec().HRDNUMB;
    block_.flockName = std::string(clip(f.rec().HERDNAME));
    return {};
}

// Used where a breed cannot be checked without a flock: ticks the flock row, fills the preset if
// the number is 0 and sends the user there.
BlockOutcome FilterBlockEditor::flockFirst()
{
    block_.flock = true;
    if (block_.flockNumber == 0) fillFlock(presetFlock(ctx_));
    return {BlockOutcome::Then::Show, BlockControl::FlockNumber};
}

BlockOutcome FilterBlockEditor::leaveBreed(std::string_view typed)
{
    // The entry is checked against all breeds or against those of the chosen flock, as
    // breedFromAllBreeds decides. In both cases a blank or unknown code opens the lookup.
    const std::string code = upperAscii(clip(trimmed(typed)));
    if (breedFromAllBreeds()) {
        block_.breedCode = code;
        auto b = ctx_.access<GDATA01A>();
        b->clear();
        b.rec().BRDCODE = code;
        if (code.empty() || b->fetch(GDBRD::BRDCODEK) != 0) return {BlockOutcome::Then::OpenLookup};
        block_.breedName = GETEXTBREEDNAME(ctx_, code);
        return {};
    }
    if (block_.flockNumber == 0) {
        // The breed typed stays as typed while the flock is filled in first:
        // its name and the flock breed's number follow it, never the breed
        // shown before.
        const BlockOutcome first = flockFirst();
        block_.breedCode = code;
        block_.breedName = code.empty() ? std::string() : GETEXTBREEDNAME(ctx_, code);
        takeBreedNumber();
        return first;
    }
    // Set before the check, so the flock is in place whenever the lookup is asked for; lookupBreed
    // does the same.
    GBL.FLKNUMB = block_.flockNumber;
    block_.breedCode = code;
    // Cleared before the read, so a breed the flock does not have cannot keep the number of the
    // breed before it.
    block_.breedNumber = 0;
    auto fb = ctx_.access<HDATA01B>();
    fb->clear();
    fb.rec().HRDNUMB = block_.flockNumber;
    fb.rec().BRDCODE = code;
    if (code.empty() || fb->fetch(HDHBT::FLKNUMBBRDCODEK) != 0) return {BlockOutcome::Then::OpenLookup};
    block_.breedName = GETEXTBREEDNAME(ctx_, code);
    block_.breedNumber = fb.rec().BRDNUMB;
    return {};
}

BlockOutcome FilterBlockEditor::lookupBreed()
{
    if (breedFromAllBreeds()) return {BlockOutcome::Then::OpenLookup};
    if (block_.flockNumber == 0) return flockFirst();
    GBL.FLKNUMB = block_.flockNumber;
    return {BlockOutcome::Then::OpenLookup};
}

BlockOutcome FilterBlockEditor::leaveGender(std::string_view typed)
{
    block_.genderCode.code = codeAsLookedUp(typed);
    // The lookup's globals are set before the search, so they are ready if the code is not found.
    // A code that is found goes through chooseGender, as a lookup's choice does, and so meets the
    // same lactation rule.
    GBL.CATEGORY = "GENC";
    GBL.BRDCODE = "000";
    if (const auto found = findCodeChoice(ctx_, "GENC", typed)) return chooseGender(*found);
    return {BlockOutcome::Then::OpenLookup};
}

void FilterBlockEditor::setLactation(std::uint16_t minimum, std::uint16_t maximum)
{
    block_.minLactation = minimum;
    block_.maxLactation = maximum;
}

// Offers the minimum as the maximum when none is entered: 3 and 0 become 3 to 3. Leaving the entry
// unchanged then passes leaveMaxLactation, which would refuse 0.
void FilterBlockEditor::enterMaxLactation()
{
    if (block_.maxLactation == 0 && block_.minLactation != 0) block_.maxLactation = block_.minLactation;
}

BlockOutcome FilterBlockEditor::leaveMinLactation(std::uint16_t typed)
{
    block_.minLactation = typed;
    // A maximum of 0 counts as not yet entered and is not compared. With 5 typed against a maximum
    // of 3 the warning is given, but the 5 is already stored.
    if (block_.rules.minimumChecked && block_.maxLactation != 0 && block_.maxLactation < typed)
        return {BlockOutcome::Then::Show, BlockControl::MinLactation, std::string(LactationRangeWarning)};
    return {};
}

BlockOutcome FilterBlockEditor::leaveMaxLactation(std::uint16_t typed)
{
    block_.maxLactation = typed;
    // Unlike the minimum's check, this one depends on no rule and does not excuse 0: a minimum of
    // 2 with a maximum of 0 is refused.
    if (typed < block_.minLactation)
        return {BlockOutcome::Then::Show, BlockControl::MaxLactation, std::string(LactationRangeWarning)};
    return {};
}

void FilterBlockEditor::chooseFlock(std::uint16_t flock, std::string_view name)
{
    block_.flockNumber = flock;
    block_.flockName = std::string(clip(name));
}

void FilterBlockEditor::chooseBreed(std::string_view breed)
{
    block_.breedCode = std::string(clip(breed));
    block_.breedName = GETEXTBREEDNAME(ctx_, block_.breedCode);
    // Has to follow the new breed code, which it reads from the block.
    takeBreedNumber();
}

BlockOutcome FilterBlockEditor::chooseGender(const CodeChoice& gender)
{
    block_.genderCode = gender;
    // The other half of the rule in tickLactation: a found gender that never lactates unticks the
    // lactation row and empties its range.
    if (gender.number != 0 && neverLactates(gender.code)) {
        block_.lactation = false;
        block_.minLactation = block_.maxLactation = 0;
    }
    return {};
}

BlockOutcome FilterBlockEditor::flockLookupCancelled()
{
    block_.flockName.clear();
    return {BlockOutcome::Then::Show, BlockControl::FlockNumber};
}

BlockOutcome FilterBlockEditor::breedLookupCancelled()
{
    block_.breedName.clear();
    block_.breedNumber = 0;
    return {BlockOutcome::Then::Show, BlockControl::BreedCode};
}

// The code stays as typed for the user to mend, while number 0 marks it as unknown for
// compileRefusal.
BlockOutcome FilterBlockEditor::genderLookupCancelled()
{
    block_.genderCode.number = 0;
    block_.genderCode.description.clear();
    return {BlockOutcome::Then::Show, BlockControl::GenderCode};
}

std::optional<std::string> unknownCodeRefusal(bool ticked, const CodeChoice& choice, std::string_view entryName)
{
    // A choice counts as made when its number is not 0, whatever text the code holds.
    return unchosenEntryRefusal(ticked, choice.number != 0, entryName, choice.code, true);
}

std::optional<BlockOutcome> FilterBlockEditor::compileRefusal() const
{
    // Only a compulsory row left unticked is refused: one ticked and left
    // blank filters as every ticked row does (flock 0 lets every flock pass,
    // a blank breed none), so an analysis of all the flocks of a breed can
    // be made.
    if (block_.rules.compulsory && (!block_.flock || !block_.breed || !block_.gender)) {
        // The focus goes to the first unticked row in the order flock, breed, gender, so several
        // missing rows are mended one at a time.
        const BlockControl focus = !block_.flock   ? BlockControl::FlockTick
                                   : !block_.breed ? BlockControl::BreedTick
                                                   : BlockControl::GenderTick;
        return BlockOutcome{BlockOutcome::Then::Show, focus, std::string(CompulsoryFilterWarning)};
    }
    if (const auto unknown = unknownCodeRefusal(block_.gender, block_.genderCode, GenderCodeEntry))
        return BlockOutcome{BlockOutcome::Then::Show, BlockControl::GenderCode, *unknown};
    // The range is checked again here because setLactation stores its values unchecked, and
    // leaveMinLactation compares them only under its rule.
    if (!block_.lactationRangeRefused()) return std::nullopt;
    return BlockOutcome{BlockOutcome::Then::Show, BlockControl::MinLactation, std::string(LactationRangeWarning)};
}

// A ticked flock row with number 0 is not required, in keeping with 0 standing for every flock;
// breed and gender are required as soon as they are ticked.
bool FilterBlockEditor::required(BlockControl control) const
{
    switch (control) {
    case BlockControl::FlockNumber: return block_.flock && block_.flockNumber != 0;
    case BlockControl::BreedCode: return block_.breed;
    case BlockControl::GenderCode: return block_.gender;
    default: return false;
    }
}

}  // namespace vlk::common
