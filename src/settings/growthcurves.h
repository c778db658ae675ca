// The growth curve graphs of one flock/breed and gender without their
// window: the mass band and the height band of its growth standards against
// age, as the points, axis labels, titles and scales a chart draws. Each
// graph has a maximum and a minimum set; a row gives a set no point where its
// value is not given (a mass of 0 or less, a height of 0), and its age stays
// on the axis even when none of its values is given.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/datacontext.h"
#include "runtime/decimal.h"
#include "runtime/graphpoints.h"

namespace vlk::settings {

inline constexpr std::string_view GrowthCurvesProcedure = "ViewGrowthCurveGraphs";

// A graph of the band: the maximum set, then the minimum; its title at most
// 128 characters, its labels the ages in weeks in age order.
using CurveSet = GraphLine;
using CurveScale = GraphScale;
using GrowthCurve = LineGraphPoints;
struct GrowthCurves {
    std::string caption;
    GrowthCurve mass;
    GrowthCurve height;
};

// A growth standard as the graphs read it.
struct GrowthBand {
    std::uint8_t age = 0;
    Decimal minMass;
    Decimal maxMass;
    std::uint16_t minHeight = 0;
    std::uint16_t maxHeight = 0;
};

// The two graphs of `bands` (any order) for the named flock, breed and gender.
GrowthCurves growthCurves(std::string_view flockName, std::string_view breedName, std::string_view gender,
                          std::vector<GrowthBand> bands);

// A y axis from 0 that holds `highest` in at most eight round steps (1, 2
// or 5 times a power of ten), the smallest that do.
CurveScale curveScale(double highest);

// The graphs of flock/breed row `flockBreed` and gender `gender` (a "GENC"
// system-code number) as stored now; nullopt when either is 0 (the window
// does not open). A row, flock, breed or gender that cannot be read ends the
// procedure (steps 1 to 4).
std::optional<GrowthCurves> ViewGrowthCurveGraphs(DataContext& ctx, std::uint32_t flockBreed, std::uint16_t gender);

}  // namespace vlk::settings
