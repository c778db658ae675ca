/*
 * Carries out what happens when one control of the master record form is left. leaveField sends
 * coded controls to lookupCode, the three parents to parent, and the rest through a switch to a
 * handler of their own. The handlers share one Leave and change the record, the texts in LOC and
 * the control states in place; the outcome tells only whether to go on or where the focus returns.
 * lookupCode settles a code's number and text before codeReaction runs, because the reactions read
 * them from the form. LOC.VALIDATED switches off many of the proposals and questions. takeTagRead
 * stands apart and uses neither tables nor lookups.
 */
#include "animals/masterrecordfields.h"

#include <algorithm>
#include <cctype>

#include "animals/identitynumbers.h"
#include "animals/masterrecordchecks.h"
#include "animals/masterrecordcodes.h"
#include "animals/masterrecordlookups.h"
#include "animals/masterrecordroutines.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/textutils.h"
#include "dictionary/generated/ADATA01C.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/HDATA01A.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"

namespace vlk::animals {

using namespace vlk::dict;

namespace {

// Holds references only, so it must not outlive the leaveField call that builds it.
struct Leave {
    DataContext& ctx;
    MasterRecord& form;
    UserPort& port;
    MasterRecordLookups& lookups;
};

constexpr FieldOutcome kAccepted{};

FieldOutcome backTo(Control control)
{
    return FieldOutcome{false, control};
}

// Shows the warning and changes nothing in the form. A caller that has to take a value back does
// so before calling, as activeStatusReaction and parent do.
FieldOutcome refuse(Leave& l, std::string_view text, Control control)
{
    tellWarning(l.port, text);
    return backTo(control);
}

// A code of digits other than all zeros.
bool nonZeroNumber(std::string_view text)
{
    const std::string_view t = trimmed(text);
    // The lambda takes unsigned char because std::isdigit is undefined for negative values, which
    // a plain char can hold. "010" passes; "000" and "1A" do not.
    return !t.empty() && std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c); }) &&
           t.find_first_not_of('0') != std::string_view::npos;
}

// A. The code lookup of a coded field, then its reaction.
FieldOutcome codeReaction(Leave& l, const CodeMember& m);

// An exact match of the typed code wins; otherwise the selection window decides. The paths that
// settle the pair of number and text, clearing included, go on to codeReaction. Only a cancelled
// selection returns without it, so the dependent controls then keep the states they had.
FieldOutcome lookupCode(Leave& l, const CodeMember& m)
{
    MasterRecord& f = l.form;
    CodeText& text = f.LOC.*m.text;
    const bool required = f.state(m.control).required;
    if (m.digitsMadeThree) text.code = threeDigits(text.code);
    text.code = std::string(trimmed(text.code));
    const auto clearPair = [&] {
        text = {};
        m.setNumber(f.rec, 0);
    };
    // Under ClearedUnlessNumber, "0", "000" and "AB" take this branch although they are not empty,
    // so such text is cleared and never looked up.
    if (text.code.empty() || (m.blank == BlankCode::ClearedUnlessNumber && !nonZeroNumber(text.code))) {
        switch (m.blank) {
            case BlankCode::Becomes000:
                // The substituted code still goes through the lookup below, which supplies its
                // number and description, or opens the window when the table has no such code.
                text.code = "000";
                break;
            case BlankCode::Becomes999:
                text.code = "999";
                break;
            case BlankCode::ClearedUnlessNumber:
            case BlankCode::Cleared:
                clearPair();
                f.state(m.control).required = false;
                return codeReaction(l, m);
            case BlankCode::LookedUpIfRequired:
                // A code emptied takes its number and description with it, so
                // the record never keeps a code the form no longer shows.
                if (!required) {
                    clearPair();
                    return codeReaction(l, m);
                }
                // A required control left blank goes on with an empty code, so the selection
                // window opens unless a row matches that.
                break;
        }
    }
    // One breed filter serves both the match and the window, so a code picked there comes from the
    // same category and breed as a typed one.
    const std::string breed = breedFilterOf(m, f);
    if (const auto found = codeByText(l.ctx, m.table, m.category, breed, text.code)) {
        m.setNumber(f.rec, found->number);
        text = {found->code, found->description};
        return codeReaction(l, m);
    }
    const auto chosen = l.lookups.choose(lookupOf(m.table), LookupFilter{std::string(m.category), breed, 0, 0});
    if (!chosen) {
        // After a cancel the typed code stays on the form to be corrected, while the number drops
        // to 0 so that the record does not keep the number of the previous code.
        m.setNumber(f.rec, 0);
        text.description.clear();
        return backTo(m.control);
    }
    m.setNumber(f.rec, chosen->number);
    text = {chosen->code, chosen->description};
    return codeReaction(l, m);
}

