/*
 * Looks up an animal's parents through its pedigree record and returns their identity numbers,
 * with further details on request. The three GetExt functions differ only in the parent they
 * choose, the procedure name they report and the outputs they offer; parentInformation does the
 * work and halts on a failed read. identityOfAnimal and parentIdentities serve callers that can go
 * on without a record: they answer a failed read with empty text.
 */
#include "common/animal/parentinformation.h"

#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::common {

using namespace vlk::dict;

namespace {

enum class Parent { Sire, BiologicalDam, SurrogateDam };

// Where the caller wants the parent's details; a null pointer means that detail is not wanted and
// is skipped.
struct Outputs {
    std::uint32_t* number;
    std::uint16_t* flock;
    Date* birthDate;
    std::string* name;
    std::string* breed;
    std::uint16_t* lactation;
};

// Goes from the animal to its pedigree record, from there to the chosen parent's number, and then
// to that parent's master record. The result is the parent's identity number, empty when no parent
// is recorded.
std::string parentInformation(DataContext& ctx, std::string_view procedure, Parent which, std::uint32_t animal,
                              const Outputs& out)
{
    // Reset before any read, so that the early return for an unrecorded parent leaves zeros and
    // empty texts, not values from an earlier call.
    if (out.number) *out.number = 0;
    if (out.flock) *out.flock = 0;
    if (out.birthDate) *out.birthDate = Date();
    if (out.name) out.name->clear();
    if (out.breed) out.breed->clear();
    if (out.lactation) *out.lactation = 0;

    auto pedigree = ctx.access<ZADATA01BZ>();
    pedigree->clear();
    pedigree.rec().ANIMNUMB = animal;
    fetchOrHalt(pedigree.manager(), ADPEDZ::ANIMNUMBK, procedure, 2, "Unable to Read Master Pedigree Record");
    const auto& p = pedigree.rec();
    const std::uint32_t number = which == Parent::Sire            ? p.SIRENUMB
                                 : which == Parent::BiologicalDam ? p.GDAMNUMB
                                                                  : p.SDAMNUMB;
    // An unrecorded parent is a normal result, while a missing pedigree record has already halted
    // above.
    if (number == 0) return {};

    auto parent = ctx.access<ZADATA01AD>();
    parent->clear();
    parent.rec().ANIMNUMB = number;
    // Step 1 marks a failure on the parent's master record, step 2 one on the animal's pedigree.
    fetchOrHalt(parent.manager(), ADAMDD::ANIMNUMBK, procedure, 1, "Unable to Read Master Animal Record");
    const auto& a = parent.rec();
    if (out.number) *out.number = a.ANIMNUMB;
    if (out.flock) *out.flock = a.HRDNUMB;
    if (out.birthDate) *out.birthDate = a.BRTDATE;
    if (out.name) *out.name = std::string(trimmed(a.NAME));
    if (out.breed) *out.breed = std::string(trimmed(a.BRDCODE));
    if (out.lactation) *out.lactation = a.LACTNUMB;
    return std::string(clip(a.IDENNUMB));
}

}  // namespace

std::string GetExtBiologicalSireInformation(DataContext& ctx, std::uint32_t animal, std::uint32_t* sire,
                                            std::uint16_t* flock, Date* birthDate, std::string* name,
                                            std::string* breed)
{
    // The null in last place is the lactation, which this function does not offer.
    return parentInformation(ctx, "GetExtBiologicalSireInformation", Parent::Sire, animal,
                             {sire, flock, birthDate, name, breed, nullptr});
}

std::string GetExtBiologicalDamInformation(DataContext& ctx, std::uint32_t animal, std::uint32_t* dam,
                                           std::uint16_t* flock, Date* birthDate, std::string* name,
                                           std::string* breed, std::uint16_t* lactation)
{
    return parentInformation(ctx, "GetExtBiologicalDamInformation", Parent::BiologicalDam, animal,
                             {dam, flock, birthDate, name, breed, lactation});
}

std::string GetExtSurrogateDamInformation(DataContext& ctx, std::uint32_t animal, std::uint32_t* dam,
                                          std::uint16_t* flock, Date* birthDate, std::string* name,
                                          std::string* breed)
{
    return parentInformation(ctx, "GetExtSurrogateDamInformation", Parent::SurrogateDam, animal,
                             {dam, flock, birthDate, name, breed, nullptr});
}

std::string identityOfAnimal(DataContext& ctx, std::uint32_t animal)
{
    // Number 0 means no animal and is answered without a read.
    if (animal == 0) return {};
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a.rec().ANIMNUMB = animal;
    return a->fetch(ADAMDZ::ANIMNUMBK) == 0 ? a.rec().IDENNUMB : std::string();
}

ParentIdentities parentIdentities(DataContext& ctx, std::uint32_t animal)
{
    auto ped = ctx.access<ZADATA01BA>();
    ped->clear();
    ped.rec().ANIMNUMB = animal;
    // Without a pedigree record both identities are empty, the same result as for an animal whose
    // parents are not recorded.
    if (ped->fetch(ADPSIRE::ANIMNUMBK) != 0) return {};
    const std::uint32_t sire = ped.rec().SIRENUMB;
    const std::uint32_t dam = ped.rec().GDAMNUMB;
    // Each parent is looked up separately, so one that is unknown or cannot be read leaves only
    // its own identity empty.
    return {identityOfAnimal(ctx, sire), identityOfAnimal(ctx, dam)};
}

}  // namespace vlk::common
