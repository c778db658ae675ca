// UpdMastitisStatistics: an udder examination of a mastitis ailment on the
// kit's update form, its rules the area's MastitisForm (health/mastitis.h),
// with the ailment's treatments of the examination's date on a tab of their
// own, kept through the treatment form.
#include "health/mastitis.h"

#include "common/ui/flocklookups.h"
#include "dictionary/generated/ADMED01C.h"
#include "health/ui/healthfields.h"
#include "health/ui/healthwindows.h"
#include "runtime/errormanager.h"

namespace vlk::health {

using namespace vlk::dict;

namespace {

// The examiner is the one held field of this form; the others shown here are columns of the table,
// which is why the focus below has just two targets.
constexpr int kExaminer = 0;
const QString kUdder = QStringLiteral("Udder");

// Serves the leave handlers as well as the save, so a refusal from either lands on the same field.
// All but the examiner goes to the examination date.
FieldId mastitisFocus(MastitisField field)
{
    return field == MastitisField::Examiner ? ui::heldField(kExaminer) : ADMAS::MASTDATE;
}

// The stored codes H, M and D are also the keys of the udder icons in the health browse's list; a
// further code would need its icon there too.
std::vector<std::pair<QString, QString>> mastitisHalves()
{
    return {{QStringLiteral("H"), QStringLiteral(" Healthy")},
            {QStringLiteral("M"), QStringLiteral(" Mastitis")},
            {QStringLiteral("D"), QStringLiteral(" Dead")}};
}

// Gives the table's own fields their common setup. The quarter statuses pass an empty picture,
// since they are chosen from options and not typed.
FormField udderField(FieldId field, const char* label, const char* picture)
{
    FormField f{field, q(label), QString()};
    f.picture = picture;
    f.history = true;
    f.tab = kUdder;
    return f;
}

// The outcome names a field without a row, so settle can take it directly together with
// mastitisFocus.
void writeMastitis(ui::FormDefinition& def)
{
    writeChecked<MastitisForm>(
        def, mastitisOkChecks, [](DataContext& ctx, MastitisForm& s) { return saveMastitis(ctx, s, login()); },
        ShowStored{}, [](UpdateForm& form, const MastitisOutcome& out) { settle(form, out.focus, mastitisFocus); });
}

// Access is not used by the examination's own fields; it is handed on to the treatment list, whose
// buttons need it.
ui::FormDefinition mastitisForm(AccessControl* access)
{
    using S = MastitisForm;
    ui::FormDefinition def;
    def.member.table = &ADMED01C::decl();
    def.member.procedure = std::string(MastitisProcedure);

    FormField date = udderField(ADMAS::MASTDATE, "Transaction Date .:", "@d06B");
    // The date is judged from the form's state alone, hence the unused data context.
    date.leave = onLeave<S>([](DataContext&, S& s, UserPort& port) { return acceptMastitisDate(s, port); }, mastitisFocus);
    // The examiner's identity is typed or looked up and held in the state; the number found goes
    // to acceptMastitisExaminer, whose answer decides where the focus goes.
    FormField examiner = heldCode<S>(
        kExaminer, "Herd Operator Iden .:", "",
        CodeEntry<S>{[](S&) { return common::SelFlockOperator(); }, [](S&) { return ui::LookupContext{}; },
                     [](S& s) -> std::string& { return s.examiner.identity; }, [](S& s) { return s.examiner.name; },
                     [](UpdateForm& f, DataContext& ctx, S& s, std::uint32_t n) {
                         return settle(
                             f, acceptMastitisExaminer(ctx, s, static_cast<std::uint16_t>(n), ctx.errors().port()),
                             mastitisFocus);
                     },
                     6, false});
    examiner.tab = kUdder;
    FormField right = udderField(ADMAS::RFQSTATUS, "Right Quarter Status .:", "");
    right.options = mastitisHalves();
    right.optionsAcross = true;
    FormField left = udderField(ADMAS::LFQSTATUS, "Left Quarter Status .:", "");
    left.options = mastitisHalves();
    left.optionsAcross = true;
    def.fields = {date, examiner, right, left, udderField(ADMAS::UDDSCC, "Udder Somatic Cell Count {K} .:", "@n6"),
                  udderField(ADMAS::UDDCOND, "Udder Conductivity .:", "@n6")};
    for (FormField& f : auditFields(ADMAS::USERNAME, ADMAS::USERDATE, ADMAS::USERTIME)) def.fields.push_back(f);
    def.memos = {ui::remarksMemo(ADMAS::Remarks, QStringLiteral("Any remarks with regard to the Mastitis Statistic"),
                                 true)};

    // The ailment's treatments of the examination's date.
    RightsList rights = mastitisRights();
    // Keeps the rest of the examination's rights but puts the treatment buttons' names in place of
    // its entries, in the order insert, edit, delete.
    rights.entries = {std::string(TreatmentInsertEntry), std::string(TreatmentEditEntry),
                      std::string(TreatmentDeleteEntry), ""};
    // Shared ownership, because the form's list keeps the member after this function has returned.
    auto treatments = std::make_shared<ui::BrowseMember>(treatmentList(
        TreatmentListKind::Mastitis, std::string(MastitisProcedure), rights, access, [](DataContext&, QWidget* parent) {
            // The cast is unchecked, so this list can be used only with the update form as its
            // parent and with MastitisForm as that form's state.
            auto& form = *static_cast<UpdateForm*>(parent);
            // Read when the target is asked for, not when the definition is built, so a treatment
            // gets the ailment and date the form's record holds at that moment.
            const auto& exam = *static_cast<const ADMAS::Record*>(form.record());
            return TreatmentTarget{form.state<S>().animal.ANIMNUMB, exam.AILNUMB, exam.MASTDATE};
        }));
    treatments->listTip = QStringLiteral("Browsing Treatment Records");
    treatments->insertTip = QStringLiteral("Add a new Treatment Record");
    // Drops whatever memos treatmentList put on the member, leaving the examination's remarks as
    // the memo on this form.
    treatments->memos.clear();
    // The condition uses the same ailment and date as the target above. They have to agree, or a
    // treatment added here would not show in the list it was added from.
    def.lists = {ui::FormList{QStringLiteral("Treatments"), QString(), treatments, [](UpdateForm& f) {
                                  const auto& exam = *static_cast<const ADMAS::Record*>(f.record());
                                  return treatmentsOnConditions(exam.AILNUMB, exam.MASTDATE);
                              }}};

    // The locks are worked out by the area and kept in the state; this just applies them. The two
    // quarters are told apart by column index and lock independently, so one may be open while the
    // other is not.
    def.looks = [](UpdateForm& f, const FormField& field) {
        const S& s = f.state<S>();
        FieldLook look;
        look.locked = (field.field.index == ADMAS::RFQSTATUS.index && s.rightLocked) ||
                      (field.field.index == ADMAS::LFQSTATUS.index && s.leftLocked);
        return look;
    };
    writeMastitis(def);
    def.caption = [](UpdateForm& f) { return q(mastitisCaption(f.state<S>())); };
    return def;
}

}  // namespace

// The ailment passed in counts for an insert alone; an existing examination is opened under the
// ailment number in its own record.
Response UpdMastitisStatistics(DataContext& ctx, AccessControl* access, const RightsList& list, std::uint32_t animal,
                               std::uint32_t ailment,
                               std::int64_t rowid, QWidget* parent, std::int64_t* written)
{
    return runRecordForm<ADMED01C>(
        ctx, access, rowid, parent, written, mastitisForm(access),
        [&](const ADMAS::Record& stored) {
            // An examination is found by its ailment and date together, as the ailment number
            // alone would not tell two dates apart.
            return deleteMastitis(ctx, *access, list, stored.AILNUMB, stored.MASTDATE);
        },
        [&](Request request, const ADMAS::Record& stored) {
            // The rights are worked out each time a record is opened and given to openMastitis, so
            // the opening itself can take them into account.
            const WindowRights rights(access, mastitisRights());
            return openMastitis(ctx, rights, request, animal, request == Request::Insert ? ailment : stored.AILNUMB,
                                stored.MASTDATE, ctx.errors().port());
        });
}

}  // namespace vlk::health
