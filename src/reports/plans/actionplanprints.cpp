/*
 * Prints the intensive lambing action plan and the stock it calls for, both for a period the user
 * chooses. Each print function sets up the options first, then walks a work table and drops rows
 * outside the period. The action plan prints its rows as it goes, with a band for each memo that
 * has text. The stock report prints nothing during its walk: it adds up materials and dispensary
 * items in two summaries and prints them at the end. The layouts, the memo table and the print
 * loops are tied together by band and variable names.
 */
#include "reports/plans/actionplanprints.h"
#include "reports/common/wholecolumns.h"

#include <string>
#include <vector>

#include "dictionary/generated/WRKTAB08.h"
#include "dictionary/generated/WRKTAB09.h"
#include "reportengine/handdrivenreport.h"
#include "reports/common/bandfields.h"
#include "reports/common/haltingreads.h"
#include "reports/plans/planstocksummary.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"

namespace vlk::reports {

namespace {

constexpr double kActionPlanWidth = 185;
constexpr const char* kPrintTip = "Print the Project Plan Report";
constexpr const char* kHeading = "Intensive Lambing System Action Plan Information";

ReportLayout portrait(const char* name)
{
    ReportLayout l = ReportLayout::a4(name);
    l.body.height = 240;   // to the page footer
    l.variables = {"LOC:HEAD00", "LOC:HEAD01"};
    return l;
}

Control title()
{
    return field(0, 3, "LOC:HEAD00", "s128", kActionPlanWidth).withFont(titleFont()).centred();
}

// The memo bands of an activity, in the order they print, each with its
// caption ending before the text (the two stock captions a millimetre to
// the left, so that they do).
struct Memo {
    const char* band;
    double captionX;
    const char* caption;
    // Serves both as the field's name in the layout and as the variable the print loop sets.
    const char* memo;
};

// The print loop pairs this table by index with its own list of the record's memos, so an entry
// added or moved here has to be added or moved there too.
constexpr Memo kMemos[] = {
    {"DETAIL:2", 12, "Remark .:", "WRK9X:ActRemark"},    {"DETAIL:3", 11, "Nutrition .:", "WRK9X:NutRemark"},
    {"DETAIL:4", 13, "Health .:", "WRK9X:TrtRemark"},    {"DETAIL:5", 11, "General .:", "WRK9X:GenRemark"},
    {"DETAIL:6", 10, "Nut Stock .:", "WRK9X:NSORemark"}, {"DETAIL:7", 10, "Hth Stock .:", "WRK9X:TSORemark"},
};

ReportLayout makeActionPlanLayout()
{
    ReportLayout l = portrait("Print_ILS_ActionPlan");
    Band header(BandKind::PageHeader, 20);
    header.controls = {title(),
                       field(1, 9, "LOC:HEAD01", "s128", 184),
                       text(7, 15, "Date"),
                       text(24, 15, "Breeding Group"),
                       text(61, 15, "No."),
                       text(70, 15, "Activity"),
                       line(0, 19, kActionPlanWidth, 19)};
    l.bands = {header,
               Band(BandKind::Detail, 4,
                    {field(1, 0, "WRK9X:ACTDATE", "d06", 20), field(24, 0, "WRK9X:BGRP_CODE", "s14", 30),
                     field(55, 0, "WRK9X:ACTNUMB", "n6.2", 12), field(70, 0, "WRK9X:ACTDESC", "s68", 110)},
                    -1, "DETAIL:1")};
    // The memo text runs from 25 to 25 + 159 = 184, inside the width of 185, and grows downwards.
    for (const Memo& m : kMemos)
        l.bands.emplace_back(BandKind::Detail, 4,
                             std::vector<Control>{text(m.captionX, 0, m.caption), field(25, 0, m.memo, "", 159).growing()},
                             -1, m.band);
    l.bands.emplace_back(BandKind::Detail, 1, std::vector<Control>{line(10, 0.5, kActionPlanWidth, 0.5)}, -1,
                         "DETLINE:1");
    l.bands.emplace_back(BandKind::Detail, 2, std::vector<Control>{line(0, 1, kActionPlanWidth, 1)}, -1, "DETLINE:2");
    l.bands.push_back(handDrivenPageFooter());
    return l;
}

ReportLayout makeOrdersLayout()
{
    ReportLayout l = portrait("Print_ILS_AP_Orders");
    for (const std::string& v : stockSummaryVariables()) l.variables.push_back(v);
    Band header(BandKind::PageHeader, 20);
    header.controls = {title(), field(1, 11, "LOC:HEAD01", "s128", 184), line(0, 18, kActionPlanWidth, 18)};
    l.bands = {header};
    for (Band& b : stockSummaryBands(1)) l.bands.push_back(std::move(b));
    l.bands.push_back(handDrivenPageFooter());
    return l;
}

std::string period(const char* words, const ReportOptions& options)
{
    const Picture d06 = *Picture::parse("d06b");
    return std::string(words) + std::string(clip(d06.format(options.date(0)))) + " to " +
           std::string(clip(d06.format(options.date(1))));
}

// An empty answer accepts the dates. Equal dates pass, so a period of a single day is allowed.
std::optional<OptionRefusal> endNotBeforeStart(const ReportOptions& options)
{
    if (!(options.date(1) < options.date(0))) return std::nullopt;
    return OptionRefusal{"The End Date cannot be Before the Start Date?", "Warning...", 0};
}

// Both ends count: for 1 to 8 March, a row of 1 March and one of 8 March are inside, one of 9
// March is not.
bool within(Date day, const ReportOptions& options)
{
    return !(day < options.date(0)) && !(options.date(1) < day);
}

}  // namespace

ReportOptions actionPlanOptions(Date today, bool withFilter)
{
    ReportOptions options;
    // On 22 March the period offered is 1 March to 29 March.
    options.dates = {{"Action Plan Start Date .:", today.addDays(-21)}, {"End Date .:", today.addDays(7)}};
    // The choice is left unset for the stock report, which does not read it.
    if (withFilter)
        options.choice = ChoiceOption{"Report Filter",
                                      {{"A", " Activities Without Stock Controls"},
                                       {"B", " All Activties"},
                                       {"S", " Only Stock Control Activities"}},
                                      "B"};
    options.check = endNotBeforeStart;
    return options;
}

// A and S split the activities between them without overlap; B, and also an empty or unknown
// letter, lets everything through.
bool passesActionPlanFilter(std::string_view filter, std::string_view description)
{
    if (filter == "A") return !isStockControlActivity(description);
    if (filter == "S") return isStockControlActivity(description);
    return true;
}

const ReportLayout& actionPlanLayout()
{
    static const ReportLayout layout = withWholeColumns(makeActionPlanLayout());
    return layout;
}

const ReportLayout& actionPlanOrdersLayout()
{
    static const ReportLayout layout = withWholeColumns(makeOrdersLayout());
    return layout;
}

Response Print_ILS_ActionPlan(DataContext& ctx, ReportHost& host, Date today)
{
    const ReportLayout& layout = actionPlanLayout();
    HandDrivenReport report(layout, haltingReads());
    report.setToday(today);
    report.setCaption({"Print Intensive Lambing System Action Plan...", kPrintTip});
    report.waitForPrint(actionPlanOptions(today, true));
    // Counts the whole table, not the chosen period, since the walk takes a step for each row
    // before it tests the row.
    const std::int64_t rows = ctx.access<dict::WRK09TAX>()->recordCount();
    return report.run(ctx, host, rows, [&](HandDrivenRun& run) {
        const ReportOptions& options = report.options();
        ReportVariables& vars = run.variables();
        vars.set("LOC:HEAD00", std::string(kHeading));
        vars.set("LOC:HEAD01", period("Action Plan for the Period: ", options));
        auto plan = run.context().access<dict::WRK09TAX>();
        // Refers to the table's record buffer, so r and the memo pointers below show the row the
        // walk has just read.
        const auto& r = plan.rec();
        const std::string* memos[] = {&r.ActRemark, &r.NutRemark, &r.TrtRemark,
                                      &r.GenRemark, &r.NSORemark, &r.TSORemark};
        run.walk(plan.manager(), dict::WRK9X::STRSORTK, 1, [&] {
            if (!run.step()) return false;
            if (!within(r.ACTDATE, options) || !passesActionPlanFilter(options.chosen(), r.ACTDESC)) return true;
            setBandFields(vars, *layout.band("DETAIL:1"), dict::WRK09TAX::decl(), &r);
            run.print("DETAIL:1");
            for (std::size_t i = 0; i < std::size(kMemos); ++i) {
                // A blank memo prints neither its rule nor its band, so an activity without memos
                // is one line and the closing rule.
                if (clip(*memos[i]).empty()) continue;
                vars.set(kMemos[i].memo, *memos[i]);
                run.print("DETLINE:1");
                run.print(kMemos[i].band);
            }
            run.print("DETLINE:2");
            return true;
        });
        run.endPage();
    });
}

Response Print_ILS_AP_Orders(DataContext& ctx, ReportHost& host, Date today)
{
    HandDrivenReport report(actionPlanOrdersLayout(), haltingReads());
    report.setToday(today);
    report.setCaption({"Print Intensive Lambing System Stock Requirements...", kPrintTip});
    report.waitForPrint(actionPlanOptions(today, false));
    const std::int64_t rows = ctx.access<dict::WRK08TAB>()->recordCount();
    return report.run(ctx, host, rows, [&](HandDrivenRun& run) {
        const ReportOptions& options = report.options();
        run.variables().set("LOC:HEAD00", std::string(kHeading));
        run.variables().set("LOC:HEAD01", period("Stock Requirements for the Period: ", options));
        StockSummary feed, dispensary;
        auto stock = run.context().access<dict::WRK08TAB>();
        const auto& r = stock.rec();
        run.walk(stock.manager(), dict::WRK8Z::ACTDATEK, 1, [&] {
            if (!run.step()) return false;
            // Rows outside the period are passed over rather than ending the walk, so the steps
            // still reach the row count taken above.
            if (!within(r.ACTDATE, options)) return true;
            if (r.MATNUMB > 0) {
                // The amounts add to what the entry already holds: rows of 10 and 15 reaching the
                // same entry give 25.
                StockEntry& e = feed.entry(r.MATNUMB, r.MATCODE, r.MATDESC);
                e.required = e.required + r.MATSTKREQ;
                e.cost = e.cost + r.REQMATCOST;
            }
            // Tested apart from the material, so a row carrying both numbers counts in both
            // summaries and one carrying neither in none.
            if (r.DPENNUMB > 0) {
                StockEntry& e = dispensary.entry(r.DPENNUMB, r.DPENCODE, r.DPENDESC);
                e.required = e.required + r.DISSTKREQ;
                e.cost = e.cost + r.REQDISCOST;
            }
            return true;
        });
        // The totals are complete only after the walk. The last argument matches the one given to
        // stockSummaryBands in the layout.
        printStockSummaries(run, feed, dispensary, 1);
        run.endPage();
    });
}

}  // namespace vlk::reports
