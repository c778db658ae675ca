// The health-activity rules: "FER", "INO", "MNG" and "EDC". For each chosen
// activity the months it may be given narrow the window to the activity
// period; each animal of its treatment group that has not had it and meets
// its criteria gets one entry, its due period narrowed to the days it meets
// them.
#include "attention/healthactivityrules.h"

#include <algorithm>

#include "attention/rules.h"
#include "attention/ruletests.h"
#include "attention/skeleton.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADATT01A.h"
#include "dictionary/generated/ADGRW03A.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/GUSER02A.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::attention {

using namespace vlk::dict;

namespace {

// Turns the definition of each chosen activity into entries with a start and an end date. ruleFER,
// ruleINO, ruleMNG and ruleEDC pass their own activity list, option and step to
// healthActivityRule, which settles the period by months first and then lets walkGroup bring it
// the animals. The age, lactation and in-lamb tests take the due dates by reference and each works
// on what the one before has left, so they must run on the same pair of dates. The condition
// score, species and lactation number tests only accept or refuse the animal.
struct Period {
    Date first;
    Date last;
};

// The months first..last anchored in `year`: a period whose last month comes
// before its first runs into the next year.
Period monthsIn(int year, int first, int last)
{
    // For months 11 to 2 anchored in 2023 the end year is 2024, which gives 1 November 2023 to 29
    // February 2024.
    const int endYear = last < first ? year + 1 : year;
    // The last day is found as the day before the first of the following month, which takes care
    // of month lengths and leap years.
    return {Date::fromYmd(year, first, 1), shifted(Date::fromYmd(endYear, last, 1).addMonths(1), -1)};
}

// The periods anchored in every year the window touches, the one of the
// year before included for a period that runs over the new year.
std::vector<Period> monthPeriods(int first, int last, Date start, Date end)
{
    std::vector<Period> periods;
    for (int year = start.year() - 1; year <= end.year(); ++year) periods.push_back(monthsIn(year, first, last));
    return periods;
}

}  // namespace

bool ApplyExcludedMonths(int first, int last, Date start, Date end, Date& dueStart, Date& dueEnd)
{
    dueStart = start;
    dueEnd = end;
    for (const auto& p : monthPeriods(first, last, start, end)) {
        // The test is against what earlier periods have left, not the whole window, so two periods
        // can cover it between them.
        if (p.first <= dueStart && p.last >= dueEnd) return true;
        // A period that begins inside the remaining days ends the due period the day before it,
        // and the days after that period are not kept. A window of 1 March to 31 July with May and
        // June excluded becomes 1 March to 30 April. A period already running at the start moves
        // the start to the day after it instead: with November to February excluded, a window from
        // 1 February to 30 April begins on 1 March.
        if (p.first > dueStart && p.first <= dueEnd) dueEnd = shifted(p.first, -1);
        else if (p.first <= dueStart && p.last >= dueStart) dueStart = shifted(p.last, 1);
    }
    return dueStart > dueEnd;
}

bool ApplyIncludedMonths(int first, int last, Date start, Date end, Date& periodStart, Date& periodEnd)
{
    for (const auto& p : monthPeriods(first, last, start, end)) {
        // The three cases are a period holding the window start, one holding its end, and one
        // lying wholly inside it.
        const bool touches = (p.first <= start && start <= p.last) || (p.first <= end && end <= p.last) ||
                             (start < p.first && p.last < end);
        if (!touches) continue;
        // The periods come in order of year and the first that touches the window is used alone,
        // even if a later one touches it too. A window of 15 March to 10 June with months 4 to 5
        // gives 1 April to 31 May. When none touches, the output dates are left as they were.
        periodStart = std::max(p.first, start);
        periodEnd = std::min(p.last, end);
        return true;
    }
    return false;
}

int GetTreatmentGroupKind(DataContext& ctx, std::uint16_t treatmentGroup)
{
    const auto code = systemCode(ctx, treatmentGroup);
    if (!code) return 0;
    // The place in this list is the result, counted from 1, so "010" gives 1 and "999" gives 17.
    // The order must stay in step with the group numbers in walkGroup, and the loop bound with the
    // length of the list.
    static constexpr std::string_view kCodes[] = {"010", "011", "012", "020", "021", "022", "030", "031", "032",
                                                  "040", "041", "042", "050", "051", "052", "091", "999"};
    for (int i = 0; i < 17; ++i) {
        if (*code == kCodes[i]) return i + 1;
    }
    return 0;
}

