// An animal's count of progeny (ADAMD:NUMBPROG) kept with the pedigree rows
// the master record writes and deletes, so that a parent's count and its
// progeny list, which reads those rows, agree: a lambing counts the lambs it
// registers itself.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "runtime/datacontext.h"

namespace vlk::animals {

// The sire and the biological dam a pedigree row names (0: none).
using NamedParents = std::array<std::uint32_t, 2>;

// Inside the caller's write scope: a parent the row named `before` and no
// longer names `after` loses the animal from its count (never below none), a
// parent it names anew gains it; a parent not on file is passed over. A
// parent's read or write that fails ends `procedure` at `step` (its read) or
// `step + 1` (its write).
void moveAmongProgeny(DataContext& ctx, const NamedParents& before, const NamedParents& after,
                      std::string_view procedure, std::uint16_t step);

}  // namespace vlk::animals
