/*
 * Builds a new lamb's identity number, tattoo and name from the settings of its flock and breed,
 * for the lambing form and the multiple-lamb form alike. The settings give each kind of part a
 * position and a length; the part fields are laid out from them, filled from the mark history, the
 * birth date and the sequence counters, and joined into the identity. All of it works on one
 * ProgenyIdentity, so settings come before layout and layout before formatting, which knows a part
 * by the tip the layout gave it. Sequence numbers are proposals, which RetakeProposedSequences
 * moves on when they have been used elsewhere.
 */
#include "lambing/progenyidentity.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <vector>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01C.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA01C.h"
#include "dictionary/generated/HDATA01D.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"

namespace vlk::lambing {

using namespace vlk::dict;
using common::IdentityPart;

namespace {

constexpr IdentityPart kKinds[] = {IdentityPart::Mark, IdentityPart::Year, IdentityPart::Sequence,
                                   IdentityPart::FlockSequence};

// The widest a part may be: six characters for the flock sequence, four for the others.
std::uint8_t longest(IdentityPart part)
{
    return part == IdentityPart::FlockSequence ? 6 : 4;
}

// A length outside this range, 0 included, means the part gets no picture and no generated digits.
bool inRange(std::uint8_t length, IdentityPart part)
{
    return length >= 1 && length <= longest(part);
}

// Reads the leading digits only: "0012" gives 12 and "12A" also gives 12. Blank text, text that
// starts with another character, and a number too large for 32 bits all give 0, which the callers
// treat as no number.
std::uint32_t numberIn(std::string_view text)
{
    const std::string_view t = trimmed(text);
    std::uint32_t value = 0;
    std::from_chars(t.data(), t.data() + t.size(), value);
    return value;
}

// Blank text does not count as digits.
bool allDigits(std::string_view text)
{
    const std::string_view t = trimmed(text);
    return !t.empty() && std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c); });
}

// The part field a kind stands in; nullptr when the structure does not place it.
std::string* partOf(ProgenyIdentity& p, IdentityPart kind)
{
    // Positions count from 1 and the parts from 0. The pointer leads into `p` itself, so callers
    // change the form's field through it.
    const std::uint8_t at = p.settings.identity.positionOf(kind);
    return at >= 1 && at <= common::IdentityPositions ? &p.parts[at - 1] : nullptr;
}

std::string fourDigitYear(Date date)
{
    return date.isNull() ? std::string() : inDigits(static_cast<std::uint32_t>(date.year()), 4);
}

// A birth in 2005 gives "05"; a null date gives empty text.
std::string twoDigitYear(Date date)
{
    return date.isNull() ? std::string() : inDigits(static_cast<std::uint32_t>(date.year() % 100), 2);
}

// Without a lambing date the year is 0, and nextSequence then looks up the counter under year 0.
std::uint16_t lambYear(const LambFacts& lamb)
{
    return static_cast<std::uint16_t>(lamb.lambDate.isNull() ? 0 : lamb.lambDate.year());
}

std::string leftCut(std::string_view text, std::uint8_t length)
{
    const std::string_view t = trimmed(text);
    return std::string(t.substr(0, std::min<std::size_t>(t.size(), length)));
}

// Reads a history of dated texts: positions on membership and date and steps back once, which
// meets the latest entry that had begun by then. With entries starting in 2020 and 2022, a date in
// 2021 gets the one of 2020. `found` says such an entry exists, `valid` that it had not ended, so
// that callers can tell an expired text from none.
template <class Alias, class Text>
DatedText datedText(DataContext& ctx, std::uint32_t membership, Date date, KeyId key, Text Alias::Record::*text)
{
    auto history = ctx.access<Alias>();
    history->clear();
    history.rec().BRDNUMB = membership;
    history.rec().ACTDATE = date;
    history->setPosition(key);
    DatedText out;
    if (history->previous() != 0) return out;
    const auto& r = history.rec();
    // Stepping back can land on another membership's entry when this one has none so early.
    if (r.BRDNUMB != membership || date < r.ACTDATE) return out;
    out.found = true;
    // The end date itself still counts as valid, and an entry without one is open-ended.
    out.valid = r.ENDDATE.isNull() || !(r.ENDDATE < date);
    out.text = std::string(clip(r.*text));
    return out;
}

