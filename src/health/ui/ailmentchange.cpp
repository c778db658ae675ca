// UpdAnimalHealthStatisticsStandard: a stored ailment's header changed or
// viewed on the kit's update form, its rules the area's AilmentChangeForm
// (health/ailmentchange.h); a delete asks and goes unless a treatment or
// examination refers to the ailment.
#include "health/ailmentchange.h"

#include "dictionary/generated/ADMED01A.h"
#include "health/ui/healthfields.h"
#include "health/ui/healthwindows.h"
#include "runtime/errormanager.h"

namespace vlk::health {

using namespace vlk::dict;

namespace {

using S = AilmentChangeForm;
constexpr int kCategory = 0;
constexpr int kActivity = 1;
const QString kTab = QStringLiteral("Tab 1");

FieldId focusOf(AilmentField field)
{
    switch (field) {
    case AilmentField::Category: return ui::heldField(kCategory);
    case AilmentField::Activity: return ui::heldField(kActivity);
    default: return ADMED::FUPDATE;
    }
}

int writeAilment(UpdateForm& f)
{
    AilmentOutcome out;
    int rc = 0;
    withState<S>(f, [&](DataContext& ctx, S& s) {
        out = ailmentChangeOkChecks(ctx, s, ctx.errors().port());
        if (!out.passed) return;
        rc = saveAilmentChange(ctx, s, login());
        if (rc == ErrorCode::ChangedByOther) s.rec = s.asRead;
    });
    if (!out.passed) {
        settle(f, out.focus, focusOf);
        return 1;
    }
    return rc;
}

ui::FormDefinition ailmentForm()
{
    ui::FormDefinition def;
    def.member.table = &ADMED01A::decl();
    def.member.procedure = std::string(StandardProcedure);
    FormField date{ADMED::AILDATE, QStringLiteral("Ailment Date .:"), QString()};
    date.picture = "@d06B";
    // The day of an ailment stays as it was entered.
    date.protectedOnChange = true;
    FormField lactation{ADMED::LACTNUMB, QStringLiteral("Lactation No .:"), QString()};
    lactation.picture = "@n6";
    lactation.displayOnly = true;
    FormField category = categoryField<S>(kCategory, [](UpdateForm& f, DataContext& ctx, S& s, std::uint32_t n) {
        return settle(f, acceptChangedCategory(ctx, s, static_cast<std::uint16_t>(n), ctx.errors().port()), focusOf);
    });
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
    for (FormField& f : def.fields) f.tab = kTab;
    for (FormField& f : auditFields(ADMED::USERNAME, ADMED::USERDATE, ADMED::USERTIME)) def.fields.push_back(f);
    def.memos = {ui::remarksMemo(ADMED::Remarks, QString(), true, kTab)};
    def.write = writeAilment;
    def.caption = [](UpdateForm& f) {
        return f.request() == Request::View ? QStringLiteral("View Record") : q(ailmentChangeCaption(f.state<S>()));
    };
    return def;
}

}  // namespace

Response UpdAnimalHealthStatisticsStandard(DataContext& ctx, AccessControl* access, std::uint32_t animal,
                                           std::int64_t rowid, QWidget* parent, std::int64_t* written)
{
    const Request request = takeRequest(ctx);
    auto t = ctx.access<ADMED01A>();
    if (rowid == 0 || t->fetchRowid(rowid) != 0) return answered(ctx, Response::Cancelled);
    const std::uint32_t number = t.rec().AILNUMB;
    if (request == Request::Delete) return answered(ctx, deleteAilment(ctx, number));
    auto opened = openAilmentChange(ctx, request, animal, number, std::nullopt, ctx.errors().port());
    if (!opened) return answered(ctx, Response::Cancelled);
    auto form = stateForm(ctx, ailmentForm(), request, rowid, std::move(*opened), access, parent);
    return runStateForm(ctx, *form, written);
}

}  // namespace vlk::health
