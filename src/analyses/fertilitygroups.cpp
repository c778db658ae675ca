// The animal groups of the fertility analysis: each female's figures summed
// into "Theaves" or "Ewes", the groups' measures, and the "Total Flock" row.
#include <algorithm>

#include "analyses/fertilitycompile.h"
#include "runtime/workerprogress.h"

namespace vlk::analyses {

using reports::fertilityAverage;
using reports::fertilityRate;
using reports::fertilityRatio;

// What the groups hand the Total Flock row.
struct FertilityGroupTotals {
    std::uint64_t animals = 0, services = 0, conceptions = 0, notConceived = 0, postPd = 0;
    std::uint64_t fsc = 0, ssc = 0, tsc = 0, vsc = 0, sumStcd = 0, cntStcd = 0;
    std::uint64_t resorptions = 0, heatAbortions = 0, lambAbortions = 0;
    std::uint64_t preg100 = 0, open200 = 0, serv80 = 0, cntCycle = 0, sumCycle = 0;
    // Filled by addFemale as the females are read, whichever group they fall in, while the other
    // sums come from addToTotals once the groups are complete.
    std::uint64_t laterMassCount = 0, laterScoreCount = 0;
    Decimal laterMass, laterScore;
};

namespace {

using FlockTotals = FertilityGroupTotals;

// Negative figures become 0 before the cast, as -1 turned unsigned would be a huge count.
std::uint64_t positive(std::int64_t v) { return v > 0 ? static_cast<std::uint64_t>(v) : 0; }

// A figure of 0 or less means she has none, so she stays out of both count and sum. Figures 90, 0
// and 110 give count 2 and sum 200, hence an average of 100 and not 67.
void addTo(std::uint64_t& count, std::uint64_t& sum, std::int64_t figure)
{
    if (figure <= 0) return;
    ++count;
    sum += static_cast<std::uint64_t>(figure);
}

// Only zero counts as absent here; unlike the whole-number form, a negative figure would be
// summed.
void addTo(std::uint64_t& count, Decimal& sum, const Decimal& figure)
{
    if (figure.isZero()) return;
    ++count;
    sum = sum + figure;
}

// Shared by addFemale and addTheaveLactation, so both lactations land in the four counts that
// conceptionMeasures divides by the group's conceptions.
void addConceptionOrder(FertilityGroup& g, std::int64_t c1, std::int64_t c2, std::int64_t c3, std::int64_t c4)
{
    g.cntFsc += positive(c1);
    g.cntSsc += positive(c2);
    g.cntTsc += positive(c3);
    g.cntVsc += positive(c4);
}

// Her figures of lactation 1 and later, and of her current lactation.
void addFemale(FertilityGroup& g, const FemaleFigures& ff, const FemaleParameters& p, FlockTotals& totals)
{
    ++g.animals;
    g.services += static_cast<std::uint32_t>(ff.services);
    g.conceptions += static_cast<std::uint32_t>(ff.conceptions);
    g.notConceived += static_cast<std::uint32_t>(ff.notConceived);
    g.postPd += static_cast<std::uint32_t>(ff.postPd);
    g.resorptions += static_cast<std::uint32_t>(ff.resorptions);
    g.heatAbortions += static_cast<std::uint32_t>(ff.heatAbortions);
    g.lambAbortions += static_cast<std::uint32_t>(ff.lambAbortions);
    g.cntPreg100 += positive(ff.pregnantBefore100);
    g.cntOpen200 += positive(ff.openAfter200);
    g.cntServ80 += positive(ff.servedBefore80);
    g.sumDry += positive(ff.dryDays);
    g.cntDry += positive(ff.dryPeriods);
    g.sumCycle += positive(ff.cycleDays);
    g.cntCycle += positive(ff.cycleIntervals);
    addTo(g.cntIcp, g.sumIcp, ff.icp);
    // Services and waiting period are summed only for females with an ltcd, because eweMeasures
    // subtracts sumWaiting from sumLtcd and sets sumPeriodServices against the result. Adding the
    // others would mix two sets of females in one rate.
    if (ff.ltcd > 0) {
        addTo(g.cntLtcd, g.sumLtcd, ff.ltcd);
        g.sumPeriodServices += positive(ff.services);
        g.sumWaiting += p.minimumWaitingPeriod;
    }
    addTo(g.cntAfc, g.sumAfc, ff.afc);
    addTo(g.cntBtcd, g.sumBtcd, ff.btcd);
    addTo(g.cntLtsd, g.sumLtsd, ff.ltsd);
    addConceptionOrder(g, ff.conc1st, ff.conc2nd, ff.conc3rd, ff.conc4plus);
    // The conception decides the count here, not the figure, so an stcd of 0 still enters the
    // average; addTo would drop it.
    if (ff.conceptions != 0) {
        ++g.cntStcd;
        g.sumStcd += positive(ff.stcd);
    }
    addTo(g.cntMass, g.sumMass, ff.lact1Mass);
    addTo(g.cntScore, g.sumScore, ff.lact1Score);
    addTo(totals.laterMassCount, totals.laterMass, ff.lact2Mass);
    addTo(totals.laterScoreCount, totals.laterScore, ff.lact2Score);
}

// A theave's services of her theave lactation.
void addTheaveLactation(FertilityGroup& g, const FemaleFigures& ff)
{
    g.services += static_cast<std::uint32_t>(ff.theaveServices);
    g.conceptions += static_cast<std::uint32_t>(ff.theaveConceptions);
    g.postPd += static_cast<std::uint32_t>(ff.theavePostPd);
    // Exactly one conception is needed; with none or several, this step adds nothing to the stcd
    // average.
    if (ff.theaveConceptions == 1) {
        ++g.cntStcd;
        g.sumStcd += positive(ff.stcd);
    }
    addConceptionOrder(g, ff.theaveConc1st, ff.theaveConc2nd, ff.theaveConc3rd, ff.theaveConc4plus);
    addTo(g.cntMass, g.sumMass, ff.theaveMass);
    addTo(g.cntScore, g.sumScore, ff.theaveScore);
}

// Must run before eweMeasures, which multiplies by fsc. A group without conceptions keeps its
// initial values, which avoids dividing by zero.
void conceptionMeasures(FertilityGroup& g)
{
    if (g.conceptions == 0) return;
    g.tspc = fertilityRatio(g.services, g.conceptions);
    g.conRate = fertilityRate(g.conceptions, g.services);
    g.fsc = fertilityRate(g.cntFsc, g.conceptions);
    g.ssc = fertilityRate(g.cntSsc, g.conceptions);
    g.tsc = fertilityRate(g.cntTsc, g.conceptions);
    g.vsc = fertilityRate(g.cntVsc, g.conceptions);
}

Decimal percentOfAnimals(std::uint64_t count, std::uint32_t animals)
{
    return count ? fertilityRate(count, animals) : Decimal::fromUnits(0, 2);
}

Decimal product(const Decimal& a, const Decimal& b)
{
    if (a.isZero() || b.isZero()) return Decimal::fromUnits(0, 2);
    return Decimal::divide(a * b, Decimal::fromInt(100), 2);
}

void eweMeasures(FertilityGroup& g, const FertilityCalendar& cal)
{
    if (g.cntLtcd != 0) {
        g.ltcd = fertilityAverage(g.sumLtcd, g.cntLtcd);
        // Signed, because the waiting periods can exceed the days. Two ewes with ltcd 100 and 68
        // and a waiting period of 50 each leave 168 - 100 = 68; divided by 21 to no decimals that
        // is 3, so 2 services are rated against 3. A result of 0 or less gives a rate of 0 rather
        // than a bad divisor.
        const std::int64_t open = static_cast<std::int64_t>(g.sumLtcd) - static_cast<std::int64_t>(g.sumWaiting);
        const Decimal potential = Decimal::divide(Decimal::fromInt(open), Decimal::fromInt(21), 0);
        g.srm2 = potential.units() > 0 ? fertilityRate(g.sumPeriodServices, static_cast<std::uint64_t>(potential.units()))
                                       : Decimal::fromUnits(0, 2);
    }
    g.icp = fertilityAverage(g.sumIcp, g.cntIcp);
    g.ltsd = fertilityAverage(g.sumLtsd, g.cntLtsd);
    // Read from the calendar that CountServiceRatePeriods has filled over all the ewes, so it is
    // right only after the last female is added.
    g.srm1 = cal.serviceRateMethod1();
    g.prm1 = product(g.fsc, g.srm1);
    g.prm2 = product(g.fsc, g.srm2);
    g.servedBefore80 = percentOfAnimals(g.cntServ80, g.animals);
}

// Mass and score have separate counts, since a female may have one without the other; mass keeps
// one decimal and score two.
void massAndScore(FertilityGroup& g)
{
    g.serviceMass = g.cntMass ? Decimal::divide(g.sumMass, Decimal::fromInt(static_cast<std::int64_t>(g.cntMass)), 1)
                              : Decimal::fromUnits(0, 1);
    g.serviceScore = g.cntScore ? Decimal::divide(g.sumScore, Decimal::fromInt(static_cast<std::int64_t>(g.cntScore)), 2)
                                : Decimal::fromUnits(0, 2);
}

void commonMeasures(FertilityGroup& g)
{
    g.stcd = fertilityAverage(g.sumStcd, g.cntStcd);
    g.pregnantBefore100 = percentOfAnimals(g.cntPreg100, g.animals);
    g.openAfter200 = percentOfAnimals(g.cntOpen200, g.animals);
    massAndScore(g);
    g.dry = fertilityAverage(g.sumDry, g.cntDry);
    g.cycleInterval = fertilityAverage(g.sumCycle, g.cntCycle);
}

// Carries counts and sums, not finished averages, so the total weighs by count. An stcd sum of 100
// over 2 and one of 800 over 8 give 900 / 10 = 90, not 75, the mean of 50 and 100.
void addToTotals(const FertilityGroup& g, FlockTotals& t)
{
    t.animals += g.animals;
    t.services += g.services;
    t.conceptions += g.conceptions;
    t.notConceived += g.notConceived;
    t.postPd += g.postPd;
    t.fsc += g.cntFsc;
    t.ssc += g.cntSsc;
    t.tsc += g.cntTsc;
    t.vsc += g.cntVsc;
    t.sumStcd += g.sumStcd;
    t.cntStcd += g.cntStcd;
    t.resorptions += g.resorptions;
    t.heatAbortions += g.heatAbortions;
    t.lambAbortions += g.lambAbortions;
    t.preg100 += g.cntPreg100;
    t.open200 += g.cntOpen200;
    t.serv80 += g.cntServ80;
    t.cntCycle += g.cntCycle;
    t.sumCycle += g.sumCycle;
}

// The measures that eweMeasures and the theave branch work out separately, such as ltcd, icp and
// srm1, are not set here and keep their initial values, as does dry.
FertilityGroup totalFlock(const FlockTotals& t)
{
    FertilityGroup g;
    g.name = "Total Flock";
    g.sort = 'C';
    g.animals = static_cast<std::uint32_t>(t.animals);
    g.services = static_cast<std::uint32_t>(t.services);
    g.conceptions = static_cast<std::uint32_t>(t.conceptions);
    g.notConceived = static_cast<std::uint32_t>(t.notConceived);
    g.postPd = static_cast<std::uint32_t>(t.postPd);
    g.resorptions = static_cast<std::uint32_t>(t.resorptions);
    g.heatAbortions = static_cast<std::uint32_t>(t.heatAbortions);
    g.lambAbortions = static_cast<std::uint32_t>(t.lambAbortions);
    g.cntFsc = t.fsc;
    g.cntSsc = t.ssc;
    g.cntTsc = t.tsc;
    g.cntVsc = t.vsc;
    g.tspc = fertilityRatio(t.services, t.conceptions);
    g.conRate = t.conceptions ? fertilityRate(t.conceptions, t.services) : Decimal::fromUnits(0, 2);
    g.fsc = fertilityRate(t.fsc, t.conceptions);
    g.ssc = fertilityRate(t.ssc, t.conceptions);
    g.tsc = fertilityRate(t.tsc, t.conceptions);
    g.vsc = fertilityRate(t.vsc, t.conceptions);
    g.sumStcd = t.sumStcd;
    g.cntStcd = t.cntStcd;
    g.stcd = fertilityAverage(t.sumStcd, t.cntStcd);
    g.cntCycle = t.cntCycle;
    g.sumCycle = t.sumCycle;
    g.cycleInterval = fertilityAverage(t.sumCycle, t.cntCycle);
    g.pregnantBefore100 = percentOfAnimals(t.preg100, g.animals);
    g.openAfter200 = percentOfAnimals(t.open200, g.animals);
    // Covers the theaves' counts too, although the Theaves row itself does not show this measure.
    g.servedBefore80 = percentOfAnimals(t.serv80, g.animals);
    // These come from the lact2 figures, not from the groups' own mass and score sums, so this row
    // is no average of the two above it.
    g.cntMass = t.laterMassCount;
    g.sumMass = t.laterMass;
    g.cntScore = t.laterScoreCount;
    g.sumScore = t.laterScore;
    massAndScore(g);
    return g;
}

// The group a female counts in: a theave, or a first-lactation female whose
// services were all of her theave lactation, is a Theave.
bool isTheave(const FemaleHistory& f, const FemaleFigures& ff)
{
    // A first-lactation female with even one service outside her theave lactation is therefore an
    // Ewe, as is any female of lactation 2 or more.
    return f.lactation == 0 || (f.lactation == 1 && ff.services == 0);
}

// Creates the group on first use, so a group nobody falls in never appears. The reference holds
// only until the next group is created, since push_back and sort move the elements.
FertilityGroup& groupOf(std::vector<FertilityGroup>& groups, bool theave)
{
    const char sort = theave ? 'A' : 'B';
    for (FertilityGroup& g : groups)
        if (g.sort == sort) return g;
    FertilityGroup g;
    g.name = theave ? "Theaves" : "Ewes";
    g.sort = sort;
    groups.push_back(std::move(g));
    std::sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.sort < b.sort; });
    // Looks the group up again because sorting may have moved it; it now exists, so the recursion
    // ends at once.
    return groupOf(groups, theave);
}

