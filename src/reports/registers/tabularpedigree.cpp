/*
 * Prints the rows of WRKTAB02, in STRSORTK order, as one of three landscape lists: plain, grouped
 * by parent, or eleven generations. Each print function fetches its layout, fills the heading
 * variables and runs a ViewProcessReport over the table, whose rows must be there beforehand. The
 * plain and grouped lists share one run, in which a row callback gathers averages and publishes
 * them as variables for the footers. Layouts and running code meet only through the LOC: names, so
 * a renamed variable has to change in the band, in the layout's variable list and where it is set.
 */
#include "reports/registers/tabularpedigree.h"
#include "reports/common/wholecolumns.h"

#include <array>
#include <optional>
#include <tuple>
#include <string>
#include <string_view>
#include <utility>

#include "dictionary/generated/WRKTAB02.h"
#include "reportengine/viewreport.h"
#include "reports/common/filterwords.h"
#include "reports/common/flockname.h"
#include "reports/common/haltingreads.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::reports {

namespace {

constexpr double kTabularPedigreeWidth = 270;

// The position is the only link between a word and its flag, so a word inserted or moved here must
// follow the order of PedigreeFilterFlags.
constexpr std::array<std::string_view, 10> kFilterWords = {
    " Flock Number;",   " Breed Code;",        " Lactation Number;",    " Gender;",
    " Sire Identity;",  " Days Lactating;",    " Breeding Group(s);",   " Production Group(s);",
    " Feeding Groups(s);", " Where-is-Animal(s);",
};

// The flock, the title and the filter line over the column headings.
Band pedigreeHeader(double width)
{
    // The shared controls leave the strip from 17 to 24 free, where each list puts its own column
    // headings before the band goes into the layout.
    Band header(BandKind::PageHeader, 25);
    header.controls = {
        field(0, 1, "LOC:FLKNAME", "s40", width).withFont(titleFont()).centred(),
        field(1, 7, "LOC:HEAD01", "s80", 160),
        text(1, 12, "Filtered on.:"),
        field(16, 12, "LOC:HEAD02", "s255", width - 16),
    };
    return header;
}

// Fills the three variables that pedigreeHeader prints. It has to come before the report runs, and
// the layout's name goes along to the flock name lookup.
void setPedigreeHeadings(DataContext& ctx, ReportVariables& vars, const ReportLayout& layout, std::uint16_t flock,
                         const char* title, PedigreeFilterFlags flags)
{
    vars.set("LOC:FLKNAME", flockNameText(ctx, layout.name, flock));
    vars.set("LOC:HEAD01", std::string(title));
    vars.set("LOC:HEAD02", pedigreeFilterText(flags));
}

// An animal's line: its pedigree, group, lactation and expected lambing.
Band pedigreeRow(bool grouped)
{
    // Each pair is the plain and the grouped measure, and neighbours must be changed together. The
    // dam column ends where the next begins in both lists: 47 + 23 = 70 plain, 47 + 24 = 71
    // grouped. The last column likewise ends at the full width: 178 + 92 and 180 + 90 are both
    // 270.
    auto at = [grouped](double plain, double shifted) { return grouped ? shifted : plain; };
    Band row(BandKind::Detail, 4);
    // Identities in their fourteen characters, narrowed to their columns
    // where they need more room.
    row.controls = {
        field(1, 0, "WRK2:IDENNUMB", "s14", 23),
        field(24, 0, "WRK2:SIREIDENNUMB", "s14", 23),
        field(47, 0, "WRK2:BDAMIDENNUMB", "s14", at(23, 24)),
        field(at(70, 71), 0, "WRK2:MATSIREIDENNUMB", "s14", 23),
        field(at(93, 94), 0, "WRK2:MDSIREIDENNUMB", "s14", 23),
        // The group code in its eight characters, narrowed where it needs
        // more room than the column has.
        field(at(116, 117), 0, "WRK2:PRODGROUP", "s8", at(13, 12)).narrowedToFit(),
        field(129, 0, "WRK2:FLKNUMB", "n_5", 6).aligned(HAlign::Left),
        field(136, 0, "WRK2:LACTNUMB", "n2", 6),
        field(142, 0, "WRK2:DAYSLACTAT", "n5B", 9),
        field(152, 0, "WRK2:RFQSTATUS", "s1", 4).centred(),
        // Four figures without a separator: a service never diagnosed
        // reaches its thousand days in lamb.
        field(156, 0, "WRK2:DAYSINLAMB", "n_4B", 7),
        field(at(164, 165), 0, "WRK2:EXPLAMBDATE", "d05B", at(14, 15)),
        field(at(178, 180), 0, "WRK2:SRVSIREIDENNUMB", "s14", at(92, 90)),
    };
    return row;
}

// The count and averages of one group of the grouped list.
Band groupFooter()
{
    // The averages stand at 142 and 156, the same places as the days lactating and days in lamb of
    // the rows, so each falls under its own column.
    Band groupEnd(BandKind::GroupFooter, 6, {}, 0);
    groupEnd.controls = {
        line(0, 0, kTabularPedigreeWidth, 0),
        text(3, 1, "Records Printed:"),
        countTotal(25, 1, "n13", 25).aligned(HAlign::Left),
        field(107, 1, "LOC:FOOT01", "s20", 34),
        field(142, 1, "LOC:GRPAVGDL", "n5B", 9),
        field(156, 1, "LOC:GRPAVGDIL", "n_4B", 7),
        line(0, 5, kTabularPedigreeWidth, 5),
    };
    return groupEnd;
}

// Builds both lists, so that rows, headings and totals shift together. The grouped one adds three
// variables, a group break and a group footer.
ReportLayout makeTabularPedigreeLayout(bool grouped)
{
    // The grouped list moves some columns a millimetre or two.
    auto at = [grouped](double plain, double shifted) { return grouped ? shifted : plain; };
    ReportLayout l = ReportLayout::a4(grouped ? "PrintTabularSirePedigreeList" : "PrintTabularPedigreeList",
                                      Orientation::Landscape);
    l.header = {10, 10, kTabularPedigreeWidth, 25};
    // The body starts where the header ends, 10 + 25 = 35, so a taller header needs this moved as
    // well.
    l.body = {10, 35, kTabularPedigreeWidth, 155};
    l.variables = {"LOC:FLKNAME", "LOC:HEAD01", "LOC:HEAD02", "LOC:REPAVGDL", "LOC:REPAVGDIL"};
    l.titleField = "LOC:HEAD01";   // under the flock's name
    if (grouped) {
        l.variables.insert(l.variables.end(), {"LOC:FOOT01", "LOC:GRPAVGDL", "LOC:GRPAVGDIL"});
        // The footer breaks on GRPBREAK, while runList restarts its averages when the sire's or
        // dam's identity changes. Whoever fills the table must make both change on the same row,
        // or a footer would print averages of other rows than those above it.
        l.groups = {{"WRK2:GRPBREAK", false}};
    }
    Band header = pedigreeHeader(kTabularPedigreeWidth);
    for (auto [x, y, title] : std::initializer_list<std::tuple<double, double, const char*>>{
             {1, 17, "Identity"}, {1, 20, "Number"}, {24, 20, "Sire"}, {47, 20, "Dam"},
             {at(70, 71), 20, "Maternal Sire"}, {at(93, 94), 20, "Mat.Dam Sire"}, {at(117, 118), 17, "Prod"},
             {at(116, 117), 20, "Group"}, {129, 20, "Flk"}, {135, 17, "Lact"}, {136, 20, "No."}, {146, 20, "DL"},
             {at(152, 153), 17, "P"}, {152, 20, "S"}, {158, 20, "DiL"}, {at(164, 166), 17, "Expected"},
             {at(163, 165), 20, "Lamb Date"}, {at(178, 180), 20, "Service Sire"}})
        header.controls.push_back(text(x, y, title));
    header.controls.push_back(line(0, 24, kTabularPedigreeWidth, 24));

    const Band row = pedigreeRow(grouped);
    Band closing(BandKind::ClosingFooter, 5);
    // The plain list draws its rule above the totals. In the grouped list the last group footer
    // already ends in a rule, so the closing one goes below them.
    closing.controls = {
        text(3, 1, "Records Printed:"),
        countTotal(25, 1, "n13", 25).aligned(HAlign::Left),
        text(at(105, 117), 1, "Report Averages:"),
        field(at(139, 142), 1, "LOC:REPAVGDL", "n5B", at(12, 11)),
        field(at(152, 154), 1, "LOC:REPAVGDIL", "n5B", 11),
        line(0, grouped ? 5 : 0, kTabularPedigreeWidth, grouped ? 5 : 0),
    };
    Band footer(
        BandKind::PageFooter, 10,
        {line(0, 0, kTabularPedigreeWidth, 0), dateStamp(1, 1), text(251, 1, "Page:"), pageNumber(263, 1, "N3", 7)});
    // The bands are copied here, so a control added to the header after this point would not reach
    // the layout.
    l.bands = {header, row};
    if (grouped) {
        l.bands.push_back(groupFooter());
    }
    l.bands.push_back(closing);
    l.bands.push_back(footer);
    return l;
}

// A sum and a count of the values that were there.
struct PedigreeAverage {
    // Callers leave out missing values before adding, since whatever is added raises the count, a
    // zero too.
    std::uint32_t sum = 0;
    std::uint32_t count = 0;
    void add(std::uint32_t v)
    {
        sum += v;
        ++count;
    }
    // Rounds halves up by adding half the count first: 7 over 2 gives (7 + 1) / 2 = 4, and 10 over
    // 3 gives (10 + 1) / 3 = 3. Without values the result is 0 and no division takes place. The
    // sum is widened so that the addition cannot overflow.
    std::int64_t rounded() const { return count == 0 ? 0 : (std::int64_t{sum} + count / 2) / count; }
};

// Runs the plain list when `grouping` is empty and the grouped one otherwise. The layout has to
// match, because the group label and group footer exist only in the grouped layout.
Response runList(DataContext& ctx, ReportHost& host, std::uint16_t flock, PedigreeFilterFlags flags, Date today,
                 const ReportLayout& layout, std::optional<char> grouping)
{
    ViewDefinition view;
    view.table = &dict::WRKTAB02::decl();
    // This key must keep the rows of one parent together. A parent that came back later in the
    // order would start a new group with averages of its own.
    view.orders = {dict::WRK2::STRSORTK};
    ViewProcessReport report(layout, std::move(view), haltingReads());
    report.setToday(today);
    ReportVariables& vars = report.variables();
    setPedigreeHeadings(ctx, vars, layout, flock, "Tabular Pedigree List", flags);
    if (grouping) vars.set("LOC:FOOT01", std::string(*grouping == 'S' ? "Sire Averages" : "Dam Averages"));

    // The callback holds these by reference, which works because the report runs to its end before
    // this function returns.
    PedigreeAverage reportDL, reportDIL, groupDL, groupDIL;
    std::string group(14, '\xff');   // above every identity, so the first row opens a group
    report.onRow([&](const TableView& row, ReportVariables& v) {
        const auto text = [&](FieldId f) { return std::get<std::string>(row.field(f)); };
        const auto number = [&](FieldId f) { return static_cast<std::uint32_t>(std::get<std::int64_t>(row.field(f))); };
        if (grouping) {
            const std::string parent = text(*grouping == 'S' ? dict::WRK2::SIREIDENNUMB : dict::WRK2::BDAMIDENNUMB);
            // The reset comes before the row's own figures are added, so the first row of a parent
            // counts in the new group. Rows with the same text stay together, including those with
            // a blank parent.
            if (parent != group) {
                group = parent;
                groupDL = {};
                groupDIL = {};
            }
        }
        // Zero means no value: 100, 0 and 200 days average 150, not 100.
        if (const std::uint32_t dl = number(dict::WRK2::DAYSLACTAT); dl != 0) {
            reportDL.add(dl);
            groupDL.add(dl);
        }
        const std::uint32_t dil = number(dict::WRK2::DAYSINLAMB);
        // A row with another status still prints its days in lamb but stays out of both averages.
        if (clip(text(dict::WRK2::RFQSTATUS)) == "P" && dil != 0) {
            reportDIL.add(dil);
            groupDIL.add(dil);
        }
        // Running values, renewed on each row and never reset, so after the last row they cover
        // the whole list for the closing footer.
        v.set("LOC:REPAVGDL", reportDL.rounded());
        v.set("LOC:REPAVGDIL", reportDIL.rounded());
        // A group footer prints the values of its group's last row.
        v.set("LOC:GRPAVGDL", groupDL.rounded());
        v.set("LOC:GRPAVGDIL", groupDIL.rounded());
    });
    return report.run(ctx, host);
}

// Holds eleven columns 25 apart: the tenth generation starts at 1 + 25 * 10 = 251 and, 24 wide,
// ends at 275.
constexpr double k11GWidth = 275;

ReportLayout make11GLayout()
{
    ReportLayout l = ReportLayout::a4("PrintTabular11GPedigreeList", Orientation::Landscape);
    l.header = {10, 10, k11GWidth, 25};
    l.body = {10, 35, k11GWidth, 155};
    l.footer.width = k11GWidth;
    l.variables = {"LOC:FLKNAME", "LOC:HEAD01", "LOC:HEAD02"};
    l.titleField = "LOC:HEAD01";   // under the flock's name
    Band header = pedigreeHeader(k11GWidth);
    header.controls.push_back(line(0, 16, k11GWidth, 16));
    // The animal and the first two generations have wording of their own; the loop below writes
    // the headings from the third on.
    header.controls.insert(header.controls.end(), {text(1, 17, "Identity"), text(1, 20, "Number"),
                                                   text(26, 17, "Sire"), text(26, 20, "Dam"),
                                                   text(51, 17, "Mat.Dam's Sire"), text(51, 20, "Maternal Dam")});
    Band row(BandKind::Detail, 9);
    row.controls = {field(1, 0, "WRK2:IDENNUMB", "s14", 24)};
    // Each generation is a column with the sire above the dam, and the next column holds that
    // dam's parents. Generation 3 stands at 76 under "Mat.Dam+1 Sire" and "Maternal Dam+1";
    // generation 10 reaches +8.
    for (int generation = 1; generation <= 10; ++generation) {
        const double x = 1 + 25 * generation;
        const std::string n = std::to_string(generation);
        if (generation >= 3) {
            header.controls.push_back(text(x, 17, "Mat.Dam+" + std::to_string(generation - 2) + " Sire"));
            header.controls.push_back(text(x, 20, "Maternal Dam+" + std::to_string(generation - 2)));
        }
        // The field names are put together from the number, so the table needs SIREIDEN1 to
        // SIREIDEN10 and BDAMIDEN1 to BDAMIDEN10 under exactly these names.
        row.controls.push_back(field(x, 0, "WRK2:SIREIDEN" + n, "s14", 24));
        row.controls.push_back(field(x, 4, "WRK2:BDAMIDEN" + n, "s14", 24));
    }
    header.controls.push_back(line(0, 24, k11GWidth, 24));
    row.controls.push_back(line(0, 8, k11GWidth, 8));
    Band closing(BandKind::ClosingFooter, 5,
                 {text(3, 0, "Records Printed:"), countTotal(25, 0, "n13", 25).aligned(HAlign::Left),
                  line(0, 4, k11GWidth, 4)});
    Band footer(BandKind::PageFooter, 10,
                {line(0, 0, k11GWidth, 0), dateStamp(1, 1), text(251, 1, "Page:"), pageNumber(263, 1, "N3", 7)});
    l.bands = {header, row, closing, footer};
    return l;
}

}  // namespace

