/*
 * Prints two landscape listings of WRKTAB02, by mass and by progeny, through one routine. A table
 * of positions and pictures is turned into a layout once, and printMassAnalysis then walks the
 * rows by hand, printing the bands by name. The walk counts on STRSORTK order to keep the rows of
 * one GRPBREAK together, because a group is closed when that value changes. Layout and printing
 * meet only in variable names: the layout declares them, and setBandFields and MassStatistics::set
 * fill them before a band prints.
 */
#include "reports/summaries/growthanalysismass.h"
#include "reports/common/wholecolumns.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "dictionary/generated/WRKTAB02.h"
#include "reportengine/handdrivenreport.h"
#include "reports/common/bandfields.h"
#include "reports/summaries/growthstatistics.h"
#include "reports/common/haltingreads.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::reports {

namespace {

using namespace dict;

constexpr double kMassAnalysisWidth = 270;

// The field name goes without its WRK2: prefix, which the layout adds. The picture's first letter
// is also read there, to tell numbers and dates apart.
struct MassColumn {
    double x;
    const char* field;
    const char* picture;
};
struct MassHeading {
    double x, y;
    const char* text;
};
// Columns must stand in ascending x, because a column's width is worked out from the x of the one
// after it. Headings and rules have positions of their own and do not follow a column that is
// moved.
struct MassMember {
    const char* procedure;
    const char* title;
    double filterY;
    std::vector<MassHeading> headings;
    std::vector<std::array<double, 3>> rules;   // y, x1, x2
    std::vector<MassColumn> columns;
    double captionX;
    // The x of the statistics: age, birth, previous, latest mass, variation, ADG, ADA.
    std::array<double, 7> statisticsX;
};

const MassMember kMassAnalysis{
    "PrintGrowthAnalysisMass",
    "Growth Analysis - Mass",
    7,
    {{110, 12, "Brt"},      {127, 12, "Previous"}, {160, 12, "Latest"},         {182, 12, "Mass"},
     {1, 15, "Iden. No."},  {24, 15, "Sibl"},      {30, 15, "LN"},              {36, 15, "S-Breeding Grp"},
     {61, 15, "Prod Grp"},  {76, 15, "Feed Grp"},  {91, 15, "WiA"},             {100, 15, "Age"},
     {109, 15, "Mass"},     {121, 15, "Date"},     {132, 15, "WT"},             {140, 15, "Mass"},
     {152, 15, "Date"},     {163, 15, "WT"},       {171, 15, "Mass"},           {183, 15, "Var"},
     {196, 15, "ADG"},      {210, 15, "ADA"}},
    {{14, 118, 126}, {14, 140, 148}, {14, 149, 159}, {14, 170, 178}},
    {{1, "IDENNUMB", "s14"},    {25, "NUMBSIBL", "n1"},   {31, "LACTNUMB", "n2"},    {36, "SUBGRPCDE", "s14"},
     {61, "PRODGROUP", "s8"},   {76, "FEEDGROUP", "s8"},  {92, "WISACODE", "s3"},    {99, "AGE", "s5"},
     {109, "BRTMASS", "n4.1B"}, {118, "PRVWMDATE", "d05B"}, {132, "PRVWGHTYPE", "s2"}, {139, "PREVMASS", "n5.1B"},
     {149, "LASTWMDATE", "d05B"}, {163, "LSTWGHTYPE", "s2"}, {170, "LASTMASS", "n5.1B"}, {180, "MASSVAR", "n-6.1B"},
     {191, "ADG", "n-7B"},      {205, "ADA", "n-7B"}},
    80,
    {99, 110, 138, 169, 180, 191, 205},
};

// The two weighing ages, PREVWDAGE and LASTWDAGE, and the dam's columns have no statistics, so
// statisticsX skips from 97 (birth mass) to 136 (previous mass).
const MassMember kProgenyAnalysis{
    "PrintGrowthAnalysisProgeny",
    "Progeny Growth Analysis - Mass",
    6,
    {{236, 9, "Biological Dam"}, {88, 12, "Curr"},      {98, 12, "Brt"},         {120, 12, "Previous"},
     {162, 12, "Latest"},        {190, 12, "Mass"},     {249, 12, "Age at"},     {1, 15, "Prog Iden. No."},
     {25, 15, "Sibl"},           {31, 15, "S-Breeding Grp"}, {56, 15, "Prod Grp"}, {71, 15, "Feed Grp"},
     {88, 15, "Age"},            {97, 15, "Mass"},      {108, 15, "Date"},       {121, 15, "Age"},
     {130, 15, "WT"},            {138, 15, "Mass"},     {150, 15, "Date"},       {162, 15, "Age"},
     {171, 15, "WT"},            {179, 15, "Mass"},     {191, 15, "Var"},        {204, 15, "ADG"},
     {217, 15, "ADA"},           {226, 15, "Iden. No."}, {249, 15, "Lst Lam"},   {262, 15, "LN"}},
    {{11, 226, 235}, {11, 254, 258}, {14, 106, 119}, {14, 134, 146}, {14, 147, 161}, {14, 174, 186}},
    {{1, "IDENNUMB", "s14"},      {26, "NUMBSIBL", "n1"},     {31, "SUBGRPCDE", "s14"},  {56, "PRODGROUP", "s8"},
     {71, "FEEDGROUP", "s8"},     {87, "AGE", "s5"},          {97, "BRTMASS", "n4.1B"},  {106, "PRVWMDATE", "d05B"},
     {120, "PREVWDAGE", "s5"},    {130, "PRVWGHTYPE", "s2"},  {137, "PREVMASS", "n5.1B"}, {147, "LASTWMDATE", "d05B"},
     {161, "LASTWDAGE", "s5"},    {171, "LSTWGHTYPE", "s2"},  {178, "LASTMASS", "n5.1B"}, {188, "MASSVAR", "n-6.1B"},
     {199, "ADG", "n-7B"},        {212, "ADA", "n-7B"},       {226, "BDAMIDENNUMB", "s14"}, {251, "LAMBINGAGE", "s5"},
     {262, "LACTNUMB", "n2"}},
    66,
    {87, 97, 136, 177, 188, 199, 212},
};

// One index reads this array, kStatisticsPictures and a member's statisticsX, so the three keep
// the same order and length. The names must be those MassStatistics::set writes.
constexpr std::array<const char*, 7> kStatistics = {"LAR:AGE_MMA", "LAR:BM_MMA",  "LAR:PM_MMA", "LAR:LM_MMA",
                                                    "LAR:MG_MMA",  "LAR:ADG_MMA", "LAR:ADA_MMA"};
// Age has a text picture because its statistics arrive as worded ages, while the other six arrive
// as numbers.
constexpr std::array<const char*, 7> kStatisticsPictures = {"s5",     "n-4.1B", "n-6.1B", "n-6.1B",
                                                            "n-6.1B", "n-7B",   "n-7B"};

ReportLayout makeMassAnalysisLayout(const MassMember& m)
{
    ReportLayout l = ReportLayout::a4(m.procedure, Orientation::Landscape);
    l.variables = {"LOC:HEAD00", "LOC:HEAD01", "LOC:CNT_ANIM"};
    // The filter line has no picture and may grow, since its length depends on how many filters
    // are set.
    Band header(BandKind::PageHeader, 20,
                {field(0, 0, "LOC:HEAD00", "s128", kMassAnalysisWidth).withFont(titleFont()).centred(),
                 field(2, m.filterY, "LOC:HEAD01", "", kMassAnalysisWidth - 2).growing()});
    for (const MassHeading& h : m.headings) header.controls.push_back(text(h.x, h.y, h.text));
    for (const auto& [y, x1, x2] : m.rules) header.controls.push_back(line(x1, y, x2, y));
    header.controls.push_back(line(0, 19, kMassAnalysisWidth, 19));

    Band row(BandKind::Detail, 4, {}, -1, "row");
    for (std::size_t i = 0; i < m.columns.size(); ++i) {
        const MassColumn& c = m.columns[i];
        const bool last = i + 1 == m.columns.size();
        // The last column as wide as the statistics' under it, not to the page's edge, so
        // that its figures stand under their heading.
        const double next = last ? std::min(kMassAnalysisWidth, c.x + 14) : m.columns[i + 1].x;
        // A number is set to its right edge: one before a date keeps clear of it.
        const double gap = !last && c.picture[0] == 'n' && m.columns[i + 1].picture[0] == 'd' ? 2 : 0;
        // In the mass listing BRTMASS at 109 stands before a date at 118 and gets 118 - 109 - 2 =
        // 7, while LASTMASS at 170, before MASSVAR at 180, gets the full 10. As last columns, ADA
        // at 205 gets 14, and the progeny listing's LACTNUMB at 262 is cut to 8 by the page width.
        row.controls.push_back(field(c.x, 0, std::string("WRK2:") + c.field, c.picture, next - c.x - gap));
    }
    // The names are read from the finished row band, so this has to follow the loop that fills it.
    for (const std::string& name : bandFieldNames(row, WRKTAB02::decl())) l.variables.push_back(name);

    Band summary(BandKind::Detail, 20, {}, -1, "summary");
    const char* captions[] = {"Minimums .:", "Maximums .:", "Averages .:"};
    for (int e = 1; e <= 3; ++e) {
        // The three lines fall at 1, 5 and 9, which leaves 14 free for the number of animals.
        const double y = 1 + 4.0 * (e - 1);
        summary.controls.push_back(text(m.captionX, y, captions[e - 1]));
        for (std::size_t s = 0; s < kStatistics.size(); ++s) {
            // The last statistic has no neighbour and takes 14. The others take the distance to
            // the next, at most 14: in the mass listing birth mass at 110 is 28 away from 138 but
            // stays 14 wide.
            const double next = s + 1 < kStatistics.size() ? m.statisticsX[s + 1] : m.statisticsX[s] + 14;
            const std::string name = statistic(kStatistics[s], e);
            l.variables.push_back(name);
            summary.controls.push_back(
                field(m.statisticsX[s], y, name, kStatisticsPictures[s], std::min(14.0, next - m.statisticsX[s])));
        }
    }
    summary.controls.push_back(text(1, 14, "Number of Animals .:"));
    summary.controls.push_back(field(28, 14, "LOC:CNT_ANIM", "n6", 14).aligned(HAlign::Left));
    Band thin(BandKind::Detail, 1, {line(0, 0, kMassAnalysisWidth, 0)}, -1, "thin");
    // The heavy rule: a pair of rules half a millimetre apart.
    Band fat(BandKind::Detail, 2, {line(0, 0.5, kMassAnalysisWidth, 0.5), line(0, 1, kMassAnalysisWidth, 1)}, -1,
             "fat");
    // The bands are copied into the list, so controls added to them after this would not print.
    l.bands = {header, row, thin, summary, fat, handDrivenPageFooter(kMassAnalysisWidth, kMassAnalysisWidth - 19)};
    return l;
}

// The member supplies only the title here and the layout everything else, so callers must pass the
// layout that was built from the same member.
Response printMassAnalysis(DataContext& ctx, ReportHost& host, const MassMember& m, const ReportLayout& layout,
                           const GrowthAnalysisFilter& filter, Date today)
{
    HandDrivenReport report(layout, haltingReads());
    report.setToday(today);
    ReportVariables& v = report.variables();
    v.set("LOC:HEAD00", std::string(m.title));
    v.set("LOC:HEAD01", growthAnalysisFilterLine(filter));
    // This counts the whole table, including rows that the flag filter skips later.
    const std::int64_t rows = ctx.access<WRKTAB02>()->recordCount();
    return report.run(ctx, host, rows, [&](HandDrivenRun& run) {
        auto work = run.context().access<WRKTAB02>();
        const Band& row = *layout.band("row");
        MassStatistics stats;
        std::int64_t animals = 0;
        std::string previous;
        // The variables are filled before the summary band prints, as it shows whatever they hold
        // at that moment. Ending the page is left to the caller.
        auto close = [&] {
            stats.set(v);
            v.set("LOC:CNT_ANIM", animals);
            run.print("thin");
            run.print("summary");
            run.print("fat");
        };
        // A read that fails ends the report through the error handler; it
        // never passes for the end of the table with a summary of the rows so far.
        run.walk(work.manager(), WRK2::STRSORTK, 1, [&] {
            // The step is taken before the filter, so skipped rows count towards the total given
            // to run as well.
            if (!run.step()) return false;
            const auto& r = work.rec();
            // Skipping comes before the group test, so a group without a flagged row neither
            // prints a summary nor starts a page.
            if (filter.onlyFlagged && r.*filter.onlyFlagged != 1) return true;
            const std::string group(clip(r.GRPBREAK));
            // With rows of groups A, A, B the first row finds nothing to close; the B row closes A
            // with 2 animals, ends its page and starts again from zero.
            if (group != previous) {
                if (!previous.empty()) {
                    close();
                    run.endPage();
                }
                previous = group;
                animals = 0;
                stats = MassStatistics();
            }
            // Counting comes after the reset, so the row that opens a group belongs to the new
            // group's figures.
            ++animals;
            stats.take(r);
            setBandFields(v, row, WRKTAB02::decl(), &r);
            run.print("row");
            return true;
        });
        // No later row closes the last group, so it is done here. When the filter let no row
        // through, previous is still empty and no summary prints.
        if (!previous.empty()) close();
        run.endPage();
    });
}

}  // namespace

