/*
 * Prints the rows of the caller's WRKTAB01 through a view report that walks them in STRSORTK order
 * and breaks on WRK1:GRPBREAK. Nothing is selected or sorted here: the period and the sort letter
 * only word the heading, so they must describe how the caller filled the table.
 */
#include "reports/analyses/recordupdatestatistics.h"
#include "reports/common/wholecolumns.h"

#include <string>

#include "dictionary/generated/WRKTAB01.h"
#include "reportengine/reportvalues.h"
#include "reportengine/viewreport.h"
#include "reports/common/haltingreads.h"
#include "runtime/fixedstring.h"

namespace vlk::reports {

namespace {

constexpr double kRecordUpdateWidth = 185;

ReportLayout makeRecordUpdateLayout()
{
    ReportLayout l = ReportLayout::a4("PrintRecordUpdateStatistics");
    l.header = {10, 10, kRecordUpdateWidth, 15};
    l.body = {10, 25, kRecordUpdateWidth, 245};
    l.variables = {"LOC:HEAD00", "LOC:HEAD01", "LOC:HEAD02"};
    // Rows of one group have to lie together in STRSORTK order, as a change of GRPBREAK is what
    // closes one group and opens the next.
    l.groups = {{"WRK1:GRPBREAK", false}};
    Band header(BandKind::PageHeader, 15,
                {field(0, 1, "LOC:HEAD00", "s80", kRecordUpdateWidth).withFont(titleFont()).centred(),
                 field(1, 8, "LOC:HEAD01", "s80", 128), field(131, 8, "LOC:HEAD02", "s50", 54),
                 line(0, 14, kRecordUpdateWidth, 14)});
    FontSpec kind = titleFont();
    Band groupHead(
        BandKind::GroupHeader, 11,
        {text(1, 1, "Update Transaction Group .:").withFont(kind),
         field(51, 1, "WRK1:SCDESC01", "s68", 86).withFont(kind), text(2, 6, "Animal Identity"),
         text(29, 6, "Operator"), text(52, 6, "Date"), text(72, 6, "Time"), line(0, 10, kRecordUpdateWidth, 10)},
        0);
    Band row(BandKind::Detail, 4,
             {field(1, 0, "WRK1:IDENNUMB", "s14", 27), field(29, 0, "WRK1:USERNAME", "s12", 22),
              field(52, 0, "WRK1:USERDATE", "d06B", 19), field(72, 0, "WRK1:USERTIME", "t01B", 12)});
    Band groupFoot(BandKind::GroupFooter, 2, {line(0, 1, kRecordUpdateWidth, 1)}, 0);
    Band footer = workTablePageFooter();
    // The rule goes in front of the footer's other controls. `footer` is this layout's own copy,
    // so the insertion stays local to this report.
    footer.controls.insert(footer.controls.begin(), line(0, 0, kRecordUpdateWidth, 0));
    l.bands = {header, groupHead, row, groupFoot, footer};
    return l;
}

std::string updateDateText(Date d)
{
    // Trimmed because the date stands inside a sentence, where padding would show as gaps. The
    // text is copied into a string while the formatted value still exists.
    return std::string(trimmed(formatValue(std::int64_t{d.count()}, "d06B")));
}

}  // namespace

const ReportLayout& recordUpdateStatisticsLayout()
{
    static const ReportLayout layout = withWholeColumns(makeRecordUpdateLayout());
    return layout;
}

Response PrintRecordUpdateStatistics(DataContext& ctx, ReportHost& host, const std::array<Date, 2>& period, char sort,
                                     Date today)
{
    ViewDefinition view;
    view.table = &dict::WRKTAB01::decl();
    view.orders = {dict::WRK1::STRSORTK};
    // The view is moved into the report and must not be used after this line.
    ViewProcessReport report(recordUpdateStatisticsLayout(), std::move(view), haltingReads());
    report.setToday(today);
    ReportVariables& vars = report.variables();
    vars.set("LOC:HEAD00", std::string("Record Update Transaction Statistics"));
    vars.set("LOC:HEAD01", "Analysis Period is from " + updateDateText(period[0]) + " to " + updateDateText(period[1]));
    // A sort letter other than 'I' or 'D' leaves this part of the heading blank.
    vars.set("LOC:HEAD02", std::string(sort == 'I'   ? "Sorted by Identity Number"
                                       : sort == 'D' ? "Sorted by Transaction Date"
                                                     : ""));
    return report.run(ctx, host);
}

}  // namespace vlk::reports
