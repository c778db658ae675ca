// The growth curve graphs of one flock/breed and gender
// (ViewGrowthCurveGraphs): the mass band and the height band against age, on
// two tabs, as growthcurves.h works them out.
#include "settings/growthcurves.h"
#include "settings/ui/settingsprocedures.h"
#include "ui/linegraph.h"
#include "ui/qtstring.h"

namespace vlk::settings {

void ViewGrowthCurveGraphs(DataContext& ctx, std::uint32_t flockBreed, std::uint16_t gender,
                           const std::filesystem::path& settings, QWidget* parent)
{
    const auto curves = ViewGrowthCurveGraphs(ctx, flockBreed, gender);
    if (!curves) return;
    ui::GraphWindow window(std::string(GrowthCurvesProcedure), ui::fromUtf8(curves->caption),
                           {{QStringLiteral("Mass"), ui::lineGraphData(curves->mass)},
                            {QStringLiteral("Height"), ui::lineGraphData(curves->height)}},
                           {}, settings, parent);
    window.runModal();
    window.procedure().passHaltOn();
}

}  // namespace vlk::settings
