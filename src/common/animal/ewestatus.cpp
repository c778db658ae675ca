/*
 * Derives status letters from the flags on a ewe's master record and, for pregnancy, refines them
 * with the events of her current lactation. GetPregnancyStatus reads the master record and hands
 * it to the PregnancyStatusOf that checks gender and decides whether events are needed; that one
 * calls the overload holding the rules. LactationEvents reads the rows once and keeps them sorted
 * in four orders, so the rules walk memory instead of the table. GetLactationStatus needs no
 * events.
 */
#include "common/animal/ewestatus.h"

#include <algorithm>
#include <limits>

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"

namespace vlk::common {

using namespace vlk::dict;

namespace {

// Clamps before narrowing, because a bare cast would wrap: as an unsigned 16-bit count, -3 becomes
// 0 rather than 65533, and 70000 becomes 65535.
template <class T>
T held(std::int32_t days)
{
    return static_cast<T>(std::clamp<std::int32_t>(days, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

template <class T>
void put(T* out, const T& value)
{
    if (out) *out = value;
}

// Reads the ewe's master record into `master`; a missing one ends the
// procedure.
void readEwe(Table<ZADATA01AZ>& master, std::uint32_t ewe, std::string_view procedure)
{
    master->clear();
    master.rec().ANIMNUMB = ewe;
    fetchOrHalt(master.manager(), ADAMDZ::ANIMNUMBK, procedure, 1,
                "Unable to Read Master Animal Record: (" + std::to_string(ewe) + ")");
}

// A result of 0 counts as negative only with a diagnosis date; a row not yet diagnosed can hold 0
// too.
bool negativeDiagnosis(const ADOES::Record& e)
{
    return !e.PDDATE.isNull() && e.PDRESULT == 0;
}

}  // namespace

LactationEvents::LactationEvents(DataContext& ctx, std::uint32_t ewe, std::uint16_t lactation)
{
    auto events = ctx.access<ADOEST99>();
    events->clear();
    events.rec().ANIMNUMB = ewe;
    events.rec().LACTNUMB = lactation;
    events->setRange(ADOESZ::ANIMLACTNUMBOESDATETIME2DK, 2);
    for (;;) {
        const int rc = events->next();
        if (rc != 0) {
            // The end of the range is the one accepted way out; another error halts, so a partly
            // read lactation is not taken for a complete one.
            if (rc != ErrorCode::NoRecord)
                haltOnFailedRead(events.manager(), "GetPregnancyStatus", 2, rc, "Unable to Read Reproduction Record");
            break;
        }
        // The orders built below hold pointers into this vector. It has to be filled first, since
        // growth can move its elements, and must not change afterwards.
        stored_.emplace_back(events->currentRowid(), events.rec());
    }
    // Each order as the key's walk gives it: its components, then the row as stored.
    const auto along = [this](auto before) {
        std::vector<const std::pair<std::int64_t, ADOES::Record>*> rows;
        for (const auto& r : stored_) rows.push_back(&r);
        std::sort(rows.begin(), rows.end(), [&](const auto* a, const auto* b) {
            const auto ka = before(a->second), kb = before(b->second);
            // The row id settles ties, which fixes the order of equal keys although std::sort is
            // not stable.
            return ka != kb ? ka > kb : a->first < b->first;
        });
        Rows out;
        for (const auto* r : rows) out.push_back(&r->second);
        return out;
    };
    // Keys compared greater-first; ascending components negated.
    byMating_ = along([](const ADOES::Record& r) { return std::pair(r.MATDATE.count(), r.MATTIME.count()); });
    byHeat_ = along([](const ADOES::Record& r) { return std::pair(r.OESDATE.count(), r.OESTIME.count()); });
    // Negation turns greater-first into earliest-first: days 100 and 200 become -100 and -200, and
    // -100 sorts ahead.
    byMatingDate_ = along([](const ADOES::Record& r) { return -static_cast<std::int64_t>(r.MATDATE.count()); });
    byDiagnosis_ = along([](const ADOES::Record& r) { return r.PDDATE.count(); });
}

// The returned reference stays good while further codes are read, because an unordered_map does
// not move its elements when it grows.
const std::string& EventCodes::code(std::uint16_t number)
{
    auto it = read_.find(number);
    if (it == read_.end()) it = read_.emplace(number, GetExtSystemCodeData(ctx_, number)).first;
    return it->second;
}

std::string PregnancyStatusOf(DataContext& ctx, const ADAMD::Record& m, const LactationEvents& events, Date asOf,
                              EventCodes& codes, PregnancyFigures* figures)
{
    PregnancyFigures f;
    std::string status;
    // Moves the figures out, so it is called just once, on returning. Each exit below goes through
    // it, and figures a branch did not set reach the caller as zero or empty.
    const auto done = [&] {
        if (figures) *figures = std::move(f);
        return status;
    };
    const auto heatCode = [&](std::uint16_t number) -> const std::string& { return codes.code(number); };

    if (m.PREGSTATUS != 0) {
        status = "P";
        for (const ADOES::Record* e : events.byMatingLatest()) {
            // Takes the latest mating before asOf with a diagnosis other than 0; one on asOf
            // itself is passed over. If none qualifies, the status is still "P", with the figures
            // left at zero or empty.
            if (e->MATDATE.isNull() || e->PDDATE.isNull() || e->PDRESULT == 0 || e->MATDATE >= asOf) continue;
            f.daysSinceService = held<std::uint16_t>(asOf - servedFrom(*e));
            // The count is signed: an expected date three days before asOf gives -3.
            f.daysToLambing = m.EXPCALFDATE.isNull() ? 0 : held<std::int16_t>(m.EXPCALFDATE - asOf);
            f.services = e->NOSERVICES;
            f.serviceDate = e->MATDATE;
            f.heatDate = e->OESDATE;
            auto sires = ctx.access<ZADATA01AD>();
            sires->clear();
            sires.rec().ANIMNUMB = e->SIRENUMB;
            // A sire that cannot be read leaves the identity empty and does not affect the status.
            if (sires->fetch(ADAMDD::ANIMNUMBK) == 0) f.sireIdentity = sires.rec().IDENNUMB;
            break;
        }
        return done();
    }

    status = m.FERTSTATUS == 1 ? "O" : "B";
    // Returns before touching the events, which is why the other overload may pass an empty
    // LactationEvents for a barren ewe.
    if (status == "B") return done();

    // Services come first on this key, the latest first; heats without a
    // mating follow in the order they were stored. The first service met gives
    // the service date, the first heat met the heat date.
    const ADOES::Record* latestService = nullptr;
    // A mating counts as a service and a heat, a row without one as a heat unless its code is
    // "003". Two matings and one "001" heat give 2 services and 3 heats.
    for (const ADOES::Record* e : events.byMatingLatest()) {
        if (!e->MATDATE.isNull()) {
            ++f.services;
            ++f.heats;
            if (!latestService) latestService = e;
        } else if (heatCode(e->OESCODE) != "003") {
            ++f.heats;
            if (!latestService && f.heatDate.isNull()) f.heatDate = e->OESDATE;
        }
    }

    if (latestService) {
        const ADOES::Record& served = *latestService;
        f.serviceDate = served.MATDATE;
        f.heatDate = served.OESDATE;
        status = "M";
        if (negativeDiagnosis(served)) status = served.RECHECK ? "R" : "O";
        if (status != "O" && !events.byHeatLatest().empty()) {
            const ADOES::Record* heat = events.byHeatLatest().front();
            // Strictly later: a heat on the day of the service leaves the status as the service's
            // own diagnosis set it.
            if (heat->OESDATE > f.serviceDate) {
                // Any code but "003" opens her again; a "003" row changes the status only through
                // a negative diagnosis of its own.
                if (heatCode(heat->OESCODE) != "003") status = "O";
                else if (negativeDiagnosis(*heat)) status = heat->RECHECK ? "R" : "O";
            }
        }
        // "M" and "R" keep the heat total counted above and get days since service; an open ewe's
        // days stay 0, though her service and heat dates are still given.
        if (status != "O") {
            f.daysSinceService = held<std::uint16_t>(asOf - servedFrom(served));
        } else {
            // Counts again from the service on, for heats with neither diagnosis nor mating.
            // Served on day 100 with a "001" heat on day 118, she is opened above, counts 1 heat
            // here and ends as "C". A later heat with a code other than "001" or "002" leaves her
            // at "O".
            f.heats = 0;
            for (const ADOES::Record* e : events.byHeatLatest()) {
                if (e->OESDATE <= f.serviceDate || !e->PDDATE.isNull() || !e->MATDATE.isNull()) continue;
                const std::string& code = heatCode(e->OESCODE);
                if (code == "001" || code == "002") ++f.heats;
            }
            if (f.heats > 0) status = "C";
        }
    } else {
        // With no service to count from, the total above is replaced by the number of rows with a
        // heat date, whatever their code.
        f.heats = 0;
        for (const ADOES::Record* e : events.byHeatLatest())
            if (!e->OESDATE.isNull()) ++f.heats;
        if (f.heats > 0) status = "C";
    }
    return done();
}

std::string GetPregnancyStatus(DataContext& ctx, std::uint32_t ewe, Date asOf, std::uint16_t* daysSinceService,
                               std::int16_t* daysToLambing, std::uint16_t* heats, std::uint16_t* services,
                               Date* serviceDate, Date* heatDate, std::string* sireIdentity)
{
    PregnancyFigures f;
    std::string status;
    // Cleared even for ewe 0, so a caller reusing its variables row by row
    // never shows the previous ewe's figures.
    const auto write = [&] {
        put(daysSinceService, f.daysSinceService);
        put(daysToLambing, f.daysToLambing);
        put(heats, f.heats);
        put(services, f.services);
        put(serviceDate, f.serviceDate);
        put(heatDate, f.heatDate);
        put(sireIdentity, f.sireIdentity);
        return status;
    };
    if (ewe == 0) return write();

    auto master = ctx.access<ZADATA01AZ>();
    readEwe(master, ewe, "GetPregnancyStatus");
    const auto m = master.rec();
    EventCodes codes(ctx);
    // For an animal that is not a ewe the call returns before touching f, so the fresh zeros are
    // what write hands out.
    status = PregnancyStatusOf(ctx, m, asOf, codes, &f);
    return write();
}

std::string PregnancyStatusOf(DataContext& ctx, const ADAMD::Record& m, Date asOf, EventCodes& codes,
                              PregnancyFigures* figures)
{
    if (codes.code(m.GENDER) != "001") return {};
    // This condition mirrors the barren test in the rules, where events are not looked at, and so
    // saves reading them. If one changes, the other must follow.
    if (m.PREGSTATUS == 0 && m.FERTSTATUS != 1) return PregnancyStatusOf(ctx, m, LactationEvents(), asOf, codes, figures);
    // The temporary events last until the call returns; the status and figures are copies and keep
    // no pointer into them.
    return PregnancyStatusOf(ctx, m, LactationEvents(ctx, m.ANIMNUMB, m.LACTNUMB), asOf, codes, figures);
}

std::string GetLactationStatus(DataContext& ctx, std::uint32_t ewe, std::uint16_t* daysSinceLambing,
                               std::int16_t* daysToDryOff)
{
    // Cleared ahead of the early returns, so blank, "D" and "H" all leave both counts at 0.
    put(daysSinceLambing, std::uint16_t{0});
    put(daysToDryOff, std::int16_t{0});
    if (ewe == 0) return {};

    auto master = ctx.access<ZADATA01AZ>();
    readEwe(master, ewe, "GetLactationStatus");
    const auto& m = master.rec();
    if (GetExtSystemCodeData(ctx, m.GENDER) != "001") return {};
    if (m.LACTSTATUS == 0) return m.LACTNUMB > 0 ? "D" : "H";

    // Taken once, so that both counts start from the same day even around midnight.
    const Date today = Date::today();
    // A lambing date after today is held at 0 days.
    if (!m.LASTCALFDATE.isNull()) put(daysSinceLambing, held<std::uint16_t>(today - m.LASTCALFDATE));
    // A dry-off count needs a pregnant ewe and a projected date; a date five days past gives -5.
    if (m.PREGSTATUS != 0 && m.PROJDRYDATE > Date(0)) put(daysToDryOff, held<std::int16_t>(m.PROJDRYDATE - today));
    return "L";
}

}  // namespace vlk::common
