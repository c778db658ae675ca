#include "common/animal/animalframe.h"

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::common {

using namespace vlk::dict;

namespace {

std::string text(std::string_view stored)
{
    return std::string(clip(stored));
}

std::string codeOf(DataContext& ctx, std::uint16_t number, std::string_view procedure, std::uint16_t step,
                   std::string_view message)
{
    const SystemCodeRead read = FindSystemCodeNumber(ctx, number);
    if (!read.found()) haltOnFailedRead(ctx, read, procedure, step, message);
    return std::string(clip(read.code));
}

// The numbers of system codes by category and code (breed "000"); 0 for one not on file.
std::uint16_t numberOf(DataContext& ctx, std::string_view category, std::string_view code)
{
    const SystemCodeRead read = FindSystemCode(ctx, category, "000", code);
    return read.found() ? read.number : 0;
}

}  // namespace

std::optional<ShownAnimal> findAnimalByIdentity(DataContext& ctx, std::string_view identity)
{
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a.rec().IDENNUMB = std::string(clip(identity));
    a->setRange(ADAMDZ::IDENNUMBK, 1);
    if (a->next() != 0) return std::nullopt;
    const ADAMD::Record& r = a.rec();
    return ShownAnimal{r.ANIMNUMB, text(r.IDENNUMB), text(std::string_view(r.NAME).substr(0, 30)), r.HRDNUMB};
}

std::optional<ADAMD::Record> readShownRecord(DataContext& ctx, std::uint32_t number)
{
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a.rec().ANIMNUMB = number;
    if (number == 0 || a->fetch(ADAMDZ::ANIMNUMBK) != 0) return std::nullopt;
    return a.rec();
}

ShownAnimal shownAnimalOf(DataContext& ctx, const ADAMD::Record& r, std::string_view procedure, std::uint16_t step)
{
    ShownAnimal shown{r.ANIMNUMB, text(r.IDENNUMB), text(std::string_view(r.NAME).substr(0, 30)), r.HRDNUMB};
    shown.female = codeOf(ctx, r.GENDER, procedure, step, "Unable to read Animal's Gender Code") == "001";
    return shown;
}

std::uint32_t stepAnimal(DataContext& ctx, std::string_view identity, std::uint16_t flock, bool up, bool inFlockOnly)
{
    if (clip(identity).empty()) return 0;
    const std::uint16_t rams[] = {numberOf(ctx, "GENC", "002"), numberOf(ctx, "GENC", "004")};
    const std::uint16_t inFlock[] = {numberOf(ctx, "CANC", "000"), numberOf(ctx, "CANC", "001")};
    auto a = ctx.access<ZADATA01AZ>();
    // The shown animal's place: among those of its identity, the one of its flock.
    a->clear();
    a.rec().IDENNUMB = std::string(clip(identity));
    a->setPosition(ADAMDZ::IDENNUMBK);
    bool placed = false;
    while (a->next() == 0 && equalKeyText(a.rec().IDENNUMB, identity))
        if (a.rec().HRDNUMB == flock) {
            placed = true;
            break;
        }
    if (!placed) return 0;
    // From there along the whole key.
    while ((up ? a->previous() : a->next()) == 0) {
        const ADAMD::Record& r = a.rec();
        if (r.GENDER != 0 && (r.GENDER == rams[0] || r.GENDER == rams[1])) continue;
        if (inFlockOnly && r.INHRDSTATUS != inFlock[0] && r.INHRDSTATUS != inFlock[1]) continue;
        return r.ANIMNUMB;
    }
    return 0;
}

bool inFlockForInsert(DataContext& ctx, std::uint32_t animal, std::string_view procedure, std::uint16_t step)
{
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a.rec().ANIMNUMB = animal;
    if (a->fetch(ADAMDZ::ANIMNUMBK) != 0) return false;
    const std::string code =
        codeOf(ctx, a.rec().INHRDSTATUS, procedure, step, "Unable to read Animal's In-Flock Status Code");
    return code == "000" || code == "001";
}

}  // namespace vlk::common
