/*
 * Counts the live flock into one header row for each flock and breed, with progeny rows for each
 * sire, and stores the result as the snapshot of a day. The parameters are loaded first; then a
 * walk yields one animal at a time, and each is added to its own rows and to the all-flocks rows
 * together. Averages are worked out last, from the finished sums. The read scope held during the
 * walk is dropped before an error is reported and before anything is written. Storing replaces the
 * snapshots of the same day within one write scope.
 */
#include "analyses/compositioncompile.h"
#include "analyses/compilescan.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>

#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/HDATA01B.h"
#include "runtime/datacontext.h"
#include "runtime/readscope.h"
#include "runtime/tablemanager.h"
#include "runtime/tablescan.h"
#include "runtime/workerprogress.h"
#include "runtime/writescope.h"

namespace vlk::analyses {

using namespace vlk::dict;

namespace {

constexpr std::string_view kCompositionProcedure = CompositionCompileProcedure;
constexpr std::string_view kCompositionTables = "HDATA03A,HDATA03D";
// Mean days in a month, 365.25 / 12. A minimum of 7 months comes to 213.0625 days, so it is passed
// from day 214 on.
constexpr double kMonth = 30.4375;

// Adds in 64 bits and stops at the counter's largest value instead of wrapping round: an 8-bit
// counter at 250 raised by 10 stays at 255.
template <class T>
void bumpComposition(T& counter, std::uint64_t by = 1)
{
    const std::uint64_t v = static_cast<std::uint64_t>(counter) + by;
    counter = static_cast<T>(std::min<std::uint64_t>(v, std::numeric_limits<T>::max()));
}

// One live animal as the snapshot counts it, with what its records tell.
struct Animal {
    std::uint32_t number = 0;
    std::uint16_t flock = 0;
    std::string breed, identity, gender;
    Date birth, lastLambing;
    std::uint16_t lactation = 0;
    bool pregnant = false, lactating = false;
    // 0 is counted as barren; 1 lets a theave that is not pregnant be counted as open.
    std::uint8_t fertility = 0;
    // 0 when no sire with a master record was found; the animal then counts in no sire row.
    std::uint32_t sire = 0;
    // Her latest heat of the current lactation, and whether it was mated.
    Date latestHeat;
    // -1 until a heat of the current lactation is met, so that a heat at time 0 still registers;
    // matingFacts tests for it.
    std::int32_t latestHeatTime = -1;
    bool latestMated = false;
    // The conceiving service of the latest positive PD: its heat date.
    Date latestPositivePd, conceivingHeat;
    // Empty for an animal never weighed, which FemaleMatingStatus treats as not heavy enough.
    std::optional<std::pair<Date, Decimal>> latestWeighing;
    // Lactation number and lambing date, over all her lactations.
    std::vector<std::pair<std::uint16_t, Date>> lambings;
};

struct Parameters {
    std::uint16_t minimumWaitingPeriod = 0, minimumBredAge = 0;
    Decimal minimumBredMass;
};

struct CompositionHerd {
    // Keyed by flock number and breed code, the same key the headers are counted under.
    std::map<std::pair<std::uint16_t, std::string>, Parameters> parameters;
    // Optional so that an error path deep in the walk can end the read scope early by resetting
    // it.
    std::optional<ReadScope> read;
};

Date dateOfComposition(const KeyOrderScan& row, std::size_t field)
{
    return Date(static_cast<std::int32_t>(row.integer(field)));
}

void readParametersComposition(DataContext& ctx, CompositionHerd& herd)
{
    const FieldId params[] = {HDHBT::HRDNUMB, HDHBT::BRDCODE, HDHBT::MINVWP, HDHBT::MINBREDAGE, HDHBT::MINBREDWGHT};
    scanRowsOrHalt(ctx, kCompositionProcedure, 38, HDATA01B::decl(), params, [&](const ScanRow& row) {
        // Loaded whole before the walk, so judging a female takes a map lookup and no further
        // read.
        herd.parameters[{static_cast<std::uint16_t>(row.integer(0)), std::string(row.text(1))}] =
            Parameters{static_cast<std::uint16_t>(row.integer(2)), static_cast<std::uint16_t>(row.integer(3)),
                       row.decimal(4)};
    });
}

// The animals and their services, sires, weighings and lambings, each read
// along a key that begins with the animal's number and walked side by side:
// a live animal's records are read as the walk comes to it, and only its
// are held. Along their keys an animal's rows of one date come in the order
// they were stored, so the first of them still wins a tie.
class CompositionWalk {
public:
    // The walk keeps references to `herd`, also inside the function that ends the read, so `herd`
    // must outlive it.
    CompositionWalk(DataContext& ctx, CompositionHerd& herd)
        : ctx_(ctx), herd_(herd), side_(ctx, kCompositionProcedure, 38, [&herd] { herd.read.reset(); }),
          code_(readSystemCodeTexts(ctx, kCompositionProcedure, 38)),
          animals_(ctx, ADATA01A::decl(), ADAMD::ANIMNUMBK, kAnimalFields),
          services_(ctx, ADREP02A::decl(), ADOES::ANIMLACTNUMBOESDATETIMEK, kServiceFields),
          pedigrees_(ctx, ADATA01B::decl(), ADPED::ANIMNUMBK, kPedigreeFields),
          weighings_(ctx, ADGRW01A::decl(), ADAWS::ANIMNUMBMEASDATEK, kWeighingFields),
          lambings_(ctx, ADREP01A::decl(), ADREP::ANIMNUMBCALFDATEK, kLambingFields)
    {
        // Puts each scan on its first row, since `next` and `take` start from a current row. An
        // empty table is simply at its end, while a failed one halts here.
        for (KeyOrderScan* s : {&animals_, &services_, &pedigrees_, &weighings_, &lambings_})
            side_.next(*s);
    }

