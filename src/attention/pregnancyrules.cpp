// The pregnancy-examination rules: "1PD", "2PD" and "3PD".
#include "attention/rules.h"
#include "attention/ruletests.h"
#include "attention/skeleton.h"

#include "dictionary/generated/ADATT01A.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"

namespace vlk::attention {

using namespace vlk::dict;

namespace {

// Whether the mating's impregnation code lets an examination follow; a
// missing code is warned about and counts as no.
bool impregnationPasses(RuleRun& run, const ADAMD::Record& animal, const ADOES::Record& mating)
{
    std::string error;
    const auto code = systemCode(run, mating.IMPREGNATION, &error);
    if (!code) {
        run.warn("Unable to read Impregnation System Code record for: " + std::string(clip(animal.IDENNUMB)) +
                 " Mating Date: " + std::string(trimmed(formatPicture(mating.MATDATE, "d06"))) + "\r" + error);
        return false;
    }
    // "007" is absent from the list, so a mating with that code fails without a warning, as does
    // any code from "009" up. A warning is raised just for a code that can't be read.
    static constexpr std::string_view kPassing[] = {"001", "002", "003", "004", "005", "006", "008"};
    for (const auto c : kPassing) {
        if (*code == c) return true;
    }
    return false;
}

// The heat code of a heat record; a missing one is warned about.
std::optional<std::string> heatCode(RuleRun& run, const ADAMD::Record& animal, const ADOES::Record& heat)
{
    std::string error;
    auto code = systemCode(run, heat.OESCODE, &error);
    if (!code) {
        run.warn("Unable to read Heat Observation code record for: " + std::string(clip(animal.IDENNUMB)) + "\r" +
                 error);
    }
    return code;
}

// FERTSTATUS 0 counts as barren here, but it excludes the animal only when the run's skipBarren
// choice is yes.
bool skippedAsBarren(const RuleRun& run, const ADAMD::Record& a)
{
    return run.choices.skipBarren == kYes && a.FERTSTATUS == 0;
}

// The step number records which path through a rule led to the entry: 1 to 4 come from visit1PD, 5
// to 7 from visit2PD and 8 from visit3PD. The entry falls due on the run's start date and keeps
// OESNUMB, which ties it to the heat record it was made from.
void linkTo(RuleRun& run, int option, const ADAMD::Record& a, const ADOES::Record& r, std::uint16_t step)
{
    addEntry(run, option, a.ANIMNUMB, step, [&](ADATT::Record& e) {
        e.STRDUEDATE = run.choices.start;
        e.OESNUMB = r.OESNUMB;
    });
}

}  // namespace

// The returned visitor holds the run by reference, so the run must outlive it. An animal drops out
// at the first test it fails, and at most one entry is added per visit.
AnimalVisit visit1PD(RuleRun& run)
{
    return [&run](const ADAMD::Record& a) {
        if (a.PREGSTATUS != 0 || skippedAsBarren(run, a)) return;
        if (CheckAttentionAnimal(run, a.INHRDSTATUS, a.HRDNUMB) == 0) return;
        const auto params = flockBreedParameters(run, a);
        if (!params) return;
        const auto heat = latestHeat(run, a.ANIMNUMB, a.LACTNUMB);
        if (!heat) return;
        ADOES::Record chosen;
        bool onLatestHeat = true;
        // A latest heat that carries a mating date is used directly. Otherwise the latest mating
        // is taken, and NoHeatAfterMating must confirm it, since a later heat may have overtaken
        // that mating.
        if (!heat->MATDATE.isNull()) {
            chosen = *heat;
        } else {
            const auto mating = latestMating(run, a.ANIMNUMB, a.LACTNUMB);
            if (!mating || mating->MATDATE.isNull()) return;
            if (NoHeatAfterMating(run, mating->OESNUMB, a.ANIMNUMB, a.LACTNUMB, mating->MATDATE, a.IDENNUMB) == 0)
                return;
            chosen = *mating;
            onLatestHeat = false;
        }
        // A mating that already has an examination date comes back only when RECHECK is set.
        const bool diagnosed = !chosen.PDDATE.isNull();
        if (diagnosed && chosen.RECHECK == 0) return;
        // The days run from OESDATE, not MATDATE. With DAYSPD1 at 30, a count of 29 drops the
        // animal and 30 keeps it.
        if (daysBetween(chosen.OESDATE, run.choices.start) < params->DAYSPD1) return;
        // Tested last because it can warn: an animal already ruled out by status or days causes no
        // message.
        if (!impregnationPasses(run, a, chosen)) return;
        // For example, a first examination on the latest heat gives step 1 and a recheck there
        // gives 2; on an earlier mating the same two cases give 3 and 4.
        const std::uint16_t step = onLatestHeat ? (diagnosed ? 2 : 1) : (diagnosed ? 4 : 3);
        linkTo(run, 1, a, chosen, step);
    };
}

// Three paths lead to an entry. A pregnant animal with a positive first examination gives step 5,
// a pregnant one whose heat has code "003" and no examination gives 6, and a non-pregnant one
// marked for recheck with code "003" and no mating gives 7.
AnimalVisit visit2PD(RuleRun& run)
{
    return [&run](const ADAMD::Record& a) {
        if (skippedAsBarren(run, a)) return;
        if (CheckAttentionAnimal(run, a.INHRDSTATUS, a.HRDNUMB) == 0) return;
        const auto params = flockBreedParameters(run, a);
        if (!params) return;
        const auto h = latestHeat(run, a.ANIMNUMB, a.LACTNUMB);
        if (!h) return;
        if (a.PREGSTATUS != 0) {
            if (h->OESDATE > run.choices.start) return;
            if (!h->MATDATE.isNull() && !h->PDDATE.isNull() && h->PDRESULT != 0) {
                const auto d = daysBetween(h->OESDATE, run.choices.start);
                // Both limits are inclusive: with 60 and 90, the counts 60 and 90 pass while 59
                // and 91 don't.
                if (d < params->MINDAYSPD2 || d > params->MAXDAYSPD2) return;
                if (!h->PDDATE2.isNull()) return;
                if (!impregnationPasses(run, a, *h)) return;
                linkTo(run, 2, a, *h, 5);
                return;
            }
            // Reached when the mating date, the examination date or a positive result is lacking.
            // No day window applies on this path.
            const auto code = heatCode(run, a, *h);
            if (!code || *code != "003" || !h->PDDATE.isNull()) return;
            linkTo(run, 2, a, *h, 6);
            return;
        }
        if (h->RECHECK == 0 || !h->MATDATE.isNull()) return;
        const auto code = heatCode(run, a, *h);
        if (!code || *code != "003") return;
        linkTo(run, 2, a, *h, 7);
    };
}

// Has a single path: a pregnant animal whose latest heat is mated, examined with a positive result
// and within the day limits, and has no PDDATE3 yet. PDDATE2 isn't consulted, so a second
// examination is no precondition.
AnimalVisit visit3PD(RuleRun& run)
{
    return [&run](const ADAMD::Record& a) {
        if (skippedAsBarren(run, a)) return;
        if (CheckAttentionAnimal(run, a.INHRDSTATUS, a.HRDNUMB) == 0) return;
        const auto params = flockBreedParameters(run, a);
        if (!params || a.PREGSTATUS == 0) return;
        const auto h = latestHeat(run, a.ANIMNUMB, a.LACTNUMB);
        if (!h || h->OESDATE > run.choices.start) return;
        if (h->MATDATE.isNull() || h->PDDATE.isNull() || h->PDRESULT == 0) return;
        const auto d = daysBetween(h->OESDATE, run.choices.start);
        if (d < params->MINDAYSPD3 || d > params->MAXDAYSPD3 || !h->PDDATE3.isNull()) return;
        if (!impregnationPasses(run, a, *h)) return;
        linkTo(run, 3, a, *h, 8);
    };
}

}  // namespace vlk::attention
