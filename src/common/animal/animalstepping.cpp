/*
 * Finds one animal by number or identity, and steps along the identity key to the nearest record a
 * skip predicate lets through. femaleStepping and everyAnimalStepping look up their codes once and
 * build the predicate; stepAnimal then applies it to each record it passes after finding the shown
 * one.
 */
#include "common/animal/animalstepping.h"

#include <array>
#include <cctype>
#include <string>

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::common {

using namespace vlk::dict;

namespace {

// The numbers of the codes of one category, "000" breed; a code that is not
// on file gives 0, which no animal's code equals.
template <std::size_t N>
std::array<std::uint16_t, N> numbers(DataContext& ctx, std::string_view category,
                                     const std::array<std::string_view, N>& codes)
{
    std::array<std::uint16_t, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        const common::SystemCodeRead read = common::FindSystemCode(ctx, category, "000", codes[i]);
        out[i] = read.found() ? read.number : std::uint16_t{0};
    }
    return out;
}

// Case and whatever clip removes do not count. The sizes are compared first, so the loop cannot
// run past the end of b.
bool sameIdentity(std::string_view a, std::string_view b)
{
    a = clip(a);
    b = clip(b);
    if (a.size() != b.size()) return false;
    // std::tolower is undefined for negative values other than EOF, hence the casts for characters
    // above 127.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

std::optional<ADAMD::Record> readShownAnimal(DataContext& ctx, std::uint32_t animal, UserPort& port, Icon icon)
{
    if (animal == 0) return std::nullopt;
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a.rec().ANIMNUMB = animal;
    if (const int rc = a->fetch(ADAMDZ::ANIMNUMBK); rc != 0) {
        port.message("Unable to read Animal record:\r" + std::string(clip(common::readErrorText(ctx, rc))), "Warning",
                     icon, Button::Ok);
        return std::nullopt;
    }
    return a.rec();
}

std::string animalCaption(std::string_view prefix, const ADAMD::Record& animal)
{
    std::string caption = std::string(prefix) + std::string(clip(animal.IDENNUMB));
    if (!clip(animal.NAME).empty()) caption += " - " + std::string(clip(animal.NAME));
    return caption;
}

std::optional<ADAMD::Record> animalByIdentity(DataContext& ctx, std::string_view identity)
{
    if (clip(identity).empty()) return std::nullopt;
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a.rec().IDENNUMB = std::string(clip(identity));
    // Any failed fetch counts as not found and tells the user nothing, unlike readShownAnimal.
    if (a->fetch(ADAMDZ::IDENNUMBK) != 0) return std::nullopt;
    return a.rec();
}

bool femaleAnimal(DataContext& ctx, const ADAMD::Record& animal)
{
    return common::genderClass(common::GetExtSystemCodeData(ctx, animal.GENDER)) == common::GenderClass::Female;
}

StepSkip femaleStepping(DataContext& ctx, bool inFlockOpen)
{
    const auto rams = numbers<2>(ctx, "GENC", {"002", "004"});
    const auto living = numbers<2>(ctx, "CANC", {"000", "001"});
    // The numbers are captured by value because the predicate outlives this call; stepping then
    // compares integers and reads no codes.
    return [rams, living, inFlockOpen](const ADAMD::Record& r) {
        // Tests for the male codes, so a gender number matching neither is kept here, whereas
        // everyAnimalStepping treats a number outside its two female codes as not female.
        if (r.GENDER == rams[0] || r.GENDER == rams[1]) return true;
        return inFlockOpen && r.INHRDSTATUS != living[0] && r.INHRDSTATUS != living[1];
    };
}

StepSkip everyAnimalStepping(DataContext& ctx, bool inFlockOpen, bool malesOpen)
{
    const auto ewes = numbers<2>(ctx, "GENC", {"001", "003"});
    const auto living = numbers<2>(ctx, "CANC", {"000", "001"});
    return [ewes, living, inFlockOpen, malesOpen](const ADAMD::Record& r) {
        const bool female = r.GENDER == ewes[0] || r.GENDER == ewes[1];
        // With both lists open, a male is skipped here and a ewe in the flock by the next line, so
        // nothing is left to show. With neither open, both tests are false and no animal is
        // skipped.
        if (inFlockOpen && (!female || (r.INHRDSTATUS != living[0] && r.INHRDSTATUS != living[1]))) return true;
        return malesOpen && female;
    };
}

std::optional<ADAMD::Record> stepAnimal(DataContext& ctx, std::string_view identity, std::uint16_t flock,
                                        StepDirection direction, const StepSkip& skip)
{
    if (clip(identity).empty()) return std::nullopt;
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a.rec().IDENNUMB = std::string(clip(identity));
    a->setPosition(ADAMDZ::IDENNUMBK);
    // The shown animal's own record among those of its identity.
    while (true) {
        // Leaving at the first different identity keeps a missing animal from sending the search
        // through the rest of the table.
        if (a->next() != 0 || !sameIdentity(a.rec().IDENNUMB, identity)) return std::nullopt;
        // One identity can occur in several flocks. If "A1" is met in flock 3 and then in flock 7,
        // a search for flock 7 passes the first and stops on the second; Up from there offers the
        // "A1" of flock 3, unless it is skipped.
        if (a.rec().HRDNUMB == flock) break;
    }
    // Moves from the position the search above left, so the shown record itself is not offered
    // again.
    while ((direction == StepDirection::Up ? a->previous() : a->next()) == 0)
        if (!skip(a.rec())) return a.rec();
    return std::nullopt;
}

}  // namespace vlk::common
