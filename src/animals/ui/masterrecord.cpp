// UpdMasterRecords: the master record form of one animal on the kit's update
// form. Every rule is the area's (animals/masterrecord*.h): the form keeps a
// MasterRecord as its state, hands it each field the user leaves, asks it how
// each control stands, and lets it check and save at OK.
#include "animals/masterrecord.h"

#include <QString>

#include <map>
#include <memory>

#include "animals/masterdelete.h"
#include "animals/masterrecordchecks.h"
#include "animals/masterrecordcodes.h"
#include "animals/masterrecordfields.h"
#include "animals/masterrecordsave.h"
#include "animals/ui/animalwindows.h"
#include "animals/ui/masterrecordlookups.h"
#include "devices/ui/lftagreader.h"
#include "devices/ui/uhftagprogramming.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/globals.h"
#include "runtime/accesscontrol.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "ui/checkedwrite.h"
#include "ui/qtstring.h"

namespace vlk::animals {

using namespace vlk::dict;
using ui::FieldLook;
using ui::FormField;
using ui::UpdateForm;

namespace {

// The controls of the form, by the field each is shown through.
using ControlMap = std::map<int, Control>;

// What the form keeps beside the record buffer of the kit: the form's rules'
// own MasterRecord, the flock handed over when it opened, and which field
// shows which control.
struct MasterFormState {
    // Holds its own copy of the record in rec. A rule's change to rec reaches the screen once it
    // has been copied to the kit's buffer.
    MasterRecord form;
    // Taken from GBL.FLKNUMB at the first prime. It is kept here because the breed and ewe family
    // lookups overwrite that global while the form is open.
    std::uint16_t flock = 0;
    // Keeps a later prime on the same state from taking the flock again.
    bool opened = false;
    // Null until prime or read has run, which is why focusControl tests it.
    std::shared_ptr<const ControlMap> controls;
};

// The state belongs to the form instance, so the handlers below capture no record data and look it
// up here each time they run.
MasterFormState& stateOf(ui::FormAccess& f)
{
    return f.state<MasterFormState>();
}

// The cast is unchecked: the form's record has to be an ADAMD record, as masterRecordMember must
// provide.
ADAMD::Record& bufferOf(ui::FormAccess& f)
{
    return *static_cast<ADAMD::Record*>(f.record());
}

// Derives a field id from the control's number, so a value with no column in the record can still
// be placed, found and focused like a record field.
FieldId heldOf(Control c)
{
    return ui::heldField(static_cast<int>(c));
}

QString q(std::string_view text)
{
    return ui::fromUtf8(text);
}

// Trims blanks at both ends, so an entry of blanks alone is stored as an empty string and the
// rules see it as not filled in.
std::string typed(const QString& text)
{
    return text.trimmed().toStdString();
}

// Runs `rule` on the form's MasterRecord with what the fields hold now, and
// shows what it left: the record, the held values, the controls' states.
template <class Rule>
void withMaster(UpdateForm& f, Rule&& rule)
{
    // The rule is handed the MasterRecord by reference and may change rec as well as the held
    // values; only rec needs copying, as the held fields read the state directly.
    MasterFormState& s = stateOf(f);
    f.apply([&](DataContext& ctx, void* record) {
        auto& buffer = *static_cast<ADAMD::Record*>(record);
        // Comes before the rule, because what the user typed into record fields stands in the
        // buffer and not yet in rec.
        s.form.rec = buffer;
        rule(ctx, s.form);
        // Without this step a rule's changes to rec would be lost at the next copy from the
        // buffer.
        buffer = s.form.rec;
    });
}

// Collects the fields in the order they are added and notes the control of each in the shared map.
// The finished list is handed over by take.
class MasterFields {
public:
    // The map is shared with the form's looks, prime and read hooks, so entries made here are seen
    // by them later.
    explicit MasterFields(std::shared_ptr<ControlMap> controls) : controls_(std::move(controls)) {}

