// ViewReproductionStatistics and ViewSireRecommendations: an animal's
// reproduction rows and sire recommendations read-only, each a window of its
// own with the remarks of the highlighted row. The animal is the one handed
// over as the view opens; the view keeps it whatever other windows hand over
// later.
#include <QString>

#include "common/animal/animalstepping.h"
#include "common/codes/codes.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/ADREP03A.h"
#include "reproduction/ui/reproductionlists.h"
#include "reproduction/ui/reproductionwindows.h"
#include "runtime/fixedstring.h"
#include "runtime/userport.h"
#include "ui/maintenancebrowse.h"
#include "ui/qtstring.h"

namespace vlk::reproduction {

using namespace vlk::dict;

namespace {

QWidget* makeView(DataContext& ctx, std::uint32_t animal, ui::BrowseMember def, FieldId range,
                  std::string_view captionPrefix, const QString& designCaption,
                  const std::filesystem::path& settings, QWidget* parent)
{
    if (animal == 0) return nullptr;
    const auto shown = common::readShownAnimal(ctx, animal, ctx.errors().port());
    if (!shown) return nullptr;
    std::string caption = common::animalCaption(captionPrefix, *shown);
    if (shown->FAMILY != 0) caption += " - " + std::string(clip(common::GetEweFamilyName(ctx, shown->FAMILY)));
    def.caption = designCaption;
    def.closeTip = QStringLiteral("Close the Browse Window");
    def.updates = false;
    def.conditions = [range, animal](const ui::LookupContext&, TableManager&) {
        return std::vector<ui::BrowseCondition>{ui::BrowseCondition(range, ui::Compare::Equal, std::int64_t{animal})};
    };
    auto* view = new ui::MaintenanceBrowse(ctx, std::move(def), nullptr, settings, Request::View, parent);
    view->setWindowTitle(ui::fromUtf8(caption));
    return view;
}

}  // namespace

QWidget* makeReproductionStatisticsView(DataContext& ctx, std::uint32_t animal, const std::filesystem::path& settings,
                                        QWidget* parent)
{
    return makeView(ctx, animal, reproductionList(false), ADOES::ANIMNUMB, "View Reproduction Statistics for: ",
                    QStringLiteral("View Reproduction Statistics"), settings, parent);
}

QWidget* makeSireRecommendationsView(DataContext& ctx, std::uint32_t animal, const std::filesystem::path& settings,
                                     QWidget* parent)
{
    return makeView(ctx, animal, recommendationList(false), ADRES::ANIMNUMB, "View Sire Recommendations for: ",
                    QStringLiteral("View Sire Recommendations"), settings, parent);
}

}  // namespace vlk::reproduction
