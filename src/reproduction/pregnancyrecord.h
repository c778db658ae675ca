// The pregnancy diagnoses of a ewe without their windows: a diagnosis with
// the mating it implies (NewPregnancyRecords), and the capture, change and
// delete of a stored row's diagnosis (UpdPregnancyRecords). The forms' state
// as they open, the implied mating and the group defaults, the checks at OK,
// and the writes of each OK in one write scope: the row, the ewe's pregnancy,
// groups and comment, her group history, the sire's semen stock and
// conception counts, and her breeding group's nominated-ewe row and count.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "reproduction/matingrecord.h"
#include "reproduction/reproductioncycle.h"
#include "runtime/datacontext.h"

namespace vlk::reproduction {

inline constexpr std::string_view NewDiagnosisProcedure = "NewPregnancyRecords";
inline constexpr std::string_view DiagnosisProcedure = "UpdPregnancyRecords";
inline constexpr std::string_view FinalDiagnosisNotice =
    "Editing the PD Record of an Animal that was Confirmed Either Pregnant\ror Not Pregnant will NOT alter the "
    "pregnancy status of the Animal...\r\rDelete the PD Transaction and Re-Enter to alter/correct the status...\r";

enum class DiagnosisField {
    None,
    PdDate,
    DaysInLamb,
    Progeny,
    ProductionGroupDate,
    FeedingGroupDate,
    MatingDate,
    MatingTime,
    Impregnation,
    Sire,
    BiologicalDam,
    Inspector,
    Operator,
    Straws,
    Canister,
};

// Insert: a new row with its implied heat and mating. Capture: the first or
// a re-check diagnosis of a stored row, with every effect on the ewe. Final: a
// diagnosis on record, whose change writes the row only.
enum class DiagnosisMode { Insert, Capture, Final };

struct DiagnosisForm {
    Request request = Request::Insert;
    DiagnosisMode mode = DiagnosisMode::Insert;
    Ewe ewe;
    dict::ADOES::Record rec;
    dict::ADOES::Record asRead;
    // The pregnant diagnosis's mating that a post-diagnosis heat row belongs to.
    std::optional<dict::ADOES::Record> borrowed;
    std::uint32_t stockRow = 0;        // the flask and canister row chosen (insert)
    std::uint32_t openingProduction = 0;  // the ewe's groups when the form opened
    std::uint32_t openingFeeding = 0;
    std::uint16_t services = 0;        // earlier services of the lactation
    // The impregnation code the mating fields were last set up for (insert);
    // a refused code sets nothing up.
    std::uint16_t setUpCode = 0;
    // The comment (black mark) 1, 2 or 3 being edited (0 none) and its code.
    int commentSlot = 0;
    std::uint16_t comment = 0;
    bool validated = false;
    bool pregnant() const { return rec.PDRESULT != 0; }
    // The heat the days in lamb and the expected lambing count from: the
    // mating's own date where it was stored without a time, and so without
    // a heat of its own.
    Date heatDate() const
    {
        const dict::ADOES::Record& mating = borrowed ? *borrowed : rec;
        return mating.OESDATE.isNull() ? mating.MATDATE : mating.OESDATE;
    }
};

struct DiagnosisOutcome {
    bool passed = false;
    DiagnosisField focus = DiagnosisField::None;
    bool cancelled = false;
};

// A new diagnosis of the ewe, pregnant with one lamb, the generated heat and
// "not applicable" uterus codes and the flock's inspector. A ewe whose newest
// row holds a mating still to be diagnosed is told (below) as it opens.
std::optional<DiagnosisForm> openNewDiagnosis(DataContext& ctx, std::uint32_t ewe, UserPort& port);
// A new diagnosis is for a mating never recorded: where the ewe's newest row
// of her lactation holds a mating whose diagnosis (a first or a re-check)
// that row's change captures, the notice that says so; nullopt otherwise.
std::optional<std::string> capturedMatingNotice(DataContext& ctx, const Ewe& ewe);
// A stored row for a change or view, its mode decided (a final diagnosis
// opened for a change gives its notice); nullopt when it cannot open (told).
std::optional<DiagnosisForm> openDiagnosisChange(DataContext& ctx, Request request, std::uint32_t ewe,
                                                 std::uint32_t row, UserPort& port);

// A new diagnosis's implied mating and heat from its date, the days in lamb
// and the impregnation code (an open ewe's typed mating: its heat the evening
// before), with the services, days in milk and interval; a
// captured diagnosis's days in lamb from the stored heat, and its services.
void deriveImpliedMating(DataContext& ctx, DiagnosisForm& form);
// How a new diagnosis's mating fields stand for its impregnation code: a
// natural service ("001") names its sire, an insemination ("003", "006",
// "008") its sire, inseminator and straws and where they come from; any
// other code none of them, nor a biological dam.
ImpregnationFields impliedMatingFields(std::string_view code);

// Leaving a new diagnosis's impregnation code (an embryo transfer or a
// flushing is refused there and sets nothing up): what the code leaves out
// emptied, the flock's inseminator where none is named, and an empty sire
// the one the ewe's latest recommendation (of either type) names for her
// services so far, with his recommendation code.
void setUpImpregnation(DataContext& ctx, DiagnosisForm& form);

// The groups a diagnosis date proposes: a pregnant maiden's groups of the
// flock, else the ewe's own; and the flock's sire recommendation code.
void proposeGroups(DataContext& ctx, DiagnosisForm& form);

// Leaving the days in lamb of a pregnant ewe: fewer than the flock's days
// for a diagnosis asks whether to go on (No cancels the form); more than the
// longest gestation is told and the focus goes to the diagnosis date.
enum class DaysInLambVerdict { Accepted, PdDate, Cancel };
DaysInLambVerdict acceptDaysInLamb(DiagnosisForm& form, UserPort& port);

// Leaving a new diagnosis's mating date: a date after today, or after the
// PD date, is told and the focus stays on it.
DiagnosisField acceptMatingDate(const DiagnosisForm& form, UserPort& port);

// Whether the production group and its date must be given: a group is
// named, or the ewe has lambed in a flock whose animals are graded or
// registered ("G", "R").
bool productionGroupRequired(const Ewe& ewe, std::uint32_t group);

// A production (or feeding) group given by hand, before OK passed, on a new
// diagnosis or a capture: it is dated from the diagnosis, unless it is the
// ewe's own group and already dated; an emptied group loses its date.
void takeGroupDate(DiagnosisForm& form, bool production);

// Unticking a capture's result (before OK passed): each group that differs
// from the ewe's at opening goes back to it, with her date of it (none
// without a group).
void restoreOpeningGroups(DiagnosisForm& form);

// Leaving the result (before OK passed): a pregnant ewe expects one lamb at
// least and needs no re-check; an open one expects none and gets her opening
// groups back, and a new diagnosis without a date drops the mating it implied.
// A capture's days in lamb follow the result: from the heat while pregnant,
// none while open.
void takeDiagnosisResult(DataContext& ctx, DiagnosisForm& form);

// OK's checks in their order, each refusal told with the focus on the field
// it names. A pregnant new diagnosis without its mating yet (the field typed
// last was not left) has it worked out from what the form holds, or is
// refused on the field it waits for.
DiagnosisOutcome diagnosisOkChecks(DataContext& ctx, DiagnosisForm& form, UserPort& port);

// The ewe the form judged against her as stored now; Changed: the form takes
// her as stored (a new diagnosis her lactation, services, groups and the days
// in milk and interval of its heat; a capture her groups), and OK's checks
// are to pass again.
EweNow eweAsStored(DataContext& ctx, DiagnosisForm& form, std::string_view* changed = nullptr);

// OK's writes in one write scope; 0 when written, otherwise the failure's
// code with nothing stored.
int saveDiagnosis(DataContext& ctx, DiagnosisForm& form, std::string_view login, UserPort& port);

// The delete request: the check, the confirmation, and the diagnosis cleared
// with the ewe's pregnancy, the embryo's conception count and her
// nominated-ewe row taken back, in one write scope. True when cleared.
bool deleteDiagnosis(DataContext& ctx, AccessControl& access, std::uint32_t row, UserPort& port);

}  // namespace vlk::reproduction