    FormField& add(Control c, FormField f)
    {
        // A field shown again elsewhere (the identity on the other tabs) leaves
        // the field to the control it stands for, so that its look and a
        // refusal's focus find it.
        if (c != Control::None) (*controls_)[f.field.index] = c;
        // The reference returned points into the vector, and the next add may move its elements.
        // Finish setting up one field before adding another, as masterFields does.
        fields_.push_back(std::move(f));
        return fields_.back();
    }
    // A record field whose reactions run as it is left.
    FormField& field(Control c, FieldId field, const char* label, const char* tip = "", const char* tab = "")
    {
        // Record fields need no getter or setter of their own: the kit edits the buffer, and
        // withMaster carries the value to the rules.
        FormField f{field, q(label), q(tip)};
        f.tab = q(tab);
        f.leave = leaveAs(c);
        return add(c, std::move(f));
    }
    // A value the form holds (a code as typed, a part, a parent's identity).
    FormField& held(Control c, const char* label, std::string& (*value)(MasterRecord&), int length,
                    const char* tab = "")
    {
        FormField f{heldOf(c), q(label), QString()};
        f.tab = q(tab);
        // Both functions find the value through the form at the time of the call, so the
        // definition itself holds no data of one animal.
        f.held = ui::HeldValue{[value](UpdateForm& form) { return q(value(stateOf(form).form)); },
                               [value](UpdateForm& form, const QString& text) {
                                   // Writes to the state at once, past the record buffer; it is
                                   // the leave reaction that then lets the rules act on the new
                                   // text.
                                   value(stateOf(form).form) = typed(text);
                               },
                               length};
        f.leave = leaveAs(c);
        return add(c, std::move(f));
    }
    // A code field: the code typed, its description beside it, F4 its lookup.
    FormField& code(Control c, CodeText MasterLocals::*text, const char* label, const char* tip, int length,
                    const char* tab = "")
    {
        FormField f{heldOf(c), q(label), q(tip)};
        f.tab = q(tab);
        // The setter replaces the code and leaves the description alone, so the text beside the
        // field changes when a rule or a reload sets it.
        f.held = ui::HeldValue{[text](UpdateForm& form) { return q((stateOf(form).form.LOC.*text).code); },
                               [text](UpdateForm& form, const QString& value) {
                                   (stateOf(form).form.LOC.*text).code = typed(value);
                               },
                               length};
        f.describe = [text](UpdateForm& form, const QString&) -> std::optional<QString> {
            return q((stateOf(form).form.LOC.*text).description);
        };
        f.leave = leaveAs(c);
        // The control goes along with the member pointer because chooseCode finds the table,
        // category and breed filter by control, but stores the result by member.
        f.lookupKey = [c, text](UpdateForm& form) { chooseCode(form, c, text); };
        return add(c, std::move(f));
    }

    // Moves the list out, so call it once, after the last field has been added.
    std::vector<FormField> take() { return std::move(fields_); }

    // Static and public so that parentField can give its own fields the same reaction. The
    // function returned gives false when the rules refuse the entry.
    static std::function<bool(UpdateForm&)> leaveAs(Control c)
    {
        return [c](UpdateForm& f) {
            // OK runs the checks of its own; a reaction runs as its field is left.
            if (f.completing()) return true;
            // Declared outside the lambda because the outcome is needed after withMaster has put
            // the record back.
            FieldOutcome out;
            withMaster(f, [&](DataContext& ctx, MasterRecord& m) {
                // Made for this one call with the form as parent, so any selection window the rule
                // asks for opens over the form.
                MasterLookupWindows lookups(ctx, &f);
                out = leaveField(ctx, m, c, ctx.errors().port(), lookups);
            });
            // Moves the focus after the record has been shown again. The rule may name another
            // control than the one being left.
            if (!out.accepted) focusControl(f, out.focus);
            return out.accepted;
        };
    }

    static void focusControl(UpdateForm& f, Control c);

private:
    // F4 in a code field: the code's selection window at once; the code
    // chosen stands in the field, and leaving the field takes it up.
    static void chooseCode(UpdateForm& f, Control c, CodeText MasterLocals::*text)
    {
        const CodeMember* member = codeMember(c);
        // Nothing happens for a control without a code table entry, or when the record is only
        // being viewed.
        if (!member || f.request() == Request::View) return;
        MasterFormState& s = stateOf(f);
        MasterLookupWindows lookups(f.context(), &f);
        // The member decides which table's window opens and narrows it by category and breed; the
        // flock comes from the record. The last filter value, the sex, is 0 because code tables do
        // not use it.
        const auto chosen = lookups.choose(
            lookupOf(member->table),
            LookupFilter{std::string(member->category), breedFilterOf(*member, s.form), s.form.rec.HRDNUMB, 0});
        // A window closed without a choice leaves the typed code as it was.
        if (!chosen) return;
        (s.form.LOC.*text).code = chosen->code;
        // The choice went into the state and not through withMaster, so the field has to be
        // redrawn here.
        f.refresh();
    }

