/*
 * Compiles, replaces, deletes and prints stored summaries of animal groups, with one set of
 * templates serving both production and feeding groups. A compile drops chosen groups that are no
 * longer on file, then walks the animals beside their weighings, heights, scores and matings,
 * summing each live one into its group under a read lock that ends before the summary is written.
 * The group sums are pooled into a flock total, checked against the 16-bit counts, and stored as a
 * header and its rows in one write scope. Averages are taken from the sums only at the end, so the
 * flock's figures come from animals and not from averages of averages. Summary number 0 stands for
 * no summary, which holds because numbering starts at 1.
 */
#include "analyses/groupsummaries.h"
#include "analyses/compilescan.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW02A.h"
#include "dictionary/generated/ADGRW03A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/HDATA06B.h"
#include "dictionary/generated/HDATA06C.h"
#include "dictionary/generated/HDATA07A.h"
#include "dictionary/generated/HDATA07B.h"
#include "dictionary/generated/HDATA07C.h"
#include "dictionary/generated/WRKTAB02.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/readscope.h"
#include "runtime/tablemanager.h"
#include "runtime/tablescan.h"
#include "runtime/workerprogress.h"
#include "runtime/writescope.h"

namespace vlk::analyses {

using namespace vlk::dict;

namespace {

// The values are matched to the members of SummaryTexts by position, so a text added to the struct
// has to be put at the same place here and in kFeeding.
const SummaryTexts kProduction{"CmpProductionGroupSummary",
                               "BrwProductionGroupSummary",
                               "PrtProductionGroupSummary",
                               "Compile Production Group Summary Report",
                               "Compile Production Group Summary Statistics",
                               "Extract Production Group Statistics...",
                               "Average Production Group Statistics...",
                               "There is not any Production Group Statistics",
                               "There is already Production Group Statistics for: ",
                               "HDATA06BZ,HDATA06CZ"};
const SummaryTexts kFeeding{"CmpFeedingGroupSummary",
                            "BrwFeedingGroupSummary",
                            "PrtFeedingGroupSummary",
                            "Compile Feeding Group Summary Report",
                            "Compile Feeding Group Summary Statistics",
                            "Extract Feeding Group Statistics...",
                            "Average Feeding Group Statistics...",
                            "There is not any Feeding Group Statistics",
                            "There is already Feeding Group Statistics for: ",
                            "HDATA07BZ,HDATA07CZ"};

// The tables of a kind, through the aliases, so that a browse's buffers
// stay as they are.
struct ProductionTables {
    using Groups = HDATA06A;
    using Header = HDATA06BZ;
    using Rows = HDATA06CZ;
    // The labels go into error messages and the write scope's table list; the aliases above decide
    // which tables are really read and written.
    static constexpr const char* headerLabel = "HDATA06B";
    static constexpr const char* rowLabel = "HDATA06C";
    static KeyId groupKey() { return HDPGT::GROUPNUMBK; }
    static KeyId numberKey() { return HDPGHZ::SUMMNUMBK; }
    static KeyId dateKey() { return HDPGHZ::SUMMDATEDK; }
    static KeyId rowKey() { return HDPGDZ::SUMMNUMBGROUPCODEK; }
    // The field of the animal's master record that holds its group of this kind; together with the
    // table aliases it is what separates the two kinds of compile.
    static FieldId animalGroup() { return ADAMD::PRODNUMB; }
};
// Has the same member names as ProductionTables, since the templates reach both through T; a
// member added to one is needed in the other.
struct FeedingTables {
    using Groups = HDATA07A;
    using Header = HDATA07BZ;
    using Rows = HDATA07CZ;
    static constexpr const char* headerLabel = "HDATA07B";
    static constexpr const char* rowLabel = "HDATA07C";
    static KeyId groupKey() { return HDFGT::GROUPNUMBK; }
    static KeyId numberKey() { return HDFGHZ::SUMMNUMBK; }
    static KeyId dateKey() { return HDFGHZ::SUMMDATEDK; }
    static KeyId rowKey() { return HDFGDZ::SUMMNUMBGROUPCODEK; }
    static FieldId animalGroup() { return ADAMD::FEEDNUMB; }
};

// Turns the run-time kind into a type: the callable gets an empty tag object and recovers the
// table set with decltype. Both branches are instantiated and must return the same type, which is
// why some of the lambdas spell out their return type.
template <class F>
auto byKind(SummaryKind kind, F&& f)
{
    if (kind == SummaryKind::Production) return f(ProductionTables{});
    return f(FeedingTables{});
}

// Zero with one decimal place, the scale in which masses, scores and averages are kept.
Decimal zero1() { return Decimal::fromUnits(0, 1); }

// Caps instead of wrapping: 70,000 becomes 65,535, where a bare cast would give 4,464.
std::uint16_t to16(std::uint64_t v)
{
    return static_cast<std::uint16_t>(std::min<std::uint64_t>(v, std::numeric_limits<std::uint16_t>::max()));
}

// A quotient of whole numbers rounded half away from zero to a whole number.
std::int64_t wholeQuotient(std::int64_t sum, std::uint64_t count)
{
    // With 0 places the units of the result are the whole number itself: 251 over 2 is 125.5 and
    // gives 126. The count must not be 0, which callers test first.
    return Decimal::divide(Decimal::fromInt(sum), Decimal::fromInt(static_cast<std::int64_t>(count)), 0).units();
}

// An average to one decimal place, for example 5 over 3 gives 1.7. As with wholeQuotient, the
// caller rules out a count of 0.
Decimal quotient(const Decimal& sum, std::uint64_t count, int places)
{
    return Decimal::divide(sum, Decimal::fromInt(static_cast<std::int64_t>(count)), places).rounded(1);
}

// Gain in thousandths of the mass unit per day, from summed masses and summed days. Masses of
// 116.0 now and 110.0 before over 30 days give 6.0 * 1000 / 30 = 200. Days must be above 0; the
// result may be negative when mass was lost.
std::int16_t dailyGain(const Decimal& mass, const Decimal& previous, std::uint64_t days)
{
    const Decimal gain = (mass - previous) * Decimal::fromInt(1000);
    const std::int64_t adg =
        Decimal::divide(gain, Decimal::fromInt(static_cast<std::int64_t>(days)), 0).units();
    // The figure is stored in 16 signed bits, so a gain of 40.0 in a single day, 40,000, is held
    // at 32,767 rather than turning negative.
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(adg, std::numeric_limits<std::int16_t>::min(),
                                                                std::numeric_limits<std::int16_t>::max()));
}

// The figures both lines share.
SummaryFigures figures(const SummarySums& s)
{
    // Each average left unset keeps the zero that SummaryFigures starts with, so a measure nobody
    // has shows 0 and no division by zero is reached.
    SummaryFigures f;
    f.animals = static_cast<std::uint32_t>(std::min<std::uint64_t>(s.animals, 0xFFFFFFFFu));
    f.lactating = to16(s.lactating);
    f.pregnant = to16(s.pregnant);
    if (s.sumDL > 0 && s.lactating > 0) f.avgDL = to16(wholeQuotient(static_cast<std::int64_t>(s.sumDL), s.lactating));
    // The divisor is the count of pregnant animals, including those without a diagnosed mating,
    // which added no days: 90 and 60 days among 3 pregnant animals give 50.
    if (s.sumDIL > 0 && s.pregnant > 0) f.avgDIL = to16(wholeQuotient(static_cast<std::int64_t>(s.sumDIL), s.pregnant));
    if (s.sumLact > 0 && s.cntLact > 0)
        f.avgLact = quotient(Decimal::fromInt(static_cast<std::int64_t>(s.sumLact)), s.cntLact, 1);
    if (s.cntMass > 0) f.avgMass = quotient(s.sumMass, s.cntMass, 1);
    if (s.cntMassPrv > 0) f.avgMassPrv = quotient(s.sumMassPrv, s.cntMassPrv, 1);
    if (s.sumHeight > 0 && s.cntHeight > 0)
        f.avgHeight = to16(wholeQuotient(static_cast<std::int64_t>(s.sumHeight), s.cntHeight));
    if (s.sumHeightPrv > 0 && s.cntHeightPrv > 0)
        f.avgHeightPrv = to16(wholeQuotient(static_cast<std::int64_t>(s.sumHeightPrv), s.cntHeightPrv));
    if (s.cntCS > 0) f.avgCS = quotient(s.sumCS, s.cntCS, 1);
    if (s.cntCSPrv > 0) f.avgCSPrv = quotient(s.sumCSPrv, s.cntCSPrv, 1);
    return f;
}


// A counted animal and what its latest records give.
struct Counted {
    // One of these lives only while its animal is being read, then add() folds it into the group's
    // sums.
    std::uint32_t number = 0;
    std::uint32_t group = 0;
    bool pregnant = false;
    bool lactating = false;
    std::uint16_t lactation = 0;
    Date lastLambing;
    // The two latest of each measure, newest first (the record read first
    // wins a tie of dates, as the key's order has it).
    Date massDate[2];
    Decimal mass[2] = {zero1(), zero1()};
    Date heightDate[2];
    std::uint16_t height[2] = {0, 0};
    Date scoreDate[2];
    Decimal score[2] = {zero1(), zero1()};
    // The newest diagnosed mating of the current lactation.
    Date matingDate;
    // Below any time of day, so that together with the empty date the first diagnosed mating found
    // replaces it.
    std::int32_t matingTime = -1;
    Date heatDate;
};

// Slot 0 holds the newest record and slot 1 the one before it, whichever direction the rows arrive
// in. Unfilled slots hold default dates, so a record without a date does not displace them.
template <class V>
void keepLatest(Date (&dates)[2], V (&values)[2], Date date, const V& value)
{
    if (date > dates[0]) {
        // The old newest has to move down before it is overwritten, or the previous value would be
        // lost.
        dates[1] = dates[0];
        values[1] = values[0];
        dates[0] = date;
        values[0] = value;
    } else if (date > dates[1]) {
        // A second record on the newest date also lands here, since it is later than slot 1 but
        // not than slot 0. With records of 1 May, 1 June and 1 June, both slots end on 1 June; a
        // third of that date is dropped.
        dates[1] = date;
        values[1] = value;
    }
}

// The live animals of the chosen groups and their weighings, heights,
// condition scores and diagnosed matings, each table read along a key that
// begins with the animal's number and walked side by side under one read
// lock: an animal is summed into its group as the walk comes to it, and only
// its own records are held meanwhile.
class Gathering {
public:
    // The read lock is taken before the scans are built, because members are initialised in their
    // declared order. The callback lets the side walk release that lock and captures this, so a
    // Gathering must stay where it was constructed.
    Gathering(DataContext& ctx, std::string_view procedure, FieldId groupField, WorkerProgress& progress)
        : ctx_(ctx), procedure_(procedure), progress_(progress), read_(std::in_place, ctx.db()),
          side_(ctx, procedure, 1, [this] { read_.reset(); }),
          animals_(ctx, ADATA01A::decl(), ADAMD::ANIMNUMBK, animalFields(groupField)),
          masses_(ctx, ADGRW01A::decl(), ADAWS::ANIMNUMBMEASDATEK, kMassFields),
          heights_(ctx, ADGRW02A::decl(), ADAHS::ANIMNUMBMEASDATEK, kHeightFields),
          scores_(ctx, ADGRW03A::decl(), ADACS::ANIMNUMBEVALDATEK, kScoreFields),
          matings_(ctx, ADREP02A::decl(), ADOES::ANIMLACTNUMBOESDATETIMEK, kMatingFields)
    {
        // Every scan has to stand on its first row before sums() starts, as the loop there tests
        // atRow() before it advances anything.
        for (KeyOrderScan* s : {&animals_, &masses_, &heights_, &scores_, &matings_}) side_.next(*s);
    }

