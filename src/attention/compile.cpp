#include "attention/compile.h"

#include <algorithm>

#include "attention/categoryform.h"
#include "attention/rules.h"
#include "attention/skeleton.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATT01A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

namespace vlk::attention {

using namespace vlk::dict;

void CompileChoices::tick(std::string_view code)
{
    if (const auto option = optionOf(code)) ticked[static_cast<std::size_t>(*option - 1)] = true;
}

namespace {

CompileHooks withDefaults(DataContext& ctx, const CompileHooks& given)
{
    CompileHooks hooks = given;
    UserPort& port = ctx.errors().port();
    if (!hooks.ask) {
        hooks.ask = [&port](std::string_view text, std::string_view caption) {
            return port.message(text, caption, Icon::Exclamation, Button::Yes | Button::No, Button::No) ==
                   Button::Yes;
        };
    }
    if (!hooks.warn) {
        hooks.warn = [&port](std::string_view text) { port.notify(text, "Warning", Icon::Exclamation); };
    }
    return hooks;
}

void writeBackLastVetDates(DataContext& ctx, const std::vector<VetVisitRow>& rows)
{
    auto p = ctx.access<HDATA01B>();
    for (const auto& row : rows) {
        p->clear();
        p.rec().HRDNUMB = row.flock;
        p.rec().BRDCODE = row.breed;
        const int rc = p->fetch(HDHBT::FLKNUMBBRDCODEK);
        if (rc != 0) {
            common::GLOBALERRORHANDLER(ctx, kProcedure, 169, 1, rc, "HDATA01B", common::readErrorText(ctx, rc),
                                       "Unable to Read Flock/Breed Parameter record for Flock: " +
                                           std::to_string(row.flock) + " Breed: " + row.breed);
        }
        if (p.rec().LASTVETDATE == row.lastVisit) continue;
        p.rec().LASTVETDATE = row.lastVisit;
        const int up = p->update();
        common::GLOBALERRORHANDLER(ctx, kProcedure, 170, 1, up, "HDATA01B", common::readErrorText(ctx, up),
                                   "Unable to Update Flock/Breed Parameter record");
    }
}

}  // namespace

// The bar's count within the run: the deletion has the list's entries for
// its room, a rule's walk the data set's animals, and the females' walk the
// rooms of all the rules it serves, each female moving the bar once for each
// of them; a pass's steps are kept inside its room, so that the bar only
// moves on.
class RunProgress {
public:
    RunProgress(CompileProgress* progress, std::int64_t entries, std::int64_t animals, int rules)
        : progress_(progress), entries_(fit(entries)), animals_(fit(animals))
    {
        if (progress_) progress_->begin(entries_ + rules * animals_);
    }
    // The deletion of the old entries.
    void deleting() { pass(kDeletionPass, entries_, 1); }
    // A pass over the animals (or records) of `rules` rules, 0 for one that
    // walks none.
    void rules(int option, int rules) { pass(option, rules * animals_, rules); }
    void step()
    {
        for (int i = 0; progress_ && i < weight_ && used_ < width_; ++i, ++used_) progress_->step();
    }

private:
    // A room of at least 1 and small enough for 29 of them on the bar.
    static int fit(std::int64_t n) { return static_cast<int>(std::clamp<std::int64_t>(n, 1, 1 << 24)); }
    void pass(int option, int width, int weight)
    {
        start_ += width_;
        width_ = width;
        weight_ = weight;
        used_ = 0;
        if (progress_) progress_->pass(option, start_);
    }

