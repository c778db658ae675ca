/*
 * Builds and prints the post-partum and fertility recheck, medical examination and follow-up
 * treatment lists. The three public functions work alike: a fill callback turns an entry into a
 * work table row, fillEntries runs it over the entries, and the print follows when there are rows.
 * In the callbacks BuildAttentionRow comes first and the helpers then add to the same row. The
 * post-partum list also hangs a callback on run.afterRow, which adds the earlier examinations
 * behind the entry's row.
 */
#include "attention/fillexamination.h"

#include <algorithm>
#include <optional>

#include "attention/fillexaminationhistory.h"
#include "attention/printrowdetails.h"
#include "common/datetimeutils.h"
#include "dictionary/generated/ADMED01A.h"
#include "reports/attention/vetattentions.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "reports/attention/attentionlists.h"
#include "runtime/datacontext.h"
#include "runtime/tablemanager.h"

namespace vlk::attention {

using namespace dict;

namespace {

// Age at the due date for a maiden, at the first lambing for a first
// lactation; with a lambing its days in milk and dystocia.
void ageAndLactation(DataContext& ctx, const ADATT::Record& e, const ADAMD::Record& a, WRK1::Record& row)
{
    if (a.LACTNUMB == 0) row.AGEATLAMB = ageInMonths(a.BRTDATE, e.STRDUEDATE);
    // From the second lactation on AGEATLAMB is not set here, since LASTCALFDATE is then no longer
    // the first lambing.
    if (a.LACTNUMB == 1) row.AGEATLAMB = ageInMonths(a.BRTDATE, a.LASTCALFDATE);
    if (a.LACTNUMB > 0) {
        row.DAYSLACTAT = common::dayDifference(a.LASTCALFDATE, e.STRDUEDATE);
        lastLambingDystocia(ctx, a, row);
    }
}

// The lactation's services as of the due date: the latest mating's sire and
// way of impregnation while she is served, else her last heat in brackets.
void matingDetails(FillRun& r, const ADATT::Record& e, const ADAMD::Record& a, WRK1::Record& row)
{
    DataContext& ctx = r.ctx;
    const LactationMatings m = serviceState(ctx, a, e.STRDUEDATE, row);
    // Both values are read back from the row, so this must follow serviceState, which is handed
    // the row to work on.
    const std::uint16_t inLamb = row.DAYSINLAMB;
    const Date heat = row.OESDATE;
    if (m.count > 0 && inLamb > 0) {
        row.BULLIDEN = GetAnimalIdentity(ctx, m.sire);
        row.SYSCODE10 = GetSystemCodeText(ctx, m.impregnation, row.SCDESC01);
        row.MATEHEATDATE = pictured("d05B", heat.count());
        row.MATEHEATDAYS = pictured("n_4", inLamb);
    } else if (!heat.isNull()) {
        // Served but open, or only on heat: the days count from that heat.
        row.MATDATE = heat;
        // The days run to today and not to the entry's due date, unlike the days in milk in
        // ageAndLactation. MATEHEATDAYS is not set in this branch.
        row.DAYSINLAMB = common::dayDifference(heat, r.today);
        row.MATEHEATDATE = "(" + pictured("d05B", heat.count()) + ")";
    }
}

// The findings and treatments of the examination that raised the entry;
// the ailment when the entry names one on file.
std::optional<ADMED::Record> examinationDetails(DataContext& ctx, const ADATT::Record& e, WRK1::Record& row)
{
    // Empty when the entry names no ailment or the ailment is not on file; the row then gets no
    // findings or treatments.
    const auto exam = entryExamination(ctx, e);
    if (!exam) return std::nullopt;
    if (exam->kind != ExaminationKind::None) {
        row.SYSCODE09 = exam->kind == ExaminationKind::PostPartum ? "PPE" : "PDE";
        if (exam->findings.found) {
            row.Remarks = exam->findings.remarks;
            // The targets follow the order of the statuses in findingsOf: the uterus status goes
            // to SYSCODE02 and the last one, ROCLSTS, to SYSCODE08.
            putFindings(ctx, exam->findings,
                        {&row.SYSCODE02, &row.SYSCODE03, &row.SYSCODE04, &row.SYSCODE05, &row.SYSCODE06,
                         &row.SYSCODE07, &row.SYSCODE08},
                        {&row.SCDESC02, &row.SCDESC03, &row.SCDESC04, &row.SCDESC05, &row.SCDESC06, &row.SCDESC07,
                         &row.SCDESC08});
        }
    }
    // Comes after the findings, because putTreatments sets the treatments in front of the remarks
    // already in the row. It also runs for an ailment that is neither kind of examination.
    putTreatments(ctx, exam->ailment, row.Remarks);
    return exam->ailment;
}

}  // namespace

// Serves both examination lists, which are filled in the same way; kind matters just for the
// printed list and is not used in Full Detail.
std::uint32_t FillAttentionsPPE(FillRun& run, std::uint16_t code, LactationClass lactations, std::uint8_t kind)
{
    const bool fullDetail = run.choices.reportType == 'F';
    // In Full Detail an entry without the FULLPRNT mark is passed over; the plain list takes them
    // all.
    const auto skip = [fullDetail](const ADATT::Record& e) { return fullDetail && e.FULLPRNT == 0; };
    // Carries the ailment from fill to the callback after the row. Fill assigns it anew for an
    // entry, with an empty value when there is none, so no history is added from the entry before.
    std::optional<ADMED::Record> examined;
    const auto fill = [&examined](FillRun& r, const ADATT::Record& e, const ADAMD::Record& a, WRK1::Record& row) {
        DataContext& ctx = r.ctx;
        BuildAttentionRow(ctx, r.counter, e, a, e.STRDUEDATE, false, row);
        matingDetails(r, e, a, row);
        ageAndLactation(ctx, e, a, row);
        row.FEEDGROUP = feedingGroupCode(ctx, a.FEEDNUMB);
        GetQuarterMastitisStatus(ctx, a, a.LACTNUMB, row);
        examined = examinationDetails(ctx, e, row);
        row.WISACODE = GetUserCodeText(ctx, a.WISA);
        return true;
    };
    // The lactation's earlier examinations follow the entry's row.
    run.afterRow = [&examined](FillRun& r, const ADATT::Record& e, const ADAMD::Record& a) {
        if (!examined) return;
        // Stopping a day before the ailment keeps the entry's own examination out of its history:
        // for an ailment of 10 May the history ends at 9 May. The lactation is the ailment's own,
        // not the animal's present one.
        AddExaminationHistoryRows(r, e, a, examined->LACTNUMB, examined->AILDATE.addDays(-1), false, e.STRDUEDATE);
    };
    const std::uint32_t rows = fillEntries(run, code, lactations, {185, 186}, skip, fill);
    // The callback refers to the local examined, so it must not stay in run after this function
    // returns.
    run.afterRow = nullptr;
    if (rows == 0) return 0;
    if (fullDetail) printFullDetail(run, 5);
    else reports::PrintAttentionsPPE(run.ctx, run.host, run.window.start, run.window.end, 0, kind, run.today);
    return rows;
}

// The same steps as the post-partum list without matings, examination findings and history. The
// WISA code goes to SYSCODE03 here, not to WISACODE.
std::uint32_t FillAttentionsMED(FillRun& run, std::uint16_t code, LactationClass lactations)
{
    const bool fullDetail = run.choices.reportType == 'F';
    const auto skip = [fullDetail](const ADATT::Record& e) { return fullDetail && e.FULLPRNT == 0; };
    const auto fill = [](FillRun& r, const ADATT::Record& e, const ADAMD::Record& a, WRK1::Record& row) {
        DataContext& ctx = r.ctx;
        BuildAttentionRow(ctx, r.counter, e, a, e.STRDUEDATE, false, row);
        ageAndLactation(ctx, e, a, row);
        row.FEEDGROUP = feedingGroupCode(ctx, a.FEEDNUMB);
        row.SYSCODE03 = GetUserCodeText(ctx, a.WISA);
        GetQuarterMastitisStatus(ctx, a, a.LACTNUMB, row);
        return true;
    };
    const std::uint32_t rows = fillEntries(run, code, lactations, {183, 184}, skip, fill);
    if (rows == 0) return 0;
    if (fullDetail) printFullDetail(run, 4);
    else reports::PrintAttentionsMED(run.ctx, run.host, run.window.start, run.window.end, 0, run.today);
    return rows;
}

std::uint32_t FillAttentionsFUM(FillRun& run, std::uint16_t code, LactationClass lactations)
{
    const auto fill = [](FillRun& r, const ADATT::Record& e, const ADAMD::Record& a, WRK1::Record& row) {
        DataContext& ctx = r.ctx;
        BuildAttentionRow(ctx, r.counter, e, a, e.STRDUEDATE, false, row);
        ageAndLactation(ctx, e, a, row);
        // Here DPENNUMB is a dispensary item, whereas entryExamination reads the same field as an
        // examination number.
        row.SCDESC03 = dispensaryItemText(ctx, e.DPENNUMB);
        return true;
    };
    // This list has no Full Detail form, so no entry is skipped for a missing FULLPRNT mark.
    const std::uint32_t rows = fillEntries(run, code, lactations, {181, 182}, {}, fill);
    if (rows > 0) reports::PrintAttentionsFUM(run.ctx, run.host, run.window.start, run.window.end, run.today);
    return rows;
}

}  // namespace vlk::attention
