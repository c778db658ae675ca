/*
 * Turns one female's stored records into her fertility figures and adds them to a calendar and
 * dissection maps shared by the whole run. AnalyseFemaleFertility first settles her conceiving
 * mating, then counts heat events and services, places the conceptions in order and measures heat
 * intervals, each step writing into one FemaleFigures. AddLambingMonthRow reads those finished
 * figures, so it must follow the analysis of the same female; CountServiceRatePeriods needs just
 * her records, her parameters and the calendar. The maps hold plain sums until
 * FertilityDissections::complete derives the ratios and the lambing total, so that call belongs
 * after the last female.
 */
#include "analyses/fertilitykit.h"

#include <algorithm>
#include <cstdlib>

namespace vlk::analyses {

using reports::fertilityAverage;
using reports::fertilityRate;
using reports::fertilityRatio;
using reports::ServiceDissection;

namespace {

constexpr const char* kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Takes 0 to 99. The leading zero keeps the month keys in date order as text: "202307" sorts
// before "202310", while "20237" would sort after it.
std::string twoDigits(int n)
{
    return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10);
}

bool isOneOf(const std::string& code, std::initializer_list<const char*> codes)
{
    return std::any_of(codes.begin(), codes.end(), [&](const char* c) { return code == c; });
}

// The codes that can bound a heat interval; countHeatIntervals asks this of both of its ends.
bool isOrdinaryHeat(const std::string& code)
{
    return isOneOf(code, {"001", "002", "006", "009", "999"});
}

// The rate of a row without conceptions, zero with two decimals like the other rates.
Decimal zeroRate() { return Decimal::fromUnits(0, 2); }

// The records of one lactation, in the order `less` gives (equal ones as stored).
template <class Less>
std::vector<const HeatRecord*> lactationRecords(const FemaleHistory& f, std::uint16_t lactation, Less less)
{
    // The rows point into f.heats, so they hold as long as that vector is left unchanged.
    std::vector<const HeatRecord*> rows;
    for (const HeatRecord& r : f.heats)
        if (r.lactation == lactation) rows.push_back(&r);
    std::stable_sort(rows.begin(), rows.end(), [&](const HeatRecord* a, const HeatRecord* b) { return less(*a, *b); });
    return rows;
}

// Newest first; the time decides between two matings of one day.
bool newerMating(const HeatRecord& a, const HeatRecord& b)
{
    if (a.matingDate != b.matingDate) return a.matingDate > b.matingDate;
    return a.matingTime > b.matingTime;
}

// Compares the date alone, so matings of one day keep their stored order through the stable sort.
bool olderMating(const HeatRecord& a, const HeatRecord& b) { return a.matingDate < b.matingDate; }

bool olderHeat(const HeatRecord& a, const HeatRecord& b)
{
    if (a.heatDate != b.heatDate) return a.heatDate < b.heatDate;
    return a.heatTime < b.heatTime;
}

// The conceiving mating of her current lactation (step 1): her newest
// mating of the period that is no flushing, when she carries from it.
struct Conception {
    bool ended = false;   // a newest mating before the period: nothing counts
    Date date;
};

// Walks the current lactation from the newest mating back and lets the first one that is neither
// undated, after the period nor a flushing decide. On a conception it also fills the figures that
// need the conceiving date or the expected lambing: from birth for lactation 0, from the last
// lambing otherwise.
Conception findConception(const FertilityCalendar& cal, const FemaleHistory& f, FemaleFigures& ff)
{
    for (const HeatRecord* r : lactationRecords(f, f.lactation, newerMating)) {
        if (r->matingDate.isNull()) continue;
        // Tested before the flushing code, so even a flushing older than the period ends the
        // analysis. Matings later than the period are passed over, since they tell nothing about
        // it.
        if (r->matingDate < cal.start()) return {true, Date()};
        if (r->matingDate > cal.end() || r->impregnation == "007") continue;
        // The deciding mating must carry a positive PD and the female an expected lambing.
        // Otherwise the result is "no conception" at once, without trying an older mating, because
        // a newer service has overtaken it.
        if (!f.pregnant || f.expectedLambing.isNull() || r->pdDate.isNull() || !r->pregnant) return {};
        const Date conceived = r->matingDate;
        if (f.lactation == 0) {
            ff.afc = f.expectedLambing - f.birth;
            ff.btcd = conceived - f.birth;
        } else {
            ff.icp = f.expectedLambing - f.lastLambing;
            ff.ltcd = conceived - f.lastLambing;
        }
        return {false, conceived};
    }
    return {};
}

// A heat that is an event, not a service: post-PD heats, resorptions and
// abortions of the period. True when the record was one of them.
bool countHeatEvent(const FertilityCalendar& cal, const HeatRecord& r, FemaleFigures& ff)
{
    if (!isOneOf(r.heatCode, {"003", "004", "005"})) return false;
    // An event outside the period is still reported as an event, so the caller skips it and does
    // not count it as a service.
    if (!cal.inPeriod(r.heatDate)) return true;
    // Code 003 splits on its PD: one done and negative counts as a resorption, while one positive
    // or not yet done counts as a post-PD heat, kept apart for lactation 0.
    if (r.heatCode == "003" && !r.pdDate.isNull() && !r.pregnant)
        ++ff.resorptions;
    else if (r.heatCode == "003")
        ++(r.lactation == 0 ? ff.theavePostPd : ff.postPd);
    else if (r.heatCode == "004")
        ++ff.resorptions;
    else
        ++ff.heatAbortions;
    return true;
}

// The lambing the service's lactation began with, for the day tests of a
// conception; null when there is none to test against.
Date lactationStart(const FemaleHistory& f, const HeatRecord& r)
{
    if (r.lactation == f.lactation) return f.lastLambing;
    if (f.lactation > 1) {
        // A service of an earlier lactation is measured from the lambing of the lactation before
        // the current one, and just when that lambing precedes the mating, so the day count stays
        // positive.
        const Date d = GetLactationLambingDate(f, static_cast<std::uint16_t>(f.lactation - 1));
        if (!d.isNull() && d < r.matingDate) return d;
    }
    return Date();
}

// The rows a service is counted in.
struct ServiceRows {
    ServiceDissection* sire = nullptr;
    ServiceDissection* spotter = nullptr;
    ServiceDissection* inseminator = nullptr;
    MonthDissection* month = nullptr;
    LactationDissection* lactation = nullptr;
};

// Finds or creates the rows for one service. The pointers stay valid while further rows are added,
// because std::map does not move its elements. Sire, spotter and inseminator may be null, for a
// zero number or an empty name; month and lactation are set on every normal return.
ServiceRows rowsOfService(const FertilityCalendar& cal, const HeatRecord& r, const ServiceNames& names,
                          FertilityDissections& diss)
{
    ServiceRows rows;
    const auto keyed = [](std::map<std::string, ServiceDissection>& m, const std::string& key) -> ServiceDissection* {
        if (key.empty()) return nullptr;
        ServiceDissection& d = m[key];
        d.name = key;
        return &d;
    };
    if (r.sire != 0) rows.sire = keyed(diss.sires, names.sireIdentity(r.sire));
    if (r.spotter != 0) rows.spotter = keyed(diss.spotters, names.operatorCode(r.spotter));
    if (r.inseminator != 0) rows.inseminator = keyed(diss.inseminators, names.operatorCode(r.inseminator));
    const auto bucket = cal.FindForecastMonth(r.matingDate);
    // A mating within the period has a bucket, as the buckets run without a gap from its start to
    // its end; the throw guards callers that pass other dates.
    if (!bucket) throw DateOutsideBuckets{r.matingDate};
    const ForecastMonth& m = cal.months()[*bucket];
    MonthDissection& month = diss.months[m.sortKey];
    month.period = m.name;
    month.yearMonth = m.sortKey;
    rows.month = &month;
    const char sort = reports::lactationGroupSort(r.lactation);
    LactationDissection& lact = diss.lactations[sort];
    lact.sort = sort;
    lact.lactation = reports::lactationGroupName(r.lactation);
    rows.lactation = &lact;
    return rows;
}

// Adds one service to her figures and to each row it belongs to, then its outcome. The caller has
// already filtered out events, flushings and matings outside the period or past the cut-off.
void countService(const FertilityCalendar& cal, const FemaleHistory& f, const HeatRecord& r,
                  const ServiceNames& names, FertilityDissections& diss, FemaleFigures& ff)
{
    const bool theave = r.lactation == 0;
    ++(theave ? ff.theaveServices : ff.services);
    if (r.lactation == f.lactation) ++ff.currentServices;
    ServiceRows rows = rowsOfService(cal, r, names, diss);
    // For the two listed codes the recorded number of straws counts; any other service counts as
    // one.
    const Decimal straws = isOneOf(r.impregnation, {"003", "006"}) ? r.straws : Decimal::fromInt(1);
    if (rows.sire) rows.sire->service(theave, straws);
    // Straws are measured for sires alone, so these rows get zero straws.
    for (ServiceDissection* d : {rows.spotter, rows.inseminator, &rows.month->counts})
        if (d) d->service(theave, Decimal());
    ++rows.lactation->services;
    if (!r.pdDate.isNull() && r.pregnant) {
        if (theave) {
            ++ff.theaveConceptions;
        } else {
            ++ff.conceptions;
            if (const Date began = lactationStart(f, r); !began.isNull()) {
                const std::int64_t days = r.matingDate - began;
                // Day 100 still counts and day 200 does not. After a lambing on 1 January 2023, a
                // conception on 11 April is day 100 and is counted here; one on 12 April is not.
                if (days <= 100) ++ff.pregnantBefore100;
                if (days > 200) ++ff.openAfter200;
            }
            if (r.lactation == f.lactation) ++ff.currentConceptions;
        }
        for (ServiceDissection* d : {rows.sire, rows.spotter, rows.inseminator, &rows.month->counts})
            if (d) d->conception(theave);
        ++rows.lactation->conceptions;
    } else if (!r.pdDate.isNull() && !r.recheck) {
        // A negative PD marked for recheck is left open and is not counted as a failure. A service
        // without a PD date counts neither way.
        ++ff.notConceived;
    }
}

// Which service of the period conceived, counted into the figures of the
// lactation's kind.
void countConceptionOrder(bool theave, std::int64_t n, FemaleFigures& ff)
{
    std::int64_t* order[] = {&ff.conc1st, &ff.conc2nd, &ff.conc3rd, &ff.conc4plus};
    std::int64_t* theaveOrder[] = {&ff.theaveConc1st, &ff.theaveConc2nd, &ff.theaveConc3rd, &ff.theaveConc4plus};
    std::int64_t** figures = theave ? theaveOrder : order;
    if (n >= 4)
        ++*figures[3];
    else
        *figures[n - 1] = 1;
}

bool allConceptionsPlaced(const FemaleFigures& ff)
{
    return ff.conceptionOrderSum() == ff.conceptions + ff.theaveConceptions;
}

// Her first service of the period: the days to it, her mass and score then.
void firstService(const FemaleHistory& f, const HeatRecord& r, Date conceived, FemaleFigures& ff)
{
    const Decimal mass = massNearest(f, r.matingDate);
    const Decimal score = GetNearestConditionScore(f, r.matingDate);
    if (f.lactation > 0) {
        ff.ltsd = r.matingDate - f.lastLambing;
        // Day 80 itself still counts as before 80.
        if (ff.ltsd <= 80) ++ff.servedBefore80;
        (f.lactation == 1 ? ff.lact1Mass : ff.lact2Mass) = mass;
        (f.lactation == 1 ? ff.lact1Score : ff.lact2Score) = score;
    } else {
        ff.ltsd = r.matingDate - f.birth;
        ff.theaveMass = mass;
        ff.theaveScore = score;
    }
    if (!conceived.isNull() && conceived != r.matingDate) ff.stcd = conceived - r.matingDate;
}

// Steps 4 and 5: the order of the conceiving services in a lactation,
// oldest mating first; `first` also takes the first service's figures.
// The walk ends once every conception has its place, but not before the
// period's first service has been seen.
void walkConceptionOrder(const FertilityCalendar& cal, const FemaleHistory& f, std::uint16_t lactation, bool first,
                         Date conceived, FemaleFigures& ff)
{
    std::int64_t n = 0;
    for (const HeatRecord* r : lactationRecords(f, lactation, olderMating)) {
        if (r->matingDate.isNull()) continue;
        if (cal.inPeriod(r->matingDate)) {
            ++n;
            if (n == 1 && first) firstService(f, *r, conceived, ff);
            if (r->pregnant) countConceptionOrder(lactation == 0, n, ff);
        }
        if (n > 0 && allConceptionsPlaced(ff)) break;
    }
}

void countHeatIntervals(const FertilityCalendar& cal, const FemaleHistory& f, FemaleFigures& ff)
{
    // A code that is not ordinary, so the first record closes no interval and the null date in
    // previous is not subtracted.
    std::string previousCode = "***";
    Date previous;
    for (const HeatRecord* r : lactationRecords(f, f.lactation, olderHeat)) {
        // Both neighbours must be ordinary heats, and just the later one must lie in the period.
        // Code 001 on 1 March followed by 002 on 22 March adds one interval of 21 days; a 003
        // after that breaks the chain, so the next ordinary heat adds nothing.
        if (isOrdinaryHeat(r->heatCode) && isOrdinaryHeat(previousCode) && cal.inPeriod(r->heatDate)) {
            ++ff.cycleIntervals;
            ff.cycleDays += r->heatDate - previous;
        }
        previousCode = r->heatCode;
        previous = r->heatDate;
    }
}

void completeServiceRows(std::map<std::string, ServiceDissection>& rows)
{
    for (auto& [key, d] : rows) d.complete();
}

void completeLambingMonths(std::map<std::string, LambingMonthDissection>& rows)
{
    // The total is measured from the summed columns, not from the months' averages. One conception
    // at 60 days and three that sum to 300 give 360 / 4 = 90 days, where the mean of the two
    // monthly averages would be 80.
    LambingMonthDissection total;
    total.period = reports::LambingMonthsTotalName;
    total.yearMonth = reports::LambingMonthsTotalKey;
    const auto measure = [](LambingMonthDissection& c) {
        c.tspc = fertilityRatio(c.services, c.conceptions);
        c.ltcd = fertilityAverage(c.sumLtcd, c.conceptions);
        c.perConceived = fertilityRate(c.conceptions, c.lambings);
        c.conRate = c.conceptions ? fertilityRate(c.conceptions, c.services) : zeroRate();
        c.perServiced = fertilityRate(c.serviced, c.lambings);
    };
    // Drops the total of an earlier call before summing; otherwise completing twice would add the
    // old total to itself.
    rows.erase(total.yearMonth);
    for (auto& [key, c] : rows) {
        total.lambings += c.lambings;
        total.serviced += c.serviced;
        total.services += c.services;
        total.conceptions += c.conceptions;
        total.sumLtcd += c.sumLtcd;
        measure(c);
    }
    if (total.lambings == 0) return;
    measure(total);
    rows[total.yearMonth] = total;
}

}  // namespace

