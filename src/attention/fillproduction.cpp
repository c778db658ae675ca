/*
 * Supplies the row fillers for the lambing, weaning, mastitis, withdrawal and variance lists and
 * prints each one. The public functions follow the same course: each passes its filler and its
 * pair of error steps to fillEntries, which empties the work table, sets the window and adds the
 * rows, and then calls the report only if there were rows. The fillers start with
 * BuildAttentionRow and add what their list needs, partly through shared helpers for pregnancy,
 * diagnosis and variance. Two of the lists can also be printed in full detail, and then take only
 * the entries marked for it.
 */
#include "attention/fillproduction.h"

#include "attention/printrowdetails.h"
#include "common/animal/ewestatus.h"
#include "common/codes/codes.h"
#include "common/datetimeutils.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/HDATA04A.h"
#include "reports/attention/attentionlists.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::attention {

using namespace dict;

namespace {

// Signed, so a date already past counts negative: with today at day 100, a date at day 93 gives
// -7. Neither date is tested for null here; the countdowns to weaning and lambing test theirs
// first.
std::int16_t daysFrom(Date from, Date to)
{
    return static_cast<std::int16_t>(to.count() - from.count());
}

// Fills the days since service, the heat date and the first letter of the status, all as of the
// given date. An empty status gives an empty field, since substr at position 0 is valid on an
// empty string.
void pregnancy(DataContext& ctx, std::uint32_t animal, Date asOf, WRK1::Record& row)
{
    std::uint16_t sinceService = 0;
    Date heat;
    const std::string status =
        common::GetPregnancyStatus(ctx, animal, asOf, &sinceService, nullptr, nullptr, nullptr, nullptr, &heat);
    row.DAYSINLAMB = sinceService;
    row.OESDATE = heat;
    row.PREGSTATUS = status.substr(0, 1);
}

// The latest diagnosis of the lactation with a result: its sire, the
// impregnation and, for an embryo ("004"), the genetic dam. The due-to-lamb
// list takes only a diagnosis with a sire, with its services.
void diagnosis(DataContext& ctx, const ADAMD::Record& a, bool dueToLamb, WRK1::Record& row)
{
    auto h = ctx.access<ADOEST99>();
    h->clear();
    h.rec().ANIMNUMB = a.ANIMNUMB;
    h.rec().LACTNUMB = a.LACTNUMB;
    // Only the records of this animal and this lactation are read; the loop ends at the first one
    // with both a result and a sire.
    h->setRange(ADOES::ANIMLACTNUMBPDDATE1DK, 2);
    while (h->next() == 0) {
        const ADOES::Record r = h.rec();
        if (r.PDRESULT == 0) continue;
        if (dueToLamb && r.SIRENUMB == 0) continue;
        if (dueToLamb) row.NOSERVICES = r.NOSERVICES;
        // Set before the sire is tested, so when dueToLamb is false a diagnosis without a sire
        // still supplies it. A later record with a result then overwrites it.
        row.MULTPROG = r.MULTPROG;
        if (r.SIRENUMB == 0) continue;
        row.BULLIDEN = GetAnimalIdentity(ctx, r.SIRENUMB);
        const std::string code = GetSystemCodeText(ctx, r.IMPREGNATION, row.SCDESC02);
        // The sire stays in the row even when the impregnation gives no code; no further record is
        // tried.
        if (code.empty()) return;
        row.SYSCODE02 = code;
        if (clip(code) == "004") row.BDAMIDEN = GetAnimalIdentity(ctx, r.GDAMNUMB);
        return;
    }
}

// Shared by the two variance lists, which differ only in whether the feeding group is asked for.
// Lactation days and pregnancy status are taken at the entry's ENDDATE, not today.
bool variance(FillRun& r, const ADATT::Record& e, const ADAMD::Record& a, WRK1::Record& row, bool feeding)
{
    DataContext& ctx = r.ctx;
    BuildAttentionRow(ctx, r.counter, e, a, e.STRDUEDATE, feeding, row);
    if (a.LACTSTATUS != 0 && !a.LASTCALFDATE.isNull())
        row.DAYSLACTAT = common::dayDifference(a.LASTCALFDATE, e.ENDDATE);
    pregnancy(ctx, a.ANIMNUMB, e.ENDDATE, row);
    const std::string& status = row.PREGSTATUS;
    // With these four statuses the services are counted, but O shows only the count and the mating
    // date. M, R and P also show the sire and the impregnation, provided there was a mating, for
    // without one there is no sire to look up.
    if (status == "O" || status == "M" || status == "R" || status == "P") {
        const auto matings = GetLactationMatings(ctx, a.ANIMNUMB, a.LACTNUMB);
        row.NOSERVICES = matings.count;
        row.MATDATE = matings.mating;
        if (matings.count != 0 && status != "O") {
            row.BULLIDEN = GetAnimalIdentity(ctx, matings.sire);
            row.SYSCODE02 = GetSystemCodeText(ctx, matings.impregnation, row.SCDESC02);
        }
    }
    return true;
}

// Gives fillEntries its skip test: true drops the entry, which happens only in full detail and for
// entries with FULLPRNT at 0. The report type is captured by value, so the test does not refer
// back to the run.
std::function<bool(const ADATT::Record&)> markedOnly(const FillRun& run)
{
    const bool fullDetail = run.choices.reportType == 'F';
    return [fullDetail](const ADATT::Record& e) { return fullDetail && e.FULLPRNT == 0; };
}

std::uint8_t kindOf(LactationClass lactations)
{
    return static_cast<std::uint8_t>(lactations);
}

}  // namespace