// B.4
FieldOutcome genderReaction(Leave& l)
{
    MasterRecord& f = l.form;
    auto& r = f.rec;
    // Only "001" and "003" count as female. Any other code, a blank one included, takes the second
    // half and loses the pregnancy, lactation and calving values.
    const bool female = codeIn(f.LOC.GENDER.code, {"001", "003"});
    applySexStates(f, female);
    if (female) {
        // Both udder statuses start at "N" only on a new record that is not being validated; when
        // a female's record is changed, the stored ones stay.
        if (f.inserting() && !f.LOC.VALIDATED) r.RFQSTATUS = r.LFQSTATUS = "N";
        r.ACTSTATUS = 0;
        return kAccepted;
    }
    // These resets are not tied to VALIDATED or to inserting, so a record changed from female to
    // another gender cannot keep values that belong to a ewe.
    r.PREGSTATUS = 0;
    r.LACTSTATUS = 0;
    r.RFQSTATUS = r.LFQSTATUS = "N";
    r.LACTNUMB = 0;
    r.LASTCALFDATE = r.PROJDRYDATE = r.EXPCALFDATE = r.STERDATE = Date();
    r.NOSTEROIDS = 0;
    return kAccepted;
}

// B.7
FieldOutcome activeStatusReaction(Leave& l)
{
    MasterRecord& f = l.form;
    if (clip(f.LOC.ACTIVESTATUS.code) == "020") {
        // Refused, and taken back out of the record, so OK cannot store it.
        f.LOC.ACTIVESTATUS = {};
        f.rec.INHRDSTATUS = 0;
        return refuse(l, AnimalBoughtText, Control::ActiveStatus);
    }
    // Today is only a proposal for an empty date. A date already there survives a change from one
    // out-of-flock status to another.
    if (outOfFlockStatus(f.LOC.ACTIVESTATUS.code) && f.rec.OUTDATE.isNull()) f.rec.OUTDATE = Date::today();
    applyActiveStatusStates(f);
    return kAccepted;
}

// B.8, B.9: a where-is-animal or group code dates itself today.
FieldOutcome datedCodeReaction(Leave& l)
{
    auto& r = l.form.rec;
    // Read once, so that the three dates cannot differ when midnight passes in between.
    const Date today = Date::today();
    const auto dated = [&](std::uint32_t number, Date& date) {
        if (number == 0)
            date = Date();
        else if (date.isNull())
            date = today;
    };
    // The three pairs are brought into step whichever of their controls was left. Number 5 with no
    // date gets today, 5 with a date keeps it, and 0 empties the date.
    dated(r.WISA, r.WISADATE);
    dated(r.PRODNUMB, r.PGDATE);
    dated(r.FEEDNUMB, r.FGDATE);
    applyDatedCodeStates(l.form);
    return kAccepted;
}

FieldOutcome codeReaction(Leave& l, const CodeMember& m)
{
    MasterRecord& f = l.form;
    // Guards only the registration and identification states. Gender, active status and the dated
    // codes react to number 0 as well, because clearing such a code must also reset what depends
    // on it.
    const bool skipped = f.LOC.VALIDATED || m.number(f.rec) == 0;
    switch (m.control) {
        case Control::Gender:
            return genderReaction(l);
        case Control::RegStatus:
            if (!skipped) {
                // A status whose animals carry no registration number (a
                // commercial or recorded one) takes back the number typed
                // while the field was open: locked, it could be neither
                // cleared nor kept from being stored. The number the animal
                // was stored with is its own and stays.
                const bool wasOpen = !f.state(Control::RegNumb).locked;
                // The lock is noted before this call because the call may change it. Only the step
                // from open to locked puts the stored number back; a field that was locked already
                // is left alone.
                applyRegistrationStates(f);
                if (wasOpen && f.state(Control::RegNumb).locked) f.rec.REGNUMB = f.asRead.REGNUMB;
            }
            return kAccepted;
        case Control::IdnMethod:
            if (!skipped) applyIdentificationStates(f);
            return kAccepted;
        case Control::ActiveStatus:
            return activeStatusReaction(l);
        case Control::Wisa:
        case Control::ProdGroup:
        case Control::FeedGroup:
            return datedCodeReaction(l);
        default:
            return kAccepted;
    }
}