    // Each chosen group's sums, by group number.
    std::map<std::uint32_t, SummarySums> sums(const std::set<std::uint32_t>& groups, Date today, Misses& misses)
    {
        // Entries come into being with the first counted animal, so a chosen group without live
        // animals has no entry and later gets no row.
        std::map<std::uint32_t, SummarySums> sums;
        while (animals_.atRow()) {
            progress_.step();
            const auto number = animals_.integer(0);
            const auto group = static_cast<std::uint32_t>(animals_.integer(2));
            // Group 0 means the animal is in no group. The status is looked up last, so a missing
            // status code is noted only for animals of the chosen groups.
            const bool counted = group != 0 && groups.count(group) && live(animals_.integer(1), misses);
            if (counted) {
                Counted c;
                c.group = group;
                c.pregnant = animals_.integer(3) != 0;
                c.lactating = animals_.integer(4) != 0;
                c.lactation = static_cast<std::uint16_t>(animals_.integer(5));
                c.lastLambing = dateOf(animals_, 6);
                measures(number, c);
                add(sums[group], c, today);
            } else {
                // An animal that is not counted must still have its side rows passed over, or the
                // four side scans would fall behind the animals and the next one would not find
                // its own records.
                measures(number, std::nullopt);
            }
            side_.next(animals_);
        }
        // Everything needed is now in memory, so the lock is released here and does not last until
        // the object is destroyed.
        read_.reset();
        return sums;
    }

private:
    // In these lists the position is what counts: the readers below ask for field 0, 1, 2 and so
    // on, so a field moved or inserted here means changing those numbers too.
    static constexpr FieldId kMassFields[] = {ADAWS::ANIMNUMB, ADAWS::MEASDATE, ADAWS::WEIGHT};
    static constexpr FieldId kHeightFields[] = {ADAHS::ANIMNUMB, ADAHS::MEASDATE, ADAHS::HEIGHT};
    static constexpr FieldId kScoreFields[] = {ADACS::ANIMNUMB, ADACS::EVALDATE, ADACS::CONDSCORE};
    static constexpr FieldId kMatingFields[] = {ADOES::ANIMNUMB, ADOES::LACTNUMB, ADOES::OESDATE, ADOES::MATDATE,
                                                ADOES::MATTIME,  ADOES::PDDATE,   ADOES::PDRESULT};

