// The selection forms without their windows: UpdGenUserDefSelHeader, a
// selection's header (identity, description, category), and
// UpdGenUserDefSelDetail, one condition of it (a catalogued field of the
// tables its category tests, an operator and a value of the field's type).
//
// A stored change of a header drops, in the same write scope, the
// conditions on tables its category does not test; a condition's save is
// refused with the engine's own text when the engine could not evaluate it
// (an operator the field's type does not admit). Whenever the condition form
// ends, the selection's last condition holds "Stop" and the others "And".
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dictionary/generated/GUSER08A.h"
#include "dictionary/generated/GUSER08B.h"
#include "dictionary/generated/WRKTAB06.h"
#include "runtime/datacontext.h"
#include "runtime/formmember.h"
#include "runtime/picture.h"

namespace vlk {
class AccessControl;
}

namespace vlk::udr {

inline constexpr std::string_view SelectionFormProcedure = "UpdGenUserDefSelHeader";
inline constexpr std::string_view ConditionFormProcedure = "UpdGenUserDefSelDetail";
// The picture a condition's number is typed through, and shown through
// where its field's own cannot show it.
inline constexpr const char* ConditionNumberPicture = "@n-17.4B";
inline constexpr std::string_view SelectionNotOperational =
    "The Selected Selection Criteria Category is not Operational yet";

// The header's writes, numbered through GUSCRH99; a change drops the
// conditions its category does not test (told first when a condition's
// field has left the catalogue).
FormMember selectionMember();
// A category that has no reports of its own is refused with its text.
std::optional<std::string> checkSelectionCategory(DataContext& ctx, std::uint16_t category);

// The conditions' writes; the record check refuses a condition without a
// field and one the engine could not evaluate.
FormMember conditionMember();

struct ConditionForm {
    Request request = Request::Insert;
    std::uint32_t selection = 0;
    dict::GURSD::Record row;        // as typed
    dict::GURSD::Record asRead;     // a change: as read
    std::int64_t rowid = 0;
    std::string selectionIdentity, selectionDescription;
    std::string code, codeDescription;   // the selection's category
    std::string fieldDescription;        // LOC:FIELDDESC
    std::string fieldType;               // of the row's field: "S", "N", "D", "T", "L"
};

// Opens the form for selection `selection` (0: it does not open, nullopt):
// the design catalogue copied into the window's work tables and the tables
// of the selection's category marked; an insert primed at the next position,
// a change reading the stored condition `rowid`.
std::optional<ConditionForm> openConditionForm(DataContext& ctx, Request request, std::uint32_t selection,
                                               std::int64_t rowid = 0);
// A fresh condition at the position after the selection's last (1 for the
// first; 0 after position 255, which the position's range refuses).
void primeCondition(DataContext& ctx, ConditionForm& form);

// Which value control and operators (1 to 7) a field of `type` takes.
struct OpenControls {
    bool text = false, number = false, date = false, time = false, logical = false;
    std::array<bool, 7> operators{};
};
OpenControls openControls(std::string_view type);

// The field chosen in the field list; a change starts its value and operator afresh.
void chooseConditionField(ConditionForm& form, const dict::WRK6::Record& field);

// OK: the condition written (0), or the refusal's code with the form as typed;
// after another user's change (ChangedByOther) the form as openConditionForm
// opens it on the condition as stored now.
int saveCondition(DataContext& ctx, ConditionForm& form, AccessControl* access);

// A condition's number as its field's own picture shows it (a flock number
// whole, a mass with its decimals); through `wide` where the field has no
// number picture or its picture cannot hold the value.
std::string conditionNumberText(DataContext& ctx, std::uint32_t field, const Decimal& value, const Picture& wide);

// The form ends: the selection's last condition gets "Stop", every other "And".
void closeConditionForm(DataContext& ctx, std::uint32_t selection);

}  // namespace vlk::udr
