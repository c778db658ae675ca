/*
 * Picks the animals that pass the ticked criteria and turns each into a work-file row, for the
 * group batches and for the tag batch. A compile looks up the gender numbers, today's date and,
 * for the group batches, the attention number once, then hands compileRows a callback that first
 * tests the animal with passes and then builds its row with rowOf. RowParts tells rowOf which
 * columns to fill, so both kinds of compile and the single-row functions share one builder. An
 * animal typed by hand takes the same row but skips the criteria.
 */
#include "batch/groups/groupbatchfilter.h"

#include <cmath>
#include <optional>

#include "common/animal/animalages.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/selection/selectionchecks.h"
#include "dictionary/generated/ADATT01A.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW02A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::batch {

using namespace vlk::dict;

namespace {

// The two system-code numbers that count as female, held together so that a compile looks them up
// once and not for each animal.
struct Females {
    std::uint16_t ewe = 0;
    std::uint16_t other = 0;
    // Gender 0 is ruled out first; otherwise an animal without a gender would match a member still
    // at its default of 0.
    bool has(std::uint16_t gender) const { return gender != 0 && (gender == ewe || gender == other); }
};

// The first attention entry of the code on the animal, or nullopt.
std::optional<ADATT::Record> attentionEntry(DataContext& ctx, std::uint32_t animal, std::uint16_t code)
{
    // The range narrows to the animal alone, so the code is compared entry by entry and the walk
    // ends at the first match.
    auto e = ctx.access<ADATT01A>();
    e->clear();
    e.rec().ANIMNUMB = animal;
    e->setRange(ADATT::ANIMNUMBK, 1);
    while (e->next() == 0)
        if (e.rec().SATTCODE == code) return e.rec();
    return std::nullopt;
}

// Being live is required whatever is ticked; each other criterion counts only when ticked, and the
// first one failed ends the test.
bool passes(DataContext& ctx, GroupKind kind, const GroupFilter& f, const ADAMD::Record& a, const Females& females)
{
    if (common::CheckLiveStatus(ctx, a.INHRDSTATUS) != 1) return false;
    if (f.flock && common::CHECKFLOCKNUMBER(f.flockNumber, a.HRDNUMB) != 1) return false;
    if (f.breed && common::CHECKBREEDCODE(a.BRDCODE, f.breedCode) != 1) return false;
    if (f.lactation) {
        // The production groups take every male; the others only females.
        if (females.has(a.GENDER)) {
            if (common::CHECKLACTATIONNUMBER(f.minLactation, f.maxLactation, a.LACTNUMB) != 1) return false;
        } else if (kind != GroupKind::Production) {
            return false;
        }
    }
    // A male let through the lactation test for a production group still has to meet the gender
    // and group criteria here.
    if (f.gender && common::CHECKANIMALSGENDER(f.genderNumber, a.GENDER) != 1) return false;
    return passesGroupOptions(ctx, f.groups, a);
}

// Takes the first row under the animal and its current lactation, so it relies on the key putting
// the newest mating first. With no row, or a null mating date, the mating columns stay as they
// were.
void latestMating(DataContext& ctx, const ADAMD::Record& a, Date today, WRK2::Record& w)
{
    auto r = ctx.access<ADOEST99>();
    r->clear();
    r.rec().ANIMNUMB = a.ANIMNUMB;
    r.rec().LACTNUMB = a.LACTNUMB;
    r->setRange(ADOESZ::ANIMLACTNUMBMATDATETIME2DK, 2);
    if (r->next() != 0 || r.rec().MATDATE.isNull()) return;
    w.MATDATE = r.rec().MATDATE;
    // The days are counted from OESDATE, not from the mating date shown beside them, and stay
    // unset while PDRESULT is 0.
    if (r.rec().PDRESULT != 0) w.DAYSINLAMB = daysSince(r.rec().OESDATE, today);
}

// A male is aged in years and months once past the breed's puberty.
std::string maleAge(DataContext& ctx, const ADAMD::Record& a, Date today, std::string_view procedure)
{
    // The flock and breed parameters are read before the birth date is looked at, so a missing
    // record halts even for a male without one.
    auto p = ctx.access<HDHBRB99>();
    p->clear();
    p.rec().HRDNUMB = a.HRDNUMB;
    p.rec().BRDCODE = a.BRDCODE;
    common::fetchOrHalt(p.manager(), HDHBBZ::FLKNUMBBRDCODEK, procedure, 14,
                        "Unable to Read a Flock (" + std::to_string(a.HRDNUMB) + ") Breed (" +
                            std::string(clip(a.BRDCODE)) + ") System Parameter Record");
    // Months become days at 365.25 / 12 = 30.4375 each: 7 months give 213.06, rounded to 213. A
    // male 213 days old is still aged in months, and at 214 days he moves to years and months.
    const auto puberty = static_cast<std::int64_t>(std::lround(p.rec().PUBERTYMALE * 30.4375));
    if (!a.BRTDATE.isNull() && today - a.BRTDATE > puberty) return common::CALCANIMALSAGE(1, a.BRTDATE, today);
    return common::monthsAgeText(a.BRTDATE, today, 1);
}

// Weighings and heights lie in separate tables and may be from different days, so each is read on
// its own and keeps its own date. The first row of each range is taken as the latest; an animal
// without one keeps the columns' defaults.
void latestGrowth(DataContext& ctx, std::uint32_t animal, WRK2::Record& w)
{
    auto m = ctx.access<ADGRW01A>();
    m->clear();
    m.rec().ANIMNUMB = animal;
    m->setRange(ADAWS::ANIMNUMBMEASDATEDK, 1);
    if (m->next() == 0) {
        w.MMEASDATE = m.rec().MEASDATE;
        w.WEIGHT = m.rec().WEIGHT;
        w.ADG = m.rec().ADG;
        w.ADA = m.rec().ADA;
    }
    auto h = ctx.access<ADGRW02A>();
    h->clear();
    h.rec().ANIMNUMB = animal;
    h->setRange(ADAHS::ANIMNUMBMEASDATEDK, 1);
    if (h->next() == 0) {
        w.HMEASDATE = h.rec().MEASDATE;
        w.HEIGHT = h.rec().HEIGHT;
    }
}

// What a member's rows carry beyond the common columns.
struct RowParts {
    bool growth = false;      // the latest weighing and height
    bool tags = false;        // the breed and tag; no udder halves, the condition score alone
};

// Covers the three group kinds, none of which carries the tag columns; the tag batch sets its
// RowParts directly.
RowParts partsOf(GroupKind kind)
{
    return {kind != GroupKind::WhereIs, false};
}

// Builds the row without testing any criterion and leaves it unselected. Gender decides the first
// part: females get status, mating and perhaps udder halves, and all others get just an age text.
WRK2::Record rowOf(DataContext& ctx, RowParts parts, const ADAMD::Record& a, Date today, std::string_view procedure,
                   const Females& females)
{
    WRK2::Record w;
    w.INTNUMB = w.ANIMNUMB = a.ANIMNUMB;
    w.STRSORT = w.IDENNUMB = a.IDENNUMB;
    w.FLKNUMB = a.HRDNUMB;
    w.BRTDATE = a.BRTDATE;
    if (females.has(a.GENDER)) {
        fillEweStatus(a, today, w);
        latestMating(ctx, a, today, w);
        if (!parts.tags) fillUdderHalves(ctx, a, w, procedure);
    } else {
        w.AGE = maleAge(ctx, a, today, procedure);
    }
    // The flag compares with the ewe number alone, so it is true for the second female gender as
    // well as for males, although that gender took the female branch above.
    fillGroupColumns(ctx, a, w, a.GENDER != females.ewe);
    if (parts.tags) {
        w.BRDCODE = a.BRDCODE;
        // Both fields start equal; the second keeps the tag as compiled when the first is changed.
        w.ELTNUMB = w.ELTNUMB_ORIG = a.ELTNUMB;
        fillConditionScore(ctx, a.ANIMNUMB, w);
    } else {
        fillLatestScores(ctx, a.ANIMNUMB, w);
    }
    if (parts.growth) latestGrowth(ctx, a.ANIMNUMB, w);
    return w;
}

// Makes two system-code lookups per call, so code that loops over animals should call it once and
// pass the result on.
Females femaleGenders(DataContext& ctx)
{
    return {common::GetIntSystemCodeData(ctx, "GENC", "000", "001"),
            common::GetIntSystemCodeData(ctx, "GENC", "000", "003")};
}

}  // namespace