    CompileProgress* progress_;
    int entries_;
    int animals_;
    int start_ = 0;
    int width_ = 0;
    int weight_ = 0;
    int used_ = 0;
};

void RuleRun::step()
{
    if (progress) progress->step();
}

PreparedCompile prepareAttentionCompile(DataContext& ctx, const CompileChoices& choices, const CompileHooks& given,
                                        std::vector<VetVisitRow> lastVetVisits)
{
    const CompileHooks hooks = withDefaults(ctx, given);
    PreparedCompile prepared;
    prepared.choices = choices;
    prepared.codes = resolveAttentionCodes(ctx);
    prepared.lastVetVisits = std::move(lastVetVisits);
    // A question cannot wait inside a transaction, so every rule asks first.
    for (int option = 1; option <= static_cast<int>(kCodeCount); ++option) {
        if (!choices.isTicked(option)) continue;
        const Rule& rule = ruleOf(option);
        const bool go = !rule.ask || rule.ask(choices, hooks);
        prepared.runs[static_cast<std::size_t>(option - 1)] = go;
        if (!go) prepared.declined.push_back(option);
    }
    return prepared;
}

std::vector<std::string> runAttentionCompile(DataContext& ctx, const PreparedCompile& prepared,
                                             CompileProgress* progress)
{
    const CompileChoices& choices = prepared.choices;
    const auto runs = [&](int option) { return prepared.runs[static_cast<std::size_t>(option - 1)]; };
    std::vector<std::string> warnings;
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, kProcedure, 171, "ADATT01A");
    writeBackLastVetDates(ctx, prepared.lastVetVisits);
    int rules = 0;
    for (int option = 1; option <= static_cast<int>(kCodeCount); ++option) rules += runs(option);
    std::int64_t entries = 1;
    std::int64_t animals = 1;
    if (progress) {
        entries = ctx.access<ADATT01A>()->recordCount();
        animals = ctx.access<ADATA01A>()->recordCount();
    }
    RunProgress bar(progress, entries, animals, rules);
    bar.deleting();
    CompileChoices everyFlock = choices;
    everyFlock.flock = 0;
    everyFlock.multipleFlocks = false;
    for (int option = 1; option <= static_cast<int>(kCodeCount); ++option) {
        if (!choices.isTicked(option)) continue;
        DeleteAttentionEntries(ctx, ruleOf(option).everyFlock ? everyFlock : choices,
                               prepared.codes[static_cast<std::size_t>(option - 1)], &bar);
    }
    RuleRun run{ctx, choices, prepared.codes, warnings};
    // The rules that walk the females alone walk them once together, so
    // that each female and her records are read once for them all.
    std::vector<std::pair<int, AnimalVisit>> together;
    for (int option = 1; option <= static_cast<int>(kCodeCount); ++option) {
        if (runs(option) && ruleOf(option).female) together.emplace_back(option, ruleOf(option).female(run));
    }
    run.progress = &bar;
    HeldEntries held(ctx);
    if (!together.empty()) {
        bar.rules(0, static_cast<int>(together.size()));
        run.held = &held;
        walkAnimalsOfGender(run, femaleCode(ctx), [&](const ADAMD::Record& a) {
            for (const auto& [option, visit] : together) {
                held.select(option);
                visit(a);
            }
        });
        run.held = nullptr;
    }
    for (int option = 1; option <= static_cast<int>(kCodeCount); ++option) {
        if (!runs(option)) continue;
        const bool female = ruleOf(option).female != nullptr;
        bar.rules(option, female ? 0 : 1);
        if (female) held.write(option, run);
        else ruleOf(option).run(run);
    }
    common::commitOrHalt(scope, ctx, kProcedure, 172, "ADATT01A");
    return warnings;
}

void showCompileWarnings(DataContext& ctx, const std::vector<std::string>& warnings, const CompileHooks& hooks)
{
    const CompileHooks told = withDefaults(ctx, hooks);
    for (const auto& warning : warnings) told.warn(warning);
}

CompileResult compileAttentionList(DataContext& ctx, const CompileChoices& choices, const CompileHooks& hooks,
                                   const std::vector<VetVisitRow>& lastVetVisits)
{
    const PreparedCompile prepared = prepareAttentionCompile(ctx, choices, hooks, lastVetVisits);
    CompileResult result;
    result.declined = prepared.declined;
    result.warnings = runAttentionCompile(ctx, prepared);
    showCompileWarnings(ctx, result.warnings, hooks);
    return result;
}

