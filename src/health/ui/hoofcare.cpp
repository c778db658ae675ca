// UpdHoofCareStats: one hoof trimming of an animal on the kit's update form,
// its rules the area's HoofCareForm (health/hoofcare.h): the header, and the
// eight claws in the screen's order, the four feet side by side with the
// inner claws facing the middle. A claw's block stays locked until its box
// is ticked; clearing the box locks and blanks it again.
#include "health/hoofcare.h"

#include "common/animalparent.h"
#include "common/ui/flocklookups.h"
#include "dictionary/generated/ADMED11A.h"
#include "health/ui/healthfields.h"
#include "health/ui/healthwindows.h"
#include "runtime/errormanager.h"

namespace vlk::health {

using namespace vlk::dict;

namespace {

using CareForm = HoofCareForm;

// Held ids on this form run in two ranges, 0 for the technician and 10 to 169 for the eight claws,
// so a header field's id never falls inside a claw's block.
constexpr int kTechnician = 0;
// The stride of 20 is exactly filled: one tick, three codes, three severities and thirteen zones
// take items 0 to 19. One more item would run into the next claw's tick, so a new field needs a
// wider stride here, in clawId and in clawOf.
constexpr int kClaws = 10;  // each claw's block: 20 ids from kClaws + 20 x its screen index
constexpr int kExamined = 0;
constexpr int kDiagnosis = 1;  // 1 to 3
constexpr int kSeverity = 4;   // 4 to 6
constexpr int kZones = 7;      // 7 to 19
const QString kHoofCareTab = QStringLiteral("Hoof Care");

// The item must stay within 0 to 19 for clawOf to undo this. Claw 2 with the second severity (item
// 5) gives 10 + 40 + 5 = 55.
int clawId(std::size_t claw, int item)
{
    return kClaws + static_cast<int>(claw) * 20 + item;
}

// Turns the area's focus into a field of the form. The claw and row count only for a diagnosis; a
// field not named here lands on the trim date.
FieldId hoofCareFocus(const HoofFocus& focus)
{
    switch (focus.field) {
    case HoofField::Technician: return ui::heldField(kTechnician);
    // Rows count from 0, so the third diagnosis of claw 3 is item 3 of its block and id 10 + 60 +
    // 3 = 73.
    case HoofField::Diagnosis: return ui::heldField(clawId(focus.claw, kDiagnosis + static_cast<int>(focus.row)));
    default: return ADHCH::TRIMDATE;
    }
}

// For the leave handlers of the header, which report a field without a claw or row; the rest of
// the focus keeps its defaults.
FieldId fieldOf(HoofField field)
{
    return hoofCareFocus(HoofFocus{field});
}

// Which claw's block a held field belongs to, and what of it it is.
std::optional<std::pair<std::size_t, int>> clawOf(FieldId field)
{
    // Held fields carry negative indexes, id 0 as -2 and id 73 as -75, and this turns the index
    // back into the id.
    const int id = -2 - field.index;
    // Table columns, the technician and ids from 170 up belong to no claw. Past this test the
    // division is in range: id 73 gives 63 / 20 = 3 for the claw and 63 % 20 = 3 for the item.
    if (field.index >= -1 || id < kClaws || id >= kClaws + 8 * 20) return std::nullopt;
    return std::pair{static_cast<std::size_t>((id - kClaws) / 20), (id - kClaws) % 20};
}

// Right Rear is the fallback, so a foot code other than the first three reads as that foot.
QString footName(std::string_view foot)
{
    if (foot == "LF") return QStringLiteral("Left Front");
    if (foot == "RF") return QStringLiteral("Right Front");
    if (foot == "LR") return QStringLiteral("Left Rear");
    return QStringLiteral("Right Rear");
}

// The index is the claw's place in ScreenClaws and also its place in the state's claws, so both
// must keep the same order. The accessors capture it by value because they run long after this
// call has returned.
std::vector<FormField> clawBlock(std::size_t claw)
{
    const ClawId& id = ScreenClaws[claw];
    const bool outer = id.claw == "O";
    const QString group = footName(id.foot) + (outer ? QStringLiteral(" - Outer Claw") : QStringLiteral(" - Inner Claw"));
    FormField examined = heldCheck<CareForm>(clawId(claw, kExamined), outer ? "Outer Claw.:" : "Inner Claw .:", "",
                                      [claw](CareForm& s) -> bool& { return s.claws[claw].examined; });
    // The state already holds the new tick when this runs; handing it to setClawExamined lets the
    // area's rule act on the rest of the claw. A completing form or a view skips that, and the
    // field can be left in every case.
    examined.leave = [claw](UpdateForm& f) {
        if (f.completing() || f.request() == Request::View) return true;
        withState<CareForm>(f, [claw](DataContext&, CareForm& s) { setClawExamined(s, claw, s.claws[claw].examined); });
        return true;
    };
    std::vector<FormField> fields{examined};
    for (std::size_t row = 0; row < 3; ++row) {
        const std::string label = "Diagnosis (" + std::to_string(row + 1) + ") .:";
        const std::string sev = "Sev (" + std::to_string(row + 1) + ") .:";
        FormField code = diagnosisField<CareForm>(
            clawId(claw, kDiagnosis + static_cast<int>(row)), "",
            [claw, row](CareForm& s) -> CodeValue& { return s.claws[claw].diagnoses[row]; },
            [claw, row](UpdateForm&, DataContext& ctx, CareForm& s, std::uint32_t n) {
                return acceptDiagnosis(ctx, s, claw, row, static_cast<std::uint16_t>(n));
            },
            false);
        code.label = q(label);
        FormField severity = severityField<CareForm>(clawId(claw, kSeverity + static_cast<int>(row)), "",
                                              [claw, row](CareForm& s) -> std::string& { return s.claws[claw].severities[row]; });
        // Beside its code without a prompt of its own, so the four feet fit side by side.
        severity.tip = q(sev);
        // Code and severity are added in turn, so the screen order of the ids is 1, 4, 2, 5, 3, 6.
        // A field's position in this list is therefore not its item number.
        fields.push_back(std::move(code));
        fields.push_back(std::move(severity));
    }
    // zoneIndex translates the zone number into its slot in the claw's array, so the number is not
    // used as a subscript directly.
    for (FormField& f : zoneFields<CareForm>(clawId(claw, kZones), [claw](CareForm& s, int zone) -> std::uint8_t& {
             return s.claws[claw].zones[zoneIndex(zone)];
         }))
        fields.push_back(std::move(f));
    // Runs after the last field is added, since a field pushed later would have neither tab nor
    // group.
    for (FormField& f : fields) {
        f.tab = kHoofCareTab;
        f.group = group;
    }
    // Four claws to a row: the left and right feet side by side.
    fields.front().groupBeside = claw % 4 != 0;
    return fields;
}

// A refused save may point at one diagnosis of one claw, so the outcome goes through hoofCareFocus
// with its claw and row and not through fieldOf, which would lose them.
void writeHoofCare(ui::FormDefinition& def)
{
    writeChecked<CareForm>(
        def, hoofCareOkChecks, [](DataContext& ctx, CareForm& s) { return saveHoofCare(ctx, s, login()); }, ShowStored{},
        [](UpdateForm& form, const HoofOutcome& out) { form.focusField(hoofCareFocus(out.focus)); });
}

ui::FormDefinition hoofCareForm()
{
    ui::FormDefinition def;
    def.member.table = &ADMED11A::decl();
    // Dereferences the table set just above, so the two lines cannot be swapped.
    def.member.parent = common::animalParent(*def.member.table);
    def.member.procedure = std::string(HoofCareProcedure);
    def.historyKey = ui::HistoryKey::LetterH;
    FormField date{ADHCH::TRIMDATE, QStringLiteral("Trim Date .:"), QStringLiteral("Hoof Trimming Date")};
    date.picture = "@d06B";
    date.history = true;
    date.tab = kHoofCareTab;
    date.leave = onLeave<CareForm>([](DataContext& ctx, CareForm& s, UserPort& port) { return acceptTrimDate(ctx, s, port); },
                            fieldOf);
    // The typed code is the technician's identity, which the entry may write through the
    // reference; the name is returned by value and is for showing. A chosen number goes to
    // acceptTechnician, and settle moves to the field it answers with.
    FormField technician = heldCode<CareForm>(
        kTechnician, "Hoof Trim Technician .:", "",
        CodeEntry<CareForm>{[](CareForm&) { return common::SelFlockOperator(); }, [](CareForm&) { return ui::LookupContext{}; },
                     [](CareForm& s) -> std::string& { return s.technician.identity; },
                     [](CareForm& s) { return s.technician.name; },
                     [](UpdateForm& f, DataContext& ctx, CareForm& s, std::uint32_t n) {
                         const HoofField field =
                             acceptTechnician(ctx, s, static_cast<std::uint16_t>(n), ctx.errors().port());
                         return settle(f, field, fieldOf);
                     },
                     6, false});
    technician.tab = kHoofCareTab;
    // The header comes first, then the claws in ScreenClaws order, then the audit fields; this
    // list sets the order on the form.
    def.fields = {date, technician};
    for (std::size_t claw = 0; claw < ScreenClaws.size(); ++claw)
        for (FormField& f : clawBlock(claw)) def.fields.push_back(std::move(f));
    for (FormField& f : auditFields(ADHCH::USERNAME, ADHCH::USERDATE, ADHCH::USERTIME)) {
        f.history = true;
        def.fields.push_back(f);
    }
    def.memos = {ui::MemoField{ADHCH::Remarks, QStringLiteral("Remarks .:"),
                               QStringLiteral("Any remarks with regard to the hoofs of the animal"), kHoofCareTab, true}};
    def.looks = [](UpdateForm& f, const FormField& field) {
        FieldLook look;
        // The tick itself is left out of the lock, as an unticked claw could otherwise never be
        // ticked. Fields for which clawOf finds no claw keep the default look.
        if (const auto claw = clawOf(field.field); claw && claw->second != kExamined)
            look.locked = !f.state<CareForm>().claws[claw->first].examined;
        return look;
    };
    writeHoofCare(def);
    def.caption = [](UpdateForm& f) { return q(hoofCareCaption(f.state<CareForm>())); };
    return def;
}

}  // namespace

// The animal is used in opening the form, while a delete goes by the stored trimming's own number.
// The delete dereferences access, so a caller whose user may delete must pass one.
Response UpdHoofCareStats(DataContext& ctx, AccessControl* access, const RightsList& list, std::uint32_t animal,
                          std::int64_t rowid,
                          QWidget* parent, std::int64_t* written)
{
    return runRecordForm<ADMED11A>(
        ctx, access, rowid, parent, written, hoofCareForm(),
        [&](const ADHCH::Record& stored) { return deleteHoofCare(ctx, *access, list, stored.HHNUMB); },
        [&](Request request, const ADHCH::Record& stored) {
            return openHoofCare(ctx, request, animal, stored.HHNUMB, ctx.errors().port());
        });
}

}  // namespace vlk::health
