/*
 * Compiles two growth reports into work tables: one row per animal in identity order, or one row
 * per lamb of the ewes picked in a first pass. Both test the weighings with weighingsPass, fill
 * the row through fillGrowthRow and then build its sort text with sortRow, which reads the fields
 * filled before it. In the progeny report compileParents must commit its WRKTAB01 rows before
 * compileLambs walks them. The sort keys are text, so masses and gains are turned round to list
 * the largest first in ascending order.
 */
#include "analyses/growthanalysis.h"

#include <array>
#include <cstdio>
#include <limits>
#include <optional>

#include "analyses/groupanimallists.h"
#include "common/animal/animalages.h"
#include "common/animal/grouphistory.h"
#include "common/animal/growth.h"
#include "common/codes/codes.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/WRKTAB01.h"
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

// Group break of a row whose sort group is blank, and of all rows when the chosen sort is not by a
// group.
constexpr const char* kNoGroup = "ZZZZZZZZZZZZZZZZZZZZ";

// One weighing's values copied out of the table. The defaults remain in the entries latestTwo
// leaves unfilled.
struct Weighing {
    Date date;
    Decimal mass = Decimal::fromUnits(0, 1);
    std::uint8_t type = 0;
    std::int16_t adg = 0, ada = 0;
};

// The animal's weighings newest first from `upTo` (none: the newest), the
// first two of them.
int latestTwo(DataContext& ctx, std::uint32_t animal, Date upTo, Weighing (&w)[2])
{
    auto t = ctx.access<ADGRW01A>();
    t->clear();
    t.rec().ANIMNUMB = animal;
    // The key runs by descending date, so starting at `upTo` gives that day's weighing first and
    // then older ones. With no limit, the largest possible date starts ahead of them all.
    t.rec().MEASDATE = upTo.isNull() ? Date(std::numeric_limits<std::int32_t>::max()) : upTo;
    // Held to the animal's own weighings: the walk reads none of the next animal's.
    t->setRange(ADAWS::ANIMNUMBMEASDATEDK, 1);
    t->setPosition(ADAWS::ANIMNUMBMEASDATEDK);
    int n = 0;
    // A result below 2 means the remaining entries of w were not touched.
    while (n < 2 && t->next() == 0 && t.rec().ANIMNUMB == animal) {
        w[n++] = {t.rec().MEASDATE, t.rec().WEIGHT, t.rec().WGHTYPE, t.rec().ADG, t.rec().ADA};
    }
    return n;
}

// The newest weighing of `type` up to `upTo` (none: the newest).
std::optional<Date> newestOfType(DataContext& ctx, std::uint32_t animal, std::uint8_t type, Date upTo)
{
    auto t = ctx.access<ADGRW01A>();
    t->clear();
    t.rec().ANIMNUMB = animal;
    t.rec().WGHTYPE = type;
    t.rec().MEASDATE = upTo.isNull() ? Date(std::numeric_limits<std::int32_t>::max()) : upTo;
    // Animal and type are both held and only the date is free, so the first record read is the
    // newest of that type on or before the starting date.
    t->setRange(ADAWS::ANIMNUMBWGHTYPEMEASDATEDK, 2);
    t->setPosition(ADAWS::ANIMNUMBWGHTYPEMEASDATEDK);
    if (t->next() != 0 || t.rec().ANIMNUMB != animal || t.rec().WGHTYPE != type) return std::nullopt;
    return t.rec().MEASDATE;
}

// The weighing conditions: the newest weighing in the period, and of the type.
bool weighingsPass(DataContext& ctx, const GrowthOptions& o, std::uint32_t animal)
{
    if (o.weighDate) {
        // A ticked date condition without an end date turns the animal down before its weighings
        // are read.
        if (o.end.isNull()) return false;
        Weighing w[2];
        // Only the newest weighing up to the end needs testing: if that one is before the start,
        // so are the older ones. For a period of 1 to 31 March, a newest weighing on 20 February
        // fails.
        if (latestTwo(ctx, animal, o.end, w) == 0 || w[0].date < o.start) return false;
    }
    if (o.weighType) {
        // With a period set, the search stops at its end; otherwise the whole history counts. The
        // weighing found need not be the newest of all: for a period of March, one of the wanted
        // type on 5 March passes even if another type followed on 20 March.
        const auto date = newestOfType(ctx, animal, o.type, o.weighDate ? o.end : Date());
        if (!date) return false;
        if (o.weighDate && (*date < o.start || *date > o.end)) return false;
    }
    return true;
}

