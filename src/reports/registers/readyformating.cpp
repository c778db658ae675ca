/*
 * Builds the layout of the heat list by hand and runs it as a view report over WRKTAB01, with the
 * rows in the order of the STRSORTK key. The layout is made on first use and kept for later runs.
 * The title and the period line reach the page header as variables, so both are set before the run
 * starts. The view names a table and an order but no filter, so the rows the caller left in the
 * work table decide what is listed.
 */
#include "reports/registers/readyformating.h"
#include "reports/common/wholecolumns.h"

#include <string>

#include "dictionary/generated/WRKTAB01.h"
#include "reportengine/reportvalues.h"
#include "reportengine/viewreport.h"
#include "reports/common/haltingreads.h"
#include "reports/common/headedcolumns.h"
#include "runtime/fixedstring.h"

namespace vlk::reports {

namespace {

constexpr double kReadyForMatingWidth = 185;

// An entry holds the upper heading and its x, the lower heading and its x, then the field with its
// x, picture and width. The last column starts at 160 and is 25 wide, which ends it exactly on the
// width of 185.
constexpr HeadedColumn kReadyForMatingColumns[] = {
    {"", 0, "Identity No.", 1, "WRK1:IDENNUMB", 1, "s14", 24},
    {"", 0, "P Grp", 26, "WRK1:PRODGROUP", 26, "s8", 14},
    {"", 0, "Biological Sire", 41, "WRK1:SIREIDEN", 41, "s14", 24},
    {"Lamb Date", 67, "or Age", 69, "WRK1:DATEAGE", 66, "s8", 14},
    {"", 0, "LN", 82, "WRK1:LACTNUMB", 81, "n2B", 7},
    // Days lactating without a separator, so that four figures (a ewe never
    // dried off) fit where "1,059" would print as "####".
    {"", 0, "DL", 90, "WRK1:DAYSLACTAT", 89, "n_4B", 6},
    {"No", 97, "Srv", 96, "WRK1:NOSERVICES", 95, "n2B", 8},
    {"", 0, "Mass", 105, "WRK1:WEIGHT", 104, "n5.1B", 8},
    {"Latest", 110, "BCS", 118, "WRK1:CONDSCORE", 118, "n3.1B", 9},
    {"Heat Observation", 133, "Date", 132, "WRK1:OESDATE", 128, "d05B", 13},
    {"", 0, "Time", 143, "WRK1:OESTIME", 142, "t01B", 9},
    {"", 0, "Cde", 152, "WRK1:SYSCODE01", 152, "s3", 7},
    {"Nomin/Recomm", 160, "Service Sire", 160, "WRK1:BULLIDEN", 160, "s14", 25},
};

ReportLayout makeReadyForMatingLayout()
{
    ReportLayout l = ReportLayout::a4("PrintReadyForMatingAnimals");
    l.variables = {"LOC:HEAD00", "LOC:HEAD01"};
    Band header(BandKind::PageHeader, 20);
    // The two short strokes stand left and right of "Latest" at x 110, so that it reads as the
    // heading of both Mass and BCS.
    header.controls = {field(0, 0, "LOC:HEAD00", "s80", kReadyForMatingWidth).withFont(titleFont()).centred(),
                       field(2, 8, "LOC:HEAD01", "s80", 150).withFont(titleFont()),
                       line(104, 15, 108, 15), line(120, 15, 124, 15)};
    // The fields stand 2 mm down the row, under its separating line.
    Band row(BandKind::Detail, 6);
    addHeadedColumns(header, row, kReadyForMatingColumns, 13);
    // This moves everything the row holds so far, so the line at 1 and the remarks at 6 are added
    // after it; added before, they would land on 2 as well.
    for (Control& c : row.controls) c.y = 2;
    row.controls.push_back(line(0, 1, kReadyForMatingWidth, 1));
    row.controls.push_back(field(1, 6, "WRK1:Remarks", "", 183).growing());
    Band closing(BandKind::ClosingFooter, 7,
                 {line(0, 1, kReadyForMatingWidth, 1), text(142, 2, "Records Printed .:", 22),
                  countTotal(164, 2, "n13", 21), line(0, 6, kReadyForMatingWidth, 6)});
    Band footer(
        BandKind::PageFooter, 10,
        {line(0, 1, kReadyForMatingWidth, 1), dateStamp(1, 2), text(166, 2, "Page:"), pageNumber(178, 2, "N3", 7)});
    l.bands = {header, row, closing, footer};
    return l;
}

std::string shown(std::int64_t value, const char* picture)
{
    return std::string(trimmed(formatValue(value, picture)));
}

}  // namespace

const ReportLayout& readyForMatingLayout()
{
    static const ReportLayout layout = withWholeColumns(makeReadyForMatingLayout());
    return layout;
}

std::string heatPeriodLine(const std::array<Time, 2>& times, const std::array<Date, 2>& dates)
{
    // The captions stay when a value is blank: a zero start date and time give "from:  at:  to: "
    // and so on.
    return "List of Animals on Heat from: " + shown(dates[0].count(), "d06B") + " at: " +
           shown(times[0].count(), "t01B") + " to: " + shown(dates[1].count(), "d06B") + " at: " +
           shown(times[1].count(), "t01B");
}

Response PrintReadyForMatingAnimals(DataContext& ctx, ReportHost& host, const std::array<Time, 2>& times,
                                    const std::array<Date, 2>& dates, Date today)
{
    ViewDefinition view;
    view.table = &dict::WRKTAB01::decl();
    view.orders = {dict::WRK1::STRSORTK};
    ViewProcessReport report(readyForMatingLayout(), std::move(view), haltingReads());
    report.setToday(today);
    report.variables().set("LOC:HEAD00", std::string("Serviceable Animals"));
    report.variables().set("LOC:HEAD01", heatPeriodLine(times, dates));
    return report.run(ctx, host);
}

}  // namespace vlk::reports
