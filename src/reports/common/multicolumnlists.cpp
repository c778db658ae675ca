/*
 * Lays out and prints two lists that run in three columns. Each print method fills a ColumnPages
 * with its layout, table, sort key, stems and fields, and printColumns does the reading and
 * paging. Layout and pager meet only in the variable names, so a stem must be spelled the same in
 * the layout and in the print method. The work table must be filled beforehand.
 */
#include "reports/common/multicolumnlists.h"
#include "reports/common/wholecolumns.h"

#include <array>
#include <string>
#include <vector>

#include "reports/common/columnpager.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/WRKTAB01.h"
#include "dictionary/generated/WRKTAB02.h"
#include "runtime/tablemanager.h"

namespace vlk::reports {

namespace {

std::string var(const char* name, char column)
{
    return columnVariable(name, column);
}

// The page header both lists share; `headings` are the captions of one
// column and their x, repeated 60 and 120 mm further right.
Band pageHeader(double head01X, const std::vector<std::pair<std::string, std::array<double, 3>>>& headings)
{
    Band b{BandKind::PageHeader, 20, {}};
    b.controls = {
        field(0, 1, "LOC:HEAD00", "s80", 185).withFont(titleFont()).centred(),
        field(head01X, 7, "LOC:HEAD01", "s80", 127).sized(127, 5),
        field(132, 7, "LOC:HEAD02", "s40", 53),
    };
    for (const auto& [caption, xs] : headings)
        for (double x : xs) b.controls.push_back(text(x, 15, caption));
    b.controls.push_back(line(0, 19, 185, 19));
    return b;
}

ReportLayout makeStockmanLayout()
{
    ReportLayout l = ReportLayout::a4("PrintStockmanList");
    l.variables = {"LOC:HEAD00", "LOC:HEAD01", "LOC:HEAD02"};
    // The name must equal ColumnPages::band, by default "detail", for the pager to find the band's
    // height. A body of 240 mm would hold 60 of these 4 mm lines, so 70 asked for would be cut to
    // 60.
    Band detail{BandKind::Detail, 4, {}, -1, "detail"};
    for (std::size_t c = 0; c < std::size(kColumnLetters); ++c) {
        const char col = kColumnLetters[c];
        // This gives 0, 60 and 120, so Identity at x + 1 stands at 1, 61 and 121, under its
        // captions. Moving a field means moving its three caption positions too.
        const double x = 60.0 * static_cast<double>(c);
        for (const char* name : {"IDENNUMB", "PRDGRP", "WIA", "ATT"}) l.variables.push_back(var(name, col));
        detail.controls.push_back(field(x + 1, 0, var("IDENNUMB", col), "s14", 24));
        detail.controls.push_back(field(x + 26, 0, var("PRDGRP", col), "s8", 14));
        detail.controls.push_back(field(x + 41, 0, var("WIA", col), "s3", 6));
        detail.controls.push_back(field(x + 48, 0, var("ATT", col), "s3", 8));
        // Drawn at 58 and 118 over the band's full height of 4, so the pieces join up from line to
        // line.
        if (c < 2) detail.controls.push_back(line(x + 58, 0, x + 58, 4));
    }
    l.bands = {pageHeader(2, {{"Identity", {1, 61, 121}},
                              {"Group", {26, 86, 146}},
                              {"WiA", {41, 101, 161}},
                              {"Att", {48, 108, 168}}}),
               detail, handDrivenPageFooter()};
    return l;
}

ReportLayout makeWeighLayout()
{
    ReportLayout l = ReportLayout::a4("PrintConGrowthWeighList");
    l.variables = {"LOC:HEAD00", "LOC:HEAD01", "LOC:HEAD02"};
    Band detail{BandKind::Detail, 5, {}, -1, "detail"};
    for (std::size_t c = 0; c < std::size(kColumnLetters); ++c) {
        const char col = kColumnLetters[c];
        const double x = 60.0 * static_cast<double>(c);
        l.variables.push_back(var("IDENNUMB", col));
        detail.controls.push_back(field(x + 1, 1, var("IDENNUMB", col), "s14", 24));
        // These blanks are fixed text, so they print on every line, even beside a cell left empty
        // on a short last page.
        for (double blank : {25.0, 36.0, 48.0}) detail.controls.push_back(text(x + blank, 1, "______", 10));
        if (c < 2) detail.controls.push_back(text(x + 58, 1, "|", 2));
    }
    l.bands = {pageHeader(1, {{"Identity", {1, 61, 121}},
                              {"Mass", {27, 86, 147}},
                              {"Height", {38, 97, 157}},
                              {"CS", {51, 111, 171}}}),
               detail, handDrivenPageFooter()};
    return l;
}

}  // namespace

int linesPerColumn(DataContext& ctx, bool landscape)
{
    auto p = ctx.access<dict::GDATA03A>();
    p->clear();
    p->setPhysicalOrder();
    // An empty table and a failed read both end here, so a list still prints.
    if (p->next() != 0) return kDefaultLinesPerColumn;
    const int lines = landscape ? p.rec().LINESPPL : p.rec().LINESPPP;
    return lines == 0 ? kDefaultLinesPerColumn : lines;
}

const ReportLayout& stockmanListLayout()
{
    // Built on the first call and kept until the program ends, which lets ColumnPages and
    // registeredLayouts hold its address.
    static const ReportLayout layout = withWholeColumns(makeStockmanLayout());
    return layout;
}

const ReportLayout& conGrowthWeighListLayout()
{
    static const ReportLayout layout = withWholeColumns(makeWeighLayout());
    return layout;
}

Response PrintStockmanList(DataContext& ctx, ReportHost& host, std::uint8_t noFilter, Date today)
{
    ColumnPages pages;
    pages.layout = &stockmanListLayout();
    pages.table = &dict::WRKTAB01::decl();
    pages.order = dict::WRK1::STRSORTK;
    pages.title = noFilter != 0 ? "Entire Stockman List" : "Filtered Stockman List";
    pages.heading = "Stockman Attention List";
    pages.stems = {"IDENNUMB", "PRDGRP", "WIA", "ATT"};
    // Paired with the stems by position: WIA shows SYSCODE01 and ATT shows SYSCODE06. The counts
    // must match too, because the pager writes one cell per field but sizes its rows by the stems.
    pages.fields = {"WRK1:IDENNUMB", "WRK1:PRODGROUP", "WRK1:SYSCODE01", "WRK1:SYSCODE06"};
    pages.lines = linesPerColumn(ctx);
    return printColumns(ctx, host, pages, today);
}

Response PrintConGrowthWeighList(DataContext& ctx, ReportHost& host, Date today)
{
    ColumnPages pages;
    pages.layout = &conGrowthWeighListLayout();
    pages.table = &dict::WRKTAB02::decl();
    pages.order = dict::WRK2::STRSORTK;
    pages.title = "Growth Weigh List";
    pages.heading = "Stockman Weigh List";
    pages.stems = {"IDENNUMB"};
    pages.fields = {"WRK2:IDENNUMB"};
    pages.lines = linesPerColumn(ctx);
    return printColumns(ctx, host, pages, today);
}

}  // namespace vlk::reports
