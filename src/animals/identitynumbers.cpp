/*
 * Lays out, fills, checks and joins the part fields of an animal's identity number, and hands the
 * parts to the record and the flock's sequence counter. The structure in form.LOC.identity decides
 * which part stands in which field, so the functions go from part to position to field. A proposal
 * fills form.LAR and remembers its sequence text in form.proposedSequence; retakeProposedSequence
 * later compares the field with that text to tell a proposed number from a typed one.
 * copyIdentityParts leaves in LOC the year and number by which the counter is advanced.
 */
#include "animals/identitynumbers.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::animals {

using namespace vlk::dict;
using common::IdentityPart;

namespace {

// The order decides which message comes first: copyIdentityParts walks it and stops at the first
// refusal, so a missing mark is reported before a missing sequence number.
constexpr std::array<IdentityPart, 4> kParts = {IdentityPart::Mark, IdentityPart::Year, IdentityPart::Sequence,
                                                IdentityPart::FlockSequence};
// Indexed by position minus one, in step with form.LAR and form.partLayout.
constexpr Control kPartControls[] = {Control::IdentityPart1, Control::IdentityPart2, Control::IdentityPart3};

// The part field a part stands in; nullptr when the structure does not use it.
std::string* fieldOf(MasterRecord& form, IdentityPart part)
{
    // Positions count from 1, so position 2 is form.LAR[1]. The pointer leads into the form
    // itself: writing through it changes the part field.
    const std::uint8_t at = form.LOC.identity.positionOf(part);
    return at >= 1 && at <= common::IdentityPositions ? &form.LAR[at - 1] : nullptr;
}

Control controlOf(const MasterRecord& form, IdentityPart part)
{
    // A part that has no field sends the focus to the whole identity number instead.
    const std::uint8_t at = form.LOC.identity.positionOf(part);
    return at >= 1 && at <= common::IdentityPositions ? kPartControls[at - 1] : Control::Identity;
}

bool allDigits(std::string_view text)
{
    // Empty text does not count as a number. The lambda takes unsigned char because std::isdigit
    // is undefined for the negative values a plain char can hold.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

std::uint32_t numberIn(std::string_view text)
{
    // from_chars leaves value at 0 when there is no leading digit or the number overflows 32 bits,
    // so 0 stands for empty, unreadable and typed zero alike. It stops at the first non-digit:
    // "12a" gives 12, which is why checkIdentityPart tests allDigits first.
    const std::string_view t = trimmed(text);
    std::uint32_t value = 0;
    std::from_chars(t.data(), t.data() + t.size(), value);
    return value;
}

std::uint8_t longest(IdentityPart part)
{
    // These limits match the widths copyIdentityParts stores: 6 characters for SEQNOHRD, 4 for the
    // other parts.
    return part == IdentityPart::FlockSequence ? 6 : 4;
}

// The sequence part the structure uses (a structure holds one at most).
std::optional<IdentityPart> sequencePart(const common::IdentityStructure& s)
{
    if (s.uses(IdentityPart::FlockSequence)) return IdentityPart::FlockSequence;
    if (s.uses(IdentityPart::Sequence)) return IdentityPart::Sequence;
    return std::nullopt;
}

std::string partName(IdentityPart part)
{
    switch (part) {
        case IdentityPart::Mark:
            return "Flock Designation Mark";
        case IdentityPart::Year:
            return "Year";
        case IdentityPart::Sequence:
            return "Sequence Number";
        case IdentityPart::FlockSequence:
            return "Flock Sequence Number";
    }
    return {};
}

std::string notFitting(std::uint32_t number, std::uint8_t length)
{
    return "The Sequence Number " + std::to_string(number) + " does not fit in the " + std::to_string(length) +
           " digit(s) of the Identity Number.\rPlease type a free Sequence Number or widen the Identity Number "
           "structure of the Flock/Breed.";
}

// A mark or year typed longer than the structure of the Flock/Breed lays it out.
std::string tooLong(IdentityPart part, std::string_view typed, std::uint8_t length)
{
    const char* unit = part == IdentityPart::Mark ? " character(s)" : " digit(s)";
    return "The " + partName(part) + " " + std::string(typed) + " does not fit in the " + std::to_string(length) +
           unit + " of the Identity Number.\rPlease type it in " + std::to_string(length) + unit +
           " or widen the Identity Number structure of the Flock/Breed.";
}

// The counter year a sequence part counts in: the birth year, or 9999.
std::uint16_t counterYear(const MasterRecord& form, IdentityPart part)
{
    // An empty birth date gives year 0, which copyIdentityParts refuses as below 1900. The 9999 of
    // a flock sequence passes that test, so such a number needs no birth date.
    if (part == IdentityPart::FlockSequence) return FlockSequenceYear;
    return static_cast<std::uint16_t>(form.rec.BRTDATE.isNull() ? 0 : form.rec.BRTDATE.year());
}

}  // namespace

void LayoutIdentityFields(MasterRecord& form)
{
    const common::IdentityStructure& s = form.LOC.identity;
    for (const IdentityPart part : kParts) {
        const std::uint8_t at = s.positionOf(part);
        if (at < 1 || at > common::IdentityPositions) continue;
        ControlState& state = form.state(kPartControls[at - 1]);
        PartLayout& layout = form.partLayout[at - 1];
        state.locked = false;
        // The year is not made required, just as copyIdentityParts accepts it empty.
        if (part != IdentityPart::Year) state.required = true;
        layout.tip = std::string(part == IdentityPart::Mark   ? MarkTip
                                 : part == IdentityPart::Year ? YearTip
                                                              : SequenceTip);
        // A length outside 1 to longest(part) leaves the picture as it was. A mark of length 3
        // gets "@s3", a year or sequence of length 4 gets "@n04".
        const std::uint8_t length = s.lengthOf(part);
        if (length >= 1 && length <= longest(part))
            layout.picture = (part == IdentityPart::Mark ? "@s" : "@n0") + std::to_string(length);
    }
    // The whole number is now built from the parts, so typing into it is closed until
    // ClearIdentityFields opens it again.
    form.state(Control::Identity).locked = true;
}

void ClearIdentityFields(MasterRecord& form)
{
    for (std::size_t i = 0; i < form.LAR.size(); ++i) {
        form.LAR[i].clear();
        form.state(kPartControls[i]) = ControlState{true, false};
        form.partLayout[i].picture = "@s1";
    }
    // With no proposal remembered, retakeProposedSequence returns without touching the number.
    form.proposedSequence.clear();
    form.state(Control::Identity).locked = false;
}

void JoinIdentityNumber(MasterRecord& form)
{
    form.rec.IDENNUMB = common::JoinIdentityNumber(form.LOC.identity, form.LAR);
}

void loadIdentityParts(MasterRecord& form)
{
    const auto& r = form.rec;
    // Indexed below by the part's enum value, so this order must stay that of the IdentityPart
    // enumerators.
    const std::string stored[] = {std::string(clip(assignString(r.HDM, 4))), std::string(clip(assignString(r.YEAR, 4))),
                                  std::string(clip(assignString(r.SEQNUMB, 4))),
                                  std::string(clip(assignString(r.SEQNOHRD, 6)))};
    for (const IdentityPart part : kParts)
        if (std::string* field = fieldOf(form, part)) *field = stored[static_cast<std::size_t>(part)];
    // The loaded sequence number is the animal's own and not a proposal, so one remembered from
    // before is dropped.
    form.proposedSequence.clear();
    LayoutIdentityFields(form);
}

std::optional<std::string> sequenceText(std::uint32_t number, std::uint8_t length)
{
    // 7 in 4 digits gives "0007"; 12345 in 4 digits gives nullopt. A length of 0 takes no number,
    // since even 0 needs one digit.
    std::string digits = std::to_string(number);
    if (digits.size() > length) return std::nullopt;
    return std::string(length - digits.size(), '0') + digits;
}

std::optional<IdentityRefusal> ProposeIdentityParts(DataContext& ctx, MasterRecord& form)
{
    const common::IdentityStructure& s = form.LOC.identity;
    const auto sequence = sequencePart(s);
    std::string* sequenceField = sequence ? fieldOf(form, *sequence) : nullptr;
    // Judged before form.LAR is replaced below, because afterwards a typed number and a proposed
    // one look alike. A field of zeros counts as empty.
    const bool sequenceEmpty = sequenceField && numberIn(*sequenceField) == 0;

    form.LAR = common::ProposeIdentityParts(ctx, form.LOC.BRDNUMB, form.rec.HRDNUMB, form.rec.BRTDATE, s, form.LAR);

    std::optional<IdentityRefusal> refusal;
    if (sequenceEmpty) {
        const std::uint8_t length = s.lengthOf(*sequence);
        // For a length of 4, a proposed "10000" has five characters and is refused, while "9999"
        // still fits.
        if (trimmed(*sequenceField).size() > length) {
            // The message takes its number from the field, so it is built before the field is
            // cleared.
            refusal = IdentityRefusal{notFitting(numberIn(*sequenceField), length), controlOf(form, *sequence)};
            sequenceField->clear();
            form.proposedSequence.clear();
        } else {
            form.proposedSequence = std::string(trimmed(*sequenceField));
        }
    }
    // Joined after a refusal has emptied the field, so a number that does not fit stays out of
    // IDENNUMB.
    JoinIdentityNumber(form);
    LayoutIdentityFields(form);
    return refusal;
}

std::optional<IdentityRefusal> checkIdentityPart(const MasterRecord& form, std::uint8_t position)
{
    if (position < 1 || position > common::IdentityPositions) return std::nullopt;
    const common::IdentityStructure& s = form.LOC.identity;
    const std::string_view text = trimmed(form.LAR[position - 1]);
    for (const IdentityPart part : kParts) {
        // Empty text passes here; copyIdentityParts decides which parts may stay empty.
        if (s.positionOf(part) != position || text.empty()) continue;
        const Control focus = kPartControls[position - 1];
        const std::uint8_t length = s.lengthOf(part);
        // Without a usable length, marks and years are not measured. A sequence number is still
        // measured, through sequenceText.
        const bool laidOut = length >= 1 && length <= longest(part);
        // A mark or year longer than the structure lays out would run the
        // identity past its place, or past its 14 characters, where the join
        // cuts it short.
        if (part == IdentityPart::Mark) {
            if (laidOut && text.size() > length) return IdentityRefusal{tooLong(part, text, length), focus};
            continue;
        }
        if (!allDigits(text))
            return IdentityRefusal{"The " + partName(part) + " of the Identity Number must be a number", focus};
        if (part == IdentityPart::Year) {
            // Measured without leading zeros: "0024" reads as 24 and fits a length of 2, while
            // "2024" does not.
            if (laidOut && std::to_string(numberIn(text)).size() > length)
                return IdentityRefusal{tooLong(part, text, length), focus};
        } else if (!sequenceText(numberIn(text), length)) {
            return IdentityRefusal{notFitting(numberIn(text), length), focus};
        }
    }
    return std::nullopt;
}

std::optional<IdentityRefusal> copyIdentityParts(MasterRecord& form)
{
    auto& r = form.rec;
    auto& loc = form.LOC;
    loc.STRUCTIDNO = std::string(clip(r.STRUCTIDNO));
    // Zeroed first, so that free format, or a refusal met before the sequence part, keeps no
    // number from an earlier OK.
    loc.SEQYEAR = 0;
    loc.SEQNUMB = 0;
    if (loc.STRUCTIDNO != "S") {
        r.HDM.clear();
        r.YEAR.clear();
        r.SEQNUMB.clear();
        if (clip(r.IDENNUMB).empty())
            return IdentityRefusal{"The Animal's Identity Number is Compulsory", Control::Identity};
        return std::nullopt;
    }
    // Each position is checked before the first part is written to the record. The loop after this
    // one can still refuse an empty part when earlier parts are already copied.
    for (std::uint8_t at = 1; at <= common::IdentityPositions; ++at)
        if (auto refused = checkIdentityPart(form, at)) return refused;
    for (const IdentityPart part : kParts) {
        std::string* field = fieldOf(form, part);
        if (!field) continue;
        const Control focus = controlOf(form, part);
        const std::string_view text = trimmed(*field);
        switch (part) {
            case IdentityPart::Mark:
                if (text.empty())
                    return IdentityRefusal{"The Flock Designation Mark of the Identity Number is Compulsory", focus};
                r.HDM = assignString(text, 4);
                break;
            case IdentityPart::Year:
                r.YEAR = assignString(text, 4);
                break;
            case IdentityPart::Sequence:
            case IdentityPart::FlockSequence: {
                const std::uint32_t number = numberIn(text);
                if (number == 0)
                    return IdentityRefusal{"The " + partName(part) + " of the Identity Number is Compulsory", focus};
                const std::uint16_t year = counterYear(form, part);
                if (year < 1900)
                    return IdentityRefusal{
                        "The Birth Date is Compulsory for an Identity Number numbered within the Year",
                        Control::BirthDate};
                if (part == IdentityPart::Sequence)
                    r.SEQNUMB = assignString(text, 4);
                else
                    r.SEQNOHRD = assignString(text, 6);
                // Set together, once both the number and its counter year have passed their
                // checks.
                loc.SEQNUMB = number;
                loc.SEQYEAR = year;
                break;
            }
        }
    }
    if (clip(r.IDENNUMB).empty())
        return IdentityRefusal{"The Animal's Identity Number is Compulsory", Control::IdentityPart1};
    return std::nullopt;
}

std::optional<IdentityRefusal> retakeProposedSequence(DataContext& ctx, MasterRecord& form, bool& changed)
{
    changed = false;
    if (!form.inserting() || form.proposedSequence.empty() || clip(form.rec.STRUCTIDNO) != "S") return std::nullopt;
    const auto part = sequencePart(form.LOC.identity);
    std::string* field = part ? fieldOf(form, *part) : nullptr;
    // A number the user has changed since the proposal is left alone.
    if (!field || trimmed(*field) != form.proposedSequence) return std::nullopt;
    const std::uint16_t year = counterYear(form, *part);
    const std::uint32_t used = common::SequenceCounterOf(ctx, form.rec.HRDNUMB, year);
    // The counter holds the last number used. With "0012" proposed, a counter at 11 means it is
    // still free; a counter at 12 means it is taken, and "0013" replaces it.
    if (used < numberIn(*field)) return std::nullopt;
    const std::uint8_t length = form.LOC.identity.lengthOf(*part);
    const auto next = sequenceText(used + 1, length);
    // Refused before the field is touched: with two digits and a counter at 99, the next number
    // 100 does not fit, and changed stays false.
    if (!next) return IdentityRefusal{notFitting(used + 1, length), controlOf(form, *part)};
    *field = *next;
    form.proposedSequence = *next;
    JoinIdentityNumber(form);
    changed = true;
    // The record may still hold the old sequence, so the parts are copied again. changed is
    // already true, even when this copy refuses.
    return copyIdentityParts(form);
}

void advanceSequenceCounter(DataContext& ctx, std::uint16_t flock, std::uint16_t year, std::uint32_t number)
{
    // The two kinds of counter report a failed write under different step numbers.
    const bool flockSequence = year == FlockSequenceYear;
    common::AdvanceSequenceCounter(ctx, flock, year, number, MasterRecordsProcedure,
                                   flockSequence ? common::CounterSteps{24, 25} : common::CounterSteps{22, 23});
}

}  // namespace vlk::animals
