// The group-variance rules: "PGV" (production groups) and "FGV" (feeding
// groups), one entry for each limit of its group an animal falls outside of
// in the attention window.
#include <algorithm>

#include "attention/rules.h"
#include "attention/ruletests.h"
#include "attention/skeleton.h"

#include "dictionary/generated/ADATT01A.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW02A.h"
#include "dictionary/generated/ADGRW03A.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/HDATA07A.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::attention {

using namespace vlk::dict;

namespace {

// Compares animals with the limits stored for their group and writes one entry for each limit
// broken. rulePGV and ruleFGV walk the animals, fetch the group record by its number and pass it
// on as a Limits value, so that checkLimits can run the same tests for both kinds of group. Steps
// carries the step numbers that tell the entries apart. Ages and lactation lengths are worked out
// from dates at the edges of the window, while mass, height and condition score come from the
// newest measurement up to its end, read through latestInWindow.
constexpr std::string_view kOutside = " for Attention Window Period is outside the group limits";

// A number as the remarks show it: thousands grouped by commas, no blanks.
std::string grouped(const Decimal& value)
{
    const std::string text = value.toString();
    const std::size_t sign = !text.empty() && text[0] == '-' ? 1 : 0;
    // Without a decimal point find gives npos, which min turns into the length of the text; a
    // whole number is then grouped to its end and the last substr adds nothing.
    const std::size_t point = std::min(text.find('.'), text.size());
    std::string out = text.substr(0, sign);
    for (std::size_t i = sign; i < point; ++i) {
        // A comma goes in when the digits left before the point are a multiple of three, but not
        // ahead of the first digit. For -1234.5 sign is 1 and point is 5, so at i = 2 three digits
        // are left and the result is -1,234.5.
        if (i > sign && (point - i) % 3 == 0) out += ',';
        out += text[i];
    }
    out += text.substr(point);
    return out;
}
std::string grouped(std::int64_t value) { return grouped(Decimal::fromInt(value)); }

// The age limits and remarks in the group's unit; nullopt for a unit that
// has no age check.
struct AgeUnit {
    Decimal perUnit;   // days in one unit
    int places;        // of an age shown in the unit
    char suffix;
};
std::optional<AgeUnit> ageUnit(std::string_view unit)
{
    if (unit == "D") return AgeUnit{Decimal::fromInt(1), 0, 'd'};
    if (unit == "W") return AgeUnit{Decimal::fromInt(7), 2, 'w'};
    if (unit == "M") return AgeUnit{Decimal::fromUnits(304375, 4), 4, 'm'};
    return std::nullopt;
}
// Limits become whole days before they are compared, so the test does not depend on the rounded
// age shown in the remark. A limit of 16 months is 16 * 30.4375 = 487 days.
std::int64_t limitDays(const Decimal& limit, const AgeUnit& u) { return (limit * u.perUnit).rounded(0).truncated(); }
std::string ageText(std::int32_t days, const AgeUnit& u)
{
    // The bracket closed here is the one checkLimits opens in its remark text.
    return grouped(Decimal::divide(Decimal::fromInt(days), u.perUnit, u.places)) + std::string(1, u.suffix) + ")";
}

// The limits both kinds of group hold; a production group adds the
// lactation numbers.
struct Limits {
    std::string ageUnit;
    Decimal minAge, maxAge;
    std::uint16_t minLact = 0, maxLact = 0;
    // Stays false for a feeding group, and checkLimits then leaves both lactation numbers alone.
    bool hasLactNumbers = false;
    std::uint16_t minLactNo = 0, maxLactNo = 0;
    Decimal minMass, maxMass;
    std::uint16_t minHeight = 0, maxHeight = 0;
    Decimal minScore, maxScore;
};
template <class R>
Limits limitsOf(const R& g)
{
    Limits l;
    l.ageUnit = std::string(clip(g.AGEUNIT));
    l.minAge = g.MINAGE;
    l.maxAge = g.MAXAGE;
    l.minLact = g.MINLACT;
    l.maxLact = g.MAXLACT;
    l.minMass = g.MINMASS;
    l.maxMass = g.MAXMASS;
    l.minHeight = g.MINHEIGHT;
    l.maxHeight = g.MAXHEIGHT;
    l.minScore = g.MINCONDSCORE;
    l.maxScore = g.MAXCONDSCORE;
    return l;
}

bool positive(const Decimal& d) { return d.units() > 0; }

// The latest measurement of `Table` dated in the window: the newest on or
// before its end, used only when it is not before its start.
template <class Table, class Read>
void latestInWindow(RuleRun& run, std::uint32_t animal, KeyId key, Read read)
{
    auto t = run.ctx.access<Table>();
    t->clear();
    t.rec().ANIMNUMB = animal;
    // The date field has a different name in the condition score table; the choice is made at
    // compile time by which field the record has.
    if constexpr (requires { t.rec().MEASDATE; }) t.rec().MEASDATE = run.choices.end;
    else t.rec().EVALDATE = run.choices.end;
    t->setPosition(key);
    // Positioning does not confine the read to one animal. When this one has no reading up to the
    // window end, next can land on another animal's record.
    if (t->next() != 0 || t.rec().ANIMNUMB != animal) return;
    read(t.rec());
}

// Both rules fill this by position, so the field order must match their number lists. Mass, height
// and score have one step each, used for too low and too high alike.
struct Steps {
    std::uint16_t minAge, maxAge, minLact, maxLact, minLactNo, maxLactNo, mass, height, score;
};

void checkLimits(RuleRun& run, int option, const ADAMD::Record& a, const Limits& g, const Steps& s)
{
    const Date start = run.choices.start;
    const Date end = run.choices.end;
    const auto entry = [&](std::uint16_t step, Date due, const std::string& remark) {
        addEntry(run, option, a.ANIMNUMB, step, [&](ADATT::Record& e) {
            e.STRDUEDATE = due;
            e.Remarks = remark + std::string(kOutside);
        });
    };
    // With both limits at zero, or a unit that ageUnit does not know, there is no age check.
    if (const auto unit = ageUnit(g.ageUnit); unit && (positive(g.minAge) || positive(g.maxAge))) {
        // The minimum is tested at the window start and the maximum at its end, so one animal can
        // get both entries. With a minimum of 6 weeks, or 42 days, a lamb 40 days old at the start
        // is listed even if it passes 42 days within the window. A birth after the date tested is
        // left out, as its age would be negative.
        if (a.BRTDATE <= start) {
            const auto age = daysBetween(a.BRTDATE, start);
            if (age < limitDays(g.minAge, *unit)) entry(s.minAge, start, "Minimum Age (" + ageText(age, *unit));
        }
        if (a.BRTDATE <= end) {
            const auto age = daysBetween(a.BRTDATE, end);
            if (age > limitDays(g.maxAge, *unit)) entry(s.maxAge, end, "Maximum Age (" + ageText(age, *unit));
        }
    }
    // Lactation length is counted in days from LASTCALFDATE, and only for animals now in milk; the
    // edges of the window are used as for age.
    if (a.LACTSTATUS != 0 && (g.minLact > 0 || g.maxLact > 0)) {
        if (a.LASTCALFDATE <= start) {
            const auto length = daysBetween(a.LASTCALFDATE, start);
            if (length < g.minLact)
                entry(s.minLact, start, "Minimum Lactation Length (" + grouped(length) + "d)");
        }
        if (a.LASTCALFDATE <= end) {
            const auto length = daysBetween(a.LASTCALFDATE, end);
            if (length > g.maxLact) entry(s.maxLact, end, "Maximum Lactation Length (" + grouped(length) + "d)");
        }
    }
    // The lactation number does not depend on a date in the window, so both entries fall due at
    // its start.
    if (g.hasLactNumbers && (g.minLactNo > 0 || g.maxLactNo > 0)) {
        if (a.LACTNUMB < g.minLactNo)
            entry(s.minLactNo, start, "Minimum Lactation No. (" + grouped(a.LACTNUMB) + ")");
        if (a.LACTNUMB > g.maxLactNo)
            entry(s.maxLactNo, start, "Maximum Lactation No. (" + grouped(a.LACTNUMB) + ")");
    }
    if (positive(g.minMass) || positive(g.maxMass)) {
        latestInWindow<ADGRW01A>(run, a.ANIMNUMB, ADAWS::ANIMNUMBMEASDATEDK, [&](const ADAWS::Record& w) {
            // The read is bounded only by the window end, so the start has to be checked here. A
            // newest reading from before the window gives no entry.
            if (w.MEASDATE < start) return;
            // The unrounded weight is compared; rounding to one decimal is for the remark alone.
            // The entry is dated on the day of weighing.
            if (w.WEIGHT < g.minMass || w.WEIGHT > g.maxMass)
                entry(s.mass, w.MEASDATE, "Animals Mass (" + grouped(w.WEIGHT.rounded(1)) + ")");
        });
    }
    if (g.minHeight > 0 || g.maxHeight > 0) {
        latestInWindow<ADGRW02A>(run, a.ANIMNUMB, ADAHS::ANIMNUMBMEASDATEDK, [&](const ADAHS::Record& h) {
            if (h.MEASDATE < start) return;
            if (h.HEIGHT < g.minHeight || h.HEIGHT > g.maxHeight)
                entry(s.height, h.MEASDATE, "Animals Height (" + grouped(h.HEIGHT) + ")");
        });
    }
    if (positive(g.minScore) || positive(g.maxScore)) {
        latestInWindow<ADGRW03A>(run, a.ANIMNUMB, ADACS::ANIMNUMBEVALDATEDK, [&](const ADACS::Record& c) {
            if (c.EVALDATE < start) return;
            if (c.CONDSCORE < g.minScore || c.CONDSCORE > g.maxScore)
                entry(s.score, c.EVALDATE, "Animals Condition Score (" + grouped(c.CONDSCORE.rounded(1)) + ")");
        });
    }
}

}  // namespace

