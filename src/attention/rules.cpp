/*
 * Maps each option to its rule and carries the entries the rules add into the attention list. An
 * entry is either inserted at once or, when the run holds entries back, spooled under the option
 * last selected. Writing an option later replays its spool through the same insert, so failures
 * are reported alike on both paths, and then passes its warnings to the run.
 */
#include "attention/rules.h"

#include "common/errorhandler.h"
#include "dictionary/generated/ADATT01A.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/procedurehalted.h"
#include "runtime/recordspool.h"
#include "runtime/scratchfile.h"
#include "runtime/tablemanager.h"

namespace vlk::attention {

using namespace vlk::dict;

namespace {

// The position is the option less 1, so the order must not change: askIRC and visitIRC stand tenth
// and serve option 10. Each rule fills either its run or its female member, and the caller must
// test which.
constexpr std::array<Rule, kCodeCount> kRules{{
    {nullptr, nullptr, visit1PD}, {nullptr, nullptr, visit2PD}, {nullptr, nullptr, visit3PD},
    {nullptr, nullptr, visitFTR}, {nullptr, nullptr, visitHOD}, {nullptr, nullptr, visitBOD},
    {nullptr, nullptr, visitNIL}, {nullptr, nullptr, visit21D}, {nullptr, nullptr, visit42D},
    {askIRC, nullptr, visitIRC},  {nullptr, nullptr, visitD4B}, {nullptr, ruleDTL},
    {nullptr, ruleDTS},           {nullptr, ruleFER},           {nullptr, ruleINO},
    {nullptr, ruleMNG},           {nullptr, ruleEDC},           {nullptr, ruleFUA},
    {nullptr, ruleFUM},           {nullptr, ruleMED},           {nullptr, nullptr, visitPPE},
    {nullptr, ruleDTW},           {nullptr, ruleMAS},           {nullptr, ruleMTW},
    {nullptr, rulePGV},           {nullptr, ruleFGV},           {nullptr, nullptr, visitBAR},
    {nullptr, ruleCOM},           {nullptr, ruleSEM, nullptr, true},
}};

}  // namespace

// An option outside the table, 0 included, throws std::out_of_range instead of reading past it.
const Rule& ruleOf(int option) { return kRules.at(static_cast<std::size_t>(option - 1)); }

namespace {

void insertEntry(RuleRun& run, TableManager& entries, std::uint16_t step)
{
    const int rc = entries.insert();
    common::GLOBALERRORHANDLER(run.ctx, kProcedure, step, 1, rc, "ADATT01A", common::readErrorText(run.ctx, rc),
                               "Unable to Add Attention List record");
}

}  // namespace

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
    // The fill runs last, so it can also replace the code, animal or dates set above.
    if (fill) fill(r);
    // The held path files the entry under the selected option, not under the option passed in, so
    // the two must agree. The step travels along for a later failure to name.
    if (run.held) {
        run.held->add(r, step);
        return;
    }
    insertEntry(run, e.manager(), step);
}

void RuleRun::warn(std::string text)
{
    if (held) held->warn(std::move(text));
    else warnings.push_back(std::move(text));
}

HeldEntries::HeldEntries(DataContext& ctx) : ctx_(ctx) {}
HeldEntries::~HeldEntries() = default;

// Selecting an option again goes on with its existing spool. This must come before the first add
// or warn, and again once write has erased the selected option, because the current pointer refers
// into the map.
void HeldEntries::select(int option)
{
    auto [at, added] = held_.try_emplace(option);
    if (added) at->second.entries = std::make_unique<RecordSpool>(scratchFolder(ctx_.db()), ADATT01A::decl());
    current_ = &at->second;
}

void HeldEntries::add(const ADATT::Record& entry, std::uint16_t step)
{
    if (!current_->entries->add(&entry, step)) spoolFailed(*current_, step);
}

void HeldEntries::warn(std::string text)
{
    current_->warnings.push_back(std::move(text));
}

void HeldEntries::write(int option, RuleRun& run)
{
    const auto at = held_.find(option);
    if (at == held_.end()) return;
    Held& h = at->second;
    auto e = run.ctx.access<ADATT01A>();
    // Remembers the step of the last entry replayed, so a spool that fails midway is reported
    // there; it stays 0 if none was read.
    std::uint16_t last = 0;
    const bool read = h.entries->replay([&](void* record, std::uint16_t step) {
        last = step;
        e.rec() = *static_cast<const ADATT::Record*>(record);
        insertEntry(run, e.manager(), step);
    });
    if (!read) spoolFailed(h, last);
    for (std::string& w : h.warnings) run.warnings.push_back(std::move(w));
    // Dropping the option releases its spool and makes a second write of it do nothing.
    held_.erase(at);
}

void HeldEntries::spoolFailed(const Held& h, std::uint16_t step)
{
    common::GLOBALERRORHANDLER(ctx_, kProcedure, step, 1, ErrorCode::DataError, "ADATT01A", h.entries->why(),
                               "Unable to Add Attention List record");
    // The handler ends the procedure; should it come back, nothing is added as whole.
    throw ProcedureHalted(ErrorCode::DataError, h.entries->why());
}

}  // namespace vlk::attention