    // The order is the one sums() reads by index: 0 number, 1 in-flock status, 2 group, 3
    // pregnancy, 4 lactating, 5 lactation number, 6 last lambing.
    static std::array<FieldId, 7> animalFields(FieldId groupField)
    {
        return {ADAMD::ANIMNUMB,   ADAMD::INHRDSTATUS, groupField,          ADAMD::PREGSTATUS,
                ADAMD::LACTSTATUS, ADAMD::LACTNUMB,    ADAMD::LASTCALFDATE};
    }

    static Date dateOf(const KeyOrderScan& row, std::size_t field)
    {
        return Date(static_cast<std::int32_t>(row.integer(field)));
    }

    // The animal's records of each side table taken into `c`, or passed over
    // when it is not counted.
    void measures(std::int64_t number, std::nullopt_t)
    {
        for (KeyOrderScan* s : {&masses_, &heights_, &scores_, &matings_})
            side_.rowsOf(*s, number, false, [](const KeyOrderScan&) {});
    }
    void measures(std::int64_t number, Counted& c)
    {
        side_.rowsOf(masses_, number, true,
                     [&](const KeyOrderScan& r) { keepLatest(c.massDate, c.mass, dateOf(r, 1), r.decimal(2)); });
        side_.rowsOf(heights_, number, true, [&](const KeyOrderScan& r) {
            keepLatest(c.heightDate, c.height, dateOf(r, 1), static_cast<std::uint16_t>(r.integer(2)));
        });
        side_.rowsOf(scores_, number, true,
                     [&](const KeyOrderScan& r) { keepLatest(c.scoreDate, c.score, dateOf(r, 1), r.decimal(2)); });
        // The newest diagnosed mating of the current lactation; of two at
        // one date and time the first stored.
        std::int64_t matingRow = 0;
        // Matings are taken only for a pregnant animal, as only she adds to the days in lamb; for
        // others the rows are just passed over.
        side_.rowsOf(matings_, number, c.pregnant, [&](const KeyOrderScan& r) {
            if (r.integer(1) != c.lactation) return;
            const Date mated = dateOf(r, 3);
            // A mating counts as diagnosed when it has a mating date, a diagnosis date and a
            // diagnosis result, none of them empty.
            if (mated.isNull() || r.integer(5) == 0 || r.integer(6) == 0) return;
            const auto time = static_cast<std::int32_t>(r.integer(4));
            // Date and time are compared as a pair because the key orders rows by heat date, not
            // by mating date, so the last row read need not be the newest mating. On a full tie
            // the lower row id stays.
            const auto at = std::make_pair(mated, time), newest = std::make_pair(c.matingDate, c.matingTime);
            if (at < newest || (at == newest && r.rowid() > matingRow)) return;
            c.matingDate = mated;
            c.matingTime = time;
            // The heat date of the chosen mating is kept because add() counts the days in lamb
            // from it, not from the mating date.
            c.heatDate = dateOf(r, 2);
            matingRow = r.rowid();
        });
    }