// The two codes under which a lamb gets an identity number at all; filling, retaking and storing
// all depend on this test.
bool registers(std::string_view reqCode)
{
    const std::string_view c = clip(reqCode);
    return c == "001" || c == "002";
}

bool structured(const IdentityTarget& t)
{
    return clip(*t.structure) == "S";
}

// Narrower than registers(): both codes must be "001" for the tattoo to be generated along with
// the identity.
bool byTattoo(const LambFacts& lamb)
{
    return clip(lamb.reqCode) == "001" && clip(lamb.officialIdm) == "001";
}

// A sequence number newly taken: told when it is wider than its part.
std::uint32_t taken(UserPort& port, std::uint32_t number, std::uint8_t length, std::uint8_t longestLength)
{
    // The number comes back unchanged even when it is too wide; the warning only informs the user.
    warnOverflow(port, number, length, longestLength);
    return number;
}

}  // namespace

// Takes the settings from a parameter row. `before` supplies only the separators, for a row that
// gives none that is recognised.
ProgenySettings progenySettingsOf(const HDHBT::Record& row, const ProgenySettings& before)
{
    ProgenySettings s;
    s.membership = row.BRDNUMB;
    s.structIden = std::string(clip(row.STRUCTIDEN));
    s.structName = std::string(clip(row.STRUCTNAME));
    s.identity = common::identityStructureOf(row, before.identity.separator);
    // Positions and lengths list the five name parts in one order (prefix or suffix, family,
    // family sequence, bull, identity), so a change to one list needs the same change in the
    // other.
    s.name.position = {row.NAMEPRESUF, row.NAMEFAMILY, row.NAMESEQNO, row.NAMEBULL, row.NAMEIDNO};
    s.name.length = {row.LGTHPRESUF, row.LGTHFAMILY, row.LGTHSEQNUMB, row.LGTHBULL, row.LGTHIDNO};
    s.name.separator = std::string(common::separatorOf(row.NAMESEPER).value_or(before.name.separator));
    s.stripIdentity = row.STRIPIDNO != 0;
    return s;
}

// Pads with zeros on the left: 7 in four digits is "0007". A number that does not fit becomes all
// "#", so 12345 in four gives "####", which numberIn reads as 0.
std::string inDigits(std::uint32_t number, std::uint8_t length)
{
    std::string digits = std::to_string(number);
    if (digits.size() > length) return std::string(length, '#');
    return std::string(length - digits.size(), '0') + digits;
}

// Gives 9999 for four digits and 999999 for six, the widest part. Nine digits are the most that 32
// bits can hold.
std::uint32_t digitsLimit(std::uint8_t length)
{
    std::uint32_t limit = 0;
    for (std::uint8_t i = 0; i < length; ++i) limit = limit * 10 + 9;
    return limit;
}

std::string overflowText(std::uint32_t number)
{
    return "The numeric value (" + std::to_string(number) +
           ") of the Sequence number requires more digits\r"
           "that were allocated for the construction of a Structured Identity Number...\r\r"
           "This may cause the generation of duplicated Identity Numbers...";
}

void warnOverflow(UserPort& port, std::uint32_t number, std::uint8_t length, std::uint8_t longestLength)
{
    // Silent when the part's length is itself out of range, because no digits are put in such a
    // part. For four digits 9999 passes and 10000 warns.
    if (length < 1 || length > longestLength || number <= digitsLimit(length)) return;
    port.message(overflowText(number), "Warning", Icon::Exclamation, Button::Ok);
}

// Offers the number after the counter's present one. Another form can be offered the same number
// until the counter moves, which is why RetakeProposedSequences asks again.
std::uint32_t nextSequence(DataContext& ctx, std::uint16_t flock, std::uint16_t year)
{
    return common::SequenceCounterOf(ctx, flock, year) + 1;
}

DatedText markOn(DataContext& ctx, std::uint32_t membership, Date date)
{
    return datedText<HDHBRD99>(ctx, membership, date, HDHBDZ::BRDNUMBACTDATEK, &HDHDM::Record::HDM);
}

DatedText prefixOn(DataContext& ctx, std::uint32_t membership, Date date)
{
    return datedText<HDHBRC99>(ctx, membership, date, HDHBCZ::BRDNUMBACTDATEK, &HDHPS::Record::PRESUFFIX);
}