// B.1
FieldOutcome flock(Leave& l)
{
    MasterRecord& f = l.form;
    // Without a flock number there is nothing to look up, and the blank is accepted unless the
    // control is required.
    if (f.rec.HRDNUMB == 0 && !f.state(Control::Flock).required) return kAccepted;
    auto flocks = l.ctx.access<HDATA01AZ>();
    flocks->clear();
    flocks.rec().HRDNUMB = f.rec.HRDNUMB;
    if (flocks->fetch(HDHBSZ::FLKNUMBK) == 0) {
        f.LOC.FLKNAME = std::string(clip(flocks.rec().HERDNAME));
        return kAccepted;
    }
    const auto chosen = l.lookups.choose(Lookup::SelFlock, {});
    if (!chosen) {
        f.LOC.FLKNAME.clear();
        return backTo(Control::Flock);
    }
    // Chosen carries 32 bits and HRDNUMB 16, so the cast keeps the value only for flock numbers up
    // to 65535.
    f.rec.HRDNUMB = static_cast<std::uint16_t>(chosen->number);
    f.LOC.FLKNAME = chosen->description;
    return kAccepted;
}

// B.2.5, change: the breed-specific codes carried over to the new breed.
struct BreedCode {
    CodeText MasterLocals::*text;
    std::uint16_t ADAMD::Record::*number;
    // Takes the code, the new breed and the number to fill in; 1 means found. The number may be
    // used only then.
    std::uint8_t (*find)(DataContext&, std::string_view, std::string_view, std::uint16_t&);
    // The warning is put together as failed, two line breaks, original, the code and please. For a
    // section "012" its second part reads "The Original Section is: 012... Please Select a new
    // Section for the new Breed".
    std::string_view failed;
    std::string_view original;
    std::string_view please;
};
const BreedCode kBreedCodes[] = {
    {&MasterLocals::IDNMETHOD, &ADAMD::Record::IDNMETHOD, GetBreedIdMethodCode,
     "Unable to Obtain a Legal Identification Method for the new Breed!",
     "The Original ID Method is: ", "... Please Select a new ID Method for the new Breed"},
    {&MasterLocals::SECCODE, &ADAMD::Record::HBSECTION, GetBreedSectionCode,
     "Unable to Obtain a Legal Section for the new Breed!",
     "The Original Section is: ", "... Please Select a new Section for the new Breed"},
    {&MasterLocals::COLOUR, &ADAMD::Record::COLOUR, GetBreedColourCode,
     "Unable to Obtain a Legal Colour Code for the new Breed!",
     "The Original Colour Code is: ", "... Please Select a new Colour Code for the new Breed"},
    {&MasterLocals::EYECODE, &ADAMD::Record::EYEPIGMENT, GetBreedEyePigmentCode,
     "Unable to Obtain a Legal Eye Pigmentation for the new Breed!",
     "The Original Eye Pigment is: ", "... Please Select a new Eye Pigmentation for the new Breed"},
};

