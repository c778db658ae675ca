/*
 * Fills a work table with a row per lambing record in a period, and keeps the period's options
 * consistent. The compile walks all lambing records, applies the tests that need only the record,
 * and hands the rest to a lookup block with the numbers of the animals they refer to. The block's
 * callback then applies the dam's filters and fills the row from the looked-up animals, codes and
 * groups. Animals not on file leave blanks instead of ending the compile, and a missing dam or
 * lamb is noted among the misses.
 */
#include "analyses/lambingregisteroptions.h"

#include "common/animal/grouphistory.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/WRKTAB01.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::analyses {

using namespace vlk::dict;

void choosePeriod(LambingRegisterOptions& o, char period)
{
    // Any letter other than 'D' is taken as 'S', so the period holds one of the two.
    o.period = period == 'D' ? 'D' : 'S';
    if (o.period == 'S') {
        o.daysLactating = 0;
    } else {
        // Empty until acceptDaysLactating sets both dates, so with 'D' that call must follow
        // before a compile.
        o.first = o.last = Date();
    }
}

void acceptDaysLactating(LambingRegisterOptions& o, std::uint16_t days, Date today)
{
    o.daysLactating = days;
    // Both ends count in the compile: 30 days given on 31 March run from 1 March to 31 March, 31
    // dates in all.
    o.first = today.addDays(-static_cast<std::int32_t>(days));
    o.last = today;
}

namespace {

// A parent's identity and registration number, both blank when it is not on file.
void parentOf(AnimalLookup& animals, std::uint32_t number, std::string& identity, std::string& registration)
{
    const AnimalFacts* parent = animals.find(number);
    identity = parent ? parent->identity : std::string();
    registration = parent ? parent->registration : std::string();
}

// The lambing's codes with their descriptions.
void fillLambingCodes(CodeNames& codes, const ADREP::Record& l, WRK1::Record& w)
{
    // Pairs each code number with the two row fields it fills. Pair 03 is left out because it
    // holds the lamb's in-flock status, which comes from her animal record in fillLambAndGroups.
    const std::pair<std::uint16_t, std::pair<std::string*, std::string*>> coded[] = {
        {l.GENDER, {&w.SYSCODE01, &w.SCDESC01}},       {l.REQREGSTS, {&w.SYSCODE02, &w.SCDESC02}},
        {l.IMPREGNATION, {&w.SYSCODE04, &w.SCDESC04}}, {l.BRTSTATUS, {&w.SYSCODE05, &w.SCDESC05}},
        {l.DYSTOKIA, {&w.SYSCODE06, &w.SCDESC06}}};
    for (const auto& [number, fields] : coded) {
        const CodeNames::Code& c = codes.of(number);
        *fields.first = c.code;
        *fields.second = c.description;
    }
}

// The lamb's identity, status and groups, and the dam's breeding group.
void fillLambAndGroups(DataContext& ctx, AnimalLookup& animals, CodeNames& codes, GroupCodes& groups,
                       const ADREP::Record& l, const AnimalFacts& dam, std::uint16_t female, Misses& misses,
                       WRK1::Record& w)
{
    // A number of 0 means the record names no lamb: the fields stay blank and nothing is noted.
    // Only a number that is not on file counts as a miss.
    if (l.PROGNUMB != 0) {
        if (const AnimalFacts* lamb = animals.find(l.PROGNUMB)) {
            w.IDENNUMB = lamb->identity;
            const CodeNames::Code& status = codes.of(lamb->inFlock);
            w.SYSCODE03 = status.code;
            w.SCDESC03 = status.description;
            w.FEEDGROUP = groups.feedingGroup(lamb->feedingGroup);
            w.PRODGROUP = groups.productionGroup(lamb->productionGroup);
        } else {
            misses.note("Master Animal record of a Lamb");
        }
    }
    // The group's code must be found as well; when it is blank, the subgroup is not looked up
    // either.
    if (dam.breedingGroup != 0 && !groups.breedingGroup(dam.breedingGroup).empty()) {
        w.BRD_GROUP = groups.breedingGroup(dam.breedingGroup);
        const std::uint32_t sub =
            dam.gender == female ? common::GetIntSub_BreedingGroupEwes(ctx, dam.number, dam.breedingGroup)
                                 : common::GetIntSub_BreedingGroupRams(ctx, dam.number, dam.breedingGroup);
        if (sub > 0) w.SUBGRPCDE = groups.subGroup(sub);
    }
}

}  // namespace