bool HealthActivityDone(DataContext& ctx, std::uint32_t animal, std::uint16_t lactation, std::uint32_t activity,
                        std::string_view repeatCategory)
{
    auto m = ctx.access<ADMED01A>();
    m->clear();
    m.rec().ANIMNUMB = animal;
    m.rec().AHNUMBER = activity;
    m->setRange(ADMED::ANIMAHNUMBAILDATEDK, 2);
    while (m->next() == 0 && m.rec().ANIMNUMB == animal && m.rec().AHNUMBER == activity) {
        // With repeat category "L" a record from any lactation counts as done; otherwise it must
        // be from the lactation passed in, and the loop reads on past records of others.
        if (repeatCategory == "L" || m.rec().LACTNUMB == lactation) return true;
    }
    return false;
}

bool CheckActivitySpecies(DataContext& ctx, std::string_view breed, std::uint8_t species)
{
    auto b = ctx.access<GDATA01A>();
    b->clear();
    b.rec().BRDCODE = breed;
    const int rc = b->fetch(GDBRD::BRDCODEK);
    common::GLOBALERRORHANDLER(ctx, kProcedure, 177, 1, rc, "GDATA01A", common::readErrorText(ctx, rc),
                               "Unable to Read Breed Record for Breed Code: " + std::string(clip(breed)));
    const std::string_view code = clip(b.rec().SPECIECODE);
    const auto among = [&](std::initializer_list<std::string_view> codes) {
        return std::find(codes.begin(), codes.end(), code) != codes.end();
    };
    // Species 1 takes the codes of 2 and 3 together. A species of 0 would be refused here, so the
    // caller skips the call when the activity names none.
    switch (species) {
    case 1: return among({"001", "002", "003", "004", "011", "012", "013", "014"});
    case 2: return among({"001", "002", "003", "004"});
    case 3: return among({"011", "012", "013", "014"});
    case 4: return among({"021", "029", "031", "039"});
    case 5: return among({"051"});
    default: return false;
    }
}

bool CheckActivityAge(std::uint16_t minimum, std::uint16_t maximum, Date birth, std::string_view unit, Date& dueStart,
                      Date& dueEnd)
{
    // The date on which the animal reaches the age limit, or a null date for an unknown unit,
    // which the tests below leave out. Born on 1 March 2024 with a limit of 6 weeks, it is reached
    // 42 days later, on 12 April.
    const auto limitDate = [&](std::uint16_t limit) {
        if (unit == "D") return shifted(birth, limit);
        if (unit == "W") return shifted(birth, 7 * limit);
        if (unit == "M") {
            const auto days = (Decimal::fromInt(limit) * Decimal::fromUnits(304375, 4)).rounded(0).truncated();
            return shifted(birth, static_cast<std::int32_t>(days));
        }
        return Date();
    };
    // A minimum of 0 and a maximum of 999 mean that there is no limit on that side.
    const bool hasMin = minimum != 0;
    const bool hasMax = maximum != 999;
    const Date minDate = limitDate(minimum);
    const Date maxDate = limitDate(maximum);
    const Date originalStart = dueStart;
    const Date originalEnd = dueEnd;
    bool minPassed = false;
    bool maxPassed = false;
    if (hasMin && !minDate.isNull() && dueStart <= minDate && minDate <= dueEnd) {
        minPassed = true;
        dueStart = minDate;
    }
    // dueStart may already have moved to the minimum date, so the maximum is tested against the
    // shortened period.
    if (hasMax && !maxDate.isNull() && dueStart <= maxDate && maxDate <= dueEnd) {
        maxPassed = true;
        dueEnd = maxDate;
    }
    if (hasMin && hasMax) {
        // With both limits set, it is enough that either date falls in the period, or that the
        // animal is between the two ages throughout it, in which case the dates stay unchanged.
        return minPassed || maxPassed ||
               (!minDate.isNull() && minDate < originalStart && maxDate > originalEnd);
    }
    return hasMin ? minPassed : maxPassed;
}

bool CheckDaysSpan(std::uint16_t minimum, std::uint16_t maximum, Date base, Date& dueStart, Date& dueEnd)
{
    // The maximum is applied first, and the minimum then meets the shortened end. From a base of 1
    // January 2024 with 30 to 60 days, the span is 31 January to 1 March, and a due period of 1
    // February to 31 March becomes 1 February to 1 March. On false dueEnd may already have been
    // changed, so the caller must drop both dates.
    if (maximum != 999) {
        const Date last = shifted(base, maximum);
        if (dueStart > last) return false;
        dueEnd = std::min(dueEnd, last);
    }
    if (minimum != 0) {
        const Date first = shifted(base, minimum);
        if (dueEnd < first) return false;
        dueStart = std::max(dueStart, first);
    }
    return true;
}