// B.2
FieldOutcome breed(Leave& l)
{
    MasterRecord& f = l.form;
    MasterLocals& loc = f.LOC;
    auto& r = f.rec;
    // Breeds are looked up per flock, both by key and in the selection window, so the flock has to
    // be known first.
    if (r.HRDNUMB == 0) return backTo(Control::Flock);
    loc.BREEDNAME.clear();
    // On a new record the previous breed's parameter code and identity structure go before the new
    // breed is read. The early returns below would otherwise leave them standing beside another
    // breed.
    if (f.inserting() && !loc.VALIDATED) {
        loc.PARMBRDCODE.clear();
        loc.identity = common::IdentityStructure{};
    }
    r.BRDCODE = std::string(clip(r.BRDCODE));
    if (!r.BRDCODE.empty() || f.state(Control::Breed).required) {
        auto rows = l.ctx.access<HDHBRB99>();
        rows->clear();
        rows.rec().HRDNUMB = r.HRDNUMB;
        rows.rec().BRDCODE = r.BRDCODE;
        if (rows->fetch(HDHBBZ::FLKNUMBBRDCODEK) != 0) {
            const auto chosen = l.lookups.choose(Lookup::SelFlockBreed, LookupFilter{"", "", r.HRDNUMB, 0});
            if (!chosen) return backTo(Control::Breed);
            r.BRDCODE = chosen->code;
        }
    }
    // From here on fields are rewritten: defaults, identity and carried-over codes. Validation
    // stops before that, so it does not replace what was entered.
    if (loc.VALIDATED || r.BRDCODE.empty()) return kAccepted;
    const auto row = readFlockBreedParameters(l.ctx, f, r.HRDNUMB, r.BRDCODE);
    if (!row) return kAccepted;
    loc.BREEDNAME = common::GETEXTBREEDNAME(l.ctx, r.BRDCODE);
    if (f.inserting()) {
        takeBreedDefaults(l.ctx, f, *row);
    } else if (f.changing() && !equalKeyText(r.BRDCODE, loc.ORIGBRDCODE)) {
        // Reached only when the breed differs from ORIGBRDCODE, so leaving the control with the
        // original breed keeps the identity number.
        ClearIdentityFields(f);
        for (const BreedCode& code : kBreedCodes) {
            const std::string text((loc.*code.text).code);
            if (text.empty()) continue;
            // The same code text can have another number under another breed: "012" might be 40
            // for the old breed and 95 for the new one. The text therefore stays and only the
            // number is exchanged. Where the new breed lacks the code, the number is not touched
            // and the warning asks for a new choice. The loop goes on after a warning, so one
            // missing code does not hold up the others.
            std::uint16_t number = 0;
            if (code.find(l.ctx, text, r.BRDCODE, number) == 1)
                r.*code.number = number;
            else
                tellWarning(l.port, std::string(code.failed) + "\r\r" + std::string(code.original) + text +
                                        std::string(code.please));
        }
    }
    return kAccepted;
}

// B.3
FieldOutcome structure(Leave& l)
{
    MasterRecord& f = l.form;
    if (f.rec.HRDNUMB == 0) return backTo(Control::Flock);
    if (f.rec.BRTDATE.isNull()) return backTo(Control::BirthDate);
    // Stands before the clearing below, so validation cannot wipe an identity already entered.
    if (f.LOC.VALIDATED) return kAccepted;
    // Only "S" leads to proposed parts; another value, or a blank, empties the identity fields
    // instead.
    if (clip(f.rec.STRUCTIDNO) != "S") {
        ClearIdentityFields(f);
        return kAccepted;
    }
    // An empty result means there is no objection. Otherwise it brings both the message and the
    // control to return to, which need not be the one just left.
    if (const auto refused = ProposeIdentityParts(l.ctx, f)) return refuse(l, refused->message, refused->focus);
    return kAccepted;
}

// position runs from 1 to 3. The number is joined only after the part just left has passed, so a
// refused part does not get into it from here.
FieldOutcome identityPart(Leave& l, std::uint8_t position)
{
    if (l.form.LOC.VALIDATED) return kAccepted;
    if (const auto refused = checkIdentityPart(l.form, position)) return refuse(l, refused->message, refused->focus);
    JoinIdentityNumber(l.form);
    return kAccepted;
}

// C.1
FieldOutcome birthDate(Leave& l)
{
    MasterRecord& f = l.form;
    if (f.rec.HRDNUMB == 0) return backTo(Control::Flock);
    if (f.rec.BRTDATE > Date::today()) return refuse(l, FutureBirthText, Control::BirthDate);
    // structure sends the user here when the birth date is missing, and this call takes the
    // proposal up again once the date is filled in. An identity number already present is not
    // proposed over. The outcome is that of structure, so leaving the birth date can move the
    // focus elsewhere.
    if (f.inserting() && !f.LOC.VALIDATED && !clip(f.rec.STRUCTIDNO).empty() && clip(f.rec.IDENNUMB).empty())
        return structure(l);
    return kAccepted;
}

// B.10, B.11
FieldOutcome pregnancy(Leave& l)
{
    MasterRecord& f = l.form;
    if (f.rec.PREGSTATUS == 0) f.rec.EXPCALFDATE = Date();
    // Set in both directions: a status back at 0 lifts the requirement as well as emptying the
    // date, so the form never demands a date that was just cleared.
    f.state(Control::ExpCalfDate).required = f.rec.PREGSTATUS != 0;
    return kAccepted;
}

