// The landscape settings of the user-defined reports, a single-record form.
#pragma once

#include "ui/updateform.h"

namespace vlk::codes {

ui::FormDefinition landscapeSettingsForm();

// The form over the one record (added with its defaults when there is none),
// on buffers of its own; nullptr when the record cannot be read.
QWidget* landscapeSettingsWindow(DataContext& ctx, QWidget* parent = nullptr);

}  // namespace vlk::codes
