// The heat and breeding-overdue rules: "HOD", "BOD", "NIL" and "D4B".
#include "attention/rules.h"
#include "attention/ruletests.h"
#include "attention/skeleton.h"
#include "common/animal/ewestatus.h"

#include "dictionary/generated/ADATT01A.h"
#include "dictionary/generated/ADGRW01A.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::attention {

using namespace vlk::dict;

namespace {

// Months to days at 30.4375 a month, compared exactly: d >= months * 30.4375.
bool atLeastMonths(std::int32_t days, std::uint16_t months)
{
    // Both sides are scaled by 10000 to stay in whole numbers, and are 64 bits wide so the
    // products cannot overflow. Twelve months are 365.25 days: 365 days give 3650000 against
    // 3652500 and fall short, 366 are enough.
    return std::int64_t{days} * 10000 >= std::int64_t{months} * 304375;
}

// The rules below treat these codes apart from a real heat: they lead to an entry only when
// graceMet holds as well.
bool isNoHeat(std::string_view code) { return code == "007" || code == "008" || code == "009"; }

// Holds references to the run and the animal record, so it is made afresh within each visit and
// must not be kept beyond it.
struct Heats {
    RuleRun& run;
    const ADAMD::Record& a;
    // A no-heat code counts only once more than ten days lie before the window.
    bool graceMet(const ADOES::Record& h) const { return daysBetween(h.OESDATE, run.choices.start) > 10; }
    // The heat code of a record; a missing one is warned about and skips the
    // animal, as a missing parameter record does.
    std::optional<std::string> heatCode(const ADOES::Record& h) const
    {
        auto code = systemCode(run, h.OESCODE);
        if (!code) run.warn("Unable to Read Heat System Code record for: " + std::string(clip(a.IDENNUMB)));
        return code;
    }
    std::optional<std::string> matingCode(const ADOES::Record& m) const
    {
        auto code = systemCode(run, m.IMPREGNATION);
        if (!code) run.warn("Unable to Read Mating System Code record for: " + std::string(clip(a.IDENNUMB)));
        return code;
    }
    void entry(int option, std::uint16_t step) const
    {
        // Entries of these rules fall due at the window start, whatever the date of the heat or
        // mating behind them.
        addEntry(run, option, a.ANIMNUMB, step, [&](ADATT::Record& e) { e.STRDUEDATE = run.choices.start; });
    }
};

// Maidens ready by age and mass: old enough for puberty, and the latest
// weighing, made by the window start, reaches the breeding mass.
bool pubertyAndMass(RuleRun& run, const ADAMD::Record& a, const HDHBT::Record& p, std::int32_t days)
{
    if (!atLeastMonths(days, p.PUBERTYFEM)) return false;
    auto w = run.ctx.access<ADGRW01A>();
    w->clear();
    w.rec().ANIMNUMB = a.ANIMNUMB;
    w->setRange(ADAWS::ANIMNUMBMEASDATEDK, 1);
    // Only the first record of the range, the newest weighing, is read. An animal without one is
    // not ready, and a newest weighing after the window start is not replaced by an older one.
    if (w->next() != 0 || w.rec().ANIMNUMB != a.ANIMNUMB) return false;
    return w.rec().WEIGHT >= p.MINBREDWGHT && w.rec().MEASDATE <= run.choices.start;
}

enum class Threshold { HOD, BOD, NIL, D4B };

// Tells whether enough days have passed at the window start, counted from the last lambing, or
// from birth for an animal without one. With DNOOESDAM at 60, a ewe that lambed on 1 January 2024
// qualifies for HOD from a window start of 1 March.
bool eligible(RuleRun& run, const ADAMD::Record& a, const HDHBT::Record& p, Threshold t)
{
    const bool ewe = !a.LASTCALFDATE.isNull();
    const Date reference = ewe ? a.LASTCALFDATE : a.BRTDATE;
    if (!(reference < run.choices.start)) return false;
    const std::int32_t d = daysBetween(reference, run.choices.start);
    switch (t) {
    case Threshold::HOD: return d >= (ewe ? p.DNOOESDAM : p.DNOOESHEIF);
    case Threshold::NIL: return d >= (ewe ? p.DDNOTINCALF : p.DHNOTINCALF);
    case Threshold::BOD:
        // A maiden qualifies by days alone or by puberty age and mass together; the weighings are
        // read only when the days fall short.
        return ewe ? d >= p.DNOTBREDDAM : (d >= p.DNOTBREDHEIF || pubertyAndMass(run, a, p, d));
    case Threshold::D4B:
        return ewe ? d >= p.MINVWP : (atLeastMonths(d, p.MINBREDAGE) || pubertyAndMass(run, a, p, d));
    }
    return false;
}

// The common start: open, fertile females in scope with their parameters.
AnimalVisit overdue(RuleRun& run, Threshold t, std::function<void(const ADAMD::Record&)> decide)
{
    // The visit keeps a reference to run, which must outlive it, but owns its copy of decide. The
    // status fields are tested first, so flock parameters are read only for open animals in scope,
    // and an animal without parameters is passed over.
    return [&run, t, decide = std::move(decide)](const ADAMD::Record& a) {
        if (a.PREGSTATUS != 0 || a.FERTSTATUS == 0) return;
        if (CheckAttentionAnimal(run, a.INHRDSTATUS, a.HRDNUMB) == 0) return;
        const auto params = flockBreedParameters(run, a);
        if (!params || !eligible(run, a, *params, t)) return;
        decide(a);
    };
}

std::optional<ADOES::Record> matingOf(RuleRun& run, const ADAMD::Record& a)
{
    auto m = latestMating(run, a.ANIMNUMB, a.LACTNUMB);
    // A latest record without a mating date counts as no mating, so callers can rely on MATDATE
    // being set.
    if (m && m->MATDATE.isNull()) return std::nullopt;
    return m;
}

// Not mated in the lactation: the latest heat decides.
void judgeUnmated(const Heats& x, const ADOES::Record& h, int option, std::uint16_t realHeat, std::uint16_t noHeat)
{
    const auto code = x.heatCode(h);
    if (!code) return;
    // A real heat gives an entry at once, a no-heat code only after more than ten days. Noted on 1
    // May, it gives none for a window starting on 11 May but does for one starting on 12 May.
    if (!isNoHeat(*code)) x.entry(option, realHeat);
    else if (x.graceMet(h)) x.entry(option, noHeat);
}

}  // namespace

