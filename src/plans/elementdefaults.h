// What the health element forms of templates and plans take from the
// dispensary item of an element: its default dosage, always when the item
// is chosen with the lookup key, and otherwise only while the element has no
// dosage of its own and the item has one.
#pragma once

#include <cstdint>

#include "runtime/decimal.h"

namespace vlk {
class DataContext;
}

namespace vlk::plans {

void takeItemDosage(DataContext& ctx, std::uint32_t item, Decimal& dosage, bool chosenByKey);

}  // namespace vlk::plans
