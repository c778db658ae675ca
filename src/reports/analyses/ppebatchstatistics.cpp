/*
 * Counts the WRKTAB02 rows with POSTED 1 into a PPEStatistics and prints that struct, so the print
 * itself never reads the work table. There are two ways in: PrtPPEBatchExaminationStatistics takes
 * rows that the caller has already posted, while PrintPPEBatchExaminationStatistics asks for a
 * period, has buildPPEResultRows fill the table and empties it at the end. Both go through
 * compilePPEStatistics and then printStatistics, and the counting has to be finished before the
 * report runs its print loop. Long walks run on a worker context that reports to a progress bar.
 */
#include "reports/analyses/ppebatchstatistics.h"
#include "reports/common/wholecolumns.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01F.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "reportengine/handdrivenreport.h"
#include "reports/common/haltingreads.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/workerprogress.h"

namespace vlk::reports {

using namespace dict;

namespace {

constexpr const char* kPpeStatisticsProcedure = "PrtPPEBatchExaminationStatistics";
constexpr const char* kPpeMenuProcedure = "PrintPPEBatchExaminationStatistics";
constexpr double kPpeStatisticsWidth = 190;

// The bands are printed by name and their fields filled by variable name, so "counts", "recheck",
// "rule" and the LOC: names have to stay the same here and in printStatistics.
ReportLayout makePpeStatisticsLayout()
{
    Band counts(BandKind::Detail, 17,
                {text(40, 1, "Animals Examined :-"), field(110, 1, "LOC:EXAMINED", "n6B", 14),
                 text(40, 6, "Clean Animals :-"), field(110, 6, "LOC:CLEAN", "n6B", 14),
                 text(40, 11, "Re-Check (Next Visit) :-"), field(110, 11, "LOC:NEXTVISIT", "n6B", 14)},
                -1, "counts");
    Band recheck(BandKind::Detail, 5,
                 {field(40, 0, "LOC:RECHECK", "s30", 66), field(110, 0, "LOC:RECHECKED", "n6B", 14)}, -1,
                 "recheck");
    Band rule(BandKind::Detail, 3, {line(0, 1, kPpeStatisticsWidth, 1)}, -1, "rule");
    return examinationPrintLayout(kPpeStatisticsProcedure, {counts, recheck, rule},
                                  {"LOC:EXAMINED", "LOC:CLEAN", "LOC:NEXTVISIT", "LOC:RECHECK", "LOC:RECHECKED"});
}

// Each run.print shows what the variables hold at that moment, so values are set before their band
// is printed. The "recheck" band is reused, once per entry of the map.
void printStatistics(HandDrivenRun& run, const PPEStatistics& s)
{
    ReportVariables& vars = run.variables();
    run.step();
    vars.set("LOC:EXAMINED", std::int64_t{s.examined});
    vars.set("LOC:CLEAN", std::int64_t{s.clean});
    vars.set("LOC:NEXTVISIT", std::int64_t{s.nextVisit});
    run.print("counts");
    // The map is ordered by its key, so the lines come out by rising days: {14: 2, 7: 3} prints 3
    // animals after 7 days, then 2 after 14. An empty map prints no line.
    for (const auto& [days, animals] : s.rechecks) {
        vars.set("LOC:RECHECK", "Re-Check (After " + std::to_string(days) + " Days) :-");
        vars.set("LOC:RECHECKED", std::int64_t{animals});
        run.print("recheck");
    }
    run.print("rule");
    printStatusDissections(run, s.findings, "rule");
    run.endPage();
}

void setPpeHeading(ReportVariables& vars, Date start, std::optional<Date> end, Date today)
{
    setExaminationHeading(vars, "Post Partum Examination Statistics", ppeStatisticsPeriod(start, end), today);
}

}  // namespace

const ReportLayout& ppeBatchStatisticsLayout()
{
    static const ReportLayout layout = withWholeColumns(makePpeStatisticsLayout());
    return layout;
}

std::string ppeStatisticsPeriod(Date start, std::optional<Date> end)
{
    return examinationPeriod("Post Partum Statistics Applicable to the Examination on",
                             "Post Partum Statistics Applicable to Examinations from", start, end);
}

// Each row adds to examined and then to at most one of clean, nextVisit or a rechecks entry. The
// sum of those three can fall short of examined only by the rows that batchRowAnimal turned down.
PPEStatistics compilePPEStatistics(DataContext& ctx, WorkerProgress* progress)
{
    PPEStatistics s;
    // The posted rows are walked where they lie, each read in what the
    // statistics take of it: the batch may hold the whole flock. The reads
    // of every 256 rows share one read lock.
    TableManager w(ctx, WRKTAB02::decl());
    // This is a reference into the table manager's own buffer: it takes the key values before the
    // walk, and shows another row after each next().
    WRK2::Record& row = *static_cast<WRK2::Record*>(w.record());
    // A column that the loop or the findings start to use has to be added to this list too, as the
    // walk reads only part of each row.
    w.walkReads({WRK2::INTNUMB, WRK2::IDENNUMB, WRK2::POSTED, WRK2::PPRESULT, WRK2::DAYSPPR, WRK2::UTERUSSTS,
                 WRK2::LOVARYSTS, WRK2::ROVARYSTS, WRK2::LOFOSTS, WRK2::ROFOSTS, WRK2::LOCLSTS, WRK2::ROCLSTS});
    w.clear();
    row.POSTED = 1;
    w.setRange(WRK2::POSTEDK, 1);
    ReadBlocks reading(ctx.db());
    int rc = 0;
    while ((rc = w.next()) == 0) {
        reading.step();
        if (progress) progress->step();
        // Counted ahead of the animal lookup, so that a row whose animal is not on file still
        // shows as examined.
        ++s.examined;
        if (!batchRowAnimal(ctx, row)) continue;
        // Only "C" is clean; any other result, a blank one included, is treated as a re-check and
        // has its findings counted.
        if (clip(row.PPRESULT) == "C") {
            ++s.clean;
            continue;
        }
        // DAYSPPR picks the line of the print: two rows with 14 make rechecks[14] equal 2, the
        // entry starting from 0 on first use, while a row with 0 goes to nextVisit.
        if (row.DAYSPPR != 0)
            ++s.rechecks[row.DAYSPPR];
        else
            ++s.nextVisit;
        s.findings.count(ctx, {row.UTERUSSTS, row.LOVARYSTS, row.ROVARYSTS, row.LOFOSTS, row.ROFOSTS, row.LOCLSTS,
                               row.ROCLSTS});
    }
    // The read block is ended before the outcome is looked at, so it is no longer open when a
    // failed read is reported.
    reading.end();
    // The loop ends on any code but 0. NoRecord is the normal end of the range; another code means
    // the counts are incomplete and must not be printed as if they were whole.
    if (rc != ErrorCode::NoRecord)
        common::haltOnFailedRead(w, kPpeStatisticsProcedure, 40, rc, "Unable to Read Work Table record");
    return s;
}

std::uint8_t PrtPPEBatchExaminationStatistics(DataContext& ctx, ReportHost& host, Date start, std::optional<Date> end,
                                              Date today, const WorkRunner& run)
{
    bool posted = false;
    {
        // A single read tells whether anything is posted, before any window or worker is started.
        // The block closes this access before the counting opens the table again.
        auto w = ctx.access<WRKTAB02>();
        w->clear();
        w.rec().POSTED = 1;
        w->setRange(WRK2::POSTEDK, 1);
        posted = w->next() == 0;
    }
    if (!posted) {
        ctx.errors().port().notify("There is not any Animals whose PP results were Posted.\rFirst Post the PP Results "
                                   "before an Analysis can be Printed!",
                                   "Warning", Icon::Exclamation);
        return 0;
    }
    // A batch may hold the whole flock: the posted rows are counted where
    // the caller runs its long work, the bar spanning the batch's rows.
    PPEStatistics s;
    if (!runWork(ctx, run, [&s](DataContext& worker, WorkerProgress& progress) {
            const std::int64_t rows = worker.access<WRKTAB02>()->recordCount();
            // The cycle is one step longer than the table's row count and is kept within an int: 0
            // rows give 1, 120 rows give 121, and a count at or above INT_MAX gives INT_MAX.
            progress.cycleAt(static_cast<int>(std::clamp<std::int64_t>(rows + 1, 1, INT_MAX)));
            s = compilePPEStatistics(worker, &progress);
            progress.reset();
        })) {
        // The counts are unfinished at this point, so the function leaves before a report is made.
        ctx.GLOBALRESPONSE = Response::Cancelled;
        return 1;
    }
    HandDrivenReport report(ppeBatchStatisticsLayout(), haltingReads());
    report.setToday(today);
    report.setCaption({"Print Post Partum Examination Statistics...", {}});
    report.previewToPrint(1);
    setPpeHeading(report.variables(), start, end, today);
    // The run is announced as one step, which matches the single run.step() in printStatistics.
    report.run(ctx, host, 1, [&](HandDrivenRun& run) { printStatistics(run, s); });
    return report.printed() ? 0 : 1;
}

// Works in two lookups: the system code gives the number of the category, and that number with
// "PPE" forms the key of the activity. Any fetch that does not succeed gives 0, which the menu's
// print takes as no activity.
std::uint32_t postPartumActivity(DataContext& ctx)
{
    const std::uint16_t category = common::GetIntSystemCodeData(ctx, "AHAC", "000", "PPE");
    auto a = ctx.access<GUSER02A>();
    a->clear();
    a.rec().AHACODE = category;
    a.rec().ACTCODE = "PPE";
    return a->fetch(GUAHA::AHACODEACTCODEK) == 0 ? a.rec().AHNUMBER : 0;
}

// Walks the activities by date and lets the callback given to PeriodRows decide on each one: false
// leaves the activity out, true keeps the row it filled.
std::uint32_t buildPPEResultRows(DataContext& ctx, std::uint32_t activity, Date start, Date end, WorkerProgress* progress)
{
    PeriodRows rows(ctx, kPpeMenuProcedure);
    TableManager m(ctx, ADMED01A::decl());
    ADMED::Record& act = *static_cast<ADMED::Record*>(m.record());
    m.readsOnly({ADMED::AILDATE, ADMED::AHNUMBER, ADMED::ANIMNUMB, ADMED::AILNUMB});
    m.clear();
    act.AILDATE = start;
    // The position sets only where the walk begins; the loop condition ends it at the first
    // activity dated after `end`. Both days of the period are included.
    m.setPosition(ADMED::AILDATEK);
    int rc = 0;
    while ((rc = m.next()) == 0 && act.AILDATE <= end) {
        if (progress) progress->step();
        if (act.AHNUMBER != activity) continue;
        rows.add(act.ANIMNUMB, [&](const ADAMD::Record& ewe, WRK2::Record& row) {
            // An activity from before the ewe's last lambing belongs to an earlier cycle and is
            // left out; one on the lambing day itself is kept.
            if (act.AILDATE < ewe.LASTCALFDATE) return false;
            auto e = ctx.access<ADMED01F>();
            e->clear();
            e.rec().AILNUMB = act.AILNUMB;
            e->setRange(ADPPE::AILNUMBEXAMDATEDK, 1);
            // The key puts the latest examination of this AILNUMB first, so one read is enough. An
            // activity without an examination makes no row.
            if (e->next() != 0) return false;
            const ADPPE::Record& exam = e.rec();
            row.PPDATE = act.AILDATE;
            row.UTERUSSTS = exam.UTERUSSTS;
            row.LOVARYSTS = exam.LOVARYSTS;
            row.ROVARYSTS = exam.ROVARYSTS;
            row.LOFOSTS = exam.LOFOLSTS;
            row.ROFOSTS = exam.ROFOLSTS;
            row.LOCLSTS = exam.LOCLSTS;
            row.ROCLSTS = exam.ROCLSTS;
            // This has to agree with the test for "C" in compilePPEStatistics. RECHECK 1 with
            // PPRDAYS 10 is later counted under rechecks[10], RECHECK 1 with 0 days under
            // nextVisit, and any other RECHECK as clean whatever the days say.
            row.PPRESULT = exam.RECHECK == 1 ? "R" : "C";
            row.DAYSPPR = exam.PPRDAYS;
            row.SELECTED = 1;
            return true;
        });
    }
    // A code of 0 means that the walk passed `end` and NoRecord that the table ran out; both are
    // normal ends.
    if (rc != 0 && rc != ErrorCode::NoRecord)
        common::haltOnFailedRead(m, kPpeMenuProcedure, 5, rc, "Unable to Read Animal Health record");
    return rows.finish();
}

Response PrintPPEBatchExaminationStatistics(DataContext& ctx, ReportHost& host, Date today)
{
    const std::uint32_t activity = postPartumActivity(ctx);
    if (activity == 0) {
        ctx.errors().port().notify("There is not a Post Partum Examination Animal Health Activity\rRecord with the "
                                   "code \"PPE\" under the Ovary (PPE) Category....",
                                   "Warning...", Icon::Exclamation);
        ctx.GLOBALRESPONSE = Response::Cancelled;
        return ctx.GLOBALRESPONSE;
    }
    // The period's rows are made and counted on the options window's worker,
    // under its bar: the period may hold the whole flock. The print then only
    // shows what was counted.
    PPEStatistics counted;
    ReportOptions options = examinationPeriodOptions(
        "Vet Visit (PPE) Date .:", today, ctx,
        [activity, &counted](DataContext& worker, Date start, Date end, WorkerProgress& progress) {
            const std::uint32_t rows = buildPPEResultRows(worker, activity, start, end, &progress);
            // The counts are replaced on every call, also when no row was found, so figures of a
            // period tried earlier cannot reach the print.
            counted = rows != 0 ? compilePPEStatistics(worker, &progress) : PPEStatistics{};
            return rows;
        },
        "There is not any Post Partum Examination Results for the Supplied Date(s)", {0, 1});
    HandDrivenReport report(ppeBatchStatisticsLayout(), haltingReads());
    report.setToday(today);
    report.setCaption({"Print Post Partum Examination Statistics...", {}});
    report.waitForPrint(std::move(options));
    // The heading is set inside the run because the dates are known only once the options window
    // has been answered. `counted` is captured by reference and has to outlive the report, which
    // it does by being declared first.
    const Response response = report.run(ctx, host, 1, [&](HandDrivenRun& run) {
        const ReportOptions& o = report.options();
        setPpeHeading(run.variables(), o.date(0), o.date(1), today);
        printStatistics(run, counted);
    });
    // Done whatever the response was, so a cancelled print leaves no rows behind for the next user
    // of the table.
    common::EMPTYWORKTABLE02(ctx, kPpeMenuProcedure);
    return response;
}

}  // namespace vlk::reports