// Buckets are calendar months except at the ends: the first begins on the start date and the
// thirteenth ends on the end date. A period from 15 January 2023 to 14 January 2024 opens with 15
// to 31 January, key "202301", and closes with 1 to 14 January, key "202401". When the end
// precedes the thirteenth month, that bucket ends before it starts and matches no date.
FertilityCalendar::FertilityCalendar(Date start, Date end) : start_(start), end_(end)
{
    std::array<Date, 14> starts;
    for (int n = 0; n < 14; ++n) {
        int m = start.month() + n;
        int year = start.year();
        // Carries months past December into the next year: from November 2023, n = 2 gives month
        // 13, which becomes January 2024.
        while (m > 12) {
            m -= 12;
            ++year;
        }
        starts[static_cast<std::size_t>(n)] = Date::fromYmd(year, m, 1);
        if (n < 13) {
            ForecastMonth& b = months_[static_cast<std::size_t>(n)];
            b.name = std::string(kMonthNames[m - 1]) + " " + std::to_string(year);
            b.sortKey = std::to_string(year) + twoDigits(m);
            b.start = starts[static_cast<std::size_t>(n)];
        }
    }
    months_[0].start = start;
    for (std::size_t n = 0; n < 12; ++n) months_[n].end = starts[n + 1].addDays(-1);
    months_[12].end = end;
    BuildServicePeriods();
}

