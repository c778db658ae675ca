/*
 * Holds the animal list filter: 23 numbered conditions, the editor that fills them in, the test of
 * an animal against them, and their storage per user. The editor works on its own copy of the
 * filter. Typed entries go through the check methods and picks from a lookup through the choose
 * methods, and both store internal numbers or breed codes in that copy. Outcomes tell the form to
 * accept, move the focus or open a lookup, which finds its keys in the GBL globals, so those are
 * set first. accept() must have passed before the copy is used, because the entry checks leave
 * some gaps open. filterTerms and animalPasses then apply the same ticked conditions, one as query
 * terms and the other in memory.
 */
#include "common/selection/animalfilter.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "common/calcsupport.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01C.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA04A.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/HDATA07A.h"
#include "dictionary/generated/SDATA01A.h"
#include "dictionary/globals.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/formmember.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

namespace vlk::common {

using namespace vlk::dict;

namespace {

using K = ConditionKind;

// Rows must stay in number order, since filterCondition takes row n - 1 without looking at the
// number in it. Saved filters keep their values by the same position, so moving a row would give
// stored values to another condition. The category is blank for kinds that are not looked up in
// the system or user code tables.
const std::array<FilterCondition, kFilterConditions> kConditions{{
    {1, " Flock Number", K::Flock, "", "HrdNumb", ADAMD::HRDNUMB},
    {2, " Breed Code", K::Breed, "", "BrdCode", ADAMD::BRDCODE},
    {3, " Alive Status", K::SystemCode, "CANC", "InHrdStatus", ADAMD::INHRDSTATUS},
    {4, " Where-is-Animal", K::UserCode, "WIA", "WISA", ADAMD::WISA},
    {5, " Gender", K::SystemCode, "GENC", "Gender", ADAMD::GENDER},
    {6, " Registration Status", K::SystemCode, "REGC", "RegStatus", ADAMD::REGSTATUS},
    {7, " Identiffication Method", K::BreedSystemCode, "IDMC", "IdnMethod", ADAMD::IDNMETHOD},
    {8, " Section", K::BreedSystemCode, "SECC", "HBSection", ADAMD::HBSECTION},
    {9, " Colour", K::BreedSystemCode, "COLC", "Colour", ADAMD::COLOUR},
    {10, " Eye Pigmentation", K::BreedSystemCode, "EYEC", "EyePigment", ADAMD::EYEPIGMENT},
    {11, " Country", K::SystemCode, "CTYC", "Country", ADAMD::COUNTRY},
    {12, " Temperament", K::SystemCode, "TEMC", "Temperament", ADAMD::TEMPERAMENT},
    {13, " Horn/Poll", K::SystemCode, "HORC", "HornPoll", ADAMD::HORNPOLL},
    {14, " Breeding Group", K::BreedingGroup, "", "BrdGNumb", ADAMD::BRDGNUMB},
    {15, " Production Group", K::ProductionGroup, "", "ProdNumb", ADAMD::PRODNUMB},
    {16, " Feeding Group", K::FeedingGroup, "", "FeedNumb", ADAMD::FEEDNUMB},
    {17, " Pregnancy Status", K::Status, "", "PregStatus", ADAMD::PREGSTATUS},
    {18, " Lactation Status", K::Status, "", "LactStatus", ADAMD::LACTSTATUS},
    {19, " Fertility Status", K::Status, "", "FertStatus", ADAMD::FERTSTATUS},
    {20, " Veterinary Status", K::Status, "", "VetStatus", ADAMD::VETSTATUS},
    {21, " Active Breeding Sire", K::Status, "", "ActStatus", ADAMD::ACTSTATUS},
    {22, " Lactation Number", K::LactationNumber, "", "LactNumb", ADAMD::LACTNUMB},
    {23, " Ewe Family", K::EweFamily, "", "Family", ADAMD::FAMILY},
}};

constexpr std::string_view kAliveRefused = "Only Alive Status Codes '000 and 001' are Applicable";

// The kinds that have a Code entry and whose number showCode can resolve. A kind added here needs
// a case there and a branch in checkCode.
bool isCodeKind(ConditionKind k)
{
    return k == K::SystemCode || k == K::BreedSystemCode || k == K::UserCode || k == K::BreedingGroup ||
           k == K::ProductionGroup || k == K::FeedingGroup;
}

// Groups are found by their code alone, without category or breed, and their codes are not padded
// to three digits.
bool isGroupKind(ConditionKind k)
{
    return k == K::BreedingGroup || k == K::ProductionGroup || k == K::FeedingGroup;
}

bool allDigits(std::string_view s)
{
    // The unsigned char parameter matters: isdigit is undefined for negative values, which
    // accented letters give where char is signed. An empty text is not a number here, so callers
    // that accept one test for it themselves.
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// A number typed as a code is written with three digits ("1" becomes "001").
std::string threeDigits(std::string_view code)
{
    // Codes with a letter, codes of three or more characters and the empty code come back
    // unchanged. checkCode relies on the last to recognise an entry left empty.
    if (!allDigits(code) || code.size() >= 3) return std::string(code);
    return std::string(3 - code.size(), '0') + std::string(code);
}

// The field a condition tests, as a number (the breed of 2 is compared apart).
std::uint32_t animalValue(int n, const ADAMD::Record& a)
{
    // The case numbers are the condition numbers of kConditions, and a new condition needs a case
    // here as well. Without one its field would read as 0 and animalPasses would differ from
    // filterTerms, which goes by the field in the table.
    switch (n) {
    case 1: return a.HRDNUMB;
    case 3: return a.INHRDSTATUS;
    case 4: return a.WISA;
    case 5: return a.GENDER;
    case 6: return a.REGSTATUS;
    case 7: return a.IDNMETHOD;
    case 8: return a.HBSECTION;
    case 9: return a.COLOUR;
    case 10: return a.EYEPIGMENT;
    case 11: return a.COUNTRY;
    case 12: return a.TEMPERAMENT;
    case 13: return a.HORNPOLL;
    case 14: return a.BRDGNUMB;
    case 15: return a.PRODNUMB;
    case 16: return a.FEEDNUMB;
    case 17: return a.PREGSTATUS;
    case 18: return a.LACTSTATUS;
    case 19: return a.FERTSTATUS;
    case 20: return a.VETSTATUS;
    case 21: return a.ACTSTATUS;
    case 22: return a.LACTNUMB;
    case 23: return a.FAMILY;
    default: return 0;
    }
}

// The value an animal's field must equal: the flag for 17 to 21, else the number.
std::uint32_t comparisonValue(const AnimalFilter& f, int n)
{
    const std::size_t i = static_cast<std::size_t>(n - 1);
    // For a status condition a flag of 0 is a value to match as well: ticking 17 with flag 0 asks
    // for animals whose PREGSTATUS is 0, while leaving 17 unticked asks nothing.
    if (filterCondition(n).kind == K::Status) return f.SELFILSTS[i];
    // The number as kept: one past what the animal's 16-bit field holds (a
    // filter kept from before such numbers were refused) matches no animal,
    // rather than the one its low 16 bits would name.
    return f.SYSFILNUM[i];
}

// Loading and saving must both build the key here or a saved row would not be found. Only the
// first 12 characters count, so "shepherd-office" is kept as "SHEPHERD-OFF", and logins that agree
// in those 12 share their filters.
std::string upperLogin(std::string_view login) { return upperAscii(clip(login.substr(0, 12))); }

}  // namespace

bool AnimalFilter::anySelected() const
{
    // Only the value 1 counts as ticked, the same test that filterTerms and animalPasses use.
    return std::any_of(SELFILCAT.begin(), SELFILCAT.end(), [](std::uint8_t c) { return c == 1; });
}

const FilterCondition& filterCondition(int n)
{
    // Throws for numbers outside 1 to 23, so a wrong number from a caller cannot read past the
    // table.
    if (n < 1 || n > static_cast<int>(kFilterConditions)) throw std::out_of_range("filter condition");
    return kConditions[static_cast<std::size_t>(n - 1)];
}

std::size_t AnimalFilterEditor::index(int n)
{
    // Called only for its range check; the result is dropped. The arrays count from 0, so Flock
    // Number is at 0, Alive Status at 2, Lactation Number at 21 and Ewe Family at 22, the fixed
    // positions used further down.
    filterCondition(n);
    return static_cast<std::size_t>(n - 1);
}

// The filter is copied, so the caller's own stays as it was while the user edits.
AnimalFilterEditor::AnimalFilterEditor(DataContext& ctx, UserPort& port, const AnimalFilter& filter,
                                       std::string_view caller)
    : ctx_(ctx), port_(port), caller_(clip(caller)), work_(filter)
{
    // The filter holds numbers only, so codes and names are read again for the ticked conditions.
    // A number no longer in its table leaves the display blank but stays in the filter.
    for (int n = 1; n <= static_cast<int>(kFilterConditions); ++n) {
        if (!selected(n)) continue;
        fillDisplay(n);
        active_[index(n)] = true;
    }
}

// Gender is closed in both the female and the male list. This answers for the check box only: no
// method in this file asks it, so a condition already ticked in a loaded filter still counts.
bool AnimalFilterEditor::checkBoxEnabled(int n) const
{
    if (femaleList()) return n != 5 && n != 21;
    if (maleList()) return n != 5 && n != 15 && n != 17 && n != 18 && n != 22;
    return true;
}

// The code and description of a condition's number; false when not found.
bool AnimalFilterEditor::showCode(int n, std::uint32_t number)
{
    const std::size_t i = index(n);
    // Zero stands for no choice. Whenever false is returned, the code and description shown before
    // are left as they were.
    if (number == 0) return false;
    switch (filterCondition(n).kind) {
    case K::SystemCode:
    case K::BreedSystemCode: {
        auto c = ctx_.access<GDATA02A>();
        c->clear();
        c.rec().SCNUMBER = static_cast<std::uint16_t>(number);
        // The range test comes before the fetch because the key was narrowed to 16 bits above:
        // 65541 would otherwise find the code numbered 5.
        if (number > 0xFFFF || c->fetch(GDSCD::SCNUMBERK) != 0) return false;
        code_[i] = clip(c.rec().SYSCODE);
        description_[i] = clip(c.rec().SCDESCRIP);
        return true;
    }
    case K::UserCode: {
        auto c = ctx_.access<GUSER01A>();
        c->clear();
        c.rec().UCNUMBER = static_cast<std::uint16_t>(number);
        if (number > 0xFFFF || c->fetch(GUUCD::UCNUMBERK) != 0) return false;
        code_[i] = clip(c.rec().USERCODE);
        description_[i] = clip(c.rec().UCDESCRIP);
        return true;
    }
    case K::BreedingGroup: {
        auto g = ctx_.access<HDATA04A>();
        g->clear();
        // Group numbers go into the key at full width, so unlike the code tables the groups need
        // no range test.
        g.rec().GROUPNUMB = number;
        if (g->fetch(HDBGT::GROUPNUMBK) != 0) return false;
        code_[i] = clip(g.rec().GROUPCODE);
        description_[i] = clip(g.rec().GROUPDESC);
        return true;
    }
    case K::ProductionGroup: {
        auto g = ctx_.access<HDATA06A>();
        g->clear();
        g.rec().GROUPNUMB = number;
        if (g->fetch(HDPGT::GROUPNUMBK) != 0) return false;
        code_[i] = clip(g.rec().GROUPCODE);
        description_[i] = clip(g.rec().GROUPDESC);
        return true;
    }
    case K::FeedingGroup: {
        auto g = ctx_.access<HDATA07A>();
        g->clear();
        g.rec().GROUPNUMB = number;
        if (g->fetch(HDFGT::GROUPNUMBK) != 0) return false;
        code_[i] = clip(g.rec().GROUPCODE);
        description_[i] = clip(g.rec().GROUPDESC);
        return true;
    }
    default: return false;
    }
}

// Fills in the texts for a number or breed already in the filter, without changing the filter.
// Where nothing is found the old text stays, so a caller that replaces a value has to clear the
// text first, as chooseFamily does.
void AnimalFilterEditor::fillDisplay(int n)
{
    const std::size_t i = index(n);
    const FilterCondition& c = filterCondition(n);
    if (c.kind == K::Flock && work_.SYSFILNUM[i] != 0 && work_.SYSFILNUM[i] <= 0xFFFF) {
        auto f = ctx_.access<HDATA01A>();
        f->clear();
        f.rec().HRDNUMB = static_cast<std::uint16_t>(work_.SYSFILNUM[i]);
        if (f->fetch(HDHBS::FLKNUMBK) == 0) description_[i] = clip(f.rec().HERDNAME);
    } else if (c.kind == K::Breed && !trimmed(work_.BRDFILVAL[i]).empty()) {
        auto b = ctx_.access<GDATA01A>();
        b->clear();
        b.rec().BRDCODE = work_.BRDFILVAL[i];
        if (b->fetch(GDBRD::BRDCODEK) == 0) description_[i] = clip(b.rec().BREEDNAME);
    } else if (isCodeKind(c.kind)) {
        showCode(n, work_.SYSFILNUM[i]);
    } else if (c.kind == K::EweFamily && work_.SYSFILNUM[i] != 0) {
        auto fam = ctx_.access<ADATA01C>();
        fam->clear();
        fam.rec().CFAMNUMB = work_.SYSFILNUM[i];
        if (fam->fetch(ADFAM::CFAMNUMBK) == 0) code_[i] = clip(fam.rec().FAMILY);
    }
}

// The tick in the filter and the active mark are set together here and cleared together in
// clearCondition. No value is filled in, so a condition can be ticked and still lack what accept()
// asks for.
void AnimalFilterEditor::activate(int n)
{
    work_.SELFILCAT[index(n)] = 1;
    active_[index(n)] = true;
}

// Unticking also drops the values, the texts and a refused number, so ticking the condition again
// starts empty and accept() cannot stop on an old refusal.
void AnimalFilterEditor::clearCondition(int n)
{
    const std::size_t i = index(n);
    work_.SELFILCAT[i] = 0;
    work_.SELFILSTS[i] = 0;
    work_.SYSFILNUM[i] = 0;
    work_.BRDFILVAL[i].clear();
    code_[i].clear();
    description_[i].clear();
    refusedNumber_[i].clear();
    active_[i] = false;
}

FilterFocus AnimalFilterEditor::tick(int n)
{
    activate(n);
    const ConditionKind k = filterCondition(n).kind;
    // This test must come before isCodeKind, which also holds for BreedSystemCode: for conditions
    // 7 to 10 the breed is entered first, as their codes are looked up within it.
    if (k == K::BreedSystemCode || k == K::Breed) return {n, FilterControl::Breed};
    if (k == K::Status) return {n, FilterControl::CheckBox};
    if (isCodeKind(k)) return {n, FilterControl::Code};
    return {n, FilterControl::Value};
}

void AnimalFilterEditor::untick(int n) { clearCondition(n); }

// Tells only whether the flock and breed pair is on file; nothing of the record is kept.
bool AnimalFilterEditor::flockHasBreed(std::uint16_t flock, std::string_view breed)
{
    auto fb = ctx_.access<HDATA01B>();
    fb->clear();
    fb.rec().HRDNUMB = flock;
    fb.rec().BRDCODE = std::string(clip(breed));
    return fb->fetch(HDHBT::FLKNUMBBRDCODEK) == 0;
}

CheckOutcome AnimalFilterEditor::checkFlock(std::uint32_t typed)
{
    // The number is stored before it is checked, so the conditions that depend on the flock see
    // what was typed even while the lookup is open.
    work_.SYSFILNUM[0] = typed;
    // An empty flock is fine while its condition is unticked. Once it is ticked, 0 falls through
    // to the lookup below.
    if (typed == 0 && !selected(1)) return {};
    auto f = ctx_.access<HDATA01A>();
    f->clear();
    f.rec().HRDNUMB = static_cast<std::uint16_t>(typed);
    // Values past 16 bits are turned away before the fetch, since 65537 has been narrowed to 1 in
    // the key and would find flock 1.
    if (typed == 0 || typed > 0xFFFF || f->fetch(HDHBS::FLKNUMBK) != 0) return {CheckResult::OpenLookup, {1, FilterControl::Value}};
    description_[0] = clip(f.rec().HERDNAME);
    return {};
}

// Checks the breed of condition 2 or of one of the conditions 7 to 10 against the flock in
// condition 1. The typed breed is stored first, so it is still there when the user has to go and
// enter the flock.
CheckOutcome AnimalFilterEditor::checkBreed(int n, std::string_view typed)
{
    const std::size_t i = index(n);
    const std::uint32_t flock = work_.SYSFILNUM[0];
    work_.BRDFILVAL[i] = std::string(clip(typed.substr(0, 3)));
    if (n == 2) description_[i].clear();
    if (flock == 0) {
        // A breed can only be checked within a flock, so Flock Number is ticked for the user and
        // takes the focus.
        activate(1);
        return {CheckResult::MoveFocus, {1, FilterControl::Value}};
    }
    // The outcome carries only a condition and a control, so the lookup has to get its flock from
    // here. It is set before the lookup can be asked for.
    GBL.FLKNUMB = static_cast<std::uint16_t>(flock);
    // A blank breed is refused at once only for the ticked condition 2. For 7 to 10 it passes
    // here, and checkCode or accept() asks for it later.
    const bool required = n == 2 && selected(2);
    if (trimmed(work_.BRDFILVAL[i]).empty() && !required) return {};
    if (!flockHasBreed(static_cast<std::uint16_t>(flock), work_.BRDFILVAL[i]))
        return {CheckResult::OpenLookup, {n, FilterControl::Breed}};
    chooseBreed(n, work_.BRDFILVAL[i]);
    return {};
}

// Takes a breed without testing it against the flock; checkBreed does that before the call and
// accept() does it again. A code already chosen for conditions 7 to 10 is kept, so a change of
// breed can leave a code of the old breed, which accept() finds.
void AnimalFilterEditor::chooseBreed(int n, std::string_view breed)
{
    const std::size_t i = index(n);
    work_.BRDFILVAL[i] = std::string(clip(breed.substr(0, 3)));
    if (n != 2 || work_.BRDFILVAL[i].empty()) return;
    auto b = ctx_.access<GDATA01A>();
    b->clear();
    b.rec().BRDCODE = work_.BRDFILVAL[i];
    description_[i] = b->fetch(GDBRD::BRDCODEK) == 0 ? std::string(clip(b.rec().BREEDNAME)) : std::string();
}

// Applies to Alive Status in the female list only and accepts everything else. It compares the
// code text that showCode read, not the internal number, so it must run after showCode.
CheckOutcome AnimalFilterEditor::refuseDeadFemale(int n)
{
    if (n != 3 || !femaleList() || code_[2].empty()) return {};
    static constexpr std::string_view kRefused[] = {"002", "011", "012", "013", "014", "015", "020", "999"};
    if (std::find(std::begin(kRefused), std::end(kRefused), code_[2]) == std::end(kRefused)) return {};
    port_.notify(kAliveRefused, "Warning", Icon::Information);
    return {CheckResult::MoveFocus, {3, FilterControl::Code}};
}

// Turns a typed code into its internal number: groups by code alone, user codes by category and
// code, system codes by category, breed and code. A match goes to chooseCode, which stores the
// number; a code not found opens the lookup.
CheckOutcome AnimalFilterEditor::checkCode(int n, std::string_view typed)
{
    const std::size_t i = index(n);
    const FilterCondition& c = filterCondition(n);
    if (!isCodeKind(c.kind)) throw std::invalid_argument("checkCode: condition without a code");
    std::string code(trimmed(typed));
    const FilterFocus here{n, FilterControl::Code};

    if (isGroupKind(c.kind)) {
        code_[i] = code;
        if (code.empty()) return {};
        bool found = false;
        std::uint32_t number = 0;
        if (c.kind == K::BreedingGroup) {
            auto g = ctx_.access<HDATA04A>();
            g->clear();
            g.rec().GROUPCODE = code;
            found = g->fetch(HDBGT::GROUPCODEK) == 0;
            number = g.rec().GROUPNUMB;
        } else if (c.kind == K::ProductionGroup) {
            auto g = ctx_.access<HDATA06A>();
            g->clear();
            g.rec().GROUPCODE = code;
            found = g->fetch(HDPGT::GROUPCODEK) == 0;
            number = g.rec().GROUPNUMB;
        } else {
            auto g = ctx_.access<HDATA07A>();
            g->clear();
            g.rec().GROUPCODE = code;
            found = g->fetch(HDFGT::GROUPCODEK) == 0;
            number = g.rec().GROUPNUMB;
        }
        if (!found) return {CheckResult::OpenLookup, here};
        return chooseCode(n, number);
    }

    // System codes not kept by breed are filed under "000". Gender typed as "1" is looked up as
    // GENC, "000", "001", while a colour takes the breed entered beside it.
    std::string breed = "000";
    if (c.kind == K::BreedSystemCode) {
        breed = work_.BRDFILVAL[i];
        if (trimmed(breed).empty()) {
            // The typed code is kept on display although it cannot be looked up until there is a
            // breed.
            code_[i] = code;
            return {CheckResult::MoveFocus, {n, FilterControl::Breed}};
        }
    }
    // The lookup a missing code opens reads its category (and a system code its breed) here.
    GBL.CATEGORY = std::string(c.category);
    if (c.kind != K::UserCode) GBL.BRDCODE = breed;
    // For these four an empty entry means code "000" and is looked up like any other. For the rest
    // it stays empty and ends at the test below.
    if (code.empty() && (n == 3 || n == 5 || n == 9 || n == 10)) code = "000";
    // Country codes are looked up just as typed, so a short number gets no zeros there.
    if (n != 11) code = threeDigits(code);
    code_[i] = code;
    if (code.empty()) return {};

    if (c.kind == K::UserCode) {
        auto u = ctx_.access<GUSER01A>();
        u->clear();
        u.rec().CATEGORY = std::string(c.category);
        u.rec().USERCODE = code;
        if (u->fetch(GUUCD::CATEGORYUSERCODEK) != 0) return {CheckResult::OpenLookup, here};
        return chooseCode(n, u.rec().UCNUMBER);
    }
    auto s = ctx_.access<GDATA02A>();
    s->clear();
    s.rec().CATEGORY = std::string(c.category);
    s.rec().BRDCODE = breed;
    s.rec().SYSCODE = code;
    if (s->fetch(GDSCD::CATEGORYBREEDSYSCODEK) != 0) return {CheckResult::OpenLookup, here};
    return chooseCode(n, s.rec().SCNUMBER);
}

// Takes an internal number, from checkCode or from a pick in a lookup.
CheckOutcome AnimalFilterEditor::chooseCode(int n, std::uint32_t number)
{
    const std::size_t i = index(n);
    // showCode runs before the number is stored, so an unknown number leaves the earlier choice in
    // the filter. It also sets the code text that refuseDeadFemale reads.
    if (!showCode(n, number)) return {CheckResult::OpenLookup, {n, FilterControl::Code}};
    // The number is stored before the refusal, so a refused status remains in the filter. That is
    // why accept() repeats the test.
    work_.SYSFILNUM[i] = number;
    return refuseDeadFemale(n);
}

CheckOutcome AnimalFilterEditor::chooseFlock(std::uint16_t flock)
{
    work_.SYSFILNUM[0] = flock;
    // Cleared before the fetch, so a flock that is not found does not keep the name of the one
    // before.
    description_[0].clear();
    auto f = ctx_.access<HDATA01A>();
    f->clear();
    f.rec().HRDNUMB = flock;
    if (flock == 0 || f->fetch(HDHBS::FLKNUMBK) != 0) return {CheckResult::OpenLookup, {1, FilterControl::Value}};
    description_[0] = clip(f.rec().HERDNAME);
    return {};
}

CheckOutcome AnimalFilterEditor::checkFamily(std::string_view typed)
{
    // The whole name is kept: a name cut short would never be found again.
    code_[22] = std::string(trimmed(typed.substr(0, 25)));
    const std::uint32_t flock = work_.SYSFILNUM[0];
    // Family names are looked up within a flock. Unlike checkBreed, this only moves the focus to
    // the Flock Number check box and does not tick it.
    if (flock == 0) return {CheckResult::MoveFocus, {1, FilterControl::CheckBox}};
    GBL.FLKNUMB = static_cast<std::uint16_t>(flock);
    if (code_[22].empty()) return {};
    auto fam = ctx_.access<ADATA01C>();
    fam->clear();
    fam.rec().HRDNUMB = static_cast<std::uint16_t>(flock);
    fam.rec().FAMILY = code_[22];
    if (fam->fetch(ADFAM::FLKNUMBFAMILYK) != 0) return {CheckResult::OpenLookup, {23, FilterControl::Value}};
    // The filter compares the family's internal number; the name is only for display and is taken
    // over as the record spells it.
    work_.SYSFILNUM[22] = fam.rec().CFAMNUMB;
    code_[22] = clip(fam.rec().FAMILY);
    return {};
}

void AnimalFilterEditor::chooseFamily(std::uint32_t family)
{
    work_.SYSFILNUM[22] = family;
    // Without this the old name would stay beside the new number when the family is not found.
    code_[22].clear();
    fillDisplay(23);
}

void AnimalFilterEditor::setStatus(int n, std::uint8_t flag)
{
    if (filterCondition(n).kind != K::Status) throw std::invalid_argument("setStatus: not a status condition");
    // Stored as exactly 0 or 1, because the animal's field is later tested for equality: a flag of
    // 2 is kept as 1.
    work_.SELFILSTS[index(n)] = flag != 0 ? 1 : 0;
}

void AnimalFilterEditor::setLactationNumber(std::uint32_t number) { work_.SYSFILNUM[21] = number; }

// Checks the text typed for the flock or the lactation number. With quiet set there is no message,
// but the refused text is remembered, so accept() still stops on it. A good lactation number is
// stored either way; a good flock number is passed to checkFlock only when not quiet.
CheckOutcome AnimalFilterEditor::checkNumberTyped(int n, std::string_view typed, bool quiet)
{
    if (n != 1 && n != 22) throw std::invalid_argument("checkNumberTyped: condition without a number entry");
    const std::size_t i = index(n);
    const std::string_view text = trimmed(typed);
    std::uint32_t number = 0;
    // An empty entry counts as the number 0.
    bool held = text.empty() || allDigits(text);
    if (held && !text.empty()) {
        // Up to six digits: 999999 at most, past what the field holds.
        for (const char c : text.substr(0, 7)) number = number * 10 + static_cast<std::uint32_t>(c - '0');
        // "0012" gives 12, while "70000" is refused as more than 65535. Reading at most seven
        // digits keeps the sum below 10,000,000, so it cannot overflow however long the text is;
        // the length test then refuses anything over six characters, leading zeros included.
        held = text.size() <= 6 && number <= 0xFFFF;
    }
    if (!held) {
        refusedNumber_[i] = std::string(text);
        if (quiet) return {};
        port_.notify(numberRefusal(n), "Warning", Icon::Exclamation);
        return {CheckResult::MoveFocus, {n, FilterControl::Value}};
    }
    // A good entry lifts an earlier refusal; otherwise accept() would go on stopping on text that
    // has been replaced.
    refusedNumber_[i].clear();
    if (n == 22) {
        setLactationNumber(number);
        return {};
    }
    if (quiet) return {};
    return checkFlock(number);
}

// Reads the remembered text, so it gives a sensible message only while the refusal stands. Both
// the entry check and accept() use it, which keeps their wording the same.
std::string AnimalFilterEditor::numberRefusal(int n) const
{
    return entryRefusalText(trimmed(filterCondition(n).caption), "a number from 0 to 65535",
                            refusedNumber_[index(n)]);
}

// Sets the globals a lookup reads when it is opened without a typed entry being checked first,
// under the same conditions as checkBreed, checkCode and checkFamily. Flocks and groups need
// nothing set and go straight to the lookup.
CheckOutcome AnimalFilterEditor::prepareLookup(int n, FilterControl control)
{
    const FilterCondition& c = filterCondition(n);
    const std::uint32_t flock = work_.SYSFILNUM[0];
    // The control is tested before the kind because conditions 7 to 10 have both a breed and a
    // code entry, and their breed lookup needs the flock rather than a category.
    if (control == FilterControl::Breed) {
        if (flock == 0) {
            activate(1);
            return {CheckResult::MoveFocus, {1, FilterControl::Value}};
        }
        GBL.FLKNUMB = static_cast<std::uint16_t>(flock);
    } else if (c.kind == K::EweFamily) {
        if (flock == 0) return {CheckResult::MoveFocus, {1, FilterControl::CheckBox}};
        GBL.FLKNUMB = static_cast<std::uint16_t>(flock);
    } else if (c.kind == K::SystemCode || c.kind == K::BreedSystemCode) {
        std::string breed = "000";
        if (c.kind == K::BreedSystemCode) {
            breed = work_.BRDFILVAL[index(n)];
            if (trimmed(breed).empty()) return {CheckResult::MoveFocus, {n, FilterControl::Breed}};
        }
        GBL.CATEGORY = std::string(c.category);
        GBL.BRDCODE = breed;
    } else if (c.kind == K::UserCode) {
        GBL.CATEGORY = std::string(c.category);
    }
    return {CheckResult::OpenLookup, {n, control}};
}

// Leaving a code or family lookup without a choice sets the number to 0, so an earlier choice does
// not stay in force behind the text now typed. A flock keeps its number and loses only the name,
// and a breed stays as typed. The focus returns to the entry the lookup came from.
FilterFocus AnimalFilterEditor::lookupCancelled(int n, FilterControl control)
{
    const std::size_t i = index(n);
    const ConditionKind k = filterCondition(n).kind;
    if (k == K::Flock) {
        description_[i].clear();
    } else if (control != FilterControl::Breed && isCodeKind(k)) {
        work_.SYSFILNUM[i] = 0;
        description_[i].clear();
    } else if (k == K::EweFamily) {
        work_.SYSFILNUM[i] = 0;
    }
    return {n, control};
}

std::string AnimalFilterEditor::defaultBreed() const
{
    // Positions of conditions 2 and 7 to 10, the ones with a breed. The first that is filled wins,
    // ticked or not, so the breed of condition 2 goes before the others.
    for (std::size_t i : {1u, 6u, 7u, 8u, 9u})
        if (!trimmed(work_.BRDFILVAL[i]).empty()) return work_.BRDFILVAL[i];
    return {};
}

// The last check before the filter is used. It stops at the first fault with a message and returns
// the entry to go to; an empty result means the filter can be applied. Status conditions are not
// checked, since both of their flags are valid.
std::optional<FilterFocus> AnimalFilterEditor::accept()
{
    // Each stop names the condition and what it lacks, so that the user knows
    // what the entry given the focus is waiting for.
    const auto stop = [this](int n, FilterControl control, const std::string& lacks) {
        const std::string name(trimmed(filterCondition(n).caption));
        port_.notify("The ticked condition \"" + name + "\" " + lacks +
                         ":\r\rEnter or choose one, or untick the condition.",
                     "Warning", Icon::Exclamation);
        return std::optional<FilterFocus>(FilterFocus{n, control});
    };
    // Refused numbers come first because they never reached the filter: it still holds the number
    // from before, and going on would silently filter by that.
    for (int n : {1, 22})
        if (selected(n) && !refusedNumber_[index(n)].empty()) {
            port_.notify(numberRefusal(n), "Warning", Icon::Exclamation);
            return FilterFocus{n, FilterControl::Value};
        }
    const auto flock = static_cast<std::uint16_t>(work_.SYSFILNUM[0]);
    // Picks the reason for a failed flock and breed check, the missing flock first, because no
    // breed can be right without one. Breed "TEX" in flock 12 gives: has the breed "TEX", which
    // flock 12 does not keep.
    const auto noBreedOfTheFlock = [flock](std::string_view breed) {
        if (flock == 0) return std::string("needs the Flock Number of its breed first");
        if (trimmed(breed).empty()) return std::string("has no breed");
        return "has the breed \"" + std::string(trimmed(breed)) + "\", which flock " + std::to_string(flock) +
               " does not keep";
    };
    if (selected(2) && !flockHasBreed(flock, work_.BRDFILVAL[1]))
        return stop(2, FilterControl::Breed, noBreedOfTheFlock(work_.BRDFILVAL[1]));
    for (int n : {3, 4, 5, 6})
        if (selected(n) && work_.SYSFILNUM[index(n)] == 0) return stop(n, FilterControl::Code, "has no code");
    // A status refused while typing must not slip through on Filter.
    if (selected(3)) {
        // refuseDeadFemale has already shown its own message, so its focus is returned directly;
        // going through stop would show a second one.
        if (const CheckOutcome o = refuseDeadFemale(3); o.result != CheckResult::Accepted) return o.focus;
    }
    // Conditions 7 to 10 need a code, a breed the flock keeps, and a code that belongs to that
    // breed, tested in this order so that the message names the first thing missing.
    for (int n = 7; n <= 10; ++n) {
        if (!selected(n)) continue;
        const std::size_t i = index(n);
        if (work_.SYSFILNUM[i] == 0) return stop(n, FilterControl::Code, "has no code");
        if (!flockHasBreed(flock, work_.BRDFILVAL[i]))
            return stop(n, FilterControl::Breed, noBreedOfTheFlock(work_.BRDFILVAL[i]));
        auto s = ctx_.access<GDATA02A>();
        s->clear();
        s.rec().SCNUMBER = static_cast<std::uint16_t>(work_.SYSFILNUM[i]);
        // The code's record is read again for its breed. If a colour was chosen under "SUF" and
        // the breed was then changed to "TEX", the number still exists but its record says "SUF",
        // and the filter is stopped.
        if (work_.SYSFILNUM[i] > 0xFFFF || s->fetch(GDSCD::SCNUMBERK) != 0 ||
            clip(s.rec().BRDCODE) != clip(work_.BRDFILVAL[i]))
            return stop(n, FilterControl::Code,
                        "has a code that is not one of breed \"" + std::string(clip(work_.BRDFILVAL[i])) + "\"");
    }
    for (int n = 11; n <= 16; ++n)
        if (selected(n) && work_.SYSFILNUM[index(n)] == 0)
            return stop(n, FilterControl::Code, isGroupKind(filterCondition(n).kind) ? "has no group" : "has no code");
    return std::nullopt;
}

void AnimalFilterEditor::erase()
{
    // Clears every condition, including those whose check box is closed in the current list. The
    // saved filter is not touched.
    for (int n = 1; n <= static_cast<int>(kFilterConditions); ++n) clearCondition(n);
}

// Gives one equality term per ticked condition, in number order; an empty result puts no
// restriction on the list. It must stay in step with animalPasses, or a list read by query and a
// single animal tested in memory would disagree.
std::vector<FilterTerm> filterTerms(const AnimalFilter& filter)
{
    std::vector<FilterTerm> terms;
    for (int n = 1; n <= static_cast<int>(kFilterConditions); ++n) {
        const std::size_t i = static_cast<std::size_t>(n - 1);
        if (filter.SELFILCAT[i] != 1) continue;
        const FilterCondition& c = filterCondition(n);
        if (c.kind == K::Breed)
            terms.push_back({c.component, c.field, SqlValue(std::string(clip(filter.BRDFILVAL[i].substr(0, 3))))});
        else
            terms.push_back({c.component, c.field, SqlValue(static_cast<std::int64_t>(comparisonValue(filter, n)))});
    }
    return terms;
}

// Every ticked condition must hold, so a filter with nothing ticked passes any animal.
bool animalPasses(const AnimalFilter& filter, const ADAMD::Record& animal)
{
    for (int n = 1; n <= static_cast<int>(kFilterConditions); ++n) {
        const std::size_t i = static_cast<std::size_t>(n - 1);
        if (filter.SELFILCAT[i] != 1) continue;
        // The breed is text and has no case in animalValue. Both sides are clipped and the
        // filter's is cut to three characters, as in filterTerms.
        if (n == 2) {
            if (clip(animal.BRDCODE) != clip(std::string_view(filter.BRDFILVAL[i]).substr(0, 3))) return false;
        } else if (animalValue(n, animal) != comparisonValue(filter, n)) {
            return false;
        }
    }
    return true;
}

// Takes exactly one capital letter; "g" or "GF" gives false. loadSavedFilter and saveFilter do not
// ask this and use the first character of whatever type they are given.
bool keepsSavedFilter(std::string_view filterType)
{
    return filterType == "G" || filterType == "F" || filterType == "M";
}

std::optional<AnimalFilter> loadSavedFilter(DataContext& ctx, std::string_view login, std::string_view filterType)
{
    auto row = ctx.access<SDATA01A>();
    row->clear();
    row.rec().FILUSER = upperLogin(login);
    row.rec().FILTYPE = std::string(filterType.substr(0, 1));
    // Every failed fetch counts as no saved filter, so the caller cannot tell a missing row from a
    // read error.
    if (row->fetch(SDFLT::FILUSERTYPEK) != 0) return std::nullopt;
    AnimalFilter f;
    f.SELFILCAT = row.rec().SELFILCAT;
    f.SELFILSTS = row.rec().SELFILSTS;
    f.SYSFILNUM = row.rec().SYSFILNUM;
    f.BRDFILVAL = row.rec().BRDFILVAL;
    return f;
}

// Keeps one row per user and filter type and replaces what was there. The steps give the begin,
// update, add and commit their own numbers in an error report.
void saveFilter(DataContext& ctx, std::string_view login, std::string_view filterType, const AnimalFilter& filter,
                std::string_view procedure, FilterSteps steps)
{
    // Opened before the fetch, so looking for the row and writing it fall within the same
    // transaction.
    WriteScope tx(ctx.db());
    haltUnlessStarted(tx, ctx, procedure, steps.begin, "SDATA01A");
    auto row = ctx.access<SDATA01A>();
    row->clear();
    row.rec().FILUSER = upperLogin(login);
    row.rec().FILTYPE = std::string(filterType.substr(0, 1));
    // The fetch has to come before the filter is copied in, because a row that is found fills the
    // record with its stored values. Its result also decides between update and insert.
    const bool exists = row->fetch(SDFLT::FILUSERTYPEK) == 0;
    row.rec().SELFILCAT = filter.SELFILCAT;
    row.rec().SELFILSTS = filter.SELFILSTS;
    row.rec().SYSFILNUM = filter.SYSFILNUM;
    row.rec().BRDFILVAL = filter.BRDFILVAL;
    if (exists) {
        if (const int rc = row->tryUpdate(); rc != 0)
            GLOBALERRORHANDLER(ctx, procedure, steps.update, 1, rc, "SDATA01A", calcsupport::writeErrorText(),
                               "Unable to Update Filter record");
    } else if (const int rc = row->tryInsert(); rc != 0) {
        GLOBALERRORHANDLER(ctx, procedure, steps.add, 1, rc, "SDATA01A", calcsupport::writeErrorText(),
                           "Unable to Add Filter record");
    }
    commitOrHalt(tx, ctx, procedure, steps.commit, "SDATA01A");
}

}  // namespace vlk::common