    // The next live animal; false past the last.
    bool next(WorkerProgress& progress)
    {
        while (animals_.atRow()) {
            progress.step();
            const bool live = take();
            // Moves on only after `take` has read the row. The animal found stays in `animal`, a
            // copy that the step does not touch.
            side_.next(animals_);
            if (live) return true;
        }
        return false;
    }

    // Filled by `next` and overwritten by the following call, so it must be used up before then.
    Animal animal;

private:
    static constexpr FieldId kAnimalFields[] = {
        ADAMD::ANIMNUMB,     ADAMD::HRDNUMB,    ADAMD::BRDCODE,    ADAMD::IDENNUMB, ADAMD::GENDER,     ADAMD::INHRDSTATUS,
        ADAMD::BRTDATE,      ADAMD::LACTNUMB,   ADAMD::LASTCALFDATE, ADAMD::PREGSTATUS, ADAMD::LACTSTATUS, ADAMD::FERTSTATUS};
    static constexpr FieldId kServiceFields[] = {ADOES::ANIMNUMB, ADOES::LACTNUMB, ADOES::OESDATE, ADOES::OESTIME,
                                                 ADOES::MATDATE,  ADOES::PDDATE,   ADOES::PDRESULT};
    static constexpr FieldId kPedigreeFields[] = {ADPED::ANIMNUMB, ADPED::SIRENUMB};
    static constexpr FieldId kWeighingFields[] = {ADAWS::ANIMNUMB, ADAWS::MEASDATE, ADAWS::WEIGHT};
    static constexpr FieldId kLambingFields[] = {ADREP::ANIMNUMB, ADREP::LACTNUMB, ADREP::CALFDATE};

    // Whether a sire's master record is on file, read once for each sire.
    bool onFile(std::uint32_t sire)
    {
        // Absent sires are remembered as well, so a missing record is not looked up again for each
        // of its offspring.
        const auto known = sires_.find(sire);
        if (known != sires_.end()) return known->second;
        auto m = ctx_.access<ADATA01A>();
        m->clear();
        m.rec().ANIMNUMB = sire;
        const int rc = m->fetch(ADAMD::ANIMNUMBK);
        // A missing record is an ordinary answer here; any other failure ends the read scope and
        // halts.
        if (rc != 0 && rc != ErrorCode::NoRecord) {
            herd_.read.reset();
            common::haltOnFailedRead(m.manager(), kCompositionProcedure, 38, rc, "Unable to Read Animal record");
        }
        return sires_.emplace(sire, rc == 0).first->second;
    }

