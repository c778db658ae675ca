/*
 * Counts heats, services and pregnancy diagnoses into statistics rows per operator and per sire.
 * Both compile functions take a read scope, walk the chosen ewes with forEachEwe and read the
 * ADREP02A records of each. CompileMatingStatistics goes by heat and mating dates and fills three
 * sections through countHeatRecord; CompilePDStatistics goes by the diagnosis date and fills the
 * service operators alone. SectionRows finds or creates the row for a number and applies each
 * count to the section's totals as well, so a row exists only for a number that was met.
 */
#include "analyses/reproductionstatisticsoptions.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "analyses/serviceregisteroptions.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GUSER06A.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/readscope.h"
#include "runtime/tablemanager.h"
#include "runtime/workerprogress.h"

namespace vlk::analyses {

using namespace vlk::dict;
using reports::StatisticsRow;
using reports::StatisticsSection;

namespace {

constexpr std::uint32_t kNoOperator = 65535;
constexpr std::uint32_t kNoSire = 4294967295u;
// The last cell of a lactation array holds the sum of the others. The groups 0 to 3 must stay
// below it, or a count would land twice in one cell.
constexpr std::size_t kTotal = reports::kLactationGroups - 1;

// Lactations 0, 1 and 2 have their own group and later ones share group 3, so lactation 5 counts
// in 3.
std::size_t lactationGroup(std::uint16_t lactation) { return std::min<std::size_t>(lactation, 3); }

// Pregnant, not pregnant, re-check; not PD'd without a PD date.
std::size_t outcomeOf(const ADOES::Record& r)
{
    // Tested first, so a result or a re-check mark without a date still counts as not diagnosed.
    // After that a positive result outweighs a re-check mark.
    if (r.PDDATE.isNull()) return 3;
    if (r.PDRESULT != 0) return 0;
    return r.RECHECK != 0 ? 2 : 1;
}

// The third PD when its date is the third's, else the second's, else the first.
std::size_t pdNumberOf(const ADOES::Record& r)
{
    // The later number wins when dates coincide: if all three are the same day, the result is 2.
    // PDDATE has to be set, since a null one would match a null PDDATE3; CompilePDStatistics
    // filters on the date before it calls.
    if (r.PDDATE == r.PDDATE3) return 2;
    return r.PDDATE == r.PDDATE2 ? 1 : 0;
}

// The rows of a section by the number the records hold; a number that is
// not on file (and 0) counts in the section's "not available" row.
class SectionRows {
public:
    // Keeps references to the section and the misses, so both must outlive this object.
    SectionRows(DataContext& ctx, StatisticsSection& section, Misses& misses, bool sires)
        : ctx_(ctx), section_(section), misses_(misses), sires_(sires)
    {
    }
    // Applies `count` to the row of `number` and to the section's totals.
    template <class Count>
    void count(std::uint32_t number, Count count)
    {
        // The same function runs twice, on the row and on the totals, so it should do nothing but
        // add to the row it is given.
        count(section_.rows[rowOf(number)]);
        count(section_.totals);
    }

private:
    std::size_t rowOf(std::uint32_t number)
    {
        // Answers repeated numbers without a read. Rows are remembered by index and not by
        // address, because a growing vector moves its elements.
        if (const auto at = byNumber_.find(number); at != byNumber_.end()) return at->second;
        std::optional<StatisticsRow> who = sires_ ? sire(number) : flockOperator(number);
        // The "not available" row stands apart from any record's own number.
        const std::int64_t key = who ? std::int64_t{who->number} : -1;
        // The size is taken before the row is appended, so it is the index of the new row. All
        // numbers without a record share key -1: if operator 12 is not on file, 12 and 0 both lead
        // to the same row.
        auto [at, added] = byRow_.try_emplace(key, section_.rows.size());
        if (added) section_.rows.push_back(who ? std::move(*who) : notAvailable());
        // Numbers not on file are remembered too, so each is looked up and noted once per section.
        byNumber_.emplace(number, at->second);
        return at->second;
    }
    StatisticsRow notAvailable() const
    {
        StatisticsRow r;
        r.number = sires_ ? kNoSire : kNoOperator;
        r.identity = "zzzz";
        r.name = std::string(sires_ ? NoSireText : NoOperatorText);
        return r;
    }
    // Nullopt for 0 and for a number not on file (named once).
    std::optional<StatisticsRow> flockOperator(std::uint32_t number)
    {
        // Zero means that no operator was entered, so it goes to the "not available" row without
        // being noted as a missing record.
        if (number == 0) return std::nullopt;
        auto op = ctx_.access<GUHOPR99>();
        op->clear();
        op.rec().HOPRNUMB = static_cast<std::uint16_t>(number);
        if (op->fetch(GUHOPZ::HOPRNUMBK) != 0) {
            misses_.note("Flock Operator record");
            return std::nullopt;
        }
        StatisticsRow r;
        r.number = number;
        r.identity = std::string(clip(op.rec().HOPRIDEN));
        r.name = std::string(clip(op.rec().HOPRNAME));
        return r;
    }
    std::optional<StatisticsRow> sire(std::uint32_t number)
    {
        const auto found = serviceSireOf(ctx_, number);
        if (!found) {
            // Zero is looked up like other numbers, but a failure for it is not noted.
            if (number != 0) misses_.note("Master Animal record");
            return std::nullopt;
        }
        StatisticsRow r;
        r.number = number;
        r.identity = found->identity;
        r.name = found->name;
        return r;
    }

