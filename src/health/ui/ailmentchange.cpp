// UpdAnimalHealthStatisticsStandard: a stored ailment's header changed or
// viewed on the kit's update form, its rules the area's AilmentChangeForm
// (health/ailmentchange.h); a delete asks and goes unless a treatment or
// examination refers to the ailment.
#include "health/ailmentchange.h"

#include "common/animalparent.h"
#include "dictionary/generated/ADMED01A.h"
#include "health/ui/healthfields.h"
#include "health/ui/healthwindows.h"
#include "runtime/errormanager.h"

namespace vlk::health {

using namespace vlk::dict;

namespace {

using S = AilmentChangeForm;
// Numbers for the fields whose values the state holds beside the record. focusOf turns the same
// two numbers back into field ids, so a field and its refusal must share one constant.
constexpr int kCategory = 0;
constexpr int kActivity = 1;
const QString kTab = QStringLiteral("Tab 1");

// Runs only for a refusal, since settle returns on None before asking. Whatever is neither the
// category nor the activity lands on the follow-up date.
FieldId focusOf(AilmentField field)
{
    switch (field) {
    case AilmentField::Category: return ui::heldField(kCategory);
    case AilmentField::Activity: return ui::heldField(kActivity);
    default: return ADMED::FUPDATE;
    }
}

// Hooks the checks, the save and the refusal into the form's OK. ShowStored copies asRead over rec
// when the save reports another user's change, so the state must keep both.
void writeAilment(ui::FormDefinition& def)
{
    writeChecked<S>(
        def, ailmentChangeOkChecks, [](DataContext& ctx, S& s) { return saveAilmentChange(ctx, s, login()); },
        ShowStored{}, [](UpdateForm& form, const AilmentOutcome& out) { settle(form, out.focus, focusOf); });
}

ui::FormDefinition ailmentForm()
{
    ui::FormDefinition def;
    def.member.table = &ADMED01A::decl();
    def.member.parent = common::animalParent(*def.member.table);
    def.member.procedure = std::string(StandardProcedure);
    FormField date{ADMED::AILDATE, QStringLiteral("Ailment Date .:"), QString()};
    date.picture = "@d06B";
    // The day of an ailment stays as it was entered.
    date.protectedOnChange = true;
    FormField lactation{ADMED::LACTNUMB, QStringLiteral("Lactation No .:"), QString()};
    lactation.picture = "@n6";
    lactation.displayOnly = true;
    // A blank or cancelled code reaches the rule as number 0. The answer of settle becomes the
    // field's own: false keeps the user from leaving it.
    FormField category = categoryField<S>(kCategory, [](UpdateForm& f, DataContext& ctx, S& s, std::uint32_t n) {
        return settle(f, acceptChangedCategory(ctx, s, static_cast<std::uint16_t>(n), ctx.errors().port()), focusOf);
    });
    // While the category's number is 0 no lookup opens; the user is told, and this rule is run
    // with 0.
    FormField activity = activityField<S>(kActivity, [](UpdateForm& f, DataContext& ctx, S& s, std::uint32_t n) {
        return settle(f, acceptChangedActivity(ctx, s, n), focusOf);
    });
    FormField type{ADMED::FUPTYPE, QStringLiteral("Follow-up Type"), QString()};
    type.options = followUpTypes();
    type.optionsAcross = true;
    type.history = true;
    FormField due{ADMED::FUPDATE, QStringLiteral("Follow-up Date .:"), QString()};
    due.picture = "@d06B";
    due.history = true;
    due.leave = onLeave<S>([](DataContext&, S& s, UserPort& port) { return acceptChangedFollowUpDate(s, port); },
                           focusOf);
    def.fields = {date, lactation, category, activity, type, due};
    // Done before the audit fields are added, so that those get no tab and stay below the sheet.
    for (FormField& f : def.fields) f.tab = kTab;
    for (FormField& f : auditFields(ADMED::USERNAME, ADMED::USERDATE, ADMED::USERTIME)) def.fields.push_back(f);
    def.memos = {ui::remarksMemo(ADMED::Remarks, QString(), true, kTab)};
    writeAilment(def);
    def.caption = [](UpdateForm& f) {
        return f.request() == Request::View ? QStringLiteral("View Record") : q(ailmentChangeCaption(f.state<S>()));
    };
    return def;
}

}  // namespace

// A delete dereferences `access`, so the caller must pass one for it.
Response UpdAnimalHealthStatisticsStandard(DataContext& ctx, AccessControl* access, const RightsList& list,
                                           std::uint32_t animal,
                                           std::int64_t rowid, QWidget* parent, std::int64_t* written)
{
    // An insert is refused by the rules: new ailments have a form of their own.
    return runRecordForm<ADMED01A>(
        ctx, access, rowid, parent, written, ailmentForm(),
        [&](const ADMED::Record& stored) { return deleteAilment(ctx, *access, list, stored.AILNUMB); },
        [&](Request request, const ADMED::Record& stored) {
            // Runs again, as a change, when another user's save refused OK. The captured
            // references stay valid because the form is modal and gone before this function
            // returns.
            return openAilmentChange(ctx, request, animal, stored.AILNUMB, std::nullopt, ctx.errors().port());
        });
}

}  // namespace vlk::health
