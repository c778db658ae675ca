// The heat record of a ewe (UpdOestrusRecord) without its window: the form's
// state as it opens on an insert or a change, the values the heat date
// derives, the nominated service sire's checks and his section of the heat
// remarks, the checks at OK with their questions, and the writes of an insert,
// a change and a delete, each in one write scope.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reproduction/reproductioncycle.h"
#include "runtime/datacontext.h"

namespace vlk::reproduction {

inline constexpr std::string_view HeatProcedure = "UpdOestrusRecord";
inline constexpr std::string_view DeleteQuestionCaption = "Confirm Delete";
inline constexpr std::string_view DeleteQuestionText = "Are you sure that you want to delete the highlighted record?";
inline constexpr std::string_view StockNotAdjustedText =
    "Deleting Mating records does NOT adjust Semen Stock levels !\rIf the stock levels are effected, then it must "
    "be adjusted manually";

// The controls the checks put the focus on.
enum class HeatField { None, HeatDate, HeatTime, Code, Observer, NominatedSire };

struct HeatForm {
    Request request = Request::Insert;
    Ewe ewe;
    dict::ADOES::Record rec;
    dict::ADOES::Record asRead;  // the row as a change read it
    std::uint16_t matings = 0;   // LOC:MATINGS
    bool validated = false;      // OK's checks have passed once
    // The code under which the user let a pregnant ewe's pregnancy be cleared.
    std::uint16_t pregnancyCleared = 0;
    // What the save asks, as OK's checks asked it.
    std::optional<SaveAnswers> answers;
    bool inserting() const { return request == Request::Insert; }
};

struct HeatOutcome {
    bool passed = false;
    HeatField focus = HeatField::None;
    bool cancelled = false;  // the form cancels itself (a row of a previous lactation)
};

// The form on a new heat of the ewe's current lactation with the flock's
// default observer and code ("003" for a pregnant ewe), or on a stored row;
// nullopt when the ewe, her flock's parameters or the row cannot be read
// (told).
std::optional<HeatForm> openHeat(DataContext& ctx, Request request, std::uint32_t ewe, std::uint32_t row,
                                 UserPort& port);

// Leaving the heat date: a future date is refused (focus back); otherwise the
// days in milk and, on an insert, the interval from the previous heat, with
// "005" proposed for a pregnant ewe past the resorption limit.
HeatField acceptHeatDate(DataContext& ctx, HeatForm& form, UserPort& port);

// Leaving the heat time: a time later than now on today's date is refused.
HeatField acceptHeatTime(const HeatForm& form, UserPort& port);

// Leaving the observation code of a new heat, before OK passed: a pregnant
// ewe's code other than "003" asks whether her pregnancy may be cleared
// (once for a code); "003" needs her positive diagnosis of the lactation on
// or before the heat; a resorption or abortion ("004", "005") a mating. The
// field the focus goes to on a refusal; OK checks the same.
HeatField checkObservationCode(DataContext& ctx, HeatForm& form, UserPort& port);

// The observation codes under which a heat may name a service sire.
bool allowsNominatedSire(std::string_view observation);
// Leaving the observation code: a code that allows no nominated sire clears
// the sire and his recommendation code.
void acceptObservationCode(DataContext& ctx, HeatForm& form);

// Entering the nominated sire of a new heat without one: the ewe's
// recommended sire for her matings so far, of type "N" for the observation
// codes "001", "002", "006", "009" and "F" for "007", with his code.
void proposeNominatedSire(DataContext& ctx, HeatForm& form);

// Leaving the nominated sire: a sire who is no male, too young or of
// a species that may not be crossed is refused; in-breeding, an inactive or a
// sterile sire are asked about. True when he is accepted; the stock warnings
// of an accepted sire are shown.
bool acceptNominatedSire(DataContext& ctx, HeatForm& form, UserPort& port);

// The nominated-sire section of the heat remarks: removed without a sire,
// left alone while the remarks name him anywhere, else written anew at the
// end. A section that would pass 1024 characters is left out, with the
// warning.
struct SireRemarks {
    std::string remarks;
    std::optional<std::string> warning;
};
inline constexpr std::string_view NominatedSireTag = "\"/ Nominated Service Sire:";
SireRemarks nominatedSireRemarks(std::string_view remarks, const dict::ADAMD::Record* sire);

// OK's checks in order; questions are asked here, before anything is written.
HeatOutcome heatOkChecks(DataContext& ctx, HeatForm& form, UserPort& port);

// The ewe the form judged against her as stored now; Changed: the form takes
// her as stored (a new heat her lactation and its matings so far, the days in
// milk and interval its date derives), and OK's checks are to pass again.
EweNow eweAsStored(DataContext& ctx, HeatForm& form, std::string_view* changed = nullptr);

// What the save of the heat asks before its scope (the re-check flags its
// new heat leaves open), asked.
SaveAnswers heatQuestions(DataContext& ctx, HeatForm& form, UserPort& port);

// OK's writes once the checks passed: the row with its number and the ewe's
// pregnancy cleared by a heat other than "003", and the re-check flags the
// user chose to clear, in one write scope. 0 when written; otherwise the
// failure's code with nothing stored and the form open.
int saveHeat(DataContext& ctx, HeatForm& form, std::string_view login, UserPort& port);

// The delete request: the logged-in user's right of the browse's heat
// delete, the delete check, the confirmation, and the row removed with the
// ewe's pregnancy taken back when the row held her diagnosis, in one write
// scope. True when the row was deleted.
bool deleteHeat(DataContext& ctx, AccessControl& access, std::uint32_t row, UserPort& port);

}  // namespace vlk::reproduction
