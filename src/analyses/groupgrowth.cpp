/*
 * Walks the whole animal table once, drops animals the filter block, weigh-date or age conditions
 * reject, and adds the measurements of the rest to running month totals held in memory. Only after
 * that scan are the totals turned into averages and written to WRKTAB02. groupGrowthGraph works
 * from those stored rows, so a compile of the same kind of measure has to come first and its rows
 * must still be there. Mass and height share the month-of-age path, while daily gains branch off
 * to calendar months in both the compile and the graph. The growth standards are looked up
 * separately in each of the two, by flock breed, gender and month.
 */
#include "analyses/groupgrowth.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>
#include <vector>

#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW02A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA01F.h"
#include "dictionary/generated/WRKTAB02.h"
#include "runtime/datacontext.h"
#include "runtime/decimal.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::analyses {

using namespace vlk::dict;

namespace {

constexpr int kMonths = 24;

// A month's measurements: their count, sum, least and greatest.
struct MonthTotals {
    std::uint32_t count = 0;
    std::int64_t sum = 0;   // tenths of a kilogram, centimetres or grams a day
    // The extreme starting values let the first measurement replace both bounds. While count is 0
    // they are not real figures, so a row may take them only after a check on count.
    std::int64_t least = std::numeric_limits<std::int64_t>::max();
    std::int64_t most = std::numeric_limits<std::int64_t>::min();
    void take(std::int64_t v)
    {
        ++count;
        sum += v;
        least = std::min(least, v);
        most = std::max(most, v);
    }
};

// sum / count rounded half away from zero to whole units.
std::int64_t averageGroupGrowth(std::int64_t sum, std::uint32_t count)
{
    const std::int64_t n = count;
    // Doubling both sides adds the half without fractions: sum 7 over count 2 gives (14 + 2) / 4 =
    // 4, and -7 gives -4 because the negative branch rounds the positive amount. A count of 0
    // would divide by zero, so callers pass only totals that have taken something.
    return sum >= 0 ? (2 * sum + n) / (2 * n) : -((-2 * sum + n) / (2 * n));
}

// A measurement of an animal, newest first: its date, and its value in the
// units the totals keep.
struct Measurement {
    Date date;
    std::int64_t value = 0;
};

// The animal's measurements newest first, from `upTo` (blank: the newest).
std::vector<Measurement> measurements(DataContext& ctx, GroupMeasure m, std::uint32_t animal, Date upTo)
{
    // A blank date becomes the largest possible one, so that reading down the descending date key
    // starts at the animal's newest measurement.
    const Date from = upTo.isNull() ? Date(std::numeric_limits<std::int32_t>::max()) : upTo;
    std::vector<Measurement> out;
    if (m == GroupMeasure::Height) {
        auto t = ctx.access<ADGRW02A>();
        t->clear();
        t.rec().ANIMNUMB = animal;
        t.rec().MEASDATE = from;
        // The key runs on into other animals' records, so the animal number is tested on each
        // record read to end the list.
        t->setPosition(ADAHS::ANIMNUMBMEASDATEDK);
        while (t->next() == 0 && t.rec().ANIMNUMB == animal) out.push_back({t.rec().MEASDATE, t.rec().HEIGHT});
        return out;
    }
    auto t = ctx.access<ADGRW01A>();
    t->clear();
    t.rec().ANIMNUMB = animal;
    t.rec().MEASDATE = from;
    t->setPosition(ADAWS::ANIMNUMBMEASDATEDK);
    // Weights are kept as whole tenths so the sums stay exact: 45.26 kg becomes 453. Daily gains
    // go in unchanged as whole grams.
    while (t->next() == 0 && t.rec().ANIMNUMB == animal)
        out.push_back({t.rec().MEASDATE, m == GroupMeasure::Adg ? t.rec().ADG : t.rec().WEIGHT.rounded(1).units()});
    return out;
}

// The weigh-date and age conditions of an animal that passed the block.
bool qualifies(const GroupGrowthOptions& o, const ADAMD::Record& a, const std::vector<Measurement>& newest, Date today)
{
    // The list already begins at or before the end date, so its first entry is the animal's last
    // weighing in range and only that one is held against the start. Older measurements of an
    // animal that passes still count, even those from before the start.
    if (o.weighDate && (o.end.isNull() || newest.empty() || newest.front().date < o.start)) return false;
    if (!o.age) return true;
    // This is the animal's age today, not its age at a measurement; both limits are included.
    const std::int64_t months = monthsOld(a.BRTDATE, today);
    return months >= o.minAge && months <= o.maxAge;
}

// The growth standard of the month for the flock breed and gender.
std::optional<HDGRC::Record> standard(DataContext& ctx, std::uint32_t breed, std::uint16_t gender, int month)
{
    auto s = ctx.access<HDGROW99>();
    s->clear();
    s.rec().BRDNUMB = breed;
    s.rec().GENDER = gender;
    s.rec().AGE = static_cast<std::uint8_t>(month);
    // Breed number 0 stands for no flock breed on file, and it is turned away before any read.
    if (breed == 0 || s->fetch(HDGRCZ::BRDGENDERNUMBAGEK) != 0) return std::nullopt;
    return s.rec();
}

std::string twoDigitsGroupGrowth(int n)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

// Turns the whole tenths of the totals back into kilograms: 453 becomes 45.3.
Decimal tenths(std::int64_t v) { return Decimal::fromUnits(v, 1); }

// A month of age's row: the statistics where enough measurements count, the
// standard where the flock breed has one.
void ageRow(DataContext& ctx, const GroupGrowthOptions& o, int month, const MonthTotals& t, WRK2::Record& r)
{
    r.INTNUMB = static_cast<std::uint32_t>(month);
    // STRSORT is text, so the leading zero is what puts month 02 before month 10.
    r.STRSORT = twoDigitsGroupGrowth(month);
    // The test for at least one measurement matters when the minimum is set to 0: it keeps an
    // empty month from dividing by zero and from showing the starting bounds.
    const bool stats = t.count >= 1 && t.count >= o.minContributing;
    const auto s = standard(ctx, o.block.breedNumber, o.block.genderCode.number, month);
    if (o.measure == GroupMeasure::Height) {
        if (stats) {
            r.FLDNUMB = t.count;
            r.PREVHEIGHT = static_cast<std::uint16_t>(t.least);
            r.HEIGHT = static_cast<std::uint16_t>(averageGroupGrowth(t.sum, t.count));
            r.LASTHEIGHT = static_cast<std::uint16_t>(t.most);
        }
        if (s) {
            r.MINHEIGHT = s->MINHEIGHT;
            r.MAXHEIGHT = s->MAXHEIGHT;
        }
        return;
    }
    if (stats) {
        // The count is held at 65535 because the field has 16 bits; a plain cast would wrap 65536
        // round to 0.
        r.CNTMASS = static_cast<std::uint16_t>(std::min<std::uint32_t>(t.count, 65535));
        r.PREVMASS = tenths(t.least);
        r.WEIGHT = tenths(averageGroupGrowth(t.sum, t.count));
        r.LASTMASS = tenths(t.most);
    }
    if (s) {
        r.MINMASSSTD = s->MINMASS;
        r.MAXMASSSTD = s->MAXMASS;
    }
}

// A weighing month's key ("2019-11") and text ("11/19").
std::string monthKey(Date d)
{
    // Year first, so that text order is calendar order. The shown form would put "02/20" before
    // "11/19".
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d", d.year(), d.month());
    return text;
}
std::string monthText(Date d)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d", d.month(), d.year() % 100);
    return text;
}

}  // namespace

