/*
 * Prints one category of the rows in WRKTAB09. The layout is built once, and
 * PrintPotentialProblemAnimals hands the report engine a view whose filter keeps the rows with the
 * chosen GRPBREAK, in the order of the STRSORTK key. Both heading variables have to be set before
 * run, because from there on the engine reads and prints the rows itself.
 */
#include "reports/attention/potentialproblemlist.h"
#include "reports/common/wholecolumns.h"

#include <string>

#include "dictionary/generated/WRKTAB09.h"
#include "reportengine/reportlayout.h"
#include "reportengine/viewreport.h"
#include "reports/attention/attentionrules.h"
#include "reports/common/haltingreads.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::reports {

using namespace vlk::dict;

namespace {

ReportLayout makePotentialProblemListLayout()
{
    ReportLayout l = ReportLayout::a4("PrintPotentialProblemAnimals");
    l.header = {10, 10, 185, 15};
    l.body = {10, 25, 185, 245};
    l.variables = {"LOC:HEAD00", "LOC:HEAD01"};
    l.groups = {GroupBreak{"WRK9:GRPBREAK"}};
    FontSpec title = titleFont();
    title.pointSize = 12;
    Band header{BandKind::PageHeader, 15, {}};
    header.controls = {
        field(0, 1, "LOC:HEAD00", "s80", 185).withFont(title).centred(),
        text(10, 10, "Iden Number"),
        text(48, 10, "Potential Problem"),
        field(128, 10, "LOC:HEAD01", "s45", 57),
        line(0, 14, 185, 14),
    };
    Band row{BandKind::Detail, 4, {field(10, 0, "WRK9:IDENNUMB", "s14", 37), field(48, 0, "WRK9:GROUPDESC", "s68", 137)}};
    Band footer{BandKind::GroupFooter, 5, {}, 0};
    // The filter lets a single GRPBREAK value through, so this group footer totals the whole
    // printed list. With 3 rows of A and 4 of B, a print of A shows 3 here and 7 in the heading.
    footer.controls = {line(0, 0, 185, 0), text(132, 1, "Animals Listed for Category .:", 38),
                       countTotal(170, 1, "n6", 15)};
    l.bands = {header, row, footer, workTablePageFooter()};
    return l;
}

}  // namespace

const ReportLayout& potentialProblemListLayout()
{
    static const ReportLayout layout = withWholeColumns(makePotentialProblemListLayout());
    return layout;
}

Response PrintPotentialProblemAnimals(DataContext& ctx, ReportHost& host, std::string_view letter, Date today)
{
    const std::string chosen(clip(letter));
    ViewDefinition view;
    view.table = &WRKTAB09_decl;
    view.orders = {WRK9::STRSORTK};
    // Both sides are clipped before they are compared, so they meet in the same form. A row whose
    // GRPBREAK does not hold a string is left out. The lambda keeps its own copy of the letter,
    // and the local group must stay alive as long as text, which points into it.
    view.filter = [chosen](const TableView& row) {
        const FieldValue group = row.field(WRK9::GRPBREAK);
        const auto* text = std::get_if<std::string>(&group);
        return text && clip(*text) == chosen;
    };
    ViewProcessReport report(potentialProblemListLayout(), std::move(view), haltingReads());
    report.setToday(today);
    report.variables().set("LOC:HEAD00", problemListTitle(chosen));
    // The heading counts the rows of every list, not only the printed one.
    const std::int64_t all = ctx.manager(WRKTAB09_decl).recordCount();
    report.variables().set("LOC:HEAD01",
                           "Total Potential Problem Animals: " + totalText("n6", all));
    return report.run(ctx, host);
}

}  // namespace vlk::reports
