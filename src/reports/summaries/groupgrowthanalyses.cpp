/*
 * Prints group growth analyses for mass, height and daily gain straight from the rows of WRKTAB02,
 * computing no figures of its own. The reports differ in a constant GroupGrowthMember table of
 * captions and columns, which makeGroupGrowthLayout turns into a layout. A public print function
 * passes its layout to printGroupGrowth, which puts the caller's filter options in the page
 * heading and runs the report over the work table. The rows must therefore stand in WRKTAB02
 * before a print function is called.
 */
#include "reports/summaries/groupgrowthanalyses.h"
#include "reports/common/wholecolumns.h"

#include <vector>

#include "common/selection/selectionqueues.h"
#include "dictionary/generated/WRKTAB02.h"
#include "reportengine/textmetrics.h"
#include "reportengine/viewreport.h"
#include "reports/analyses/analysisstats.h"
#include "reports/common/haltingreads.h"
#include "runtime/picture.h"

namespace vlk::reports {

namespace {

constexpr double kGroupGrowthWidth = 185;

struct Caption {
    double x;
    const char* text;
};
struct GroupGrowthColumn {
    double x;
    const char* field;
    const char* picture;
};
// Captions carry their own x and are not tied to a column, so moving a column means moving its
// captions too. The columns must stand in ascending x, because a text column takes its width from
// the next one.
struct GroupGrowthMember {
    const char* procedure;
    const char* title;
    std::vector<Caption> upper, lower;
    std::vector<GroupGrowthColumn> columns;
};

// PREVMASS and LASTMASS print as the actual minimum and maximum, whatever their names suggest; go
// by the headings when filling or changing these columns.
const GroupGrowthMember kMass{
    "PrintGroupMassAnalysis",
    "Group Growth Analysis - Mass",
    {{8, "Age Group"}, {28, "Contributing"}, {57, "Minimum Mass"}, {91, "Avg"}, {109, "Maximum Mass"}},
    {{10, "Months"},
     {26, "Measurements"},
     {54, "Actual"},
     {66, "Standard"},
     {90, "Mass"},
     {107, "Actual"},
     {119, "Standard"}},
    {{13, "STRSORT", "s2"},
     {30, "CNTMASS", "n6"},
     {52, "PREVMASS", "n5.1B"},
     {68, "MINMASSSTD", "n5.1B"},
     {87, "WEIGHT", "n5.1B"},
     {105, "LASTMASS", "n5.1B"},
     {121, "MAXMASSSTD", "n5.1B"}}};

// Built like kMass, but the number of measurements comes from FLDNUMB, and the heights print
// without a decimal.
const GroupGrowthMember kHeight{
    "PrintGroupHeightAnalysis",
    "Group Growth Analysis - Height",
    {{8, "Age Group"}, {28, "Contributing"}, {56, "Minimum Height"}, {91, "Avg"}, {108, "Maximum Height"}},
    {{10, "Months"},
     {26, "Measurements"},
     {54, "Actual"},
     {66, "Standard"},
     {89, "Height"},
     {107, "Actual"},
     {119, "Standard"}},
    {{13, "STRSORT", "s2"},
     {30, "FLDNUMB", "n6"},
     {52, "PREVHEIGHT", "n6B"},
     {68, "MINHEIGHT", "n6B"},
     {87, "HEIGHT", "n6B"},
     {105, "LASTHEIGHT", "n6B"},
     {121, "MAXHEIGHT", "n6B"}}};

// There is no growth standard for the gain, so one line of fields per heading is enough. The n-7
// pictures leave room for a minus sign, since an animal can lose mass.
const GroupGrowthMember kADG{
    "PrintGroupADGAnalysis",
    "Group Growth Analysis - ADG",
    {{8, "Weighing"}, {28, "Contributing"}, {61, "Minimum"}, {83, "Average"}, {104, "Maximum"}},
    {{10, "Month"}, {26, "Measurements"}, {64, "ADG"}, {86, "ADG"}, {108, "ADG"}},
    {{10, "IDENNUMB", "s5"}, {30, "CNTADG", "n6"}, {61, "MINADG", "n-7"}, {83, "ADG", "n-7"}, {105, "MAXADG", "n-7"}}};

ReportLayout makeGroupGrowthLayout(const GroupGrowthMember& m)
{
    ReportLayout l = ReportLayout::a4(m.procedure);
    // This name must match the variable printGroupGrowth sets and the header field below.
    l.variables = {"LOC:HEAD01"};
    Band header(BandKind::PageHeader, 20,
                {text(0, 1, m.title, kGroupGrowthWidth).withFont(titleFont()).centred(),
                 field(1, 7, "LOC:HEAD01", "", kGroupGrowthWidth - 1).growing()});
    for (const Caption& c : m.upper) header.controls.push_back(text(c.x, 12, c.text));
    for (const Caption& c : m.lower) header.controls.push_back(text(c.x, 15, c.text));
    header.controls.push_back(line(0, 19, kGroupGrowthWidth, 19));
    Band row(BandKind::Detail, 4);
    // A number stands right-aligned in a box as wide as its picture's figures
    // from its column's place, so that it prints under its heading rather than
    // at the next column's edge.
    // A text keeps the room up to the next column.
    const double figure = standardTextMeasure().width("0", l.font);
    for (std::size_t i = 0; i < m.columns.size(); ++i) {
        const GroupGrowthColumn& c = m.columns[i];
        const std::string picture = c.picture;
        // The picture's first letter decides: s is text, anything else is laid out as a number.
        if (picture[0] == 's') {
            // STRSORT at 13 with its neighbour at 30 gets a width of 17; a text in the last column
            // would get 14.
            const double next = i + 1 < m.columns.size() ? m.columns[i + 1].x : c.x + 14;
            row.controls.push_back(field(c.x, 0, std::string("WRK2:") + c.field, picture, next - c.x).printedWhole());
            continue;
        }
        const double width = figure * Picture::parse(picture)->width();
        row.controls.push_back(field(c.x, 0, std::string("WRK2:") + c.field, picture, width));
    }
    // The callers' rows form one group, so its closing rule stands once, after the last row.
    Band closing(BandKind::ClosingFooter, 2, {line(0, 1, kGroupGrowthWidth, 1)});
    l.bands = {header, row, closing, workTablePageFooter()};
    return l;
}

Response printGroupGrowth(DataContext& ctx, ReportHost& host, const ReportLayout& layout,
                          const GroupGrowthFilter& filter, Date today)
{
    ViewDefinition view;
    view.table = &dict::WRKTAB02::decl();
    view.orders = {dict::WRK2::STRSORTK};
    // The view is moved into the report and must not be used after this line.
    ViewProcessReport report(layout, std::move(view), haltingReads());
    report.setToday(today);
    // Set before the run, because the heading is already needed on the first page.
    report.variables().set("LOC:HEAD01", groupGrowthFilterLine(ctx, filter));
    return report.run(ctx, host);
}

// Both ends are written even when they are equal: {1, 1} gives "1-1".
std::string range(const std::array<std::uint16_t, 2>& r)
{
    return std::to_string(r[0]) + "-" + std::to_string(r[1]);
}

}  // namespace

std::vector<std::string> groupGrowthFilterParts(DataContext& ctx, const GroupGrowthFilter& f)
{
    // The groups' texts are read only for the flags that are set.
    auto flagged = [&](std::size_t i) { return i < f.flags.size() && f.flags[i] != 0; };
    // A part's position is the index of its flag, so an unset group leaves an empty text instead
    // of dropping out; otherwise " W-Date" would no longer answer to flag 8. A new part needs its
    // flag at the same place.
    return {
        " Flock (" + std::to_string(f.flock) + ")",
        bracketedPart(" Breed", f.breed),
        " Lact (" + range(f.lactations) + ")",
        bracketedPart(" Gender", f.gender),
        flagged(4) ? bracketedPart(" Brd Grp", common::PackSelBreedGroupCodes(ctx)) : std::string(),
        flagged(5) ? bracketedPart(" Prd Grp", common::PackSelProdGroupCodes(ctx)) : std::string(),
        flagged(6) ? bracketedPart(" Feed Grp", common::PackSelFeedGroupCodes(ctx)) : std::string(),
        flagged(7) ? bracketedPart(" WisA", common::PackSelWisAnimalCodes(ctx)) : std::string(),
        " W-Date",
        " Age (" + range(f.ages) + ")",
    };
}

std::string groupGrowthFilterLine(DataContext& ctx, const GroupGrowthFilter& f)
{
    const std::vector<std::string> parts = groupGrowthFilterParts(ctx, f);
    return analysisFilterLine(f.flags, parts, true);
}

// The layout is built at the first call and kept until the program ends, so the reference stays
// valid. As it reads kMass, it must not be called from another file's static initialiser, which
// may run before that table is set up.
const ReportLayout& groupMassAnalysisLayout()
{
    static const ReportLayout layout = withWholeColumns(makeGroupGrowthLayout(kMass));
    return layout;
}

const ReportLayout& groupHeightAnalysisLayout()
{
    static const ReportLayout layout = withWholeColumns(makeGroupGrowthLayout(kHeight));
    return layout;
}

const ReportLayout& groupADGAnalysisLayout()
{
    static const ReportLayout layout = withWholeColumns(makeGroupGrowthLayout(kADG));
    return layout;
}

Response PrintGroupMassAnalysis(DataContext& ctx, ReportHost& host, const GroupGrowthFilter& filter, Date today)
{
    return printGroupGrowth(ctx, host, groupMassAnalysisLayout(), filter, today);
}

Response PrintGroupHeightAnalysis(DataContext& ctx, ReportHost& host, const GroupGrowthFilter& filter, Date today)
{
    return printGroupGrowth(ctx, host, groupHeightAnalysisLayout(), filter, today);
}

Response PrintGroupADGAnalysis(DataContext& ctx, ReportHost& host, const GroupGrowthFilter& filter, Date today)
{
    return printGroupGrowth(ctx, host, groupADGAnalysisLayout(), filter, today);
}

}  // namespace vlk::reports
