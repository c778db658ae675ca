/*
 * Turns an animal's stored measurements into line graphs, either growth by age in months or one
 * lactation by days. A graph is made in two stages: a point list is read from the tables, then a
 * function without table access turns that list into titles, lines, labels and a y scale. Reading
 * goes through walk, which steps along a key until a callback declines a record, so the key fields
 * must be in the table's buffer before it starts. A lactation window keeps its animal and period,
 * and chooseLactation replaces the period and redraws from them.
 */
#include "growth/growthgraphs.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "common/animal/animalages.h"
#include "common/animal/animalstepping.h"
#include "common/animal/growth.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW02A.h"
#include "dictionary/generated/ADGRW03A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA01F.h"
#include "growth/shownanimal.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"

namespace vlk::growth {

using namespace vlk::dict;

namespace {

constexpr std::size_t kTitleWidth = 128;
constexpr int kGrowthDivisions = 5;
constexpr int kLactationMassDivisions = 9;
// The steps a walk that fails (not one that ends) reports at.
constexpr std::uint16_t kStandardsStep = 10;
constexpr std::uint16_t kMeasurementsStep = 11;
constexpr std::uint16_t kLambingsStep = 12;

std::string_view growthProcedure(GrowthGraphKind kind)
{
    return kind == GrowthGraphKind::Mass ? MassGrowthGraphProcedure : HeightGrowthGraphProcedure;
}

std::string_view lactationProcedure(LactationGraphKind kind)
{
    return kind == LactationGraphKind::Mass ? LactationMassGraphProcedure : LactationBcsGraphProcedure;
}

// Walks `table` along `key` from the buffer's position while `more` says
// so; a read that fails ends the procedure.
template <class Tag, class More>
void walk(Table<Tag> table, KeyId key, std::string_view procedure, std::uint16_t step, More more)
{
    // The position comes from the key fields the caller has put in the buffer, so a caller clears
    // the buffer and fills them first. Fields left cleared make the walk start at the front of
    // their group.
    table->setPosition(key);
    int rc = 0;
    while ((rc = table->next()) == 0)
        if (!more(table.rec())) return;
    // Running out of records is the normal end of a walk and returns quietly; any other code is a
    // real read failure and halts the procedure.
    if (rc != ErrorCode::NoRecord)
        common::haltOnFailedRead(table.manager(), procedure, step, rc,
                                 "Unable to read " + std::string(table->decl().label) + " Table");
}

// The animal's measurements of one kind from `from` on, in date order, as
// (date, value), until `more` says no.
template <class More>
void measurements(DataContext& ctx, bool mass, std::uint32_t animal, Date from, std::string_view procedure,
                  More more)
{
    if (mass) {
        auto w = ctx.access<ADWGHT99>();
        w->clear();
        w.rec().ANIMNUMB = animal;
        w.rec().MEASDATE = from;
        // The key runs on into the next animal's records, so the animal number is tested first.
        // Because && stops there, the callback never sees another animal's measurement.
        walk(w, ADAWSZ::ANIMNUMBMEASDATEK, procedure, kMeasurementsStep, [&](const ADAWS::Record& r) {
            return r.ANIMNUMB == animal && more(r.MEASDATE, r.WEIGHT.toDouble());
        });
        return;
    }
    auto h = ctx.access<ADHGHT99>();
    h->clear();
    h.rec().ANIMNUMB = animal;
    h.rec().MEASDATE = from;
    walk(h, ADAHSZ::ANIMNUMBMEASDATEK, procedure, kMeasurementsStep, [&](const ADAHS::Record& r) {
        return r.ANIMNUMB == animal && more(r.MEASDATE, static_cast<double>(r.HEIGHT));
    });
}

// Starts inverted, lowest above highest, so the first value taken becomes both ends. If nothing
// was taken the ends are still inverted, which scale reads as an empty graph and answers with a
// scale built from 0 and 0.
struct Bounds {
    double lowest = std::numeric_limits<double>::max();
    double highest = std::numeric_limits<double>::lowest();
    void take(double value)
    {
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    GraphScale scale(int divisions) const
    {
        return lowest > highest ? graphScale(0, 0, divisions) : graphScale(lowest, highest, divisions);
    }
};

}  // namespace

int monthsOfDays(std::int32_t days)
{
    if (days < 0) return 0;
    // The conversion returns padded text, which is trimmed before it is parsed. With halves
    // rounded up, 45 days (1.48 months) give 1 and 46 days (1.51) give 2.
    return std::stoi(std::string(trimmed(common::CONVERTDATES_CCYYMM(0, static_cast<std::uint32_t>(days)))));
}

int monthsOfWeeks(int weeks)
{
    return monthsOfDays(weeks * 7);
}

Date growthPeriodEnd(DataContext& ctx, const ADAMD::Record& animal, std::string_view procedure)
{
    // The gender is stored as a system code number, so its code has to be looked up before it can
    // be classed as female.
    const auto gender = common::FindSystemCodeNumber(ctx, animal.GENDER);
    if (!gender.found())
        common::haltOnFailedRead(ctx, gender, procedure, 8, "Unable to Read Gender System Code record");
    // A lambing without a date cannot close the period, so it falls through to the fixed length,
    // as does a ewe whose first lambing is not found.
    if (common::genderClass(gender.code) == common::GenderClass::Female && animal.LACTNUMB != 0)
        if (const auto first = common::firstLactationLambing(ctx, animal.ANIMNUMB); first && !first->isNull())
            return *first;
    return animal.BRTDATE.addDays(common::growthPeriodDays());
}

std::vector<GrowthMonth> growthPointList(DataContext& ctx, GrowthGraphKind kind, const ADAMD::Record& animal,
                                         UserPort& port)
{
    const bool mass = kind == GrowthGraphKind::Mass;
    const std::string_view procedure = growthProcedure(kind);
    // Keyed by age so that standards and measurements of the same month meet in one entry,
    // whichever arrives first, and so that the list comes out in age order without a sort.
    std::map<int, GrowthMonth> months;
    const auto at = [&months](int age) -> GrowthMonth& {
        GrowthMonth& month = months[age];
        month.age = age;
        return month;
    };

    // An animal without a flock/breed record has no standards, and its
    // measurements are drawn all the same.
    auto flockBreed = ctx.access<HDHBRB99>();
    flockBreed->clear();
    flockBreed.rec().HRDNUMB = animal.HRDNUMB;
    flockBreed.rec().BRDCODE = animal.BRDCODE;
    if (flockBreed->fetch(HDHBBZ::FLKNUMBBRDCODEK) == 0) {
        auto standards = ctx.access<HDGROW99>();
        standards->clear();
        standards.rec().BRDNUMB = flockBreed.rec().BRDNUMB;
        standards.rec().GENDER = animal.GENDER;
        const std::uint32_t flockBreedNumber = flockBreed.rec().BRDNUMB;
        // AGE was left cleared, so the walk begins at the youngest standard of this flock/breed
        // and gender and stops at the first record of another.
        walk(standards, HDGRCZ::BRDGENDERNUMBAGEK, procedure, kStandardsStep, [&](const HDGRC::Record& s) {
            if (s.BRDNUMB != flockBreedNumber || s.GENDER != animal.GENDER) return false;
            // Several weeks can share a month: weeks 3 to 6 are 21 to 42 days, all of which round
            // to month 1, so week 6 overwrites the three before it.
            GrowthMonth& month = at(monthsOfWeeks(s.AGE));
            month.minimum = mass ? s.MINMASS.toDouble() : s.MINHEIGHT;
            month.maximum = mass ? s.MAXMASS.toDouble() : s.MAXHEIGHT;
            return true;
        });
    }

    if (!animal.BRTDATE.isNull()) {
        std::optional<Date> end;
        // Reading starts from a null date rather than the birth date, so that a measurement dated
        // before birth is met and can be reported.
        measurements(ctx, mass, animal.ANIMNUMB, Date(), procedure, [&](Date date, double value) {
            // Records come in date order, so a measurement before birth is the first one read.
            // Stopping here gives a single warning and leaves the curve without measurements,
            // while the standards are still drawn.
            if (date < animal.BRTDATE) {
                tellWarning(port, std::string(mass ? "The Animal has a Weight Measurement ("
                                                   : "The Animal has a Height Measurement (") +
                                      formatPicture(date, "@d06") + ") before it's Birth Date");
                return false;
            }
            // Worked out at the first usable measurement and then kept. An animal with none never
            // needs its gender code read, a read that halts the procedure when it fails.
            if (!end) end = growthPeriodEnd(ctx, animal, procedure);
            // Later measurements are later still.
            if (date > *end) return false;
            at(monthsOfDays(date - animal.BRTDATE)).animal = value;
            return true;
        });
    }

    std::vector<GrowthMonth> list;
    list.reserve(months.size());
    for (const auto& [age, month] : months) list.push_back(month);
    return list;
}

LineGraphPoints growthGraph(GrowthGraphKind kind, std::string title, const std::vector<GrowthMonth>& months)
{
    const bool mass = kind == GrowthGraphKind::Mass;
    LineGraphPoints g;
    g.title = assignString(title, kTitleWidth);
    g.xTitle = "Age (Months)";
    g.yTitle = mass ? "Kilogram" : "Centimeters";
    g.lines = {{mass ? "Maximum Mass" : "Maximum Height", {}},
               {mass ? "Animal's Mass" : "Animal's Height", {}},
               {mass ? "Minimum Mass" : "Minimum Height", {}}};
    int greatest = 0;
    Bounds bounds;
    for (const GrowthMonth& month : months) {
        // The order must match g.lines above, since the same index picks both the value and the
        // line it is added to.
        const double values[] = {month.maximum, month.animal, month.minimum};
        for (std::size_t line = 0; line < 3; ++line) {
            // Zero stands for a value that is not known. It gets no point, and it must not stretch
            // the age axis or pull the y scale down to 0.
            if (values[line] <= 0) continue;
            g.lines[line].points.emplace_back(static_cast<std::size_t>(month.age), values[line]);
            greatest = std::max(greatest, month.age);
            bounds.take(values[line]);
        }
    }
    // The age axis ends at the even month past the greatest age drawn.
    const int extent = (greatest + 2) / 2 * 2;
    // One label slot per month from 0 to the extent, blank unless filled below. A greatest age of
    // 5 gives an extent of 6, 6 gives 8, and a graph without points gives 2.
    g.labels.assign(static_cast<std::size_t>(extent) + 1, std::string());
    // Steps over rows of the list, not over ages: months 0, 1, 3, 4 and 6 are labelled at 0, 3 and
    // 6.
    for (std::size_t row = 0; row < months.size(); row += 2) {
        const int age = months[row].age;
        // The list can hold months in which nothing was drawn, and these do not count towards the
        // extent. Without the test such an age could write past the end of the labels.
        if (age <= extent) g.labels[static_cast<std::size_t>(age)] = std::to_string(age);
    }
    g.scale = bounds.scale(kGrowthDivisions);
    return g;
}

std::vector<LactationPoint> lactationPointList(DataContext& ctx, LactationGraphKind kind, std::uint32_t animal,
                                               const LactationPeriod& period)
{
    std::vector<LactationPoint> points;
    const auto add = [&](Date date, double value) {
        // The end date itself is included, so a measurement on the day of the next lambing shows
        // in both lactations. Returning false also ends the walk, as later records lie further
        // out.
        if (date > period.end) return false;
        points.push_back({date - period.start, value});
        return true;
    };
    if (kind == LactationGraphKind::Mass) {
        measurements(ctx, true, animal, period.start, LactationMassGraphProcedure, add);
        return points;
    }
    auto scores = ctx.access<ADCDSC99>();
    scores->clear();
    scores.rec().ANIMNUMB = animal;
    scores.rec().EVALDATE = period.start;
    walk(scores, ADACSZ::ANIMNUMBEVALDATEK, LactationBcsGraphProcedure, kMeasurementsStep,
         [&](const ADACS::Record& r) { return r.ANIMNUMB == animal && add(r.EVALDATE, r.CONDSCORE.toDouble()); });
    return points;
}

LineGraphPoints lactationGraph(LactationGraphKind kind, std::string title, const LactationPeriod& period,
                               const std::vector<LactationPoint>& points)
{
    const bool mass = kind == LactationGraphKind::Mass;
    LineGraphPoints g;
    g.title = assignString(title, kTitleWidth);
    g.xTitle = "Days Lactating";
    g.yTitle = mass ? "Kilogram" : "Body Condition Score (BCS)";
    g.lines = {{"Lactation Number: " + std::to_string(period.lactation), {}}};
    Bounds bounds;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The label is added even when the value is skipped below. Points are placed by their
        // index in the list, so leaving out a label would shift the later ones against their
        // points; it also means the spacing does not follow the days between measurements.
        g.labels.push_back(std::to_string(points[i].daysLactating));
        if (points[i].value <= 0) continue;
        g.lines[0].points.emplace_back(i, points[i].value);
        bounds.take(points[i].value);
    }
    // A fixed axis of 300 to 1,200 kg shows no sheep: the masses decide it.
    g.scale = mass ? bounds.scale(kLactationMassDivisions) : GraphScale{0, 5, 1};
    return g;
}

std::string graphTitle(std::string_view name, const ADAMD::Record& animal)
{
    return assignString(common::animalCaption(name, animal), kTitleWidth);
}

std::optional<LineGraphPoints> ViewGrowthGraph(DataContext& ctx, GrowthGraphKind kind, std::uint32_t animal,
                                               UserPort& port)
{
    const auto shown = readGrowthAnimal(ctx, animal, port);
    if (!shown) return std::nullopt;
    const std::string title =
        graphTitle(kind == GrowthGraphKind::Mass ? "Mass Growth Curve for: " : "Height Growth Curve for: ", *shown);
    return growthGraph(kind, title, growthPointList(ctx, kind, *shown, port));
}

namespace {

// Rebuilds title and graph from the window's kind, animal and period, so the period has to be set
// before the call.
void drawLactation(DataContext& ctx, LactationGraph& window)
{
    const std::string title = graphTitle(
        window.kind == LactationGraphKind::Mass ? "Lactation Mass Curve for: " : "Lactation BCS Curve for: ",
        window.animal);
    window.graph = lactationGraph(window.kind, title, window.period,
                                  lactationPointList(ctx, window.kind, window.animal.ANIMNUMB, window.period));
}

// The number in brackets tells which check refused the lactation: 1 when it has no lambing itself,
// 2 when no later lambing follows, 3 when the next one found skips a number.
std::string noLambing(std::uint32_t lactation, int which)
{
    return "There is not a Lambing Record for Lactation Number: " + std::to_string(lactation) +
           " try another Lactation (" + std::to_string(which) + ")";
}

}  // namespace

std::optional<LactationGraph> ViewLactationGraph(DataContext& ctx, LactationGraphKind kind, std::uint32_t animal,
                                                 UserPort& port)
{
    const auto shown = readGrowthAnimal(ctx, animal, port);
    if (!shown) return std::nullopt;
    if (shown->LACTNUMB == 0) {
        tellWarning(port, "This Graph is Only Available for Animals that has Lambed");
        return std::nullopt;
    }
    // The current lactation has no following lambing, so it runs from the last lambing to today.
    // The graph starts empty and is filled by drawLactation.
    LactationGraph window{kind, *shown, {shown->LACTNUMB, shown->LASTCALFDATE, Date::today()}, {}};
    drawLactation(ctx, window);
    return window;
}

bool chooseLactation(DataContext& ctx, LactationGraph& window, std::uint16_t lactation, UserPort& port)
{
    const ADAMD::Record& a = window.animal;
    if (lactation == 0) return false;
    if (lactation > a.LACTNUMB) {
        tellWarning(port, "The Animal has only " + std::to_string(a.LACTNUMB) + " Lactations");
        return false;
    }
    // These dates are right for the current lactation, which therefore needs no lambing records
    // read; an earlier one has both replaced below.
    LactationPeriod period{lactation, a.LASTCALFDATE, Date::today()};
    if (lactation < a.LACTNUMB) {
        // One lambing record per lamb: a multiple birth gives several of a lactation.
        std::optional<Date> start;
        std::optional<ADREP::Record> next;
        auto lambings = ctx.access<ADCALF99>();
        lambings->clear();
        lambings.rec().ANIMNUMB = a.ANIMNUMB;
        lambings.rec().LACTNUMB = lactation;
        walk(lambings, ADREPZ::ANIMLACTNUMBK, lactationProcedure(window.kind), kLambingsStep,
             [&](const ADREP::Record& r) {
                 // Until a start is found the record must be of the chosen lactation. After that a
                 // different lactation is let through, because the first such record supplies the
                 // end.
                 if (r.ANIMNUMB != a.ANIMNUMB || (!start && r.LACTNUMB != lactation)) return false;
                 if (!start) {
                     start = r.CALFDATE;
                     // The lactation before the last ends at the last lambing.
                     return lactation + 1 != a.LACTNUMB;
                 }
                 // Further lambs of the same birth are passed over, so the start stays that of the
                 // first record. With 4 lactations and 2 chosen, the walk passes the records of 2
                 // and stops at the first of 3; with 3 chosen it stops at once.
                 if (r.LACTNUMB == lactation) return true;
                 next = r;
                 return false;
             });
        if (!start) {
            tellWarning(port, noLambing(lactation, 1));
            return false;
        }
        period.start = *start;
        if (lactation + 1 == a.LACTNUMB) {
            period.end = a.LASTCALFDATE;
        } else if (!next) {
            tellWarning(port, noLambing(lactation + 1, 2));
            return false;
        } else if (next->LACTNUMB != lactation + 1) {
            // A gap in the lactation numbers would make the period run over a missing lactation,
            // so the choice is refused instead.
            tellWarning(port, noLambing(lactation + 1, 3));
            return false;
        } else {
            period.end = next->CALFDATE;
        }
    }
    // Assigned after the last refusal, so a refused choice leaves the window's period and graph as
    // they were.
    window.period = period;
    drawLactation(ctx, window);
    return true;
}

}  // namespace vlk::growth