AnimalVisit visitHOD(RuleRun& run)
{
    return overdue(run, Threshold::HOD, [&run](const ADAMD::Record& a) {
        const Heats x{run, a};
        const auto h = latestHeat(run, a.ANIMNUMB, a.LACTNUMB);
        if (!h) return x.entry(5, 15);
        const auto code = x.heatCode(*h);
        // A real heat as the latest record gives no entry here, since the animal has been seen in
        // heat.
        if (code && isNoHeat(*code) && h->MATDATE.isNull() && x.graceMet(*h)) x.entry(5, 14);
    });
}

AnimalVisit visitBOD(RuleRun& run)
{
    return overdue(run, Threshold::BOD, [&run](const ADAMD::Record& a) {
        const Heats x{run, a};
        const auto h = latestHeat(run, a.ANIMNUMB, a.LACTNUMB);
        if (!h) return x.entry(6, 29);
        const auto m = matingOf(run, a);
        if (!m) return judgeUnmated(x, *h, 6, 17, 18);
        // Mated but not yet diagnosed: only mating code "007" gives an entry, and only when the
        // mating lies more than ten days before the window.
        if (m->PDDATE.isNull()) {
            const auto code = x.matingCode(*m);
            if (code && *code == "007" && daysBetween(m->MATDATE, run.choices.start) > 10) x.entry(6, 28);
            return;
        }
        if (m->PDRESULT != 0) {
            // The latest heat and the latest mating can be the same record, hence the equal dates
            // in this test: there has been no heat since the mating.
            if (h->OESDATE <= m->OESDATE) return x.entry(6, 26);
            const auto code = x.heatCode(*h);
            if (!code || *code == "003") return;
            if (!isNoHeat(*code)) x.entry(6, 24);
            else if (x.graceMet(*h)) x.entry(6, 25);
            return;
        }
        // From here the diagnosis was negative. A recheck still to come holds back any entry.
        if (m->RECHECK != 0) return;
        if (h->OESDATE <= m->OESDATE) return x.entry(6, 22);
        judgeUnmated(x, *h, 6, 20, 21);
    });
}