// Puts the form back to an identity typed by hand: every part blank and locked, the identity field
// open.
void ResetProgenyIdentityParts(ProgenyIdentity& p)
{
    for (std::size_t i = 0; i < p.parts.size(); ++i) {
        p.parts[i].clear();
        PartField& f = p.fields[i];
        f.locked = true;
        f.required = false;
        f.upper = false;
        f.picture = "@s1";
        // The multiple-lamb form keeps its earlier tips through a reset.
        if (p.form == ProgenyForm::Lambing) f.tip.clear();
    }
    p.identityLocked = false;
    // Without parts the identity must be typed on this form, so it is required here, and no year
    // sequence stands any longer.
    if (p.form == ProgenyForm::MultiLamb) {
        p.yearSequence = 0;
        p.identityRequired = true;
    }
}

// Opens just the parts the structure places and leaves the other fields as they are, so a field
// locked by a reset stays locked. The tips set here are more than help: FormatProgenyIdentityPart
// tells the kind of a part by them.
void LayoutProgenyIdentityParts(ProgenyIdentity& p)
{
    const common::IdentityStructure& s = p.settings.identity;
    for (const IdentityPart kind : kKinds) {
        const std::uint8_t at = s.positionOf(kind);
        if (at < 1 || at > common::IdentityPositions) continue;
        PartField& f = p.fields[at - 1];
        f.locked = false;
        f.upper = kind == IdentityPart::Mark;
        // A year part is not made required, unlike the other three.
        if (kind != IdentityPart::Year) f.required = true;
        switch (kind) {
            case IdentityPart::Mark: f.tip = MarkTip; break;
            case IdentityPart::Year: f.tip = YearTip; break;
            case IdentityPart::Sequence: f.tip = SequenceTip; break;
            case IdentityPart::FlockSequence: f.tip = FlockSequenceTip; break;
        }
        const std::uint8_t length = s.lengthOf(kind);
        // A mark of four characters gets "@s4" and a sequence of four digits "@n04". With a length
        // out of range the field keeps the picture it had.
        if (inRange(length, kind))
            f.picture = (kind == IdentityPart::Mark ? "@s" : "@n0") + std::to_string(length);
    }
    // The identity is now joined from its parts, so it may not be typed over.
    p.identityLocked = true;
    if (p.form == ProgenyForm::MultiLamb) p.identityRequired = true;
}

void JoinProgenyIdentity(ProgenyIdentity& p, const IdentityTarget& target)
{
    // On the lambing form the parts may have been typed, so the numbers are read back from them to
    // keep both in step; a blank part sets its number to 0. The multiple-lamb form keeps the
    // numbers it counted.
    if (p.form == ProgenyForm::Lambing) {
        if (const std::string* n = partOf(p, IdentityPart::Sequence)) p.yearSequence = numberIn(*n);
        if (const std::string* n = partOf(p, IdentityPart::FlockSequence)) p.flockSequence = numberIn(*n);
    }
    *target.identity = common::JoinIdentityNumber(p.settings.identity, p.parts);
}

