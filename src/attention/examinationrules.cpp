// The examination rules after lambing: "FTR" (fertility recheck) and "PPE"
// (post-partum examination). Both list a ewe due for her first post-partum
// examination since the last VET visit, or for the recheck her latest
// post-partum or ovary examination asked for.
#include "attention/rules.h"
#include "attention/ruletests.h"
#include "attention/skeleton.h"

#include "common/codes/codes.h"
#include "dictionary/generated/ADATT01A.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01D.h"
#include "dictionary/generated/ADMED01F.h"
#include "dictionary/generated/GUSER02A.h"
#include "runtime/datacontext.h"
#include "runtime/tablemanager.h"

namespace vlk::attention {

using namespace vlk::dict;

namespace {

struct Exam {
    std::uint32_t health = 0;   // the animal's health-activity record
    std::uint32_t number = 0;   // the examination's own record
    Date date;
    bool recheck = false;
    std::uint8_t days = 0;
};

template <class Table, class Key>
std::optional<Exam> latestExam(DataContext& ctx, std::uint32_t health, Key key)
{
    auto t = ctx.access<Table>();
    t->clear();
    t.rec().AILNUMB = health;
    t->setRange(key, 1);
    if (t->next() != 0 || t.rec().AILNUMB != health) return std::nullopt;
    Exam e;
    e.health = health;
    if constexpr (requires { t.rec().PPENUMB; }) e.number = t.rec().PPENUMB;
    else e.number = t.rec().OVANUMB;
    e.date = t.rec().EXAMDATE;
    e.recheck = t.rec().RECHECK != 0;
    e.days = t.rec().PPRDAYS;
    return e;
}

struct Categories {
    std::uint16_t ppe;
    std::uint16_t ova;
};

// The animal's health-activity records of its lactation, newest first, each
// with its activity's category; the visit returns false to stop.
void walkActivities(RuleRun& run, const ADAMD::Record& a,
                    const std::function<bool(const ADMED::Record&, std::uint16_t category)>& visit)
{
    for (const auto& record : healthRecordsOf(run, a.ANIMNUMB, a.LACTNUMB)) {
        const auto category = activityCategory(run, record.AHNUMBER);
        if (!category) continue;
        if (!visit(record, *category)) return;
    }
}

// A post-partum examination without recheck since the lambing.
bool examinedSinceLambing(RuleRun& run, const ADAMD::Record& a, const Categories& c)
{
    bool examined = false;
    walkActivities(run, a, [&](const ADMED::Record& r, std::uint16_t category) {
        if (category != c.ppe) return true;
        const auto e = latestExam<ADMED01F>(run.ctx, r.AILNUMB, ADPPE::AILNUMBEXAMDATEDK);
        if (!e || e->recheck || e->date < a.LASTCALFDATE) return true;
        examined = true;
        return false;
    });
    return examined;
}

struct RecheckSteps {
    std::uint16_t ppeAtOnce, ppeDue, ovaAtOnce, ovaDue;
};

// The latest examination asking for a recheck decides; a post-partum recheck
// not yet due ends the search, an ovary one lets an older record decide.
void recheckIfDue(RuleRun& run, int option, const ADAMD::Record& a, const Categories& c, const RecheckSteps& s)
{
    const Date lastSired = GetLastSiredMatingDate(run, a.ANIMNUMB, a.LACTNUMB);
    walkActivities(run, a, [&](const ADMED::Record& r, std::uint16_t category) {
        const bool ppe = category == c.ppe;
        if (!ppe && category != c.ova) return true;
        const auto e = ppe ? latestExam<ADMED01F>(run.ctx, r.AILNUMB, ADPPE::AILNUMBEXAMDATEDK)
                           : latestExam<ADMED01D>(run.ctx, r.AILNUMB, ADOVA::AILNUMBEXAMDATEDK);
        if (!e) return true;
        if (!e->recheck) return false;
        if (e->date <= lastSired || a.LASTCALFDATE > run.choices.start) return true;
        const auto add = [&](std::uint16_t step) {
            addEntry(run, option, a.ANIMNUMB, step, [&](ADATT::Record& entry) {
                entry.STRDUEDATE = run.choices.start;
                entry.AHNUMBER = e->health;
                entry.DPENNUMB = e->number;
            });
            return false;
        };
        if (e->days == 0) return add(ppe ? s.ppeAtOnce : s.ovaAtOnce);
        if (shifted(e->date, e->days) > run.choices.start) return !ppe;
        return add(ppe ? s.ppeDue : s.ovaDue);
    });
}

Categories categories(DataContext& ctx)
{
    return {common::GetIntSystemCodeData(ctx, "AHAC", "000", "PPE"),
            common::GetIntSystemCodeData(ctx, "AHAC", "000", "OVA")};
}

// The first examination falls due: lambed after the cut-off, by the window
// start and at least PPDAYS before it.
bool firstExaminationDue(const RuleRun& run, const ADAMD::Record& a, const HDHBT::Record& p, Date cutOff)
{
    return a.LACTNUMB > 0 && cutOff < a.LASTCALFDATE && a.LASTCALFDATE <= run.choices.start &&
           daysBetween(a.LASTCALFDATE, run.choices.start) >= p.PPDAYS;
}

}  // namespace

AnimalVisit visitFTR(RuleRun& run)
{
    return [&run, c = categories(run.ctx)](const ADAMD::Record& a) {
        if (a.PREGSTATUS != 0) return;
        if (CheckAttentionAnimal(run, a.INHRDSTATUS, a.HRDNUMB) == 0) return;
        const auto p = flockBreedParameters(run, a);
        if (!p) return;
        if (a.LACTNUMB > 0 && daysBetween(a.LASTCALFDATE, run.choices.start) < p->PPLENGTH) return;
        const Date cutOff = shifted(p->LASTVETDATE, -p->PPDAYS);
        if (firstExaminationDue(run, a, *p, cutOff)) {
            if (examinedSinceLambing(run, a, c)) return;
            const auto m = latestMating(run, a.ANIMNUMB, a.LACTNUMB);
            if (m && !m->MATDATE.isNull() && m->MATDATE > a.LASTCALFDATE && m->MATDATE > cutOff) return;
            addEntry(run, 4, a.ANIMNUMB, 9, [&](ADATT::Record& e) { e.STRDUEDATE = run.choices.start; });
            return;
        }
        recheckIfDue(run, 4, a, c, {10, 11, 12, 13});
    };
}

AnimalVisit visitPPE(RuleRun& run)
{
    return [&run, c = categories(run.ctx)](const ADAMD::Record& a) {
        if (a.PREGSTATUS != 0 || a.LACTNUMB == 0) return;
        if (CheckAttentionAnimal(run, a.INHRDSTATUS, a.HRDNUMB) == 0) return;
        if (daysBetween(a.LASTCALFDATE, run.choices.start) >= 50) return;
        const auto p = flockBreedParameters(run, a);
        if (!p) return;
        const Date cutOff = shifted(p->LASTVETDATE, -p->PPDAYS);
        if (firstExaminationDue(run, a, *p, cutOff)) {
            if (!examinedSinceLambing(run, a, c))
                addEntry(run, 21, a.ANIMNUMB, 66, [&](ADATT::Record& e) { e.STRDUEDATE = run.choices.start; });
            return;
        }
        recheckIfDue(run, 21, a, c, {67, 68, 69, 70});
    };
}

}  // namespace vlk::attention
