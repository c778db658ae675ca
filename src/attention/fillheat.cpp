/*
 * Fills and prints the heat lists, the two cycle lists and the NIL list. Each gives fillEntries a
 * callback that builds a row with BuildAttentionRow and adds matings, age and days in milk; HOD,
 * BOD, IRC and D4B share one callback, the two cycle lists another. Days are counted to the
 * entry's due date or to today, depending on the list and the column. The report is printed once
 * the rows are in, and not at all when there are none.
 */
#include "attention/fillheat.h"

#include "attention/printrowdetails.h"
#include "common/datetimeutils.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADREP02A.h"
#include "reports/attention/attentionlists.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::attention {

using namespace dict;

namespace {

// The value picks the list's pair in kSteps, so the order here and there must stay the same.
enum class HeatList : std::uint8_t { HOD, BOD, IRC, D4B };

std::uint16_t days(Date from, Date to)
{
    return common::dayDifference(from, to);
}

// Age at the first lambing, or now for a maiden, in months; the lambing, its
// days in milk to `until` and its dystocia code.
void ageAndLambing(DataContext& ctx, const ADAMD::Record& a, Date due, Date until, WRK1::Record& row)
{
    // An animal past her first lactation gets no age, as her last lambing is no longer the first.
    // A maiden's age runs to `due` even where the days in milk run to another day.
    if (a.LACTNUMB == 1) row.AGEATLAMB = ageInMonths(a.BRTDATE, a.LASTCALFDATE);
    else if (a.LACTNUMB == 0) row.AGEATLAMB = ageInMonths(a.BRTDATE, due);
    if (a.LACTNUMB > 0) {
        row.DAYSLACTAT = days(a.LASTCALFDATE, until);
        lastLambingDystocia(ctx, a, row);
    }
}

std::uint32_t fillHeatList(FillRun& run, HeatList list, std::uint16_t code, LactationClass lactations)
{
    static constexpr FillSteps kSteps[] = {{74, 75}, {78, 79}, {84, 85}, {86, 87}};
    // Only BOD reads the animal beforehand: a failed read gives a warning with the error text and
    // leaves the entry out. The other lists skip nothing at this point.
    const auto skip = [&run, list](const ADATT::Record& e) {
        if (list != HeatList::BOD) return false;
        auto a = run.ctx.access<ZADATA01AB>();
        a->clear();
        a.rec().ANIMNUMB = e.ANIMNUMB;
        const int rc = a->fetch(ADAMD::ANIMNUMBK);
        if (rc != 0)
            run.warn("Unable to Read Master Animal Record (" + std::to_string(e.ANIMNUMB) + ")\r" +
                     clipped(common::readErrorText(run.ctx, rc)));
        return rc != 0;
    };
    const auto fill = [list](FillRun& r, const ADATT::Record& e, const ADAMD::Record& a, WRK1::Record& row) {
        DataContext& ctx = r.ctx;
        BuildAttentionRow(ctx, r.counter, e, a, e.STRDUEDATE, false, row);
        const auto sires = GetRecommendedSires(ctx, a.ANIMNUMB);
        row.SIREIDEN1 = sires[0];
        row.SIREIDEN2 = sires[1];
        row.SIREIDEN3 = sires[2];
        row.SIREIDEN4 = sires[3];
        const auto matings = GetLactationMatings(ctx, a.ANIMNUMB, a.LACTNUMB);
        row.NOSERVICES = matings.count;
        row.MATDATE = matings.mating;
        // The mating date has a meaning only when the lactation has a mating; without one DAYSOPEN
        // stays as it was. A mating on 1 June and a due date of 22 June give 21.
        if ((list == HeatList::BOD || list == HeatList::D4B) && matings.count > 0)
            row.DAYSOPEN = days(matings.mating, e.STRDUEDATE);
        // IRC counts the days in milk to today, the other three lists to the due date; a maiden's
        // age uses the due date in all four.
        ageAndLambing(ctx, a, e.STRDUEDATE, list == HeatList::IRC ? r.today : e.STRDUEDATE, row);
        latestMeasures(ctx, a.ANIMNUMB, row);
        return true;
    };
    const std::uint32_t rows =
        fillEntries(run, code, lactations, kSteps[static_cast<int>(list)], skip, fill);
    if (rows == 0) return 0;
    const Date first = run.window.start;
    const Date second = run.window.end;
    const auto kind = static_cast<std::uint8_t>(lactations);
    // HOD, BOD and IRC share one report, told apart by the 1, 2 or 3; D4B has its own.
    switch (list) {
    case HeatList::HOD: reports::PrintAttentionsHOD(run.ctx, run.host, 1, first, second, kind, run.today); break;
    case HeatList::BOD: reports::PrintAttentionsHOD(run.ctx, run.host, 2, first, second, kind, run.today); break;
    case HeatList::IRC: reports::PrintAttentionsHOD(run.ctx, run.host, 3, first, second, kind, run.today); break;
    case HeatList::D4B: reports::PrintAttentionsD4B(run.ctx, run.host, 0, first, second, kind, run.today); break;
    }
    return rows;
}

std::uint32_t fillCycleList(FillRun& run, std::uint8_t cycle, std::uint16_t code, LactationClass lactations)
{
    const FillSteps steps = cycle == 1 ? FillSteps{80, 81} : FillSteps{82, 83};
    const auto fill = [](FillRun& r, const ADATT::Record& e, const ADAMD::Record& a, WRK1::Record& row) {
        DataContext& ctx = r.ctx;
        auto h = ctx.access<ADREP02A>();
        h->clear();
        h.rec().OESNUMB = e.OESNUMB;
        // The heat is read before anything else because its date goes into building the row. When
        // the read fails, the callback warns with the animal's identity and returns false with the
        // row still unbuilt.
        if (const int rc = h->fetch(ADOES::OESNUMBK); rc != 0) {
            r.warn("Unable to read Attention List Associated Reproduction record for: " + clipped(a.IDENNUMB) +
                   "\r" + clipped(common::readErrorText(ctx, rc)));
            return false;
        }
        const Date heat = h.rec().OESDATE;
        // The heat's date goes where the other lists pass the entry's due date; the age and days
        // in milk below still run to the due date.
        BuildAttentionRow(ctx, r.counter, e, a, heat, false, row);
        row.OESDATE = heat;
        row.SIREIDEN1 = GetNextServiceSire(ctx, a.ANIMNUMB, a.LACTNUMB, a.HRDNUMB, a.BRDCODE);
        const auto matings = GetLactationMatings(ctx, a.ANIMNUMB, a.LACTNUMB);
        row.NOSERVICES = matings.count;
        row.MATDATE = matings.mating;
        if (matings.count > 0) row.BULLIDEN = GetAnimalIdentity(ctx, matings.sire);
        ageAndLambing(ctx, a, e.STRDUEDATE, e.STRDUEDATE, row);
        return true;
    };
    const std::uint32_t rows = fillEntries(run, code, lactations, steps, {}, fill);
    if (rows > 0)
        reports::PrintAttentions21D(run.ctx, run.host, cycle, run.window.start, run.window.end,
                                    static_cast<std::uint8_t>(lactations), run.today);
    return rows;
}

}  // namespace

