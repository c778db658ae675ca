// The follow-up rules: "FUA" (follow-up of a health activity), "FUM"
// (follow-up of a treatment with a dispensary item) and "MED" (marked for
// the vet).
#include <algorithm>

#include "attention/rules.h"
#include "attention/ruletests.h"
#include "attention/skeleton.h"

#include "common/errorhandler.h"
#include "dictionary/generated/ADATT01A.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01B.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::attention {

using namespace vlk::dict;

void ruleFUA(RuleRun& run)
{
    // A sorted copy, because the binary search below depends on the order and the run's choices
    // are to stay as they are.
    auto chosen = run.choices.followUpActivities;
    std::sort(chosen.begin(), chosen.end());
    if (chosen.empty()) return;
    // The follow-ups of the window, of both kinds there are besides none.
    for (const std::string_view type : {"E", "R"}) {
        auto m = run.ctx.access<ADMED01A>();
        m->clear();
        m.rec().FUPTYPE = type;
        m.rec().FUPDATE = run.choices.start;
        m->setPosition(ADMED::FUPTYPEDATEK);
        while (m->next() == 0) {
            const ADMED::Record r = m.rec();
            // The key runs by type and then date, so the first record of another type or past the
            // window's end finishes this type. A follow-up on the end day itself still counts.
            if (clip(r.FUPTYPE) != type || r.FUPDATE > run.choices.end) break;
            run.step();
            if (!std::binary_search(chosen.begin(), chosen.end(), r.AHNUMBER)) continue;
            auto a = run.ctx.access<ZADATA01AZ>();
            a->clear();
            a.rec().ANIMNUMB = r.ANIMNUMB;
            // A follow-up whose animal cannot be read is passed over quietly, whereas ruleFUM
            // halts on the same gap.
            if (a->fetch(ADAMDZ::ANIMNUMBK) != 0) continue;
            if (CheckAttentionAnimal(run, a.rec().INHRDSTATUS, a.rec().HRDNUMB) == 0) continue;
            addEntry(run, 18, r.ANIMNUMB, 60, [&](ADATT::Record& e) {
                e.STRDUEDATE = r.FUPDATE;
                e.AHNUMBER = r.AHNUMBER;
            });
        }
    }
}

// Walks each chosen item's treatments backwards in time, from the window's end to its start, and
// reaches the animal through the health activity the treatment belongs to.
void ruleFUM(RuleRun& run)
{
    auto items = run.choices.followUpItems;
    std::sort(items.begin(), items.end());
    for (const std::uint32_t item : items) {
        auto t = run.ctx.access<ADMED01B>();
        t->clear();
        t.rec().DPENNUMB = item;
        t.rec().FUPDATE = run.choices.end;
        // The last time of day makes the walk start behind every treatment due on the end day. For
        // a window of 1 to 7 March it begins late on 7 March and stops at the first one dated 28
        // February or earlier.
        t.rec().FUPTIME = Time(Time::kLast);
        t->setPosition(ADMTS::DPENNUMBFUPDATETIMEDK);
        while (t->next() == 0) {
            const ADMTS::Record treatment = t.rec();
            if (treatment.DPENNUMB != item || treatment.FUPDATE < run.choices.start) break;
            run.step();
            auto m = run.ctx.access<ADMAHS99>();
            m->clear();
            m.rec().AILNUMB = treatment.AILNUMB;
            common::fetchOrHalt(m.manager(), ADMEDZ::AILNUMBK, kProcedure, 62, "Unable to Read Animal Health Activity record");
            auto a = run.ctx.access<ZADATA01AZ>();
            a->clear();
            a.rec().ANIMNUMB = m.rec().ANIMNUMB;
            common::fetchOrHalt(a.manager(), ADAMDZ::ANIMNUMBK, kProcedure, 63, "Unable to Read Master Animal record");
            if (CheckAttentionAnimal(run, a.rec().INHRDSTATUS, a.rec().HRDNUMB) == 0) continue;
            const std::uint32_t activity = m.rec().AHNUMBER;
            addEntry(run, 19, a.rec().ANIMNUMB, 64, [&](ADATT::Record& e) {
                e.STRDUEDATE = treatment.FUPDATE;
                e.STRDUETIME = treatment.FUPTIME;
                e.DPENNUMB = treatment.DPENNUMB;
                e.AHNUMBER = activity;
            });
        }
    }
}

// The vet mark is a plain status without a date, so a marked animal is listed whatever the window,
// with the window's first day as its due date.
void ruleMED(RuleRun& run)
{
    walkAllAnimals(run, [&](const ADAMD::Record& a) {
        if (a.VETSTATUS == 0) return;
        if (CheckAttentionAnimal(run, a.INHRDSTATUS, a.HRDNUMB) == 0) return;
        addEntry(run, 20, a.ANIMNUMB, 65, [&](ADATT::Record& e) { e.STRDUEDATE = run.choices.start; });
    });
}

}  // namespace vlk::attention
