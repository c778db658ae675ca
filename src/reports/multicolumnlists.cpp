/*
 * Prints two animal lists from work tables in three columns that fill downwards, left column
 * first. The layout builders and printColumns form variable names with the same helper, which is
 * how a value set for a cell reaches its field. Each print function supplies a table, a key, the
 * titles, the name stems and a reader that turns a record into a cell. printColumns gathers a page
 * of cells before printing any, because one printed line needs cells that lie a whole column apart
 * in the table.
 */
#include "reports/multicolumnlists.h"

#include <array>
#include <string>
#include <vector>

#include "reports/haltingreads.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/WRKTAB01.h"
#include "dictionary/generated/WRKTAB02.h"
#include "reportengine/handdrivenreport.h"
#include "reportengine/reportrun.h"
#include "runtime/tablemanager.h"

namespace vlk::reports {

namespace {

// The position of a letter is its column from the left, and the letter ends the names of that
// column's variables. The headings carry three positions each, so the two must change together.
constexpr std::array<char, 3> kColumns{'L', 'M', 'R'};

std::string var(const char* name, char column)
{
    // For example, "WIA" and 'M' give "LOC:WIAM".
    return std::string("LOC:") + name + column;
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
    // Captions stand at 15, above the rule at 19, once for each of their three positions.
    for (const auto& [caption, xs] : headings)
        for (double x : xs) b.controls.push_back(text(x, 15, caption));
    b.controls.push_back(line(0, 19, 185, 19));
    return b;
}

ReportLayout makeStockmanLayout()
{
    ReportLayout l = ReportLayout::a4("PrintStockmanList");
    l.variables = {"LOC:HEAD00", "LOC:HEAD01", "LOC:HEAD02"};
    Band detail{BandKind::Detail, 4, {}, -1, "detail"};
    for (std::size_t c = 0; c < kColumns.size(); ++c) {
        const char col = kColumns[c];
        // Columns start at 0, 60 and 120, so the identity fields stand at 1, 61 and 121, right
        // under their headings.
        const double x = 60.0 * static_cast<double>(c);
        for (const char* name : {"IDENNUMB", "PRDGRP", "WIA", "ATT"}) l.variables.push_back(var(name, col));
        detail.controls.push_back(field(x + 1, 0, var("IDENNUMB", col), "s14", 24));
        detail.controls.push_back(field(x + 26, 0, var("PRDGRP", col), "s8", 14));
        detail.controls.push_back(field(x + 41, 0, var("WIA", col), "s3", 6));
        detail.controls.push_back(field(x + 48, 0, var("ATT", col), "s3", 8));
        // Rules stand at 58 and 118 only, as nothing follows the third column. Each is as long as
        // the band is high, 4, so the pieces of successive lines join up.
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
    for (std::size_t c = 0; c < kColumns.size(); ++c) {
        const char col = kColumns[c];
        const double x = 60.0 * static_cast<double>(c);
        l.variables.push_back(var("IDENNUMB", col));
        detail.controls.push_back(field(x + 1, 1, var("IDENNUMB", col), "s14", 24));
        // The blanks under the other headings are fixed text, so this list needs only the identity
        // as a variable for each column.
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

// One animal of a cell: what its column shows, in the order of the detail
// band's variables (identity first).
using Cell = std::vector<std::string>;

// Prints the work table three columns to a page. `cellOf` reads the current
// row into a cell; `names` are the cell's variable stems.
Response printColumns(DataContext& caller, ReportHost& host, const ReportLayout& layout, const TableDecl& table,
                      KeyId order, const std::string& title, const std::string& heading,
                      const std::vector<const char*>& names, const std::function<Cell(TableManager&)>& cellOf,
                      Date today)
{
    const int lines = linesPerColumn(caller);
    HandDrivenReport report(layout, haltingReads());
    report.setToday(today);
    ReportContext counter(caller);
    // A negative count becomes 0, so neither the heading nor the run's total shows less than none.
    // The count covers the whole table.
    const std::int64_t rows = std::max<std::int64_t>(counter.manager(table).recordCount(), 0);
    report.variables().set("LOC:HEAD00", title);
    report.variables().set("LOC:HEAD01", heading);
    report.variables().set("LOC:HEAD02", "Animals on List = " + std::to_string(rows));

    return report.run(caller, host, rows, [&](HandDrivenRun& run) {
        // With 40 lines a page holds 40 * 3 = 120 cells.
        const std::size_t perPage = static_cast<std::size_t>(lines) * kColumns.size();
        std::vector<Cell> page;
        auto printPage = [&] {
            // A short last page prints only as many lines as its first column has cells: 5 cells
            // give 5 lines, 50 cells give the full 40.
            const std::size_t pageLines = std::min(page.size(), static_cast<std::size_t>(lines));
            for (std::size_t i = 0; i < pageLines; ++i) {
                for (std::size_t c = 0; c < kColumns.size(); ++c) {
                    const std::size_t at = i + c * static_cast<std::size_t>(lines);
                    for (std::size_t n = 0; n < names.size(); ++n)
                        run.variables().set(var(names[n], kColumns[c]), at < page.size() ? page[at][n] : "");
                }
                run.print("detail");
            }
            run.endPage();
            page.clear();
        };
        TableManager& t = run.context().manager(table);
        bool going = true;
        run.walk(t, order, 4, [&] {
            page.push_back(cellOf(t));
            // This is an assignment: it ends the walk and also records that it was stopped, so the
            // part page collected so far is not printed below.
            if (!run.step()) return going = false;
            if (page.size() == perPage) printPage();
            return true;
        });
        // Prints the remainder. After exactly 120 rows at 40 lines the page has just been emptied,
        // so no blank page follows, and an empty table prints none here.
        if (going && !page.empty()) printPage();
    });
}

}  // namespace

// Takes the line count from the first record in physical order. Any failed read, not just an empty
// table, gives the default, and so does a stored 0, which would leave a page without room for a
// cell.
int linesPerColumn(DataContext& ctx)
{
    auto p = ctx.access<dict::GDATA03A>();
    p->clear();
    p->setPhysicalOrder();
    if (p->next() != 0) return kDefaultLinesPerColumn;
    return p.rec().LINESPPP == 0 ? kDefaultLinesPerColumn : p.rec().LINESPPP;
}

const ReportLayout& stockmanListLayout()
{
    static const ReportLayout layout = makeStockmanLayout();
    return layout;
}

const ReportLayout& conGrowthWeighListLayout()
{
    static const ReportLayout layout = makeWeighLayout();
    return layout;
}

Response PrintStockmanList(DataContext& ctx, ReportHost& host, std::uint8_t noFilter, Date today)
{
    return printColumns(ctx, host, stockmanListLayout(), dict::WRKTAB01::decl(), dict::WRK1::STRSORTK,
                        noFilter != 0 ? "Entire Stockman List" : "Filtered Stockman List", "Stockman Attention List",
                        {"IDENNUMB", "PRDGRP", "WIA", "ATT"},
                        [](TableManager& t) {
                            // The cast holds only because the table passed above is the one this
                            // record type belongs to. The strings follow the order of the names:
                            // PRODGROUP fills PRDGRP, SYSCODE01 fills WIA and SYSCODE06 fills ATT.
                            const auto& r = *static_cast<const dict::WRK1::Record*>(t.record());
                            return Cell{r.IDENNUMB, r.PRODGROUP, r.SYSCODE01, r.SYSCODE06};
                        },
                        today);
}

Response PrintConGrowthWeighList(DataContext& ctx, ReportHost& host, Date today)
{
    return printColumns(ctx, host, conGrowthWeighListLayout(), dict::WRKTAB02::decl(), dict::WRK2::STRSORTK,
                        "Growth Weigh List", "Stockman Weigh List", {"IDENNUMB"},
                        [](TableManager& t) {
                            // The cell keeps its own copy of the text, so it stays intact while
                            // the walk reads further records.
                            const auto& r = *static_cast<const dict::WRK2::Record*>(t.record());
                            return Cell{r.IDENNUMB};
                        },
                        today);
}

}  // namespace vlk::reports
