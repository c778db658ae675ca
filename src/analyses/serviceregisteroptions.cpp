/*
 * Fills WRKTAB01 with a service register row for each female that passes the filter block, the
 * animal group and the window's own ranges. For each one the events of her present lactation are
 * loaded once and then serve the range tests, the pregnancy status and the summary of her latest
 * service. Names, codes, sires and inseminators are looked up through helpers that live for the
 * whole compile. Within a row the order matters: the day counts read columns filled before them,
 * and the sort key is made from the finished row.
 */
#include "analyses/serviceregisteroptions.h"

#include <cmath>
#include <unordered_map>

#include "analyses/matingrows.h"
#include "common/animal/animalages.h"
#include "common/animal/ewestatus.h"
#include "common/selection/selectionchecks.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/WRKTAB01.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"

namespace vlk::analyses {

using namespace vlk::dict;

// Group 1 may sort by fields 1 to 16 except 8 and 9 (days open and weight), other groups by 1 to
// 13. So field 14 is offered to group 1 alone, and field 8 to every group but that one.
bool sortFieldOffered(std::uint8_t animalGroup, std::uint8_t sortField)
{
    if (sortField < 1 || sortField > 16) return false;
    if (animalGroup == 1) return sortField != 8 && sortField != 9;
    return sortField < 14;
}

// The first range that fails is the one told. Age, mass and services are checked only when their
// option is on, and equal bounds make a valid range.
std::optional<ServiceRangeRefusal> serviceRangeRefusal(const ServiceRegisterOptions& o)
{
    using F = ServiceRangeFocus;
    if (o.block.lactationRangeRefused()) return ServiceRangeRefusal{std::string(common::LactationRangeWarning), F::MinLactation};
    if (o.age && o.maxAge < o.minAge) return ServiceRangeRefusal{std::string(AgeRangeWarning), F::MaxAge};
    if (o.mass && o.maxMass < o.minMass) return ServiceRangeRefusal{std::string(MassRangeWarning), F::MaxMass};
    if (o.services && o.maxServices < o.minServices)
        return ServiceRangeRefusal{std::string(ServicesRangeWarning), F::MaxServices};
    return std::nullopt;
}

namespace {

// Tested against the impregnation code. "009" and "999", which countsAsHeat accepts, are no
// services.
bool isService(std::string_view code)
{
    return code == "001" || code == "002" || code == "003" || code == "004" || code == "005" || code == "006" ||
           code == "008";
}

// Tested against the oestrus code, not the impregnation code; "004" and "005" are services but no
// heats, so a female can have more services than heats.
bool countsAsHeat(std::string_view code)
{
    return code == "001" || code == "002" || code == "003" || code == "006" || code == "008" || code == "009" ||
           code == "999";
}

}  // namespace

// Empty both for number 0 and for an animal that cannot be read; callers cannot tell the two
// apart.
std::optional<ServiceSire> serviceSireOf(DataContext& ctx, std::uint32_t animal)
{
    if (animal == 0) return std::nullopt;
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a.rec().ANIMNUMB = animal;
    if (a->fetch(ADAMD::ANIMNUMBK) != 0) return std::nullopt;
    return ServiceSire{a.rec().ANIMNUMB, std::string(clip(a.rec().IDENNUMB)), std::string(clip(a.rec().NAME))};
}

namespace {

// The service sires and inseminators of a compile's rows, each read once.
class ServiceParticulars {
public:
    explicit ServiceParticulars(DataContext& ctx) : ctx_(ctx) {}
    DataContext& ctx() { return ctx_; }
    const std::optional<ServiceSire>& sire(std::uint32_t number)
    {
        auto at = sires_.find(number);
        // A sire that is not found is kept as an empty entry, so he too is looked up once. The
        // reference returned stays valid as the map grows, because unordered_map does not move its
        // elements.
        if (at == sires_.end()) at = sires_.emplace(number, serviceSireOf(ctx_, number)).first;
        return at->second;
    }
    const std::string& inseminator(std::uint32_t number)
    {
        auto at = inseminators_.find(number);
        if (at != inseminators_.end()) return at->second;
        std::string found;
        auto op = ctx_.access<GUSER06A>();
        op->clear();
        op.rec().HOPRNUMB = number;
        if (op->fetch(GUHOP::HOPRNUMBK) == 0) found = std::string(clip(op.rec().HOPRIDEN));
        return inseminators_.emplace(number, std::move(found)).first->second;
    }

private:
    DataContext& ctx_;
    std::unordered_map<std::uint32_t, std::optional<ServiceSire>> sires_;
    std::unordered_map<std::uint32_t, std::string> inseminators_;
};

// The particulars of the latest service: its sire, inseminator and donor.
void takeLatestService(ServiceParticulars& particulars, const ADOES::Record& r, const std::string& code,
                       LatestService& s)
{
    // Replaces the date of the latest heat that latestServiceOf may have set, so that heat and
    // mating dates come from the same event.
    s.heatDate = r.OESDATE;
    s.matingDate = r.MATDATE;
    s.impregnation = code;
    if (const auto& sire = particulars.sire(r.SIRENUMB)) {
        s.sire = sire->number;
        s.sireIdentity = sire->identity;
        s.sireName = sire->name;
    }
    if (r.MATHOPRNUMB != 0) s.inseminator = particulars.inseminator(r.MATHOPRNUMB);
    // The donor is read for code "004" alone; other services leave it blank.
    if (code == "004") s.donor = animalIdentity(particulars.ctx(), r.GDAMNUMB);
}

// One pass from the latest heat back counts heats, services and straws. With an unserved heat on
// 20 May and a served one on 1 May, both counting as heats, it gives 2 heats, 1 service and the
// heat date of 1 May.
LatestService latestServiceOf(ServiceParticulars& particulars, const common::LactationEvents& events,
                              CodeNames& codes)
{
    LatestService s;
    for (const ADOES::Record* at : events.byHeatLatest()) {
        const ADOES::Record& r = *at;
        if (countsAsHeat(codes.code(r.OESCODE))) {
            if (s.heats == 0) s.heatDate = r.OESDATE;
            if (s.heats < 0xFFFF) ++s.heats;
        }
        if (r.MATDATE.isNull()) continue;
        const std::string code = codes.code(r.IMPREGNATION);
        if (!isService(code)) continue;
        if (s.services < 0xFFFF) ++s.services;
        // Straws add up over all services with these two codes, not just the latest one.
        if (code == "003" || code == "006") s.straws = s.straws + r.NOSTRAWS;
        // The walk runs backwards, so the first service met is the latest; earlier ones add to the
        // counts only.
        if (s.services == 1) takeLatestService(particulars, r, code, s);
    }
    // Without a service the latest heat's date stands in as mating date, and stays empty when
    // there was no heat either.
    if (s.services == 0) s.matingDate = s.heatDate;
    return s;
}

}  // namespace

LatestService GetLatestServiceDetails(DataContext& ctx, std::uint32_t female, std::uint16_t lactation,
                                      CodeNames& codes)
{
    ServiceParticulars particulars(ctx);
    return latestServiceOf(particulars, common::LactationEvents(ctx, female, lactation), codes);
}

// The key is compared as text, so numbers are padded with zeros and dates go through sortDate.
// Three services of identity A12 give "000003-A12"; the identity at the end settles equal values.
std::string serviceSortKey(std::uint8_t field, const WRK1::Record& w)
{
    const std::string identity(clip(w.IDENNUMB));
    const auto n6 = [](std::int64_t n) { return formatPicture(n, "@n06"); };
    std::string value;
    switch (field) {
    case 2: value = clip(w.PRODGROUP); break;
    case 3: value = n6(w.NOSERVICES); break;
    case 4: value = sortDate(w.MATDATE); break;
    case 5: value = clip(w.HOPRIDEN); break;
    case 6: value = sortDate(w.LAMBDATE); break;
    case 7: value = clip(w.BDAMIDEN); break;
    case 8: value = n6(w.DAYSOPEN); break;
    case 9: value = formatPicture(w.WEIGHT, "@n05.1"); break;
    case 10: value = n6(w.DAYSINLAMB); break;
    case 11: value = clip(w.SYSCODE01); break;
    case 12: value = clip(w.BULLIDEN); break;
    case 13: value = n6(w.DAYSLACTAT); break;
    case 14: value = sortDate(w.EXPLAMBDATE); break;
    case 15: value = sortDate(w.PRJWEANDATE); break;
    case 16: value = n6(w.INTLAMBPER); break;
    // Field 1, and any number without a case, sorts by the identity alone.
    default: return identity;
    }
    return value + "-" + identity;
}

namespace {

// Counts by the same rule as latestServiceOf, a mating date and a service code, so the range test
// agrees with the number the row will show.
std::uint32_t servicesCounted(const common::LactationEvents& events, CodeNames& codes)
{
    std::uint32_t n = 0;
    for (const ADOES::Record* r : events.byMatingLatest())
        if (!r->MATDATE.isNull() && isService(codes.code(r->IMPREGNATION))) ++n;
    return n;
}

bool latestServiceSireIs(const common::LactationEvents& events, std::uint32_t sire)
{
    // Looks at the front event in mating order alone: a female whose earlier service was by this
    // sire but whose latest was not is left out.
    const auto& rows = events.byMatingLatest();
    return !rows.empty() && !rows.front()->MATDATE.isNull() && rows.front()->SIRENUMB == sire;
}

bool massInRange(DataContext& ctx, std::uint32_t female, const ServiceRegisterOptions& o)
{
    auto w = ctx.access<ADGRW01A>();
    w->clear();
    w.rec().ANIMNUMB = female;
    w->setRange(ADAWS::ANIMNUMBMEASDATEDK, 1);
    // Judges the first measurement her key range yields. A female without one fails, and a weight
    // equal to either bound passes.
    return w->next() == 0 && !(w.rec().WEIGHT < o.minMass) && !(o.maxMass < w.rec().WEIGHT);
}

// The window's own rows, after the filter block.
bool passesOwnRows(DataContext& ctx, const ADAMD::Record& f, const common::LactationEvents& events,
                   const ServiceRegisterOptions& o, Date today, CodeNames& codes)
{
    if (o.sire && !latestServiceSireIs(events, o.sireNumber)) return false;
    if (o.age) {
        if (f.BRTDATE.isNull()) return false;
        // Days over the mean month (365.25 / 12 = 30.4375), rounded to the nearest: 415 days are
        // 13.6 and count as 14 months. A female without a birth date has already failed the test.
        const auto months = static_cast<std::int64_t>(std::lround((today - f.BRTDATE) / 30.4375));
        if (months < o.minAge || months > o.maxAge) return false;
    }
    if (o.mass && !massInRange(ctx, f.ANIMNUMB, o)) return false;
    if (o.services) {
        const std::uint32_t n = servicesCounted(events, codes);
        if (n < o.minServices || n > o.maxServices) return false;
    }
    return true;
}

void fillService(const LatestService& s, WRK1::Record& w)
{
    w.NOSERVICES = s.services;
    w.NOHEATS = s.heats;
    // Services before heats: two services in three heats show as "2/3".
    w.SERVHEAT = std::to_string(s.services) + "/" + std::to_string(s.heats);
    w.OESDATE = s.heatDate;
    w.MATDATE = s.matingDate;
    w.SYSCODE01 = s.impregnation;
    w.ANIMNUMB = s.sire;
    // Whole: the register's column prints its first eight characters, its
    // summary of the sires all of them, so that sires whose identities begin
    // alike (a flock's prefix and year) stand apart there.
    w.BULLIDEN = s.sireIdentity;
    w.NAME = s.sireName;
    w.HOPRIDEN = s.inseminator;
    w.BDAMIDEN = s.donor;
    w.SEMUSED = s.straws;
}

// The day counts of her cycle; a count whose date is missing or later than
// the date it runs to stays blank.
void fillDayCounts(const ADAMD::Record& f, Date today, WRK1::Record& w)
{
    // Runs after the status, service and lambing columns are filled, since it reads PREGSTATUS,
    // OESDATE, MATDATE and LAMBDATE from the row.
    const bool lambed = f.LACTNUMB > 0;
    if (lambed && f.LACTSTATUS != 0) w.DAYSLACTAT = daysBetween(f.LASTCALFDATE, today);
    if (lambed && f.PREGSTATUS != 0) w.INTLAMBPER = daysBetween(f.LASTCALFDATE, f.EXPCALFDATE);
    const bool inLamb = w.PREGSTATUS == "P" || w.PREGSTATUS == "M";
    if (inLamb) w.DAYSINLAMB = daysBetween(w.OESDATE, today);
    // Open days need a running lactation count above 0. In lamb they stop at the mating: lambed on
    // 1 March and mated on 20 April gives 50; otherwise they run to today.
    if (w.DAYSLACTAT > 0) w.DAYSOPEN = inLamb ? daysBetween(w.LAMBDATE, w.MATDATE) : daysBetween(w.LAMBDATE, today);
}

// What each row reads beside the female's own records, read once per compile.
struct ServiceCompile {
    DataContext& ctx;
    GroupCodes groups;
    CodeNames codes;
    common::EventCodes eventCodes;
    FlockBreedParameters parameters;
    ServiceParticulars particulars;
    ParentReader parents;
};

void fillServiceRow(ServiceCompile& c, const ADAMD::Record& f, const common::LactationEvents& events, Date today,
                    WRK1::Record& w)
{
    w.INTNUMB = f.ANIMNUMB;
    w.IDENNUMB = f.IDENNUMB;
    w.FLKNUMB = f.HRDNUMB;
    w.LACTNUMB = f.LACTNUMB;
    w.LAMBDATE = f.LASTCALFDATE;
    w.PRJWEANDATE = f.PROJDRYDATE;
    w.EXPLAMBDATE = f.EXPCALFDATE;
    DataContext& ctx = c.ctx;
    // Cut to the first letter, which fillDayCounts compares with "P" and "M".
    w.PREGSTATUS = common::PregnancyStatusOf(ctx, f, events, today, c.eventCodes).substr(0, 1);
    fillService(latestServiceOf(c.particulars, events, c.codes), w);
    const ParentIdentities parents = c.parents.of(f.ANIMNUMB);
    w.SIREIDEN = parents.sireIdentity;
    w.DAMIDEN = parents.damIdentity;
    w.BRD_GROUP = c.groups.breedingGroup(f.BRDGNUMB);
    w.PRODGROUP = c.groups.productionGroup(f.PRODNUMB);
    w.FEEDGROUP = c.groups.feedingGroup(f.FEEDNUMB);
    const LatestMeasures measures = latestMeasuresSince(ctx, f.ANIMNUMB, f.LASTCALFDATE);
    w.WEIGHT = measures.weight;
    w.CONDSCORE = measures.score;
    // The earliest breeding date is worked out only for a female that has not lambed, has a birth
    // date and has parameters for her flock and breed; otherwise the column stays blank.
    w.DATEAGE = dateOrAge(f, today, 0);
    if (f.LACTNUMB == 0 && !f.BRTDATE.isNull() && c.parameters.of(f))
        w.VWPENDDATE = common::CalcMinBreedingDate(ctx, clip(f.BRDCODE), f.HRDNUMB, f.BRTDATE);
    fillDayCounts(f, today, w);
}

}  // namespace

CompileOutcome compileServiceRegister(DataContext& ctx, const ServiceRegisterOptions& o, Date today,
                                      WorkerProgress& progress)
{
    CompileOutcome result;
    common::EMPTYWORKTABLE01(ctx, kServiceRegister);
    ServiceCompile c{ctx,
                     GroupCodes(ctx),
                     CodeNames(ctx),
                     common::EventCodes(ctx),
                     FlockBreedParameters(ctx),
                     ServiceParticulars(ctx),
                     ParentReader(ctx)};
    CompileRows rows(ctx, kServiceRegister, 12, "WRKTAB01", progress);
    auto row = ctx.access<WRKTAB01>();
    walkFemales(ctx, o.block, rows, [&](const ADAMD::Record& f) {
        // Type "C" takes females of any pregnancy status; other types keep the chosen group.
        // Testing this first spares the others the reading of their events.
        if (o.type != "C" && f.PREGSTATUS != o.animalGroup) return;
        const common::LactationEvents events(ctx, f.ANIMNUMB, f.LACTNUMB);
        if (!passesOwnRows(ctx, f, events, o, today, c.codes)) return;
        // Cleared for each female, because several columns are set only under conditions and would
        // otherwise keep the values of the row before.
        row->clear();
        fillServiceRow(c, f, events, today, row.rec());
        row.rec().STRSORT = serviceSortKey(o.sortField, row.rec());
        rows.add(row.manager(), 13);
    });
    rows.commit();
    result.rows = rows.added();
    // Told once after the walk, for the parameters that c.parameters could not find while the rows
    // were filled.
    c.parameters.warn(result, "Their Earliest Breeding Dates were left blank.");
    return result;
}

}  // namespace vlk::analyses