    // Folds one animal into its group. The gain's own mass pair is not touched here; only
    // addGroup() fills it, for the flock.
    static void add(SummarySums& s, const Counted& c, Date today)
    {
        ++s.animals;
        // Animals that have not lactated yet stay out of the average: lactations 0, 1 and 2 give
        // 1.5, not 1.0.
        if (c.lactation != 0) {
            s.sumLact += c.lactation;
            ++s.cntLact;
        }
        if (c.pregnant) {
            ++s.pregnant;
            if (!c.matingDate.isNull()) s.sumDIL += daysBetween(c.heatDate, today);
        }
        if (c.lactating) {
            ++s.lactating;
            s.sumDL += daysBetween(c.lastLambing, today);   // none recorded: 0 days
        }
        if (!c.massDate[0].isNull()) {
            s.sumMass = s.sumMass + c.mass[0];
            ++s.cntMass;
            // Weighed once: the only mass is the previous one too, 0 days apart.
            const bool twice = !c.massDate[1].isNull();
            // Both mass counts grow together, so the two averages cover the same animals and their
            // difference is a true change. An animal weighed once adds the same mass to both sides
            // and so no gain.
            s.sumMassPrv = s.sumMassPrv + (twice ? c.mass[1] : c.mass[0]);
            ++s.cntMassPrv;
            if (twice) s.gainDays += static_cast<std::uint64_t>(c.massDate[0] - c.massDate[1]);
        }
        if (!c.heightDate[0].isNull()) {
            s.sumHeight += c.height[0];
            ++s.cntHeight;
            // Unlike the mass, a height has a previous value only when an earlier date exists; a
            // second measure of the same day does not count as one, and neither does it for the
            // scores below.
            if (!c.heightDate[1].isNull() && c.heightDate[1] < c.heightDate[0]) {
                s.sumHeightPrv += c.height[1];
                ++s.cntHeightPrv;
            }
        }
        if (!c.scoreDate[0].isNull()) {
            s.sumCS = s.sumCS + c.score[0];
            ++s.cntCS;
            if (!c.scoreDate[1].isNull() && c.scoreDate[1] < c.scoreDate[0]) {
                s.sumCSPrv = s.sumCSPrv + c.score[1];
                ++s.cntCSPrv;
            }
        }
    }

