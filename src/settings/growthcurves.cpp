/*
 * Builds the mass and height graphs of one flock/breed and gender from its stored growth
 * standards. The rows are read into bands, sorted by age and turned into two curves by one shared
 * routine, which is told through a function pointer which pair of values to draw. The vertical
 * scale is worked out last, from the highest value met.
 */
#include "settings/growthcurves.h"

#include <algorithm>
#include <cmath>

#include "common/errorhandler.h"
#include "common/flockbreed.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/HDATA01F.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::settings {

using namespace vlk::dict;

namespace {

constexpr std::size_t kTitleWidth = 128;
constexpr std::size_t kGenderWidth = 20;
// The most steps the vertical axis may have; curveScale rounds the step up from this, so the axis
// can have fewer.
constexpr double kMostSteps = 8;

struct Value {
    double maximum;
    double minimum;
};

// One graph: every entry labelled by its age, its points where its values are given.
GrowthCurve curve(std::string title, std::string yTitle, const char* maxName, const char* minName,
                  const std::vector<GrowthBand>& bands, Value (*valueOf)(const GrowthBand&))
{
    GrowthCurve c;
    c.title = assignString(title, kTitleWidth);
    c.xTitle = "Age (Weeks)";
    c.yTitle = std::move(yTitle);
    c.lines = {{maxName, {}}, {minName, {}}};
    double highest = 0;
    for (const GrowthBand& band : bands) {
        const Value v = valueOf(band);
        // Points are placed by the position of their label and not by the age itself, so ages 0, 4
        // and 12 stand at 0, 1 and 2. A band without a value keeps its label but adds no point,
        // which leaves the later points over their own ages.
        const std::size_t index = c.labels.size();
        c.labels.push_back(std::to_string(band.age));
        if (v.maximum > 0) c.lines[0].points.emplace_back(index, v.maximum);
        if (v.minimum > 0) c.lines[1].points.emplace_back(index, v.minimum);
        highest = std::max({highest, v.maximum, v.minimum});
    }
    c.scale = curveScale(highest);
    return c;
}

Value massOf(const GrowthBand& b)
{
    return {b.maxMass.toDouble(), b.minMass.toDouble()};
}

Value heightOf(const GrowthBand& b)
{
    return {static_cast<double>(b.maxHeight), static_cast<double>(b.minHeight)};
}

}  // namespace

CurveScale curveScale(double highest)
{
    // Without a positive value there is no logarithm to take, so an empty graph gets a fixed axis
    // from 0 to 10.
    if (highest <= 0) return {0, 10, 2};
    const double rough = highest / kMostSteps;
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    // The step is the first of 1, 2, 5 or 10 times the magnitude that is not below the rough one.
    // A highest value of 85 gives a rough step of 10.625 and a magnitude of 10, so the step is 20
    // and the axis ends at 100. For 650 the rough step is 81.25, none of the three reaches it, and
    // 100 stands.
    double step = 10 * magnitude;
    for (const double m : {1.0, 2.0, 5.0})
        if (m * magnitude >= rough) {
            step = m * magnitude;
            break;
        }
    // A value that is a whole number of steps is not pushed a step up by rounding.
    return {0, std::ceil(highest / step - 1e-9) * step, step};
}

GrowthCurves growthCurves(std::string_view flockName, std::string_view breedName, std::string_view gender,
                          std::vector<GrowthBand> bands)
{
    // Bands of equal age keep the order they were given in.
    std::stable_sort(bands.begin(), bands.end(), [](const auto& a, const auto& b) { return a.age < b.age; });
    const std::string names = std::string(clip(flockName)) + " - " + std::string(clip(breedName)) + " - " +
                              std::string(clip(gender));
    return {"Growth Curves for: " + names,
            curve("Mass Growth Curve for: " + names, "Kilogram", "Maximum Mass", "Minimum Mass", bands, massOf),
            curve("Height Growth Curve for: " + names, "Centimeter", "Maximum Height", "Minimum Height", bands,
                  heightOf)};
}

std::optional<GrowthCurves> ViewGrowthCurveGraphs(DataContext& ctx, std::uint32_t flockBreed, std::uint16_t gender)
{
    // Both keys are needed to select standards; a missing one yields no graphs and no error.
    if (flockBreed == 0 || gender == 0) return std::nullopt;
    const auto names = common::readFlockBreed(ctx, flockBreed, GrowthCurvesProcedure);
    auto code = ctx.access<GDSCDE99>();
    code->clear();
    code.rec().SCNUMBER = gender;
    common::fetchOrHalt(code.manager(), GDSCDZ::SCNUMBERK, GrowthCurvesProcedure, 4,
                        "Unable to Read Gender System Code record");
    const std::string genderName = assignString(code.rec().SCDESCRIP, kGenderWidth);

    std::vector<GrowthBand> bands;
    auto rows = ctx.access<HDGROW99>();
    rows->clear();
    rows.rec().BRDNUMB = flockBreed;
    rows.rec().GENDER = gender;
    // Two key fields are fixed, the flock/breed and the gender, so the walk covers that pair's
    // ages. No rows at all still gives graphs, with titles and empty lines.
    rows->setRange(HDGRCZ::BRDGENDERNUMBAGEK, 2);
    int rc = 0;
    while ((rc = rows->next()) == 0) {
        const auto& r = rows.rec();
        bands.push_back({r.AGE, r.MINMASS, r.MAXMASS, r.MINHEIGHT, r.MAXHEIGHT});
    }
    // A walk that fails is not a flock/breed without standards.
    if (rc != ErrorCode::NoRecord)
        common::haltOnFailedRead(rows.manager(), GrowthCurvesProcedure, 7, rc, "Unable to read HDGROW99 Table");
    return growthCurves(names.flockName, names.breedName, genderName, std::move(bands));
}

}  // namespace vlk::settings
