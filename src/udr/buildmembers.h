// The build-and-print members of the user-defined reports as data. A member
// walks the animals in identity-number order, tests each against the
// selection's animal-level criteria (its own fields, its pedigree, and as
// the member says the computed fields and related-animal statistics), and
// builds one row per animal or per record of the levels under it: its own
// table, the records of that table's records, and so on to any depth. A
// member of one table (the codes, groups and dispensary) walks that table
// alone instead of the animals. A member differs from another only in what
// is written here.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "runtime/tabledecl.h"

namespace vlk::udr {

// A table walked under the record above it: from the first record whose
// `link` equals the number of the record above (the leading field of
// `key`), in that key's order. A level without a link is the whole table of
// a member that walks no animals.
//
// A level's record shows its cells on the row of its first record below
// (the next level's counter at most 1) or on its own row; later rows under
// it leave them blank. A row that ends above a level sorts on a blank slice
// for each of that level's sort columns.
struct WalkLevel {
    const TableDecl* table = nullptr;
    KeyId key{};
    FieldId link{-1};
    std::string_view prefix;        // what its criteria and columns name
    FieldId number{};               // what the level under it links to
    bool tested = true;             // each record held against its prefix's criteria
    // Walked only when a criterion names its prefix. Without one, or when
    // none of its records passes, the record above has one row alone.
    bool probed = false;
    // The key's second field, held at the animal's current lactation unless
    // a criterion names "ADOES:LACTNUMB"; -1 for none.
    FieldId lactation{-1};
    // The export reads the level from the last record under the one above
    // back to the first; the print reads it forward.
    bool exportedBackward = false;
    std::string_view unreadable;    // the error when a read of the walk fails
};

struct BuildMember {
    std::uint8_t category = 0;        // UDRC "001".."029"
    std::string_view procedure;       // "BldPrtUserDefRep001"
    std::string_view caption;         // shown while the member builds
    bool animals = true;              // false: levels[0] is the one table walked
    bool testsComputed = false;       // ADCFF criteria per animal
    bool testsRelated = false;        // ADRAT criteria per animal
    std::vector<WalkLevel> levels;
    // The columns beside the animal's, the pedigree's and the levels' that
    // rows fill.
    bool fillsParents = false;        // ADAMDA, ADAMDB, ADAMDC
    bool fillsComputed = false;       // ADCFF
    bool fillsRelated = false;        // ADRAT
    // The computed fields take the animal's master record from the one the
    // walk holds rather than read it again (the master animal report, whose
    // walk is of that table).
    bool computedFromWalk = false;
};

// The member of the category's number, or null for one that has none.
const BuildMember* buildMember(std::uint8_t category);

}  // namespace vlk::udr
