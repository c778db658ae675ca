// The lambing form (UpdLambingStats) without its window: one lambing of a
// ewe inserted, changed or viewed. LambingForm holds the dam, her flock and
// breed's parameters, the lamb's, the lambing record with the row as read,
// the form's locals named as the form names them (LOC.MATDATE, LOC.GENCODE
// with its description...), the lamb's identity in the making and the state
// of each control.
//
// openLambing opens it (the lactating and not-pregnant questions of an
// insert, the change's display values); the accept...() rules run what
// leaving a field does on the General tab and the groups, measurements and
// tags (derivations, presets, locks, refusals naming the field to focus);
// lambingOkChecks asks its questions at OK before anything is written;
// completeLambing writes everything of the OK in one write scope
// (lambingcompletion.h). The multiple-lamb rows are a following list of the
// form, captured through multilambform.h from the hand-over this form gives.
//
// Numbers: the form shows the next free lambing number while it is open and
// keeps it for its multiple-lamb rows (working rows, ADREP01B): the first row
// written under it takes it afresh inside its scope when another form's rows
// hold it already, so every row belongs to exactly one open form. The
// completion numbers the lambing and each further lamb inside its scope.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "lambing/lambingcodes.h"
#include "lambing/progenyidentity.h"
#include "runtime/datacontext.h"
#include "runtime/decimal.h"

namespace vlk::lambing {

// The controls a rule locks, opens, requires or sends the focus to.
enum class LambField : std::uint8_t {
    None,
    LambDate,
    MatingDate,
    ProgenyBorn,
    Gestation,
    ProgenyFlock,
    Lactation,
    Gender,
    ReqCode,
    Structure,
    IdentityPart1,
    IdentityPart2,
    IdentityPart3,
    Identity,
    NameChoice,
    Name,
    Sire,
    DamAge,
    GeneticDam,
    Icp,
    Service,
    Dry,
    LambStatus,
    Dystokia,
    Country,
    Breed,
    Colour,
    FarmIdm,
    OfficialIdm,
    Tattoo1,
    Tattoo2,
    Tattoo3,
    TattooNumber,
    HornPoll,
    EyePigment,
    NotificationType,
    NotificationStatus,
    ClearNormal,
    ClearFlushing,
    DamPgCode,
    DamPgDate,
    DamFgCode,
    DamFgDate,
    DamWaCode,
    DamWaDate,
    ProgPgCode,
    ProgPgDate,
    ProgFgCode,
    ProgFgDate,
    ProgWaCode,
    ProgWaDate,
    DamMass,
    DamMassDate,
    DamMassOperator,
    DamHeight,
    DamHeightDate,
    DamHeightOperator,
    DamScore,
    DamScoreDate,
    DamScoreOperator,
    LambMass,
    LambMassDate,
    LambMassOperator,
    LambHeight,
    LambHeightDate,
    LambHeightOperator,
    DamTag,
    DamTagButton,
    LambTag,
    LambTagButton,
    MultiLambs,
    MultiLambInsert,
    Ok,
    Count
};
inline constexpr std::size_t LambFieldCount = static_cast<std::size_t>(LambField::Count);

// Locked: aqua, read-only and skipped by Tab. Required: OK wants a value.
// Disabled: not to be used at all. Hidden: not shown (the Multiple Lambs tab
// of a single lamb).
struct ControlState {
    bool locked = false;
    bool required = false;
    bool disabled = false;
    bool hidden = false;
    friend bool operator==(const ControlState&, const ControlState&) = default;
};

// What a rule did: passed, or refused (with its message already told) with
// the focus on `focus`; a rule that passed may still move the focus on.
template <class Field>
struct RuleOutcome {
    bool passed = true;
    Field focus = Field::None;
    static RuleOutcome refuse(Field f) { return {false, f}; }
    static RuleOutcome moveTo(Field f) { return {true, f}; }
};
using FieldOutcome = RuleOutcome<LambField>;

// The form's locals (LOC:...), named as the form names them.
struct LambingLocals {
    Request REQUEST = Request::Insert;
    std::uint32_t BNOTNUMB = 0;  // the number the form shows and keeps for its rows
    std::uint32_t EMBNUMB = 0;
    bool ABORTED = false;
    bool OKCHECKED = false;
    std::uint16_t MATINGSFOUND = 0;
    bool PARENTSKNOWN = false;
    std::uint16_t PROGFLKNUMB = 0;
    std::uint16_t MATINGPERIOD = 0;
    std::int16_t CLEARBARREN = 0;  // 2 Yes, 4 No, 0 not asked
    std::uint16_t MINGESTATION = 0, AVGGESTATION = 0, MAXGESTATION = 0, RESGESTATION = 0, ABOGESTATION = 0,
                  MAXLAMBVAR = 0;
    std::uint32_t PBRDNUMB = 0;
    std::string LAMBDATEVAR;
    LambDateOption LAMBDATEOPTION = LambDateOption::Accept;

