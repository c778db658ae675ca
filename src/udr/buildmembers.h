// The build-and-print members of the user-defined reports as data. Every
// member walks the animals in identity-number order, tests each against
// the selection's animal-level criteria (its own fields, its pedigree,
// and as the member says the computed fields and related-animal
// statistics), and builds one row per animal, per record of its own table
// (the child) or per record of the child's own table (the grandchild). A
// member differs from another only in what is written here.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "runtime/tabledecl.h"

namespace vlk::udr {

// A table walked under the record above it: from the first record whose
// `link` equals the number of the record above (`fixed` leading fields of
// `key`), in that key's order.
struct WalkLevel {
    const TableDecl* table = nullptr;
    KeyId key{};
    FieldId link{};
    std::string_view prefix;   // what its criteria and columns name
    FieldId number{};          // what the level under it links to
};

struct BuildMember {
    std::uint8_t category = 0;        // UDRC "001".."029"
    std::string_view procedure;       // "BldPrtUserDefRep001"
    std::string_view caption;         // shown while the member builds
    bool testsComputed = false;       // ADCFF criteria per animal
    bool testsRelated = false;        // ADRAT criteria per animal
    std::optional<WalkLevel> child;
    // Walked for each child only when a criterion names its prefix; without
    // one, or when none of its records passes, the child has one row alone.
    std::optional<WalkLevel> grandchild;
    // The columns beside the animal's and the pedigree's that rows fill.
    bool fillsParents = false;        // ADAMDA, ADAMDB, ADAMDC
    bool fillsComputed = false;       // ADCFF
    bool fillsRelated = false;        // ADRAT
};

// The member of the category's number, or null for one that has none yet.
const BuildMember* buildMember(std::uint8_t category);

}  // namespace vlk::udr
