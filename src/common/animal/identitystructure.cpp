/*
 * Describes how an identity number is put together from a mark, a year and a sequence number,
 * checks such a structure, and proposes and joins the parts. identityStructureOf reads the
 * structure from a flock/breed row, checkIdentityStructure returns its first fault,
 * ProposeIdentityParts fills the fields still empty, and JoinIdentityNumber makes the final text.
 * Fields are indexed by their position in the number, while positions and lengths are indexed by
 * kind of part; mixing the two would put values in the wrong place. The sequence counters are only
 * read for a proposal and move on through AdvanceSequenceCounter.
 */
#include "common/animal/identitystructure.h"

#include <charconv>
#include <vector>

#include "common/errorhandler.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA01D.h"
#include "dictionary/generated/HDATA01E.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::common {

using namespace vlk::dict;

namespace {

// Stands in the year field of the counter row for the flock-wide sequence, which therefore runs on
// across the years instead of starting anew.
constexpr std::uint16_t kFlockSequenceYear = 9999;

// The longest each part may be in the number; the mark has no number to pad.
std::uint8_t longest(IdentityPart part)
{
    return part == IdentityPart::FlockSequence ? 6 : 4;
}

std::uint32_t numberIn(std::string_view text)
{
    const std::string_view t = trimmed(text);
    std::uint32_t value = 0;
    // Reads leading digits only: "12A" gives 12, while "A12", an empty text and a number too large
    // for 32 bits all leave the 0.
    std::from_chars(t.data(), t.data() + t.size(), value);
    return value;
}

std::string withZeros(std::uint32_t number, std::uint8_t length)
{
    std::string digits = std::to_string(number);
    // Pads but never cuts: 37 at length 4 becomes "0037", 12345 stays "12345".
    if (digits.size() < length) digits.insert(0, length - digits.size(), '0');
    return digits;
}

}  // namespace

std::optional<std::string_view> separatorOf(std::string_view code)
{
    const std::string_view c = trimmed(code);
    if (c == "1") return " ";
    if (c == "2") return "-";
    if (c == "3") return "+";
    if (c == "4") return "/";
    // An empty separator is a valid choice and differs from nullopt, which marks an unknown code.
    if (c == "5") return "";
    return std::nullopt;
}

std::size_t usedParts(std::span<const StructurePart> parts)
{
    std::size_t used = 0;
    for (const StructurePart& p : parts) used += p.position != 0;
    return used;
}

std::size_t structureWidth(std::span<const StructurePart> parts, std::string_view separator)
{
    std::size_t width = 0;
    // Adds up every length, including those of parts without a position; a caller that wants only
    // the used parts sets the other lengths to 0 first. Lengths 3, 2 and 4 with "-" and three used
    // parts give 9 + 2 = 11.
    for (const StructurePart& p : parts) width += p.length;
    const std::size_t used = usedParts(parts);
    if (!separator.empty() && used > 1) width += (used - 1) * separator.size();
    return width;
}

std::string joinByPosition(std::span<const PlacedText> parts, std::string_view separator, std::uint8_t positions)
{
    std::string joined;
    for (std::uint8_t at = 1; at <= positions; ++at) {
        // The parts may come in any order, since each position searches the whole list. Positions
        // above `positions`, and position 0, are never joined.
        for (const PlacedText& part : parts) {
            if (part.position != at) continue;
            if (at > 1) {
                // Clipped before the separator goes on, so that it follows the text directly.
                joined = std::string(clip(joined));
                joined += separator;
            }
            joined += part.text;
        }
    }
    return joined;
}

std::string structureExample(std::span<const StructurePart> parts, std::string_view separator, std::uint8_t positions)
{
    std::vector<PlacedText> placed;
    // Repeats each part's letter to its length: H of 3, y of 2 and n of 4 at positions 1 to 3 with
    // "-" show as "HHH-yy-nnnn".
    for (const StructurePart& p : parts)
        if (p.position != 0) placed.push_back({p.position, std::string(p.length, p.letter)});
    return joinByPosition(placed, separator, positions);
}

std::array<StructurePart, 4> IdentityStructure::parts() const
{
    // Same order as the position and length arrays filled in identityStructureOf;
    // JoinIdentityNumber also turns this index into an IdentityPart, so all of them have to change
    // together.
    static constexpr char letters[] = {'H', 'y', 'n', 's'};
    std::array<StructurePart, 4> out;
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = {position[i], length[i], letters[i]};
    return out;
}

