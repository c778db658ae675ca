// UpdOvaryStatistics and UpdPostPartumStatistics: a uterus and ovary, or a
// post-partum, examination of an ailment on the kit's update form, its rules
// the area's UterusExamForm (health/uterusexam.h). A new examination is
// stored as the form opens, so that its substances and the treatments of its
// day can be kept through their own forms from the lists on it; the form goes
// on as a change, and the examination goes again when the form does not
// complete.
#include "health/uterusexam.h"

#include "common/ui/codelookups.h"
#include "common/ui/flocklookups.h"
#include "dictionary/generated/ADMED01D.h"
#include "dictionary/generated/ADMED01E.h"
#include "dictionary/generated/ADMED01F.h"
#include "health/ui/healthfields.h"
#include "health/ui/healthwindows.h"
#include "runtime/errormanager.h"
#include "ui/listdefinition.h"

namespace vlk::health {

using namespace vlk::dict;

namespace {

using UterusForm = UterusExamForm;

// Field ids must not overlap: the audit takes three from kAudit, the statuses take kStatus plus
// their enum value, and a refusal sends the focus back to a field by its id.
constexpr int kType = 0;
constexpr int kDate = 1;
constexpr int kUterusExaminer = 2;
constexpr int kRecheck = 3;
constexpr int kDays = 4;
constexpr int kHeatAid = 5;
constexpr int kAudit = 6;     // 6, 7, 8
constexpr int kStatus = 10;   // 10 to 16, in Status order
const QString kGeneral = QStringLiteral("General");

// Turns a refusal of the rules into the field to return to. Every value but Examiner gives the
// date field, ExamField::None included, so the result alone does not tell whether a check refused.
FieldId examFocus(ExamField field)
{
    return ui::heldField(field == ExamField::Examiner ? kUterusExaminer : kDate);
}

// Handed as a function to the shared status and re-check builders, which reach the examination
// inside the form's state through it.
UterusExam& formExam(UterusForm& s)
{
    return s.exam;
}

// The id follows from the enum value, so a status with the value 3 gets id 13. Reordering Status
// would move the ids that uterusExamFields hands to ovaryStatuses by plain offsets.
FormField statusField(Status status, const char* label, const char* group)
{
    return examStatusField<UterusForm>(kStatus + static_cast<int>(status), status, label, group, formExam);
}

// Ties the rules to the form: the checks before OK, the save, the way back to the values as read,
// the focus after a refusal, and the fetching of the remarks.
void writeExam(ui::FormDefinition& def)
{
    writeChecked<UterusForm>(
        def, examOkChecks, [](DataContext& ctx, UterusForm& exam) { return saveUterusExam(ctx, exam, login()); },
        [](DataContext& ctx, UterusForm& exam) {
            // Rebuilds the examination from the row saveUterusExam compares against, so what was
            // typed gives way to the values last read. The kind decides which of the two kept rows
            // is meant.
            exam.exam = exam.kind == ExamKind::Ovary ? examOf(ctx, exam.ovaryAsRead) : examOf(ctx, exam.postPartumAsRead);
            // examOkChecks set this flag; clearing it lets the re-check field offer the flock's
            // intervals again.
            exam.okPressed = false;
        },
        [](UpdateForm& form, const ExamOutcome& out) { settle(form, out.focus, examFocus); },
        [](UpdateForm& f) {
            // The remarks are the form's memo box, kept in the record's buffer.
            UterusForm& s = f.state<UterusForm>();
            // The cast relies on examForm having chosen the table by the same kind; with the other
            // kind the buffer would be read in the wrong layout.
            s.exam.remarks = s.kind == ExamKind::Ovary ? static_cast<const ADOVA::Record*>(f.record())->Remarks
                                                       : static_cast<const ADPPE::Record*>(f.record())->Remarks;
        });
}

// The substances found at the examination, kept through the substance form.
ui::BrowseMember substanceList(AccessControl* access)
{
    // Built for the ovary kind alone, as post-partum examinations have no substance tab. The rows
    // belong to an examination through OVANUMB.
    ui::BrowseMember m;
    m.table = &ADMED01E::decl();
    m.procedure = std::string(OvaryProcedure);
    m.listTip = QStringLiteral("Browsing Follicle Statistics");
    m.format = "[20C|M~Loc~@s1@14C|M~T~@s1@14C|M~S~@s1@22R(2)|M~No~@n3@]|M~Substance~"
               "[22R(2)|M~No~@n3@14C|M~T~@s1@16C|M~Ex~@n3@]|M~Cysts~";
    // The first seven fields fill the seven columns of the format in this order, and FOLNUMB and
    // OVANUMB follow without a column. A column added to the format needs its field at the same
    // place here.
    m.queue = {ADFOL::LOCATION, ADFOL::SUBTYPE, ADFOL::SUBSIZE, ADFOL::SUBNUMB,
               ADFOL::CYSTNUMB, ADFOL::CYSTTYPE, ADFOL::CYSTEXPRES, ADFOL::FOLNUMB, ADFOL::OVANUMB};
    // The list runs by the examination number, the field that substanceTab narrows it by.
    m.orders = {ui::BrowseOrder{QString(), ADFOL::OVANUMBK}};
    // A value of 1 in CYSTEXPRES is shown as a tick.
    m.icons = {ui::ListIcon{ADFOL::CYSTEXPRES, {{1, ui::listMark(ui::ListMark::Tick)}}}};
    m.insertTip = QStringLiteral("Add a new Follicle record");
    m.editTip = QStringLiteral("Edit the Highlighted Follicle record");
    m.deleteTip = QStringLiteral("Delete the Highlighted Follicle record");
    m.levelTest = true;
    m.form.member.table = &ADMED01E::decl();
    // Starts from the examination's own procedure and control list, then names the entries for
    // insert, edit and delete, in that order. The list and the substance form get the same rights.
    RightsList rights = examRights(ExamKind::Ovary);
    rights.entries = {std::string(SubstanceInsertEntry), std::string(SubstanceEditEntry),
                      std::string(SubstanceDeleteEntry), ""};
    m.form.member.rights = rights;
    // The parent has to be the examination's own UpdateForm, since it is cast without a test. The
    // captured access pointer must live as long as the list does.
    m.runForm = [access, rights](DataContext& ctx, Request, std::int64_t rowid, std::int64_t* written,
                                 QWidget* parent) {
        auto& form = *static_cast<UpdateForm*>(parent);
        // The number is read from the state when the substance form starts, not when the list is
        // built. A new examination already has one by then, because openUterusExam stored it.
        return UpdSubstanceStatistics(ctx, access, rights, form.state<UterusForm>().exam.number, rowid, parent, written);
    };
    return m;
}

// The chosen letter goes straight into exam.type and from there into EXAMTYPE, so the letters are
// stored values while the texts may change freely. The doubled ampersand shows as a single one. A
// new examination starts with the letter from the flock and breed parameters.
FormField examTypeField(bool ovary)
{
    FormField type = heldOptions<UterusForm>(kType, ovary ? "Examination Type" : " Examination Type ",
                                    ovary ? std::vector<std::pair<QString, QString>>{
                                                {QStringLiteral("R"), QStringLiteral(" Rectal (R)")},
                                                {QStringLiteral("U"), QStringLiteral(" Ult Scan (U)")},
                                                {QStringLiteral("B"), QStringLiteral(" Rectal && Ult Scan (B)")},
                                                {QStringLiteral("S"), QStringLiteral(" Speculum (S)")},
                                                {QStringLiteral("T"), QStringLiteral(" Rectal && Speculum (T)")}}
                                          : std::vector<std::pair<QString, QString>>{
                                                {QStringLiteral("S"), QStringLiteral(" Speculum (S)")},
                                                {QStringLiteral("R"), QStringLiteral(" Rectal (R)")},
                                                {QStringLiteral("T"), QStringLiteral(" Speculum && Rectal (T)")}},
                                    [](UterusForm& s) -> std::string& { return s.exam.type; });
    // The ovary's five kinds stand one under another, the post-partum three side by side.
    type.optionsAcross = !ovary;
    return type;
}

// Shows the operator's identity and name from the state, while an entered number goes through
// acceptExaminer, which replaces the whole examiner in the state.
FormField examinerField()
{
    return heldCode<UterusForm>(
        kUterusExaminer, "Flock Operator Identity .:", "",
        CodeEntry<UterusForm>{[](UterusForm&) { return common::SelFlockOperator(); }, [](UterusForm&) { return ui::LookupContext{}; },
                     [](UterusForm& s) -> std::string& { return s.exam.examiner.identity; },
                     [](UterusForm& s) { return s.exam.examiner.name; },
                     [](UpdateForm& f, DataContext& ctx, UterusForm& s, std::uint32_t n) {
                         // The operator's number is narrowed to the 16 bits of HOPRNUMB. A refusal
                         // returns to this field, and examOkChecks runs the same check again at
                         // OK.
                         return settle(f, acceptExaminer(ctx, s, static_cast<std::uint16_t>(n), ctx.errors().port()),
                                       examFocus);
                     },
                     6, false});
}

// The general tab: the ovary examination lists the ovaries before the uterus,
// the post-partum one after it and its re-check; the audit stands below.
std::vector<FormField> uterusExamFields(bool ovary)
{
    FormField date = heldPictured<UterusForm>(kDate, "Examination Date .:", "", [](UterusForm& s) -> Date& { return s.exam.date; },
                                     "@d06B");
    // A date out of range is refused on leaving the field already; examOkChecks repeats the check
    // for a date that was never visited, such as the one proposed for a new examination.
    date.leave = onLeave<UterusForm>([](DataContext&, UterusForm& s, UserPort& port) { return acceptExamDate(s, port); }, examFocus);
    FormField uterus = statusField(Status::Uterus, "Uterus Status .:", "");
    uterus.group.clear();
    // The flock's intervals are offered until OK was pressed once.
    FormField recheck = recheckField<UterusForm>(kRecheck, ovary ? "" : "Post Partum Re-Check flag {Marked = Dirty, Re-Check}",
                                        formExam, [](UterusForm& s) { return !s.okPressed; });
    FormField days = recheckDaysField<UterusForm>(kDays, formExam);
    FormField heat = heldCheck<UterusForm>(kHeatAid, "Heat Detection Aid .:", "Heat Detection Aid e.g. K-Mar",
                                  [](UterusForm& s) -> bool& { return s.exam.heatAid; });

    std::vector<FormField> fields{examTypeField(ovary), date, examinerField()};
    const auto add = [&](std::vector<FormField> more) { fields.insert(fields.end(), more.begin(), more.end()); };
    // Adds the three statuses of one side. The right side starts at id 10 and the left at 13,
    // which leaves 16 for the uterus.
    const auto ovaries = [&](bool right) {
        add(ovaryStatuses<UterusForm>(kStatus + (right ? 0 : 3), right, formExam));
    };
    if (ovary) {
        ovaries(true);
        ovaries(false);
        // The heat aid stands here alone because only the ovary's record has a column for it,
        // HEATSPOT.
        add({uterus, recheck, days, heat});
    } else {
        add({uterus, recheck, days});
        ovaries(true);
        ovaries(false);
    }
    // Runs before the audit is added, so the audit fields get no tab. Moving it below the next
    // call would put them on the general tab.
    for (FormField& f : fields) f.tab = kGeneral;
    // Shows the user, date and time held in the examination, which saveUterusExam stamps anew with
    // each save.
    add(heldAudit<UterusForm>(kAudit, [](UterusForm& s) { return s.exam.user; }, [](UterusForm& s) { return s.exam.userDate; },
                     [](UterusForm& s) { return s.exam.userTime; }));
    return fields;
}

ui::FormList substanceTab(AccessControl* access)
{
    // Held by a shared pointer, so the list's definition lives on with the FormList after this
    // function returns.
    auto substances = std::make_shared<ui::BrowseMember>(substanceList(access));
    return ui::FormList{QStringLiteral("Substances"), QStringLiteral("Substance Statistics"), substances,
                        [](UpdateForm& f) {
                            // Evaluated against the form's state, so examination 57 lists the rows
                            // whose OVANUMB is 57 and no others.
                            return std::vector<ui::BrowseCondition>{ui::BrowseCondition(
                                ADFOL::OVANUMB, Compare::Equal, SqlValue(std::int64_t{f.state<UterusForm>().exam.number}))};
                        }};
}

// The treatments of the examination's day, kept through the treatment form.
ui::FormList treatmentTab(ExamKind kind, AccessControl* access)
{
    // As with the substances, the examination's rights are kept and the three entries for insert,
    // edit and delete replaced, here by those for treatments.
    RightsList rights = examRights(kind);
    rights.entries = {std::string(TreatmentInsertEntry), std::string(TreatmentEditEntry),
                      std::string(TreatmentDeleteEntry), ""};
    auto treatments = std::make_shared<ui::BrowseMember>(treatmentList(
        TreatmentListKind::Examination, std::string(examProcedure(kind)), rights, access, [](DataContext&, QWidget* parent) {
            auto& form = *static_cast<UpdateForm*>(parent);
            const UterusForm& s = form.state<UterusForm>();
            // A new treatment takes its animal, ailment and day from the form as it stands. The
            // day is the one the tab filters by, so the treatment appears in this list.
            return TreatmentTarget{s.animal.ANIMNUMB, s.ailment.rec.AILNUMB, s.exam.date};
        }));
    treatments->listTip = QStringLiteral("Browsing Records");
    treatments->insertTip = QStringLiteral("Add a new Treatment Record");
    treatments->editTip = QStringLiteral("Edit the Highlighted Treatment Record");
    treatments->deleteTip = QStringLiteral("Delete the Highlighted Treatment Record");
    treatments->memos.clear();
    return ui::FormList{QStringLiteral("Treatments"), QStringLiteral("Treatment Statistics"), treatments,
                        [](UpdateForm& f) {
                            const UterusForm& s = f.state<UterusForm>();
                            // Treatments hang on the ailment and the day, not on the examination's
                            // number. Two examinations of one ailment on the same day therefore
                            // show the same treatments, and another date on the form selects other
                            // ones.
                            return treatmentsOnConditions(s.ailment.rec.AILNUMB, s.exam.date);
                        }};
}

// Puts the form together for one kind. Table, fields, remarks column and rights must all follow
// the same kind, since the record is later cast by it.
ui::FormDefinition examForm(ExamKind kind, AccessControl* access)
{
    const bool ovary = kind == ExamKind::Ovary;
    ui::FormDefinition def;
    def.member.table = ovary ? &ADMED01D::decl() : &ADMED01F::decl();
    def.member.procedure = std::string(examProcedure(kind));
    def.fields = uterusExamFields(ovary);
    def.memos = {ui::remarksMemo(ovary ? ADOVA::Remarks : ADPPE::Remarks, QString(), true)};
    // Substances are rows under an ovary examination's number, so the post-partum form goes
    // without this tab.
    if (ovary) def.lists.push_back(substanceTab(access));
    def.lists.push_back(treatmentTab(kind, access));
    writeExam(def);
    // Taken from the state at each call, because the wording depends on how the form was called
    // and on the animal.
    def.caption = [](UpdateForm& f) { return q(examCaption(f.state<UterusForm>())); };
    return def;
}

// The stored examination's row in its table: for a change or view the one
// the caller's list holds, for a new one the row stored as the form opened.
std::int64_t storedRow(DataContext& ctx, ExamKind kind, std::uint32_t number)
{
    // openUterusExam hands back the number of the row it stored and not its rowid, so the row is
    // fetched by its unique number here. The result is 0 when the fetch fails.
    if (kind == ExamKind::Ovary) {
        auto t = ctx.access<ADMED01D>();
        t->clear();
        t.rec().OVANUMB = number;
        return t->fetch(ADOVA::OVANUMBK) == 0 ? t->currentRowid() : 0;
    }
    auto t = ctx.access<ADMED01F>();
    t->clear();
    t.rec().PPENUMB = number;
    return t->fetch(ADPPE::PPENUMBK) == 0 ? t->currentRowid() : 0;
}

}  // namespace

// Runs one request from a list. A delete is answered without a form; insert, change and view go
// through openUterusExam, the modal form and then closeUterusExam, in that order. The animal is
// the caller's for every request, the ailment the caller's for an insert alone.
Response UpdUterusExam(DataContext& ctx, AccessControl* access, const RightsList& list, ExamKind kind,
                       std::uint32_t animal, std::uint32_t ailment, std::int64_t rowid, QWidget* parent,
                       std::int64_t* written)
{
    const Request request = takeRequest(ctx);
    std::uint32_t number = 0;
    if (request != Request::Insert) {
        TableManager& t = ctx.manager(kind == ExamKind::Ovary ? ADMED01D::decl() : ADMED01F::decl());
        // Without a row to work on, or when it can no longer be read, the request counts as
        // cancelled before anything is opened.
        if (rowid == 0 || t.fetchRowid(rowid) != 0) return answered(ctx, Response::Cancelled);
        number = kind == ExamKind::Ovary ? static_cast<const ADOVA::Record*>(t.record())->OVANUMB
                                         : static_cast<const ADPPE::Record*>(t.record())->PPENUMB;
        // The row's own ailment replaces the caller's, so openUterusExam compares the examination
        // with the ailment it is stored under.
        ailment = kind == ExamKind::Ovary ? static_cast<const ADOVA::Record*>(t.record())->AILNUMB
                                          : static_cast<const ADPPE::Record*>(t.record())->AILNUMB;
    }
    // Answered before the form's rights are built, with the caller's list deciding instead. The
    // access pointer is dereferenced, so a delete needs one.
    if (request == Request::Delete) return answered(ctx, deleteUterusExam(ctx, *access, list, kind, number));
    const WindowRights rights(access, examRights(kind));
    auto opened = openUterusExam(ctx, kind, rights, request, animal, ailment, number, ctx.errors().port());
    // Refused rights, an unreadable animal or ailment and an ailment of another category all end
    // here, before a new row is stored.
    if (!opened) return answered(ctx, Response::Cancelled);
    // A new examination goes on as a change of the row it stored.
    const Request shown = opened->request;
    const std::int64_t row = request == Request::Insert ? storedRow(ctx, kind, opened->exam.number) : rowid;
    ui::FormDefinition def = examForm(kind, access);
    // After another user's change refused OK: the examination as stored now.
    def.reopen = [kind, rights, animal, ailment, number = opened->exam.number](UpdateForm& f) {
        UterusForm& s = f.state<UterusForm>();
        // Asks for a change even when the form began as an insert; asking for an insert again
        // would store a second examination.
        if (auto again = openUterusExam(f.context(), kind, rights, Request::Change, animal, ailment, number,
                                        f.context().errors().port())) {
            // Opening as a change sets calledWith to Change. Without the first value put back,
            // closeUterusExam would leave an uncompleted new examination in the table, and the
            // caption would say edit instead of add.
            again->calledWith = s.calledWith;
            s = std::move(*again);
        }
        // Runs even when reading again failed; the fields then show the state as it was.
        showState<UterusForm>(f);
    };
    auto form = stateForm(ctx, std::move(def), shown, row, *opened, access, parent);
    form->runModal();
    // What the form stored as it opened goes again unless it completed, a halt included.
    closeUterusExam(ctx, form->state<UterusForm>());
    // Must stay behind closeUterusExam: passing the halt on first would leave the new row stored.
    form->procedure().passHaltOn();
    // The caller may pass null when it has no use for the rowid.
    if (written) *written = form->writtenRowid();
    return answered(ctx, form->response());
}

}  // namespace vlk::health