// Type 1 is the birth weighing. The gains are returned as 0 because fillWeighings takes only its
// date and mass; an animal without one gives nullopt.
std::optional<Weighing> birthWeighing(DataContext& ctx, std::uint32_t animal)
{
    auto t = ctx.access<ADGRW01A>();
    t->clear();
    t.rec().ANIMNUMB = animal;
    t.rec().WGHTYPE = 1;
    t->setRange(ADAWS::ANIMNUMBWGHTYPEMEASDATEK, 2);
    if (t->next() != 0) return std::nullopt;
    return Weighing{t.rec().MEASDATE, t.rec().WEIGHT, 1, 0, 0};
}

// The latest and previous weighings' dates and types, for the progeny's
// ages at them.
struct WeighDays {
    // `latest` holds a weighing only when count is at least 1, and `previous` only when it is 2,
    // so count is tested before either is used.
    Weighing latest, previous;
    int count = 0;
};

// Writes the weighing fields of the row and hands the weighings back for the ages at them. The
// period's end limits the search only when the date condition is ticked. A type condition does not
// change what is shown, so the latest weighing may be of another type. Without a weighing the
// fields stay as they were and the birth mass is not looked up.
WeighDays fillWeighings(DataContext& ctx, const GrowthOptions& o, std::uint32_t animal, WRK2::Record& r)
{
    Weighing w[2];
    const int n = latestTwo(ctx, animal, o.weighDate ? o.end : Date(), w);
    if (n == 0) return {};
    r.LSTWGHTYPE = common::ReturnExtWeighType(w[0].type);
    r.LASTMASS = w[0].mass;
    r.LASTWMDATE = w[0].date;
    r.ADG = w[0].adg;
    r.ADA = w[0].ada;
    if (n == 2) {
        r.PRVWGHTYPE = common::ReturnExtWeighType(w[1].type);
        r.PREVMASS = w[1].mass;
        r.PRVWMDATE = w[1].date;
        // The difference is signed: 42.5 after 45.0 gives -2.5, which massSortText orders as a
        // loss.
        r.MASSVAR = r.DMGAINPRV = w[0].mass - w[1].mass;
        r.DMGDAYSPRV = daysBetween(w[1].date, w[0].date);
    }
    if (const auto birth = birthWeighing(ctx, animal)) {
        r.BRTMASS = birth->mass;
        // A zero ADA on the latest weighing leaves the gain and days since birth unset, though the
        // birth mass is still filled in.
        if (r.ADA != 0) {
            r.DMGAINBRT = w[0].mass - birth->mass;
            r.DMGDAYSBRT = daysBetween(birth->date, w[0].date);
        }
    }
    return {w[0], w[1], n};
}

// The age is worked out at the date passed as `today`, and the lamb pass also calls this with
// weighing dates. The flag handed on is true for either female gender or for a lactation number
// above 0.
std::string ageToday(PubertyAges& ages, const ADAMD::Record& a, const std::uint16_t (&females)[2], Date today,
                     Misses& misses)
{
    return animalAgeText(ages, a, a.LACTNUMB > 0 || a.GENDER == females[0] || a.GENDER == females[1], today, misses);
}