    // Reads the current animal and passes the other four scans over its rows. For an animal that
    // is not live, those rows are skipped and `animal` is left as it was.
    bool take()
    {
        const KeyOrderScan& row = animals_;
        const auto number = static_cast<std::uint32_t>(row.integer(0));
        const std::string& status = code_(row.integer(5));
        const bool live = status == "000" || status == "001";
        Animal& a = animal;
        if (live) {
            // Starts from a fresh record, or the sire, heats and lambings of the animal before
            // would carry over.
            a = Animal{};
            a.number = number;
            a.flock = static_cast<std::uint16_t>(row.integer(1));
            a.breed = std::string(row.text(2));
            a.identity = std::string(row.text(3));
            // Number 0 becomes three blanks, which match none of the gender codes that countAnimal
            // tests.
            a.gender = row.integer(4) == 0 ? std::string("   ") : code_(row.integer(4));
            a.birth = dateOfComposition(row, 6);
            a.lactation = static_cast<std::uint16_t>(row.integer(7));
            a.lastLambing = dateOfComposition(row, 8);
            a.pregnant = row.integer(9) != 0;
            a.lactating = row.integer(10) != 0;
            a.fertility = static_cast<std::uint8_t>(row.integer(11));
        }
        // Row id of the service that holds the latest positive PD; consulted only when two fall on
        // one date.
        std::int64_t positiveRow = 0;
        side_.rowsOf(services_, number, live, [&](const KeyOrderScan& r) {
            // Leaves out this row alone: heats and diagnoses of other lactations say nothing of
            // her present state.
            if (r.integer(1) != a.lactation) return;
            const Date heat = dateOfComposition(r, 2);
            const auto time = static_cast<std::int32_t>(r.integer(3));
            const bool mated = r.integer(4) != 0;
            // Compares the date first and the time second. Only a strictly later heat replaces the
            // one held, so of two equal heats the first read stays.
            if (std::make_pair(heat, time) > std::make_pair(a.latestHeat, a.latestHeatTime)) {
                a.latestHeat = heat;
                a.latestHeatTime = time;
                a.latestMated = mated;
            }
            // The latest positive PD; of two on one date the first stored.
            const Date pd = dateOfComposition(r, 5);
            // A positive result without a date ranks as day 1: it still marks her as diagnosed,
            // but gives way to one with a later date.
            const Date latest = pd.isNull() ? Date(1) : pd;
            if (mated && r.integer(6) != 0 &&
                (a.latestPositivePd.isNull() || latest > a.latestPositivePd ||
                 (latest == a.latestPositivePd && r.rowid() < positiveRow))) {
                a.latestPositivePd = latest;
                // Days in lamb run from this heat, so it must change together with the diagnosis
                // it belongs to.
                a.conceivingHeat = heat;
                positiveRow = r.rowid();
            }
        });
        // A sire whose master record has gone has no row to count under.
        side_.rowsOf(pedigrees_, number, live, [&](const KeyOrderScan& r) {
            const auto sire = static_cast<std::uint32_t>(r.integer(1));
            if (onFile(sire)) a.sire = sire;
        });
        side_.rowsOf(weighings_, number, live, [&](const KeyOrderScan& r) {
            // Only a strictly later date replaces the weighing held.
            if (!a.latestWeighing || dateOfComposition(r, 1) > a.latestWeighing->first)
                a.latestWeighing = std::make_pair(dateOfComposition(r, 1), r.decimal(2));
        });
        side_.rowsOf(lambings_, number, live, [&](const KeyOrderScan& r) {
            a.lambings.emplace_back(static_cast<std::uint16_t>(r.integer(1)), dateOfComposition(r, 2));
        });
        return live;
    }

