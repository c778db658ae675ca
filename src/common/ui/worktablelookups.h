// The ewe-family lookup and the lookup over the candidate animals of work
// table 9. Each is a definition run as lookupdefinition.h says.
#pragma once

#include "ui/lookupdefinition.h"

namespace vlk::common {

// ADATA01C, the families of the flock in the buffer's ADFAM:HRDNUMB when it opens.
ui::LookupDefinition SelEweFamily();
// WRKTAB09 of `ctx`, every row, by flock and identity; no header sorting.
// Also a plain browse: without the select request Select is hidden and Close completes.
ui::LookupDefinition SelanAnimal();

}  // namespace vlk::common
