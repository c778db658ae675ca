// The lookups over feeding materials with their suppliers and buyers. Each
// is a definition run as the kit's lookupdefinition.h says.
#pragma once

#include "ui/lookupdefinition.h"

namespace vlk::common {

ui::LookupDefinition SelFeedingMaterial();      // GUSER16A
// The suppliers and buyers carry their code views: a form's code field
// finds one by its code and stores its number.
ui::LookupDefinition SelFeedingMaterialSupplier();  // GUSER15A
ui::LookupDefinition SelFeedingMaterialBuyer();     // GUSER15B

}  // namespace vlk::common