// Tests the buckets, not the period. If the period ends in an earlier month than the thirteenth, a
// date shortly after its end can still find a bucket, so callers that need the period must ask
// inPeriod.
std::optional<std::size_t> FertilityCalendar::FindForecastMonth(Date d) const
{
    for (std::size_t n = 0; n < months_.size(); ++n)
        if (d >= months_[n].start && d <= months_[n].end) return n;
    return std::nullopt;
}

void FertilityCalendar::BuildServicePeriods()
{
    periods_.clear();
    Date from = start_;
    while (periods_.size() < 18) {
        // Both ends belong to the period, so 21 days on makes 22 days: 1 to 22 January, then 23
        // January to 13 February. The end is tested after the push, so there is at least one
        // period, and the last one may run past the calendar's end.
        periods_.push_back({from, from.addDays(21)});
        from = from.addDays(22);
        if (from > end_) break;
    }
    counts_.assign(periods_.size(), ServiceRateCount{});
}

// Dates outside the periods are clamped to the first or last one and not refused, so a caller must
// rule out dates that should not count.
std::size_t FertilityCalendar::FindServicePeriod(Date d) const
{
    if (d <= periods_.front().end) return 0;
    if (d >= periods_.back().end) return periods_.size() - 1;
    for (std::size_t n = 0; n < periods_.size(); ++n)
        if (d >= periods_[n].start && d <= periods_[n].end) return n;
    return periods_.size() - 1;
}

