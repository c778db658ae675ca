// The rules of the attention list's compile, one per system attention code,
// held by option. A rule walks the animals its code concerns and adds one
// entry for each animal (and linked record) that needs attention; its
// warnings go to the run, and a failed add ends the procedure.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "attention/compile.h"
#include "attention/skeleton.h"

namespace vlk::dict::ADATT {
struct Record;
}

namespace vlk::attention {

struct Rule {
    // Questions asked before the write scope opens; false stops the rule
    // (it then adds nothing, its old entries are still deleted). May be null.
    bool (*ask)(const CompileChoices& choices, const CompileHooks& hooks);
    void (*run)(RuleRun& run);
    // A rule that walks the females alone, in their key's order, gives
    // instead what it does with each: the compile walks them once for all
    // such rules, each rule's entries kept apart and added as its own walk
    // would have added them.
    AnimalVisit (*female)(RuleRun& run) = nullptr;
    // A rule that lists its animals whatever the flock scope: its old
    // entries go whatever the scope too, or a compile for one flock would add
    // another entry beside each one a compile for another flock left.
    bool everyFlock = false;
};

// The rule of option 1..29.
const Rule& ruleOf(int option);

// Adds an entry of `option`'s code for `animal`: the record cleared, the code,
// the animal and the attention window set, then `fill` for the rest. A failed
// add ends the procedure with `step`.
void addEntry(RuleRun& run, int option, std::uint32_t animal, std::uint16_t step,
              const std::function<void(dict::ADATT::Record&)>& fill = {});

// The rules, by the group of codes they serve.
AnimalVisit visit1PD(RuleRun& run);
AnimalVisit visit2PD(RuleRun& run);
AnimalVisit visit3PD(RuleRun& run);
AnimalVisit visitFTR(RuleRun& run);
AnimalVisit visitHOD(RuleRun& run);
AnimalVisit visitBOD(RuleRun& run);
AnimalVisit visitNIL(RuleRun& run);
AnimalVisit visit21D(RuleRun& run);
AnimalVisit visit42D(RuleRun& run);
AnimalVisit visitIRC(RuleRun& run);
bool askIRC(const CompileChoices& choices, const CompileHooks& hooks);
AnimalVisit visitD4B(RuleRun& run);
void ruleDTL(RuleRun& run);
void ruleDTS(RuleRun& run);
void ruleFER(RuleRun& run);
void ruleINO(RuleRun& run);
void ruleMNG(RuleRun& run);
void ruleEDC(RuleRun& run);
void ruleFUA(RuleRun& run);
void ruleFUM(RuleRun& run);
void ruleMED(RuleRun& run);
AnimalVisit visitPPE(RuleRun& run);
void ruleDTW(RuleRun& run);
void ruleMAS(RuleRun& run);
void ruleMTW(RuleRun& run);
void rulePGV(RuleRun& run);
void ruleFGV(RuleRun& run);
AnimalVisit visitBAR(RuleRun& run);
void ruleCOM(RuleRun& run);
void ruleSEM(RuleRun& run);

}  // namespace vlk::attention
