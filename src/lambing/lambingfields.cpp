/*
 * Decides what the lambing form takes for a field. The accept functions look up what was typed or
 * have it chosen in a window, then write the number to the record and its text to the form's
 * working locals, which have to change together, and set the locks and required marks of dependent
 * fields. Their outcome passes, refuses with the field to go to, or moves the focus. Mating,
 * parents and breed feed the required registration, which lays out the lamb's identity and locks
 * what it was built from. lookupFor and takeChosen serve a field's window without running those
 * checks.
 */
#include "lambing/lambingfields.h"

#include <cctype>
#include <algorithm>

#include "common/animal/animalchecks.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/HDATA01A.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"

namespace vlk::lambing {

using namespace vlk::dict;

namespace {

using L = LambingLocals;
using R = ADREP::Record;

// Ties a form field to its text, its number in the record and its code category. The first flag
// marks the categories looked up under the lamb's breed instead of "000"; such a field needs the
// breed filled first. Both identification methods share the category IDMC.
constexpr CodeMember kCodes[] = {
    {LambField::Gender, &L::GEN, &R::GENDER, "GENC", false, true},
    {LambField::ReqCode, &L::REQ, &R::REQREGSTS, "REQC"},
    {LambField::Service, &L::IMP, &R::IMPREGNATION, "IMPC"},
    {LambField::LambStatus, &L::BRS, &R::BRTSTATUS, "BRSC"},
    {LambField::Dystokia, &L::DYS, &R::DYSTOKIA, "DYSC"},
    {LambField::Country, &L::CTY, &R::COUNTRY, "CTYC", false, false, true},
    {LambField::Colour, &L::COL, &R::COLOUR, "COLC", true, true},
    {LambField::FarmIdm, &L::CIDM, &R::CALFIDM, "IDMC", true},
    {LambField::OfficialIdm, &L::MIDM, &R::MATIDM, "IDMC", true},
    {LambField::HornPoll, &L::HOR, &R::HORNPOLL, "HORC"},
    {LambField::EyePigment, &L::EYE, &R::EYEPIGMENT, "EYEC", true},
};

// Blank text is not numeric; " 24 " is, "2-4" is not. The unsigned char parameter keeps isdigit
// away from negative values, for which it is undefined.
bool numericText(std::string_view text)
{
    const std::string_view t = trimmed(text);
    return !t.empty() && std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c); });
}

// The lamb's tattoo parts and number blanked and the year and sequence parts locked.
void clearTattoo(LambingForm& form)
{
    form.rec.TATNUMB.clear();
    for (std::string& t : form.progeny.tattoo) t.clear();
    // Locked and not required. The first part is blanked above, but its state is left alone.
    for (const LambField f : {LambField::Tattoo2, LambField::Tattoo3}) form.state(f) = {true, false};
}

void joinTattoo(LambingForm& form)
{
    const auto& [t1, t2, t3] = form.progeny.tattoo;
    // The number is joined only from three filled parts: "AB", "24" and "0012" give "AB240012",
    // taken at a width of 12.
    if (!clip(t1).empty() && !clip(t2).empty() && !clip(t3).empty())
        form.rec.TATNUMB = assignString(std::string(clip(t1)) + std::string(clip(t2)) + std::string(clip(t3)), 12);
}

// The sire or the genetic dam typed by identity, or chosen among the males or females.
struct ParentField {
    std::uint32_t R::*number;
    std::string R::*breed;
    std::string L::*identity;
    std::string L::*name;
    // Narrows the selection window, whereas `wantedGender` is the system code tested on the animal
    // itself. The test is needed because a typed identity does not pass through the window.
    char gender;
    LambField field;
    std::string_view wantedGender;
    std::string_view wrongGender;
    std::uint16_t genderStep;
};

FieldOutcome acceptParent(DataContext& ctx, LambingWindows& windows, LambingForm& form, UserPort& port,
                          const ParentField& p)
{
    R& r = form.rec;
    L& loc = form.LOC;
    std::optional<ADAMD::Record> parent;
    // A blank identity in a field that is not required skips the read and passes below with no
    // parent.
    if (!clip(loc.*p.identity).empty() || form.state(p.field).required) {
        auto a = ctx.access<ZADATA01AZ>();
        a->clear();
        a.rec().IDENNUMB = loc.*p.identity;
        // An identity not on file opens the window on animals of the right gender; leaving it
        // without a choice clears the number, breed and name and refuses the field.
        if (a->fetch(ADAMDZ::IDENNUMBK) == 0) parent = a.rec();
        else if (const auto chosen = windows.choose(Lookup::SelAnimals, {{}, {}, 0, 0, 0, p.gender}))
            parent = animalOf(ctx, chosen->number);
        if (!parent) {
            r.*p.number = 0;
            (r.*p.breed).clear();
            (loc.*p.name).clear();
            return FieldOutcome::refuse(p.field);
        }
        r.*p.number = parent->ANIMNUMB;
        r.*p.breed = parent->BRDCODE;
        loc.*p.identity = std::string(clip(parent->IDENNUMB));
        loc.*p.name = nameOf(*parent);
    }
    if (r.*p.number == 0 || !parent) return {};
    const common::SystemCodeRead gender = common::FindSystemCodeNumber(ctx, parent->GENDER);
    if (!gender.found())
        common::haltOnFailedRead(ctx, gender, LambingProcedure, p.genderStep, "Unable to read Gender System Code record");
    // Gender is tested after the fields were filled, so a refusal has to take the number, identity
    // and name out again.
    if (clip(gender.code) != p.wantedGender) {
        tellWarning(port, p.wrongGender);
        r.*p.number = 0;
        (loc.*p.identity).clear();
        (loc.*p.name).clear();
        return FieldOutcome::refuse(p.field);
    }
    return {};
}

}  // namespace