std::uint32_t FillAttentionsMTW(FillRun& run, std::uint16_t code, LactationClass lactations)
{
    // The empty skip test means that no entry is left out ahead of the filters.
    const std::uint32_t rows = fillEntries(run, code, lactations, {191, 192}, {},
                                           [](FillRun& r, const ADATT::Record& e, const ADAMD::Record& a, WRK1::Record& row) {
                                               BuildAttentionRow(r.ctx, r.counter, e, a, e.STRDUEDATE, false, row);
                                               return true;
                                           });
    if (rows > 0) reports::PrintAttentionsMTW(run.ctx, run.host, run.window.start, run.window.end, run.today);
    return rows;
}

std::uint32_t FillAttentionsFGV(FillRun& run, std::uint16_t code, LactationClass lactations)
{
    const std::uint32_t rows = fillEntries(run, code, lactations, {199, 200}, {},
                                           [](FillRun& r, const ADATT::Record& e, const ADAMD::Record& a, WRK1::Record& row) {
                                               return variance(r, e, a, row, true);
                                           });
    if (rows > 0) reports::PrintAttentionsFGV(run.ctx, run.host, run.window.start, run.window.end, run.today);
    return rows;
}

std::uint32_t FillAttentionsPGV(FillRun& run, std::uint16_t code, LactationClass lactations)
{
    const std::uint32_t rows = fillEntries(run, code, lactations, {197, 198}, {},
                                           [](FillRun& r, const ADATT::Record& e, const ADAMD::Record& a, WRK1::Record& row) {
                                               return variance(r, e, a, row, false);
                                           });
    if (rows > 0)
        reports::PrintAttentionsPGV(run.ctx, run.host, run.window.start, run.window.end, kindOf(lactations), run.today);
    return rows;
}

std::uint32_t FillAttentionsDTS(FillRun& run, std::uint16_t code, LactationClass lactations)
{
    const auto fill = [](FillRun& r, const ADATT::Record& e, const ADAMD::Record& a, WRK1::Record& row) {
        DataContext& ctx = r.ctx;
        BuildAttentionRow(ctx, r.counter, e, a, e.STRDUEDATE, false, row);
        row.EXPLAMBDATE = a.EXPCALFDATE;
        if (!a.EXPCALFDATE.isNull()) row.DAYSTOLAMB = daysFrom(r.today, a.EXPCALFDATE);
        // An animal with no lactation has no last lambing, so neither the dystocia nor the
        // interval is filled.
        if (a.LACTNUMB > 0) {
            lastLambingDystocia(ctx, a, row);
            row.INTLAMBPER = static_cast<std::uint16_t>(daysFrom(a.LASTCALFDATE, a.EXPCALFDATE));
        }
        diagnosis(ctx, a, false, row);
        row.FEEDGROUP = feedingGroupCode(ctx, a.FEEDNUMB);
        row.SYSCODE03 = GetUserCodeText(ctx, a.WISA);
        return true;
    };
    const std::uint32_t rows = fillEntries(run, code, lactations, {195, 196}, {}, fill);
    if (rows > 0)
        reports::PrintAttentionsDTS(run.ctx, run.host, run.window.start, run.window.end, kindOf(lactations), run.today);
    return rows;
}

std::uint32_t FillAttentionsDTL(FillRun& run, std::uint16_t code, LactationClass lactations)
{
    const auto fill = [](FillRun& r, const ADATT::Record& e, const ADAMD::Record& a, WRK1::Record& row) {
        DataContext& ctx = r.ctx;
        // Due to lamb sorts by the expected lambing, whatever the entry's due date.
        BuildAttentionRow(ctx, r.counter, e, a, a.EXPCALFDATE, false, row);
        row.EXPLAMBDATE = a.EXPCALFDATE;
        if (!a.PROJDRYDATE.isNull()) row.DAYSTOWEAN = daysFrom(r.today, a.PROJDRYDATE);
        if (!a.EXPCALFDATE.isNull()) row.DAYSTOLAMB = daysFrom(r.today, a.EXPCALFDATE);
        if (a.LACTNUMB > 0) lastLambingDystocia(ctx, a, row);
        // With true, a lactation whose diagnoses all lack a sire leaves the diagnosis fields
        // unfilled.
        diagnosis(ctx, a, true, row);
        return true;
    };
    const std::uint32_t rows = fillEntries(run, code, lactations, {193, 194}, {}, fill);
    if (rows > 0)
        reports::PrintAttentionsDTL(run.ctx, run.host, run.window.start, run.window.end, kindOf(lactations), run.today);
    return rows;
}