std::uint32_t FillAttentionsHOD(FillRun& run, std::uint16_t code, LactationClass lactations)
{
    return fillHeatList(run, HeatList::HOD, code, lactations);
}
std::uint32_t FillAttentionsBOD(FillRun& run, std::uint16_t code, LactationClass lactations)
{
    return fillHeatList(run, HeatList::BOD, code, lactations);
}
std::uint32_t FillAttentionsIRC(FillRun& run, std::uint16_t code, LactationClass lactations)
{
    return fillHeatList(run, HeatList::IRC, code, lactations);
}
std::uint32_t FillAttentionsD4B(FillRun& run, std::uint16_t code, LactationClass lactations)
{
    return fillHeatList(run, HeatList::D4B, code, lactations);
}
std::uint32_t FillAttentions21D(FillRun& run, std::uint16_t code, LactationClass lactations)
{
    return fillCycleList(run, 1, code, lactations);
}
std::uint32_t FillAttentions42D(FillRun& run, std::uint16_t code, LactationClass lactations)
{
    return fillCycleList(run, 2, code, lactations);
}

std::uint32_t FillAttentionsNIL(FillRun& run, std::uint16_t code, LactationClass lactations)
{
    const auto fill = [](FillRun& r, const ADATT::Record& e, const ADAMD::Record& a, WRK1::Record& row) {
        DataContext& ctx = r.ctx;
        BuildAttentionRow(ctx, r.counter, e, a, e.STRDUEDATE, false, row);
        // Must come before the reads below, which take the service days and the heat from the row.
        const auto matings = serviceState(ctx, a, e.STRDUEDATE, row);
        const std::uint16_t inLamb = row.DAYSINLAMB;
        const Date heat = row.OESDATE;
        // Two matings and 40 days in lamb show the sire only; status "M" does the same even at 0
        // days. One mating with 0 days and another status shows the heat as MATDATE and the days
        // from it to today. With neither a mating nor a heat, none of these columns is set here.
        if (matings.count > 0 && (inLamb > 0 || row.PREGSTATUS == "M")) {
            row.BULLIDEN = GetAnimalIdentity(ctx, matings.sire);
        } else if (matings.count > 0 || !heat.isNull()) {
            row.MATDATE = heat;
            row.DAYSOPEN = days(heat, r.today);
        }
        ageAndLambing(ctx, a, e.STRDUEDATE, e.STRDUEDATE, row);
        latestMeasures(ctx, a.ANIMNUMB, row);
        return true;
    };
    const std::uint32_t rows = fillEntries(run, code, lactations, {76, 77}, {}, fill);
    if (rows > 0)
        reports::PrintAttentionsNIL(run.ctx, run.host, 0, run.window.start, run.window.end,
                                    static_cast<std::uint8_t>(lactations), run.today);
    return rows;
}

}  // namespace vlk::attention