    // Written by add and read by the form's hooks through their own shared pointers after this
    // builder is gone.
    std::shared_ptr<ControlMap> controls_;
    std::vector<FormField> fields_;
};

// Searches the map backwards, from control to field. Control::None, a missing map or a control
// with no field leaves the focus where it is, so callers may pass an outcome's focus without
// testing it.
void MasterFields::focusControl(UpdateForm& f, Control c)
{
    const auto& controls = stateOf(f).controls;
    if (c == Control::None || !controls) return;
    for (const auto& [field, control] : *controls)
        if (control == c) {
            f.focusField(FieldId{field});
            return;
        }
}

// The parents' fields: the identity typed or chosen, its name beside it.
FormField& parentField(MasterFields& fields, Control c, const char* label, std::uint32_t MasterLocals::*number,
                       std::string MasterLocals::*identity, std::string MasterLocals::*name, char sex)
{
    // Built by hand instead of through held, since the parent needs a lookup that sets three
    // values at once: number, identity and name. Typing sets the identity alone and leaves the
    // rest to the leave reaction.
    FormField f{heldOf(c), q(label), QString()};
    f.tab = QStringLiteral("&Numbers");
    f.held = ui::HeldValue{[identity](UpdateForm& form) { return q(stateOf(form).form.LOC.*identity); },
                           [identity](UpdateForm& form, const QString& text) {
                               stateOf(form).form.LOC.*identity = typed(text);
                           },
                           14};
    // The name is read from the state at each call, so it follows both a lookup and a reaction to
    // a typed identity.
    f.describe = [name](UpdateForm& form, const QString&) -> std::optional<QString> {
        return q(stateOf(form).form.LOC.*name);
    };
    f.leave = MasterFields::leaveAs(c);
    f.lookupKey = [number, identity, name, sex](UpdateForm& form) {
        if (form.request() == Request::View) return;
        MasterLookupWindows lookups(form.context(), &form);
        // The sex limits the animals offered: 'M' for the sire, 'F' for both dams. Flock 0 and the
        // empty texts belong to filters this lookup does not read.
        if (const auto chosen = lookups.choose(Lookup::SelAnimals, LookupFilter{"", "", 0, sex})) {
            // The animal picked, not the first of its identity, is the parent.
            MasterLocals& loc = stateOf(form).form.LOC;
            // The number goes in together with the identity and name, so the three values describe
            // the same animal.
            loc.*number = chosen->number;
            loc.*identity = chosen->code;
            loc.*name = chosen->description;
            form.refresh();
        }
    };
    return fields.add(c, std::move(f));
}

// The identity number shown again on the other tabs.
FormField identityShown(const char* tab)
{
    FormField f{ADAMD::IDENNUMB, QStringLiteral("Identity Number .:"), QString()};
    f.tab = q(tab);
    // Shown without a leave reaction; the editable identity is the field on the General tab.
    f.displayOnly = true;
    return f;
}

// Returns a copy of the finished field. Changing that copy has no effect on the form, because the
// list keeps its own.
FormField checkField(MasterFields& fields, Control c, FieldId field, const char* label, const char* tip)
{
    FormField& f = fields.field(c, field, label, tip, "&Status");
    f.checkBox = true;
    f.group = QStringLiteral("General Animal Status Codes");
    return f;
}

// The letters are the stored values. lookOf locks "A" and "D" by these same letters, so change
// both places together.
std::vector<std::pair<QString, QString>> udderOptions()
{
    return {{QStringLiteral("A"), QStringLiteral(" Active")},
            {QStringLiteral("D"), QStringLiteral(" Dead")},
            {QStringLiteral("N"), QStringLiteral(" Not Applicable")}};
}

// A plain function, because held takes a function pointer and an element of the LAR array cannot
// be named by a member pointer.
std::string& part1(MasterRecord& m)
{
    return m.LAR[0];
}
std::string& part2(MasterRecord& m)
{
    return m.LAR[1];
}
std::string& part3(MasterRecord& m)
{
    return m.LAR[2];
}
// Lets held reach a text inside LOC through the same function type as the identity parts.
std::string& familyText(MasterRecord& m)
{
    return m.LOC.FAMILY;
}

// The order of the calls is the order of the fields, and a field marked sameRow belongs beside the
// one added just before it. Insert new fields with that in mind.
std::vector<FormField> masterFields(std::shared_ptr<ControlMap> controls)
{
    MasterFields fields(std::move(controls));
    const char* general = "&General";

    FormField& flock = fields.field(Control::Flock, ADAMD::HRDNUMB, "Flock Number .:", "", general);
    flock.picture = "@n_6";
    flock.history = true;
    // The flock name is no column of the record; it is kept in LOC, where the lookup below and the
    // rules put it.
    flock.describe = [](UpdateForm& f, const QString&) -> std::optional<QString> {
        return q(stateOf(f).form.LOC.FLKNAME);
    };
    // Goes through withMaster because HRDNUMB is a record field: a change made to the state alone
    // would be overwritten by the buffer at the next rule.
    flock.lookupKey = [](UpdateForm& f) {
        MasterLookupWindows lookups(f.context(), &f);
        if (const auto chosen = lookups.choose(Lookup::SelFlock, {}))
            withMaster(f, [&](DataContext&, MasterRecord& m) {
                // The lookup's number is wider than the record's field, hence the narrowing to 16
                // bits.
                m.rec.HRDNUMB = static_cast<std::uint16_t>(chosen->number);
                m.LOC.FLKNAME = chosen->description;
            });
    };
    FormField& breed = fields.field(Control::Breed, ADAMD::BRDCODE, "Breed Code .:", "", general);
    breed.history = true;
    breed.describe = [](UpdateForm& f, const QString&) -> std::optional<QString> {
        return q(stateOf(f).form.LOC.BREEDNAME);
    };
    breed.lookupKey = [](UpdateForm& f) {
        MasterLookupWindows lookups(f.context(), &f);
        MasterFormState& s = stateOf(f);
        // The flock is passed in the global as well as in the filter, and the global keeps this
        // value after the window closes.
        GBL.FLKNUMB = s.form.rec.HRDNUMB;
        // This lookup returns a code with an empty description, so the breed name is not set from
        // the choice.
        if (const auto chosen = lookups.choose(Lookup::SelFlockBreed, LookupFilter{"", "", s.form.rec.HRDNUMB, 0}))
            withMaster(f, [&](DataContext&, MasterRecord& m) { m.rec.BRDCODE = chosen->code; });
    };
    fields.field(Control::BirthDate, ADAMD::BRTDATE, "Birth Date .:", "", general).picture = "@d06B";
    fields.field(Control::Siblings, ADAMD::NUMBSIBL, "Birth Siblings (1 of) .:", "", general).picture = "@n3";
    // Structure and the four identity fields after it form one group: the choice between
    // structured and free format, three parts, and the whole identity.
    FormField& structure = fields.field(Control::Structure, ADAMD::STRUCTIDNO, "Identity Number .:", "", general);
    structure.options = {{QStringLiteral("S"), QStringLiteral("Structured")},
                         {QStringLiteral("F"), QStringLiteral("Free Format")}};
    structure.optionsAcross = true;
    // Each part holds up to 6 characters and has no label. Its tip is filled in later by lookOf
    // from the layout of the parts.
    fields.held(Control::IdentityPart1, "", part1, 6, general);
    FormField& p2 = fields.held(Control::IdentityPart2, "", part2, 6, general);
    p2.sameRow = true;
    FormField& p3 = fields.held(Control::IdentityPart3, "", part3, 6, general);
    p3.sameRow = true;
    FormField& identity = fields.field(Control::Identity, ADAMD::IDENNUMB, "", "", general);
    identity.sameRow = true;
    fields.field(Control::Name, ADAMD::NAME, "Name .:", "", general).history = true;
    // A held text of up to 25 characters, not a record field, so the lookup can write to the state
    // and refresh without withMaster.
    FormField& family = fields.held(Control::Family, "Ewe Family .:", familyText, 25, general);
    family.lookupKey = [](UpdateForm& f) {
        MasterLookupWindows lookups(f.context(), &f);
        MasterFormState& s = stateOf(f);
        GBL.FLKNUMB = s.form.rec.HRDNUMB;
        if (const auto chosen = lookups.choose(Lookup::SelEweFamily, LookupFilter{"", "", s.form.rec.HRDNUMB, 0})) {
            s.form.LOC.FAMILY = chosen->code;
            f.refresh();
        }
    };
    fields.field(Control::NameExt, ADAMD::NAMEEXT, "Name Ext .:", "", general).history = true;
    fields.code(Control::Gender, &MasterLocals::GENDER, "Gender Code .:", "", 3, general);
    fields.code(Control::RegStatus, &MasterLocals::REGSTATUS, "Registration Status .:", "", 3, general);
    fields.code(Control::IdnMethod, &MasterLocals::IDNMETHOD, "Identification Method .:", "", 3, general);
    fields.code(Control::Section, &MasterLocals::SECCODE, "Section .:", "", 3, general);
    fields.code(Control::Colour, &MasterLocals::COLOUR, "Colour Code .:", "", 3, general);
    fields.code(Control::Country, &MasterLocals::COUNTRY, "Country Code. :", "", 3, general);
    // The active status carries a rights entry of its own, which the other codes here do not.
    fields.code(Control::ActiveStatus, &MasterLocals::ACTIVESTATUS, "Active Status .:", "", 3, general).rightsEntry =
        std::string(ActiveStatusEntry);
    FormField& out = fields.field(Control::OutDate, ADAMD::OUTDATE, "Out of Flock .:", "", general);
    out.picture = "@d06B";
    out.sameRow = true;
    fields.code(Control::HornPoll, &MasterLocals::HORNPOLL, "Horn/Poll Status .:", "", 3, general);
    fields.code(Control::EyeCode, &MasterLocals::EYECODE, "Eye Pigmentation .:", "", 3, general);
    fields.code(Control::Temperament, &MasterLocals::TEMPERAMENT, "Temperament .:", "", 3, general);
    fields.code(Control::Wisa, &MasterLocals::WISA, "Where-is-Animal .:", "", 3, general);
    FormField& wisaDate = fields.field(Control::WisaDate, ADAMD::WISADATE, "Since .:", "", general);
    wisaDate.picture = "@d06B";
    wisaDate.sameRow = true;
    // Group codes may be 8 characters long, against 3 for the other codes on this tab.
    fields.code(Control::ProdGroup, &MasterLocals::PRODGRP, "Production Group Code .:", "", 8, general);
    FormField& pgDate = fields.field(Control::PgDate, ADAMD::PGDATE, "Since .:", "", general);
    pgDate.picture = "@d06B";
    pgDate.sameRow = true;
    fields.code(Control::FeedGroup, &MasterLocals::FEEDGRP, "Feeding Group Code .:", "", 8, general);
    FormField& fgDate = fields.field(Control::FgDate, ADAMD::FGDATE, "Since .:", "", general);
    fgDate.picture = "@d06B";
    fgDate.sameRow = true;
    // Set by the breeding groups only.
    FormField bredGroup{heldOf(Control::None), QStringLiteral("Breeding Group Code .:"), QString()};
    bredGroup.tab = q(general);
    // The setter does nothing: even if the kit were to write to the field, the breeding group
    // would stay as it is.
    bredGroup.held = ui::HeldValue{[](UpdateForm& f) { return q(stateOf(f).form.LOC.BREDGRP.code); },
                                   [](UpdateForm&, const QString&) {}, 14};
    bredGroup.describe = [](UpdateForm& f, const QString&) -> std::optional<QString> {
        return q(stateOf(f).form.LOC.BREDGRP.description);
    };
    bredGroup.displayOnly = true;
    fields.add(Control::None, bredGroup);
    FormField bgDate{ADAMD::BGDATE, QStringLiteral("Since .:"), QString()};
    bgDate.tab = q(general);
    bgDate.picture = "@d06B";
    bgDate.displayOnly = true;
    bgDate.sameRow = true;
    fields.add(Control::None, bgDate);

    fields.add(Control::None, identityShown("&Status"));
    checkField(fields, Control::PregStatus, ADAMD::PREGSTATUS, "Pregnancy Status .:",
               "Animal's pregnancy status {Marked = Pregnant}");
    checkField(fields, Control::LactStatus, ADAMD::LACTSTATUS, "Lactation Status .:",
               "Animal's lactation status {Marked = Lactating}");
    checkField(fields, Control::FertStatus, ADAMD::FERTSTATUS, "Fertility Status .:",
               "Animal's fertlity status {Marked = Fertile}");
    checkField(fields, Control::VetStatus, ADAMD::VETSTATUS, "Veterinary Status .:",
               "Animal's veterinary status {Marked = Must be seen by Vet}");
    checkField(fields, Control::ActStatus, ADAMD::ACTSTATUS, "Active Breeding Sire .:",
               "Sire Breeding Status {Mark = Animal is Active}");
    // Both udder halves share the options and the group; only the control, the field and the label
    // differ.
    for (const auto& [c, field, label] : {std::tuple{Control::RfqStatus, ADAMD::RFQSTATUS, "Right"},
                                          std::tuple{Control::LfqStatus, ADAMD::LFQSTATUS, "Left"}}) {
        FormField& udder = fields.field(c, field, label, "", "&Status");
        udder.options = udderOptions();
        udder.optionsAcross = true;
        udder.group = QStringLiteral("Udder Status Codes");
    }
    const char* status = "&Status";
    fields.field(Control::Category, ADAMD::CATEGORY, "Category .:", "", status);
    fields.field(Control::ClsRating, ADAMD::CLSRATING, "Classification Rating .:", "", status);
    // Each row gives control, field, label and display picture. A status field that needs nothing
    // more than a picture and history can be added as a row here.
    const std::tuple<Control, FieldId, const char*, const char*> statusFields[] = {
        {Control::InsDate, ADAMD::INSDATE, "Inspection Date .:", "@d06B"},
        {Control::LactNumb, ADAMD::LACTNUMB, "Lactation No .:", "@n3"},
        {Control::NumbProg, ADAMD::NUMBPROG, "Number of Progeny .:", "@n5"},
        {Control::NumbEmbProg, ADAMD::NUMBEMBPROG, "Number of Embryo Progeny .:", "@n5"},
        {Control::LastCalfDate, ADAMD::LASTCALFDATE, "Last Lamb Date .:", "@d06B"},
        {Control::ProjDryDate, ADAMD::PROJDRYDATE, "Projected Wean Date .:", "@d06B"},
        {Control::ExpCalfDate, ADAMD::EXPCALFDATE, "Expected Lamb Date .:", "@d06B"},
        {Control::RandValue, ADAMD::RANDVALUE, "Rand Value .:", "@n12.2B"},
        {Control::NoSteroids, ADAMD::NOSTEROIDS, "Endocrine Treatments .:", "@n6B"},
        {Control::SterDate, ADAMD::STERDATE, "Date of Last Endocrine App .:", "@d06B"},
    };
    for (const auto& [c, field, label, picture] : statusFields) {
        FormField& f = fields.field(c, field, label, "", status);
        f.picture = picture;
        f.history = true;
    }

    const char* numbers = "&Numbers";
    fields.add(Control::None, identityShown(numbers));
    fields.field(Control::BldNumb, ADAMD::BLDNUMB, "DNA/Blood Number .:", "", numbers).history = true;
    fields.field(Control::RegNumb, ADAMD::REGNUMB, "Registration Number .:", "", numbers);
    fields.field(Control::TatNumb, ADAMD::TATNUMB, "Tattoo Number .:", "", numbers).history = true;
    FormField& tag = fields.field(Control::EltNumb, ADAMD::ELTNUMB, "Electronic Number .:", "", numbers);
    tag.button = ui::FieldButton{QStringLiteral("RFID Tag No."), QStringLiteral("Read RFID Tag Number for the Animal"),
                                 [](UpdateForm& f) {
                                     // An empty setting becomes a blank, which matches neither
                                     // reader below. No device is then called, and takeTagRead
                                     // still runs with an empty tag.
                                     const char type = GBL.TAGTYPE.empty() ? ' ' : GBL.TAGTYPE[0];
                                     TagRead read;
                                     // Only the 'H' branch can fill the identity; for 'L' it stays
                                     // empty.
                                     std::string identity, number;
                                     if (type == 'H')
                                         read.read = devices::ProgramUHFTagOldAnimals(f.context(), bufferOf(f).ANIMNUMB,
                                                                                      identity, number, &f) == 1;
                                     else if (type == 'L')
                                         read.read =
                                             devices::ReadLowFrequencyTagNumbers(f.context(), number, nullptr, &f) == 1;
                                     read.identity = identity;
                                     read.tag = number;
                                     FieldOutcome out;
                                     // The tag is read before withMaster starts, so the device
                                     // windows are closed by the time the record is copied in and
                                     // the rule decides what to take over.
                                     withMaster(f, [&](DataContext&, MasterRecord& m) { out = takeTagRead(m, type, read); });
                                     MasterFields::focusControl(f, out.focus);
                                 }};
    fields.field(Control::BndNumb, ADAMD::BNDNUMB, "Brand Number .:", "", numbers).history = true;
    fields.field(Control::IntNumb, ADAMD::INTNUMB, "International Registration Number .:", "", numbers).history = true;
    fields.field(Control::NaabNumb, ADAMD::NAABNUMB, "NAAB Number or AI Code .:", "", numbers).history = true;
    fields.code(Control::BlackMark1, &MasterLocals::BLACKMARK1, "Black Mark/Comment No. 1 .:", "", 3, numbers);
    fields.code(Control::BlackMark2, &MasterLocals::BLACKMARK2, "Black Mark/Comment No. 2 .:", "", 3, numbers);
    fields.code(Control::BlackMark3, &MasterLocals::BLACKMARK3, "Black Mark/Comment No. 3 .:", "", 3, numbers);
    // Each parent is passed as three LOC members, which must belong to the same parent: number,
    // identity and name.
    parentField(fields, Control::SireIden, "Sire's Identity Number .:", &MasterLocals::SIRENUMB,
                &MasterLocals::SIREIDENNUMB, &MasterLocals::SIRENAME, 'M');
    parentField(fields, Control::GdamIden, "Biological Dam's Identity Number .:", &MasterLocals::GDAMNUMB,
                &MasterLocals::GDAMIDENNUMB, &MasterLocals::GDAMNAME, 'F');
    parentField(fields, Control::SdamIden, "Surrogate Dam's Identity Number .:", &MasterLocals::SDAMNUMB,
                &MasterLocals::SDAMIDENNUMB, &MasterLocals::SDAMNAME, 'F');

    // Below the sheet: who changed the record last.
    const std::tuple<FieldId, const char*, const char*, bool> audit[] = {
        {ADAMD::USERNAME, "Last Modified by: Name .:", "", false},
        {ADAMD::USERDATE, "on Date .:", "@d06B", true},
        {ADAMD::USERTIME, "at Time .:", "@t01B", true},
    };
    // These fields carry no leave reaction and no control. The last column puts date and time on
    // the row of the name.
    for (const auto& [field, label, picture, same] : audit) {
        FormField f{field, q(label), QString()};
        f.picture = picture;
        f.displayOnly = true;
        f.belowSheet = true;
        f.sameRow = same;
        fields.add(Control::None, std::move(f));
    }
    return fields.take();
}

// Turns the rules' state of a control into what the kit draws. A field that is not in the map,
// such as an audit field, keeps the default look.
FieldLook lookOf(UpdateForm& f, const ControlMap& controls, const FormField& field)
{
    FieldLook look;
    const auto at = controls.find(field.field.index);
    if (at == controls.end() || at->second == Control::None) return look;
    const MasterRecord& m = stateOf(f).form;
    const Control c = at->second;
    look.locked = m.state(c).locked;
    look.required = m.state(c).required;
    // With "A" and "D" locked, "N" is the one udder option left to pick.
    if ((c == Control::RfqStatus || c == Control::LfqStatus) && m.udderNotApplicableOnly)
        look.lockedOptions = {QStringLiteral("A"), QStringLiteral("D")};
    if (c == Control::IdentityPart1 || c == Control::IdentityPart2 || c == Control::IdentityPart3) {
        // Relies on the three part controls following one another in the enum: IdentityPart1 gives
        // 0 and IdentityPart3 gives 2, the index into partLayout.
        const std::size_t part = static_cast<std::size_t>(c) - static_cast<std::size_t>(Control::IdentityPart1);
        look.tip = q(m.partLayout[part].tip);
    }
    return look;
}

// OK: the checks in order, their questions asked before anything is written,
// then the save in one write scope.
// OK's checks, which the kit runs before the save and again inside its scope
// against the records as stored, and the save.
void writeMaster(ui::FormDefinition& def)
{
    ui::CheckedWrite<OkOutcome> w;
    // Brings the typed record fields into the MasterRecord, so that the checks judge what is on
    // the screen.
    w.take = [](UpdateForm& f) { stateOf(f).form.rec = bufferOf(f); };
    w.check = [](UpdateForm& f) {
        DataContext& ctx = f.context();
        MasterFormState& s = stateOf(f);
        const OkOutcome checked = runOkChecks(ctx, s.form, ctx.errors().port());
        // The checks may change the record, so the result goes back to the buffer whether they
        // passed or not.
        bufferOf(f) = s.form.rec;
        return checked;
    };
    w.passed = [](const OkOutcome& checked) { return checked.passed; };
    // Refreshes first to show what the checks changed, then moves the focus to the control they
    // named.
    w.refused = [](UpdateForm& f, const OkOutcome& checked) {
        f.refresh();
        MasterFields::focusControl(f, checked.focus);
    };
    w.save = [](UpdateForm& f) {
        // A refused write leaves the form as typed (another user's save: the kit reopens it).
        MasterFormState& s = stateOf(f);
        // The login is clipped of its padding before it is handed to the save along with the
        // record.
        const int rc = saveMasterRecord(f.context(), s.form, std::string(clip(GBL.CURRENTLOGIN)));
        // Copied back for a failed save too, so buffer and MasterRecord agree whatever the return
        // code is.
        bufferOf(f) = s.form.rec;
        // Zero means saved. Any other code redraws the form and is passed on to the kit.
        if (rc != 0) f.refresh();
        return rc;
    };
    // Returns a reference into the state, so the kit works on the VALIDATED flag itself and not on
    // a copy.
    w.keep = ui::keptAtOk<bool>([](UpdateForm& f) -> bool& { return stateOf(f).form.LOC.VALIDATED; });
    ui::setCheckedWrite(def, std::move(w));
}

}  // namespace

ui::FormDefinition masterRecordForm(const ui::RightsSetUp& setUpRights, bool viewLooksUpNames)
{
    // Made before the fields, which fill it, and captured by the hooks below, which keep it alive
    // as long as the definition.
    auto controls = std::make_shared<ControlMap>();
    ui::FormDefinition def;
    def.member = masterRecordMember();
    def.insertCaption = QStringLiteral("Add a new Animal record");
    def.changeCaption = QStringLiteral("Edit the Animal record");
    def.batchInsert = true;
    def.fields = masterFields(controls);
    def.memos = {ui::remarksMemo(ADAMD::Remarks, QString(), true, QStringLiteral("&Numbers"))};
    def.setUpRights = setUpRights;
    // Prepares an empty record for an insert.
    def.prime = [controls](ui::FormAccess& f) {
        MasterFormState& s = stateOf(f);
        s.controls = controls;
        // With batch inserts prime can run again. If the form opened with flock 7 and a breed
        // lookup set the global to 9, the next animal is still primed with flock 7.
        if (!s.opened) s.flock = GBL.FLKNUMB;
        s.opened = true;
        s.form.request = Request::Insert;
        primeMasterRecord(f.context(), s.form, s.flock);
        bufferOf(f) = s.form.rec;
    };
    // Serves a change and a view. The reopen hook is a copy of this function, so it has to be
    // assigned after it.
    def.read = [controls, viewLooksUpNames](UpdateForm& f) {
        MasterFormState& s = stateOf(f);
        s.controls = controls;
        s.opened = true;
        s.form.request = f.request();
        // The form's view shows the record as stored; a change looks up its names.
        if (f.request() == Request::Change || viewLooksUpNames) {
            // Fills the MasterRecord from the stored record, including the names and code texts
            // held beside it.
            loadMasterRecord(f.context(), s.form, bufferOf(f));
            // Lookups and rules that go by the global flock then work with the flock of the animal
            // being edited.
            if (f.request() == Request::Change) GBL.FLKNUMB = s.form.rec.HRDNUMB;
        } else {
            // Sets the working copy and the record as read to the same values; the names and codes
            // in LOC are not looked up on this path.
            s.form.rec = s.form.asRead = bufferOf(f);
        }
        bufferOf(f) = s.form.rec;
    };
    // Another user's save refused OK: the form is read again from the animal as stored.
    def.reopen = def.read;
    // Evaluated per field whenever the kit asks, so a lock or requirement changed by a rule shows
    // without rebuilding the definition.
    def.looks = [controls](UpdateForm& f, const FormField& field) { return lookOf(f, *controls, field); };
    writeMaster(def);
    return def;
}

// Entry point. The caller sets GLOBALREQUEST and, except for an insert, has the animal as the
// current ADATA01A record. The written pointer is passed on to the form and is left untouched by a
// refusal or a delete.
Response UpdMasterRecords(DataContext& ctx, AccessControl* access, const std::filesystem::path& settings,
                          QWidget* parent, const ui::RightsSetUp& setUpRights, std::int64_t* written)
{
    // Kept locally, because the delete path clears the global before the request has been carried
    // out.
    const Request request = ctx.GLOBALREQUEST;
    const WindowRights rights(access, masterRecordRights());
    // A refused opening clears the request and reports Cancelled in the global response as well as
    // in the return value.
    if (!openAllowed(ctx, rights)) {
        ctx.GLOBALREQUEST = Request::None;
        ctx.GLOBALRESPONSE = Response::Cancelled;
        return Response::Cancelled;
    }
    auto animal = ctx.access<ADATA01A>();
    // An insert has no stored row yet and passes 0; a change or view opens the row the caller
    // stands on.
    const std::int64_t rowid = request == Request::Insert ? 0 : animal->currentRowid();
    if (request == Request::Delete) {
        // No form: the check of the animal's dependent records, its
        // questions, and the cascade with the delete in one write scope.
        ctx.GLOBALREQUEST = Request::None;
        const Response response = deleteMasterAnimal(ctx, *access, animal.rec().ANIMNUMB);
        ctx.GLOBALRESPONSE = response;
        return response;
    }
    return ui::runUpdateForm(ctx, masterRecordForm(setUpRights), rowid, access, settings, parent, written);
}

}  // namespace vlk::animals
