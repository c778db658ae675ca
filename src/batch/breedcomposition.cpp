#include "batch/breedcomposition.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/animal/breedcomposition.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADATA01D.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

namespace vlk::batch {

using namespace vlk::dict;

namespace {

constexpr std::string_view kProcedure = BreedCompositionProcedure;
constexpr std::string_view kCaption = "Re-Calculate Breed Composition Percentages...";

struct Animal {
    std::uint32_t number = 0;
    Date born;
    std::string identity;
    std::string breed;
};

std::vector<Animal> animalsByAge(DataContext& ctx)
{
    std::vector<Animal> animals;
    auto a = ctx.access<ADATA01A>();
    a->clear();
    a->setOrder(ADAMD::ANIMNUMBK);
    while (a->next() == 0)
        animals.push_back({a.rec().ANIMNUMB, a.rec().BRTDATE, std::string(clip(a.rec().IDENNUMB)),
                           std::string(clip(a.rec().BRDCODE))});
    // No birth date sorts first, being the lowest count.
    std::stable_sort(animals.begin(), animals.end(),
                     [](const Animal& x, const Animal& y) { return x.born < y.born; });
    return animals;
}

struct Parents {
    std::uint32_t sire = 0;
    std::uint32_t dam = 0;
};

std::unordered_map<std::uint32_t, Parents> pedigrees(DataContext& ctx)
{
    std::unordered_map<std::uint32_t, Parents> parents;
    auto p = ctx.access<ADATA01B>();
    p->clear();
    p->setOrder(ADPED::ANIMNUMBK);
    while (p->next() == 0) parents.emplace(p.rec().ANIMNUMB, Parents{p.rec().SIRENUMB, p.rec().GDAMNUMB});
    return parents;
}

void emptyCompositions(DataContext& ctx)
{
    auto rows = ctx.access<ADATA01D>();
    if (const int rc = rows->removeAll(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, kProcedure, 4, 1, rc, ADATA01D_decl.label, common::readErrorText(ctx, rc),
                                   "Unable to Delete Breed Composition record");
}

}  // namespace

CompositionRebuilt ReCalculateBreedComposition(DataContext& ctx)
{
    CompositionRebuilt done;
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, kProcedure, 7, "ADATA01A,ADATA01D");
    const std::vector<Animal> animals = animalsByAge(ctx);
    const std::unordered_map<std::uint32_t, Parents> parents = pedigrees(ctx);
    ProgressScope progress(ctx.errors().port(), kCaption, static_cast<std::int64_t>(animals.size()), false);
    progress.step(0, "Clearing Breed Composition Table...");
    emptyCompositions(ctx);
    std::unordered_map<std::uint32_t, std::vector<common::BreedShare>> rebuilt;
    rebuilt.reserve(animals.size());
    static const std::vector<common::BreedShare> none;
    const auto sharesOf = [&](std::uint32_t parent) -> const std::vector<common::BreedShare>& {
        const auto it = parent == 0 ? rebuilt.end() : rebuilt.find(parent);
        return it == rebuilt.end() ? none : it->second;
    };
    auto rows = ctx.access<ADATA01D>();
    for (const Animal& animal : animals) {
        const auto links = parents.find(animal.number);
        if (links == parents.end())
            common::GLOBALERRORHANDLER(ctx, kProcedure, 9, 1, ErrorCode::NoRecord, ADATA01B_decl.label,
                                       common::readErrorText(ctx, ErrorCode::NoRecord),
                                       "Unable the Read Pedigree Record (" + animal.identity + " - " +
                                           std::to_string(animal.number) + ")");
        const Parents& p = links->second;
        std::vector<common::BreedShare> halves = common::halvesOf(sharesOf(p.sire), sharesOf(p.dam));
        const bool fromParents = !halves.empty() && ((p.sire != 0 && p.dam != 0) || common::crossBreedCode(animal.breed));
        std::vector<common::BreedShare> shares =
            common::compositionRows(std::move(halves), p.sire != 0 && p.dam != 0, animal.breed);
        for (const common::BreedShare& share : shares) {
            rows->clear();
            rows.rec().ANIMNUMB = animal.number;
            rows.rec().BRDCODE = share.breed;
            rows.rec().PERCENTAGE = share.percentage;
            if (const int rc = rows->tryInsert(); rc != 0)
                common::GLOBALERRORHANDLER(ctx, kProcedure, fromParents ? 16 : 17, 1, rc, ADATA01D_decl.label,
                                           common::readErrorText(ctx, rc), "Unable to Add Breed Composition record");
            ++done.rows;
        }
        if (!shares.empty()) rebuilt.emplace(animal.number, std::move(shares));
        ++done.animals;
        progress.step(done.animals, "Calculate Breed Composition Percentages...");
    }
    common::commitOrHalt(scope, ctx, kProcedure, 7, "ADATA01A,ADATA01D");
    return done;
}

}  // namespace vlk::batch