    std::string FLKNAME, PFLKNAME;
    Date MATDATE;
    CodeText GEN, REQ, IMP, BRS, DYS, CTY, COL, CIDM, MIDM, HOR, EYE;
    std::string BRDCODE, BREEDNAME;
    std::string SIREIDENNUMB, SIRENAME, GDAMIDENNUMB, GDAMNAME;
    std::string STRUCTNAME;  // the name's 'S' or 'F'
    bool CLRNSRFLAG = false, CLRESRFLAG = false;
    // Groups: the dam's production, feeding and where-is-animal codes, the
    // lamb's with their dates.
    CodeText PG, FG, WA, PPG, PFG, PWA;
    Date PPGDATE, PFGDATE, PWADATE;
    // The operators of the five measurements: identity and name.
    CodeText DAMMHOPR, DAMHHOPR, DAMCSHOPR, BRTMHOPR, BRTHHOPR;
    // The dam's previous measurements.
    Date PRVMASDATE, PRVHGTDATE, PRVBCSDATE;
    Decimal WEIGHT = Decimal::fromUnits(0, 1);
    std::uint16_t HEIGHT = 0;
    Decimal CONDSCORE = Decimal::fromUnits(0, 1);
    // The breed of the genetic dam the form read last (on a change's opening
    // or an embryo transfer's mating), for the sire's species check.
    std::string GDAMBRDCODE;
    friend bool operator==(const LambingLocals&, const LambingLocals&) = default;
};

using LinkAnswers = std::map<std::string, bool>;

struct LambingForm {
    Request request = Request::Insert;
    std::string tagType;  // the flock's electronic tags: "H", "L", "N"
    dict::ADAMD::Record dam;
    dict::HDHBT::Record damParams;   // the dam's flock and breed (HDHBBZ)
    dict::HDHBT::Record lambParams;  // the lamb's flock and breed (HDHBT), once read
    dict::ADREP::Record rec;
    dict::ADREP::Record asRead;
    LambingLocals LOC;
    ProgenyIdentity progeny;
    std::array<ControlState, LambFieldCount> states{};
    std::optional<NotificationChoices> notification;
    // The working rows this form wrote (ADMPL:MULTINUMB), while it is open.
    std::vector<std::uint32_t> ownRows;
    // The year and flock sequence numbers each row's form proposed when it
    // was inserted (by ADMPL:MULTINUMB): a row still holding them takes the
    // next number at OK when another lamb took it meanwhile.
    std::map<std::uint32_t, std::pair<std::uint32_t, std::uint32_t>> rowProposals;
    // Which male lambs join the dam's ewe family, by identity, as OK's checks
    // asked it (lambingcompletion.h's askLinks).
    std::optional<LinkAnswers> linkAnswers;

