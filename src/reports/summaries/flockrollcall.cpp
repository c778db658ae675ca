/*
 * Prints the roll-call animals of WRKTAB01 in three columns on a landscape page. The layout holds
 * the same line twice, at two heights, and the page's line count decides which is used. The print
 * function only fills in a ColumnPages description and passes it to printColumns. Layout and
 * description meet through the variable names, a stem joined to a column letter, so both must use
 * the same stems.
 */
#include "reports/summaries/flockrollcall.h"
#include "reports/common/wholecolumns.h"

#include <algorithm>
#include <array>

#include "dictionary/generated/WRKTAB01.h"
#include "reports/common/columnpager.h"
#include "reports/common/multicolumnlists.h"
#include "reports/registers/registerparts.h"
#include "runtime/tablemanager.h"

namespace vlk::reports {

namespace {

constexpr double kRollCallWidth = 280;
// Up to 32 lines a page stand 5 mm apart; more (up to 40) close up to 4 mm.
constexpr double kWideSpacing = 5;
// Both spacings fill the same height: 32 lines of 5 mm and 40 lines of 4 mm are each 160 mm.
constexpr double kTightSpacing = 4;
constexpr int kWideLines = 32;

// Where a column's fields stand: the right column's last two a millimetre
// further than the others' repeat.
struct ColumnPlace {
    // `acc` places only the heading above the tick box, and `box` only the box itself; the others
    // place headings and fields alike.
    double iden, breed, prod, feed, wia, box, acc;
};
constexpr std::array<ColumnPlace, 3> kPlaces = {{
    {1, 25, 49, 64, 79, 87, 85},
    {93, 117, 141, 156, 171, 179, 178},
    {185, 209, 233, 248, 264, 271, 270},
}};

// The name is what ColumnPages::band later selects, so it must match the "wide" or "tight" used
// there.
Band rollCallLine(const char* name, double spacing)
{
    Band b(BandKind::Detail, spacing, {}, -1, name);
    for (std::size_t c = 0; c < kPlaces.size(); ++c) {
        const ColumnPlace& p = kPlaces[c];
        const char col = kColumnLetters[c];
        b.controls.push_back(field(p.iden, 0, columnVariable("IDENNUMB", col), "s14", 23));
        b.controls.push_back(field(p.breed, 0, columnVariable("BRDGRP", col), "s14", 23));
        b.controls.push_back(field(p.prod, 0, columnVariable("PRDGRP", col), "s8", 14));
        b.controls.push_back(field(p.feed, 0, columnVariable("FEEDGRP", col), "s8", 14));
        b.controls.push_back(field(p.wia, 0, columnVariable("WIA", col), "s3", 6).printedWhole());
        // The box shrinks with the line: 4 mm square at 5 mm spacing, 3 mm at 4 mm, so boxes on
        // successive lines stay apart.
        b.controls.push_back(box(p.box, 0.25, spacing - 1, spacing - 1));
        // The rule is as tall as the band, so successive lines join into one divider. The first
        // column has none on its left.
        if (c > 0) b.controls.push_back(vlk::reports::line(p.iden - 1, 0, p.iden - 1, spacing));
    }
    return b;
}

ReportLayout makeRollCallLayout()
{
    ReportLayout l = ReportLayout::a4("PrintFlockRollCallRegister", Orientation::Landscape);
    l.header.width = l.body.width = l.footer.width = kRollCallWidth;
    l.variables = {"LOC:HEAD00", "LOC:HEAD01", "LOC:HEAD02"};
    // Declares the 15 variables the lines refer to, five stems for each of three columns.
    for (char col : kColumnLetters)
        for (const char* stem : {"IDENNUMB", "BRDGRP", "PRDGRP", "FEEDGRP", "WIA"})
            l.variables.push_back(columnVariable(stem, col));
    Band header(BandKind::PageHeader, 20);
    header.controls = {field(0, 1, "LOC:HEAD00", "s80", kRollCallWidth).withFont(titleFont()).centred(),
                       field(2, 7, "LOC:HEAD01", "s80", 127), field(222, 7, "LOC:HEAD02", "s40", 58)};
    for (const ColumnPlace& p : kPlaces) {
        header.controls.insert(header.controls.end(),
                               {text(p.breed, 12, "Breed"), text(p.prod + 1, 12, "Prod"), text(p.feed + 1, 12, "Feed"),
                                text(p.iden, 15, "Identity"), text(p.breed, 15, "Group"), text(p.prod, 15, "Group"),
                                text(p.feed, 15, "Group"), text(p.wia, 15, "WiA"), text(p.acc, 15, "Acc")});
    }
    header.controls.push_back(vlk::reports::line(0, 19, kRollCallWidth, 19));
    l.bands = {header, rollCallLine("wide", kWideSpacing), rollCallLine("tight", kTightSpacing),
               registerPageFooter(kRollCallWidth, 260)};
    return l;
}

// The selection changes only this heading; it is not used to filter rows, so the table must
// already hold the chosen animals. Any value but 1 to 3 leaves the heading empty.
const char* selectionLine(std::uint8_t selection)
{
    switch (selection) {
    case 1: return "All the Compiled Animals";
    case 2: return "Accounted for Animals";
    case 3: return "NOT Accounted for Animals";
    default: return "";
    }
}

}  // namespace

int rollCallLines(DataContext& ctx)
{
    // A parameter of 50 gives 40 lines, one of 30 stays 30.
    return std::min(linesPerColumn(ctx, true), kRollCallMostLines);
}

const ReportLayout& flockRollCallLayout()
{
    static const ReportLayout layout = withWholeColumns(makeRollCallLayout());
    return layout;
}

Response PrintFlockRollCallRegister(DataContext& ctx, ReportHost& host, std::uint8_t selection, Date today)
{
    ColumnPages pages;
    pages.layout = &flockRollCallLayout();
    pages.table = &dict::WRKTAB01::decl();
    pages.order = dict::WRK1::STRSORTK;
    pages.title = "Flock Roll Call Register";
    pages.heading = selectionLine(selection);
    pages.stems = {"IDENNUMB", "BRDGRP", "PRDGRP", "FEEDGRP", "WIA"};
    // Paired with the stems by position: "BRDGRP" is filled from WRK1:BRD_GROUP. Reordering one
    // list means reordering the other.
    pages.fields = {"WRK1:IDENNUMB", "WRK1:BRD_GROUP", "WRK1:PRODGROUP", "WRK1:FEEDGROUP", "WRK1:WISACODE"};
    pages.lines = rollCallLines(ctx);
    // 32 lines still print wide; 33 is the first count to print tight.
    pages.band = pages.lines > kWideLines ? "tight" : "wide";
    return printColumns(ctx, host, pages, today);
}

}  // namespace vlk::reports