FieldOutcome lactation(Leave& l)
{
    MasterRecord& f = l.form;
    const bool lactating = f.rec.LACTSTATUS != 0;
    // The projected date needs both statuses. With LACTSTATUS 1 and PREGSTATUS 0, the last calving
    // date and lactation number are required, but PROJDRYDATE is emptied and optional.
    const bool weanDateKept = lactating && f.rec.PREGSTATUS != 0;
    f.state(Control::LastCalfDate).required = lactating;
    f.state(Control::LactNumb).required = lactating;
    f.state(Control::ProjDryDate).required = weanDateKept;
    if (!weanDateKept) f.rec.PROJDRYDATE = Date();
    return kAccepted;
}

// B.12
FieldOutcome family(Leave& l)
{
    MasterRecord& f = l.form;
    f.LOC.FAMILY = std::string(trimmed(f.LOC.FAMILY));
    if (f.LOC.FAMILY.empty()) {
        f.rec.FAMILY = 0;
        f.state(Control::Family).required = false;
        return kAccepted;
    }
    // Set before the lookup, so after a cancelled selection the control stays required until its
    // text matches a family, one is picked or the text is emptied.
    f.state(Control::Family).required = true;
    auto families = l.ctx.access<ADCFAM99>();
    families->clear();
    families.rec().HRDNUMB = f.rec.HRDNUMB;
    families.rec().FAMILY = assignString(f.LOC.FAMILY, 25);
    if (families->fetch(ADFAMZ::FLKNUMBFAMILYK) == 0) {
        f.rec.FAMILY = families.rec().CFAMNUMB;
        return kAccepted;
    }
    const auto chosen = l.lookups.choose(Lookup::SelEweFamily, LookupFilter{"", "", f.rec.HRDNUMB, 0});
    if (!chosen) {
        // The typed name stays for correction, but the record must not keep the number of the
        // family it had before.
        f.rec.FAMILY = 0;
        return backTo(Control::Family);
    }
    f.rec.FAMILY = chosen->number;
    f.LOC.FAMILY = chosen->code;
    return kAccepted;
}

// B.13
FieldOutcome registrationNumber(Leave& l)
{
    MasterRecord& f = l.form;
    const std::string number(clip(f.rec.REGNUMB));
    if (f.LOC.VALIDATED || number.empty()) return kAccepted;
    // The default country is looked up by flock and breed, so both must be known before the number
    // can be judged.
    if (f.rec.HRDNUMB == 0) return backTo(Control::Flock);
    if (clip(f.rec.BRDCODE).empty()) return backTo(Control::Breed);
    // The order of the conditions decides when the user is disturbed: the question comes only for
    // country "ZA" and only when the number fails the check. Yes keeps the number as typed, No
    // returns to the control.
    if (trimmed(common::GetDefaultCountry(l.ctx, f.rec.HRDNUMB, f.rec.BRDCODE)) == "ZA" &&
        common::VALIDATEREGISTRATIONNUMBER(number) == 0 &&
        !askWarning(l.port, "The Number '" + number +
                                "' is not a Valid SA Registration Number.\r\r             Answer 'Yes' to Accept it "
                                "or 'No' to Correct it"))
        return backTo(Control::RegNumb);
    return kAccepted;
}

// B.15: the three parents.
struct ParentField {
    Control control;
    std::uint32_t MasterLocals::*number;
    std::string MasterLocals::*identity;
    std::string MasterLocals::*name;
    char sex;               // what the selection window lists
    std::string_view code;  // the gender code the parent must have
    std::string_view wrongSex;
    std::string_view itself;  // the animal chosen as its own parent
    // Passed to haltOnFailedRead; it differs per parent, so a halt tells which of the three was
    // being read.
    std::uint16_t step;
};
// Both dams need exactly "001". An animal with "003", which genderReaction also treats as female,
// is refused as a dam.
const ParentField kParents[] = {
    {Control::SireIden, &MasterLocals::SIRENUMB, &MasterLocals::SIREIDENNUMB, &MasterLocals::SIRENAME, 'M', "002",
     SireNotMaleText, "An Animal cannot be it's own Sire", 17},
    {Control::GdamIden, &MasterLocals::GDAMNUMB, &MasterLocals::GDAMIDENNUMB, &MasterLocals::GDAMNAME, 'F', "001",
     BiologicalDamNotFemaleText, "An Animal cannot be it's own Biological Dam", 18},
    {Control::SdamIden, &MasterLocals::SDAMNUMB, &MasterLocals::SDAMIDENNUMB, &MasterLocals::SDAMNAME, 'F', "001",
     SurrogateDamNotFemaleText, "An Animal cannot be it's own Surrogate Dam", 19},
};

