/*
 * Compiles monthly flock/breed analyses and replaces or deletes them in the database. The months
 * asked for are sorted and served together from one read snapshot. A first walk of the herd opens
 * a record per month and flock/breed and finds the vet visits that fix its service period; a
 * second walk adds the females to their records; then the culled and the dead are added.
 * Percentages and averages come last, from the finished counts. Storing is a separate step in its
 * own write transaction, so the long reading holds no write scope.
 */
#include "analyses/breedanalysiscompile.h"
#include "analyses/compilescan.h"

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <utility>

#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/HDATA01B.h"
#include "runtime/datacontext.h"
#include "runtime/decimal.h"
#include "runtime/readscope.h"
#include "runtime/tablemanager.h"
#include "runtime/tablescan.h"
#include "runtime/workerprogress.h"
#include "runtime/writescope.h"

namespace vlk::analyses {

using namespace vlk::dict;

namespace {

constexpr std::string_view kProcedure = BreedAnalysisCompileProcedure;
// Named in the messages of a write that could not be started or committed.
constexpr std::string_view kTables = "HDATA11A";

// Adds to a counter and stops at the largest value its type holds: a 16-bit counter at 65534
// bumped by 3 becomes 65535 instead of wrapping to 1. Zero and negative amounts add nothing, so
// callers may pass a difference of two dates that came out the wrong way round.
template <class T>
void bump(T& counter, std::int64_t by = 1)
{
    if (by <= 0) return;
    const std::uint64_t v = static_cast<std::uint64_t>(counter) + static_cast<std::uint64_t>(by);
    counter = static_cast<T>(std::min<std::uint64_t>(v, std::numeric_limits<T>::max()));
}

// Both ends belong to the range, and a null date lies in none.
bool within(Date d, Date from, Date to) { return !d.isNull() && d >= from && d <= to; }

// A heat or service record of a female's current lactation.
struct Cycle {
    Date heat;
    std::int32_t time = 0;
    std::string code;   // the heat's three-letter code
    // The mating is null for a heat without a service, the PD date null for one without a
    // diagnosis. A walk for diagnoses fills in the PD date alone.
    Date mating, pd;
    bool positive = false;
};

// One female as the walk holds her. The same object is filled again for the next one, so whatever
// is added here must also be reset in readFemale().
struct Female {
    std::uint32_t number = 0;
    std::uint16_t flock = 0;
    std::string breed;
    Date birth, lastLambing, expectedLambing, out;
    std::uint16_t lactation = 0;
    bool alive = false, left = false;   // in the flock, or gone with a leaving status
    bool pregnantStatus = false, lactating = false;
    std::vector<Cycle> cycles;
    std::vector<std::pair<Date, Decimal>> weighings;
    // Stays empty when her last lambing has no rows.
    std::vector<std::string> lambStatuses;   // of the lambs of her last lambing
    // Meaningful once lambingRead is set; until then both are 0.
    std::int64_t daysDry = 0, interLamb = 0;
    bool lambingRead = false;
};

// Whether she counts in the analysis of the month ending `last`.
bool countedOn(const Female& f, Date last)
{
    // The stored status is that of the moment of reading, so a female now gone still counts in a
    // month she outlived: leaving on 5 June she counts for May (last day 31 May) but not for June.
    // Leaving on the last day itself already excludes her. A null birth does not exclude her.
    return (f.alive || (f.left && !f.out.isNull() && f.out > last)) && (f.birth.isNull() || f.birth <= last);
}

// A culled or dead female, cut down to what countLeaver() needs. She is counted apart from the
// herd because in the month she left she is no longer among the females counted on its last day.
struct Leaver {
    std::uint16_t flock = 0;
    std::string breed;
    Date birth, out;
    std::uint16_t lactation = 0;
    bool died = false;
};

void scanOrHalt(DataContext& ctx, const TableDecl& decl, std::span<const FieldId> fields,
                const std::function<void(const ScanRow&)>& each)
{
    scanRowsOrHalt(ctx, kProcedure, 20, decl, fields, each);
}

Date dateOf(const KeyOrderScan& row, std::size_t field)
{
    return Date(static_cast<std::int32_t>(row.integer(field)));
}

// A table that could not be read to its end halts the compile.
void haltIfFailed(DataContext& ctx, const KeyOrderScan& s)
{
    // A scan's next() gives false both at the end of the table and on an error. This tells the two
    // apart, so that a partly read table cannot pass for a complete one.
    if (!s.failed()) return;
    const TableDecl& decl = s.decl();
    common::GLOBALERRORHANDLER(ctx, kProcedure, 20, 1, ErrorCode::DataError, decl.label,
                               common::readErrorText(ctx, ErrorCode::DataError),
                               "Unable to Read " + std::string(decl.label) + " records");
}

using FlockBreed = std::pair<std::uint16_t, std::string>;

// The flock/breeds' parameters: VWP, days to PD 1.
using Parameters = std::map<FlockBreed, std::pair<std::uint16_t, std::uint16_t>>;

// The animal table and those of the females' records, each read along a key
// that begins with the animal's number, walked side by side: an animal's
// records are read as the walk comes to her, and only hers are held.
class HerdWalk {
public:
    // What is read of each female: for the service periods her standing and
    // her diagnoses' dates alone, for the count everything.
    enum class Reads { Diagnoses, Everything };
    // The females counted in a month ending from `earliest` to `latest`.
    HerdWalk(DataContext& ctx, const SystemCodeTexts& code, Date earliest, Date latest, Reads reads)
        : ctx_(ctx), code_(code), earliest_(earliest), latest_(latest), reads_(reads),
          animals_(ctx, ADATA01A::decl(), ADAMD::ANIMNUMBK,
                   std::span(kAnimalFields).first(everything() ? std::size(kAnimalFields) : kStandingFields)),
          cycles_(ctx, ADREP02A::decl(), ADOES::ANIMLACTNUMBOESDATETIMEK,
                  std::span(kCycleFields).first(everything() ? std::size(kCycleFields) : kDiagnosisFields))
    {
        // The service periods need neither lambings nor weighings, so the first walk leaves these
        // two scans unopened.
        if (everything()) {
            lambings_.emplace(ctx, ADREP01A::decl(), ADREP::ANIMNUMBCALFDATEK, kLambingFields);
            weighings_.emplace(ctx, ADGRW01A::decl(), ADAWS::ANIMNUMBMEASDATEK, kWeighingFields);
        }
        // Puts each open scan on its first row, since rowsOf() and next() test atRow() before they
        // advance. An empty table is no error; a failed read halts.
        for (KeyOrderScan* s : tables())
            if (s && !s->next()) checked(*s);
    }

    // The next animal, `counted` when she is a female counted in one of the
    // months (countedOn() tells which); false past the last animal.
    bool next(WorkerProgress& progress)
    {
        // Cleared first, so a male or an uncounted animal does not inherit the flag of the one
        // before.
        counted = false;
        if (!animals_.atRow()) return false;
        progress.step();
        const auto number = static_cast<std::uint32_t>(animals_.integer(0));
        // Males and uncounted females need no reading of the other tables: their rows are passed
        // over when the next counted female is read.
        if (code_(animals_.integer(3)) == "001") readFemale(number);
        // The animal scan moves on only after her data have been copied to `female`, which
        // therefore stays valid until the following call.
        if (!animals_.next()) checked(animals_);
        return true;
    }