std::string flockName(DataContext& ctx, std::uint16_t flock, bool* found)
{
    auto f = ctx.access<HDATA01AZ>();
    f->clear();
    f.rec().HRDNUMB = flock;
    // `found` tells a flock that is not on file from one whose name is blank, since both give an
    // empty text. Flock 0 is not looked up.
    const bool ok = flock != 0 && f->fetch(HDHBSZ::FLKNUMBK) == 0;
    if (found) *found = ok;
    return ok ? std::string(clip(f.rec().HERDNAME)) : std::string();
}

std::optional<HDHBT::Record> flockBreedParams(DataContext& ctx, std::uint16_t flock, std::string_view breed)
{
    auto p = ctx.access<HDHBRB01>();
    p->clear();
    p.rec().HRDNUMB = flock;
    p.rec().BRDCODE = std::string(breed);
    if (p->fetch(HDHBBA::FLKNUMBBRDCODEK) != 0) return std::nullopt;
    return p.rec();
}

std::optional<ADAMD::Record> animalOf(DataContext& ctx, std::uint32_t animal)
{
    // Number 0 stands for no animal. Callers get the same empty result for it as for a failed
    // read; readSire and readGeneticDam answer a failed read by resetting the number to 0.
    if (animal == 0) return std::nullopt;
    auto a = ctx.access<ZADATA01AA>();
    a->clear();
    a.rec().ANIMNUMB = animal;
    if (a->fetch(ADAMDA::ANIMNUMBK) != 0) return std::nullopt;
    return a.rec();
}

std::optional<ADAMD::Record> damOrTell(DataContext& ctx, std::uint32_t dam, UserPort& port)
{
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a.rec().ANIMNUMB = dam;
    if (const int rc = a->fetch(ADAMDZ::ANIMNUMBK); rc != 0) {
        tellWarning(port, "Unable to read Dam record:\r" + std::string(clip(common::readErrorText(ctx, rc))));
        return std::nullopt;
    }
    return a.rec();
}

std::string nameOf(const ADAMD::Record& animal)
{
    // Cut to 30 characters before the clip, so blanks left at the cut go too: a name of 40
    // characters shows its first 30.
    return std::string(clip(std::string_view(animal.NAME).substr(0, std::min<std::size_t>(animal.NAME.size(), 30))));
}

std::optional<std::string> breedName(DataContext& ctx, std::string_view breed)
{
    auto b = ctx.access<ZGDATA01A>();
    b->clear();
    b.rec().BRDCODE = std::string(breed);
    if (b->fetch(GDBRDZ::BRDCODEK) != 0) return std::nullopt;
    return std::string(clip(b.rec().BREEDNAME));
}

std::string breedNameOrHalt(DataContext& ctx, std::string_view breed, std::uint16_t step)
{
    if (auto name = breedName(ctx, breed)) return *name;
    common::GLOBALERRORHANDLER(ctx, LambingProcedure, step, 1, ErrorCode::NoRecord, GDATA01A_decl.label,
                               common::readErrorText(ctx, ErrorCode::NoRecord),
                               "Unable to Read Breed (" + std::string(clip(breed)) + ") record");
    return {};
}

void damParamsOrHalt(DataContext& ctx, LambingForm& form, std::uint16_t step)
{
    // Reads by the flock and breed of `form.dam`, so the dam has to be on the form before this is
    // called.
    const auto params = flockBreedParams(ctx, form.dam.HRDNUMB, form.dam.BRDCODE);
    if (!params)
        common::GLOBALERRORHANDLER(ctx, LambingProcedure, step, 1, ErrorCode::NoRecord, HDATA01B_decl.label,
                                   common::readErrorText(ctx, ErrorCode::NoRecord),
                                   "Unable to Read Flock/Breed Parameter record for Biological Dam");
    form.damParams = *params;
}

std::optional<ADOES::Record> matingOf(DataContext& ctx, std::uint32_t number)
{
    auto m = ctx.access<ADOEST99>();
    m->clear();
    m.rec().OESNUMB = number;
    if (number == 0 || m->fetch(ADOESZ::OESNUMBK) != 0) return std::nullopt;
    return m.rec();
}

bool sireRequired(std::string_view serviceCode)
{
    // With a code outside this list, such as "005", acceptService clears the sire and drops the
    // requirement.
    return codeIn(serviceCode, {"001", "002", "003", "004", "006", "008"});
}

std::span<const CodeMember> codeMembers()
{
    return kCodes;
}

const CodeMember* codeMember(LambField field)
{
    for (const CodeMember& m : kCodes)
        if (m.field == field) return &m;
    return nullptr;
}