// Tries the animal already linked by number, then the first record with the typed identity, then
// the selection window. Whichever supplies the parent, the same two checks follow: it must not be
// the animal itself, and its gender code must be the one in p.
FieldOutcome parent(Leave& l, const ParentField& p)
{
    MasterLocals& loc = l.form.LOC;
    std::uint32_t& number = loc.*p.number;
    std::string& identity = loc.*p.identity;
    std::string& name = loc.*p.name;
    const auto clear = [&] {
        number = 0;
        identity.clear();
        name.clear();
    };
    identity = std::string(trimmed(identity));
    if (identity.empty() && !l.form.state(p.control).required) {
        clear();
        l.form.state(p.control).required = false;
        return kAccepted;
    }
    std::uint16_t gender = 0;
    auto animals = l.ctx.access<ZADATA01AZ>();
    // The parent already in the form (as stored, or picked in the selection
    // window) stays while its identity is shown: an animal of another flock
    // with the same identity is never taken for it.
    bool kept = false;
    if (number != 0 && !identity.empty()) {
        animals->clear();
        animals.rec().ANIMNUMB = number;
        kept = animals->fetch(ADAMDZ::ANIMNUMBK) == 0 &&
               upperAscii(clip(animals.rec().IDENNUMB)) == upperAscii(identity);
    }
    if (!kept) {
        animals->clear();
        animals.rec().IDENNUMB = identity;
        animals->setRange(ADAMDZ::IDENNUMBK, 1);
    }
    // When kept is true the buffer already holds the right animal, and the short circuit keeps
    // next() from moving off it. An empty identity skips the search too and goes straight to the
    // window.
    if (kept || (!identity.empty() && animals->next() == 0)) {
        number = animals.rec().ANIMNUMB;
        identity = std::string(clip(animals.rec().IDENNUMB));
        name = shortName(animals.rec().NAME);
        gender = animals.rec().GENDER;
    } else {
        const auto chosen = l.lookups.choose(Lookup::SelAnimals, LookupFilter{"", "", 0, p.sex});
        if (!chosen) {
            number = 0;
            name.clear();
            return backTo(p.control);
        }
        number = chosen->number;
        identity = chosen->code;
        name = shortName(chosen->description);
        // Chosen carries no gender, so the animal is read again. If that read fails, gender stays
        // 0 and the parent is refused below as being of the wrong sex.
        animals->clear();
        animals.rec().ANIMNUMB = number;
        if (animals->fetch(ADAMDZ::ANIMNUMBK) == 0) gender = animals.rec().GENDER;
    }
    // Has to come before the next test, which would otherwise take 0 for the animal itself
    // whenever ANIMNUMB is 0 too.
    if (number == 0) return kAccepted;
    if (number == loc.ANIMNUMB) {
        clear();
        return refuse(l, p.itself, p.control);
    }
    // A parent without a recorded gender is of neither sex: refused, not a
    // broken link.
    std::string code;
    if (gender != 0) {
        const auto read = common::FindSystemCodeNumber(l.ctx, gender);
        // A gender number without its system code is a broken link in the data and not a user's
        // mistake, so it halts instead of warning.
        if (!read.found())
            common::haltOnFailedRead(l.ctx, read, MasterRecordsProcedure, p.step,
                                     "Unable to read Gender System Code record");
        code = std::string(clip(read.code));
    }
    if (code != p.code) {
        // Here the identity goes too, unlike after a cancelled selection, where the typed text
        // stays for correction.
        clear();
        return refuse(l, p.wrongSex, p.control);
    }
    return kAccepted;
}

// C.2
FieldOutcome fertility(Leave& l)
{
    MasterRecord& f = l.form;
    // Only gender "001" has barren reasons; "003" is accepted without a question.
    if (f.LOC.VALIDATED || clip(f.LOC.GENDER.code) != "001") return kAccepted;
    // A FERTSTATUS other than 0 takes an earlier block of barren reasons out of the remarks; 0
    // asks whether to add one.
    f.rec.Remarks =
        std::string(clip(AddBarrenReasonsToRemarks(l.ctx, l.lookups, f.rec.Remarks, f.rec.FERTSTATUS != 0)));
    return kAccepted;
}