// Makes the tattoo of mark, two-digit year and sequence. With a structured identity the parts
// lead, and a blank part is filled here too so that identity and tattoo agree. Without one the
// tattoo takes its own mark, year and four-digit sequence.
void BuildProgenyTattoo(DataContext& ctx, UserPort& port, ProgenyIdentity& p, const LambFacts& lamb,
                        const IdentityTarget& target)
{
    const common::IdentityStructure& s = p.settings.identity;
    const bool multi = p.form == ProgenyForm::MultiLamb;
    const std::uint16_t year = lambYear(lamb);
    auto& [t1, t2, t3] = p.tattoo;
    // Leaves the mark already in the tattoo alone when no valid entry applies on the lambing date.
    const auto markApplying = [&] {
        const DatedText mark = markOn(ctx, p.settings.membership, lamb.lambDate);
        if (mark.found && mark.valid) t1 = leftCut(mark.text, 4);
    };
    // A sequence of the tattoo's own four digits where no part holds one.
    const auto ownSequence = [&](std::uint32_t number) {
        p.yearSequence = taken(port, number, 4, 4);
        t3 = inDigits(number, 4);
    };

    if (structured(target)) {
        if (std::string* mark = partOf(p, IdentityPart::Mark)) {
            if (!clip(*mark).empty()) {
                // The tattoo holds four characters of the mark, though the part may be longer.
                t1 = std::string(mark->substr(0, std::min<std::size_t>(mark->size(), 4)));
            } else {
                const DatedText found = markOn(ctx, p.settings.membership, lamb.lambDate);
                if (found.found && found.valid) *mark = found.text;
                // An expired entry leaves the part blank and so blanks the tattoo's mark as well;
                // with no entry at all the tattoo keeps the mark it had.
                if (found.found) t1 = std::string(clip(*mark));
            }
        } else {
            markApplying();
        }
        if (std::string* y = partOf(p, IdentityPart::Year)) {
            const bool four = s.lengthOf(IdentityPart::Year) == 4;
            if (!clip(*y).empty()) {
                // The tattoo carries two year digits, so "2023" gives "23". A four-digit year part
                // with fewer than three characters gives none.
                t2 = four ? (y->size() >= 3 ? y->substr(2, 2) : std::string()) : std::string(clip(*y));
            } else if (!four) {
                *y = twoDigitYear(lamb.lambDate);
                t2 = *y;
            } else {
                *y = fourDigitYear(lamb.lambDate);
                t2 = twoDigitYear(lamb.lambDate);
            }
        } else {
            t2 = twoDigitYear(lamb.lambDate);
        }
        if (std::string* n = partOf(p, IdentityPart::Sequence)) {
            const std::uint8_t length = s.lengthOf(IdentityPart::Sequence);
            const bool fits = inRange(length, IdentityPart::Sequence);
            if (!clip(*n).empty()) {
                t3 = *n;
            } else {
                // A number is taken only for a blank part; a filled one is reused, so building the
                // tattoo again does not use up another.
                p.yearSequence = nextSequence(ctx, lamb.flock, year);
                if (fits) {
                    warnOverflow(port, p.yearSequence, length, 4);
                    *n = inDigits(p.yearSequence, length);
                    t3 = *n;
                }
            }
            // Brings a typed number to the part's width: "7" in a part of four becomes "0007".
            if (fits) t3 = inDigits(numberIn(t3), length);
        } else {
            // The structure places no year sequence, so the tattoo counts its own. A further lamb
            // goes on from the base where there is one, and from the flock's counter otherwise.
            ownSequence(multi && p.yearBase != 0 ? p.yearBase + 1 : nextSequence(ctx, lamb.flock, year));
        }
    } else {
        markApplying();
        t2 = twoDigitYear(lamb.lambDate);
        // A further lamb must pass both the base and the main lamb's number: with 14 and 16 it
        // gets 17. When both are 0 the flock's counter decides.
        const std::uint32_t base = multi ? std::max(p.yearBase, p.mainYearSequence) : 0;
        ownSequence(base != 0 ? base + 1 : nextSequence(ctx, lamb.flock, year));
    }
    // Written only when all three parts are there, for example "AB", "23" and "0007" as
    // "AB230007"; otherwise the target keeps its former tattoo.
    if (!clip(t1).empty() && !clip(t2).empty() && !clip(t3).empty())
        *target.tattoo = assignString(std::string(clip(t1)) + std::string(clip(t2)) + std::string(clip(t3)), 12);
}

