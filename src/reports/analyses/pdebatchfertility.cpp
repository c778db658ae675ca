/*
 * Gathers the pregnancy determination results of a period into the work table WRKTAB02, compiles
 * fertility figures from them and prints these as a report. PrintPDEBatchFertilityAnalysis shows
 * the options, whose callback fills the table through buildPDResultRows;
 * PrtPDEBatchFertilityAnalysis then checks for posted rows, has Compiler turn the table into a
 * PDEAnalysis and passes that to printAnalysis. Compiler first adds up counts and sums and derives
 * rates and averages at the end, so printing just copies finished values. Layout and printing meet
 * through variable names built by shared helpers, so a renamed figure must change in both its
 * layout table and its setter.
 */
#include "reports/analyses/pdebatchfertility.h"
#include "reports/common/wholecolumns.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "common/animal/growth.h"
#include "common/animal/parentinformation.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01D.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "reportengine/handdrivenreport.h"
#include "reports/common/haltingreads.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/workerprogress.h"

namespace vlk::reports {

using namespace dict;

namespace {

constexpr const char* kPdeFertilityProcedure = "PrtPDEBatchFertilityAnalysis";
constexpr const char* kMenuProcedure = "PrintPDEBatchFertilityAnalysis";
constexpr double kPdeFertilityWidth = 190;

// ---------------------------------------------------------------- compile

// One ewe's figures of her current lactation.
struct AnimalMeasures {
    // The two pregnant counts repeat services and conceptions for a ewe whose batch result is
    // pregnant and stay 0 for others. A service with a PD that gave no pregnancy counts in
    // notConceived unless it is marked for re-check.
    std::uint32_t services = 0, pregnantServices = 0, conceptions = 0, pregnantConceptions = 0, notConceived = 0;
    std::uint32_t postPD = 0;
    // Days, where 0 means no figure and is left out of the averages by addToGroup. The first two
    // are filled for ewes that have lambed, the last two for theaves, so one pair at most is in
    // use for an animal.
    std::uint32_t interval = 0, toConception = 0, firstLambing = 0, birthToConception = 0;
    std::uint32_t toFirstService = 0, firstToConception = 0;
    // Conceptions by the place of their mating: first, second, third, and fourth or later
    // together.
    std::array<std::uint32_t, 4> conceivedAt{};
    std::uint32_t resorptions = 0, heatAbortions = 0;
    // 0 or 1: the ewe counts once in the shares of the ewes.
    std::uint32_t servedBy80 = 0, pregnantBy100 = 0, openAfter200 = 0;
    // By lactation: 0 theave, 1 the first, 2 a later one.
    std::array<Decimal, 3> mass{}, score{};
    // A cycle is a pair of neighbouring cycle heats, and cycleDays adds the days between the two,
    // so the average is cycleDays over cycles.
    std::uint32_t cycles = 0;
    std::uint64_t cycleDays = 0;
};

// Days from `from` to `to`; 0 when `from` is not on file or comes after.
std::uint32_t daysSince(Date from, Date to)
{
    // The order is tested before the subtraction because a negative difference would turn into a
    // huge number in the unsigned result. Equal dates give 0 too, so callers that must tell day 0
    // from a missing or reversed date compare the dates themselves.
    if (from.isNull() || to.isNull() || to < from) return 0;
    return static_cast<std::uint32_t>(to - from);
}

// Works through one batch and is then spent: run() moves the collected analysis out of a_. The
// methods share a_, where the per-ewe figures of measure() are added up, while services are
// counted straight into the sire, operator and lactation rows. Rates exist only after complete().
class Compiler {
public:
    Compiler(DataContext& ctx, std::uint32_t activity) : ctx_(ctx), activity_(activity) {}
    PDEAnalysis run(ReportHost* shown);

private:
    std::string codeText(std::uint16_t number);
    std::string operatorIdentity(std::uint16_t number);
    bool isService(const ADOES::Record& r);
    bool isConception(const ADOES::Record& r);
    std::vector<ADOES::Record> records(const ADAMD::Record& ewe);
    AnimalMeasures measure(const ADAMD::Record& ewe, bool pregnant);
    Date conceptionOf(const ADAMD::Record& ewe, const std::vector<const ADOES::Record*>& matings, AnimalMeasures& m,
                      LactationGroup*& lactation);
    ServiceDissection* dissectionOf(std::map<std::string, ServiceDissection>& rows, const std::string& name, bool theave,
                                    const Decimal& straws);
    void countService(const ADAMD::Record& ewe, const ADOES::Record& r, bool pregnant, AnimalMeasures& m,
                      LactationGroup* lactation);
    void orderServices(const ADAMD::Record& ewe, const std::vector<const ADOES::Record*>& matings, Date conception,
                       AnimalMeasures& m);
    void countCycles(const std::vector<ADOES::Record>& heats, AnimalMeasures& m);
    void addToGroup(const ADAMD::Record& ewe, const AnimalMeasures& m);
    void countOvaryStatuses(std::uint32_t animal, Date pdDate);
    void complete();

