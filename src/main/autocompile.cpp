#include "main/autocompile.h"

#include "session/programrun.h"

#include <cstdio>
#include <limits>
#include <utility>

#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/GUSER02S.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA03A.h"
#include "dictionary/generated/HDATA11A.h"
#include "dictionary/globals.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/userport.h"

namespace vlk::main {

using namespace vlk::session;

using namespace vlk::dict;

std::optional<std::int32_t> feedingMaterialReminderDays(Date today, Date lastCalculation, std::uint16_t interval)
{
    return overdueDays(today, lastCalculation, interval);
}

std::string feedingMaterialReminderText(Date lastCalculation, std::int32_t days)
{
    return "Feeding Material Consumed was last Updated on: " + formatPicture(lastCalculation, "@d06") +
           "\r        That is " + std::to_string(days) +
           " Day(s) in the past.\r"
           "\r"
           "       Update the Animal's Production and Feeding Groups,\r"
           "the Actual Daily Feeding for Production and Feeding Groups\r"
           "and then run the Update Feeding Material Consumed Function!\r";
}

// The year is compared as well as the month: a record of the same month of an
// earlier year is not this month's.
bool sameCalendarMonth(Date a, Date b)
{
    if (!a.isValid() || !b.isValid()) return false;
    const YearMonthDay x = a.ymd();
    const YearMonthDay y = b.ymd();
    return x.year == y.year && x.month == y.month;
}

bool flockCompositionDue(Date today, std::uint8_t dayOfMonth, Date newestSnapshot)
{
    if (dayOfMonth == 0 || today.day() < dayOfMonth) return false;
    return !sameCalendarMonth(newestSnapshot, today);
}

bool flockBreedAnalysisDue(Date today, Date latestAnalysisEnd)
{
    if (!today.isValid()) return true;
    // The first of the month before: across a year end that is December of
    // the year before, never December of any other year.
    const YearMonthDay t = today.ymd();
    const Date previousMonth = Date::normalised(t.year, t.month - 1, 1);
    return !sameCalendarMonth(latestAnalysisEnd, previousMonth);
}

bool dispensaryStockHistoryDue(Date today, Date newestStockTake)
{
    return !sameCalendarMonth(newestStockTake, today);
}

std::string analysisMode(Date today)
{
    const YearMonthDay d = today.ymd();
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", d.year, d.month, d.day);
    return text;
}

namespace {

constexpr Date HighestDate{std::numeric_limits<std::int32_t>::max()};

// The newest snapshot of any flock and breed; a null date when there is none
// or it cannot be read, so that the compile stays due.
Date newestSnapshotDate(DataContext& ctx)
{
    auto snapshot = ctx.access<HDATA03A>();
    snapshot->setOrder(HDSNP::COMPDATEFLKNUMBBRDCODEDK);
    return snapshot->next() == 0 ? snapshot.rec().COMPDATE : Date();
}

Date latestAnalysisEnd(DataContext& ctx)
{
    auto analysis = ctx.access<HDATA11A>();
    analysis.rec().LASTDATE = HighestDate;
    analysis->setPosition(HDHBA::ANADATEK);
    return analysis->previous() == 0 ? analysis.rec().LASTDATE : Date();
}

Date newestStockTakeDate(DataContext& ctx)
{
    auto stock = ctx.access<GUSER02S>();
    stock->setOrder(GUDSH::STOCKDATEDK);
    return stock->next() == 0 ? stock.rec().STOCKDATE : Date();
}

}  // namespace

AutoCompileOutcome AutoCompileCheck(DataContext& ctx, UserPort& port, Date today, const StartProcedure& start)
{
    // The stored record, so that a change made since start-up counts; when it
    // cannot be read the buffer keeps what start-up read.
    auto system = ctx.access<GDATA03A>();
    system->setPhysicalOrder();
    system->next();
    const GDATA03A::Record parameters = system.rec();

    if (const auto days = feedingMaterialReminderDays(today, parameters.FMCDATE, parameters.FMCINTVAL))
        port.message(feedingMaterialReminderText(parameters.FMCDATE, *days), "Warning", Icon::Information,
                     Button::Ok);

    // Decided before any flag is written, so that a flag never stands at 1,
    // even for a moment, for a compile that is not due.
    const bool composition = flockCompositionDue(today, parameters.HRDCMPFLAG, newestSnapshotDate(ctx));
    const bool analysis = flockBreedAnalysisDue(today, latestAnalysisEnd(ctx));
    const bool dispensary = dispensaryStockHistoryDue(today, newestStockTakeDate(ctx));
    GBL.AUTOCOMPCOMP = composition ? 1 : 0;
    GBL.AUTOCOMPANAL = analysis ? 1 : 0;
    GBL.AUTOCOMPDISP = dispensary ? 1 : 0;

    // The current flock is in place before the started compile's thread can
    // read it. A flock number without a master record changes nothing.
    if (parameters.HRDNUMB != 0) {
        auto flock = ctx.access<HDATA01A>();
        flock.rec().HRDNUMB = parameters.HRDNUMB;
        if (flock->fetch(HDHBS::FLKNUMBK) == 0) {
            GBL.CMPPREFIX = assignCString(clip(flock.rec().HRDPREFIX), 14);
            GBL.FLKNUMB = parameters.HRDNUMB;
        }
    }

    // The first due compile carries the chain on. One this version does not
    // have yet cannot: the next due one is started in its place.
    const std::pair<bool, std::string_view> compiles[] = {{composition, FlockCompositionProcedure},
                                                          {analysis, FlockBreedAnalysisProcedure},
                                                          {dispensary, DispensaryStockHistoryProcedure}};
    AutoCompileOutcome outcome;
    for (const auto& [due, procedure] : compiles) {
        if (!due) continue;
        const std::string mode =
            procedure == FlockBreedAnalysisProcedure ? analysisMode(today) : std::string(AutoCompMode);
        const CompileStart how = start(procedure, mode);
        outcome.tried.push_back({procedure, how});
        if (how == CompileStart::Started) break;
    }
    return outcome;
}

namespace {

std::string_view compileName(std::string_view procedure)
{
    if (procedure == FlockCompositionProcedure) return "Flock Composition Summary";
    if (procedure == FlockBreedAnalysisProcedure) return "Flock/Breed Analysis";
    return "Dispensary Stock History";
}

}  // namespace

std::string autoCompileOutcomeText(const AutoCompileOutcome& outcome)
{
    if (outcome.tried.empty()) return std::string(NothingDueText);
    std::string text;
    for (const AutoCompileOutcome::Tried& t : outcome.tried) {
        const std::string name(compileName(t.procedure));
        if (!text.empty()) text += "\r";
        // Started, not done: the compile runs in its own window, where the
        // user may still cancel it.
        switch (t.start) {
            case CompileStart::Started: text += "The " + name + " was due: its compile has been started."; break;
            case CompileStart::NotInThisVersion:
                text += "The " + name + " is due, but this version of Velkora cannot compile it yet.";
                break;
            case CompileStart::NotOpened: text += "The " + name + " is due, but its compile was not started."; break;
        }
    }
    return text;
}

void tellAutoCompileOutcome(UserPort& port, const AutoCompileOutcome& outcome)
{
    port.message(autoCompileOutcomeText(outcome), AutoCompileCaption, Icon::Information, Button::Ok);
}

}  // namespace vlk::main