bool CheckDaysInLamb(DataContext& ctx, std::uint16_t minimum, std::uint16_t maximum, std::uint32_t animal,
                     std::uint16_t lactation, Date& dueStart, Date& dueEnd)
{
    auto pd = ctx.access<ADREP02A>();
    pd->clear();
    pd.rec().ANIMNUMB = animal;
    pd.rec().LACTNUMB = lactation;
    pd->setRange(ADOES::ANIMLACTNUMBPDDATE1DK, 2);
    if (pd->next() != 0) return false;
    const auto& r = pd.rec();
    // The range starts with the latest diagnosis of the lactation. If that one has no positive
    // result or no date, the animal fails, without a look at older ones.
    if (r.ANIMNUMB != animal || r.LACTNUMB != lactation || r.PDRESULT == 0 || r.PDDATE.isNull()) return false;
    // Without a mating date conception is counted back from the diagnosis: 40 days in lamb on 10
    // May puts it on 31 March.
    const Date conception = !r.MATDATE.isNull() ? r.MATDATE : shifted(r.PDDATE, -r.DAYSCIC);
    return CheckDaysSpan(minimum, maximum, conception, dueStart, dueEnd);
}

bool CheckConditionScore(DataContext& ctx, const Decimal& minimum, const Decimal& maximum, std::uint32_t animal)
{
    auto c = ctx.access<ADGRW03A>();
    c->clear();
    c.rec().ANIMNUMB = animal;
    c->setRange(ADACS::ANIMNUMBEVALDATEDK, 1);
    // The newest score counts whatever its date, also one outside the window. An animal that was
    // never scored fails.
    if (c->next() != 0 || c.rec().ANIMNUMB != animal) return false;
    const Decimal& score = c.rec().CONDSCORE;
    // A maximum of 9.9 stands for no upper limit, and a minimum of zero or less for no lower one.
    const bool noMax = maximum == Decimal::fromUnits(99, 1);
    return (minimum.units() <= 0 || score >= minimum) && (noMax || score <= maximum);
}