bool lookUpCode(DataContext& ctx, LambingWindows& windows, LambingForm& form, LambField field)
{
    // `field` must have a row in kCodes: the pointer is used without a test.
    const CodeMember* m = codeMember(field);
    const std::string breed = m->lambBreed ? std::string(clip(form.rec.BRDCODE)) : std::string("000");
    return acceptCode(ctx, windows, {m->category, breed, form.state(field).required, m->blankIsZero, m->asTyped},
                      form.LOC.*m->text, form.rec.*m->number);
}

void takeMating(LambingForm& form, const ADOES::Record& mating)
{
    R& r = form.rec;
    form.LOC.MATDATE = mating.MATDATE;
    r.OESNUMB = mating.OESNUMB;
    r.EMBNUMB = mating.EMBNUMB;
    r.SIRENUMB = mating.SIRENUMB;
    r.IMPREGNATION = mating.IMPREGNATION;
    // A mating that names no genetic dam takes the mated animal: GDAMNUMB 0 and ANIMNUMB 310 give
    // 310. Apart from the mating date just numbers are set here; readService, readSire and
    // readGeneticDam turn them into the texts the form shows.
    r.GDAMNUMB = mating.GDAMNUMB != 0 ? mating.GDAMNUMB : mating.ANIMNUMB;
}

void readService(DataContext& ctx, LambingForm& form)
{
    if (form.rec.IMPREGNATION == 0) return;
    form.LOC.IMP = codeTextOf(ctx, form.rec.IMPREGNATION);
    // A number without a code text is dropped. readGeneticDam tests this text for "004", so the
    // service has to be read before the genetic dam.
    if (form.LOC.IMP.code.empty()) form.rec.IMPREGNATION = 0;
}

void readSire(DataContext& ctx, LambingForm& form)
{
    if (form.rec.SIRENUMB == 0) return;
    const auto sire = animalOf(ctx, form.rec.SIRENUMB);
    if (!sire) {
        form.rec.SIRENUMB = 0;
        return;
    }
    form.LOC.SIREIDENNUMB = std::string(clip(sire->IDENNUMB));
    form.LOC.SIRENAME = nameOf(*sire);
    form.rec.SIREBRDCODE = sire->BRDCODE;
}

void readGeneticDam(DataContext& ctx, LambingForm& form)
{
    R& r = form.rec;
    L& loc = form.LOC;
    std::optional<ADAMD::Record> gdam;
    // On "004" the genetic dam may be another animal than the one that lambed and is read by her
    // number; on other services the dam on the form stands in for her.
    if (clip(loc.IMP.code) == "004") {
        if (r.GDAMNUMB == 0) return;
        gdam = animalOf(ctx, r.GDAMNUMB);
        if (!gdam) {
            r.GDAMNUMB = 0;
            return;
        }
        loc.GDAMBRDCODE = std::string(clip(gdam->BRDCODE));
    } else {
        gdam = form.dam;
    }
    loc.GDAMIDENNUMB = std::string(clip(gdam->IDENNUMB));
    loc.GDAMNAME = nameOf(*gdam);
    r.DAMBRDCODE = gdam->BRDCODE;
    // The lamb's flock follows the genetic dam: with her in flock 7 and the lambing dam in flock
    // 3, the lamb gets 7. Record and working number are kept the same.
    r.PROGHRDNUMB = gdam->HRDNUMB;
    loc.PROGFLKNUMB = gdam->HRDNUMB;
}

void clearMating(LambingForm& form)
{
    R& r = form.rec;
    L& loc = form.LOC;
    r.GESTATION = 0;
    r.PROGHRDNUMB = 0;
    r.IMPREGNATION = 0;
    r.SIRENUMB = 0;
    r.GDAMNUMB = 0;
    r.SIREBRDCODE.clear();
    r.DAMBRDCODE.clear();
    r.BRDCODE.clear();
    loc.IMP = {};
    loc.SIREIDENNUMB.clear();
    loc.SIRENAME.clear();
    loc.GDAMIDENNUMB.clear();
    loc.GDAMNAME.clear();
    // Has to be blank as well, because selectBreed leaves a filled breed alone and the next mating
    // could not set it.
    loc.BRDCODE.clear();
    loc.BREEDNAME.clear();
    loc.PFLKNAME.clear();
    loc.MATDATE = Date();
}

FieldOutcome acceptGender(DataContext& ctx, LambingWindows& windows, LambingForm& form, UserPort& port)
{
    if (!lookUpCode(ctx, windows, form, LambField::Gender)) return FieldOutcome::refuse(LambField::Gender);
    L& loc = form.LOC;
    const std::string code(clip(loc.GEN.code));
    // The presets below are for a new lambing before OKCHECKED is set; after that they would
    // overwrite a registration status chosen since.
    if (!form.inserting() || code.empty() || loc.OKCHECKED) return {};
    if (!codeIn(code, {"000", "001", "002"})) {
        tellWarning(port, LambGenderText);
        return FieldOutcome::refuse(LambField::Gender);
    }
    if (code == "000") {
        presetCode(ctx, "REQC", "000", "003", form.rec.REQREGSTS, loc.REQ);
    } else {
        // "001" takes the preset of HEIFREQREG and "002" that of BULLREQREG from the lamb's flock
        // and breed parameters. A preset of 0, or one without a code text, leaves the status as it
        // is.
        const std::uint16_t preset = code == "001" ? form.lambParams.HEIFREQREG : form.lambParams.BULLREQREG;
        if (preset != 0)
            if (const CodeText text = codeTextOf(ctx, preset); !text.code.empty()) {
                form.rec.REQREGSTS = preset;
                loc.REQ = text;
            }
    }
    return {};
}

