// The ewe-family lookup and the lookup over the candidate animals of work
// table 9. Each is a definition run as lookupdefinition.h says.
#pragma once

#include <cstdint>
#include <optional>

#include "dictionary/generated/ADATA01C.h"
#include "ui/lookupdefinition.h"

namespace vlk::common {

// ADATA01C, the families of the flock in the buffer's ADFAM:HRDNUMB when it opens.
ui::LookupDefinition SelEweFamily();
// The families of `flock` offered and the one chosen, nullopt when the user
// cancelled: the flock is put into the family buffer first, since the
// lookup's range is whatever flock that buffer holds when it opens.
std::optional<dict::ADFAM::Record> chooseEweFamily(const ui::LookupCall& call, std::uint16_t flock,
                                                   QWidget* parent = nullptr);
// WRKTAB09 of `ctx`, every row, by flock and identity; no header sorting.
// Also a plain browse: without the select request Select is hidden and Close completes.
ui::LookupDefinition SelanAnimal();

}  // namespace vlk::common