std::string_view groupFilterProcedure(GroupKind kind)
{
    switch (kind) {
    case GroupKind::WhereIs: return "FilterWhereIsAnimal";
    case GroupKind::Production: return "FilterProdGroups";
    case GroupKind::Feeding: return "FilterFeedGroups";
    }
    // Reached only by a value outside the enumerators, which is then treated as where-is-animal.
    return "FilterWhereIsAnimal";
}

// Equal limits are accepted: 3 to 3 passes, 4 to 3 is refused. Neither compile calls this, so the
// caller has to ask beforehand.
bool lactationRangeRefused(const GroupFilter& f)
{
    return f.lactation && f.maxLactation < f.minLactation;
}

std::optional<std::string> filterFlockName(DataContext& ctx, std::uint16_t flock)
{
    auto f = ctx.access<HDATA01A>();
    f->clear();
    f.rec().HRDNUMB = flock;
    // Flock 0 stands for every flock in the filter and has no name, so it returns before the
    // fetch.
    if (flock == 0 || f->fetch(HDHBS::FLKNUMBK) != 0) return std::nullopt;
    return std::string(clip(f.rec().HERDNAME));
}

// The parameters are read as the first record in physical order, with no key value needed. An
// absent record, a blank breed or a breed no longer on file each give an empty string.
std::string defaultFilterBreed(DataContext& ctx)
{
    auto p = ctx.access<GDATA03A>();
    p->clear();
    p->setPhysicalOrder();
    if (p->next() != 0 || clip(p.rec().BRDCODE).empty()) return {};
    auto b = ctx.access<GDATA01A>();
    b->clear();
    b.rec().BRDCODE = p.rec().BRDCODE;
    return b->fetch(GDBRD::BRDCODEK) == 0 ? std::string(clip(p.rec().BRDCODE)) : std::string();
}