void analyseOne(FertilityCalendar& cal, const FemaleHistory& f, const FemaleParameters& p, const ServiceNames& names,
                FertilityAnalysis& a, FlockTotals& totals)
{
    // Must come first: it works out the figures that the grouping below relies on and fills the
    // dissections as it goes.
    FemaleFigures ff = AnalyseFemaleFertility(cal, f, p, names, a.dissections);
    // Stands before the services test, so a female who lambed in the period but was never served
    // still gets her lambing row.
    if (cal.inPeriod(f.lastLambing)) AddLambingMonthRow(cal, f, ff, a.dissections);
    // Without services she joins no group and no percentage of animals, though add still counts
    // her in femalesRead.
    if (ff.services == 0 && ff.theaveServices == 0) return;
    const bool theave = isTheave(f, ff);
    // Theaves are left out because only eweMeasures reads the calendar's service rate.
    if (!theave) CountServiceRatePeriods(cal, f, p);
    FertilityGroup& g = groupOf(a.groups, theave);
    addFemale(g, ff, p, totals);
    // An ewe's theave services are not added to the Ewes, even if she has some.
    if (theave && ff.theaveServices != 0) addTheaveLactation(g, ff);
}

}  // namespace

struct FlockAnalyser::State {
    explicit State(const FertilityChoice& choice) : cal(choice.start, choice.end) {}
    FertilityCalendar cal;
    FertilityAnalysis a;
    FlockTotals totals;
};