    // Whether the in-flock status is a live one, each status read once; one
    // not on file is noted and not counted.
    bool live(std::int64_t number, Misses& misses)
    {
        const auto status = static_cast<std::uint16_t>(number);
        // The entry is made with false before the code is read, so one lookup both finds a known
        // status and reserves a new one.
        auto [at, added] = live_.try_emplace(status, false);
        if (!added) return at->second;
        auto code = ctx_.access<GDATA02A>();
        code->clear();
        code.rec().SCNUMBER = status;
        const int rc = code->fetch(GDSCD::SCNUMBERK);
        // The reserved false stays in the map, so the next animal with this status is answered
        // from there and the miss is noted once per status, not once per animal.
        if (rc == ErrorCode::NoRecord) {
            misses.note("In-flock Status System Code record");
            return false;
        }
        if (rc != 0) {
            // The read lock is given up before the halt, so it is not held while the failure is
            // reported.
            read_.reset();
            common::haltOnFailedRead(code.manager(), procedure_, 1, rc, "Unable to Read System Code record");
        }
        const std::string_view c = clip(code.rec().SYSCODE);
        // Replaces the reserved false with the real answer for the animals that follow.
        return at->second = c == "000" || c == "001";
    }

    DataContext& ctx_;
    std::string_view procedure_;
    WorkerProgress& progress_;
    // Optional so that it can be dropped before the object ends; it has to stay declared ahead of
    // the side walk and the scans, which are built under it.
    std::optional<ReadScope> read_;
    AnimalSideWalk side_;
    KeyOrderScan animals_, masses_, heights_, scores_, matings_;
    std::map<std::uint16_t, bool> live_;
};

// Serves the header and the rows alike, as both records carry the same field names. It leaves the
// number, date, group code and description to the caller.
template <class Row>
void setFigures(Row& r, const SummaryFigures& f)
{
    r.ANIMALS = f.animals;
    r.ANIMLACTAT = f.lactating;
    r.ANIMPREG = f.pregnant;
    r.AVGDL = f.avgDL;
    r.AVGDIL = f.avgDIL;
    r.AVGLACT = f.avgLact;
    r.AVGMASS = f.avgMass;
    r.AVGHEIGHT = f.avgHeight;
    r.AVGCS = f.avgCS;
    r.AVGMASSPRV = f.avgMassPrv;
    r.AVGHEIGHTPRV = f.avgHeightPrv;
    r.AVGCSPRV = f.avgCSPrv;
    r.MASSVAR = f.massVar;
    r.ADG = f.adg;
}

struct GroupName {
    std::string code;
    std::string description;
};

// The chosen groups still on file, by number.
template <class T>
std::map<std::uint32_t, GroupName> chosenGroups(DataContext& ctx, const std::set<std::uint32_t>& chosen,
                                                WorkerProgress& progress)
{
    // The whole group table is read and matched against the choice, so a group deleted since it
    // was chosen simply does not appear and its animals are not gathered.
    std::map<std::uint32_t, GroupName> named;
    auto g = ctx.access<typename T::Groups>();
    g->clear();
    g->setOrder(T::groupKey());
    while (g->next() == 0) {
        progress.step();
        if (chosen.count(g.rec().GROUPNUMB))
            named[g.rec().GROUPNUMB] = {std::string(clip(g.rec().GROUPCODE)), std::string(clip(g.rec().GROUPDESC))};
    }
    return named;
}

// The rows and then the header of a summary, read and deleted in the
// caller's scope; false when the header is not on file.
template <class T>
bool removeSummary(DataContext& ctx, std::uint32_t number, std::string_view procedure, std::uint16_t rowStep,
                   std::uint16_t headerStep)
{
    auto h = ctx.access<typename T::Header>();
    h->clear();
    h.rec().SUMMNUMB = number;
    // The header is looked for first, so when it is gone the function returns before deleting
    // anything.
    if (h->fetch(T::numberKey()) != 0) return false;
    auto r = ctx.access<typename T::Rows>();
    r->clear();
    r.rec().SUMMNUMB = number;
    // The range holds the leading part of the key, the summary number, and leaves the group code
    // open, so the loop meets the rows of all groups of this summary and no others.
    r->setRange(T::rowKey(), 1);
    while (r->next() == 0)
        common::haltOnFailure(ctx, r->remove(), procedure, rowStep, T::rowLabel,
                              "Unable to Delete PG Summary Detail record");
    common::haltOnFailure(ctx, h->remove(), procedure, headerStep, T::headerLabel,
                          "Unable to Delete PG Summary Header record");
    return true;
}

template <class T>
std::uint32_t highestSummary(DataContext& ctx, std::string_view procedure)
{
    auto h = ctx.access<typename T::Header>();
    h->clear();
    // Positions at the largest possible number and steps back once, which lands on the highest
    // summary without reading the table through.
    h.rec().SUMMNUMB = std::numeric_limits<std::uint32_t>::max();
    h->setPosition(T::numberKey());
    const int rc = h->previous();
    if (rc == 0) return h.rec().SUMMNUMB;
    // These two codes mean that there is no earlier record: the table is empty, 0 is returned and
    // the first summary becomes number 1.
    if (rc != ErrorCode::NoRecord && rc != ErrorCode::RecordNotAvailable)
        common::GLOBALERRORHANDLER(ctx, procedure, 9, 1, rc, T::headerLabel, common::readErrorText(ctx, rc),
                                   "Unable to Read Last Record");
    return 0;
}

// The new summary, the replaced one deleted first, in one scope.
template <class T>
std::uint32_t storeSummary(DataContext& ctx, const SummaryTexts& texts,
                           const std::map<std::uint32_t, GroupName>& names,
                           const std::map<std::uint32_t, SummarySums>& sums, std::uint32_t replaced, Date today,
                           WorkerProgress& progress)
{
    progress.reset();
    progress.setText(texts.averaging);
    WriteScope scope(ctx);
    const std::string tables = std::string(T::headerLabel) + "," + T::rowLabel;
    common::haltUnlessStarted(scope, ctx, texts.compileProcedure, 10, tables);
    // The result is not needed: if another user has already deleted the old summary, there is
    // nothing left to replace and the compile goes on.
    if (replaced != 0) removeSummary<T>(ctx, replaced, texts.compileProcedure, 15, 16);
    // Taken inside the write scope and after the deletion, so the number of a replaced last
    // summary is used again. With summaries 1 to 5, replacing 5 stores a new 5, while replacing 3
    // stores 6.
    const std::uint32_t number = highestSummary<T>(ctx, texts.compileProcedure) + 1;
    // The header stands before its rows, which name it, and takes the
    // flock's figures once they are summed.
    auto h = ctx.access<typename T::Header>();
    h->clear();
    h.rec().SUMMNUMB = number;
    h.rec().SUMMDATE = today;
    common::haltOnFailure(ctx, h->insert(), texts.compileProcedure, 11, T::headerLabel,
                          "Unable to Add PG Summary Header record");
    SummarySums flock;
    auto r = ctx.access<typename T::Rows>();
    for (const auto& [group, s] : sums) {
        progress.step();
        r->clear();
        r.rec().SUMMNUMB = number;
        // at() finds the group because the sums were gathered only for the groups in names.
        r.rec().GROUPCODE = names.at(group).code;
        r.rec().GROUPDESC = names.at(group).description;
        setFigures(r.rec(), groupFigures(s));
        common::haltOnFailure(ctx, r->insert(), texts.compileProcedure, 12, T::rowLabel,
                              "Unable to Add PG Summary Detail record");
        // The flock is pooled from the raw sums and not from the rounded row figures, so rounding
        // does not add up.
        flock.addGroup(s);
    }
    // The header's buffer still holds the number and date from the insert, so only the figures are
    // set before the update.
    setFigures(h.rec(), flockFigures(flock));
    common::haltOnFailure(ctx, h->update(), texts.compileProcedure, 13, T::headerLabel,
                          "Unable to Update PG Summary Header record");
    common::commitOrHalt(scope, ctx, texts.compileProcedure, 13, tables);
    return number;
}

// The most lactating or pregnant animals a summary's row or header keeps
// (16 bits); the flock's, the sum of its groups', is the largest.
constexpr std::uint64_t kMostCounted = 65535;

// Runs before any write, so a refused compile leaves the day's old summary in place. It also keeps
// to16() from capping these two counts without notice.
std::string refusalOfCounts(const std::map<std::uint32_t, SummarySums>& sums)
{
    SummarySums flock;
    for (const auto& [group, s] : sums) flock.addGroup(s);
    // Testing the flock covers the rows too, as no group can exceed the total. Two groups of
    // 40,000 and 30,000 lactating animals each fit, but their 70,000 is refused.
    if (flock.lactating <= kMostCounted && flock.pregnant <= kMostCounted) return {};
    return "A Summary can count at most 65,535 Lactating and 65,535 Pregnant Animals:\r" +
           std::to_string(flock.lactating) + " Lactating and " + std::to_string(flock.pregnant) +
           " Pregnant Animals were Counted";
}

}  // namespace

