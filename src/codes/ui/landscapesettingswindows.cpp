// The single-record form of the landscape settings of the user-defined reports.
#include "codes/ui/landscapesettingswindows.h"

#include "codes/landscapesettings.h"
#include "codes/ui/codesprocedures.h"
#include "dictionary/generated/GDATA05A.h"
#include "dictionary/library.h"
#include "ui/procedureregistry.h"

namespace vlk::codes {

using namespace vlk::dict;

ui::FormDefinition landscapeSettingsForm()
{
    ui::FormDefinition def;
    def.member.table = &GDATA05A::decl();
    def.member.procedure = std::string(LandscapeSettingsProcedure);
    def.member.change = [](DataContext& ctx, void*, void* asRead) { return writeLandscapeSettings(ctx, asRead); };
    def.changeCaption = QStringLiteral("Update the User Defined Report Landscape Setting");
    const std::pair<FieldId, const char*> entries[] = {
        {GDLSS::PRTWIDTH, "Miximum Print Width .:"},
        {GDLSS::UDRWIDTH, "UDReport Width .:"},
        {GDLSS::UDRHEIGHT, "UDReport Height .:"},
        {GDLSS::UDRXPOS, "UDReport XPos .:"},
        {GDLSS::UDRYPOS, "UDReport YPos .:"},
        {GDLSS::UDRHXPOS, "Header XPos .:"},
        {GDLSS::UDRHWIDTH, "Header Width .:"},
        {GDLSS::HDR00WIDTH, "Header Line 0 Width .:"},
        {GDLSS::HDRL1WIDTH, "Header Line 1 Width .:"},
        {GDLSS::D2L1WIDTH, "Detail 2 Line 1 Width .:"},
        {GDLSS::D2L2WIDTH, "Detail 2 Line 2 Width .:"},
        {GDLSS::D3L1WIDTH, "Detail 3 Line 1 Width .:"},
        {GDLSS::UDRFXPOS, "Footer XPos .:"},
        {GDLSS::UDRFYPOS, "Footer YPos .:"},
        {GDLSS::UDRFWIDTH, "Footer Width .:"},
        {GDLSS::PNUMBXPOS, "Page Number XPos .:"},
        {GDLSS::FTRSTRXPOS, "Footer String XPos .:"},
        {GDLSS::FTRLINEWIDTH, "Footer Line Width .:"},
    };
    for (const auto& [field, label] : entries) def.fields.push_back({field, QString::fromUtf8(label), QString()});
    return def;
}

QWidget* landscapeSettingsWindow(DataContext& ctx, QWidget* parent)
{
    // The form keeps its own buffers for as long as it is open.
    auto own = std::make_unique<DataContext>(ctx.db(), ctx.errors());
    const auto rowid = codes::openLandscapeSettings(*own);
    if (!rowid) return nullptr;
    auto* form = new ui::UpdateForm(*own, landscapeSettingsForm(), Request::Change, *rowid, nullptr,
                                    ui::settingsPathOf(currentSettingsFile()), parent);
    form->procedure().adoptContext(std::move(own));
    return form;
}

void registerLandscapeSettingsProcedures(ui::ProcedureRegistry& registry)
{
    registry.addWindow(QString::fromUtf8(LandscapeSettingsProcedure.data(),
                                         static_cast<int>(LandscapeSettingsProcedure.size())),
                       [](ui::ProcedureHost& host, const QString&) { return landscapeSettingsWindow(host.context()); });
}

}  // namespace vlk::codes
