/*
 * Prints WRKTAB02's masses, heights and condition scores through the view engine, which reads the
 * rows in STRSORTK order and breaks groups on GRPBREAK. A row callback copies each row into a
 * record, adds it to the group's statistics and writes the results to the LAR: variables that the
 * group footer shows. The callback notices a new group by itself, so its test and the layout's
 * group break must stay on the same field.
 */
#include "reports/summaries/growthanalysismhb.h"
#include "reports/common/wholecolumns.h"

#include <memory>
#include <vector>

#include "reportengine/viewreport.h"
#include "reports/common/bandfields.h"
#include "reports/summaries/growthstatistics.h"
#include "reports/common/haltingreads.h"
#include "runtime/fixedstring.h"

namespace vlk::reports {

namespace {

using namespace dict;

constexpr double kMhbWidth = 275;

// As the width of a column is the distance to the next one's x, the entries must be kept in
// ascending x.
struct MhbColumn {
    double x;
    const char* field;
    const char* picture;
};
constexpr MhbColumn kMhbColumns[] = {
    {1, "IDENNUMB", "s14"},       {25, "PRODGROUP", "s8"},     {39, "FEEDGROUP", "s8"},     {54, "SYSCODE01", "s3"},
    {62, "AGE", "s5"},            {72, "BRTMASS", "n4.1B"},    {79, "PRVWMDATE", "d05B"},   {93, "PREVMASS", "n5.1B"},
    {103, "LASTWMDATE", "d05B"},  {119, "LASTMASS", "n5.1B"},  {130, "MASSVAR", "n-5.1B"},  {138, "ADG", "n-7B"},
    {150, "ADA", "n-7B"},         {162, "PRVHMDATE", "d05B"},  {177, "PREVHEIGHT", "n5B"},  {189, "HMEASDATE", "d05B"},
    {203, "HEIGHT", "n5B"},       {215, "HEIGHTVAR", "n-4B"},  {225, "PRVBCSEDATE", "d05B"},
    // No previous score prints 0.0.
    {240, "PRVCONDSCORE", "n3.1"}, {247, "EVALDATE", "d05B"},  {262, "CONDSCORE", "n3.1B"},
    {268, "CONDSCOREVAR", "n-4.1B"},
};

struct Statistic {
    double x;
    const char* array;
    const char* picture;
};
// The first seven names are filled by MassStatistics::set and the other six by MHBStatistics::set.
// A name changed here has to change there too, or the footer cell loses its value.
constexpr Statistic kMhbStatistics[] = {
    {62, "LAR:AGE_MMA", "s5"},     {72, "LAR:BM_MMA", "n4.1B"},   {93, "LAR:PM_MMA", "n5.1B"},
    {119, "LAR:LM_MMA", "n5.1B"},  {130, "LAR:MG_MMA", "n-5.1B"}, {138, "LAR:ADG_MMA", "n-7B"},
    {150, "LAR:ADA_MMA", "n-7B"},  {176, "LAR:PH_MMA", "n-6B"},   {202, "LAR:LH_MMA", "n-6B"},
    {215, "LAR:VH_MMA", "n-4B"},   {239, "LAR:PCS_MMA", "n-4.1B"}, {261, "LAR:BCS_MMA", "n-4.1B"},
    {268, "LAR:VCS_MMA", "n-4.1B"},
};

ReportLayout makeMhbLayout()
{
    ReportLayout l = ReportLayout::a4("PrintGrowthAnalysisMHB", Orientation::Landscape);
    // Header, body and footer are all set to the width that the rules and the last column are
    // measured against.
    l.header.width = l.body.width = l.footer.width = kMhbWidth;
    l.body.height = 155;
    l.footer.y = 185;
    // Only the filter line and, further down, the statistics are declared as variables. The row's
    // WRK2 fields come from the view's own table.
    l.variables = {"LOC:HEAD01"};
    l.groups = {GroupBreak{"WRK2:GRPBREAK", false}};
    Band header(BandKind::PageHeader, 20,
                {text(0, 1, "Growth Analysis - Mass, Height & BCS", kMhbWidth).withFont(titleFont()).centred(),
                 field(1, 7, "LOC:HEAD01", "", kMhbWidth - 1).growing()});
    for (const auto& [x, caption] : std::initializer_list<std::pair<double, const char*>>{
             {73, "Brt"}, {87, "Previous"}, {113, "Latest"}, {128, "Mass"}, {170, "Previous"}, {197, "Latest"},
             {214, "Height"}, {231, "Previous"}, {255, "Latest"}, {269, "CS"}})
        header.controls.push_back(text(x, 12, caption));
    // Captions carry their own positions, so a column moved in kMhbColumns needs its caption moved
    // here by hand.
    for (const auto& [x, caption] : std::initializer_list<std::pair<double, const char*>>{
             {1, "Iden. No."}, {25, "Prod Grp"}, {39, "Feed Grp"}, {54, "WiA"}, {62, "Age"}, {71, "Mass"},
             {82, "Date"}, {95, "Mass"}, {106, "Date"}, {119, "Mass"}, {129, "Var"}, {142, "ADG"}, {154, "ADA"},
             {165, "Date"}, {178, "Height"}, {192, "Date"}, {204, "Height"}, {216, "Var"}, {228, "Date"},
             {241, "CS"}, {250, "Date"}, {263, "CS"}, {269, "Var"}})
        header.controls.push_back(text(x, 15, caption));
    header.controls.push_back(line(0, 19, kMhbWidth, 19));

    Band row(BandKind::Detail, 4);
    for (std::size_t i = 0; i < std::size(kMhbColumns); ++i) {
        const MhbColumn& c = kMhbColumns[i];
        // BRTMASS at 72 runs to the date at 79 and is 7 wide; CONDSCOREVAR at 268 has no neighbour
        // and runs to 275, also 7.
        const double next = i + 1 < std::size(kMhbColumns) ? kMhbColumns[i + 1].x : kMhbWidth;
        Control f = field(c.x, 0, std::string("WRK2:") + c.field, c.picture, next - c.x);
        // The picture's first letter picks out the texts: IDENNUMB (s14) and AGE (s5) are marked
        // to print whole, while numbers and dates are added as they are.
        row.controls.push_back(c.picture[0] == 's' ? f.printedWhole() : f);
    }
    Band footer(BandKind::GroupFooter, 20, {line(0, 0, kMhbWidth, 0)}, 0);
    const char* captions[] = {"Minimums .:", "Maximums .:", "Averages .:"};
    for (int e = 1; e <= 3; ++e) {
        const double y = 1 + 4.0 * (e - 1);
        footer.controls.push_back(text(1, y, captions[e - 1]));
        for (std::size_t s = 0; s < std::size(kMhbStatistics); ++s) {
            const Statistic& st = kMhbStatistics[s];
            const double next = s + 1 < std::size(kMhbStatistics) ? kMhbStatistics[s + 1].x : kMhbWidth;
            const std::string name = statistic(st.array, e);
            // Each name is declared as its cell is made, 13 statistics by 3 elements giving 39
            // variables, so a new entry in the table needs no second list.
            l.variables.push_back(name);
            footer.controls.push_back(field(st.x, y, name, st.picture, next - st.x));
        }
    }
    footer.controls.push_back(text(1, 14, "Number of Animals .:"));
    // This count and the running one in the page footer are kept by the engine, so the row
    // callback counts nothing.
    footer.controls.push_back(countTotal(28, 14, "n6", 14).aligned(HAlign::Left));
    footer.controls.push_back(line(0, 19, kMhbWidth, 19));
    Band page = workTablePageFooter(Orientation::Landscape);
    // The taller footer makes room for the total placed at 5.
    page.height = 10;
    page.controls.push_back(text(220, 5, "Total Number of Animals Listed .:"));
    page.controls.push_back(runningCount(263, 5, "n6", 12));
    l.bands = {header, row, footer, page};
    return l;
}

// The mass columns' statistics and those of the heights and scores.
struct MHBStatistics {
    MassStatistics mass;
    // The starting 0 or 1 goes with the decimals the columns print: heights are whole (n5B),
    // scores have one decimal (n3.1B).
    GroupStatistics previousHeight{0}, height{0}, heightChange{0}, previousScore{1}, score{1}, scoreChange{1};

