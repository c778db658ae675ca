/*
 * Prints one line for each row of WRKTAB01 under a title and a line that names the sort. A single
 * table of columns feeds both the page header and the detail row, and a few columns are then given
 * their own fit. The finished layout is built on first use and kept for the life of the program.
 * The rows come out in STRSORTK order, so the caller must have filled the table and its sort text
 * before the call.
 */
#include "reports/registers/tagnumberlist.h"
#include "reports/common/wholecolumns.h"

#include <string>

#include "dictionary/generated/WRKTAB01.h"
#include "reportengine/viewreport.h"
#include "reports/common/haltingreads.h"
#include "reports/common/headedcolumns.h"

namespace vlk::reports {

namespace {

constexpr double kTagNumberListWidth = 185;

// Each entry holds an upper heading and its x, a lower heading and its x, then the field with its
// x, picture and width. The tag number field starts at 26 and is 39 wide, so it ends at 65, just
// before the flock number at 66.
constexpr HeadedColumn kTagNumberColumns[] = {
    {"", 0, "Identity No.", 1, "WRK1:IDENNUMB", 1, "s14", 23},
    {"RFID / Electronic", 26, "Tag Number", 26, "WRK1:ELTNUMB", 26, "s24", 39},
    {"", 0, "Flk", 67, "WRK1:FLKNUMB", 66, "n_5", 8},
    {"", 0, "Group", 74, "WRK1:BRD_GROUP", 74, "s14", 14},
    {"", 0, "Animals Name", 89, "WRK1:NAME", 89, "s65", 51},
    {"", 0, "LN", 144, "WRK1:LACTNUMB", 143, "n3B", 5},
    {"", 0, "DL", 153, "WRK1:DAYSLACTAT", 150, "n5B", 8},
    {"Expected", 162, "Lamb Date", 161, "WRK1:EXPLAMBDATE", 161, "d05B", 12},
    {"", 0, "DiL", 179, "WRK1:DAYSINLAMB", 175, "n5B", 8},
};

ReportLayout makeTagNumberListLayout()
{
    ReportLayout l = ReportLayout::a4("PrintVID_EID_RFIDTagNumbers");
    l.variables = {"LOC:HEAD00", "LOC:HEAD01"};
    Band header(BandKind::PageHeader, 20);
    header.controls = {field(0, 0, "LOC:HEAD00", "s80", kTagNumberListWidth).withFont(titleFont()).centred(),
                       field(2, 7, "LOC:HEAD01", "s80", 148).sized(148, 5)};
    Band row(BandKind::Detail, 4);
    addHeadedColumns(header, row, kTagNumberColumns, 12);
    // Columns are picked out by field name, not by place, so entries can be reordered in the table
    // above without touching this loop.
    for (Control& c : row.controls)
        if (c.text == "WRK1:EXPLAMBDATE") c = c.centred();
        // The group code in its fourteen characters: two groups that share
        // their first eight stay apart.
        else if (c.text == "WRK1:BRD_GROUP") c = c.narrowedToFit();
        // The animal's name whole: a long one wraps in its column.
        else if (c.text == "WRK1:NAME") c = c.growing();
    header.controls.push_back(line(0, 19, kTagNumberListWidth, 19));
    l.bands = {header, row, workTablePageFooter()};
    return l;
}

}  // namespace

const ReportLayout& tagNumberListLayout()
{
    static const ReportLayout layout = withWholeColumns(makeTagNumberListLayout());
    return layout;
}

Response PrintVID_EID_RFIDTagNumbers(DataContext& ctx, ReportHost& host, std::uint8_t sort, Date today)
{
    ViewDefinition view;
    view.table = &dict::WRKTAB01::decl();
    view.orders = {dict::WRK1::STRSORTK};
    ViewProcessReport report(tagNumberListLayout(), std::move(view), haltingReads());
    report.setToday(today);
    report.variables().set("LOC:HEAD00", std::string("Allocated Tru-Test RFID Tag Identity Number List"));
    // A `sort` other than 1 or 2 leaves this line blank and the list still prints.
    report.variables().set("LOC:HEAD01", std::string(sort == 1   ? "Sorted by PRX Identity Number"
                                                     : sort == 2 ? "Sorted by RFID Tag Number"
                                                                 : ""));
    return report.run(ctx, host);
}

}  // namespace vlk::reports