IdentityStructure identityStructureOf(const HDHBT::Record& row, std::string_view separator)
{
    IdentityStructure s;
    s.position = {row.IDNOHDM, row.IDNOYEAR, row.IDNOSEQNO, row.IDNOSEQNOH};
    s.length = {row.LGTHHDM, row.LGTHYEAR, row.LGTHSEQNO, row.LGTHSEQNOH};
    // The caller's separator applies only when the row's code is unknown; code 5 yields an empty
    // separator and keeps it.
    s.separator = std::string(separatorOf(row.IDNOSEPER).value_or(separator));
    return s;
}

// Faults come back one at a time, those of position before those of length. The flag is false for
// the position faults and true for the length faults.
std::optional<StructureFault> checkIdentityStructure(const IdentityStructure& s)
{
    constexpr IdentityPart all[] = {IdentityPart::Mark, IdentityPart::Year, IdentityPart::Sequence,
                                    IdentityPart::FlockSequence};
    for (const IdentityPart part : all) {
        if (!s.uses(part)) continue;
        // Unused parts were skipped above, so several parts may share position 0. Of two clashing
        // parts the one listed first is reported: mark and year both at position 2 name the mark.
        for (const IdentityPart other : all)
            if (other != part && s.positionOf(other) == s.positionOf(part))
                return StructureFault{part, false, UniquePositionText};
    }
    if (s.uses(IdentityPart::Sequence) && s.uses(IdentityPart::FlockSequence))
        return StructureFault{IdentityPart::Sequence, false, OneSequenceText};
    if (s.uses(IdentityPart::Mark) && s.lengthOf(IdentityPart::Mark) == 0)
        return StructureFault{IdentityPart::Mark, true, MarkLengthText};
    if (s.uses(IdentityPart::Year) && s.lengthOf(IdentityPart::Year) != 2 && s.lengthOf(IdentityPart::Year) != 4)
        return StructureFault{IdentityPart::Year, true, YearLengthText};
    if (s.uses(IdentityPart::Sequence) && s.lengthOf(IdentityPart::Sequence) == 0)
        return StructureFault{IdentityPart::Sequence, true, SequenceLengthText};
    if (s.uses(IdentityPart::FlockSequence) && s.lengthOf(IdentityPart::FlockSequence) == 0)
        return StructureFault{IdentityPart::FlockSequence, true, FlockSequenceLengthText};
    // What the number cannot hold is refused here too, not only when the
    // example is rebuilt, so no such structure is ever stored.
    const auto parts = s.parts();
    // structureWidth counts lengths whether or not a part is placed, so a length left on an unused
    // part is taken out here, in a copy, before the width is compared.
    std::array<StructurePart, 4> usedOnly = parts;
    for (StructurePart& p : usedOnly)
        if (p.position == 0) p.length = 0;
    if (structureWidth(usedOnly, s.separator) > IdentityNumberWidth)
        return StructureFault{IdentityPart::Mark, true, IdentityWidthText};
    return std::nullopt;
}

std::string JoinIdentityNumber(const IdentityStructure& s, const IdentityFields& fields)
{
    std::vector<PlacedText> placed;
    for (std::uint8_t at = 1; at <= IdentityPositions; ++at) {
        for (std::size_t i = 0; i < 4; ++i) {
            const auto part = static_cast<IdentityPart>(i);
            if (s.position[i] != at) continue;
            // The field belongs to the position, not to the kind of part. With the mark at 1, a
            // two-digit year at 2, a four-digit sequence at 3 and "-", the fields "ABC", "24" and
            // "37" join to "ABC-24-0037".
            const std::string& field = fields[at - 1];
            if (part == IdentityPart::Mark) {
                placed.push_back({at, std::string(clip(field))});
                continue;
            }
            const std::uint8_t length = s.length[i];
            // A numeric part whose length is 0 or above its longest is left out of the number
            // altogether.
            if (length < 1 || length > longest(part)) continue;
            placed.push_back({at, withZeros(numberIn(field), length)});
        }
    }
    return assignString(joinByPosition(placed, s.separator, IdentityPositions), IdentityNumberWidth);
}