std::int64_t monthsOld(Date birth, Date at)
{
    // 30.4375 days are 487/16: months = days * 16 / 487, halves up.
    const std::int64_t days = static_cast<std::int64_t>(at.count()) - birth.count();
    // Adding a half to days * 16 / 487 and doubling gives (32 * days + 487) / 974. For 100 days
    // that is 3687 / 974, month 3.
    const std::int64_t twice = 32 * days + 487;
    // Integer division cuts toward zero, so negative values are rounded down by hand: 20 days
    // before birth gives -153, which becomes -1 and not 0. Measurements dated well before birth
    // therefore stay out of month 0.
    return twice >= 0 ? twice / 974 : -((-twice + 973) / 974);
}

CompileOutcome compileGroupGrowth(DataContext& ctx, const GroupGrowthOptions& o, Date today, WorkerProgress& progress)
{
    const std::string_view procedure = o.measure == GroupMeasure::Height ? kGroupHeightAnalysis : kGroupMassAnalysis;
    common::EMPTYWORKTABLE02(ctx, procedure);
    const std::uint16_t females[] = {femaleGender(ctx)};
    // One slot more than the months, so the month itself is the index; slot 0 is never filled.
    std::vector<MonthTotals> ages(kMonths + 1);
    // The map's order by key gives the gains' rows their calendar order.
    std::map<std::string, std::pair<std::string, MonthTotals>> months;   // the gains by weighing month
    CompileRows rows(ctx, procedure, 19, "WRKTAB02", progress);
    auto animals = ctx.access<ADATA01A>();
    animals->clear();
    animals->setOrder(ADAMD::IDENNUMBK);
    while (animals->next() == 0) {
        rows.read();
        const ADAMD::Record a = animals.rec();
        if (!common::passesFilterBlock(ctx, o.block, a, females)) continue;
        const std::vector<Measurement> taken = measurements(ctx, o.measure, a.ANIMNUMB, o.weighDate ? o.end : Date());
        if (!qualifies(o, a, taken, today)) continue;
        for (const Measurement& m : taken) {
            const std::int64_t month = monthsOld(a.BRTDATE, m.date);
            // Drops the first 15 days of life, dates before birth, and the huge ages a blank birth
            // date gives. It also guards the index into ages, and it limits the daily gains to the
            // same 24 months.
            if (month < 1 || month > kMonths) continue;
            if (o.measure != GroupMeasure::Adg) {
                // A gain of exactly 0 is left out of count and average, while a negative gain, a
                // loss, is taken.
                ages[static_cast<std::size_t>(month)].take(m.value);
            } else if (m.value != 0) {
                auto& entry = months[monthKey(m.date)];
                entry.first = monthText(m.date);
                entry.second.take(m.value);
            }
        }
    }
    auto row = ctx.access<WRKTAB02>();
    if (o.measure != GroupMeasure::Adg) {
        for (int month = 1; month <= kMonths; ++month)
            ageRow(ctx, o, month, ages[static_cast<std::size_t>(month)], rows.next(row, 22));
    } else {
        std::uint32_t position = 0;
        for (const auto& [key, entry] : months) {
            // Counted before the minimum is tested, so if the second of three months falls short,
            // the rows written carry 1 and 3.
            ++position;
            const MonthTotals& t = entry.second;
            if (t.count < o.minContributing) continue;   // later months keep their places
            WRK2::Record& r = rows.next(row, 35);
            r.INTNUMB = position;
            r.STRSORT = key;
            r.IDENNUMB = entry.first;
            r.CNTADG = static_cast<std::uint16_t>(std::min<std::uint32_t>(t.count, 65535));
            r.MINADG = static_cast<std::int16_t>(t.least);
            r.MAXADG = static_cast<std::int16_t>(t.most);
            // Rounded to four places, then the fraction dropped.
            const std::int64_t fourPlaces = averageGroupGrowth(t.sum * 10000, t.count);
            // The cast cuts toward zero: a sum of 299 over 2 gives 1495000, shown as 149, where
            // averaging straight to whole grams would give 150.
            r.ADG = static_cast<std::int16_t>(fourPlaces / 10000);
        }
    }
    rows.commit();
    return CompileOutcome(rows.added());
}