FlockAnalyser::FlockAnalyser(const FertilityChoice& choice) : state_(std::make_unique<State>(choice)) {}

// Defined here because unique_ptr needs the complete State to delete it, and the header only
// declares it.
FlockAnalyser::~FlockAnalyser() = default;

void FlockAnalyser::add(const FemaleHistory& f, const FemaleParameters& p, const ServiceNames& names)
{
    try {
        analyseOne(state_->cal, f, p, names, state_->a, state_->totals);
    } catch (DateOutsideBuckets& outside) {
        // Caught by reference and rethrown with a bare throw, so the same exception travels on
        // carrying her identity.
        outside.identity = f.identity;
        throw;
    }
    ++state_->a.femalesRead;
}

// Call it once, after the last add: the result is moved out of the state at the end.
FertilityAnalysis FlockAnalyser::finish(WorkerProgress& progress)
{
    FertilityAnalysis& a = state_->a;
    const FlockTotals& totals = state_->totals;
    progress.reset();
    progress.setText("Calculate Averages etc. for each Queue...");
    // A fresh set of totals takes the group sums; only the later masses and scores are copied, as
    // they are in no group.
    FlockTotals flock;   // the groups' sums, and the later lactations' masses and scores
    flock.laterMass = totals.laterMass;
    flock.laterMassCount = totals.laterMassCount;
    flock.laterScore = totals.laterScore;
    flock.laterScoreCount = totals.laterScoreCount;
    for (FertilityGroup& g : a.groups) {
        conceptionMeasures(g);
        if (g.sort == 'A') {
            // Theaves fill the ltcd and icp columns from their btcd and afc sums, so these columns
            // mean different things in the two rows.
            g.ltcd = fertilityAverage(g.sumBtcd, g.cntBtcd);
            g.icp = fertilityAverage(g.sumAfc, g.cntAfc);
            g.ltsd = fertilityAverage(g.sumLtsd, g.cntLtsd);
        } else {
            eweMeasures(g, state_->cal);
        }
        commonMeasures(g);
        addToTotals(g, flock);
    }
    // Added after the loop, so the total is not itself worked out as a group or summed again. With
    // no groups there is no total either, and the list stays empty.
    if (!a.groups.empty()) a.groups.push_back(totalFlock(flock));
    a.dissections.complete();
    return std::move(a);
}

// The two vectors run in parallel: parameters[i] belongs to females[i], so parameters must be at
// least as long and in the same order.
FertilityAnalysis analyseFlock(const FertilityChoice& choice, std::vector<FemaleHistory>& females,
                               const std::vector<FemaleParameters>& parameters, const ServiceNames& names,
                               WorkerProgress& progress)
{
    FlockAnalyser analyser(choice);
    progress.reset();
    for (std::size_t i = 0; i < females.size(); ++i) {
        progress.step();
        analyser.add(females[i], parameters[i], names);
    }
    return analyser.finish(progress);
}

}  // namespace vlk::analyses
