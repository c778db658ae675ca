// The single-record form of the landscape settings of the user-defined reports.
#include "codes/ui/landscapesettingswindows.h"

#include "codes/landscapesettings.h"
#include "codes/ui/codesprocedures.h"
#include "dictionary/generated/GDATA05A.h"
#include "ui/procedureregistry.h"
#include "ui/singlerecordform.h"

namespace vlk::codes {

using namespace vlk::dict;

// Describes, opens and registers an edit form over the one GDATA05A record. The registered factory
// calls the window function, which builds a new definition and hands it to the single-record form
// together with a callback that opens the record. Saving goes back through the definition's change
// callback, so reading and writing are both left to the landscape settings module.
ui::FormDefinition landscapeSettingsForm()
{
    ui::FormDefinition def;
    def.member.table = &GDATA05A::decl();
    def.member.procedure = std::string(LandscapeSettingsProcedure);
    // Only the context and the buffer as read are passed on; the middle pointer is ignored. The
    // callback captures nothing, so it stays valid after this function's locals are gone.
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
    // Fields are appended in table order, so moving a row above moves its entry in the definition.
    for (const auto& [field, label] : entries) def.fields.push_back({field, QString::fromUtf8(label), QString()});
    return def;
}

QWidget* landscapeSettingsWindow(ui::ProcedureHost& host, QWidget* parent)
{
    // The form checks no rights and makes no level test: OK stays the
    // default button for every user (def.singleRecord is not set).
    return ui::openSingleRecordForm(
        host, landscapeSettingsForm(), [](DataContext& own) { return codes::openLandscapeSettings(own); },
        {}, parent);
}

void registerLandscapeSettingsProcedures(ui::ProcedureRegistry& registry)
{
    // The length goes with the pointer, so the conversion does not depend on a terminating zero.
    // The factory ignores its string argument and opens the window without a parent.
    registry.addWindow(QString::fromUtf8(LandscapeSettingsProcedure.data(),
                                         static_cast<int>(LandscapeSettingsProcedure.size())),
                       [](ui::ProcedureHost& host, const QString&) { return landscapeSettingsWindow(host); });
}

}  // namespace vlk::codes
