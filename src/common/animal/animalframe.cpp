/*
 * Each check takes a number stored on an animal, has codeOf look up its code text and compares
 * that with fixed codes. inFlockForInsert first reads the animal by number and quietly answers
 * false when that fails, while an unreadable code ends the procedure.
 */
#include "common/animal/animalframe.h"

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::common {

using namespace vlk::dict;

namespace {

std::string codeOf(DataContext& ctx, std::uint16_t number, std::string_view procedure, std::uint16_t step,
                   std::string_view message)
{
    const SystemCodeRead read = FindSystemCodeNumber(ctx, number);
    if (!read.found()) haltOnFailedRead(ctx, read, procedure, step, message);
    // Copied into a string of its own, since the clipped code belongs to the local read result and
    // ends with it.
    return std::string(clip(read.code));
}

}  // namespace

bool bredFemale(DataContext& ctx, const ADAMD::Record& animal, std::string_view procedure, std::uint16_t step)
{
    return codeOf(ctx, animal.GENDER, procedure, step, "Unable to read Animal's Gender Code") == "001";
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
