// The single-record forms of the system parameters, the communication
// parameters and the folder paths.
#pragma once

#include <filesystem>

#include "masterdata/ui/parameterform.h"
#include "ui/updateform.h"

namespace vlk::ui {
class ProcedureHost;
}

namespace vlk::masterdata {

ParameterFormDefinition systemParametersForm(const std::filesystem::path& programFolder);
ParameterFormDefinition communicationParametersForm();
ui::FormDefinition folderPathsForm();

// Each form over its one record (added when there is none), on buffers of its
// own; nullptr when the rights refuse it (told) or the record cannot be read.
ParameterForm* systemParametersWindow(DataContext& ctx, AccessControl* access,
                                      const std::filesystem::path& programFolder, QWidget* parent = nullptr);
ParameterForm* communicationParametersWindow(DataContext& ctx, AccessControl* access, QWidget* parent = nullptr);
ui::UpdateForm* folderPathsWindow(ui::ProcedureHost& host, const std::filesystem::path& dataFolder,
                                  QWidget* parent = nullptr);

}  // namespace vlk::masterdata
