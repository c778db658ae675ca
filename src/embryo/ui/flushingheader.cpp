// UpdEmbryoFlushingHeader: one flushing of a donor ewe on the kit's update
// form. Every rule is the area's (embryo/flushingheader.h): the form keeps a
// HeaderForm as its state, hands it each field the user leaves (the dam's
// synchronisation matings give her sires, the insemination and the mating
// operator), and lets it check the counts and save at OK. The four counts
// other parts of the system keep are typed only where the form's own
// control list allows.
#include "embryo/flushingheader.h"

#include <QColor>

#include <memory>

#include "common/animalparent.h"
#include "dictionary/generated/ADREP04A.h"
#include "embryo/ui/embryoparts.h"
#include "embryo/ui/embryowindows.h"
#include "runtime/userport.h"

namespace vlk::embryo {

using namespace vlk::dict;
using reproduction::bufferOf;
using reproduction::identityOf;
using reproduction::nameOf;
using reproduction::q;
using reproduction::shownValue;
using reproduction::withForm;
using ui::FieldLook;
using ui::FormField;
using ui::UpdateForm;

namespace {

// DamHeld numbers the dam's identity entry among the held fields. FirstShown starts the running
// number of the shown values: the three sires take 10 to 15, identity and name each, and the
// mating operator 16 and 17. A further held field must stay below 10.
enum Held { DamHeld = 0, FirstShown = 10 };

// Translates the answer of a rule into a field of this form. The dam is reached through her held
// field because the user types an identity there, not the number in BDAMNUMB. A new HeaderFocus
// value needs a case here, or the focus stays where it is.
void focusOn(UpdateForm& f, HeaderFocus focus)
{
    switch (focus) {
        case HeaderFocus::None: return;
        case HeaderFocus::FlushDate: f.focusField(ADFLH::FLUSHDATE); return;
        case HeaderFocus::Dam: f.focusField(ui::heldField(DamHeld)); return;
        case HeaderFocus::FlushOperator: f.focusField(ADFLH::FHOPRNUMB); return;
        case HeaderFocus::Usable: f.focusField(ADFLH::NOUSEEMB); return;
        case HeaderFocus::Fresh: f.focusField(ADFLH::NODIRIMP); return;
    }
}

// Runs one of the area's rules on the form's HeaderForm and lets focusOn place the focus it asks
// for; the result is what the leave hooks return. The rule is a plain function pointer, so a
// lambda passed here cannot capture anything.
bool ruled(UpdateForm& f, HeaderFocus (*rule)(DataContext&, HeaderForm&, UserPort&))
{
    return ruledBy(f, rule, focusOn);
}

// The common shape of the number entries, three digits wide. It sets no leave hook, so a count
// made with it alone changes nothing else on the form; totalled() adds that.
FormField counted(FieldId field, const char* label, const char* group, bool sameRow = false)
{
    FormField f = reproduction::recordField(field, label, "", "@n3", GeneralTab);
    f.history = true;
    f.group = q(group);
    f.sameRow = sameRow;
    return f;
}

// A count of embryos that adds to the total flushed.
FormField totalled(FieldId field, const char* label, bool sameRow)
{
    FormField f = counted(field, label, "Embryos", sameRow);
    // Works the total out again as soon as the entry is left, so the shown sum follows the typing.
    // It returns true in every case: a count is not refused here, but at OK.
    f.leave = [](UpdateForm& form) {
        withForm<HeaderForm>(form, [](DataContext&, HeaderForm& h) { totalEmbryos(h.rec); });
        return true;
    };
    return f;
}

// An animal of the header, shown only: the identity with the name beside it.
void addShownAnimal(std::vector<FormField>& fields, int& id, const char* label,
                    std::uint32_t ADFLH::Record::*number)
{
    // The member pointer is kept, not the animal's number, so the identity and the name are looked
    // up from the record as it stands at each showing. That is how sires filled in by acceptDam
    // appear without further wiring. Each call uses up two numbers of id.
    fields.push_back(shownValue(
        id++, label, [number](UpdateForm& f) { return identityOf(f.context(), bufferOf<HeaderForm>(f).*number); },
        GeneralTab, false, "@s14"));
    fields.push_back(shownValue(
        id++, "", [number](UpdateForm& f) { return nameOf(f.context(), bufferOf<HeaderForm>(f).*number); },
        GeneralTab, true, "@s30"));
}

// The date stands before the dam on purpose: acceptDam works on a HeaderForm that should already
// have its date, and the dam's lookup insists on it. The fields after the dam are shown and not
// typed.
void addDamAndSires(std::vector<FormField>& fields, int& id)
{
    FormField date = reproduction::recordField(ADFLH::FLUSHDATE, "Flushing Date .:", "The date the dam was flushed",
                                               "@d06B", GeneralTab);
    date.history = true;
    date.leave = [](UpdateForm& f) {
        return ruled(f, [](DataContext& ctx, HeaderForm& h, UserPort& port) { return acceptFlushDate(ctx, h, port); });
    };
    fields.push_back(std::move(date));
    FormField dam = reproduction::animalField<HeaderForm>(
        DamHeld, ADREP04A::decl(), ADFLH::BDAMNUMB, "Biological Dam .:", "The donor ewe that was flushed", 'F',
        GeneralTab, [](UpdateForm& f) {
            return ruled(f, [](DataContext& ctx, HeaderForm& h, UserPort& port) { return acceptDam(ctx, h, port); });
        });
    // The dam is looked for only once the flushing has its date.
    const auto lookup = dam.lookupKey;
    // The original handler is copied out first and called from the new one; calling dam.lookupKey
    // inside would make the function call itself. With no date yet, the key moves the user to the
    // date and opens no lookup.
    dam.lookupKey = [lookup](UpdateForm& f) {
        if (bufferOf<HeaderForm>(f).FLUSHDATE.isNull()) return f.focusField(ADFLH::FLUSHDATE);
        lookup(f);
    };
    fields.push_back(std::move(dam));
    addShownAnimal(fields, id, "Biological Sire One .:", &ADFLH::Record::SIRENUMB1);
    addShownAnimal(fields, id, "Biological Sire Two .:", &ADFLH::Record::SIRENUMB2);
    addShownAnimal(fields, id, "Biological Sire Three .:", &ADFLH::Record::SIRENUMB3);
    fields.push_back(reproduction::shownRecord(ADFLH::INSEMDATE, "Insemination Date .:", "@d06B", GeneralTab));
    FormField age = reproduction::shownRecord(ADFLH::EMBRYOAGE, "Embryo Age .:", "@n3", GeneralTab);
    age.sameRow = true;
    fields.push_back(std::move(age));
}

// The mating operator is shown as identity and name, read from the record at each showing, while
// the flushing operator is an entry with a proposal and a check.
void addOperators(std::vector<FormField>& fields, int& id)
{
    fields.push_back(shownValue(
        id++, "Mating Flock Operator .:",
        [](UpdateForm& f) { return operatorIdentity(f.context(), bufferOf<HeaderForm>(f).MHOPRNUMB); }, GeneralTab,
        false, "@s6"));
    fields.push_back(shownValue(
        id++, "", [](UpdateForm& f) { return operatorName(f.context(), bufferOf<HeaderForm>(f).MHOPRNUMB); },
        GeneralTab, true, "@s30"));
    FormField op = reproduction::operatorField(ADFLH::FHOPRNUMB, "Flushing Flock Operator .:",
                                               "The flock operator who flushed the dam", GeneralTab);
    op.enter = [](UpdateForm& f) {
        withForm<HeaderForm>(f, [](DataContext& ctx, HeaderForm& h) {
            // Runs when the user enters the field, so a proposal is visible and can still be typed
            // over. A proposed number of 0 means there is none, and the operator in the record is
            // then left alone.
            if (const std::uint16_t proposed = proposedFlushOperator(ctx, h)) h.rec.FHOPRNUMB = proposed;
        });
    };
    // Here the rule is passed directly, since acceptFlushOperator already has the signature that
    // ruled() expects.
    op.leave = [](UpdateForm& f) { return ruled(f, acceptFlushOperator); };
    fields.push_back(std::move(op));
    FormField period = reproduction::recordField(ADFLH::FFPERIOD, "Period from Flushing to Frozen .:",
                                                 "Hours and minutes from the flushing to the freezing", "@t01B",
                                                 GeneralTab);
    period.history = true;
    fields.push_back(std::move(period));
    FormField category = reproduction::recordField(ADFLH::EMBCATEGORY, "Embryo Category Rating .:",
                                                   "The flushing's embryo category rating", "@s2", GeneralTab);
    category.history = true;
    category.sameRow = true;
    fields.push_back(std::move(category));
}

// Of these entries, the degenerated, unfertilised and useable counts go through totalled() and
// make up NOEMBRYOS: 2, 1 and 5 give a total of 8. The grades, the fresh and the frozen embryos
// divide embryos already counted and must not be added to it.
void addCounts(std::vector<FormField>& fields, int& id)
{
    fields.push_back(counted(ADFLH::NOCLLEFT, "Left Ovary - No of Corpus Luteums .:", "Ovaries"));
    fields.push_back(counted(ADFLH::NOFOLLEFT, "Left Ovary - Number of Follicles .:", "Ovaries", true));
    fields.push_back(counted(ADFLH::NOCLRIGHT, "Right Ovary - No of Corpus Luteums .:", "Ovaries"));
    fields.push_back(counted(ADFLH::NOFOLRIGHT, "Right Ovary - Number of Follicles .:", "Ovaries", true));
    fields.push_back(totalled(ADFLH::NODEGEMB, "Number of Degenerated Embryos .:", false));
    fields.push_back(totalled(ADFLH::NOUFOVUMS, "Number of Unfertilised Ovum's .:", true));
    fields.push_back(totalled(ADFLH::NOUSEEMB, "Number of Useable Embryos .:", false));
    // Shown and not typed, because totalEmbryos writes it whenever one of its three parts is left.
    FormField total = reproduction::shownRecord(ADFLH::NOEMBRYOS, "Total .:", "@n3", GeneralTab);
    total.tip = QStringLiteral("Total number of embryo's flushed");
    total.group = QStringLiteral("Embryos");
    total.sameRow = true;
    fields.push_back(std::move(total));
    fields.push_back(counted(ADFLH::NOGRADE1, "Number of Useable Embryos - Grade 1 .:", "Embryos"));
    fields.push_back(counted(ADFLH::NOGRADE1M, "1- .:", "Embryos", true));
    fields.push_back(counted(ADFLH::NOGRADE2, "2 .:", "Embryos"));
    fields.push_back(counted(ADFLH::NOGRADE2M, "2- .:", "Embryos", true));
    fields.push_back(counted(ADFLH::NOGRADE3, "3 .:", "Embryos"));
    // This entry and NOUSEEMB are the two counts that focusOn can send the user back to, by
    // HeaderFocus::Fresh and HeaderFocus::Usable.
    fields.push_back(counted(ADFLH::NODIRIMP, "No. of Freshly Transfered Embryos .:", "Embryos"));
    fields.push_back(counted(ADFLH::NOFROZEN, "No. of Frozen Embryos .:", "Embryos", true));
    // Each row pairs a count with the name of its entry in the form's control list. The name is
    // matched as text, so it has to be spelled as the rights spell it.
    const std::tuple<FieldId, const char*, const char*, bool> kept[] = {
        {ADFLH::NOIMPEMB, "Total No. of Transfered Embryos .:", "NoImplEmbryo", false},
        {ADFLH::NOPOSCON, "Number of Positive Conceptions .:", "NoPosConceptions", true},
        {ADFLH::NOMALES, "Number of  Males .:", "NoMales", false},
        {ADFLH::NOFEMALES, "Number of Females .:", "NoFemales", true}};
    for (const auto& [field, label, entry, sameRow] : kept) {
        FormField f = counted(field, label, "Implanted Embryo's", sameRow);
        f.rightsEntry = entry;
        fields.push_back(std::move(f));
    }
    (void)id;
}

// The sequence of the calls is the sequence of the fields on the form. The one id passes by
// reference through the helpers, which keeps the numbers of the shown values distinct.
std::vector<FormField> headerFields()
{
    int id = FirstShown;
    std::vector<FormField> fields;
    addDamAndSires(fields, id);
    addOperators(fields, id);
    addCounts(fields, id);
    reproduction::addStamps(fields, ADFLH::USERNAME, ADFLH::USERDATE, ADFLH::USERTIME, nullptr);
    return fields;
}

// The counts the reproduction and lambing records keep stand out.
FieldLook headerLook(UpdateForm&, const FormField& field)
{
    FieldLook look;
    // Fields are compared by index. The dam's entry is a held field with an index of its own, so
    // the test for a required field below asks for heldField(DamHeld) and not for BDAMNUMB.
    const int i = field.field.index;
    if (i == ADFLH::NOIMPEMB.index || i == ADFLH::NOPOSCON.index || i == ADFLH::NOMALES.index ||
        i == ADFLH::NOFEMALES.index) {
        look.background = QColor(255, 255, 0);
        look.foreground = Qt::black;
    }
    look.required = i == ADFLH::FLUSHDATE.index || i == ui::heldField(DamHeld).index;
    shownOnAqua(field, look);
    return look;
}

// Sets what happens at OK: headerOkChecks judges the form, focusOn leads the user to a refused
// field, and saveHeader does the writing. The last function returns a reference, not a copy, so
// that checkedWrite can alter okPassed in the form's own state.
void writeHeader(ui::FormDefinition& def, AccessControl* access)
{
    checkedWrite<HeaderForm>(
        def, headerOkChecks, focusOn,
        [access](DataContext& ctx, HeaderForm& form, UserPort& port) { return saveHeader(ctx, form, access, port); },
        [](UpdateForm& f) -> bool& { return reproduction::stateOf<HeaderForm>(f).form.okPassed; });
}

// Puts the whole form together from a HeaderForm that is already open. The access pointer is kept
// in the write callback, so the object behind it must remain until the form is closed.
ui::FormDefinition headerForm(std::shared_ptr<const HeaderForm> opened, AccessControl* access)
{
    ui::FormDefinition def;
    def.member.table = &ADREP04A::decl();
    // A flushing belongs to its donor.
    def.member.parent = common::animalNamedBy(ADFLH::BDAMNUMB);
    def.member.procedure = std::string(HeaderProcedure);
    def.member.rights = flushingBrowseRights();
    // Two sets of rights apply: those of the flushing browse for the table, set above, and the
    // form's own, which hold the entries for the four counts kept by other records.
    def.formRights = headerFormRights();
    def.insertCaption = QStringLiteral("Add a Embryo Flushing Header Record");
    def.changeCaption = QStringLiteral("Edit the Embryo Flushing Header Record");
    def.fields = headerFields();
    def.memos = {ui::MemoField{ADFLH::Remarks, QStringLiteral("Flushing Remarks .:"),
                               QStringLiteral("Remarks on the flushing"), q(RemarksTab), true}};
    reproduction::keepOpened(def, std::move(opened));
    // When the form has to start afresh, its state is built anew from the form's current request
    // and row id. The opened copy serves the first showing and would be out of date for another
    // record.
    reproduction::reopenWith<HeaderForm>(def, [](UpdateForm& f) {
        return std::optional<HeaderForm>(openHeaderForm(f.context(), f.request(), f.rowid()));
    });
    def.looks = headerLook;
    writeHeader(def, access);
    return def;
}

}  // namespace

Response UpdEmbryoFlushingHeader(DataContext& ctx, Request request, std::int64_t rowid, const FormPlace& place,
                                 std::int64_t* written)
{
    // The answer is set to Cancelled before anything else, so a caller that reads the context
    // after an early return does not find the response of an earlier window.
    ctx.GLOBALREQUEST = Request::None;
    ctx.GLOBALRESPONSE = Response::Cancelled;
    // Stands before the branch for deleting, so a user who may not open the form cannot delete a
    // flushing through this function either.
    if (!reproduction::mayOpen(ctx, place, headerFormRights())) return Response::Cancelled;
    // Deleting shows no form: deleteHeader applies its rules at once and reports through the port.
    // A refused delete answers Cancelled, and written is left untouched on this path.
    if (request == Request::Delete) {
        const bool deleted = deleteHeader(ctx, rowid, place.access, ctx.errors().port());
        ctx.GLOBALRESPONSE = deleted ? Response::Completed : Response::Cancelled;
        return ctx.GLOBALRESPONSE;
    }
    // The record is opened before the form is built, because headerForm takes it as its starting
    // state. It is shared and const: the form's definition can hold on to it after this function
    // lets go, and nobody changes it.
    auto opened = std::make_shared<const HeaderForm>(openHeaderForm(ctx, request, rowid));
    return reproduction::runForm(ctx, headerForm(std::move(opened), place.access), request, rowid, place, written);
}

}  // namespace vlk::embryo
