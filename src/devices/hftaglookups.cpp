/*
 * Gathers what is shown of one animal from the pedigree, master and code tables. A parent is found
 * in two reads, first the animal's pedigree record and then the master record of the number found
 * there, while the particulars are copied from a record the caller has already read.
 */
#include "devices/hftaglookups.h"

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/HDATA07A.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"

namespace vlk::devices::hftag {

using namespace vlk::common;

using namespace vlk::dict;

std::string parentIdentity(DataContext& ctx, std::uint32_t animal, Parent parent)
{
    // An animal without a pedigree record simply has no parents to show; a
    // search listing candidates must not end over it.
    auto pedigree = ctx.access<ZADATA01BZ>();
    pedigree->clear();
    pedigree.rec().ANIMNUMB = animal;
    if (pedigree->fetch(ADPEDZ::ANIMNUMBK) != 0) return {};
    const std::uint32_t number = parent == Parent::Sire ? pedigree.rec().SIRENUMB : pedigree.rec().GDAMNUMB;
    // Zero stands for no parent recorded; without this test the read below would look for animal 0
    // and treat the miss as an error.
    if (number == 0) return {};
    auto master = ctx.access<ZADATA01AD>();
    master->clear();
    master.rec().ANIMNUMB = number;
    // Once the pedigree names a parent, its master record is expected to exist, so a miss goes to
    // fetchOrHalt instead of giving a blank.
    fetchOrHalt(master.manager(), ADAMDD::ANIMNUMBK,
                parent == Parent::Sire ? "GetExtBiologicalSireInformation" : "GetExtBiologicalDamInformation", 1,
                "Unable to Read Master Animal Record");
    return std::string(clip(master.rec().IDENNUMB));
}

AnimalParticulars particularsOf(DataContext& ctx, const ADAMD::Record& animal)
{
    AnimalParticulars p;
    p.animal = animal.ANIMNUMB;
    p.identity = clip(animal.IDENNUMB);
    p.flock = animal.HRDNUMB;
    p.tag = clip(animal.ELTNUMB);
    p.birth = animal.BRTDATE;
    // The call returns the code and writes the description through the pointer, so one call fills
    // both halves of the CodeText.
    p.productionGroup.code = GetExtProductionGroup(ctx, animal.PRODNUMB, &p.productionGroup.description);
    p.feedingGroup.code = GetExtFeedingGroup(ctx, animal.FEEDNUMB, &p.feedingGroup.description);
    p.whereIs.code = GetExtUserCodeData(ctx, animal.WISA, &p.whereIs.description);
    return p;
}

bool numericText(std::string_view text)
{
    // Only trailing blanks are cut: "12 " passes, " 12" does not.
    for (char c : clip(text))
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace vlk::devices::hftag