// C.3
FieldOutcome udder(Leave& l, Control control)
{
    MasterRecord& f = l.form;
    if (!codeIn(f.LOC.GENDER.code, {"001", "003"})) return kAccepted;
    const std::string_view status = clip(control == Control::RfqStatus ? f.rec.RFQSTATUS : f.rec.LFQSTATUS);
    // Two pairs are refused. With LACTNUMB 2, "N" fails and "A" passes; with LACTNUMB 0 it is the
    // other way round. Other statuses pass in both cases.
    if (f.rec.LACTNUMB > 0 && status == "N")
        return refuse(l, "The 'Not Applicable' Udder Status is not applicable to Ewes", control);
    if (f.rec.LACTNUMB == 0 && status == "A")
        return refuse(l, "The 'Active' Udder Status is not applicable to Theaves", control);
    return kAccepted;
}

// C.4
FieldOutcome classificationRating(Leave& l)
{
    MasterRecord& f = l.form;
    if (clip(f.rec.CLSRATING).empty()) return kAccepted;
    // Brought to six characters so that each trait has a position to index. "73" gives traits 1
    // and 2 a rating, and 3 to 6 are skipped as blanks.
    f.rec.CLSRATING = assignString(f.rec.CLSRATING, 6);
    for (std::uint8_t trait = 1; trait <= 6; ++trait) {
        if (f.rec.CLSRATING[trait - 1u] == ' ') continue;
        // The call may replace the character by the one chosen. The first cancelled trait ends the
        // loop, while the traits before it keep their results.
        if (LookupClassificationRating(l.ctx, f, l.lookups, trait) == 0) return backTo(Control::ClsRating);
    }
    return kAccepted;
}

FieldOutcome dateLeft(Leave& l, Control control)
{
    CheckRun run{l.ctx, l.form, l.port, Date::today()};
    // The check has the port through CheckRun and returns just the control that failed, so no
    // warning is added here.
    if (const auto failed = leftDateCheck(run, control)) return backTo(*failed);
    return kAccepted;
}

}  // namespace

FieldOutcome leaveField(DataContext& ctx, MasterRecord& form, Control control, UserPort& port,
                        MasterRecordLookups& lookups)
{
    Leave l{ctx, form, port, lookups};
    // Coded controls are caught first, so a case for one of them in the switch below would never
    // be reached.
    if (const CodeMember* member = codeMember(control)) return lookupCode(l, *member);
    for (const ParentField& p : kParents)
        if (p.control == control) return parent(l, p);
    switch (control) {
        case Control::Flock:
            return flock(l);
        case Control::Breed:
            return breed(l);
        case Control::BirthDate:
            return birthDate(l);
        case Control::Structure:
            return structure(l);
        case Control::IdentityPart1:
            return identityPart(l, 1);
        case Control::IdentityPart2:
            return identityPart(l, 2);
        case Control::IdentityPart3:
            return identityPart(l, 3);
        case Control::PregStatus:
            return pregnancy(l);
        case Control::LactStatus:
            return lactation(l);
        case Control::Family:
            return family(l);
        case Control::RegNumb:
            return registrationNumber(l);
        case Control::FertStatus:
            return fertility(l);
        case Control::RfqStatus:
        case Control::LfqStatus:
            return udder(l, control);
        case Control::ClsRating:
            return classificationRating(l);
        case Control::OutDate:
        case Control::PgDate:
        case Control::FgDate:
        case Control::WisaDate:
        case Control::LastCalfDate:
        case Control::ExpCalfDate:
            return dateLeft(l, control);
        default:
            return kAccepted;
    }
}

FieldOutcome takeTagRead(MasterRecord& form, char tagType, const TagRead& result)
{
    // Another tag type leaves both the record and the focus as they are.
    if (tagType != 'H' && tagType != 'L') return kAccepted;
    // A read that failed or was cancelled leaves the number the animal
    // carries: blanked, it went with the next OK, and the tag no longer found
    // its animal.
    if (result.read) {
        // Only 'H' brings a new identity; for 'L' the animal keeps its own and just the electronic
        // number changes.
        if (tagType == 'H') form.rec.IDENNUMB = assignString(result.identity, 14);
        form.rec.ELTNUMB = assignString(result.tag, 24);
    }
    // Accepted and yet with a control named, also when nothing was read. The caller has to follow
    // the focus here although nothing was refused.
    return FieldOutcome{true, Control::EltNumb};
}

}  // namespace vlk::animals
