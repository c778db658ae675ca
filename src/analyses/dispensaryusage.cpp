/*
 * Works out which treatments fall under the chosen options and writes a work-table row for each.
 * The compile walks the animals by number, drops those the filter block refuses, and follows each
 * remaining one through its health records to their treatments. Item names are cached for the run,
 * while operators are looked up per treatment. The date and entry checks stand apart from the
 * compile, which does not call them, and the same options are turned into the flags and texts the
 * print shows.
 */
#include "analyses/dispensaryusage.h"

#include <map>
#include <utility>

#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01B.h"
#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/WRKTAB01.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/formmember.h"
#include "runtime/tablemanager.h"

namespace vlk::analyses {

using namespace vlk::dict;

// The future test comes first, so it decides the replacement when both tests would fail: with
// today the 10th and an end of the 5th, a start of the 12th is replaced by a blank, not by the
// 5th. A start equal to today or to the end is accepted.
std::optional<DispensaryDateRefusal> dispensaryStartLeft(Date start, Date end, Date today)
{
    if (start.isNull()) return std::nullopt;
    if (start > today) return DispensaryDateRefusal{"The Start Date Cannot be a Date in the Future", Date()};
    if (!end.isNull() && end < start) return DispensaryDateRefusal{"The Start Date Cannot be After the End Date", end};
    return std::nullopt;
}

// With a start of the 5th, an end of the 3rd is replaced by the 5th, which leaves a range of one
// day. A blank end is accepted here even when a start is set.
std::optional<DispensaryDateRefusal> dispensaryEndLeft(Date start, Date end, Date today)
{
    if (end.isNull()) return std::nullopt;
    if (end > today) return DispensaryDateRefusal{"The End Date Cannot be a Date in the Future", Date()};
    if (!start.isNull() && end < start) return DispensaryDateRefusal{"The End Date Cannot be Before the Start Date", start};
    return std::nullopt;
}

// The item is tested before the operator, so when both are unchosen only the item's warning is
// returned.
std::optional<DispensaryEntryRefusal> unchosenDispensaryRefusal(const DispensaryOptions& o, std::string_view itemShown,
                                                                std::string_view operatorShown)
{
    if (auto w = unchosenEntryRefusal(o.item, o.itemNumber != 0, "Dispensary", itemShown, true))
        return DispensaryEntryRefusal{true, std::move(*w)};
    if (auto w = unchosenEntryRefusal(o.flockOperator, o.operatorNumber != 0, "Operator", operatorShown, true))
        return DispensaryEntryRefusal{false, std::move(*w)};
    return std::nullopt;
}

namespace {

// An item's code and description, read once per compile; blank (noted) for
// an item not on file.
struct ItemNames {
    DataContext& ctx;
    Misses& misses;
    // References into a std::map survive later insertions, so a pair handed out by `of` stays
    // valid while other items are added.
    std::map<std::uint32_t, std::pair<std::string, std::string>> read;
    const std::pair<std::string, std::string>& of(std::uint32_t number)
    {
        auto found = read.find(number);
        if (found != read.end()) return found->second;
        std::pair<std::string, std::string> names;
        // Number 0 means no item: it gets blank names without a read and is not counted as a miss.
        if (number != 0) {
            auto t = ctx.access<GUDITD99>();
            t->clear();
            t.rec().DPENNUMB = number;
            if (t->fetch(GUDIDZ::DPENNUMBK) == 0) names = {std::string(clip(t.rec().DPENCODE)), std::string(clip(t.rec().DPENDESC))};
            else misses.note("Dispensary Item record");
        }
        // A failed lookup is stored too, as two blanks, so the same missing item is neither read
        // nor noted again.
        return read.emplace(number, std::move(names)).first->second;
    }
};

// An operator's identity and name; blank for none and for one not on file.
std::pair<std::string, std::string> operatorOf(DataContext& ctx, std::uint16_t number)
{
    // Unlike an item, an operator that is not found leaves no note in the misses.
    if (number == 0) return {};
    auto t = ctx.access<GUHOPR99>();
    t->clear();
    t.rec().HOPRNUMB = number;
    if (t->fetch(GUHOPZ::HOPRNUMBK) != 0) return {};
    return {std::string(clip(t.rec().HOPRIDEN)), std::string(clip(t.rec().HOPRNAME))};
}

// Both ends of the date range are inclusive, and the three filters must all let the treatment
// through. A filter whose flag is off is ignored whatever its value holds.
bool treatmentPasses(const DispensaryOptions& o, const ADMTS::Record& t)
{
    if (o.dates && (t.TREATDATE < o.start || t.TREATDATE > o.end)) return false;
    if (o.item && t.DPENNUMB != o.itemNumber) return false;
    return !(o.flockOperator && t.HOPRNUMB != o.operatorNumber);
}

std::string cut(std::string text, std::size_t size)
{
    if (text.size() > size) text.resize(size);
    return text;
}

}  // namespace

CompileOutcome compileDispensaryUsage(DataContext& ctx, const DispensaryOptions& o, WorkerProgress& progress)
{
    // The rows of an earlier compile have to go first, because the rows below are added to the
    // same table.
    common::EMPTYWORKTABLE01(ctx, kFilterDispensaryOptions);
    const std::uint16_t females[] = {femaleGender(ctx)};
    CompileOutcome outcome;
    // `items` keeps a reference to the misses inside `outcome`, so `outcome` must be declared
    // before it.
    ItemNames items{ctx, outcome.misses, {}};
    CompileRows rows(ctx, kFilterDispensaryOptions, 11, "WRKTAB01", progress);
    auto animals = ctx.access<ADATA01A>();
    auto health = ctx.access<ADMED01A>();
    auto treatments = ctx.access<ADMED01B>();
    auto row = ctx.access<WRKTAB01>();
    animals->clear();
    animals->setOrder(ADAMD::ANIMNUMBK);
    while (animals->next() == 0) {
        rows.read();
        const ADAMD::Record a = animals.rec();
        if (!common::passesFilterBlock(ctx, o.block, a, females)) continue;
        health->clear();
        health.rec().ANIMNUMB = a.ANIMNUMB;
        health->setRange(ADMED::ANIMLACTNUMBAILDATEK, 1);
        while (health->next() == 0) {
            treatments->clear();
            treatments.rec().AILNUMB = health.rec().AILNUMB;
            // The key gives date order only within one health record; the order across animals has
            // to come from STRSORT.
            treatments->setRange(ADMTS::AILNUMBTREATDATETIMEK, 1);
            while (treatments->next() == 0) {
                const ADMTS::Record t = treatments.rec();
                if (!treatmentPasses(o, t)) continue;
                WRK1::Record& r = rows.next(row, 12);
                r.STRSORT = std::to_string(t.TREATDATE.count());
                r.TREATDATE = t.TREATDATE;
                r.TREATTIME = t.TREATTIME;
                const auto& item = items.of(t.DPENNUMB);
                r.DPENCODE = item.first;
                r.DPENDESC = item.second;
                // The item's code goes into PRODGROUP as well as DPENCODE, so both are blank for a
                // treatment without an item.
                r.PRODGROUP = item.first;
                r.DOSAGE = t.DOSAGE;
                const auto op = operatorOf(ctx, t.HOPRNUMB);
                r.HOPRIDEN = op.first;
                r.HOPRNAME = op.second;
                r.IDENNUMB = a.IDENNUMB;
            }
        }
    }
    rows.commit();
    outcome.rows = rows.added();
    return outcome;
}

reports::DispensaryUsageFilters dispensaryFilters(const DispensaryOptions& o)
{
    const common::FilterBlock& b = o.block;
    reports::DispensaryUsageFilters f;
    // The first seven flags stand in the same order as `codes` and `names` below, and the group
    // flags follow them without texts. Moving an entry in one list means moving it in the others.
    f.flags = {b.flock, b.breed, b.lactation, b.gender, o.dates, o.item, o.flockOperator, b.groups.breedingGroups,
               b.groups.productionGroups, b.groups.feedingGroups, b.groups.whereIsAnimal};
    // A range is split over the two lists: lactations 1 to 3 give "1" in `codes` and "3" in
    // `names`. The dates are split likewise and go as day counts, not as formatted dates.
    const std::string codes[7] = {std::to_string(b.flockNumber), b.breedCode, std::to_string(b.minLactation),
                                  b.genderCode.code, std::to_string(o.start.count()), o.itemCode, o.operatorIdentity};
    const std::string names[7] = {b.flockName, b.breedName, std::to_string(b.maxLactation), b.genderCode.description,
                                  std::to_string(o.end.count()), o.itemDescription, o.operatorName};
    // The names go whole: the filter page wraps a long one in its column.
    for (std::size_t i = 0; i < 7; ++i) {
        f.codes[i] = cut(codes[i], 10);
        f.descriptions[i] = names[i];
    }
    return f;
}

}  // namespace vlk::analyses
