/*
 * Lists WRKTAB15's animals with ten columns of activity dates, headed by the activity codes in
 * GQU.AHACT. An empty table ends the call with a message before a report is made. Otherwise the
 * headings are set once, the walk fills and prints the detail band row by row, and the closing
 * band shows the count.
 */
#include "reports/summaries/healthactivitystatistics.h"
#include "reports/common/wholecolumns.h"

#include <string>

#include "dictionary/generated/WRKTAB15.h"
#include "dictionary/globals.h"
#include "reportengine/handdrivenreport.h"
#include "reportengine/viewreport.h"
#include "reports/common/bandfields.h"
#include "runtime/errormanager.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "reports/common/haltingreads.h"

namespace vlk::reports {

namespace {

constexpr double kHealthStatisticsWidth = 270;
// The two position arrays, the heading variables and the accepted sequence numbers all depend on
// this number, and WRKTAB15 needs a date field for each column.
constexpr int kActivityDateColumns = 10;
constexpr double kHeadingX[kActivityDateColumns] = {39, 62, 86, 109, 131, 155, 178, 200, 223, 247};
constexpr double kDateX[kActivityDateColumns] = {38, 61, 84, 107, 130, 153, 176, 199, 222, 245};

std::string activityHeadingName(int column)
{
    return "LAR:COLUMNHEADINGS_" + std::to_string(column);
}

// Pads to two digits: column 3 gives WRKF:ACTDATE03 and column 10 gives WRKF:ACTDATE10.
std::string dateField(int column)
{
    return std::string("WRKF:ACTDATE") + (column < 10 ? "0" : "") + std::to_string(column);
}

ReportLayout makeHealthStatisticsLayout()
{
    ReportLayout l = ReportLayout::a4("PrintAnimalHealthActivityStatistics", Orientation::Landscape);
    l.body.height = 156;
    l.variables = {"LOC:HEADING00", "LOC:R"};
    for (int c = 1; c <= kActivityDateColumns; ++c) l.variables.push_back(activityHeadingName(c));
    Band header(BandKind::PageHeader, 20);
    header.controls = {
        field(0, 3, "LOC:HEADING00", "s128", kHealthStatisticsWidth).withFont(titleFont()).centred(),
        text(98, 12, "Last Incident Date of an Animal Health Activity - Number of Incidents in Brackets"),
        line(39, 14, 96, 14), line(200, 14, 257, 14),
        text(1, 15, "Idenity Number"), text(26, 15, "Age"),
        line(0, 19, kHealthStatisticsWidth, 19),
    };
    Band detail(BandKind::Detail, 4, {}, -1, "detail");
    detail.controls = {field(1, 0, "WRKF:IDENNUMB", "s14", 24), field(26, 0, "WRKF:ANIMAGE", "s6", 11)};
    for (int c = 0; c < kActivityDateColumns; ++c) {
        // Positions count from 0 but names from 1, so the first pass pairs the heading at 39 with
        // LAR:COLUMNHEADINGS_1 and ACTDATE01.
        header.controls.push_back(field(kHeadingX[c], 15, activityHeadingName(c + 1), "s6", 20));
        detail.controls.push_back(field(kDateX[c], 0, dateField(c + 1), "s16", 22));
    }
    Band separator(BandKind::Detail, 2, {}, -1, "separator");
    separator.controls = {line(0, 1, kHealthStatisticsWidth, 1)};
    Band closing(BandKind::Detail, 6, {}, -1, "closing");
    closing.controls = {line(0, 0, kHealthStatisticsWidth, 0), text(235, 1, "Records Printed .:"),
                        field(259, 1, "LOC:R", "n6", 11), line(0, 5, kHealthStatisticsWidth, 5)};
    Band footer(BandKind::PageFooter, 6);
    footer.controls = {line(0, 0, kHealthStatisticsWidth, 0), dateStamp(1, 1, "d06"), text(249, 1, "Page .:"),
                       pageNumber(259, 1, "n6", 11)};
    // Taken from the finished detail band, so the date columns have to be in it by now.
    for (const std::string& name : bandFieldNames(detail, dict::WRKTAB15::decl())) l.variables.push_back(name);
    l.bands = {header, detail, separator, closing, footer};
    return l;
}

}  // namespace

const ReportLayout& healthActivityStatisticsLayout()
{
    static const ReportLayout layout = withWholeColumns(makeHealthStatisticsLayout());
    return layout;
}

// An order of 2 lists by birth date and then identity number; any other value lists by identity
// number.
Response PrintAnimalHealthActivityStatistics(DataContext& ctx, ReportHost& host, std::uint16_t order, Date today)
{
    const std::int64_t rows = ctx.access<dict::WRKTAB15>()->recordCount();
    if (rows == 0) {
        tellNoRecords(ctx.errors().port());
        // The response is both stored in the context and returned, so a caller reading either one
        // sees the cancel.
        ctx.GLOBALRESPONSE = Response::Cancelled;
        return ctx.GLOBALRESPONSE;
    }
    const ReportLayout& layout = healthActivityStatisticsLayout();
    HandDrivenReport report(layout, haltingReads());
    report.setToday(today);
    ReportVariables& vars = report.variables();
    vars.set("LOC:HEADING00", std::string("Animal Health Activity Statistics"));
    // All headings start blank, so a column whose number no activity holds prints without one.
    for (int c = 1; c <= kActivityDateColumns; ++c) vars.set(activityHeadingName(c), std::string());
    // Each activity heads the column of its sequence number; the queue
    // itself is read as it stands, never sorted under its window.
    for (const dict::AhActRow& a : dict::GQU.AHACT)
        if (a.SEQNUMB >= 1 && a.SEQNUMB <= kActivityDateColumns) vars.set(activityHeadingName(a.SEQNUMB), a.ACTCODE);
    return report.run(ctx, host, rows, [&](HandDrivenRun& run) {
        auto work = run.context().access<dict::WRKTAB15>();
        const Band& detail = *layout.band("detail");
        std::int64_t printed = 0;
        run.walk(work.manager(), order == 2 ? dict::WRKF::BRTDATEIDENNUMBK : dict::WRKF::IDENNUMBK, 1, [&] {
            if (!run.step()) return false;
            setBandFields(vars, detail, dict::WRKTAB15::decl(), &work.rec());
            run.print("detail");
            // A rule follows every fifth animal: 12 rows get one after the 5th and one after the
            // 10th.
            if (++printed % 5 == 0) run.print("separator");
            return true;
        });
        // Set only after the walk, when the count is complete, and before the closing band that
        // shows it.
        vars.set("LOC:R", printed);
        run.print("closing");
        run.endPage();
    });
}

}  // namespace vlk::reports
