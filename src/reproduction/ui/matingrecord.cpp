// NewMatingRecords and UpdMatingRecords: a ewe's mating on the kit's update
// form, its rules the area's (reproduction/matingrecord.h). A new mating
// derives its heat, takes its straws from the sire's stock and may record
// the ewe's mass, height and condition score; the first mating of a stored
// heat does the same but for the heat; a stored mating is changed or viewed
// without its stock and measurements. Each shows the ewe's health
// activities of the mating day with their treatments.
#include "reproduction/matingrecord.h"

#include <memory>

#include "common/animalparent.h"
#include "common/ui/flocklookups.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/globals.h"
#include "reproduction/heatrecord.h"
#include "reproduction/matingchecks.h"
#include "reproduction/semenstock.h"
#include "reproduction/ui/formparts.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "ui/lookupdefinition.h"

namespace vlk::reproduction {

using namespace vlk::dict;
using ui::FieldLook;
using ui::FormField;
using ui::UpdateForm;

namespace {

// Fields, the memo and the health tab name their tab by these caption texts, so whatever belongs
// together must use the same constant. matingHealth, for one, names the Remarks tab as the one its
// own tab goes before.
constexpr const char* kMatings = "&Matings";
constexpr const char* kRemarks = "&Remarks";
constexpr const char* kTreatments = "&Treatments";

// Numbers for the values kept in the window's state and not in a column of the mating's record.
// ui::heldField turns a number into a field id, and the operators' numbers also key the typed
// texts in WindowState::texts. ScoreOperator comes to 9, shown values count up from 20, and kSemen
// takes 19, so a new entry has 10 to 18 to go into.
enum Held {
    Sire = 0,
    Dam,
    Flask,
    Canister,
    Mass,
    MassOperator,
    Height,
    HeightOperator,
    Score,
    ScoreOperator,
    FirstShown = 20,
};

// The third number is 20 - 1 = 19, just under the first shown value, so that it meets neither a
// held number nor a shown one.
constexpr SemenIds kSemen{Flask, Canister, FirstShown - 1, ui::heldField(Sire)};

// Gives the rules' form inside the window's state by reference, so what a closure changes through
// it is changed for the whole window. The record being edited is reached by bufferOf, and the
// texts typed but not yet resolved lie beside the form in stateOf.
MatingForm& matingOf(ui::FormAccess& f)
{
    return stateOf<MatingForm>(f).form;
}

// Turns the field named by the area's rules into one on the screen; checkAndSave gets it together
// with matingOkChecks. Sire, dam, canister and the measurements have no column in the record and
// go by their held number. The heat observer is built on the insert form alone, and the
// measurements are missing from a stored mating's.
void focusOn(UpdateForm& f, MatingField field)
{
    const auto held = [&](int id) { f.focusField(ui::heldField(id)); };
    switch (field) {
        case MatingField::None: return;
        case MatingField::MatingDate: return f.focusField(ADOES::MATDATE);
        case MatingField::MatingTime: return f.focusField(ADOES::MATTIME);
        case MatingField::Impregnation: return f.focusField(ADOES::IMPREGNATION);
        case MatingField::Sire: return held(Sire);
        case MatingField::BiologicalDam: return held(Dam);
        case MatingField::Operator: return f.focusField(ADOES::MATHOPRNUMB);
        case MatingField::HeatObserver: return f.focusField(ADOES::OESHOPRNUMB);
        case MatingField::Straws: return f.focusField(ADOES::NOSTRAWS);
        case MatingField::Canister: return held(Canister);
        case MatingField::Mass: return held(Mass);
        case MatingField::MassOperator: return held(MassOperator);
        case MatingField::Height: return held(Height);
        case MatingField::HeightOperator: return held(HeightOperator);
        case MatingField::Score: return held(Score);
        case MatingField::ScoreOperator: return held(ScoreOperator);
    }
}


// A measurement taken at mating: its value typed through a picture, its
// operator typed by his identity or chosen with F4, needing the
// responsibility `code`.
struct Measure {
    Held value;
    Held op;
    const char* label;
    const char* picture;
    // One of decimal and whole is set and the other null: mass and score are decimals, height a
    // whole number. The code tests decimal and otherwise goes straight through whole, so a row
    // with both null would dereference a null member pointer.
    Decimal Measurements::*decimal;
    std::uint16_t Measurements::*whole;
    std::uint16_t Measurements::*flockOperator;
    // The code is looked for by responsibilityRefusal when the operator's field is left, and the
    // refusal is the text shown when he lacks it.
    const char* responsibility;
    const char* refusal;
};

// The closures built in addMeasures keep references to these rows and run long after that loop is
// over, so the array has to be static and may not become a local. The order of the rows is the
// order of the fields on the tab.
const Measure kMeasures[] = {
    {Mass, MassOperator, "Mass .:", "@n5.1B", &Measurements::mass, nullptr, &Measurements::massOperator, "012",
     "This Operator does not have Mass Measurement Responsibility"},
    {Height, HeightOperator, "Height .:", "@n6B", nullptr, &Measurements::height, &Measurements::heightOperator, "013",
     "This Operator does not have Height Measurement Responsibility"},
    {Score, ScoreOperator, "Condition Score .:", "@n-4.1B", &Measurements::score, nullptr,
     &Measurements::scoreOperator, "014", "This Operator does not have the Condition Score Responsibility"},
};

// A zero or negative decimal counts as not measured, and so does a height of 0. This decides
// whether the operator's field is open and required, and whether an operator is proposed: a mass
// of 52.5 opens it, 0.0 locks it.
bool measured(const Measurements& m, const Measure& measure)
{
    return measure.decimal ? (m.*measure.decimal).units() > 0 : m.*measure.whole != 0;
}

// The identity is what the user types and sees, the number what the form stores. No operator under
// that number gives an empty text. The cast relies on SelFlockOperator finding GUHOP records.
QString operatorIdentity(DataContext& ctx, std::uint16_t number)
{
    const RecordPtr found = ui::findNumber(ctx, common::SelFlockOperator(), number);
    return found ? q(clip(static_cast<const GUHOP::Record*>(found.get())->HOPRIDEN)) : QString();
}

QString operatorName(DataContext& ctx, std::uint16_t number)
{
    const RecordPtr found = ui::findNumber(ctx, common::SelFlockOperator(), number);
    return found ? q(clip(static_cast<const GUHOP::Record*>(found.get())->HOPRNAME)) : QString();
}

// Adds a value field and an operator field for each row of kMeasures. The value goes straight into
// MatingForm::measured as it is typed. The operator takes two steps: the typed identity waits in
// the window's texts, and leaving the field turns it into the number stored in the form.
void addMeasures(std::vector<FormField>& fields)
{
    for (const Measure& m : kMeasures) {
        FormField value{ui::heldField(m.value), q(m.label), QString()};
        value.tab = q(kMatings);
        value.group = QStringLiteral("Measured at Mating");
        value.held = ui::HeldValue{
            [&m](UpdateForm& f) {
                const Measurements& v = matingOf(f).measured;
                return m.decimal ? pictured(m.picture, v.*m.decimal) : pictured(m.picture, std::int64_t{v.*m.whole});
            },
            [&m](UpdateForm& f, const QString& text) {
                Measurements& v = matingOf(f).measured;
                // Empty text is read as 0, and text that is no number becomes 0 as well, so
                // clearing the field withdraws the measurement. A decimal is kept to one place,
                // 52.34 as 52.3; a height drops its fraction, 63.7 to 63, and a negative one is
                // held at 0 before it goes into the unsigned field.
                const auto typed = Decimal::parse(text.trimmed().isEmpty() ? "0" : text.trimmed().toStdString());
                const Decimal number = typed.value_or(Decimal::fromInt(0));
                if (m.decimal)
                    v.*m.decimal = number.rounded(1);
                else
                    v.*m.whole = static_cast<std::uint16_t>(std::max<std::int64_t>(0, number.truncated()));
            },
            6, true};
        // A value measured opens its operator; a condition score is out of
        // five, one above it told why and cleared.
        value.leave = [&m](UpdateForm& f) {
            // While the form is completing, the leave steps here let the field go at once, so they
            // bring up no refusal or list of their own at that point.
            if (f.completing()) return true;
            Decimal& score = matingOf(f).measured.score;
            const auto refusal = m.value == Score ? conditionScoreRefusal(score) : std::nullopt;
            if (refusal) score = Decimal::fromUnits(0, 1);
            // The refresh is needed even when nothing is refused, because matingLook locks or
            // opens the operator by the value just typed. With a refusal it comes after the score
            // is cleared, so the field shows the cleared score when the focus returns.
            f.refresh();
            if (refusal) return refuse(f, *refusal, ui::heldField(Score));
            return true;
        };
        fields.push_back(std::move(value));

        FormField op{ui::heldField(m.op), QStringLiteral("Opr Iden .:"), QString()};
        op.tab = q(kMatings);
        op.group = QStringLiteral("Measured at Mating");
        op.sameRow = true;
        op.held = ui::HeldValue{
            [&m](UpdateForm& f) {
                WindowState<MatingForm>& s = stateOf<MatingForm>(f);
                // A text that is present wins even when it is empty, so an identity the user has
                // wiped stays wiped on the screen. Until there is one, the identity comes from the
                // stored number.
                const auto at = s.texts.find(m.op);
                return at != s.texts.end() ? at->second
                                           : operatorIdentity(f.context(), s.form.measured.*m.flockOperator);
            },
            [&m](UpdateForm& f, const QString& text) { stateOf<MatingForm>(f).texts[m.op] = text.trimmed(); }, 6};
        // The name belongs to the stored number and not to the text being typed, so it changes
        // once the identity has been resolved by take.
        op.describe = [&m](UpdateForm& f, const QString&) -> std::optional<QString> {
            return operatorName(f.context(), matingOf(f).measured.*m.flockOperator);
        };
        // Sets the number and its identity together, so that the text shown and the operator
        // stored cannot part. Code that sets an operator here should go through it: the leave step
        // reads the text, and an empty one resets the number to 0.
        const auto take = [&m](UpdateForm& f, std::uint16_t number) {
            WindowState<MatingForm>& s = stateOf<MatingForm>(f);
            s.form.measured.*m.flockOperator = number;
            s.texts[m.op] = operatorIdentity(f.context(), number);
            f.refresh();
        };
        // A lookup closed without a choice leaves the operator as he was, unlike the list opened
        // by the leave step, which clears him.
        op.lookupKey = [take](UpdateForm& f) {
            if (const auto chosen =
                    ui::choose<GUSER06A>(ui::callFrom(f.context(), &f), common::SelFlockOperator(), &f))
                take(f, chosen->HOPRNUMB);
        };
        // An empty operator of a measurement proposes the flock's.
        op.enter = [&m, take](UpdateForm& f) {
            const MatingForm& form = matingOf(f);
            // Nothing is proposed for a value not measured, whose operator is locked, or over an
            // operator already given.
            if (!measured(form.measured, m) || form.measured.*m.flockOperator != 0) return;
            const HDHBT::Record& p = form.ewe.params;
            // Mass proposes GRWHOPRNUMB; height and score have a default of their own and fall
            // back on that one when it is 0. With HGTHOPRNUMB 0 and GRWHOPRNUMB 7, the height's
            // operator is proposed as 7.
            const std::uint16_t proposed = m.value == Mass     ? p.GRWHOPRNUMB
                                           : m.value == Height ? (p.HGTHOPRNUMB ? p.HGTHOPRNUMB : p.GRWHOPRNUMB)
                                                               : (p.CONHOPRNUMB ? p.CONHOPRNUMB : p.GRWHOPRNUMB);
            // The flock's default may be 0 or name an operator who is not on file; the field then
            // stays empty for the user to fill.
            if (operatorOnFile(f.context(), proposed)) take(f, proposed);
        };
        op.leave = [&m, take](UpdateForm& f) {
            if (f.completing()) return true;
            WindowState<MatingForm>& s = stateOf<MatingForm>(f);
            // Indexing the map adds an empty text when nothing was typed, and that is then treated
            // as no operator.
            const QString typed = s.texts[m.op];
            if (typed.isEmpty()) {
                s.form.measured.*m.flockOperator = 0;
                return true;
            }
            const RecordPtr found = ui::findCode(f.context(), common::SelFlockOperator(), {}, typed.toStdString());
            std::uint16_t number = found ? static_cast<const GUHOP::Record*>(found.get())->HOPRNUMB : 0;
            if (!found) {
                // An identity not on file opens the list in place of a refusal. Closing it without
                // a choice sets the number to 0 and keeps the user on the field with an empty
                // message, while the text he typed stays there to be corrected.
                const auto chosen = ui::choose<GUSER06A>(ui::callFrom(f.context(), &f), common::SelFlockOperator(), &f);
                if (!chosen) {
                    s.form.measured.*m.flockOperator = 0;
                    return refuse(f, {}, ui::heldField(m.op));
                }
                number = chosen->HOPRNUMB;
            }
            // The operator is taken before his responsibility is tested, so that a refusal brings
            // the user back to a field showing the identity and name it speaks of.
            take(f, number);
            if (const auto refusal = responsibilityRefusal(f.context(), number, m.responsibility, m.refusal))
                return refuse(f, *refusal, ui::heldField(m.op));
            return true;
        };
        fields.push_back(std::move(op));
    }
}

enum class Mode { Insert, FirstMating, Stored };

// Inserting is tested first, so a new mating is Insert whatever firstMating says. The mode is
// worked out when the form is built, to choose its fields, and again in matingLook, to lock the
// date.
Mode modeOf(const MatingForm& form)
{
    return form.inserting() ? Mode::Insert : form.firstMating ? Mode::FirstMating : Mode::Stored;
}

// The mode decides which fields exist at all: the heat observer and observation code are for an
// insert, the embryo's age and number for a row already stored, and the measurements for anything
// but a stored mating. What is locked or required among them is left to matingLook.
std::vector<FormField> matingFields(Mode mode)
{
    std::vector<FormField> fields;
    int id = FirstShown;
    const bool inserting = mode == Mode::Insert;
    addEwePanel(fields, id, [](UpdateForm& f) -> const ADAMD::Record& { return matingOf(f).ewe.animal; }, kMatings,
                ADOES::LACTNUMB);
    fields.push_back(shownRecord(ADOES::OESDATE, "Heat Date .:", "@d06B", kMatings));
    fields.push_back(shownRecord(ADOES::OESTIME, "Time .:", "@t01B", kMatings));
    fields.back().sameRow = true;
    fields.push_back(shownValue(id++, "Matings .:", [](UpdateForm& f) { return QString::number(matingOf(f).matings); },
                                kMatings, true, "@s6"));
    // The loop reaches the fields added so far, so its place matters: a field meant for the ewe's
    // panel must be added above it, and the mating's own fields below.
    for (FormField& f : fields) f.group = QStringLiteral("Ewe");

    // The heat follows a new mating's date, time and impregnation.
    const auto derive = [](UpdateForm& f) {
        if (f.completing()) return true;
        withForm<MatingForm>(f, [](DataContext& ctx, MatingForm& form) { deriveHeat(ctx, form); });
        return true;
    };
    FormField date = recordField(ADOES::MATDATE, "Mating Date .:", "", "@d06B", kMatings);
    date.history = true;
    date.leave = derive;
    fields.push_back(std::move(date));
    fields.push_back(shownRecord(ADOES::OESDIM, "Days Lactating or Age .:", "@s6", kMatings));
    fields.back().sameRow = true;
    FormField time = recordField(ADOES::MATTIME, "Mating Time .:", "", "@t01B", kMatings);
    time.history = true;
    time.leave = derive;
    fields.push_back(std::move(time));
    fields.push_back(
        shownRecord(ADOES::OESINTER, "Days since Previous Heat .:", mode == Mode::Insert ? "@n6B" : "@n3B", kMatings));
    fields.back().sameRow = true;

    FormField impregnation = systemCodeField(ADOES::IMPREGNATION, "Impregnation .:", "", "IMPC", kMatings);
    impregnation.leave = [](UpdateForm& f) {
        if (f.completing()) return true;
        withForm<MatingForm>(f, [](DataContext& ctx, MatingForm& form) {
            // The impregnation is accepted first, so that the heat is derived from the form as
            // that step leaves it.
            acceptImpregnation(ctx, form);
            deriveHeat(ctx, form);
        });
        return true;
    };
    fields.push_back(std::move(impregnation));
    fields.push_back(systemCodeField(ADOES::UTERUSSTATUS, "Uterus Status .:", "", "UTSC", kMatings));

    addMatingParties<MatingForm>(
        fields, Sire, Dam, kSemen, kMatings, [](UpdateForm& f) { return matingOf(f).newMating(); }, false);
    if (inserting) {
        FormField observer = operatorField(ADOES::OESHOPRNUMB, "Heat Observation Iden .:", "", kMatings);
        observer.leave = [](UpdateForm& f) {
            if (f.completing()) return true;
            const auto refusal =
                responsibilityRefusal(f.context(), bufferOf<MatingForm>(f).OESHOPRNUMB, "002",
                                      "This Operator does not have the Heat/Oestrus Observation Responsibility");
            // refuse is reached when there is a refusal; without one the first half is true and
            // the field is left.
            return !refusal || refuse(f, *refusal, ADOES::OESHOPRNUMB);
        };
        fields.push_back(std::move(observer));
    }

    // Built ahead of the branch because each mode puts it in a different place: after the plain
    // number of straws for a stored mating, or handed to addSemenFields among the flask and
    // canister fields for the others.
    FormField batch = recordField(ADOES::BATNUMB, "Semen Batch Number .:", "", "@s20", kMatings);
    batch.history = true;
    if (mode == Mode::Stored) {
        FormField straws = recordField(ADOES::NOSTRAWS, "No Straws .:", "", "@n4.2B", kMatings);
        straws.history = true;
        fields.push_back(std::move(straws));
        fields.push_back(std::move(batch));
    } else {
        addSemenFields<MatingForm>(
            fields, kSemen, kMatings, [](UpdateForm& f) { return matingOf(f).newMating(); }, std::move(batch));
    }
    if (!inserting) {
        FormField age = recordField(ADOES::EMBRYOAGE, "Embryo Age .:", "Embryo age {days}", "@n3B", kMatings);
        age.history = true;
        fields.push_back(std::move(age));
        FormField embryo =
            recordField(ADOES::EMBNUMB, "Embryo Number .:", "Unique Internal Number of the Embryo", "@n13B", kMatings);
        embryo.history = true;
        embryo.sameRow = true;
        fields.push_back(std::move(embryo));
    }
    FormField recommendation = systemCodeField(ADOES::RECOCODE, "Sire Recommendation .:", "", "SIRC", kMatings);
    // A new mating's empty code is the flock's default.
    recommendation.enter = [](UpdateForm& f) {
        MatingForm& form = matingOf(f);
        // A stored mating keeps its empty code, and a code already chosen is not overwritten. The
        // default itself is checked by codeOf before it is taken, so a number with no code behind
        // it is left out.
        if (!form.newMating() || bufferOf<MatingForm>(f).RECOCODE != 0) return;
        withForm<MatingForm>(f, [](DataContext& ctx, MatingForm& m) {
            if (!codeOf(ctx, m.ewe.params.SIRERECOMM).empty()) m.rec.RECOCODE = m.ewe.params.SIRERECOMM;
        });
    };
    fields.push_back(std::move(recommendation));
    if (inserting) fields.push_back(systemCodeField(ADOES::OESCODE, "Heat Observation Code .:", "", "OESC", kMatings));
    if (mode != Mode::Stored) addMeasures(fields);

    addStamps(fields, ADOES::MATUSERNAME, ADOES::MATUSERDATE, ADOES::MATUSERTIME, kRemarks);
    return fields;
}

// Gives the look of one field from the form's present state. Each group of fields returns as soon
// as it is settled, and the rules of the impregnation come last, for what remains.
FieldLook matingLook(UpdateForm& f, const FormField& field)
{
    FieldLook look;
    const MatingForm& form = matingOf(f);
    const ADOES::Record& r = bufferOf<MatingForm>(f);
    const HDHBT::Record& p = form.ewe.params;
    const int index = field.field.index;
    const auto is = [&](FieldId id) { return index == id.index; };
    const auto held = [&](int id) { return index == ui::heldField(id).index; };
    if (is(ADOES::OESDIM)) {
        shade(look, daysInMilkShade(r.OESDIM, p));
        return look;
    }
    if (is(ADOES::OESINTER)) {
        // An interval of 0 gets no shade.
        if (r.OESINTER != 0) shade(look, intervalShade(r.OESINTER, p));
        return look;
    }
    // This field is told by its label because its number is handed out while the fields are built.
    // The text must stay the same as in matingFields, or the shade is lost without any error.
    if (field.label == QStringLiteral("Matings .:")) {
        shade(look, matingsShade(form.matings, p));
        return look;
    }
    // A stored mating that was diagnosed keeps its date.
    if (is(ADOES::MATDATE) || is(ADOES::MATTIME)) {
        look.locked = modeOf(form) == Mode::Stored && !r.PDDATE.isNull();
        look.required = is(ADOES::MATDATE);
        return look;
    }
    for (const Measure& m : kMeasures)
        if (held(m.op)) {
            // Settled ahead of the test for an impregnation, so an operator without a measurement
            // is locked even while the mating's other fields are still open.
            look.locked = !measured(form.measured, m);
            look.required = !look.locked;
            return look;
        }
    // Until an impregnation is chosen, every mating field is open.
    if (r.IMPREGNATION == 0) return look;
    const std::string code = codeOf(f.context(), r.IMPREGNATION);
    matingEntryLook(look, impregnationFields(code, form.newMating()), field, Sire, Dam, kSemen);
    return look;
}

// The same names serve the opening of the window, its definition and its health tab. The last six
// come back as the entries in matingHealth, so a name changed here must change there too.
RightsList matingRights(std::string_view procedure)
{
    return formRights(std::string(procedure),
                      {"Access", "AHAInsBtn", "AHAEdtBtn", "AHADelBtn", "TrtInsBtn", "TrtEdtBtn", "TrtDelBtn"});
}

// The ewe's health activities of the mating day and their treatments.
HealthTab matingHealth(std::string_view procedure)
{
    HealthTab tab;
    tab.tab = q(kTreatments);
    tab.before = q(kRemarks);
    tab.rights = matingRights(procedure);
    tab.entries = {"AHAInsBtn", "AHAEdtBtn", "AHADelBtn", "TrtInsBtn", "TrtEdtBtn", "TrtDelBtn"};
    tab.category = "FER";
    tab.lactationHeading = "Lact";
    tab.followUpHeading = "Folllow-Up Treatment";
    // Read from the edited record on each call, so the activities are those of the date now on the
    // form and not of the one it was opened with.
    tab.day = [](UpdateForm& f) { return bufferOf<MatingForm>(f).MATDATE; };
    tab.ewe = [](UpdateForm& f) { return matingOf(f).ewe.animal.ANIMNUMB; };
    tab.takesBack = [](UpdateForm& f) { return matingOf(f).newMating(); };
    tab.procedure = std::string(procedure);
    return tab;
}

// Puts the whole window together from the opened form: table and rights, fields, remarks, looks,
// checks with saving, caption and health tab. The definition is filled through a reference into
// the result, so addHealthTab at the end receives it complete.
ReproductionForm matingForm(std::shared_ptr<const MatingForm> opened, AccessControl* access)
{
    // Read before the pointer is moved into keepOpened below, after which it is empty.
    const Mode mode = modeOf(*opened);
    ReproductionForm made;
    ui::FormDefinition& def = made.def;
    def.member.table = &ADREP02A::decl();
    def.member.parent = common::animalParent(*def.member.table);
    // A first mating runs under MatingProcedure like any other change of a row, since its heat is
    // already stored. Both entry functions test the rights of the same names.
    def.member.procedure = std::string(mode == Mode::Insert ? NewMatingProcedure : MatingProcedure);
    def.member.rights = matingRights(def.member.procedure);
    def.fields = matingFields(mode);
    def.memos = {ui::MemoField{ADOES::MatRemarks, QString(), QStringLiteral("Any remarks with regard to the mating"),
                               q(kRemarks), true}};
    keepOpened(def, std::move(opened));
    def.looks = matingLook;
    def.lockedView = true;
    checkAndSave<MatingForm>(def, matingOkChecks, focusOn, saveMating,
                             [](DataContext& ctx, MatingForm& form, UserPort& port) {
                                 form.answers = matingQuestions(ctx, form, port);
                             });
    // The caption goes by the mode before the request: a first mating is a change of a stored row
    // and still reads "Add a Mating Record for: ".
    def.caption = [mode](UpdateForm& f) {
        const std::string_view prefix = mode != Mode::Stored             ? "Add a Mating Record for: "
                                        : f.request() == Request::Change ? "Edit Mating Record for: "
                                                                         : "View Mating Record for: ";
        return eweCaption(prefix, matingOf(f).ewe.animal);
    };
    addHealthTab(made, matingHealth(def.member.procedure), access);
    return made;
}

}  // namespace

Response NewMatingRecords(DataContext& ctx, std::uint32_t ewe, const FormPlace& place, std::int64_t* written)
{
    // Set before anything can fail, so that each early return leaves the globals saying that
    // nothing was done.
    ctx.GLOBALREQUEST = Request::None;
    ctx.GLOBALRESPONSE = Response::Cancelled;
    // The rights are tested before openNewMating runs, so a user without them gets none of its
    // messages.
    if (!mayOpen(ctx, place, matingRights(NewMatingProcedure))) return Response::Cancelled;
    const auto opened = openNewMating(ctx, ewe, ctx.errors().port());
    if (!opened) return Response::Cancelled;
    // The row is 0 because the mating has none yet. The form is built on a const copy of what was
    // opened.
    return runForm(ctx, matingForm(std::make_shared<const MatingForm>(*opened), place.access), Request::Insert, 0,
                   place, written);
}

Response UpdMatingRecords(DataContext& ctx, Request request, std::uint32_t ewe, std::int64_t row,
                          const FormPlace& place, std::int64_t* written)
{
    // The opened form, the deletion and the window are handed over as functions, so runCycleForm
    // can pick what the request needs. The builder holds place by reference and may not be kept
    // beyond this call.
    return runCycleForm<MatingForm>(ctx, request, ewe, row, place, written, matingRights(MatingProcedure),
                                    deleteMating, openMatingChange, [&place](std::shared_ptr<const MatingForm> opened) {
                                        return matingForm(std::move(opened), place.access);
                                    });
}

}  // namespace vlk::reproduction