// Sums before dividing, so busy periods weigh more: 1 of 4 and 9 of 12 served give 10 / 16 =
// 62.50, not the mean of 25 and 75.
Decimal FertilityCalendar::serviceRateMethod1() const
{
    std::uint64_t eligible = 0, served = 0;
    for (const ServiceRateCount& c : counts_) {
        eligible += c.eligible;
        served += c.served;
    }
    return fertilityRate(served, eligible);
}

Decimal GetNearestConditionScore(const FemaleHistory& f, Date date)
{
    std::optional<std::int64_t> nearest;
    Decimal score = Decimal::fromUnits(0, 1);
    for (const DatedValue& s : f.scores) {
        const std::int64_t distance = std::llabs(std::int64_t{s.date - date});
        if (distance > 30) continue;
        // Of several scores on one day before the date the last stored wins, as each passes the
        // tie test; on the date itself or after it the first stored stays.
        if (!nearest || distance < *nearest || (distance == *nearest && s.date < date)) {
            nearest = distance;
            score = s.value;
        }
    }
    return score;
}

Decimal massNearest(const FemaleHistory& f, Date date)
{
    std::optional<std::int64_t> nearest;
    Decimal mass = Decimal::fromUnits(0, 1);
    for (const DatedValue& w : f.weighings) {
        const std::int64_t distance = std::llabs(std::int64_t{w.date - date});
        if (distance > 30) continue;
        // The tie test mirrors the one for scores: with weighings on 1 and 11 March and a date of
        // 6 March, both 5 days away, the mass of 11 March is taken.
        if (!nearest || distance < *nearest || (distance == *nearest && w.date > date)) {
            nearest = distance;
            mass = w.value;
        }
    }
    return mass;
}