// The sub-group's code, else the breeding group's; blank for a group not on
// file (noted).
std::string breedingCode(DataContext& ctx, const ADAMD::Record& a, std::uint16_t female, Misses& misses)
{
    if (a.BRDGNUMB == 0) return {};
    auto g = ctx.access<HDATA04A>();
    g->clear();
    g.rec().GROUPNUMB = a.BRDGNUMB;
    if (g->fetch(HDBGT::GROUPNUMBK) != 0) {
        misses.note("Breeding Group record");
        return {};
    }
    // Only the gender given as `female` goes to the ewe lookup; any other goes to the ram lookup.
    const std::uint32_t sub = a.GENDER == female ? common::GetIntSub_BreedingGroupEwes(ctx, a.ANIMNUMB, a.BRDGNUMB)
                                                 : common::GetIntSub_BreedingGroupRams(ctx, a.ANIMNUMB, a.BRDGNUMB);
    if (sub != 0) {
        auto s = ctx.access<HDATA04B>();
        s->clear();
        s.rec().SUBGRPNUM = sub;
        // A sub-group that is not on file is not noted; the breeding group's code is used in its
        // place.
        if (s->fetch(HDSBG::SUBGRPNUMK) == 0) return std::string(clip(s.rec().SUBGRPCDE));
    }
    return std::string(clip(g.rec().GROUPCODE));
}

// Puts the chosen sort's prefix before the identity, so rows with equal prefixes stay in identity
// order. A group prefix also becomes the group break, a number prefix does not. Sorted by mass,
// animal 1234 at 45.3 gets 99954.6-1234; with an empty prefix the identity stands alone.
void sortRow(GrowthSort sort, WRK2::Record& r)
{
    const std::string id(clip(r.IDENNUMB));
    std::string group, number;
    switch (sort) {
    case GrowthSort::Identity: break;
    case GrowthSort::SubGroup: group = clip(r.SUBGRPCDE); break;
    case GrowthSort::ProductionGroup: group = clip(r.PRODGROUP); break;
    case GrowthSort::FeedingGroup: group = clip(r.FEEDGROUP); break;
    case GrowthSort::WhereIs: group = clip(r.WISACODE); break;
    case GrowthSort::Mass: number = massSortText(r.LASTMASS); break;
    case GrowthSort::MassVariance: number = massSortText(r.MASSVAR); break;
    case GrowthSort::Adg: number = gainSortText(r.ADG); break;
    case GrowthSort::Ada: number = gainSortText(r.ADA); break;
    case GrowthSort::DamIdentity: number = clip(r.BDAMIDENNUMB); break;
    }
    r.STRSORT = !group.empty() ? group + "-" + id : !number.empty() ? number + "-" + id : id;
    r.GRPBREAK = group.empty() ? kNoGroup : group;
}

// Holds references, so the objects behind it must outlive it. `misses` refers to the caller's
// outcome, which is how a note made while filling a row reaches the result.
struct RowContext {
    DataContext& ctx;
    const GrowthOptions& o;
    const std::uint16_t (&females)[2];
    Date today;
    GroupCodes& groups;
    Misses& misses;
    PubertyAges& puberty;
};

// R1 to R6 of a row: the animal, its groups and its weighings.
WeighDays fillGrowthRow(const RowContext& c, const ADAMD::Record& a, WRK2::Record& r)
{
    r.IDENNUMB = a.IDENNUMB;
    r.NUMBSIBL = a.NUMBSIBL;
    r.LACTNUMB = a.LACTNUMB;
    r.AGEDAYS = daysBetween(a.BRTDATE, c.today);
    r.AGE = ageToday(c.puberty, a, c.females, c.today, c.misses);
    r.SUBGRPCDE = breedingCode(c.ctx, a, c.females[0], c.misses);
    r.PRODGROUP = c.groups.productionGroup(a.PRODNUMB);
    r.FEEDGROUP = c.groups.feedingGroup(a.FEEDNUMB);
    r.WISACODE = common::userCodeOrBlank(c.ctx, a.WISA);
    return fillWeighings(c.ctx, c.o, a.ANIMNUMB, r);
}

// The order matters to the callers: index 0, the ewe gender, is also used alone for the parent
// pass and for choosing the breeding group lookup.
std::array<std::uint16_t, 2> femaleNumbers(DataContext& ctx)
{
    return {common::GetIntSystemCodeData(ctx, "GENC", "000", "001"),
            common::GetIntSystemCodeData(ctx, "GENC", "000", "003")};
}

