// The trait lists' browses as members of the form kit, each with its form.
#pragma once

#include "ui/maintenancebrowse.h"

namespace vlk::codes {

ui::BrowseMember rsaBlupTraitList();
ui::BrowseMember maceBlupTraitList();
ui::BrowseMember linearClassTraitList();

}  // namespace vlk::codes
