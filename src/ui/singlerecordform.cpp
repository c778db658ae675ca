#include "ui/singlerecordform.h"

#include <memory>
#include <optional>
#include <utility>

#include "ui/procedureregistry.h"
#include "ui/procedurewindow.h"

namespace vlk::ui {

QWidget* openSingleRecordForm(ProcedureHost& host, FormDefinition def, const SingleRecordOpen& open,
                              std::filesystem::path settingsFile, QWidget* parent)
{
    DataContext& ctx = host.context();
    // The form keeps its own buffers for as long as it is open.
    auto own = std::make_unique<DataContext>(ctx.db(), ctx.errors());
    // Opening reads (or adds) the record before any window stands: a halt
    // there ends the opening here.
    std::optional<std::int64_t> rowid;
    if (!ProcedureWindow::beforeOpening(def.member.procedure, [&] { rowid = open(*own); }) || !rowid) return nullptr;
    offerRightsSetUp(def, host);
    if (settingsFile.empty()) settingsFile = host.windowSettingsFile();
    auto* form =
        new UpdateForm(*own, std::move(def), Request::Change, *rowid, host.accessControl(), settingsFile, parent);
    form->procedure().adoptContext(std::move(own));
    return form;
}

void offerRightsSetUp(FormDefinition& def, ProcedureHost& host)
{
    if (def.setUpRights || !def.member.rights.protects()) return;
    // The host is the frame, which outlives every window it opened.
    def.setUpRights = [&host](QWidget& window, const RightsList& rights) { host.setUpRights(window, rights); };
}

void registerSingleRecordForm(ProcedureRegistry& registry, const QString& procedure,
                              std::function<FormDefinition()> make, SingleRecordOpen open)
{
    registry.addWindow(procedure, [make = std::move(make), open = std::move(open)](ProcedureHost& host,
                                                                                   const QString&) -> QWidget* {
        return openSingleRecordForm(host, make(), open);
    });
}

}  // namespace vlk::ui
