/*
 * Builds one WRKTAB01 row for each ewe that walkFemales hands over, drawing on the events of her
 * current lactation. CompileReproductionList empties the table, sets up one ListCompile whose
 * readers and caches serve the whole run, and has fillListRow fill each row. The events are loaded
 * once per ewe and then give her pregnancy status, services, heats and remarks. The service count
 * must be in the row before fillStates runs, since the recommended sire depends on it.
 * GetServiceHistory offers the same service logic for a single ewe outside the compile.
 */
#include "analyses/reproductionlistoptions.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "analyses/matingrows.h"
#include "common/animal/animalages.h"
#include "common/animal/ewestatus.h"
#include "common/animal/recommendedsire.h"
#include "common/selection/selectionchecks.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/WRKTAB01.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::analyses {

using namespace vlk::dict;

namespace {

// A service's sire as the slots show him: his whole identity number without
// leading blanks (cut to its first eight characters, two rams of one flock
// and year would read alike); each sire read once.
class SlotSires {
public:
    explicit SlotSires(DataContext& ctx) : ctx_(ctx) {}
    const std::string& of(std::uint32_t sire)
    {
        // The result is stored whatever animalIdentity returns, so a sire without an identity is
        // not looked up again either. The returned reference stays valid as the map grows, because
        // an unordered_map does not move its elements.
        auto at = read_.find(sire);
        if (at == read_.end()) at = read_.emplace(sire, animalIdentity(ctx_, sire)).first;
        return at->second;
    }
    ServiceSlot slotOf(const ADOES::Record& r) { return ServiceSlot{r.MATDATE, r.MATTIME, of(r.SIRENUMB)}; }

private:
    DataContext& ctx_;
    std::unordered_map<std::uint32_t, std::string> read_;
};

// Option 1: the first, the second, and the last of the later services (its
// date with its own sire, blank when it has none).
Date firstSecondAndLast(const common::LactationEvents& events, SlotSires& sires, ServiceHistory& h)
{
    Date last;
    for (const ADOES::Record* r : events.byMatingDate()) {
        if (r->MATDATE.isNull()) continue;
        // The count so far picks the slot: 0, then 1, then 2 for each later service, which
        // overwrites the one before. With five services the slots end up holding the first, the
        // second and the fifth.
        h.shown[std::min<std::size_t>(h.services, 2)] = sires.slotOf(*r);
        // Stops at 65535; a wrap to 0 would send the next service back to slot 1 and make a served
        // ewe look unserved.
        if (h.services < 0xFFFF) ++h.services;
        last = r->MATDATE;
    }
    return last;
}

// Option 2: the last three services, the oldest of them in slot 1.
Date lastThree(const common::LactationEvents& events, SlotSires& sires, ServiceHistory& h)
{
    std::vector<ServiceSlot> latest;
    for (const ADOES::Record* r : events.byMatingLatest()) {
        if (r->MATDATE.isNull()) continue;
        // Rows come latest first, so the first three dated ones are kept. The count still goes on
        // past them, since it covers the whole lactation.
        if (latest.size() < 3) latest.push_back(sires.slotOf(*r));
        if (h.services < 0xFFFF) ++h.services;
    }
    // Turns the order round: with three kept, the latest goes to shown[2] and the oldest to
    // shown[0]. With two, shown[0] and shown[1] are filled and shown[2] stays blank.
    for (std::size_t i = 0; i < latest.size(); ++i) h.shown[latest.size() - 1 - i] = latest[i];
    return latest.empty() ? Date() : latest.front().date;
}

ServiceHistory serviceHistoryOf(const common::LactationEvents& events, SlotSires& sires, std::uint8_t option)
{
    ServiceHistory h;
    Date last;
    // The option decides the slots and the date of the last service; with a value other than 1 or
    // 2 the slots stay blank and the count stays 0.
    if (option == 1)
        last = firstSecondAndLast(events, sires, h);
    else if (option == 2)
        last = lastThree(events, sires, h);
    int taken = 0;
    for (const ADOES::Record* r : events.byHeatLatest()) {
        // Goes back from the latest heat and stops at the first row that also has a mating date,
        // since heats before it belong to the time before that service. It stops as well once two
        // heats are taken.
        if (taken == 2 || !r->MATDATE.isNull()) break;
        // Passes over a heat dated on or before the last service, so a heat noted on the service
        // day itself is not shown as a return to heat.
        if (!(r->OESDATE > last)) continue;
        (taken++ == 0 ? h.heat1 : h.heat2) = r->OESDATE;
    }
    return h;
}

// The remarks of the row that tells her state, else her own.
std::string eweRemarks(const common::LactationEvents& events, const ADAMD::Record& ewe, std::uint16_t services)
{
    std::string text;
    const auto first = [](const common::LactationEvents::Rows& rows) {
        return rows.empty() ? nullptr : rows.front();
    };
    // Three states pick the row: served with a pregnancy status takes the latest diagnosis, served
    // without one the latest mating, and not served the latest heat. A row that lacks the date in
    // question gives no text.
    if (services != 0 && ewe.PREGSTATUS != 0) {
        const ADOES::Record* r = first(events.byDiagnosisLatest());
        if (r && !r->PDDATE.isNull()) text = r->PDRemarks;
    } else if (services != 0) {
        const ADOES::Record* r = first(events.byMatingLatest());
        if (r && !r->MATDATE.isNull()) text = r->MatRemarks;
    } else {
        const ADOES::Record* r = first(events.byHeatLatest());
        if (r && !r->OESDATE.isNull()) text = r->OesRemarks;
    }
    // The first 255 characters alone decide whether the remark is blank; when they are not, the
    // text is returned in full.
    if (clip(std::string_view(text).substr(0, 255)).empty()) return ewe.Remarks;
    return text;
}

}  // namespace

