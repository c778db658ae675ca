/*
 * Builds one frame layout per orientation, keeps each for the life of the program and prints it as
 * a single page under its title. makeFrame sets the geometry and bands, withWholeColumns then
 * adjusts the text columns, and printFrame runs the result through a HandDrivenReport without
 * reading a table row.
 */
#include "reports/common/reportframes.h"
#include "reports/common/wholecolumns.h"

#include <string>

#include "reportengine/handdrivenreport.h"
#include "reports/common/haltingreads.h"

namespace vlk::reports {

namespace {

ReportLayout makeFrame(const char* name, Orientation orientation)
{
    const bool landscape = orientation == Orientation::Landscape;
    const double width = landscape ? 270 : 185;
    ReportLayout l = ReportLayout::a4(name, orientation);
    l.header = {10, 10, width, 15};
    // The body starts where the header ends, at 10 + 15 = 25, and reaches 25 + 245 = 270 in
    // portrait but 25 + 165 = 190 in landscape.
    l.body = {10, 25, width, landscape ? 165.0 : 245.0};
    l.footer.width = width;
    l.variables = {"LOC:HEAD00", "LOC:HEAD01", "LOC:PROGRESS"};
    const double top = landscape ? 0 : 2;
    Band footer(BandKind::PageFooter, 10,
                {line(0, 0, width, 0), dateStamp(2, 1), pageNumber(landscape ? 251 : 167, 1, "pPage: <<<#p", 19)});
    l.bands = {
        Band(BandKind::PageHeader, 15,
             {field(0, top, "LOC:HEAD00", "s128", width).centred(), field(2, top + 7, "LOC:HEAD01", "s128", width - 2),
              line(0, 14, width, 14)}),
        Band(BandKind::Detail, 4, {}, -1, "detail1"),
        Band(BandKind::Detail, 1, {line(0, 0, width, 0)}, -1, "detail2"),
        // Part of the frame to lay reports out in; it prints nothing of its own.
        Band(BandKind::Detail, 2, {line(0, 0, width, 0)}, -1, "detail3"),
        footer,
    };
    return l;
}

Response printFrame(DataContext& ctx, ReportHost& host, const ReportLayout& layout, const char* title, Date today)
{
    HandDrivenReport report(layout, haltingReads());
    report.setToday(today);
    report.waitForPrint({});
    // The row total is 0 because the callback reads nothing. It sets both titles before the first
    // print, so the page header that shows them finds its values.
    return report.run(ctx, host, 0, [&](HandDrivenRun& run) {
        run.variables().set("LOC:PROGRESS", std::int64_t{0});
        run.variables().set("LOC:HEAD00", std::string(title));
        run.variables().set("LOC:HEAD01", std::string(title));
        run.print("detail1");
        run.print("detail2");
        run.endPage();
    });
}

}  // namespace

const ReportLayout& portraitFrameLayout()
{
    // Built at the first call only. The reference stays valid afterwards, so the layout list can
    // keep its address.
    static const ReportLayout layout = withWholeColumns(makeFrame("Print_HWReport_Portrait_Template", Orientation::Portrait));
    return layout;
}

const ReportLayout& landscapeFrameLayout()
{
    static const ReportLayout layout = withWholeColumns(makeFrame("Print_HWReport_Landscape_Template", Orientation::Landscape));
    return layout;
}

Response Print_HWReport_Portrait_Template(DataContext& ctx, ReportHost& host, Date today)
{
    return printFrame(ctx, host, portraitFrameLayout(), "Portrait Template Report", today);
}

Response Print_HWReport_Landscape_Template(DataContext& ctx, ReportHost& host, Date today)
{
    return printFrame(ctx, host, landscapeFrameLayout(), "Landscape Template Report", today);
}

}  // namespace vlk::reports