const SummaryTexts& summaryTexts(SummaryKind kind)
{
    return kind == SummaryKind::Production ? kProduction : kFeeding;
}

// Pools by animals: 10 animals averaging 50.0 and 30 averaging 60.0 make 57.5 for the flock, not
// 55.0. The argument must be a group's own sums, not a pooled flock, because its gain pair is not
// read.
void SummarySums::addGroup(const SummarySums& g)
{
    animals += g.animals;
    if (g.lactating > 0) {
        sumDL += g.sumDL;
        lactating += g.lactating;
    }
    if (g.pregnant > 0) {
        pregnant += g.pregnant;
        sumDIL += g.sumDIL;
    }
    if (g.sumLact > 0) {
        sumLact += g.sumLact;
        cntLact += g.cntLact;
    }
    if (g.cntMassPrv > 0) {
        sumMassPrv = sumMassPrv + g.sumMassPrv;
        cntMassPrv += g.cntMassPrv;
    }
    if (g.cntMass > 0) {
        sumMass = sumMass + g.sumMass;
        cntMass += g.cntMass;
    }
    // Only groups with days between weighings enter the gain, with the masses of all their weighed
    // animals. A group whose animals were each weighed once adds neither mass nor days.
    if (g.gainDays != 0) {
        gainMass = gainMass + g.sumMass;
        gainMassPrv = gainMassPrv + g.sumMassPrv;
        gainDays += g.gainDays;
    }
    if (g.cntHeightPrv > 0) {
        sumHeightPrv += g.sumHeightPrv;
        cntHeightPrv += g.cntHeightPrv;
    }
    if (g.cntHeight > 0) {
        sumHeight += g.sumHeight;
        cntHeight += g.cntHeight;
    }
    if (g.cntCSPrv > 0) {
        sumCSPrv = sumCSPrv + g.sumCSPrv;
        cntCSPrv += g.cntCSPrv;
    }
    if (g.cntCS > 0) {
        sumCS = sumCS + g.sumCS;
        cntCS += g.cntCS;
    }
}

