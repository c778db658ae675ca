// The heat-cycle rules: "21D" and "42D" (the next heat expected in the
// window) and "IRC" (irregular intervals or a missed heat).
#include <algorithm>
#include <charconv>

#include "attention/rules.h"
#include "attention/ruletests.h"
#include "attention/skeleton.h"

#include "dictionary/generated/ADATT01A.h"
#include "runtime/fixedstring.h"

namespace vlk::attention {

using namespace vlk::dict;

namespace {

// Wraps a rule's own decision in the tests the heat-cycle rules share: not in lamb, FERTSTATUS
// set, accepted by CheckAttentionAnimal, and parameters on file for the flock and breed. The
// returned visit holds run by reference, so run must outlive it.
AnimalVisit cycling(RuleRun& run, std::function<void(const ADAMD::Record&, const HDHBT::Record&)> decide)
{
    return [&run, decide = std::move(decide)](const ADAMD::Record& a) {
        if (a.PREGSTATUS != 0 || a.FERTSTATUS == 0) return;
        if (CheckAttentionAnimal(run, a.INHRDSTATUS, a.HRDNUMB) == 0) return;
        const auto params = flockBreedParameters(run, a);
        if (params) decide(a, *params);
    };
}

AnimalVisit dueToShowHeat(RuleRun& run, int option, int cycles, std::uint16_t step)
{
    return cycling(run, [&run, option, cycles, step](const ADAMD::Record& a, const HDHBT::Record& p) {
        const auto h = latestHeat(run, a.ANIMNUMB, a.LACTNUMB);
        if (!h) return;
        // With MINCYCLE 18, MAXCYCLE 24 and two cycles, a heat on 1 March gives 6 April to 18
        // April.
        const Date from = shifted(h->OESDATE, cycles * p.MINCYCLE);
        const Date to = shifted(h->OESDATE, cycles * p.MAXCYCLE);
        const Date start = run.choices.start;
        const Date end = run.choices.end;
        // Both ends of the window count as inside. The last clause catches a window lying wholly
        // within the expected span, such as 10 to 16 April within 6 to 18 April, where neither
        // from nor to falls in the window.
        const bool meets = (start <= from && from <= end) || (start <= to && to <= end) || (from < start && to > end);
        if (!meets) return;
        addEntry(run, option, a.ANIMNUMB, step, [&](ADATT::Record& e) {
            e.STRDUEDATE = from;
            e.ENDDUEDATE = to;
            e.OESNUMB = h->OESNUMB;
        });
    });
}

// Text that doesn't start with a number gives 0, because from_chars then leaves value untouched;
// "36x" gives 36.
int wholeNumber(std::string_view text)
{
    text = trimmed(text);
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

AnimalVisit visit21D(RuleRun& run) { return dueToShowHeat(run, 8, 1, 32); }
AnimalVisit visit42D(RuleRun& run) { return dueToShowHeat(run, 9, 2, 33); }

bool askIRC(const CompileChoices& c, const CompileHooks& hooks)
{
    static constexpr std::string_view kCaption = "Warning - Irregular Cycles or Missed Heats";
    if (c.end > c.today &&
        !hooks.ask("The Attention Window End Date is a Date in the Future...\r"
                   "This is not a logical scenario as the Ewe's must still come on Heat\r\r"
                   "Accept the Attention Window Period and Build the Attention List",
                   kCaption))
        return false;
    // This check uses a fixed 21 days, while visitIRC judges by the MINCYCLE and MAXCYCLE of the
    // animal's flock and breed.
    const std::int32_t length = daysBetween(c.start, c.end);
    if (length < 21 &&
        !hooks.ask("The Length (" + std::to_string(length) +
                       ") of the Attention Window is less than the normal cycle period...\r"
                       "The Attention Window must be longer than the Maximum Cycle length defined in\r"
                       "the Flock/Breed Standards for the program to detect the most recent missed heats.\r\r"
                       "Accept the Attention Window Period and Build the Attention List",
                   kCaption))
        return false;
    return true;
}

AnimalVisit visitIRC(RuleRun& run)
{
    struct Heat {
        Date date;
        // Whole days: an interval of 256 days or more is kept as it is.
        std::int32_t interval;
    };
    return cycling(run, [&run](const ADAMD::Record& a, const HDHBT::Record& p) {
        std::vector<Heat> heats;
        walkHeatsDown(run, a.ANIMNUMB, a.LACTNUMB, run.choices.end, [&](const ADOES::Record& h) {
            // Returning false ends the walk, while the returns of true below pass over one heat
            // and go on.
            if (h.OESDATE < run.choices.start || h.OESDATE > run.choices.end) return false;
            if (h.OESINTER == 0) return true;
            // After a lambing, heats up to day 35 are left out; an OESDIM that can't be read
            // counts as 0 and is left out too. Maidens have no such limit.
            if (h.LACTNUMB > 0 && wholeNumber(h.OESDIM) <= 35) return true;
            heats.push_back({h.OESDATE, h.OESINTER});
            return true;
        });
        if (heats.empty()) return;
        std::stable_sort(heats.begin(), heats.end(), [](const Heat& x, const Heat& y) { return x.date > y.date; });
        Date decided;
        // Newest first, so the latest irregular interval decides and older ones are not looked at.
        for (const auto& h : heats) {
            if (h.interval < p.MINCYCLE || h.interval > p.MAXCYCLE) {
                decided = h.date;
                break;
            }
        }
        // With regular intervals throughout, a missed heat is still assumed when the newest kept
        // heat lies too far back: MAXCYCLE 24, heat on 1 March and window end on 31 March make 30
        // days, so the animal is listed with 1 March.
        if (decided.isNull() && daysBetween(heats.front().date, run.choices.end) > p.MAXCYCLE) {
            decided = heats.front().date;
        }
        if (decided.isNull()) return;
        addEntry(run, 10, a.ANIMNUMB, 40, [&](ADATT::Record& e) {
            e.STRDUEDATE = run.choices.start;
            e.ENDDUEDATE = decided;
        });
    });
}

}  // namespace vlk::attention