// The parent pass: a WRKTAB01 row per living ewe the block lets through.
std::uint32_t compileParents(DataContext& ctx, const GrowthOptions& o, std::uint16_t ewe, WorkerProgress& progress)
{
    const std::uint16_t females[] = {ewe};
    CompileRows rows(ctx, kGrowthAnalysisProgeny, 11, "WRKTAB01", progress);
    auto animals = ctx.access<ADATA01A>();
    auto parent = ctx.access<WRKTAB01>();
    animals->clear();
    animals->setOrder(ADAMD::IDENNUMBK);
    while (animals->next() == 0) {
        // Called before the tests, so animals that are skipped go through it too.
        rows.read();
        const ADAMD::Record a = animals.rec();
        if (a.GENDER != ewe || !common::passesFilterBlock(ctx, o.block, a, females)) continue;
        WRK1::Record& p = rows.next(parent, 12);
        // compileLambs walks the parents by INTNUMB and finds their lambings by ANIMNUMB, so both
        // carry the animal number.
        p.INTNUMB = p.ANIMNUMB = a.ANIMNUMB;
        p.IDENNUMB = a.IDENNUMB;
        p.LACTNUMB = a.LACTNUMB;
        p.LAMBINGAGE = a.LASTCALFDATE.isNull() ? std::string()
                                               : std::string(clip(common::CALCANIMALSAGE(1, a.BRTDATE, a.LASTCALFDATE)));
    }
    rows.commit();
    return rows.added();
}

// The lamb pass: a row per lamb of each parent's current lactation.
std::uint32_t compileLambs(const RowContext& c, WorkerProgress& progress)
{
    CompileRows rows(c.ctx, kGrowthAnalysisProgeny, 13, "WRKTAB02", progress);
    auto parents = c.ctx.access<WRKTAB01>();
    auto lambings = c.ctx.access<ADREP01A>();
    auto lambs = c.ctx.access<ZADATA01AZ>();
    auto row = c.ctx.access<WRKTAB02>();
    parents->clear();
    parents->setOrder(WRK1::INTNUMBK);
    while (parents->next() == 0) {
        rows.read();
        const WRK1::Record ewe = parents.rec();
        lambings->clear();
        lambings.rec().ANIMNUMB = ewe.ANIMNUMB;
        // Both key parts are held, so earlier lambings stay out: a ewe in lactation 3 brings only
        // the lambs of lactation 3.
        lambings.rec().LACTNUMB = ewe.LACTNUMB;
        lambings->setRange(ADREP::ANIMLACTNUMBK, 2);
        while (lambings->next() == 0) {
            // Without a progeny number there is no animal to look up, so the record is passed over
            // without a note.
            if (lambings.rec().PROGNUMB == 0) continue;
            lambs->clear();
            lambs.rec().ANIMNUMB = lambings.rec().PROGNUMB;
            if (lambs->fetch(ADAMDZ::ANIMNUMBK) != 0) {
                c.misses.note("Master Animal record");
                continue;
            }
            const ADAMD::Record lamb = lambs.rec();
            // The filter block was applied to the ewe and is not applied to the lamb.
            if (!weighingsPass(c.ctx, c.o, lamb.ANIMNUMB)) continue;
            WRK2::Record& r = rows.next(row, 16);
            const WeighDays days = fillGrowthRow(c, lamb, r);
            // Must follow fillGrowthRow, which has just put the lamb's own lactation number in
            // this field.
            r.LACTNUMB = ewe.LACTNUMB;
            r.BDAMIDENNUMB = ewe.IDENNUMB;
            r.LAMBINGAGE = ewe.LAMBINGAGE;
            // The age is taken at the weighing date, not today; a birth weighing gets none.
            if (days.count > 0 && days.latest.type != 1)
                r.LASTWDAGE = ageToday(c.puberty, lamb, c.females, days.latest.date, c.misses);
            // The count test is needed because an unfilled `previous` has type 0 and would pass
            // the type test with an empty date.
            if (days.count > 1 && days.previous.type != 1)
                r.PREVWDAGE = ageToday(c.puberty, lamb, c.females, days.previous.date, c.misses);
            // Comes last because the sort may use the dam identity set above.
            sortRow(c.o.sort, r);
        }
    }
    rows.commit();
    return rows.added();
}

}  // namespace

