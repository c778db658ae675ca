// The multiple-lamb form (UpdMultiLambings) without its window: one further
// lamb of a multiple birth, a working row (ADREP01B) of the lambing form that
// is open, inserted, changed or deleted from that form's Multiple Lambs
// list. What it does not capture it takes from the main lamb through the
// hand-over the lambing form gives it; its sequence numbers continue from
// the rows already captured, then the main lamb's, then the flock's
// counters.
//
// saveMultiLamb writes the row in one write scope, its number (highest + 1)
// taken there; the first row of a lambing form takes the number the form
// shows afresh when another form's rows stand under it already, and the
// lambing form adopts what the row got (adoptMultiLamb).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP01B.h"
#include "dictionary/generated/HDATA01B.h"
#include "lambing/lambingform.h"

namespace vlk::lambing {

// What the lambing form hands over: the main lamb's values.
struct LambHandOver {
    std::uint32_t lambing = 0;  // the number the lambing form shows
    std::vector<std::uint32_t> ownRows;  // the working rows it wrote so far
    std::uint32_t dam = 0;
    std::string breed;      // the lambing's breed
    std::string tattoo;     // the main lamb's tattoo and identity
    std::string identity;
    std::string damTag;     // first 20 characters of the dam's and the main lamb's tags
    std::string lambTag;
    std::uint16_t massOperator = 0, heightOperator = 0;
    Date massDate, heightDate, lambDate;
    std::uint32_t sire = 0, geneticDam = 0;
    std::uint32_t yearSequence = 0, flockSequence = 0;
    std::uint16_t status = 0, colour = 0, farmIdm = 0, officialIdm = 0;
    std::uint16_t damFlock = 0, progenyBorn = 0, familySequence = 0, lambFlock = 0;
    bool aborted = false;  // the dam still lactating: an abortion
    friend bool operator==(const LambHandOver&, const LambHandOver&) = default;
};

enum class ListButton : std::uint8_t { Insert, Edit, Delete };
struct ListOutcome {
    std::optional<LambHandOver> handOver;  // none: the form stays, the focus on `focus`
    LambField focus = LambField::None;
};
// A button of the lambing form's Multiple Lambs list; `highlighted` the row
// the list highlights (0 none). Insert and Edit run CheckLambingOnOk first.
ListOutcome multiLambButton(DataContext& ctx, LambingForm& form, UserPort& port, ListButton button,
                            std::uint32_t highlighted);

enum class MultiField : std::uint8_t {
    None,
    Flock,
    Gender,
    ReqCode,
    Structure,
    IdentityPart1,
    IdentityPart2,
    IdentityPart3,
    Identity,
    NameChoice,
    Name,
    Colour,
    LambStatus,
    FarmIdm,
    OfficialIdm,
    Tattoo1,
    Tattoo2,
    Tattoo3,
    TattooNumber,
    HornPoll,
    EyePigment,
    PgCode,
    PgDate,
    FgCode,
    FgDate,
    WaCode,
    WaDate,
    Mass,
    MassDate,
    MassOperator,
    Height,
    HeightDate,
    HeightOperator,
    Tag,
    TagButton,
    Ok,
    Count
};
inline constexpr std::size_t MultiFieldCount = static_cast<std::size_t>(MultiField::Count);

using MultiOutcome = RuleOutcome<MultiField>;

struct MultiLambLocals {
    std::uint16_t FLKNUMB = 0;
    std::string FLKNAME, PHRDNAME;
    CodeText GEN, REQ, COL, BRS, CIDM, MIDM, HOR, EYE;
    CodeText PPG, PFG, PWA;
    Date PPGDATE, PFGDATE, PWADATE;
    CodeText BRTMHOPR, BRTHHOPR;
    std::string MAINBRSCODE;
    bool OKCHECKED = false;
    friend bool operator==(const MultiLambLocals&, const MultiLambLocals&) = default;
};

struct MultiLambForm {
    Request request = Request::Insert;
    std::string tagType;
    LambHandOver main;
    dict::ADAMD::Record dam;
    dict::HDHBT::Record params;  // the lamb's flock and the lambing's breed
    dict::ADMPL::Record rec;
    dict::ADMPL::Record asRead;
    MultiLambLocals LOC;
    ProgenyIdentity progeny;
    std::array<ControlState, MultiFieldCount> states{};

