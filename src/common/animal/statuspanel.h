// The status panel of the one-animal windows (AnimalStatusPanel) without its
// window: what it shows of one animal, worked out from the animal's master
// record and its other records. Each window of the family shows the same
// panel; what differs per window (its caption prefix, the word for an animal
// in the flock) is its member. The panel reads only.
//
// Texts are as the panel shows them; a coloured text carries its colour as
// data, which the window turns into its background and text colours.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dictionary/generated/ADATA01A.h"
#include "runtime/date.h"
#include "runtime/decimal.h"

namespace vlk {
class DataContext;
}

namespace vlk::common {

// The panel's colours, each a background and a text colour in the
// platform's colour numbers (blue in the high byte, red in the low).
enum class PanelColour : std::uint8_t { Default, Green, Yellow, Red, Blue, Navy, Purple, Magenta };
struct ColourPair {
    std::uint32_t background;
    std::uint32_t text;
};
// Nullopt for Default: the control's own colours.
std::optional<ColourPair> colourPair(PanelColour colour);

struct ShownText {
    std::string text;
    PanelColour colour = PanelColour::Default;
    friend bool operator==(const ShownText&, const ShownText&) = default;
};

// Which window shows the panel.
struct PanelMember {
    std::string_view procedure;
    std::string_view captionPrefix;
    std::string_view aliveWord;     // the in-flock status "000", "001" and "020"
    bool sharedUdderPrompt = false; // both udder halves read "FQ .:"
    // The error handler's steps of the reads that end the procedure: the
    // in-flock status code, a health activity and its category.
    std::uint16_t statusStep = 5, activityStep = 7, categoryStep = 8;
};
// The member of `procedure` ("BrwHistoricalStats"...); nullptr for a window
// that shows no panel.
const PanelMember* panelMember(std::string_view procedure);

// What the expected-lambing field holds: the expected date, or a day count
// since the newest heat of an open ewe.
enum class ExpectedField : std::uint8_t { LambDate, SinceLastMating, SinceLastHeat };

struct StatusPanel {
    std::string TATNUMB;
    std::uint16_t LACTNUMB = 0;
    Date BRTDATE;
    Date LASTLAMBDATE;
    Date PROJWEANDATE;
    ExpectedField expected = ExpectedField::LambDate;
    Date EXPLAMBDATE;                 // the expected date, with LambDate
    std::int32_t sinceLastHeat = 0;   // the day count, with the other two
    ShownText MULTPROG;
    std::uint16_t NUMBSIBL = 0;
    std::uint16_t NUMBPROG = 0;
    std::uint16_t NUMBEMBPROG = 0;
    std::string SIREIDEN, SIRENAME, DAMIDEN, DAMNAME;
    ShownText ACTSTATUS, FERTSTATUS, PREGSTATUS, LACTSTATUS;
    std::string BGCODE, PGCODE, FGCODE, WISA;
    std::string BLACKMARK1, BLACKMARK2, BLACKMARK3;
    std::string BMDESC1, BMDESC2, BMDESC3;
    std::string REMARKS;
    Decimal CURWEIGHT = Decimal::fromUnits(0, 1);
    Decimal PRVWEIGHT = Decimal::fromUnits(0, 1);
    Decimal CURCONDSC = Decimal::fromUnits(0, 1);
    Decimal PRVCONDSC = Decimal::fromUnits(0, 1);
    std::uint8_t CURFAMACHA = 0, PRVFAMACHA = 0, CURDAGSCORE = 0, PRVDAGSCORE = 0;
    Decimal WGHT01_07 = Decimal::fromUnits(0, 1);   // LOC:01_07WGHT
    Decimal WGHT08_14 = Decimal::fromUnits(0, 1);   // LOC:08_14WGHT
    std::int16_t INCDEC3D = 0, INCDEC4D = 0, INCDEC5D = 0;
    ShownText LFQ, RFQ;
    std::string caption;

    // The expected-lambing field's prompt, by what it holds.
    std::string_view expectedPrompt() const;
};

inline constexpr std::string_view LeftUdderPrompt = "LQ .:";
inline constexpr std::string_view RightUdderPrompt = "RQ .:";
inline constexpr std::string_view SharedUdderPrompt = "FQ .:";

// The panel of `animal` (its master record as read) for `member`; `female`
// is whether the window took the animal as a female. Codes, groups and
// parents no longer on file leave their fields blank; an in-flock status
// code, health activity or its category that cannot be read ends the
// procedure, under the member's name.
StatusPanel AnimalStatusPanel(DataContext& ctx, const dict::ADAMD::Record& animal, bool female,
                              const PanelMember& member, Date today);

}  // namespace vlk::common