// Fills the parts when the structure choice, the registration code or the lamb's data call for it.
// Parts first, then the joined identity, then the tattoo, since each step uses the one before.
void FillProgenyIdentityParts(DataContext& ctx, UserPort& port, ProgenyIdentity& p, const LambFacts& lamb,
                              const IdentityTarget& target, bool inserting)
{
    const bool multi = p.form == ProgenyForm::MultiLamb;
    // A stored further lamb keeps its parts and identity as they are.
    if (multi && !inserting) return;
    const common::IdentityStructure& s = p.settings.identity;
    // Without a structure the parts and the identity are wiped. The lambing form loses its tattoo
    // too, while the multiple-lamb form keeps what stands there.
    if (!structured(target)) {
        ResetProgenyIdentityParts(p);
        target.identity->clear();
        if (!multi) {
            for (std::string& t : p.tattoo) t.clear();
            target.tattoo->clear();
        }
        if (byTattoo(lamb)) BuildProgenyTattoo(ctx, port, p, lamb, target);
        return;
    }
    if (!registers(lamb.reqCode)) return;
    LayoutProgenyIdentityParts(p);
    // On a change the fields are laid out for editing, but the stored values are not generated
    // anew.
    if (!inserting) return;
    const std::uint16_t year = lambYear(lamb);
    const std::uint8_t sequenceLength = s.lengthOf(IdentityPart::Sequence);
    const std::uint8_t flockLength = s.lengthOf(IdentityPart::FlockSequence);
    // Starting from the bases each time makes a repeated fill propose the same numbers instead of
    // climbing by one per call.
    if (multi) {
        p.yearSequence = p.yearBase;
        p.flockSequence = p.flockBase;
    } else {
        // Cleared so that the mark and year below are taken afresh for the present lambing date;
        // the multiple-lamb form fills only what is blank.
        for (std::string& part : p.parts) part.clear();
        for (std::string& t : p.tattoo) t.clear();
    }
    if (std::string* mark = partOf(p, IdentityPart::Mark); mark && clip(*mark).empty()) {
        const DatedText found = markOn(ctx, p.settings.membership, lamb.lambDate);
        *mark = found.found && found.valid ? found.text : std::string();
    }
    // The number test treats a blank year and one of zeros alike.
    if (std::string* y = partOf(p, IdentityPart::Year); y && numberIn(*y) == 0)
        *y = s.lengthOf(IdentityPart::Year) == 2 ? twoDigitYear(lamb.lambDate) : fourDigitYear(lamb.lambDate);
    // A kind that the structure does not place keeps proposal 0, which RetakeProposedSequences
    // reads as nothing to move.
    p.proposedYearSequence = p.proposedFlockSequence = 0;
    p.retakenFrom.clear();
    if (std::string* n = partOf(p, IdentityPart::Sequence)) {
        // With a base of 14 the further lamb gets 15, shown as "0015" in a part of four.
        p.yearSequence = taken(port, multi ? p.yearSequence + 1 : nextSequence(ctx, lamb.flock, year),
                               sequenceLength, 4);
        if (inRange(sequenceLength, IdentityPart::Sequence)) *n = inDigits(p.yearSequence, sequenceLength);
        else if (!multi) n->clear();
        // Remembered apart from the part, so that a number the user types over it can later be
        // told from the proposal.
        p.proposedYearSequence = p.yearSequence;
    }
    if (std::string* n = partOf(p, IdentityPart::FlockSequence)) {
        // The flock sequence does not restart with the birth year: its counter is looked up under
        // the one fixed FlockSequenceYear.
        p.flockSequence = taken(
            port, multi ? p.flockSequence + 1 : nextSequence(ctx, lamb.flock, FlockSequenceYear), flockLength, 6);
        if (inRange(flockLength, IdentityPart::FlockSequence)) *n = inDigits(p.flockSequence, flockLength);
        else if (!multi) n->clear();
        p.proposedFlockSequence = p.flockSequence;
    }
    JoinProgenyIdentity(p, target);
    // Comes after the sequence part is filled, so the tattoo reuses that number and does not take
    // a second one.
    if (byTattoo(lamb)) BuildProgenyTattoo(ctx, port, p, lamb, target);
}

void PlaceStoredIdentityParts(ProgenyIdentity& p, std::string_view mark, std::string_view year,
                              std::string_view sequence, std::string_view flockSequence)
{
    // The order must match the index order of the structure's `position` array, which the loop
    // reads by the same index.
    const std::string_view stored[] = {mark, year, sequence, flockSequence};
    for (std::size_t kind = 0; kind < 4; ++kind) {
        const std::uint8_t at = p.settings.identity.position[kind];
        if (at >= 1 && at <= common::IdentityPositions) p.parts[at - 1] = std::string(clip(stored[kind]));
    }
}

