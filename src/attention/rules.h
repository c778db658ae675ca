// The rules of the attention list's compile, one per system attention code,
// held by option. A rule walks the animals its code concerns and adds one
// entry for each animal (and linked record) that needs attention; its
// warnings go to the run, and a failed add ends the procedure.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "attention/compile.h"

namespace vlk::dict::ADATT {
struct Record;
}

namespace vlk::attention {

struct Rule {
    // Questions asked before the write scope opens; false stops the rule
    // (it then adds nothing, its old entries are still deleted). May be null.
    bool (*ask)(const CompileChoices& choices, const CompileHooks& hooks);
    void (*run)(RuleRun& run);
};

// The rule of option 1..29.
const Rule& ruleOf(int option);

// Adds an entry of `option`'s code for `animal`: the record cleared, the code,
// the animal and the attention window set, then `fill` for the rest. A failed
// add ends the procedure with `step`.
void addEntry(RuleRun& run, int option, std::uint32_t animal, std::uint16_t step,
              const std::function<void(dict::ADATT::Record&)>& fill = {});

// The rules, by the group of codes they serve.
void rule1PD(RuleRun& run);
void rule2PD(RuleRun& run);
void rule3PD(RuleRun& run);
void ruleFTR(RuleRun& run);
void ruleHOD(RuleRun& run);
void ruleBOD(RuleRun& run);
void ruleNIL(RuleRun& run);
void rule21D(RuleRun& run);
void rule42D(RuleRun& run);
void ruleIRC(RuleRun& run);
bool askIRC(const CompileChoices& choices, const CompileHooks& hooks);
void ruleD4B(RuleRun& run);
void ruleDTL(RuleRun& run);
void ruleDTS(RuleRun& run);
void ruleFER(RuleRun& run);
void ruleINO(RuleRun& run);
void ruleMNG(RuleRun& run);
void ruleEDC(RuleRun& run);
void ruleFUA(RuleRun& run);
void ruleFUM(RuleRun& run);
void ruleMED(RuleRun& run);
void rulePPE(RuleRun& run);
void ruleDTW(RuleRun& run);
void ruleMAS(RuleRun& run);
void ruleMTW(RuleRun& run);
void rulePGV(RuleRun& run);
void ruleFGV(RuleRun& run);
void ruleBAR(RuleRun& run);
void ruleCOM(RuleRun& run);
void ruleSEM(RuleRun& run);

}  // namespace vlk::attention
