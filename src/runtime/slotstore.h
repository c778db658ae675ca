// Storing a value read from a store's row into a record's slot, as
// readSlots() does for the data folder's database: integers held to the
// slot's range, decimals taken from their units, texts copied. For the other
// stores' row readers inside the runtime.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/recordio.h"

namespace vlk {

void storeSlotInteger(const ColumnSlot& slot, void* record, std::int64_t value);
void storeSlotReal(const ColumnSlot& slot, void* record, double value);
void storeSlotText(const ColumnSlot& slot, void* record, std::string_view value);

}  // namespace vlk