    DataContext& ctx_;
    CompositionHerd& herd_;
    AnimalSideWalk side_;
    const SystemCodeTexts code_;
    KeyOrderScan animals_, services_, pedigrees_, weighings_, lambings_;
    std::unordered_map<std::uint32_t, bool> sires_;
};

// Gives the array element of a lactation: 1, 2, and 3 for the third and all later ones. Element 0
// holds the total over lactations, so ewes only are counted through it.
std::size_t lactationElement(std::uint16_t lactation) { return lactation >= 3 ? 3 : lactation; }

// Upper bounds belong to their stage: day 50 is stage 0 and day 51 is stage 1. More than 300 days,
// or no lambing date, gives stage 4.
std::size_t stageOf(Date lastLambing, Date today)
{
    if (lastLambing.isNull()) return 4;
    const std::int32_t days = today - lastLambing;
    return days <= 50 ? 0 : days <= 100 ? 1 : days <= 200 ? 2 : days <= 300 ? 3 : 4;
}

// Counted from the conceiving heat, not from the diagnosis: a heat 40 days ago confirmed 5 days
// ago gives 40. No positive PD, or a heat after today, gives 0.
std::uint32_t daysInLamb(const Animal& a, Date today)
{
    return a.latestPositivePd.isNull() ? 0 : static_cast<std::uint32_t>(std::max(0, today - a.conceivingHeat));
}

// The rows an animal counts in: its flock/breed row and the all-flocks row,
// with its sire's rows under them.
struct Rows {
    // Both entries are set for each animal. They point into map nodes, which stay in place as
    // further rows are inserted.
    HDSNP::Record* header[2];
    // Both are null for an animal without a sire, so each use tests them.
    HDSPC::Record* sire[2];
};

// Element 0 takes the total, and elements 1 to 5 the age classes.
void countMale(const Rows& r, const Animal& a, Date today)
{
    const std::size_t age = compositionAgeClass(a.birth, today);
    for (HDSNP::Record* h : r.header) {
        bumpComposition(h->NOMALES);
        bumpComposition(h->NORAMS[0]);
        bumpComposition(h->NORAMS[age]);
    }
    for (HDSPC::Record* s : r.sire)
        if (s) {
            bumpComposition(s->NOMALES[0]);
            bumpComposition(s->NOMALES[age]);
        }
}

void countTheaveComposition(const Rows& r, const Animal& a, char status, Date today)
{
    const std::size_t age = compositionAgeClass(a.birth, today);
    // An unknown birth date counts as very old, so a pregnant theave without one falls in the last
    // class.
    const std::int32_t days = a.birth.isNull() ? 99999 : today - a.birth;
    // These bounds differ from the general age classes: at 500 days she is in age class 3 but in
    // pregnant class 2.
    const std::size_t pregnantAge = days <= 457 ? 1 : days <= 731 ? 2 : 3;
    for (HDSNP::Record* h : r.header) {
        bumpComposition(h->NOTHEAVES[0]);
        bumpComposition(h->NOTHEAVES[age]);
        if (a.pregnant) {
            bumpComposition(h->NOPREGTHEAVES[0]);
            bumpComposition(h->SUMDILTHEAVES, daysInLamb(a, today));
            bumpComposition(h->NOPREGTHEAVES[pregnantAge]);
        } else if (a.fertility == 1) {
            // Element 0 counts the mated, 1 those old enough, 2 those heavy enough and 3 those
            // that are both, so a 'Z' raises three elements. An 'N' raises none.
            if (status == 'M') bumpComposition(h->NOOPENTHEAVES[0]);
            if (status == 'X' || status == 'Z') bumpComposition(h->NOOPENTHEAVES[1]);
            if (status == 'Y' || status == 'Z') bumpComposition(h->NOOPENTHEAVES[2]);
            if (status == 'Z') bumpComposition(h->NOOPENTHEAVES[3]);
        }
        // Stands apart from the branches above, so a barren theave is counted whatever her
        // pregnancy flag says.
        if (a.fertility == 0) bumpComposition(h->NOBARRTHEAVES);
    }
    for (HDSPC::Record* s : r.sire)
        if (s) {
            bumpComposition(s->NOTHEAVES[0]);
            bumpComposition(s->NOTHEAVES[age]);
        }
}

// `lact` must be 1 to 3; with 0 the total would be raised twice.
template <class Array>
void both(Array& a, std::size_t lact, std::uint64_t by = 1)
{
    bumpComposition(a[0], by);
    bumpComposition(a[lact], by);
}

// A lactating ewe; one without a last lambing date is counted, in the last
// stage, and adds no days lactating.
void countLactating(HDSNP::Record& h, const Animal& a, char status, Date today)
{
    const std::size_t lact = lactationElement(a.lactation);
    const std::uint32_t lactating = a.lastLambing.isNull() ? 0 : static_cast<std::uint32_t>(std::max(0, today - a.lastLambing));
    both(h.NOLACTEWES, lact);
    both(h.SUMLACTEWEDL, lact, lactating);
    // Pregnancy is tested ahead of the mating status, so a pregnant ewe is not counted among the
    // open ones, although she may well be 'M'.
    if (a.pregnant) {
        both(h.NOLACTPREGEWES, lact);
        both(h.SUMLACTEWESDIL, lact, daysInLamb(a, today));
    } else if (status == 'M') {
        both(h.NOLOEWESMNPD, lact);
    } else if (status == 'N') {
        both(h.NOLOEWESNM, lact);
    } else if (status == 'V') {
        both(h.NOLOEWESNMVWP, lact);
    }
    if (a.fertility == 0) both(h.NOLACTBARREWES, lact);
    const std::size_t stage = stageOf(a.lastLambing, today);
    bumpComposition(h.NOLACTSTAGE[stage]);
    // The stage is counted twice, over all ewes and within her lactation group; the third group
    // also takes the later lactations.
    auto& own = lact == 1 ? h.NO1LACTSTAGE : lact == 2 ? h.NO2LACTSTAGE : h.NO3PLACTSTAGE;
    bumpComposition(own[stage]);
}

// Splits her lambings into age at first lambing and the intervals between lambings. Lambings on
// days 1000, 1300 and 1640 give intervals of 300 and 340, which add 640 to the sum and 2 to the
// count.
void countLambingHistory(HDSNP::Record& h, const Animal& a)
{
    std::vector<std::pair<std::uint16_t, Date>> lambings = a.lambings;
    // Stable, so lambings of one date keep the order in which they were read.
    std::stable_sort(lambings.begin(), lambings.end(), [](const auto& x, const auto& y) { return x.second < y.second; });
    // Chosen by her present lactation, not by the one each interval belongs to. Class 0 is the
    // overall element, so a ewe in lactation 1 has no class of her own and the test below keeps an
    // interval from being added there twice.
    const std::size_t klass = a.lactation >= 4 ? 3 : a.lactation == 3 ? 2 : a.lactation == 2 ? 1 : 0;
    Date previous;
    for (const auto& [lactation, date] : lambings) {
        if (lactation == 1 && !date.isNull() && !a.birth.isNull()) {
            bumpComposition(h.SUMAGE1STLAMB[0], static_cast<std::uint64_t>(std::max(0, date - a.birth)));
            // Rows on the same date make no interval, so they do not drag the average down with
            // zeros.
            bumpComposition(h.SUMAGE1STLAMB[1]);
        } else if (!previous.isNull() && date > previous) {
            bumpComposition(h.SUMILP[0][0], static_cast<std::uint64_t>(date - previous));
            bumpComposition(h.SUMILP[0][1]);
            if (klass != 0) {
                bumpComposition(h.SUMILP[klass][0], static_cast<std::uint64_t>(date - previous));
                bumpComposition(h.SUMILP[klass][1]);
            }
        }
        previous = date;
    }
}

void countEweComposition(const Rows& r, const Animal& a, char status, Date today)
{
    const std::size_t lact = lactationElement(a.lactation);
    for (HDSNP::Record* h : r.header) {
        both(h->NOEWES, lact);
        bumpComposition(h->SUMLACTNUMB, a.lactation);
        // Each ewe is counted as either lactating or dry, never as both.
        if (a.lactating)
            countLactating(*h, a, status, today);
        else
            both(h->NODRYEWES, lact);
        countLambingHistory(*h, a);
    }
    for (HDSPC::Record* s : r.sire)
        if (s) both(s->NOEWES, lact);
}

// An empty group averages to zero with the asked number of places, so no division by zero takes
// place.
Decimal averageOf(std::uint64_t sum, std::uint64_t n, int places)
{
    if (n == 0) return Decimal::fromUnits(0, places);
    return Decimal::divide(Decimal::fromInt(static_cast<std::int64_t>(sum)), Decimal::fromInt(static_cast<std::int64_t>(n)),
                           places);
}

std::uint16_t wholeAverage(std::uint64_t sum, std::uint64_t n)
{
    // With no decimal places the units are the whole number itself; it is capped to fit the 16-bit
    // field.
    return static_cast<std::uint16_t>(std::min<std::int64_t>(averageOf(sum, n, 0).units(), 65535));
}

// Derives the averages from the sums and counts of the same row, so it must run after the last
// animal is counted.
void averagesComposition(HDSNP::Record& h)
{
    h.AVGDILTHEAVES = wholeAverage(h.SUMDILTHEAVES, h.NOPREGTHEAVES[0]);
    h.AVGLACTNUMB = averageOf(h.SUMLACTNUMB, h.NOEWES[0], 1);
    // Element 0 is the overall average and 1 to 3 the groups. For the lambing interval each
    // element pairs a sum of days [0] with a number of intervals [1].
    for (std::size_t k = 0; k < 4; ++k) {
        h.AVGLACTEWEDL[k] = wholeAverage(h.SUMLACTEWEDL[k], h.NOLACTEWES[k]);
        h.AVGLACTEWESDIL[k] = wholeAverage(h.SUMLACTEWESDIL[k], h.NOLACTPREGEWES[k]);
        h.AVGILP[k] = wholeAverage(h.SUMILP[k][0], h.SUMILP[k][1]);
    }
    h.AVGAGE1STLAMB = Decimal::fromUnits(0, 1);
    if (h.SUMAGE1STLAMB[1] != 0)
        h.AVGAGE1STLAMB = Decimal::divide(Decimal::fromInt(h.SUMAGE1STLAMB[0]),
                                          Decimal::fromInt(static_cast<std::int64_t>(h.SUMAGE1STLAMB[1])) *
                                              Decimal::fromUnits(304375, 4),
                                          1);
}

MatingFacts matingFacts(DataContext& ctx, CompositionHerd& herd, const Animal& a)
{
    MatingFacts f;
    // A time of 0 or more shows that a heat of this lactation was found; only the latest heat
    // decides whether she was mated.
    f.matedThisLactation = a.latestHeatTime >= 0 && a.latestMated;
    f.lactation = a.lactation;
    f.birth = a.birth;
    f.lastLambing = a.lastLambing;
    if (a.latestWeighing) f.latestMass = a.latestWeighing->second;
    // A mated female is 'M' whatever the limits say, so she needs no parameter record. Any other
    // female without one halts the compile.
    if (f.matedThisLactation) return f;
    const auto p = herd.parameters.find({a.flock, a.breed});
    if (p == herd.parameters.end()) {
        // The read scope ends before the error is shown. The lines after this block use `p`, so
        // they count on the handler not returning.
        herd.read.reset();
        common::GLOBALERRORHANDLER(ctx, kCompositionProcedure, 39, 1, ErrorCode::NoRecord, HDATA01B_decl.label,
                                   common::readErrorText(ctx, ErrorCode::NoRecord),
                                   "Unable to read Flock/Breed Parameter record for: " + a.identity);
    }
    f.minimumWaitingPeriod = p->second.minimumWaitingPeriod;
    f.minimumBredAge = p->second.minimumBredAge;
    f.minimumBredMass = p->second.minimumBredMass;
    return f;
}

struct Compiled {
    std::map<std::pair<std::uint16_t, std::string>, HDSNP::Record> headers;
    std::map<std::pair<std::uint16_t, std::string>, std::map<std::uint32_t, HDSPC::Record>> sires;
    // Counted beside the separate rows throughout, though put into the snapshot only when there is
    // more than one header.
    HDSNP::Record all;
    std::map<std::uint32_t, HDSPC::Record> allSires;
};

void countAnimal(DataContext& ctx, CompositionHerd& herd, const Animal& a, Date today, Compiled& c)
{
    const auto key = std::make_pair(a.flock, a.breed);
    // The lookup creates the header at its first animal. An animal whose gender is none of the
    // four below still gets its flock and breed a header, but raises no count.
    Rows rows{{&c.headers[key], &c.all}, {nullptr, nullptr}};
    if (a.sire != 0) {
        rows.sire[0] = &c.sires[key][a.sire];
        rows.sire[1] = &c.allSires[a.sire];
        rows.sire[0]->ANIMNUMB = rows.sire[1]->ANIMNUMB = a.sire;
    }
    if (a.gender == "002" || a.gender == "004") {
        countMale(rows, a, today);
    } else if (a.gender == "001" || a.gender == "003") {
        for (HDSNP::Record* h : rows.header) bumpComposition(h->NOFEMALES);
        const char status = FemaleMatingStatus(matingFacts(ctx, herd, a), today);
        // Lactation 0 makes her a theave, which also keeps 0 away from the ewe arrays, where that
        // element is the total.
        if (a.lactation == 0)
            countTheaveComposition(rows, a, status, today);
        else
            countEweComposition(rows, a, status, today);
    }
}

}  // namespace

// Each upper bound belongs to its class: 183 days is class 1 and 184 is class 2. Without a birth
// date she or he falls in class 5, with those over 731 days.
std::size_t compositionAgeClass(Date birth, Date today)
{
    if (birth.isNull()) return 5;
    const std::int32_t days = today - birth;
    return days <= 183 ? 1 : days <= 365 ? 2 : days <= 548 ? 3 : days <= 731 ? 4 : 5;
}

// A mated female is 'M'. A ewe is 'V' once her waiting period is over, otherwise 'N'. A theave is
// 'Z' when both old and heavy enough, 'X' when only old, 'Y' when only heavy and 'N' when neither.
char FemaleMatingStatus(const MatingFacts& f, Date today)
{
    if (f.matedThisLactation) return 'M';
    // The period must be exceeded: with a minimum of 60, day 60 is still 'N' and day 61 is 'V'.
    if (f.lactation > 0) return today - f.lastLambing > f.minimumWaitingPeriod ? 'V' : 'N';
    const bool old = f.birth.isNull() || (today - f.birth) > f.minimumBredAge * kMonth;
    // Reaching the minimum mass is enough, while the age above must go beyond its minimum.
    const bool heavy = f.latestMass && *f.latestMass >= f.minimumBredMass;
    return old ? (heavy ? 'Z' : 'X') : (heavy ? 'Y' : 'N');
}

CompositionSnapshot compileComposition(DataContext& ctx, Date today, WorkerProgress& progress)
{
    CompositionHerd herd;
    progress.setText("Compile Flock Composition...");
    Compiled c;
    {
        // One snapshot of the flock, each live animal counted as the walk
        // comes to it; let go before anything is said.
        herd.read.emplace(ctx.db());
        readParametersComposition(ctx, herd);
        CompositionWalk walk(ctx, herd);
        while (walk.next(progress)) countAnimal(ctx, herd, walk.animal, today, c);
    }
    // The walk has gone with the block above, so its scans are closed before the read scope that
    // they ran in.
    herd.read.reset();
    CompositionSnapshot s;
    for (auto& [key, h] : c.headers) {
        h.HRDNUMB = key.first;
        h.BRDCODE = key.second;
        s.headers.push_back(h);
        std::vector<HDSPC::Record> rows;
        // The lookup gives an empty list when no sire was found, so `sires` gets an entry for each
        // header and both share one index; storeComposition relies on that.
        for (const auto& [sire, row] : c.sires[key]) rows.push_back(row);
        s.sires.push_back(std::move(rows));
    }
    // With a single flock and breed the total would repeat its row, so none is added. Flock 0 and
    // breed "000" mark the total.
    if (s.headers.size() > 1) {
        progress.setText("Sum All Flocks and All Breeds...");
        c.all.HRDNUMB = 0;
        c.all.BRDCODE = "000";
        s.headers.push_back(c.all);
        std::vector<HDSPC::Record> rows;
        for (const auto& [sire, row] : c.allSires) rows.push_back(row);
        s.sires.push_back(std::move(rows));
    }
    progress.setText("Calculate Averages...");
    // Runs after the total is appended, so that row gets its date and averages like the others.
    for (HDSNP::Record& h : s.headers) {
        h.COMPDATE = today;
        averagesComposition(h);
    }
    return s;
}

namespace {

void removeDay(DataContext& ctx, Date today)
{
    // The numbers are gathered first, because the loop below reuses the same table access for
    // deleting and would lose the place in the range.
    std::vector<std::uint32_t> numbers;
    auto h = ctx.access<HDATA03A>();
    h->clear();
    h.rec().COMPDATE = today;
    h->setRange(HDSNP::COMPDATEK, 1);
    while (h->next() == 0) numbers.push_back(h.rec().COMPNUMB);
    auto s = ctx.access<HDATA03D>();
    // The sire rows go before their header.
    for (const std::uint32_t n : numbers) {
        s->clear();
        s.rec().COMPNUMB = n;
        s->setRange(HDSPC::COMPNUMBK, 1);
        while (s->next() == 0)
            common::haltOnFailure(ctx, s->remove(), kCompositionProcedure, 6, HDATA03D_decl.label,
                                  "Unable to Delete Sire Progeny Detail record");
        // The range walk has moved off the record, so the header is fetched again by its number
        // before the removal.
        h->clear();
        h.rec().COMPNUMB = n;
        common::fetchOrHalt(h.manager(), HDSNP::COMPNUMBK, kCompositionProcedure, 7, "Unable to Delete Flock Composition Header record");
        common::haltOnFailure(ctx, h->remove(), kCompositionProcedure, 7, HDATA03A_decl.label,
                              "Unable to Delete Flock Composition Header record");
    }
}

// Starts at the largest possible number and reads one record back, which is the highest on file;
// an empty table gives 0, so numbering begins at 1.
std::uint32_t highestNumber(DataContext& ctx)
{
    auto z = ctx.access<HDSNAP99>();
    z->clear();
    z.rec().COMPNUMB = 0xFFFFFFFFu;
    z->setPosition(HDSNPZ::COMPNUMBK);
    return z->previous() == 0 ? z.rec().COMPNUMB : 0;
}

}  // namespace

void storeComposition(DataContext& ctx, Date today, CompositionSnapshot& snapshot)
{
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, kCompositionProcedure, 4, kCompositionTables);
    // Taken before the day's rows are removed, so their numbers are not used again: if today's old
    // snapshots are 11 and 12, the new ones start at 13.
    std::uint32_t number = highestNumber(ctx);
    removeDay(ctx, today);
    auto h = ctx.access<HDATA03A>();
    auto s = ctx.access<HDATA03D>();
    for (std::size_t i = 0; i < snapshot.headers.size(); ++i) {
        // The number is also written into the caller's snapshot, both in the header and in its
        // sire rows.
        snapshot.headers[i].COMPNUMB = ++number;
        h.rec() = snapshot.headers[i];
        common::haltOnFailure(ctx, h->insert(), kCompositionProcedure, 10, HDATA03A_decl.label,
                              "Unable to Add Flock Composition Header record");
        for (HDSPC::Record& row : snapshot.sires[i]) {
            row.COMPNUMB = number;
            s.rec() = row;
            common::haltOnFailure(ctx, s->insert(), kCompositionProcedure, 11, HDATA03D_decl.label,
                                  "Unable to Add Sires Progeny Summary record");
        }
    }
    // The removal and all inserts are committed together, so the old rows of the day go only when
    // the new ones are complete.
    common::commitOrHalt(scope, ctx, kCompositionProcedure, 8, kCompositionTables);
}

