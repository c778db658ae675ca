/*
 * Fills a master record form from a stored animal or for a new one, and works out which of its
 * controls are locked or required. Loading copies the record, resolves its numbers to codes, names
 * and parents through table reads, and then runs the state functions over the result. Those
 * functions share the one MasterRecord and read what earlier steps left in it, so parameters and
 * codes must be in place before the states are applied. The states array is reset first, because
 * each state function touches only its own controls. Some state functions also change the record,
 * clearing a value that its locked field may no longer hold.
 */
#include "animals/masterrecord.h"

#include "animals/identitynumbers.h"
#include "animals/masterrecordcodes.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADATA01C.h"
#include "dictionary/generated/HDATA01B.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"

namespace vlk::animals {

using namespace vlk::dict;

namespace {

// Touches only the locked flag, so a required flag set by another rule survives; the assignments
// of a whole ControlState further down replace both.
void setLocked(MasterRecord& form, std::initializer_list<Control> controls, bool locked)
{
    for (Control c : controls) form.state(c).locked = locked;
}

void setRequired(MasterRecord& form, std::initializer_list<Control> controls, bool required)
{
    for (Control c : controls) form.state(c).required = required;
}

// An animal's identity and the name the form shows of it; blanks when it is
// not on file.
void readParent(DataContext& ctx, std::uint32_t animal, std::string& identity, std::string& name)
{
    // Cleared before anything can return, so a parent number of 0 or a failed read cannot leave
    // the previous parent's text showing.
    identity.clear();
    name.clear();
    if (animal == 0) return;
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a.rec().ANIMNUMB = animal;
    if (a->fetch(ADAMDZ::ANIMNUMBK) != 0) return;
    identity = std::string(clip(a.rec().IDENNUMB));
    name = shortName(a.rec().NAME);
}

std::string familyName(DataContext& ctx, std::uint32_t family)
{
    if (family == 0) return {};
    auto f = ctx.access<ADCFAM99>();
    f->clear();
    f.rec().CFAMNUMB = family;
    return f->fetch(ADFAMZ::CFAMNUMBK) == 0 ? std::string(clip(f.rec().FAMILY)) : std::string();
}

// The fields applySexStates opens for a female and locks for a male as one group.
constexpr Control kLactationFields[] = {Control::LactNumb,    Control::LastCalfDate, Control::ProjDryDate,
                                        Control::ExpCalfDate, Control::NoSteroids,   Control::SterDate};

}  // namespace

RightsList masterRecordRights()
{
    // The order counts: the active status entry is the second position, the one applyRights asks
    // about by name.
    RightsList list{std::string(MasterRecordsProcedure), paddedControlList({AccessEntry, ActiveStatusEntry}),
                    RefusedControl::Disable};
    // The form's list has no entries of its own for the kit's buttons.
    list.entries = KitEntries{"", "", "", ""};
    return list;
}

FormMember masterRecordMember()
{
    FormMember m;
    m.table = &ADATA01A_decl;
    m.procedure = std::string(MasterRecordsProcedure);
    m.numberAlias = &ZADATA01AZ_decl;
    m.numberKey = ADAMDZ::ANIMNUMBK;
    m.numberField = ADAMD::ANIMNUMB;
    m.numberReadMessage = "Unable to read ZADATA01AZ Table";
    m.numberFailure = [](DataContext& ctx, const FormMember& member, int code) {
        common::GLOBALERRORHANDLER(ctx, member.procedure, 21, 1, code, ADATA01A_decl.label,
                                   common::readErrorText(ctx, code), member.numberReadMessage);
    };
    m.rights = masterRecordRights();
    return m;
}

void tellWarning(UserPort& port, std::string_view text)
{
    port.message(text, "Warning", Icon::Information, Button::Ok);
}

bool askWarning(UserPort& port, std::string_view text)
{
    // Any answer other than Yes counts as No.
    return port.message(text, "Warning", Icon::Exclamation, Button::Yes | Button::No, Button::No) == Button::Yes;
}

bool codeIn(std::string_view code, std::initializer_list<std::string_view> codes)
{
    // Only the code is clipped, not the list, so list entries must be written without trailing
    // blanks. "001  " matches "001"; a blank code matches nothing unless the list holds an empty
    // entry.
    const std::string_view c = clip(code);
    for (std::string_view each : codes)
        if (c == each) return true;
    return false;
}

std::string shortName(std::string_view name)
{
    // Cut first, clipped second: a name whose 30th character is a blank loses that blank too, so
    // two shortened names compare equal whatever their padding.
    return std::string(clip(name.substr(0, 30)));
}

std::optional<HDHBT::Record> readFlockBreedParameters(DataContext& ctx, MasterRecord& form, std::uint16_t flock,
                                                      std::string_view breed)
{
    // Without both halves of the key there is no row to look for. This return and the one after
    // the fetch come before the first write to the locals, which is what keeps them unchanged on
    // failure.
    if (flock == 0 || clip(breed).empty()) return std::nullopt;
    auto p = ctx.access<HDHBRB99>();
    p->clear();
    p.rec().HRDNUMB = flock;
    p.rec().BRDCODE = assignString(clip(breed), 3);
    if (p->fetch(HDHBBZ::FLKNUMBBRDCODEK) != 0) return std::nullopt;
    const HDHBT::Record& row = p.rec();
    MasterLocals& loc = form.LOC;
    loc.BRDNUMB = row.BRDNUMB;
    loc.PARMBRDCODE = std::string(clip(row.BRDCODE));
    loc.identity = common::identityStructureOf(row, loc.identity.separator);
    loc.FLKREGSTATUS = std::string(clip(row.REGSTATUS));
    loc.MINGESTATION = row.MINGESTATION;
    loc.MINBREDAGE = row.MINBREDAGE;
    loc.AVGGESTATION = row.AVGGESTATION;
    return row;
}

void takeBreedDefaults(DataContext& ctx, MasterRecord& form, const HDHBT::Record& row)
{
    form.rec.STRUCTIDNO = std::string(clip(row.STRUCTIDEN));
    form.rec.COUNTRY = row.COUNTRY;
    if (const auto country = codeByNumber(ctx, CodeTable::System, row.COUNTRY))
        form.LOC.COUNTRY = {country->code, country->description};
    // The row's codes are the breed's own numbers; one it leaves blank
    // leaves the field as it is.
    const std::pair<Control, std::uint16_t> defaults[] = {{Control::IdnMethod, row.MATIDM},
                                                          {Control::Colour, row.COLOUR},
                                                          {Control::HornPoll, row.HORNPOLL},
                                                          {Control::EyeCode, row.EYEPIGMENT}};
    // A number of 0, or one the code table does not hold, skips the field entirely. Number and
    // text are written together, so the record never gets a default the form cannot show.
    for (const auto& [control, number] : defaults) {
        const CodeMember* m = codeMember(control);
        const auto found = number != 0 ? codeByNumber(ctx, m->table, number) : std::nullopt;
        if (!found) continue;
        m->setNumber(form.rec, number);
        form.LOC.*m->text = {found->code, found->description};
    }
    // Tests the code now in the form, not the row's number, so the tattoo state is also renewed
    // when the row brought no method but one was already there.
    if (!form.LOC.IDNMETHOD.code.empty()) applyIdentificationStates(form);
}

void loadMasterRecord(DataContext& ctx, MasterRecord& form, const ADAMD::Record& stored)
{
    // Both copies start equal, but the state functions below can change rec (the lactation status,
    // the out date) while asRead keeps the values as stored.
    form.rec = stored;
    form.asRead = stored;
    form.states = {};
    form.udderNotApplicableOnly = false;
    MasterLocals& loc = form.LOC;
    const ADAMD::Record& r = form.rec;
    loc.ANIMNUMB = r.ANIMNUMB;
    loc.ORIGBRTDATE = r.BRTDATE;
    loc.ORIGIDENNUMB = std::string(clip(r.IDENNUMB));
    loc.ORIGNAME = std::string(clip(r.NAME));
    loc.ORIGBRDCODE = std::string(clip(r.BRDCODE));
    loc.ORIGACTIVESTATUS = r.INHRDSTATUS;
    loc.ORIGPRODNUMB = r.PRODNUMB;
    loc.ORIGFEEDNUMB = r.FEEDNUMB;
    loc.ORIGELTNUMB = std::string(clip(std::string_view(r.ELTNUMB).substr(0, 18)));

    auto pedigree = ctx.access<ZADATA01BZ>();
    pedigree->clear();
    pedigree.rec().ANIMNUMB = r.ANIMNUMB;
    if (pedigree->fetch(ADPEDZ::ANIMNUMBK) == 0) {
        const ADPED::Record p = pedigree.rec();
        loc.SIRENUMB = loc.ORIGSIRENUMB = p.SIRENUMB;
        loc.GDAMNUMB = loc.ORIGGDAMNUMB = p.GDAMNUMB;
        loc.SDAMNUMB = p.SDAMNUMB;
    }
    // Runs after the pedigree read because it needs the parents' numbers; a number of 0 gives a
    // blank identity and name.
    readParent(ctx, loc.SIRENUMB, loc.SIREIDENNUMB, loc.SIRENAME);
    readParent(ctx, loc.GDAMNUMB, loc.GDAMIDENNUMB, loc.GDAMNAME);
    readParent(ctx, loc.SDAMNUMB, loc.SDAMIDENNUMB, loc.SDAMNAME);

    loc.FLKNAME = common::GetExtFlockName(ctx, r.HRDNUMB);
    // The parameters must be read before the sex states below, which decide on the lactation
    // status by FLKREGSTATUS.
    if (!clip(r.BRDCODE).empty()) {
        loc.PARMBRDCODE = std::string(clip(r.BRDCODE));
        loc.BREEDNAME = common::GETEXTBREEDNAME(ctx, r.BRDCODE);
        readFlockBreedParameters(ctx, form, r.HRDNUMB, r.BRDCODE);
    }
    if (clip(r.STRUCTIDNO) == "S")
        loadIdentityParts(form);
    else
        ClearIdentityFields(form);
    loc.FAMILY = familyName(ctx, r.FAMILY);

    // Each text is emptied before its lookup, so a number without a code shows blank. The
    // originals taken after the loop, and the states, depend on the codes it fills in.
    for (const CodeMember& m : codeMembers()) {
        CodeText& text = loc.*m.text;
        text = {};
        if (const auto found = codeByNumber(ctx, m.table, m.number(r))) text = {found->code, found->description};
    }
    if (const auto group = codeByNumber(ctx, CodeTable::BreedingGroup, r.BRDGNUMB))
        loc.BREDGRP = {group->code, group->description};
    loc.ORIGGENDER = loc.GENDER.code;
    loc.ORIGREGSTATUS = loc.REGSTATUS.code;

    // The states follow only the codes found; the lactation rules always apply.
    if (!loc.GENDER.code.empty()) applySexStates(form, codeIn(loc.GENDER.code, {"001", "003"}));
    if (!loc.REGSTATUS.code.empty()) applyRegistrationStates(form);
    if (!loc.IDNMETHOD.code.empty()) applyIdentificationStates(form);
    if (!loc.ACTIVESTATUS.code.empty()) applyActiveStatusStates(form);
    applyDatedCodeStates(form);
    // Must follow the sex states: they may set LACTSTATUS to 0, and the required flags here are
    // worked out from that number.
    applyLactationStates(form);
}

void primeMasterRecord(DataContext& ctx, MasterRecord& form, std::uint16_t flock)
{
    // What survives from one new record to the next: the flock and breed of
    // the animal saved last, and the structure's separator.
    if (form.batchFlock != 0) flock = form.batchFlock;
    // Built beside the old locals because it takes two values from them; everything else falls
    // back to its default when it replaces them.
    MasterLocals fresh;
    fresh.PARMBRDCODE = form.LOC.PARMBRDCODE;
    fresh.identity.separator = form.LOC.identity.separator;
    form.LOC = std::move(fresh);
    form.rec = ADAMD::Record{};
    form.asRead = ADAMD::Record{};
    form.states = {};
    form.udderNotApplicableOnly = false;
    ClearIdentityFields(form);

    MasterLocals& loc = form.LOC;
    auto& r = form.rec;
    r.FERTSTATUS = 1;
    // Locked until their codes are entered; a code the breed brings below
    // opens its field at once.
    setLocked(form,
              {Control::PgDate, Control::FgDate, Control::InsDate, Control::LactNumb, Control::LastCalfDate,
               Control::ProjDryDate, Control::ExpCalfDate, Control::NoSteroids, Control::SterDate, Control::RegNumb,
               Control::TatNumb, Control::NaabNumb, Control::PregStatus, Control::LactStatus, Control::ActStatus},
              true);
    if (flock != 0) {
        r.HRDNUMB = flock;
        loc.FLKNAME = common::GetExtFlockName(ctx, flock);
    }
    // Empty when no breed has been used yet. With a breed but flock 0 the name is shown, but the
    // parameter read finds nothing and no defaults are taken.
    if (!loc.PARMBRDCODE.empty()) {
        r.BRDCODE = loc.PARMBRDCODE;
        loc.BREEDNAME = common::GETEXTBREEDNAME(ctx, loc.PARMBRDCODE);
        // The breed carried over brings its defaults as a breed typed in does.
        if (const auto row = readFlockBreedParameters(ctx, form, r.HRDNUMB, r.BRDCODE))
            takeBreedDefaults(ctx, form, *row);
    }
}

void applySexStates(MasterRecord& form, bool female)
{
    form.LOC.FEMALE = female;
    setLocked(form, {Control::FertStatus, Control::RfqStatus, Control::LfqStatus}, false);
    form.udderNotApplicableOnly = !female;
    form.state(Control::PregStatus).locked = !female;
    for (Control c : kLactationFields) form.state(c).locked = !female;
    form.state(Control::NaabNumb).locked = female;
    form.state(Control::ActStatus).locked = female;
    // A female in a flock with registration status "R" or "G" keeps her lactation status and can
    // edit it. With any other flock status it becomes 0 and is locked; for a male it is locked and
    // the number is left alone.
    const bool lactationKept = female && codeIn(form.LOC.FLKREGSTATUS, {"R", "G"});
    if (female && !lactationKept) form.rec.LACTSTATUS = 0;
    form.state(Control::LactStatus).locked = !lactationKept;
}

void applyRegistrationStates(MasterRecord& form)
{
    const std::string& code = form.LOC.REGSTATUS.code;
    ControlState& number = form.state(Control::RegNumb);
    // Code "010" opens the number without demanding it; "001", "003", "006" and "007" do both;
    // with any other code, such as "002", it is locked and optional.
    number.locked = !codeIn(code, {"001", "003", "006", "007", "010"});
    number.required = codeIn(code, {"001", "003", "006", "007"});
}

void applyIdentificationStates(MasterRecord& form)
{
    const bool tattooed = clip(form.LOC.IDNMETHOD.code) == "001";
    form.state(Control::TatNumb) = ControlState{!tattooed, tattooed};
}

bool outOfFlockStatus(std::string_view code)
{
    return codeIn(code, {"002", "011", "012", "013", "014", "015"});
}

void applyActiveStatusStates(MasterRecord& form)
{
    const bool out = outOfFlockStatus(form.LOC.ACTIVESTATUS.code);
    // Emptied before the field is locked, since the user could not remove a leftover date
    // afterwards. Status "011" keeps the date and gives unlocked and required.
    if (!out) form.rec.OUTDATE = Date();
    form.state(Control::OutDate) = ControlState{!out, out};
}

void applyDatedCodeStates(MasterRecord& form)
{
    const auto& r = form.rec;
    // Each date follows its own number: 0 locks it and makes it optional, anything else opens it
    // and makes it required. The number decides, not the code text, so one no longer on file still
    // calls for its date.
    form.state(Control::WisaDate) = ControlState{r.WISA == 0, r.WISA != 0};
    form.state(Control::PgDate) = ControlState{r.PRODNUMB == 0, r.PRODNUMB != 0};
    form.state(Control::FgDate) = ControlState{r.FEEDNUMB == 0, r.FEEDNUMB != 0};
}

void applyLactationStates(MasterRecord& form)
{
    const auto& r = form.rec;
    const bool lactating = r.LACTSTATUS != 0;
    const bool pregnant = r.PREGSTATUS != 0;
    // Only required flags change here; the locks stay as the sex states set them. An animal
    // pregnant but not lactating needs just the expected calving date; one that is both needs all
    // four fields.
    setRequired(form, {Control::LastCalfDate, Control::LactNumb}, lactating);
    if (lactating) form.state(Control::ProjDryDate).required = pregnant;
    form.state(Control::ExpCalfDate).required = pregnant;
}

void applyRights(MasterRecord& form, const WindowRights& rights)
{
    // Loading and priming reset every state, so this has to be applied after them or the lock is
    // lost.
    form.state(Control::ActiveStatus).locked = !rights.allowed(ActiveStatusEntry);
}

}  // namespace vlk::animals