    DataContext& ctx_;
    // 0 when there is no PD examination activity on file; the ovary findings are then not
    // collected.
    std::uint32_t activity_;
    PDEAnalysis a_;
    // Code texts already looked up, by code number. The same few codes are asked for again and
    // again for each heat, and this spares a lookup each time.
    std::map<std::uint16_t, std::string> codes_;
    // Mass and condition score of ewes in their second or a later lactation. They are kept apart
    // from the groups because the ewes' own column takes the first lactation and the batch column
    // takes these.
    std::uint32_t laterMassCount_ = 0, laterScoreCount_ = 0;
    Decimal laterMass_, laterScore_;
};

std::string Compiler::codeText(std::uint16_t number)
{
    // No code gives three blanks, which match none of the codes compared in this class, so a
    // record without a code needs no test of its own.
    if (number == 0) return "   ";
    auto at = codes_.find(number);
    if (at == codes_.end()) at = codes_.emplace(number, std::string(clip(common::GetExtSystemCodeData(ctx_, number)))).first;
    return at->second;
}

std::string Compiler::operatorIdentity(std::uint16_t number)
{
    // An operator number of 0 and one that is not on file both give an empty name, and
    // dissectionOf makes no row for an empty name.
    if (number == 0) return {};
    auto o = ctx_.access<GUSER06A>();
    o->clear();
    o.rec().HOPRNUMB = number;
    return o->fetch(GUHOP::HOPRNUMBK) == 0 ? std::string(clip(o.rec().HOPRIDEN)) : std::string();
}

std::vector<ADOES::Record> Compiler::records(const ADAMD::Record& ewe)
{
    std::vector<ADOES::Record> out;
    auto r = ctx_.access<ADREP02A>();
    r->clear();
    r.rec().ANIMNUMB = ewe.ANIMNUMB;
    r.rec().LACTNUMB = ewe.LACTNUMB;
    // The first two parts of the key, animal and lactation, bound the read, so heats of the ewe's
    // earlier lactations stay out. The rest of the key delivers them by heat date and time, the
    // order countCycles relies on.
    r->setRange(ADOES::ANIMLACTNUMBOESDATETIMEK, 2);
    while (r->next() == 0) out.push_back(r.rec());
    return out;
}

// A mating that is not a flushing, on a heat that is no event of its own.
bool Compiler::isService(const ADOES::Record& r)
{
    const std::string heat = codeText(r.OESCODE);
    // These are the three codes countHeatEvent handles, and the two lists must change together.
    // The test is needed here as well because orderServices asks isConception about all matings,
    // without passing them through countHeatEvent first.
    if (heat == "003" || heat == "004" || heat == "005") return false;
    return !r.MATDATE.isNull() && codeText(r.IMPREGNATION) != "007";
}

// A service whose own PD found the ewe in lamb.
bool Compiler::isConception(const ADOES::Record& r)
{
    return isService(r) && !r.PDDATE.isNull() && r.PDRESULT != 0;
}

// The ewe's matings in mating date and time order.
std::vector<const ADOES::Record*> matingsOf(const std::vector<ADOES::Record>& heats)
{
    // The pointers refer to the elements of heats, so that vector must outlive the result and must
    // not grow or shrink meanwhile.
    std::vector<const ADOES::Record*> matings;
    for (const ADOES::Record& r : heats)
        if (!r.MATDATE.isNull()) matings.push_back(&r);
    // Heats arrive by heat date, which need not be the order of the matings. The stable sort
    // leaves matings of the same date and time in heat order, so their places are the same on each
    // run.
    std::stable_sort(matings.begin(), matings.end(), [](const ADOES::Record* x, const ADOES::Record* y) {
        return std::tie(x->MATDATE, x->MATTIME) < std::tie(y->MATDATE, y->MATTIME);
    });
    return matings;
}

// The latest mating that was a service gives the conception date, and the
// ewe's lactation row.
Date Compiler::conceptionOf(const ADAMD::Record& ewe, const std::vector<const ADOES::Record*>& matings,
                            AnimalMeasures& m, LactationGroup*& lactation)
{
    const bool theave = ewe.LACTNUMB == 0;
    Date conception;
    // Goes backwards, passes over flushings and stops at the first other mating it meets. If that
    // one has no positive PD, or the ewe is not pregnant or has no expected lambing date, the
    // conception date stays null; an earlier mating is not tried instead.
    for (auto it = matings.rbegin(); it != matings.rend(); ++it) {
        const ADOES::Record& r = **it;
        if (codeText(r.IMPREGNATION) == "007") continue;
        if (ewe.PREGSTATUS != 0 && !ewe.EXPCALFDATE.isNull() && !r.PDDATE.isNull() && r.PDRESULT != 0) {
            conception = r.MATDATE;
            if (theave) {
                m.firstLambing = daysSince(ewe.BRTDATE, ewe.EXPCALFDATE);
                m.birthToConception = daysSince(ewe.BRTDATE, r.MATDATE);
            } else {
                m.interval = daysSince(ewe.LASTCALFDATE, ewe.EXPCALFDATE);
                m.toConception = daysSince(ewe.LASTCALFDATE, r.MATDATE);
            }
        }
        // The ewe is counted in her lactation row whether or not she conceived. The pointer handed
        // back is used while her own services are counted, and no other lactation row is added
        // before that is done.
        LactationGroup& l = a_.lactations[lactationGroupSort(ewe.LACTNUMB)];
        l.name = lactationGroupName(ewe.LACTNUMB);
        ++l.animals;
        lactation = &l;
        break;
    }
    return conception;
}

// A heat that is an event, not a service; true when the record was one.
bool countHeatEvent(const std::string& heat, const ADOES::Record& r, AnimalMeasures& m)
{
    if (heat == "003") {
        // With this code the heat's own PD decides: a PD that found no pregnancy makes it a
        // resorption, while no PD or a positive one makes it a heat after PD.
        if (!r.PDDATE.isNull() && r.PDRESULT == 0)
            ++m.resorptions;
        else
            ++m.postPD;
        return true;
    }
    if (heat == "004") {
        ++m.resorptions;
        return true;
    }
    if (heat == "005") {
        ++m.heatAbortions;
        return true;
    }
    return false;
}

ServiceDissection* Compiler::dissectionOf(std::map<std::string, ServiceDissection>& rows, const std::string& name,
                                          bool theave, const Decimal& straws)
{
    // Counts the service at once and returns the row so that the caller can add the conception
    // later. A std::map does not move its entries when others are inserted, so the pointer stays
    // valid. No name means no row and a null pointer, which the caller has to test.
    if (name.empty()) return nullptr;
    ServiceDissection& d = rows[name];
    d.name = name;
    d.service(theave, straws);
    return &d;
}

void Compiler::countService(const ADAMD::Record& ewe, const ADOES::Record& r, bool pregnant, AnimalMeasures& m,
                            LactationGroup* lactation)
{
    const bool theave = ewe.LACTNUMB == 0;
    const std::string impregnation = codeText(r.IMPREGNATION);
    ++m.services;
    if (pregnant) ++m.pregnantServices;
    // Two impregnation codes take the number of straws from the record; other services count as
    // one straw, 100 units at two decimals being 1.00.
    const Decimal straws = impregnation == "003" || impregnation == "006" ? r.NOSTRAWS : Decimal::fromUnits(100, 2);
    ServiceDissection* sire =
        dissectionOf(a_.sires, std::string(clip(common::identityOfAnimal(ctx_, r.SIRENUMB))), theave, straws);
    // Spotters and inseminators are given zero straws, since their lines have no straws per
    // conception columns.
    ServiceDissection* spotter = dissectionOf(a_.spotters, operatorIdentity(r.OESHOPRNUMB), theave, Decimal());
    ServiceDissection* inseminator = dissectionOf(a_.inseminators, operatorIdentity(r.MATHOPRNUMB), theave, Decimal());
    if (lactation) ++lactation->services;
    const bool pd = !r.PDDATE.isNull();
    if (pd && r.PDRESULT != 0) {
        ++m.conceptions;
        if (pregnant) ++m.pregnantConceptions;
        // The mating must not lie before the last lambing: daysSince gives 0 for reversed dates,
        // and 0 would pass as pregnant within 100 days.
        if (!theave && !ewe.LASTCALFDATE.isNull() && r.MATDATE >= ewe.LASTCALFDATE) {
            const std::uint32_t d = daysSince(ewe.LASTCALFDATE, r.MATDATE);
            // The marks are set, not added to, so a ewe with two conceptions still counts once in
            // each share. Day 100 counts as pregnant by 100, day 150 sets neither mark, and day
            // 201 is the first to count as open after 200.
            if (d <= 100) m.pregnantBy100 = 1;
            if (d > 200) m.openAfter200 = 1;
        }
        for (ServiceDissection* e : {sire, spotter, inseminator})
            if (e) e->conception(theave);
        if (lactation) ++lactation->conceptions;
    } else if (pd && r.RECHECK == 0) {
        ++m.notConceived;
    }
}

// The order of services: every mating takes its place, a flushing too, yet
// only the conceptions counted among her services are placed.
void Compiler::orderServices(const ADAMD::Record& ewe, const std::vector<const ADOES::Record*>& matings,
                             Date conception, AnimalMeasures& m)
{
    const bool theave = ewe.LACTNUMB == 0;
    std::uint32_t n = 0;
    for (const ADOES::Record* r : matings) {
        ++n;
        if (n == 1) {
            // Lactation 0 goes to place 0, lactation 1 to place 1, and 2 and above to place 2.
            // Just one place is filled for an animal, and addToGroup relies on this to tell first
            // from later lactations.
            const int group = theave ? 0 : ewe.LACTNUMB == 1 ? 1 : 2;
            const Date from = theave ? ewe.BRTDATE : ewe.LASTCALFDATE;
            m.toFirstService = daysSince(from, r->MATDATE);
            // The dates are compared again because toFirstService is 0 for a missing or later
            // start date, which would otherwise count as served within 80 days.
            if (!theave && !from.isNull() && r->MATDATE >= from && m.toFirstService <= 80) m.servedBy80 = 1;
            // Starts at zero, and a mass that is still zero afterwards is taken by addToGroup as
            // no figure, so the ewe stays out of the average.
            Decimal mass = Decimal::fromUnits(0, 1);
            common::GetMassAsonDateSupplied(ctx_, ewe.ANIMNUMB, r->MATDATE, mass, 30);
            m.mass[group] = mass;
            m.score[group] = nearestConditionScore(ctx_, ewe.ANIMNUMB, r->MATDATE);
            if (!conception.isNull() && conception != r->MATDATE) m.firstToConception = daysSince(r->MATDATE, conception);
        }
        if (isConception(*r)) {
            if (n <= 3)
                m.conceivedAt[n - 1] = 1;
            else
                ++m.conceivedAt[3];
        }
        // Stops once the conceptions found by countService are all placed. With a flushing, an
        // open service and a conception in that order, n reaches 3 and conceivedAt[2] becomes 1.
        // Without conceptions 0 equals 0 after the first mating, by which time the first service
        // figures are already taken.
        const std::uint32_t placed = m.conceivedAt[0] + m.conceivedAt[1] + m.conceivedAt[2] + m.conceivedAt[3];
        if (placed == m.conceptions) break;
    }
}

// Heat cycles: two cycle heats in a row.
void Compiler::countCycles(const std::vector<ADOES::Record>& heats, AnimalMeasures& m)
{
    const auto cycleHeat = [](const std::string& c) {
        return c == "001" || c == "002" || c == "006" || c == "009" || c == "999";
    };
    // Matches no cycle code, so the first heat can't close a cycle and the null previousDate is
    // never measured from.
    std::string previous = "***";
    Date previousDate;
    for (const ADOES::Record& r : heats) {
        const std::string heat = codeText(r.OESCODE);
        if (cycleHeat(heat) && cycleHeat(previous)) {
            ++m.cycles;
            m.cycleDays += daysSince(previousDate, r.OESDATE);
        }
        // Kept for heats of any code, so a heat of another kind between two cycle heats breaks the
        // pair. Cycle heats on days 1, 18 and 36 give two cycles and 17 + 18 = 35 days.
        previous = heat;
        previousDate = r.OESDATE;
    }
}

AnimalMeasures Compiler::measure(const ADAMD::Record& ewe, bool pregnant)
{
    AnimalMeasures m;
    const std::vector<ADOES::Record> heats = records(ewe);   // heat date and time ascending
    const std::vector<const ADOES::Record*> matings = matingsOf(heats);
    LactationGroup* lactation = nullptr;
    // The order of the steps matters. conceptionOf supplies the lactation row that countService
    // adds to and the date orderServices measures to, and countService must finish before
    // orderServices, which stops at the number of conceptions it counted.
    const Date conception = conceptionOf(ewe, matings, m, lactation);
    for (const ADOES::Record& r : heats) {
        // An event heat is taken out here so that it is not counted as a service too; countCycles
        // still sees the full list.
        if (countHeatEvent(codeText(r.OESCODE), r, m)) continue;
        if (isService(r)) countService(ewe, r, pregnant, m, lactation);
    }
    if (m.services != 0) orderServices(ewe, matings, conception, m);
    countCycles(heats, m);
    return m;
}

void Compiler::addToGroup(const ADAMD::Record& ewe, const AnimalMeasures& m)
{
    const bool theave = ewe.LACTNUMB == 0;
    std::optional<FertilityGroup>& slot = theave ? a_.theaves : a_.ewes;
    // The group comes into being with its first animal. A batch without theaves, or without ewes,
    // leaves that slot empty, and complete() and the print test for this.
    if (!slot) {
        slot.emplace();
        slot->name = theave ? "Theaves" : "Ewes";
    }
    FertilityGroup& g = *slot;
    ++g.animals;
    g.notConceived += m.notConceived;
    g.resorptions += m.resorptions;
    g.heatAbortions += m.heatAbortions;
    g.cntServedBy80 += m.servedBy80;
    g.cntPregnantBy100 += m.pregnantBy100;
    g.cntOpenAfter200 += m.openAfter200;
    g.cntCycle += m.cycles;
    g.sumCycle += m.cycleDays;
    g.services += m.services;
    g.pregnantServices += m.pregnantServices;
    g.conceptions += m.conceptions;
    g.pregnantConceptions += m.pregnantConceptions;
    g.postPD += m.postPD;
    for (int i = 0; i < 4; ++i) g.conceivedAt[i] += m.conceivedAt[i];
    // A theave counts in the days to conception only with one conception.
    if (theave ? m.conceptions == 1 : m.conceptions != 0) {
        ++g.cntFirstToConception;
        g.sumFirstToConception += m.firstToConception;
    }
    // For ewes this reads the place of the first lactation, so their mass and score averages cover
    // first-lactation ewes alone. Later lactations go to laterMass_ and laterScore_ below and end
    // up in the batch column.
    const int group = theave ? 0 : 1;
    if (m.mass[group] != Decimal()) {
        ++g.cntMass;
        g.sumMass = g.sumMass + m.mass[group];
    }
    if (m.score[group] != Decimal()) {
        ++g.cntScore;
        g.sumScore = g.sumScore + m.score[group];
    }
    if (!theave && m.mass[2] != Decimal()) {
        ++laterMassCount_;
        laterMass_ = laterMass_ + m.mass[2];
    }
    if (!theave && m.score[2] != Decimal()) {
        ++laterScoreCount_;
        laterScore_ = laterScore_ + m.score[2];
    }
    // A zero adds neither to the sum nor to the count, so an average covers the animals that have
    // the figure: intervals of 380, 0 and 400 give 780 over 2, or 390 days.
    const auto take = [](std::uint32_t cell, std::uint32_t& count, std::uint64_t& sum) {
        if (cell == 0) return;
        ++count;
        sum += cell;
    };
    take(m.interval, g.cntInterval, g.sumInterval);
    take(m.toConception, g.cntToConception, g.sumToConception);
    take(m.firstLambing, g.cntFirstLambing, g.sumFirstLambing);
    take(m.birthToConception, g.cntBirthToConception, g.sumBirthToConception);
    take(m.toFirstService, g.cntToFirstService, g.sumToFirstService);
}

void Compiler::countOvaryStatuses(std::uint32_t animal, Date pdDate)
{
    ADMED::Record activity;
    {
        // The activity record is copied out so that the table is needed no longer than this block.
        auto h = ctx_.access<ADMED01A>();
        h->clear();
        h.rec().ANIMNUMB = animal;
        h.rec().AHNUMBER = activity_;
        h.rec().AILDATE = pdDate;
        h->setPosition(ADMED::ANIMAHNUMBAILDATEDK);
        // Positioning and then reading yields the nearest row in key order, which may belong to
        // another animal, activity or date. All three are compared, and without an exact match
        // nothing is counted for the ewe.
        if (h->next() != 0 || h.rec().ANIMNUMB != animal || h.rec().AHNUMBER != activity_ || h.rec().AILDATE != pdDate)
            return;
        activity = h.rec();
    }
    auto o = ctx_.access<ADMED01D>();
    o->clear();
    o.rec().AILNUMB = activity.AILNUMB;
    o.rec().EXAMDATE = activity.AILDATE;
    if (o->fetch(ADOVA::AILNUMBEXAMDATEK) != 0) return;
    const ADOVA::Record& e = o.rec();
    a_.findings.count(ctx_, {e.UTERUSSTS, e.LOVARYSTS, e.ROVARYSTS, e.LOFOLSTS, e.ROFOLSTS, e.LOCLSTS, e.ROCLSTS});
}

void completeRates(FertilityGroup& g)
{
    // Without conceptions there is nothing to divide by, so the rates keep their initial values.
    if (g.conceptions == 0) return;
    g.tspc = fertilityRatio(g.services, g.conceptions);
    // The ewes confirmed pregnant: their services over their own conceptions.
    g.pregnantTspc = fertilityRatio(g.pregnantServices, g.pregnantConceptions);
    // These four are shares of the conceptions, not of the services at that place. With 20
    // conceptions of which 12 came from the first mating, the first share is 60 percent, and since
    // each conception has one place the four together cover them all.
    g.firstService = fertilityRate(g.conceivedAt[0], g.conceptions);
    g.secondService = fertilityRate(g.conceivedAt[1], g.conceptions);
    g.thirdService = fertilityRate(g.conceivedAt[2], g.conceptions);
    g.laterService = fertilityRate(g.conceivedAt[3], g.conceptions);
    g.conRate = fertilityRate(g.conceptions, g.services);
    g.pregnantConRate = fertilityRate(g.pregnantConceptions, g.pregnantServices);
}

void Compiler::complete()
{
    // The batch adds up the counts and sums of both groups and derives its rates from those.
    // Theaves with 10 services for 5 conceptions and ewes with 30 for 10 give 40 / 15, about 2.67,
    // where the mean of the two ratios would be 2.5.
    FertilityGroup total;
    total.name = "Total Batch";
    bool any = false;
    for (std::optional<FertilityGroup>* slot : {&a_.theaves, &a_.ewes}) {
        if (!*slot) continue;
        any = true;
        FertilityGroup& g = **slot;
        const bool theave = slot == &a_.theaves;
        completeRates(g);
        // Theaves have no last lambing to measure from, so their days run from birth and their
        // interval is the age at first lambing. Ewes are measured from their last lambing, and the
        // share served by 80 days is set for them alone.
        if (theave) {
            g.toConception = fertilityAverage(g.sumBirthToConception, g.cntBirthToConception);
            g.interval = fertilityAverage(g.sumFirstLambing, g.cntFirstLambing);
        } else {
            g.toConception = fertilityAverage(g.sumToConception, g.cntToConception);
            g.interval = fertilityAverage(g.sumInterval, g.cntInterval);
            g.servedBy80 = fertilityRate(g.cntServedBy80, g.animals);
        }
        g.toFirstService = fertilityAverage(g.sumToFirstService, g.cntToFirstService);
        g.firstToConception = fertilityAverage(g.sumFirstToConception, g.cntFirstToConception);
        g.pregnantBy100 = fertilityRate(g.cntPregnantBy100, g.animals);
        g.openAfter200 = fertilityRate(g.cntOpenAfter200, g.animals);
        if (g.cntMass) g.serviceMass = Decimal::divide(g.sumMass, Decimal::fromInt(g.cntMass), 1);
        g.serviceScore = fertilityRatio(g.sumScore, Decimal::fromInt(g.cntScore));
        g.dry = fertilityAverage(g.sumDry, g.cntDry);
        g.cycle = fertilityAverage(g.sumCycle, g.cntCycle);

        total.animals += g.animals;
        total.services += g.services;
        total.pregnantServices += g.pregnantServices;
        total.conceptions += g.conceptions;
        total.pregnantConceptions += g.pregnantConceptions;
        total.notConceived += g.notConceived;
        total.postPD += g.postPD;
        for (int i = 0; i < 4; ++i) total.conceivedAt[i] += g.conceivedAt[i];
        total.sumFirstToConception += g.sumFirstToConception;
        total.cntFirstToConception += g.cntFirstToConception;
        total.cntCycle += g.cntCycle;
        total.sumCycle += g.sumCycle;
    }
    if (any) {
        completeRates(total);
        total.firstToConception = fertilityAverage(total.sumFirstToConception, total.cntFirstToConception);
        total.cycle = fertilityAverage(total.sumCycle, total.cntCycle);
        // The batch's mass and score column stands for the ewes of a later lactation.
        total.cntMass = laterMassCount_;
        total.sumMass = laterMass_;
        total.cntScore = laterScoreCount_;
        total.sumScore = laterScore_;
        if (laterMassCount_) total.serviceMass = Decimal::divide(laterMass_, Decimal::fromInt(laterMassCount_), 1);
        total.serviceScore = fertilityRatio(laterScore_, Decimal::fromInt(laterScoreCount_));
        // Stored only if at least one group exists, so an empty batch leaves the column without a
        // value.
        a_.batch = total;
    }
    for (auto* list : {&a_.sires, &a_.spotters, &a_.inseminators})
        for (auto& [name, e] : *list) e.complete();
    for (auto& [sort, l] : a_.lactations) {
        // A lactation without conceptions keeps its initial ratio and rate, as its services can't
        // be divided by zero.
        if (l.conceptions == 0) continue;
        l.tspc = fertilityRatio(l.services, l.conceptions);
        l.conRate = fertilityRate(l.conceptions, l.services);
    }
}

PDEAnalysis Compiler::run(ReportHost* shown)
{
    // The rows are walked where they lie, each read in what the analysis
    // takes of it: the batch may hold the whole flock. The reads of every
    // 256 rows share one read lock.
    TableManager w(ctx_, WRKTAB02::decl());
    // Refers to the table's own record buffer, so its contents change with each next(). A value
    // needed after the following read must be copied.
    const WRK2::Record& row = *static_cast<const WRK2::Record*>(w.record());
    const std::int64_t rows = common::countOrHalt(w, kPdeFertilityProcedure, 96, "Unable to Read Work Table record");
    // The walk reads just these fields. A field newly used here, or by batchRowAnimal on this row,
    // has to join the list.
    w.walkReads({WRK2::INTNUMB, WRK2::IDENNUMB, WRK2::POSTED, WRK2::SELECTED, WRK2::SEQNUMB, WRK2::PDDATE});
    w.clear();
    w.setOrder(WRK2::SELECTEDK);
    if (shown) shown->progressText("Analyse PD Batch Fertility Statistics...");
    std::int64_t done = 0;
    ReadBlocks reading(ctx_.db());
    int rc = 0;
    while ((rc = w.next()) == 0) {
        reading.step();
        // The percentage is rounded down, so with 200 rows the 51st shows 50 * 100 / 200 = 25, and
        // the lower bound of 1 keeps an empty count from dividing by zero. A cancel returns the
        // figures gathered so far without rates, so callers must look at cancelled before using
        // them.
        if (shown && !shown->progress(static_cast<int>(done++ * 100 / std::max<std::int64_t>(rows, 1)))) {
            a_.cancelled = true;
            return std::move(a_);
        }
        if (row.POSTED != 1) continue;
        const std::optional<ADAMD::Record> read = batchRowAnimal(ctx_, row);
        if (!read) continue;
        const ADAMD::Record& ewe = *read;
        const std::uint8_t result = row.SELECTED;
        // Results 1 pregnant, 2 not in lamb and 3 re-check are used as row indexes below, so other
        // values must be turned away first.
        if (result < 1 || result > 3) continue;
        // A PD other than the first three counts in the total alone.
        if (row.SEQNUMB >= 1 && row.SEQNUMB <= 3) ++a_.results[result - 1][row.SEQNUMB - 1];
        // The last column is the total of the result. A ewe found not in lamb at her second PD
        // adds one to results[1][1] and one to results[1][3].
        ++a_.results[result - 1][3];
        // Ewes to be checked again appear in the table of results but are left out of the
        // analysis, as the printed note says.
        if (result == 3) continue;
        const AnimalMeasures m = measure(ewe, result == 1);
        // A ewe without a service has no fertility figures, and adding her would enlarge the
        // number of animals that the shares are taken over.
        if (m.services == 0) continue;
        addToGroup(ewe, m);
        if (result == 2 && activity_ != 0) countOvaryStatuses(ewe.ANIMNUMB, row.PDDATE);
    }
    reading.end();
    // The loop ends on any nonzero code. Running out of rows is the normal end; another code halts
    // here, so figures of a partly read batch are not completed as if they were whole.
    if (rc != ErrorCode::NoRecord)
        common::haltOnFailedRead(w, kPdeFertilityProcedure, 96, rc, "Unable to Read Work Table record");
    if (shown) shown->progressText("");
    complete();
    // A member is not moved by a plain return, so the move is spelled out; it saves copying the
    // maps and leaves a_ spent.
    return std::move(a_);
}

// ---------------------------------------------------------------- layout

Control countField(double x, double y, std::string name)
{
    return field(x, y, std::move(name), "n6B", 14);
}

Control rateField(double x, double y, std::string name, const char* picture = "n6.2B")
{
    return field(x, y, std::move(name), picture, 14);
}

// Group 1 is theaves, 2 ewes and 3 the batch, so column("TSPC", 2) gives LAR:TSPC_2.
std::string column(std::string_view array, int group)
{
    return "LAR:" + std::string(array) + "_" + std::to_string(group);
}

// Both numbers count from 1, and a pd of 4 stands for the total over the PDs: resultCell(2, 4) is
// LAR:PDRESULTS_2_4.
std::string resultCell(int result, int pd)
{
    return "LAR:PDRESULTS_" + std::to_string(result) + "_" + std::to_string(pd);
}

// One printed line of the analysis with its three columns. The array name must match the one
// setGroupColumn writes to, or the line prints without its figure.
struct AnalysisLine {
    const char* caption;
    const char* array;
    const char* picture;
};
constexpr AnalysisLine kLines[] = {
    {"Number of Animals Serviced", "ANIMALS", "n6B"},
    {"Total Services", "SERVICES", "n6B"},
    {"Confirmed Pregnant (Total during Lactation)", "CONCEPTIONS", "n6B"},
    {"Confirmed Not in Lamb (Total during Lactation)", "NOTCONCEIVED", "n6B"},
    {"Total Services per Conception - Pregnant and Not Pregnant", "TSPC", "n6.2B"},
    {"Total Services per Conception - Animals Confirmed Pregnant", "PATSPC", "n6.2B"},
    {"Flock Conception Rate (%) - Pregnant and Not Pregnant", "PERPOSCON", "n6.2B"},
    {"Flock Conception Rate (%) - Animals Confirmed Pregnant", "PAPERPOSCON", "n6.2B"},
    {"1st Service Conception Rate (%)", "FSCR", "n6.2B"},
    {"2nd Service Conception Rate (%)", "SSCR", "n6.2B"},
    {"3rd Service Conception Rate (%)", "TSCR", "n6.2B"},
    {"4+ Service Conception Rate (%)", "VSCR", "n6.2B"},
    {"From Birth or From Lamb to 1st Service (Days)", "CTSD", "n6B"},
    {"1st Service to Conception (Days)", "STCD", "n6B"},
    {"From Birth or From Lamb to Conception (Days)", "CTCD", "n6B"},
    {"Age at First Lambing or Inter Lambing Period (Days)", "ICP", "n6B"},
    {"No. 1st Services before 80 Days Lactating (%)", "SERVB80DAYS", "n6.2B"},
    {"Ewes Pregnant before 100 Days Lactating (%)", "PREGB100DAYS", "n6.2B"},
    {"Ewes Open after 200 Days Lactating (%)", "OPENA200DAYS", "n6.2B"},
    {"Number of Post PD Heats", "PSTPDH", "n6B"},
    {"Number of Resorptions", "NORESORP", "n6B"},
    {"Number of 'Heat' Abortions", "NOHABORTS", "n6B"},
    {"Average Heat Cycle Interval (Days)", "CYCINT", "n6B"},
    {"Average Dry Period (Days)", "DRY", "n6B"},
    {"Average 1st Service Mass (Kg)", "SERVMASS", "n5.1B"},
    {"Average 1st Service Condition Score", "SERVCS", "n6.2B"},
};
// The rules drawn under these lines.
constexpr int kRuleAfter[] = {3, 7, 11, 15, 18, 21, 23};
constexpr double kColumnX[] = {124, 146, 168};
constexpr double kLineStep = 5;

Band resultsBand()
{
    Band b(BandKind::Detail, 33, {}, -1, "results");
    b.controls = {text(112, 1, "Total"), text(136, 1, "1Pd"), text(154, 1, "2Pd"), text(172, 1, "3Pd")};
    const char* const captions[] = {"Confirmed Pregnant :-", "Confirmed Not in Lamb :-", "Undetermined (Re-Check) :-"};
    const double xs[] = {106, 126, 144, 162};   // total, 1st, 2nd, 3rd
    for (int r = 1; r <= 3; ++r) {
        const double y = 1 + 5.0 * r;
        b.controls.push_back(text(40, y, captions[r - 1]));
        b.controls.push_back(countField(xs[0], y, resultCell(r, 4)));
        // The re-check row shows its total alone, so the counts by PD are placed for the first two
        // rows.
        if (r < 3)
            for (int pd = 1; pd <= 3; ++pd) b.controls.push_back(countField(xs[pd], y, resultCell(r, pd)));
    }
    b.controls.push_back(
        text(0, 23, "Animals Marked for Re-Check are not Analysed below", kPdeFertilityWidth).centred());
    b.controls.push_back(line(0, 30, kPdeFertilityWidth, 30));
    return b;
}

Band analysisBand()
{
    const double top = 12;
    // The mass headings follow the first 24 lines: 12 + 5 * 24 + 1 = 133. The two last lines then
    // stand at 138 and 143, and the band is 133 + 10 + 8 = 151 high.
    const double massHeads = top + kLineStep * 24 + 1;
    Band b(BandKind::Detail, massHeads + 2 * kLineStep + 8, {}, -1, "analysis");
    b.controls = {text(0, 0, "Batch Analysis", kPdeFertilityWidth).centred(), text(125, 6, "Theaves"),
                  text(150, 6, "Ewes"), text(170, 6, "Batch")};
    double y = top;
    for (std::size_t i = 0; i < std::size(kLines); ++i) {
        const AnalysisLine& line = kLines[i];
        // From here the three columns mean something else: theaves, first lactation, and second
        // lactation or later. That is why new headings are set, and it matches the mass and score
        // that complete() puts into the batch.
        if (i == 24) {
            b.controls.push_back(text(125, massHeads, "Theaves"));
            b.controls.push_back(text(146, massHeads, "1st Lact"));
            b.controls.push_back(text(169, massHeads, "2+ Lact"));
            y = massHeads + kLineStep;
        }
        b.controls.push_back(text(4, y, line.caption));
        for (int g = 1; g <= 3; ++g)
            b.controls.push_back(rateField(kColumnX[g - 1], y, column(line.array, g), line.picture));
        // The rule lies half a unit above the next line. The drawing function is named with its
        // namespace because the loop's own variable line hides it.
        if (std::find(std::begin(kRuleAfter), std::end(kRuleAfter), static_cast<int>(i)) != std::end(kRuleAfter))
            b.controls.push_back(vlk::reports::line(2, y + kLineStep - 0.5, 188, y + kLineStep - 0.5));
        y += kLineStep;
    }
    return b;
}

// The sire lines: theaves above, ewes below.
struct DissectionField {
    double x, y;
    const char* field;
    bool isRate;
};
constexpr DissectionField kSireFields[] = {
    {31, 0, "SERVICES", false},    {44, 0, "THVESRV", false},     {58, 0, "PERTHVESRV", true},
    {71, 0, "CONCEPTIONS", false}, {84, 0, "THVECON", false},     {97, 0, "PERTHVECON", true},
    {111, 0, "TSPC", true},        {124, 0, "HTSPC", true},       {137, 0, "CONRATE", true},
    {151, 0, "HCONRATE", true},    {164, 0, "STPC", true},        {177, 0, "HSTPC", true},
    {44, 4, "EWESERV", false},     {58, 4, "PEREWESERV", true},   {84, 4, "EWECONCEP", false},
    {97, 4, "PEREWEPCON", true},   {124, 4, "CTSPC", true},       {151, 4, "CCONRATE", true},
    {177, 4, "CSTPC", true},
};
// Operators get a single row with columns 11 apart, equal to the box width in dissectionLine. The
// last box ends at 178 + 11 = 189, just inside the paper width of 190.
constexpr DissectionField kOperatorFields[] = {
    {13, 0, "SERVICES", false},    {24, 0, "EWESERV", false},   {35, 0, "PEREWESERV", true},
    {46, 0, "THVESRV", false},     {57, 0, "PERTHVESRV", true}, {68, 0, "CONCEPTIONS", false},
    {79, 0, "EWECONCEP", false},   {90, 0, "PEREWEPCON", true}, {101, 0, "THVECON", false},
    {112, 0, "PERTHVECON", true},  {123, 0, "TSPC", true},      {134, 0, "CTSPC", true},
    {145, 0, "HTSPC", true},       {156, 0, "CONRATE", true},   {167, 0, "CCONRATE", true},
    {178, 0, "HCONRATE", true},
};

std::string dissectionVariable(std::string_view field)
{
    return "LOC:D_" + std::string(field);
}

Band dissectionLine(const char* name, std::span<const DissectionField> fields, double height, bool sire)
{
    // Sires and operators take their name from different variables, as an operator has a box of 12
    // against the sire's 30. setDissection fills both.
    Band b(BandKind::Detail, height,
           {sire ? field(1, 0, "LOC:D_NAME", "s14", 30).printedWhole() : field(1, 0, "LOC:D_OPERATOR", "s6", 12)},
           -1, name);
    for (const DissectionField& f : fields)
        b.controls.push_back(field(f.x, f.y, dissectionVariable(f.field), f.isRate ? "n6.2B" : "n6B", 11));
    return b;
}

Band sireHeading()
{
    Band b(BandKind::Detail, 18, {text(0, 0, "Sire Analysis", kPdeFertilityWidth).centred()}, -1, "sireHead");
    // Three caption rows: the subject, then flock and theaves, then ewes. The lower two mirror the
    // two rows of figures that kSireFields places for a sire.
    for (const auto& [x, caption] : std::initializer_list<std::pair<double, const char*>>{
             {43, "Services"}, {79, "Pos Conceptions"}, {120, "TSPC"}, {144, "Con Rate"}, {170, "Straws/Con"}})
        b.controls.push_back(text(x, 5, caption));
    for (const auto& [x, caption] : std::initializer_list<std::pair<double, const char*>>{
             {1, "Sire Identity"}, {35, "Flock"}, {44, "Theaves"}, {59, "% Y-E"}, {75, "Flock"}, {84, "Theaves"},
             {98, "% Y-E"}, {115, "Flock"}, {124, "Theaves"}, {141, "Flock"}, {151, "Theaves"}, {168, "Flock"},
             {177, "Theaves"}})
        b.controls.push_back(text(x, 9, caption));
    for (const auto& [x, caption] : std::initializer_list<std::pair<double, const char*>>{
             {46, "Ewes"}, {59, "% Ewe"}, {86, "Ewes"}, {97, "% Ewe"}, {126, "Ewes"}, {153, "Ewes"}, {179, "Ewes"}})
        b.controls.push_back(text(x, 13, caption));
    b.controls.push_back(line(0, 17, kPdeFertilityWidth, 17));
    return b;
}

Band pdeOperatorHeading(const char* name, const char* title, const char* first)
{
    Band b(BandKind::Detail, 15, {text(0, 0, title, kPdeFertilityWidth).centred()}, -1, name);
    for (const auto& [x, caption] : std::initializer_list<std::pair<double, const char*>>{
             {34, "Services"}, {85, "Pos Conceptions"}, {136, "TSPC"}, {167, "Con Rate"}})
        b.controls.push_back(text(x, 5, caption));
    b.controls.push_back(text(1, 5, first));
    for (const auto& [x, caption] : std::initializer_list<std::pair<double, const char*>>{
             {16, "Flock"}, {26, "Ewes"}, {41, "%"}, {46, "Theaves"}, {63, "%"}, {71, "Flock"}, {81, "Ewes"},
             {96, "%"}, {101, "Theaves"}, {118, "%"}, {126, "Flock"}, {136, "Ewes"}, {145, "Theaves"},
             {159, "Flock"}, {169, "Ewes"}, {178, "Theaves"}})
        b.controls.push_back(text(x, 10, caption));
    b.controls.push_back(line(0, 14, kPdeFertilityWidth, 14));
    return b;
}

Band lactationHeading()
{
    Band b(BandKind::Detail, 15, {text(0, 0, "Lactation Analysis", kPdeFertilityWidth).centred()}, -1, "lactationHead");
    for (const auto& [x, caption] : std::initializer_list<std::pair<double, const char*>>{
             {1, "Lactation"}, {40, "No of Animals"}, {66, "Total Services"}, {93, "Pos Conceptions"},
             {128, "TSPC"}, {150, "Con Rate"}})
        b.controls.push_back(text(x, 10, caption));
    b.controls.push_back(line(0, 14, kPdeFertilityWidth, 14));
    return b;
}

Band lactationLine()
{
    // Shares its variables with the sire and operator lines, so printAnalysis must set all six
    // before it prints a lactation, or figures of the line printed before would show.
    return Band(BandKind::Detail, 5,
                {field(1, 0, "LOC:D_NAME", "s14", 30), field(45, 0, "LOC:D_ANIMALS", "n6B", 14),
                 field(72, 0, "LOC:D_SERVICES", "n6B", 14), field(100, 0, "LOC:D_CONCEPTIONS", "n6B", 14),
                 field(122, 0, "LOC:D_TSPC", "n6.2B", 14), field(146, 0, "LOC:D_CONRATE", "n6.2B", 14)},
                -1, "lactation");
}

ReportLayout makePdeFertilityLayout()
{
    std::vector<std::string> variables = {"LOC:D_NAME", "LOC:D_OPERATOR", "LOC:D_ANIMALS"};
    for (int r = 1; r <= 3; ++r)
        for (int pd = 1; pd <= 4; ++pd) variables.push_back(resultCell(r, pd));
    for (const AnalysisLine& line : kLines)
        for (int g = 1; g <= 3; ++g) variables.push_back(column(line.array, g));
    // The sire fields include all those used by the operator and lactation lines, so declaring
    // them once is enough. A figure added to the operator table alone would have to be declared
    // here too.
    for (const DissectionField& f : kSireFields) variables.push_back(dissectionVariable(f.field));
    Band rule(BandKind::Detail, 3, {line(0, 1, kPdeFertilityWidth, 1)}, -1, "rule");
    Band space(BandKind::Detail, 4, {}, -1, "space");
    return examinationPrintLayout(kPdeFertilityProcedure,
                                  {resultsBand(), analysisBand(), sireHeading(),
                                   dissectionLine("sire", kSireFields, 9, true),
                                   pdeOperatorHeading("spotterHead", "Heat Spotter Analysis", "Heat Spotter"),
                                   dissectionLine("spotter", kOperatorFields, 5, false),
                                   pdeOperatorHeading("inseminatorHead", "Inseminator Analysis", "Inseminator"),
                                   dissectionLine("inseminator", kOperatorFields, 5, false), lactationHeading(),
                                   lactationLine(), rule, space},
                                  std::move(variables));
}

// ---------------------------------------------------------------- print

void setGroupColumn(ReportVariables& vars, int column_, const FertilityGroup* g)
{
    // A missing group is written as a default one, so that all variables of its column get a
    // value.
    const FertilityGroup none;
    const FertilityGroup& f = g ? *g : none;
    const auto whole = [&](const char* array, std::uint32_t v) { vars.set(column(array, column_), std::int64_t{v}); };
    const auto decimal = [&](const char* array, const Decimal& v) { vars.set(column(array, column_), v); };
    whole("ANIMALS", f.animals);
    whole("SERVICES", f.services);
    whole("CONCEPTIONS", f.conceptions);
    whole("NOTCONCEIVED", f.notConceived);
    decimal("TSPC", f.tspc);
    decimal("PATSPC", f.pregnantTspc);
    decimal("PERPOSCON", f.conRate);
    decimal("PAPERPOSCON", f.pregnantConRate);
    decimal("FSCR", f.firstService);
    decimal("SSCR", f.secondService);
    decimal("TSCR", f.thirdService);
    decimal("VSCR", f.laterService);
    whole("CTSD", f.toFirstService);
    whole("STCD", f.firstToConception);
    whole("CTCD", f.toConception);
    whole("ICP", f.interval);
    decimal("SERVB80DAYS", f.servedBy80);
    decimal("PREGB100DAYS", f.pregnantBy100);
    decimal("OPENA200DAYS", f.openAfter200);
    whole("PSTPDH", f.postPD);
    whole("NORESORP", f.resorptions);
    whole("NOHABORTS", f.heatAbortions);
    whole("CYCINT", f.cycle);
    whole("DRY", f.dry);
    decimal("SERVMASS", f.serviceMass);
    decimal("SERVCS", f.serviceScore);
}

void setDissection(ReportVariables& vars, const ServiceDissection& e)
{
    // Both name variables and all figures are written for each row, so nothing is carried over
    // from the line printed before, whichever list it came from.
    vars.set("LOC:D_NAME", e.name);
    vars.set("LOC:D_OPERATOR", e.name);
    const auto whole = [&](const char* f, std::uint32_t v) { vars.set(dissectionVariable(f), std::int64_t{v}); };
    const auto decimal = [&](const char* f, const Decimal& v) { vars.set(dissectionVariable(f), v); };
    whole("SERVICES", e.services);
    whole("THVESRV", e.theaveServices);
    whole("EWESERV", e.eweServices);
    whole("CONCEPTIONS", e.conceptions);
    whole("THVECON", e.theaveConceptions);
    whole("EWECONCEP", e.eweConceptions);
    decimal("PERTHVESRV", e.theaveServiceShare);
    decimal("PEREWESERV", e.eweServiceShare);
    decimal("PERTHVECON", e.theaveConceptionShare);
    decimal("PEREWEPCON", e.eweConceptionShare);
    decimal("TSPC", e.tspc);
    decimal("HTSPC", e.theaveTspc);
    decimal("CTSPC", e.eweTspc);
    decimal("CONRATE", e.conRate);
    decimal("HCONRATE", e.theaveConRate);
    decimal("CCONRATE", e.eweConRate);
    decimal("STPC", e.stpc);
    decimal("HSTPC", e.theaveStpc);
    decimal("CSTPC", e.eweStpc);
}

void printAnalysis(HandDrivenRun& run, const PDEAnalysis& a)
{
    ReportVariables& vars = run.variables();
    run.step();
    for (int r = 1; r <= 3; ++r)
        for (int pd = 1; pd <= 4; ++pd)
            vars.set(resultCell(r, pd), std::int64_t{a.results[r - 1][pd == 4 ? 3 : pd - 1]});
    run.print("results");
    // An empty optional is passed on as a null pointer, which setGroupColumn turns into initial
    // figures.
    setGroupColumn(vars, 1, a.theaves ? &*a.theaves : nullptr);
    setGroupColumn(vars, 2, a.ewes ? &*a.ewes : nullptr);
    setGroupColumn(vars, 3, a.batch ? &*a.batch : nullptr);
    run.print("analysis");
    run.endPage();

    const auto dissection = [&](const std::map<std::string, ServiceDissection>& list, const char* head,
                                const char* line, const char* after) {
        // An empty list prints nothing at all, neither its heading nor the closing band.
        if (list.empty()) return;
        run.print(head);
        for (const auto& [name, e] : list) {
            setDissection(vars, e);
            run.print(line);
        }
        run.print(after);
    };
    dissection(a.sires, "sireHead", "sire", "space");
    dissection(a.spotters, "spotterHead", "spotter", "rule");
    dissection(a.inseminators, "inseminatorHead", "inseminator", "rule");
    if (!a.lactations.empty()) {
        run.print("lactationHead");
        for (const auto& [sort, l] : a.lactations) {
            vars.set("LOC:D_NAME", l.name);
            vars.set("LOC:D_ANIMALS", std::int64_t{l.animals});
            vars.set("LOC:D_SERVICES", std::int64_t{l.services});
            vars.set("LOC:D_CONCEPTIONS", std::int64_t{l.conceptions});
            vars.set("LOC:D_TSPC", l.tspc);
            vars.set("LOC:D_CONRATE", l.conRate);
            run.print("lactation");
        }
        run.print("rule");
    }
    // The page is closed only if at least one of the four lists printed something on it; otherwise
    // an empty page would follow the analysis.
    if (!a.sires.empty() || !a.spotters.empty() || !a.inseminators.empty() || !a.lactations.empty()) run.endPage();
    if (!a.findings.empty()) {
        printStatusDissections(run, a.findings, "rule");
        run.endPage();
    }
}

void setHeading(ReportVariables& vars, Date start, std::optional<Date> end, Date today)
{
    setExaminationHeading(vars, "PD Batch Fertility Analysis", pdeAnalysisPeriod(start, end), today);
}

std::uint32_t activityOrWarn(DataContext& ctx)
{
    const std::uint32_t activity = pdExaminationActivity(ctx);
    // Without the activity the user is told and 0 is returned. The analysis goes on, and Compiler
    // skips the ovary findings.
    if (activity == 0)
        ctx.errors().port().notify("There is not a Pregnancy Determination Animal Health Activity\rRecord with the "
                                   "code \"PDE\" under the Ovary (OVA) Category....\r\rOvary Summary information for "
                                   "the Non-Pregnant Animals are Skipped",
                                   "Warning...", Icon::Exclamation);
    return activity;
}

}  // namespace

const ReportLayout& pdeBatchFertilityLayout()
{
    static const ReportLayout layout = withWholeColumns(makePdeFertilityLayout());
    return layout;
}

std::uint32_t pdExaminationActivity(DataContext& ctx)
{
    // The activity is found in two steps, first the number of the ovary category and then the
    // activity with the code PDE in that category. The result is 0 if there is no such record.
    const std::uint16_t category = common::GetIntSystemCodeData(ctx, "AHAC", "000", "OVA");
    auto a = ctx.access<GUSER02A>();
    a->clear();
    a.rec().AHACODE = category;
    a.rec().ACTCODE = "PDE";
    return a->fetch(GUAHA::AHACODEACTCODEK) == 0 ? a.rec().AHNUMBER : 0;
}

PDEAnalysis compilePDEAnalysis(DataContext& ctx, std::uint32_t activity, ReportHost* shown)
{
    // With a null host the compile shows no progress and can't be cancelled.
    return Compiler(ctx, activity).run(shown);
}

std::string pdeAnalysisPeriod(Date start, std::optional<Date> end)
{
    return examinationPeriod("Fertility Analysis Applicable to the PD Examination of",
                             "Fertility Analysis Applicable to the PD Examinations from", start, end);
}

std::uint8_t PrtPDEBatchFertilityAnalysis(DataContext& ctx, ReportHost& host, Date start, std::optional<Date> end,
                                          Date today)
{
    // Reads in the order of the result, starting at 1, and stops at the first posted row. The
    // analysis skips rows not posted, so without this test a batch with none posted would give an
    // empty report.
    bool posted = false;
    {
        auto w = ctx.access<WRKTAB02>();
        w->clear();
        w.rec().SELECTED = 1;
        w->setPosition(WRK2::SELECTEDK);
        while (!posted && w->next() == 0) posted = w.rec().POSTED == 1;
    }
    if (!posted) {
        ctx.errors().port().notify("There is not any Animals whose PD results was Posted.\rFirst Post the PD Results "
                                   "before an Analysis can be Printed!",
                                   "Warning", Icon::Exclamation);
        return 0;
    }
    const std::uint32_t activity = activityOrWarn(ctx);
    host.openProgress(ProgressKind::Progress, kPdeFertilityProcedure);
    host.captionProgress({"Print the PD Batch Fertility Analysis", "Print the Batch PD Update Fertility Analysis"});
    const PDEAnalysis a = compilePDEAnalysis(ctx, activity, &host);
    // Closed before the cancel is looked at, so the progress window goes away on either path.
    host.closeProgress();
    if (a.cancelled) {
        ctx.GLOBALRESPONSE = Response::Cancelled;
        return 1;
    }
    HandDrivenReport report(pdeBatchFertilityLayout(), haltingReads());
    report.setToday(today);
    report.setCaption({"Print the PD Batch Fertility Analysis", "Print the Batch PD Update Fertility Analysis"});
    report.previewToPrint(1);
    setHeading(report.variables(), start, end, today);
    // The figures are complete by now, so the run counts a single step and the callback prints
    // from a, which stays unchanged.
    report.run(ctx, host, 1, [&](HandDrivenRun& run) { printAnalysis(run, a); });
    // 0 means printed, or nothing posted to print; 1 means cancelled or not printed.
    return report.printed() ? 0 : 1;
}

std::uint32_t buildPDResultRows(DataContext& ctx, Date start, Date end, WorkerProgress* progress)
{
    PeriodRows rows(ctx, kMenuProcedure);
    TableManager r(ctx, ADREP02A::decl());
    ADOES::Record& pd = *static_cast<ADOES::Record*>(r.record());
    // Just these fields are read, so one newly used in the loop or its callback has to be added
    // here.
    r.readsOnly({ADOES::ANIMNUMB, ADOES::LACTNUMB, ADOES::PDDATE, ADOES::PDDATE2, ADOES::PDDATE3, ADOES::PDRESULT,
                 ADOES::RECHECK});
    r.clear();
    pd.PDDATE = start;
    r.setPosition(ADOES::PDDATEK);
    int rc = 0;
    // Reading starts at the first PD on or after the start date and follows the date key, so the
    // first date past the end closes the period, the end date itself included.
    while ((rc = r.next()) == 0 && pd.PDDATE <= end) {
        if (progress) progress->step();
        // A heat not yet diagnosed is no PD result of the period, whatever the start.
        if (pd.PDDATE.isNull()) continue;
        // The callback fills the batch row and returns false for a PD that is to be left out.
        rows.add(pd.ANIMNUMB, [&](const ADAMD::Record& ewe, WRK2::Record& row) {
            // A PD of an earlier lactation is not of this batch.
            if (pd.LACTNUMB != ewe.LACTNUMB) return false;
            row.PDDATE = pd.PDDATE;
            // A positive PD wins over a re-check mark, and what is neither positive nor marked is
            // not in lamb. Compiler::run uses these numbers as indexes into its results.
            row.SELECTED = pd.PDRESULT == 1 ? 1 : pd.RECHECK != 0 ? 3 : 2;
            // The highest PD with the same date gives the number. If the second and third dates
            // both equal this PD date it counts as the third, and if neither does it is the first.
            row.SEQNUMB = pd.PDDATE == pd.PDDATE3 ? 3 : pd.PDDATE == pd.PDDATE2 ? 2 : 1;
            return true;
        });
    }
    // rc is 0 when a date past the end stopped the loop and NoRecord when the records ran out.
    // Other codes are failed reads and halt before the rows are finished.
    if (rc != 0 && rc != ErrorCode::NoRecord)
        common::haltOnFailedRead(r, kMenuProcedure, 5, rc, "Unable to Read Reproduction Record");
    return rows.finish();
}

Response PrintPDEBatchFertilityAnalysis(DataContext& ctx, ReportHost& host, Date today)
{
    // The callback uses the worker context it is given, not ctx, and reports its steps to the
    // progress object of the window.
    ReportOptions options = examinationPeriodOptions(
        "Vet Visit (PDE) Date .:", today, ctx,
        [](DataContext& worker, Date start, Date end, WorkerProgress& progress) {
            return buildPDResultRows(worker, start, end, &progress);
        },
        "There is not any Pregnancy Determine Results for the Supplied Date", {0});
    // Print builds the rows in the window; the analysis then runs over them
    // in a window of its own, with its own Cancel, and previews.
    ctx.GLOBALRESPONSE = Response::Cancelled;
    if (host.waitForPrint(kMenuProcedure, {"Print Batch Fertility Analysis...", {}}, options, [] {}))
        PrtPDEBatchFertilityAnalysis(ctx, host, options.date(0), options.date(1), today);
    // The work table is emptied whether the analysis was printed, cancelled or never started, so
    // no rows of this batch are left for the next user of the table.
    common::EMPTYWORKTABLE02(ctx, kMenuProcedure);
    ctx.GLOBALREQUEST = Request::None;
    return ctx.GLOBALRESPONSE;
}

}  // namespace vlk::reports
