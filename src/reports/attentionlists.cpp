/*
 * Prints the due-to-lamb and lambing-overdue lists from one shared layout and builds the date
 * lines that stand under attention titles. PrintAttentionsDTL picks the title and date line by
 * kind, then lets a view report read WRKTAB01 in STRSORTK order. The view has no filter and kind
 * changes the headings alone, so the table must already hold just the wanted animals when the call
 * is made.
 */
#include "reports/attentionlists.h"

#include "reports/haltingreads.h"
#include "dictionary/generated/WRKTAB01.h"
#include "reportengine/reportvalues.h"
#include "reportengine/viewreport.h"
#include "runtime/fixedstring.h"

namespace vlk::reports {

namespace {

FontSpec headingFont()
{
    FontSpec f;
    f.pointSize = 10;
    return f;
}

// The formatted date is trimmed because it is set into the middle of a sentence, where padding
// would show as a gap.
std::string shownDate(Date d)
{
    return std::string(trimmed(formatValue(std::int64_t{d.count()}, "d06B")));
}

ReportLayout makeDTLLayout()
{
    ReportLayout l = ReportLayout::a4("PrintAttentionsDTL");
    l.variables = {"LOC:HEAD00", "LOC:HEAD01"};

    Band header{BandKind::PageHeader, 20, {}};
    header.controls = {
        field(0, 0, "LOC:HEAD00", "s80", 185).withFont(titleFont()).centred(),
        field(2, 7, "LOC:HEAD01", "s80", 148).withFont(headingFont()),
        text(1, 12, "Exp"), text(1, 15, "Lamb Date"),
        text(15, 12, "Days to"), text(15, 15, "Dry"), text(23, 15, "Lamb"),
        text(32, 15, "Identity No."),
        text(57, 12, "Prod"), text(57, 15, "Group"),
        text(72, 12, "Srv"), text(72, 15, "Cde"),
        text(78, 12, "No"), text(78, 15, "Srv"),
        text(87, 12, "Pot"), text(87, 15, "Prog"),
        text(94, 12, "Embryo"), text(94, 15, "Biological Dam"),
        text(121, 12, "Service"), text(121, 15, "Bull Identity"),
        text(148, 15, "Previous Dystokia"),
        line(0, 19, 185, 19),
    };

    // The remarks start at y 4, the band's own height, so they sit beneath the values and stretch
    // the band. SYSCODE01 and its text SCDESC01 share the heading Previous Dystokia: the code
    // takes 148 to 156, the text 157 to 185, the right edge.
    Band row{BandKind::Detail, 4, {}};
    row.controls = {
        field(1, 0, "WRK1:EXPLAMBDATE", "d05B", 12),
        field(14, 0, "WRK1:DAYSTOWEAN", "n-4B", 8),
        field(23, 0, "WRK1:DAYSTOLAMB", "n-4", 8),
        field(32, 0, "WRK1:IDENNUMB", "s14", 24),
        field(57, 0, "WRK1:PRODGROUP", "s8", 14),
        field(72, 0, "WRK1:SYSCODE02", "s3", 6),
        field(78, 0, "WRK1:NOSERVICES", "n2B", 6),
        field(87, 0, "WRK1:MULTPROG", "n1b", 5),
        field(94, 0, "WRK1:BDAMIDEN", "s14", 26),
        field(121, 0, "WRK1:BULLIDEN", "s14", 26),
        field(148, 0, "WRK1:SYSCODE01", "s3", 8),
        field(157, 0, "WRK1:SCDESC01", "s68", 28),
        field(1, 4, "WRK1:Remarks", "", 183).growing(),
    };
    Band separator{BandKind::Detail, 2, {line(0, 1, 185, 1)}};

    // The total counts rows, not animals, so an animal with two entries in the work table adds 2.
    Band closing{BandKind::ClosingFooter, 5, {}};
    closing.controls = {text(136, 0, "Records Printed .:", 24), countTotal(160, 0, "n13", 25), line(0, 4, 185, 4)};

    l.bands = {header, row, separator, closing, workTablePageFooter()};
    return l;
}

}  // namespace

std::string attentionWindowLine(Date first, Date second)
{
    return "Attention Window Period: " + shownDate(first) + " to " + shownDate(second);
}

std::string problemDateLine(Date date)
{
    return "Potential Problem Date: " + shownDate(date);
}

const ReportLayout& attentionsDTLLayout()
{
    static const ReportLayout layout = makeDTLLayout();
    return layout;
}

Response PrintAttentionsDTL(DataContext& ctx, ReportHost& host, Date first, Date second, std::uint8_t kind,
                            Date today)
{
    ViewDefinition view;
    view.table = &dict::WRKTAB01::decl();
    view.orders = {dict::WRK1::STRSORTK};
    ViewProcessReport report(attentionsDTLLayout(), std::move(view), haltingReads());
    report.setToday(today);
    std::string title;
    std::string heading;
    // Kinds 1 and 2 show the whole window, while kind 3 shows first alone and leaves second
    // unused. Any other kind still prints the rows, but without a title or a date line.
    switch (kind) {
    case 1:
        title = "Theaves Due to Lamb Attention List";
        heading = attentionWindowLine(first, second);
        break;
    case 2:
        title = "Ewes Due to Lamb Attention List";
        heading = attentionWindowLine(first, second);
        break;
    case 3:
        title = "Potential Problem Animal List - Lambing Overdue";
        heading = problemDateLine(first);
        break;
    default: break;
    }
    report.variables().set("LOC:HEAD00", title);
    report.variables().set("LOC:HEAD01", heading);
    return report.run(ctx, host);
}

}  // namespace vlk::reports
