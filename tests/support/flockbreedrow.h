// A flock/breed row as the flock settings' form stores it, for the window
// tests of the areas that read it: the breed's and the grade status's
// defaults and its growth standards, in one write scope. Tests that include
// it link the settings area.
#pragma once

#include <cstdint>
#include <string>

#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "runtime/datacontext.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"
#include "settings/flockbreedgeneral.h"
#include "settings/newflockbreed.h"

namespace vlk::test {

// 0 when the row was written.
inline int addFlockBreedRow(DataContext& ctx, std::uint32_t number, std::uint16_t flock, const char* breed,
                            const char* structure = "F")
{
    auto b = ctx.access<dict::HDATA01B>();
    b->clear();
    settings::primeFlockBreed(b.rec(), flock);
    b.rec().BRDNUMB = number;
    b.rec().BRDCODE = breed;
    b.rec().REGSTATUS = "G";
    const auto found = settings::findBreed(ctx, breed);
    const std::string species = found ? found->species : std::string();
    settings::ApplyBreedDefaults(ctx, b.rec(), species);
    settings::ApplyStatusDefaults(ctx, b.rec(), species);
    b.rec().STRUCTIDEN = structure;
    WriteScope scope(ctx);
    if (const int rc = b->insert(); rc != 0) return rc;
    settings::SeedGrowthStandards(ctx, number, species);
    return scope.commit();
}

// Flock `flock` named `name` keeping `breed` in row 1 as the form stores it:
// 0 when both were written.
inline int addFlockKeeping(DataContext& ctx, std::uint16_t flock, const char* name, const char* breed)
{
    auto f = ctx.access<dict::HDATA01A>();
    f->clear();
    f.rec().HRDNUMB = flock;
    f.rec().HERDNAME = name;
    if (const int rc = f->insert(); rc != 0) return rc;
    return addFlockBreedRow(ctx, 1, flock, breed);
}

}  // namespace vlk::test
