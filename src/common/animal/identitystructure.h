// The structure of an animal's identity number as a flock/breed lays it out:
// up to three of four parts (the flock designation mark H, the year of birth
// y, the sequence number of the year n, the flock sequence number s), each at
// a position 1 to 3 with its length, joined by a separator. The flock/breed
// parameters (HDATA01B) hold it; their form checks it and shows an example,
// and the animal record proposes an animal's parts from the flock's marks and
// counters (HDATA01D, HDATA01E) and joins them into the 14-character number.
//
// Structured animal names are laid out the same way (five parts, positions 1
// to 5), so the joining by position serves both.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "runtime/date.h"

namespace vlk {
class DataContext;
}
namespace vlk::dict::HDHBT {
struct Record;
}

namespace vlk::common {

// A part of a structured identity number or name: its position (0: not
// used), its length, and the letter an example shows it by.
struct StructurePart {
    std::uint8_t position = 0;
    std::uint8_t length = 0;
    char letter = ' ';
};

// What a separator code stands for: "1" a blank, "2" "-", "3" "+", "4" "/",
// "5" none (empty); nullopt for a code the list does not hold.
std::optional<std::string_view> separatorOf(std::string_view code);

// The parts in use.
std::size_t usedParts(std::span<const StructurePart> parts);
// The characters the parts take: every length given (a part without a
// position too), and one separator between two used parts unless the
// separator is none.
std::size_t structureWidth(std::span<const StructurePart> parts, std::string_view separator);

// A part's text at its position.
struct PlacedText {
    std::uint8_t position = 0;
    std::string text;
};
// Joins the texts position by position from 1 to `positions` (parts at one
// position in the order given). Before a part at position 2 or later the text
// so far loses its trailing blanks and takes the separator, so a part at 2
// with nothing at 1 starts with the separator.
std::string joinByPosition(std::span<const PlacedText> parts, std::string_view separator, std::uint8_t positions);
// The example a structure shows: each used part's letter `length` times,
// joined by position ("HHHH-yyyy-nnnn").
std::string structureExample(std::span<const StructurePart> parts, std::string_view separator,
                             std::uint8_t positions);

enum class IdentityPart : std::uint8_t { Mark, Year, Sequence, FlockSequence };

inline constexpr std::size_t IdentityNumberWidth = 14;
inline constexpr std::uint8_t IdentityPositions = 3;

struct IdentityStructure {
    // By IdentityPart.
    std::array<std::uint8_t, 4> position{};
    std::array<std::uint8_t, 4> length{};
    // The separator itself: a blank, "-", "+", "/", or empty for none.
    std::string separator = " ";

    std::uint8_t positionOf(IdentityPart part) const { return position[static_cast<std::size_t>(part)]; }
    std::uint8_t lengthOf(IdentityPart part) const { return length[static_cast<std::size_t>(part)]; }
    bool uses(IdentityPart part) const { return positionOf(part) != 0; }
    // The four parts with their letters H, y, n and s.
    std::array<StructurePart, 4> parts() const;
    friend bool operator==(const IdentityStructure&, const IdentityStructure&) = default;
};

// The structure a flock/breed row holds. A separator code the list does not
// hold leaves `separator` as it was.
IdentityStructure identityStructureOf(const dict::HDHBT::Record& row, std::string_view separator = " ");

// What a stored structure may not be, in the order the parameters form tests
// it: the part whose position or length the form goes back to, and why.
struct StructureFault {
    IdentityPart part;
    bool length = false;   // the part's length, else its position
    std::string_view message;
};
inline constexpr std::string_view UniquePositionText = "Each Identity Number Component must have a Unique Position";
inline constexpr std::string_view OneSequenceText = "Only one of Sequence Number Elements can be used";
inline constexpr std::string_view MarkLengthText = "The FDM Length is Compulsory";
inline constexpr std::string_view YearLengthText = "The Year Length must be \"2\" or \"4\"";
inline constexpr std::string_view SequenceLengthText = "The Year Sequence Number Length is Compulsory";
inline constexpr std::string_view FlockSequenceLengthText = "The Flock Sequence Number Length is Compulsory";
inline constexpr std::string_view ThreePartsText = "A maximum of three elements can be used to construct the Identity Number";
inline constexpr std::string_view IdentityWidthText =
    "The maximum accumalated length of the Identity Number elements are > 14";

// Unique positions, one sequence part at most, a length for each used part
// (the year's 2 or 4), and the parts with their separators within the 14
// characters of the number.
std::optional<StructureFault> checkIdentityStructure(const IdentityStructure& structure);

// An animal's identity in the making: the part fields at positions 1, 2 and 3.
using IdentityFields = std::array<std::string, 3>;

// The identity number of the part fields: the mark as typed, the year and
// the sequence numbers as numbers with leading zeros to their length (a
// length outside 1 to 4, for the flock sequence 1 to 6, drops the part; a
// number wider than its length keeps its digits), joined and cut to 14.
std::string JoinIdentityNumber(const IdentityStructure& structure, const IdentityFields& fields);

// Fills the empty part fields of a new animal born on `birth` into `flock`
// (flock/breed row `flockBreed`): the mark in force on the birth date, the
// birth year, and the next numbers of the flock's counters of the birth year
// and of the flock sequence (year 9999). A part the user typed (a mark, a
// number other than 0) stays; a part the birth date decides stays empty
// without one.
IdentityFields ProposeIdentityParts(DataContext& ctx, std::uint32_t flockBreed, std::uint16_t flock, Date birth,
                                    const IdentityStructure& structure, IdentityFields fields);

// The last number the flock's counter of `year` gave out (year 9999: the
// flock sequence); 0 without a row.
std::uint32_t SequenceCounterOf(DataContext& ctx, std::uint16_t flock, std::uint16_t year);

// The counter rule, inside the caller's write scope: the counter row of
// (flock, year) is added with `number` when missing and raised to it when
// lower. A failed read or update ends the procedure at `updateStep`, a failed
// add at `addStep`.
struct CounterSteps {
    std::uint16_t update = 0;
    std::uint16_t add = 0;
};
void AdvanceSequenceCounter(DataContext& ctx, std::uint16_t flock, std::uint16_t year, std::uint32_t number,
                            std::string_view procedure, const CounterSteps& steps);

// The flock designation mark of flock/breed row `flockBreed` in force on
// `date` (the row of the latest active date on or before it, not ended
// before it), without trailing blanks; empty when none is.
std::string FlockDesignationMarkOn(DataContext& ctx, std::uint32_t flockBreed, Date date);

// The notice that a sequence number a form proposed and another user took
// meanwhile was replaced, the animal stored as `identity`.
std::string sequenceRetakenText(std::string_view identity);

}  // namespace vlk::common