FieldOutcome acceptRequiredRegistration(DataContext& ctx, LambingWindows& windows, LambingForm& form,
                                        UserPort& port)
{
    R& r = form.rec;
    L& loc = form.LOC;
    ProgenyIdentity& p = form.progeny;
    // The fields this step depends on are tested in order, so the focus goes to the first one that
    // is empty. Nothing on the form is changed until they are filled.
    if (r.CALFDATE.isNull()) return FieldOutcome::refuse(LambField::LambDate);
    if (r.PROGBORN == 0) return FieldOutcome::refuse(LambField::ProgenyBorn);
    const std::string typed = threeDigits(loc.REQ.code);
    // The flock may stay empty for "003", which sets it to 0 further down. The typed status is
    // brought to three digits beforehand because the lookup has not run yet.
    if (!typed.empty() && typed != "003" && r.PROGHRDNUMB == 0) return FieldOutcome::refuse(LambField::ProgenyFlock);
    if (clip(loc.GEN.code).empty()) return FieldOutcome::refuse(LambField::Gender);
    // A blank status is asked for here: taken, it would lock the six key fields with it left empty.
    if (typed.empty()) return FieldOutcome::refuse(LambField::ReqCode);
    if (!lookUpCode(ctx, windows, form, LambField::ReqCode)) return FieldOutcome::refuse(LambField::ReqCode);
    if (!form.inserting() || loc.OKCHECKED) return {};
    const std::string code(clip(loc.REQ.code));
    const std::string breed(clip(r.BRDCODE));
    // No identity is kept for this status: what was entered for identity, name, tattoo, groups,
    // their dates and the flock is emptied, and the fields are locked or disabled so that nothing
    // new is typed there.
    if (code == "003") {
        r.STRUCTIDNO = "F";
        form.state(LambField::Structure).disabled = true;
        ResetProgenyIdentityParts(p);
        r.PROGIDEN.clear();
        form.state(LambField::Identity) = {true, false};
        loc.STRUCTNAME = "F";
        form.state(LambField::NameChoice).disabled = true;
        r.PROGNAME.clear();
        form.state(LambField::Name).locked = true;
        clearTattoo(form);
        loc.PPG = loc.PFG = loc.PWA = {};
        loc.PPGDATE = loc.PFGDATE = loc.PWADATE = Date();
        r.PROGPGNUMB = r.PROGFGNUMB = 0;
        r.PROGWISA = 0;
        for (const LambField f : {LambField::ProgPgCode, LambField::ProgPgDate, LambField::ProgFgCode,
                                  LambField::ProgFgDate, LambField::ProgWaCode, LambField::ProgWaDate})
            form.state(f) = {true, false};
        r.PROGHRDNUMB = 0;
        loc.PFLKNAME.clear();
        form.state(LambField::ProgenyFlock) = {true, false};
        // These codes are looked up under the breed. While it is blank the presets wait, and
        // acceptBreed makes them when the breed is taken.
        if (!breed.empty()) {
            presetCode(ctx, "IDMC", breed, "999", r.CALFIDM, loc.CIDM);
            presetCode(ctx, "IDMC", breed, "999", r.MATIDM, loc.MIDM);
        }
        presetCode(ctx, "HORC", "000", "999", r.HORNPOLL, loc.HOR);
        presetCode(ctx, "EYEC", breed, "999", r.EYEPIGMENT, loc.EYE);
        form.state(LambField::LambTagButton).disabled = true;
        form.state(LambField::LambTag).locked = true;
    } else {
        r.STRUCTIDNO = form.lambParams.STRUCTIDEN;
        form.state(LambField::Structure).disabled = false;
        form.state(LambField::Identity).required = true;
        loc.STRUCTNAME = std::string(clip(form.lambParams.STRUCTNAME));
        form.state(LambField::NameChoice).disabled = false;
        form.state(LambField::Name).locked = false;
        for (const LambField f : {LambField::ProgPgCode, LambField::ProgFgCode, LambField::ProgWaCode})
            form.state(f).locked = false;
        form.state(LambField::ProgenyFlock) = {false, true};
        // The tattoo follows the methods: the official method "001" opens and requires its year
        // and sequence, the farm method "001" leaves the parts as they are, and with neither they
        // are emptied and locked.
        if (clip(loc.MIDM.code) == "001") {
            for (const LambField f : {LambField::Tattoo2, LambField::Tattoo3}) form.state(f) = {false, true};
        } else if (clip(loc.CIDM.code) != "001") {
            clearTattoo(form);
        }
        form.state(LambField::LambTagButton).disabled = clip(form.tagType) == "N";
        form.state(LambField::LambTag).locked = false;
    }
    FieldOutcome outcome;
    // An identity already present is kept, so running the step again does not lay out a second
    // one. The test on "003" is needed since that branch has just filled the structure and emptied
    // the identity.
    if (!clip(r.STRUCTIDNO).empty() && clip(r.PROGIDEN).empty() && code != "003") {
        outcome = acceptStructure(ctx, form, port);
        if (outcome.passed) outcome = acceptNameChoice(ctx, form);
    }
    // The identity, presets and locks above were derived from these six values, so they may no
    // longer move. The lock is set even when the outcome sends the user to a missing sire or
    // genetic dam.
    for (const LambField f : {LambField::LambDate, LambField::ProgenyBorn, LambField::ProgenyFlock,
                              LambField::MatingDate, LambField::Gender, LambField::ReqCode})
        form.state(f).locked = true;
    return outcome;
}

