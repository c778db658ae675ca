// What every graph of the system starts with before its window sets its own
// properties: the legend's place and text size, the sizes of the header, axis
// and data texts, the look of the data and axes, the items of the graph's
// pop-up menu and their texts. A graph window takes a copy and may change any
// of it; the kit's chart applies what the copy holds. The sets' colours are
// the chart's own: none is overridden.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace vlk {

enum class LegendPlacement { Top, Bottom, Left, Right };

// What the pop-up menu may offer: zooming about the point clicked, the graph
// as a picture on the clipboard, and printing.
enum class GraphMenuItem { ZoomOut, ZoomIn, Copy, Print };

struct GraphMenuTexts {
    std::string_view zoomIn = "Zoom In";
    std::string_view zoomOut = "Zoom Out";
    std::string_view cycleSets = "Cycle Sets";
    std::string_view drillDown = "Drill Down";
    std::string_view backUp = "Back Up";
    std::string_view graphType = "Graph Type";
    std::string_view bar = "Bar";
    std::string_view line = "Line";
    std::string_view pie = "Pie";
    std::string_view gantt = "Gantt";
    std::string_view pareto = "Pareto";
    std::string_view time = "Time";
    std::string_view copy = "Copy";
    std::string_view saveAs = "Save As...";
    std::string_view print = "Print Graph";
};

struct GraphDefaults {
    // The legend below the plot, its entries side by side and level.
    LegendPlacement legend = LegendPlacement::Bottom;
    int legendPoints = 8;
    bool legendStacked = false;
    int legendAngle = 0;
    // Sizes in points of the title, the axis titles, the axis labels and the
    // values shown at points.
    int headerPoints = 12;
    int axisTitlePoints = 8;
    int axisLabelPoints = 8;
    int dataPoints = 8;
    // Points marked on their lines, grid lines across the plot, and a plain
    // (unshaded) background.
    bool markPoints = true;
    bool gridLines = true;
    bool shadeBack = false;
    // The chart's background and the plot's, as 0xRRGGBB.
    std::uint32_t backColour = 0xFFFFFF;
    std::uint32_t plotColour = 0xFFFFFF;
    // Black lines one pixel wide: the plot's frame, the chart's border and
    // the grid.
    bool blackLines = false;
    // The sets' lines this many pixels wide; 0 keeps the chart's own.
    int lineWidth = 0;
    // The pop-up menu's items in order.
    std::vector<GraphMenuItem> items{GraphMenuItem::ZoomOut, GraphMenuItem::ZoomIn, GraphMenuItem::Print};
    GraphMenuTexts menu{};
};

}  // namespace vlk
