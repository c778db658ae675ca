/*
 * Settles the flock, breed and period of a fertility analysis by reading the flock, breed and
 * flock-breed tables. Flock 0 and breed "000" stand for all, and fertilityFlockName and
 * fertilityBreedLeft answer them without a read. A typed breed goes through fertilityBreedLeft,
 * which accepts it, names the lookup to run, or for flock 0 passes it on to fertilityBreedChosen.
 * unsettledFlockBreed puts a kept choice through the same checks again, so entering a breed and
 * starting a run follow one set of rules.
 */
#include "analyses/fertilityentries.h"

#include "analyses/reportoptionwindow.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::analyses {

using namespace vlk::dict;

namespace {

// Nullopt means the code is not on file; a breed on file with a blank name gives an empty string
// instead.
std::optional<std::string> breedName(DataContext& ctx, std::string_view code)
{
    auto b = ctx.access<GDATA01A>();
    b->clear();
    b.rec().BRDCODE = std::string(code);
    if (b->fetch(GDBRD::BRDCODEK) != 0) return std::nullopt;
    return std::string(clip(b.rec().BREEDNAME));
}

bool someFlockKeeps(DataContext& ctx, std::string_view code)
{
    auto fb = ctx.access<HDATA01B>();
    fb->clear();
    fb.rec().BRDCODE = std::string(code);
    return fb->fetch(HDHBT::BRDCODEK) == 0;
}

bool flockKeeps(DataContext& ctx, std::uint16_t flock, std::string_view code)
{
    auto fb = ctx.access<HDATA01B>();
    fb->clear();
    fb.rec().HRDNUMB = flock;
    fb.rec().BRDCODE = std::string(code);
    return fb->fetch(HDHBT::FLKNUMBBRDCODEK) == 0;
}

}  // namespace

FertilityEntries openingFertilityEntries(DataContext& ctx, Date today, std::string_view procedure)
{
    FertilityEntries e;
    // Counts days, not a calendar year: from 1 March 2024 it gives 2 March 2023, as 29 February
    // lies between.
    e.choice.start = today.addDays(-365);
    e.choice.end = today;
    const GDSPT::Record system = readSystemParameters(ctx, procedure);
    const OpeningFlock flock = openingFlock(ctx, system);
    e.choice.flock = flock.number;
    e.flockName = flock.number ? flock.name : std::string(AllFlocksText);
    const std::string systemBreed(clip(system.BRDCODE));
    if (!systemBreed.empty())
        if (const auto name = breedName(ctx, systemBreed)) {
            e.choice.breed = systemBreed;
            e.breedName = *name;
        }
    // An empty breedName marks the breed as still open, also when the system's breed code is not
    // on file.
    if (flock.number != 0 && e.breedName.empty())
        if (const auto only = onlyMembership(ctx, flock.number)) {
            e.choice.breed = only->breed;
            e.breedName = breedName(ctx, only->breed).value_or("");
        }
    // Also reached when the only breed has no name on file, so the code set above must be
    // overwritten together with the name.
    if (e.breedName.empty()) {
        e.choice.breed = "000";
        e.breedName = std::string(AllBreedsText);
    }
    return e;
}

std::optional<std::string> fertilityFlockName(DataContext& ctx, std::uint16_t flock)
{
    if (flock == 0) return std::string(AllFlocksText);
    auto f = ctx.access<HDATA01A>();
    f->clear();
    f.rec().HRDNUMB = flock;
    if (f->fetch(HDHBS::FLKNUMBK) != 0) return std::nullopt;
    return std::string(clip(f.rec().HERDNAME));
}

BreedLeft fertilityBreedLeft(DataContext& ctx, std::uint16_t flock, std::string_view typed)
{
    BreedLeft b;
    b.code = typedBreedCode(typed);
    if (b.code == "000") {
        b.name = std::string(AllBreedsText);
        return b;
    }
    const auto name = breedName(ctx, b.code);
    if (flock == 0) {
        if (!name) {
            b.next = BreedLeft::Next::LookupBreeds;
            return b;
        }
        return fertilityBreedChosen(ctx, flock, b.code);
    }
    // Membership decides here, not the breed table: a breed the flock keeps is accepted with a
    // blank name if the table lacks it.
    if (!flockKeeps(ctx, flock, b.code)) {
        b.next = BreedLeft::Next::LookupFlockBreeds;
        return b;
    }
    b.name = name.value_or("");
    return b;
}

BreedLeft fertilityBreedChosen(DataContext& ctx, std::uint16_t flock, std::string_view code)
{
    BreedLeft b;
    b.code = std::string(code);
    if (flock == 0 && !someFlockKeeps(ctx, code)) {
        b.code.clear();
        b.next = BreedLeft::Next::Refuse;
        b.warning = "The Breed Selected is not Represented in any of the Flock(s)";
        return b;
    }
    b.name = breedName(ctx, code).value_or("");
    return b;
}

void takeBreedLeft(FertilityEntries& e, const BreedLeft& b)
{
    e.choice.breed = b.code;
    e.breedName = b.name;
}

std::optional<FlockBreedField> unsettledFlockBreed(DataContext& ctx, const FertilityChoice& choice)
{
    if (!fertilityFlockName(ctx, choice.flock)) return FlockBreedField::Flock;
    // Tested first because typedBreedCode turns a blank into "000", which would pass as all
    // breeds.
    if (choice.breed.empty()) return FlockBreedField::Breed;
    const BreedLeft b = fertilityBreedLeft(ctx, choice.flock, choice.breed);
    // The code comparison refuses one not in its kept form: "7" comes back as "007" and differs.
    if (b.next != BreedLeft::Next::Accept || b.code != choice.breed) return FlockBreedField::Breed;
    return std::nullopt;
}

}  // namespace vlk::analyses
