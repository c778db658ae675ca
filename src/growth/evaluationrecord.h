// One dated evaluation of an animal (EvaluationRecordForm) without its
// window, the same form for every member of evaluationmembers.h: the form's
// state as it opens on an add or a change, the rules of leaving the date, the
// value and the operator, the checks at OK (each refusal told and naming the
// field to focus), and the add, change and delete, each in one write scope.
//
// The form works on the animal its caller shows, handed over as it opens,
// never on a number other windows may change meanwhile.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "growth/evaluationmembers.h"
#include "growth/shownanimal.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"
#include "runtime/decimal.h"
#include "runtime/formmember.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"

namespace vlk::growth {

// The member table's record as the form edits it, read and written through
// the member's fields.
class EvaluationRecord {
public:
    explicit EvaluationRecord(const EvaluationMember& member);
    EvaluationRecord(const EvaluationRecord& other);
    EvaluationRecord& operator=(const EvaluationRecord& other);
    EvaluationRecord(EvaluationRecord&&) noexcept = default;
    EvaluationRecord& operator=(EvaluationRecord&&) noexcept = default;

    const EvaluationMember& member() const { return *member_; }
    void* data() { return record_.get(); }
    const void* data() const { return record_.get(); }

    std::uint32_t animal() const;
    void setAnimal(std::uint32_t animal);
    Date date() const;
    void setDate(Date date);
    Decimal value() const;
    // False when the value does not fit the member's field (it is then left as it was).
    bool setValue(const Decimal& value);
    std::uint16_t flockOperator() const;
    void setOperator(std::uint16_t flockOperator);
    const std::string& remarks() const;
    void setRemarks(std::string remarks);
    std::string userName() const;
    Date userDate() const;
    Time userTime() const;
    // The audit fields of a save: who, today, now.
    void stamp(std::string_view login);

private:
    const EvaluationMember* member_;
    RecordPtr record_;
};

// The controls the checks put the focus on.
enum class EvaluationField { None, Date, WeighType, Value, Operator };

struct EvaluationForm {
    const EvaluationMember* member = nullptr;
    Request request = Request::Insert;
    dict::ADAMD::Record animal;
    // The animal's flock/breed parameters; none when its breed code is blank.
    std::optional<dict::HDHBT::Record> params;
    EvaluationRecord rec;
    EvaluationRecord asRead;     // the row as a change read it
    std::string operatorIden;    // LOC:HOPRIDEN
    std::string operatorName;    // LOC:HOPRNAME
    std::string caption;

    bool inserting() const { return request == Request::Insert; }
    // A change keeps its date: it is part of the row's key.
    bool dateLocked() const { return !inserting(); }
};

struct EvaluationOutcome {
    bool passed = false;
    EvaluationField focus = EvaluationField::None;
};

// The selection of flock operators (SelFlockOperator): the number of the
// operator chosen, nullopt when the user cancelled.
using ChooseOperator = std::function<std::optional<std::uint16_t>()>;

// The date of the animal's newest stored row of the member, read through its
// alias so the caller's buffers stay as they were; nullopt when none.
std::optional<Date> newestEvaluationDate(DataContext& ctx, const EvaluationMember& member, std::uint32_t animal);

// The form on a new evaluation of `animal` (its default operator from the
// flock/breed parameters, none for a blank breed code) or, for a change, on
// its stored row of `stored`. Nullopt when there is no animal, or the animal,
// its parameters or the row cannot be read (the first two told).
std::optional<EvaluationForm> openEvaluation(DataContext& ctx, Evaluation which, Request request,
                                             std::uint32_t animal, Date stored, UserPort& port);

// "Add a ... Record for: " or "Edit ... Record for: ", the identity and,
// when the animal has one, " - " and its name.
std::string evaluationCaption(DataContext& ctx, const EvaluationMember& member, Request request,
                              const dict::ADAMD::Record& animal);

// Leaving the date: a date in the future or before the animal's birth is
// refused (told); no date passes.
EvaluationField acceptEvaluationDate(const EvaluationForm& form, UserPort& port);
// Leaving the value: the table's own check of the field, its range told when it refuses.
bool acceptEvaluationValue(DataContext& ctx, const EvaluationForm& form);
// Leaving the operator: a code not on file opens the selection (cancelled,
// the operator is cleared and refused); an operator without the member's
// responsibility is refused (told). A blank code leaves the operator as it
// was. A missing responsibility code ends the procedure.
bool acceptEvaluationOperator(DataContext& ctx, EvaluationForm& form, const ChooseOperator& choose,
                              UserPort& port);
// F4 on the operator: the operator chosen, shown by code and name.
void lookUpEvaluationOperator(DataContext& ctx, EvaluationForm& form, const ChooseOperator& choose);

// OK's checks in order: on an add a date (an undated row is refused, told as
// "The ... Date must be entered") and the duplicate test (a new row must be
// later than every stored row of its kind for the animal), then every field
// again.
std::string undatedEvaluationText(const EvaluationMember& member);
EvaluationOutcome duplicateEvaluationCheck(DataContext& ctx, const EvaluationForm& form, UserPort& port);
EvaluationOutcome acceptEvaluationFields(DataContext& ctx, EvaluationForm& form, const ChooseOperator& choose,
                                         UserPort& port);
EvaluationOutcome evaluationOkChecks(DataContext& ctx, EvaluationForm& form, const ChooseOperator& choose,
                                     UserPort& port);

// What a member writes beside its row in the same scope: before it (with the
// row's values as they will be written) and after it was written.
struct EvaluationWriteSteps {
    std::function<void(DataContext&, EvaluationForm&)> before{};
    std::function<void(DataContext&, EvaluationForm&)> after{};
};

// OK's write once the checks passed: the audit fields, the table's checks of
// the whole record (told), and the row added, or written while the stored
// row is still the one read (message 42 otherwise), in one write scope. 0
// when written; otherwise the failure's code with nothing stored and the
// form open.
int saveEvaluation(DataContext& ctx, EvaluationForm& form, std::string_view login,
                   const EvaluationWriteSteps& steps = {});

// The delete request: the logged-in user's right of the delete entry of the
// pane that lists the rows (paneRights), the table manager's question and
// the row of `animal` and `date` removed in one write scope; the window
// never opens.
Response deleteEvaluation(DataContext& ctx, AccessControl& access, Evaluation which, std::uint32_t animal, Date date);

}  // namespace vlk::growth
