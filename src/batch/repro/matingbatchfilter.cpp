/*
 * Builds the work rows of the mating batches. A compile reads the animals, drops those of another
 * gender or outside the ticked filters, and turns each remaining one into a row through
 * candidateRow. A typed-in animal goes through candidateRow as well but not through the filter
 * here, and her row starts selected. The two sources also part ways in services, which reads the
 * matings of the lactation to fill the mating date, the number of matings and the days in lamb.
 */
#include "batch/repro/matingbatchfilter.h"

#include "batch/frame/batchrows.h"

#include "common/animal/ewestatus.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/selection/selectionchecks.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADREP02A.h"
#include "reproduction/reproductioncycle.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::batch {

using namespace vlk::dict;

namespace {

bool negativeDiagnosis(const ADOES::Record& r)
{
    // A row without a PDDATE is undiagnosed, not negative, even when its PDRESULT is 0.
    return !r.PDDATE.isNull() && r.PDRESULT == 0;
}

// The lactation's rows, latest mating first, those without a mating last.
std::vector<ADOES::Record> rowsByMating(DataContext& ctx, const ADAMD::Record& a)
{
    std::vector<ADOES::Record> rows;
    auto r = ctx.access<ADOEST99>();
    r->clear();
    r.rec().ANIMNUMB = a.ANIMNUMB;
    r.rec().LACTNUMB = a.LACTNUMB;
    // Only the first two key fields are bound, so the range holds every row of this animal and
    // lactation while the key's date part gives the order.
    r->setRange(ADOESZ::ANIMLACTNUMBMATDATETIME2DK, 2);
    while (r->next() == 0) rows.push_back(r.rec());
    return rows;
}

void services(DataContext& ctx, const ADAMD::Record& a, Date today, RowSource source, WRK2::Record& w,
              std::string_view procedure)
{
    const std::vector<ADOES::Record> rows = rowsByMating(ctx, a);
    std::uint16_t mated = 0;
    for (const auto& r : rows) mated += r.MATDATE.isNull() ? 0 : 1;
    // Undated rows sort last, so an undated first row means that no row has a mating and the count
    // is 0.
    if (rows.empty() || rows.front().MATDATE.isNull()) {
        w.MATINGS = mated;
        return;
    }
    const ADOES::Record& latest = rows.front();
    w.MATDATE = latest.MATDATE;
    if (source == RowSource::TypedIn) {
        if (latest.PDRESULT != 0) w.DAYSINLAMB = daysSince(common::servedFrom(latest), today);
        w.MATINGS = mated;
        return;
    }
    // For a ewe recorded as pregnant, the newest mating with a positive diagnosis counts, even if
    // a later mating exists. MATINGS is then the number stored on that row, not the count made
    // above: with three dated rows and a positive one holding NOSERVICES 2, the result is 2.
    if (a.PREGSTATUS != 0) {
        for (const auto& r : rows)
            if (!r.MATDATE.isNull() && !r.PDDATE.isNull() && r.PDRESULT != 0) {
                w.DAYSINLAMB = daysSince(common::servedFrom(r), today);
                w.MATINGS = r.NOSERVICES;
                break;
            }
        return;
    }
    w.MATINGS = mated;
    bool inLamb = !negativeDiagnosis(latest) || latest.RECHECK != 0;
    // A service saved without its time has no heat: here and above it stands
    // on its mating date.
    const Date served = common::servedFrom(latest);
    if (inLamb) {
        const auto heat = reproduction::newestHeat(ctx, a.ANIMNUMB, a.LACTNUMB);
        // Only a heat after the service can speak against it. Served on 1 March, a heat on 18
        // March with code "001" ends the assumption and leaves DAYSINLAMB unset here; with "003"
        // it stands unless that row is negative without a recheck.
        if (heat && heat->OESDATE > served) {
            const std::string code = systemCodeOrHalt(ctx, heat->OESCODE, procedure, 11,
                                                "Unable to Read Heat System Code record for: " +
                                                    std::string(clip(a.IDENNUMB)));
            if (code != "003")
                inLamb = false;
            else if (negativeDiagnosis(*heat))
                inLamb = heat->RECHECK != 0;
        }
    }
    if (inLamb) w.DAYSINLAMB = daysSince(served, today);
}

bool passes(DataContext& ctx, const MatingFilter& f, const ADAMD::Record& a, std::uint16_t female)
{
    // The gender test comes first, so the filter's lookups are not run for other animals.
    return a.GENDER == female && passesBatchFilter(ctx, f, a);
}

}  // namespace

MatingFilter matingFilterOf(const common::MultiAnimalCriteria& c)
{
    using namespace common;
    // Codes and limits are copied even when their box is not ticked, so they mean something only
    // together with their flag.
    MatingFilter f;
    f.flock = c.ticked(FilterFlock);
    f.flockNumber = c.FLKNUMB;
    f.breed = c.ticked(FilterBreed);
    f.breedCode = c.BRDCODE;
    f.lactation = c.ticked(FilterLactation);
    f.minLactation = c.MINLACTNUMB;
    f.maxLactation = c.MAXLACTNUMB;
    f.breedingGroups = c.ticked(FilterBreedingGroups);
    f.productionGroups = c.ticked(FilterProductionGroups);
    f.feedingGroups = c.ticked(FilterFeedingGroups);
    f.whereIsAnimal = c.ticked(FilterWhereIsAnimal);
    return f;
}

WRK2::Record candidateRow(DataContext& ctx, const ADAMD::Record& a, Date today, RowSource source,
                          std::string_view procedure)
{
    WRK2::Record w;
    w.INTNUMB = w.ANIMNUMB = a.ANIMNUMB;
    w.STRSORT = a.IDENNUMB;
    w.IDENNUMB = a.IDENNUMB;
    w.FLKNUMB = a.HRDNUMB;
    w.BRDCODE = a.BRDCODE;
    w.BRTDATE = a.BRTDATE;
    fillEweStatus(a, today, w);
    {
        auto ped = ctx.access<ZADATA01BA>();
        ped->clear();
        ped.rec().ANIMNUMB = a.ANIMNUMB;
        // Without a pedigree row the sire and dam identities are left as they are.
        if (ped->fetch(ADPSIRE::ANIMNUMBK) == 0) {
            const ADPED::Record links = ped.rec();
            w.SIREIDENNUMB = identityOf(ctx, links.SIRENUMB);
            w.BDAMIDENNUMB = identityOf(ctx, links.GDAMNUMB);
        }
    }
    fillGroupColumns(ctx, a, w);
    fillUdderHalves(ctx, a, w, procedure);
    services(ctx, a, today, source, w, procedure);
    fillLatestScores(ctx, a.ANIMNUMB, w);
    w.SELECTED = source == RowSource::TypedIn ? 1 : 0;
    return w;
}

std::uint32_t compileMatings(DataContext& ctx, const MatingFilter& f, const std::function<void(int)>& progress)
{
    // The gender code and the date are read once, so all rows are measured against the same day
    // even if the compile runs past midnight.
    const std::uint16_t female = common::GetIntSystemCodeData(ctx, "GENC", "000", "001");
    const Date today = Date::today();
    return compileRows(
        ctx, FilterProcedure, {10, 14},
        [&](const ADAMD::Record& a) -> std::optional<WRK2::Record> {
            if (!passes(ctx, f, a, female)) return std::nullopt;
            return candidateRow(ctx, a, today, RowSource::Compiled, FilterProcedure);
        },
        progress);
}

}  // namespace vlk::batch
