// The lambing rules: "DTL" (due to lamb) and "DTS" (due to steam up).
#include "attention/rules.h"
#include "attention/ruletests.h"
#include "attention/skeleton.h"

#include "dictionary/generated/ADATT01A.h"

namespace vlk::attention {

using namespace vlk::dict;

namespace {

// A window that starts today or earlier has no lower bound: dates already
// past are listed too.
bool inWindow(const CompileChoices& c, Date x)
{
    if (c.start > c.today && x < c.start) return false;
    return x <= c.end;
}

void walkPregnant(RuleRun& run, const AnimalVisit& visit) { walkAnimals(run, ADAMD::PREGSTATUSK, 1, visit); }

}  // namespace

void ruleDTL(RuleRun& run)
{
    const bool future = run.choices.start > run.choices.today;
    walkPregnant(run, [&](const ADAMD::Record& a) {
        if (CheckAttentionAnimal(run, a.INHRDSTATUS, a.HRDNUMB) == 0) return;
        if (!inWindow(run.choices, a.EXPCALFDATE)) return;
        addEntry(run, 12, a.ANIMNUMB, future ? 78 : 77, [&](ADATT::Record& e) { e.STRDUEDATE = a.EXPCALFDATE; });
    });
}

void ruleDTS(RuleRun& run)
{
    const bool future = run.choices.start > run.choices.today;
    walkPregnant(run, [&](const ADAMD::Record& a) {
        if (a.LACTSTATUS != 0) return;
        if (CheckAttentionAnimal(run, a.INHRDSTATUS, a.HRDNUMB) == 0) return;
        const auto p = flockBreedParameters(run, a);
        if (!p) return;
        const Date steamUp = shifted(a.EXPCALFDATE, -(a.LACTNUMB == 0 ? p->STEAMUPHEIF : p->STEAMUPDAM));
        if (!inWindow(run.choices, steamUp)) return;
        if (CheckProductionGroupSelected(run.choices, a.PRODNUMB) != 0) return;
        addEntry(run, 13, a.ANIMNUMB, future ? 81 : 80, [&](ADATT::Record& e) { e.STRDUEDATE = steamUp; });
    });
}

}  // namespace vlk::attention
