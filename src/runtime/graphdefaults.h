// What every graph of the system starts with before its window sets its own
// properties: the legend's place and text size, the sizes of the header, axis
// and data texts, the look of the data and axes, and the texts of the graph's
// pop-up menu. A graph window takes a copy and may change any of it; the
// kit's chart applies what the copy holds. Colours are the chart's own: no
// set's colour is overridden.
#pragma once

#include <string_view>

namespace vlk {

enum class LegendPlacement { Top, Bottom, Left, Right };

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
    GraphMenuTexts menu{};
};

}  // namespace vlk