Date GetLactationLambingDate(const FemaleHistory& f, std::uint16_t lactation)
{
    for (const LambingRecord& l : f.lambings)
        if (l.lactation == lactation) return l.date;
    return Date();
}

FemaleFigures AnalyseFemaleFertility(const FertilityCalendar& cal, const FemaleHistory& f,
                                     const FemaleParameters& p, const ServiceNames& names,
                                     FertilityDissections& diss)
{
    FemaleFigures ff;
    const Conception conception = findConception(cal, f, ff);
    if (conception.ended) return ff;
    // Matings too close to the end for a first PD are left out, as their outcome cannot be known
    // yet. With an end of 31 December and 35 days, the last mating counted is that of 26 November.
    const Date cutOff = cal.end().addDays(-static_cast<std::int32_t>(p.daysToFirstPd));
    for (const HeatRecord& r : f.heats) {
        if (countHeatEvent(cal, r, ff)) continue;
        if (cal.inPeriod(r.matingDate) && r.matingDate <= cutOff && r.impregnation != "007")
            countService(cal, f, r, names, diss, ff);
    }
    // Heat events counted so far are kept; the order, first-service and interval figures need at
    // least one service.
    if (ff.services == 0 && ff.theaveServices == 0) return ff;
    walkConceptionOrder(cal, f, f.lactation, true, conception.date, ff);
    // When the counted conceptions found no place in the current lactation, they are looked for in
    // the one before. That walk leaves the first-service figures as the current lactation set
    // them.
    if ((ff.conceptions != 0 || ff.theaveConceptions != 0) && ff.conceptionOrderSum() == 0 && f.lactation > 0)
        walkConceptionOrder(cal, f, static_cast<std::uint16_t>(f.lactation - 1), false, Date(), ff);
    countHeatIntervals(cal, f, ff);
    return ff;
}