namespace {

// The animals of treatment group 1..17, in the order of the key their group
// reaches them by.
void walkGroup(RuleRun& run, int group, const AnimalVisit& visit)
{
    // These tests add to the key chosen further down and do not stand alone: group 3 asks only for
    // maidens because its walk already reads by pregnancy status, and groups 4 to 6 leave milk
    // status to theirs. Change a case and its walk together.
    const auto keep = [group](const ADAMD::Record& a) {
        const bool maiden = a.LACTNUMB == 0;
        const bool inLamb = a.PREGSTATUS != 0;
        const bool dry = !maiden && a.LACTSTATUS == 0;
        switch (group) {
        case 1: return maiden;
        case 2: return maiden && !inLamb;
        case 3: return maiden;
        case 4: return true;
        case 5: return !inLamb;
        case 6: return inLamb;
        case 7: return dry;
        case 8: return dry && !inLamb;
        case 9: return dry && inLamb;
        case 10: return !maiden;
        case 11: return !maiden && !inLamb;
        case 12: return !maiden && inLamb;
        case 13: return true;
        case 14: return !inLamb;
        case 15: return inLamb;
        default: return true;
        }
    };
    const auto filtered = [&](const ADAMD::Record& a) {
        if (keep(a)) visit(a);
    };
    if (group == 3) walkAnimals(run, ADAMD::PREGSTATUSK, 1, filtered);
    else if (group >= 4 && group <= 6) walkAnimals(run, ADAMD::LACTSTATUSK, 1, filtered);
    else if (group == 16) walkAnimalsOfGender(run, maleCode(run.ctx), filtered);
    else if (group == 17) walkAllAnimals(run, filtered);
    else walkAnimalsOfGender(run, femaleCode(run.ctx), filtered);
}

void healthActivityRule(RuleRun& run, int option, const std::vector<std::uint32_t>& activities, std::uint16_t step)
{
    for (const std::uint32_t number : activities) {
        auto def = run.ctx.access<GUSER02A>();
        def->clear();
        def.rec().AHNUMBER = number;
        if (def->fetch(GUAHA::AHNUMBERK) != 0) continue;
        const GUAHA::Record act = def.rec();
        if (clip(act.REPUNITS) == "N") continue;
        Date periodStart = run.choices.start;
        Date periodEnd = run.choices.end;
        // Excluded months take precedence: included months are looked at only when neither
        // excluded month is set.
        if (act.MINMONTHEXC != 0 || act.MAXMONTHEXC != 0) {
            if (ApplyExcludedMonths(act.MINMONTHEXC, act.MAXMONTHEXC, run.choices.start, run.choices.end, periodStart,
                                    periodEnd))
                continue;
        } else if (act.MINMONTHINC != 0 || act.MAXMONTHINC != 0) {
            if (!ApplyIncludedMonths(act.MINMONTHINC, act.MAXMONTHINC, run.choices.start, run.choices.end,
                                     periodStart, periodEnd))
                continue;
        }
        const int group = act.TREATGROUP == 0 ? 0 : GetTreatmentGroupKind(run.ctx, act.TREATGROUP);
        // An activity without a treatment group, or with a code that is not in the list, gives no
        // entries at all.
        if (group == 0) continue;
        walkGroup(run, group, [&](const ADAMD::Record& a) {
            if (CheckAttentionAnimal(run, a.INHRDSTATUS, a.HRDNUMB) == 0) return;
            // Each animal starts from a fresh copy of the activity period, so that narrowing it
            // for one does not carry over to the next.
            Date dueStart = periodStart;
            Date dueEnd = periodEnd;
            if (HealthActivityDone(run.ctx, a.ANIMNUMB, a.LACTNUMB, act.AHNUMBER, clip(act.REPCATEG))) return;
            if (act.SPECIES != 0 && !CheckActivitySpecies(run.ctx, a.BRDCODE, act.SPECIES)) return;
            // This test and those below are skipped when their limits hold the values for no
            // limit, such as 0 and 999 here.
            if (!(act.MINHEIFAGE == 0 && act.MAXHEIFAGE == 999) &&
                !CheckActivityAge(act.MINHEIFAGE, act.MAXHEIFAGE, a.BRTDATE, clip(act.AGEUNIT), dueStart, dueEnd))
                return;
            // Lactation length is tested only for animals in milk, and days in lamb only for those
            // in lamb; others go on with their dates unchanged.
            if (!(act.MINLACTLEN == 0 && act.MAXLACTLEN == 999) && a.LACTSTATUS != 0 &&
                !CheckDaysSpan(act.MINLACTLEN, act.MAXLACTLEN, a.LASTCALFDATE, dueStart, dueEnd))
                return;
            if (!(act.MINCICDAYS == 0 && act.MAXCICDAYS == 999) && a.PREGSTATUS != 0 &&
                !CheckDaysInLamb(run.ctx, act.MINCICDAYS, act.MAXCICDAYS, a.ANIMNUMB, a.LACTNUMB, dueStart, dueEnd))
                return;
            if (!(act.MINLACTNUMB == 0 && act.MAXLACTNUMB == 99) &&
                !((act.MINLACTNUMB == 0 || a.LACTNUMB >= act.MINLACTNUMB) &&
                  (act.MAXLACTNUMB == 99 || a.LACTNUMB <= act.MAXLACTNUMB)))
                return;
            if (!(act.MINCONDSCORE.units() <= 0 && act.MAXCONDSCORE == Decimal::fromUnits(99, 1)) &&
                !CheckConditionScore(run.ctx, act.MINCONDSCORE, act.MAXCONDSCORE, a.ANIMNUMB))
                return;
            addEntry(run, option, a.ANIMNUMB, step, [&](ADATT::Record& e) {
                e.STRDUEDATE = dueStart;
                e.ENDDUEDATE = dueEnd;
                e.AHNUMBER = act.AHNUMBER;
            });
        });
    }
}

}  // namespace

// The four rules differ only in the list of chosen activities and in the option and step numbers
// written to the entries.
void ruleFER(RuleRun& run) { healthActivityRule(run, 14, run.choices.fertility, 55); }
void ruleINO(RuleRun& run) { healthActivityRule(run, 15, run.choices.inoculation, 56); }
void ruleMNG(RuleRun& run) { healthActivityRule(run, 16, run.choices.management, 57); }
void ruleEDC(RuleRun& run) { healthActivityRule(run, 17, run.choices.endocrine, 58); }

}  // namespace vlk::attention
