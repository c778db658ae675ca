// The breed entry of the code-table forms: typed as a code, shown with the
// breed's name beside it, F4 (or a code that names no breed) opens the breed
// lookup.
#pragma once

#include "ui/updateform.h"

namespace vlk::codes {

ui::LookupField breedLookupField();

}  // namespace vlk::codes
