// UpdCullingReasons and UpdMortalityReasons: one reason of a cull (a
// culling-reason code) or of a death (a mortality category and, below it, a
// reason of that category), kept in the history form's list until the
// history form's OK writes them with the transaction.
#include "animals/cancellationreasons.h"

#include <QString>

#include <memory>

#include "animals/ui/historyforms.h"
#include "animals/ui/masterrecordlookups.h"
#include "common/ui/codelookups.h"
#include "dictionary/generated/ADHIS01B.h"
#include "runtime/fixedstring.h"
#include "ui/qtstring.h"
#include "ui/updateform.h"

namespace vlk::animals {

using namespace vlk::dict;
using ui::FormField;
using ui::UpdateForm;

namespace {

constexpr FieldId kCode = ui::heldField(0);
constexpr FieldId kReason = ui::heldField(1);

// The form's rules' own state, and the text last typed into each code.
struct ReasonState {
    ReasonForm form;
    QString typedCode, typedReason;
};
using State = std::shared_ptr<ReasonState>;

std::string categoryOf(ReasonKind kind)
{
    return kind == ReasonKind::Culling ? "CULC" : "MOCC";
}

// The rule's answer as the form takes it: a code not on file opens its
// selection list, a refusal puts the focus back.
bool settle(UpdateForm& f, ReasonOutcome out, const std::function<ReasonOutcome()>& choose)
{
    if (out.result == FieldResult::OpenLookup) out = choose();
    f.refresh();
    if (out.result == FieldResult::Accepted) return true;
    f.focusField(out.focus == ReasonControl::Reason ? kReason : kCode);
    return false;
}

ReasonOutcome chooseCode(UpdateForm& f, ReasonState& s)
{
    MasterLookupWindows lookups(f.context(), &f);
    const auto chosen = lookups.choose(Lookup::SelSystemCode, LookupFilter{categoryOf(s.form.kind), "000"});
    return chooseReasonCode(f.context(), s.form,
                            chosen ? std::optional<std::uint16_t>(static_cast<std::uint16_t>(chosen->number))
                                   : std::nullopt);
}

ReasonOutcome chooseReason(UpdateForm& f, ReasonState& s)
{
    MasterLookupWindows lookups(f.context(), &f);
    const auto chosen = lookups.choose(Lookup::SelUserCode, LookupFilter{s.form.code, "000"});
    return chooseMortalityReason(f.context(), s.form,
                                 chosen ? std::optional<std::uint16_t>(static_cast<std::uint16_t>(chosen->number))
                                        : std::nullopt);
}

FormField codeField(const State& state)
{
    const bool culling = state->form.kind == ReasonKind::Culling;
    FormField f{kCode, culling ? QStringLiteral("Culling Reason .:") : QStringLiteral("Mortality Category .:"), QString()};
    f.tab = QStringLiteral("Tab 1");
    f.held = ui::HeldValue{[state](UpdateForm&) { return ui::fromUtf8(state->form.code); },
                           [state](UpdateForm&, const QString& text) { state->typedCode = text.trimmed(); }, 3};
    f.describe = [state](UpdateForm&, const QString&) -> std::optional<QString> {
        return ui::fromUtf8(state->form.description);
    };
    f.leave = [state](UpdateForm& form) {
        ReasonState& s = *state;
        // OK takes the field once more; a code already taken stands.
        if (form.completing() && s.typedCode == ui::fromUtf8(s.form.code)) return true;
        const ReasonOutcome out = acceptReasonCode(form.context(), s.form, s.typedCode.toStdString());
        return settle(form, out, [&] { return chooseCode(form, s); });
    };
    f.lookupKey = [state](UpdateForm& form) {
        ReasonState& s = *state;
        if (s.form.kind == ReasonKind::Culling) {
            settle(form, chooseCode(form, s), {});
            return;
        }
        // A death's category and its reason are chosen together.
        std::uint16_t category = 0;
        std::uint16_t reason = 0;
        if (common::SelMortalityReason(form.context(), category, reason, &form))
            chooseMortalityPair(form.context(), s.form, category, reason);
        form.refresh();
    };
    return f;
}

FormField reasonField(const State& state)
{
    FormField f{kReason, QStringLiteral("Mortality Reason .:"), QString()};
    f.tab = QStringLiteral("Tab 1");
    f.held = ui::HeldValue{[state](UpdateForm&) { return ui::fromUtf8(state->form.reasonCode); },
                           [state](UpdateForm&, const QString& text) { state->typedReason = text.trimmed(); }, 3};
    f.describe = [state](UpdateForm&, const QString&) -> std::optional<QString> {
        return ui::fromUtf8(state->form.reasonDescription);
    };
    f.leave = [state](UpdateForm& form) {
        ReasonState& s = *state;
        if (form.completing() && s.typedReason == ui::fromUtf8(s.form.reasonCode)) return true;
        const ReasonOutcome out = acceptMortalityReason(form.context(), s.form, s.typedReason.toStdString());
        return settle(form, out, [&] { return chooseReason(form, s); });
    };
    f.lookupKey = [state](UpdateForm& form) {
        if (clip(state->form.code).empty()) return;
        settle(form, chooseReason(form, *state), {});
    };
    return f;
}

ui::FormDefinition reasonForm(const State& state, HistoryForm& history)
{
    const bool culling = state->form.kind == ReasonKind::Culling;
    ui::FormDefinition def;
    def.member.table = &ADHIS01B::decl();
    def.member.procedure = std::string(culling ? CullingReasonsProcedure : MortalityReasonsProcedure);
    def.fields.push_back(codeField(state));
    if (!culling) def.fields.push_back(reasonField(state));
    def.memos = {ui::remarksMemo(ADCUL::Remarks, QString(), true, QStringLiteral("Tab 1"))};
    def.caption = [state](UpdateForm&) { return ui::fromUtf8(state->form.caption); };
    // The reason's own values go into the buffer the kit shows, its remarks
    // among them.
    def.prime = [state](ui::FormAccess& f) { *static_cast<ADCUL::Record*>(f.record()) = state->form.rec; };
    def.read = [state](UpdateForm& f) { *static_cast<ADCUL::Record*>(f.record()) = state->form.rec; };
    def.looks = [state](UpdateForm&, const FormField& field) {
        ui::FieldLook look;
        if (field.field.index == kReason.index) look.required = state->form.reasonRequired;
        return look;
    };
    def.write = [state, &history](UpdateForm& f) {
        ReasonState& s = *state;
        const auto& buffer = *static_cast<const ADCUL::Record*>(f.record());
        s.form.rec.Remarks = buffer.Remarks;
        const ReasonOutcome out = reasonOkCheck(s.form);
        if (out.result != FieldResult::Accepted) {
            f.focusField(out.focus == ReasonControl::Reason ? kReason : kCode);
            return 1;
        }
        keepReason(history, s.form);
        return 0;
    };
    return def;
}

}  // namespace

Response UpdCancellationReason(DataContext& ctx, HistoryForm& history, Request request, std::size_t index,
                               const std::filesystem::path& settings, QWidget* parent)
{
    if (request == Request::Delete)
        return removeReason(history, index, ctx.errors().port()) ? Response::Completed : Response::Cancelled;
    auto state = std::make_shared<ReasonState>();
    state->form = openReason(ctx, reasonKindFor(history), request, history, index);
    state->typedCode = ui::fromUtf8(state->form.code);
    state->typedReason = ui::fromUtf8(state->form.reasonCode);
    // The reason is the history form's until its OK: nothing of it is stored
    // here, so the form reads no row.
    UpdateForm form(ctx, reasonForm(state, history), request, 0, nullptr, settings, parent);
    form.runModal();
    form.procedure().passHaltOn();
    return form.response();
}

}  // namespace vlk::animals
