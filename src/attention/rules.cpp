#include "attention/rules.h"

#include "common/errorhandler.h"
#include "dictionary/generated/ADATT01A.h"
#include "runtime/datacontext.h"
#include "runtime/tablemanager.h"

namespace vlk::attention {

using namespace vlk::dict;

namespace {

constexpr std::array<Rule, kCodeCount> kRules{{
    {nullptr, rule1PD}, {nullptr, rule2PD}, {nullptr, rule3PD}, {nullptr, ruleFTR}, {nullptr, ruleHOD},
    {nullptr, ruleBOD}, {nullptr, ruleNIL}, {nullptr, rule21D}, {nullptr, rule42D}, {askIRC, ruleIRC},
    {nullptr, ruleD4B}, {nullptr, ruleDTL}, {nullptr, ruleDTS}, {nullptr, ruleFER}, {nullptr, ruleINO},
    {nullptr, ruleMNG}, {nullptr, ruleEDC}, {nullptr, ruleFUA}, {nullptr, ruleFUM}, {nullptr, ruleMED},
    {nullptr, rulePPE}, {nullptr, ruleDTW}, {nullptr, ruleMAS}, {nullptr, ruleMTW}, {nullptr, rulePGV},
    {nullptr, ruleFGV}, {nullptr, ruleBAR}, {nullptr, ruleCOM}, {nullptr, ruleSEM},
}};

}  // namespace

const Rule& ruleOf(int option) { return kRules.at(static_cast<std::size_t>(option - 1)); }

void addEntry(RuleRun& run, int option, std::uint32_t animal, std::uint16_t step,
              const std::function<void(ADATT::Record&)>& fill)
{
    auto e = run.ctx.access<ADATT01A>();
    e->clear();
    auto& r = e.rec();
    r.ANIMNUMB = animal;
    r.SATTCODE = run.codeOf(option);
    r.STRDATE = run.choices.start;
    r.ENDDATE = run.choices.end;
    if (fill) fill(r);
    const int rc = e->insert();
    common::GLOBALERRORHANDLER(run.ctx, kProcedure, step, 1, rc, "ADATT01A", common::readErrorText(run.ctx, rc),
                               "Unable to Add Attention List record");
}

}  // namespace vlk::attention