    bool inserting() const { return request == Request::Insert; }
    bool changing() const { return request == Request::Change; }
    ControlState& state(LambField f) { return states[static_cast<std::size_t>(f)]; }
    const ControlState& state(LambField f) const { return states[static_cast<std::size_t>(f)]; }
    IdentityTarget target() { return {&rec.STRUCTIDNO, &rec.PROGIDEN, &rec.TATNUMB, &rec.PROGNAME}; }
    LambFacts facts() const;
    // The number whose working rows the form's list shows: 0 until it owns one.
    std::uint32_t workingRowsNumber() const { return ownRows.empty() ? 0 : LOC.BNOTNUMB; }
};

struct LambingOpening {
    Request request = Request::Insert;
    std::uint32_t dam = 0;
    std::uint32_t lambing = 0;  // the stored lambing of a change or view
    std::string tagType;
};

// Opens the form; nullopt when it does not open: no dam (nothing said), a
// dam not on file ("Unable to read Dam record:"), a stored lambing not on
// file, or a No to the lactating or the not-pregnant question of an insert.
// The dam's flock/breed parameters missing ends the procedure.
std::optional<LambingForm> openLambing(DataContext& ctx, const LambingOpening& opening, UserPort& port);

// After another user's save refused OK (completeLambing's ChangedByOther):
// the form opened again on what is stored now, as openLambing opens it: a
// change on the lambing as stored, an insert on the dam as stored, whose
// opening asks its questions again (the lactating dam's among them). An insert
// takes over the refused form's working rows and their number. nullopt when
// it does not open; `refused` then keeps its rows, for closeLambing.
std::optional<LambingForm> openLambingAgain(DataContext& ctx, LambingForm& refused, UserPort& port);

// The lamb's defaults from the flock/breed row of its flock and breed: the
// identity and name structures, the codes and groups, and the dam's groups
// from her own row. False when the lamb's row is not on file. `keepGiven`
// fills only what is still blank (a breed given after the codes were typed).
bool takeLambDefaults(DataContext& ctx, LambingForm& form, bool keepGiven = false);

// "Add a Lambing Record for: ..." / "Edit Lambing Record for: ..." / "View Record".
std::string lambingTitle(const LambingForm& form);

// The General tab.
FieldOutcome acceptLambDate(DataContext& ctx, LambingWindows& windows, LambingForm& form, UserPort& port);
FieldOutcome acceptMatingDate(DataContext& ctx, LambingWindows& windows, LambingForm& form, UserPort& port);
FieldOutcome acceptProgenyBorn(DataContext& ctx, LambingForm& form);
FieldOutcome acceptProgenyFlock(DataContext& ctx, LambingWindows& windows, LambingForm& form, UserPort& port);
FieldOutcome acceptGender(DataContext& ctx, LambingWindows& windows, LambingForm& form, UserPort& port);
FieldOutcome acceptRequiredRegistration(DataContext& ctx, LambingWindows& windows, LambingForm& form,
                                        UserPort& port);
FieldOutcome acceptStructure(DataContext& ctx, LambingForm& form, UserPort& port);
FieldOutcome acceptIdentityPart(DataContext& ctx, LambingForm& form, UserPort& port, std::uint8_t position);
FieldOutcome acceptNameChoice(DataContext& ctx, LambingForm& form);
FieldOutcome acceptSire(DataContext& ctx, LambingWindows& windows, LambingForm& form, UserPort& port);
FieldOutcome acceptGeneticDam(DataContext& ctx, LambingWindows& windows, LambingForm& form, UserPort& port);
FieldOutcome acceptService(DataContext& ctx, LambingWindows& windows, LambingForm& form);
// Lamb status, dystokia and country: the code look-up alone.
FieldOutcome acceptPlainCode(DataContext& ctx, LambingWindows& windows, LambingForm& form, LambField field);
FieldOutcome acceptBreed(DataContext& ctx, LambingWindows& windows, LambingForm& form, UserPort& port);
FieldOutcome acceptColour(DataContext& ctx, LambingWindows& windows, LambingForm& form);
FieldOutcome acceptIdentificationMethod(DataContext& ctx, LambingWindows& windows, LambingForm& form,
                                        UserPort& port, LambField field);
FieldOutcome acceptTattooPart(LambingForm& form, UserPort& port, LambField field);
FieldOutcome acceptHornPoll(DataContext& ctx, LambingWindows& windows, LambingForm& form, UserPort& port);
FieldOutcome acceptEyePigmentation(DataContext& ctx, LambingWindows& windows, LambingForm& form);
void acceptNotificationType(LambingForm& form);
// The lamb's breed field gaining the focus on an insert while blank: the
// parents' breed when both are known and the same.
void selectBreed(DataContext& ctx, LambingForm& form);

// F4 in a field: the selection window and its filter, or the field to fill
// first (`first`, no window then). A view opens none.
struct LookupCall {
    std::optional<Lookup> window;
    LookupFilter filter;
    LambField first = LambField::None;
};
LookupCall lookupFor(const LambingForm& form, LambField field);
// What the record chosen in it fills in. The required registration's is
// accepted next (acceptRequiredRegistration), as the window then does.
void takeChosen(DataContext& ctx, LambingForm& form, LambField field, const Chosen& chosen);

// The progeny breed rule: the breed of a lamb of these parents' breeds ("SXS"
// and "GXG" for crosses of one species); empty, with the species warning
// told, when their species cannot be crossed. A breed not on file ends the
// procedure at `damStep` / `sireStep`.
std::string progenyBreed(DataContext& ctx, UserPort& port, std::string_view damBreed, std::string_view sireBreed,
                         std::uint16_t damStep, std::uint16_t sireStep);

// LoadLambingMating: the mating the lamb date points to (the newest mating of
// the dam's lactation with a diagnosis result), its parents, service, flock
// and breed; the gestation (0 without one), and the breeding group's mating
// period in LOC.MATINGPERIOD.
std::uint16_t LoadLambingMating(DataContext& ctx, UserPort& port, LambingForm& form);

// The Groups, Growth and RFID Tags tab.
enum class GroupRow : std::uint8_t { DamProduction, DamFeeding, DamWhereIs, LambProduction, LambFeeding, LambWhereIs };
enum class MeasureRow : std::uint8_t { DamMass, DamHeight, DamScore, LambMass, LambHeight };
FieldOutcome acceptGroupCode(DataContext& ctx, LambingWindows& windows, LambingForm& form, GroupRow row);
FieldOutcome acceptGroupDate(DataContext& ctx, LambingForm& form, UserPort& port, GroupRow row);
// A group date field gaining the focus on an insert: the lamb date where the
// dam's group is set and the date empty.
void selectGroupDate(LambingForm& form, GroupRow row);
// The value of a measurement accepted: its date and operator opened with
// their defaults, or cleared and locked for 0; then the table's range.
FieldOutcome acceptMeasurement(DataContext& ctx, LambingForm& form, MeasureRow row);
FieldOutcome acceptMeasureDate(LambingForm& form, UserPort& port, MeasureRow row);
FieldOutcome acceptMeasureOperator(DataContext& ctx, LambingWindows& windows, LambingForm& form, UserPort& port,
                                   MeasureRow row);
// What the scale read for the dam's or the lamb's mass (nothing: as it was).
FieldOutcome applyScaleMass(LambingForm& form, MeasureRow row, std::optional<Decimal> mass);
// What a tag button read: nothing sets the tag blank; a programmed UHF tag
// of the lamb also gives its identity number.
struct TagRead {
    std::string tag;
    std::string sequence;  // the new sequence number of a programmed UHF tag
};
FieldOutcome applyTagRead(LambingForm& form, bool lamb, const std::optional<TagRead>& read);

// CheckLambingOnOk, then OK's own checks (the genetic dam set, the identity
// parts stored, the duplicates, the multiple-lamb count, the fertility
// question). Passed: LOC.OKCHECKED set.
struct OkOutcome {
    bool passed = false;
    LambField focus = LambField::None;
};
OkOutcome CheckLambingOnOk(DataContext& ctx, LambingForm& form, UserPort& port);
OkOutcome lambingOkChecks(DataContext& ctx, LambingForm& form, UserPort& port);
// The form's proposed sequence numbers that another lamb took since, taken
// again from the counters into `into` (the form's record, or the copy a
// completion stores) with the identity parts stored; quiet, for OK's checks
// and the completion's write scope alike. True when a number changed.
bool retakeProposedNumbers(DataContext& ctx, LambingForm& form, dict::ADREP::Record& into);
// The working rows of the form's list (none until it owns one).
std::uint32_t workingRowCount(DataContext& ctx, const LambingForm& form);

}  // namespace vlk::lambing
