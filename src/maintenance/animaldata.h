// The version upgrade's steps over the animal data: the tables of earlier
// versions removed, and the progeny counts, the semen usage figures, the
// tattoo numbers' parts and the birth-sibling counts brought up to date.
// Each reads its tables once, works out what every record should hold and
// rewrites, inside its write scope, only the records whose stored values
// differ; a second run therefore writes nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vlk::maintenance {

class UpgradeStep;

struct RedundantTable {
    std::string_view label;
    bool programFolder;       // a user table of the program folder's (else the data set's)
    std::uint16_t position;
};
// The tables of earlier versions, in the order they are removed.
const std::array<RedundantTable, 22>& redundantTables();

// Step 12: every table of the list that a database still holds is dropped,
// all in one write scope.
void RemoveRedundantTables(UpgradeStep& step);
// Step 13: each animal's progeny (through the dam link for a female, the
// sire link otherwise) and its progeny by embryo transfer; a write scope
// every 256 animals.
void CountProgeny(UpgradeStep& step);
// Step 14: each semen stock header's straws used (and used for flushing),
// embryo transfers and conceptions, from the sire's matings; one write scope.
void RecalculateSemenUsage(UpgradeStep& step);
// Step 15: a tattoo number written in the identity structure (flock mark,
// two-digit birth year, sequence number) split into the animal's parts and
// its lambing record's; a write scope every 256 animals, a duplicate's
// warning shown once its block has committed.
void UpdateInternalTattooNumbers(UpgradeStep& step);
// Step 17: a birth-sibling count still 0 filled from the animal's lambing
// record; one write scope.
void UpdateBirthSiblings(UpgradeStep& step);

}  // namespace vlk::maintenance