reports::GroupGrowthFilter groupFilter(const GroupGrowthOptions& o, std::array<std::uint8_t, 10>& flags)
{
    const common::FilterBlock& b = o.block;
    // groupGraphTitle pairs each flag with the filter part at the same index, so this order must
    // match that of reports::groupGrowthFilterParts.
    flags = {b.flock, b.breed, b.lactation, b.gender, b.groups.breedingGroups, b.groups.productionGroups,
             b.groups.feedingGroups, b.groups.whereIsAnimal, o.weighDate, o.age};
    reports::GroupGrowthFilter f;
    f.flags = flags;
    f.flock = b.flockNumber;
    f.lactations = {b.minLactation, b.maxLactation};
    f.ages = {o.minAge, o.maxAge};
    f.gender = b.genderCode.description;
    f.breed = b.breedCode;
    return f;
}

std::string groupGraphTitle(DataContext& ctx, GroupMeasure measure, const reports::GroupGrowthFilter& filter)
{
    const std::vector<std::string> parts = reports::groupGrowthFilterParts(ctx, filter);
    std::string title = measure == GroupMeasure::Height ? "Height Group Curve for:" : "Mass Group Curve for:";
    bool first = true;
    for (std::size_t i = 0; i < filter.flags.size() && i < parts.size(); ++i) {
        if (filter.flags[i] == 0) continue;
        // Parts that are not set leave no gap: with the first and third set, the title gets the
        // first, a semicolon, then the third.
        title += first ? parts[i] : ";" + parts[i];
        first = false;
    }
    if (first) title = "Filter Options: None";
    if (title.size() > 128) title.resize(128);
    return title;
}

