// The trait lists' browses as members of the form kit, each with its form.
#pragma once

#include "ui/maintenancebrowse.h"

namespace vlk {
class AccessControl;
}

namespace vlk::codes {

// `access`: the logged-in user's rights the forms and deletes check.
ui::BrowseMember rsaBlupTraitList(AccessControl* access = nullptr);
ui::BrowseMember maceBlupTraitList(AccessControl* access = nullptr);
ui::BrowseMember linearClassTraitList(AccessControl* access = nullptr);

}  // namespace vlk::codes
