#include "common/animal/ewestatus.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <unordered_map>

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"

namespace vlk::common {

using namespace vlk::dict;

namespace {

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

// The events of one ewe and lactation along `key`, latest first.
class Events {
public:
    Events(DataContext& ctx, std::uint32_t ewe, std::uint16_t lactation, KeyId key)
        : events_(ctx.access<ADOEST99>())
    {
        events_->clear();
        events_.rec().ANIMNUMB = ewe;
        events_.rec().LACTNUMB = lactation;
        events_->setRange(key, 2);
    }
    // The next event, or nullptr at the end of the lactation.
    const ADOES::Record* next()
    {
        const int rc = events_->next();
        if (rc == 0) return &events_.rec();
        if (rc != ErrorCode::NoRecord)
            haltOnFailedRead(events_.manager(), "GetPregnancyStatus", 2, rc, "Unable to Read Reproduction Record");
        return nullptr;
    }

private:
    Table<ADOEST99> events_;
};

bool negativeDiagnosis(const ADOES::Record& e)
{
    return !e.PDDATE.isNull() && e.PDRESULT == 0;
}

}  // namespace

std::string GetPregnancyStatus(DataContext& ctx, std::uint32_t ewe, Date asOf, std::uint16_t* daysSinceService,
                               std::int16_t* daysToLambing, std::uint16_t* heats, std::uint16_t* services,
                               Date* serviceDate, Date* heatDate, std::string* sireIdentity)
{
    std::uint16_t sinceService = 0, heatCount = 0, serviceCount = 0;
    std::int16_t toLambing = 0;
    Date lastService, lastHeat;
    std::string sire;
    std::string status;

    // Cleared even for ewe 0, so a caller reusing its variables row by row
    // never shows the previous ewe's figures.
    const auto write = [&] {
        put(daysSinceService, sinceService);
        put(daysToLambing, toLambing);
        put(heats, heatCount);
        put(services, serviceCount);
        put(serviceDate, lastService);
        put(heatDate, lastHeat);
        put(sireIdentity, sire);
        return status;
    };
    if (ewe == 0) return write();

    auto master = ctx.access<ZADATA01AZ>();
    readEwe(master, ewe, "GetPregnancyStatus");
    if (GetExtSystemCodeData(ctx, master.rec().GENDER) != "001") return write();
    const auto m = master.rec();

    std::unordered_map<std::uint16_t, std::string> heatCodes;
    const auto heatCode = [&](std::uint16_t number) -> const std::string& {
        auto it = heatCodes.find(number);
        if (it == heatCodes.end()) it = heatCodes.emplace(number, GetExtSystemCodeData(ctx, number)).first;
        return it->second;
    };

    if (m.PREGSTATUS != 0) {
        status = "P";
        Events walk(ctx, ewe, m.LACTNUMB, ADOESZ::ANIMLACTNUMBMATDATETIME2DK);
        while (const ADOES::Record* e = walk.next()) {
            if (e->MATDATE.isNull() || e->PDDATE.isNull() || e->PDRESULT == 0 || e->MATDATE >= asOf) continue;
            sinceService = held<std::uint16_t>(asOf - e->OESDATE);
            toLambing = m.EXPCALFDATE.isNull() ? 0 : held<std::int16_t>(m.EXPCALFDATE - asOf);
            serviceCount = e->NOSERVICES;
            lastService = e->MATDATE;
            lastHeat = e->OESDATE;
            auto sires = ctx.access<ZADATA01AD>();
            sires->clear();
            sires.rec().ANIMNUMB = e->SIRENUMB;
            if (sires->fetch(ADAMDD::ANIMNUMBK) == 0) sire = sires.rec().IDENNUMB;
            break;
        }
        return write();
    }

    status = m.FERTSTATUS == 1 ? "O" : "B";
    if (status == "B") return write();

    // Services come first on this key, the latest first; heats without a
    // mating follow in the order they were stored. The first service met gives
    // the service date, the first heat met the heat date.
    std::optional<ADOES::Record> latestService;
    {
        Events walk(ctx, ewe, m.LACTNUMB, ADOESZ::ANIMLACTNUMBMATDATETIME2DK);
        while (const ADOES::Record* e = walk.next()) {
            if (!e->MATDATE.isNull()) {
                ++serviceCount;
                ++heatCount;
                if (!latestService) latestService = *e;
            } else if (heatCode(e->OESCODE) != "003") {
                ++heatCount;
                if (!latestService && lastHeat.isNull()) lastHeat = e->OESDATE;
            }
        }
    }

    if (latestService) {
        const ADOES::Record& served = *latestService;
        lastService = served.MATDATE;
        lastHeat = served.OESDATE;
        status = "M";
        if (negativeDiagnosis(served)) status = served.RECHECK ? "R" : "O";
        if (status != "O") {
            Events walk(ctx, ewe, m.LACTNUMB, ADOESZ::ANIMLACTNUMBOESDATETIME2DK);
            const ADOES::Record* heat = walk.next();
            if (heat && heat->OESDATE > lastService) {
                if (heatCode(heat->OESCODE) != "003") status = "O";
                else if (negativeDiagnosis(*heat)) status = heat->RECHECK ? "R" : "O";
            }
        }
        if (status != "O") {
            sinceService = held<std::uint16_t>(asOf - served.OESDATE);
        } else {
            heatCount = 0;
            Events walk(ctx, ewe, m.LACTNUMB, ADOESZ::ANIMLACTNUMBOESDATETIME2DK);
            while (const ADOES::Record* e = walk.next()) {
                if (e->OESDATE <= lastService || !e->PDDATE.isNull() || !e->MATDATE.isNull()) continue;
                const std::string& code = heatCode(e->OESCODE);
                if (code == "001" || code == "002") ++heatCount;
            }
            if (heatCount > 0) status = "C";
        }
    } else {
        heatCount = 0;
        Events walk(ctx, ewe, m.LACTNUMB, ADOESZ::ANIMLACTNUMBOESDATETIME2DK);
        while (const ADOES::Record* e = walk.next())
            if (!e->OESDATE.isNull()) ++heatCount;
        if (heatCount > 0) status = "C";
    }
    return write();
}

std::string GetLactationStatus(DataContext& ctx, std::uint32_t ewe, std::uint16_t* daysSinceLambing,
                               std::int16_t* daysToDryOff)
{
    put(daysSinceLambing, std::uint16_t{0});
    put(daysToDryOff, std::int16_t{0});
    if (ewe == 0) return {};

    auto master = ctx.access<ZADATA01AZ>();
    readEwe(master, ewe, "GetLactationStatus");
    const auto& m = master.rec();
    if (GetExtSystemCodeData(ctx, m.GENDER) != "001") return {};
    if (m.LACTSTATUS == 0) return m.LACTNUMB > 0 ? "D" : "H";

    const Date today = Date::today();
    if (!m.LASTCALFDATE.isNull()) put(daysSinceLambing, held<std::uint16_t>(today - m.LASTCALFDATE));
    if (m.PREGSTATUS != 0 && m.PROJDRYDATE > Date(0)) put(daysToDryOff, held<std::int16_t>(m.PROJDRYDATE - today));
    return "L";
}

}  // namespace vlk::common
