#include "devices/hftaglookups.h"

#include "common/lookups.h"

#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/HDATA07A.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"

namespace vlk::devices::hftag {

using namespace vlk::common;

using namespace vlk::dict;

namespace {


void missing(DataContext& ctx, std::string_view procedure, int rc, std::string_view table, const std::string& message)
{
    GLOBALERRORHANDLER(ctx, procedure, 1, 1, rc, table, ErrorManager::lastError().text, message);
}

}  // namespace

std::string systemCode(DataContext& ctx, std::uint16_t number)
{
    return GetExtSystemCodeData(ctx, number);
}

std::uint16_t systemCodeNumber(DataContext& ctx, std::string_view category, std::string_view breed,
                               std::string_view code)
{
    return GetIntSystemCodeData(ctx, category, breed, code);
}

CodeText productionGroup(DataContext& ctx, std::uint32_t group)
{
    CodeText t;
    t.code = GetExtProductionGroup(ctx, group, &t.description);
    return t;
}

CodeText feedingGroup(DataContext& ctx, std::uint32_t group)
{
    CodeText t;
    t.code = GetExtFeedingGroup(ctx, group, &t.description);
    return t;
}

CodeText userCode(DataContext& ctx, std::uint16_t number)
{
    CodeText t;
    t.code = GetExtUserCodeData(ctx, number, &t.description);
    return t;
}

std::string parentIdentity(DataContext& ctx, std::uint32_t animal, Parent parent)
{
    // An animal without a pedigree record simply has no parents to show; a
    // search listing candidates must not end over it.
    auto pedigree = ctx.access<ZADATA01BZ>();
    pedigree->clear();
    pedigree.rec().ANIMNUMB = animal;
    if (pedigree->fetch(ADPEDZ::ANIMNUMBK) != 0) return {};
    const std::uint32_t number = parent == Parent::Sire ? pedigree.rec().SIRENUMB : pedigree.rec().GDAMNUMB;
    if (number == 0) return {};
    auto master = ctx.access<ZADATA01AD>();
    master->clear();
    master.rec().ANIMNUMB = number;
    if (const int rc = master->fetch(ADAMDD::ANIMNUMBK); rc != 0)
        missing(ctx, parent == Parent::Sire ? "GetExtBiologicalSireInformation" : "GetExtBiologicalDamInformation",
                rc, "ZADATA01AD", "Unable to Read Master Animal Record");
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
    p.productionGroup = productionGroup(ctx, animal.PRODNUMB);
    p.feedingGroup = feedingGroup(ctx, animal.FEEDNUMB);
    p.whereIs = userCode(ctx, animal.WISA);
    return p;
}

bool numericText(std::string_view text)
{
    for (char c : clip(text))
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace vlk::devices::hftag