    // Zero stands for no measurement and is left out, so heights 60, 0 and 70 give a minimum of 60
    // and an average of 65. Scores must be above zero, while changes may be negative and are left
    // out only at exactly zero.
    void take(const WRK2::Record& r)
    {
        mass.take(r);
        if (r.PREVHEIGHT != 0) previousHeight.take(r.PREVHEIGHT);
        if (r.HEIGHT != 0) height.take(r.HEIGHT);
        if (r.HEIGHTVAR != 0) heightChange.take(r.HEIGHTVAR);
        if (r.PRVCONDSCORE > Decimal{}) previousScore.take(r.PRVCONDSCORE);
        if (r.CONDSCORE > Decimal{}) score.take(r.CONDSCORE);
        if (!r.CONDSCOREVAR.isZero()) scoreChange.take(r.CONDSCOREVAR);
    }

    // Writes the results without altering the accumulators, so it can be repeated after every row.
    // Heights and scores use the plain average of the values taken, unlike the daily gains in the
    // mass part.
    void set(ReportVariables& v) const
    {
        mass.set(v);
        for (const auto& [array, s] : {std::pair<const char*, const GroupStatistics*>{"LAR:PH_MMA", &previousHeight},
                                       {"LAR:LH_MMA", &height},
                                       {"LAR:VH_MMA", &heightChange},
                                       {"LAR:PCS_MMA", &previousScore},
                                       {"LAR:BCS_MMA", &score},
                                       {"LAR:VCS_MMA", &scoreChange}})
            setStatistics(v, array, *s, s->average());
    }
};

}  // namespace

// This analysis has no breeding group or weigh type, so its flags differ in position from the mass
// listing's: the fifth is Prod Group and the eighth Weigh Date.
std::string growthAnalysisMHBFilterLine(const GrowthMHBFilter& f)
{
    std::vector<std::string> parts = growthFilterParts(f);
    for (const char* word : {" Prod Group", " Feed Group", " Where-is-Animal", " Weigh Date"}) parts.push_back(word);
    return analysisFilterLine(f.flags, parts, true);
}

const ReportLayout& growthAnalysisMHBLayout()
{
    static const ReportLayout layout = withWholeColumns(makeMhbLayout());
    return layout;
}

Response PrintGrowthAnalysisMHB(DataContext& ctx, ReportHost& host, const GrowthMHBFilter& filter, Date today)
{
    ViewDefinition view;
    view.table = &WRKTAB02::decl();
    // The order has to bring the rows of a group together, or one group would be broken into
    // several footers.
    view.orders = {WRK2::STRSORTK};
    ViewProcessReport report(growthAnalysisMHBLayout(), std::move(view), haltingReads());
    report.setToday(today);
    report.variables().set("LOC:HEAD01", growthAnalysisMHBFilterLine(filter));
    // The group footer shows the statistics as they stand after its last row.
    struct State {
        std::string group;
        MHBStatistics stats;
        // Tells the first row apart from a group whose GRPBREAK is blank, which would equal the
        // empty starting text.
        bool started = false;
    };
    // Held by shared pointer so that the callback, even if copied, keeps adding to one and the
    // same state.
    auto state = std::make_shared<State>();
    report.onRow([state](const TableView& row, ReportVariables& v) {
        WRK2::Record r;
        const TableDecl& decl = WRKTAB02::decl();
        // The view hands over a generic row, but take needs the typed record, so the fields are
        // copied across one by one by their index in the declaration.
        for (int f = 0; f < static_cast<int>(decl.fields.size()); ++f)
            setFieldValue(decl, &r, f, 0, row.field(FieldId{f}));
        const std::string group(clip(r.GRPBREAK));
        // The reset comes before take, so a group's first row is counted in the new statistics and
        // not lost with the old.
        if (!state->started || group != state->group) {
            state->started = true;
            state->group = group;
            state->stats = MHBStatistics();
        }
        state->stats.take(r);
        // The callback cannot tell which row is a group's last, so the results are written after
        // each one. In a group of three rows the third writing is what the footer finds.
        state->stats.set(v);
    });
    return report.run(ctx, host);
}

}  // namespace vlk::reports
