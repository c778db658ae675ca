// The reasons of a death or a cull (UpdMortalityReasons, UpdCullingReasons)
// without their windows. A reason is kept in the history form's list of its
// transaction and written with the transaction at the history form's OK.
// A culling reason is a culling-reason system code; a mortality reason a
// mortality category with, below it, a user code of that category (none for
// the category "UNK"). Every reason needs its code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "animals/historytransaction.h"

namespace vlk::animals {

inline constexpr std::string_view CullingReasonsProcedure = "UpdCullingReasons";
inline constexpr std::string_view MortalityReasonsProcedure = "UpdMortalityReasons";

enum class ReasonKind : std::uint8_t { Culling, Mortality };
// The mortality form for a death ("011"), the culling form otherwise.
ReasonKind reasonKindFor(const HistoryForm& history);

enum class ReasonControl : std::uint8_t { None, Code, Reason };
using ReasonOutcome = Outcome<ReasonControl>;

struct ReasonForm {
    ReasonKind kind = ReasonKind::Culling;
    Request request = Request::Insert;
    std::size_t index = 0;                    // a change: the reason's place in the list
    dict::ADCUL::Record rec{};
    std::string code, description;            // LOC:CULCODE, LOC:CULDESC or LOC:MOCCODE, LOC:MOCDESC
    std::string reasonCode, reasonDescription;  // LOC:MORCODE, LOC:MORDESC
    bool reasonRequired = false;
    std::string caption;
};

// The form on a new reason of the history form's transaction, or on reason
// `index` of its list with the codes as stored (blank where one is no longer
// on file).
ReasonForm openReason(DataContext& ctx, ReasonKind kind, Request request, const HistoryForm& history,
                      std::size_t index = 0);

// The culling code or mortality category as typed (the culling code blank
// is "000"; digits made three), or as chosen in its list (nullopt:
// cancelled, cleared).
ReasonOutcome acceptReasonCode(DataContext& ctx, ReasonForm& form, std::string_view typed);
ReasonOutcome chooseReasonCode(DataContext& ctx, ReasonForm& form, std::optional<std::uint16_t> number);
// The two-level mortality list's answer: its category and, unless that is
// "UNK", its reason (0: none chosen). A number not on file ends the procedure.
void chooseMortalityPair(DataContext& ctx, ReasonForm& form, std::uint16_t category, std::uint16_t reason);
// The mortality reason as typed or chosen, under the category's code.
ReasonOutcome acceptMortalityReason(DataContext& ctx, ReasonForm& form, std::string_view typed);
ReasonOutcome chooseMortalityReason(DataContext& ctx, ReasonForm& form, std::optional<std::uint16_t> number);

// OK: the code, and the mortality reason unless the category is "UNK".
ReasonOutcome reasonOkCheck(const ReasonForm& form);
// The reason put in the history form's list (added, or over the one changed).
void keepReason(HistoryForm& history, const ReasonForm& form);
// The delete request of reason `index`, after its question.
bool removeReason(HistoryForm& history, std::size_t index, UserPort& port);

}  // namespace vlk::animals
