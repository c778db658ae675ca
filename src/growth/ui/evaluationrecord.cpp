// The ten evaluation forms (UpdConditionStatistics, UpdHeightStatistics,
// UpdWeightStatistics, UpdRumenFillStats...) as one definition on the kit's
// update form: each member's table, fields and texts are data of the area's
// members, and every rule is the area's (growth/evaluationrecord.h). The
// form keeps the area's form as its state, hands it each field the user
// leaves, and lets it check and save at OK.
#include "growth/evaluationrecord.h"

#include <QString>

#include <memory>

#include "common/animalparent.h"
#include "common/ui/flocklookups.h"
#include "common/ui/lookupcall.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/globals.h"
#include "growth/ui/evaluationform.h"
#include "growth/ui/growthwindows.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/recordio.h"
#include "runtime/tablemanager.h"
#include "ui/lookupdefinition.h"
#include "ui/checkedwrite.h"
#include "ui/qtstring.h"

namespace vlk::growth {

using namespace vlk::dict;
using ui::FormField;
using ui::UpdateForm;

namespace {

constexpr const char* kTab = "Tab 1";
// The form's own value: the operator's code as typed.
constexpr FieldId kOperatorField = ui::heldField(0);

QString q(std::string_view text)
{
    return ui::fromUtf8(text);
}

// SelFlockOperator, its choice given back as the operator's number.
ChooseOperator operatorChooser(DataContext& ctx, QWidget* parent)
{
    return [&ctx, parent]() -> std::optional<std::uint16_t> {
        const auto chosen = ui::choose<GUSER06A>(common::lookupCall(ctx, parent), common::SelFlockOperator(), parent);
        if (!chosen) return std::nullopt;
        return chosen->HOPRNUMB;
    };
}

// A field left outside OK hands its value to the area's rule; OK runs the
// rules again in its own order.
std::function<bool(UpdateForm&)> leaveWith(EvaluationField field,
                                           std::function<bool(DataContext&, MassForm&, UpdateForm&)> rule)
{
    return [field, rule = std::move(rule)](UpdateForm& f) {
        if (f.completing()) return true;
        const bool accepted = withForm(f, [&](DataContext& ctx, MassForm& form) { return rule(ctx, form, f); });
        if (!accepted) focusEvaluationField(f, field);
        return accepted;
    };
}

std::vector<FormField> evaluationFields(const EvaluationMember& m)
{
    std::vector<FormField> fields;
    FormField date{m.date, q(m.texts.datePrompt), q(m.texts.dateHelp)};
    date.picture = std::string(EvaluationDatePicture);
    date.history = true;
    date.leave = leaveWith(EvaluationField::Date, [](DataContext& ctx, MassForm& form, UpdateForm&) {
        return acceptEvaluationDate(form.form, ctx.errors().port()) == EvaluationField::None;
    });
    fields.push_back(std::move(date));

    FormField value{m.value, q(m.texts.valuePrompt), q(m.texts.valueTip)};
    value.picture = std::string(m.valuePicture);
    value.history = true;
    // The table's own check, its range told.
    value.leave = leaveWith(EvaluationField::Value, [](DataContext& ctx, MassForm& form, UpdateForm&) {
        return acceptEvaluationValue(ctx, form.form);
    });
    fields.push_back(std::move(value));

    FormField op{kOperatorField, QStringLiteral("Operator Iden .:"), q(m.texts.operatorHelp)};
    op.held = ui::HeldValue{[](UpdateForm& f) { return q(evaluationFormOf(f).operatorIden); },
                            [](UpdateForm& f, const QString& text) {
                                evaluationFormOf(f).operatorIden = text.trimmed().toStdString();
                            },
                            6};
    op.describe = [](UpdateForm& f, const QString&) -> std::optional<QString> {
        return q(evaluationFormOf(f).operatorName);
    };
    op.leave = leaveWith(EvaluationField::Operator, [](DataContext& ctx, MassForm& form, UpdateForm& f) {
        return acceptEvaluationOperator(ctx, form.form, operatorChooser(ctx, &f), ctx.errors().port());
    });
    op.lookupKey = [](UpdateForm& f) {
        withForm(f, [&](DataContext& ctx, MassForm& form) {
            lookUpEvaluationOperator(ctx, form.form, operatorChooser(ctx, &f));
            return true;
        });
    };
    fields.push_back(std::move(op));

    // Below the sheet: who saved the record last.
    const std::tuple<FieldId, const char*, std::string_view, const char*, bool> audit[] = {
        {m.userName, "Last Modified by: Name .:", "", "Name of logged in user that last modify the record", false},
        {m.userDate, "on Date .:", EvaluationDatePicture, "Date on which the record was last modified", true},
        {m.userTime, "at Time:", EvaluationTimePicture, "Time on which the record was last modified", true},
    };
    for (const auto& [field, label, picture, tip, same] : audit) {
        FormField f{field, QString::fromUtf8(label), QString::fromUtf8(tip)};
        f.picture = std::string(picture);
        f.displayOnly = true;
        f.history = true;
        f.belowSheet = true;
        f.sameRow = same;
        fields.push_back(std::move(f));
    }
    if (m.which == Evaluation::Mass) addMassControls(fields);
    for (FormField& f : fields)
        if (!f.belowSheet) f.tab = QString::fromLatin1(kTab);
    return fields;
}

// The row of the member's table as stored, read into a record of its own.
std::optional<EvaluationRecord> storedRow(DataContext& ctx, const EvaluationMember& m, std::int64_t rowid)
{
    EvaluationRecord row(m);
    if (rowid == 0 || ctx.manager(*m.table).readStored(rowid, row.data()) != 0) return std::nullopt;
    return row;
}

// OK: the area's checks in order, their questions asked before anything is
// written, then the save in one write scope.
// OK's checks, which the kit runs before the save and again inside its scope
// against the records as stored.
EvaluationOutcome checkEvaluation(UpdateForm& f)
{
    DataContext& ctx = f.context();
    MassForm& form = massFormOf(f);
    const TableDecl& table = *form.form.member->table;
    const ChooseOperator choose = operatorChooser(ctx, &f);
    UserPort& port = ctx.errors().port();
    const EvaluationOutcome checked = form.form.member->which == Evaluation::Mass
                                          ? massOkChecks(ctx, form, choose, port)
                                          : evaluationOkChecks(ctx, form.form, choose, port);
    table.copyRecord(f.record(), form.form.rec.data());
    return checked;
}

int writeEvaluation(UpdateForm& f)
{
    DataContext& ctx = f.context();
    MassForm& form = massFormOf(f);
    const TableDecl& table = *form.form.member->table;
    const std::string login(clip(GBL.CURRENTLOGIN));
    const int rc = form.form.member->which == Evaluation::Mass ? saveMass(ctx, form, login)
                                                              : saveEvaluation(ctx, form.form, login);
    // Another user saved the row meanwhile: reopen shows it as stored now.
    table.copyRecord(f.record(), form.form.rec.data());
    if (rc != 0) f.refresh();
    return rc;
}

ui::FormDefinition evaluationForm(const MassForm& opened)
{
    const EvaluationMember& m = *opened.form.member;
    auto shared = std::make_shared<const MassForm>(opened);
    ui::FormDefinition def;
    def.member.table = m.table;
    def.member.parent = common::animalParent(*def.member.table);
    def.member.procedure = std::string(m.procedure);
    def.fields = evaluationFields(m);
    def.memos = {ui::remarksMemo(MemoId{0}, q(m.texts.remarksHelp), true, QString::fromLatin1(kTab))};
    // The form starts from the area's form as it opened: an add's defaults,
    // or the stored row of a change, already in the table's buffer.
    const auto start = [shared](ui::FormAccess& f) {
        f.state<EvaluationWindow>().opened = *shared;
        shared->form.member->table->copyRecord(f.record(), shared->form.rec.data());
    };
    def.prime = start;
    def.read = start;
    def.caption = [](UpdateForm& f) { return q(evaluationFormOf(f).caption); };
    def.looks = [](UpdateForm& f, const FormField& field) {
        const EvaluationForm& form = evaluationFormOf(f);
        if (field.field.index == form.member->date.index) return ui::FieldLook{form.dateLocked()};
        return form.member->which == Evaluation::Mass ? massLook(f, field) : ui::FieldLook{};
    };
    ui::CheckedWrite<EvaluationOutcome> w;
    w.take = [](UpdateForm& f) {
        MassForm& form = massFormOf(f);
        form.form.member->table->copyRecord(form.form.rec.data(), f.record());
    };
    w.check = checkEvaluation;
    w.passed = [](const EvaluationOutcome& checked) { return checked.passed; };
    w.refused = [](UpdateForm& f, const EvaluationOutcome& checked) {
        f.refresh();
        focusEvaluationField(f, checked.focus);
    };
    w.save = writeEvaluation;
    ui::setCheckedWrite(def, std::move(w));
    return def;
}

}  // namespace

MassForm& massFormOf(ui::FormAccess& f)
{
    return *f.state<EvaluationWindow>().opened;
}

bool withForm(ui::UpdateForm& f, const std::function<bool(DataContext&, MassForm&)>& rule)
{
    MassForm& form = massFormOf(f);
    const TableDecl& table = *form.form.member->table;
    bool answer = false;
    f.apply([&](DataContext& ctx, void* record) {
        table.copyRecord(form.form.rec.data(), record);
        answer = rule(ctx, form);
        table.copyRecord(record, form.form.rec.data());
    });
    return answer;
}

void focusEvaluationField(ui::UpdateForm& f, EvaluationField field)
{
    const EvaluationMember& m = *evaluationFormOf(f).member;
    switch (field) {
    case EvaluationField::Date: f.focusField(m.date); break;
    case EvaluationField::WeighType: f.focusField(ADAWS::WGHTYPE); break;
    case EvaluationField::Value: f.focusField(m.value); break;
    case EvaluationField::Operator: f.focusField(kOperatorField); break;
    case EvaluationField::None: break;
    }
}

namespace {

// The area's form on the animal's row of `date` (a new one for an insert).
std::optional<MassForm> openForm(DataContext& ctx, Evaluation which, Request request, std::uint32_t animal, Date date)
{
    UserPort& port = ctx.errors().port();
    if (which == Evaluation::Mass) return openMass(ctx, request, animal, date, port);
    if (auto form = openEvaluation(ctx, which, request, animal, date, port)) return MassForm{std::move(*form), {}};
    return std::nullopt;
}

}  // namespace

Response runEvaluationForm(DataContext& ctx, AccessControl* access, Evaluation which, Request request,
                           std::uint32_t animal, std::int64_t rowid, const std::filesystem::path& settings,
                           QWidget* parent, std::int64_t* written)
{
    ctx.GLOBALREQUEST = Request::None;
    ctx.GLOBALRESPONSE = Response::None;
    const EvaluationMember& m = evaluationMember(which);
    Date stored;
    if (request != Request::Insert) {
        const auto row = storedRow(ctx, m, rowid);
        if (!row) return ctx.GLOBALRESPONSE = Response::Cancelled;
        stored = row->date();
        animal = row->animal();
    }
    if (request == Request::Delete) return ctx.GLOBALRESPONSE = deleteEvaluation(ctx, *access, which, animal, stored);

    const std::optional<MassForm> opened = openForm(ctx, which, request, animal, stored);
    if (!opened) return ctx.GLOBALRESPONSE = Response::Cancelled;
    ui::FormDefinition def = evaluationForm(*opened);
    // After another user's change refused OK: the row as stored now.
    def.reopen = [which, request, animal, stored](UpdateForm& f) {
        MassForm& form = massFormOf(f);
        if (auto again = openForm(f.context(), which, request, animal, stored)) form = std::move(*again);
        form.form.member->table->copyRecord(f.record(), form.form.rec.data());
    };
    UpdateForm form(ctx, std::move(def), request, request == Request::Insert ? 0 : rowid, nullptr, settings, parent);
    form.runModal();
    form.procedure().passHaltOn();
    if (written) *written = form.writtenRowid();
    return ctx.GLOBALRESPONSE = form.response();
}

}  // namespace vlk::growth