namespace {

// The flock breed's record number, 0 when it is not on file.
std::uint32_t flockBreedNumber(DataContext& ctx, std::uint16_t flock, std::string_view breed)
{
    auto p = ctx.access<HDHBRB99>();
    p->clear();
    p.rec().HRDNUMB = flock;
    p.rec().BRDCODE = breed;
    return p->fetch(HDHBBZ::FLKNUMBBRDCODEK) == 0 ? p.rec().BRDNUMB : 0;
}

void scaleTo(LineGraphPoints& g)
{
    double low = std::numeric_limits<double>::max(), high = 0;
    for (const GraphLine& line : g.lines)
        for (const auto& p : line.points) {
            low = std::min(low, p.second);
            high = std::max(high, p.second);
        }
    // Only values above 0 become points, so a high of 0 means there are none. Low would then still
    // be its huge starting value, and 0 is passed instead.
    g.scale = graphScale(high > 0 ? low : 0, high, 5);
}

}  // namespace

LineGraphPoints groupGrowthGraph(DataContext& ctx, GroupMeasure measure, const reports::GroupGrowthFilter& filter,
                                 std::uint16_t gender)
{
    LineGraphPoints g;
    g.title = groupGraphTitle(ctx, measure, filter);
    auto rows = ctx.access<WRKTAB02>();
    rows->clear();
    if (measure == GroupMeasure::Adg) {
        g.xTitle = "Weighing Months";
        g.yTitle = "Grams";
        g.lines = {{"Avg Group ADG", {}}};
        rows->setOrder(WRK2::STRSORTK);
        while (rows->next() == 0 && g.labels.size() < 255) {
            const std::size_t at = g.labels.size();
            // The label count doubles as the horizontal place, so months the compile left out
            // close up here and take no space. The unlabelled places get an empty string to keep
            // labels and points in step.
            g.labels.push_back(at % 2 == 0 ? std::string(clip(rows.rec().IDENNUMB)).substr(0, 5) : std::string());
            g.lines[0].points.push_back({at, static_cast<double>(rows.rec().ADG)});
        }
        // One or two empty places at the axis's end: n points take 2 x ROUND((n + 1) / 2).
        const std::size_t places = (g.labels.size() + 2) / 2 * 2;
        g.labels.resize(places);
        g.scale = {-1000, 2000, 500};
        return g;
    }
    const bool mass = measure == GroupMeasure::Mass;
    g.xTitle = "Age (Months)";
    g.yTitle = mass ? "Kilogram" : "Centimeter";
    const std::string what = mass ? " Mass" : " Height";
    g.lines = {{"Maximum" + what, {}}, {"Avg Group" + what, {}}, {"Minimum" + what, {}}};
    const std::uint32_t breed = flockBreedNumber(ctx, filter.flock, filter.breed);
    // With breed number 0 no row is read, so all three lines stay without points.
    if (breed != 0) {
        rows->setOrder(WRK2::INTNUMBK);
        while (rows->next() == 0) {
            const WRK2::Record r = rows.rec();
            const std::size_t at = g.labels.size();
            g.labels.push_back(std::to_string(r.INTNUMB));
            const auto s = standard(ctx, breed, gender, static_cast<int>(r.INTNUMB & 0xFF));
            // Same order as the lines set up above: maximum, average, minimum. A missing standard
            // counts as 0.
            const double values[3] = {
                s ? (mass ? s->MAXMASS.toDouble() : s->MAXHEIGHT) : 0.0,
                mass ? r.WEIGHT.toDouble() : r.HEIGHT,
                s ? (mass ? s->MINMASS.toDouble() : s->MINHEIGHT) : 0.0};
            for (int i = 0; i < 3; ++i)
                if (values[i] > 0) g.lines[static_cast<std::size_t>(i)].points.push_back({at, values[i]});
        }
    }
    scaleTo(g);
    return g;
}

}  // namespace vlk::analyses
