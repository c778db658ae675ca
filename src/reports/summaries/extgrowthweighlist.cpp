/*
 * Prints the rows of WRKTAB02 in STRSORTK order, one line per animal, with a count line each time
 * GRPBREAK changes. The column table builds the layout, which is kept for later prints, and the
 * print loop finds its bands by the names "row" and "groupEnd". Values reach the page through the
 * report variables, so they are set before the band that shows them is printed.
 */
#include "reports/summaries/extgrowthweighlist.h"
#include "reports/common/wholecolumns.h"

#include <vector>

#include "dictionary/generated/WRKTAB02.h"
#include "reportengine/handdrivenreport.h"
#include "reports/common/bandfields.h"
#include "reports/common/filteroptions.h"
#include "reports/common/haltingreads.h"
#include "reports/common/headedcolumns.h"
#include "reports/registers/registerparts.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::reports {

namespace {

constexpr double kWeighListWidth = 185;

// Heading and value have separate x positions: "Age" stands at 84 while its value starts at 81 and
// is 10 wide.
constexpr HeadedColumn kWeighListColumns[] = {
    {"", 0, "Iden. No.", 1, "WRK2:IDENNUMB", 1, "s14", 23},
    {"", 0, "S-Brd Grp", 26, "WRK2:SUBGRPCDE", 26, "s14", 23},
    {"", 0, "Prod Grp", 50, "WRK2:PRODGROUP", 50, "s8", 14},
    {"", 0, "Feed Grp", 66, "WRK2:FEEDGROUP", 66, "s8", 14},
    {"", 0, "Age", 84, "WRK2:AGE", 81, "s6", 10},
    {"", 0, "ADG", 97, "WRK2:ADG", 93, "n-7B", 10},
    {"", 0, "Mass", 109, "WRK2:WEIGHT", 105, "n5.1B", 8},
    {"", 0, "Cond Score", 127, "WRK2:CONDSCORE", 126, "n3.1B", 5},
    {"", 0, "Famacha", 146, "WRK2:FAMACHA", 144, "n1B", 3},
    {"", 0, "Sire", 160, "WRK2:SIREIDENNUMB", 160, "s14", 23},
};

ReportLayout makeWeighListLayout()
{
    ReportLayout l = ReportLayout::a4("PrintExtGrowthWeighList");
    l.variables = {"LOC:HEAD01", "LOC:COUNT"};
    Band header(BandKind::PageHeader, 20);
    header.controls = {text(0, 1, "Growth Weigh List", kWeighListWidth).withFont(titleFont()).centred(),
                       field(1, 9, "LOC:HEAD01", "", 184).growing()};
    // The fields stand 1 mm down the line, beside the rules for the new values.
    Band row(BandKind::Detail, 5, {}, -1, "row");
    addHeadedColumns(header, row, kWeighListColumns, 12);
    for (Control& c : row.controls) c.y = 1;
    // Each rule starts just right of the value it replaces: Mass ends at 105 + 8 = 113, Cond Score
    // at 131 and Famacha at 147. The last rule ends at 159, one short of Sire.
    for (double x : {114.0, 133.0, 149.0}) row.controls.push_back(text(x, 1, "______", 10));
    header.controls.push_back(line(0, 19, kWeighListWidth, 19));
    // Taken from the finished row, so a column added to the table is declared here too; this has
    // to follow addHeadedColumns.
    for (const std::string& name : bandFieldNames(row, dict::WRKTAB02::decl())) l.variables.push_back(name);
    Band groupEnd(BandKind::Detail, 6, {}, -1, "groupEnd");
    groupEnd.controls = {line(0, 0, kWeighListWidth, 0), text(1, 1, "Total Number of Animals Listed .:"),
                         field(43, 1, "LOC:COUNT", "n6", 14).aligned(HAlign::Left), line(0, 5, kWeighListWidth, 5)};
    l.bands = {header, row, groupEnd, registerPageFooter(kWeighListWidth, 167)};
    return l;
}

}  // namespace

// With switches 0 and 2 on, flock 12 and lactations 1 to 3, the parts are " Flock Number (12)" and
// " Lact Number (1-3)". A value whose switch is off is ignored.
std::string weighListFilterLine(const WeighListFilters& f)
{
    const auto& on = f.switches;
    std::vector<std::string> parts;
    if (on[0]) parts.push_back(" Flock Number (" + std::to_string(f.flock) + ")");
    if (on[1]) parts.push_back(" Breed Code (" + std::string(clip(f.breed)) + ")");
    if (on[2])
        parts.push_back(" Lact Number (" + std::to_string(f.lowestLactation) + "-" +
                        std::to_string(f.highestLactation) + ")");
    if (on[3]) parts.push_back(" Gender (" + std::string(clip(f.gender)) + ")");
    // The order follows switches 4 to 7. These filters are named without a value, as
    // WeighListFilters carries none for them.
    const char* groups[] = {" Breeding Group", " Prod Group", " Feed Group", " Where-is-Animal"};
    for (std::size_t i = 0; i < 4; ++i)
        if (on[4 + i]) parts.push_back(groups[i]);
    return filterOptionsLine(parts);
}

const ReportLayout& extGrowthWeighListLayout()
{
    static const ReportLayout layout = withWholeColumns(makeWeighListLayout());
    return layout;
}

Response PrintExtGrowthWeighList(DataContext& ctx, ReportHost& host, const WeighListFilters& filters, Date today)
{
    const ReportLayout& layout = extGrowthWeighListLayout();
    HandDrivenReport report(layout, haltingReads());
    report.setToday(today);
    ReportVariables& vars = report.variables();
    vars.set("LOC:HEAD01", weighListFilterLine(filters));
    const std::int64_t rows = ctx.access<dict::WRKTAB02>()->recordCount();
    return report.run(ctx, host, rows, [&](HandDrivenRun& run) {
        auto work = run.context().access<dict::WRKTAB02>();
        const Band& row = *layout.band("row");
        std::int64_t count = 0;
        std::string group;
        // The count must be set before the band prints and cleared only afterwards.
        auto closeGroup = [&] {
            vars.set("LOC:COUNT", count);
            run.print("groupEnd");
            count = 0;
        };
        run.walk(work.manager(), dict::WRK2::STRSORTK, 1, [&] {
            if (!run.step()) return false;
            const dict::WRK2::Record& r = work.rec();
            // The test on count keeps a total from printing before the first row. Breaks A, A, B
            // give two rows, a total of 2, one row, and a total of 1 after the walk.
            if (count > 0 && r.GRPBREAK != group) closeGroup();
            group = r.GRPBREAK;
            setBandFields(vars, row, dict::WRKTAB02::decl(), &r);
            run.print("row");
            ++count;
            return true;
        });
        // No later row closes the last group, so it is closed here; with no rows printed there is
        // no total.
        if (count > 0) closeGroup();
        run.endPage();
    });
}

}  // namespace vlk::reports
