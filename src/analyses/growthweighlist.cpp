/*
 * Compiles a weigh list: it walks the animals in identity order, keeps those the filter block
 * passes and writes a WRKTAB02 row for each. The helpers that return text look up one part of a
 * row and give blank when a link in the chain is missing. The group codes must be in the row
 * before groupText picks one of them as the group break and the front of the sort text.
 */
#include "analyses/growthweighlist.h"

#include <map>
#include <optional>
#include <string>

#include "analyses/groupanimallists.h"
#include "common/animal/animalages.h"
#include "common/animal/grouphistory.h"
#include "common/codes/codes.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW03A.h"
#include "dictionary/generated/ADGRW08A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA04A.h"
#include "dictionary/generated/HDATA04B.h"
#include "dictionary/generated/WRKTAB02.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::analyses {

using namespace vlk::dict;

namespace {

// Takes two reads: the pedigree record gives the sire's number, and that number gives the
// identity. A missing pedigree record, a sire number of 0 and a sire not on file all end in blank
// text without a note.
std::string sireIdentityWeighList(DataContext& ctx, std::uint32_t animal)
{
    auto ped = ctx.access<ZADATA01BA>();
    ped->clear();
    ped.rec().ANIMNUMB = animal;
    if (ped->fetch(ADPSIRE::ANIMNUMBK) != 0 || ped.rec().SIRENUMB == 0) return {};
    auto sire = ctx.access<ZADATA01AZ>();
    sire->clear();
    sire.rec().ANIMNUMB = ped.rec().SIRENUMB;
    return sire->fetch(ADAMDZ::ANIMNUMBK) == 0 ? std::string(clip(sire.rec().IDENNUMB)) : std::string();
}

// Gives the sub-group's code only. An animal in a breeding group but in no sub-group gets blank,
// with no fall back to the group's own code.
std::string subGroupCode(DataContext& ctx, const ADAMD::Record& a, std::uint16_t female)
{
    if (a.BRDGNUMB == 0) return {};
    auto g = ctx.access<HDATA04A>();
    g->clear();
    g.rec().GROUPNUMB = a.BRDGNUMB;
    if (g->fetch(HDBGT::GROUPNUMBK) != 0) return {};
    const std::uint32_t sub = a.GENDER == female ? common::GetIntSub_BreedingGroupEwes(ctx, a.ANIMNUMB, a.BRDGNUMB)
                                                 : common::GetIntSub_BreedingGroupRams(ctx, a.ANIMNUMB, a.BRDGNUMB);
    if (sub == 0) return {};
    auto s = ctx.access<HDATA04B>();
    s->clear();
    s.rec().SUBGRPNUM = sub;
    return s->fetch(HDSBG::SUBGRPNUMK) == 0 ? std::string(clip(s.rec().SUBGRPCDE)) : std::string();
}

// Each range holds the animal alone on a key with the date descending, so the first record read is
// the newest. The three reads are independent: one that finds nothing leaves its field as it was,
// and the values may come from different days.
void latestValues(DataContext& ctx, std::uint32_t animal, WRK2::Record& r)
{
    auto w = ctx.access<ADGRW01A>();
    w->clear();
    w.rec().ANIMNUMB = animal;
    w->setRange(ADAWS::ANIMNUMBMEASDATEDK, 1);
    if (w->next() == 0) {
        r.WEIGHT = w.rec().WEIGHT;
        r.ADG = w.rec().ADG;
    }
    auto c = ctx.access<ADGRW03A>();
    c->clear();
    c.rec().ANIMNUMB = animal;
    c->setRange(ADACS::ANIMNUMBEVALDATEDK, 1);
    if (c->next() == 0) r.CONDSCORE = c.rec().CONDSCORE;
    auto f = ctx.access<ADGRW08A>();
    f->clear();
    f.rec().ANIMNUMB = animal;
    f->setRange(ADAFS::ANIMNUMBEVALDATEDK, 1);
    if (f->next() == 0) r.FAMACHA = f.rec().FAMACHA;
}

// The text of the first group filter ticked, blank when none is.
std::string groupText(const common::FilterBlock& block, const WRK2::Record& r)
{
    // The order of the tests is the priority: with production and feeding groups both ticked, the
    // production code is used. If that code is blank the result is blank; the next group is not
    // tried.
    if (block.groups.breedingGroups) return std::string(clip(r.SUBGRPCDE));
    if (block.groups.productionGroups) return std::string(clip(r.PRODGROUP));
    if (block.groups.feedingGroups) return std::string(clip(r.FEEDGROUP));
    if (block.groups.whereIsAnimal) return std::string(clip(r.SYSCODE01));
    return {};
}

}  // namespace

CompileOutcome compileGrowthWeighList(DataContext& ctx, const common::FilterBlock& block, Date today,
                                      WorkerProgress& progress)
{
    common::EMPTYWORKTABLE02(ctx, kGrowthWeighList);
    const std::uint16_t female = femaleGender(ctx);
    const std::uint16_t females[] = {female};
    GroupCodes groups(ctx);
    PubertyAges puberty(ctx);
    CompileOutcome outcome;
    CompileRows rows(ctx, kGrowthWeighList, 11, "WRKTAB02", progress);
    auto animals = ctx.access<ADATA01A>();
    auto row = ctx.access<WRKTAB02>();
    animals->clear();
    animals->setOrder(ADAMD::IDENNUMBK);
    while (animals->next() == 0) {
        rows.read();
        const ADAMD::Record a = animals.rec();
        if (!common::passesFilterBlock(ctx, block, a, females)) continue;
        WRK2::Record& r = rows.next(row, 13);
        r.IDENNUMB = a.IDENNUMB;
        // A lactation number above 0 sets the flag whatever the gender, so an animal that has
        // lambed is aged as a female.
        r.AGE = animalAgeText(puberty, a, a.LACTNUMB > 0 || a.GENDER == female, today, outcome.misses);
        r.SIREIDENNUMB = sireIdentityWeighList(ctx, a.ANIMNUMB);
        r.SUBGRPCDE = subGroupCode(ctx, a, female);
        r.PRODGROUP = groups.productionGroup(a.PRODNUMB);
        r.FEEDGROUP = groups.feedingGroup(a.FEEDNUMB);
        r.SYSCODE01 = common::userCodeOrBlank(ctx, a.WISA);
        latestValues(ctx, a.ANIMNUMB, r);
        // Read back from the row, so this must stay below the lines that fill the group codes.
        const std::string group = groupText(block, r);
        // Group A1 and identity 1234 give A1-1234, which keeps identity order within a group.
        // Without a group the identity stands alone.
        r.STRSORT = group.empty() ? std::string(clip(a.IDENNUMB)) : group + "-" + std::string(clip(a.IDENNUMB));
        r.GRPBREAK = group;
    }
    rows.commit();
    outcome.rows = rows.added();
    return outcome;
}

}  // namespace vlk::analyses
