/*
 * Fills, checks and stores one culling or mortality reason on a form held in memory, against the
 * system and user code tables. openReason builds a ReasonForm from the history form, the accept
 * and choose functions resolve what is typed or picked into a code number plus its shown text, and
 * reasonOkCheck has to pass before keepReason copies the record back into the history form's list.
 * The number in rec is what gets stored; the strings beside it are for display and for finding
 * codes below a category, so the two are set together. Nothing here writes to a table: the list in
 * HistoryForm is the only thing changed outside the form.
 */
#include "animals/cancellationreasons.h"

#include "animals/masterrecord.h"
#include "animals/masterrecordcodes.h"
#include "common/errorhandler.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/formmember.h"
#include "runtime/userport.h"

namespace vlk::animals {

using namespace vlk::dict;

namespace {

// Tests the shown code text, not the number, so form.code has to be set before the call. A culling
// code that happens to read "UNK" does not count.
bool unknownCategory(const ReasonForm& form)
{
    return form.kind == ReasonKind::Mortality && clip(form.code) == "UNK";
}

void clearReason(ReasonForm& form)
{
    form.rec.MORTREASON = 0;
    form.reasonCode.clear();
    form.reasonDescription.clear();
}

// Takes over a system code as culling code or mortality category. For a mortality it also decides
// whether a reason is needed and whether the present one may stay.
void setCode(ReasonForm& form, const CodeFound& found)
{
    // Compared before CULLREASON is overwritten; afterwards the two would always be equal. With
    // category 5 and reason 9 on the form, choosing category 8 drops reason 9, while entering
    // category 5 again keeps it.
    const bool otherCategory = form.rec.CULLREASON != found.number;
    form.rec.CULLREASON = static_cast<std::uint16_t>(found.number);
    form.code = found.code;
    form.description = found.description;
    if (form.kind != ReasonKind::Mortality) return;
    form.reasonRequired = !unknownCategory(form);
    // A reason is one of its category's: another category's reason goes.
    if (!form.reasonRequired || otherCategory) clearReason(form);
}

void setReason(ReasonForm& form, const CodeFound& found)
{
    form.rec.MORTREASON = static_cast<std::uint16_t>(found.number);
    form.reasonCode = found.code;
    form.reasonDescription = found.description;
}

// The category under which codeByText looks for the typed code, so a culling code is not accepted
// as a mortality category or the reverse.
std::string_view categoryOf(ReasonKind kind)
{
    return kind == ReasonKind::Culling ? "CULC" : "MOCC";
}

}  // namespace

ReasonKind reasonKindFor(const HistoryForm& history)
{
    return codeIn(history.CANCODE, {"011"}) ? ReasonKind::Mortality : ReasonKind::Culling;
}

ReasonForm openReason(DataContext& ctx, ReasonKind kind, Request request, const HistoryForm& history,
                      std::size_t index)
{
    ReasonForm form;
    form.kind = kind;
    form.request = request;
    const std::string what = kind == ReasonKind::Culling ? "Culling" : "Mortality";
    if (request == Request::Insert) {
        form.rec.HISNUMB = history.rec.HISNUMB;
        form.caption = "Add a new Cancellation " + what + " Reason";
        form.reasonRequired = kind == ReasonKind::Mortality;
        return form;
    }
    form.caption = request == Request::Change ? "Edit the Cancellation " + what + " Reason" : "View Record";
    form.index = index;
    if (index < history.reasons.size()) form.rec = history.reasons[index];
    // A number without a code on file stays in rec and only its text remains blank, so
    // reasonOkCheck, which looks at the numbers, still takes it as filled in.
    if (const auto code = codeByNumber(ctx, CodeTable::System, form.rec.CULLREASON)) {
        form.code = code->code;
        form.description = code->description;
    }
    if (kind == ReasonKind::Mortality) {
        // Reasons are user codes and categories system codes: the same number in the other table
        // would be a different code.
        if (const auto reason = codeByNumber(ctx, CodeTable::User, form.rec.MORTREASON)) {
            form.reasonCode = reason->code;
            form.reasonDescription = reason->description;
        }
        // Has to follow the lookup above, since it reads form.code. A category whose text was not
        // found counts as one that needs a reason.
        form.reasonRequired = !unknownCategory(form);
    }
    return form;
}

ReasonOutcome acceptReasonCode(DataContext& ctx, ReasonForm& form, std::string_view typed)
{
    std::string code = threeDigits(clip(typed));
    // Blank is itself an entry for a culling, looked up as "000"; only a blank mortality category
    // reaches the clearing below.
    if (form.kind == ReasonKind::Culling && clip(code).empty()) code = "000";
    if (clip(code).empty()) {
        form.rec.CULLREASON = 0;
        form.code.clear();
        form.description.clear();
        return {};
    }
    const auto found = codeByText(ctx, CodeTable::System, categoryOf(form.kind), "000", code);
    // The form keeps its former code until the lookup list answers through chooseReasonCode.
    if (!found) return {FieldResult::OpenLookup, ReasonControl::Code};
    setCode(form, *found);
    return {};
}

ReasonOutcome chooseReasonCode(DataContext& ctx, ReasonForm& form, std::optional<std::uint16_t> number)
{
    const auto found = number ? codeByNumber(ctx, CodeTable::System, *number) : std::nullopt;
    if (!found) {
        form.rec.CULLREASON = 0;
        form.code.clear();
        form.description.clear();
        return {FieldResult::Refused, ReasonControl::Code};
    }
    setCode(form, *found);
    return {};
}

void chooseMortalityPair(DataContext& ctx, ReasonForm& form, std::uint16_t category, std::uint16_t reason)
{
    // The category goes first because setCode clears the reason when the category changes; set the
    // other way round, the reason just chosen would be lost. A 0 leaves that half of the pair to
    // what is already on the form.
    if (category != 0) {
        const auto found = codeByNumber(ctx, CodeTable::System, category);
        if (!found)
            common::GLOBALERRORHANDLER(ctx, MortalityReasonsProcedure, 1, 1, ErrorCode::NoRecord, "GDATA02A",
                                       "Record Not Found",
                                       "Unable to Read Mortality System Category (No: " + std::to_string(category) +
                                           ")");
        else
            setCode(form, *found);
    }
    if (reason != 0) {
        const auto found = codeByNumber(ctx, CodeTable::User, reason);
        if (!found)
            common::GLOBALERRORHANDLER(ctx, MortalityReasonsProcedure, 2, 1, ErrorCode::NoRecord, "GUSER01A",
                                       "Record Not Found",
                                       "Unable to Read Mortality User Code (No " + std::to_string(reason) + ")");
        else
            setReason(form, *found);
    }
}

ReasonOutcome acceptMortalityReason(DataContext& ctx, ReasonForm& form, std::string_view typed)
{
    // The category's code is the parent the reason is searched under, so without one there is
    // nothing to search.
    if (clip(form.code).empty()) return {FieldResult::Refused, ReasonControl::Code};
    if (unknownCategory(form)) {
        form.reasonRequired = false;
        clearReason(form);
        return {};
    }
    form.reasonRequired = true;
    const std::string code = threeDigits(clip(typed));
    if (clip(code).empty()) {
        clearReason(form);
        return {};
    }
    const auto found = codeByText(ctx, CodeTable::User, clip(form.code), "000", code);
    if (!found) return {FieldResult::OpenLookup, ReasonControl::Reason};
    setReason(form, *found);
    return {};
}

ReasonOutcome chooseMortalityReason(DataContext& ctx, ReasonForm& form, std::optional<std::uint16_t> number)
{
    const auto found = number ? codeByNumber(ctx, CodeTable::User, *number) : std::nullopt;
    if (!found) {
        clearReason(form);
        return {FieldResult::Refused, ReasonControl::Reason};
    }
    setReason(form, *found);
    return {};
}

// Checks the code before the reason, so the focus goes to the first control still empty. A number
// of 0 means nothing has been chosen.
ReasonOutcome reasonOkCheck(const ReasonForm& form)
{
    if (form.rec.CULLREASON == 0) return {FieldResult::Refused, ReasonControl::Code};
    if (form.kind == ReasonKind::Mortality && form.reasonRequired && form.rec.MORTREASON == 0)
        return {FieldResult::Refused, ReasonControl::Reason};
    return {};
}

// A change whose index lies past the end of the list is appended instead of written out of bounds.
void keepReason(HistoryForm& history, const ReasonForm& form)
{
    if (form.request == Request::Insert || form.index >= history.reasons.size()) {
        history.reasons.push_back(form.rec);
    } else if (form.request == Request::Change) {
        history.reasons[form.index] = form.rec;
    }
}

bool removeReason(HistoryForm& history, std::size_t index, UserPort& port)
{
    if (index >= history.reasons.size()) return false;
    if (port.message(ShortDeleteQuestion, ErrorManager::title(Msg::ConfirmDelete), Icon::Question,
                     Button::Yes | Button::No, Button::No) != Button::Yes)
        return false;
    // Later reasons move up one place: removing index 1 of three makes the former index 2 the new
    // 1, so an index taken before the call must not be used after it.
    history.reasons.erase(history.reasons.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

}  // namespace vlk::animals