bool deleteCompositionRow(DataContext& ctx, std::int64_t rowid)
{
    constexpr std::string_view browse = "BrwFlockCompositionSummary";
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, browse, 1, "HDSNAP99,HDATA03DZ");
    auto h = ctx.access<HDATA03A>();
    // A row id of 0, or one no longer on file, returns false before anything is deleted.
    if (rowid == 0 || h->fetchRowid(rowid) != 0) return false;
    // Kept aside because the sire rows are found by this number, and so is the header when it is
    // fetched again for its own removal.
    const std::uint32_t number = h.rec().COMPNUMB;
    auto s = ctx.access<HDATA03D>();
    s->clear();
    s.rec().COMPNUMB = number;
    s->setRange(HDSPC::COMPNUMBK, 1);
    while (s->next() == 0)
        common::haltOnFailure(ctx, s->remove(), browse, 3, HDATA03D_decl.label, "Unable to Delete Sire Progeny record");
    h->clear();
    h.rec().COMPNUMB = number;
    common::fetchOrHalt(h.manager(), HDSNP::COMPNUMBK, browse, 2, "Unable to Read Flock/Breed Composition Record");
    common::haltOnFailure(ctx, h->remove(), browse, 5, HDATA03A_decl.label, "Unable to Delete Flock Composition record");
    common::commitOrHalt(scope, ctx, browse, 1, "HDSNAP99,HDATA03DZ");
    return true;
}

// The compile ends its read scope before the store opens the write scope. The result counts the
// total row too: three flock and breed pairs give 4. With no live animals it is 0, and the day's
// earlier snapshots are still removed.
std::size_t CmpFlockCompositionSummary(DataContext& ctx, Date today, WorkerProgress& progress)
{
    CompositionSnapshot s = compileComposition(ctx, today, progress);
    storeComposition(ctx, today, s);
    return s.headers.size();
}

}  // namespace vlk::analyses
