/*
 * Works out a female's status from her master record and the gathered heats, and turns birth dates
 * into age texts. femaleStatus lets the master's pregnancy flag decide first; without it,
 * serviceState judges the latest mating, its diagnosis and a later heat, and only an open female
 * is then tested for cycling. Both count on `heats` running latest first and on serviceOrder
 * putting matings in front. udderHalves stands apart and reads through the caller's CodeBook.
 */
#include "inflock/femalestatus.h"

#include <limits>

#include "common/animal/animalages.h"
#include "dictionary/generated/ADMED01C.h"
#include "inflock/inflockcodes.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::inflock {

using namespace vlk::dict;

// Negative spans become 0 and long ones stop at 65535 instead of wrapping: 70000 would otherwise
// be stored as 4464.
std::uint16_t dayCount(std::int64_t days)
{
    if (days < 0) return 0;
    if (days > std::numeric_limits<std::uint16_t>::max()) return std::numeric_limits<std::uint16_t>::max();
    return static_cast<std::uint16_t>(days);
}

// Keeps the sign, so a date 5 days past gives -5; 40000 is held at 32767.
std::int16_t signedDayCount(std::int64_t days)
{
    if (days < std::numeric_limits<std::int16_t>::min()) return std::numeric_limits<std::int16_t>::min();
    if (days > std::numeric_limits<std::int16_t>::max()) return std::numeric_limits<std::int16_t>::max();
    return static_cast<std::int16_t>(days);
}

ServiceState serviceState(const std::vector<Cycle>& heats, const std::vector<const Cycle*>& byService,
                          const CodeOf& code, std::uint16_t laterHeatStep)
{
    ServiceState s;
    for (const Cycle* c : byService)
        if (!c->mating.isNull()) ++s.matings;
    // Returns 'O' with no latest service; past this line both lists have at least one row, which
    // the front() calls need.
    if (s.matings == 0) return s;

    // Matings sort before the rows without one, so the first is the latest.
    const Cycle& latest = *byService.front();
    s.latestService = &latest;
    s.status = 'M';
    // An undiagnosed or positive service stays 'M'; an empty result gives 'R' when a re-check is
    // marked, else 'O'.
    if (!latest.diagnosis.isNull() && latest.pregnant == 0) s.status = latest.recheck ? 'R' : 'O';
    if (s.status == 'O') return s;

    const Cycle& newest = heats.front();
    // Strictly later: a heat on the service's own day, or the service row itself, changes nothing.
    if (newest.heat > servedOn(latest)) {
        // A post-PD heat leaves the service standing unless its own
        // diagnosis found her empty; any other heat means she returned.
        if (code(newest.heatCode, laterHeatStep) != "003")
            s.status = 'O';
        else if (!newest.diagnosis.isNull() && newest.pregnant == 0)
            s.status = newest.recheck ? 'R' : 'O';
    }
    return s;
}