AnimalVisit visitNIL(RuleRun& run)
{
    return overdue(run, Threshold::NIL, [&run](const ADAMD::Record& a) {
        const Heats x{run, a};
        // Unless mated animals are to be ignored, every animal that passes the common start gets
        // the entry.
        if (run.choices.nilIgnoreMated == kYes) {
            enum class Status { Open, Mated, Recheck };
            Status status = Status::Open;
            const auto m = matingOf(run, a);
            if (m) status = Status::Mated;
            // A negative diagnosis makes the animal open again, unless it is marked for recheck.
            if (m && !m->PDDATE.isNull() && m->PDRESULT == 0) status = m->RECHECK != 0 ? Status::Recheck : Status::Open;
            if (status != Status::Open) {
                const auto h = latestHeat(run, a.ANIMNUMB, a.LACTNUMB);
                // A service without a heat of its own stands on its mating date.
                if (h && h->OESDATE > common::servedFrom(*m)) {
                    const auto code = x.heatCode(*h);
                    if (!code) return;
                    if (*code != "003") status = Status::Open;
                    else if (!h->PDDATE.isNull() && h->PDRESULT == 0)
                        status = h->RECHECK != 0 ? Status::Recheck : Status::Open;
                }
            }
            if (status != Status::Open) return;
        }
        x.entry(7, 31);
    });
}

AnimalVisit visitD4B(RuleRun& run)
{
    return overdue(run, Threshold::D4B, [&run](const ADAMD::Record& a) {
        const Heats x{run, a};
        const auto h = latestHeat(run, a.ANIMNUMB, a.LACTNUMB);
        if (!h) return x.entry(11, 54);
        const auto m = matingOf(run, a);
        if (!m) return judgeUnmated(x, *h, 11, 43, 44);
        // A negative diagnosis is settled here, so below this point a diagnosis date means a
        // positive result.
        if (!m->PDDATE.isNull() && m->PDRESULT == 0) {
            if (m->RECHECK == 0) x.entry(11, 45);
            return;
        }
        const bool diagnosed = !m->PDDATE.isNull();
        const Date served = common::servedFrom(*m);
        // Goes from the newest heat back towards the service. Returning true moves on to the next
        // older heat; false ends the walk, so an animal gets at most one entry from it.
        walkHeatsDown(run, a.ANIMNUMB, a.LACTNUMB, Date(), [&](const ADOES::Record& heat) {
            // Heats before the service do not matter, and once a diagnosis has been made the one
            // on the service date does not either.
            if (heat.OESDATE < served || (diagnosed && heat.OESDATE == served)) return false;
            const auto code = x.heatCode(heat);
            if (!code) return false;
            if (*code == "003") return true;
            if (heat.OESDATE > served) {
                if (!isNoHeat(*code)) {
                    x.entry(11, diagnosed ? 47 : 50);
                    return false;
                }
                // A no-heat code still within ten days of the window decides nothing, and the next
                // older heat is tried.
                if (x.graceMet(heat)) {
                    x.entry(11, diagnosed ? 48 : 51);
                    return false;
                }
                return true;
            }
            // Reached only for a heat on the service date itself with no diagnosis made, so the
            // mating code decides.
            const auto mating = x.matingCode(*m);
            if (!mating) return false;
            if (*mating == "007" && daysBetween(m->MATDATE, run.choices.start) > 10) {
                x.entry(11, 53);
                return false;
            }
            return true;
        });
    });
}

}  // namespace vlk::attention
