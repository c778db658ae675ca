// PrtGroupMassAnalysis and PrtGroupHeightAnalysis: one flock, breed and
// gender under the filter block, a weigh-date and an age range, compiled by
// month into the window's own rows and printed as a table or drawn as the
// group's graph (ViewGroupMassGrowthGraph, ViewGroupADGGrowthGraph,
// ViewGroupHeightGrowthGraph) beside the flock breed's standards; the window
// stays open for another compile.
#include "analyses/groupgrowth.h"

#include <QPushButton>

#include <memory>

#include "analyses/ui/optionwindow.h"
#include "analyses/ui/summaries.h"
#include "common/ui/filterblockcells.h"
#include "reports/summaries/groupgrowthanalyses.h"
#include "runtime/workerprogress.h"
#include "ui/linegraph.h"
#include "ui/qtstring.h"

namespace vlk::analyses {

using ui::FilterCell;
using ui::FilterWindow;

namespace {

// One set of cell numbers serves both the mass and the height window. The height window has no
// kType cell, so code that touches it must test height first.
enum : int {
    kGroupGrowthDateTick = 1, kGroupGrowthStart, kGroupGrowthEnd, kAgeTick, kMinAge, kMaxAge, kType, kReporting,
    kMinimum
};

// The state behind one window, shared by its cell handlers, its display and its compile. It holds
// the last options taken, which the display reads back.
struct GroupWindow {
    GroupWindow(DataContext& ctx, bool forHeight) : cells(ctx, options.block), height(forHeight)
    {
        cells.editor().presetCompulsory();
        // Set once here for the height window; compileAndShow changes the measure only in the mass
        // window.
        if (height) options.measure = GroupMeasure::Height;
    }
    // Must stay declared before cells: members are built in the order of declaration, and the
    // constructor hands options.block to cells.
    GroupGrowthOptions options;
    common::FilterBlockCells cells;
    bool height;
};
using GroupGrowthState = std::shared_ptr<GroupWindow>;

// Reads a cell as an unsigned 16-bit number. An empty cell gives 0, and the value is clamped
// before the cast so that it cannot wrap: -4 gives 0 and 70000 gives 65535.
std::uint16_t numberIn(const FilterWindow& w, int id)
{
    return static_cast<std::uint16_t>(std::clamp<std::int64_t>(w.number(id).value_or(0), 0, 65535));
}

// Puts the stored options into the cells. It runs again on every redisplay, so ticks follow the
// options, while choices and the minimum are preset only where the user has left them open.
void displayGroupGrowth(FilterWindow& w, const GroupGrowthState& s)
{
    s->cells.display(w);
    const GroupGrowthOptions& o = s->options;
    displayTickedRange(w, kGroupGrowthDateTick, kGroupGrowthStart, kGroupGrowthEnd, o.weighDate);
    w.setTicked(kAgeTick, o.age);
    w.setActive(kMinAge, o.age);
    w.setActive(kMaxAge, o.age);
    // Without the tick the two ages are inactive and go back to 0, so an old range does not linger
    // in cells the user cannot reach.
    if (!o.age) {
        w.setNumber(kMinAge, 0);
        w.setNumber(kMaxAge, 0);
    }
    if (!s->height && w.choice(kType) < 0) w.setChoice(kType, 0);
    // Position 1 is the comparison graph, which is therefore the preset form.
    if (w.choice(kReporting) < 0) w.setChoice(kReporting, 1);
    // Filled in only while the cell is blank; a typed 0 is text and stays.
    if (w.text(kMinimum).trimmed().isEmpty()) w.setNumber(kMinimum, o.minContributing);
}

std::string_view graphProcedure(GroupMeasure m)
{
    return m == GroupMeasure::Mass ? kGroupMassGraph : m == GroupMeasure::Adg ? kGroupADGGraph : kGroupHeightGraph;
}

QString graphCaption(GroupMeasure m)
{
    return m == GroupMeasure::Mass  ? QStringLiteral("View Mass Growth Graph")
           : m == GroupMeasure::Adg ? QStringLiteral("View ADG Growth Graph")
                                    : QStringLiteral("View Height Growth Graph...");
}

// The group's graph, modal over the window: light grey round a white plot,
// black frames; only the height's offers a copy.
void showGraph(OptionWindow& window, const GroupGrowthOptions& o, const reports::GroupGrowthFilter& filter)
{
    // Worked out on the window's own context, where the rows have just been compiled, so it is
    // called only after a compile that found rows.
    const LineGraphPoints points =
        groupGrowthGraph(window.context(), o.measure, filter, o.block.genderCode.number);
    GraphDefaults looks;
    looks.backColour = 0xC0C0C0;
    looks.plotColour = 0xFFFFFF;
    looks.blackLines = true;
    looks.items = {GraphMenuItem::ZoomOut, GraphMenuItem::ZoomIn, GraphMenuItem::Print};
    // The place is counted from the start of the list above: after ZoomOut and ZoomIn, before
    // Print. A change to that list needs this offset checked.
    if (o.measure == GroupMeasure::Height) looks.items.insert(looks.items.begin() + 2, GraphMenuItem::Copy);
    ui::GraphWindow graph(std::string(graphProcedure(o.measure)), graphCaption(o.measure),
                          {{QStringLiteral("Tab 1"), ui::lineGraphData(points)}}, looks,
                          window.definition().settingsFile, &window);
    graph.setWindowTitle(ui::fromUtf8(points.title));
    graph.runModal();
}

// Takes the cells, checks them, compiles and then shows a graph or a report. Every path returns
// false, which keeps the window open for another compile.
bool compileAndShow(FilterWindow& w, const GroupGrowthState& s)
{
    OptionWindow& window = optionWindow(w);
    s->cells.take(w);
    if (!s->cells.compileAllowed(w)) return false;
    GroupGrowthOptions& o = s->options;
    o.minAge = numberIn(w, kMinAge);
    o.maxAge = numberIn(w, kMaxAge);
    // Checked before the worker starts; the focus goes back to the minimum age so the range can be
    // put right.
    if (o.ageRangeRefused()) {
        window.warn(AgeRangeWarning);
        w.focus(kMinAge);
        return false;
    }
    o.start = dateIn(w, kGroupGrowthStart);
    o.end = dateIn(w, kGroupGrowthEnd);
    // Only position 1 means ADG; Mass also covers the case where nothing is picked.
    if (!s->height) o.measure = w.choice(kType) == 1 ? GroupMeasure::Adg : GroupMeasure::Mass;
    // A negative number is raised to 0 before the cast, as it would otherwise wrap to a huge
    // minimum that no group could reach.
    o.minContributing = static_cast<std::uint32_t>(std::max<std::int64_t>(0, w.number(kMinimum).value_or(0)));
    // From here on the copy is used for the compile, the filter and the output, so all three
    // describe the same request.
    const GroupGrowthOptions asked = o;
    const Date today = Date::today();
    const auto compile = [&](DataContext& ctx, WorkerProgress& progress) {
        return compileGroupGrowth(ctx, asked, today, progress);
    };
    // Any result but Rows stops here, so neither the graph nor the report is opened on an empty
    // compile.
    if (window.compileRows(compile, NoAnimalsText) != OptionWindow::Compiled::Rows) return false;
    std::array<std::uint8_t, 10> flags{};
    const reports::GroupGrowthFilter filter = groupFilter(asked, flags);
    // The graph and the report both run inside this call, with the block that was compiled. The
    // graph is modal, so the call lasts until it is closed.
    withBlockSelections(asked.block, [&] {
        if (w.choice(kReporting) != 0) {
            showGraph(window, asked, filter);
            return;
        }
        window.print([&](reports::ReportHost& host) {
            if (asked.measure == GroupMeasure::Mass) reports::PrintGroupMassAnalysis(window.context(), host, filter);
            else if (asked.measure == GroupMeasure::Adg) reports::PrintGroupADGAnalysis(window.context(), host, filter);
            else reports::PrintGroupHeightAnalysis(window.context(), host, filter);
        });
    });
    return false;
}

// The tick and the two age cells. The maximum helps and checks itself against the minimum while
// the user is still typing; compileAndShow checks the range again, as the minimum can be changed
// afterwards.
std::vector<ui::FilterLine> ageLines(const GroupGrowthState& s)
{
    const FilterCell maximum = FilterCell::entry(kMaxAge, 3)
                                   .through("@n3")
                                   .tipped(QStringLiteral("Maximum Age in Months"))
                                   .onEnter([](FilterWindow& w) {
                                       // An untouched maximum starts from the minimum: with 12
                                       // entered as minimum and 0 here, the cell shows 12 on
                                       // entry.
                                       if (numberIn(w, kMaxAge) == 0) w.setText(kMaxAge, w.text(kMinAge));
                                   })
                                   .onLeave([s](FilterWindow& w) {
                                       // Equal ages pass, giving a range of one month. With a
                                       // minimum of 12, a maximum of 6 warns and brings the focus
                                       // back.
                                       if (numberIn(w, kMaxAge) >= numberIn(w, kMinAge)) return;
                                       optionWindow(w).warn(AgeRangeWarning);
                                       w.focus(kMaxAge);
                                   });
    return {{FilterCell::tick(kAgeTick, QStringLiteral("Age (Months)")).onClick([s](FilterWindow& w, bool on) {
                // The option is stored before the redisplay, because displayGroupGrowth reads it
                // to make the age cells active. The focus comes last, when the minimum can take
                // it.
                s->options.age = on;
                w.redisplay();
                if (on) w.focus(kMinAge);
            })},
            {FilterCell::label(QStringLiteral("Min Age .:")),
             FilterCell::entry(kMinAge, 3).through("@n3").tipped(QStringLiteral("Minimum Age in Months"))},
            {FilterCell::label(QStringLiteral("Max Age .:")), maximum}};
}

// Builds the two boxes under the filter block, side by side in row 1: the growth filters, and the
// report options in column 1.
std::vector<ui::FilterBox> ownBoxesGroupGrowth(const GroupGrowthState& s)
{
    ui::FilterBox own;
    own.caption = QStringLiteral(" Growth Filters ");
    own.row = 1;
    own.keepAtTop = true;
    own.lines = tickedRangeLines(kGroupGrowthDateTick, kGroupGrowthStart, kGroupGrowthEnd, QStringLiteral("Weigh Date"),
                                 "Weigh", [s](bool on) { s->options.weighDate = on; });
    for (ui::FilterLine& line : ageLines(s)) own.lines.push_back(std::move(line));
    own.lines.push_back({FilterCell::label(QStringLiteral("Minimum Contributing Measurements .:")),
                         FilterCell::entry(kMinimum, 6).through("@n6").tipped(
                             QStringLiteral("A group with fewer measurements gets no statistics"))});
    // The report's type (mass only) and its form, one over the other beside the filters.
    ui::FilterBox report;
    report.caption = QStringLiteral(" Report Options ");
    report.row = 1;
    report.column = 1;
    report.keepAtTop = true;
    // The height window leaves this cell out, which is why the display and the compile test height
    // before using kType.
    if (!s->height)
        report.lines.push_back({FilterCell::options(kType, QStringLiteral(" Report Type "),
                                                    {QStringLiteral("Mass"), QStringLiteral("ADG")})});
    // compileAndShow goes by position: 0 prints the table, and anything else draws the graph. Keep
    // the two texts in this order.
    report.lines.push_back({FilterCell::options(kReporting, QStringLiteral(" Reporting Options "),
                                                {QStringLiteral("Tabular Report"), QStringLiteral("Comparison Graph")})});
    std::vector<ui::FilterBox> boxes{own, report};
    return boxes;
}

// Makes the state first, since the boxes and the hooks are built around it; they share it, so it
// lives on after this function returns.
ui::FilterDefinition groupWindow(DataContext& ctx, std::filesystem::path settings, bool height)
{
    auto s = std::make_shared<GroupWindow>(ctx, height);
    ui::FilterDefinition def = optionDefinition(
        height ? kGroupHeightAnalysis : kGroupMassAnalysis,
        height ? QStringLiteral("Compile and Print a Group Growth Analysis Report on Height...")
               : QStringLiteral("Compile and Print a Group Growth Analysis Report on Mass..."),
        ctx, std::move(settings), QStringLiteral("Compile and Print Growth Analysis Report"));
    def.boxes = wholeFilterBlock(s->cells);
    // The window's own boxes are added after those of the filter block, which were just assigned;
    // assigning later would drop them.
    for (ui::FilterBox& box : ownBoxesGroupGrowth(s)) def.boxes.push_back(std::move(box));
    hookOptionWindow(def, s, displayGroupGrowth, compileAndShow);
    return def;
}

}  // namespace

QWidget* openGroupGrowthAnalysis(ui::ProcedureHost& host, bool height)
{
    return openOptionWindow(host, std::nullopt, [height](DataContext& ctx, std::filesystem::path settings) {
        return groupWindow(ctx, std::move(settings), height);
    });
}

}  // namespace vlk::analyses
