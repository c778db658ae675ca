// The version upgrade's first eleven steps: the mortality user codes of each
// body system, made from the mortality reasons (system codes "MORC" of breed
// "000") whose descriptions carry that body system's group, for example
// "Blood and Cardiovascular - Heart failure" under CIR as "Heart failure".
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace vlk::maintenance {

class UpgradeStep;

// One pass over the reasons: those whose description holds `prefix`
// anywhere (and, when `codes` is not empty, whose code is one of them), or
// with `byCode30` those whose code begins "30". The user code's description
// is the reason's from character `copyFrom` on (1: the whole of it).
struct MortalityPass {
    std::string_view prefix;
    std::vector<std::string_view> codes{};
    bool byCode30 = false;
    std::size_t copyFrom = 1;
    // The error log's positions of this pass.
    std::uint16_t beginPosition = 0;
    std::uint16_t lastReadPosition = 0;
    std::uint16_t addPosition = 0;
};

struct MortalityMember {
    std::string_view category;      // the body system, a "MOCC" code and the user codes' category
    std::string_view text;          // what the progress window says
    std::uint16_t categoryPosition; // the error log's position of a missing category
    std::vector<MortalityPass> passes;
};

// CIR, DIG, EAE, GEN, ITG, MET, MUS, NER, REP, RES and URN, in this order.
const std::vector<MortalityMember>& mortalityMembers();

// Whether the pass takes the reason with this code and description.
bool selects(const MortalityPass& pass, std::string_view code, std::string_view description);

// One write scope per pass adds the codes "001", "002", ... (one count
// across the member's passes) numbered after the table's highest. A member
// stops at 255 codes, with a note in the error log. A category that holds
// exactly the codes of the member's first passes (a run stopped after them)
// goes on with the next pass and the count after its last code; one that
// holds anything else (a code entered by hand) or all of them takes nothing.
void CreateMortalityUserCodes(UpgradeStep& step, const MortalityMember& member);

}  // namespace vlk::maintenance
