/*
 * Lists the females to be mated by judging one heat of each against a time window, her flock and
 * breed's parameters and, for a maiden, her age or weight. CalcHeatObservationWindow works the
 * window out from two numbers of hours; compileReadyForMating takes the finished window from its
 * options and does not compute it. For each female that walkFemales passes, CheckHeatQualifies
 * gives a HeatVerdict, and fillReadyRow turns a positive one into a work table row, adding the
 * sire and the remarks. The verdict carries all that the row needs of the heat, so the heat is
 * read once.
 */
#include "analyses/readyformatingoptions.h"

#include <cmath>
#include <map>
#include <utility>

#include "analyses/matingrows.h"
#include "common/animal/animalages.h"
#include "common/animal/recommendedsire.h"
#include "common/codes/codes.h"
#include "common/selection/selectionchecks.h"
#include "common/selection/worktables.h"
#include "common/textutils.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/WRKTAB01.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"

namespace vlk::analyses {

using namespace vlk::dict;

namespace {

// Times are counted in hundredths of a second, so an hour is 360000 and a minute 6000.
constexpr std::int32_t kHour = 360000;
constexpr std::int32_t kMinute = 6000;
constexpr std::int32_t kDay = Time::kHundredthsPerDay;
constexpr std::string_view kNominationTag = "\"/ Nominated Service Sire:";

// A number of hours as whole days and a time offset: below a day the hours
// and one minute, a day exactly one day, more the days and the hours over
// them and one minute.
std::pair<std::int32_t, std::int32_t> daysAndOffset(std::uint16_t hours)
{
    // 12 hours give {0, 4326000} and 24 give {1, 0}. Only exactly 24 goes without the extra
    // minute: 48 hours give {2, 6000}.
    if (hours < 24) return {0, hours * kHour + kMinute};
    if (hours == 24) return {1, 0};
    return {hours / 24, (hours % 24) * kHour + kMinute};
}

// The point `hours` before (date, time), as the window's ends are taken.
std::pair<Date, Time> before(Date date, std::int32_t time, std::uint16_t hours)
{
    const auto [days, offset] = daysAndOffset(hours);
    // The strict test keeps the result above 0: when offset and time are equal, the point becomes
    // the full day count on the day before. Count 2880000 less an offset of 4326000 borrows a day
    // and gives 7194000 on the previous date.
    if (offset < time) return {date.addDays(-days), Time(time - offset)};
    return {date.addDays(-days - 1), Time(time - offset + kDay)};
}

// Remarks without the blanks and line ends around them.
std::string trimmedText(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

// ADOES:OESDIM read as a number; blank (or not a number) is 0.
std::int32_t daysInMilkOf(std::string_view text)
{
    const std::string_view t = trimmed(text);
    std::int32_t n = 0;
    for (const char c : t) {
        // Only the leading digits are read, so "45 d" gives 45. The stop above 99999 limits the
        // result to six digits, which cannot overflow.
        if (c < '0' || c > '9') break;
        n = n * 10 + (c - '0');
        if (n > 99999) break;
    }
    return n;
}

Decimal latestWeight(DataContext& ctx, std::uint32_t animal, bool* found)
{
    auto w = ctx.access<ADGRW01A>();
    w->clear();
    w.rec().ANIMNUMB = animal;
    w->setRange(ADAWS::ANIMNUMBMEASDATEDK, 1);
    *found = w->next() == 0;
    // `found` tells a female never weighed from one with a weight of zero, as both give a
    // zero-like Decimal. It is written on every call and must not be null.
    return *found ? w.rec().WEIGHT : Decimal();
}

// A maiden's verdict: old enough, or younger but heavy enough.
bool maidenQualifies(DataContext& ctx, const ADAMD::Record& female, const ADOES::Record& heat,
                     const HDHBT::Record& params)
{
    const std::int32_t age = heat.OESDATE - female.BRTDATE;
    // The age is in days, so the parameter is converted to days as well: 8 times 30.4375 is 243.5,
    // which lround takes up to 244.
    const auto breedingAge = static_cast<std::int32_t>(std::lround(params.MINBREDAGE * 30.4375));
    if (age >= breedingAge) return true;
    bool weighed = false;
    const Decimal weight = latestWeight(ctx, female.ANIMNUMB, &weighed);
    // A weight equal to the minimum is enough; a maiden below the age without any weighing does
    // not qualify.
    return weighed && !(weight < params.MINBREDWGHT);
}

// The heat's remarks and nominated sire, the nomination's note taken out.
void takeRemarks(DataContext& ctx, const ADOES::Record& heat, HeatVerdict& v)
{
    v.heatDate = heat.OESDATE;
    v.heatTime = heat.OESTIME;
    v.remarks = trimmedText(heat.OesRemarks);
    // Without a nominated sire the remarks stay whole, even if they hold the tag.
    if (heat.NSSIRENUMB == 0) return;
    if (v.remarks.find(kNominationTag) != std::string::npos)
        v.remarks = trimmedText(common::STRIPMEMOTEXT(1, v.remarks, kNominationTag));
    v.nominatedSire = animalIdentity(ctx, heat.NSSIRENUMB);
}

}  // namespace

HeatWindow CalcHeatObservationWindow(std::uint16_t period, std::uint16_t stopped, Date today, Time now)
{
    HeatWindow w;
    // The end has to be known first, because the start is counted back from it. With 12 and 12
    // hours at count 7200000, the end is 2874000 the same day and the start 7188000 the day
    // before.
    const auto [endDate, endTime] = before(today, now.count(), stopped);
    const auto [startDate, startTime] = before(endDate, endTime.count(), period);
    w.dates = {startDate, endDate};
    w.times = {startTime, endTime};
    return w;
}

bool inHeatWindow(const HeatWindow& w, Date date, Time time)
{
    const Date start = w.dates[0];
    const Date end = w.dates[1];
    // The times decide only on the two boundary dates; on a date between them any time is inside.
    if (date > end || (date == end && time > w.times[1])) return false;
    if (date < start) return false;
    if (date == start && time < w.times[0]) return false;
    return true;
}

HeatVerdict CheckHeatQualifies(DataContext& ctx, const ADAMD::Record& female, const HDHBT::Record& params,
                               const HeatWindow& window, std::uint16_t daysBeforeEnd)
{
    HeatVerdict v;
    const std::optional<ADOES::Record> latest = latestHeatOfLactation(ctx, female.ANIMNUMB, female.LACTNUMB);
    if (!latest) return v;
    const ADOES::Record& heat = *latest;
    // Only this one heat is judged: when it fails, no earlier heat of the lactation is tried.
    if (!inHeatWindow(window, heat.OESDATE, heat.OESTIME) || !heat.MATDATE.isNull()) return v;
    const std::string code = common::GetExtSystemCodeData(ctx, heat.OESCODE);
    if (code == "003" || code == "005" || code == "006" || code == "008") return v;
    HeatVerdict::Kind verdict = HeatVerdict::NotListed;
    if (female.LACTNUMB > 0) {
        const std::int32_t days = daysInMilkOf(heat.OESDIM);
        // Signed arithmetic lets this fall below zero when daysBeforeEnd exceeds the waiting
        // period. With MINVWP 50 and 10 days before the end, 50 days and more are Listed, 40 to 49
        // are BeforeWaitingPeriodEnd and 39 is left out.
        const std::int32_t earliest = std::int32_t{params.MINVWP} - daysBeforeEnd;
        if (days >= params.MINVWP) {
            verdict = HeatVerdict::Listed;
        } else if (days >= earliest) {
            verdict = HeatVerdict::BeforeWaitingPeriodEnd;
            v.waitingPeriodEnd = female.LASTCALFDATE.addDays(params.MINVWP);
        }
    } else if (maidenQualifies(ctx, female, heat, params)) {
        verdict = HeatVerdict::Listed;
    }
    if (verdict == HeatVerdict::NotListed) return HeatVerdict{};
    v.verdict = verdict;
    v.heatCode = code;
    takeRemarks(ctx, heat, v);
    return v;
}

std::string GetRecommendedSire(DataContext& ctx, std::uint32_t female, std::string_view heatCode,
                               std::uint16_t services, const HDHBT::Record& params)
{
    const std::string_view type = heatCode == "007" || heatCode == "???" ? "F" : "N";
    const auto recommendation = common::latestRecommendation(ctx, female, type);
    if (!recommendation) return {};
    return animalIdentity(ctx, common::recommendedSire(*recommendation, services, params).sire);
}

std::string readyForMatingRemarks(const HeatVerdict& v)
{
    if (v.verdict != HeatVerdict::BeforeWaitingPeriodEnd) return v.remarks;
    // The number of days comes from the two dates, while the verdict itself was reached from
    // OESDIM.
    std::string text = "Heat Date is " + std::to_string(v.waitingPeriodEnd - v.heatDate) + " Days Before VWP End Date ("
                       + formatPicture(v.waitingPeriodEnd, "@d06") + ")";
    if (!v.remarks.empty()) text += "\r\n" + v.remarks;
    return text;
}

namespace {

void fillReadyRow(DataContext& ctx, GroupCodes& groups, const ADAMD::Record& f, const HDHBT::Record& params,
                  const HeatVerdict& v, Date today, WRK1::Record& w)
{
    w.INTNUMB = f.ANIMNUMB;
    w.STRSORT = f.IDENNUMB;
    w.IDENNUMB = f.IDENNUMB;
    w.FLKNUMB = f.HRDNUMB;
    w.LACTNUMB = f.LACTNUMB;
    w.SYSCODE01 = v.heatCode;
    w.OESDATE = v.heatDate;
    w.OESTIME = v.heatTime;
    // Must be set before BULLIDEN below, which passes this count on to GetRecommendedSire.
    w.NOSERVICES = lactationMatings(ctx, f.ANIMNUMB, f.LACTNUMB);
    w.DATEAGE = dateOrAge(f, today, 2);
    w.BRD_GROUP = groups.breedingGroup(f.BRDGNUMB);
    w.PRODGROUP = groups.productionGroup(f.PRODNUMB);
    if (f.LACTSTATUS != 0) w.DAYSLACTAT = daysBetween(f.LASTCALFDATE, today);
    // The sire nominated on the heat goes before a recommendation, which is looked up only when
    // there is no nomination.
    w.BULLIDEN = !v.nominatedSire.empty() ? v.nominatedSire
                                          : GetRecommendedSire(ctx, f.ANIMNUMB, v.heatCode, w.NOSERVICES, params);
    const LatestMeasures measures = latestMeasuresSince(ctx, f.ANIMNUMB, f.LASTCALFDATE);
    w.WEIGHT = measures.weight;
    w.CONDSCORE = measures.score;
    const ParentIdentities parents = ReadParentIdentities(ctx, f.ANIMNUMB);
    w.SIREIDEN = parents.sireIdentity;
    w.DAMIDEN = parents.damIdentity;
    w.Remarks = readyForMatingRemarks(v);
}

}  // namespace

CompileOutcome compileReadyForMating(DataContext& ctx, const ReadyForMatingOptions& o, Date today,
                                     WorkerProgress& progress)
{
    CompileOutcome result;
    common::EMPTYWORKTABLE01(ctx, kReadyForMating);
    GroupCodes groups(ctx);
    FlockBreedParameters parameters(ctx);
    CompileRows rows(ctx, kReadyForMating, 11, "WRKTAB01", progress);
    auto row = ctx.access<WRKTAB01>();
    walkFemales(ctx, o.block, rows, [&](const ADAMD::Record& f) {
        // Tested before the parameters are asked for, so a female left out here cannot cause their
        // warning.
        if (f.FERTSTATUS == 0) return;
        const HDHBT::Record* params = parameters.of(f);
        if (!params) return;
        const HeatVerdict verdict = CheckHeatQualifies(ctx, f, *params, o.window, o.daysBeforeEnd);
        if (verdict.verdict == HeatVerdict::NotListed) return;
        // fillReadyRow sets DAYSLACTAT only under a condition; without the clear, the value of the
        // female before could stay in the row.
        row->clear();
        fillReadyRow(ctx, groups, f, *params, verdict, today, row.rec());
        rows.add(row.manager(), 12);
    });
    rows.commit();
    result.rows = rows.added();
    // Runs after the walk, when every female's parameters have been asked for.
    parameters.warn(result);
    return result;
}

}  // namespace vlk::analyses