// Parts and flags are matched by position: the first four come from growthFilterParts, then Brd
// Group is the fifth and Weigh Type the tenth. A new word in the middle would shift the meaning of
// the flags after it.
std::string growthAnalysisFilterLine(const GrowthAnalysisFilter& f)
{
    std::vector<std::string> parts = growthFilterParts(f);
    for (const char* word :
         {" Brd Group", " Prod Group", " Feed Group", " Where-is-Animal", " Weigh Date", " Weigh Type"})
        parts.push_back(word);
    return analysisFilterLine(f.flags, parts, true);
}

const ReportLayout& growthAnalysisMassLayout()
{
    // Built on the first call and kept for the life of the program, so references to it and its
    // bands stay valid during a run.
    static const ReportLayout layout = withWholeColumns(makeMassAnalysisLayout(kMassAnalysis));
    return layout;
}

const ReportLayout& growthAnalysisProgenyLayout()
{
    static const ReportLayout layout = withWholeColumns(makeMassAnalysisLayout(kProgenyAnalysis));
    return layout;
}

Response PrintGrowthAnalysisMass(DataContext& ctx, ReportHost& host, const GrowthAnalysisFilter& filter, Date today)
{
    return printMassAnalysis(ctx, host, kMassAnalysis, growthAnalysisMassLayout(), filter, today);
}

Response PrintGrowthAnalysisProgeny(DataContext& ctx, ReportHost& host, const GrowthAnalysisFilter& filter,
                                    Date today)
{
    return printMassAnalysis(ctx, host, kProgenyAnalysis, growthAnalysisProgenyLayout(), filter, today);
}

}  // namespace vlk::reports
