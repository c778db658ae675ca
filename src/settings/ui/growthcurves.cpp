// The growth curve graphs of one flock/breed and gender
// (ViewGrowthCurveGraphs): the mass band and the height band against age, on
// two tabs, as growthcurves.h works them out.
#include "settings/growthcurves.h"
#include "settings/ui/settingsprocedures.h"
#include "ui/linegraph.h"
#include "ui/qtstring.h"

namespace vlk::settings {

namespace {

ui::LineGraphData graphOf(const GrowthCurve& curve)
{
    ui::LineGraphData data;
    data.title = ui::fromUtf8(curve.title);
    data.xTitle = ui::fromUtf8(curve.xTitle);
    data.yTitle = ui::fromUtf8(curve.yTitle);
    for (const std::string& label : curve.labels) data.labels.push_back(ui::fromUtf8(label));
    for (const CurveSet& set : curve.sets) {
        ui::GraphSet shown{ui::fromUtf8(set.name), {}};
        for (const CurvePoint& p : set.points) shown.points.emplace_back(p.index, p.value);
        data.sets.push_back(std::move(shown));
    }
    data.minimum = curve.scale.minimum;
    data.maximum = curve.scale.maximum;
    data.step = curve.scale.step;
    return data;
}

}  // namespace

void ViewGrowthCurveGraphs(DataContext& ctx, std::uint32_t flockBreed, std::uint16_t gender,
                           const std::filesystem::path& settings, QWidget* parent)
{
    const auto curves = ViewGrowthCurveGraphs(ctx, flockBreed, gender);
    if (!curves) return;
    ui::GraphWindow window(std::string(GrowthCurvesProcedure), ui::fromUtf8(curves->caption),
                           {{QStringLiteral("Mass"), graphOf(curves->mass)},
                            {QStringLiteral("Height"), graphOf(curves->height)}},
                           settings, parent);
    window.runModal();
    window.procedure().passHaltOn();
}

}  // namespace vlk::settings
