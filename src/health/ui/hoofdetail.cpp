// UpdHoofCareDetail: one claw finding of a stored trimming on the kit's update
// form, its rules the area's HoofDetailForm (health/hoofdetail.h); an insert
// stays open for the next claw. A severity is chosen only beside a diagnosis,
// and a change keeps its foot and claw.
#include "health/hoofdetail.h"

#include "dictionary/generated/ADMED11B.h"
#include "health/ui/healthfields.h"
#include "health/ui/healthwindows.h"
#include "runtime/errormanager.h"

namespace vlk::health {

using namespace vlk::dict;

namespace {

using DetailForm = HoofDetailForm;

// The held ids run without a gap from 0 to 21, so another diagnosis or severity row would move
// every range after it. The tests in the looks handler below rely on these ranges too.
constexpr int kTrimDate = 0;
constexpr int kFoot = 1;
constexpr int kClaw = 2;
constexpr int kDetailDiagnosis = 3;  // 3 to 5
constexpr int kDetailSeverity = 6;   // 6 to 8
constexpr int kDetailZones = 9;      // 9 to 21
const QString kHoofDetailTab = QStringLiteral("Tab 1");

// The row counts from 0 and matters for a diagnosis alone: row 2 gives id 5. A field not named
// here sends the focus to the foot, where choosing a claw starts.
FieldId hoofDetailFocus(DetailField field, std::size_t row)
{
    switch (field) {
    case DetailField::Claw: return ui::heldField(kClaw);
    case DetailField::Diagnosis: return ui::heldField(kDetailDiagnosis + static_cast<int>(row));
    default: return ui::heldField(kFoot);
    }
}

// The foot or claw left: a claw of the trimming with a finding already is
// refused, and both are chosen anew from the foot.
bool leaveFootOrClaw(UpdateForm& f)
{
    // A completing form and a view pass without the check.
    if (f.completing() || f.request() == Request::View) return true;
    // Here taken means accepted, not occupied: false is the refusal.
    bool taken = true;
    withState<DetailForm>(f, [&](DataContext& ctx, DetailForm& s) { taken = acceptFootAndClaw(ctx, s, ctx.errors().port()); });
    // Foot and claw are judged as a pair, so a refusal goes back to the foot even when the claw
    // was the field left.
    return taken || focusOn(f, ui::heldField(kFoot));
}

// Each pair is the stored code and its text. The looks handler compares the codes with the
// record's foot to decide what to lock, so they must match the stored values exactly.
std::vector<std::pair<QString, QString>> feet()
{
    return {{QStringLiteral("LF"), QStringLiteral(" Left Front")},
            {QStringLiteral("LR"), QStringLiteral(" Left Rear")},
            {QStringLiteral("RF"), QStringLiteral(" Right Front")},
            {QStringLiteral("RR"), QStringLiteral(" Right Rear")}};
}

std::vector<std::pair<QString, QString>> claws()
{
    return {{QStringLiteral("I"), QStringLiteral(" Inner Claw")}, {QStringLiteral("O"), QStringLiteral(" Outer Claw")}};
}

// A refusal carries a row beside its field, so that the focus can land on the one diagnosis of the
// three that was at fault.
void writeDetail(ui::FormDefinition& def)
{
    writeChecked<DetailForm>(
        def, hoofDetailOkChecks, [](DataContext& ctx, DetailForm& s) { return saveHoofDetail(ctx, s, login()); }, ShowStored{},
        [](UpdateForm& form, const DetailOutcome& out) { form.focusField(hoofDetailFocus(out.focus, out.row)); });
}

ui::FormDefinition detailForm()
{
    ui::FormDefinition def;
    def.member.table = &ADMED11B::decl();
    def.member.procedure = std::string(HoofDetailProcedure);
    def.batchInsert = true;
    def.historyKey = ui::HistoryKey::LetterH;
    // For showing alone: the text is made from the state's date, and a null date gives an empty
    // text instead of a formatted one.
    FormField trimDate = shownValue<DetailForm>(
        kTrimDate, "Trim Date .:",
        [](DetailForm& s) { return s.trimDate.isNull() ? QString() : q(formatPicture(s.trimDate, "@d06")); }, "@d06");
    trimDate.tip = QStringLiteral("Hoof Trimming Date");
    FormField foot = heldOptions<DetailForm>(kFoot, "Foot Identity .:", feet(), [](DetailForm& s) -> std::string& { return s.foot; });
    foot.tip = QStringLiteral("Foot Identity");
    foot.optionsAcross = true;
    foot.leave = leaveFootOrClaw;
    FormField claw = heldOptions<DetailForm>(kClaw, "Claw Indentity .:", claws(), [](DetailForm& s) -> std::string& { return s.claw; });
    claw.tip = QStringLiteral("Claw Indentity");
    claw.optionsAcross = true;
    // The same handler as on the foot, so the pair is checked again whichever half is changed
    // last.
    claw.leave = leaveFootOrClaw;
    def.fields = {trimDate, foot, claw};
    // Each diagnosis is followed by its own severity, giving ids 3, 6, 4, 7, 5, 8 on the form. The
    // row is captured by value, as the accessors run after the loop has ended.
    for (std::size_t row = 0; row < 3; ++row) {
        const char* labels[] = {"Diagnosis (1) .:", "Diagnosis  (2) .:", "Diagnosis  (3) .:"};
        def.fields.push_back(diagnosisField<DetailForm>(
            kDetailDiagnosis + static_cast<int>(row), labels[row], [row](DetailForm& s) -> CodeValue& { return s.diagnoses[row]; },
            [row](UpdateForm&, DataContext& ctx, DetailForm& s, std::uint32_t n) {
                return acceptDetailDiagnosis(ctx, s, row, static_cast<std::uint16_t>(n));
            },
            true));
        FormField severity = severityField<DetailForm>(kDetailSeverity + static_cast<int>(row), "Severity",
                                              [row](DetailForm& s) -> std::string& { return s.severities[row]; });
        def.fields.push_back(std::move(severity));
    }
    // The thirteen zones come last and take ids 9 to 21; zoneIndex finds each one's slot in the
    // state.
    for (FormField& f : zoneFields<DetailForm>(kDetailZones, [](DetailForm& s, int zone) -> std::uint8_t& {
             return s.zones[zoneIndex(zone)];
         }))
        def.fields.push_back(std::move(f));
    // Waits until the list is complete, so that the fields made by the shared helpers get the tab
    // as well.
    for (FormField& f : def.fields) f.tab = kHoofDetailTab;
    // Two rules meet here: a severity is locked as a whole, while a fixed foot or claw has its
    // other options locked and its own left open.
    def.looks = [](UpdateForm& f, const FormField& field) {
        const DetailForm& s = f.state<DetailForm>();
        FieldLook look;
        // Turns a held field's index back into its id: -2 is the trim date, -8 the first severity
        // with id 6. Columns of the table, from 0 up, become negative ids and match neither rule.
        const int id = -2 - field.field.index;
        // A severity without its diagnosis stays "N".
        if (id >= kDetailSeverity && id < kDetailSeverity + 3) look.locked = s.diagnoses[static_cast<std::size_t>(id - kDetailSeverity)].number == 0;
        // A change keeps the record's own foot and claw.
        if (s.footAndClawFixed() && (id == kFoot || id == kClaw)) {
            const auto options = id == kFoot ? feet() : claws();
            const QString own = q(id == kFoot ? s.foot : s.claw);
            const bool known = std::any_of(options.begin(), options.end(), [&](const auto& o) { return o.first == own; });
            if (id == kClaw || known)
                for (const auto& [value, text] : options)
                    if (value != own) look.lockedOptions.push_back(value);
        }
        return look;
    };
    writeDetail(def);
    def.caption = [](UpdateForm& f) { return q(hoofDetailCaption(f.state<DetailForm>())); };
    return def;
}

}  // namespace

// The header number passed in serves an insert alone; otherwise the trimming's number comes from
// the stored finding.
Response UpdHoofCareDetail(DataContext& ctx, AccessControl* access, const RightsList& list, std::uint32_t animal,
                           std::uint32_t header,
                           std::int64_t rowid, QWidget* parent, std::int64_t* written)
{
    return runRecordForm<ADMED11B>(
        ctx, access, rowid, parent, written, detailForm(),
        [&](const ADHCD::Record& stored) {
            // Trimming number, foot and claw together identify the finding to delete. Access is
            // dereferenced here, so it must not be null when a delete is possible.
            return deleteHoofDetail(ctx, *access, list, stored.HHNUMB, clip(stored.FOOTID), clip(stored.CLAWID));
        },
        [&](Request request, const ADHCD::Record& stored) {
            // A new finding belongs to the trimming highlighted; none, and the form does not open.
            return openHoofDetail(ctx, request, animal, request == Request::Insert ? header : stored.HHNUMB,
                                  clip(stored.FOOTID), clip(stored.CLAWID), ctx.errors().port());
        });
}

}  // namespace vlk::health