    // Valid while `counted` is true; otherwise it still holds an earlier female.
    Female female;
    bool counted = false;

private:
    // The standing (the first eight) are all the service periods read.
    static constexpr FieldId kAnimalFields[] = {
        ADAMD::ANIMNUMB,   ADAMD::HRDNUMB,    ADAMD::BRDCODE,    ADAMD::GENDER,       ADAMD::INHRDSTATUS,
        ADAMD::BRTDATE,    ADAMD::OUTDATE,    ADAMD::LACTNUMB,   ADAMD::PREGSTATUS,   ADAMD::LACTSTATUS,
        ADAMD::LASTCALFDATE, ADAMD::EXPCALFDATE};
    // The rows are read by position, so these eight must stay at the front and in this order: the
    // lactation number, at index 7, is the last of them.
    static constexpr std::size_t kStandingFields = 8;
    // The diagnosis's date (the first three) is all they read of a cycle.
    static constexpr FieldId kCycleFields[] = {ADOES::ANIMNUMB, ADOES::LACTNUMB, ADOES::PDDATE, ADOES::OESDATE,
                                               ADOES::OESTIME,  ADOES::OESCODE,  ADOES::MATDATE, ADOES::PDRESULT};
    // Indexes 0 to 2, read in both kinds of walk; the fuller walk adds 3 to 7. Reordering the list
    // means changing the indexes in readFemale().
    static constexpr std::size_t kDiagnosisFields = 3;
    static constexpr FieldId kLambingFields[] = {ADREP::ANIMNUMB, ADREP::CALFDATE, ADREP::BRTSTATUS,
                                                 ADREP::DAMDRY,   ADREP::DAMICP,   ADREP::BNOTNUMB};
    static constexpr FieldId kWeighingFields[] = {ADAWS::ANIMNUMB, ADAWS::MEASDATE, ADAWS::WEIGHT};

    bool everything() const { return reads_ == Reads::Everything; }
    // The scans in use, with null for those not opened.
    std::array<KeyOrderScan*, 4> tables()
    {
        return {&animals_, &cycles_, lambings_ ? &*lambings_ : nullptr, weighings_ ? &*weighings_ : nullptr};
    }
    // A table that could not be read to its end halts the compile.
    void checked(const KeyOrderScan& s) { haltIfFailed(ctx_, s); }
    // The rows of `s` before the animal `number`'s, passed over, then each of
    // hers handed to `each`.
    template <class Each>
    void rowsOf(KeyOrderScan& s, std::uint32_t number, Each each)
    {
        // This merge step relies on every table coming in ascending animal number. With cycle rows
        // for 5, 5, 7 and 9 and females 5 and 9, the call for 9 passes over 7 and hands on the
        // last row. A scan cannot go back, so a table may be asked for a given animal once.
        while (s.atRow() && s.integer(0) < number) {
            if (!s.next()) checked(s);
        }
        // The callback sees the scan on its current row and must copy what it keeps, as the scan
        // moves on right after it.
        while (s.atRow() && s.integer(0) == number) {
            each(s);
            if (!s.next()) checked(s);
        }
    }

    // Fills `female` when she may count in one of the months, and leaves it untouched otherwise.
    void readFemale(std::uint32_t number)
    {
        const KeyOrderScan& row = animals_;
        const std::string& status = code_(row.integer(4));
        const Date birth = dateOf(row, 5), out = dateOf(row, 6);
        const bool alive = status == "000" || status == "001";
        // The codes are three-digit texts, so comparing them as text orders them like numbers. The
        // range is wider than the two codes eachLeaver() takes: a female with another leaving code
        // still counts in the months before she left.
        const bool left = status >= "011" && status <= "015";
        const bool leftAfter = left && !out.isNull() && out > earliest_;
        // A loose test across all the months: gone by the earliest month's end, or born after the
        // latest's, she counts in none. With several months she may pass here and still miss some,
        // which is why the callers ask countedOn() for each month.
        if (!(alive || leftAfter) || (!birth.isNull() && birth > latest_)) return;
        counted = true;
        Female& f = female;
        f.number = number;
        f.alive = alive;
        f.left = left;
        f.flock = static_cast<std::uint16_t>(row.integer(1));
        f.breed.assign(row.text(2));
        f.birth = birth;
        f.out = out;
        f.lactation = static_cast<std::uint16_t>(row.integer(7));
        // The vectors are emptied, not replaced, since the object serves the whole walk; a
        // leftover cycle would give her another female's heats or diagnoses.
        f.cycles.clear();
        f.weighings.clear();
        f.lambStatuses.clear();
        f.daysDry = f.interLamb = 0;
        f.lambingRead = false;
        if (!everything()) {
            rowsOf(cycles_, number, [&](const KeyOrderScan& c) {
                // Cycles of earlier lactations are passed over, so later code may take whatever is
                // in the list as her current lactation.
                if (c.integer(1) != f.lactation) return;
                Cycle diagnosed;
                diagnosed.pd = dateOf(c, 2);
                f.cycles.push_back(std::move(diagnosed));
            });
            return;
        }
        f.pregnantStatus = row.integer(8) == 1;
        f.lactating = row.integer(9) == 1;
        f.lastLambing = dateOf(row, 10);
        f.expectedLambing = dateOf(row, 11);
        // Along their keys a lactation's cycles come in the order of their
        // heats and a female's weighings in the order of their dates.
        rowsOf(cycles_, number, [&](const KeyOrderScan& c) {
            if (c.integer(1) != f.lactation) return;
            f.cycles.push_back({dateOf(c, 3), static_cast<std::int32_t>(c.integer(4)), code_(c.integer(5)),
                                dateOf(c, 6), dateOf(c, 2), c.integer(7) == 1});
        });
        std::int64_t firstRow = 0;
        rowsOf(*lambings_, number, [&](const KeyOrderScan& l) {
            // Rows of her earlier lambings are skipped. With no last lambing date nothing is read,
            // and lambingRead stays false.
            if (f.lastLambing.isNull() || dateOf(l, 1) != f.lastLambing) return;
            f.lambStatuses.push_back(code_(l.integer(2)));
            // The lambing's days dry and interval stand on each of its rows;
            // the first stored row gives them.
            if (!f.lambingRead || l.integer(5) <= firstRow) {
                firstRow = l.integer(5);
                f.daysDry = l.integer(3);
                f.interLamb = l.integer(4);
            }
            f.lambingRead = true;
        });
        // massNear() and massSince() both rely on this ascending order of dates.
        rowsOf(*weighings_, number,
               [&](const KeyOrderScan& w) { f.weighings.emplace_back(dateOf(w, 1), w.decimal(2)); });
    }