ServiceHistory GetServiceHistory(DataContext& ctx, std::uint32_t ewe, std::uint16_t lactation, std::uint8_t option)
{
    SlotSires sires(ctx);
    // The events are a temporary that lives until the call returns, which is enough because the
    // history holds copies of dates, times and identities.
    return serviceHistoryOf(common::LactationEvents(ctx, ewe, lactation), sires, option);
}

Date GetVWPEndDate(const HDHBT::Record& params, Date lastLambing)
{
    // With a MINVWP of 50, a lambing on 1 March gives 20 April.
    return lastLambing.addDays(params.MINVWP);
}

std::string GetListRecommendedSire(DataContext& ctx, std::uint32_t ewe, std::uint16_t services, Date lastLambing,
                                   const HDHBT::Record& params, bool* missing)
{
    const auto r = common::latestRecommendation(ctx, ewe, "N");
    // A recommendation made on the lambing day itself still counts; one made earlier belongs to
    // the previous lactation.
    if (!r || r->RECODATE < lastLambing) return {};
    const std::uint32_t sire = common::recommendedSire(*r, services, params).sire;
    if (sire == 0) return {};
    std::string identity = animalIdentity(ctx, sire);
    // The flag is set but never cleared here, so the caller must start it at false. A
    // recommendation that yields sire 0 returns earlier and is not reported as missing.
    if (identity.empty() && missing) *missing = true;
    return identity;
}

