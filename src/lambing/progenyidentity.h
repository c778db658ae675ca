// A lamb's identity number, tattoo number and structured name, as the
// lambing form builds them for its first lamb and the multiple-lamb form for
// each further one: the flock/breed's structure copied (HDATA01B of the
// lamb's flock and the lambing's breed), the part fields laid out, filled
// from the marks valid on the lamb date and the flock's counters (next
// number = last + 1, read and never reserved: the counters are raised when
// the lambing completes), joined, and the tattoo (mark, two-digit year,
// four-digit sequence) and the name (prefix or suffix, ewe family, family
// sequence, sire, identity) joined by position.
//
// The two forms differ in a few places (ProgenyForm): the lambing form's
// typed sequence parts become its lamb's numbers, which it hands on as the
// main lamb's; the multiple-lamb form counts from bases found among the rows
// already captured, then the main lamb, then the counters.
//
// A number too wide for its part is written as '#'s after a warning, as the
// old pictures wrote it; the duplicate checks at OK stand behind it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/animal/identitystructure.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
class UserPort;
}  // namespace vlk
namespace vlk::dict::HDHBT {
struct Record;
}

namespace vlk::lambing {

enum class ProgenyForm : std::uint8_t { Lambing, MultiLamb };

inline constexpr std::uint16_t FlockSequenceYear = 9999;

// The tips that name a part field's kind (and tell FormatProgenyIdentityPart
// which it holds).
inline constexpr std::string_view MarkTip = "Progeny's Flock Designation Mark";
inline constexpr std::string_view YearTip = "Progeny's Year Letters";
inline constexpr std::string_view SequenceTip = "Progeny's Year Sequence Number";
inline constexpr std::string_view FlockSequenceTip = "Progeny's Flock Sequence Number";

// The name's five elements, by position 1 to 5.
enum class NamePart : std::uint8_t { PrefixSuffix, Family, FamilySequence, Sire, Identity };
struct NameStructure {
    std::array<std::uint8_t, 5> position{};
    std::array<std::uint8_t, 5> length{};
    std::string separator;  // the character itself, empty for none
    std::uint8_t positionOf(NamePart p) const { return position[static_cast<std::size_t>(p)]; }
    std::uint8_t lengthOf(NamePart p) const { return length[static_cast<std::size_t>(p)]; }
    friend bool operator==(const NameStructure&, const NameStructure&) = default;
};

// The form's copy of the lamb's flock/breed structure.
struct ProgenySettings {
    std::uint32_t membership = 0;  // HDHBT:BRDNUMB, key of the mark and prefix histories
    std::string structIden;        // the identity's default 'S' or 'F'
    std::string structName;        // the name's default
    common::IdentityStructure identity{};
    NameStructure name{};
    bool stripIdentity = false;    // HDHBT:STRIPIDNO
    friend bool operator==(const ProgenySettings&, const ProgenySettings&) = default;
};
// The copy taken from a flock/breed row. A separator code outside the list
// leaves the separator of `before` (the copy it replaces).
ProgenySettings progenySettingsOf(const dict::HDHBT::Record& row, const ProgenySettings& before = {});

// How a part field stands: its tip names its kind; locked fields are
// aqua, read-only and skipped.
struct PartField {
    std::string tip;
    std::string picture = "@s1";
    bool locked = true;
    bool required = false;
    bool upper = false;
    friend bool operator==(const PartField&, const PartField&) = default;
};

// Where the identity of the lamb being built lives: the record's fields.
struct IdentityTarget {
    std::string* structure = nullptr;  // 'S' or 'F'
    std::string* identity = nullptr;   // 14 characters
    std::string* tattoo = nullptr;     // 12 characters
    std::string* name = nullptr;       // 65 characters
};

// What the engine knows of the lamb: its date, flock, registration and
// identification codes, and for the name its parents.
struct LambFacts {
    Date lambDate;
    std::uint16_t flock = 0;
    std::string reqCode;       // "001", "002" a master record; "003" the lambing only
    std::string officialIdm;   // LOC:MIDMCODE; "001" identification by tattoo
    std::string sireIdentity;  // the lambing form's sire field
    std::uint32_t sire = 0;
    std::uint32_t geneticDam = 0;
};

// The engine's working values of one form.
struct ProgenyIdentity {
    ProgenyForm form = ProgenyForm::Lambing;
    ProgenySettings settings{};
    common::IdentityFields parts{};      // LAR:IDENNUMB_1..3, by position
    std::array<PartField, 3> fields{};
    std::array<std::string, 3> tattoo{}; // LAR:TATTOO_1..3: mark, year, sequence
    bool identityLocked = false;
    bool identityRequired = false;
    // Lambing form: the lamb's year and flock sequence numbers (the main
    // lamb's, handed on). Multiple-lamb form: its counters.
    std::uint32_t yearSequence = 0;
    std::uint32_t flockSequence = 0;
    // Multiple-lamb form: the last numbers already taken, and the main lamb's.
    std::uint32_t yearBase = 0;
    std::uint32_t flockBase = 0;
    std::uint32_t mainYearSequence = 0;
    // Lambing form: the family sequence of the name. Multiple-lamb form: the
    // main lamb's, raised to the rows already captured (the row's own is
    // ADMPL:FAMSEQNUMB).
    std::uint16_t familySequence = 0;
    std::string prefixText;              // the last prefix or suffix found
    // Lambing form: the sequence numbers it proposed from the counters
    // (0 for none), and the identity it proposed before another lamb took
    // its number (empty while none did).
    std::uint32_t proposedYearSequence = 0;
    std::uint32_t proposedFlockSequence = 0;
    std::string retakenFrom;
    friend bool operator==(const ProgenyIdentity&, const ProgenyIdentity&) = default;
};

// A number in `length` digits with leading zeros; '#' × length when it
// needs more.
std::string inDigits(std::uint32_t number, std::uint8_t length);
// The largest number `length` digits hold (9, 99 ... 999999).
std::uint32_t digitsLimit(std::uint8_t length);
std::string overflowText(std::uint32_t number);
// Told when a newly taken number is wider than a part of `length` (1 to
// `longest`); the work goes on with it.
void warnOverflow(UserPort& port, std::uint32_t number, std::uint8_t length, std::uint8_t longest);

// The counter's last number + 1 (1 without a row).
std::uint32_t nextSequence(DataContext& ctx, std::uint16_t flock, std::uint16_t year);

// A history row (mark or prefix) of the membership valid on `date`: the
// latest starting on or before it; `valid` when it had not ended before it.
struct DatedText {
    bool found = false;
    bool valid = false;
    std::string text;  // without trailing blanks
};
DatedText markOn(DataContext& ctx, std::uint32_t membership, Date date);
DatedText prefixOn(DataContext& ctx, std::uint32_t membership, Date date);

void ResetProgenyIdentityParts(ProgenyIdentity& p);
void LayoutProgenyIdentityParts(ProgenyIdentity& p);
// The identity joined from the parts into target.identity; the lambing form
// takes the typed sequence parts as its lamb's numbers.
void JoinProgenyIdentity(ProgenyIdentity& p, const IdentityTarget& target);
void BuildProgenyTattoo(DataContext& ctx, UserPort& port, ProgenyIdentity& p, const LambFacts& lamb,
                        const IdentityTarget& target);
// The structure choice accepted: see the file comment. `inserting` false lays
// out only (lambing form) or does nothing (multiple-lamb form).
void FillProgenyIdentityParts(DataContext& ctx, UserPort& port, ProgenyIdentity& p, const LambFacts& lamb,
                              const IdentityTarget& target, bool inserting);
// The parts of a stored structured identity (mark, year, sequence, flock
// sequence as a lambing or its row holds them) in the structure's positions.
void PlaceStoredIdentityParts(ProgenyIdentity& p, std::string_view mark, std::string_view year,
                              std::string_view sequence, std::string_view flockSequence);
// A form's own proposal of a year or flock sequence number that another
// lamb has taken since (its counter stands at or past it, or `held` says the
// proposed identity is in use): the part takes the next number, passing over
// any identity `held` says is in use, and the identity, the tattoo's sequence and a name that holds the
// identity follow. Quiet, so that it may run inside a write scope; a number
// the user typed, or one too wide for its part, is left for the duplicate
// checks. True when a number changed.
bool RetakeProposedSequences(DataContext& ctx, ProgenyIdentity& p, const LambFacts& lamb,
                             const IdentityTarget& target, const std::function<bool(std::string_view)>& held);
// A part field typed at `position` (1 to 3): re-pictured by its kind, joined,
// and the tattoo rebuilt for a year sequence of a structured identity
// identified by tattoo.
void FormatProgenyIdentityPart(DataContext& ctx, UserPort& port, ProgenyIdentity& p, const LambFacts& lamb,
                               const IdentityTarget& target, std::uint8_t position);
// The structured name into target.name. `familySequence` is the multiple-lamb
// row's ADMPL:FAMSEQNUMB (the lambing form keeps its own in p).
void BuildProgenyName(DataContext& ctx, ProgenyIdentity& p, const LambFacts& lamb, const IdentityTarget& target,
                      std::uint16_t* familySequence = nullptr);

// What OK keeps of the identity in the record's part fields: nothing (the
// identity cleared too) for a lamb that gets no master record; the tattoo's
// parts, with a structured identity's flock sequence, for a lamb identified
// by tattoo; else a structured identity's sequence, year and mark parts (on
// the lambing form and the multiple-lamb form alike); none for a free-format
// identity.
struct StoredParts {
    std::string* identity;
    std::string* mark;
    std::string* year;
    std::string* sequence;
    std::string* flockSequence;
};
void StoreProgenyIdentityParts(const ProgenyIdentity& p, std::string_view reqCode, bool byTattoo, bool structured,
                               const StoredParts& into);

// The notification states the user may choose for `flag` ('U', 'T', 'A',
// 'R'); nullopt for another flag, which changes nothing.
struct NotificationChoices {
    bool unresolved = false;
    bool transmitted = false;
    bool accepted = false;
    bool rejected = false;
    friend bool operator==(const NotificationChoices&, const NotificationChoices&) = default;
};
std::optional<NotificationChoices> ShowNotificationStatus(std::string_view flag, std::string_view reqCode);

}  // namespace vlk::lambing