// For sums straight from the gathering: the gain is taken from sumMass and sumMassPrv, since a
// single group has no gain pair filled.
SummaryFigures groupFigures(const SummarySums& s)
{
    SummaryFigures f = figures(s);
    if (s.sumMass > zero1() && s.sumMassPrv > zero1() && s.gainDays > 0)
        f.adg = dailyGain(s.sumMass, s.sumMassPrv, s.gainDays);
    // Taken from the averages after rounding, so it agrees with the two printed columns: 58.3 and
    // 55.1 show 3.2.
    if (s.sumMass > zero1() && s.cntMass > 0) f.massVar = f.avgMass - f.avgMassPrv;
    return f;
}

// For sums built up with addGroup(), which alone fills the gain pair read here. Given one group's
// raw sums, it would find gainMass and gainMassPrv at zero and report a gain of 0.
SummaryFigures flockFigures(const SummarySums& s)
{
    // The flock's lactation number to 0.1 as the rows', so that the flock of
    // lactations 1, 2 and 2 reads 1.7 beside its one row, not 2.0.
    SummaryFigures f = figures(s);
    if (s.gainDays > 0) f.adg = dailyGain(s.gainMass, s.gainMassPrv, s.gainDays);
    // Needs no test, because without weighings both averages are 0.0 and so is the difference.
    f.massVar = f.avgMass - f.avgMassPrv;
    return f;
}

std::uint32_t summaryOfDay(DataContext& ctx, SummaryKind kind, Date day)
{
    return byKind(kind, [&](auto t) -> std::uint32_t {
        using T = decltype(t);
        auto h = ctx.access<typename T::Header>();
        h->clear();
        h.rec().SUMMDATE = day;
        return h->fetch(T::dateKey()) == 0 ? h.rec().SUMMNUMB : 0;
    });
}

std::string replaceQuestion(SummaryKind kind, Date today)
{
    // Parsed on the first call and kept for later ones; the picture is a constant, so the result
    // is used without a test.
    static const Picture d06 = *Picture::parse("d06");
    return std::string(summaryTexts(kind).already) + d06.format(std::int64_t{today.count()}) +
           "\r\r                          Can it be replaced?\r";
}

std::map<std::uint32_t, SummarySums> gatherGroupSums(DataContext& ctx, std::string_view procedure,
                                                     FieldId groupField, const std::set<std::uint32_t>& groups,
                                                     Date today, WorkerProgress& progress, Misses& misses)
{
    // Returns before a Gathering is built, so no lock is taken and no table is read for an empty
    // choice.
    if (groups.empty()) return {};
    Gathering gathering(ctx, procedure, groupField, progress);
    return gathering.sums(groups, today, misses);
}

SummaryCompiled CmpGroupSummary(DataContext& ctx, SummaryKind kind, std::span<const std::uint32_t> groups,
                                std::uint32_t replaced, Date today, WorkerProgress& progress)
{
    const SummaryTexts& texts = summaryTexts(kind);
    // The set removes duplicates, so a group listed twice is still one row.
    const std::set<std::uint32_t> chosen(groups.begin(), groups.end());
    SummaryCompiled compiled;
    byKind(kind, [&](auto t) {
        using T = decltype(t);
        progress.setText(texts.extracting);
        const auto names = chosenGroups<T>(ctx, chosen, progress);
        std::set<std::uint32_t> onFile;
        for (const auto& [group, name] : names) onFile.insert(group);
        // The Gathering and its read lock are gone when this call returns, before storeSummary()
        // opens its write scope.
        const auto sums =
            gatherGroupSums(ctx, texts.compileProcedure, T::animalGroup(), onFile, today, progress, compiled.misses);
        // An early return leaves the number at 0 and the old summary untouched, and still passes
        // through the progress reset below. The misses are already in the result and reach the
        // caller either way.
        if (sums.empty()) return;
        compiled.refused = refusalOfCounts(sums);
        if (!compiled.refused.empty()) return;
        compiled.number = storeSummary<T>(ctx, texts, names, sums, replaced, today, progress);
    });
    progress.reset();
    progress.setText({});
    return compiled;
}

