// A ewe's reproduction cycle: one ADREP02A row per heat, holding the mating
// of that heat and the pregnancy diagnosis of that mating. What every form of
// the area shares: the time arithmetic that derives a heat from a mating and
// a mating from a heat or a diagnosis, the days-in-milk and heat-interval
// values, the recommended sire of the ewe's latest sire recommendation, the
// newest heat, mating and diagnosis of a lactation, the ewe and her flock's
// parameters as a form opens on them, and the writes several forms make in
// their one write scope (the row's number, the ewe's pregnancy part, the
// nominated ewe of a breeding group).
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/animal/recommendedsire.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/ADREP03A.h"
#include "dictionary/generated/HDATA01B.h"
#include "runtime/date.h"
#include "runtime/decimal.h"
#include "runtime/errormanager.h"
#include "runtime/userport.h"

namespace vlk {
class AccessControl;
class DataContext;
class TableManager;
class UserPort;
}  // namespace vlk

namespace vlk::reproduction {

// Twelve hours in the runtime's time count.
inline constexpr std::int32_t HalfDay = 4320000;

struct Moment {
    Date date;
    Time time;
    friend bool operator==(const Moment&, const Moment&) = default;
};

// The heat a mating implies: on the mating itself for natural service
// (impregnation "001", "002") and group mating ("005"), otherwise twelve
// hours before it. A mating at 12:00 or later gives a heat the same day.
Moment heatOfMating(std::string_view impregnation, Date mating, Time time);
// The first mating proposed for a heat: twelve hours after it.
Moment matingAfterHeat(Date heat, Time time);
// The mating a diagnosis implies: `daysInLamb` before the diagnosis, at 06:00;
// its heat on the mating for natural service ("001", "002"), else the day
// before at 18:00.
struct ImpliedMating {
    Moment mating;
    Moment heat;
};
ImpliedMating matingOfDiagnosis(std::string_view impregnation, Date diagnosis, std::uint16_t daysInLamb);

// ADOES:OESDIM: the days since the last lambing right-aligned in four places,
// or, for a ewe that has not lambed, her age in whole months and "m".
std::string daysInMilk(Date lastLambing, Date birth, Date heat);
// The whole days from the previous heat; 0 without one.
std::uint16_t heatInterval(Date previous, Date heat);

// The colours the forms give the derived values. The days lactating are
// coloured as the row holds them (the days since the lambing of its own
// lactation); a maiden's age in months has no colour.
enum class Shade { None, Green, Fuchsia, Red };
Shade daysInMilkShade(std::string_view daysInMilk, const dict::HDHBT::Record& params);
Shade intervalShade(std::uint16_t interval, const dict::HDHBT::Record& params);
Shade matingsShade(std::uint16_t matings, const dict::HDHBT::Record& params);

// The recommended sire of a ewe's latest recommendation (common/animal).
using common::RecommendedSire;
using common::latestRecommendation;
using common::recommendedSire;

// The newest row of the lactation by heat (date and time), by mating and by
// diagnosis; read through the alias, so the caller's row stays as it was.
std::optional<dict::ADOES::Record> newestHeat(DataContext& ctx, std::uint32_t ewe, std::uint16_t lactation);
// The same walked through `rows`, a buffer of the reproduction table of the
// caller's own (one a pass reads narrow): the row holds what it reads.
std::optional<dict::ADOES::Record> newestHeat(TableManager& rows, std::uint32_t ewe, std::uint16_t lactation);
std::optional<dict::ADOES::Record> newestHeatBefore(DataContext& ctx, std::uint32_t ewe, std::uint16_t lactation,
                                                    Date before);
std::optional<dict::ADOES::Record> newestDiagnosis(DataContext& ctx, std::uint32_t ewe, std::uint16_t lactation);
// The same walked through `rows`, a buffer of the reproduction table of the
// caller's own (one a pass reads narrow): the row holds what it reads.
std::optional<dict::ADOES::Record> newestDiagnosis(TableManager& rows, std::uint32_t ewe, std::uint16_t lactation);
// The newest diagnosis of the lactation that found the ewe pregnant.
std::optional<dict::ADOES::Record> newestPositiveDiagnosis(DataContext& ctx, std::uint32_t ewe,
                                                           std::uint16_t lactation);
// The newest diagnosed row of the lactation that holds a mating: the service
// a lambing comes from.
std::optional<dict::ADOES::Record> newestDiagnosedMating(DataContext& ctx, std::uint32_t ewe, std::uint16_t lactation);
// Rows of the lactation with a mating, those with a heat after `upTo` left out.
std::uint16_t matingsOfLactation(DataContext& ctx, std::uint32_t ewe, std::uint16_t lactation, Date upTo = Date());
// The row by its number.
std::optional<dict::ADOES::Record> cycleRow(DataContext& ctx, std::uint32_t number);

// A ewe and her flock and breed's parameters, as a form opens on them; the
// failed read is told ("Unable to read Animal record:", "Unable to read
// Flock/Breed record for this animal:") and nothing comes back.
struct Ewe {
    dict::ADAMD::Record animal;
    dict::HDHBT::Record params;
};
std::optional<Ewe> readEwe(DataContext& ctx, std::uint32_t ewe, UserPort& port);
std::optional<dict::ADAMD::Record> readAnimal(DataContext& ctx, std::uint32_t animal);

// The ewe a form judged (as it opened, or as a refused OK took her again)
// against her as stored now: her record, and her flock and breed's
// parameters where the form keeps them (`params` not null). Changed:
// `animal` and `params` then hold her as stored. Unread: she is gone or
// cannot be read, which is told. Nothing else is told. `changed`, where
// given, names the table found changed: her own, else her parameters'.
enum class EweNow { AsRead, Changed, Unread };
EweNow eweAsStored(DataContext& ctx, dict::ADAMD::Record& animal, dict::HDHBT::Record* params,
                   std::string_view* changed = nullptr);
// The same for a form's struct that keeps the ewe (`Ewe ewe`) and whether
// OK's checks passed: Changed, the form holds her as stored and its checks
// are to pass again; what follows from her for the form's row is the
// caller's.
template <class Form>
EweNow takeEweAsStored(DataContext& ctx, Form& form, std::string_view* changed)
{
    Ewe stored = form.ewe;
    const EweNow now = eweAsStored(ctx, stored.animal, &stored.params, changed);
    if (now != EweNow::Changed) return now;
    form.ewe = std::move(stored);
    form.validated = false;
    return now;
}

// A new row's heat figures for the ewe: the days in milk on its heat, and the
// interval from the newest heat of its lactation (0 for the first).
void newHeatFigures(DataContext& ctx, const dict::ADAMD::Record& ewe, dict::ADOES::Record& row);

// Message 42 for the ewe a save judged: the table found changed (`table`,
// her own or her parameters') and her identity named ahead of what the user
// had typed ("Ewe: EWE-10").
void tellEweChanged(DataContext& ctx, const dict::ADAMD::Record& ewe, std::string_view table);

// Inside a delete's write scope: whether the row stored under `asRead`'s
// number still equals `asRead`, the row the user was asked about. A row
// another station changed since is left as it is: message 42 says so (the
// ewe and what was to go named) and false is returned; a row deleted
// meanwhile is told as deleted, a failed read as such.
bool cycleRowAsAsked(DataContext& ctx, const dict::ADOES::Record& asRead, std::string_view what);

// A change form opens on a ewe's stored row: an insert request is not its to
// serve ("Invalid Request"), and a failed read is told.
struct StoredCycle {
    Ewe ewe;
    dict::ADOES::Record row;
};
std::optional<StoredCycle> openStoredCycle(DataContext& ctx, bool insertRequest, std::uint32_t ewe, std::uint32_t row,
                                           UserPort& port);

// The system code ("003") of a stored code number; blank for 0 or a number
// not on file.
std::string codeOf(DataContext& ctx, std::uint16_t number);
// The number of a code of category + breed "000"; 0 when there is none.
std::uint16_t codeNumberOf(DataContext& ctx, std::string_view category, std::string_view code);
// A flock operator on file (0 is none).
bool operatorOnFile(DataContext& ctx, std::uint16_t flockOperator);
bool codeIn(std::string_view code, std::initializer_list<std::string_view> codes);
bool isFemale(DataContext& ctx, const dict::ADAMD::Record& animal);
bool isMale(DataContext& ctx, const dict::ADAMD::Record& animal);

// Ages measured in months of 30.4375 days, as the breeding limits are set.
bool youngerThanMonths(Date birth, Date on, std::uint16_t months);

// What the messages show: dd/mm/yyyy and hh:mm.
std::string messageDate(Date date);
std::string messageTime(Time time);
// A number without leading blanks or trailing zero decimals ("4", "0.5").
std::string plainNumber(const Decimal& value);

void tellWarning(UserPort& port, std::string_view text);
// A Yes/No question, No the default; true for Yes.
bool askWarning(UserPort& port, std::string_view text, Icon icon = Icon::Question);
// A question under "Question", Yes the default.
bool askQuestion(UserPort& port, std::string_view text);

// Inside the caller's write scope.
// The row's number: the highest stored + 1, 1 for an empty table; a failed
// read ends the procedure.
std::uint32_t takeCycleNumber(DataContext& ctx, std::string_view procedure, std::uint16_t step);
// The row written: an insert (a duplicate heat told), or a change written
// only while the stored row is still `asRead` (message 42 otherwise, the
// stored values handed back in `asRead`). 0, or the told failure's code.
int writeCycleRow(DataContext& ctx, const dict::ADOES::Record& rec, dict::ADOES::Record& asRead, bool inserting);
// The ewe re-read in the scope, changed and written; a failure ends the procedure.
void updateEwe(DataContext& ctx, std::uint32_t ewe, std::string_view procedure, std::uint16_t step,
               const std::function<void(dict::ADAMD::Record&)>& change);
// The same for a ewe the scope read at `rowid` into the context's animal
// buffer: read again only where the buffer has moved on to another record.
void updateEwe(DataContext& ctx, std::uint32_t ewe, std::int64_t rowid, std::string_view procedure,
               std::uint16_t step, const std::function<void(dict::ADAMD::Record&)>& change);
// The same through `animals`, a buffer of the animal table of the caller's
// own (one a posting reads narrow, in what it checks and changes).
void updateEwe(TableManager& animals, std::uint32_t ewe, std::int64_t rowid, std::string_view procedure,
               std::uint16_t step, const std::function<void(dict::ADAMD::Record&)>& change);
void clearPregnancy(dict::ADAMD::Record& ewe);
// A row's diagnosis cleared; the batch capture's results and the re-check
// flag and expected lambs stay for the caller to decide.
void clearDiagnosis(dict::ADOES::Record& row);
// A row's mating part cleared, and its diagnosis with it and the lambs it
// expected; the heat stays.
void clearMating(dict::ADOES::Record& row);
// The re-check flag of each numbered row cleared.
void clearRechecks(DataContext& ctx, const std::vector<std::uint32_t>& rows, std::string_view procedure,
                   std::uint16_t step);
// The ewe's row of her breeding group's nominated ewes for this cycle row
// takes the diagnosis, and the group is recounted; nothing for a ewe in no
// group or a cycle row no nominated ewe names.
void nominatedEweDiagnosed(DataContext& ctx, const dict::ADAMD::Record& ewe, std::uint32_t cycleRow,
                           std::uint8_t pregnant, std::uint8_t progeny, std::string_view procedure,
                           std::uint16_t step);

// What a new row's save asks before its write scope: the re-check flags of
// the ewe's lactation the user chose to clear, and (a mating) whether her
// barren mark goes. The forms ask it with OK's checks, so that it is asked
// again inside the scope against her rows as stored; unset, the save asks.
struct SaveAnswers {
    std::vector<std::uint32_t> rechecks;
    bool clearBarren = false;
};

// Asked before a write scope opens: the rows of the lactation whose
// diagnosis must be repeated, newest diagnosis first, that the user clears.
std::vector<std::uint32_t> askRechecksToClear(DataContext& ctx, UserPort& port, std::uint32_t ewe,
                                              std::uint16_t lactation);

// The ewe's barren-reasons section of her remarks.
inline constexpr std::string_view BarrenTag = "\"/ Reason(s) for marking an Animal Barren:";
inline constexpr std::string_view BarrenQuestion = "Must the Barren Status of the Animal be Cleared";

}  // namespace vlk::reproduction
