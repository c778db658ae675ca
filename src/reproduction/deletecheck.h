// The check before a heat, mating or diagnosis is deleted from a ewe's
// reproduction cycle row: only the newest heat of her current lactation may
// lose its parts, only while no lambing names the row and, by kind, while no
// embryo flushing and no fertility or ovary health activity of its dates
// refers to it. It reads only.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/date.h"

namespace vlk {
class DataContext;
}

namespace vlk::reproduction {

inline constexpr std::string_view DeleteCheckProcedure = "ChkMatingRefInt";
inline constexpr std::string_view DeleteRefusedCaption = "Referential Integrity Deletion Error...";

enum class DeleteKind { Heat, Mating, Diagnosis };

// 0 when the delete may go on; 3 when it is refused, its reason shown under
// DeleteRefusedCaption. A ewe or row that cannot be read ends the procedure.
std::uint8_t ChkMatingRefInt(DataContext& ctx, DeleteKind kind, Date heat, Date mating, Date diagnosis,
                             std::uint32_t ewe, std::uint32_t row, std::uint16_t lactation);

// The same search inside the delete's write scope, on row `number` as stored
// (another station may have added a reference since the question): true when
// a reference refuses the delete, its reason told once the scope has ended.
// A row gone meanwhile ends the procedure as above.
bool referencedAsStored(DataContext& ctx, DeleteKind kind, std::uint32_t number);

}  // namespace vlk::reproduction
