// The single-record forms of the system parameters, the communication
// parameters and the folder paths.
#pragma once

#include <filesystem>

#include "ui/updateform.h"

namespace vlk::ui {
class ProcedureHost;
}

namespace vlk::masterdata {

ui::FormDefinition systemParametersForm(const std::filesystem::path& programFolder);
ui::FormDefinition communicationParametersForm();
ui::FormDefinition folderPathsForm();

// Each form over its one record (added when there is none), on buffers of its
// own; nullptr when the rights refuse it (told) or the record cannot be read.
ui::UpdateForm* systemParametersWindow(ui::ProcedureHost& host, const std::filesystem::path& programFolder,
                                       QWidget* parent = nullptr);
ui::UpdateForm* communicationParametersWindow(ui::ProcedureHost& host, QWidget* parent = nullptr);
ui::UpdateForm* folderPathsWindow(ui::ProcedureHost& host, const std::filesystem::path& dataFolder,
                                  QWidget* parent = nullptr);

}  // namespace vlk::masterdata