// Takes the fields by value and returns them filled, touching only those that are blank or hold no
// number, so what the user typed stays. The counters are read but not advanced, so two proposals
// made in a row can offer the same number.
IdentityFields ProposeIdentityParts(DataContext& ctx, std::uint32_t flockBreed, std::uint16_t flock, Date birth,
                                    const IdentityStructure& s, IdentityFields fields)
{
    const auto field = [&](IdentityPart part) -> std::string* {
        // A part that is not in the structure gives nullptr, and the step for it is skipped.
        const std::uint8_t at = s.positionOf(part);
        return at >= 1 && at <= IdentityPositions ? &fields[at - 1] : nullptr;
    };
    const auto empty = [](const std::string& text) { return numberIn(text) == 0; };
    if (std::string* mark = field(IdentityPart::Mark); mark && clip(*mark).empty())
        *mark = FlockDesignationMarkOn(ctx, flockBreed, birth);
    // The year and both sequence numbers wait for a birth date; only the mark is proposed before
    // this point.
    if (birth.isNull()) return fields;
    const int year = birth.year();
    if (std::string* y = field(IdentityPart::Year); y && empty(*y))
        *y = s.lengthOf(IdentityPart::Year) == 2 ? withZeros(static_cast<std::uint32_t>(year % 100), 2)
                                                 : std::to_string(year);
    if (std::string* n = field(IdentityPart::Sequence); n && empty(*n))
        *n = withZeros(SequenceCounterOf(ctx, flock, static_cast<std::uint16_t>(year)) + 1,
                       s.lengthOf(IdentityPart::Sequence));
    if (std::string* n = field(IdentityPart::FlockSequence); n && empty(*n))
        *n = withZeros(SequenceCounterOf(ctx, flock, kFlockSequenceYear) + 1, s.lengthOf(IdentityPart::FlockSequence));
    return fields;
}

std::uint32_t SequenceCounterOf(DataContext& ctx, std::uint16_t flock, std::uint16_t year)
{
    auto counter = ctx.access<HDATA01E>();
    counter->clear();
    counter.rec().HRDNUMB = flock;
    counter.rec().YEAR = year;
    // A row that cannot be fetched counts as 0, so the first number proposed for a flock and year
    // is 1.
    return counter->fetch(HDSEQ::FLKNUMBYEARK) == 0 ? counter.rec().SEQNUMB : 0;
}

void AdvanceSequenceCounter(DataContext& ctx, std::uint16_t flock, std::uint16_t year, std::uint32_t number,
                            std::string_view procedure, const CounterSteps& steps)
{
    auto counter = ctx.access<HDATA01E>();
    counter->clear();
    counter.rec().HRDNUMB = flock;
    counter.rec().YEAR = year;
    const int found = counter->fetch(HDSEQ::FLKNUMBYEARK);
    // Only a missing row leads to an insert; other read errors are handled separately below.
    if (found == ErrorCode::NoRecord) {
        counter->clear();
        // The braces fill the record in field order, so flock, year and number must stay in the
        // order of the generated record.
        counter.rec() = {flock, year, number};
        if (const int rc = counter->tryInsert(); rc != 0)
            GLOBALERRORHANDLER(ctx, procedure, steps.add, 1, rc, HDATA01E_decl.label, readErrorText(ctx, rc),
                               "Unable to Add Flock Sequence Number record");
        return;
    }
    if (found != 0)
        haltOnFailedRead(counter.manager(), procedure, steps.update, found, "Unable to Read Flock Sequence Number record");
    // The counter only moves forward: at 40, saving number 37 leaves it alone and 41 raises it, so
    // a number entered late cannot bring used ones back.
    if (number <= counter.rec().SEQNUMB) return;
    counter.rec().SEQNUMB = number;
    if (const int rc = counter->tryUpdate(); rc != 0)
        GLOBALERRORHANDLER(ctx, procedure, steps.update, 1, rc, HDATA01E_decl.label, readErrorText(ctx, rc),
                           "Unable to Update Flock Sequence Number record");
}

std::string FlockDesignationMarkOn(DataContext& ctx, std::uint32_t flockBreed, Date date)
{
    auto marks = ctx.access<HDHBRD99>();
    marks->clear();
    marks.rec().BRDNUMB = flockBreed;
    marks.rec().ACTDATE = date;
    marks->setPosition(HDHBDZ::BRDNUMBACTDATEK);
    // Reading backwards from the position finds the latest mark that took effect on or before the
    // date. The record may still belong to another flock/breed, hence the check that follows.
    if (marks->previous() != 0) return {};
    const auto& m = marks.rec();
    if (m.BRDNUMB != flockBreed || m.ACTDATE > date) return {};
    // No end date means the mark is still in force, and the end date itself is the last day it
    // holds. An ended mark gives an empty text; earlier marks are not tried.
    if (!m.ENDDATE.isNull() && m.ENDDATE < date) return {};
    return std::string(trimmed(m.HDM));
}

std::string sequenceRetakenText(std::string_view identity)
{
    // The identity goes in exactly as handed over, neither trimmed nor checked.
    return "The Sequence Number proposed for this animal was used by another animal meanwhile:\rthe animal gets "
           "the Identity Number " +
           std::string(identity) + " instead.";
}

}  // namespace vlk::common