FieldOutcome acceptStructure(DataContext& ctx, LambingForm& form, UserPort& port)
{
    if (clip(form.LOC.REQ.code).empty()) return FieldOutcome::refuse(LambField::ReqCode);
    if (form.LOC.OKCHECKED) return {};
    FillProgenyIdentityParts(ctx, port, form.progeny, form.facts(), form.target(), form.inserting());
    return {};
}

FieldOutcome acceptIdentityPart(DataContext& ctx, LambingForm& form, UserPort& port, std::uint8_t position)
{
    if (!form.LOC.OKCHECKED)
        FormatProgenyIdentityPart(ctx, port, form.progeny, form.facts(), form.target(), position);
    return {};
}

FieldOutcome acceptNameChoice(DataContext& ctx, LambingForm& form)
{
    if (form.rec.SIRENUMB == 0) return FieldOutcome::refuse(LambField::Sire);
    if (form.rec.GDAMNUMB == 0) return FieldOutcome::refuse(LambField::GeneticDam);
    // A name is built for the name structure "S" alone, and a name already typed is kept. Both
    // parents are required first, whatever the structure.
    if (clip(form.LOC.STRUCTNAME) == "S" && form.inserting() && clip(form.rec.PROGNAME).empty() &&
        !form.LOC.OKCHECKED)
        BuildProgenyName(ctx, form.progeny, form.facts(), form.target());
    return {};
}

FieldOutcome acceptSire(DataContext& ctx, LambingWindows& windows, LambingForm& form, UserPort& port)
{
    const FieldOutcome parent =
        acceptParent(ctx, windows, form, port,
                     {&R::SIRENUMB, &R::SIREBRDCODE, &L::SIREIDENNUMB, &L::SIRENAME, 'M', LambField::Sire, "002",
                      "The Selected Sire is not a Male Animal", 16});
    if (!parent.passed || form.rec.SIRENUMB == 0) return parent;
    std::string message;
    // 0 means the pair of breeds is refused, with the reason in `message`. Without a sire the test
    // is skipped above.
    if (common::CheckSpecieCode(ctx, form.rec.SIREBRDCODE, form.LOC.GDAMBRDCODE, message) == 0) {
        tellWarning(port, clip(message));
        return FieldOutcome::refuse(LambField::Sire);
    }
    return {};
}

FieldOutcome acceptGeneticDam(DataContext& ctx, LambingWindows& windows, LambingForm& form, UserPort& port)
{
    return acceptParent(ctx, windows, form, port,
                        {&R::GDAMNUMB, &R::DAMBRDCODE, &L::GDAMIDENNUMB, &L::GDAMNAME, 'F', LambField::GeneticDam,
                         "001", "The Selected Dam is not a Female Animal", 17});
}

FieldOutcome acceptService(DataContext& ctx, LambingWindows& windows, LambingForm& form)
{
    R& r = form.rec;
    L& loc = form.LOC;
    if (loc.MATDATE.isNull()) return FieldOutcome::refuse(LambField::MatingDate);
    if (!lookUpCode(ctx, windows, form, LambField::Service)) return FieldOutcome::refuse(LambField::Service);
    if (r.IMPREGNATION == 0 || loc.OKCHECKED) return {};
    const std::string code(clip(loc.IMP.code));
    form.state(LambField::Sire).required = sireRequired(code);
    // A sire left from an earlier service must go, or the record would keep him under a service
    // that has none.
    if (!sireRequired(code)) {
        r.SIRENUMB = 0;
        r.SIREBRDCODE.clear();
        loc.SIREIDENNUMB.clear();
        loc.SIRENAME.clear();
    }
    // Without a mating row the parents are entered by hand: the sire is open, and the genetic dam
    // too on "004"; otherwise the dam herself is filled in and locked. With a row both come from
    // the mating and stay locked.
    if (r.OESNUMB == 0) {
        form.state(LambField::Sire).locked = false;
        if (code == "004") {
            form.state(LambField::GeneticDam).locked = false;
        } else {
            loc.GDAMIDENNUMB = std::string(clip(form.dam.IDENNUMB));
            loc.GDAMNAME = nameOf(form.dam);
            r.GDAMNUMB = form.dam.ANIMNUMB;
            r.DAMBRDCODE = form.dam.BRDCODE;
            form.state(LambField::GeneticDam).locked = true;
        }
    } else {
        form.state(LambField::Sire).locked = true;
        form.state(LambField::GeneticDam).locked = true;
    }
    return {};
}

FieldOutcome acceptPlainCode(DataContext& ctx, LambingWindows& windows, LambingForm& form, LambField field)
{
    return lookUpCode(ctx, windows, form, field) ? FieldOutcome{} : FieldOutcome::refuse(field);
}