WRK2::Record groupBatchRow(DataContext& ctx, GroupKind kind, const ADAMD::Record& a, Date today,
                           std::string_view procedure)
{
    return rowOf(ctx, partsOf(kind), a, today, procedure, femaleGenders(ctx));
}

std::optional<std::string> addTypedGroupAnimal(DataContext& ctx, GroupKind kind, std::uint16_t flock,
                                               std::string_view identity)
{
    // The member's own procedure, not the filter's, is what errors are reported under here.
    const std::string_view procedure = groupMember(kind).procedure;
    return listTypedAnimal(
        ctx, flock, identity, ListedInWorkFileText,
        [&](const ADAMD::Record& a) {
            WRK2::Record w = groupBatchRow(ctx, kind, a, Date::today(), procedure);
            // These are cleared after the shared builder has run, because it fills the latest
            // scores; the other scores it set are kept.
            w.FAMACHA = 0;
            w.FAMEVDATE = Date();
            w.DAGSCORE = 0;
            w.DAGEVDATE = Date();
            w.SELECTED = 1;
            return w;
        },
        procedure, 23);
}

std::uint32_t compileGroupBatch(DataContext& ctx, GroupKind kind, const GroupFilter& f,
                                const std::function<void(int)>& progress)
{
    const std::string_view procedure = groupFilterProcedure(kind);
    std::uint16_t attention = 0;
    // Resolved before the first animal is read, so an unknown code halts before any row is
    // compiled.
    if (!f.attentionCode.empty()) {
        const common::SystemCodeRead code = common::FindSystemCode(ctx, "ATTC", "000", f.attentionCode);
        if (!code.found())
            common::haltOnFailedRead(ctx, code, procedure, 6,
                                     "Unable to read System Attention Code '" + f.attentionCode + "' record");
        attention = code.number;
    }
    const Females females = femaleGenders(ctx);
    const Date today = Date::today();
    return compileRows(
        ctx, procedure, {11, 15},
        [&](const ADAMD::Record& a) -> std::optional<WRK2::Record> {
            if (!passes(ctx, kind, f, a, females)) return std::nullopt;
            std::optional<ADATT::Record> entry;
            // With no code ticked, attention is 0 and the entry stays empty, which skips both this
            // test and the remarks below. It comes after the other criteria so that the entries
            // are searched just for animals still in the running.
            if (attention != 0 && !(entry = attentionEntry(ctx, a.ANIMNUMB, attention))) return std::nullopt;
            WRK2::Record w = rowOf(ctx, partsOf(kind), a, today, procedure, females);
            if (entry) w.Remarks = entry->Remarks;
            return w;
        },
        progress);
}

WRK2::Record tagBatchRow(DataContext& ctx, const ADAMD::Record& a, Date today)
{
    return rowOf(ctx, RowParts{false, true}, a, today, TagFilterProcedure, femaleGenders(ctx));
}

std::uint32_t compileTagBatch(DataContext& ctx, const GroupFilter& f, const std::function<void(int)>& progress)
{
    const Females females = femaleGenders(ctx);
    const Date today = Date::today();
    return compileRows(
        ctx, TagFilterProcedure, {10, 12},
        [&](const ADAMD::Record& a) -> std::optional<WRK2::Record> {
            // Passing the where-is kind means a ticked lactation range drops males, as it does for
            // that batch.
            if (!passes(ctx, GroupKind::WhereIs, f, a, females)) return std::nullopt;
            return rowOf(ctx, RowParts{false, true}, a, today, TagFilterProcedure, females);
        },
        progress);
}

}  // namespace vlk::batch
