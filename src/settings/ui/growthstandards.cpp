// The growth standards of one flock/breed row (UpdFlockBreedGrowthStandards)
// and the form of one row (UpdGrowthStandards): the mass and height bands by
// gender and age, entered in series of one gender, each new row proposed the
// week after the oldest of its gender.
#include <QHBoxLayout>
#include <QPushButton>

#include <memory>
#include <variant>

#include "common/ui/codelookups.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA01F.h"
#include "runtime/fixedstring.h"
#include "settings/flockbreedparameters.h"
#include "settings/growthcurves.h"
#include "settings/growthstandards.h"
#include "settings/ui/flockbreedheading.h"
#include "settings/ui/settingsprocedures.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/listpane.h"
#include "ui/qtstring.h"

namespace vlk::settings {

using namespace vlk::dict;
using ui::BrowseOrder;
using ui::FormField;
using ui::ListField;
using ui::ListJoin;
using ui::LocatorKind;

namespace {

FormField band(FieldId field, const char* label, const char* picture, const char* tip)
{
    FormField f{field, QString::fromUtf8(label), QString::fromUtf8(tip)};
    f.picture = picture;
    f.history = true;
    return f;
}

// Entering the age of a new row proposes one: the gender comes first.
void proposeAge(ui::UpdateForm& form)
{
    auto& row = *static_cast<HDGRC::Record*>(form.record());
    if (form.request() != Request::Insert || row.AGE != 0) return;
    if (row.GENDER == 0) {
        form.focusField(HDGRC::GENDER);
        return;
    }
    const std::uint8_t age = proposeGrowthAge(form.context(), row.BRDNUMB, row.GENDER);
    if (age != 0) form.apply([age](DataContext&, void* record) { static_cast<HDGRC::Record*>(record)->AGE = age; });
}

ui::FormDefinition growthStandardForm(std::uint32_t flockBreed)
{
    ui::FormDefinition def;
    def.member = growthStandardMember();
    def.insertCaption = QStringLiteral("Add a Growth Standard Record");
    def.changeCaption = QStringLiteral("Edit the Growth Standard Record");
    def.batchInsert = true;
    def.prime = [flockBreed](ui::FormAccess& form) {
        primeGrowthStandard(*static_cast<HDGRC::Record*>(form.record()), flockBreed, 0);
    };
    // A series of new rows keeps the gender of the row saved last.
    def.carried = {HDGRC::GENDER};
    FormField flock = flockBreedShown(HDATA01F::decl(), HDGRC::BRDNUMB, FlockBreedText::FlockName, "Flock Name .:");
    flock.tip = QStringLiteral("The Flock name");
    FormField breed = flockBreedShown(HDATA01F::decl(), HDGRC::BRDNUMB, FlockBreedText::BreedName, "Breed Name .:");
    breed.tip = QStringLiteral("Breed name/description");
    FormField gender{HDGRC::GENDER, QStringLiteral("Gender .:"), QString()};
    gender.lookup = ui::lookupThrough(common::SelSystemCode(), common::systemCodesOf(GenderCategory, "000"));
    gender.lookup->storesNumber = true;
    gender.threeDigits = true;
    gender.protectedOnChange = true;
    FormField age = band(HDGRC::AGE, "Age:", "@n3", "Age in Weeks");
    age.protectedOnChange = true;
    age.enter = proposeAge;
    def.fields = {flock,
                  breed,
                  gender,
                  age,
                  band(HDGRC::MINMASS, "Minimum Mass .:", "@n5.1", "Minimum Mass {Kg}"),
                  band(HDGRC::MAXMASS, "Maximum Mass .:", "@n5.1", "Maximum Mass {Kg}"),
                  band(HDGRC::MINHEIGHT, "Minimum Height .:", "@n5", "Minimum Height {cm}"),
                  band(HDGRC::MAXHEIGHT, "Maximum Height .:", "@n5", "Maximum Height {cm}")};
    return def;
}

// The highlighted row's flock/breed and gender, zeros with none.
std::pair<std::uint32_t, std::uint16_t> highlightedGender(ui::MaintenanceBrowse& list)
{
    const int row = list.browse().currentRow();
    if (row < 0 || row >= list.model().rowCount()) return {0, 0};
    const SqlValue number = list.model().value(row, HDGRC::BRDNUMB);
    const SqlValue gender = list.model().value(row, HDGRC::GENDER);
    if (!std::holds_alternative<std::int64_t>(number) || !std::holds_alternative<std::int64_t>(gender)) return {0, 0};
    return {static_cast<std::uint32_t>(std::get<std::int64_t>(number)),
            static_cast<std::uint16_t>(std::get<std::int64_t>(gender))};
}

QString statusText(std::string_view status)
{
    if (status == "G") return QStringLiteral("Grade");
    if (status == "R") return QStringLiteral("Registered");
    if (status == "S") return QStringLiteral("Surrogate");
    return QString();
}

}  // namespace

ui::BrowseMember growthStandardsList(DataContext& ctx, std::uint32_t flockBreed, const std::filesystem::path& settings)
{
    openFlockBreedParameters(ctx, flockBreed, GrowthStandardsListProcedure);
    const auto& row = *static_cast<const HDHBT::Record*>(ctx.manager(HDATA01B::decl()).record());
    const FlockBreedHeader header = flockBreedHeader(ctx, row);

    ui::BrowseMember def;
    def.table = &HDATA01F::decl();
    def.procedure = std::string(GrowthStandardsListProcedure);
    def.caption = QStringLiteral("Update Flock/Breed Growth Standards...");
    def.listTip = QStringLiteral("Browsing Growth Standards Records");
    def.widthDlu = 360;
    def.heightDlu = 260;
    def.format = "160L(2)|M~Gender~@s68@[24R(2)|M~Weeks~@n3@]|M~Age~"
                 "[30R(2)|M~Min~@n5.1@30R(2)|M~Max~@n5.1@]|M~Mass~[30R(2)|M~Min~@n6@30R(2)|M~Max~@n6@]|M~Height~";
    def.joins = {ListJoin{&GDSCDE01::decl(), GDSCDA::SCNUMBERK, HDGRC::GENDER}};
    def.queue = {ListField(0, GDSCDA::SCDESCRIP), HDGRC::AGE,     HDGRC::MINMASS, HDGRC::MAXMASS,
                 HDGRC::MINHEIGHT,                 HDGRC::MAXHEIGHT, HDGRC::BRDNUMB, HDGRC::GENDER};
    // Grouped by gender, ages ascending; the step locator works on the gender.
    def.orders = {BrowseOrder{QString(), HDGRC::BRDGENDERNUMBAGEK, LocatorKind::Step}};
    def.conditions = [flockBreed](const ui::LookupContext&, TableManager&) {
        return std::vector<ui::BrowseCondition>{
            ui::BrowseCondition(HDGRC::BRDNUMB, Compare::Equal, std::int64_t{flockBreed})};
    };
    def.insertTip = QStringLiteral("Add a new Growth Standards Record");
    def.editTip = QStringLiteral("Edit the Highlighted Growth Standards Record");
    def.deleteTip = QStringLiteral("Delete the Highlighted Growth Standards Record");
    def.closeTip = QStringLiteral("Close the Browse Window");
    def.form = growthStandardForm(flockBreed);
    const QString flock = QString::number(header.flock) + QStringLiteral("  ") + ui::fromUtf8(header.flockName);
    const QString breed = ui::fromUtf8(header.breed) + QStringLiteral("  ") + ui::fromUtf8(header.breedName);
    const QString status = statusText(clip(row.REGSTATUS));
    def.summaries = {{QStringLiteral("Flock Number .:"), [flock](DataContext&, const void*) { return flock; }},
                     {QStringLiteral("Breed Code .:"), [breed](DataContext&, const void*) { return breed; }},
                     {QStringLiteral("Flock Registration Status .:"),
                      [status](DataContext&, const void*) { return status; }}};
    def.dress = [settings](ui::MaintenanceBrowse& list) {
        auto* curves = ui::browseButton(QIcon(), QStringLiteral("Growth Curves"),
                                        QStringLiteral("Display Growth Curve Graph for the Highlighted Gender Record"),
                                        &list);
        list.buttonRow()->insertWidget(list.buttonRow()->count() - 1, curves);
        list.procedure().on(curves, &QPushButton::clicked, [&list, settings] {
            const auto [flockBreed, gender] = highlightedGender(list);
            ViewGrowthCurveGraphs(list.context(), flockBreed, gender, settings, &list);
            list.browse().refresh();
        });
    };
    return def;
}

Response UpdFlockBreedGrowthStandards(DataContext& ctx, std::uint32_t flockBreed, AccessControl* access,
                                      const std::filesystem::path& settings, QWidget* parent)
{
    if (flockBreed == 0) return Response::Cancelled;
    std::unique_ptr<ui::MaintenanceBrowse> list(
        ui::openMaintenanceBrowse(ctx, growthStandardsList(ctx, flockBreed, settings), access, settings,
                                  Request::None, parent));
    if (!list) return Response::Cancelled;
    list->runModal();
    list->procedure().passHaltOn();
    return list->response();
}

}  // namespace vlk::settings