std::string massSortText(const Decimal& value)
{
    char text[32];
    // A colon follows 9 in ASCII, so a loss of 2.5, written :00002.5, sorts after any text that
    // starts with a digit.
    if (value.isNegative()) {
        // Past every "99999.9 - v" of a non-negative v, the smallest loss first.
        std::snprintf(text, sizeof text, ":%07.1f", (-value).toDouble());
        return text;
    }
    // Subtracting puts the heavier mass first: 120.0 gives 99879.9 and 45.3 gives 99954.6. The
    // order holds for values up to 99999.9.
    const Decimal key = Decimal::fromUnits(999999, 1) - value.rounded(1);
    std::snprintf(text, sizeof text, "%07.1f", key.toDouble());
    return text;
}

std::string gainSortText(std::int16_t gain)
{
    char text[16];
    // Worked out as int, so no gain can overflow. A gain of 250 gives 00065285, 0 gives 00065535
    // and -20 gives 00065555, which puts losses last.
    std::snprintf(text, sizeof text, "%08d", 65535 - static_cast<int>(gain));
    return text;
}

CompileOutcome compileGrowthAnalysisMass(DataContext& ctx, const GrowthOptions& o, Date today,
                                         WorkerProgress& progress)
{
    common::EMPTYWORKTABLE02(ctx, kGrowthAnalysisMass);
    const auto numbers = femaleNumbers(ctx);
    // Copied to a built-in array because RowContext refers to one of exactly two elements.
    const std::uint16_t females[2] = {numbers[0], numbers[1]};
    GroupCodes groups(ctx);
    CompileOutcome outcome;
    CompileRows rows(ctx, kGrowthAnalysisMass, 11, "WRKTAB02", progress);
    auto animals = ctx.access<ADATA01A>();
    auto row = ctx.access<WRKTAB02>();
    PubertyAges puberty(ctx);
    animals->clear();
    animals->setOrder(ADAMD::IDENNUMBK);
    while (animals->next() == 0) {
        rows.read();
        const ADAMD::Record a = animals.rec();
        // The filter block is tested first, so weighingsPass runs only for animals that got
        // through it.
        if (!common::passesFilterBlock(ctx, o.block, a, females) || !weighingsPass(ctx, o, a.ANIMNUMB)) continue;
        WRK2::Record& r = rows.next(row, 13);
        const RowContext rc{ctx, o, females, today, groups, outcome.misses, puberty};
        fillGrowthRow(rc, a, r);
        sortRow(o.sort, r);
    }
    rows.commit();
    outcome.rows = rows.added();
    return outcome;
}

ProgenyCompiled compileGrowthAnalysisProgeny(DataContext& ctx, const GrowthOptions& o, Date today,
                                             WorkerProgress& progress)
{
    // Both tables are emptied before either pass, so a run that finds no ewe leaves no lamb rows
    // from an earlier one.
    common::EMPTYWORKTABLE01(ctx, kGrowthAnalysisProgeny);
    common::EMPTYWORKTABLE02(ctx, kGrowthAnalysisProgeny);
    const auto numbers = femaleNumbers(ctx);
    const std::uint16_t females[2] = {numbers[0], numbers[1]};
    ProgenyCompiled compiled;
    compiled.parents = compileParents(ctx, o, females[0], progress);
    // With no ewes the lamb pass is skipped, and a count of 0 lets the caller tell this from ewes
    // without a qualifying lamb.
    if (compiled.parents == 0) return compiled;
    GroupCodes groups(ctx);
    PubertyAges puberty(ctx);
    const RowContext c{ctx, o, females, today, groups, compiled.outcome.misses, puberty};
    compiled.outcome.rows = compileLambs(c, progress);
    return compiled;
}

}  // namespace vlk::analyses