// Moves proposed sequence numbers on when they were used in the meantime, and updates the
// identity, tattoo and name that contain them. `held` tells whether an identity is already in use.
// Returns true when new numbers were put in place.
bool RetakeProposedSequences(DataContext& ctx, ProgenyIdentity& p, const LambFacts& lamb,
                             const IdentityTarget& target, const std::function<bool(std::string_view)>& held)
{
    if (!structured(target) || !registers(lamb.reqCode)) return false;
    const common::IdentityStructure& s = p.settings.identity;
    struct Proposal {
        IdentityPart kind;
        std::uint16_t year;
        // References into `p`, so copies of a proposal in either vector still write to the form's
        // own numbers.
        std::uint32_t& number;
        std::uint32_t& proposed;
        std::string* part;
        std::uint32_t next;
    };
    std::vector<Proposal> proposals, open;
    for (Proposal q : {Proposal{IdentityPart::Sequence, lambYear(lamb), p.yearSequence, p.proposedYearSequence,
                                nullptr, 0},
                       Proposal{IdentityPart::FlockSequence, FlockSequenceYear, p.flockSequence,
                                p.proposedFlockSequence, nullptr, 0}}) {
        q.part = partOf(p, q.kind);
        // Leaves alone a part that is not placed, was never proposed, or no longer shows the
        // proposal because the user typed another number.
        if (!q.part || q.proposed == 0 || numberIn(*q.part) != q.proposed || !inRange(s.lengthOf(q.kind), q.kind))
            continue;
        q.next = nextSequence(ctx, lamb.flock, q.year);
        proposals.push_back(q);
    }
    // The counter has passed the proposal: with 15 proposed and the counter now at 17, the next is
    // 18. A counter still at 14 gives 15 again, and the proposal stands.
    for (const Proposal& q : proposals)
        if (q.next > q.proposed) open.push_back(q);
    // Taken before the parts are rewritten, because the held test, the name and `retakenFrom` need
    // the old identity.
    const std::string before(clip(*target.identity));
    // A counter that has not passed the proposal while the identity is held
    // all the same: a further lamb's proposal (past its first lamb's number)
    // that another form's lamb holds before either is stored.
    if (open.empty() && !proposals.empty() && held(before)) {
        for (Proposal q : proposals) {
            q.next = q.proposed + 1;
            open.push_back(q);
        }
    }
    if (open.empty()) return false;
    std::string identity;
    // Numbers are taken together, so that a structure of both parts moves on
    // as one lamb.
    for (;;) {
        for (const Proposal& q : open) {
            // Gives up when the next number no longer fits its part, as "#" signs would make no
            // usable identity.
            if (q.next > digitsLimit(s.lengthOf(q.kind))) return false;
            *q.part = inDigits(q.next, s.lengthOf(q.kind));
        }
        identity = common::JoinIdentityNumber(s, p.parts);
        if (!held(identity)) break;
        // If the identity with 18 is held as well, 19 is tried, and so on until one is free.
        for (Proposal& q : open) ++q.next;
    }
    // The numbers and proposals are stored only once a free identity is found. Setting both to the
    // same value lets a later call retake again.
    for (const Proposal& q : open) q.number = q.proposed = q.next;
    JoinProgenyIdentity(p, target);
    if (byTattoo(lamb))
        if (const std::string* n = partOf(p, IdentityPart::Sequence)) {
            // Only the tattoo's sequence changes; its mark and year stay as they were.
            p.tattoo[2] = *n;
            const auto& [t1, t2, t3] = p.tattoo;
            if (!clip(t1).empty() && !clip(t2).empty() && !clip(t3).empty())
                *target.tattoo =
                    assignString(std::string(clip(t1)) + std::string(clip(t2)) + std::string(clip(t3)), 12);
        }
    // The name may contain the old identity. Its first occurrence is replaced and the rest of the
    // name kept; a name without it, or a target without a name, is left alone.
    if (target.name && !before.empty())
        if (const std::size_t at = target.name->find(before); at != std::string::npos)
            *target.name = assignString(
                target.name->substr(0, at) + std::string(clip(*target.identity)) + target.name->substr(at + before.size()),
                65);
    // Keeps the identity first shown to the user through several retakes, until the next fill
    // clears it.
    if (p.retakenFrom.empty()) p.retakenFrom = before;
    return true;
}

