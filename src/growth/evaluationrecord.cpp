/*
 * Runs the life of one evaluation record: opening it, checking its fields, saving it and deleting
 * it, for any table described by an EvaluationMember. Fields are reached through the member's
 * field numbers, so no code here names a column of a particular evaluation. A form carries two
 * records, the one being edited and the row as it was read; a change is written only while the
 * stored row still matches the second. The usual path is openEvaluation, the accept functions as
 * the user leaves fields, evaluationOkChecks, then saveEvaluation. The member table's manager has
 * one main buffer that these steps share and overwrite, so each copies in what it needs first.
 */
#include "growth/evaluationrecord.h"

#include <limits>
#include <variant>

#include "common/animal/animalstepping.h"
#include "common/errorhandler.h"
#include "common/operatorresponsibilities.h"
#include "common/selection/growthoperators.h"
#include "growth/statisticslists.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/formmember.h"
#include "runtime/recordio.h"
#include "runtime/relationmanager.h"
#include "runtime/writescope.h"

namespace vlk::growth {

using namespace vlk::dict;

namespace {

// Where the missing responsibility code is reported.
constexpr std::uint16_t kResponsibilityStep = 1;
// Where a failed read of the animal's newest row is reported.
constexpr std::uint16_t kNewestRowStep = 4;

// Any value that is not held as an integer, a decimal or a string for instance, comes back as 0
// and raises no error.
std::int64_t integerOf(const FieldValue& value)
{
    if (const auto* i = std::get_if<std::int64_t>(&value)) return *i;
    return 0;
}

// FieldId indexes count from 0 and can index the declaration's field list directly.
const FieldDecl& fieldOf(const EvaluationMember& m, FieldId field)
{
    return m.table->fields[static_cast<std::size_t>(field.index)];
}


// The member's stored row of the animal and date in the main buffer.
int fetchStored(DataContext& ctx, const EvaluationMember& m, std::uint32_t animal, Date date)
{
    // Looks the row up by its full key, animal and date, and returns 0 when found. The row then
    // lies in the manager's buffer, replacing whatever was there, so callers copy it out or copy
    // their own values in afterwards.
    TableManager& t = ctx.manager(*m.table);
    t.clear();
    setFieldValue(*m.table, t.record(), m.animal.index, 0, std::int64_t{animal});
    setFieldValue(*m.table, t.record(), m.date.index, 0, std::int64_t{date.count()});
    return t.fetch(m.byDate);
}

void showOperator(DataContext& ctx, EvaluationForm& form)
{
    // If the number is not on file both texts go blank, while the number in the record stays as it
    // is.
    const auto op = common::flockOperatorByNumber(ctx, form.rec.flockOperator());
    form.operatorIden = op ? op->identity : std::string();
    form.operatorName = op ? op->name : std::string();
}

}  // namespace

// Starts at the animal's highest possible date on the descending key, so the first row met is the
// newest. With rows on days 100 and 140, the read starts above 140 and returns 140 at once.
std::optional<Date> newestEvaluationDate(DataContext& ctx, const EvaluationMember& m, std::uint32_t animal)
{
    TableManager& rows = ctx.manager(*m.alias);
    rows.clear();
    setFieldValue(*m.alias, rows.record(), m.animal.index, 0, std::int64_t{animal});
    setFieldValue(*m.alias, rows.record(), m.date.index, 0, std::int64_t{std::numeric_limits<std::int32_t>::max()});
    rows.setPosition(m.byDateDown);
    // A read that fails is no animal without rows: the add would stand
    // before every row stored.
    if (const int rc = rows.next(); rc == ErrorCode::NoRecord) {
        return std::nullopt;
    } else if (rc != 0) {
        common::haltOnFailedRead(rows, m.procedure, kNewestRowStep, rc, "Unable to read the Animal's latest record");
    }
    // The key does not stop at the end of an animal's rows. For an animal without any, the next
    // row can belong to another animal, and its date must not be taken for this one's.
    if (integerOf(getFieldValue(*m.alias, rows.record(), m.animal.index)) != animal) return std::nullopt;
    return Date(static_cast<std::int32_t>(integerOf(getFieldValue(*m.alias, rows.record(), m.date.index))));
}

EvaluationRecord::EvaluationRecord(const EvaluationMember& member)
    : member_(&member), record_(makeRecord(*member.table))
{
}

// A copy gets a buffer of its own. The form depends on it: editing rec must not alter asRead, nor
// the copy that saveEvaluation keeps for a refusal.
EvaluationRecord::EvaluationRecord(const EvaluationRecord& other)
    : member_(other.member_), record_(makeRecord(*other.member_->table))
{
    member_->table->copyRecord(record_.get(), other.record_.get());
}

EvaluationRecord& EvaluationRecord::operator=(const EvaluationRecord& other)
{
    // The copy is built completely before it is moved in, so a failure while building leaves this
    // record untouched. The temporary selects the move assignment, so the call does not come back
    // here.
    if (this != &other) *this = EvaluationRecord(other);
    return *this;
}

std::uint32_t EvaluationRecord::animal() const
{
    return static_cast<std::uint32_t>(integerOf(getFieldValue(*member_->table, data(), member_->animal.index)));
}

void EvaluationRecord::setAnimal(std::uint32_t animal)
{
    setFieldValue(*member_->table, data(), member_->animal.index, 0, std::int64_t{animal});
}

Date EvaluationRecord::date() const
{
    return Date(static_cast<std::int32_t>(integerOf(getFieldValue(*member_->table, data(), member_->date.index))));
}

void EvaluationRecord::setDate(Date date)
{
    setFieldValue(*member_->table, data(), member_->date.index, 0, std::int64_t{date.count()});
}

// Tables hold the value either as a decimal or as a whole number; both come out as Decimal, so a
// stored integer 3 is returned as the decimal 3.
Decimal EvaluationRecord::value() const
{
    const FieldValue v = getFieldValue(*member_->table, data(), member_->value.index);
    if (const auto* d = std::get_if<Decimal>(&v)) return *d;
    return Decimal::fromInt(integerOf(v));
}

bool EvaluationRecord::setValue(const Decimal& value)
{
    // Whole-number fields take whole numbers only: 2.5 is no score.
    if (fieldOf(*member_, member_->value).type != FieldType::DECIMAL && value.rounded(0) != value) return false;
    // Kept so that a refused value can be undone: the whole record is put back, not just the one
    // field.
    const RecordPtr before = makeRecord(*member_->table);
    member_->table->copyRecord(before.get(), data());
    if (setFieldValue(*member_->table, data(), member_->value.index, 0, value)) return true;
    member_->table->copyRecord(data(), before.get());
    return false;
}

std::uint16_t EvaluationRecord::flockOperator() const
{
    return static_cast<std::uint16_t>(
        integerOf(getFieldValue(*member_->table, data(), member_->flockOperator.index)));
}

void EvaluationRecord::setOperator(std::uint16_t flockOperator)
{
    setFieldValue(*member_->table, data(), member_->flockOperator.index, 0, std::int64_t{flockOperator});
}

// The remarks are the table's first memo, a string inside the record's own buffer. The reference
// is good only as long as that buffer is, so do not hold it across an assignment to the record.
const std::string& EvaluationRecord::remarks() const
{
    return *static_cast<const std::string*>(member_->table->memoAddress(record_.get(), 0));
}

void EvaluationRecord::setRemarks(std::string remarks)
{
    *static_cast<std::string*>(member_->table->memoAddress(record_.get(), 0)) = std::move(remarks);
}

std::string EvaluationRecord::userName() const
{
    // Unlike integerOf, std::get throws if the field does not hold a string, so userName must
    // point to a text field.
    return std::get<std::string>(getFieldValue(*member_->table, data(), member_->userName.index));
}

Date EvaluationRecord::userDate() const
{
    return Date(static_cast<std::int32_t>(integerOf(getFieldValue(*member_->table, data(), member_->userDate.index))));
}

Time EvaluationRecord::userTime() const
{
    return Time(static_cast<std::int32_t>(integerOf(getFieldValue(*member_->table, data(), member_->userTime.index))));
}

// Changes only the record in memory; the row receives these values when the record is written.
void EvaluationRecord::stamp(std::string_view login)
{
    setFieldValue(*member_->table, data(), member_->userName.index, 0, std::string(login));
    setFieldValue(*member_->table, data(), member_->userDate.index, 0, std::int64_t{Date::today().count()});
    setFieldValue(*member_->table, data(), member_->userTime.index, 0, std::int64_t{Time::now().count()});
}

std::string evaluationCaption(DataContext&, const EvaluationMember& member, Request request,
                              const ADAMD::Record& animal)
{
    // Every request other than Insert gets the edit caption.
    return common::animalCaption(request == Request::Insert ? member.texts.addCaption : member.texts.editCaption,
                                 animal);
}

std::optional<EvaluationForm> openEvaluation(DataContext& ctx, Evaluation which, Request request,
                                             std::uint32_t animal, Date stored, UserPort& port)
{
    const auto shown = readGrowthAnimal(ctx, animal, port);
    if (!shown) return std::nullopt;
    const EvaluationMember& m = evaluationMember(which);
    // Both records start empty on the member's table. For an add asRead stays that way, as there
    // is no stored row to compare with.
    EvaluationForm form{&m, request, *shown, std::nullopt, EvaluationRecord(m), EvaluationRecord(m), {}, {}, {}};
    // A blank breed code has no parameters: no default operator either.
    if (!clip(form.animal.BRDCODE).empty()) {
        auto p = ctx.access<HDATA01B>();
        p->clear();
        p.rec().HRDNUMB = form.animal.HRDNUMB;
        p.rec().BRDCODE = form.animal.BRDCODE;
        // Parameters that cannot be read stop the form from opening, for a change as well as for
        // an add.
        if (const int rc = p->fetch(HDHBT::FLKNUMBBRDCODEK); rc != 0) {
            tellWarning(port, "Unable to read Flock/Breed Parameter record:\r" + errorText(ctx, rc));
            return std::nullopt;
        }
        form.params = p.rec();
    }
    if (form.inserting()) {
        form.rec.setAnimal(animal);
        if (form.params)
            if (const std::uint16_t op = defaultOperatorOf(m, *form.params)) form.rec.setOperator(op);
    } else {
        // The date in stored is used only here; an add ignores it. A row that cannot be read
        // closes the form without a message.
        if (fetchStored(ctx, m, animal, stored) != 0) return std::nullopt;
        m.table->copyRecord(form.rec.data(), ctx.manager(*m.table).record());
        // Must be taken before the user edits anything, since saveEvaluation finds the stored row
        // by this key and compares it with these values.
        form.asRead = form.rec;
    }
    // Comes after both branches because the operator's number is set by either the default or the
    // stored row.
    showOperator(ctx, form);
    form.caption = evaluationCaption(ctx, m, request, form.animal);
    return form;
}

// None means the date is accepted. Both limits are themselves allowed: for an animal born on day
// 100 with today as day 120, days 100 to 120 pass, while 99 and 121 are refused.
EvaluationField acceptEvaluationDate(const EvaluationForm& form, UserPort& port)
{
    const Date date = form.rec.date();
    // An empty date can be left for now; on an add, duplicateEvaluationCheck refuses it at OK.
    if (date.isNull()) return EvaluationField::None;
    if (date > Date::today()) {
        tellWarning(port, form.member->texts.dateInFuture);
        return EvaluationField::Date;
    }
    if (date < form.animal.BRTDATE) {
        tellWarning(port, form.member->texts.dateBeforeBirth);
        return EvaluationField::Date;
    }
    return EvaluationField::None;
}

bool acceptEvaluationValue(DataContext& ctx, const EvaluationForm& form)
{
    TableManager& t = ctx.manager(*form.member->table);
    t.copyRecordFrom(form.rec.data());
    // validateField counts fields from 1 and the member's index from 0, hence the addition. It
    // checks the manager's buffer, so the form's record has to be copied there first.
    return t.validateField(form.member->value.index + 1, true) == 0;
}

bool acceptEvaluationOperator(DataContext& ctx, EvaluationForm& form, const ChooseOperator& choose, UserPort& port)
{
    if (!trimmed(form.operatorIden).empty()) {
        auto op = common::flockOperatorByIdentity(ctx, form.operatorIden);
        if (!op) {
            // An empty std::function would throw when called, so a caller without a selection
            // window is treated like a user who cancelled.
            const auto chosen = choose ? choose() : std::nullopt;
            if (chosen) op = common::flockOperatorByNumber(ctx, *chosen);
            if (!op) {
                // The name is cleared with the number, but the code the user typed stays visible
                // for correction.
                form.rec.setOperator(0);
                form.operatorName.clear();
                return false;
            }
            form.operatorIden = op->identity;
        }
        form.rec.setOperator(op->number);
        form.operatorName = op->name;
    }
    const EvaluationMember& m = *form.member;
    const std::uint16_t op = form.rec.flockOperator();
    // Operator 0 means none and needs no responsibility. This test also runs when the code was
    // blank, on the number already in the record. A refusal leaves that number in place, and the
    // test is made again at OK.
    if (op != 0 &&
        !common::holdsResponsibility(ctx, op, m.responsibility, m.procedure, kResponsibilityStep, m.texts.missingCode)) {
        tellWarning(port, m.texts.noResponsibility);
        return false;
    }
    return true;
}

// Does not test the responsibility; that happens when acceptEvaluationOperator next runs.
// Cancelling, or choosing a number not on file, leaves number, code and name as they were.
void lookUpEvaluationOperator(DataContext& ctx, EvaluationForm& form, const ChooseOperator& choose)
{
    const auto chosen = choose ? choose() : std::nullopt;
    if (!chosen) return;
    if (const auto op = common::flockOperatorByNumber(ctx, *chosen)) {
        form.rec.setOperator(op->number);
        form.operatorIden = op->identity;
        form.operatorName = op->name;
    }
}

std::string undatedEvaluationText(const EvaluationMember& member)
{
    // "The Weigh Date cannot be a date in the future" names the member's date.
    std::string text(member.texts.dateInFuture);
    const std::string_view future = " cannot be a date in the future";
    // The measuring date's text becomes "The Measuring Date must be entered". A text without the
    // phrase is returned unchanged.
    if (const std::size_t at = text.rfind(future); at != std::string::npos) text.replace(at, future.size(), " must be entered");
    return text;
}

EvaluationOutcome duplicateEvaluationCheck(DataContext& ctx, const EvaluationForm& form, UserPort& port)
{
    // A change keeps its date, so it would always find its own row or a later one and be refused.
    if (!form.inserting()) return {true, EvaluationField::None};
    // A row without a date would stand before the animal's birth in its
    // graph and be the previous weighing every later gain is taken from.
    if (form.rec.date().isNull()) {
        tellWarning(port, undatedEvaluationText(*form.member));
        return {false, EvaluationField::Date};
    }
    const auto newest = newestEvaluationDate(ctx, *form.member, form.animal.ANIMNUMB);
    // An equal date counts as a duplicate too: with the newest row on day 140, a new row on 139 or
    // 140 is refused and one on 141 passes.
    if (newest && *newest >= form.rec.date()) {
        tellWarning(port, form.member->texts.duplicate);
        return {false, EvaluationField::Date};
    }
    return {true, EvaluationField::None};
}

// Stops at the first refusal and names its field for the focus. The operator comes last, so its
// selection window opens only once date and value are in order.
EvaluationOutcome acceptEvaluationFields(DataContext& ctx, EvaluationForm& form, const ChooseOperator& choose,
                                         UserPort& port)
{
    if (!form.dateLocked())
        if (const EvaluationField focus = acceptEvaluationDate(form, port); focus != EvaluationField::None)
            return {false, focus};
    if (!acceptEvaluationValue(ctx, form)) return {false, EvaluationField::Value};
    if (!acceptEvaluationOperator(ctx, form, choose, port)) return {false, EvaluationField::Operator};
    return {true, EvaluationField::None};
}

EvaluationOutcome evaluationOkChecks(DataContext& ctx, EvaluationForm& form, const ChooseOperator& choose,
                                     UserPort& port)
{
    // Runs before the field checks, so an add without a date is stopped here, before
    // acceptEvaluationDate would let it pass.
    if (const EvaluationOutcome duplicate = duplicateEvaluationCheck(ctx, form, port); !duplicate.passed)
        return duplicate;
    return acceptEvaluationFields(ctx, form, choose, port);
}

int saveEvaluation(DataContext& ctx, EvaluationForm& form, std::string_view login, const EvaluationWriteSteps& steps)
{
    // Other requests write nothing and still report success.
    if (form.request != Request::Insert && form.request != Request::Change) return 0;
    const EvaluationMember& m = *form.member;
    // A refused save leaves the form as the user typed it, without the stamp
    // and the values worked out for the write.
    const EvaluationRecord typed = form.rec;
    form.rec.stamp(login);
    TableManager& t = ctx.manager(*m.table);
    int rc = 0;
    {
        WriteScope scope(ctx);
        common::haltUnlessStarted(scope, ctx, m.procedure, 3, m.table->label);
        // The table's checks read the codes and operators it names as stored;
        // a refusal is told once the scope has ended.
        t.copyRecordFrom(form.rec.data());
        rc = t.validateRecord(true);
        // Runs after the record was validated and may change form.rec. That is why both branches
        // below copy the form into the manager again; without it the row would lack those values.
        if (rc == 0 && steps.before) steps.before(ctx, form);
        if (rc == 0 && form.inserting()) {
            t.copyRecordFrom(form.rec.data());
            rc = t.insert();
        } else if (rc == 0 && fetchStored(ctx, m, form.asRead.animal(), form.asRead.date()) != 0) {
            rc = ctx.errors().recordDeleted(m.table->label);
        } else if (rc == 0) {
            t.copyRecordFrom(form.rec.data());
            // Another user's change is refused and becomes the row as read.
            rc = ctx.relation(*m.table).updateIfUnchanged(form.asRead.data());
        }
        // Still inside the scope, so what this step writes is committed together with the row.
        if (rc == 0 && steps.after) steps.after(ctx, form);
        if (rc == 0) common::commitOrHalt(scope, ctx, m.procedure, 3, m.table->label);
    }
    // Only rec goes back. After another user's change asRead already holds the newer row, so a
    // second save is compared with that one. After a successful save rec keeps the stamp and the
    // worked-out values.
    if (rc != 0) form.rec = typed;
    return rc;
}

Response deleteEvaluation(DataContext& ctx, AccessControl& access, Evaluation which, std::uint32_t animal, Date date)
{
    const RightsList rights = paneRights(which);
    // The right is tested before the row is read, so a refused user causes no read of the table.
    if (rights.protects() && !requireEntry(access, ctx.errors().port(), rights, rights.entries.remove))
        return Response::Cancelled;
    const EvaluationMember& m = evaluationMember(which);
    // The row must be read first because its row id, taken from the manager below, tells
    // deleteRecord what to remove. Only a row that is gone is reported here as deleted; each
    // failure ends as Cancelled.
    if (const int rc = fetchStored(ctx, m, animal, date); rc != 0) {
        if (rc == ErrorCode::NoRecord) ctx.errors().recordDeleted(m.table->label);
        return Response::Cancelled;
    }
    FormMember member;
    member.table = m.table;
    member.procedure = std::string(m.procedure);
    member.rights = rights;
    return deleteRecord(ctx, member, WindowRights(&access, rights), ctx.manager(*m.table).currentRowid());
}

}  // namespace vlk::growth