CompileOutcome compileLambingRegister(DataContext& ctx, const LambingRegisterOptions& o,
                                      WorkerProgress& progress)
{
    // Declared before codes and the callback, which both hold on to its misses while the rows are
    // made.
    CompileOutcome result;
    common::EMPTYWORKTABLE01(ctx, kLambingRegister);
    const std::uint16_t female = femaleGender(ctx);
    CodeNames codes(ctx, &result.misses);
    GroupCodes groups(ctx);
    const common::FilterBlock& f = o.block;
    CompileRows rows(ctx, kLambingRegister, 5, "WRKTAB01", progress);
    AnimalLookup animals(ctx, kLambingRegister, 6);
    auto lambings = ctx.access<ADREP01A>();
    auto row = ctx.access<WRKTAB01>();
    const AnimalFacts none;
    // Runs once the animals of a record can be looked up, so it may only ask for numbers given to
    // block.add. What it captures by reference has to live until block.finish.
    LookupBlock<ADREP::Record> block(animals, [&](const ADREP::Record& l) {
        const AnimalFacts* found = animals.find(l.ANIMNUMB);
        // A dam not on file cannot be of the flock, breed or groups asked for.
        if ((f.flock || f.breed || f.groups.breedingGroups) && !found) return;
        // With none of the dam filters set, a lambing whose dam is missing is still listed, her
        // fields taken from the empty facts.
        const AnimalFacts& dam = found ? *found : none;
        if (!f.passesFlock(dam.flock) || !f.passesBreed(dam.breed)) return;
        if (f.groups.breedingGroups && !f.passesGroups(ctx, dam.record())) return;
        // Noted only after the filters, so the misses speak of lambings that are listed.
        if (!found) result.misses.note("Master Animal record of a Dam");

        WRK1::Record& w = rows.next(row, 8);
        // A running number within the table, not an animal's number.
        w.INTNUMB = rows.added();
        // Sorts by lambing date and then by the dam's identity, which keeps the lambs of one dam
        // and day together.
        w.STRSORT = sortDate(l.CALFDATE) + "-" + dam.identity;
        w.DAMIDEN = dam.identity;
        // The flock shown is the one on the lambing record, while the flock filter tests the dam's
        // own; the two can differ.
        w.FLKNUMB = l.PROGHRDNUMB;
        w.LAMBDATE = l.CALFDATE;
        w.LACTNUMB = l.LACTNUMB;
        w.ICARBRDCODE = groups.icarBreed(l.BRDCODE);
        fillLambingCodes(codes, l, w);
        fillLambAndGroups(ctx, animals, codes, groups, l, dam, female, result.misses, w);
        parentOf(animals, l.SIRENUMB, w.SIREIDEN, w.SIREREGNO);
        parentOf(animals, l.GDAMNUMB, w.BDAMIDEN, w.BDAMREGNO);
    });
    lambings->clear();
    lambings->setOrder(ADREP::BNOTNUMBK);
    while (lambings->next() == 0) {
        rows.read();
        const ADREP::Record& l = lambings.rec();
        if (l.CALFDATE < o.first || l.CALFDATE > o.last) continue;
        if (!f.passesGender(l.GENDER)) continue;
        if (o.status && l.REQREGSTS != o.statusCode.number) continue;
        // The four numbers are those the callback looks up: dam, lamb, sire and the dam's dam. A
        // further lookup there needs its number added here.
        block.add(l, {l.ANIMNUMB, l.PROGNUMB, l.SIRENUMB, l.GDAMNUMB});
    }
    // Makes the rows of the records still waiting in the block, so it must come before the commit
    // and before the rows are counted.
    block.finish();
    rows.commit();
    result.rows = rows.added();
    return result;
}

reports::LambingRegisterRequest lambingRegisterRequest(const LambingRegisterOptions& o)
{
    reports::LambingRegisterRequest r;
    r.first = o.first;
    r.last = o.last;
    // A choice can remain in the options after its box is cleared, so the flag decides: when it is
    // off, 0 or a blank goes out in place of the old choice.
    r.gender = o.block.gender ? o.block.genderCode.number : 0;
    r.requiredStatus = o.status ? o.statusCode.number : 0;
    r.flock = o.block.flock ? o.block.flockNumber : 0;
    r.breed = o.block.breed ? o.block.breedCode : std::string();
    r.breedingGroups = o.block.groups.breedingGroups;
    r.sections = o.sections;
    return r;
}

}  // namespace vlk::analyses