void DeleteAttentionEntries(DataContext& ctx, const CompileChoices& choices, std::uint16_t code, RunProgress* progress)
{
    auto entries = ctx.access<ADATT01AZ>();
    if (!choices.multipleFlocks && choices.flock == 0) {
        // Every flock's entries of the code go, at once.
        const int rc = entries->removeWhere(ADATTZ::SATTCODEK.index, {std::int64_t{code}});
        common::GLOBALERRORHANDLER(ctx, kProcedure, 176, 1, rc, "ADATT01A", common::readErrorText(ctx, rc),
                                   "Unable to Delete Attention List record");
        return;
    }
    struct Doomed {
        std::int64_t rowid;
        std::uint16_t step;
    };
    std::vector<Doomed> doomed;
    auto animal = ctx.access<ZADATA01AZ>();
    entries->clear();
    entries.rec().SATTCODE = code;
    entries->setRange(ADATTZ::SATTCODEK, 1);
    while (entries->next() == 0 && entries.rec().SATTCODE == code) {
        if (progress) progress->step();
        const std::int64_t rowid = entries->currentRowid();
        animal->clear();
        animal.rec().ANIMNUMB = entries.rec().ANIMNUMB;
        const bool found = animal->fetch(ADAMDZ::ANIMNUMBK) == 0;
        if (choices.multipleFlocks) {
            const auto& flocks = choices.flocks;
            if (!found) doomed.push_back({rowid, 173});
            else if (std::find(flocks.begin(), flocks.end(), animal.rec().HRDNUMB) != flocks.end())
                doomed.push_back({rowid, 174});
        } else {
            if (!found) doomed.push_back({rowid, 175});
            else if (animal.rec().HRDNUMB == choices.flock) doomed.push_back({rowid, 176});
        }
    }
    auto a = ctx.access<ADATT01A>();
    for (const auto& d : doomed) {
        int rc = a->fetchRowid(d.rowid);
        if (rc == 0) rc = a->remove();
        common::GLOBALERRORHANDLER(ctx, kProcedure, d.step, 1, rc, "ADATT01A", common::readErrorText(ctx, rc),
                                   "Unable to Delete Attention List record");
    }
}

}  // namespace vlk::attention

