// The landscape settings of the user-defined reports, a single-record form.
#pragma once

#include "ui/updateform.h"

namespace vlk::ui {
class ProcedureHost;
}

namespace vlk::codes {

ui::FormDefinition landscapeSettingsForm();

// The form over the one record (added with its defaults when there is none),
// on buffers of its own, for the frame's user; nullptr when the record
// cannot be read.
QWidget* landscapeSettingsWindow(ui::ProcedureHost& host, QWidget* parent = nullptr);

}  // namespace vlk::codes