// Runs after a part was edited: brings it to its stored form, then joins the identity again. The
// position counts from 1, and others are ignored.
void FormatProgenyIdentityPart(DataContext& ctx, UserPort& port, ProgenyIdentity& p, const LambFacts& lamb,
                               const IdentityTarget& target, std::uint8_t position)
{
    if (position < 1 || position > common::IdentityPositions) return;
    const common::IdentityStructure& s = p.settings.identity;
    std::string& part = p.parts[position - 1];
    const std::string& tip = p.fields[position - 1].tip;
    // "7" in a part of four becomes "0007", and a blank part becomes zeros. A part whose length is
    // out of range stays as typed.
    const auto repicture = [&](IdentityPart kind) {
        const std::uint8_t length = s.lengthOf(kind);
        if (inRange(length, kind)) part = inDigits(numberIn(part), length);
    };
    if (tip == YearTip) repicture(IdentityPart::Year);
    else if (tip == SequenceTip) repicture(IdentityPart::Sequence);
    else if (tip == FlockSequenceTip) repicture(IdentityPart::FlockSequence);
    else if (tip == MarkTip) part = upperAscii(part);
    JoinProgenyIdentity(p, target);
    // Among the parts, only an edited year sequence rebuilds the tattoo here.
    if (structured(target) && byTattoo(lamb) && tip == SequenceTip) BuildProgenyTattoo(ctx, port, p, lamb, target);
}

// Collects the name parts that the settings place, each cut to its length, and joins them by
// position. `familySequence` is where the multiple-lamb form receives its number; the lambing
// form's goes into `p`.
void BuildProgenyName(DataContext& ctx, ProgenyIdentity& p, const LambFacts& lamb, const IdentityTarget& target,
                      std::uint16_t* familySequence)
{
    const NameStructure& n = p.settings.name;
    const bool multi = p.form == ProgenyForm::MultiLamb;
    // The dam's ewe family: her master record, its family, the family record.
    std::optional<ADFAM::Record> family;
    {
        auto dam = ctx.access<ZADATA01AZ>();
        dam->clear();
        dam.rec().ANIMNUMB = lamb.geneticDam;
        // Any missing link, whether no dam, no family on her or no family record, leaves `family`
        // empty, and the parts that depend on it are then left out or keep their earlier number.
        if (lamb.geneticDam != 0 && dam->fetch(ADAMDZ::ANIMNUMBK) == 0 && dam.rec().FAMILY != 0) {
            auto f = ctx.access<ADCFAM99>();
            f->clear();
            f.rec().CFAMNUMB = dam.rec().FAMILY;
            if (f->fetch(ADFAMZ::CFAMNUMBK) == 0) family = f.rec();
        }
    }
    std::vector<common::PlacedText> placed;
    const auto place = [&](NamePart part, std::string text) {
        const std::uint8_t at = n.positionOf(part);
        if (at >= 1 && at <= 5) placed.push_back({at, std::move(text)});
    };
    if (n.positionOf(NamePart::PrefixSuffix) != 0) {
        const DatedText prefix = prefixOn(ctx, p.settings.membership, lamb.lambDate);
        // Without a valid prefix on the lambing date the text already held is used.
        if (prefix.found && prefix.valid)
            p.prefixText = assignString(leftCut(prefix.text, n.lengthOf(NamePart::PrefixSuffix)), 25);
        place(NamePart::PrefixSuffix, std::string(clip(p.prefixText)));
    }
    if (family && n.positionOf(NamePart::Family) != 0)
        place(NamePart::Family, leftCut(family->FAMILY, n.lengthOf(NamePart::Family)));
    const std::uint8_t sequenceLength = n.lengthOf(NamePart::FamilySequence);
    const bool sequenceFits = sequenceLength >= 1 && sequenceLength <= 4;
    if (!multi) {
        // With the family record at 41 this lamb is proposed 42.
        if (family) p.familySequence = static_cast<std::uint16_t>(family->SEQNO + 1);
        if (family && sequenceFits) place(NamePart::FamilySequence, inDigits(p.familySequence, sequenceLength));
    } else if (familySequence) {
        // A further lamb goes one past the number in `p`, and past the family record's only when
        // there is none. When neither exists, the value already in the caller's field is used.
        if (p.familySequence != 0) *familySequence = static_cast<std::uint16_t>(p.familySequence + 1);
        else if (family) *familySequence = static_cast<std::uint16_t>(family->SEQNO + 1);
        if (sequenceFits) place(NamePart::FamilySequence, inDigits(*familySequence, sequenceLength));
    }
    if (n.positionOf(NamePart::Sire) != 0) {
        if (!multi) {
            place(NamePart::Sire, leftCut(lamb.sireIdentity, n.lengthOf(NamePart::Sire)));
        } else {
            // The multiple-lamb form has only the sire's number and must read his identity; the
            // lambing form already supplies the text.
            auto sire = ctx.access<ZADATA01AZ>();
            sire->clear();
            sire.rec().ANIMNUMB = lamb.sire;
            if (lamb.sire != 0 && sire->fetch(ADAMDZ::ANIMNUMBK) == 0)
                place(NamePart::Sire, leftCut(sire.rec().IDENNUMB, n.lengthOf(NamePart::Sire)));
        }
    }
    if (n.positionOf(NamePart::Identity) != 0) {
        std::string identity(clip(*target.identity));
        // Strips leading zeros before the cut, so "000123" in three characters gives "123" and not
        // "000". All zeros become "0", and an identity with other characters is left whole.
        if (p.settings.stripIdentity && allDigits(identity)) {
            const std::string_view t = trimmed(identity);
            const auto first = t.find_first_not_of('0');
            identity = first == std::string_view::npos ? "0" : std::string(t.substr(first));
        }
        place(NamePart::Identity, leftCut(identity, n.lengthOf(NamePart::Identity)));
    }
    *target.name = assignString(common::joinByPosition(placed, n.separator, 5), 65);
}

