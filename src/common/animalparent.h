// The animal a record of another table belongs to, as the kit's members name
// it (FormMember::parent): a new record of an animal is written only while
// the animal is stored.
#pragma once

#include <cstdint>
#include <optional>

#include "runtime/formmember.h"

namespace vlk::common {

// The animal (ADATA01A along ANIMNUMBK) that `table`'s ANIMNUMB names;
// nullopt for a table without one, one outside the data set (a work
// table), and the animal table itself.
std::optional<ParentRecord> animalParent(const TableDecl& table);
// The animal that `field` of a record names (a donor, a sire).
ParentRecord animalNamedBy(FieldId field);
// Inside a write scope that adds a record of `animal`: 0 while she is
// stored; one another station deleted meanwhile is told (message 41) and
// takes no record; a read that fails is told and writes nothing too.
int animalStillStored(DataContext& ctx, std::uint32_t animal);

}  // namespace vlk::common