// Expects the figures AnalyseFemaleFertility returned for this female, and a last lambing within
// the month buckets; any other date throws before a row is touched.
void AddLambingMonthRow(const FertilityCalendar& cal, const FemaleHistory& f, FemaleFigures& ff,
                        FertilityDissections& diss)
{
    const auto bucket = cal.FindForecastMonth(f.lastLambing);
    if (!bucket) throw DateOutsideBuckets{f.lastLambing};
    const ForecastMonth& m = cal.months()[*bucket];
    LambingMonthDissection& c = diss.lambingMonths[m.sortKey];
    c.period = m.name;
    c.yearMonth = m.sortKey;
    ++c.lambings;
    if (ff.currentServices > 0) {
        ++c.serviced;
        c.services += static_cast<std::uint32_t>(ff.currentServices);
    }
    if (ff.currentConceptions > 0 && f.pregnant) {
        ++c.conceptions;
        // A negative day count becomes 0 before the cast, as it would otherwise wrap to a huge
        // unsigned sum.
        c.sumLtcd += static_cast<std::uint64_t>(std::max<std::int64_t>(ff.ltcd, 0));
    }
    // The first lamb recorded of that date tells what the lambing was.
    for (const LambingRecord& l : f.lambings)
        if (l.date == f.lastLambing) {
            if (l.status == "011" || l.status == "012") ++ff.lambAbortions;
            break;
        }
}

// Adds one eligible count for each service period from the end of her waiting time until she
// conceived, or until the calendar's end if she is not pregnant. Example: with a calendar from 1
// January 2023, a lambing on 1 March and 50 days of waiting, she is eligible from 20 April, period
// 4; conceiving on 1 June, period 6, she adds one to periods 4, 5 and 6.
void CountServiceRatePeriods(FertilityCalendar& cal, const FemaleHistory& f, const FemaleParameters& p)
{
    const Date eligible = f.lastLambing.addDays(p.minimumWaitingPeriod);
    if (eligible.isNull() || eligible >= cal.end()) return;
    Date open = cal.end();
    if (f.pregnant) {
        // A pregnant female must show her conceiving mating. If the newest dated matings lead
        // outside the period before it is found, or none qualifies, she is left out of the count.
        open = Date();
        for (const HeatRecord* r : lactationRecords(f, f.lactation, newerMating)) {
            if (r->matingDate.isNull()) continue;
            if (!cal.inPeriod(r->matingDate)) return;
            if (!r->pdDate.isNull() && r->pregnant && !f.expectedLambing.isNull()) {
                open = r->matingDate;
                break;
            }
        }
        if (open.isNull()) return;
    }
    // Conceiving on or before the first eligible day leaves no open time to count.
    if (open <= eligible) return;
    const std::size_t from = cal.FindServicePeriod(eligible);
    const std::size_t to = cal.FindServicePeriod(open);
    for (std::size_t n = from; n <= to; ++n) ++cal.counts()[n].eligible;
    for (const HeatRecord& r : f.heats) {
        if (r.lactation != f.lactation || r.matingDate.isNull()) continue;
        const std::size_t at = cal.FindServicePeriod(r.matingDate);
        if (at >= from && at <= to) ++cal.counts()[at].served;
    }
}

void FertilityDissections::complete()
{
    completeServiceRows(sires);
    completeServiceRows(spotters);
    completeServiceRows(inseminators);
    for (auto& [key, m] : months) m.counts.complete();
    for (auto& [key, l] : lactations) {
        l.tspc = fertilityRatio(l.services, l.conceptions);
        l.conRate = l.conceptions ? fertilityRate(l.conceptions, l.services) : zeroRate();
    }
    completeLambingMonths(lambingMonths);
}

}  // namespace vlk::analyses