    DataContext& ctx_;
    StatisticsSection& section_;
    Misses& misses_;
    bool sires_;
    std::map<std::uint32_t, std::size_t> byNumber_;   // as the records hold it
    std::map<std::int64_t, std::size_t> byRow_;       // as the row stands; -1 the "not available" row
};

// Every ewe of the flock and breed, whatever her in-flock status: `each`
// with her number and identity. False once the user cancelled.
template <class Each>
bool forEachEwe(DataContext& ctx, const FertilityChoice& c, WorkerProgress& progress, Each each)
{
    auto ewes = ctx.access<ADATA01A>();
    ewes->clear();
    ewes.rec().GENDER = femaleGender(ctx);
    // Limits the walk to the gender set just above, so that value must be in the record before the
    // range is set.
    ewes->setRange(ADAMD::GENDERK, 1);
    while (ewes->next() == 0) {
        if (progress.cancelled()) return false;
        progress.step();
        const ADAMD::Record& e = ewes.rec();
        // Flock 0 and breed "000" stand for no restriction.
        if (c.flock != 0 && e.HRDNUMB != c.flock) continue;
        if (c.breed != "000" && clip(e.BRDCODE) != c.breed) continue;
        each(e.ANIMNUMB, std::string(clip(e.IDENNUMB)));
    }
    return true;
}

std::string missingCode(const std::string& identity, const char* what, Date date)
{
    // The first letter of the record's name picks the code's name: "Heat" gives Oestrus, and
    // "Mating" gives Impregnation.
    return identity + " has a " + what + " Record without an " + (what[0] == 'H' ? "Oestrus" : "Impregnation") +
           " Code? (" + formatPicture(date, "@d06B") + ")";
}

bool withinReproductionStatistics(Date d, const FertilityChoice& c)
{
    // Both end days belong to the period, and a null date is outside it.
    return !d.isNull() && c.start <= d && d <= c.end;
}

// Each section keeps its own rows and lookups, so an operator who notes heats and also serves has
// a row in both. The statistics passed in must outlive this object.
struct Sections {
    Sections(DataContext& ctx, reports::ReproductionStatistics& s, Misses& m)
        : heats(ctx, s.heatOperators, m, false), services(ctx, s.serviceOperators, m, false), sires(ctx, s.sires, m, true)
    {
    }
    SectionRows heats, services, sires;
};

// One heat record of the mating analysis; false ends the ewe's records.
bool countHeatRecord(const ADOES::Record& r, const std::string& identity, const FertilityChoice& c, CodeNames& codes,
                     Sections& s, CompileOutcome& outcome)
{
    // A record without a heat code is left out whole, its service included, and the walk goes on.
    // The warning is given whatever the record's date.
    if (r.OESCODE == 0) {
        outcome.warnings.push_back(missingCode(identity, "Heat", r.OESDATE));
        return true;
    }
    const std::string heatCode = codes.code(r.OESCODE);
    const std::size_t l = lactationGroup(r.LACTNUMB);
    std::string impregnation;
    if (!r.MATDATE.isNull()) {
        if (r.IMPREGNATION == 0) {
            outcome.warnings.push_back(missingCode(identity, "Mating", r.MATDATE));
            return true;
        }
        impregnation = codes.code(r.IMPREGNATION);
    }
    const std::size_t o = outcomeOf(r);
    // A mating coded "007" does not count as a service, neither here nor in the sections further
    // down.
    const bool served = !r.MATDATE.isNull() && impregnation != "007";
    // Goes by the heat date, and the service is credited to the heat's operator whenever the
    // mating took place. With a period ending 30 June, a heat on that day served on 1 July adds a
    // heat and a service here, but nothing to the service and sire sections.
    if (withinReproductionStatistics(r.OESDATE, c) && heatCode != "007")
        s.heats.count(r.OESHOPRNUMB, [&](StatisticsRow& row) {
            ++row.heats[l];
            ++row.heats[kTotal];
            if (!served) return;
            ++row.services[l];
            ++row.services[kTotal];
            ++row.outcomes[o];
        });
    if (r.MATDATE.isNull() || r.MATDATE > c.end) return true;
    // Ends this ewe's records, which relies on the key handing them over latest first. Records
    // without a mating date do not end them.
    if (r.MATDATE < c.start) return false;
    if (impregnation == "007") return true;
    const auto service = [&](StatisticsRow& row) {
        ++row.services[l];
        ++row.services[kTotal];
        ++row.outcomes[o];
    };
    // The operator's and the sire's section receive the same service, so their totals agree.
    s.services.count(r.MATHOPRNUMB, service);
    s.sires.count(r.SIRENUMB, service);
    return true;
}

}  // namespace

CompiledStatistics CompileMatingStatistics(DataContext& ctx, const ReproductionStatisticsOptions& options,
                                           WorkerProgress& progress)
{
    CompiledStatistics done;
    done.statistics.start = options.choice.start;
    done.statistics.end = options.choice.end;
    progress.setText("Gather the Reproduction Activities (Mating Date)...");
    ReadScope read(ctx.db());
    CodeNames codes(ctx, &done.outcome.misses);
    // Holds references into done, so done must be declared before it.
    Sections sections(ctx, done.statistics, done.outcome.misses);
    auto heats = ctx.access<ADREP02A>();
    // When the user cancels, the walk ends and the counts gathered so far are returned.
    forEachEwe(ctx, options.choice, progress, [&](std::uint32_t ewe, const std::string& identity) {
        heats->clear();
        heats.rec().ANIMNUMB = ewe;
        // One key part is fixed, the animal number, so the range covers all lactations of this
        // ewe.
        heats->setRange(ADOES::ANIMLACTNUMBOESDATETIME3DK, 1);
        while (heats->next() == 0)
            if (!countHeatRecord(heats.rec(), identity, options.choice, codes, sections, done.outcome)) break;
    });
    progress.setText("");
    return done;
}

CompiledStatistics CompilePDStatistics(DataContext& ctx, const ReproductionStatisticsOptions& options,
                                       WorkerProgress& progress)
{
    CompiledStatistics done;
    done.statistics.start = options.choice.start;
    done.statistics.end = options.choice.end;
    progress.setText("Gather the Reproduction Activities (PD Date)...");
    ReadScope read(ctx.db());
    CodeNames codes(ctx, &done.outcome.misses);
    SectionRows operators(ctx, done.statistics.serviceOperators, done.outcome.misses, false);
    // Uncoded records are summed over all ewes and give one warning at the end, unlike the mating
    // analysis, which names each ewe.
    std::uint32_t uncoded = 0;
    auto pds = ctx.access<ADREP02A>();
    forEachEwe(ctx, options.choice, progress, [&](std::uint32_t ewe, const std::string&) {
        pds->clear();
        pds.rec().ANIMNUMB = ewe;
        pds->setRange(ADOES::ANIMLACTNUMBPDDATE2DK, 1);
        while (pds->next() == 0) {
            const ADOES::Record& r = pds.rec();
            // Moves on to the next record instead of ending the ewe, so this loop does not depend
            // on the order of the dates.
            if (!withinReproductionStatistics(r.PDDATE, options.choice) || r.MATDATE.isNull()) continue;
            if (r.IMPREGNATION == 0) {
                ++uncoded;
                continue;
            }
            if (codes.code(r.IMPREGNATION) == "007") continue;
            // The date is known to be set here, so the outcome is 0, 1 or 2 and never the
            // undiagnosed 3.
            const std::size_t o = outcomeOf(r), n = pdNumberOf(r);
            // A service count of 0 on a pregnant record counts as a first service.
            const std::size_t service = std::clamp<std::size_t>(r.NOSERVICES, 1, 3) - 1;
            operators.count(r.MATHOPRNUMB, [&](StatisticsRow& row) {
                ++row.pds;
                ++row.outcomes[o];
                ++row.pdResults[o][n];
                // In this analysis services is indexed by service number and not by lactation
                // group, and it counts only ewes found pregnant at the first diagnosis. A
                // NOSERVICES of 0 or 1 goes to index 0, 2 to index 1, and 5 to index 2.
                if (o == 0 && n == 0) ++row.services[service];
            });
        }
    });
    if (uncoded != 0)
        done.outcome.warnings.push_back(std::to_string(uncoded) +
                                        " Mating Record(s) without an Impregnation Code were left out of the PD "
                                        "Analysis.");
    progress.setText("");
    return done;
}

}  // namespace vlk::analyses