void selectBreed(DataContext& ctx, LambingForm& form)
{
    if (!form.inserting() || !clip(form.LOC.BRDCODE).empty()) return;
    R& r = form.rec;
    L& loc = form.LOC;
    // Parents of one breed give the lamb that breed; "AAA" and "BBB" leave it blank, and it is
    // then up to acceptBreed to get one.
    if (!clip(r.DAMBRDCODE).empty() && equalKeyText(r.DAMBRDCODE, r.SIREBRDCODE)) {
        loc.BRDCODE = std::string(clip(r.DAMBRDCODE));
        r.BRDCODE = loc.BRDCODE;
        if (const auto name = breedName(ctx, loc.BRDCODE)) loc.BREEDNAME = *name;
    } else {
        loc.BRDCODE.clear();
        loc.BREEDNAME.clear();
        r.BRDCODE.clear();
    }
}

FieldOutcome acceptBreed(DataContext& ctx, LambingWindows& windows, LambingForm& form, UserPort& port)
{
    R& r = form.rec;
    L& loc = form.LOC;
    loc.BREEDNAME.clear();
    // A lamb without a flock of its own is judged by the lambing's: PROGHRDNUMB 0 and HRDNUMB 12
    // give 12.
    const std::uint16_t flock = r.PROGHRDNUMB != 0 ? r.PROGHRDNUMB : r.HRDNUMB;
    if (!clip(loc.BRDCODE).empty() || form.state(LambField::Breed).required) {
        // A breed counts when the flock has parameters for it. If not, the window opens for that
        // flock, and closing it without a choice empties the breed in the record and refuses.
        if (flockBreedParams(ctx, flock, loc.BRDCODE)) {
            r.BRDCODE = loc.BRDCODE;
        } else if (const auto chosen = windows.choose(Lookup::SelFlockBreed, {{}, {}, flock})) {
            loc.BRDCODE = chosen->code;
            r.BRDCODE = chosen->code;
        } else {
            r.BRDCODE.clear();
            return FieldOutcome::refuse(LambField::Breed);
        }
    }
    const std::string breed(clip(r.BRDCODE));
    if (breed.empty()) return {};
    if (const auto name = breedName(ctx, breed)) loc.BREEDNAME = *name;
    if (form.inserting() && !loc.OKCHECKED) {
        // A breed typed because the mating gave none: the lamb takes the
        // defaults of its flock and this breed, keeping what was typed.
        if (r.PROGHRDNUMB != 0 &&
            (form.lambParams.HRDNUMB != r.PROGHRDNUMB || !equalKeyText(form.lambParams.BRDCODE, breed))) {
            takeLambDefaults(ctx, form, true);
            // A registration taken before the breed was known laid out no
            // identity: the structure of this flock and breed lays it out now.
            if (form.state(LambField::ReqCode).locked && codeIn(clip(loc.REQ.code), {"001", "002"}) &&
                !clip(r.STRUCTIDNO).empty() && clip(r.PROGIDEN).empty() && acceptStructure(ctx, form, port).passed)
                acceptNameChoice(ctx, form);
        }
        if (breed == "SXS" || breed == "GXG") presetCode(ctx, "COLC", breed, "999", r.COLOUR, loc.COL);
        // Makes up for the presets that acceptRequiredRegistration skipped when "003" was taken
        // without a breed.
        if (clip(loc.REQ.code) == "003") {
            presetCode(ctx, "IDMC", breed, "999", r.CALFIDM, loc.CIDM);
            presetCode(ctx, "IDMC", breed, "999", r.MATIDM, loc.MIDM);
        }
    }
    return {};
}

FieldOutcome acceptColour(DataContext& ctx, LambingWindows& windows, LambingForm& form)
{
    if (clip(form.rec.BRDCODE).empty()) return FieldOutcome::refuse(LambField::Breed);
    return acceptPlainCode(ctx, windows, form, LambField::Colour);
}

FieldOutcome acceptIdentificationMethod(DataContext& ctx, LambingWindows& windows, LambingForm& form,
                                        UserPort& port, LambField field)
{
    if (clip(form.rec.BRDCODE).empty()) return FieldOutcome::refuse(LambField::Breed);
    if (!lookUpCode(ctx, windows, form, field)) return FieldOutcome::refuse(field);
    const bool official = field == LambField::OfficialIdm;
    L& loc = form.LOC;
    if ((official ? form.rec.MATIDM : form.rec.CALFIDM) == 0) return {};
    const std::string own(clip(official ? loc.MIDM.code : loc.CIDM.code));
    const std::string other(clip(official ? loc.CIDM.code : loc.MIDM.code));
    // Either method being "001" calls for a tattoo. With this one at "001" the year and sequence
    // open and a blank first part has the tattoo built; with the other one at "001" the parts
    // stay; with neither they are emptied and locked. A lambing that makes no master record lands
    // in the last case.
    if (makesMasterRecord(loc.REQ.code) && own == "001") {
        for (const LambField f : {LambField::Tattoo2, LambField::Tattoo3}) form.state(f) = {false, true};
        if (clip(form.progeny.tattoo[0]).empty())
            BuildProgenyTattoo(ctx, port, form.progeny, form.facts(), form.target());
        return official ? FieldOutcome::moveTo(LambField::Tattoo2) : FieldOutcome{};
    }
    if (makesMasterRecord(loc.REQ.code) && other == "001") return {};
    clearTattoo(form);
    return official ? FieldOutcome::moveTo(LambField::HornPoll) : FieldOutcome{};
}

