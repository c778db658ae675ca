// The mating records of a ewe without their windows: a new mating with the
// heat it implies (NewMatingRecords), the first mating of a stored heat, the
// change of a stored mating and its delete (UpdMatingRecords). The forms'
// state as they open, the checks at OK with their questions, and the writes
// of each OK in one write scope: the row, the ewe's pregnancy and barren
// status, the semen debit, the measurements taken at mating and the re-check
// flags; a delete clears the mating and its diagnosis with the ewe's
// pregnancy and her breeding group's count.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "reproduction/reproductioncycle.h"
#include "runtime/datacontext.h"

namespace vlk::reproduction {

inline constexpr std::string_view NewMatingProcedure = "NewMatingRecords";
inline constexpr std::string_view MatingProcedure = "UpdMatingRecords";
inline constexpr std::string_view BarrenMatingQuestion =
    "   The Animal is Marked Barren\r\rAre you sure that she must be Mated";

enum class MatingField {
    None,
    MatingDate,
    MatingTime,
    Impregnation,
    Sire,
    BiologicalDam,
    Operator,
    HeatObserver,
    Straws,
    Canister,
    Mass,
    MassOperator,
    Height,
    HeightOperator,
    Score,
    ScoreOperator,
};

// What was measured at mating; 0 measures nothing.
struct Measurements {
    Decimal mass = Decimal::fromUnits(0, 1);
    std::uint16_t massOperator = 0;
    std::uint16_t height = 0;
    std::uint16_t heightOperator = 0;
    Decimal score = Decimal::fromUnits(0, 1);
    std::uint16_t scoreOperator = 0;
};

struct MatingForm {
    Request request = Request::Insert;
    bool firstMating = false;  // a change of a heat without a mating
    Ewe ewe;
    dict::ADOES::Record rec;
    dict::ADOES::Record asRead;
    std::uint32_t stockRow = 0;  // the flask and canister row chosen
    Measurements measured;
    std::uint16_t matings = 0;  // LOC:MATINGS
    bool validated = false;
    // What the save asks, as OK's checks asked it.
    std::optional<SaveAnswers> answers;
    bool inserting() const { return request == Request::Insert; }
    // A new mating: the stock, the measurements and the ewe follow it.
    bool newMating() const { return inserting() || firstMating; }
};

struct MatingOutcome {
    bool passed = false;
    MatingField focus = MatingField::None;
    bool cancelled = false;
};

// How the mating fields stand for an impregnation code: open, required, or
// cleared and locked; the responsibility the mating operator needs (an RSPC
// code, empty for none); and whether the heat falls on the mating itself. A
// stored mating's change keeps its flask and canister closed, and a stored
// paddock mating ("002") names no sire.
enum class Entry { Open, Required, Cleared };
struct ImpregnationFields {
    Entry sire = Entry::Cleared;
    Entry matingOperator = Entry::Cleared;
    Entry straws = Entry::Cleared;
    Entry flask = Entry::Cleared;
    Entry canister = Entry::Cleared;
    Entry batch = Entry::Cleared;
    Entry biologicalDam = Entry::Cleared;
    std::string_view responsibility;
    bool heatOnMating = false;
    friend bool operator==(const ImpregnationFields&, const ImpregnationFields&) = default;
};
ImpregnationFields impregnationFields(std::string_view code, bool newMating = true);

// A new mating of the ewe dated today; nullopt when she cannot be read or,
// marked barren, the user does not want her mated.
std::optional<MatingForm> openNewMating(DataContext& ctx, std::uint32_t ewe, UserPort& port);
// A stored row for a change or view: a heat without a mating proposes its
// first mating twelve hours after the heat.
std::optional<MatingForm> openMatingChange(DataContext& ctx, Request request, std::uint32_t ewe, std::uint32_t row,
                                           UserPort& port);

// Leaving the impregnation code of a new mating: the flock's operators where
// none is named (heat observer, inseminator, flushing or transfer operator),
// a flushing's heat code "007", and, without a sire, the recommended sire of
// the ewe's latest recommendation (the heat's nominated sire for a first
// mating); a code that names no sire, uses no straws or takes no donor clears
// them.
void acceptImpregnation(DataContext& ctx, MatingForm& form);

// A condition score is out of five: the refusal of one above, told as the
// score is left (the form then clears it); nullopt for a score it takes.
std::optional<std::string> conditionScoreRefusal(const Decimal& score);

// A new mating's heat, with its days in milk and interval, from the mating's
// date, time and impregnation; nothing without a time.
void deriveHeat(DataContext& ctx, MatingForm& form);

MatingOutcome matingOkChecks(DataContext& ctx, MatingForm& form, UserPort& port);

// The ewe the form judged against her as stored now (another station's save
// may have changed her since); Changed: the form takes her as stored (a new
// mating her lactation, its matings so far and the heat they derive), and
// OK's checks are to pass again.
EweNow eweAsStored(DataContext& ctx, MatingForm& form, std::string_view* changed = nullptr);

// What the save of a new mating asks before its scope (the ewe's barren mark,
// the re-check flags of her lactation), asked.
SaveAnswers matingQuestions(DataContext& ctx, MatingForm& form, UserPort& port);

// OK's writes in one write scope; 0 when written, otherwise the failure's code
// with nothing stored (a refused debit is told after the scope).
int saveMating(DataContext& ctx, MatingForm& form, std::string_view login, UserPort& port);

// The delete request: the check, the confirmation, and the mating and
// diagnosis parts cleared with the ewe's pregnancy and her nominated-ewe row
// taken back and her breeding group recounted. True when cleared.
bool deleteMating(DataContext& ctx, AccessControl& access, std::uint32_t row, UserPort& port);

}  // namespace vlk::reproduction