    DataContext& ctx_;
    const SystemCodeTexts& code_;
    Date earliest_, latest_;
    // Must stay declared above the scans: members are initialised in the order of declaration, and
    // everything() reads this one while the scans are being constructed.
    Reads reads_;
    KeyOrderScan animals_, cycles_;
    std::optional<KeyOrderScan> lambings_, weighings_;
};

// The culled (or the dead) females, each handed to `each`: the animals of
// each status number whose code is the leavers', read along the status.
template <class Each>
void eachLeaver(DataContext& ctx, const SystemCodeTexts& code, bool died, Each each)
{
    // The positions of this list are the indexes used below.
    static constexpr FieldId kFields[] = {ADAMD::GENDER,  ADAMD::HRDNUMB, ADAMD::BRDCODE,
                                          ADAMD::BRTDATE, ADAMD::OUTDATE, ADAMD::LACTNUMB};
    const std::string_view wanted = died ? "011" : "013";
    // More than one system code number may carry the same code text, and each gets a scan of its
    // own. Number 0 is passed over.
    for (std::size_t number = 1; number < code.codes.size(); ++number) {
        if (code.codes[number] != wanted) continue;
        const SqlValue status[] = {static_cast<std::int64_t>(number)};
        KeyOrderScan s(ctx, ADATA01A::decl(), ADAMD::ALIVESTATUSK, kFields, status);
        // Here the first next() moves to the first row, so the loop also copes with a status that
        // no animal has.
        while (s.next()) {
            // The status key mixes the sexes, so males are dropped here.
            if (code(s.integer(0)) != "001") continue;
            each(Leaver{static_cast<std::uint16_t>(s.integer(1)), std::string(s.text(2)), dateOf(s, 3), dateOf(s, 4),
                        static_cast<std::uint16_t>(s.integer(5)), died});
        }
        haltIfFailed(ctx, s);
    }
}

// Read once into memory, since openRecords() looks them up for each flock/breed it opens.
Parameters readParameters(DataContext& ctx)
{
    Parameters parameters;
    const FieldId params[] = {HDHBT::HRDNUMB, HDHBT::BRDCODE, HDHBT::MINVWP, HDHBT::DAYSPD1};
    scanOrHalt(ctx, HDATA01B::decl(), params, [&](const ScanRow& row) {
        parameters[{static_cast<std::uint16_t>(row.integer(0)), std::string(row.text(1))}] = {
            static_cast<std::uint16_t>(row.integer(2)), static_cast<std::uint16_t>(row.integer(3))};
    });
    return parameters;
}

// The nearest weighing within 30 days of `date` (the earlier of two as near).
std::optional<Decimal> massNear(const Female& f, Date date)
{
    if (date.isNull()) return std::nullopt;
    std::optional<Decimal> found;
    // One more than the 30 days allowed, so that the plain "nearer than" test also enforces the
    // limit. Being strict, it keeps the first of two equally near weighings: with one 10 days
    // before and one 10 days after, the one before stays.
    std::int32_t nearest = 31;
    for (const auto& [when, mass] : f.weighings) {
        const std::int32_t distance = std::abs(when - date);
        if (distance < nearest) {
            nearest = distance;
            found = mass;
        }
    }
    return found;
}

// The latest weighing on or after `from`.
std::optional<Decimal> massSince(const Female& f, Date from)
{
    // The list is in date order, so its last entry is the latest, and if that one is too early so
    // are the rest.
    if (f.weighings.empty() || f.weighings.back().first < from) return std::nullopt;
    return f.weighings.back().second;
}

// Her latest diagnosis of the lactation: the one with the latest PD date.
const Cycle* latestDiagnosis(const Female& f)
{
    // Cycles without a PD date take no part, and null is returned when none has one. Of two cycles
    // with the same PD date the earlier in heat order stays.
    const Cycle* latest = nullptr;
    for (const Cycle& c : f.cycles)
        if (!c.pd.isNull() && (!latest || c.pd > latest->pd)) latest = &c;
    return latest;
}

// A pregnant female's conception: the mating of her latest positive
// diagnosis; without one every day counts as in lamb.
Date conceptionOf(const Female& f)
{
    // A later negative diagnosis overrules an earlier positive one: the date is then null, and
    // pregnantOn() goes by the stored status alone.
    const Cycle* c = latestDiagnosis(f);
    return c && c->positive ? c->mating : Date();
}

// The two latest vet visits of a flock/breed and the service period reckoned back from the last
// one. All four stay null when none of its females has a diagnosis, and code using the period
// tests lastVet first.
struct Period {
    Date lastVet, previousVet, start, end;
};

// What a female's matings come to. The count and the first service cover the whole lactation,
// whatever their dates; the two period figures cover the service period alone.
struct Services {
    int count = 0;
    Date first;
    bool firstPositive = false;
    int inPeriod = 0, positiveInPeriod = 0;
    bool onLastVisit = false;
};

Services servicesOf(const Female& f, const Period& sp)
{
    std::vector<const Cycle*> matings;
    for (const Cycle& c : f.cycles)
        if (!c.mating.isNull()) matings.push_back(&c);
    // The list arrives in heat order and the first service is wanted by mating date. A stable sort
    // keeps matings of the same day in heat order, so the result does not vary between runs.
    std::stable_sort(matings.begin(), matings.end(), [](const Cycle* a, const Cycle* b) { return a->mating < b->mating; });
    Services s;
    s.count = static_cast<int>(matings.size());
    // Needed before front() below, which requires an entry.
    if (matings.empty()) return s;
    s.first = matings.front()->mating;
    s.firstPositive = !matings.front()->pd.isNull() && matings.front()->positive;
    for (const Cycle* c : matings) {
        // A flock/breed without a vet visit has no service period, so both figures stay 0.
        if (!sp.lastVet.isNull() && within(c->mating, sp.start, sp.end)) {
            ++s.inPeriod;
            if (!c->pd.isNull() && c->positive) ++s.positiveInPeriod;
        }
        // A service without a diagnosis was not diagnosed on the last visit.
        if (!sp.lastVet.isNull() && c->pd == sp.lastVet) s.onLastVisit = true;
    }
    return s;
}

// Abortions belong to the calendar month, resorptions to the service period, so the two are
// counted over different dates.
struct Heats {
    int abortions = 0, resorptions = 0;
};

Heats heatsOf(const Female& f, const BreedAnalysisDates& dates, const Period& sp)
{
    Heats h;
    // The latest mating not yet ended by an abortion or resorption, as the cycles pass in heat
    // order.
    Date mated;
    for (const Cycle& c : f.cycles) {
        if (c.code == "005" && within(c.heat, dates.monthFirst, dates.last)) ++h.abortions;
        const bool inPeriod = !sp.lastVet.isNull() && within(c.heat, sp.start, sp.end);
        if (c.code == "004" && inPeriod) ++h.resorptions;
        // A new heat well after a mating is taken as a lost pregnancy, even though no resorption
        // was recorded. Mated on 1 March and in heat on 20 April, 50 days later, she counts; a
        // return after 21 days does not. Both 42 and 120 belong to the range.
        if ((c.code == "001" || c.code == "006" || c.code == "999") && inPeriod && !mated.isNull()) {
            const std::int32_t after = c.heat - mated;
            if (after >= 42 && after <= 120) ++h.resorptions;
        }
        // Once the loss is recorded the mating is spent, so the next heat is not counted as a
        // second loss of it. This comes after the test above, so a heat is measured against an
        // earlier mating and not against the one made on it.
        if (c.code == "004" || c.code == "005")
            mated = Date();
        else if (!c.mating.isNull())
            mated = c.mating;
    }
    return h;
}

using Days = std::array<std::uint32_t, 31>;

// One record's working sums beside it: the day counts of the month.
struct Entry {
    HDHBA::Record r;
    Period sp;
    // Index 0 is the first of the month. In a shorter month the last places stay 0 and are not
    // summed.
    Days inLamb{}, theavesInLamb{}, lactatingInLamb{}, firstInLamb{};
    Days lactating{}, firstLactating{}, dry{};
    // Set by countEweState() for a dry ewe as well as a lactating one; finish() uses it to tell a
    // flock/breed with ewes from one of theaves only.
    bool ewesInMilk = false;
};

struct Context {
    BreedAnalysisDates dates;
    // A map, so the records of a month come out, and are numbered, in the order of flock and then
    // breed.
    std::map<std::pair<std::uint16_t, std::string>, Entry> entries;
};

// The conception day itself counts as in lamb. For conception on 11 May the days 11 to 31 count,
// which makes 21.
bool pregnantOn(const Female& f, Date conception, Date day)
{
    return f.pregnantStatus && (conception.isNull() || conception <= day);
}

// One age goes into up to three sets of bands: 95 days counts in 91 to 120, in 91 to 180 and in 0
// to 365. Over 365 days it goes into none, and countTheave() counts it apart.
void countTheaveAge(HDHBA::Record& r, std::int32_t age)
{
    if (age <= 10) bump(r.CNTT0T10);
    else if (age <= 20) bump(r.CNTT11T20);
    else if (age <= 30) bump(r.CNTT21T30);
    else if (age <= 60) bump(r.CNTT31T60);
    else if (age <= 90) bump(r.CNTT61T90);
    else if (age <= 120) bump(r.CNTT91T120);
    else if (age <= 150) bump(r.CNTT121T150);
    else if (age <= 180) bump(r.CNTT151T180);
    else if (age <= 270) bump(r.CNTT181T270);
    else if (age <= 365) bump(r.CNTT271T365);
    if (age <= 90) bump(r.CNTT0T90);
    else if (age <= 180) bump(r.CNTT91T180);
    else if (age <= 365) bump(r.CNTT181T365);
    if (age <= 365) bump(r.CNTT0T365);
}

// With no birth date the age is 99999 days, beyond all the limits tested, so she counts among
// those over a year old and in none of the younger bands.
std::int32_t ageOn(const Female& f, Date day) { return f.birth.isNull() ? 99999 : day - f.birth; }

void countTheave(Entry& e, const Context& c, const Female& f, const Services& s, const Heats& h, Date conception)
{
    HDHBA::Record& r = e.r;
    const BreedAnalysisDates& d = c.dates;
    bump(r.CNTT);
    // Theaves of any age count in the daily figures; the age limit further down concerns the
    // counts of the last day.
    for (int i = 0; i < d.days; ++i)
        if (pregnantOn(f, conception, d.monthFirst.addDays(i))) ++e.theavesInLamb[static_cast<std::size_t>(i)];
    const std::int32_t age = ageOn(f, d.last);
    countTheaveAge(r, age);
    if (age > 365) {
        bump(r.CNTT365P);
        // In lamb or open is judged on the last day of the month, so the two counts add up to
        // those over 365 days.
        if (pregnantOn(f, conception, d.last)) {
            bump(r.CNTPRGT365P);
            if (!f.expectedLambing.isNull()) {
                const std::int32_t atLambing = ageOn(f, f.expectedLambing);
                bump(r.SUMAGEEXPLAMPRGT, atLambing);
                if (atLambing > 731) bump(r.CNTTTOLAM24P);
            }
        } else {
            bump(r.CNTOPNT365P);
        }
    }
    if (s.count > 0) {
        // The first service counts in the analysis whose service period holds it, even if that
        // period lies before the calendar month.
        if (!e.sp.lastVet.isNull() && within(s.first, e.sp.start, e.sp.end)) {
            bump(r.CNTT1SEVSP);
            if (s.firstPositive) bump(r.CNTTPRG1SEVSP);
        }
        bump(r.CNTNUMBSEVSPT, s.inPeriod);
        bump(r.CNTNUMBPRGPST, s.positiveInPeriod);
        bump(r.CNTTPDLVV, s.onLastVisit ? 1 : 0);
        // A theave with no weighing within reach is left out of both the sum and its count, so the
        // average is not pulled down.
        if (const auto mass = massNear(f, s.first)) {
            r.SUMMASS1SEVT = r.SUMMASS1SEVT + *mass;
            bump(r.CNTTMASS1SEV);
        }
    }
    // Each theave passes this age on a single day, so she falls into one month's count: born on 1
    // January 2021 she reaches 487 days on 3 May 2022 and counts in May 2022. The 548 days below
    // work the same way and bring her to 3 July 2022.
    if (!f.birth.isNull() && within(f.birth.addDays(487), d.monthFirst, d.last)) {
        bump(r.CNTT16MTHAM);
        if (s.count == 0) bump(r.CNTTNSEV16MTH);
    }
    if (!f.birth.isNull() && within(f.birth.addDays(548), d.monthFirst, d.last)) {
        bump(r.CNTT18MTHAM);
        if (!f.pregnantStatus) bump(r.CNTTNPRG18MTH);
    }
    bump(r.CNTNUMBRPTSMT, h.resorptions);
    bump(r.CNTABRHLAMAMT, h.abortions);
}

// Her standing on the last day and her days of the month. A ewe is either
// lactating or dry: one not lactating now is dry on every day of the month,
// so that the flock's open and pregnant ewes add up to its ewes.
void countEweState(Entry& e, const Context& c, const Female& f, Date conception)
{
    HDHBA::Record& r = e.r;
    const BreedAnalysisDates& d = c.dates;
    bump(r.CNTEIHRD);
    const bool pregnant = pregnantOn(f, conception, d.last);
    // A ewe that is lactating now but lambed after the month's end was dry on its last day.
    if (f.lactating && !(f.lastLambing > d.last)) {
        bump(r.CNTEL);
        if (!f.lastLambing.isNull()) bump(r.SUMDLLSTDAY, d.last - f.lastLambing);
        // Picks one of two counters by reference. Both must have the same type, or the expression
        // would give a temporary that bump() cannot take.
        bump(pregnant ? r.CNTPRGEL : r.CNTOPNEL);
    } else {
        bump(r.CNTDE);
        bump(pregnant ? r.CNTPRGDE : r.CNTOPNDE);
    }
    e.ewesInMilk = true;
    for (int i = 0; i < d.days; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const Date day = d.monthFirst.addDays(i);
        const bool inLamb = pregnantOn(f, conception, day);
        if (!f.lactating) {
            // Takes in the whole month, as the function's comment lays down.
            ++e.dry[k];
        } else if (day >= f.lastLambing) {
            ++e.lactating[k];
            if (inLamb) ++e.lactatingInLamb[k];
            // First-lactation ewes are counted a second time in figures of their own, which are a
            // part of those above.
            if (f.lactation == 1) {
                ++e.firstLactating[k];
                if (inLamb) ++e.firstInLamb[k];
            }
        } else if (f.lactation > 1) {
            ++e.dry[k];
        }
    }
}

bool stillBirth(const std::string& s) { return (s >= "021" && s <= "026") || (s >= "031" && s <= "036"); }

// Called once for a ewe that lambed in the month. The lambing counts once however many lambs it
// had, while still births and abortions count per lamb.
void countLambing(HDHBA::Record& r, const Female& f)
{
    int still = 0, aborted = 0;
    for (const std::string& s : f.lambStatuses) {
        if (stillBirth(s)) ++still;
        if (s == "011" || s == "012") ++aborted;
    }
    bump(r.CNTLAMAM);
    bump(r.CNTSBRSAM, still);
    bump(r.CNTABRHLAMAM, aborted);
    if (f.lactation > 1) {
        // A lambing without rows adds nothing to the sums but still counts as a lambing.
        const std::int64_t dry = f.lambingRead ? f.daysDry : 0, interval = f.lambingRead ? f.interLamb : 0;
        bump(r.SUMD2PLACLAMAM, dry);
        bump(r.SUMILP2PLACLAMAM, interval);
        bump(r.CNTABRHLAMAME, aborted);
        // Lactations from the fourth on share one class, so lactation 6 gives 4. The four
        // references below pick that class's counters; the fields a conditional chooses between
        // must keep one type to be bound this way.
        const int klass = std::min<int>(f.lactation, 4);
        auto& count = klass == 2 ? r.CNT2LACLAMAM : klass == 3 ? r.CNT3LACLAMAM : r.CNT4PLACLAMAM;
        auto& stills = klass == 2 ? r.CNT2LACSBRSAM : klass == 3 ? r.CNT3LACSBRSAM : r.CNT4PLACSBRSAM;
        auto& drySum = klass == 2 ? r.SUMD2LACLAMAM : klass == 3 ? r.SUMD3LACLAMAM : r.SUMD4PLACLAMAM;
        auto& ilpSum = klass == 2 ? r.SUMILP2LACLAMAM : klass == 3 ? r.SUMILP3LACLAMAM : r.SUMILP4PLACLAMAM;
        bump(count);
        bump(stills, still);
        bump(drySum, dry);
        bump(ilpSum, interval);
    } else {
        bump(r.CNT1LACLAMAM);
        bump(r.CNT1LACSBRSAM, still);
        bump(r.CNTABRHLAMAMT, aborted);
        const std::int32_t age = ageOn(f, f.lastLambing);
        // Without a birth date the age is the stand-by figure of ageOn(), which would swamp the
        // sum, so it is not added.
        if (!f.birth.isNull()) bump(r.SUMAGE1LACLAMAM, age);
        if (age > 731) bump(r.CNT1LACLAM24PAM);
    }
}

void countEweMass(HDHBA::Record& r, const Female& f)
{
    // The mass at first lambing is sought on either side of the lambing, within the limit of
    // massNear().
    if (f.lactation == 1)
        if (const auto mass = massNear(f, f.lastLambing)) {
            r.SUMMASSLAM1LAM = r.SUMMASSLAM1LAM + *mass;
            bump(r.CNT1LAMMASSLAM);
        }
    // The current mass must date from this lactation, so a ewe not weighed since her lambing is
    // left out here.
    if (const auto mass = massSince(f, f.lastLambing)) {
        r.SUMCURRMASSE = r.SUMCURRMASSE + *mass;
        bump(r.CNTEMASS);
        // The lactation is at least 1 here, since theaves are counted elsewhere, so the class runs
        // from 1 to 4.
        const int klass = std::min<int>(f.lactation, 4);
        auto& sum = klass == 1 ? r.SUMCURRMASS1LACE : klass == 2 ? r.SUMCURRMASS2LACE
                    : klass == 3 ? r.SUMCURRMASS3LACE : r.SUMCURRMASS4PLACE;
        auto& count = klass == 1 ? r.CNT1LACEMASS : klass == 2 ? r.CNT2LACEMASS : klass == 3 ? r.CNT3LACEMASS : r.CNT4PLACEMASS;
        sum = sum + *mass;
        bump(count);
    }
}

void countEwe(Entry& e, const Context& c, const Female& f, const Services& s, const Heats& h, Date conception)
{
    HDHBA::Record& r = e.r;
    const BreedAnalysisDates& d = c.dates;
    // The table holds her standing at the time of reading. Where she lambed after the month ended,
    // her lactation number is one too high for that month and is turned back below.
    const bool lambedLater = f.lastLambing > d.last;
    if (f.lactation == 1 && lambedLater) {
        // Still a theave in the month.
        bump(r.CNTT);
        if (ageOn(f, d.last) > 365) {
            bump(r.CNTT365P);
            // She has lambed since, so she counts as in lamb without a look at the diagnoses.
            bump(r.CNTPRGT365P);
        }
    } else {
        countEweState(e, c, f, conception);
    }
    // A ewe now in lactation 3 that lambed after the month's end was in lactation 2 on its last
    // day. One that was still a theave gives 0 and falls into no class.
    const int onLast = f.lactation - (lambedLater ? 1 : 0);
    if (onLast == 1) bump(r.CNT1LACE);
    else if (onLast == 2) bump(r.CNT2LACE);
    else if (onLast == 3) bump(r.CNT3LACE);
    else if (onLast >= 4) bump(r.CNT4PLACE);
    if (s.count > 0) {
        if (!e.sp.lastVet.isNull() && within(s.first, e.sp.start, e.sp.end)) {
            bump(r.CNTE1SEVSP);
            // Days from lambing to first service; a service dated before the lambing gives a
            // negative figure, which bump() ignores.
            if (!f.lastLambing.isNull()) bump(r.SUMEL1SEVSP, s.first - f.lastLambing);
            if (s.firstPositive) bump(r.CNTEPRG1SEVSP);
        }
        bump(r.CNTNUMBSEVSPE, s.inPeriod);
        bump(r.CNTNUMBPRGPSE, s.positiveInPeriod);
        bump(r.CNTEPDLVV, s.onLastVisit ? 1 : 0);
    }
    // Tied to the calendar month, unlike the services above, which go by the service period.
    if (within(f.lastLambing, d.monthFirst, d.last)) countLambing(r, f);
    bump(r.CNTNUMBRPTSME, h.resorptions);
    bump(r.CNTABRHLAMAME, h.abortions);
    if (pregnantOn(f, conception, d.last) && !f.lastLambing.isNull()) {
        if (!f.expectedLambing.isNull()) bump(r.SUMILPEXPLAMPRGE, f.expectedLambing - f.lastLambing);
        // Days open until conception; without a known conception date nothing is added.
        if (!conception.isNull()) bump(r.SUMOPNDAYECONFPRG, conception - f.lastLambing);
    }
    countEweMass(r, f);
    bump(r.SUMLACNUMBE, f.lactation);
    // Looks at the month three before the one analysed, so that the 50 days after any lambing in
    // it are over: for May these are the lambings of February.
    if (within(f.lastLambing, d.previousFirst, d.previousLast)) {
        bump(r.CNTELAMAMMIN2);
        const bool heat = std::any_of(f.cycles.begin(), f.cycles.end(), [&](const Cycle& cy) {
            const std::int32_t after = cy.heat - f.lastLambing;
            // The null test matters because the difference is worked out before the heat's date is
            // known to be there. Day 0 and day 50 both count.
            return (cy.code == "001" || cy.code == "006" || cy.code == "999") && !cy.heat.isNull() && after >= 0 &&
                   after <= 50;
        });
        if (!heat) bump(r.CNTENHMI50AMMIN2);
    }
}

// The records of each month's flock/breeds, with their vet visits and
// service periods from the latest diagnoses of their females: a walk of the
// females and their cycles before the count, serving every month.
void openRecords(DataContext& ctx, std::vector<Context>& months, const SystemCodeTexts& codes,
                 const Parameters& parameters, WorkerProgress& progress)
{
    // For each month and flock/breed the set of PD dates. A set drops the repeats of females
    // diagnosed on one visit and keeps the dates in order.
    std::vector<std::map<FlockBreed, std::set<Date>>> visits(months.size());
    // Relies on the months being sorted by their last day and on there being at least one.
    HerdWalk walk(ctx, codes, months.front().dates.last, months.back().dates.last, HerdWalk::Reads::Diagnoses);
    while (walk.next(progress)) {
        if (!walk.counted) continue;
        const Female& f = walk.female;
        const auto key = std::make_pair(f.flock, f.breed);
        const Cycle* pd = latestDiagnosis(f);
        for (std::size_t m = 0; m < months.size(); ++m) {
            Context& c = months[m];
            if (!countedOn(f, c.dates.last)) continue;
            // The first female counted opens the record and fills in its dates; later ones find it
            // there.
            auto [i, added] = c.entries.try_emplace(key);
            if (added) {
                // A flock/breed without parameters has no VWP or days to PD, so the compile halts.
                // The lines below use `p` and rely on the handler not returning.
                const auto p = parameters.find(key);
                if (p == parameters.end())
                    common::GLOBALERRORHANDLER(ctx, kProcedure, 5, 1, ErrorCode::NoRecord, HDATA01B_decl.label,
                                               common::readErrorText(ctx, ErrorCode::NoRecord),
                                               "Unable to read HDATA01B Record");
                HDHBA::Record& r = i->second.r;
                r.HRDNUMB = f.flock;
                r.BRDCODE = f.breed;
                r.VWP = p->second.first;
                r.YFSTDATE = c.dates.yearFirst;
                r.MFSTDATE = c.dates.monthFirst;
                r.LASTDATE = c.dates.last;
                r.PRVFSTDATE = c.dates.previousFirst;
                r.PRVLASTDATE = c.dates.previousLast;
            }
            // Each female contributes her latest diagnosis alone, so an earlier visit shows up if
            // some female was last diagnosed then.
            if (pd) visits[m][key].insert(pd->pd);
        }
    }
    for (std::size_t m = 0; m < months.size(); ++m)
        for (auto& [key, e] : months[m].entries) {
            // Without a diagnosis the period and its four record fields stay as they were created.
            const auto v = visits[m].find(key);
            if (v == visits[m].end()) continue;
            // The set is read from its end: of 3 May and 7 June, the last visit is 7 June and the
            // previous one 3 May. With a single date the previous visit stays null.
            auto latest = v->second.rbegin();
            e.sp.lastVet = *latest;
            if (++latest != v->second.rend()) e.sp.previousVet = *latest;
            // A last visit on 15 June with 40 days to PD 1 ends the period on 6 May and starts it
            // on 6 April. Both ends count, so the period spans 31 days. The lookup finds its key,
            // because no entry is opened without parameters.
            e.sp.end = e.sp.lastVet.addDays(-parameters.at(key).second);
            e.sp.start = e.sp.end.addDays(-30);
            e.r.LASTVETDATE = e.sp.lastVet;
            e.r.PRVVETDATE = e.sp.previousVet;
            e.r.SPENDDATE = e.sp.end;
            e.r.SPSTRDATE = e.sp.start;
        }
}

// Adds one leaver to the yearly figures and, if she left in the month itself, to the monthly ones
// too. The year ends with the month, so the month's leavers are part of both.
void countLeaver(HDHBA::Record& r, const Leaver& l, const BreedAnalysisDates& d)
{
    if (!within(l.out, d.yearFirst, d.last)) return;
    const bool month = within(l.out, d.monthFirst, d.last);
    // One that had lambed is a ewe, any other a theave.
    const bool ewe = l.lactation > 0;
    if (!l.died) {
        bump(ewe ? r.CNTECULLPRVY : r.CNTTCULLPRVY);
        if (ewe) bump(r.SUMLACNUMBCULLEPRVY, l.lactation);
        if (month) {
            bump(ewe ? r.CNTECULLAM : r.CNTTCULLAM);
            if (ewe) bump(r.SUMLACNUMBCULLEAM, l.lactation);
        }
        return;
    }
    bump(ewe ? r.CNTEMORPRVY : r.CNTTMORPRVY);
    if (!month) return;
    bump(ewe ? r.CNTEMORAM : r.CNTTMORAM);
    // The age bands below are for theaves alone.
    if (ewe) return;
    const std::int32_t age = l.birth.isNull() ? 99999 : l.out - l.birth;
    // The conditions are tried from the youngest up, so each limit needs no lower bound: 25 days
    // fails 10 and 20 and lands in 21 to 30. An unknown birth falls into the last band.
    auto& band = age <= 10    ? r.CNTTMORAM0T10
                 : age <= 20  ? r.CNTTMORAM11T20
                 : age <= 30  ? r.CNTTMORAM21T30
                 : age <= 60  ? r.CNTTMORAM31T60
                 : age <= 90  ? r.CNTTMORAM61T90
                 : age <= 120 ? r.CNTTMORAM91T120
                 : age <= 150 ? r.CNTTMORAM121T150
                 : age <= 180 ? r.CNTTMORAM151T180
                 : age <= 270 ? r.CNTTMORAM181T270
                 : age <= 365 ? r.CNTTMORAM271T365
                              : r.CNTTMORAM366P;
    bump(band);
}

// a / b × 100 to two places (× `times` on a), 0 when b is 0; kept within
// the field.
Decimal percent(std::uint64_t a, std::uint64_t b, std::int64_t times = 1)
{
    // 3 culled out of 120 with `times` 12 gives 3 × 12 × 100 / 120 = 30.00. Results above 999.99
    // are cut to it, which can happen because the upper count need not be a part of the lower one.
    if (b == 0) return Decimal::fromUnits(0, 2);
    const Decimal p = Decimal::divide(Decimal::fromInt(static_cast<std::int64_t>(a) * times * 100),
                                      Decimal::fromInt(static_cast<std::int64_t>(b)), 2);
    return std::min(p, Decimal::fromUnits(99999, 2));
}

// The cap moves with the places: 9999.9 for one place, 99999 for none.
Decimal average(const Decimal& sum, std::uint64_t n, int places = 1)
{
    if (n == 0) return Decimal::fromUnits(0, places);
    return std::min(Decimal::divide(sum, Decimal::fromInt(static_cast<std::int64_t>(n)), places),
                    Decimal::fromUnits(99999, places));
}

Decimal average(std::uint64_t sum, std::uint64_t n, int places = 1)
{
    return average(Decimal::fromInt(static_cast<std::int64_t>(sum)), n, places);
}

// With no places the units are the whole number itself. The cut to 65535 comes before the cast,
// which would otherwise wrap.
std::uint16_t whole(std::uint64_t sum, std::uint64_t n)
{
    return static_cast<std::uint16_t>(std::min<std::int64_t>(average(sum, n, 0).units(), 65535));
}

// The mean of the daily counts: 10 ewes on 15 days and 12 on the other 15 give 330 / 30 = 11.
std::uint16_t dayAverage(const Days& a, int days)
{
    std::uint64_t sum = 0;
    for (int i = 0; i < days; ++i) sum += a[static_cast<std::size_t>(i)];
    return whole(sum, static_cast<std::uint64_t>(days));
}

// A mean age in months of 30.4375 days, a twelfth of 365.25. Two females with 1461 days together
// give 1461 / 60.875 = 24.0.
Decimal months(std::uint64_t sumDays, std::uint64_t n)
{
    if (n == 0) return Decimal::fromUnits(0, 1);
    return std::min(Decimal::divide(Decimal::fromInt(static_cast<std::int64_t>(sumDays)),
                                    Decimal::fromInt(static_cast<std::int64_t>(n)) * Decimal::fromUnits(304375, 4), 1),
                    Decimal::fromUnits(99999, 1));
}

// Must run before percentages() and averages(), which divide by several of these totals. The
// 16-bit counts are added as int, so a sum above 65535 is cut off and does not wrap.
void derivedCounts(HDHBA::Record& r)
{
    r.CNTOPNEIHRD = static_cast<std::uint16_t>(std::min(65535, r.CNTOPNEL + r.CNTOPNDE));
    r.CNTPRGEIHRD = static_cast<std::uint16_t>(std::min(65535, r.CNTPRGEL + r.CNTPRGDE));
    // Uses the total set on the line before, so the order of the two matters.
    r.CNTPRGFEM = static_cast<std::uint16_t>(std::min(65535, r.CNTPRGEIHRD + r.CNTPRGT365P));
    const auto sum = [](std::uint16_t a, std::uint16_t b) { return static_cast<std::uint16_t>(std::min(65535, a + b)); };
    r.CNTFEM1SEVSP = sum(r.CNTE1SEVSP, r.CNTT1SEVSP);
    r.CNTFEMPRG1SEVSP = sum(r.CNTEPRG1SEVSP, r.CNTTPRG1SEVSP);
    r.CNTNUMBSEVSPFEM = sum(r.CNTNUMBSEVSPE, r.CNTNUMBSEVSPT);
    r.CNTNUMBPRGPSFEM = sum(r.CNTNUMBPRGPSE, r.CNTNUMBPRGPST);
    r.CNTNUMBRPTSMFEM = sum(r.CNTNUMBRPTSME, r.CNTNUMBRPTSMT);
    r.CNTFEMPDLVV = sum(r.CNTEPDLVV, r.CNTTPDLVV);
}

void percentages(HDHBA::Record& r)
{
    r.PEREL = percent(r.CNTEL, r.CNTFEMANIM);
    r.PERED = percent(r.CNTDE, r.CNTFEMANIM);
    r.PERT = percent(r.CNTT, r.CNTFEMANIM);
    r.PER1LACE = percent(r.CALAVG1LACELAM, r.CALAVGELAM);
    r.PERPRGFEM = percent(r.CALAVGFEMILAMAM, r.CALAVGELAM);
    r.PERPRGEWE = percent(r.CALAVGLACEILAMAM, r.CALAVGELAM);
    r.PERPRG1LACE = percent(r.CALAVG1LACEILAMAM, r.CALAVG1LACELAM);
    r.PERENSEVVWPP40 = percent(r.CNTEVWPP40AMNS, r.CNTEVWPP40AM);
    r.PERENPRGVWPP80 = percent(r.CNTEVWPP80AMNILAM, r.CNTEVWPP80AM);
    r.PEREPRG1SEV = percent(r.CNTEPRG1SEVSP, r.CNTE1SEVSP);
    r.PERTPRG1SEV = percent(r.CNTTPRG1SEVSP, r.CNTT1SEVSP);
    r.PERFEMPRG1SEV = percent(r.CNTFEMPRG1SEVSP, r.CNTFEM1SEVSP);
    r.PERPRGPERE = percent(r.CNTNUMBPRGPSE, r.CNTNUMBSEVSPE);
    r.PERPRGPERT = percent(r.CNTNUMBPRGPST, r.CNTNUMBSEVSPT);
    r.PERPRGPERFEM = percent(r.CNTNUMBPRGPSFEM, r.CNTNUMBSEVSPFEM);
    r.PERRPTE = percent(r.CNTNUMBRPTSME, r.CNTPRGEIHRD);
    r.PERRPTT = percent(r.CNTNUMBRPTSMT, r.CNTPRGT365P);
    r.PERRPTF = percent(r.CNTNUMBRPTSMFEM, r.CNTPRGFEM);
    r.PERABRE = percent(r.CNTABRHLAMAME, r.CNTPRGEIHRD);
    r.PERABRT = percent(r.CNTABRHLAMAMT, r.CNTPRGT365P);
    r.PERABRF = percent(r.CNTABRHLAMAM, r.CNTPRGFEM);
    r.PEREPRGEPD = percent(r.CNTNUMBPRGPSE, r.CNTEPDLVV);
    r.PERTPRGTPD = percent(r.CNTNUMBPRGPST, r.CNTTPDLVV);
    r.PERFEMPRGFEMPD = percent(r.CNTNUMBPRGPSFEM, r.CNTFEMPDLVV);
    r.PERPRGDE = percent(r.CNTPRGDE, r.CNTDE);
    r.PERTNSEV16MTH = percent(r.CNTTNSEV16MTH, r.CNTT16MTHAM);
    r.PERTNPRG18MTH = percent(r.CNTTNPRG18MTH, r.CNTT18MTHAM);
    r.PER1LACSBRS = percent(r.CNT1LACSBRSAM, r.CNT1LACLAMAM);
    r.PER2LACSBRS = percent(r.CNT2LACSBRSAM, r.CNT2LACLAMAM);
    r.PER3LACSBRS = percent(r.CNT3LACSBRSAM, r.CNT3LACLAMAM);
    r.PER4PLACSBRS = percent(r.CNT4PLACSBRSAM, r.CNT4PLACLAMAM);
    r.PERSBRS = percent(r.CNTSBRSAM, r.CNTLAMAM);
    r.PERTLAM24MTHP = percent(r.CNT1LACLAM24PAM, r.CNT1LACLAMAM);
    r.PERTEXPLAM24MTHP = percent(r.CNTTTOLAM24P, r.CNTPRGT365P);
    // The factor 12 turns a single month's losses into a yearly rate.
    r.PERECULL = percent(r.CNTECULLAM, r.CNTEIHRD, 12);
    r.PERTCULL = percent(r.CNTTCULLAM, r.CNTT, 12);
    r.PEREMOR = percent(r.CNTEMORAM, r.CNTEIHRD, 12);
    r.PERTMOR = percent(r.CNTTMORAM, r.CNTT, 12);
    r.PERENHI50LAM = percent(r.CNTENHMI50AMMIN2, r.CNTELAMAMMIN2);
}

void averages(HDHBA::Record& r)
{
    // The lambings of ewes in their second or a later lactation, over which the sums for two and
    // more are spread.
    const std::uint32_t twoPlus = r.CNT2LACLAMAM + r.CNT3LACLAMAM + r.CNT4PLACLAMAM;
    r.AVGDLLASTD = whole(r.SUMDLLSTDAY, r.CNTEL);
    r.AVGDL1SEVSP = whole(r.SUMEL1SEVSP, r.CNTE1SEVSP);
    r.AVGAGELAM1LAC = months(r.SUMAGE1LACLAMAM, r.CNT1LACLAMAM);
    r.AVGAGELAMEXP1LAC = months(r.SUMAGEEXPLAMPRGT, r.CNTPRGT365P);
    r.AVGDC2LAC = whole(r.SUMD2LACLAMAM, r.CNT2LACLAMAM);
    r.AVGDC3LAC = whole(r.SUMD3LACLAMAM, r.CNT3LACLAMAM);
    r.AVGDC4PLAC = whole(r.SUMD4PLACLAMAM, r.CNT4PLACLAMAM);
    r.AVGDC2PLAC = whole(r.SUMD2PLACLAMAM, twoPlus);
    r.AVGILP2LAC = whole(r.SUMILP2LACLAMAM, r.CNT2LACLAMAM);
    r.AVGILP3LAC = whole(r.SUMILP3LACLAMAM, r.CNT3LACLAMAM);
    r.AVGILP4PLAC = whole(r.SUMILP4PLACLAMAM, r.CNT4PLACLAMAM);
    r.AVGILP2PLAC = whole(r.SUMILP2PLACLAMAM, twoPlus);
    r.AVGILPEXPLAME = whole(r.SUMILPEXPLAMPRGE, r.CNTPRGEIHRD);
    r.AVGOPNECONFPRG = whole(r.SUMOPNDAYECONFPRG, r.CNTPRGEIHRD);
    r.AVGMASST1SEV = average(r.SUMMASS1SEVT, r.CNTTMASS1SEV);
    r.AVGMASSTLAM = average(r.SUMMASSLAM1LAM, r.CNT1LAMMASSLAM);
    r.AVGMASS1LACE = average(r.SUMCURRMASS1LACE, r.CNT1LACEMASS);
    r.AVGMASS2LACE = average(r.SUMCURRMASS2LACE, r.CNT2LACEMASS);
    r.AVGMASS3LACE = average(r.SUMCURRMASS3LACE, r.CNT3LACEMASS);
    r.AVGMASS4PLACE = average(r.SUMCURRMASS4PLACE, r.CNT4PLACEMASS);
    r.AVGMASSE = average(r.SUMCURRMASSE, r.CNTEMASS);
    r.AVGNUMBLACEHRD = average(r.SUMLACNUMBE, r.CNTEIHRD);
    r.AVGNUMBLACCULLY = average(r.SUMLACNUMBCULLEPRVY, r.CNTECULLPRVY);
    r.AVGNUMBLACCULLAM = average(r.SUMLACNUMBCULLEAM, r.CNTECULLAM);
    // Services per pregnancy: 20 services with 8 positive give 2.5, and no pregnancy at all gives
    // 0.
    r.SEVCONE = average(r.CNTNUMBSEVSPE, r.CNTNUMBPRGPSE);
    r.SEVCONT = average(r.CNTNUMBSEVSPT, r.CNTNUMBPRGPST);
    r.SEVCONFEM = average(r.CNTNUMBSEVSPFEM, r.CNTNUMBPRGPSFEM);
}

// Turns the working sums of one entry into record fields, once no more animals will be added. The
// daily averages come first because some percentages divide by them.
void finish(Entry& e, int days)
{
    HDHBA::Record& r = e.r;
    r.CALAVGFEMILAMAM = dayAverage(e.inLamb, days);
    r.CALAVGTILAMAM = dayAverage(e.theavesInLamb, days);
    r.CALAVGLACEILAMAM = dayAverage(e.lactatingInLamb, days);
    r.CALAVG1LACEILAMAM = dayAverage(e.firstInLamb, days);
    r.CALAVGTNPAM = whole(r.CNTOPNT365P, static_cast<std::uint64_t>(days));
    // A flock/breed of theaves only has none of the rest.
    if (!e.ewesInMilk) return;
    r.CALAVGELAM = dayAverage(e.lactating, days);
    r.CALAVG1LACELAM = dayAverage(e.firstLactating, days);
    r.CALAVGDEAM = dayAverage(e.dry, days);
    derivedCounts(r);
    percentages(r);
    averages(r);
}

}  // namespace

BreedAnalysisDates breedAnalysisDates(Date argument)
{
    // For an argument of 15 June 2024 the month is 1 to 31 May 2024, the year starts on 1 June
    // 2023, and the earlier lambing month is 1 to 29 February 2024. The day of the argument makes
    // no difference.
    BreedAnalysisDates d;
    // Goes back from the first of the month, a day that each month has.
    const Date month = Date::fromYmd(argument.year(), argument.month(), 1).addMonths(-1);
    d.monthFirst = month;
    d.days = Date::daysInMonth(month.year(), month.month());
    d.last = month.addDays(d.days - 1);
    d.yearFirst = Date::fromYmd(argument.year() - 1, argument.month(), 1);
    d.previousFirst = month.addMonths(-3);
    d.previousLast = d.previousFirst.addDays(Date::daysInMonth(d.previousFirst.year(), d.previousFirst.month()) - 1);
    return d;
}

// Thirteen monthly dates, from a year before `start` up to `start` itself. The day is cut to the
// length of the month: from 31 March 2024 they run 31 March 2023, 30 April 2023 and so on, through
// 29 February 2024 to 31 March 2024.
std::vector<Date> breedAnalysisCatchUpDates(Date start)
{
    std::vector<Date> dates;
    int year = start.year() - 1, month = start.month();
    for (int i = 0; i < 13; ++i) {
        // The day is taken from `start` each time, so a short month does not shorten those after
        // it.
        dates.push_back(Date::fromYmd(year, month, std::min(start.day(), Date::daysInMonth(year, month))));
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    return dates;
}

// Gives one list of records per argument, in the order of the arguments. Nothing is written here;
// the records get their numbers when they are stored.
std::vector<std::vector<HDHBA::Record>> compileBreedAnalyses(DataContext& ctx, std::span<const Date> arguments,
                                                             WorkerProgress& progress)
{
    // The walks below take the first and the last month, so there must be one.
    if (arguments.empty()) return {};
    // The months in the order of their analysis dates.
    std::vector<Context> months(arguments.size());
    // Maps the sorted place of a month to its place among the arguments. For June and then April
    // it becomes 1, 0: April is worked on first and its records go back to place 1.
    std::vector<std::size_t> asked(arguments.size());
    for (std::size_t m = 0; m < arguments.size(); ++m) asked[m] = m;
    std::stable_sort(asked.begin(), asked.end(), [&](std::size_t a, std::size_t b) {
        return breedAnalysisDates(arguments[a]).last < breedAnalysisDates(arguments[b]).last;
    });
    for (std::size_t m = 0; m < asked.size(); ++m) months[m].dates = breedAnalysisDates(arguments[asked[m]]);
    progress.setText("Compile the Analysis Dates...");
    // Every walk reads one snapshot of the records.
    ReadScope read(ctx.db());
    const SystemCodeTexts codes = readSystemCodeTexts(ctx, kProcedure, 20);
    const Parameters parameters = readParameters(ctx);
    openRecords(ctx, months, codes, parameters, progress);
    progress.setText("Gather Statistics of Active Animals...");
    progress.reset();
    {
        HerdWalk walk(ctx, codes, months.front().dates.last, months.back().dates.last, HerdWalk::Reads::Everything);
        while (walk.next(progress)) {
            if (!walk.counted) continue;
            const Female& f = walk.female;
            // Does not depend on the month, so it is found once per female.
            const Date conception = f.pregnantStatus ? conceptionOf(f) : Date();
            for (Context& c : months) {
                if (!countedOn(f, c.dates.last)) continue;
                // Throws if the entry is missing. It is there because openRecords() applied the
                // same countedOn() test to the same snapshot; a change to one walk's test must be
                // made in the other too.
                Entry& e = c.entries.at({f.flock, f.breed});
                bump(e.r.CNTFEMANIM);
                const Services s = servicesOf(f, e.sp);
                const Heats h = heatsOf(f, c.dates, e.sp);
                // The total for the flock/breed; countTheave() and countEwe() add the same
                // abortions to their own shares.
                bump(e.r.CNTABRHLAMAM, h.abortions);
                for (int i = 0; i < c.dates.days; ++i)
                    if (pregnantOn(f, conception, c.dates.monthFirst.addDays(i)))
                        ++e.inLamb[static_cast<std::size_t>(i)];
                if (f.lactation == 0)
                    countTheave(e, c, f, s, h, conception);
                else
                    countEwe(e, c, f, s, h, conception);
            }
        }
    }
    // The culled animals, then the dead; a leaver whose flock/breed has no
    // record of the month is not counted.
    for (const bool died : {false, true}) {
        progress.setText(died ? "Gather Statistics of Mortalities..." : "Gather Statistics of Culled Animals...");
        eachLeaver(ctx, codes, died, [&](const Leaver& l) {
            progress.step();
            for (Context& c : months) {
                // Uses find(), not at(), since a flock/breed whose females have all gone has no
                // entry.
                const auto e = c.entries.find({l.flock, l.breed});
                if (e != c.entries.end()) countLeaver(e->second.r, l, c.dates);
            }
        });
    }
    // The rest works in memory, so the snapshot is let go before the sums.
    read.end();
    progress.setText("Calculate Percentages & Averages...");
    std::vector<std::vector<HDHBA::Record>> records(arguments.size());
    for (std::size_t m = 0; m < months.size(); ++m)
        for (auto& [key, e] : months[m].entries) {
            finish(e, months[m].dates.days);
            records[asked[m]].push_back(e.r);
        }
    return records;
}

std::vector<HDHBA::Record> compileBreedAnalysis(DataContext& ctx, Date argument, WorkerProgress& progress)
{
    // A single argument gives a single list, so front() has something to return even if no female
    // was counted.
    return std::move(compileBreedAnalyses(ctx, std::span(&argument, 1), progress).front());
}

// Replaces the analyses stored for the date `analysed` by these records in one transaction, so
// running a month again leaves no doubles. It also writes the new number into each of the caller's
// records.
void storeBreedAnalysis(DataContext& ctx, Date analysed, std::vector<HDHBA::Record>& records)
{
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, kProcedure, 7, kTables);
    auto z = ctx.access<ZHDATA11A>();
    z->clear();
    // Starting from the highest possible number, one step back lands on the highest in use: after
    // 812 the new records begin at 813, and in an empty table at 1. It is read before the
    // deletions, so numbers freed below are not handed out again here.
    z.rec().ANANUMB = 0xFFFFFFFFu;
    z->setPosition(HDHBAZ::ANANUMBK);
    std::uint32_t number = z->previous() == 0 ? z.rec().ANANUMB : 0;
    auto a = ctx.access<HDATA11A>();
    a->clear();
    a.rec().LASTDATE = analysed;
    // Limits the walk to the records with this date, the first part of the key.
    a->setRange(HDHBA::ANADATEK, 1);
    while (a->next() == 0)
        common::haltOnFailure(ctx, a->remove(), kProcedure, 45, HDATA11A_decl.label,
                              "Unable to Delete Flock/Breed Analysis Record");
    for (HDHBA::Record& r : records) {
        r.ANANUMB = ++number;
        a.rec() = r;
        common::haltOnFailure(ctx, a->insert(), kProcedure, 6, HDATA11A_decl.label,
                              "Unable to Add Flock/Breed Analysis record");
    }
    common::commitOrHalt(scope, ctx, kProcedure, 7, kTables);
}

// Compiles and stores a single month. The records are stored under the month's last day, the same
// date they carry, and the count returned is 0 when no female was counted.
std::size_t CmpFlockBreedAnalysisSummary(DataContext& ctx, Date argument, WorkerProgress& progress)
{
    std::vector<HDHBA::Record> records = compileBreedAnalysis(ctx, argument, progress);
    storeBreedAnalysis(ctx, breedAnalysisDates(argument).last, records);
    return records.size();
}

// Deletes one analysis by its row. It gives false, with nothing changed, for row 0 or one that
// cannot be fetched; a failed deletion is reported under the browse's name instead of the
// compile's.
bool deleteBreedAnalysis(DataContext& ctx, std::int64_t rowid)
{
    constexpr std::string_view browse = "BrwFlockBreedAnalysis";
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, browse, 1, kTables);
    auto a = ctx.access<HDATA11A>();
    if (rowid == 0 || a->fetchRowid(rowid) != 0) return false;
    common::haltOnFailure(ctx, a->remove(), browse, 1, HDATA11A_decl.label, "Unable to Delete Flock/Breed Analysis Record");
    common::commitOrHalt(scope, ctx, browse, 1, kTables);
    return true;
}

}  // namespace vlk::analyses