    bool inserting() const { return request == Request::Insert; }
    bool changing() const { return request == Request::Change; }
    ControlState& state(MultiField f) { return states[static_cast<std::size_t>(f)]; }
    const ControlState& state(MultiField f) const { return states[static_cast<std::size_t>(f)]; }
    IdentityTarget target() { return {&rec.STRUCTIDNO, &rec.PROGIDEN, &rec.TATNUMB, &rec.PROGNAME}; }
    LambFacts facts() const;
};

// Opens the form for an insert, or on the stored row for a change; nullopt
// when it does not open: no lambing or dam (nothing said), the dam or the
// lamb's flock/breed parameters not on file, a row for every lamb born
// already, the row not on file.
std::optional<MultiLambForm> openMultiLamb(DataContext& ctx, Request request, const LambHandOver& main,
                                           std::uint32_t row, std::string_view tagType, UserPort& port);
std::string multiLambTitle(const MultiLambForm& form);

MultiOutcome acceptMultiFlock(DataContext& ctx, LambingWindows& windows, MultiLambForm& form, UserPort& port);
// The eight coded fields, with what follows their look-up.
MultiOutcome acceptMultiCode(DataContext& ctx, LambingWindows& windows, MultiLambForm& form, UserPort& port,
                             MultiField field);
MultiOutcome acceptMultiStructure(DataContext& ctx, MultiLambForm& form, UserPort& port);
MultiOutcome acceptMultiNameChoice(DataContext& ctx, MultiLambForm& form);
MultiOutcome acceptMultiIdentityPart(DataContext& ctx, MultiLambForm& form, UserPort& port, std::uint8_t position);
MultiOutcome acceptMultiTattooPart(MultiLambForm& form, UserPort& port);
MultiOutcome acceptMultiGroupCode(DataContext& ctx, LambingWindows& windows, MultiLambForm& form, GroupKind kind);
MultiOutcome acceptMultiGroupDate(MultiLambForm& form, UserPort& port, GroupKind kind);
// The mass (else the height) accepted: its date and operator with their defaults.
MultiOutcome acceptMultiMeasurement(DataContext& ctx, MultiLambForm& form, bool mass);
MultiOutcome acceptMultiMeasureDate(MultiLambForm& form, UserPort& port, bool mass);
MultiOutcome acceptMultiOperator(DataContext& ctx, LambingWindows& windows, MultiLambForm& form, UserPort& port,
                                 bool mass);
MultiOutcome applyMultiScaleMass(MultiLambForm& form, std::optional<Decimal> mass);

// F4 in a field: the selection window and its filter, or the field to fill
// first (`first`, no window then). A view opens none.
struct MultiLookupCall {
    std::optional<Lookup> window;
    LookupFilter filter;
    MultiField first = MultiField::None;
};
MultiLookupCall multiLookupFor(MultiLambForm& form, MultiField field);
// What the record chosen in it fills in. The required registration's is
// accepted next (acceptMultiCode), as the window then does.
void takeMultiChosen(DataContext& ctx, MultiLambForm& form, MultiField field, const Chosen& chosen);
MultiOutcome applyMultiTagRead(MultiLambForm& form, const std::optional<TagRead>& read);

// The checks at OK; passed sets LOC.OKCHECKED.
MultiOutcome multiLambOkChecks(DataContext& ctx, MultiLambForm& form, UserPort& port);
// The row written in one scope; 0, or the failure's code with nothing stored.
int saveMultiLamb(DataContext& ctx, MultiLambForm& form);
// The delete request: confirmed, then the row deleted. True when deleted.
bool deleteMultiLamb(DataContext& ctx, std::uint32_t row, UserPort& port);

// What the lambing form keeps of what the multiple-lamb form did: the number
// its rows stand under and the rows it owns.
void adoptMultiLamb(LambingForm& form, const MultiLambForm& multi);
void forgetMultiLamb(LambingForm& form, std::uint32_t row);

}  // namespace vlk::lambing