namespace vlk::attention {

CompileForm::CompileForm(DataContext& ctx, Date today) : ctx_(ctx)
{
    choices.today = today;
    choices.start = today;
    if (const std::uint16_t preset = presetFlock(ctx); preset != 0) enterFlock(preset);
}

void CompileForm::fillVetVisits(std::uint16_t flock, bool all)
{
    auto p = ctx_.access<HDATA01B>();
    p->clear();
    if (all) {
        p->setOrder(HDHBT::FLKNUMBBRDCODEK);
    } else {
        p.rec().HRDNUMB = flock;
        p->setRange(HDHBT::FLKNUMBBRDCODEK, 1);
    }
    while (p->next() == 0) {
        if (!all && p.rec().HRDNUMB != flock) break;
        vetVisits.push_back({p.rec().HRDNUMB, std::string(clip(p.rec().BRDCODE)), p.rec().LASTVETDATE,
                             p.rec().NEXTVETDATE});
    }
    asRead_ = vetVisits;
}

bool CompileForm::enterFlock(std::uint16_t flock)
{
    vetVisits.clear();
    choices.multipleFlocks = false;
    flockOnFile_ = true;
    if (flock == 0) {
        choices.flock = 0;
        flockName = std::string(kAllFlocksText);
        fillVetVisits(0, true);
        return true;
    }
    auto f = ctx_.access<HDATA01A>();
    f->clear();
    f.rec().HRDNUMB = flock;
    if (f->fetch(HDHBS::FLKNUMBK) != 0) {
        // Compiled as shown: the unknown flock, whose animals are none, and
        // never the flock that stood in the field before.
        choices.flock = flock;
        flockOnFile_ = false;
        flockName.clear();
        asRead_.clear();
        return false;
    }
    choices.flock = flock;
    flockName = std::string(clip(f.rec().HERDNAME));
    fillVetVisits(flock, false);
    vetDatesOk = 0;
    return true;
}

std::optional<std::string> CompileForm::chooseFlocks(std::vector<std::uint16_t> flocks)
{
    choices.flock = 0;
    flockOnFile_ = true;
    flockName.clear();
    if (flocks.empty()) {
        choices.multipleFlocks = false;
        choices.flocks.clear();
        return "Please Select at Least One of the Flocks\ror Select a Specific Flock for Filtering";
    }
    std::sort(flocks.begin(), flocks.end());
    choices.multipleFlocks = true;
    choices.flocks = flocks;
    vetVisits.clear();
    for (const auto flock : flocks) {
        std::vector<VetVisitRow> before = std::move(vetVisits);
        fillVetVisits(flock, false);
        before.insert(before.end(), vetVisits.begin(), vetVisits.end());
        vetVisits = std::move(before);
    }
    asRead_ = vetVisits;
    vetDatesOk = 0;
    return std::nullopt;
}

void CompileForm::askVetDates(int option, const Ask& ask, bool indented)
{
    const bool recheck = option == 4;
    const std::string text =
        std::string(recheck && !indented ? "\t" : "    ") + "Is the Last VET Visit Dates Displayed correct for the\r" +
        "Flock(s) and Breed(s) involved in the " + (recheck ? "Fertility Recheck" : "Post Partum") + " Compilation?";
    const bool yes = ask(text, recheck ? "Question - Fertility Recheck Examination" : "Question - Post Partum Examination",
                         true);
    vetDatesOk = yes ? kYes : kNo;
    const int other = recheck ? 21 : 4;
    editEnabled = !yes || (editEnabled && choices.isTicked(other));
}

std::optional<std::string> CompileForm::tick(int option, const Ask& ask, const std::vector<std::uint32_t>& chosen)
{
    auto& ticked = choices.ticked;
    const auto at = [](int n) { return static_cast<std::size_t>(n - 1); };
    const bool anotherPD = (option != 1 && ticked[at(1)]) || (option != 2 && ticked[at(2)]) ||
                           (option != 3 && ticked[at(3)]);
    ticked[at(option)] = true;
    switch (option) {
    case 1:
    case 2:
    case 3:
        if (!anotherPD)
            choices.skipBarren = ask("Must the Barren/Cull Animals be Ignored/Skipped", "Warning/Question", false) ? kYes : kNo;
        break;
    case 4:
    case 21: askVetDates(option, ask); break;
    case 7:
        choices.nilIgnoreMated =
            ask("Must the Not-in-Lamb Compilation Ignore Mated Animals?", "Question", true) ? kYes : kNo;
        break;
    case 13: choices.productionGroups = chosen; break;
    case 14:
    case 15:
    case 16:
    case 17:
    case 18: {
        static constexpr std::string_view kKinds[] = {"Fertility", "Inoculation", "Management", "Endocrine",
                                                      "Animal"};
        std::vector<std::uint32_t>* queues[] = {&choices.fertility, &choices.inoculation, &choices.management,
                                                &choices.endocrine, &choices.followUpActivities};
        *queues[option - 14] = chosen;
        if (chosen.empty()) {
            ticked[at(option)] = false;
            return "Please Select at least one " + std::string(kKinds[option - 14]) +
                   " Health Activity\rrecord to Compile related Attention List Information.";
        }
        break;
    }
    case 19: choices.followUpItems = chosen; break;
    case 28: choices.blackMarks.assign(chosen.begin(), chosen.end()); break;
    default: break;
    }
    return std::nullopt;
}

void CompileForm::untick(int option)
{
    choices.ticked[static_cast<std::size_t>(option - 1)] = false;
    switch (option) {
    case 4:
    case 21: editEnabled = editEnabled && choices.isTicked(option == 4 ? 21 : 4); break;
    case 7: choices.nilIgnoreMated = 0; break;
    case 13: choices.productionGroups.clear(); break;
    case 14: choices.fertility.clear(); break;
    case 15: choices.inoculation.clear(); break;
    case 16: choices.management.clear(); break;
    case 17: choices.endocrine.clear(); break;
    case 18: choices.followUpActivities.clear(); break;
    case 19: choices.followUpItems.clear(); break;
    case 28: choices.blackMarks.clear(); break;
    default: break;
    }
}

void CompileForm::take(int option, std::vector<std::uint32_t> chosen)
{
    switch (option) {
    case 13: choices.productionGroups = std::move(chosen); break;
    case 14: choices.fertility = std::move(chosen); break;
    case 15: choices.inoculation = std::move(chosen); break;
    case 16: choices.management = std::move(chosen); break;
    case 17: choices.endocrine = std::move(chosen); break;
    case 18: choices.followUpActivities = std::move(chosen); break;
    case 19: choices.followUpItems = std::move(chosen); break;
    case 28: choices.blackMarks.assign(chosen.begin(), chosen.end()); break;
    default: break;
    }
}

void CompileForm::selectGroup(std::size_t group, const Ask& ask, const Choose& choose)
{
    const OptionGroup& g = kOptionGroups.at(group);
    for (int option = g.first; option <= g.last; ++option) {
        choices.ticked[static_cast<std::size_t>(option - 1)] = true;
        const bool selects = option == 13 || (option >= 14 && option <= 19) || option == 28;
        if (selects && choose) take(option, choose(option));
    }
    if (group == 0 && !editEnabled) askVetDates(4, ask, true);
    if (group == 2 && !editEnabled) askVetDates(21, ask);
}

void CompileForm::clearOptions()
{
    choices.ticked.fill(false);
    if (vetDatesOk == kNo) {
        editEnabled = false;
        vetDatesOk = kYes;
    }
}

std::optional<std::string> CompileForm::lastVisitRefusal(Date date) const
{
    if (date.isNull()) return std::nullopt;
    if (date > choices.today) return "The Last VET Visit Date cannot be a Date in the Future";
    if (date > choices.start) return "The Last VET Visit Date must be a Date\rbefore the Attention Window Start Date";
    return std::nullopt;
}

std::optional<CompileForm::Refusal> CompileForm::flockRefusal(std::string_view shown) const
{
    if (choices.multipleFlocks) return std::nullopt;
    if (auto warning = unchosenFlockRefusal(choices.flock, flockOnFile_, shown))
        return Refusal{std::move(*warning), "flock"};
    return std::nullopt;
}

std::optional<CompileForm::Refusal> CompileForm::check() const
{
    if (choices.end < choices.start) return Refusal{"The End Date must be after the Start Date", "end"};
    if (std::none_of(choices.ticked.begin(), choices.ticked.end(), [](bool t) { return t; }))
        return Refusal{"You must select at least one of the Attention\roptions for which an attention list must be compiled",
                       "option1"};
    return std::nullopt;
}

std::optional<PreparedCompile> CompileForm::prepare(const Ask& ask, Refusal* refused, const CompileHooks& hooks)
{
    if (const auto refusal = check()) {
        if (refused) *refused = *refusal;
        return std::nullopt;
    }
    std::vector<VetVisitRow> changed;
    if ((choices.isTicked(4) || choices.isTicked(21)) && vetDatesOk == kNo) {
        if (!ask("Did you Update the Last VET Visit Date(s)?",
                 "Question - Fertility Recheck and/or Post Partum Examination", false)) {
            if (refused) *refused = Refusal{"", "edit"};
            return std::nullopt;
        }
        for (std::size_t i = 0; i < vetVisits.size() && i < asRead_.size(); ++i) {
            if (vetVisits[i].lastVisit != asRead_[i].lastVisit) changed.push_back(vetVisits[i]);
        }
    }
    // The rules ask their own questions, as warnings (the compile's
    // default), not through the window's question.
    return prepareAttentionCompile(ctx_, choices, hooks, std::move(changed));
}

std::optional<CompileResult> CompileForm::compile(const Ask& ask, Refusal* refused, const CompileHooks& hooks)
{
    const auto prepared = prepare(ask, refused, hooks);
    if (!prepared) return std::nullopt;
    CompileResult result;
    result.declined = prepared->declined;
    result.warnings = runAttentionCompile(ctx_, *prepared);
    showCompileWarnings(ctx_, result.warnings, hooks);
    return result;
}

}  // namespace vlk::attention
