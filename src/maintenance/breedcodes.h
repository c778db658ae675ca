// The version upgrade's step 16: eleven breeds take the breed society's
// codes in place of the system's own earlier ones, wherever a breed code is
// stored, in the data set's tables and in the program folder's.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace vlk::maintenance {

class UpgradeStep;

struct BreedCodePair {
    std::string_view oldCode;
    std::string_view newCode;
    std::uint16_t position;   // of the pair's write scope in the error log
};

// AFN to AFO, ..., VRO to VRS, in the order of conversion.
const std::vector<BreedCodePair>& breedCodePairs();

// "Change the TORVAN Breed Code "AFN" to the Studbook Code "AFO"..."
std::string breedCodeText(const BreedCodePair& pair);

// Every pair in its own write scope over the sixteen tables that hold breed
// codes, so another user meets all of a pair's changes or none of them.
void ChangeBreedCodes(UpgradeStep& step);

// Called after each of the eighteen rows of one pair is rewritten (a test's
// seam to stop the process inside a pair); the row numbered from 1.
using BreedRowHook = std::function<void(int row)>;

// One pair inside the caller's write scope: every record holding the old
// code takes the new one, table by table, and last the old code's breed
// record takes the new code as its code and its ICAR code. Where the breed
// table already holds the new code, the old record is left as it is and
// noted in the error log; everything that referred to it has been converted.
void ChangeBreedCode(UpgradeStep& step, const BreedCodePair& pair, const BreedRowHook& afterRow = {});

}  // namespace vlk::maintenance