void rulePGV(RuleRun& run)
{
    walkAnimalsOfGender(run, femaleCode(run.ctx), [&](const ADAMD::Record& a) {
        if (a.PRODNUMB == 0) return;
        if (CheckAttentionAnimal(run, a.INHRDSTATUS, a.HRDNUMB) == 0) return;
        auto g = run.ctx.access<HDATA06A>();
        g->clear();
        g.rec().GROUPNUMB = a.PRODNUMB;
        // A group number without a record costs only this animal its check: the run is warned and
        // the walk goes on.
        if (g->fetch(HDPGT::GROUPNUMBK) != 0) {
            run.warn("Unable to read Production Group record for: " + std::string(clip(a.IDENNUMB)));
            return;
        }
        Limits limits = limitsOf(g.rec());
        limits.hasLactNumbers = true;
        limits.minLactNo = g.rec().MINLACTNO;
        limits.maxLactNo = g.rec().MAXLACTNO;
        checkLimits(run, 25, a, limits, {82, 83, 84, 85, 86, 87, 88, 89, 90});
    });
}

void ruleFGV(RuleRun& run)
{
    walkAnimalsByIdentity(run, [&](const ADAMD::Record& a) {
        if (a.FEEDNUMB == 0) return;
        if (CheckAttentionAnimal(run, a.INHRDSTATUS, a.HRDNUMB) == 0) return;
        auto g = run.ctx.access<HDATA07A>();
        g->clear();
        g.rec().GROUPNUMB = a.FEEDNUMB;
        if (g->fetch(HDFGT::GROUPNUMBK) != 0) {
            run.warn("Unable to read Feeding Group record for: " + std::string(clip(a.IDENNUMB)));
            return;
        }
        // The two zeros fill the lactation number steps, which are not reached because limitsOf
        // leaves hasLactNumbers false.
        checkLimits(run, 26, a, limitsOf(g.rec()), {91, 92, 93, 94, 0, 0, 95, 96, 97});
    });
}

}  // namespace vlk::attention