// Writes the parts to the row's stored fields, by one of four cases: not registered, by tattoo,
// structured, or typed by hand. Where a structured identity does not place a part, the stored
// field is left as it was.
void StoreProgenyIdentityParts(const ProgenyIdentity& p, std::string_view reqCode, bool byTattoo, bool structured,
                               const StoredParts& into)
{
    const auto part = [&](IdentityPart kind) -> const std::string* {
        const std::uint8_t at = p.settings.identity.positionOf(kind);
        return at >= 1 && at <= common::IdentityPositions ? &p.parts[at - 1] : nullptr;
    };
    const auto clearParts = [&] {
        for (std::string* f : {into.mark, into.year, into.sequence, into.flockSequence}) f->clear();
    };
    // A lamb that is not registered keeps neither an identity nor parts.
    if (!registers(reqCode)) {
        into.identity->clear();
        clearParts();
    } else if (byTattoo) {
        *into.mark = assignString(p.tattoo[0], 4);
        *into.year = assignString(p.tattoo[1], 4);
        *into.sequence = assignString(p.tattoo[2], 4);
        // The tattoo has no flock sequence, so this one comes from the identity's parts, and only
        // when the identity is structured.
        if (const std::string* s = part(IdentityPart::FlockSequence); s && structured)
            *into.flockSequence = assignString(*s, 6);
    } else if (structured) {
        // One sequence is stored here: the year sequence where it is placed, the flock sequence
        // only in its absence.
        if (const std::string* s = part(IdentityPart::Sequence)) *into.sequence = assignString(*s, 4);
        else if (const std::string* f = part(IdentityPart::FlockSequence)) *into.flockSequence = assignString(*f, 6);
        // Every lamb's, the twin's as the first lamb's: its notification line
        // needs the mark and the year.
        if (const std::string* y = part(IdentityPart::Year)) *into.year = assignString(*y, 4);
        if (const std::string* m = part(IdentityPart::Mark)) *into.mark = assignString(*m, 4);
    } else {
        // The identity was typed as a whole and stays; only parts left from an earlier structure
        // are removed.
        clearParts();
    }
}

// Turns the stored flag into the four choices of the form. Only "T" depends on the code as well:
// with "003" the last three are set, otherwise the second alone. An unknown or blank flag gives no
// value, so the caller can tell it from a real status.
std::optional<NotificationChoices> ShowNotificationStatus(std::string_view flag, std::string_view reqCode)
{
    const std::string_view f = clip(flag);
    if (f == "U") return NotificationChoices{true, false, false, false};
    if (f == "T")
        return clip(reqCode) == "003" ? NotificationChoices{false, true, true, true}
                                      : NotificationChoices{false, true, false, false};
    if (f == "A") return NotificationChoices{false, false, true, false};
    if (f == "R") return NotificationChoices{false, false, false, true};
    return std::nullopt;
}

}  // namespace vlk::lambing
