// A history transaction of an animal (UpdHistoricalStats) without its
// window: an event that changes whether and how the animal is in the flock
// (a death, sale, cull, theft, a move to a test station or to commercial
// status, a re-instatement, a purchase), with the reasons of a death or a
// cull.
//
// The form holds the transaction, the animal as read when it opened and the
// transaction's reasons; nothing is written before OK. OK's checks ask their
// questions first; then one write scope stores the transaction (its number
// taken there), its reasons and, for a new transaction, what it changes in
// the animal's master record and birth record. Cancel writes nothing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADHIS01A.h"
#include "dictionary/generated/ADHIS01B.h"
#include "runtime/datacontext.h"
#include "runtime/formmember.h"

namespace vlk {
class UserPort;
}

namespace vlk::animals {

inline constexpr std::string_view HistoryProcedure = "UpdHistoricalStats";

// The form's rights: its reason buttons and the rejected notification's button.
inline constexpr std::string_view ReasonInsertEntry = "CulInsBtn";
inline constexpr std::string_view ReasonEditEntry = "CulEdtBtn";
inline constexpr std::string_view ReasonDeleteEntry = "CulDelBtn";
inline constexpr std::string_view RejectedAcceptedEntry = "RejAccBtn";
RightsList historyFormRights();

// The history transactions as the history browse keeps them: numbered as the
// highest HISNUMB + 1 inside the inserting scope, their insert, change and
// delete guarded by the browse's entries HisInsBtn, HisEdtBtn and HisDelBtn.
FormMember historyMember();

inline constexpr std::string_view NotApplicableRefusal = "The 'Not Applicable' Cancellation Code is not Allowed";
inline constexpr std::string_view AlreadyCancelledRefusal =
    "The Animal is Already Cancelled !\rIt cannot be cancelled again...";
inline constexpr std::string_view ReinstateQuestion = "The animal was Cancelled !\rMust it be Re-Instated...";
inline constexpr std::string_view BarrenReasonsOffer = "Must the following Reasons be used as the Culling Reasons?";
inline constexpr std::string_view MortalityCompulsory =
    "At least one Mortality Reason is Compulsory\rwhen the Cancellation Reason is \"Animal Died\"";
inline constexpr std::string_view CullingCompulsory =
    "At least one Culling Reason is Compulsory\rwhen the Cancellation Reason is \"Animal Culled\"";
inline constexpr std::string_view SellerReminder = "Remeber to Add the Seller's particilars if it is important";
inline constexpr std::string_view BuyerReminder =
    "Remeber to Add the Buyer's particilars if it is important\ror if the Society/Studbook must be notified, in "
    "which case it is compulsory !";
inline constexpr std::string_view MarkAcceptedQuestion =
    "Are you sure that you want to Mark the\r   Rejected Transaction as Accepted?";

// The controls a rule puts the focus on.
enum class HistoryControl : std::uint8_t { None, CancellationCode, TransactionDate, ReasonInsert };

// The reasons tab: hidden, or titled for a death or a cull.
enum class ReasonsTab : std::uint8_t { Hidden, Mortality, Culling };

// The notification state's radio buttons "U", "T", "A", "R".
using StateRadios = std::array<bool, 4>;

struct HistoryForm {
    Request request = Request::Insert;
    dict::ADHIS::Record rec{};
    dict::ADHIS::Record asRead{};               // a change: the row as read
    dict::ADAMD::Record animal{};               // as read when the form opened
    std::vector<dict::ADCUL::Record> reasons;   // the transaction's reasons as edited
    std::string CANCODE, CANDESC;               // the cancellation code as shown
    std::string ACTIVESTATUS, ACTIVEDESC;       // the animal's in-flock status
    bool lactationLengthShown = false;          // LOC:LACTLENGTH: shown, kept nowhere
    std::int32_t LACTLENGTH = 0;
    bool okPressed = false;                     // OK's checks passed once
    bool barrenReasonsTaken = false;
    bool codeLocked = false;                    // the code and date of a change
    ReasonsTab tab = ReasonsTab::Hidden;
    bool rejectedButton = false;                // "Mark Rejected Notification as Accepted"
    StateRadios stateRadios{};

    bool inserting() const { return request == Request::Insert; }
};

// The form on a new transaction of `animal` (notification type the flock's
// default, state "U") or on the stored transaction `number` with its
// reasons. Nullopt when the animal or the transaction cannot be read (told);
// a missing flock or flock/breed parameter row is only told.
std::optional<HistoryForm> openHistory(DataContext& ctx, Request request, std::uint32_t animal, std::uint32_t number,
                                       UserPort& port);

// A stored transaction as the history forms open on it; nullopt when it
// cannot be read, told.
std::optional<dict::ADHIS::Record> readTransaction(DataContext& ctx, std::uint32_t number, UserPort& port);

enum class FieldResult : std::uint8_t {
    Accepted,     // the value stands
    OpenLookup,   // not on file: the window opens the code's selection list
    Refused,      // the focus goes back to `focus`
};
// What a field rule or OK's checks decided, and where the focus goes.
template <class Control>
struct Outcome {
    FieldResult result = FieldResult::Accepted;
    Control focus = Control::None;
};
using FieldOutcome = Outcome<HistoryControl>;

// Leaving the cancellation code as typed: blank is "000", digits are made
// three ("11" is "011"); a code on file is taken, with its rules.
FieldOutcome acceptCancellationCode(DataContext& ctx, HistoryForm& form, std::string_view typed, UserPort& port);
// The code chosen in the selection list (nullopt: cancelled, the code cleared).
FieldOutcome chooseCancellationCode(DataContext& ctx, HistoryForm& form, std::optional<std::uint16_t> number,
                                    UserPort& port);

// Leaving the transaction date: not in the future, not before the animal's
// birth and, for a new transaction, not before its latest one.
FieldOutcome acceptTransactionDate(DataContext& ctx, HistoryForm& form, Date today, UserPort& port);

// Leaving the notification type: "N" makes the state "U"; the radios follow.
void acceptNotificationType(HistoryForm& form);
// The radios a state enables: "U" only itself, "T" itself with "A" and "R",
// "A" and "R" only themselves.
StateRadios stateRadiosFor(std::string_view state, const StateRadios& before);

// "Mark Rejected Notification as Accepted": a rejected notification, once
// confirmed, is accepted and stamped; true when OK is to follow.
bool markRejectedAccepted(HistoryForm& form, std::string_view login, UserPort& port);

// OK's checks in order, their questions and notices shown here, before
// anything is written: a code is required; a death needs a mortality
// reason and a cull a culling reason (a reason of another kind is taken off
// the list, told); the reminders of a new purchase or sale.
FieldOutcome historyOkChecks(DataContext& ctx, HistoryForm& form, UserPort& port);

// OK's writes once the checks passed, in one write scope: the transaction
// (a new one numbered there), its reasons, and for a new transaction the
// animal's master record and its own birth record as the code says. 0 when
// stored (the number in form.rec); otherwise the failure's code with
// nothing stored: a change another user saved meanwhile (message 42, the
// stored row handed back in form.asRead), or a transaction the table
// refused (told). Any other failed write ends the procedure.
int saveHistory(DataContext& ctx, HistoryForm& form, std::string_view login);

// The delete request of the stored transaction `number`: the logged-in
// user's right of the browse's delete entry, the question and the delete
// through the relation manager (its reasons with it; a transaction with
// buyers or sellers is refused), in one write scope.
Response deleteHistory(DataContext& ctx, AccessControl& access, std::uint32_t number);

}  // namespace vlk::animals