FemaleStatus femaleStatus(const ADAMD::Record& animal, const std::vector<Cycle>& heats, const CodeOf& code,
                          Date today, StatusSteps steps)
{
    FemaleStatus f;
    if (animal.LACTSTATUS != 0) {
        f.lactation = "L";
        f.lactating = true;
        if (!animal.LASTCALFDATE.isNull()) f.daysLactating = dayCount(today - animal.LASTCALFDATE);
        if (animal.PREGSTATUS != 0 && !animal.PROJDRYDATE.isNull())
            f.daysToWean = signedDayCount(animal.PROJDRYDATE - today);
    } else {
        f.lactation = animal.LACTNUMB > 0 ? "D" : "T";
    }

    const std::vector<const Cycle*> byService = serviceOrder(heats);
    if (animal.PREGSTATUS != 0) {
        f.pregnancy = "P";
        f.pregnant = true;
        for (const Cycle* c : byService) {
            // Passes over services without a positive diagnosis; if none has one, the letter stays
            // "P" with days in lamb, days to lamb and matings at 0.
            if (c->mating.isNull() || c->diagnosis.isNull() || c->pregnant == 0) continue;
            f.daysInLamb = dayCount(today - c->mating);
            if (!animal.EXPCALFDATE.isNull()) f.daysToLamb = signedDayCount(animal.EXPCALFDATE - today);
            f.matings = c->services;
            break;
        }
        return f;
    }

    const ServiceState s = serviceState(heats, byService, code, steps.laterHeat);
    f.matings = s.matings;
    f.pregnancy = std::string(1, s.status);
    if (s.matings > 0) {
        const Date lastMating = s.latestService->mating;
        if (s.status != 'O') {
            f.daysInLamb = dayCount(today - lastMating);
            return f;
        }
        // Open after services: cycling when a heat without a service or a
        // diagnosis came after the last mating.
        for (const Cycle& c : heats) {
            const bool counts = code(c.heatCode, steps.cycling) == "002" && c.diagnosis.isNull() &&
                                c.mating.isNull() && c.heat > lastMating;
            if (!counts) continue;
            // Heats run latest first, so the first that counts sets the days; later matches must
            // not overwrite it with an older heat.
            if (f.pregnancy != "C") f.daysInLamb = dayCount(today - c.heat);
            f.pregnancy = "C";
        }
        return f;
    }
    // No mating at all: the latest dated heat makes her "C", and without one she keeps the "O"
    // that serviceState starts from.
    for (const Cycle& c : heats) {
        if (c.heat.isNull()) continue;
        f.daysInLamb = dayCount(today - c.heat);
        f.pregnancy = "C";
        break;
    }
    return f;
}

std::string femaleAge(Date birth, std::uint16_t lactation, Date today)
{
    if (birth.isNull()) return {};
    if (lactation > 0) return std::string(trimmed(common::CALCANIMALSAGE(1, birth, today)));
    const std::string months(trimmed(common::CALCANIMALSAGE(0, birth, today, 1)));
    // A blank age stays blank instead of becoming a lone "m".
    return months.empty() ? months : months + "m";
}

std::string maleAge(Date birth, Date today)
{
    if (birth.isNull()) return {};
    // Two years of 30.4375-day months are 730.5 days.
    if (today - birth > 731) return std::string(trimmed(common::CALCANIMALSAGE(1, birth, today)));
    const std::string months(trimmed(common::CALCANIMALSAGE(0, birth, today, 1)));
    return months.empty() ? months : months + "m";
}

UdderHalves udderHalves(CodeBook& codes, const ADAMD::Record& animal, const std::vector<Ailment>& ailments,
                        MastitisSteps steps)
{
    UdderHalves u{std::string(clip(animal.RFQSTATUS)), std::string(clip(animal.LFQSTATUS))};
    // Ailments come latest first, so activities of other categories are passed over and the break
    // stops at the first mastitis one, even when its examination marks nothing.
    for (const Ailment& a : ailments) {
        const std::string activityMessage = "Unable to read Animal Health Activity record - " +
                                            std::string(clip(animal.IDENNUMB)) + " (" + std::to_string(a.activity) +
                                            ")";
        const std::string& category = codes.activityCategory(a.activity, steps.activity, activityMessage,
                                                             steps.category,
                                                             "Unable to read Animal Health Activity Category record");
        if (category != "MAS") continue;
        auto exam = codes.context().access<ZADMED01C>();
        exam->clear();
        exam.rec().AILNUMB = a.number;
        exam->setRange(ADMASZ::AILNUMBMASTDATEDK, 1);
        if (exam->next() == 0) {
            // Only "M" is taken over: a half the master marks "D" keeps it, while an examination
            // without "M" leaves the master's value standing.
            if (clip(exam.rec().RFQSTATUS) == "M" && u.right != "D") u.right = "M";
            if (clip(exam.rec().LFQSTATUS) == "M" && u.left != "D") u.left = "M";
        }
        break;
    }
    return u;
}

}  // namespace vlk::inflock