FieldOutcome acceptTattooPart(LambingForm& form, UserPort& port, LambField field)
{
    // Tattoo2 is index 1 and every other field index 2, so call it with Tattoo2 or Tattoo3.
    std::string& part = form.progeny.tattoo[field == LambField::Tattoo2 ? 1 : 2];
    const std::string value(clip(part));
    if (field == LambField::Tattoo2 && !value.empty()) {
        if (!numericText(value)) {
            tellWarning(port, "The Tattoo Year is not Numeric");
            return FieldOutcome::refuse(field);
        }
        const std::string year = form.rec.CALFDATE.isNull() ? std::string() : std::to_string(form.rec.CALFDATE.year());
        // One digit is held against the last digit of the lamb date's year and longer text against
        // the last two: for 2024 "4" and "24" pass, "23" and "024" do not. Without a lamb date no
        // typed year passes, while a blank part is not tested.
        const bool valid = year.size() >= 2 &&
                           (value.size() == 1 ? value == year.substr(year.size() - 1) : value == year.substr(year.size() - 2));
        if (!valid) {
            tellWarning(port, "The Tattoo Year (" + value + ") is not valid based on the Lamb Date");
            return FieldOutcome::refuse(field);
        }
    }
    if (field == LambField::Tattoo3)
        if (const auto refusal = tattooSequenceRefusal(value)) {
            tellWarning(port, *refusal);
            return FieldOutcome::refuse(field);
        }
    // Runs after either part, so the number appears once the last missing part is accepted.
    joinTattoo(form);
    return {};
}

FieldOutcome acceptHornPoll(DataContext& ctx, LambingWindows& windows, LambingForm& form, UserPort& port)
{
    if (!lookUpCode(ctx, windows, form, LambField::HornPoll)) return FieldOutcome::refuse(LambField::HornPoll);
    if (form.rec.HORNPOLL != 0 && !form.LOC.OKCHECKED && codeIn(form.LOC.HOR.code, {"004", "005", "006"})) {
        tellWarning(port, HornPollAtLambingText);
        return FieldOutcome::refuse(LambField::HornPoll);
    }
    return {};
}

FieldOutcome acceptEyePigmentation(DataContext& ctx, LambingWindows& windows, LambingForm& form)
{
    L& loc = form.LOC;
    const std::string typed(trimmed(loc.EYE.code));
    // Blank, "X" and "000" all count as no code: the field is emptied, stops being required and
    // passes. The numeric test must come first, as stoul throws on text without digits.
    if (!numericText(typed) || std::stoul(typed) == 0) {
        form.state(LambField::EyePigment).required = false;
        loc.EYE = {};
        form.rec.EYEPIGMENT = 0;
        return {};
    }
    if (clip(form.rec.BRDCODE).empty()) return FieldOutcome::refuse(LambField::Breed);
    return acceptPlainCode(ctx, windows, form, LambField::EyePigment);
}

void acceptNotificationType(LambingForm& form)
{
    // The flag has to change before the status is worked out from it.
    if (clip(form.rec.BNOTTYPE) == "N") form.rec.BNOTFLAG = "U";
    form.notification = ShowNotificationStatus(form.rec.BNOTFLAG, form.LOC.REQ.code);
}

namespace {

struct GroupField {
    LambField field;
    Lookup window;
    CodeText L::*text;
};
// A new field here needs its case in setGroupNumber as well, whose default writes to PROGWISA.
constexpr GroupField kGroupFields[] = {
    {LambField::DamPgCode, Lookup::SelProductionGroup, &L::PG},  {LambField::DamFgCode, Lookup::SelFeedingGroup, &L::FG},
    {LambField::DamWaCode, Lookup::SelUserCode, &L::WA},         {LambField::ProgPgCode, Lookup::SelProductionGroup, &L::PPG},
    {LambField::ProgFgCode, Lookup::SelFeedingGroup, &L::PFG},   {LambField::ProgWaCode, Lookup::SelUserCode, &L::PWA},
};

struct OperatorField {
    LambField field;
    std::uint16_t R::*number;
    CodeText L::*text;
};
// lookupFor and takeChosen both walk this table, and its rows all use the flock operator window.
constexpr OperatorField kOperatorFields[] = {
    {LambField::DamMassOperator, &R::DAMMHOPRNUMB, &L::DAMMHOPR},
    {LambField::DamHeightOperator, &R::DAMHHOPRNUMB, &L::DAMHHOPR},
    {LambField::DamScoreOperator, &R::DAMCSHOPRNUMB, &L::DAMCSHOPR},
    {LambField::LambMassOperator, &R::BRTMHOPRNUMB, &L::BRTMHOPR},
    {LambField::LambHeightOperator, &R::BRTHHOPRNUMB, &L::BRTHHOPR},
};

void setGroupNumber(R& r, LambField field, std::uint32_t number)
{
    switch (field) {
        case LambField::DamPgCode: r.DAMPGNUMB = number; return;
        case LambField::DamFgCode: r.DAMFGNUMB = number; return;
        case LambField::DamWaCode: r.DAMWISA = static_cast<std::uint16_t>(number); return;
        case LambField::ProgPgCode: r.PROGPGNUMB = number; return;
        case LambField::ProgFgCode: r.PROGFGNUMB = number; return;
        default: r.PROGWISA = static_cast<std::uint16_t>(number); return;
    }
}

}  // namespace

