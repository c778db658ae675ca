/*
 * Lists the rows of WRKTAB01 under a heading for each cancellation reason, with columns that
 * depend on the reason. A table of reasons drives both sides: the layout gets a heading band and a
 * row band from each entry, and the run finds the entry for a row's SYSCODE01 and prints the bands
 * of the same names. The walk follows the sort string, which must keep a reason's rows together,
 * or its heading and page would come again.
 */
#include "reports/registers/historicaltransactions.h"
#include "reports/common/wholecolumns.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/generated/WRKTAB01.h"
#include "reportengine/handdrivenreport.h"
#include "reports/common/bandfields.h"
#include "reports/common/haltingreads.h"
#include "reports/registers/registerparts.h"
#include "runtime/tablemanager.h"

namespace vlk::reports {

namespace {

constexpr double kHistoricalTransactionsWidth = 185;

// Each reason's own columns after the identity and the date; a description
// or a buyer's name longer than its column wraps onto further lines.
struct ReasonColumns {
    const char* code;   // "": any other reason
    std::vector<std::pair<double, const char*>> headings;
    std::vector<Control> fields;
};

// The entry for other reasons must stay last, since reasonOf falls back on the last one.
const std::vector<ReasonColumns>& reasons()
{
    static const std::vector<ReasonColumns> all = {
        {"011",
         {{45, "Mortality Category"}, {122, "Mortality Reason"}},
         {field(45, 0, "WRK1:SYSCODE02", "s3", 8), field(54, 0, "WRK1:SCDESC02", "s68", 67).growing(),
          field(122, 0, "WRK1:SYSCODE03", "s3", 8), field(131, 0, "WRK1:SCDESC03", "s68", 54).growing()}},
        {"012",
         {{45, "Transfer Code/Description"}, {117, "Buyer"}},
         {field(45, 0, "WRK1:SYSCODE04", "s3", 8), field(54, 0, "WRK1:SCDESC04", "s68", 62).growing(),
          field(117, 0, "WRK1:BUYERCODE", "s6", 13), field(131, 0, "WRK1:BUYERNAME", "s40", 54).growing()}},
        {"013",
         {{45, "Culling Reason"}},
         {field(45, 0, "WRK1:SYSCODE05", "s3", 8), field(54, 0, "WRK1:SCDESC05", "s68", 131).growing()}},
        {"", {}, {}},
    };
    return all;
}

// The layout and the run both get band names from here and from rowBand, so they cannot drift
// apart: 011 gives "heading011" and "row011".
std::string headingBand(const ReasonColumns& r)
{
    return std::string("heading") + r.code;
}

std::string rowBand(const ReasonColumns& r)
{
    return std::string("row") + r.code;
}

ReportLayout makeHistoricalTransactionsLayout()
{
    ReportLayout l = ReportLayout::a4("PrintHistoricalTransactions");
    // The page header is one line, so its area is 10 high; the body starts at 20 and is made 10
    // taller.
    l.header.height = 10;
    l.body.y = 20;
    l.body.height += 10;
    l.variables = {"LOC:HEAD00"};
    Band header(BandKind::PageHeader, 10,
                {field(0, 2, "LOC:HEAD00", "s128", kHistoricalTransactionsWidth).withFont(titleFont()).centred(),
                 line(0, 9, kHistoricalTransactionsWidth, 9)});
    l.bands = {header};
    for (const ReasonColumns& r : reasons()) {
        // Headings are detail bands too, because the run prints them itself when the reason
        // changes.
        Band heading(BandKind::Detail, 8, {}, -1, headingBand(r));
        heading.controls = {text(1, 0, "Cancellation Reason .:"), field(36, 0, "WRK1:SYSCODE01", "s3", 8),
                            field(44, 0, "WRK1:SCDESC01", "s68", 141), text(1, 5, "Iden Numb"),
                            text(27, 5, "Cancel Date")};
        for (const auto& [x, title] : r.headings) heading.controls.push_back(text(x, 5, title));
        Band row(BandKind::Detail, 4, {}, -1, rowBand(r));
        row.controls = {field(1, 0, "WRK1:IDENNUMB", "s14", 24), field(26, 0, "WRK1:ENDDATE", "d06", 18)};
        row.controls.insert(row.controls.end(), r.fields.begin(), r.fields.end());
        l.bands.push_back(heading);
        l.bands.push_back(row);
    }
    // Bands share fields such as IDENNUMB, so a name is added only if it is not there yet.
    // setBandFields fills these variables before a band is printed.
    for (const Band& band : l.bands)
        for (const std::string& name : bandFieldNames(band, dict::WRKTAB01::decl()))
            if (std::find(l.variables.begin(), l.variables.end(), name) == l.variables.end())
                l.variables.push_back(name);
    l.bands.push_back(Band(BandKind::Detail, 1, {line(0, 0, kHistoricalTransactionsWidth, 0)}, -1, "rule"));
    l.bands.push_back(registerPageFooter(kHistoricalTransactionsWidth, 167));
    return l;
}

const ReasonColumns& reasonOf(const std::string& code)
{
    for (const ReasonColumns& r : reasons())
        if (code == r.code) return r;
    return reasons().back();
}

}  // namespace

const ReportLayout& historicalTransactionsLayout()
{
    static const ReportLayout layout = withWholeColumns(makeHistoricalTransactionsLayout());
    return layout;
}

Response PrintHistoricalTransactions(DataContext& ctx, ReportHost& host, Date today)
{
    const ReportLayout& layout = historicalTransactionsLayout();
    HandDrivenReport report(layout, haltingReads());
    report.setToday(today);
    ReportVariables& vars = report.variables();
    vars.set("LOC:HEAD00", std::string("Posted Historical Transactions"));
    const std::int64_t rows = ctx.access<dict::WRKTAB01>()->recordCount();
    return report.run(ctx, host, rows, [&](HandDrivenRun& run) {
        auto work = run.context().access<dict::WRKTAB01>();
        std::string previous;
        // Tells the first row from the rest, as its code could be equal to the still empty
        // previous.
        bool started = false;
        run.walk(work.manager(), dict::WRK1::STRSORTK, 1, [&] {
            if (!run.step()) return false;
            const dict::WRK1::Record& r = work.rec();
            // The test below compares codes and not entries, so two codes that both fall to the
            // last entry still get a page each.
            const ReasonColumns& reason = reasonOf(r.SYSCODE01);
            // Every change of reason starts a page under that reason's heading.
            if (!started || r.SYSCODE01 != previous) {
                // Rules off and ends the previous reason's page; before the first row there is
                // none.
                if (started) {
                    run.print("rule");
                    run.endPage();
                }
                started = true;
                previous = r.SYSCODE01;
                const Band& heading = *layout.band(headingBand(reason));
                // The heading takes its code and description from the first row of the reason, so
                // they must be set before it is printed.
                setBandFields(vars, heading, dict::WRKTAB01::decl(), &r);
                run.print(heading.name);
                run.print("rule");
            }
            const Band& row = *layout.band(rowBand(reason));
            setBandFields(vars, row, dict::WRKTAB01::decl(), &r);
            run.print(row.name);
            return true;
        });
        // The last reason has no later one to end its page, so it is ended after the walk.
        run.endPage();
    });
}

}  // namespace vlk::reports
