#include "attention/compile.h"

#include <algorithm>

#include "attention/rules.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATT01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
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

CompileResult compileAttentionList(DataContext& ctx, const CompileChoices& choices, const CompileHooks& given,
                                   const std::vector<VetVisitRow>& lastVetVisits)
{
    const CompileHooks hooks = withDefaults(ctx, given);
    const CodeNumbers codes = resolveAttentionCodes(ctx);
    CompileResult result;

    // A question cannot wait inside a transaction, so every rule asks first.
    std::array<bool, kCodeCount> runs{};
    for (int option = 1; option <= static_cast<int>(kCodeCount); ++option) {
        if (!choices.isTicked(option)) continue;
        const Rule& rule = ruleOf(option);
        const bool go = !rule.ask || rule.ask(choices, hooks);
        runs[static_cast<std::size_t>(option - 1)] = go;
        if (!go) result.declined.push_back(option);
    }

    {
        WriteScope scope(ctx);
        common::haltUnlessStarted(scope, ctx, kProcedure, 171, "ADATT01A");
        writeBackLastVetDates(ctx, lastVetVisits);
        for (int option = 1; option <= static_cast<int>(kCodeCount); ++option) {
            if (choices.isTicked(option)) DeleteAttentionEntries(ctx, choices, codes[static_cast<std::size_t>(option - 1)]);
        }
        RuleRun run{ctx, choices, codes, result.warnings};
        for (int option = 1; option <= static_cast<int>(kCodeCount); ++option) {
            if (runs[static_cast<std::size_t>(option - 1)]) ruleOf(option).run(run);
        }
        common::commitOrHalt(scope, ctx, kProcedure, 172, "ADATT01A");
    }
    for (const auto& warning : result.warnings) hooks.warn(warning);
    return result;
}

void DeleteAttentionEntries(DataContext& ctx, const CompileChoices& choices, std::uint16_t code)
{
    struct Doomed {
        std::int64_t rowid;
        std::uint16_t step;
    };
    std::vector<Doomed> doomed;
    auto entries = ctx.access<ADATT01AZ>();
    auto animal = ctx.access<ZADATA01AZ>();
    entries->clear();
    entries.rec().SATTCODE = code;
    entries->setRange(ADATTZ::SATTCODEK, 1);
    while (entries->next() == 0 && entries.rec().SATTCODE == code) {
        const std::int64_t rowid = entries->currentRowid();
        if (!choices.multipleFlocks && choices.flock == 0) {
            doomed.push_back({rowid, 176});
            continue;
        }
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
