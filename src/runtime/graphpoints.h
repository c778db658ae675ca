// What a line graph draws, worked out without Qt: its titles, the x axis's
// labels (one a place along the axis; an empty one leaves its place
// unlabelled, and two places may have the same label), each line's name and
// points, and the y axis's scale. An area works its graphs out as these, and
// the window kit draws them (ui/linegraph.h).
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace vlk {

// A line of a graph: its name in the legend and its points as (index of the
// x axis's label, value); a label without a point leaves a gap.
struct GraphLine {
    std::string name;
    std::vector<std::pair<std::size_t, double>> points;
};
// The y axis from `minimum` to `maximum`, a tick every `step`.
struct GraphScale {
    double minimum = 0;
    double maximum = 0;
    double step = 0;
};
// The smallest round axis (steps of 1, 2, 2.5 or 5 times a power of ten) of
// `divisions` steps from a multiple of the step at or below `lowest` that
// reaches `highest`; a single value stands on an axis from 0, and no value
// on 0 to `divisions`.
GraphScale graphScale(double lowest, double highest, int divisions);
// The decimals a label of the axis needs so that every tick, a whole number
// of steps from the minimum, reads as itself: none for whole steps, two for
// a step of 0.05 or 0.25 (at most six).
int graphScaleDecimals(const GraphScale& scale);

struct LineGraphPoints {
    std::string title;
    std::string xTitle;
    std::string yTitle;
    std::vector<std::string> labels;
    std::vector<GraphLine> lines;
    GraphScale scale;
};

}  // namespace vlk
