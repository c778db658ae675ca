/*
 * Assembles the tattoo from mark, year and sequence, taking each part from the caller when it is
 * given and deriving it otherwise. The mark is settled first: a blank one is looked up from the
 * flock/breed record and the birth date, a read that can end the procedure. Without a mark the
 * other parts are not used, and the stored or identity number is returned, cut to the width.
 * ReconTattooNumber can recover a sequence from the stored number and may end up without one,
 * while BuildTattooNumber falls back on the animal number and so has one whenever there is a mark.
 */
#include "common/animal/tattoo.h"

#include "common/animal/identitystructure.h"
#include "common/errorhandler.h"
#include "common/textutils.h"
#include "dictionary/generated/HDATA01B.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"

namespace vlk::common {

using namespace vlk::dict;

namespace {

// The parts fill this width exactly: 4 for the mark, 2 for the year, 4 for the sequence.
constexpr std::size_t kTattooWidth = 10;
constexpr std::size_t kMarkWidth = 4;
constexpr std::size_t kSequenceWidth = 4;

std::string lastFour(std::string_view text)
{
    // Blanks go first so that they do not take up any of the four places: "0012345 " gives "2345".
    // A shorter text such as "57" comes back as it is, and the callers pad it.
    const std::string_view t = trimmed(text);
    return std::string(t.size() > kSequenceWidth ? t.substr(t.size() - kSequenceWidth) : t);
}

// The last two digits of the birth year; none without a birth date.
std::string birthYear(Date birth)
{
    if (birth.isNull()) return {};
    // Both digits are written out, so 2007 gives 7 and then "07", not "7".
    const int y = birth.year() % 100;
    return std::string{static_cast<char>('0' + y / 10), static_cast<char>('0' + y % 10)};
}

// The mark of the flock/breed membership valid on the birth date; blank when
// none is. A missing flock/breed record ends the procedure.
std::string markOnBirthDate(DataContext& ctx, std::uint16_t flock, std::string_view breed, Date birth,
                            std::string_view procedure, std::uint16_t step, std::string_view animal)
{
    auto params = ctx.access<HDHBRB99>();
    // The clear has to stay ahead of the key fields, which it would otherwise wipe.
    params->clear();
    params.rec().HRDNUMB = flock;
    params.rec().BRDCODE = assignString(breed, 3);
    fetchOrHalt(params.manager(), HDHBBZ::FLKNUMBBRDCODEK, procedure, step,
                "Unable to read Flock/Breed record for: " + std::string(animal));
    return FlockDesignationMarkOn(ctx, params.rec().BRDNUMB, birth);
}

std::string layout(std::string_view mark, std::string_view year, std::string_view sequence)
{
    // The mark is blank-filled so that the year starts at position 5: "AB", "07" and "0012" give
    // "AB  070012". An empty year leaves no gap; the sequence then follows the mark's four
    // positions directly.
    return assignString(padded(mark, kMarkWidth) + std::string(year) + std::string(sequence), kTattooWidth);
}

}  // namespace

std::string ReconTattooNumber(DataContext& ctx, std::uint16_t flock, std::string_view breed,
                              std::string_view flockSequence, std::string_view sequence, std::string_view year,
                              std::string_view mark, std::string_view storedTattoo, Date birth)
{
    const std::string_view stored = clip(storedTattoo);
    std::string hdm(trimmed(mark));
    if (hdm.empty()) hdm = markOnBirthDate(ctx, flock, breed, birth, "ReconTattooNumber", 26, stored);

    const std::string_view y = clip(year);
    // "2007" and "07" both give "07", "7" is filled to "07", and a blank year falls back to the
    // birth date.
    const std::string yy = y.size() >= 2 ? std::string(y.substr(y.size() - 2))
                           : y.size() == 1 ? "0" + std::string(y)
                                           : birthYear(birth);

    std::string seq;
    if (!clip(sequence).empty()) seq = LEFTPADSTRING(sequence, "0", kSequenceWidth);
    else if (!trimmed(flockSequence).empty()) seq = LEFTPADSTRING(lastFour(flockSequence), "0", kSequenceWidth);

    // The search needs the mark, because mark and year form the prefix that has to precede the
    // sequence.
    if (seq.empty() && !hdm.empty()) {
        // The stored number may carry the mark clipped or, as tattoos are
        // laid out, blank-filled to its 4 positions.
        for (const std::string& prefix : {hdm + yy, padded(hdm, kMarkWidth) + yy}) {
            // A stored number no longer than the prefix has nothing left to read. With mark "AB"
            // and year "07", "AB0712" matches the first prefix and leaves "12", which becomes
            // "0012"; "AB  070012" matches only the second.
            if (stored.size() <= prefix.size() || stored.substr(0, prefix.size()) != prefix) continue;
            const std::string_view rest = stored.substr(prefix.size(), kSequenceWidth);
            if (!trimmed(rest).empty()) {
                seq = LEFTPADSTRING(rest, "0", kSequenceWidth);
                break;
            }
        }
    }

    return hdm.empty() ? assignString(stored, kTattooWidth) : layout(hdm, yy, seq);
}

std::string BuildTattooNumber(DataContext& ctx, std::uint16_t flock, std::string_view breed,
                              std::string_view flockSequence, std::string_view sequence, std::string_view year,
                              std::string_view mark, std::string_view identity, Date birth, std::uint32_t animal)
{
    const std::string_view iden = trimmed(identity);
    std::string hdm(trimmed(mark));
    if (hdm.empty()) hdm = markOnBirthDate(ctx, flock, breed, birth, "BuildTattooNumber", 27, iden);
    // Returning here spares the work on year and sequence, which mean nothing without a mark.
    if (hdm.empty()) return assignString(iden, kTattooWidth);

    const std::string_view y = clip(year);
    const std::string yy = y.size() == 4 ? std::string(y.substr(2)) : !y.empty() ? std::string(y) : birthYear(birth);

    // The last resort is the end of the animal number: 123456 gives "3456" and 42 gives "0042".
    std::string seq;
    if (!clip(sequence).empty()) seq = LEFTPADSTRING(sequence, "0", kSequenceWidth);
    else if (!trimmed(flockSequence).empty()) seq = LEFTPADSTRING(lastFour(flockSequence), "0", kSequenceWidth);
    else seq = LEFTPADSTRING(lastFour(std::to_string(animal)), "0", kSequenceWidth);

    return layout(hdm, yy, seq);
}

}  // namespace vlk::common
