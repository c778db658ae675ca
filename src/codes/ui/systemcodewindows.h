// The system codes' browse and form, members of the form kit.
#pragma once

#include "ui/maintenancebrowse.h"
#include "ui/updateform.h"

namespace vlk::codes {

ui::FormDefinition systemCodeForm();
ui::BrowseMember systemCodeBrowse();

}  // namespace vlk::codes
