// UpdTreatmentStatistics: one treatment of an ailment on the kit's update
// form, its rules the area's TreatmentForm (health/treatment.h); and the list
// of an ailment's treatments the browse, the view and the examination forms
// show, whose buttons run this form.
#include "health/treatment.h"

#include "common/ui/codelookups.h"
#include "common/ui/flocklookups.h"
#include "dictionary/generated/ADMED01B.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/GUSER06A.h"
#include "health/ui/healthfields.h"
#include "health/ui/healthwindows.h"
#include "runtime/errormanager.h"
#include "ui/qtstring.h"

namespace vlk::health {

using namespace vlk::dict;

namespace {

// Slot numbers of the held code fields. heldCode registers a field under its slot and
// treatmentFocus finds it again by the same number, so each must stay distinct and be used in both
// places, or the focus lands on another field.
constexpr int kItem = 0;
constexpr int kHalf = 1;
constexpr int kOperator = 2;
const QString kTreatmentTab = QStringLiteral("Tab 1");

// Turns the field named by a rule into the form field to focus. Item, half and operator are typed
// as codes kept in the form's state, so they are reached through their slots; dosage is a column
// of the record.
FieldId treatmentFocus(TreatmentField field)
{
    switch (field) {
    case TreatmentField::Item: return ui::heldField(kItem);
    case TreatmentField::Dosage: return ADMTS::DOSAGE;
    case TreatmentField::Half: return ui::heldField(kHalf);
    case TreatmentField::Operator: return ui::heldField(kOperator);
    // Any other value, including one added to the enum later without a case here, sends the focus
    // to the treatment date.
    default: return ADMTS::TREATDATE;
    }
}

// Builds a field bound directly to a record column. Unlike the held codes, it gets its tab here,
// and the caller must supply the picture, such as "@n8.1" for a dosage with one decimal.
FormField recordField(FieldId field, const char* label, const char* picture, const char* tip = "")
{
    FormField f{field, q(label), q(tip)};
    f.picture = picture;
    f.history = true;
    f.tab = kTreatmentTab;
    return f;
}

// Connects the OK checks and the save. login() is called inside the save callback, so the user is
// read when the record is saved and not when the form is built. A TreatmentOutcome carries the
// field to focus, which settle resolves through treatmentFocus.
void writeTreatment(ui::FormDefinition& def)
{
    writeChecked<TreatmentForm>(
        def, treatmentOkChecks, [](DataContext& ctx, TreatmentForm& s) { return saveTreatment(ctx, s, login()); },
        ShowStored{}, [](UpdateForm& form, const TreatmentOutcome& out) { settle(form, out.focus, treatmentFocus); });
}

ui::FormDefinition treatmentForm()
{
    using S = TreatmentForm;
    ui::FormDefinition def;
    def.member.table = &ADMED01B::decl();
    def.member.procedure = std::string(TreatmentProcedure);

    FormField date = recordField(ADMTS::TREATDATE, "Treatment Date .:", "@d06B");
    // Leaving the date runs the area's rule at once, and treatmentFocus translates the field it
    // answers with. The time field has no such hook.
    date.leave = onLeave<S>([](DataContext&, S& s, UserPort& port) { return acceptTreatmentDate(s, port); }, treatmentFocus);
    FormField time = recordField(ADMTS::TREATTIME, "Treatment Time .:", "@t01B");

    // The user types or looks up a code, and acceptItem receives the number found for it. The code
    // accessor spells out its std::string& return type because a plain lambda would return a copy
    // and the form could not write the code back into the state; the description is only read, so
    // a copy will do.
    FormField item = heldCode<S>(kItem, "Dispensary Item .:", "",
                                 CodeEntry<S>{[](S&) { return common::SelDispensaryItem(); },
                                              [](S&) { return ui::LookupContext{}; },
                                              [](S& s) -> std::string& { return s.itemCode; },
                                              [](S& s) { return s.itemDescription; },
                                              [](UpdateForm& f, DataContext& ctx, S& s, std::uint32_t n) {
                                                  return settle(f, acceptItem(ctx, s, n, ctx.errors().port()), treatmentFocus);
                                              },
                                              6, false});
    FormField dosage = recordField(ADMTS::DOSAGE, "Dosage .:", "@n8.1");
    dosage.leave = onLeave<S>([](DataContext& ctx, S& s, UserPort& port) { return acceptDosage(ctx, s, port); },
                              treatmentFocus);
    FormField cost = recordField(ADMTS::TRTCOST, "Treatment Cost .:", "@n-10.2");
    // Works like the item field, but its lookup is narrowed to the system codes of "UQTC", "000".
    // acceptHalf takes a 16-bit number, so the code's number must not exceed 65535; 65536 would
    // arrive as 0.
    FormField half = heldCode<S>(kHalf, "Udder Treatment .:", "Quarter Identification Code",
                                 CodeEntry<S>{[](S&) { return common::SelSystemCode(); },
                                              [](S&) { return common::systemCodesOf("UQTC", "000"); },
                                              [](S& s) -> std::string& { return s.half.code; },
                                              [](S& s) { return s.half.description; },
                                              [](UpdateForm& f, DataContext& ctx, S& s, std::uint32_t n) {
                                                  return settle(f, acceptHalf(ctx, s, static_cast<std::uint16_t>(n)),
                                                                treatmentFocus);
                                              },
                                              3, true, true});
    // The operator's number is narrowed to 16 bits as well, so the same upper limit holds here.
    // Its lookup needs no narrowing and passes an empty context.
    FormField treatedBy = heldCode<S>(
        kOperator, "Herd Operator Iden .:", "",
        CodeEntry<S>{[](S&) { return common::SelFlockOperator(); }, [](S&) { return ui::LookupContext{}; },
                     [](S& s) -> std::string& { return s.treatedBy.identity; },
                     [](S& s) { return s.treatedBy.name; },
                     [](UpdateForm& f, DataContext& ctx, S& s, std::uint32_t n) {
                         return settle(f,
                                       acceptTreatmentOperator(ctx, s, static_cast<std::uint16_t>(n),
                                                               ctx.errors().port()),
                                       treatmentFocus);
                     },
                     6, false});
    FormField withdrawal = recordField(ADMTS::MEATWDRAW, "Meat Withdrawal .:", "@n6", "Meat withdraw period {Days}");
    // The heldCode calls are given no tab, so it is set here. This must come before def.fields is
    // filled, since the list takes copies.
    for (FormField* f : {&item, &half, &treatedBy}) f->tab = kTreatmentTab;
    def.fields = {date, time, item, dosage, cost, half, treatedBy, withdrawal,
                  recordField(ADMTS::FUPDATE, "Follow-up Date .:", "@d06B"),
                  recordField(ADMTS::FUPTIME, "Follow-up Time .:", "@t01B")};
    // Appended last, so the user name, date and time follow the fields of the treatment itself.
    for (FormField& f : auditFields(ADMTS::USERNAME, ADMTS::USERDATE, ADMTS::USERTIME)) def.fields.push_back(f);
    def.memos = {ui::remarksMemo(ADMTS::Remarks, QString(), true, kTreatmentTab)};
    writeTreatment(def);
    def.caption = [](UpdateForm& f) { return q(treatmentCaption(f.state<S>())); };
    return def;
}

}  // namespace

// animal, ailment and the optional date go only to openTreatment, along with the stored TRTNUMB; a
// delete needs just that number and the rights. As the callbacks hold references to the arguments,
// they must not be kept beyond this call.
Response UpdTreatmentStatistics(DataContext& ctx, AccessControl* access, const RightsList& list, std::uint32_t animal,
                                std::uint32_t ailment,
                                std::optional<Date> date, std::int64_t rowid, QWidget* parent, std::int64_t* written)
{
    return runRecordForm<ADMED01B>(
        ctx, access, rowid, parent, written, treatmentForm(),
        [&](const ADMTS::Record& stored) { return deleteTreatment(ctx, *access, list, stored.TRTNUMB); },
        [&](Request request, const ADMTS::Record& stored) {
            return openTreatment(ctx, request, animal, ailment, date, stored.TRTNUMB, ctx.errors().port());
        });
}

// Builds one list definition for four callers, with kind choosing the headings and whether the
// udder half is shown. The target function is not called here but each time the form is run, so
// the list can be set up before an animal or ailment is known.
ui::BrowseMember treatmentList(TreatmentListKind kind, std::string procedure, RightsList rights, AccessControl* access,
                               std::function<TreatmentTarget(DataContext&, QWidget* parent)> target)
{
    // Only the examination list leaves out the half; this flag must govern both the format and the
    // queue below.
    const bool half = kind != TreatmentListKind::Examination;
    const bool browse = kind == TreatmentListKind::Browse;
    ui::BrowseMember m;
    m.table = &ADMED01B::decl();
    m.procedure = std::move(procedure);
    m.listControl = 2;
    m.listTip = QStringLiteral("Browsing Treatment Statistics");
    // The order matters: ListField names a join by its position, so 0 is the system code, 1 the
    // operator and 2 the dispensary item. Moving an entry means renumbering the queue fields.
    m.joins = {ui::ListJoin{&GDSCDE01::decl(), GDSCDA::SCNUMBERK, ADMTS::TREATLOC},
               ui::ListJoin{&GUSER06A::decl(), GUHOP::HOPRNUMBK, ADMTS::HOPRNUMB},
               ui::ListJoin{&GUSER02B::decl(), GUDID::DPENNUMBK, ADMTS::DPENNUMB}};
    // The browse puts date and time under separate group headings; the other kinds put both under
    // one "Treatment" heading.
    const std::string when = browse ? "[45L(2)|M~Date~@d06B@]|M~Treatment~[28L(2)|M~Time~@t01B@]|M~Treat~"
                                    : "[45L(2)|M~Date~@d06B@28L(2)|M~Time~@t01B@]|M~Treatment~";
    const std::string cost = browse ? "[42R(2)|M~Cost~@n9.2@]|M~Treatment~"
                             : kind == TreatmentListKind::View ? "[42R(2)|M~Trt Cost~@n-10.2@]|M~Treatment~"
                                                               : "[42R(2)|M~Cost~@n-10.2@]|M~Treatment~";
    // The examination list takes the final branch, as would any kind added later without its own.
    // It differs in its column headings and in a time column 30 wide instead of 28.
    const std::string due = browse ? "[45L(2)|M~Date~@d06B@28L(2)|M~Time~@t01B@]|M~Follow-Up~"
                            : kind == TreatmentListKind::View
                                ? "[45L(2)|M~Date~@d06B@28L(2)|M~Time~@t01B@]|M~Treatment Follow-Up~"
                            : kind == TreatmentListKind::Mastitis
                                ? "[45L(2)|M~Date~@d06B@28L(2)|M~Time~@t01B@]|M~Follow-Up Treatment~"
                                : "[45L(2)|M~FUP Date~@d06B@30L(2)|M~FUP Time~@t01B@]|M~Follow-Up Treatment~";
    // Columns must stand in the same order as the queue fields below. The parentheses around each
    // choice are needed because + binds tighter than ?:, and without them the text before it would
    // become part of the condition.
    m.format = when + "[32L(2)|M~Item~@s6@]|M~Disp~" + (half ? "[22L(2)|M~Half~@s3@]|M~Udd~" : "") +
               (kind == TreatmentListKind::Mastitis ? "[32L(2)|M~Opr~@s6@]|M~Herd~" : "[32L(2)|M~Opr~@s6@]|M~Flock~") +
               "36R(2)|M~Dosage~@n8.1@" + cost + "[24R(2)|M~Meat~@n6@]|M~WD~" + due;
    m.queue = {ADMTS::TREATDATE, ADMTS::TREATTIME, ui::ListField(2, GUDID::DPENCODE)};
    // Added between item and operator, where the format has its "Half" column. Adding it in only
    // one of the two places would shift every later value under the wrong heading.
    if (half) m.queue.push_back(ui::ListField(0, GDSCDA::SYSCODE));
    // TRTNUMB and AILNUMB come last because they have no column: with the half there are 10
    // columns for 12 queue fields, without it 9 for 11.
    m.queue.insert(m.queue.end(), {ui::ListField(1, GUHOP::HOPRIDEN), ADMTS::DOSAGE, ADMTS::TRTCOST,
                                   ADMTS::MEATWDRAW, ADMTS::FUPDATE, ADMTS::FUPTIME, ADMTS::TRTNUMB, ADMTS::AILNUMB});
    // The single order follows the ailment, date and time key, and its locator steps on the
    // treatment date.
    m.orders = {ui::BrowseOrder{QString(), ADMTS::AILNUMBTREATDATETIMEDK, ui::LocatorKind::Step,
                                ADMTS::TREATDATE.index}};
    m.memos = {ui::remarksMemo(ADMTS::Remarks, QStringLiteral("Any remarks with regard to the treatment"))};
    m.insertTip = QStringLiteral("Add a new Treatment record");
    m.editTip = QStringLiteral("Edit the Highlighted Treatment record");
    m.deleteTip = QStringLiteral("Delete the Highlighted Treatment record");
    m.levelTest = true;
    m.form.member.table = &ADMED01B::decl();
    // Copied rather than moved, since the callback below still needs its own copy of the rights.
    m.form.member.rights = rights;
    // Captures by value because the callback outlives this function. access is a bare pointer, so
    // its object must live as long as the list. The target is asked afresh on each run, before the
    // form opens, so the form gets the animal, ailment and date that apply at that moment.
    m.runForm = [access, rights, target = std::move(target)](DataContext& ctx, Request, std::int64_t rowid,
                                                             std::int64_t* written, QWidget* parent) {
        const TreatmentTarget t = target(ctx, parent);
        return UpdTreatmentStatistics(ctx, access, rights, t.animal, t.ailment, t.date, rowid, parent, written);
    };
    return m;
}

}  // namespace vlk::health