namespace {

// What the rows of one compile share. It is filled by position in CompileReproductionList, so the
// order of the members matters, and misses refers to the outcome there, which must outlive it.
struct ListCompile {
    DataContext& ctx;
    GroupCodes groups;
    FlockBreedParameters parameters;
    common::EventCodes eventCodes;
    SlotSires sires;
    ParentReader parents;
    Misses& misses;
    std::uint8_t option;
    Date today;
};

void fillStates(ListCompile& c, const ADAMD::Record& e, const HDHBT::Record* params, WRK1::Record& w)
{
    const bool lactating = e.LACTSTATUS == 1;
    // L is lactating, D is not lactating but has lambed, H has lactation number 0. A LACTSTATUS of
    // 0 with LACTNUMB 2 therefore gives D.
    w.LACTSTATUS = std::string(1, lactating ? 'L' : e.LACTNUMB != 0 ? 'D' : 'H');
    if (lactating) w.DAYSLACTAT = daysBetween(e.LASTCALFDATE, c.today);
    // A ewe in lactation 0 has no lambing to count from, so her date comes from her birth date. A
    // dry ewe matches neither branch and keeps a blank date, as does one without parameters.
    if (e.LACTNUMB == 0 && params && !e.BRTDATE.isNull())
        w.VWPENDDATE = common::CalcMinBreedingDate(c.ctx, clip(e.BRDCODE), e.HRDNUMB, e.BRTDATE);
    else if (lactating && params)
        w.VWPENDDATE = GetVWPEndDate(*params, e.LASTCALFDATE);
    w.DATEAGE = dateOrAge(e, c.today, 2);
    if (e.PREGSTATUS == 0 && params) {
        bool missing = false;
        // Reads NOSERVICES from the row, so fillListRow must have set it before.
        w.BULLIDEN = GetListRecommendedSire(c.ctx, e.ANIMNUMB, w.NOSERVICES, e.LASTCALFDATE, *params, &missing);
        if (missing) c.misses.note("Recommended Sire record");
    }
}

void fillListRow(ListCompile& c, const ADAMD::Record& e, WRK1::Record& w)
{
    w.INTNUMB = e.ANIMNUMB;
    w.STRSORT = e.IDENNUMB;
    w.IDENNUMB = e.IDENNUMB;
    w.FLKNUMB = e.HRDNUMB;
    w.LAMBDATE = e.LASTCALFDATE;
    w.LACTNUMB = e.LACTNUMB;
    w.PRJWEANDATE = e.PROJDRYDATE;
    w.EXPLAMBDATE = e.EXPCALFDATE;
    const common::LactationEvents events(c.ctx, e.ANIMNUMB, e.LACTNUMB);
    // Filled by the status call below, so DAYSINLAMB can be taken from it only afterwards.
    common::PregnancyFigures figures;
    w.PREGSTATUS = common::PregnancyStatusOf(c.ctx, e, events, c.today, c.eventCodes, &figures).substr(0, 1);
    w.DAYSINLAMB = figures.daysSinceService;
    const ServiceHistory h = serviceHistoryOf(events, c.sires, c.option);
    w.NOSERVICES = h.services;
    w.MATDATE1 = h.shown[0].date, w.MATTIME1 = h.shown[0].time, w.SIREIDEN1 = h.shown[0].sire;
    w.MATDATE2 = h.shown[1].date, w.MATTIME2 = h.shown[1].time, w.SIREIDEN2 = h.shown[1].sire;
    w.MATDATE3 = h.shown[2].date, w.MATTIME3 = h.shown[2].time, w.SIREIDEN3 = h.shown[2].sire;
    w.OESDATE1 = h.heat1;
    w.OESDATE2 = h.heat2;
    w.BRD_GROUP = c.groups.breedingGroup(e.BRDGNUMB);
    w.PRODGROUP = c.groups.productionGroup(e.PRODNUMB);
    w.FEEDGROUP = c.groups.feedingGroup(e.FEEDNUMB);
    // Mirrors the branches of fillStates that use parameters. A new use there must be added here
    // too, or it will be handed a null pointer for the ewes left out.
    const bool needsParameters = e.LACTSTATUS == 1 || e.LACTNUMB == 0 || e.PREGSTATUS == 0;
    fillStates(c, e, needsParameters ? c.parameters.of(e) : nullptr, w);
    const LatestMeasures measures = latestMeasuresSince(c.ctx, e.ANIMNUMB, e.LASTCALFDATE);
    w.WEIGHT = measures.weight;
    w.CONDSCORE = measures.score;
    const ParentIdentities parents = c.parents.of(e.ANIMNUMB);
    w.SIREIDEN = parents.sireIdentity;
    w.DAMIDEN = parents.damIdentity;
    w.Remarks = eweRemarks(events, e, h.services);
}

}  // namespace

CompileOutcome CompileReproductionList(DataContext& ctx, const ReproductionListOptions& o, Date today,
                                       WorkerProgress& progress)
{
    CompileOutcome result;
    // Comes before the first row is added, so rows of an earlier compile do not mix with the new
    // ones.
    common::EMPTYWORKTABLE01(ctx, kReproductionList);
    ListCompile c{ctx,           GroupCodes(ctx), FlockBreedParameters(ctx), common::EventCodes(ctx), SlotSires(ctx),
                  ParentReader(ctx), result.misses, o.serviceOption, today};
    CompileRows rows(ctx, kReproductionList, 16, "WRKTAB01", progress);
    auto row = ctx.access<WRKTAB01>();
    walkFemales(ctx, o.block, rows, [&](const ADAMD::Record& e) {
        // Fields that do not apply to a ewe are left untouched by the fill, so without this they
        // would show the values of the ewe before her.
        row->clear();
        fillListRow(c, e, row.rec());
        rows.add(row.manager(), 17);
    });
    rows.commit();
    result.rows = rows.added();
    // Comes after the walk, when the flocks and breeds without parameters have all been met.
    c.parameters.warn(result, "Their VWP End Dates and Recommended Sires were left blank.");
    return result;
}

}  // namespace vlk::analyses