const ReportLayout& tabular11GPedigreeListLayout()
{
    // Built on the first call and kept, so the returned reference stays valid and later calls
    // share the same layout.
    static const ReportLayout layout = withWholeColumns(make11GLayout());
    return layout;
}

// Needs no row callback, as this list has no averages: its bands print table fields, heading
// variables and the record count.
Response PrintTabular11GPedigreeList(DataContext& ctx, ReportHost& host, std::uint16_t flock,
                                     PedigreeFilterFlags flags, Date today)
{
    const ReportLayout& layout = tabular11GPedigreeListLayout();
    ViewDefinition view;
    view.table = &dict::WRKTAB02::decl();
    view.orders = {dict::WRK2::STRSORTK};
    ViewProcessReport report(layout, std::move(view), haltingReads());
    report.setToday(today);
    setPedigreeHeadings(ctx, report.variables(), layout, flock, "11 Generation Tabular Pedigree List", flags);
    return report.run(ctx, host);
}

std::string pedigreeFilterText(PedigreeFilterFlags flags)
{
    return filterWordsText(flags, kFilterWords);
}

const ReportLayout& tabularPedigreeListLayout()
{
    static const ReportLayout layout = withWholeColumns(makeTabularPedigreeLayout(false));
    return layout;
}

// Serves the grouping by dam as well; only the label in LOC:FOOT01 tells the two apart on paper.
const ReportLayout& tabularSirePedigreeListLayout()
{
    static const ReportLayout layout = withWholeColumns(makeTabularPedigreeLayout(true));
    return layout;
}

Response PrintTabularPedigreeList(DataContext& ctx, ReportHost& host, std::uint16_t flock, PedigreeFilterFlags flags,
                                  Date today)
{
    return runList(ctx, host, flock, flags, today, tabularPedigreeListLayout(), std::nullopt);
}

// Only a capital 'S' selects the sire; a small 's' groups by dam. The character does not sort
// anything, so the table must already be ordered and broken by the same parent.
Response PrintTabularSirePedigreeList(DataContext& ctx, ReportHost& host, std::uint16_t flock, char grouping,
                                      PedigreeFilterFlags flags, Date today)
{
    return runList(ctx, host, flock, flags, today, tabularSirePedigreeListLayout(), grouping);
}

}  // namespace vlk::reports