// Answers with a window and its filter, with the field to fill first, or with nothing when the
// form is not inserting or changing or the field has no window.
LookupCall lookupFor(const LambingForm& form, LambField field)
{
    const R& r = form.rec;
    const L& loc = form.LOC;
    if (!form.inserting() && !form.changing()) return {};
    const auto needs = [](LambField first) { return LookupCall{std::nullopt, {}, first}; };
    if (field == LambField::MatingDate) {
        if (r.CALFDATE.isNull()) return needs(LambField::LambDate);
        // Narrowed by the dam's number and her lactation number.
        return {Lookup::SelMating, {{}, {}, 0, form.dam.ANIMNUMB, form.dam.LACTNUMB}};
    }
    if (field == LambField::ProgenyFlock) return {Lookup::SelFlock, {}};
    if (field == LambField::Sire) return {Lookup::SelAnimals, {{}, {}, 0, 0, 0, 'M'}};
    if (field == LambField::GeneticDam) return {Lookup::SelAnimals, {{}, {}, 0, 0, 0, 'F'}};
    if (field == LambField::Breed)
        return {Lookup::SelFlockBreed, {{}, {}, r.PROGHRDNUMB != 0 ? r.PROGHRDNUMB : r.HRDNUMB}};
    for (const GroupField& g : kGroupFields)
        if (g.field == field) return {g.window, categoryFilter(g.window == Lookup::SelUserCode ? "WIA" : "")};
    for (const OperatorField& o : kOperatorFields)
        if (o.field == field) return {Lookup::SelFlockOperator, {}};
    const CodeMember* m = codeMember(field);
    if (!m) return {};
    // The same fields acceptRequiredRegistration asks for, but the flock is wanted in every case
    // here, since the status that could do without it is not chosen yet.
    if (field == LambField::ReqCode) {
        if (r.CALFDATE.isNull()) return needs(LambField::LambDate);
        if (r.PROGBORN == 0) return needs(LambField::ProgenyBorn);
        if (r.PROGHRDNUMB == 0) return needs(LambField::ProgenyFlock);
        if (clip(loc.GEN.code).empty()) return needs(LambField::Gender);
    }
    if (field == LambField::Service && loc.MATDATE.isNull()) return needs(LambField::MatingDate);
    if (m->lambBreed && clip(r.BRDCODE).empty()) return needs(LambField::Breed);
    return {Lookup::SelSystemCode, categoryFilter(m->category, m->lambBreed ? std::string(clip(r.BRDCODE)) : "000")};
}

// Writes number and text together, as the accept functions do, but asks nothing: a mating or
// parent that cannot be read leaves the form unchanged.
void takeChosen(DataContext& ctx, LambingForm& form, LambField field, const Chosen& chosen)
{
    R& r = form.rec;
    L& loc = form.LOC;
    switch (field) {
        case LambField::MatingDate:
            if (const auto mating = matingOf(ctx, chosen.number)) takeMating(form, *mating);
            return;
        case LambField::ProgenyFlock:
            r.PROGHRDNUMB = loc.PROGFLKNUMB = static_cast<std::uint16_t>(chosen.number);
            loc.PFLKNAME = flockName(ctx, r.PROGHRDNUMB);
            return;
        case LambField::Sire:
        case LambField::GeneticDam: {
            const auto parent = animalOf(ctx, chosen.number);
            if (!parent) return;
            // The conditional expressions below yield the members themselves, so one block assigns
            // to the sire's or the genetic dam's fields.
            const bool sire = field == LambField::Sire;
            (sire ? r.SIRENUMB : r.GDAMNUMB) = parent->ANIMNUMB;
            (sire ? r.SIREBRDCODE : r.DAMBRDCODE) = parent->BRDCODE;
            (sire ? loc.SIREIDENNUMB : loc.GDAMIDENNUMB) = std::string(clip(parent->IDENNUMB));
            (sire ? loc.SIRENAME : loc.GDAMNAME) = nameOf(*parent);
            return;
        }
        case LambField::Breed:
            loc.BRDCODE = chosen.code;
            r.BRDCODE = chosen.code;
            if (const auto name = breedName(ctx, chosen.code)) loc.BREEDNAME = *name;
            return;
        default:
            break;
    }
    for (const GroupField& g : kGroupFields)
        if (g.field == field) {
            setGroupNumber(r, field, chosen.number);
            loc.*g.text = {chosen.code, chosen.description};
            return;
        }
    for (const OperatorField& o : kOperatorFields)
        if (o.field == field) {
            r.*o.number = static_cast<std::uint16_t>(chosen.number);
            loc.*o.text = {chosen.code, chosen.description};
            return;
        }
    // Reached by fields in neither table above; one without a row in kCodes changes nothing.
    if (const CodeMember* m = codeMember(field)) {
        r.*m->number = static_cast<std::uint16_t>(chosen.number);
        loc.*m->text = {chosen.code, chosen.description};
    }
}

}  // namespace vlk::lambing