std::uint32_t FillAttentionsMAS(FillRun& run, std::uint16_t code, LactationClass lactations)
{
    const auto fill = [](FillRun& r, const ADATT::Record& e, const ADAMD::Record& a, WRK1::Record& row) {
        DataContext& ctx = r.ctx;
        BuildAttentionRow(ctx, r.counter, e, a, e.STRDUEDATE, false, row);
        if (a.LACTNUMB > 0) {
            lastLambingDystocia(ctx, a, row);
            row.LACTSTATUS = a.LACTSTATUS != 0 ? "L" : "D";
            // Lactation days run to the entry's due date here, whereas the weaning list counts to
            // today. An animal shown as D gets none.
            if (a.LACTSTATUS != 0) row.DAYSLACTAT = common::dayDifference(a.LASTCALFDATE, e.STRDUEDATE);
        } else {
            // Before the first lambing, the age on the due date takes the place of the lactation
            // details.
            row.AGEATLAMB = ageInMonths(a.BRTDATE, e.STRDUEDATE);
        }
        // This field carries the entry's due date, not the animal's PROJDRYDATE.
        row.PRJWEANDATE = e.STRDUEDATE;
        row.FEEDGROUP = feedingGroupCode(ctx, a.FEEDNUMB);
        row.SYSCODE03 = GetUserCodeText(ctx, a.WISA);
        GetQuarterMastitisStatus(ctx, a, a.LACTNUMB, row);
        return true;
    };
    const std::uint32_t rows = fillEntries(run, code, lactations, {189, 190}, markedOnly(run), fill);
    if (rows == 0) return 0;
    if (run.choices.reportType == 'F') printFullDetail(run, 7);
    else reports::PrintAttentionsMAS(run.ctx, run.host, 0, run.window.start, run.window.end, kindOf(lactations), run.today);
    return rows;
}

std::uint32_t FillAttentionsDTW(FillRun& run, std::uint16_t code, LactationClass lactations)
{
    const auto fill = [](FillRun& r, const ADATT::Record& e, const ADAMD::Record& a, WRK1::Record& row) {
        DataContext& ctx = r.ctx;
        BuildAttentionRow(ctx, r.counter, e, a, e.STRDUEDATE, false, row);
        lastLambingDystocia(ctx, a, row);
        row.LACTSTATUS = a.LACTSTATUS != 0 ? "L" : "D";
        if (a.LACTSTATUS != 0) row.DAYSLACTAT = common::dayDifference(a.LASTCALFDATE, r.today);
        row.PRJWEANDATE = e.STRDUEDATE;
        row.EXPLAMBDATE = a.EXPCALFDATE;
        // Pregnancy is read as of today rather than at the entry's dates, the same day the
        // countdowns below start from.
        pregnancy(ctx, a.ANIMNUMB, r.today, row);
        if (!a.PROJDRYDATE.isNull()) row.DAYSTOWEAN = daysFrom(r.today, a.PROJDRYDATE);
        if (!a.EXPCALFDATE.isNull()) row.DAYSTOLAMB = daysFrom(r.today, a.EXPCALFDATE);
        row.FEEDGROUP = feedingGroupCode(ctx, a.FEEDNUMB);
        // A group number of 0 means no group; a number whose record cannot be read leaves the
        // field unfilled, without a warning.
        if (a.BRDGNUMB != 0) {
            auto g = ctx.access<HDATA04A>();
            g->clear();
            g.rec().GROUPNUMB = a.BRDGNUMB;
            if (g->fetch(HDBGT::GROUPNUMBK) == 0) row.BRD_GROUP = g.rec().GROUPCODE;
        }
        row.SYSCODE03 = GetUserCodeText(ctx, a.WISA);
        GetQuarterMastitisStatus(ctx, a, a.LACTNUMB, row);
        return true;
    };
    const std::uint32_t rows = fillEntries(run, code, lactations, {187, 188}, markedOnly(run), fill);
    if (rows == 0) return 0;
    if (run.choices.reportType == 'F') printFullDetail(run, 6);
    else reports::PrintAttentionsDTW(run.ctx, run.host, 1, run.window.start, run.window.end, run.today);
    return rows;
}

}  // namespace vlk::attention
