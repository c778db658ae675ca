/*
 * Decides which animals reach an attention list, finds the window its heading shows, and fills the
 * shared part of a work row. GetAttentionWindow applies the same PassesPrintFilter test, so the
 * heading's dates come from an entry whose animal passes the filters. BuildAttentionRow does no
 * filtering itself; it advances the caller's RowCounter and looks up group, gender and pedigree
 * for the animal it is given.
 */
#include "attention/printfilter.h"

#include <algorithm>

#include "attention/printrowdetails.h"
#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/HDATA07A.h"
#include "reports/attention/attentionrow.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"

namespace vlk::attention {

using namespace dict;

namespace {

template <typename T>
bool holds(const std::vector<T>& list, T value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// A group filter with nothing chosen takes the animals outside every group.
template <typename T>
bool inGroups(const std::vector<T>& chosen, T group)
{
    return chosen.empty() ? group == 0 : holds(chosen, group);
}

// The feeding flag picks both the number on the animal and the table it is looked up in. Number 0
// means no group and is answered without a read; a number whose record is missing also gives an
// empty code.
std::string groupCode(DataContext& ctx, const ADAMD::Record& animal, bool feedingGroup)
{
    if (feedingGroup) {
        if (animal.FEEDNUMB == 0) return {};
        auto g = ctx.access<HDATA07A>();
        g->clear();
        g.rec().GROUPNUMB = animal.FEEDNUMB;
        return g->fetch(HDFGT::GROUPNUMBK) == 0 ? g.rec().GROUPCODE : std::string();
    }
    if (animal.PRODNUMB == 0) return {};
    auto g = ctx.access<HDATA06A>();
    g->clear();
    g.rec().GROUPNUMB = animal.PRODNUMB;
    return g->fetch(HDPGT::GROUPNUMBK) == 0 ? g.rec().GROUPCODE : std::string();
}

// A nonzero FERTSTATUS wins over gender and gives "F". Otherwise gender codes "001" and "003" give
// "B" and other codes that are found give "S"; a gender of 0 or one that can't be found gives a
// blank.
std::string statusLetter(DataContext& ctx, const ADAMD::Record& animal)
{
    if (animal.FERTSTATUS != 0) return "F";
    if (animal.GENDER == 0) return {};
    const auto gender = common::FindSystemCodeNumber(ctx, animal.GENDER);
    if (!gender.found()) return {};
    return gender.code == "001" || gender.code == "003" ? "B" : "S";
}

}  // namespace

bool PassesPrintFilter(const PrintFilters& f, const ADAMD::Record& a, LactationClass lactations)
{
    // The list's own class is tested ahead of the None filter, so even an unfiltered print keeps
    // theaves out of a ewes list.
    if (lactations == LactationClass::Theaves && a.LACTNUMB != 0) return false;
    if (lactations == LactationClass::Ewes && a.LACTNUMB == 0) return false;
    if (f.isTicked(PrintFilter::None)) return true;
    using F = PrintFilter;
    // From here the ticked filters combine: one failure rejects the animal. A ticked flock filter
    // with no flocks chosen passes none, unlike the group filters, where an empty list takes the
    // animals in group 0.
    if (f.isTicked(F::Flock) && !holds(f.flocks, a.HRDNUMB)) return false;
    if (f.isTicked(F::Breed) && clip(a.BRDCODE) != clip(f.breed)) return false;
    // Both bounds are inclusive: with 2 and 4, lactations 2, 3 and 4 pass. With both left at 0,
    // only lactation 0 does.
    if (f.isTicked(F::Lactation) && (a.LACTNUMB < f.minLactation || a.LACTNUMB > f.maxLactation)) return false;
    if (f.isTicked(F::Gender) && a.GENDER != f.gender) return false;
    if (f.isTicked(F::ProductionGroup) && !inGroups(f.productionGroups, a.PRODNUMB)) return false;
    if (f.isTicked(F::FeedingGroup) && !inGroups(f.feedingGroups, a.FEEDNUMB)) return false;
    if (f.isTicked(F::WhereIsAnimal) && !inGroups(f.whereIsAnimal, a.WISA)) return false;
    if (f.isTicked(F::OnlyEwes) && a.LACTNUMB == 0) return false;
    if (f.isTicked(F::OnlyTheaves) && a.LACTNUMB != 0) return false;
    return true;
}

AttentionWindow GetAttentionWindow(DataContext& ctx, const PrintFilters& filters, std::uint16_t code,
                                   LactationClass lactations)
{
    auto entries = ctx.access<ADATT01AZ>();
    auto animal = ctx.access<ZADATA01AB>();
    entries->clear();
    entries.rec().SATTCODE = code;
    entries->setRange(ADATT::SATTCODEK, 1);
    // The code is compared again on each row, so the walk ends at the first entry of another code.
    while (entries->next() == 0 && entries.rec().SATTCODE == code) {
        animal->clear();
        animal.rec().ANIMNUMB = entries.rec().ANIMNUMB;
        // An entry whose animal can't be read is passed over, and the search goes on with the next
        // one.
        if (animal->fetch(ADAMD::ANIMNUMBK) != 0) continue;
        if (PassesPrintFilter(filters, animal.rec(), lactations))
            return {entries.rec().STRDATE, entries.rec().ENDDATE};
    }
    return {};
}

void BuildAttentionRow(DataContext& ctx, RowCounter& counter, const ADATT::Record& entry, const ADAMD::Record& a,
                       Date sortDate, bool feedingGroup, WRK1::Record& row)
{
    const std::string group = groupCode(ctx, a, feedingGroup);
    reports::AttentionRowStart start;
    // The counter is raised before use, so with rows at 0 the first row is number 1. It advances
    // on each call, whether or not the caller goes on to add the row.
    start.number = ++counter.rows;
    start.windowStart = entry.STRDATE;
    start.windowEnd = entry.ENDDATE;
    start.sortDate = sortDate;
    start.group = group;
    switch (counter.sort) {
    case 'D': start.sort = reports::AttentionSort::DateIdentity; break;
    // An animal outside every group sorts by its identity alone, not behind a blank.
    case 'G': start.sort = clip(group).empty() ? reports::AttentionSort::Identity : reports::AttentionSort::GroupIdentity; break;
    default: start.sort = reports::AttentionSort::Identity; break;
    }
    reports::startAttentionRow(row, a, start);
    // A sort letter outside the three known ones took the Identity branch above. Its sort text is
    // emptied here, so such rows carry no order of their own.
    if (counter.sort != 'D' && counter.sort != 'G' && counter.sort != 'I') row.STRSORT.clear();

    row.PRODGROUP = group;
    // The row's FERTSTATUS holds the letter from statusLetter, not the animal's numeric status.
    row.FERTSTATUS = statusLetter(ctx, a);
    row.STRDUEDATE = entry.STRDUEDATE;
    row.STRDUETIME = entry.STRDUETIME;
    row.ENDDUEDATE = entry.ENDDUEDATE;
    row.ENDDUETIME = entry.ENDDUETIME;
    row.Remarks = entry.Remarks;

    // The parents' numbers come from a separate pedigree record. If there is none, neither
    // identity is assigned here.
    auto pedigree = ctx.access<ADATA01B>();
    pedigree->clear();
    pedigree.rec().ANIMNUMB = a.ANIMNUMB;
    if (pedigree->fetch(ADPED::ANIMNUMBK) == 0) {
        const std::uint32_t sire = pedigree.rec().SIRENUMB;
        const std::uint32_t dam = pedigree.rec().GDAMNUMB;
        row.SIREIDEN = GetAnimalIdentity(ctx, sire);
        row.DAMIDEN = GetAnimalIdentity(ctx, dam);
    }
}

}  // namespace vlk::attention