std::uint32_t summaryOfRow(DataContext& ctx, SummaryKind kind, std::int64_t rowid)
{
    return byKind(kind, [&](auto t) -> std::uint32_t {
        using T = decltype(t);
        auto h = ctx.access<typename T::Header>();
        // The row may have been deleted since the browse listed it; then the user is told and 0
        // goes back.
        if (h->fetchRowid(rowid) == 0) return h.rec().SUMMNUMB;
        ctx.errors().recordDeleted(T::headerLabel);
        return 0;
    });
}

bool deleteGroupSummary(DataContext& ctx, SummaryKind kind, std::uint32_t number)
{
    const SummaryTexts& texts = summaryTexts(kind);
    return byKind(kind, [&](auto t) {
        using T = decltype(t);
        WriteScope scope(ctx);
        common::haltUnlessStarted(scope, ctx, texts.browseProcedure, 1, texts.summaryTables);
        if (!removeSummary<T>(ctx, number, texts.browseProcedure, 2, 3)) {
            // Nothing has been deleted at this point; the scope is closed before the user is told,
            // so it is not held open behind the message.
            scope.rollback();
            ctx.errors().recordDeleted(T::headerLabel);
            return false;
        }
        common::commitOrHalt(scope, ctx, texts.browseProcedure, 3, texts.summaryTables);
        return true;
    });
}

bool fillGroupSummaryPrint(DataContext& ctx, SummaryKind kind, std::uint32_t number)
{
    const SummaryTexts& texts = summaryTexts(kind);
    // Emptied before the summary is looked up, so after a false return the work table does not
    // still hold the rows of an earlier print.
    common::EMPTYWORKTABLE02(ctx, texts.printProcedure);
    return byKind(kind, [&](auto t) {
        using T = decltype(t);
        // Only the work table is written, so the scope is opened for that alone; the summary's own
        // tables are just read.
        WriteScope scope(ctx, Writes::WorkOnly);
        common::haltUnlessStarted(scope, ctx, texts.printProcedure, 1, "WRKTAB02");
        auto h = ctx.access<typename T::Header>();
        h->clear();
        h.rec().SUMMNUMB = number;
        // The header is fetched only to make sure the summary still exists; none of its figures go
        // into the work table here.
        if (h->fetch(T::numberKey()) != 0) {
            scope.rollback();
            ctx.errors().recordGone(T::headerLabel);
            return false;
        }
        auto r = ctx.access<typename T::Rows>();
        auto w = ctx.access<WRKTAB02>();
        r->clear();
        r.rec().SUMMNUMB = number;
        r->setRange(T::rowKey(), 1);
        while (r->next() == 0) {
            // Refers to the row buffer itself, which the next read refills, so each work record
            // must be complete and inserted before the loop goes on.
            const auto& g = r.rec();
            w->clear();
            WRK2::Record& p = w.rec();
            // The group code is stored twice, once to sort by and once to print. The work table's
            // field names are the same for feeding groups.
            p.STRSORT = g.GROUPCODE;
            p.PRODGROUP = g.GROUPCODE;
            p.PGDESC = g.GROUPDESC;
            p.ANIMNUMB = g.ANIMALS;
            p.ANIMLACTAT = g.ANIMLACTAT;
            p.ANIMPREG = g.ANIMPREG;
            p.AVGDL = g.AVGDL;
            p.AVGDIL = g.AVGDIL;
            p.AVGLACT = g.AVGLACT;
            p.AVGMASS = g.AVGMASS;
            p.AVGMASSPRV = g.AVGMASSPRV;
            p.AVGHEIGHT = g.AVGHEIGHT;
            p.AVGHEIGHTPRV = g.AVGHEIGHTPRV;
            p.AVGCS = g.AVGCS;
            p.AVGCSPRV = g.AVGCSPRV;
            p.MASSVAR = g.MASSVAR;
            p.ADG = g.ADG;
            common::haltOnFailure(ctx, w->insert(), texts.printProcedure, 2, "WRKTAB02",
                                  "Unable to Add Work Table record");
        }
        common::commitOrHalt(scope, ctx, texts.printProcedure, 1, "WRKTAB02");
        return true;
    });
}

}  // namespace vlk::analyses
